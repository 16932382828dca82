#include "imaging/Error.h"
#include "printing/PrinterOutput.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;

// A job the printer cannot take is an error the dialog shows, never a silent success. The file
// printer stands in for a device here: it is the one every machine has.
TEST(PrinterOutput, AJobThePrinterCannotTakeIsAnError) {
    QTemporaryDir dir;
    const Bitmap picture(40, 30, kBlack);
    const Rect rect{100, 100, 500, 400};
    for (const QString& file : {QString(), dir.filePath(QStringLiteral("missing/page.pdf"))}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        EXPECT_THROW(PrintPage(printer, picture, rect, QStringLiteral("page")), Error) << file.toStdString();
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    EXPECT_NO_THROW(PrintPage(printer, picture, rect, QStringLiteral("page")));
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
}
