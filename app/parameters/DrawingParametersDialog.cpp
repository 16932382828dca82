#include "parameters/DrawingParametersDialog.h"

#include "imaging/Codecs.h"
#include "imaging/RenderContext.h"
#include "main/AppWindows.h"
#include "main/IntervalTimer.h"
#include "main/MainWindow.h"
#include "main/QtPictures.h"
#include "main/Theme.h"
#include "main/UserDialogs.h"
#include "parameters/DialogControls.h"
#include "parameters/ParameterFile.h"
#include "parameters/StyleListBox.h"
#include "parameters/Textures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace limner::app {

namespace {

// Slot k's controls, top to bottom: TrackBar1, TrackBar2, TrackBar5, TrackBar3, TrackBar4.
constexpr const char* kSliderNames[kSlotCount] = {"TrackBar1", "TrackBar2", "TrackBar5", "TrackBar3", "TrackBar4"};
constexpr const char* kCaptionNames[kSlotCount] = {"Label1", "Label2", "Label4", "Label8", "Label16"};
constexpr const char* kValueNames[kSlotCount] = {"Label5", "Label6", "Label7", "Label9", "Label15"};
// Design ranges and start positions.
constexpr int kDesignMaximum[kSlotCount] = {255, 255, 100, 255, 255};
constexpr int kDesignPosition[kSlotCount] = {25, 227, 89, 127, 127};

constexpr int kFirstSliderTop = 66;
constexpr int kSliderPitch = 32;
constexpr int kValueLeft = 428;
constexpr int kMaxLeft = 459;
constexpr int kBrushButtonLeft = 447;

const char* const kParameterFilter = "Limnerhaven parameter files (*.lhp)";
const char* const kBrushFilter = "Image files (*.bmp *.jpg *.jpeg *.png)";
const char* const kTextureCaption = "Texture";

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
)");
}

QFrame* Bevel(const char* name, QRect geometry, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(geometry);
    return line;
}

} // namespace

DrawingParametersDialog::DrawingParametersDialog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("Drawing parameters"));
    SetOpacity(this, 1); // opaque from its first activation

    for (const std::string& text : EnglishListRowTexts())
        rowTexts_ << QString::fromStdString(text);
    buildControls();
    buildMenu();
    setStyleSheet(DialogSheet(CurrentSkin()));

    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { renderPreview(); }, this);
    timer2_ = new IntervalTimer(QStringLiteral("Timer2"), [this] { closeOrDraw(); }, this);
    texturePicture_ = PaperTextureTile(0);
    image2_->showPicture(&image_);

    model_.setChosenRow(1);
    edit1_->setText(rowTexts_.at(1));
    resetParameters();

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.at(1) != QLatin1String("-silent")) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desk = screen->geometry();
            const QSize size = sizeHint();
            move(desk.width() / 2 - size.width() / 2, desk.height() / 2 - size.height() / 2);
        }
    }
}

DrawingParametersDialog::~DrawingParametersDialog() {
    if (MainWindow* w = main()) {
        w->hooks().preview = nullptr;
        w->hooks().loadParameterFile = nullptr;
        w->hooks().drawingRequest = nullptr;
    }
}

void DrawingParametersDialog::buildMenu() {
    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("MainMenu1"));
    menu_->setNativeMenuBar(false);
    QMenu* parameters = menu_->addMenu(tr("Parameters"));
    parameters->setObjectName(QStringLiteral("Parameters1"));
    auto item = [&](const char* name, const QString& caption, void (DrawingParametersDialog::*command)()) {
        QAction* a = parameters->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, command] {
            if (MainWindow* w = main(); w && w->renderState().busy)
                return;
            (this->*command)();
        });
        return a;
    };
    item("Loadparameters1", tr("Load parameters"), &DrawingParametersDialog::loadParameters);
    item("Saveparameters1", tr("Save parameters"), &DrawingParametersDialog::saveParameters);
    parameters->addSeparator();
    item("Resetparameters1", tr("Reset parameters"), &DrawingParametersDialog::resetParameters);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu_);
    layout->addWidget(client_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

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
    edit1_->setReadOnly(true);
    edit1_->setFocusPolicy(Qt::NoFocus);
    edit1_->setCursor(Qt::PointingHandCursor);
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
    auto* go = new QPushButton(client_);
    go->setObjectName(QStringLiteral("Go_Button"));
    go->hide();
    connect(go, &QPushButton::clicked, this, [this] { draw(); });

    for (int k = 0; k < kSlotCount; ++k)
        placeSliderRow(k, kFirstSliderTop + k * kSliderPitch);
    image4_ = new PictureButton(QStringLiteral("Image4"), PictureButton::Kind::Max, client_);
    image4_->resize(36, 32);
    image4_->hide();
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
    checkBox5_ = new QCheckBox(client_);
    checkBox5_->setObjectName(QStringLiteral("CheckBox5"));
    checkBox5_->hide();
    Bevel("Bevel2", {12, 442, 202, 2}, client_);
    button4_ = new QPushButton(tr("Manual brush"), client_);
    button4_->setObjectName(QStringLiteral("Button4"));
    button4_->setFocusPolicy(Qt::NoFocus);
    button4_->setGeometry(12, 452, 188, 28);
    button4_->setEnabled(false); // the manual brush comes with its own window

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

    listBox1_ = new StyleListBox(client_);
    listBox1_->move(12, 48);
    listBox1_->setTexts(rowTexts_);
    listBox1_->setSizesDiffer([this] { return sizesDiffer(); });
    listBox1_->rowClicked = [this](int row) { clickRow(row); };
    listBox1_->setToggles({edit1_, image5_, image3_});

    connect(checkBox2_, &QCheckBox::toggled, this, [this] { finishingChanged(); });
    connect(checkBox3_, &QCheckBox::toggled, this, [this](bool on) { textureToggled(on); });
    connect(comboBox2_, &QComboBox::activated, this, [this](int index) { strengthChosen(index); });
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

void DrawingParametersDialog::placeSliderRow(int k, int top) {
    auto* caption = new ClickLabel(QString::fromLatin1(kCaptionNames[k]), QString(), client_);
    caption->setGeometry(12, top + 4, 146, 18);
    caption->doubleClicked = [this, k] { captionDoubleClicked(k); };
    captions_[std::size_t(k)] = caption;

    auto* s = new QSlider(Qt::Horizontal, client_);
    s->setObjectName(QString::fromLatin1(kSliderNames[k]));
    s->setRange(0, kDesignMaximum[k]);
    s->setValue(kDesignPosition[k]);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(5);
    s->setFocusPolicy(Qt::NoFocus);
    s->setGeometry(160, top, 262, 26);
    s->installEventFilter(this);
    connect(s, &QSlider::valueChanged, this, [this, k](int v) { sliderChanged(k, v); });
    sliders_[std::size_t(k)] = s;

    auto* value = new ClickLabel(QString::fromLatin1(kValueNames[k]), QString::number(kDesignPosition[k]), client_);
    value->setGeometry(kValueLeft, top + 4, 30, 18);
    value->clicked = [this, k] { maxClicked(k); };
    value->doubleClicked = [this, k] { maxClicked(k); };
    values_[std::size_t(k)] = value;
}

void DrawingParametersDialog::attach(AppWindows& windows) {
    windows_ = &windows;
    MainWindow* w = main();
    if (!w)
        return;
    w->hooks().preview = [this](const PreviewRequest& r) { previewRequest(r); };
    w->hooks().loadParameterFile = [this](const QString& path) {
        loadParameterFile(path);
        activationHandler();
    };
    w->hooks().drawingRequest = [this] {
        const int changed = model_.keepSizePairInOrder(currentStyle());
        if (changed >= 0)
            setSliderQuietly(changed, model_.value(currentStyle(), changed));
        return DrawingRequest{settings(), styleName().toStdString()};
    };
}

MainWindow* DrawingParametersDialog::main() const { return windows_ ? windows_->main.get() : nullptr; }

bool DrawingParametersDialog::sizesDiffer() const {
    MainWindow* w = main();
    if (!w)
        return false;
    const MainState& s = w->state();
    return s.source.width() != s.drawing.width() || s.source.height() != s.drawing.height();
}

bool DrawingParametersDialog::batchVisible() const { return main() && main()->batchVisible(); }

QString DrawingParametersDialog::styleName() const { return edit1_->text(); }

QLabel* DrawingParametersDialog::captionLabel(int slot) const { return captions_[std::size_t(slot)]; }
QLabel* DrawingParametersDialog::valueLabel(int slot) const { return values_[std::size_t(slot)]; }

StyleSettings DrawingParametersDialog::settings() const {
    StyleSettings s;
    s.style = currentStyle();
    for (int k = 0; k < kSlotCount; ++k)
        s.slots[std::size_t(k)] = sliders_[std::size_t(k)]->value();
    s.soften = checkBox2_->isChecked();
    s.texture = checkBox3_->isChecked();
    s.textureIndex = upDown1_->value();
    s.textureStrength = std::max(comboBox2_->currentIndex(), 0);
    s.texturePicture = texturePicture_;
    s.customBrush = checkBox5_->isChecked();
    if (s.customBrush)
        s.customBrushPicture = customBrush_;
    s.strokesMax = showsMax_[2];
    s.iterationsMax = showsMax_[1];
    s.addFrame = checkBox1_->isChecked();
    s.frame.fillColour = frameFillColour_;
    s.frame.lineColour = frameLineColour_;
    s.addText = checkBox4_->isChecked();
    return s;
}

// ---- the style list ------------------------------------------------------------------------

void DrawingParametersDialog::toggleList() {
    if (listBox1_->isVisible()) {
        listBox1_->hide();
        return;
    }
    if (model_.chosenRow() == kMergeRow && sizesDiffer())
        model_.setChosenRow(kMergeRow + 1);
    const int row = model_.chosenRow();
    if (row >= 0 && edit1_->text() != rowTexts_.at(row)) {
        edit1_->setText(rowTexts_.at(row));
        applyRow();
    }
    listBox1_->open(row);
}

void DrawingParametersDialog::clickRow(int row) {
    if (row < 0 || row >= kListRowCount || IsHeaderRow(row))
        return;
    if (row == kMergeRow && sizesDiffer())
        row = kMergeRow + 1;
    model_.setChosenRow(row);
    edit1_->setText(rowTexts_.at(row));
    applyRow();
    listBox1_->hide();
}

void DrawingParametersDialog::applyRow() {
    if (model_.chosenRow() < 0)
        return;
    MainWindow* w = main();
    if (w) {
        w->renderState().cancelRequested = true; // a preview in flight stops
        ProcessPendingEvents();
    }
    image2_->update();
    model_.applyChosenRow();
    const int style = currentStyle();
    const StyleInfo& info = StyleInfoOf(style);
    applying_ = true;
    for (int k = 0; k < kSlotCount; ++k)
        captions_[std::size_t(k)]->setText(QString::fromUtf8(info.slots[std::size_t(k)].englishCaption));
    for (int k = 0; k < 2; ++k) {
        const SlotInfo& slot = info.slots[std::size_t(k)];
        sliders_[std::size_t(k)]->setRange(slot.minimum, slot.maximum);
        sliders_[std::size_t(k)]->setTickInterval(slot.tickFrequency);
    }
    for (int k = 0; k < kSlotCount; ++k)
        sliders_[std::size_t(k)]->setValue(model_.value(style, k));
    applying_ = false;
    if (w && isVisible()) {
        if (w->renderState().busy) {
            w->renderState().cancelRequested = true;
            timer1_->setInterval(500);
        } else {
            timer1_->setInterval(100);
        }
    }
}

void DrawingParametersDialog::resetParameters() {
    model_.resetAll();
    applyRow();
}

// ---- sliders -------------------------------------------------------------------------------

void DrawingParametersDialog::sliderChanged(int slot, int value) {
    showValue(slot);
    if (applying_)
        return;
    const int style = currentStyle();
    model_.setValue(style, slot, value);
    // Pixelation and coloured dots: the minimum follows a maximum dragged below it.
    if ((style == 10 || style == 11) && slot == 4 && sliders_[3]->value() != model_.value(style, 3))
        sliders_[3]->setValue(model_.value(style, 3));
    if (!leftHeld_) {
        if (MainWindow* w = main())
            w->renderState().cancelRequested = true;
        timer1_->setInterval(500);
    }
}

void DrawingParametersDialog::sliderReleased() {
    leftHeld_ = false;
    if (MainWindow* w = main())
        w->renderState().cancelRequested = true;
    timer1_->setInterval(500);
}

void DrawingParametersDialog::setSliderQuietly(int slot, int value) {
    applying_ = true;
    sliders_[std::size_t(slot)]->setValue(value);
    applying_ = false;
}

void DrawingParametersDialog::showValue(int slot) {
    showsMax_[std::size_t(slot)] = false;
    values_[std::size_t(slot)]->setText(QString::number(sliders_[std::size_t(slot)]->value()));
    if (slot == maxSlot_)
        placeMaxImage();
}

void DrawingParametersDialog::placeMaxImage() {
    if (maxSlot_ < 0)
        return;
    const QLabel* label = values_[std::size_t(maxSlot_)];
    const int left = label->text().size() >= 3 ? kMaxLeft - 3 : kMaxLeft;
    image4_->move(left, label->y() + label->height() / 2 - image4_->height() / 2);
}

void DrawingParametersDialog::maxClicked(int slot) {
    const int maxSlot = StyleInfoOf(currentStyle()).maxSlot;
    if (slot < 0 || slot != maxSlot)
        return;
    QSlider* s = sliders_[std::size_t(slot)];
    s->setValue(s->maximum());
    values_[std::size_t(slot)]->setText(QStringLiteral("MAX"));
    showsMax_[std::size_t(slot)] = true;
    placeMaxImage();
    if (MainWindow* w = main())
        w->renderState().cancelRequested = true;
    timer1_->setInterval(200);
}

void DrawingParametersDialog::captionDoubleClicked(int slot) {
    model_.resetSlot(currentStyle(), slot);
    setSliderQuietly(slot, model_.value(currentStyle(), slot));
    applyRow();
}

// ---- finishing options ---------------------------------------------------------------------

void DrawingParametersDialog::finishingChanged() { timer1_->increase(100, 500); }

void DrawingParametersDialog::textureToggled(bool checked) {
    comboBox2_->setEnabled(checked);
    finishingChanged();
}

void DrawingParametersDialog::textureChosen(int index) {
    texturePicture_ = PaperTextureTile(index);
    showTextureCaption();
    timer1_->increase(100, 700);
}

void DrawingParametersDialog::strengthChosen(int index) {
    checkBox3_->setChecked(true);
    textureStrength_ = index;
    finishingChanged();
}

void DrawingParametersDialog::showTextureCaption() {
    label12_->setText(tr(kTextureCaption) + QLatin1Char(' ') + QString::number(upDown1_->value() + 1) +
                      QStringLiteral("  "));
}

void DrawingParametersDialog::setSavedTexture(int index, int strength) {
    textureIndex_ = index < 0 ? -1 : std::min(index, kPaperTextureCount - 1);
    textureStrength_ = strength < 0 ? -1 : std::min(strength, 2);
}

void DrawingParametersDialog::openFrameDialog() {
    checkBox1_->setChecked(true);
    openFinishingDialog(windows_ ? windows_->frame.get() : nullptr);
}

void DrawingParametersDialog::openTextDialog() {
    checkBox4_->setChecked(true);
    openFinishingDialog(windows_ ? windows_->text.get() : nullptr);
}

void DrawingParametersDialog::openFinishingDialog(QWidget* dialog) {
    if (!dialog)
        return;
    if (batchVisible()) {
        hide();
        dialog->raise();
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->exec();
        show();
        return;
    }
    dialog->show();
    dialog->raise();
}

void DrawingParametersDialog::loadCustomBrush() {
    MainWindow* w = main();
    if (!w)
        return;
    w->renderState().cancelRequested = true;
    ProcessPendingEvents();
    MainState& s = w->state();
    const QString path = w->dialogs().openPicture(this, QString::fromStdString(s.brushFolder), tr(kBrushFilter));
    if (path.isEmpty())
        return;
    try {
        customBrush_ = CustomBrushSquare(ReadPictureFile(path.toStdString()));
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    checkBox5_->setChecked(true);
    timer1_->setInterval(500);
    s.brushFolder = QFileInfo(path).absolutePath().toStdString();
}

void DrawingParametersDialog::resetBrush() {
    if (MainWindow* w = main()) {
        w->renderState().cancelRequested = true;
        ProcessPendingEvents();
    }
    if (checkBox5_->isChecked()) {
        checkBox5_->setChecked(false);
        timer1_->setInterval(500);
    }
}

// ---- parameter files -----------------------------------------------------------------------

void DrawingParametersDialog::loadParameters() {
    MainWindow* w = main();
    if (!w)
        return;
    const QString path = w->dialogs().openPicture(this, QString(), tr(kParameterFilter));
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        w->dialogs().showMessage(this, tr("File not found"));
        return;
    }
    loadParameterFile(path);
}

void DrawingParametersDialog::loadParameterFile(const QString& path) {
    try {
        LoadParameterFile(path.toStdString(), model_);
    } catch (const std::exception& e) {
        if (MainWindow* w = main())
            w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    const int row = model_.chosenRow();
    if (row < 0)
        return;
    edit1_->setText(rowTexts_.at(row));
    applyRow();
}

void DrawingParametersDialog::saveParameters() {
    MainWindow* w = main();
    if (!w)
        return;
    const auto choice = w->dialogs().savePicture(this, QString(), QStringLiteral("Params.lhp"),
                                                 {tr(kParameterFilter)}, QString());
    if (!choice || choice->path.isEmpty())
        return;
    try {
        SaveParameterFile(ParameterFileName(choice->path.toStdString()), model_);
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
}

// ---- "Draw!" and closing -------------------------------------------------------------------

void DrawingParametersDialog::draw() {
    if (batchVisible()) {
        close(); // the batch run uses the chosen style
        return;
    }
    MainWindow* w = main();
    if (!w)
        return;
    w->renderState().cancelRequested = true;
    w->startRenderTimer(400);
    hide();
    w->raise();
    w->activateWindow();
}

void DrawingParametersDialog::closeOrDraw() {
    timer2_->stop();
    const bool closing = closeRequested_;
    closeRequested_ = false;
    if (closing)
        close();
    else
        draw();
}

void DrawingParametersDialog::closeEvent(QCloseEvent* event) {
    MainWindow* w = main();
    if (w && w->renderState().busy) {
        // Closed once the render has stopped.
        w->renderState().cancelRequested = true;
        closeRequested_ = true;
        timer2_->setInterval(500);
        event->ignore();
        return;
    }
    if (w && w->renderState().busyStyle == 22)
        w->renderState().cancelRequested = true;
    if (windows_ && windows_->script && windows_->script->isVisible())
        windows_->script->close();
    listBox1_->hide();
    event->accept();
}

void DrawingParametersDialog::keyPressEvent(QKeyEvent* event) {
    MainWindow* w = main();
    const bool busy = w && w->renderState().busy;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!busy)
            draw();
        return;
    case Qt::Key_Insert:
        if (!busy)
            insertKey();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DrawingParametersDialog::insertKey() {
    // The main window's second menu opened at its last entry.
    MainWindow* w = main();
    if (!w)
        return;
    w->raise();
    w->activateWindow();
    QCursor::setPos(w->centralWidget()->mapToGlobal(QPoint(390, 215)));
    QMenuBar* bar = w->mainMenu1();
    const QList<QAction*> menus = bar->actions();
    if (menus.size() < 2 || !menus.at(1)->menu())
        return;
    bar->setActiveAction(menus.at(1));
    QMenu* menu = menus.at(1)->menu();
    const QList<QAction*> entries = menu->actions();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (!(*it)->isSeparator()) {
            menu->setActiveAction(*it);
            break;
        }
}

// ---- showing and activation ----------------------------------------------------------------

void DrawingParametersDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    MainWindow* w = main();
    if (QScreen* screen = this->screen()) {
        const int screenHeight = screen->geometry().height();
        if (screenHeight - y() < 600)
            move(x(), std::max(0, screenHeight - 600));
    }
    if (!w)
        return;
    w->renderState().dialogVisible = true;
    w->raise();
    raise();
    if (model_.chosenRow() < 0)
        model_.setChosenRow(1);
    if (model_.chosenRow() == kMergeRow && sizesDiffer()) {
        model_.setChosenRow(kMergeRow + 1);
        edit1_->setText(rowTexts_.at(kMergeRow + 1));
        applyRow();
    }
    if (!w->state().manualBrushMode || currentStyle() == kMergeStyle) {
        copyCrop();
        timer1_->setInterval(500);
    }
    if (!activatedOnce_)
        activationHandler(); // a window manager may activate the dialog late, or never
}

void DrawingParametersDialog::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    listBox1_->hide();
    if (MainWindow* w = main())
        w->renderState().dialogVisible = false;
}

void DrawingParametersDialog::activationHandler() {
    MainWindow* w = main();
    if (!activatedOnce_) {
        activatedOnce_ = true;
        texturePicture_ = PaperTextureTile(std::max(textureIndex_, 0));
        if (w) {
            const Bitmap& source = w->state().source;
            origin_.x = CentredPreviewOrigin(source.width(), source.height()).x;
            CopyPreviewCrop(source, origin_, image_);
            for (int i = 0; i < 4; ++i) { // a black border around the first crop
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
        const QSignalBlocker quiet(comboBox2_);
        comboBox2_->setCurrentIndex(std::max(textureStrength_, 0));
    }
    showTextureCaption();
}

bool DrawingParametersDialog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        activationHandler();
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange: {
        // The window style changed: the sheet, the list colours and the arrow picture follow it.
        const QString sheet = DialogSheet(CurrentSkin());
        if (styleSheet() != sheet)
            setStyleSheet(sheet);
        if (image5_) {
            image5_->setVisible(CurrentSkin() == Skin::Charcoal);
            image3_->setVisible(CurrentSkin() == Skin::Slate);
            listBox1_->update();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool DrawingParametersDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit1_ && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            toggleList();
        return true;
    }
    for (QSlider* s : sliders_) {
        if (watched != s)
            continue;
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            leftHeld_ = true;
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The release is the change that schedules the preview; the slider finishes first.
            QTimer::singleShot(0, this, [this] { sliderReleased(); });
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the preview ---------------------------------------------------------------------------

void DrawingParametersDialog::previewRequest(const PreviewRequest& request) {
    MainWindow* w = main();
    if (!w)
        return;
    const Bitmap& source = w->state().source;
    if (request.centre) {
        origin_ = CentredPreviewOrigin(source.width(), source.height());
        if (request.originYZero)
            origin_.y = 0;
        dragging_ = false;
    }
    if (request.copyCorner) {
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

void DrawingParametersDialog::setClientWidth(int width) {
    if (client_->width() != width)
        client_->setFixedWidth(width);
}

void DrawingParametersDialog::showStyleControls(int style) {
    const StyleInfo& info = StyleInfoOf(style);
    setClientWidth(info.customBrushButtons ? spSkinButton1_->width() + kBrushButtonLeft : kClientWidth);
    image4_->hide();
    maxSlot_ = -1;
    for (int k = 0; k < kSlotCount; ++k) {
        const bool visible = info.slots[std::size_t(k)].visible;
        sliders_[std::size_t(k)]->setVisible(visible);
        captions_[std::size_t(k)]->setVisible(visible);
        values_[std::size_t(k)]->setVisible(visible);
        values_[std::size_t(k)]->unsetCursor();
    }
    spSkinButton1_->setVisible(info.customBrushButtons);
    spSkinButton2_->setVisible(info.customBrushButtons);
    if (info.maxSlot >= 0) {
        maxSlot_ = info.maxSlot;
        values_[std::size_t(maxSlot_)]->setCursor(Qt::PointingHandCursor);
        placeMaxImage();
        image4_->show();
        image4_->raise();
    }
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
    ctx.yield = [this, yield = ctx.yield] {
        image2_->update();
        if (yield)
            yield();
    };
    ctx.showPartial = nullptr;
    ctx.showPreviewLine = [this](const Bitmap& picture) {
        progressPicture_ = picture;
        image2_->showPicture(&progressPicture_);
        image2_->repaint();
    };
    ctx.showDialog = [this] { show(); };

    lastPreview_ = st;
    ++previewCount_;
    ++previewDepth_;
    Q_EMIT previewStarted();
    QString failure;
    try {
        RenderPreview(s.source, s.drawing, origin_, image_, previewResult_, ctx);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    --previewDepth_;
    image2_->showPicture(&image_);
    Q_EMIT previewFinished();
    if (!failure.isEmpty())
        w->dialogs().showError(this, failure);
}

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
    origin_.x -= at.x() - lastMouse_.x();
    origin_.y -= at.y() - lastMouse_.y();
    origin_ = ClampPreviewOrigin(origin_, source.width(), source.height());
    CopyPreviewCrop(source, origin_, image_);
    image2_->showPicture(&image_);
    image2_->repaint();
    lastMouse_ = at;
    timer1_->increase(100, 500);
}

void DrawingParametersDialog::previewReleased() {
    dragging_ = false;
    timer1_->limit(700);
}

} // namespace limner::app
