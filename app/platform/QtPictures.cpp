/*
 * Converts between the program's bitmaps and QImage, and runs the event loop for short stretches
 * with user input held back.
 */
#include "platform/QtPictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstring>

namespace limner::app {

QImage WrapBitmap(const Bitmap& b) {
    if (b.empty())
        return {};
    // The const data pointer makes the image read-only over these rows: writing through the QImage
    // detaches it to a copy first.
    return QImage(b.data(), b.width(), b.height(), qsizetype(b.stride()), QImage::Format_BGR888);
}

QImage CopyToQImage(const Bitmap& b) { return WrapBitmap(b).copy(); }

Bitmap FromQImage(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    Bitmap b(bgr.width(), bgr.height());
    for (int y = 0; y < b.height(); ++y)
        std::memcpy(b.row(y), bgr.constScanLine(y), b.stride());
    return b;
}

void WaitWhilePainting(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QEventLoop loop;
        // Asks for the time left rather than for ms, so a loop that ends early is followed by a
        // shorter one: after 30 of 100 ms, 70 remain.
        QTimer::singleShot(int(ms - clock.elapsed()), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace limner::app
