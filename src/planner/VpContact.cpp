#include "planner/VpContact.h"

#include <QStringList>

void TVpContact::SetValue(TVpContactField field, const QVariant &value)
{
    QVariant &slot = m_values.at(std::size_t(field));
    if (slot == value && slot.isNull() == value.isNull())
        return;
    slot = value;
    Changed = true;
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
    static const QStringList names = {
        QStringLiteral("Assistant"), QStringLiteral("Callback"), QStringLiteral("Car"),
        QStringLiteral("Company"),   QStringLiteral("Home"),     QStringLiteral("Home Fax"),
        QStringLiteral("ISDN"),      QStringLiteral("Mobile"),   QStringLiteral("Other"),
        QStringLiteral("Other Fax"), QStringLiteral("Pager"),    QStringLiteral("Primary"),
        QStringLiteral("Radio"),     QStringLiteral("Telex"),    QStringLiteral("TTY/TDD"),
        QStringLiteral("Work"),      QStringLiteral("Work Fax")};
    return kind >= 0 && kind < names.size() ? names.at(kind) : QString();
}
