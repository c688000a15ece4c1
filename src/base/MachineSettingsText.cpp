// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MachineSettingsText.h"

#include <QStringDecoder>

namespace {

// Reads the settings file into lines, looks up or changes one value, and writes the lines back.
// Decode splits the text and keeps each line's end apart, so that Encode can join everything again
// into the same bytes. Value and SetValue both find their line through FindValueLine, which works
// out the current section afresh on each call; no index outlives a change of the lines.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");
const QString SectionName = QStringLiteral("Veltrano");

// The name inside "[...]" when the line is a section header.
std::optional<QString> SectionHeader(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return std::nullopt;
    // "[ veltrano ]" gives "veltrano". "[]" gives an empty name, which is still a header and so
    // ends the section before it.
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool IsComment(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';'));
}

// Position of the "=" of a NAME=value line named name, or -1.
qsizetype AssignmentOf(const QString &line, const QString &name)
{
    if (IsComment(line))
        return -1;
    // The first "=" divides the line, so a value may hold more of them: "A=b=c" has the value
    // "b=c".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return -1;
    const QString lineName = line.left(equals).trimmed();
    return lineName.compare(name, Qt::CaseInsensitive) == 0 ? equals : -1;
}

// Blanks and control characters removed at both ends.
QString TrimBlanksAndControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

std::optional<TMachineSettingsText> TMachineSettingsText::Decode(const QByteArray &bytes)
{
    TMachineSettingsText result;
    QByteArrayView body(bytes);
    while (body.startsWith(ByteOrderMark)) {
        ++result.m_byteOrderMarks;
        body = body.sliced(ByteOrderMark.size());
    }
    // NUL is valid UTF-8, so the decoder would let it through; it has to be looked for in the
    // bytes.
    if (body.contains('\0'))
        return std::nullopt;
    // Stateless makes a character cut off at the end of the file an error instead of a start kept
    // for a next call. The error can be asked for only after the text has been converted.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;

    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        if (newline < 0) {
            result.m_lines.append({text.mid(start), QString()});
            break;
        }
        // For "A=1\r\n" the newline is at 4 and the text ends at 3, which leaves "\r\n" as the
        // line end. A "\r" elsewhere stays part of the text.
        const bool crlf = newline > start && text.at(newline - 1) == QLatin1Char('\r');
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        result.m_lines.append({text.mid(start, textEnd - start), text.mid(textEnd, newline + 1 - textEnd)});
        start = newline + 1;
    }
    return result;
}

QByteArray TMachineSettingsText::Encode() const
{
    QString text;
    for (const TLine &line : m_lines)
        text += line.text + line.end;
    return ByteOrderMark.repeated(m_byteOrderMarks) + text.toUtf8();
}

// The first match wins. The section may occur more than once in the file, and later lines with the
// same name are neither read nor changed.
qsizetype TMachineSettingsText::FindValueLine(const QString &name) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (const auto header = SectionHeader(m_lines[i].text)) {
            inSection = header->compare(SectionName, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection && AssignmentOf(m_lines[i].text, name) >= 0)
            return i;
    }
    return -1;
}

// Blank lines do not move the end, so a new value lands above the gap before the next section: for
// "[Veltrano]", "A=1", "", "[Other]" the result is 2. Comments do count, and of several such
// sections the last one is used.
qsizetype TMachineSettingsText::SectionEnd() const
{
    qsizetype end = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (const auto header = SectionHeader(m_lines[i].text)) {
            inSection = header->compare(SectionName, Qt::CaseInsensitive) == 0;
            if (inSection)
                end = i + 1;
        } else if (inSection && !m_lines[i].text.trimmed().isEmpty()) {
            end = i + 1;
        }
    }
    return end;
}

// New lines take over the first line end found, so a file with "\r\n" gets no mixed ends from an
// addition.
QString TMachineSettingsText::NewLineEnd() const
{
    for (const TLine &line : m_lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QStringLiteral("\n");
}

QString TMachineSettingsText::Value(const QString &name) const
{
    const qsizetype index = FindValueLine(name);
    if (index < 0)
        return {};
    const QString &line = m_lines[index].text;
    return TrimBlanksAndControls(line.mid(AssignmentOf(line, name) + 1));
}

bool TMachineSettingsText::SetValue(const QString &name, const QString &value)
{
    // A NUL would make the whole file read as not text.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || value.contains(QChar(0)))
        return false;
    const qsizetype index = FindValueLine(name);
    if (index >= 0) {
        QString &line = m_lines[index].text;
        const qsizetype valueStart = AssignmentOf(line, name) + 1;
        const QString old = line.mid(valueStart);
        // Compared as Value would read them, so a difference in outer blanks alone does not cause
        // the file to be rewritten.
        if (TrimBlanksAndControls(old) == TrimBlanksAndControls(value))
            return false;
        // The name and the blanks after "=" stay as the person typed them.
        qsizetype blanks = 0;
        while (blanks < old.size() && (old.at(blanks) == QLatin1Char(' ') || old.at(blanks) == QLatin1Char('\t')))
            ++blanks;
        // "Path=  old " set to "new" becomes "Path=  new": two blanks are kept, and everything
        // after them is replaced, trailing blanks included.
        line = line.left(valueStart + blanks) + value;
        return true;
    }

    const QString end = NewLineEnd();
    // An unterminated last line must be closed first, or the added line would run on from it.
    if (!m_lines.isEmpty() && m_lines.last().end.isEmpty())
        m_lines.last().end = end;
    const TLine assignment{name.toUpper() + QLatin1Char('=') + value, end};
    const qsizetype sectionEnd = SectionEnd();
    if (sectionEnd >= 0) {
        m_lines.insert(sectionEnd, assignment);
    } else {
        m_lines.append({QLatin1Char('[') + SectionName + QLatin1Char(']'), end});
        m_lines.append(assignment);
    }
    return true;
}
