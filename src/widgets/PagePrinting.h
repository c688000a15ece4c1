// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPrinter;
class TPageSource;

// Paper of that size in millimetres (width first), without margins; wider
// than high is landscape.
QPageLayout PaperLayout(const QSizeF &millimetres);

// Prints the printer's page range of source (every page when it has none)
// on the whole paper, showing progress while a longer job runs. False when
// the user stopped it or the printer failed.
bool PrintPages(const TPageSource &source, QPrinter &printer);

// Writes every page of source to a PDF file; on failure error tells why.
// Needs no window, so command-line tools use it as well.
bool WritePdf(const TPageSource &source, const QString &path, QString *error);

// The paper of the locale's country: Letter where that is the norm, else A4.
QPageSize LocalePaperSize(const QLocale &locale);

// A PDF file name offered to the user: name with ".pdf", in the user's
// documents folder.
QString SuggestedPdfPath(const QString &name);
// path with ".pdf" added when it ends otherwise and names no file yet (an
// existing file is left to the writing, which refuses what is no PDF).
QString WithPdfSuffix(const QString &path);

// The print dialog offering the pages minPage to maxPage; where no printer
// is installed, a file dialog that points printer at a PDF file instead,
// offering documentName. False when cancelled.
bool ChoosePrinter(QPrinter &printer, int minPage, int maxPage, const QString &documentName = {});

// ChoosePrinter for the source's pages, then PrintPages.
bool PrintWithDialog(const TPageSource &source, QPrinter &printer, const QString &documentName = {});

// Asks for a file name, offering documentName, and writes the pages there;
// false when cancelled or failed (failures have been shown).
bool SaveAsPdf(const TPageSource &source, const QString &documentName = {});
