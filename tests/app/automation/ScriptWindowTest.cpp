#include "app/main/AllWindowsTest.h"
#include "automation/ScriptWindow.h"
#include "main/PictureLoader.h"
#include "parameters/DrawingParametersDialog.h"
#include "session/History.h"
#include "widgets/IntervalTimer.h"

#include <QCheckBox>
#include <QMenu>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class Script : public AllWindowsTest {
protected:
    ScriptWindow* script = nullptr;
    DrawingParametersDialog* dialog = nullptr;
    QTemporaryDir dir;
    Bitmap photo = Pattern(60, 40, 3);

    void SetUp() override {
        AllWindowsTest::SetUp();
        script = windows.script.get();
        dialog = windows.drawingParameters.get();
        usePictures(photo, photo);
        main->action(QStringLiteral("Script1"))->trigger();
        Spin();
        ASSERT_TRUE(script->isVisible());
        ASSERT_TRUE(SpinUntil([&] { return !script->guardTimer().running(); }, 3000));
    }

    QCheckBox* box(const char* name) { return dialog->findChild<QCheckBox*>(QString::fromLatin1(name)); }

    void row(int r, const std::string& code, std::vector<std::string> values = {}) {
        ScriptTable t = script->table();
        t.setCell(0, r, "step " + code);
        t.setCell(kScriptCodeColumn, r, code);
        for (std::size_t k = 0; k < values.size(); ++k)
            t.setCell(int(k) + 1, r, values[k]);
        script->setTable(t);
    }

    bool run() {
        script->runScript();
        return SpinUntil([&] { return !script->running(); }, 15000);
    }

    // A press on a cell of the grid, as the mouse gives it.
    void clickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        auto* grid = script->findChild<QTableView*>(QStringLiteral("StringGrid1"));
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
        Mouse(grid->viewport(), QEvent::MouseButtonPress, cell.center(), button);
        Mouse(grid->viewport(), QEvent::MouseButtonRelease, cell.center(), button);
    }
};

} // namespace

TEST_F(Script, AThreeRowScriptRunsToTheEndAndRestoresTheSource) {
    main->state().frame.margin = 10;
    box("CheckBox1")->setChecked(true); // "Add a frame": applied once, to the final drawing
    row(1, "101", {"40", "30"});
    row(3, "1", {"12"}); // row 2 empty: skipped
    const int historyBefore = main->state().history.position();

    ASSERT_TRUE(run());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    // The source is the run's starting picture again; the drawing is the 40 x 30 sketch with its
    // frame (the final pass swapped it to the left and framed it).
    EXPECT_EQ(main->state().source, photo);
    EXPECT_EQ(main->state().drawing.width(), 50);
    EXPECT_EQ(main->state().drawing.height(), 40);
    EXPECT_EQ(dialog->model().value(1, 0), 12); // the row's value went through the slider
    EXPECT_TRUE(box("CheckBox1")->isChecked());
    EXPECT_EQ(main->state().drawing.pixel(0, 0), kBlack);
    // Resize (source), render (drawing), swap (both), final render (drawing), restore (source).
    EXPECT_EQ(main->state().history.position() - historyBefore, 6);
    EXPECT_TRUE(script->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(script->currentRow(), 3);
}

TEST_F(Script, BadCodeStopsTheRunNamingTheRowAndGivesTheWindowsBack) {
    box("CheckBox4")->setChecked(true);
    row(1, "109", {"20", "20"});
    row(2, "twelve");
    row(3, "110");
    ASSERT_TRUE(run());
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).contains(QStringLiteral("row 2"))) << dialogs->errors.at(0).toStdString();
    // The pictures stay as the first row left them; the later row never ran.
    EXPECT_EQ(main->state().drawing.width(), 20);
    EXPECT_EQ(main->state().source, photo);
    EXPECT_TRUE(box("CheckBox4")->isChecked());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(script->isVisible());
}

TEST_F(Script, RowsAreFilledFromTheStepMenuAndTheInputBoxes) {
    clickCell(0, 1);
    ASSERT_TRUE(script->stepMenu()->isVisible());
    script->findChild<QAction*>(QStringLiteral("Storeleftpanelimage1"))->trigger();
    script->stepMenu()->hide();
    EXPECT_EQ(script->table().cell(0, 1), "Store left image");
    EXPECT_EQ(script->table().cell(kScriptCodeColumn, 1), "105");

    // Resize asks for both sizes, offered the source's.
    script->setCurrentRow(2);
    dialogs->textAnswers = {QStringLiteral("320"), QStringLiteral("200")};
    script->findChild<QAction*>(QStringLiteral("Resizerightpanelimage1"))->trigger();
    EXPECT_EQ(dialogs->prompts, QStringList({"x = 60", "y = 40"}));
    EXPECT_EQ(script->table().cell(1, 2), "320");
    EXPECT_EQ(script->table().cell(kScriptCodeColumn, 2), "109");
    dialogs->textAnswers = {QStringLiteral("0"), QStringLiteral("5")};
    script->setCurrentRow(3);
    script->findChild<QAction*>(QStringLiteral("Resizesourceimage1"))->trigger();
    EXPECT_EQ(script->table().cell(kScriptCodeColumn, 3), ""); // a size of 0 adds nothing

    // "Add current effect": the dialog's style and its visible sliders; the row moves down.
    dialog->clickRow(RowOfStyle(21));
    dialog->slider(0)->setValue(77);
    script->addCurrentEffect();
    EXPECT_EQ(script->table().cell(0, 3), "Pen & Ink sketch 2");
    EXPECT_EQ(script->table().cell(1, 3), "77");
    EXPECT_EQ(script->table().cell(4, 3), ""); // style 21 shows three sliders
    EXPECT_EQ(script->table().cell(kScriptCodeColumn, 3), "21");
    EXPECT_EQ(script->currentRow(), 4);

    // A parameter cell takes a whole number and shows the row's style in the dialog.
    dialog->clickRow(RowOfStyle(0));
    const std::string before = script->table().cell(2, 3);
    dialogs->textAnswers = {QStringLiteral("abc")};
    clickCell(2, 3);
    Spin();
    EXPECT_EQ(script->table().cell(2, 3), before);
    EXPECT_EQ(dialog->currentStyle(), 0); // nothing changed
    dialogs->textAnswers = {QStringLiteral("55")};
    clickCell(2, 3, Qt::RightButton);
    Spin();
    EXPECT_EQ(script->table().cell(2, 3), "55");
    EXPECT_EQ(dialog->currentStyle(), 21);
    EXPECT_EQ(dialog->slider(1)->value(), 55);
    EXPECT_EQ(script->currentRow(), 3);
    // A row without an action holds no values.
    dialogs->textAnswers = {QStringLiteral("9")};
    clickCell(1, 10);
    Spin();
    EXPECT_EQ(script->table().cell(1, 10), "");
}

TEST_F(Script, SavedScriptsReloadCellForCellAndBadFilesChangeNothing) {
    row(1, "0", {"25", "", "80"});
    row(2, "105");
    row(49, "108");
    const ScriptTable saved = script->table();
    const QString file = dir.path() + QStringLiteral("/steps.lhc");
    dialogs->fileAnswers = {file};
    script->findChild<QAction*>(QStringLiteral("Savescript1"))->trigger();

    dialogs->questionAnswers = {true};
    script->findChild<QAction*>(QStringLiteral("Newscript1"))->trigger();
    EXPECT_EQ(script->table().cell(kScriptCodeColumn, 1), "");

    dialogs->fileAnswers = {file};
    script->findChild<QAction*>(QStringLiteral("Loadscript1"))->trigger();
    EXPECT_EQ(script->table(), saved);
    EXPECT_TRUE(script->guardTimer().running()); // clicks wait a moment after the dialog

    QFile bad(dir.path() + QStringLiteral("/bad.lhc"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("7\r\n-3\r\n");
    bad.close();
    dialogs->fileAnswers = {bad.fileName()};
    script->findChild<QAction*>(QStringLiteral("Loadscript1"))->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).contains(QStringLiteral("bad.lhc")));
    EXPECT_TRUE(dialogs->errors.at(0).contains(QStringLiteral("line 2")));
    EXPECT_EQ(script->table(), saved);
}

// A script opened from the desktop: "limnerhaven steps.lhc" shows the window with it loaded.
TEST_F(Script, AScriptNamedOnTheCommandLineOpensInTheWindow) {
    row(1, "0", {"25", "", "80"});
    row(2, "110");
    const ScriptTable saved = script->table();
    const QString file = dir.path() + QStringLiteral("/steps.lhc");
    SaveScriptFile(file.toStdString(), saved);
    script->close();
    dialog->close();
    script->setTable(ScriptTable());
    ASSERT_TRUE(SpinUntil([&] { return !script->isVisible() && !dialog->isVisible(); }, 2000));

    main->loader().commandLine({QStringLiteral("limnerhaven"), file});
    EXPECT_TRUE(script->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(script->table(), saved);

    // A missing or unreadable file says so and changes nothing.
    script->close();
    ASSERT_TRUE(SpinUntil([&] { return !script->isVisible(); }, 2000));
    main->loader().commandLine({QStringLiteral("limnerhaven"), dir.path() + QStringLiteral("/missing.lhc")});
    EXPECT_EQ(dialogs->messages, QStringList{"File not found"});
    QFile bad(dir.path() + QStringLiteral("/bad.lhc"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("3\r\n");
    bad.close();
    main->loader().commandLine({QStringLiteral("limnerhaven"), bad.fileName()});
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).contains(QStringLiteral("bad.lhc")));
    EXPECT_FALSE(script->isVisible());
    EXPECT_EQ(script->table(), saved);
}
