// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LanguageChoice.h"

#include "base/Catalogue.h"
#include "base/MachineStore.h"

// Settles the language before texts are looked up: a valid stored code wins, otherwise the
// territory decides.
void ChooseLanguage()
{
    ChooseLanguage(QLocale::system());
}

void ChooseLanguage(const QLocale &regional)
{
    QString code = ReadRegistryValue(QStringLiteral("Language"));
    if (code != QLatin1String("E") && code != QLatin1String("N")) {
        code = RegionalLanguageCode(regional);
        // Once stored, the choice no longer follows later changes of the regional settings.
        WriteRegistryValue(QStringLiteral("Language"), code);
    }
    SetLanguageCode(code);
}

QString RegionalLanguageCode(const QLocale &regional)
{
    return regional.territory() == QLocale::Netherlands ? QStringLiteral("N") : QStringLiteral("E");
}
