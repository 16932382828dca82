// The program's modal dialogs come up above its other windows (the parameters dialog stays on
// top of the main window) and take the focus. Each belongs to the window the user was in: a
// window manager that keeps new windows from stealing the focus stacks them below the focused
// window otherwise, and a Save dialog asked for from the parameters dialog opened behind it.
#include "widgets/UserDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace limner::app;

namespace {

struct Seen {
    bool onTop = false;
    bool modal = false;
    bool active = false;
    bool ownedByActive = false;
};

// Runs `ask` while a stay-on-top window is active, looks at each modal dialog it opens, and
// closes it.
std::vector<Seen> WhileOnTopWindowShown(const std::function<void(QWidget* parent)>& ask) {
    QWidget owner;
    owner.show();
    QWidget onTop(&owner, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    onTop.activateWindow();
    QApplication::processEvents();

    std::vector<Seen> seen;
    int polls = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (QApplication::activeWindow() != modal && ++polls < 200)
            return; // the activation is on its way
        polls = 0;
        Seen s;
        s.onTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        s.modal = modal->windowModality() == Qt::ApplicationModal;
        s.active = QApplication::activeWindow() == modal;
        s.ownedByActive = modal->windowHandle() && modal->windowHandle()->transientParent() == onTop.windowHandle();
        seen.push_back(s);
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
    });
    poll.start();
    ask(&owner);
    return seen;
}

} // namespace

TEST(UserDialogs, ModalDialogsComeUpAboveEveryWindowWithTheFocus) {
    QtUserDialogs dialogs;
    QTemporaryDir dir;
    const std::function<void(QWidget*)> asks[] = {
        [&](QWidget* p) { dialogs.askOkCancel(p, QStringLiteral("Limnerhaven"), QStringLiteral("Sure?"), QMessageBox::Question); },
        [&](QWidget* p) { dialogs.showError(p, QStringLiteral("cannot read 'x'")); },
        [&](QWidget* p) { dialogs.showMessage(p, QStringLiteral("File not found")); },
        [&](QWidget* p) { dialogs.openPicture(p, dir.path(), QStringLiteral("Image files (*.png)")); },
        [&](QWidget* p) {
            dialogs.savePicture(p, dir.path(), QStringLiteral("a.jpg"), {QStringLiteral("JPG (*.jpg)")}, QStringLiteral("jpg"));
        },
    };
    int n = 0;
    for (const auto& ask : asks) {
        const std::vector<Seen> seen = WhileOnTopWindowShown(ask);
        ASSERT_EQ(seen.size(), 1u) << "dialog " << n;
        EXPECT_TRUE(seen[0].onTop) << "dialog " << n;
        EXPECT_TRUE(seen[0].modal) << "dialog " << n;
        EXPECT_TRUE(seen[0].active) << "dialog " << n;
        EXPECT_TRUE(seen[0].ownedByActive) << "dialog " << n;
        ++n;
    }

    // A question asked as soon as the file dialog closed (the overwrite question), before the
    // focus is back anywhere, still belongs to the window the user was in.
    const std::vector<Seen> seen = WhileOnTopWindowShown([&](QWidget* p) {
        dialogs.savePicture(p, dir.path(), QStringLiteral("a.jpg"), {QStringLiteral("JPG (*.jpg)")}, QStringLiteral("jpg"));
        dialogs.askOkCancel(p, QStringLiteral("Limnerhaven"), QStringLiteral("Overwrite?"), QMessageBox::Warning);
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].active);
    EXPECT_TRUE(seen[1].ownedByActive);
}
