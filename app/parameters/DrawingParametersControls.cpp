// The drawing-parameters dialog's controls and their layout: the menu, the style box and list,
// the five slider rows with captions and values, the MAX badge, the finishing options, the
// custom-brush buttons and the preview picture; which of them a style shows; and the dialog's
// look in each window style. Behaviour lives in DrawingParametersDialog.cpp.
#include "parameters/DrawingParametersDialog.h"

#include "main/MainWindow.h"
#include "parameters/DialogControls.h"
#include "parameters/StyleListBox.h"
#include "parameters/Textures.h"
#include "platform/QtPictures.h"
#include "widgets/Theme.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace limner::app {

namespace {

// Slot k's controls, top to bottom: TrackBar1, TrackBar2, TrackBar5, TrackBar3, TrackBar4.
constexpr const char* kSliderNames[kSlotCount] = {"TrackBar1", "TrackBar2", "TrackBar5", "TrackBar3", "TrackBar4"};
// Entry k of the three name arrays belongs to slot k, so slot 2 is TrackBar5 with caption Label4
// and value Label7. Reorder them together; the style sheets below pick the value labels by these
// names.
constexpr const char* kCaptionNames[kSlotCount] = {"Label1", "Label2", "Label4", "Label8", "Label16"};
constexpr const char* kValueNames[kSlotCount] = {"Label5", "Label6", "Label7", "Label9", "Label15"};
// Design ranges and start positions.
constexpr int kDesignMaximum[kSlotCount] = {255, 255, 100, 255, 255};
// Each position must lie within 0 to kDesignMaximum of its slot: placeSliderRow() prints the raw
// number as the first value text, while the slider would clamp it.
constexpr int kDesignPosition[kSlotCount] = {25, 227, 89, 127, 127};

// Row r starts at 66 + 32 r. The fifth row starts at 194 and its slider ends at 220, just above
// the line Bevel1 at 228.
constexpr int kFirstSliderTop = 66;
// Captions get the room the longest translations need; the slider takes the rest up to the value.
constexpr int kCaptionWidth = 184;
// 12 + 184 + 2 = 198, which leaves the slider 428 - 6 - 198 = 224 pixels of width.
constexpr int kSliderLeft = 12 + kCaptionWidth + 2;
constexpr int kSliderPitch = 32;
constexpr int kValueLeft = 428;
constexpr int kMaxLeft = 459;
// The client grows to 447 + 136 + 12 = 595 pixels for a style that shows these buttons.
constexpr int kBrushButtonLeft = 447;

// The rules select controls by object name, so renaming a control drops its colours without any
// error. A skin other than Charcoal gets the light sheet.
QString DialogSheet(Skin skin) {
    if (skin == Skin::Charcoal)
        return QStringLiteral(R"(
QWidget#Client { background: #3C3C3C; }
QLabel#Label10 { color: #9FC7F0; font-weight: bold; }
QLineEdit#Edit1 { background: #232323; color: #F0F0F0; border: 1px solid #1A1A1A; border-right: none;
                  border-top-left-radius: 2px; border-bottom-left-radius: 2px; padding-left: 4px; }
QPushButton#SpeedButton1 { color: #FFFFFF; font-weight: bold; font-size: 15px; border: 1px solid #2A67A6;
    border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #63AEF2, stop:1 #3A83CF); }
QPushButton#SpeedButton1:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #78BBF5, stop:1 #4A91DA); }
QPushButton#SpeedButton1:pressed { background: #3476BC; }
QFrame#Bevel1, QFrame#Bevel2 { color: #2A2A2A; }
QLabel#Label5, QLabel#Label6, QLabel#Label7, QLabel#Label9, QLabel#Label15 { color: #FFFFFF; }
QLabel#Label2 { font-weight: normal; color: #E8E8E8; }
QLabel#EstimateLabel { color: #A9B8C8; font-size: 11px; }
)");
    return QStringLiteral(R"(
QWidget#Client { background: #E2E5EA; }
QLabel#Label10 { color: #2D5F9E; font-weight: bold; }
QLineEdit#Edit1 { background: #FFFFFF; color: #1E2228; border: 1px solid #A8B0BA; border-right: none;
                  border-top-left-radius: 2px; border-bottom-left-radius: 2px; padding-left: 4px; }
QPushButton#SpeedButton1 { color: #FFFFFF; font-weight: bold; font-size: 15px; border: 1px solid #2C5C98;
    border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5B93D6, stop:1 #3467AA); }
QPushButton#SpeedButton1:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6FA3E0, stop:1 #3F74B8); }
QPushButton#SpeedButton1:pressed { background: #2F5E9C; }
QFrame#Bevel1, QFrame#Bevel2 { color: #B4BAC3; }
QLabel#Label5, QLabel#Label6, QLabel#Label7, QLabel#Label9, QLabel#Label15 { color: #102A4C; }
QLabel#Label2 { font-weight: normal; color: #1E2228; }
QLabel#EstimateLabel { color: #4A5868; font-size: 11px; }
)");
}

// The parent owns the line, so callers may ignore the result. The name is what lets the style
// sheet colour it.
QFrame* Bevel(const char* name, QRect geometry, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(geometry);
    return line;
}

} // namespace

// Runs from the constructor and again from event() on a style or palette change. Because setting
// the sheet leads back here through event(), the comparison is what ends the recursion: the second
// pass finds the same sheet and sets nothing.
void DrawingParametersDialog::applySkin() {
    const QString sheet = DialogSheet(CurrentSkin());
    if (styleSheet() != sheet) // setting a sheet sends a style change of its own
        setStyleSheet(sheet);
    // Both arrows lie on the same rectangle, so their conditions must exclude each other.
    image5_->setVisible(CurrentSkin() == Skin::Charcoal);
    image3_->setVisible(CurrentSkin() == Skin::Slate);
    listBox1_->update();
}

// Needs client_, so buildControls() has to run first: the layout made at the end takes that widget
// in below the menu bar.
void DrawingParametersDialog::buildMenu() {
    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("MainMenu1"));
    menu_->setNativeMenuBar(false);
    QMenu* parameters = menu_->addMenu(tr("Parameters"));
    parameters->setObjectName(QStringLiteral("Parameters1"));
    auto item = [&](const char* name, const QString& caption, void (DrawingParametersDialog::*command)()) {
        QAction* a = parameters->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // Commands are dropped while a render is busy. Before attach() there is no main window and
        // they run unchecked. The lambda copies `command`, since the helper's parameter is gone by
        // the time the action fires.
        connect(a, &QAction::triggered, this, [this, command] {
            if (MainWindow* w = main(); w && w->renderState().busy)
                return;
            (this->*command)();
        });
        return a;
    };
    item("Loadparameters1", tr("Load parameters"), &DrawingParametersDialog::loadParameters);
    item("Loadparametersfrompicture1", tr("Load parameters from picture"),
         &DrawingParametersDialog::loadParametersFromPicture);
    item("Saveparameters1", tr("Save parameters"), &DrawingParametersDialog::saveParameters);
    parameters->addSeparator();
    item("Resetparameters1", tr("Reset parameters"), &DrawingParametersDialog::resetParameters);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu_);
    layout->addWidget(client_);
    // Ties the window to its size hint: the user can't resize it, and it follows by itself when
    // setClientWidth() widens or narrows the client.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Creates the controls at fixed positions inside client_, which owns them. Handlers are connected
// after the starting states are set, because several of them use timer1_, which the constructor
// creates only after this method returns.
void DrawingParametersDialog::buildControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setAttribute(Qt::WA_StyledBackground);
    client_->setFixedSize(kClientWidth, kClientHeight);

    label10_ = new QLabel(tr("Drawing style"), client_);
    label10_->setObjectName(QStringLiteral("Label10"));
    label10_->setGeometry(12, 6, 240, 18);

    edit1_ = new QLineEdit(client_);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    // The box only displays the chosen style. Its presses are caught by eventFilter(), which opens
    // the list, and styleName() reads its text back for the render request.
    edit1_->setReadOnly(true);
    edit1_->setFocusPolicy(Qt::NoFocus);
    edit1_->setCursor(Qt::PointingHandCursor);
    // 22 pixels are left for the arrow, so that box and arrow together span StyleListBox::kWidth.
    edit1_->setGeometry(12, 26, StyleListBox::kWidth - 22, 22);
    edit1_->installEventFilter(this);
    image5_ = new PictureButton(QStringLiteral("Image5"), PictureButton::Kind::DropArrow, client_);
    image5_->setGeometry(12 + StyleListBox::kWidth - 22, 26, 22, 22);
    image3_ = new PictureButton(QStringLiteral("Image3"), PictureButton::Kind::DropArrow, client_);
    image3_->setGeometry(image5_->geometry());
    image3_->setVisible(CurrentSkin() == Skin::Slate);
    image5_->setVisible(CurrentSkin() == Skin::Charcoal);
    for (PictureButton* arrow : {image5_, image3_})
        arrow->clicked = [this] { toggleList(); };

    speedButton1_ = new QPushButton(QIcon(ToolPicture(QStringLiteral("icon9"))), tr("Draw!"), client_);
    speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1_->setIconSize(QSize(26, 26));
    speedButton1_->setFocusPolicy(Qt::NoFocus);
    speedButton1_->setCursor(Qt::PointingHandCursor);
    speedButton1_->setGeometry(312, 10, 178, 40);
    connect(speedButton1_, &QPushButton::clicked, this, [this] { draw(); });
    estimate_ = new QLabel(client_);
    estimate_->setObjectName(QStringLiteral("EstimateLabel"));
    estimate_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    estimate_->setGeometry(312, 50, 178, 15);
    auto* go = new QPushButton(client_);
    go->setObjectName(QStringLiteral("Go_Button"));
    go->hide();
    connect(go, &QPushButton::clicked, this, [this] { draw(); });

    for (int k = 0; k < kSlotCount; ++k)
        placeSliderRow(k, kFirstSliderTop + k * kSliderPitch);
    image4_ = new PictureButton(QStringLiteral("Image4"), PictureButton::Kind::Max, client_);
    image4_->resize(36, 32);
    image4_->hide();
    // The slot is read when the click comes, since maxSlot_ changes with the style; maxClicked()
    // ignores -1.
    image4_->clicked = [this] { maxClicked(maxSlot_); };
    image4_->doubleClicked = [this] { maxClicked(maxSlot_); };
    Bevel("Bevel1", {12, 228, kClientWidth - 24, 2}, client_);

    image2_ = new PreviewImage(client_);
    image2_->move(226, 236);
    image2_->pressed = [this](QPoint at) { previewPressed(at); };
    image2_->moved = [this](QPoint at) { previewMoved(at); };
    image2_->released = [this](QPoint) { previewReleased(); };

    // Finishing options, left of the preview.
    auto check = [this](const char* box, const char* label, const QString& caption, int top) {
        // The box has no text of its own. A separate label carries the caption and toggles the
        // box, so it can be resized and given its own cursor independently.
        auto* c = new QCheckBox(client_);
        c->setObjectName(QString::fromLatin1(box));
        c->setFocusPolicy(Qt::NoFocus);
        c->setGeometry(12, top, 18, 20);
        auto* l = new ClickLabel(QString::fromLatin1(label), caption, client_);
        l->setGeometry(32, top, 140, 20);
        l->setCursor(Qt::PointingHandCursor);
        l->clicked = [c] { c->toggle(); };
        return std::pair{c, l};
    };
    std::tie(checkBox2_, label11_) = check("CheckBox2", "Label11", tr("Soften edges"), 242);
    std::tie(checkBox3_, label12_) = check("CheckBox3", "Label12", QString(), 272);
    // Shortened from 140 so that it ends at 132, clear of the arrows at 166. Its text comes from
    // showTextureCaption() at the end of this method.
    label12_->resize(100, 20);
    upDown1_ = new TextureArrows(kPaperTextureCount - 1, client_);
    upDown1_->move(166, 273);
    comboBox2_ = new QComboBox(client_);
    comboBox2_->setObjectName(QStringLiteral("ComboBox2"));
    comboBox2_->addItems({tr("Light texture "), tr("Normal texture"), tr("Strong texture")});
    comboBox2_->setPlaceholderText(tr("Strength..."));
    comboBox2_->setGeometry(32, 298, 168, 24);
    comboBox2_->setEnabled(false);
    comboBox2_->setFocusPolicy(Qt::NoFocus);
    std::tie(checkBox1_, label13_) = check("CheckBox1", "Label13", tr("Add a frame"), 340);
    std::tie(checkBox4_, label14_) = check("CheckBox4", "Label14", tr("Add text"), 370);
    // 32 + 130 = 162 keeps the captions clear of the "..." buttons at 168; the default width would
    // reach 172.
    label13_->resize(130, 20);
    label14_->resize(130, 20);
    auto dots = [this](const char* name, int top) {
        auto* b = new QPushButton(QStringLiteral("..."), client_);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(168, top - 1, 32, 22);
        return b;
    };
    button2_ = dots("Button2", 340);
    button3_ = dots("Button3", 370);
    // Stays hidden here and serves as state: settings() reads it to decide whether the custom
    // brush goes into the render.
    checkBox5_ = new QCheckBox(client_);
    checkBox5_->setObjectName(QStringLiteral("CheckBox5"));
    checkBox5_->hide();
    Bevel("Bevel2", {12, 442, 202, 2}, client_);
    // Its click is connected in attach(), as the manual brush window is reached through the
    // AppWindows given there.
    button4_ = new QPushButton(tr("Manual brush"), client_);
    button4_->setObjectName(QStringLiteral("Button4"));
    button4_->setFocusPolicy(Qt::NoFocus);
    button4_->setGeometry(12, 452, 188, 28);

    spSkinButton1_ = new QPushButton(tr("Load custom brush"), client_);
    spSkinButton1_->setObjectName(QStringLiteral("spSkinButton1"));
    spSkinButton2_ = new QPushButton(tr("Reset brush"), client_);
    spSkinButton2_->setObjectName(QStringLiteral("spSkinButton2"));
    for (QPushButton* b : {spSkinButton1_, spSkinButton2_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    spSkinButton1_->setGeometry(kBrushButtonLeft, 240, 136, 28);
    spSkinButton2_->setGeometry(kBrushButtonLeft, 274, 136, 28);

    // Opens directly under the style box (26 + 22 = 48). Being created after the controls it
    // covers, it is stacked above them.
    listBox1_ = new StyleListBox(client_);
    listBox1_->move(12, 48);
    listBox1_->setTexts(rowTexts_);
    listBox1_->setSizesDiffer([this] { return sizesDiffer(); });
    listBox1_->rowClicked = [this](int row) { clickRow(row); };
    listBox1_->setToggles({edit1_, image5_, image3_});

    connect(checkBox2_, &QCheckBox::toggled, this, [this] { finishingChanged(); });
    connect(checkBox3_, &QCheckBox::toggled, this, [this](bool on) { textureToggled(on); });
    // `activated` comes only from a choice by the user, so setting the index from code does not
    // tick the texture box through strengthChosen().
    connect(comboBox2_, &QComboBox::activated, this, [this](int index) { strengthChosen(index); });
    // A click on an arrow also turns the texture on, then loads the new tile. Only the release
    // below stores the choice in textureIndex_.
    upDown1_->clicked = [this](int index) {
        checkBox3_->setChecked(true);
        textureChosen(index);
    };
    upDown1_->released = [this](int index) {
        textureIndex_ = index;
        textureChosen(index);
    };
    connect(button2_, &QPushButton::clicked, this, [this] { openFrameDialog(); });
    connect(button3_, &QPushButton::clicked, this, [this] { openTextDialog(); });
    connect(spSkinButton1_, &QPushButton::clicked, this, [this] { loadCustomBrush(); });
    connect(spSkinButton2_, &QPushButton::clicked, this, [this] { resetBrush(); });
    showTextureCaption();
}

// Builds the row for slot k; the lambdas capture k by value and so keep reporting the slot even
// after moveSliderRow() has put the row elsewhere.
void DrawingParametersDialog::placeSliderRow(int k, int top) {
    auto* caption = new ClickLabel(QString::fromLatin1(kCaptionNames[k]), QString(), client_);
    caption->setGeometry(12, top + 4, kCaptionWidth, 18);
    caption->doubleClicked = [this, k] { captionDoubleClicked(k); };
    captions_[std::size_t(k)] = caption;

    auto* s = new QSlider(Qt::Horizontal, client_);
    s->setObjectName(QString::fromLatin1(kSliderNames[k]));
    // Range and position are set before valueChanged is connected: sliderChanged() would write to
    // the value label, which is only created further down.
    s->setRange(0, kDesignMaximum[k]);
    s->setValue(kDesignPosition[k]);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(5);
    s->setFocusPolicy(Qt::NoFocus);
    s->setGeometry(kSliderLeft, top, kValueLeft - 6 - kSliderLeft, 26);
    // Lets eventFilter() see the left button go down and up, so that a drag starts no preview
    // until it ends.
    s->installEventFilter(this);
    connect(s, &QSlider::valueChanged, this, [this, k](int v) { sliderChanged(k, v); });
    sliders_[std::size_t(k)] = s;

    auto* value = new ClickLabel(QString::fromLatin1(kValueNames[k]), QString::number(kDesignPosition[k]), client_);
    value->setGeometry(kValueLeft, top + 4, 30, 18);
    value->clicked = [this, k] { maxClicked(k); };
    value->doubleClicked = [this, k] { maxClicked(k); };
    values_[std::size_t(k)] = value;
}

// The offsets must match those in placeSliderRow(): labels sit 4 pixels below the slider's top.
void DrawingParametersDialog::moveSliderRow(int k, int top) {
    captions_[std::size_t(k)]->move(12, top + 4);
    sliders_[std::size_t(k)]->move(kSliderLeft, top);
    values_[std::size_t(k)]->move(kValueLeft, top + 4);
}

// Depends on the value label's text and position, so it has to run again after either changes.
void DrawingParametersDialog::placeMaxImage() {
    if (maxSlot_ < 0)
        return;
    const QLabel* label = values_[std::size_t(maxSlot_)];
    int left = label->text().size() >= 3 ? kMaxLeft - 3 : kMaxLeft;
    // Never over the value beside it ("MAX" is wider than three digits): a small gap after it.
    const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
    // With a text ending at 455, the badge moves from 456 to 459; with one ending at 450 it stays
    // at 456.
    left = std::max(left, textEnd + 4);
    image4_->move(left, label->y() + label->height() / 2 - image4_->height() / 2);
}

void DrawingParametersDialog::setClientWidth(int width) {
    if (client_->width() != width)
        client_->setFixedWidth(width);
}

// Expects a valid style. The badge is hidden and maxSlot_ cleared first, so a style without a MAX
// slot keeps nothing from the one before.
void DrawingParametersDialog::showStyleControls(int style) {
    const StyleInfo& info = StyleInfoOf(style);
    // The brush buttons widen the dialog, with the same margin on their right as on the left.
    setClientWidth(info.customBrushButtons ? kBrushButtonLeft + spSkinButton1_->width() + 12 : kClientWidth);
    image4_->hide();
    maxSlot_ = -1;
    // The visible rows close up from the top: a hidden slider leaves no gap between the others.
    int row = 0;
    // `row` advances only for visible slots. With slot 1 hidden and slots 0 and 2 visible, slot 2
    // takes row 1 at 66 + 32 = 98 instead of 130.
    for (int k = 0; k < kSlotCount; ++k) {
        const bool visible = info.slots[std::size_t(k)].visible;
        sliders_[std::size_t(k)]->setVisible(visible);
        captions_[std::size_t(k)]->setVisible(visible);
        values_[std::size_t(k)]->setVisible(visible);
        // Takes away the hand cursor that the previous style's MAX slot was given.
        values_[std::size_t(k)]->unsetCursor();
        if (visible)
            moveSliderRow(k, kFirstSliderTop + row++ * kSliderPitch);
    }
    spSkinButton1_->setVisible(info.customBrushButtons);
    spSkinButton2_->setVisible(info.customBrushButtons);
    if (info.maxSlot >= 0) {
        maxSlot_ = info.maxSlot;
        values_[std::size_t(maxSlot_)]->setCursor(Qt::PointingHandCursor);
        // Must follow the loop above, because the badge is placed from the label's final position.
        placeMaxImage();
        image4_->show();
        image4_->raise();
    }
}

} // namespace limner::app
