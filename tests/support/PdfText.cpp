// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PdfText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs pdftotext and turns its output into plain strings, page sizes or placed words. The final
// "-" argument sends the result to standard output, where the shared runner collects it. The
// runner gives back a null array when the tool does not start, takes over a minute, crashes or
// exits with a nonzero code, so the text functions then return a null string and the list
// functions an empty list.
QByteArray RunPdfToText(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

QString PdfText(const QString &path)
{
    return QString::fromUtf8(RunPdfToText({QStringLiteral("-layout"), path, QStringLiteral("-")}));
}

QString PdfRawText(const QString &path)
{
    return QString::fromUtf8(RunPdfToText({QStringLiteral("-raw"), path, QStringLiteral("-")}));
}

QList<QSizeF> PdfPageSizes(const QString &path)
{
    const QString html = QString::fromUtf8(RunPdfToText({QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    QList<QSizeF> sizes;
    for (const QRegularExpressionMatch &match : page.globalMatch(html))
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    return sizes;
}

QList<TPdfWord> PdfWords(const QString &path)
{
    const QString html = QString::fromUtf8(RunPdfToText({QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    // Matches page tags and words in one pass, so they arrive in document order and a running
    // count can give each word its page.
    static const QRegularExpression pageOrWord(QStringLiteral(
        R"re(<page\b|<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re"));
    QList<TPdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch &match : pageOrWord.globalMatch(html)) {
        // Only the word alternative captures anything, so an empty first group means a page tag:
        // words after the second such tag get page 2.
        if (match.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        // The ampersand is decoded last; done first, a literal "&lt;" in the PDF, written as
        // "&amp;lt;", would wrongly end up as "<".
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({page, QRectF(topLeft, bottomRight), text});
    }
    return words;
}
