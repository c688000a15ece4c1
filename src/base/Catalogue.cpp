// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"

#include "base/QtTranslation.h"
#include "base/TextCatalogue.h"
#include "base/TextIds.h"

#include <array>

namespace {

// Turns text ids into strings in the current language by joining the pieces of a catalogue entry:
// fixed text, one of six replaceable terms, or another entry looked up in turn. Language and terms
// sit in one state for the whole process and are read at each lookup, so a change shows in the
// next GetText() but not in strings already fetched. The tables are loaded on first use and kept.
struct CatalogueState {
    QString language = QStringLiteral("E");
    std::array<QString, 6> terms;
};

CatalogueState &State()
{
    static CatalogueState state;
    return state;
}

TTextCatalogue LoadLanguage(const QString &resourcePath)
{
    TTextCatalogue table = TTextCatalogue::FromResource(resourcePath);
    // Added second, so the common texts only fill ids that the language's own file lacks.
    table.AddMissing(TTextCatalogue::FromResource(QStringLiteral(":/resources/catalogue/common.txt")));
    return table;
}

// The first call loads both tables, whichever is asked for. Every code but N gets the English one,
// so Lookup() checks the code before it comes here.
const TTextCatalogue &Table(const QString &language)
{
    static const TTextCatalogue english = LoadLanguage(QStringLiteral(":/resources/catalogue/en.txt"));
    static const TTextCatalogue dutch = LoadLanguage(QStringLiteral(":/resources/catalogue/nl.txt"));
    return language == QLatin1String("N") ? dutch : english;
}

// Declared ahead because Compose() and Lookup() call each other for nested entries.
QString Lookup(int id, int depth);

QString Compose(const TTextCatalogue::Entry &entry, int depth)
{
    QString text;
    for (const TTextCatalogue::Piece &piece : entry) {
        switch (piece.kind) {
        case TTextCatalogue::Piece::Kind::Fixed:
            text += piece.text;
            break;
        case TTextCatalogue::Piece::Kind::Term:
            text += State().terms.at(piece.value);
            break;
        case TTextCatalogue::Piece::Kind::LowerTerm:
            text += LowerAsciiLetters(State().terms.at(piece.value));
            break;
        case TTextCatalogue::Piece::Kind::Nested:
            text += Lookup(piece.value, depth + 1);
            break;
        }
    }
    return text;
}

// Nested texts follow the same rules as top-level ones; the depth guard only
// keeps a faulty catalogue from recursing forever.
QString Lookup(int id, int depth)
{
    const QString language = State().language;
    QString result = QStringLiteral("?");
    if (language == QLatin1String("N") || language == QLatin1String("E")) {
        const TTextCatalogue::Entry *entry = depth < 8 ? Table(language).Find(id) : nullptr;
        if (entry)
            result = Compose(*entry, depth);
        else if (language == QLatin1String("E"))
            result = QStringLiteral("??");
    }
    // An entry can come out empty, for instance when it is just a term not yet set; it then shows
    // as "?".
    return result.isEmpty() ? QStringLiteral("?") : result;
}

} // namespace

const QStringList &TermKeys()
{
    static const QStringList keys = {QStringLiteral("TREAT"), QStringLiteral("TREATS"),
                                     QStringLiteral("EMP"),   QStringLiteral("EMPS"),
                                     QStringLiteral("CUST"),  QStringLiteral("CUSTS")};
    return keys;
}

QString TermValue(Term term)
{
    return State().terms.at(static_cast<size_t>(term));
}

void SetTerm(Term term, const QString &value)
{
    State().terms.at(static_cast<size_t>(term)) = value;
}

QString LanguageCode()
{
    return State().language;
}

// The code is stored unchecked; with any other than E or N, GetText() returns "?" for every id.
void SetLanguageCode(const QString &code)
{
    State().language = code;
    FollowLanguageInQt(code);
}

QString GetText(int id)
{
    return Lookup(id, 0);
}

bool CatalogueHasEntry(const QString &language, int id)
{
    return Table(language).Contains(id);
}

QString JoinDescription(const QString &base, const QString &forPart, const QString &byPart)
{
    // Made for every appointment the planner loads: one allocation.
    const QString forWord = forPart.isEmpty() ? QString() : GetText(Txt::For);
    const QString byWord = byPart.isEmpty() ? QString() : GetText(Txt::By);
    QString description;
    // The 6 is the separators: two spaces around the "for" word, then " (", a space and ")". "Cut
    // for Anna (by Eva)" needs 3 + 3 + 4 + 2 + 3 + 6 = 21 characters.
    description.reserve(base.size() + forWord.size() + forPart.size() + byWord.size() + byPart.size() + 6);
    description.append(base);
    if (!forPart.isEmpty())
        description.append(QLatin1Char(' ')).append(forWord).append(QLatin1Char(' ')).append(forPart);
    if (!byPart.isEmpty()) {
        description.append(QLatin1String(" (")).append(byWord).append(QLatin1Char(' ')).append(byPart);
        description.append(QLatin1Char(')'));
    }
    return description;
}

// Changes A to Z alone, whatever the locale; an accented capital such as É stays as it is.
QString LowerAsciiLetters(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}
