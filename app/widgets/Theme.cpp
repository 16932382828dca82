/*
 * Gives the whole application its look and hands out the pictures, colours and window helpers that
 * go with it. ApplySkin records the chosen skin and then sets style, palette and style sheet on
 * the application, so it needs a QApplication and may be called again to switch. Built-in bitmaps
 * reach Qt through ToQImage, while icons come from the compiled resources, which are registered on
 * first use. The remaining functions are independent helpers for windows and menus.
 */
#include "widgets/Theme.h"

#include "widgets/ThemeSheet.h"

#include "imaging/Bitmap.h"
#include "resources/BuiltinPictures.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

// The icons live in a static library: their registration has to be pulled in by hand, outside
// any namespace.
static void RegisterAppResources() {
    // A function-local static runs its initialiser on the first call only, so callers can ask as
    // often as they like.
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

namespace limner::app {

void EnsureAppResources() { RegisterAppResources(); }
namespace {

// A copy in the screen's own format, so that painting large areas converts nothing.
QImage ToQImage(const Bitmap& b) {
    // This image only borrows the bitmap's pixels, blue byte first. The stride is passed on
    // because a row may take more bytes than width * 3.
    const QImage wrapped(b.data(), b.width(), b.height(), qsizetype(b.stride()), QImage::Format_BGR888);
    // Converting to another format allocates new pixels, so the result no longer depends on the
    // bitmap's memory.
    return wrapped.convertToFormat(QImage::Format_RGB32);
}

// Written by ApplySkin and read by CurrentSkin; Charcoal until the first call.
Skin g_skin = Skin::Charcoal;

// Fusion, with hints that wake up after half a second.
class LimnerStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style it wraps.
    LimnerStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Hints appear centred under the cursor and go after two and a half seconds.
class CentredHints : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of every object in it. Returning true
    // ends the event here, and Qt's own placing of the hint does not follow.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        // A widget without a hint text of its own keeps its normal handling, such as a list that
        // shows a hint for each item.
        if (text.isEmpty())
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        // A text 120 pixels wide is shifted 60 to the left, which puts its middle under the
        // cursor.
        const int half = QFontMetrics(QToolTip::font()).horizontalAdvance(text) / 2;
        QToolTip::showText(help->globalPos() - QPoint(half, 0), text, widget, QRect(), 2500);
        return true;
    }
};

QPalette CharcoalPalette() {
    QPalette p;
    // The window grey is repeated in WindowColour, so a change here needs the same change there.
    const QColor window(0x46, 0x46, 0x46), text(0xE8, 0xE8, 0xE8), accent(0x4C, 0x9B, 0xE8);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x2C, 0x2C, 0x2C));
    p.setColor(QPalette::AlternateBase, QColor(0x38, 0x38, 0x38));
    p.setColor(QPalette::ToolTipBase, QColor(0xED, 0xED, 0xED));
    p.setColor(QPalette::ToolTipText, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x5E, 0x5E, 0x5E));
    p.setColor(QPalette::Midlight, QColor(0x55, 0x55, 0x55));
    p.setColor(QPalette::Mid, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::Dark, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent.lighter(120));
    p.setColor(QPalette::LinkVisited, QColor(0xB0, 0x8C, 0xE8));
    // setColor without a group writes all groups, so the Disabled colours have to come after the
    // general ones or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x5A, 0x5A, 0x5A));
    return p;
}

QPalette SlatePalette() {
    QPalette p;
    // This window colour, too, has its twin in WindowColour.
    const QColor window(0xD6, 0xDA, 0xE0), text(0x1E, 0x22, 0x28), accent(0x3B, 0x73, 0xB9);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::AlternateBase, QColor(0xF1, 0xF3, 0xF6));
    p.setColor(QPalette::ToolTipBase, QColor(0xED, 0xED, 0xED));
    p.setColor(QPalette::ToolTipText, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x90, 0x98));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xE4, 0xE7, 0xEB));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::Midlight, QColor(0xEC, 0xEF, 0xF3));
    p.setColor(QPalette::Mid, QColor(0xB4, 0xBA, 0xC3));
    p.setColor(QPalette::Dark, QColor(0x8E, 0x96, 0xA2));
    p.setColor(QPalette::Shadow, QColor(0x5A, 0x62, 0x6E));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x2A, 0x5F, 0xAA));
    p.setColor(QPalette::LinkVisited, QColor(0x5A, 0x3F, 0x9E));
    // Disabled controls flatten into the window and their texts fade: on a light window a white
    // button with grey text still reads as usable.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x98, 0xA0, 0xAA));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xD9, 0xDD, 0xE2));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE4, 0xE7, 0xEB));
    p.setColor(QPalette::Disabled, QPalette::Light, QColor(0xE4, 0xE7, 0xEB));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xB4, 0xBA, 0xC3));
    return p;
}

} // namespace

void ApplySkin(Skin skin) {
    g_skin = skin;
    static bool hintsInstalled = false;
    // The filter stays for the life of the application, as a child of qApp. Without the flag each
    // change of skin would add another one.
    if (!hintsInstalled) {
        qApp->installEventFilter(new CentredHints(qApp));
        hintsInstalled = true;
    }
    // The application owns the style and deletes the previous one, so each call needs a new
    // object.
    QApplication::setStyle(new LimnerStyle);
    QApplication::setPalette(skin == Skin::Charcoal ? CharcoalPalette() : SlatePalette());
    qApp->setStyleSheet(SkinStyleSheet(skin));
}

Skin CurrentSkin() { return g_skin; }

QColor WindowColour(Skin skin) {
    return skin == Skin::Charcoal ? QColor(0x46, 0x46, 0x46) : QColor(0xD6, 0xDA, 0xE0);
}

// QColor takes red, green, blue, so C8 is the red part; the number at the end of the line has the
// same bytes with blue first.
QColor OutlineColour() { return QColor(0xC8, 0xC4, 0xC4); } // 0xC4C4C8

QColor PaneBaseColour() { return QColor(0x2A, 0x2A, 0x2A); }

// Each branch has its own static, so a picture is converted only when its skin is first asked for,
// and the returned reference stays valid until the program ends.
const QImage& PaneBackgroundPicture(Skin skin) {
    const BuiltinPictures& pictures = BuiltinPictures::instance();
    if (skin == Skin::Charcoal) {
        static const QImage img = ToQImage(pictures.paneBackgroundCharcoal());
        return img;
    }
    static const QImage img = ToQImage(pictures.paneBackgroundSlate());
    return img;
}

QImage SplashBanner() { return ToQImage(BuiltinPictures::instance().splashBanner()); }

QPixmap ToolPicture(const QString& name) {
    // Has to precede the load: before registration the path would not be found and the pixmap
    // would be null. The name "icon3" becomes ":/icons/icon3.png".
    RegisterAppResources();
    return QPixmap(QStringLiteral(":/icons/") + name + QStringLiteral(".png"));
}

// The two numbers are the hot spot, the pixel of the picture that does the pointing.
QCursor HandCursor() { return QCursor(ToolPicture(QStringLiteral("hand")), 15, 15); }

void KeepOnTop(QWidget* window) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    // Both are read before the flag changes, because the change hides the window and may move it.
    // A window that was hidden just gets the flag and stays hidden.
    const bool shown = window->isVisible();
    const QRect place = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true); // hides a shown window
    if (shown) {
        window->setGeometry(place);
        window->show();
    }
}

void SetOpacity(QWidget* window, int alpha) {
    static const bool supported = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                  QGuiApplication::platformName() != QLatin1String("minimal");
    // Dividing by 255.0 keeps the fraction: 128 gives about 0.5, where an integer division would
    // give 0.
    if (supported)
        window->setWindowOpacity(alpha / 255.0);
}

int MenuPointSize(int dotsPerInch) {
    if (dotsPerInch == 96)
        return 10;
    if (dotsPerInch == 120)
        return 8;
    return 7;
}

} // namespace limner::app
