/*
 * Asks for a donation: the user picks an amount in a list and clicks a painted picture, which
 * opens the donation page in the main window's browser helper. DonationPicture paints itself from
 * its hover and press flags and emits clicked(); DonationWindow turns that into donate() with the
 * currency. The language name in the main window's state decides which of the two pictures is
 * visible and which text is shown, and until attach() has run English is assumed. The size is
 * worked out anew at each showing, because it depends on the texts and the style.
 */
#include "info/DonationWindow.h"

#include "main/WebLinks.h"
#include "session/InfoTexts.h"
#include "startup/AppWindows.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>

namespace limner::app {
namespace {

constexpr int kDesignWidth = 470; // wider when an amount's text needs it

const char* const kDollarAmounts[DonationWindow::kAmountCount] = {"1.50", "2.00", "3.00", "5.00",
                                                                  "7.00", "10.00", "15.00"};
const char* const kEuroAmounts[DonationWindow::kAmountCount] = {"1.00", "1.50", "2.00", "3.00",
                                                                "5.00", "10.00", "15.00"};

} // namespace

DonationPicture::DonationPicture(const QString& name, const QString& symbol, const QString& caption,
                                 QWidget* parent)
    : QWidget(parent), symbol_(symbol), caption_(caption) {
    setObjectName(name);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setToolTip(caption);
}

// The tooltip repeats the caption, so the whole wording can still be read if it is too long for
// the picture.
void DonationPicture::setCaption(const QString& caption) {
    caption_ = caption;
    setToolTip(caption);
    update();
}

// Painted from back to front: shadow, face, gloss, coin, words. Each layer covers part of the one
// before, so the order matters.
void DonationPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The larger margin at the bottom leaves room for the shadow. At 196 by 62 the face ends at y
    // = 58.5 and the shadow, 2 lower, at 60.5, still inside the widget.
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -3.5);

    // A soft shadow, then the golden face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(face.translated(0, 2), 16, 16);
    QLinearGradient gold(face.topLeft(), face.bottomLeft());
    // A factor of 100 leaves a colour as it is: hovering gives 114, which is lighter, and pressing
    // 82, which is darker. Pressing wins when both flags are set.
    const int lift = pressed_ ? -18 : (hovered_ ? 14 : 0);
    gold.setColorAt(0, QColor(0xFF, 0xE0, 0x8A).lighter(100 + lift));
    gold.setColorAt(0.55, QColor(0xFB, 0xC4, 0x4C).lighter(100 + lift));
    gold.setColorAt(1, QColor(0xE9, 0xA3, 0x2A).lighter(100 + lift));
    p.setPen(QPen(QColor(0xB9, 0x7C, 0x14), 1.2));
    p.setBrush(gold);
    p.drawRoundedRect(face, 16, 16);
    // The gloss on the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(face.adjusted(3, 2, -3, -face.height() / 2), 13, 13);
    QLinearGradient shine(face.topLeft(), QPointF(face.left(), face.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(gloss);

    // The coin.
    const QPointF centre(face.left() + 31, face.center().y());
    const double r = 21;
    QRadialGradient metal(centre - QPointF(7, 8), r * 1.6);
    metal.setColorAt(0, QColor(0xFF, 0xF4, 0xC8));
    metal.setColorAt(0.5, QColor(0xE8, 0xB4, 0x3C));
    metal.setColorAt(1, QColor(0xA8, 0x6C, 0x10));
    p.setPen(QPen(QColor(0x8A, 0x58, 0x0C), 1.4));
    p.setBrush(metal);
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(0x8A, 0x58, 0x0C, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r - 4, r - 4);
    QFont symbolFont(QStringLiteral("DejaVu Serif"));
    symbolFont.setBold(true);
    symbolFont.setPixelSize(24);
    p.setFont(symbolFont);
    const QRectF coin(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // The pale copy, one pixel down and right, goes first so that the dark symbol lies over it and
    // looks embossed.
    p.setPen(QColor(255, 250, 225, 200));
    p.drawText(coin.translated(1, 1), Qt::AlignCenter, symbol_);
    p.setPen(QColor(0x6A, 0x40, 0x06));
    p.drawText(coin, Qt::AlignCenter, symbol_);

    // The invitation.
    QFont captionFont(QStringLiteral("DejaVu Sans"));
    captionFont.setBold(true);
    // What is left of the face beside the coin, with a gap of 6 on either side. The coin ends at x
    // = 53.5 and the face at 194.5, so the words get 129 pixels from 59.5 on.
    const QRectF words(coin.right() + 6, face.top(), face.right() - coin.right() - 12, face.height());
    // Smaller letters for a longer word, so that every language's fits.
    for (int size = 16; size >= 10; --size) {
        // The first size that fits is kept. If none does, the loop ends with 10 pixels set, and
        // the caption is drawn at that size.
        captionFont.setPixelSize(size);
        if (QFontMetricsF(captionFont).horizontalAdvance(caption_) <= words.width())
            break;
    }
    p.setFont(captionFont);
    p.setPen(QColor(255, 255, 255, 120));
    p.drawText(words.translated(0, 1), Qt::AlignCenter, caption_);
    p.setPen(QColor(0x3A, 0x24, 0x08));
    p.drawText(words, Qt::AlignCenter, caption_);
}

void DonationPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    update();
}

// Qt keeps sending mouse events here while the button is held, even outside the widget. Letting go
// outside therefore clears the pressed look without counting as a click.
void DonationPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void DonationPicture::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void DonationPicture::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

DonationWindow::DonationWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowModality(Qt::ApplicationModal);
    // Modal: above the tool windows that stay on top of the main window, or it could open behind them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    memo2_ = new QLabel(this);
    memo2_->setObjectName(QStringLiteral("Memo2"));
    memo2_->setWordWrap(true);
    memo2_->setTextFormat(Qt::PlainText);
    memo2_->setMargin(10);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    listBox2_ = new QListWidget(this);
    listBox2_->setObjectName(QStringLiteral("ListBox2"));
    // The rows are created empty because applyLanguage() only sets the text of existing items; it
    // would find none without this loop.
    for (int n = 0; n < kAmountCount; ++n)
        listBox2_->addItem(QString());
    listBox2_->setCurrentRow(1);
    image1_ = new DonationPicture(QStringLiteral("Image1"), QStringLiteral("$"), QStringLiteral("Donate"), this);
    image2_ = new DonationPicture(QStringLiteral("Image2"), QStringLiteral("\u20AC"), QStringLiteral("Faire un don"),
                                  this);
    connect(image1_, &DonationPicture::clicked, this, [this] { donate(false); });
    connect(image2_, &DonationPicture::clicked, this, [this] { donate(true); });
    button1_ = new QPushButton(this);
    button1_->setObjectName(QStringLiteral("Button1"));
    connect(button1_, &QPushButton::clicked, this, &QDialog::reject);

    auto* pictures = new QHBoxLayout;
    pictures->addStretch();
    pictures->addWidget(image1_);
    pictures->addWidget(image2_);
    pictures->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button1_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    layout->addWidget(memo2_);
    layout->addWidget(label1_);
    layout->addWidget(listBox2_);
    layout->addSpacing(4);
    layout->addLayout(pictures);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    button1_->setMinimumWidth(80);
    setFixedWidth(kDesignWidth);
    // Last, since it writes to the label, the list, the button and the pictures made above.
    applyLanguage(EnglishLanguageList());
    followLanguage();
}

void DonationWindow::attach(AppWindows& windows) {
    windows_ = &windows;
    if (windows.main)
        windows.main->wireCommand("Unpetitcaf1", [this] { showModally(); });
    // The language could not be known before windows_ was set, so the text and the picture are
    // chosen again.
    followLanguage();
}

bool DonationWindow::french() const {
    return windows_ && windows_->main && windows_->main->state().languageName == "French";
}

void DonationWindow::applyLanguage(const LanguageList& texts) {
    setWindowTitle(QString::fromStdString(texts[135]));
    label1_->setText(QString::fromStdString(texts[136]));
    button1_->setText(QString::fromStdString(texts[137]));
    for (int n = 0; n < kAmountCount; ++n)
        listBox2_->item(n)->setText(QString::fromStdString(texts[183 + n]));
    // Only the dollar picture takes its caption from the list. The euro one is shown for French
    // alone and keeps the French caption given in the constructor.
    image1_->setCaption(QString::fromStdString(texts.extra("donation.button")));
    followLanguage();
    // A hidden window needs no fitting here, as showEvent() does it before the next showing.
    if (isVisible())
        fitContents();
}

void DonationWindow::followLanguage() {
    const std::string language = windows_ && windows_->main ? windows_->main->state().languageName : "English";
    memo2_->setText(QString::fromStdString(DonationText(language)));
    image1_->setVisible(!french());
    image2_->setVisible(french());
}

// Rows outside the list are brought to the nearest end: -1 gives the first amount and 9 the last.
QString DonationWindow::Amount(int row, bool euros) {
    const int n = std::clamp(row, 0, kAmountCount - 1);
    return QString::fromLatin1(euros ? kEuroAmounts[n] : kDollarAmounts[n]);
}

void DonationWindow::donate(bool euros) {
    if (!windows_ || !windows_->main)
        return;
    // currentRow() is -1 when nothing is selected; the first amount is then used.
    const int row = std::max(listBox2_->currentRow(), 0);
    windows_->main->web().openDonationPage(Amount(row, euros), euros ? QStringLiteral("EUR") : QStringLiteral("USD"));
}

void DonationWindow::showModally() {
    if (windows_ && windows_->main && windows_->main->renderState().busy)
        return;
    show();
    raise();
    activateWindow();
}

// Fitting comes after followLanguage(), because the height of the text depends on the language
// just set.
void DonationWindow::showEvent(QShowEvent* event) {
    followLanguage(); // the text is filled each time the window is shown
    fitContents();
    QDialog::showEvent(event);
}

void DonationWindow::fitContents() {
    // The whole text and every amount in view, measured in the window style in use now.
    ensurePolished();
    memo2_->ensurePolished();
    listBox2_->ensurePolished();
    const QMargins m = layout()->contentsMargins();
    // Wider than designed when an amount's text needs it (some languages say more).
    const int listWidth = listBox2_->sizeHintForColumn(0) + 2 * listBox2_->frameWidth() + 4;
    // The width must be settled first, as the text's height below is computed from it. With side
    // margins of 16 each, a list of up to 438 pixels keeps the designed 470; one of 500 gives 532.
    setFixedWidth(std::max(kDesignWidth, listWidth + m.left() + m.right()));
    memo2_->setFixedHeight(memo2_->heightForWidth(width() - m.left() - m.right()));
    // The first row's height stands for all seven; the frame is counted at top and bottom, with 2
    // pixels to spare so that no scroll bar is needed.
    listBox2_->setFixedHeight(kAmountCount * listBox2_->sizeHintForRow(0) + 2 * listBox2_->frameWidth() + 2);
    adjustSize();
}

} // namespace limner::app
