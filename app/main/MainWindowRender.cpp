// The full-size render as the main window runs it: the render timer and "Draw!", the render
// context (progress in the status bar and the render menu, events at check points, the partial
// drawing shown in its pane), the stop question, and what follows a render: the zoom put back,
// the history step, the style's name and the parameters dialog brought back.
#include "main/MainWindow.h"

#include "automation/Recipe.h"
#include "imaging/Parallel.h"
#include "main/ViewController.h"
#include "render/RenderDriver.h"
#include "resources/BuiltinPictures.h"
#include "startup/AppWindows.h"
#include "styles/Chains.h"
#include "widgets/IntervalTimer.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"
#include "widgets/UserDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedLayout>

#include <algorithm>
#include <memory>

namespace limner::app {

bool MainWindow::renderFullSize(const StyleSettings& settings, const std::string& styleName) {
    // The render stamps the text itself: the dialog's live text goes, and the dialog with it.
    if (settings.addText)
        closeTextDialog();
    state_.savedZoom = view_->zoom();
    popupsEnabled_ = false;
    renderState_.busy = true;
    view_->naturalSize();
    view_->setZoom(100);
    bool finished = false;
    QString failure;
    // The recipe saved with the drawing: the settings and where the generator starts.
    if (nextRenderSeed_)
        rng_.setSeed(*nextRenderSeed_);
    nextRenderSeed_.reset();
    const std::uint32_t seed = rng_.restartWatch();
    state_.drawingRecipe = FormatRecipe(settings, seed);
    try {
        // Some styles are centred by the finishing step instead.
        if (ChainOf(settings.style).centreFirst)
            CenterImages();
        RenderContext ctx = makeRenderContext(settings);
        finished = RenderFullSize(state_.source, state_.drawing, ctx);
        styleTime_ += ctx.styleTime;
        if (!rng_.usedStart())
            state_.drawingRecipe = FormatRecipe(settings, std::nullopt);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        progressEnded();
    }
    if (hooks_.renderDone)
        hooks_.renderDone(finished && failure.isEmpty());
    renderState_.busy = false;
    endPartial();
    recordSizes();
    view_->naturalSize();
    view_->applyZoom(state_.savedZoom);
    CenterImages();
    view_->repaintPanes();
    state_.drawingIsSource = false;
    state_.drawingStyleName = styleName;
    try {
        saveToHistory(kDrawingStep);
    } catch (const std::exception& e) {
        if (failure.isEmpty())
            failure = QString::fromUtf8(e.what());
    }
    popupsEnabled_ = true;
    panel2_->setStyleName(QString::fromStdString(styleName));
    if (finished && !batchVisible())
        state_.showDialogOnIdle = true;
    if (!failure.isEmpty()) {
        dialogs_->showError(this, failure);
        return false;
    }
    return finished;
}

void MainWindow::startRenderTimer(int ms) { timer1_->setInterval(ms); }

void MainWindow::Timer1Timer() {
    // A cancelled preview or render is still unwinding: try again at the next tick.
    if (renderState_.cancelRequested || renderState_.busyStyle != 0)
        return;
    timer1_->stop();
    drawNow();
}

bool MainWindow::drawNow() {
    if (!hooks_.drawingRequest)
        return false;
    const DrawingRequest request = hooks_.drawingRequest();
    try {
        (void)FullSizeMethodOf(request.settings.style); // a style not built yet says so before anything changes
    } catch (const std::exception& e) {
        dialogs_->showError(this, QString::fromUtf8(e.what()));
        return false;
    }
    const bool finished = renderFullSize(request.settings, request.styleName);
    // Cartoon 2 brings the dialog back even after a stop.
    if (request.settings.style == 18 && !batchVisible())
        state_.showDialogOnIdle = true;
    return finished;
}

RenderContext MainWindow::makeRenderContext(const StyleSettings& settings) {
    RenderContext ctx(settings, rng_, renderState_);
    ctx.pictures = &BuiltinPictures::instance();
    ctx.sourceMeans = {state_.sourceChannelMeans[0], state_.sourceChannelMeans[1], state_.sourceChannelMeans[2]};
    ctx.progress.started = [this] { progressStarted(); };
    ctx.progress.changed = [this](int percent) { progressChanged(percent); };
    ctx.progress.ended = [this] { progressEnded(); };
    // Events at most every 10 ms: check points come every row, far more often than anyone can
    // press a key, and every round of the event loop costs time of its own.
    auto lastYield = std::make_shared<QElapsedTimer>();
    ctx.yield = [this, lastYield] {
        if (lastYield->isValid() && lastYield->elapsed() < 10)
            return;
        IdleWatcher::RenderScope scope(*idle_);
        QCoreApplication::processEvents();
        lastYield->start();
    };
    ctx.yieldInterval = kFrameYieldInterval;
    ctx.threads = HardwareThreads();
    // In the manual brush's mode the pane keeps the drawing that the next stroke starts from.
    ctx.showPartial = [this](const Bitmap& b) { if (!state_.manualBrushMode) showPartial(b); };
    ctx.showDialog = [this] {
        if (!state_.manualBrushMode && !batchVisible())
            showParameters();
    };
    return ctx;
}

void MainWindow::showPartial(const Bitmap& picture) {
    // A copy of a large picture costs a few milliseconds: the same picture is shown again a few
    // times a second, which is plenty to follow a render; a new one (the next step) at once.
    constexpr int kRefreshMs = 100;
    if (partialShown_ && &picture == partialSource_ && partialClock_.elapsed() < kRefreshMs)
        return;
    partialClock_.start();
    partialSource_ = &picture;
    if (partial_.width() == picture.width() && partial_.height() == picture.height())
        std::copy_n(picture.data(), picture.stride() * std::size_t(picture.height()), partial_.data());
    else
        partial_ = picture;
    partialShown_ = true;
    scrollBox2_->picture()->showInstead(&partial_);
}

void MainWindow::endPartial() {
    if (!partialShown_)
        return;
    partialShown_ = false;
    partialSource_ = nullptr;
    scrollBox2_->picture()->showInstead(nullptr);
    partial_ = Bitmap();
}

const Bitmap& MainWindow::shownDrawing() const { return partialShown_ ? partial_ : state_.drawing; }

void MainWindow::showMenu(QMenuBar* menu) {
    if (menus_->currentWidget() == menu)
        return;
    menus_->setCurrentWidget(menu);
    menuWidget()->repaint(); // the frame is redrawn at once, not when the render ends
}

void MainWindow::progressStarted() {
    panel2_->showProgress();
    showMenu(mainMenu2_);
}

void MainWindow::progressChanged(int percent) {
    // Check points come far more often than the percentage moves.
    if (panel2_->progressBar()->isVisible() && panel2_->progressBar()->value() == std::clamp(percent, 0, 100))
        return;
    panel2_->setProgress(percent);
    if (state_.taskbarProgressAvailable)
        taskbar_.setPercent(panel2_->progressBar()->value());
}

void MainWindow::progressEnded() {
    endPartial();
    panel2_->hideProgress();
    panel2_->repaint(); // the render is seen to be over at once, not after the history's encoding
    showMenu(mainMenu1_);
    if (state_.taskbarProgressAvailable)
        taskbar_.clear();
}

void MainWindow::askToStop(bool fromMenu) {
    if (batchVisible())
        return; // the batch window has its own stop
    const QString caption = action(QStringLiteral("Canceloperation1"))->text();
    if (!hooks_.confirm || !hooks_.confirm(caption, QString::fromStdString(texts_[168])))
        return;
    renderState_.cancelRequested = true;
    if (fromMenu && hooks_.stopBatchAfterFile)
        hooks_.stopBatchAfterFile();
    if (windows_ && windows_->drawingParameters)
        windows_->drawingParameters->show();
}

} // namespace limner::app
