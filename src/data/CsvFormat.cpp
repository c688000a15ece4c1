// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CsvFormat.h"

#include <QStringDecoder>

namespace
{
// Turns records into CSV bytes and bytes back into records. WriteCsv quotes fields where
// NeedsQuotes asks for it. ReadCsv first decodes the whole input, then takes the separator from
// its first record, and only then walks the characters once, with a flag for being inside quotes.
// Both sides reduce CRLF inside a field to a single line feed, so a multi-line field survives a
// round trip.
bool NeedsQuotes(const QString &field, QChar separator)
{
    return field.contains(separator) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
           || field.contains(QLatin1Char('\r')) || (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
}

QString DecodeText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the input count as an error too, so it also
    // leads to the Latin-1 reading.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The separator the first record uses most outside quotes.
QChar GuessSeparator(const QString &text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    // A tie gives the comma, also when the first record holds neither character.
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}
} // namespace

QChar CsvSeparatorFor(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QByteArray WriteCsv(const QList<QStringList> &records, QChar separator)
{
    QString text(QChar(0xFEFF));
    for (const QStringList &record : records) {
        QStringList fields;
        for (QString field : record) {
            field.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // A field holding say "hi" is written as "say ""hi""".
            if (NeedsQuotes(field, separator))
                field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            fields << field;
        }
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

TCsvTable ReadCsv(const QByteArray &bytes)
{
    const QString text = DecodeText(bytes);
    TCsvTable table;
    table.Separator = GuessSeparator(text);
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endField = [&] {
        record << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A blank line arrives here as one empty field and is dropped, so a record of a single
        // empty field does not come back either.
        if (!(record.size() == 1 && record.first().isEmpty()))
            table.Records << record;
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\r')) {
                // Before a line feed the carriage return is skipped and the next turn adds the
                // line feed; a lone one becomes a line feed.
                if (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))
                    field += QLatin1Char('\n');
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            // A quote opens quoting only at the start of a field: ab"c keeps its quote as text.
            quoted = true;
            fieldStarted = true;
        } else if (c == table.Separator) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Stores a last record without a line break; "a," still gives two fields.
    if (fieldStarted || !field.isEmpty() || !record.isEmpty())
        endRecord();
    return table;
}
