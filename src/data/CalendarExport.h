// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Appointments as iCalendar (RFC 5545) for the calendar programs on the
// specialists' phones and computers, written by libical: one VEVENT an
// appointment in the salon's time zone with its VTIMEZONE, the treatment and
// client as the summary, the specialist as the event's resource. Notes may
// hold health details, so they go in only when asked for.

struct TCalendarAppointment
{
    qint64 Id = 0;
    // Wall-clock time, as the salon's clock shows it.
    QDateTime Start;
    int Minutes = 0;
    QString Summary;
    QString Specialist;
    qint64 SpecialistId = 0;
    QString Note;
    // When the appointment was made; the event's DTSTAMP, so a file written
    // again for the same appointments is the same file.
    QDateTime Made;
};

// The appointments from `from` up to and including `to`; specialistId 0 for all.
bool ReadCalendarAppointments(QSqlDatabase &db, const QDate &from, const QDate &to, qint64 specialistId,
                              QList<TCalendarAppointment> *appointments, QString *error);

// The calendar text; timeZoneId an IANA zone ("Europe/Amsterdam"), empty
// for the system's. A zone libical does not know gives times in UTC.
QByteArray WriteCalendar(const QList<TCalendarAppointment> &appointments, bool withNotes,
                         const QByteArray &timeZoneId = {});

struct TSpecialistCalendar
{
    qint64 SpecialistId = 0;
    QString Name;
    // "Anna de Vries.ics": the name, without characters file systems refuse.
    QString FileName;
};

bool ReadSpecialistCalendars(QSqlDatabase &db, QList<TSpecialistCalendar> *calendars, QString *error);

// Writes the appointments of from..to into path through TOutputFile; a file
// that would not change is left alone. *count is the number of events.
bool ExportCalendar(QSqlDatabase &db, const QString &path, const QDate &from, const QDate &to, qint64 specialistId,
                    bool withNotes, int *count, QString *error);
