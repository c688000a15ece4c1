#pragma once

#include <QList>
#include <QRectF>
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
// Every word with its page and place.
QList<TPdfWord> PdfWords(const QString &path);
