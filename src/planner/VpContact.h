// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/TextIds.h"

#include <QString>
#include <QVariant>

#include <array>

// The fields of a planner contact that a column can be bound to.
enum class TVpContactField {
    RecordID, ResourceID, LastName, FirstName, Birthdate, Prefix, Title, EMail,
    Address, City, State, Zip, Country, Note,
    Phone1, Phone2, Phone3, Phone4, Phone5,
    PhoneType1, PhoneType2, PhoneType3, PhoneType4, PhoneType5,
    Custom1, Custom2, Custom3, Custom4, Category,
    Count
};

class TVpContact;

// Makes the value of a contact field left to be made when first asked: a
// value its source derives for every row would cost the whole card file's
// reading, though only the cards drawn or edited need it.
class TVpContactSource
{
public:
    virtual QVariant DeferredValue(const TVpContact &contact, TVpContactField field) const = 0;

protected:
    ~TVpContactSource() = default;
};

// One person of the planner's card file. Values are kept as read; a null
// value is "not set".
class TVpContact
{
public:
    static constexpr int PhoneCount = 5;

    const QVariant &Value(TVpContactField field) const
    {
        if (m_deferred & Bit(field))
            MakeDeferred(field);
        return m_values.at(std::size_t(field));
    }
    QString Text(TVpContactField field) const { return Value(field).toString(); }
    // Marks the contact changed when the value differs.
    void SetValue(TVpContactField field, const QVariant &value);
    // A value as read from the store: no change.
    void Take(TVpContactField field, QVariant value);
    // The value is made by source when first asked; no change. The source
    // must outlive the contact.
    void Defer(TVpContactField field, const TVpContactSource &source);

    int RecordID() const { return Value(TVpContactField::RecordID).toInt(); }
    // First name, the prefix and a blank when there is one, last name; the
    // last name alone without a first name.
    QString FullName() const;

    bool Changed = false;
    bool Deleted = false;

private:
    static constexpr quint32 Bit(TVpContactField field) { return quint32(1) << unsigned(field); }
    static_assert(int(TVpContactField::Count) <= 32);
    void MakeDeferred(TVpContactField field) const;

    mutable std::array<QVariant, std::size_t(TVpContactField::Count)> m_values{};
    mutable quint32 m_deferred = 0;
    const TVpContactSource *m_source = nullptr;
};

// The names of the phone kinds a PhoneType field indexes, in the current
// language: catalogue texts PhoneKindText + kind.
inline constexpr int PhoneKindText = Txt::Assistant;
QString PhoneKindName(int kind);
