// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MachineSettingsText.h"

#include <cstddef>
#include <cstdint>

// Any bytes as the machine settings file people edit by hand: text decodes
// and encodes back byte for byte, and a value stored reads back as stored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<TMachineSettingsText> text = TMachineSettingsText::Decode(bytes);
    if (!text)
        return 0;
    if (text->Encode() != bytes)
        __builtin_trap();
    const QString file = QStringLiteral("/srv/salon data/dbvt.db");
    text->Value(QStringLiteral("dbfile"));
    text->SetValue(QStringLiteral("DBFILE"), file);
    const std::optional<TMachineSettingsText> again = TMachineSettingsText::Decode(text->Encode());
    if (!again || again->Value(QStringLiteral("DbFile")) != file)
        __builtin_trap();
    return 0;
}
