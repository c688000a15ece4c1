// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One language's table of texts, parsed from its catalogue file.
//
// File syntax, one entry per line:
//     <id> [<Name>] "<text>"
//     + "<more text>"        continues the entry above
// Blank lines and lines starting with # are ignored. The text runs from the
// first to the last double quote of the line. Inside it:
//     {TREAT} {TREATS} {EMP} {EMPS} {CUST} {CUSTS}   a term as stored
//     {treat} {treats} {emp} {emps} {cust} {custs}   a term, A-Z lower-cased
//     {#750}                                          text 750, looked up anew
//     {CR}                                            a line break
//     {{                                              a literal {
// {CR} stands for every line break of the texts (the old tables had carriage
// returns, some with line feeds); it becomes "\n", where Qt breaks lines.
//
// Files: resources/catalogue/en.txt (English), nl.txt (Dutch) and common.txt,
// the texts that are the same in every language (the maker's name, web site,
// e-mail address and products, in ONE place). Each language table is its own
// file over common.txt: an id in both is the language file's.
// The names (ASCII letters and digits) stand in en.txt and common.txt only;
// the build makes them the constants of Txt in "base/TextIds.h", which the
// code uses instead of bare numbers.
// An entry with empty text ("") exists but has no text; it reads "?".
class TTextCatalogue
{
public:
    struct Piece {
        enum class Kind { Fixed, Term, LowerTerm, Nested } kind;
        QString text;   // Fixed
        int value = 0;  // Term index or nested id
    };
    using Entry = std::vector<Piece>;

    // Parses a catalogue file; on a malformed line sets error and returns an empty table.
    static TTextCatalogue Parse(const QString &source, QString *error = nullptr);
    static TTextCatalogue FromResource(const QString &resourcePath);

    // Takes the entries of base whose ids this table does not hold.
    void AddMissing(const TTextCatalogue &base);

    bool Contains(int id) const { return m_entries.contains(id); }
    const Entry *Find(int id) const;
    QList<int> Ids() const { return m_entries.keys(); }

private:
    QHash<int, Entry> m_entries;
};
