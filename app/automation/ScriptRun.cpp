// "Run script": the cover, the run started from Timer2, every step through the core's runner,
// and the window's side of the steps (the style render of "Draw!", the main window's commands,
// the panes after a picture changed).
#include "automation/ScriptCover.h"
#include "automation/ScriptWindow.h"

#include "main/MainWindow.h"
#include "main/PictureExporter.h"
#include "main/PictureLoader.h"
#include "main/ViewController.h"
#include "parameters/DrawingParametersDialog.h"
#include "platform/QtPictures.h"
#include "session/History.h"
#include "session/PictureNames.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/Theme.h"
#include "widgets/UserDialogs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTableView>

namespace limner::app {

ScriptCover::ScriptCover() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("ScriptCover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScriptCover::raiseUnder(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    SetOpacity(this, 190);
    show();
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

void ScriptCover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& bg = PaneBackgroundPicture(Skin::Charcoal);
    if (bg.width() >= width() && bg.height() >= height())
        p.drawImage(QPoint((width() - bg.width()) / 2, (height() - bg.height()) / 2), bg);
    else
        p.fillRect(rect(), PaneBaseColour());
}

// The cover only dims: clicks and keys on it change nothing.
void ScriptCover::mousePressEvent(QMouseEvent*) {}
void ScriptCover::keyPressEvent(QKeyEvent*) {}

void ScriptWindow::runScript() {
    MainWindow* w = main();
    if (!w || !dialog() || running_ || w->renderState().busy)
        return;
    running_ = true;
    popupMenu1_->hide();
    if (!cover_)
        cover_ = new ScriptCover;
    cover_->raiseUnder(w);
    w->renderState().cancelRequested = true; // a preview in flight stops
    ProcessPendingEvents();
    timer2_->setInterval(1000);
}

void ScriptWindow::Timer2Timer() {
    MainWindow* w = main();
    DrawingParametersDialog* d = dialog();
    if (!w || !d) {
        timer2_->stop();
        endRun();
        return;
    }
    // A render or preview still unwinding below us: try again at the next tick.
    if (w->idleWatcher().renderDepth() > 0 || w->renderState().busy || d->previewRunning())
        return;
    timer2_->stop();
    w->renderState().cancelRequested = true;
    ProcessPendingEvents();
    SetOpacity(this, 1);
    SetOpacity(d, 1);

    // Frame, text and texture are put aside and applied once, to the final drawing.
    const DrawingParametersDialog::FinishingChoice finishing = d->finishingChoice();
    d->setFinishingChoice({});
    // From here on a stop request is the user's (Esc while a step works).
    ProcessPendingEvents();
    w->renderState().cancelRequested = false;
    QString failure;
    try {
        runner_.begin(w->state());
        if (runner_.runRows(table_, w->state(), *this) == ScriptRunner::Outcome::Finished) {
            d->setFinishingChoice(finishing);
            runner_.finish(w->state(), *this, finishing.frame || finishing.text || finishing.texture);
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Whichever way the run ended, the user's choices and the windows come back.
    d->setFinishingChoice(finishing);
    endRun();
    if (!failure.isEmpty())
        w->dialogs().showError(this, failure);
}

void ScriptWindow::endRun() {
    if (cover_)
        cover_->hide();
    running_ = false;
    DrawingParametersDialog* d = dialog();
    SetOpacity(this, 255);
    if (d) {
        SetOpacity(d, 255);
        d->show();
        d->raise();
    }
    show();
    raise();
    if (MainWindow* w = main())
        w->activateWindow();
    Q_EMIT runEnded();
}

bool ScriptWindow::stopRequested() {
    MainWindow* w = main();
    return !w || w->renderState().cancelRequested;
}

void ScriptWindow::showRow(int row) {
    setCurrentRow(row);
    stringGrid1_->viewport()->repaint();
}

bool ScriptWindow::renderStyle(int listRow, const StepValues& values) {
    MainWindow* w = main();
    DrawingParametersDialog* d = dialog();
    if (!w || !d)
        return false;
    d->clickRow(listRow);
    for (int k = 0; k < kSlotCount; ++k)
        if (values[std::size_t(k)])
            d->slider(k)->setValue(*values[std::size_t(k)]);
    ProcessPendingEvents();
    // As "Draw!": the dialog hides and the main window takes the focus.
    d->hide();
    w->activateWindow();
    // The run sits at the top of the stack: the stop requests above were for previews.
    w->renderState().cancelRequested = false;
    return w->drawNow();
}

void ScriptWindow::automaticContrast() {
    if (MainWindow* w = main())
        w->loader().automaticContrast();
}

void ScriptWindow::rotate(int angle) {
    if (MainWindow* w = main())
        w->view().rotate(angle);
}

void ScriptWindow::swapPictures() {
    if (MainWindow* w = main())
        w->exporter().swap();
}

void ScriptWindow::pictureChanged(int kind, bool resized, bool restored) {
    MainWindow* w = main();
    if (!w)
        return;
    ProcessPendingEvents();
    w->syncHistoryControls();
    ViewController& view = w->view();
    MainState& s = w->state();
    if (restored) {
        view.setZoom(100);
        view.naturalSize();
        w->recordSizes();
        view.applyZoom(100);
        w->showPictureInfo();
        w->CenterImages();
        w->requestPreview({.centre = true});
        return;
    }
    view.naturalSize();
    w->picturesChanged();
    if (kind == kSourceStep && resized) {
        w->requestPreview({.centre = true, .originYZero = true});
        const QString file = w->loader().openDialogFileName();
        if (!file.isEmpty())
            w->showInfoLine(QString::fromStdString(
                PictureInfoLine(file.toStdString(), s.sourceWidth, s.sourceHeight, s.pictureDpi)));
    }
    view.repaintPanes();
}

} // namespace limner::app
