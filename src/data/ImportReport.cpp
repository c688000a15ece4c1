// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ImportReport.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

#include <QStringList>

namespace
{
using F = TPersonField;
using A = TImportRow::TAction;
using R = TImportRow::TRefusal;

// The person dialog's labels, in the order of TPersonField.
constexpr int Captions[PersonFieldCount] = {
    Txt::PersonLastName, Txt::PersonFirstName, Txt::PersonInitials, Txt::Prefix,        Txt::Title,       Txt::Birthday,
    Txt::PrivatePhone,   Txt::PrivateFax,      Txt::WorkPhone,      Txt::PersonWorkFax, Txt::MobilePhone, Txt::Email,
    Txt::Website,        Txt::Address,         Txt::City,           Txt::Zip,           Txt::State,       Txt::Country,
    Txt::HistoryNote,    Txt::BonusPoints};
} // namespace

// The enum value indexes Captions directly, so a field added to TPersonField needs its caption at
// the same position. The array's size stops an extra entry but not a missing one, which would
// silently become 0.
QString PersonFieldCaption(TPersonField field)
{
    return GetText(Captions[int(field)]);
}

// A merge is answered before Refusal is looked at. Any other row goes by Refusal alone, so an
// added row gives an empty text only while its Refusal is None.
QString ImportRowReason(const TImportRow &row)
{
    if (row.Action == A::Merge) {
        QStringList fields;
        for (const F field : row.Fill)
            fields << PersonFieldCaption(field);
        return fields.join(QStringLiteral(", "));
    }
    switch (row.Refusal) {
    case R::None:
        return {};
    case R::NoName:
        return GetText(Txt::ImportNoName);
    case R::NoDate:
        return GetText(Txt::BirthdayNoDateYear).arg(row.Person[row.Field]);
    case R::NoPoints:
        return GetText(Txt::PointsNoWholeNumber).arg(row.Person[row.Field]);
    case R::TooLong:
        return GetText(Txt::LongerThanCharacters).arg(PersonFieldCaption(row.Field)).arg(PersonFieldLimit(row.Field));
    case R::SameAsRow:
        // EarlierRow is shown as it stands, while ImportReport adds 1 to its own index; the two
        // numberings agree only if EarlierRow counts from 1.
        return GetText(Txt::SameClientRow).arg(row.EarlierRow);
    }
    return {};
}

QString ImportReport(const TImportPlan &plan)
{
    QStringList lines{GetText(Txt::AddMergeAlreadyRefused)
                          .arg(plan.Count(A::Add))
                          .arg(plan.Count(A::Merge))
                          .arg(plan.Count(A::Same))
                          .arg(plan.Count(A::Refuse))};
    for (qsizetype row = 0; row < plan.Rows.size(); ++row) {
        const TImportRow &entry = plan.Rows[row];
        // simplified() drops the space left over when one of the names is missing, and leaves an
        // empty text when both are.
        const QString name = (entry.Person[F::FirstName] + QLatin1Char(' ') + entry.Person[F::LastName]).simplified();
        // The row's number, and its name where it has one.
        const QString label = name.isEmpty() ? QString::number(row + 1) : QStringLiteral("%1 (%2)").arg(row + 1).arg(name);
        // Added and already stored rows appear only in the totals. Passing both texts to one arg()
        // call keeps a percent sign in a client's name from being taken for a placeholder.
        if (entry.Action == A::Refuse)
            lines << GetText(Txt::Refused).arg(label, ImportRowReason(entry));
        else if (entry.Action == A::Merge)
            lines << GetText(Txt::MergedStoredClientFilling).arg(label, ImportRowReason(entry));
    }
    return lines.join(QLatin1Char('\n'));
}
