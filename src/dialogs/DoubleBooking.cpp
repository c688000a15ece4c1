// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DoubleBooking.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/BookedSpan.h"
#include "data/DataModule.h"

#include <QLocale>

#include <optional>

namespace {

// Leaves the date out when the moment falls on `day`. A span from 23:30 to 00:15 the next day,
// seen from its first day, gets a date before 00:15 alone.
QString Moment(const QDateTime &moment, const QDate &day)
{
    const QLocale locale;
    const QString time = locale.toString(moment.time(), QStringLiteral("HH:mm"));
    return moment.date() == day ? time
                                : locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

} // namespace

bool MayBook(TDataModule1 &data, const QVariant &specialistId, const QDateTime &start,
             const QDateTime &end, int appointmentId)
{
    bool ok = false;
    const int specialist = specialistId.toInt(&ok);
    // Without a usable specialist id, a valid start or an end after the start there is no span to
    // compare, so the booking goes on unasked.
    if (!ok || specialist <= 0 || !start.isValid() || end <= start)
        return true;
    std::optional<TBookedSpan> other;
    if (!data.Session().Guard([&] {
            other = FirstOverlap(data.Session(), specialist, start, end, appointmentId);
        }))
        return false;
    if (!other)
        return true;
    const QString name = data.Hairdressers.Lookup(QStringLiteral("id"), specialist,
                                                  QStringLiteral("full_name")).toString().trimmed();
    // Both ends are set against the day of the new booking, so the user sees a date where the
    // other appointment starts or ends on a different day.
    const QString text = GetText(Txt::AlreadyAppointmentBookAnyway).arg(name, Moment(other->start, start.date()),
                                           Moment(other->end, start.date()));
    return Ui().MessageBox(GetText(Txt::DoubleBooking), text, TUiServices::Icon::Warning, TUiServices::Buttons::YesNo)
           == TUiServices::Answer::Yes;
}
