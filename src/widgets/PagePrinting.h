#pragma once

#include <QString>

class QPrinter;
class TPageSource;

// Prints the printer's page range of source (every page when it has none)
// on the whole paper, showing progress while a longer job runs. False when
// the user stopped it or the printer failed.
bool PrintPages(const TPageSource &source, QPrinter &printer);

// Writes every page of source to a PDF file; on failure error tells why.
// Needs no window, so command-line tools use it as well.
bool WritePdf(const TPageSource &source, const QString &path, QString *error);

// The print dialog offering the pages minPage to maxPage; where no printer
// is installed, a file dialog that points printer at a PDF file instead.
// False when cancelled.
bool ChoosePrinter(QPrinter &printer, int minPage, int maxPage);

// ChoosePrinter for the source's pages, then PrintPages.
bool PrintWithDialog(const TPageSource &source, QPrinter &printer);

// Asks for a file name and writes the pages there; false when cancelled
// or failed (failures have been shown).
bool SaveAsPdf(const TPageSource &source);
