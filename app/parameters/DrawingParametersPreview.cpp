// The drawing-parameters dialog's live preview: the first crop at activation, what the main
// window asks after the source changed, the render from the one-shot preview timer (a burst of
// changes renders once; a preview still on the stack is followed, not nested) and dragging the
// crop over the source.
#include "parameters/DrawingParametersDialog.h"

#include "imaging/RenderContext.h"
#include "main/MainWindow.h"
#include "parameters/DialogControls.h"
#include "parameters/Textures.h"
#include "platform/QtPictures.h"
#include "widgets/IntervalTimer.h"
#include "widgets/UserDialogs.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <chrono>

namespace limner::app {

// The crop, its border and the texture tables are made on the first activation only; the texture
// controls are set again on every one. A saved index or strength of -1 (none) is shown as entry 0,
// while the field itself keeps -1.
void DrawingParametersDialog::activationHandler() {
    MainWindow* w = main();
    if (!activatedOnce_) {
        activatedOnce_ = true;
        texturePicture_ = PaperTextureTile(std::max(textureIndex_, 0));
        if (w) {
            const Bitmap& source = w->state().source;
            // Only x is centred here; y keeps the value origin_ already has.
            origin_.x = CentredPreviewOrigin(source.width(), source.height()).x;
            CopyPreviewCrop(source, origin_, image_);
            for (int i = 0; i < 4; ++i) { // a black border around the first crop
                // The rectangles are given as left, top, right, bottom. With i = 3 the top strip
                // runs from 3 to 4 and the bottom one from 196 to 197, so four passes give a
                // border four pixels thick inside the 200 x 200 picture.
                image_.fillRect({0, i, 200, i + 1}, kBlack);
                image_.fillRect({0, 199 - i, 200, 200 - i}, kBlack);
                image_.fillRect({i, 0, i + 1, 200}, kBlack);
                image_.fillRect({199 - i, 0, 200 - i, 200}, kBlack);
            }
            image2_->showPicture(&image_);
        }
        // The watercolour and oil grounds, built once before the first render needs them.
        (void)WatercolourTextureMap();
        (void)ImpastoTextureMap();
        SetOpacity(this, 255);
    }
    upDown1_->setValue(std::max(textureIndex_, 0));
    {
        // With its signals blocked, the combo box does not report this change as a choice made by
        // the user.
        const QSignalBlocker quiet(comboBox2_);
        comboBox2_->setCurrentIndex(std::max(textureStrength_, 0));
    }
    showTextureCaption();
}

// The three parts of a request are independent: centring the crop, showing the source's top left
// corner, and arming the timer. A timerMs of 0 or less leaves the timer as it is.
void DrawingParametersDialog::previewRequest(const PreviewRequest& request) {
    MainWindow* w = main();
    if (!w)
        return;
    const Bitmap& source = w->state().source;
    if (request.centre) {
        origin_ = CentredPreviewOrigin(source.width(), source.height());
        if (request.originYZero)
            origin_.y = 0;
        // A drag in progress ends here, because its next step would move the origin just set.
        dragging_ = false;
    }
    if (request.copyCorner) {
        // The corner is copied without changing origin_, so the next render still starts from
        // origin_.
        CopyPreviewCrop(source, {0, 0}, image_);
        image2_->showPicture(&image_);
    }
    if (request.timerMs > 0)
        timer1_->setInterval(request.timerMs);
}

void DrawingParametersDialog::copyCrop() {
    if (MainWindow* w = main())
        CopyPreviewCrop(w->state().source, origin_, image_);
    image2_->showPicture(&image_);
}

void DrawingParametersDialog::renderPreview() {
    timer1_->stop();
    MainWindow* w = main();
    if (!w)
        return;
    RenderState& rs = w->renderState();
    if (rs.busy || !isVisible() || rs.cancelRequested || rs.busyStyle != 0)
        return;
    if (previewDepth_ > 0) {
        // A preview that processes events is still on the stack: this one follows it.
        timer1_->setInterval(100);
        return;
    }
    MainState& s = w->state();
    const int style = PreviewStyleFor(currentStyle(), s.source, s.drawing);
    if (style != currentStyle())
        model_.setCurrentStyle(style); // merge needs a drawing of the source's width
    showStyleControls(style);
    applying_ = true;
    for (int k = 0; k < kSlotCount; ++k)
        sliders_[std::size_t(k)]->setValue(model_.value(style, k));
    applying_ = false;
    const int changed = model_.keepSizePairInOrder(style);
    if (changed >= 0)
        setSliderQuietly(changed, model_.value(style, changed));

    const StyleSettings st = settings();
    RenderContext ctx = w->makeRenderContext(st);
    // Time spent on events and repaints is not the style's: it is left out of the estimate.
    using Clock = std::chrono::steady_clock;
    Clock::duration elsewhere{};
    ctx.yield = [this, yield = ctx.yield, &elsewhere] {
        const Clock::time_point start = Clock::now();
        image2_->update();
        if (yield)
            yield();
        elsewhere += Clock::now() - start;
    };
    ctx.showPartial = nullptr;
    ctx.showPreviewLine = [this, &elsewhere](const Bitmap& picture) {
        const Clock::time_point start = Clock::now();
        progressPicture_ = picture;
        image2_->showPicture(&progressPicture_);
        image2_->repaint();
        elsewhere += Clock::now() - start;
    };
    ctx.showDialog = [this] { show(); };

    lastPreview_ = st;
    ++previewCount_;
    ++previewDepth_;
    Q_EMIT previewStarted();
    QString failure;
    const Clock::time_point started = Clock::now();
    try {
        RenderPreview(s.source, s.drawing, origin_, image_, previewResult_, ctx);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started - elsewhere).count();
    if (failure.isEmpty() && !rs.cancelRequested)
        showEstimate(style, seconds);
    --previewDepth_;
    image2_->showPicture(&image_);
    Q_EMIT previewFinished();
    if (!failure.isEmpty())
        w->dialogs().showError(this, failure);
}

void DrawingParametersDialog::showEstimate(int style, double previewSeconds) {
    lastPreviewSeconds_ = previewSeconds;
    previewSpeed_.add(style, previewSeconds);
    MainWindow* w = main();
    if (!w)
        return;
    const Bitmap& source = w->state().source;
    const double pixels = double(source.width()) * double(source.height());
    estimatedSeconds_ = EstimateRenderSeconds(style, previewSpeed_.factor(), pixels);
    showEstimateText();
}

void DrawingParametersDialog::showEstimateText() {
    if (estimatedSeconds_ >= 0)
        estimate_->setText(QString::fromStdString(EstimateText(estimatedSeconds_, estimateSeconds_, estimateMinutes_)));
}

// A press stops a render in flight and records the point from which previewMoved() measures its
// first step.
void DrawingParametersDialog::previewPressed(QPoint at) {
    if (MainWindow* w = main())
        w->renderState().cancelRequested = true;
    dragging_ = true;
    lastMouse_ = at;
}

void DrawingParametersDialog::previewMoved(QPoint at) {
    MainWindow* w = main();
    if (!dragging_ || !w)
        return;
    const Bitmap& source = w->state().source;
    // The origin moves against the mouse, so the picture follows the hand: a move from x = 50 to x
    // = 60 takes an origin of 120 to 110. The clamp then works with the source's size.
    origin_.x -= at.x() - lastMouse_.x();
    origin_.y -= at.y() - lastMouse_.y();
    origin_ = ClampPreviewOrigin(origin_, source.width(), source.height());
    CopyPreviewCrop(source, origin_, image_);
    image2_->showPicture(&image_);
    image2_->repaint();
    // Each step is measured from the previous mouse position, so this is updated even when the
    // clamp has held the origin back.
    lastMouse_ = at;
    timer1_->increase(100, 500);
}

void DrawingParametersDialog::previewReleased() {
    dragging_ = false;
    timer1_->limit(700);
}

} // namespace limner::app
