// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextCatalogue.h"

#include <cstddef>
#include <cstdint>

// Any text as a catalogue file parses to a table or to nothing with a
// reason; the first six lines as the salon's terms compose into every text
// of both real catalogues without a crash or an empty text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<int> ids = TTextCatalogue::FromResource(QStringLiteral(":/resources/catalogue/en.txt")).Ids();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const TTextCatalogue table = TTextCatalogue::Parse(text, &error);
    if (!error.isEmpty() && !table.Ids().isEmpty())
        __builtin_trap();
    for (int id : table.Ids())
        if (!table.Find(id))
            __builtin_trap();

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int term = 0; term < TermKeys().size(); ++term)
        SetTerm(Term(term), lines.value(term));
    for (const char *language : {"E", "N"}) {
        SetLanguageCode(QString::fromLatin1(language));
        for (int id : ids)
            if (GetText(id).isEmpty())
                __builtin_trap();
    }
    return 0;
}
