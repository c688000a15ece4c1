// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TextCatalogue.h"

#include <QFile>

namespace {

// Turns the lines of a catalogue into a table from id to a list of pieces, so placeholders are
// recognised at parse time and not at each lookup. Parse splits a line into head and quoted text,
// AppendPieces cuts up the text, and ParsePlaceholder reads each name in braces. Term pieces store
// a position in TermPlaceholders, so reordering that list changes what the stored values mean. One
// bad line makes Parse give up the whole table, and FromResource then ends the program.
const QStringList &TermPlaceholders()
{
    static const QStringList names = {QStringLiteral("TREAT"), QStringLiteral("TREATS"),
                                      QStringLiteral("EMP"),   QStringLiteral("EMPS"),
                                      QStringLiteral("CUST"),  QStringLiteral("CUSTS")};
    return names;
}

// Look at the result before using piece: for "#x" it is already overwritten when false comes back,
// while "#750" gives Nested with value 750.
bool ParsePlaceholder(const QString &name, TTextCatalogue::Piece *piece)
{
    if (name == QLatin1String("CR")) {
        *piece = {TTextCatalogue::Piece::Kind::Fixed, QStringLiteral("\n"), 0};
        return true;
    }
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int id = name.mid(1).toInt(&ok);
        *piece = {TTextCatalogue::Piece::Kind::Nested, {}, id};
        return ok;
    }
    const qsizetype term = TermPlaceholders().indexOf(name);
    if (term >= 0) {
        *piece = {TTextCatalogue::Piece::Kind::Term, {}, int(term)};
        return true;
    }
    // Mixed case is refused: "treat" gives LowerTerm 0, but "Treat" matches here only after
    // toUpper and then fails the toLower comparison.
    const qsizetype lowerTerm = TermPlaceholders().indexOf(name.toUpper());
    if (lowerTerm >= 0 && name == name.toLower()) {
        *piece = {TTextCatalogue::Piece::Kind::LowerTerm, {}, int(lowerTerm)};
        return true;
    }
    return false;
}

// Adds to what entry already holds: "a{TREAT}b" appends Fixed "a", Term 0 and Fixed "b". On false
// some pieces may already have been added, so the caller must discard the entry.
bool AppendPieces(const QString &text, TTextCatalogue::Entry *entry)
{
    QString fixed;
    auto flushFixed = [&] {
        if (fixed.isEmpty())
            return;
        // Joining onto a fixed piece at the end keeps text that runs over a continuation line in
        // one piece.
        if (!entry->empty() && entry->back().kind == TTextCatalogue::Piece::Kind::Fixed)
            entry->back().text += fixed;
        else
            entry->push_back({TTextCatalogue::Piece::Kind::Fixed, fixed, 0});
        fixed.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('{')) {
            fixed += c;
            continue;
        }
        // "{{" yields one brace and skips the second. A "}" outside a placeholder needs no
        // doubling, as only "{" is special.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            fixed += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i);
        if (close < 0)
            return false;
        TTextCatalogue::Piece piece;
        if (!ParsePlaceholder(text.mid(i + 1, close - i - 1), &piece))
            return false;
        if (piece.kind == TTextCatalogue::Piece::Kind::Fixed) {
            // A line break joins the running text, so "a{CR}b" stays a single piece.
            fixed += piece.text;
        } else {
            flushFixed();
            entry->push_back(piece);
        }
        i = close;
    }
    flushFixed();
    return true;
}

// name must not be empty, since its first character is read at once; Parse tests for that
// beforehand.
bool IsTextIdName(const QString &name)
{
    if (!name.at(0).isLetter())
        return false;
    for (const QChar c : name) {
        // isLetterOrNumber alone would let accented letters through, which the limit of 128 keeps
        // out.
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

} // namespace

TTextCatalogue TTextCatalogue::Parse(const QString &source, QString *error)
{
    TTextCatalogue catalogue;
    // Points into the hash, where an insertion can move entries; it is therefore set anew with
    // each new entry and used only until the next.
    Entry *current = nullptr;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int number = 0; number < lines.size(); ++number) {
        const QString line = lines.at(number);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Whatever follows the last quote, such as a carriage return, is ignored.
        const qsizetype open = line.indexOf(QLatin1Char('"'));
        const qsizetype close = line.lastIndexOf(QLatin1Char('"'));
        bool ok = open >= 0 && close > open;
        if (ok) {
            const QString head = line.left(open).simplified();
            if (head == QLatin1String("+")) {
                // A continuation needs an entry above it.
                ok = current != nullptr;
            } else {
                // The name beside the id is for the generated header of
                // text ids; the table itself goes by number.
                const QString idPart = head.section(QLatin1Char(' '), 0, 0);
                const QString name = head.section(QLatin1Char(' '), 1).trimmed();
                const int id = idPart.toInt(&ok);
                ok = ok && (name.isEmpty() || IsTextIdName(name));
                // A repeated id is an error. The test has to come before operator[], which creates
                // the entry.
                if (ok && !catalogue.m_entries.contains(id))
                    current = &catalogue.m_entries[id];
                else
                    ok = false;
            }
        }
        // The && keeps AppendPieces from running with a null current or without a pair of quotes.
        ok = ok && AppendPieces(line.mid(open + 1, close - open - 1), current);
        if (!ok) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(number + 1).arg(line);
            return {};
        }
    }
    return catalogue;
}

TTextCatalogue TTextCatalogue::FromResource(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("The text catalogue %s is missing from the program", qPrintable(resourcePath));
    QString error;
    TTextCatalogue catalogue = Parse(QString::fromUtf8(file.readAll()), &error);
    // Parse's error text starts with the line number and so is not empty on failure, which makes
    // this test enough.
    if (!error.isEmpty())
        qFatal("The text catalogue %s is damaged at %s", qPrintable(resourcePath), qPrintable(error));
    return catalogue;
}

void TTextCatalogue::AddMissing(const TTextCatalogue &base)
{
    for (auto it = base.m_entries.constBegin(); it != base.m_entries.constEnd(); ++it) {
        if (!m_entries.contains(it.key()))
            m_entries.insert(it.key(), it.value());
    }
}

// The pointer leads into the table and holds only until the table changes or goes away. An unknown
// id gives nullptr, an empty text an entry without pieces.
const TTextCatalogue::Entry *TTextCatalogue::Find(int id) const
{
    const auto it = m_entries.constFind(id);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}
