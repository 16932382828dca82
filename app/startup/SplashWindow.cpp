/*
 * Paints a small frameless window and animates it with blocking loops, because no event loop runs
 * during start-up. The animations sleep between steps and pump events themselves, so each call
 * returns only when its effect is complete. The text sits in two child labels that draw over the
 * painted banner.
 */
#include "startup/SplashWindow.h"

#include "widgets/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace limner::app {
namespace {

void Wait(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(404, 123);
    // Qt no longer clears the background, so paintEvent() has to cover the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Child labels inherit this colour, so the version label starts from the same 0x19 grey that
    // animateVersion() counts up from.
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
    progressLabel_->setGeometry(12, 98, 80, 16);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::setProgress(const QString& text) {
    progressLabel_->setText(text);
    repaint();
}

// The last step gives 20460 / 89 = 229, and 25 + 229 is 254, or 0xFE. The label changes only on
// every 35th step, and the 133 sleeps of at least 1 ms set the minimum duration.
void SplashWindow::animateVersion() {
    versionLabel_->show();
    QPalette pal = versionLabel_->palette();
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

// Opacity values run from 250 down to 100, then from 100 down to 10, with pauses shrinking from 50
// to 26 ms. With the first wait that blocks the caller for at least 1185 ms.
void SplashWindow::fadeOut() {
    Wait(200);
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
    hide();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    static const QImage banner = SplashBanner();
    p.drawImage(1, 1, banner);
    p.setPen(QColor(0x2A, 0x2A, 0x2A));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1 to
    // keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace limner::app
