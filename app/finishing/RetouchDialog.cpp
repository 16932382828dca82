/*
 * Tries five adjustments on a small crop of the source and, on request, applies them to the whole
 * picture. Slider changes and drags schedule a preview on one timer; its tick calls
 * Proceed(false), which takes the crop from the source again and runs the settings on it.
 * applyChanges calls Proceed(true), which works into a separate bitmap and replaces the source
 * only after a complete run. pendingSlider_ tells whether there is anything to apply, applying_
 * holds previews back during a run, and keepSettingsOnShow_ lets the window return with its
 * sliders untouched after a stopped one.
 */
#include "finishing/RetouchDialog.h"

#include "imaging/Parallel.h"
#include "main/MainWindow.h"
#include "platform/QtPictures.h"
#include "session/History.h"
#include "session/LanguageList.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/PicturePane.h"
#include "widgets/TextFit.h"
#include "widgets/Theme.h"
#include "widgets/UserDialogs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace limner::app {

// Image1: the 150 x 150 window onto the source; reports presses, drags and releases.
class RetouchPreview : public QWidget {
public:
    explicit RetouchPreview(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Image1"));
        setFixedSize(kRetouchPreviewSize, kRetouchPreviewSize);
        setCursor(HandCursor());
        // Qt no longer clears the background with this set, so paintEvent has to cover the whole
        // widget; its black fill does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Keeps the pointer and copies nothing: the bitmap must outlive its use here, and whoever
    // draws into it later must call update().
    void showPicture(const Bitmap* picture) {
        picture_ = picture;
        update();
    }

    std::function<void(QPoint)> pressed, moved;
    std::function<void()> released;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (picture_ && !picture_->empty())
            p.drawImage(0, 0, WrapBitmap(*picture_));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && pressed)
            pressed(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Qt sends moves while any button is held, so this is no proof of a left drag; the
        // dialog's dragging_ decides that.
        if (moved)
            moved(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && released)
            released();
    }

private:
    const Bitmap* picture_ = nullptr;
};

namespace {

constexpr int kClientWidth = 590;
constexpr int kClientHeight = 230;
constexpr int kFirstRowTop = 14;
constexpr int kRowPitch = 32;
constexpr int kCaptionWidth = 196; // the design's; longer captions widen it
constexpr int kSliderWidth = 164;
constexpr int kPreviewDelayMs = 200;

// One row of the slider table. The three names become object names, and the style sheet selects
// the value labels by theirs. `tick` is both the tick spacing and the page step.
struct SliderDesign {
    const char* slider;
    const char* value;
    const char* caption;
    int minimum, maximum, tick;
    const char* english;
};
// Top to bottom, TrackBar1 .. TrackBar5.
constexpr SliderDesign kSliders[5] = {
    {"TrackBar1", "Label1", "Label7", -100, 100, 5, "Luminosity "},
    {"TrackBar2", "Label2", "Label8", -100, 100, 5, "Contrast "},
    {"TrackBar3", "Label3", "Label9", -100, 100, 5, "Saturation"},
    {"TrackBar4", "Label4", "Label10", -5, 5, 1, "Blur/Sharpen "},
    {"TrackBar5", "Label5", "Label11", 0, 9, 1, "Simplification (median filter) "},
};

QString Text(const LanguageList& texts, int n) { return QString::fromStdString(texts[n]); }

// The selectors match the object names set in buildControls, so a control renamed there loses its
// look. Every skin other than Charcoal gets the light sheet.
QString DialogSheet(Skin skin) {
    if (skin == Skin::Charcoal)
        return QStringLiteral(R"(
QWidget#Client { background: #3C3C3C; }
QLabel#Label1, QLabel#Label2, QLabel#Label3, QLabel#Label4, QLabel#Label5 { color: #FFFFFF; font-weight: normal; }
QPushButton#Button2 { color: #FFFFFF; font-weight: bold; font-size: 14px; border: 1px solid #2A67A6;
    border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #63AEF2, stop:1 #3A83CF); }
QPushButton#Button2:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #78BBF5, stop:1 #4A91DA); }
QPushButton#Button2:pressed { background: #3476BC; }
QPushButton#Button2:disabled { background: #555555; color: #9A9A9A; border-color: #4A4A4A; }
)");
    return QStringLiteral(R"(
QWidget#Client { background: #E2E5EA; }
QLabel#Label1, QLabel#Label2, QLabel#Label3, QLabel#Label4, QLabel#Label5 { color: #102A4C; font-weight: normal; }
QPushButton#Button2 { color: #FFFFFF; font-weight: bold; font-size: 14px; border: 1px solid #2C5C98;
    border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5B93D6, stop:1 #3467AA); }
QPushButton#Button2:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6FA3E0, stop:1 #3F74B8); }
QPushButton#Button2:pressed { background: #2F5E9C; }
QPushButton#Button2:disabled { background: #C3C8CF; color: #EEF0F3; border-color: #B4BAC3; }
)");
}

} // namespace

RetouchDialog::RetouchDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form11"));
    buildControls();
    applySkin();
    // sliderChanged uses this timer, yet creating it after the sliders works: buildControls sets
    // their values before it connects valueChanged.
    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { Timer1Timer(); }, this);
    applyLanguage(EnglishLanguageList());
}

RetouchDialog::~RetouchDialog() = default;

void RetouchDialog::buildControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setAttribute(Qt::WA_StyledBackground);
    client_->setFixedSize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client_);
    // Ties the window's size to client_, so the setFixedWidth in placeControls resizes the whole
    // dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (int k = 0; k < 5; ++k) {
        const SliderDesign& d = kSliders[k];
        auto* caption = new QLabel(client_);
        caption->setObjectName(QString::fromLatin1(d.caption));
        captions_[std::size_t(k)] = caption;

        auto* s = new QSlider(Qt::Horizontal, client_);
        s->setObjectName(QString::fromLatin1(d.slider));
        s->setRange(d.minimum, d.maximum);
        s->setValue(0);
        s->setSingleStep(1);
        s->setPageStep(d.tick);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(d.tick);
        s->setFocusPolicy(Qt::NoFocus); // the keyboard stays on "Apply changes"
        s->resize(kSliderWidth, 26);
        // The filter sees the left button go down and up on the slider, which valueChanged alone
        // does not tell.
        s->installEventFilter(this);
        // Sliders are numbered 1 to 5 in the handlers and in pendingSlider_, but 0 to 4 in the
        // arrays.
        connect(s, &QSlider::valueChanged, this, [this, k] { sliderChanged(k + 1); });
        sliders_[std::size_t(k)] = s;

        auto* value = new QLabel(QStringLiteral("0"), client_);
        value->setObjectName(QString::fromLatin1(d.value));
        value->resize(34, 18);
        values_[std::size_t(k)] = value;
    }

    image1_ = new RetouchPreview(client_);
    // The pane is given the address of the member preview_, so redrawing into that bitmap needs
    // only an update() to show.
    image1_->showPicture(&preview_);
    image1_->pressed = [this](QPoint at) { previewPressed(at); };
    image1_->moved = [this](QPoint at) { previewMoved(at); };
    image1_->released = [this] { previewReleased(); };

    button3_ = new QPushButton(client_);
    button3_->setObjectName(QStringLiteral("Button3"));
    connect(button3_, &QPushButton::clicked, this, [this] { resetValues(); });
    button1_ = new QPushButton(client_);
    button1_->setObjectName(QStringLiteral("Button1"));
    connect(button1_, &QPushButton::clicked, this, [this] { close(); });
    button2_ = new QPushButton(client_);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setCursor(Qt::PointingHandCursor);
    button2_->setDefault(true);
    connect(button2_, &QPushButton::clicked, this, [this] { applyChanges(); });
}

void RetouchDialog::applySkin() {
    const QString sheet = DialogSheet(CurrentSkin());
    // The comparison also ends a loop: event() calls this on StyleChange, setStyleSheet raises
    // StyleChange, and the second pass finds the same sheet and stops.
    if (styleSheet() != sheet) // setting a sheet sends a style change of its own
        setStyleSheet(sheet);
}

void RetouchDialog::applyLanguage(const LanguageList& texts) {
    setWindowTitle(Text(texts, 158));
    for (int k = 0; k < 5; ++k)
        captions_[std::size_t(k)]->setText(Text(texts, 159 + k));
    button3_->setText(Text(texts, 164));
    button1_->setText(Text(texts, 137));
    button2_->setText(Text(texts, 165));
    placeControls();
}

void RetouchDialog::placeControls() {
    // A longer translation widens the caption column, moving the sliders and the preview to the
    // right, and the buttons; the design sizes are the least.
    int captionWidth = kCaptionWidth;
    // The widest caption sets the column for all five rows, so the sliders stay aligned.
    for (QLabel* caption : captions_)
        captionWidth = std::max(captionWidth, NeededWidth(caption));
    // At the design width the sliders start at 12 + 196 + 2 = 210 and the value labels at 210 +
    // 164 + 6 = 380.
    const int sliderLeft = 12 + captionWidth + 2;
    for (int k = 0; k < 5; ++k) {
        const int top = kFirstRowTop + k * kRowPitch;
        captions_[std::size_t(k)]->setGeometry(12, top + 4, captionWidth, 18);
        sliders_[std::size_t(k)]->move(sliderLeft, top);
        values_[std::size_t(k)]->move(sliderLeft + kSliderWidth + 6, top + 4);
    }
    const int buttonsTop = kFirstRowTop + 5 * kRowPitch + 16;
    button3_->setGeometry(12, buttonsTop + 6, FittedWidth(button3_, 150), 30);
    // right() is one pixel short of the true edge, so + 11 leaves a gap of 10.
    button1_->setGeometry(button3_->geometry().right() + 11, buttonsTop + 6, FittedWidth(button1_, 110), 30);
    const int applyWidth = FittedWidth(button2_, kRetouchPreviewSize);
    // The wider of two needs: the caption column's growth, or the row of three buttons. A caption
    // of 230 asks for 590 + 230 - 196 = 624.
    const int width = std::max(kClientWidth + captionWidth - kCaptionWidth,
                               button1_->geometry().right() + 11 + applyWidth + 12);
    client_->setFixedWidth(width);
    image1_->move(width - 12 - kRetouchPreviewSize, 12);
    button2_->setGeometry(width - 12 - applyWidth, buttonsTop, applyWidth, 42);
}

void RetouchDialog::attach(AppWindows& windows) {
    windows_ = &windows;
    if (MainWindow* w = main())
        w->wireCommand("ModifySourceImage1", [this] { showCommand(); });
}

MainWindow* RetouchDialog::main() const { return windows_ ? windows_->main.get() : nullptr; }

void RetouchDialog::showCommand() {
    MainWindow* w = main();
    if (!w || w->renderState().busy)
        return;
    placeControls(); // in the window style in use now
    if (!isVisible()) {
        const QRect frame = w->frameGeometry();
        // Brings the window to the size placeControls has just asked for, so that the centring
        // uses the final width and height.
        adjustSize();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

RetouchSettings RetouchDialog::settings() const {
    // Filled by position, top slider first, so the order here must match the order of the fields
    // in RetouchSettings.
    return {sliders_[0]->value(), sliders_[1]->value(), sliders_[2]->value(), sliders_[3]->value(),
            sliders_[4]->value()};
}

// ---- showing, focus and closing --------------------------------------------------------------

void RetouchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Good for one showing: applyChanges sets it just before show(), and it is cleared here so
    // that the next ordinary opening starts from zero.
    if (keepSettingsOnShow_) { // back after a stopped apply: the settings are still wanted
        keepSettingsOnShow_ = false;
        return;
    }
    pendingSlider_ = -1;
    dragging_ = false;
    origin_ = RetouchOrigin{};
    showCrop();
    resetValues();
}

bool RetouchDialog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        // During an apply this flag would stop the dialog's own run, so activation is ignored
        // then.
        if (!applying_) {
            button3_->setFocus();
            if (MainWindow* w = main())
                w->renderState().cancelRequested = true; // a render or preview in the other windows stops
        }
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        if (client_)
            applySkin(); // the window style changed
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void RetouchDialog::closeEvent(QCloseEvent* event) {
    // A preview still waiting would otherwise run for a closed window.
    timer1_->stop();
    QDialog::closeEvent(event);
}

// ---- sliders -----------------------------------------------------------------------------------

void RetouchDialog::sliderChanged(int number) {
    values_[std::size_t(number - 1)]->setText(QString::number(sliders_[std::size_t(number - 1)]->value()));
    // During a drag only the number follows. Changes without the button held, such as the wheel or
    // resetValues, go on to schedule the preview here.
    if (leftHeld_)
        return; // the release schedules the preview
    pendingSlider_ = number;
    timer1_->setInterval(kPreviewDelayMs);
}

void RetouchDialog::sliderReleased(int number) {
    leftHeld_ = false;
    button2_->setFocus();
    // Compares with the value at the press, so dragging from 0 to 30 and back to 0 counts as no
    // change and leaves pendingSlider_ as it was.
    if (sliders_[std::size_t(number - 1)]->value() == pressedValue_)
        return; // a click that moved nothing
    pendingSlider_ = number;
    timer1_->setInterval(kPreviewDelayMs);
}

bool RetouchDialog::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 5; ++k) {
        if (watched != sliders_[std::size_t(k)])
            continue;
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            leftHeld_ = true;
            // An event filter runs before the slider handles the press, so this is the value
            // before a click on the groove can move it.
            pressedValue_ = sliders_[std::size_t(k)]->value();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // After the slider has taken the release and reported its last change.
            QTimer::singleShot(0, this, [this, k] { sliderReleased(k + 1); });
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void RetouchDialog::resetValues() {
    // Only sliders that are not at 0 emit valueChanged; those update their labels and schedule a
    // preview through sliderChanged.
    for (QSlider* s : sliders_)
        s->setValue(0);
}

// ---- the preview -------------------------------------------------------------------------------

void RetouchDialog::showCrop() {
    // Overwrites whatever retouching preview_ held with source pixels. Without a main window the
    // old pixels stay and only the frame is drawn.
    if (MainWindow* w = main())
        CopyRetouchCrop(w->state().source, origin_, preview_);
    DrawRetouchFrame(preview_);
    image1_->showPicture(&preview_);
}

void RetouchDialog::Timer1Timer() {
    // Stopping first makes each tick a single shot; the next change sets the interval again.
    timer1_->stop();
    // hide() does not pass through closeEvent, so the timer may still be running when an apply
    // starts; a tick that arrives during the run is dropped.
    if (!applying_)
        Proceed(false);
}

void RetouchDialog::previewPressed(QPoint at) {
    dragging_ = true;
    lastMouse_ = at;
}

void RetouchDialog::previewMoved(QPoint at) {
    MainWindow* w = main();
    if (!dragging_ || !w)
        return;
    const Bitmap& source = w->state().source;
    // Works from the step since the last move, which is why lastMouse_ is brought up to date at
    // the end of each one.
    origin_ = DragRetouchOrigin(origin_, lastMouse_.x(), lastMouse_.y(), at.x(), at.y(), source.width(),
                                source.height());
    showCrop(); // raw: the settings follow once the button is up
    lastMouse_ = at;
}

void RetouchDialog::previewReleased() {
    dragging_ = false;
    // showCrop left the crop raw during the drag; this brings the settings back onto it.
    timer1_->setInterval(kPreviewDelayMs);
}

// ---- Proceed and apply -------------------------------------------------------------------------

bool RetouchDialog::Proceed(bool toSource) {
    MainWindow* w = main();
    if (!w)
        return false;
    MainState& s = w->state();
    // Taken from the main state and not worked out from the crop, so they stay the same wherever
    // the crop is dragged.
    const ChannelMeans means{s.sourceChannelMeans[0], s.sourceChannelMeans[1], s.sourceChannelMeans[2]};
    if (!toSource) {
        // Starts from source pixels every time. Running on the last preview would add the settings
        // up: luminosity 10 and then 20 would both act.
        showCrop();
        RetouchPicture(preview_, settings(), means);
        // showCrop drew the frame into the bitmap itself, so the settings have altered it too; it
        // is drawn again on top.
        DrawRetouchFrame(preview_);
        image1_->update();
        return false;
    }

    RenderState& rs = w->renderState();
    // The commands of this dialog and of the resize dialog return at once while busy is set. It is
    // cleared after the catch, so a caught failure does not leave them locked.
    rs.busy = true;
    applying_ = true;
    bool finished = false;
    // The run writes here and leaves s.source alone, so a stop or an exception needs no undoing.
    Bitmap result;
    QString failure;
    {
        IdleWatcher::RenderScope scope(w->idleWatcher()); // the source must stay put until the end
        const StyleSettings noStyle;
        RenderContext ctx = w->makeRenderContext(noStyle);
        const ParallelScope threads(ctx.threads); // the same bytes on any number of threads
        try {
            finished = RetouchSource(s.source, result, settings(), ctx);
        } catch (const std::exception& e) {
            // Kept and not shown yet: the message opens only after the render scope has ended and
            // both flags are down.
            failure = QString::fromUtf8(e.what());
        }
        ctx.ReportProgress(1, 1, 1, 1); // the status bar and menu back to idle
    }
    rs.busy = false;
    applying_ = false;
    if (!failure.isEmpty()) {
        w->dialogs().showError(w, failure);
        return false;
    }
    if (!finished)
        return false;
    s.source = std::move(result);
    w->sourcePane()->repaintPane();
    showCrop();
    // The settings are now in the source, so nothing is left to apply until a slider changes
    // again.
    pendingSlider_ = -1;
    w->requestPreview({.timerMs = 100}); // the parameters dialog renders from the changed source
    return true;
}

void RetouchDialog::applyChanges() {
    MainWindow* w = main();
    if (!w || applying_ || w->renderState().busy || !w->picturesStill())
        return;
    // With no slider changed there is nothing to compute; the run is skipped and only the history
    // step follows.
    if (pendingSlider_ > 0) {
        // The window steps aside while the source changes: the progress, Esc and its question
        // belong to the main window.
        hide();
        w->activateWindow();
        if (!Proceed(true)) {
            // Must come before show(), which runs showEvent at once and would otherwise reset the
            // sliders.
            keepSettingsOnShow_ = true;
            show();
            raise();
            return;
        }
    }
    // If the step cannot be saved, the error is shown and the changed source stays.
    try {
        w->saveToHistory(kSourceStep);
    } catch (const std::exception& e) {
        w->dialogs().showError(w, QString::fromUtf8(e.what()));
    }
    // After a run the window is already hidden, so this closes it only when the run was skipped.
    if (isVisible())
        close();
}

} // namespace limner::app
