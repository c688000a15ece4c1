#pragma once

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

// One person of the planner's card file. Values are kept as read; a null
// value is "not set".
class TVpContact
{
public:
    static constexpr int PhoneCount = 5;

    const QVariant &Value(TVpContactField field) const { return m_values.at(std::size_t(field)); }
    QString Text(TVpContactField field) const { return Value(field).toString(); }
    // Marks the contact changed when the value differs.
    void SetValue(TVpContactField field, const QVariant &value);

    int RecordID() const { return Value(TVpContactField::RecordID).toInt(); }
    // First name, the prefix and a blank when there is one, last name; the
    // last name alone without a first name.
    QString FullName() const;

    bool Changed = false;
    bool Deleted = false;

private:
    std::array<QVariant, std::size_t(TVpContactField::Count)> m_values{};
};

// The names of the phone kinds a PhoneType field indexes.
QString PhoneKindName(int kind);
