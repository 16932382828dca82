/*
 * Draws the tool bar and turns mouse positions on it into commands. The icons are passive pictures
 * that let the mouse through; hoverAt finds the one under the mouse and puts a single highlight
 * widget over it, which then receives the clicks and passes them back through eventFilter. Icons 1
 * to 14 trigger their QAction on a left press, while 15 to 17 report press and release to
 * callbacks so that they can be held down. A label and a hidden edit box share one place for
 * showing and typing the zoom.
 */
#include "widgets/ToolPanel.h"

#include "widgets/Theme.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace limner::app {
namespace {

constexpr int kIconSize = 32;
constexpr int kIconTop = 9;
// With icons 32 wide this leaves gaps of 6 pixels between them.
constexpr int kIconPitch = 38;

// The 48 x 48 highlight behind the icon under the mouse.
class Highlight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        // Loaded at the first paint and then kept for later ones.
        static const QPixmap picture = ToolPicture(QStringLiteral("highlight"));
        QPainter(this).drawPixmap(0, 0, picture);
    }
};

// A window-style decoration over the tool bar's background, under its icons.
class Decoration : public QWidget {
public:
    Decoration(const char* name, QWidget* parent) : QWidget(parent) {
        setObjectName(QString::fromLatin1(name));
        // The object name keeps its capitals, but the picture is looked up in lower case:
        // "Reflection3" loads "reflection3".
        picture_ = ToolPicture(QString::fromLatin1(name).toLower());
        resize(picture_.size());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, picture_); }

private:
    QPixmap picture_;
};

} // namespace

namespace {

// The look of a command that is not available: grey like the undo and redo "off" twins, so that
// coloured pictures (the blue help sign, the orange sliders) do not pass for usable ones.
QPixmap GreyedPicture(const QPixmap& picture) {
    // In this format each pixel is one QRgb with colours not multiplied by alpha, which the cast
    // and the grey calculation below rely on.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(line[x]);
            // Alpha is kept, so soft edges stay soft. Pure blue (0, 0, 255) turns into grey 39, as
            // qGray gives blue little weight.
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

ToolIcon::ToolIcon(int number, bool off, QWidget* parent) : QWidget(parent), number_(number) {
    // An "off" twin has the same number but another object name, and the name selects the picture.
    setObjectName(off ? QStringLiteral("icon%1off").arg(number) : QStringLiteral("icon%1").arg(number));
    picture_ = ToolPicture(objectName());
    // Made once here, so that painting a disabled icon needs no conversion.
    greyed_ = GreyedPicture(picture_);
    setFixedSize(kIconSize, kIconSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToolIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isEnabled()) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    p.setOpacity(0.45);
    p.drawPixmap(0, 0, greyed_);
}

ToolPanel::ToolPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setAttribute(Qt::WA_StyledBackground);
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    resize(width(), kHeight);

    highlight_ = new Highlight(this);
    highlight_->setObjectName(QStringLiteral("highlight"));
    highlight_->setFixedSize(48, 48);
    highlight_->setMouseTracking(true);
    highlight_->setCursor(Qt::PointingHandCursor);
    highlight_->installEventFilter(this);
    highlight_->hide();

    // Reflection1 and reflection2 belong to the dark style, Reflection3 and Reflection4 to the
    // light one: a gloss from the left and a glow behind the zoom controls.
    int k = 0;
    // Created before the icons, because later siblings lie on top of earlier ones.
    for (const char* name : {"Reflection1", "reflection2", "Reflection3", "Reflection4"})
        decorations_[std::size_t(k++)] = new Decoration(name, this);
    showDecorations(CurrentSkin());

    for (int n = 1; n <= kIconCount; ++n)
        icons_[std::size_t(n - 1)] = new ToolIcon(n, false, this);
    icon5off_ = new ToolIcon(5, true, this);
    icon6off_ = new ToolIcon(6, true, this);
    // Above the icons, so that the highlight gets the mouse and can show its own hint and cursor.
    highlight_->raise();

    // The index is the icon number less one: this is the hint of icon 7, and the last three belong
    // to 15, 16 and 17.
    hints_[6] = tr("Crop to selection");
    hints_[13] = tr("How about a coffee?");
    hints_[14] = tr("zoom \u2013");
    hints_[15] = tr("zoom 100%");
    hints_[16] = tr("zoom +");

    label2_ = new QLabel(QStringLiteral("100 %"), this); // as the zoom writes it
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2_->installEventFilter(this);
    label2_->setCursor(Qt::IBeamCursor);
    skinEdit1_ = new QLineEdit(this);
    skinEdit1_->setObjectName(QStringLiteral("SkinEdit1"));
    // At most nine digits, so the typed number always fits a 32-bit int. An empty text is accepted
    // too.
    skinEdit1_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), skinEdit1_));
    skinEdit1_->installEventFilter(this);
    skinEdit1_->hide();
    trackBar3_ = new QSlider(Qt::Horizontal, this);
    trackBar3_->setObjectName(QStringLiteral("TrackBar3"));
    trackBar3_->setRange(5, 1000);
    trackBar3_->setValue(100);
    trackBar3_->hide();
    // Comes last, since it moves children that must all exist by now.
    placeControls();
}

void ToolPanel::setIconAction(int number, QAction* action) {
    actions_[std::size_t(number - 1)] = action;
    ToolIcon* ic = icon(number);
    // Copies the action's enabled state to the icon, once now and again whenever the action
    // changes. The icon is the context of the connection, which therefore ends with it.
    auto follow = [ic, action] { ic->setEnabled(action->isEnabled()); };
    connect(action, &QAction::changed, ic, follow);
    follow();
}

void ToolPanel::showDecorations(Skin skin) {
    const bool dark = skin == Skin::Charcoal;
    // The first two belong to the dark style: when dark is false, k = 2 gives false == false and
    // is shown.
    for (int k = 0; k < 4; ++k)
        decorations_[std::size_t(k)]->setVisible((k < 2) == dark);
}

void ToolPanel::setIconHint(int number, const QString& hint) { hints_[std::size_t(number - 1)] = hint; }

QString ToolPanel::iconHint(int number) const {
    const std::size_t n = std::size_t(number - 1);
    // A hint set explicitly wins over the action's text; with neither, the result is empty. The
    // text loses its shortcut mark, so "&Open" reads "Open".
    if (!hints_[n].isEmpty() || !actions_[n])
        return hints_[n];
    return actions_[n]->text().remove(QLatin1Char('&'));
}

void ToolPanel::setUndoAvailable(bool available) {
    // The icon and its grey twin share one place and just one of them is shown. Hiding the icon
    // also makes iconUsable refuse it.
    icon(5)->setVisible(available);
    icon5off_->setVisible(!available);
}

void ToolPanel::setRedoAvailable(bool available) {
    icon(6)->setVisible(available);
    icon6off_->setVisible(!available);
}

void ToolPanel::hideHighlight() { highlight_->hide(); }

// Counts in steps of the pitch from the left edge, or from icon 15 for the group at the right. For
// example 81 gives 76 / 38 + 1 = 3, and with icon 15 at 687, 730 gives 43 / 38 + 15 = 16. A gap
// counts towards the icon on its left.
int ToolPanel::IconAt(int clientX, int icon15Left) {
    if (clientX > icon15Left)
        return (clientX - icon15Left) / kIconPitch + 15;
    return (clientX - 5) / kIconPitch + 1;
}

bool ToolPanel::iconUsable(int number) const {
    if (number < 1 || number > kIconCount)
        return false;
    // These work through the zoom callbacks and need no action, so being visible is enough.
    if (number >= 15)
        return icon(number)->isVisible();
    const QAction* a = actions_[std::size_t(number - 1)];
    return a && a->isEnabled() && icon(number)->isVisible();
}

void ToolPanel::clickAt(int clientX) {
    const int n = IconAt(clientX, icon(15)->x());
    // busy_ is asked before anything else; when it returns true the click is dropped.
    if (busy_ && busy_(n))
        return;
    if (iconUsable(n))
        actions_[std::size_t(n - 1)]->trigger();
}

void ToolPanel::showZoomEdit(int zoom) {
    skinEdit1_->setText(QString::number(zoom));
    skinEdit1_->show();
    skinEdit1_->raise();
    skinEdit1_->setFocus();
    // With everything selected, the first digit typed replaces the old value.
    skinEdit1_->selectAll();
}

void ToolPanel::placeControls() {
    for (int n = 1; n <= 14; ++n)
        icon(n)->move(5 + (n - 1) * kIconPitch, kIconTop);
    // The right group is laid out from the edge inwards, each icon from its neighbour, so 17 must
    // be placed first. At width 800 they stand at 763, 725 and 687, and the edit box at 615.
    icon(17)->move(width() - 37, kIconTop);
    icon(16)->move(icon(17)->x() - kIconPitch, kIconTop);
    icon(15)->move(icon(16)->x() - kIconPitch, kIconTop);
    icon5off_->move(icon(5)->pos());
    icon6off_->move(icon(6)->pos());
    skinEdit1_->setGeometry(icon(15)->x() - 48 - 24, 14, 48, 22);
    // Same left edge and width as the edit box, which covers the label while it is open.
    label2_->setGeometry(skinEdit1_->x(), 9, 48, 32);
    for (int k : {1, 3})
        decorations_[std::size_t(k)]->move(width() - decorations_[std::size_t(k)]->width(), 0);
}

void ToolPanel::resizeEvent(QResizeEvent*) {
    placeControls();
    // The icon under the highlight may have moved away; the next mouse move places it anew.
    hideHighlight();
}

void ToolPanel::hoverAt(QPoint pos) {
    for (ToolIcon* ic : icons_) {
        if (ic->isVisible() && ic->geometry().contains(pos)) {
            const int n = ic->number();
            if (!iconUsable(n)) {
                highlight_->hide();
                return;
            }
            // Centres the 48-pixel highlight on the 32-pixel icon, with 8 pixels over on each
            // side.
            highlight_->move(ic->x() - 8, ic->y() - 8);
            QString hint = hints_[std::size_t(n - 1)];
            if (hint.isEmpty() && actions_[std::size_t(n - 1)])
                hint = actions_[std::size_t(n - 1)]->text().remove(QLatin1Char('&'));
            highlight_->setToolTip(hint);
            highlight_->show();
            return;
        }
    }
    // Between icons the highlight stays as long as the mouse is within its square, so it does not
    // flicker in the narrow gaps.
    if (!highlight_->geometry().contains(pos))
        highlight_->hide();
}

void ToolPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The edit box closes without applying its text once the mouse is more than about 10 pixels
    // away from it.
    if (skinEdit1_->isVisible() && !skinEdit1_->geometry().adjusted(-10, -10, 10, 10).contains(pos))
        skinEdit1_->hide();
    hoverAt(pos);
}

void ToolPanel::leaveEvent(QEvent*) { hideHighlight(); }

bool ToolPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label2_ && event->type() == QEvent::MouseButtonPress) {
        // The edit box starts from the slider's value, not from the label's text.
        showZoomEdit(trackBar3_->value());
        return true;
    }
    if (watched == skinEdit1_ && event->type() == QEvent::Hide && skinEdit1_->hasFocus()) {
        // The keys go back to the window: a hidden box holding the focus would swallow them.
        window()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (watched == skinEdit1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (zoomTyped)
                zoomTyped(skinEdit1_->text());
            skinEdit1_->hide(); // also when the value was refused or did not change
            return true;
        }
        if (key == Qt::Key_Escape) {
            skinEdit1_->hide();
            return true;
        }
    }
    if (watched == highlight_) {
        if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Positions arrive relative to the highlight and are mapped to the panel, so the
            // highlight can move on to the next icon while the mouse is still over it.
            hoverAt(highlight_->mapToParent(me->position().toPoint()));
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            pressAt(highlight_->mapToParent(me->position().toPoint()), me->button());
            // Ends the press here; otherwise it would go on to the parent panel and be handled a
            // second time.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            released(static_cast<QMouseEvent*>(event)->button());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToolPanel::pressAt(QPoint panelPos, Qt::MouseButton button) {
    const int clientX = panelPos.x() + x(); // the panel sits at its x in the client area
    const int n = IconAt(clientX, icon(15)->x());
    if (n >= 15 && n <= kIconCount) {
        // Leaving before pressedIcon_ is set also makes the later release do nothing.
        if (busy_ && busy_(n))
            return;
        // Remembered so that the release goes to the icon that was pressed, even if the mouse has
        // left it meanwhile.
        pressedIcon_ = n;
        if (zoomIconPressed)
            zoomIconPressed(n, button);
    } else if (button == Qt::LeftButton) {
        clickAt(clientX);
    }
}

void ToolPanel::released(Qt::MouseButton button) {
    if (pressedIcon_ == 0)
        return;
    const int n = pressedIcon_;
    // Cleared before the callback, so a release that arrives while it runs is not reported twice.
    pressedIcon_ = 0;
    if (zoomIconReleased)
        zoomIconReleased(n, button);
}

void ToolPanel::mousePressEvent(QMouseEvent* event) {
    // The highlight normally takes the clicks; it is hidden when the mouse has not moved since a
    // dialog closed over it, and the icon under the mouse must work all the same.
    const QPoint pos = event->position().toPoint();
    hoverAt(pos);
    for (ToolIcon* ic : icons_)
        if (ic->isVisible() && ic->geometry().contains(pos)) {
            pressAt(pos, event->button());
            return;
        }
    QWidget::mousePressEvent(event);
}

void ToolPanel::mouseReleaseEvent(QMouseEvent* event) {
    released(event->button());
    QWidget::mouseReleaseEvent(event);
}

void ToolPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Back from a modal dialog: the highlight follows the mouse where it is, moved or not.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        // An activation event carries no mouse position, so the cursor is asked directly.
        const QPoint pos = mapFromGlobal(QCursor::pos());
        if (rect().contains(pos))
            hoverAt(pos);
    }
}

} // namespace limner::app
