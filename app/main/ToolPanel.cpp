/*
 * Lays out a row of painted icons, finds the one under the mouse and triggers the QAction bound to
 * it. The icons themselves let the mouse through; hoverAt places a highlight over a usable one,
 * and from then on the highlight receives the mouse. Its events come in through eventFilter, which
 * maps them back to the panel before passing them to hoverAt or clickAt. Icon numbers start at 1,
 * while the arrays of icons, actions and hints start at 0.
 */
#include "main/ToolPanel.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolTip>

namespace limner::app {
namespace {

constexpr int kIconSize = 32;
constexpr int kIconTop = 9;
// An icon of 32 pixels and a gap of 6. placeControls and IconAt both rely on it, so positions and
// hit testing stay in step.
constexpr int kIconPitch = 38;

// The stand-in pictures: simple line drawings in the text colour, the drawing command in the
// accent colour.
void PaintGlyph(QPainter& p, int n, QColor ink, QColor accent) {
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The handle needs a thicker pen, and the normal one is put back so that a sign drawn inside
    // the lens has the usual width.
    auto magnifier = [&] {
        p.drawEllipse(QPointF(13.5, 13.5), 8.5, 8.5);
        p.setPen(QPen(ink, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(27, 27));
        p.setPen(pen);
    };
    switch (n) {
    case 1: { // open: a folder
        QPainterPath path;
        path.moveTo(4, 9);
        path.lineTo(12, 9);
        path.lineTo(14.5, 12);
        path.lineTo(26, 12);
        path.lineTo(26, 25);
        path.lineTo(4, 25);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(4, 16), QPointF(26, 16));
        break;
    }
    case 2: // save: a disk
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 2.5, 2.5);
        p.drawRect(QRectF(10, 5, 11, 7));
        p.drawRect(QRectF(9, 17, 14, 10));
        break;
    case 3: // copy
        p.drawRoundedRect(QRectF(5, 9, 14, 17), 2, 2);
        p.drawRoundedRect(QRectF(12, 5, 14, 17), 2, 2);
        break;
    case 4: // paste: a clipboard
        p.drawRoundedRect(QRectF(6, 7, 20, 21), 2, 2);
        p.drawRoundedRect(QRectF(11, 4, 10, 6), 1.5, 1.5);
        p.drawLine(QPointF(11, 16), QPointF(21, 16));
        p.drawLine(QPointF(11, 21), QPointF(18, 21));
        break;
    case 5:
    case 6: { // undo / redo: a bent arrow
        // Redo is the undo arrow mirrored. Moving the origin to 32 and scaling by -1 turns x into
        // 32 - x, so the tip at 8 lands at 24.
        if (n == 6) {
            p.translate(32, 0);
            p.scale(-1, 1);
        }
        QPainterPath path;
        path.moveTo(8, 13);
        path.lineTo(19, 13);
        path.cubicTo(30, 13, 30, 27, 19, 27);
        path.lineTo(13, 27);
        p.drawPath(path);
        p.drawLine(QPointF(8, 13), QPointF(13, 8));
        p.drawLine(QPointF(8, 13), QPointF(13, 18));
        break;
    }
    case 7: // crop
        p.drawPolyline(QPolygonF({QPointF(9, 3), QPointF(9, 23), QPointF(29, 23)}));
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(23, 9), QPointF(23, 29)}));
        break;
    case 8: // modify the source: three sliders
        for (int i = 0; i < 3; ++i) {
            // Gives lines at y = 8, 16 and 24, with their knobs at x = 11, 20 and 15.
            const double y = 8 + i * 8;
            p.drawLine(QPointF(5, y), QPointF(27, y));
            const double x = i == 1 ? 20 : (i == 0 ? 11 : 15);
            p.setBrush(ink);
            p.drawEllipse(QPointF(x, y), 2.6, 2.6);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case 9: { // drawing parameters: a pencil
        p.setPen(QPen(accent, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(6, 26);
        path.lineTo(8, 19);
        path.lineTo(22, 5);
        path.lineTo(27, 10);
        path.lineTo(13, 24);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(8, 19), QPointF(13, 24));
        p.drawLine(QPointF(19, 8), QPointF(24, 13));
        break;
    }
    case 10: { // text
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(24);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case 11: // print
        p.drawRect(QRectF(10, 4, 12, 8));
        p.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
        p.drawRect(QRectF(10, 19, 12, 9));
        break;
    case 12:
    case 13: { // about / help
        p.drawEllipse(QPointF(16, 16), 12, 12);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, n == 12 ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    case 14: // a cup of coffee
        p.drawRoundedRect(QRectF(6, 13, 16, 13), 2, 2);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at -90 and running 180 gives the right half, the cup's handle; the two starting
        // at 90 give left halves, the steam.
        p.drawArc(QRectF(19, 15, 8, 8), -90 * 16, 180 * 16);
        p.drawArc(QRectF(10, 4, 4, 7), 90 * 16, 180 * 16);
        p.drawArc(QRectF(15, 4, 4, 7), 90 * 16, 180 * 16);
        break;
    case 15:
        magnifier();
        p.drawLine(QPointF(9.5, 13.5), QPointF(17.5, 13.5));
        break;
    case 16: {
        magnifier();
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(5, 5, 17, 17), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case 17:
        magnifier();
        p.drawLine(QPointF(9.5, 13.5), QPointF(17.5, 13.5));
        p.drawLine(QPointF(13.5, 9.5), QPointF(13.5, 17.5));
        break;
    default:
        break;
    }
}

// The 48 x 48 highlight behind the icon under the mouse.
class Highlight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor glow = palette().color(QPalette::Highlight);
        glow.setAlpha(70);
        p.setBrush(glow);
        glow.setAlpha(160);
        p.setPen(QPen(glow, 1));
        // The half-pixel offset lets the one-pixel outline fall on whole pixels. From 4.5 to 43.5
        // it leaves an equal margin inside the 48.
        p.drawRoundedRect(QRectF(4.5, 4.5, 39, 39), 6, 6);
    }
};

} // namespace

ToolIcon::ToolIcon(int number, bool off, QWidget* parent) : QWidget(parent), number_(number), off_(off) {
    setObjectName(off ? QStringLiteral("icon%1off").arg(number) : QStringLiteral("icon%1").arg(number));
    setFixedSize(kIconSize, kIconSize);
    // Leaves hit testing to the panel, which would otherwise get no mouse moves over an icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToolIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fixed off pictures and icons whose action is disabled are dimmed alike.
    if (off_ || !isEnabled())
        p.setOpacity(0.45);
    const QPalette& pal = palette();
    // The text colour is asked for from the active group, so a disabled icon is not greyed by the
    // palette on top of the lower opacity.
    PaintGlyph(p, number_, pal.color(QPalette::Active, QPalette::WindowText), pal.color(QPalette::Highlight));
}

ToolPanel::ToolPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setAttribute(Qt::WA_StyledBackground);
    // Without tracking, moves would arrive only while a button is held and hovering would not
    // work. The highlight needs the same, since it covers the icon once shown.
    setMouseTracking(true);
    resize(width(), kHeight);

    highlight_ = new Highlight(this);
    highlight_->setObjectName(QStringLiteral("highlight"));
    highlight_->setFixedSize(48, 48);
    highlight_->setMouseTracking(true);
    highlight_->setCursor(Qt::PointingHandCursor);
    highlight_->installEventFilter(this);
    highlight_->hide();

    for (int n = 1; n <= kIconCount; ++n)
        icons_[std::size_t(n - 1)] = new ToolIcon(n, false, this);
    icon5off_ = new ToolIcon(5, true, this);
    icon6off_ = new ToolIcon(6, true, this);
    // The icons were created later and would lie above it. Raised, the highlight gets the mouse
    // over its whole area, including the part that covers the icon.
    highlight_->raise();

    // Index 6 is icon 7, one less than the number. Icons left without a hint show their action's
    // text instead.
    hints_[6] = tr("Crop to selection");
    hints_[13] = tr("How about a coffee?");
    hints_[14] = tr("zoom \u2013");
    hints_[15] = tr("zoom 100%");
    hints_[16] = tr("zoom +");

    label2_ = new QLabel(QStringLiteral("100%"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    skinEdit1_ = new QLineEdit(this);
    skinEdit1_->setObjectName(QStringLiteral("SkinEdit1"));
    skinEdit1_->hide();
    trackBar3_ = new QSlider(Qt::Horizontal, this);
    trackBar3_->setObjectName(QStringLiteral("TrackBar3"));
    trackBar3_->setRange(5, 1000);
    trackBar3_->setValue(100);
    trackBar3_->hide();
    placeControls();
}

// The number has to lie between 1 and kIconCount, as it is used as an index unchecked, and the
// action must not be null. The icon then follows the action's enabled state.
void ToolPanel::setIconAction(int number, QAction* action) {
    actions_[std::size_t(number - 1)] = action;
    ToolIcon* ic = icon(number);
    auto follow = [ic, action] { ic->setEnabled(action->isEnabled()); };
    // Naming the icon as context ends the connection when the icon is destroyed. The signal
    // reports later changes only, so follow() is also called once for the present state.
    connect(action, &QAction::changed, ic, follow);
    follow();
}

void ToolPanel::setIconHint(int number, const QString& hint) { hints_[std::size_t(number - 1)] = hint; }

// The two pictures share one position, so exactly one of them may be shown. Hiding the normal one
// also makes icon 5 unusable, since iconUsable asks for visibility.
void ToolPanel::setUndoAvailable(bool available) {
    icon(5)->setVisible(available);
    icon5off_->setVisible(!available);
}

void ToolPanel::setRedoAvailable(bool available) {
    icon(6)->setVisible(available);
    icon6off_->setVisible(!available);
}

void ToolPanel::hideHighlight() { highlight_->hide(); }

// Turns a position into an icon number for the left and right groups separately. With icon 15 at
// 600, x = 640 gives 40 / 38 + 15 = 16, and on the left x = 50 gives 45 / 38 + 1 = 2. A gap counts
// towards the icon before it. The result may be no real icon, so callers pass it through
// iconUsable.
int ToolPanel::IconAt(int clientX, int icon15Left) {
    if (clientX > icon15Left)
        return (clientX - icon15Left) / kIconPitch + 15;
    return (clientX - 5) / kIconPitch + 1;
}

bool ToolPanel::iconUsable(int number) const {
    // Comes first because it guards the array index below.
    if (number < 1 || number > kIconCount)
        return false;
    const QAction* a = actions_[std::size_t(number - 1)];
    return a && a->isEnabled() && icon(number)->isVisible();
}

// Works out the icon from the position, independent of which one is highlighted. The busy check is
// optional and, when set, blocks every icon.
void ToolPanel::clickAt(int clientX) {
    if (busy_ && busy_())
        return;
    const int n = IconAt(clientX, icon(15)->x());
    if (iconUsable(n))
        actions_[std::size_t(n - 1)]->trigger();
}

void ToolPanel::placeControls() {
    for (int n = 1; n <= 14; ++n)
        icon(n)->move(5 + (n - 1) * kIconPitch, kIconTop);
    // The right group hangs on the panel's right edge, and each icon on the one after it, so 17
    // goes first. In a panel 800 wide they stand at 763, 725 and 687, while icon 14 of the fixed
    // left group stands at 499.
    icon(17)->move(width() - 37, kIconTop);
    icon(16)->move(icon(17)->x() - kIconPitch, kIconTop);
    icon(15)->move(icon(16)->x() - kIconPitch, kIconTop);
    // The off pictures copy positions, so they come after the icons they replace.
    icon5off_->move(icon(5)->pos());
    icon6off_->move(icon(6)->pos());
    skinEdit1_->setGeometry(icon(15)->x() - 48 - 24, 14, 48, 22);
    // Reads the edit field's x, so the field has to be placed before it.
    label2_->setGeometry(skinEdit1_->x(), 9, 48, 32);
}

void ToolPanel::resizeEvent(QResizeEvent*) {
    placeControls();
    // The icons may have moved, which would leave a visible highlight at the old place.
    hideHighlight();
}

// Shows, moves or hides the highlight for a point in panel coordinates. Hidden icons are passed
// over, and a visible but unusable one hides the highlight at once.
void ToolPanel::hoverAt(QPoint pos) {
    for (ToolIcon* ic : icons_) {
        if (ic->isVisible() && ic->geometry().contains(pos)) {
            const int n = ic->number();
            if (!iconUsable(n)) {
                highlight_->hide();
                return;
            }
            // Half of 48 - 32 is 8, which centres the highlight on the icon.
            highlight_->move(ic->x() - 8, ic->y() - 8);
            QString hint = hints_[std::size_t(n - 1)];
            // The ampersand marks a keyboard shortcut in the action's text and should not show in
            // a tooltip.
            if (hint.isEmpty() && actions_[std::size_t(n - 1)])
                hint = actions_[std::size_t(n - 1)]->text().remove(QLatin1Char('&'));
            highlight_->setToolTip(hint);
            highlight_->show();
            return;
        }
    }
    // The highlight reaches 8 pixels past its icon on each side. Keeping it while the mouse is
    // still on that border stops it from flickering; a neighbouring icon has already been found by
    // the loop.
    if (!highlight_->geometry().contains(pos))
        highlight_->hide();
}

void ToolPanel::mouseMoveEvent(QMouseEvent* event) { hoverAt(event->position().toPoint()); }

void ToolPanel::leaveEvent(QEvent*) { hideHighlight(); }

bool ToolPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == highlight_) {
        if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Positions arrive relative to the highlight, while hoverAt compares them with icon
            // rectangles in the panel.
            hoverAt(highlight_->mapToParent(me->position().toPoint()));
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                const QPoint inPanel = highlight_->mapToParent(me->position().toPoint());
                clickAt(inPanel.x() + x()); // the panel sits at its x in the client area
            }
            // Presses of any button end here and are not passed on to the panel, though only the
            // left one triggers an action.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace limner::app
