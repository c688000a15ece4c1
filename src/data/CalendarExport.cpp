// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CalendarExport.h"

#include "base/OutputFile.h"
#include "base/WallClock.h"
#include "data/DbSession.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace
{
// Deleter for the unique_ptr in WriteCalendar. Freeing the calendar also frees the properties and
// events added to it, so those are not freed on their own.
struct TFreeComponent
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};

// A moment column may arrive as a QDateTime or as text, depending on the driver. Text goes through
// TWallClock; null or unreadable text gives an invalid moment.
QDateTime ReadMoment(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const TWallClock clock = TWallClock::FromStored(value.toString());
    return clock.IsValid() ? QDateTime(clock.Date(), clock.Time()) : QDateTime();
}

// Blank parts are left out, so a missing prefix leaves no double space: {"Anna", "", "Vries"}
// gives "Anna Vries".
QString JoinName(std::initializer_list<QString> parts)
{
    QStringList words;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            words << part.trimmed();
    return words.join(QLatin1Char(' '));
}

// A wall-clock moment as libical holds it: no zone of its own, the TZID
// parameter says which.
icaltimetype WallTime(const QDateTime &moment)
{
    icaltimetype time = icaltime_null_time();
    time.year = moment.date().year();
    time.month = moment.date().month();
    time.day = moment.date().day();
    time.hour = moment.time().hour();
    time.minute = moment.time().minute();
    time.second = moment.time().second();
    return time;
}

// Unlike WallTime this converts the instant, so the zone that moment carries decides the result.
icaltimetype UtcTime(const QDateTime &moment)
{
    return icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

// A null zone means the value is already in UTC, which must not carry a TZID. The property is
// handed back so the call can be nested in the one that adds it.
icalproperty *TimeProperty(icalproperty *property, icaltimezone *zone)
{
    if (zone)
        icalproperty_add_parameter(property, icalparameter_new_tzid(icaltimezone_get_tzid(zone)));
    return property;
}

void AddEvent(icalcomponent *calendar, const TCalendarAppointment &appointment, icaltimezone *zone, bool withNotes)
{
    icalcomponent *event = icalcomponent_new_vevent();
    // The UID depends on the appointment's id alone, so a calendar program can recognise the event
    // when the file is imported again, even after its time has changed.
    const QByteArray uid = QStringLiteral("appointment-%1@veltrano").arg(appointment.Id).toUtf8();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    // RFC 5545 requires a DTSTAMP, so an appointment without a known creation time uses its start.
    // The current time would make every export differ and defeat the comparison in ExportCalendar.
    const QDateTime made = appointment.Made.isValid() ? appointment.Made : appointment.Start;
    icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcTime(made)));
    const QDateTime end = appointment.Start.addSecs(qint64(appointment.Minutes) * 60);
    // In the zone as wall-clock times; without a zone the instants in UTC.
    const QTimeZone local = QTimeZone::systemTimeZone();
    // Without a zone, the date and time are read afresh in the system's time zone, so the clock
    // reading counts and not whatever zone Start carries. The end is treated the same way.
    icalcomponent_add_property(event, TimeProperty(icalproperty_new_dtstart(zone ? WallTime(appointment.Start)
                                                                               : UtcTime(QDateTime(appointment.Start.date(), appointment.Start.time(), local))),
                                                   zone));
    icalcomponent_add_property(event, TimeProperty(icalproperty_new_dtend(zone ? WallTime(end)
                                                                             : UtcTime(QDateTime(end.date(), end.time(), local))),
                                                   zone));
    // libical copies the text, so the temporary UTF-8 bytes need to last only for the call.
    icalcomponent_add_property(event, icalproperty_new_summary(appointment.Summary.toUtf8().constData()));
    if (!appointment.Specialist.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_resources(appointment.Specialist.toUtf8().constData()));
    if (withNotes && !appointment.Note.trimmed().isEmpty())
        icalcomponent_add_property(event, icalproperty_new_description(appointment.Note.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_class(ICAL_CLASS_PRIVATE));
    // From here the calendar owns the event and frees it.
    icalcomponent_add_component(calendar, event);
}

// "A/B" gives "A_B.ics" and an empty name "specialist.ics". A leading dot, which would hide the
// file on Unix, gets the same word in front: ".x" gives "specialist.x.ics".
QString SafeFileName(const QString &name)
{
    QString safe;
    for (const QChar c : name)
        safe += (c.isPrint() && !QStringLiteral("/\\:*?\"<>|").contains(c)) ? c : QChar(QLatin1Char('_'));
    safe = safe.trimmed();
    if (safe.isEmpty() || safe.startsWith(QLatin1Char('.')))
        safe.prepend(QStringLiteral("specialist"));
    return safe + QStringLiteral(".ics");
}
} // namespace

bool ReadCalendarAppointments(QSqlDatabase &db, const QDate &from, const QDate &to, qint64 specialistId,
                              QList<TCalendarAppointment> *appointments, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The left joins keep an appointment whose client, treatment or specialist is not found; its
    // names are then empty. The specialist condition adds a third placeholder, so the values below
    // must be bound in this order and the last only under the same test.
    query.prepare(QStringLiteral(
                      "SELECT a.id, a.date, a.duration, a.note, a.time_stamp, a.employee_id, "
                      "c.firstname, c.prefix, c.lastname, t.description_short, e.firstname, e.prefix, e.lastname "
                      "FROM appointment a LEFT JOIN person c ON c.id = a.client_id "
                      "LEFT JOIN treatment t ON t.id = a.treatment_id LEFT JOIN person e ON e.id = a.employee_id "
                      "WHERE a.date >= ? AND a.date < ?%1 ORDER BY a.date, a.id")
                      .arg(specialistId > 0 ? QStringLiteral(" AND a.employee_id = ?") : QString()));
    query.addBindValue(TDbSession::BindValue(from, true));
    // The upper bound is the midnight after `to` and is itself excluded: with `to` on 5 March, an
    // appointment at 23:45 that day is still read.
    query.addBindValue(TDbSession::BindValue(to.addDays(1), true));
    if (specialistId > 0)
        query.addBindValue(specialistId);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        TCalendarAppointment appointment;
        appointment.Id = query.value(0).toLongLong();
        appointment.Start = ReadMoment(query.value(1));
        // A null or negative duration becomes 0, so an event cannot end before it starts.
        appointment.Minutes = qMax(query.value(2).toInt(), 0);
        appointment.Note = query.value(3).toString();
        appointment.Made = ReadMoment(query.value(4));
        appointment.SpecialistId = query.value(5).toLongLong();
        const QString client = JoinName({query.value(6).toString(), query.value(7).toString(), query.value(8).toString()});
        const QString treatment = query.value(9).toString().trimmed();
        // With either part empty, joining them gives just the other, without a dash: "Massage -
        // Anna Vries", but "Massage" when there is no client.
        appointment.Summary = treatment.isEmpty() || client.isEmpty() ? treatment + client
                                                                       : treatment + QStringLiteral(" - ") + client;
        appointment.Specialist = JoinName({query.value(10).toString(), query.value(11).toString(), query.value(12).toString()});
        // A row without a readable start cannot be placed in a calendar and is passed over without
        // an error, so it is not in the count either.
        if (appointment.Start.isValid())
            appointments->append(appointment);
    }
    return true;
}

QByteArray WriteCalendar(const QList<TCalendarAppointment> &appointments, bool withNotes, const QByteArray &timeZoneId)
{
    const QByteArray zoneName = timeZoneId.isEmpty() ? QTimeZone::systemTimeZoneId() : timeZoneId;
    // The zone belongs to libical and is not freed here. It is null for an unknown name, which
    // makes AddEvent write UTC times.
    icaltimezone *zone = icaltimezone_get_builtin_timezone(zoneName.constData());
    // UTC is handled as no zone, so its times are written as UTC values, with neither a TZID nor a
    // VTIMEZONE.
    if (zone == icaltimezone_get_utc_timezone())
        zone = nullptr;
    std::unique_ptr<icalcomponent, TFreeComponent> calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Orvane//Veltrano//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // A clone, because the calendar frees what it holds while the original stays part of libical's
    // built-in zone.
    if (zone)
        icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(icaltimezone_get_component(zone)));
    for (const TCalendarAppointment &appointment : appointments)
        AddEvent(calendar.get(), appointment, zone, withNotes);
    // The _r form returns a buffer the caller must free; the QByteArray takes its copy before that
    // happens.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

bool ReadSpecialistCalendars(QSqlDatabase &db, QList<TSpecialistCalendar> *calendars, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, firstname, prefix, lastname FROM person WHERE persontype_id = 1 ORDER BY id"))) {
        *error = query.lastError().text();
        return false;
    }
    // Names are compared without case, since "anna.ics" and "Anna.ics" are one file on some
    // systems. Rows come by id, so the lowest id keeps the plain name and a later namesake with id
    // 7 gets "Anna Vries 7.ics".
    QStringList taken;
    while (query.next()) {
        TSpecialistCalendar calendar;
        calendar.SpecialistId = query.value(0).toLongLong();
        calendar.Name = JoinName({query.value(1).toString(), query.value(2).toString(), query.value(3).toString()});
        calendar.FileName = SafeFileName(calendar.Name);
        // Two specialists of the same name each get their own file.
        if (taken.contains(calendar.FileName, Qt::CaseInsensitive))
            calendar.FileName = SafeFileName(QStringLiteral("%1 %2").arg(calendar.Name).arg(calendar.SpecialistId));
        taken << calendar.FileName;
        calendars->append(calendar);
    }
    return true;
}

bool ExportCalendar(QSqlDatabase &db, const QString &path, const QDate &from, const QDate &to, qint64 specialistId,
                    bool withNotes, int *count, QString *error)
{
    QList<TCalendarAppointment> appointments;
    if (!ReadCalendarAppointments(db, from, to, specialistId, &appointments, error))
        return false;
    *count = int(appointments.size());
    // The whole file is built in memory first, so it can be compared with what is on disk. A file
    // that is missing or cannot be read counts as different and is written.
    const QByteArray bytes = WriteCalendar(appointments, withNotes);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    TOutputFile out(path, TOutputFile::TKind::Text);
    if (!out.Open()) {
        *error = out.Error();
        return false;
    }
    out.Device()->write(bytes);
    if (!out.Commit()) {
        *error = out.Error();
        return false;
    }
    return true;
}
