// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The text catalogue: every caption, hint and message by id, in English or
// Dutch, with the salon's own terms worked in at the moment of the lookup.
// The texts are data (resources/catalogue/en.txt and nl.txt); see
// TextCatalogue.h for their syntax.

// The six term slots, named after the settings that fill them.
enum class Term { TREAT, TREATS, EMP, EMPS, CUST, CUSTS };

// The settings keys of the slots, in the order of Term.
const QStringList &TermKeys();

QString TermValue(Term term);
void SetTerm(Term term, const QString &value);

// "E" (English) or "N" (Dutch). Qt's own texts follow (see QtTranslation.h).
QString LanguageCode();
void SetLanguageCode(const QString &code);

// The text of id in the current language, never empty: an id the table lacks
// gives "??" in English and "?" in Dutch; an entry without text gives "?".
QString GetText(int id);

// True when the table of the language ("E" or "N") holds id (with or without text).
bool CatalogueHasEntry(const QString &language, int id);

// base, then " for <forPart>" and " (by <byPart>)" when those are not empty.
QString JoinDescription(const QString &base, const QString &forPart, const QString &byPart);

// Lower-cases the letters A to Z only; accented letters stay as they are.
QString LowerAsciiLetters(const QString &text);
