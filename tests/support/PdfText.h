// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What poppler's pdftotext reads from a PDF file, as a user's viewer would.
struct TPdfWord
{
    int page = 0;   // 1-based
    QRectF box{};   // points from the page's top-left corner
    QString text{};
};

// The text of every page, pages separated by form feeds; null when
// pdftotext is missing or fails.
QString PdfText(const QString &path);
// The text of every page in the order it was drawn (lines of one block
// stay together), pages separated by form feeds; null as PdfText.
QString PdfRawText(const QString &path);
// The size of every page in points, width first.
QList<QSizeF> PdfPageSizes(const QString &path);
// Every word with its page and place.
QList<TPdfWord> PdfWords(const QString &path);
