/*
 * Edits the frame settings kept in the main window's state and shows a schematic of the result.
 * There is no working copy: a control's handler writes straight into the settings and gives
 * timer1_ a delay, and the timer's callback, renderPreview, draws the schematic. Each showing
 * loads the controls from the settings again through activationHandler. Setting a control from
 * code can raise the same signals as the user does, so quiet_ or a signal blocker keeps the
 * handlers from taking it for input. Until attach has run there is no main window and the handlers
 * change no settings.
 */
#include "finishing/FrameDialog.h"

#include "finishing/FrameControls.h"
#include "finishing/Frames.h"
#include "finishing/TextOverlay.h"
#include "main/MainWindow.h"
#include "parameters/StyleSettings.h"
#include "session/LanguageList.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/TextFit.h"
#include "widgets/UserDialogs.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <algorithm>

namespace limner::app {

namespace {

constexpr int kClientWidth = 446;
constexpr int kClientHeight = 270;
// The first column of controls: the second column of captions starts at kColumnLeft, the
// column ends at kColumnRight.
constexpr int kColumnLeft = 116;
constexpr int kColumnRight = 226;

// Schematic delays in milliseconds.
constexpr int kAfterStyle = 200;
constexpr int kAfterColour = 200;
constexpr int kAfterSwap = 50;
constexpr int kAfterStep = 300;
constexpr int kAfterOffset = 200;
constexpr int kAfterTyping = 500;

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Where a slider's handle is, for its value hint.
QPoint HandleCentre(QSlider* s) {
    // The option is filled by hand because QSlider's own initStyleOption is protected. The style
    // needs range, position and orientation to work out where it draws the handle.
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s).center();
}

} // namespace

FrameDialog::FrameDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Frame parameters"));
    // Label2 is the main window's bold zoom label in the application's sheet; here it is plain.
    setStyleSheet(QStringLiteral("QLabel#Label2 { font-weight: normal; color: palette(window-text); }"));
    // The order matters: applyLanguage fills controls that buildControls makes. showStyleControls
    // is called directly because styleChanged does nothing before attach.
    buildControls();
    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { renderPreview(); }, this);
    applyLanguage(EnglishLanguageList());
    showStyleControls(0);
}

void FrameDialog::buildControls() {
    setFixedSize(kClientWidth, kClientHeight);
    auto label = [this](const char* name, QRect geometry) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        return l;
    };
    const FrameSettings defaults;

    label1_ = label("Label1", {12, 10, 200, 18});
    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    comboBox1_->setGeometry(12, 30, 184, 26);
    for (int i = 0; i < 5; ++i)
        comboBox1_->addItem(QString());
    upDown2_ = new UpDownArrows(QStringLiteral("UpDown2"), 1, 12, defaults.realisticPicture, this);
    upDown2_->setGeometry(200, 30, 18, 26);
    upDown3_ = new UpDownArrows(QStringLiteral("UpDown3"), 1, 5, defaults.colouredPicture, this);
    upDown3_->setGeometry(200, 30, 18, 26);

    label3_ = label("Label3", {12, 66, 90, 18});
    shape1_ = new ColourSwatch(QStringLiteral("Shape1"), defaults.fillColour, this);
    shape1_->setGeometry(12, 86, 54, 26);
    image2_ = new SwapArrow(QStringLiteral("Image2"), this);
    image2_->setGeometry(74, 82, 34, 22);
    label4_ = label("Label4", {116, 66, 100, 18});
    shape2_ = new ColourSwatch(QStringLiteral("Shape2"), defaults.lineColour, this);
    shape2_->setGeometry(116, 86, 54, 26);
    for (ColourSwatch* s : {shape1_, shape2_})
        s->setCursor(Qt::PointingHandCursor);

    label2_ = label("Label2", {12, 124, 100, 18});
    edit1_ = new QLineEdit(QString::number(defaults.margin), this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(12, 144, 56, 24);
    edit1_->setMaxLength(4);
    upDown1_ = new UpDownArrows(QStringLiteral("UpDown1"), 0, 1000, defaults.margin, this);
    upDown1_->setGeometry(70, 144, 16, 24);
    label5_ = label("Label5", {116, 124, 110, 18});
    edit2_ = new QLineEdit(QString::number(defaults.panelSpacing), this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    edit2_->setGeometry(116, 144, 56, 24);
    edit2_->setMaxLength(3);
    upDown5_ = new UpDownArrows(QStringLiteral("UpDown5"), 0, 500, defaults.panelSpacing, this);
    upDown5_->setGeometry(174, 144, 16, 24);

    const Colour markerColours[3] = {MakeColour(230, 40, 40), MakeColour(40, 190, 60), MakeColour(50, 90, 235)};
    for (int k = 0; k < 3; ++k) {
        const int top = 184 + k * 24;
        markers_[std::size_t(k)] = new ColourSwatch(QStringLiteral("Shape%1").arg(3 + k), markerColours[k], this);
        markers_[std::size_t(k)]->setGeometry(12, top + 5, 11, 11);
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QStringLiteral("TrackBar%1").arg(1 + k));
        s->setGeometry(28, top, 192, 22);
        s->setRange(-255, 255);
        s->setPageStep(1);
        s->setTickPosition(QSlider::NoTicks);
        s->setValue(0);
        s->setToolTip(QStringLiteral("0"));
        trackBars_[std::size_t(k)] = s;
        connect(s, &QSlider::valueChanged, this, [this, k](int v) { offsetChanged(k, v); });
    }

    image1_ = new SchematicView(QStringLiteral("Image1"), this);
    image1_->move(234, 12);
    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(kClientWidth - 12 - 90, 228, 90, 30);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // this one as well as closing through the boxes' own connections.
    button1_->setAutoDefault(false);

    connect(comboBox1_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!quiet_)
            styleChanged(index);
    });
    shape1_->clicked = [this] { chooseColour(true); };
    shape2_->clicked = [this] { chooseColour(false); };
    image2_->clicked = [this] { swapColours(); };
    for (UpDownArrows* a : {upDown1_, upDown2_, upDown3_, upDown5_})
        a->changed = [this, a](int v) { valueStepped(a, v); };
    upDown2_->released = [this] { pictureReleased(2); };
    upDown3_->released = [this] { pictureReleased(3); };
    // textChanged also fires when code sets the text, unlike textEdited, so a setText on these
    // boxes needs quiet_ or a blocker around it.
    connect(edit1_, &QLineEdit::textChanged, this, [this] { boxTyped(edit1_, upDown1_); });
    connect(edit2_, &QLineEdit::textChanged, this, [this] { boxTyped(edit2_, upDown5_); });
    connect(edit1_, &QLineEdit::editingFinished, this, [this] { boxFinished(edit1_, upDown1_); });
    connect(edit2_, &QLineEdit::editingFinished, this, [this] { boxFinished(edit2_, upDown5_); });
    // Enter in the margin or spacing box closes the dialog.
    connect(edit1_, &QLineEdit::returnPressed, this, &QWidget::close);
    connect(edit2_, &QLineEdit::returnPressed, this, &QWidget::close);
    connect(button1_, &QPushButton::clicked, this, &QWidget::close);
}

void FrameDialog::attach(AppWindows& windows) { windows_ = &windows; }

// Texts 121 to 125 are the five styles, so item 4 takes text 125. The plain texts are kept in
// styleTexts_ for pictureReleased, and setting them here removes a picture number shown before.
// The layout comes last because it measures the new texts.
void FrameDialog::applyLanguage(const LanguageList& texts) {
    auto q = [&texts](int n) { return QString::fromStdString(texts[n]); };
    setWindowTitle(q(115));
    label1_->setText(q(116));
    label3_->setText(q(117));
    label4_->setText(q(118));
    label2_->setText(q(119));
    label5_->setText(q(120));
    styleTexts_.clear();
    for (int i = 0; i < 5; ++i) {
        styleTexts_ << q(121 + i);
        comboBox1_->setItemText(i, styleTexts_.last());
    }
    placeControls();
}

void FrameDialog::placeControls() {
    // The design places a second column of captions at 116 and the schematic at 234; longer
    // captions or style names move them right and widen the window.
    const int column = std::max({kColumnLeft - 12, NeededWidth(label3_) + 14, NeededWidth(label2_) + 4});
    const int secondLeft = 12 + column;
    const int comboWidth = FittedWidth(comboBox1_, 184);
    const int label4Width = FittedWidth(label4_, 100), label5Width = FittedWidth(label5_, 110);
    // The widest part decides; 22 is the 4-pixel gap plus the 18-pixel arrows beside the combo
    // box. With captions that fit, column is 104, secondLeft 116, and 116 + 110 = 226 leaves shift
    // at 0. If label3_ alone needs more, say 110 pixels, column is 124, secondLeft 136, right 246
    // and shift 20: the schematic moves to 254 and the dialog is 466 wide.
    const int right =
        std::max({kColumnRight, secondLeft + label4Width, secondLeft + label5Width, 12 + comboWidth + 22});
    const int shift = right - kColumnRight;

    comboBox1_->setGeometry(12, 30, comboWidth, 26);
    upDown2_->setGeometry(12 + comboWidth + 4, 30, 18, 26);
    upDown3_->setGeometry(upDown2_->geometry());
    label3_->setGeometry(12, 66, column - 14, 18);
    label4_->setGeometry(secondLeft, 66, label4Width, 18);
    shape2_->setGeometry(secondLeft, 86, 54, 26);
    label2_->setGeometry(12, 124, column - 4, 18);
    label5_->setGeometry(secondLeft, 124, label5Width, 18);
    edit2_->setGeometry(secondLeft, 144, 56, 24);
    upDown5_->setGeometry(secondLeft + 58, 144, 16, 24);
    for (QSlider* s : trackBars_)
        s->resize(192 + shift, 22);
    image1_->move(234 + shift, 12);
    setFixedSize(kClientWidth + shift, kClientHeight);
    button1_->move(width() - 12 - button1_->width(), 228);
}

MainWindow* FrameDialog::main() const { return windows_ ? windows_->main.get() : nullptr; }

// main() must not be null here; the callers test it first. The reference is to the live settings,
// so an assignment through it takes effect at once.
FrameSettings& FrameDialog::frame() const { return main()->state().frame; }

// Loads the controls from the settings. quiet_ keeps the handlers from writing back while the
// controls are only half loaded. styleChanged is then called by hand, because the index may be the
// same as before and the visible controls and schematic must follow anyway. It also stores the
// clamped index: a style of 7 selects item 4, and 4 goes into the settings.
void FrameDialog::activationHandler() {
    MainWindow* w = main();
    if (!w)
        return;
    const FrameSettings& f = frame();
    quiet_ = true;
    comboBox1_->setCurrentIndex(std::clamp(f.style, 0, 4));
    edit1_->setText(QString::number(f.margin));
    upDown1_->setValue(f.margin);
    upDown2_->setValue(f.realisticPicture);
    upDown3_->setValue(f.colouredPicture);
    edit2_->setText(QString::number(f.panelSpacing));
    upDown5_->setValue(f.panelSpacing);
    const int offsets[3] = {f.redOffset, f.greenOffset, f.blueOffset};
    for (int k = 0; k < 3; ++k) {
        trackBars_[std::size_t(k)]->setValue(offsets[k]);
        trackBars_[std::size_t(k)]->setToolTip(QString::number(trackBars_[std::size_t(k)]->value()));
    }
    quiet_ = false;
    showColours();
    styleChanged(comboBox1_->currentIndex());
}

// A negative index means that the combo box has no current item and is ignored. The state holds
// the index twice, so both places are written together.
void FrameDialog::styleChanged(int index) {
    if (!main() || index < 0)
        return;
    frame().style = index;
    main()->state().frameStyleIndex = index;
    showStyleControls(index);
    timer1_->setInterval(kAfterStyle);
}

// Style 0 shows none of these, just the fill colour and margin that stay visible throughout. Style
// 1 adds the line colour and the swap arrow, 2 and 3 their own picture arrows in the same place, 3
// also the three colour offsets, and 4 the panel spacing.
void FrameDialog::showStyleControls(int style) {
    image2_->setVisible(style == 1);
    label4_->setVisible(style == 1);
    shape2_->setVisible(style == 1);
    upDown2_->setVisible(style == 2);
    upDown3_->setVisible(style == 3);
    for (int k = 0; k < 3; ++k) {
        trackBars_[std::size_t(k)]->setVisible(style == 3);
        markers_[std::size_t(k)]->setVisible(style == 3);
    }
    label5_->setVisible(style == 4);
    edit2_->setVisible(style == 4);
    upDown5_->setVisible(style == 4);
}

void FrameDialog::showColours() {
    if (!main())
        return;
    shape1_->setColour(frame().fillColour);
    shape2_->setColour(frame().lineColour);
}

void FrameDialog::chooseColour(bool fill) {
    MainWindow* w = main();
    if (!w)
        return;
    // A reference into the settings, so the assignment below stores the choice. An empty result
    // leaves the colour alone and asks for no new schematic.
    Colour& colour = fill ? frame().fillColour : frame().lineColour;
    if (const std::optional<QColor> chosen = w->dialogs().chooseColour(this, ToQColor(colour))) {
        colour = MakeColour(chosen->red(), chosen->green(), chosen->blue());
        showColours();
        timer1_->setInterval(kAfterColour);
    }
}

void FrameDialog::swapColours() {
    if (!main())
        return;
    std::swap(frame().fillColour, frame().lineColour);
    showColours();
    timer1_->setInterval(kAfterSwap);
}

void FrameDialog::valueStepped(UpDownArrows* arrows, int value) {
    if (!main())
        return;
    FrameSettings& f = frame();
    quiet_ = true;
    if (arrows == upDown1_) {
        f.margin = value;
        edit1_->setText(QString::number(value));
    } else if (arrows == upDown5_) {
        f.panelSpacing = value;
        edit2_->setText(QString::number(value));
    } else if (arrows == upDown2_) {
        f.realisticPicture = value;
    } else if (arrows == upDown3_) {
        f.colouredPicture = value;
    }
    quiet_ = false;
    timer1_->setInterval(kAfterStep);
}

// item is a combo box index; with another style chosen nothing happens. The text is built from the
// plain one in styleTexts_, so numbers do not pile up: a release at 3 and a later one at 4 leave
// just the 4.
void FrameDialog::pictureReleased(int item) {
    const int style = comboBox1_->currentIndex();
    if (style != item || item >= styleTexts_.size())
        return;
    // The item names the chosen picture: the style's text, a space and the number.
    const int number = item == 2 ? upDown2_->value() : upDown3_->value();
    comboBox1_->setItemText(item, styleTexts_.at(item) + QLatin1Char(' ') + QString::number(number));
    const QSignalBlocker quiet(comboBox1_);
    comboBox1_->setCurrentIndex(item);
}

// The tooltip follows the value even while activationHandler loads the sliders; the setting, the
// hint and the schematic follow only when quiet_ is down.
void FrameDialog::offsetChanged(int channel, int value) {
    QSlider* s = trackBars_[std::size_t(channel)];
    s->setToolTip(QString::number(value));
    if (quiet_ || !main())
        return;
    FrameSettings& f = frame();
    (channel == 0 ? f.redOffset : channel == 1 ? f.greenOffset : f.blueOffset) = value;
    if (s->isVisible()) // the value at once, above the handle
        QToolTip::showText(s->mapToGlobal(HandleCentre(s) - QPoint(0, 26)), QString::number(value), s);
    timer1_->setInterval(kAfterOffset);
}

// Takes a number while it is being typed. Text that TypedBoxValue does not accept is replaced by
// the arrows' last value, with signals blocked so that this is not read as typing. An accepted
// value goes through the arrows first: setValue keeps it in range and reports nothing, so
// valueStepped does not run, and the setting gets the arrows' value.
void FrameDialog::boxTyped(QLineEdit* box, UpDownArrows* arrows) {
    if (quiet_ || !main())
        return;
    if (box->text().isEmpty())
        return; // cleared to type a new number; restored when left empty
    const std::optional<int> value = TypedBoxValue(box->text().toStdString(), arrows->maximum());
    if (!value) {
        const QSignalBlocker quiet(box);
        box->setText(QString::number(arrows->value()));
        return;
    }
    arrows->setValue(*value);
    (arrows == upDown1_ ? frame().margin : frame().panelSpacing) = arrows->value();
    timer1_->setInterval(kAfterTyping);
}

// Brings the box back in step when editing ends. A box left empty while the arrows hold 20 shows
// 20 again; the setting still has its value, as boxTyped leaves it alone when the text is cleared.
void FrameDialog::boxFinished(QLineEdit* box, UpDownArrows* arrows) {
    const QString shown = QString::number(arrows->value());
    if (box->text() != shown) {
        const QSignalBlocker quiet(box);
        box->setText(shown);
    }
}

void FrameDialog::renderPreview() {
    // Stopped before anything else, so the timer is off whichever way the method ends.
    timer1_->stop();
    MainWindow* w = main();
    if (!w)
        return;
    showColours();
    // The drawing-parameters dialog's preview stands in for the drawing; without it, the
    // source's top-left corner.
    Bitmap preview(200, 200);
    if (windows_->drawingParameters)
        preview = windows_->drawingParameters->previewPicture();
    else
        preview.copyRect({0, 0, 200, 200}, w->state().source, {0, 0, 200, 200});
    // When FrameSchematic throws, setPicture is not reached: the last schematic stays, the message
    // is shown and previewCount_ does not rise.
    try {
        image1_->setPicture(FrameSchematic(frame(), preview));
        ++previewCount_;
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
}

void FrameDialog::showEvent(QShowEvent* event) {
    placeControls(); // in the window style in use now
    QDialog::showEvent(event);
    if (!placedOnce_) {
        placedOnce_ = true;
        if (MainWindow* w = main()) {
            // The place is 40 in from the main window's left and about 60 above its bottom, but
            // not higher than its top. With top 100, bottom 900 and a dialog 300 high, y is 540;
            // with bottom 400 the sum gives 40, so 100 is used.
            const QRect m = w->frameGeometry();
            move(m.left() + 40, std::max(m.top(), m.bottom() - frameGeometry().height() - 60));
        }
    }
    activationHandler();
}

// A schematic still waiting is dropped; the next showing asks for a new one through
// activationHandler.
void FrameDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    timer1_->stop();
}

bool FrameDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isVisible() && main()) {
        // Colours and numbers may have come from elsewhere (settings, parameter files) meanwhile.
        showColours();
    }
    return QDialog::event(event);
}

} // namespace limner::app
