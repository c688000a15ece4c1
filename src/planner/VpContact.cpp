// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpContact.h"

#include "base/Catalogue.h"

// Stores a contact's fields and fetches deferred ones on first reading. SetValue reads through
// Value first, which clears any deferral, so the new value is not replaced later; only a real
// difference sets Changed.
void TVpContact::SetValue(TVpContactField field, const QVariant &value)
{
    const QVariant &current = Value(field);
    // A null can compare equal to an empty value of its type, so nullness is compared as well.
    if (current == value && current.isNull() == value.isNull())
        return;
    m_values.at(std::size_t(field)) = value;
    Changed = true;
}

void TVpContact::Take(TVpContactField field, QVariant value)
{
    m_deferred &= ~Bit(field);
    m_values.at(std::size_t(field)) = std::move(value);
}

void TVpContact::Defer(TVpContactField field, const TVpContactSource &source)
{
    // One source serves the whole contact: a later call with another source also takes over fields
    // still deferred.
    m_source = &source;
    m_deferred |= Bit(field);
}

void TVpContact::MakeDeferred(TVpContactField field) const
{
    m_deferred &= ~Bit(field);
    m_values.at(std::size_t(field)) = m_source->DeferredValue(*this, field);
}

QString TVpContact::FullName() const
{
    const QString first = Text(TVpContactField::FirstName);
    const QString last = Text(TVpContactField::LastName);
    if (first.isEmpty())
        return last;
    const QString prefix = Text(TVpContactField::Prefix);
    return first + QLatin1Char(' ') + (prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ')) + last;
}

QString PhoneKindName(int kind)
{
    // Assistant, Callback, Car, Company, Home, Home Fax, ISDN, Mobile, Other,
    // Other Fax, Pager, Primary, Radio, Telex, TTY/TDD, Work, Work Fax.
    constexpr int KindCount = 17;
    return kind >= 0 && kind < KindCount ? GetText(PhoneKindText + kind) : QString();
}
