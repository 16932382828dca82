/*
 * Paints a fixed-size banner and runs its progress text, version colour change and fade on the
 * calling thread. While these run the caller's event loop is held up, so the code repaints
 * directly or handles events itself, and short sleeps set the pace. fadeOut hides the window at
 * its end, so progress and version have to be shown before it.
 */
#include "main/SplashWindow.h"

#include "main/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QThread>

namespace limner::app {
namespace {

// The banner: a few overlapping strokes of paint beside the program's name.
void PaintBanner(QPainter& p, const QRect& area) {
    p.setRenderHint(QPainter::Antialiasing);
    const struct { double x, y, rx, ry, angle; QColor colour; } blots[] = {
        {58, 52, 34, 15, -28, QColor(0xD9, 0x5D, 0x39, 210)},
        {74, 64, 30, 13, 18, QColor(0x3C, 0x87, 0xD4, 200)},
        {52, 74, 26, 11, 40, QColor(0xE8, 0xB9, 0x3A, 200)},
        {84, 46, 20, 9, -60, QColor(0x4F, 0xA8, 0x6B, 190)},
    };
    for (const auto& b : blots) {
        // translate and rotate add up, so each blot starts from a saved state. Without the restore
        // the second would be turned by -28 + 18 = -10 degrees and placed from the first one's
        // centre.
        p.save();
        p.translate(area.left() + b.x, area.top() + b.y);
        p.rotate(b.angle);
        // The radius is the long half-axis. Along the short one the ellipse ends before the colour
        // has faded: for the first blot at 15 / 34, about 44 % of the way.
        QRadialGradient g(QPointF(0, 0), b.rx);
        g.setColorAt(0.0, b.colour);
        QColor edge = b.colour;
        edge.setAlpha(0);
        g.setColorAt(1.0, edge);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), b.rx, b.ry);
        p.restore();
    }
    // A pencil line across the strokes.
    QPainterPath line;
    line.moveTo(area.left() + 22, area.top() + 88);
    line.cubicTo(area.left() + 50, area.top() + 30, area.left() + 80, area.top() + 100, area.left() + 118, area.top() + 36);
    p.setPen(QPen(QColor(0x2A, 0x2A, 0x2A), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(34);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(title);
    p.setPen(QColor(0x2A, 0x2A, 0x2A));
    p.drawText(QRect(area.left() + 136, area.top() + 22, 260, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Limnerhaven"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(11);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(sub);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(QRect(area.left() + 138, area.top() + 64, 260, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("FROM PHOTO TO ARTWORK"));
}

// Blocks the thread, so no event is handled until it returns.
void Wait(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(404, 123);
    setAttribute(Qt::WA_OpaquePaintEvent);

    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0x19, 0x19, 0x19));
    setPalette(pal);

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    versionLabel_ = new QLabel(QStringLiteral("Version 2.50"), this);
    versionLabel_->setObjectName(QStringLiteral("VersionLabel"));
    versionLabel_->setFont(small);
    versionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel_->setGeometry(296, 98, 96, 16);
    versionLabel_->hide();

    progressLabel_ = new QLabel(this);
    progressLabel_->setObjectName(QStringLiteral("ProgressLabel"));
    progressLabel_->setFont(small);
    progressLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    progressLabel_->setGeometry(140, 98, 80, 16);

    // Subtracting the window's own centre turns a centre point into a top-left corner. On an area
    // of 1920 x 1040 at the origin that is (959, 519) - (201, 61) = (758, 458).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::setProgress(const QString& text) {
    progressLabel_->setText(text);
    // Draws at once, so the text shows even if the caller goes on working without returning to the
    // event loop.
    repaint();
}

void SplashWindow::animateVersion() {
    versionLabel_->show();
    QPalette pal = versionLabel_->palette();
    // The colour is applied on every 35th step, 585 times in all, and the loop sleeps on every
    // 155th, which is 133 sleeps of at least 1 ms.
    for (int i = 0; i <= 20460; ++i) {
        // 0x191919 + i div 89: only the red byte moves, from 0x19 up to 0xFE.
        pal.setColor(QPalette::WindowText, QColor(0x19 + i / 89, 0x19, 0x19));
        if (i % 35 == 0) {
            versionLabel_->setPalette(pal);
            QCoreApplication::processEvents();
        }
        if (i % 155 == 0)
            Wait(1);
    }
    versionLabel_->setPalette(pal);
    versionLabel_->repaint();
}

void SplashWindow::fadeOut() {
    Wait(200);
    // Steps the value from 250 down to 100 with sleeps from 50 down to 35 ms, 680 ms together. The
    // second loop goes from 100 to 10 in another 305 ms, so the fade takes at least 1185 ms with
    // the first wait.
    for (int n = 25; n >= 10; --n) {
        SetOpacity(this, n * 10);
        QCoreApplication::processEvents();
        Wait(n + 25);
    }
    QCoreApplication::processEvents();
    for (int n = 10; n >= 1; --n) {
        SetOpacity(this, n * 10);
        QCoreApplication::processEvents();
        Wait(n + 25);
    }
    // The last step still has an opacity of 10, so hiding removes what is left.
    hide();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    PaintBanner(p, rect().adjusted(1, 1, -1, -1));
    // The banner turned antialiasing on; it goes off again for a sharp border.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x2A, 0x2A, 0x2A));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // -1 the right and bottom edges would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace limner::app
