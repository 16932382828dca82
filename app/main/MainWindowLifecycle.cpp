// The main window's life: its first showing (place, command line), first activation (settings),
// first idle moment (language, style, fade-in) and its close.

#include "main/MainWindow.h"

#include "startup/AppWindows.h"
#include "widgets/PicturePane.h"
#include "widgets/Theme.h"
#include "widgets/ToolPanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace limner::app {

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (!shownOnce_) {
            shownOnce_ = true;
            placeForFirstShow();
            // Before the window manager maps the window: a move made while it maps the window
            // may be lost or applied with a stale position.
            if (hooks_.placeWindow)
                hooks_.placeWindow();
            QTimer::singleShot(0, this, &MainWindow::commandLine);
        }
        break;
    case QEvent::WindowActivate:
        if (state_.firstIdlePending && !activatedOnce_)
            firstActivation();
        if (fitFrameWhenMapped_) {
            fitFrameWhenMapped_ = false; // mapped now: the frame's size is known
            QTimer::singleShot(0, this, &MainWindow::fitFrameOnScreen);
        }
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void MainWindow::placeForFirstShow() {
    if (placed_)
        return;
    placed_ = true;
    // The menu's height is known now that the style is final: keep the design client size.
    resize(kClientWidth, kClientHeight + menuWidget()->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    if (hooks_.placeWindow)
        hooks_.placeWindow();
}

void MainWindow::fitFrameOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen || isMaximized() || isFullScreen() || frameGeometry().size() == size())
        return;
    // A place put onto the desktop with the desktop's width or height leaves the frame's
    // decorations over its edge.
    const QRect area = screen->availableVirtualGeometry(), frame = frameGeometry();
    const int wider = frame.left() >= area.left() ? std::max(0, frame.right() - area.right()) : 0;
    const int taller = frame.top() >= area.top() ? std::max(0, frame.bottom() - area.bottom()) : 0;
    if (wider > 0 || taller > 0)
        resize(std::max(minimumWidth(), width() - wider), std::max(minimumHeight(), height() - taller));
}

void MainWindow::commandLine() {
    if (commandLineDone_)
        return;
    commandLineDone_ = true;
    if (hooks_.firstShow)
        hooks_.firstShow();
}

void MainWindow::firstActivation() {
    activatedOnce_ = true;
    commandLine(); // the command line always comes before the settings file
    if (hooks_.readSettings)
        hooks_.readSettings();
    showPictureInfo();
}

void MainWindow::onIdle() {
    endPartial(); // whatever painted it has returned
    if (isVisible()) {
        renderState_.cancelRequested = false;
        renderState_.busyStyle = 0;
        if (!state_.cropMode) // a crop selection holds Busy until the release
            renderState_.busy = false;
        if (state_.firstIdlePending) {
            state_.firstIdlePending = false;
            // Out of the dispatcher's hands: settings and language may want to show a message.
            QTimer::singleShot(0, this, &MainWindow::firstIdleWork);
        }
        if (state_.showDialogOnIdle && isActiveWindow() && !batchVisible() && windows_ &&
            windows_->drawingParameters) {
            state_.showDialogOnIdle = false;
            QTimer::singleShot(0, windows_->drawingParameters.get(), &QWidget::show);
        }
    }
    if (panel1_->highlight()->isVisible() &&
        !QRect(panel1_->mapToGlobal(QPoint(0, 0)), panel1_->size()).contains(QCursor::pos()))
        panel1_->hideHighlight();
}

void MainWindow::firstIdleWork() {
    if (!activatedOnce_) // a window manager may never activate us
        firstActivation();
    if (hooks_.applyLanguage)
        hooks_.applyLanguage();
    if (state_.skinNumber == 2)
        setSkin(Skin::Slate);
    else
        keepToolWindowsOnTop(); // as a switch of style would
    scrollBox1_->background()->update();
    scrollBox2_->background()->update();
    relayout(); // with the final style and texts
    startFadeIn();
}

void MainWindow::relayout() {
    // Laid out again in place, the window untouched: at the first idle moment the window manager
    // may still be mapping the window, and a resize then sends it a stale position.
    if (QLayout* frame = layout())
        frame->activate(); // the menu's height may have changed with the style or the language
    layoutClient();
}

void MainWindow::startFadeIn() {
    if (!fadeTimer_) {
        fadeTimer_ = new QTimer(this);
        fadeTimer_->setInterval(5);
        connect(fadeTimer_, &QTimer::timeout, this, [this] {
            if (fadeStep_ <= 25) {
                SetOpacity(this, fadeStep_ * 10);
                ++fadeStep_;
            } else {
                SetOpacity(this, 255);
                fadeTimer_->stop();
            }
        });
    }
    fadeStep_ = 0;
    fadeTimer_->start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (hooks_.writeSettings)
        hooks_.writeSettings();
    if (windows_) {
        for (QWidget* w : {static_cast<QWidget*>(windows_->text.get()), static_cast<QWidget*>(windows_->frame.get()),
                           static_cast<QWidget*>(windows_->about.get())})
            if (w)
                w->close();
    }
    event->accept();
    QCoreApplication::quit();
}

} // namespace limner::app
