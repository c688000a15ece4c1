// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The text of the machine settings file, as people type it: one section
// "[Veltrano]" with lines NAME=value. Values are taken exactly as typed
// (commas, semicolons, quotes and all) and names compare without regard to
// case. Every other line (comments, blank lines, other sections, lines without
// "=") is kept byte for byte, as are the byte-order mark and the line ends.
class TMachineSettingsText
{
public:
    // Empty when the bytes are not text: a NUL byte or invalid UTF-8.
    static std::optional<TMachineSettingsText> Decode(const QByteArray &bytes);
    QByteArray Encode() const;

    // The value of name as typed after its "=", blanks and control characters
    // removed at both ends; empty when absent.
    QString Value(const QString &name) const;
    // Stores value under name: replaces what follows the "=" of its line, or
    // adds NAME=value (upper-cased) at the end of the section, creating the
    // section when there is none. Returns false when nothing changed: the
    // value reads the same already, or it holds a line break (one line per
    // value) or a NUL (the file would no longer be text).
    bool SetValue(const QString &name, const QString &value);

private:
    struct TLine {
        QString text;
        QString end; // "\n", "\r\n" or empty on an unterminated last line
    };

    // Index of the line holding name in the section, or -1.
    qsizetype FindValueLine(const QString &name) const;
    // Index after the section's last non-blank line, or -1 without a section.
    qsizetype SectionEnd() const;
    QString NewLineEnd() const;

    QList<TLine> m_lines;
    // Editors that add a mark to a file holding one leave several; each is
    // kept, and none is read as text.
    int m_byteOrderMarks = 0;
};
