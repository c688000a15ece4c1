// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// A client as exchanged with other programs (CSV and vCard): the person's
// fields and the card points, all as text; a birthday as yyyy-MM-dd.
enum class TPersonField {
    LastName, FirstName, Initials, Prefix, Title, Birthday, TelPrivate, FaxPrivate, TelWork, FaxWork, Mobile,
    Email, Website, Address, City, Zip, State, Country, Note, Points,
};
inline constexpr int PersonFieldCount = int(TPersonField::Points) + 1;

struct TPersonRecord
{
    std::array<QString, PersonFieldCount> Values;

    QString &operator[](TPersonField field) { return Values[size_t(field)]; }
    const QString &operator[](TPersonField field) const { return Values[size_t(field)]; }
    bool operator==(const TPersonRecord &) const = default;
};

// The column name in files and in the person table ("points" is the card's).
QString PersonFieldName(TPersonField field);
// The field a file's column header names (ours, or common English and
// Dutch headers such as "E-mail", "Achternaam"); -1 for none.
int PersonFieldForHeader(const QString &header);
// The most characters the database keeps; 0 for no limit.
int PersonFieldLimit(TPersonField field);
