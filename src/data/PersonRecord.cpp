// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PersonRecord.h"

#include <QHash>

namespace
{
// Maps person fields to their column names and length limits, and maps file headers back to
// fields. One table, indexed by the number of the TPersonField value, serves both directions: the
// name and limit lookups read a row directly, while the header lookup searches a hash built from
// the same names plus common English and Dutch ones. A field added to the enum therefore needs its
// row at the same position here, or the rows after it answer for the wrong field.
struct TFieldInfo
{
    const char *name;
    int limit;
};

// In the order of TPersonField; limits as the schema's checks.
constexpr TFieldInfo Fields[PersonFieldCount] = {
    {"lastname", 50}, {"firstname", 25}, {"initials", 10}, {"prefix", 10},  {"title", 15},
    {"birthday", 10}, {"tel_private", 18}, {"fax_private", 18}, {"tel_work", 18}, {"fax_work", 18},
    {"mobile", 18},   {"email", 254},    {"website", 50},  {"address", 50}, {"city", 50},
    {"zip", 10},      {"state", 30},     {"country", 50},  {"note", 0},     {"points", 9},
};

// Reduces a header to lower-case letters and digits, so "E-mail Address" and "email_address" both
// become "emailaddress".
QString HeaderKey(const QString &header)
{
    QString key;
    for (const QChar c : header.toLower())
        if (c.isLetterOrNumber())
            key += c;
    return key;
}
} // namespace

QString PersonFieldName(TPersonField field)
{
    return QLatin1String(Fields[int(field)].name);
}

int PersonFieldLimit(TPersonField field)
{
    return Fields[int(field)].limit;
}

int PersonFieldForHeader(const QString &header)
{
    using F = TPersonField;
    // Built once, at the first call, and only read afterwards.
    static const QHash<QString, F> known = [] {
        QHash<QString, F> names;
        for (int field = 0; field < PersonFieldCount; ++field)
            names.insert(HeaderKey(QLatin1String(Fields[field].name)), F(field));
        const std::pair<const char *, F> others[] = {
            {"last name", F::LastName},   {"surname", F::LastName},     {"achternaam", F::LastName},
            {"family name", F::LastName}, {"first name", F::FirstName}, {"given name", F::FirstName},
            {"voornaam", F::FirstName},   {"voorletters", F::Initials}, {"tussenvoegsel", F::Prefix},
            {"titel", F::Title},          {"date of birth", F::Birthday}, {"geboortedatum", F::Birthday},
            {"verjaardag", F::Birthday},  {"phone", F::TelPrivate},     {"telephone", F::TelPrivate},
            {"home phone", F::TelPrivate}, {"telefoon", F::TelPrivate}, {"work phone", F::TelWork},
            {"business phone", F::TelWork}, {"mobile phone", F::Mobile}, {"cell phone", F::Mobile},
            {"mobiel", F::Mobile},        {"e-mail", F::Email},         {"e-mail address", F::Email},
            {"email address", F::Email},  {"web page", F::Website},     {"website", F::Website},
            {"street", F::Address},       {"adres", F::Address},        {"straat", F::Address},
            {"woonplaats", F::City},      {"plaats", F::City},          {"postal code", F::Zip},
            {"postcode", F::Zip},         {"zip code", F::Zip},         {"provincie", F::State},
            {"land", F::Country},         {"notes", F::Note},           {"notitie", F::Note},
            {"opmerking", F::Note},       {"card points", F::Points},   {"punten", F::Points},
        };
        // The keys go through HeaderKey like the header looked up, or entries with blanks or
        // hyphens would never match. A key already present is replaced; "website" occurs in both
        // lists with the same field.
        for (const auto &[name, field] : others)
            names.insert(HeaderKey(QLatin1String(name)), field);
        return names;
    }();
    const auto found = known.constFind(HeaderKey(header));
    // A header without letters or digits gives an empty key, which no entry has, so it also ends
    // in -1.
    return found == known.cend() ? -1 : int(*found);
}
