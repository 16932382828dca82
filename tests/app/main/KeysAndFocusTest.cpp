// The main window's keys work whatever has the focus, and the zoom box gives the focus back.
#include "WindowTestSupport.h"
#include "main/ViewController.h"
#include "session/History.h"
#include "widgets/ToolPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class KeysAndFocus : public ::testing::Test {
protected:
    ScriptedWindow w;
    MainState& s = w.window.state();
    ToolPanel* panel = w.window.toolPanel();

    void SetUp() override {
        w.window.activateWindow();
        ASSERT_TRUE(SpinUntil([&] { return w.window.isActiveWindow(); }));
    }
    // Keys as the keyboard sends them: to whatever has the focus.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w.window;
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    void openZoomBox() {
        Mouse(w.window.findChild<QLabel*>("Label2"), QEvent::MouseButtonPress, QPoint(5, 5));
        ASSERT_TRUE(panel->zoomEdit()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), panel->zoomEdit());
    }
};

} // namespace

TEST_F(KeysAndFocus, TheZoomBoxGivesTheKeysBackWhenItCloses) {
    for (int closing : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        openZoomBox();
        press(closing);
        EXPECT_FALSE(panel->zoomEdit()->isVisible());
        EXPECT_NE(QApplication::focusWidget(), panel->zoomEdit());

        const int width = s.source.width(), height = s.source.height();
        press(Qt::Key_R); // rotate right
        EXPECT_EQ(s.source.width(), height);
        EXPECT_EQ(s.source.height(), width);
        const int position = s.history.position();
        press(Qt::Key_Z, Qt::ControlModifier); // undo
        EXPECT_EQ(s.history.position(), position - 1);
    }
}

TEST_F(KeysAndFocus, MenuKeysBeatAFocusedTextBox) {
    openZoomBox();
    QApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    // The drawing went to the clipboard, not the box's "100".
    EXPECT_EQ(FromQImage(QApplication::clipboard()->image()), s.drawing);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(KeysAndFocus, CtrlPlusAndMinusZoomLikeTheKeypad) {
    for (auto [key, mods] : {std::pair{Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier},
                             std::pair{Qt::Key_Equal, Qt::KeyboardModifiers(Qt::ControlModifier)},
                             std::pair{Qt::Key_Minus, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        QTest::keyPress(&w.window, key, mods);
        EXPECT_TRUE(s.zoomKeyHeld);
        EXPECT_TRUE(w.window.view().zoomRepeating());
        EXPECT_EQ(s.zoomRepeatDirection, key == Qt::Key_Minus ? 1 : 3);
        QTest::keyRelease(&w.window, key, Qt::NoModifier); // Ctrl may be let go first
        EXPECT_FALSE(s.zoomKeyHeld);
        EXPECT_FALSE(w.window.view().zoomRepeating());
    }
    QTest::keyClick(&w.window, Qt::Key_Minus); // without Ctrl: nothing
    EXPECT_FALSE(s.zoomKeyHeld);
}

TEST_F(KeysAndFocus, AToolIconWorksBeforeTheMouseMovesAgain) {
    // A dialog closed over the icon: the highlight is gone until the mouse moves, the click is not.
    w.window.view().setZoom(40);
    panel->hideHighlight();
    const QPoint icon16 = panel->icon(16)->geometry().center();
    Mouse(panel, QEvent::MouseButtonPress, icon16);
    Mouse(panel, QEvent::MouseButtonRelease, icon16);
    EXPECT_EQ(w.zoom(), 100);
    const int width = s.source.width();
    Mouse(panel, QEvent::MouseButtonPress, panel->icon(5)->geometry().center()); // undo: not available
    EXPECT_EQ(s.source.width(), width);
}
