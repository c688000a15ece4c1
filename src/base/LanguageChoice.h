// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// Fixes the language code at start: the stored "E" or "N" stands; anything
// else is replaced by the regional settings' choice and written back.
void ChooseLanguage();

// The same, with the regional settings given (tests pass their own).
void ChooseLanguage(const QLocale &regional);

// "N" for the Netherlands, "E" for every other territory (Belgium included).
QString RegionalLanguageCode(const QLocale &regional);
