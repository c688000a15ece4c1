// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CalendarExport.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DemoData.h"
#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>

#include <libical/ical.h>

namespace
{
// One event as a calendar program reads it back.
struct TReadEvent
{
    QString Uid;
    QDateTime Start;  // wall clock in the event's zone
    QDateTime End;
    // Filled by ParseWithLibical only. Stored leaves it invalid, so the expected moment has to be
    // worked out from Start and the zone.
    QDateTime StartUtc;
    QString Tzid;
    QString Summary;
    QString Specialist;
    QString Description;
};

// Copies the clock digits and drops the zone, so the result is a QDateTime in local time. Two such
// values compare by wall clock; a caller that means another zone has to set it afterwards.
QDateTime FromIcal(const icaltimetype &time)
{
    return QDateTime(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second));
}

// Appends each VTIMEZONE name to zones and returns the events in file order. Text that libical
// cannot parse gives an empty list, which the callers notice as a wrong number of events.
QList<TReadEvent> ParseWithLibical(const QByteArray &text, QStringList *zones)
{
    QList<TReadEvent> events;
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    if (!calendar)
        return events;
    for (icalcomponent *zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT))
        *zones << QString::fromUtf8(icalproperty_get_tzid(icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY)));
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        TReadEvent read;
        read.Uid = QString::fromUtf8(icalcomponent_get_uid(event));
        icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        // A DTSTART in UTC or without a zone has no TZID parameter. Tzid then stays empty and
        // fails the comparison with the name of the VTIMEZONE.
        icalparameter *tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER);
        read.Tzid = tzid ? QString::fromUtf8(icalparameter_get_tzid(tzid)) : QString();
        read.Start = FromIcal(icalproperty_get_dtstart(start));
        read.End = FromIcal(icalproperty_get_dtend(icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)));
        // Through the VTIMEZONE of the file itself.
        const icaltimetype begins = icalcomponent_get_dtstart(event);
        read.StartUtc = FromIcal(icaltime_convert_to_zone(begins, icaltimezone_get_utc_timezone()));
        // setTimeZone relabels the value and keeps its digits. They are UTC already after the
        // conversion above, so toTimeZone would shift them a second time.
        read.StartUtc.setTimeZone(QTimeZone::utc());
        read.Summary = QString::fromUtf8(icalcomponent_get_summary(event));
        if (icalproperty *resources = icalcomponent_get_first_property(event, ICAL_RESOURCES_PROPERTY))
            read.Specialist = QString::fromUtf8(icalproperty_get_resources(resources));
        if (icalproperty *description = icalcomponent_get_first_property(event, ICAL_DESCRIPTION_PROPERTY))
            read.Description = QString::fromUtf8(icalproperty_get_description(description));
        events << read;
    }
    // Frees the whole component tree. The events outlive it because fromUtf8 copied each string.
    icalcomponent_free(calendar);
    return events;
}

// A file that cannot be opened reads as empty, so it shows up in the caller as missing events, not
// as an error of its own.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// initTestCase runs first and leaves a demo salon and a date window for the tests. The comparing
// tests then reach the same appointments by two separate routes: the exported text parsed by
// libical, and the tables read by the SQL in Stored. A mistake in the exporter's own query
// therefore shows as well.
class TestCalendarExport : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString salon;
    // Both ends belong to the window: seven days back to seven days ahead, 15 calendar days. It is
    // fixed once, so a run that passes midnight keeps the same days.
    QDate from;
    QDate to;

    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }

    // The appointments as stored, the way the file must show them.
    QList<TReadEvent> Stored(qint64 specialist)
    {
        TDatabaseFile file(salon, TDatabaseFile::TMode::ReadOnly);
        QSqlQuery query(file.Db());
        // A specialist of 0 switches the last condition off and selects everybody. The order by
        // date and id matters, as the tests match events to rows by index. The inner joins drop an
        // appointment that lacks its client, treatment or employee.
        query.prepare(QStringLiteral(
            "SELECT a.id, a.date, a.duration, t.description_short, c.firstname, c.prefix, c.lastname, "
            "e.firstname, e.prefix, e.lastname "
            "FROM appointment a JOIN person c ON c.id = a.client_id JOIN treatment t ON t.id = a.treatment_id "
            "JOIN person e ON e.id = a.employee_id WHERE a.date >= ? AND a.date < ? AND (? = 0 OR a.employee_id = ?) "
            "ORDER BY a.date, a.id"));
        query.addBindValue(from.toString(Qt::ISODate));
        // Dates are compared as text that includes a time, so the bound is the day after. With to
        // = 2024-05-10, "2024-05-10T16:30" sorts below "2024-05-11" and is kept, but it would sort
        // above "2024-05-10" and be lost with a plain <= to.
        query.addBindValue(to.addDays(1).toString(Qt::ISODate));
        query.addBindValue(specialist);
        query.addBindValue(specialist);
        query.exec();
        QList<TReadEvent> events;
        while (query.next()) {
            TReadEvent event;
            event.Uid = QStringLiteral("appointment-%1@veltrano").arg(query.value(0).toLongLong());
            event.Start = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
            // The duration is in minutes: 45 becomes 2700 seconds.
            event.End = event.Start.addSecs(query.value(2).toInt() * 60);
            // Joins three neighbouring columns: first name, prefix, last name. An empty prefix
            // leaves two blanks in a row, which simplified() reduces to one, so "Anna", "", "Bos"
            // gives "Anna Bos".
            const auto name = [&query](int column) {
                return QStringList{query.value(column).toString(), query.value(column + 1).toString(),
                                   query.value(column + 2).toString()}
                    .join(QLatin1Char(' '))
                    .simplified();
            };
            event.Summary = query.value(3).toString() + QStringLiteral(" - ") + name(4);
            event.Specialist = name(7);
            events << event;
        }
        return events;
    }

private slots:
    void initTestCase()
    {
        salon = PathOf(QStringLiteral("salon.db"));
        QVERIFY(CreateDatabase(salon, nullptr));
        QVERIFY(FillDemoData(salon, nullptr));
        from = QDate::currentDate().addDays(-7);
        to = QDate::currentDate().addDays(7);
        TDatabaseFile file(salon);
        QSqlQuery query(file.Db());
        // min(id) marks a single appointment, which is why notesOnlyWhenAsked can expect exactly
        // one note. That holds as long as this appointment also falls before the end of the
        // window.
        QVERIFY(query.exec(QStringLiteral("UPDATE appointment SET note = 'Allergic to latex' WHERE id = "
                                          "(SELECT min(id) FROM appointment WHERE date >= '%1')")
                               .arg(from.toString(Qt::ISODate))));
    }

    // libical reads the file back into the same appointments: start, end,
    // summary and specialist, in the salon's zone with its VTIMEZONE.
    void parsesBackIntoTheSameAppointments()
    {
        QList<TCalendarAppointment> appointments;
        QString error;
        {
            TDatabaseFile file(salon, TDatabaseFile::TMode::ReadOnly);
            QVERIFY(ReadCalendarAppointments(file.Db(), from, to, 0, &appointments, &error));
        }
        // The zone is passed by name, so the result does not hang on the time zone of the machine
        // that runs the test.
        const QByteArray text = WriteCalendar(appointments, false, "Europe/Amsterdam");
        QStringList zones;
        const QList<TReadEvent> events = ParseWithLibical(text, &zones);
        const QList<TReadEvent> stored = Stored(0);
        // Two empty lists would compare equal and prove nothing, so a fair number of appointments
        // is required first.
        QVERIFY(stored.size() > 20);
        QCOMPARE(events.size(), stored.size());
        QCOMPARE(zones.size(), 1);
        // Only the end is checked, which lets the TZID carry a prefix before the zone name. The
        // events must then repeat the full TZID.
        QVERIFY2(zones.first().endsWith(QLatin1String("Europe/Amsterdam")), qPrintable(zones.first()));
        const QTimeZone amsterdam("Europe/Amsterdam");
        for (qsizetype i = 0; i < events.size(); ++i) {
            QCOMPARE(events[i].Uid, stored[i].Uid);
            QCOMPARE(events[i].Tzid, zones.first());
            QCOMPARE(events[i].Start, stored[i].Start);
            QCOMPARE(events[i].End, stored[i].End);
            // Works out the moment with Qt's own zone rules and sets it against the one from the
            // file's VTIMEZONE. For 10:00 in Amsterdam that is 08:00 UTC in summer and 09:00 in
            // winter, so a wrong offset shows even when the clock digits agree.
            QCOMPARE(events[i].StartUtc, QDateTime(stored[i].Start.date(), stored[i].Start.time(), amsterdam).toUTC());
            QCOMPARE(events[i].Summary, stored[i].Summary);
            QCOMPARE(events[i].Specialist, stored[i].Specialist);
            QCOMPARE(events[i].Description, QString());
        }
        // Searches the raw text, because the note could also end up in a property that
        // ParseWithLibical does not read.
        QVERIFY(!text.contains("latex"));
    }

    void notesOnlyWhenAsked()
    {
        QList<TCalendarAppointment> appointments;
        QString error;
        {
            TDatabaseFile file(salon, TDatabaseFile::TMode::ReadOnly);
            QVERIFY(ReadCalendarAppointments(file.Db(), from, to, 0, &appointments, &error));
        }
        QStringList zones;
        const QList<TReadEvent> events = ParseWithLibical(WriteCalendar(appointments, true, "Europe/Amsterdam"), &zones);
        int withNote = 0;
        for (const TReadEvent &event : events)
            withNote += event.Description == QLatin1String("Allergic to latex") ? 1 : 0;
        QCOMPARE(withNote, 1);
    }

    // Per specialist through the tool: each file holds that specialist's
    // appointments only; a file written again unchanged is left alone.
    void oneFilePerSpecialist()
    {
        const QString folder = PathOf(QStringLiteral("calendars"));
        QDir().mkpath(folder);
        const QStringList arguments{"export", "calendars", salon, folder, "--from", from.toString(Qt::ISODate),
                                    "--to", to.toString(Qt::ISODate)};
        TToolRun run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), arguments);
        QCOMPARE(run.ExitCode, 0);
        QList<TSpecialistCalendar> calendars;
        QString error;
        {
            TDatabaseFile file(salon, TDatabaseFile::TMode::ReadOnly);
            QVERIFY(ReadSpecialistCalendars(file.Db(), &calendars, &error));
        }
        QVERIFY(calendars.size() >= 3);
        // Catches stray files, and also two specialists given the same file name, which would
        // leave fewer files than calendars.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.ics")}).size(), calendars.size());
        for (const TSpecialistCalendar &calendar : calendars) {
            const QString path = QDir(folder).filePath(calendar.FileName);
            QStringList zones;
            const QList<TReadEvent> events = ParseWithLibical(Contents(path), &zones);
            const QList<TReadEvent> stored = Stored(calendar.SpecialistId);
            QCOMPARE(events.size(), stored.size());
            for (qsizetype i = 0; i < events.size(); ++i) {
                QCOMPARE(events[i].Uid, stored[i].Uid);
                QCOMPARE(events[i].Specialist, calendar.Name);
            }
            // The files name clients, so neither the group nor others may read them. Mode 0600
            // passes; 0640 fails on ReadGroup.
            QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        }
        const QString first = QDir(folder).filePath(calendars.first().FileName);
        const QDateTime written = QFileInfo(first).lastModified();
        // Gives the clock time to move on. Without the pause a rewritten file could get the same
        // modification time and pass for untouched.
        QTest::qSleep(20);
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), arguments);
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(QFileInfo(first).lastModified(), written);

        // The window is reversed here, with --from later than --to. The tool must refuse it and
        // leave no file behind.
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {"export", "calendar", salon, PathOf("x.ics"), "--from",
                                                             to.toString(Qt::ISODate), "--to", from.toString(Qt::ISODate)});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(PathOf("x.ics")));
    }
};

QTEST_GUILESS_MAIN(TestCalendarExport)
#include "test_calendarexport.moc"
