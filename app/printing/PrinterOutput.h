#pragma once

#include "imaging/Bitmap.h"
#include "printing/PrintLayout.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPrinter;

namespace limner::app {

// The printer's page as the layout arithmetic sees it: the printable area in printer pixels and
// the resolutions.
PrinterPage PageOf(const QPrinter& printer);

// One page: white, with the picture stretched into `rect` (printer pixels from the top-left of
// the printable area). Raises limner::Error when the printer cannot take the job.
void PrintPage(QPrinter& printer, const Bitmap& picture, const Rect& rect, const QString& title);

// The same page as a one-page PDF document, with the printer's paper, margins, orientation and
// resolution.
std::vector<std::uint8_t> PdfPage(const QPrinter& printer, const Bitmap& picture, const Rect& rect,
                                  const QString& title);

} // namespace limner::app
