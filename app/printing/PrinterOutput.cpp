#include "printing/PrinterOutput.h"

#include "imaging/Error.h"
#include "platform/QtPictures.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace limner::app {

namespace {

// White over the whole page, then the picture. No smoothing: each drawing pixel stays a crisp
// block, as the page preview shows it. Lossless, or the page (PDF or print job) would carry the
// drawing JPEG-compressed, blurring its fine strokes.
void PaintPage(QPainter& painter, const PrinterPage& page, const Bitmap& picture, const Rect& r) {
    painter.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRect(r.left, r.top, r.width(), r.height()), WrapBitmap(picture));
}

} // namespace

PrinterPage PageOf(const QPrinter& printer) {
    return {printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY(),
            printer.pageLayout().orientation() == QPageLayout::Landscape};
}

void PrintPage(QPrinter& printer, const Bitmap& picture, const Rect& rect, const QString& title) {
    const std::string name = printer.printerName().toStdString();
    const PrinterPage page = PageOf(printer);
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("The printer '" + name + "' could not start the print job.");
    PaintPage(painter, page, picture, rect);
    // The job ends here on every path; a printer that failed on the way says so now.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw Error("The printer '" + name + "' could not print the page.");
}

std::vector<std::uint8_t> PdfPage(const QPrinter& printer, const Bitmap& picture, const Rect& rect,
                                  const QString& title) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setCreator(QStringLiteral("Limnerhaven"));
        writer.setTitle(title);
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error("cannot make the PDF page");
        PaintPage(painter, PageOf(printer), picture, rect);
        painter.end();
    }
    const QByteArray& bytes = buffer.data();
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size()};
}

} // namespace limner::app
