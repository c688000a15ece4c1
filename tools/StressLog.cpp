// SPDX-License-Identifier: GPL-3.0-or-later
#include "StressLog.h"

#include <QStringList>

namespace
{
// Read in both directions, word to kind when parsing and kind to word when formatting, so each
// kind needs exactly one word.
const QHash<QString, TStressLine::TKind> &Kinds()
{
    static const QHash<QString, TStressLine::TKind> kinds = {
        {QStringLiteral("run"), TStressLine::TKind::Run},
        {QStringLiteral("try"), TStressLine::TKind::Try},
        {QStringLiteral("ok"), TStressLine::TKind::Ok},
        {QStringLiteral("fail"), TStressLine::TKind::Fail},
    };
    return kinds;
}

bool ParsePairs(const QStringList &words, qsizetype from, QHash<QString, QString> *values)
{
    for (qsizetype i = from; i < words.size(); ++i) {
        const qsizetype at = words[i].indexOf(QLatin1Char('='));
        // Refuses a word without an equals sign and one with an empty key. The first sign splits,
        // so "note=a=b" gives the value "a=b"; an empty value is allowed, and a repeated key keeps
        // its last value.
        if (at <= 0)
            return false;
        values->insert(words[i].left(at), words[i].mid(at + 1));
    }
    return true;
}
} // namespace

// Writes what ParseStressLine reads back. Nothing is escaped, so a blank inside a value would
// split it into two words there.
QString FormatStressLine(const TStressLine &line)
{
    QStringList words{Kinds().key(line.Kind)};
    if (line.Kind == TStressLine::TKind::Run)
        words << line.Tag;
    else
        words << QString::number(line.Number);
    if (line.Kind == TStressLine::TKind::Try)
        words << line.Op;
    if (line.Kind == TStressLine::TKind::Fail) {
        // A newline would end the record early and leave the rest of the text as a damaged line.
        words << QString(line.Text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    } else {
        QStringList keys = line.Values.keys();
        // The order of a QHash is not fixed; sorting gives equal lines equal text.
        keys.sort();
        for (const QString &key : keys)
            words << key + QLatin1Char('=') + line.Values.value(key);
    }
    return words.join(QLatin1Char(' '));
}

std::optional<TStressLine> ParseStressLine(const QString &text)
{
    const QStringList words = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || !Kinds().contains(words[0]))
        return std::nullopt;
    TStressLine line;
    line.Kind = Kinds().value(words[0]);
    if (line.Kind == TStressLine::TKind::Run) {
        line.Tag = words[1];
        return ParsePairs(words, 2, &line.Values) ? std::optional(line) : std::nullopt;
    }
    bool ok = false;
    line.Number = words[1].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    switch (line.Kind) {
    case TStressLine::TKind::Try:
        if (words.size() < 3)
            return std::nullopt;
        line.Op = words[2];
        return ParsePairs(words, 3, &line.Values) ? std::optional(line) : std::nullopt;
    case TStressLine::TKind::Ok:
        return ParsePairs(words, 2, &line.Values) ? std::optional(line) : std::nullopt;
    default:
        // The words are joined again with single blanks, so longer gaps in the message shrink to
        // one. An empty message is accepted.
        line.Text = words.mid(2).join(QLatin1Char(' '));
        return line;
    }
}

// A failed open is not reported here; callers learn of it through IsOpen and Error. Append mode
// keeps the lines of earlier runs.
TStressLog::TStressLog(const QString &path) : m_path(path), m_file(path)
{
    if (!m_path.isEmpty())
        m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
}

bool TStressLog::Write(const TStressLine &line)
{
    if (m_path.isEmpty())
        return true;
    // The newline goes out in the same write as its line, and ReadLog takes a last line without
    // one as never written.
    const QByteArray bytes = FormatStressLine(line).toUtf8() + '\n';
    return m_file.write(bytes) == bytes.size();
}
