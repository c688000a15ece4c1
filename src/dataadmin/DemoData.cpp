// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DemoData.h"

#include "base/DatabaseAddress.h"
#include "dataadmin/DatabaseFile.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace
{
// Fills a salon database that already has its tables with invented treatments, people and
// appointments, either as a small salon around today or as a large one around a given date.
// FillInOneTransaction opens the database, starts a transaction and hands a TSalonWriter to one of
// the two fill functions, which stop at the first failed insert; the rows are then committed
// together or rolled back together. The writer holds the random generator, the reused insert
// statements and the first error. Treatments, specialists and clients go in before the
// appointments, which need their ids. The generator starts from this fixed seed, so its draws
// repeat from run to run, though the small salon's dates move with today.
constexpr quint32 DemoSeed = 20261215;
// Whole hours on the 24-hour clock. FillSmallSalon also writes 9 and 18 as DAY_START and DAY_END,
// so change them there too.
constexpr int OpeningHour = 9;
constexpr int ClosingHour = 18;

// The texts are UTF-8. Duration is in minutes and must fit between OpeningHour and ClosingHour,
// since FillBusy moves an appointment that runs too late back to opening time without testing it
// again.
struct TTreatment
{
    const char *Name;
    const char *Description;
    double Price;
    int Duration;
};

// The position in this list matters: AddTreatments returns ids in the same order, and one random
// index picks both the treatment here and its id.
const QList<TTreatment> Treatments = {
    {"Ladies' cut", "Wash, cut and finish", 42.50, 45},
    {"Gentlemen's cut", "Wash and cut", 27.50, 30},
    {"Children's cut", "Up to twelve years", 18.00, 20},
    {"Cut and blow-dry", "Wash, cut and blow-dry", 52.00, 60},
    {"Blow-dry", "Wash and blow-dry", 29.00, 30},
    {"Colour, full", "Full head colour, toner included", 74.00, 90},
    {"Highlights", "Foil highlights, half head", 86.00, 90},
    {"Balayage", "Hand-painted lightening", 119.00, 120},
    {"Beard trim", "Trim and line-up", 16.50, 15},
    {"Perm", "Perm with cut", 95.00, 120},
    {"Keratin treatment", "Smoothing treatment", 145.00, 150},
    {"Updo", "Occasion styling", 58.00, 60},
};

const QStringList FirstNames = {
    "Anna", "Bram", "Charlotte", "Daan", "Emma", "Finn", "Grace", "Hugo", "Isa", "Jesse", "Julia", "Lars",
    "Lieke", "Luuk", "Maud", "Noah", "Olivia", "Pieter", "Roos", "Sem", "Sophie", "Thijs", "Tess", "Oliver",
    "Amelia", "Harry", "Jack", "Evelyn", "George", "Margaret", "William", "Fleur", "Ruben", "Yara"};
// A name that should carry a prefix must also stand in PrefixedNames, spelled the same, because
// AddRandomClient looks it up there.
const QStringList LastNames = {
    "Jansen", "Bakker", "Visser", "Smit", "Meijer", "Mulder", "Bos", "Vos", "Peters", "Hendriks", "Dekker",
    "Brouwer", "Kok", "Willems", "Smith", "Taylor", "Brown", "Wilson", "Evans", "Walker", "Wright", "Hughes",
    "Berg", "Dijk", "Vries", "Boer", "Leeuwen", "Wit"};
// Dutch family names that take a prefix.
const QStringList PrefixedNames = {"Berg", "Dijk", "Vries", "Boer", "Leeuwen", "Wit"};
// Runs parallel to PrefixedNames: "Berg" at 0 gets "van den", "Vries" at 2 gets "de". Both lists
// must keep the same length, or the lookup would read past the end of this one.
const QStringList Prefixes = {"van den", "van", "de", "de", "van", "de"};
const QStringList Cities = {"Utrecht", "Amersfoort", "Zeist", "Houten", "Nieuwegein", "Bilthoven", "De Bilt"};
const QStringList Streets = {"Kerkstraat", "Dorpsstraat", "Stationsweg", "Molenweg", "Julianalaan",
                             "Lindenlaan", "Wilhelminapark", "Oranjestraat"};
const QStringList Notes = {"Prefers an appointment early in the day.", "Sensitive scalp.",
                           "Allergic to PPD: patch test first.", "Likes a coffee, black.",
                           "Comes with her daughter on Saturdays."};

struct TSpecialist
{
    const char *First;
    const char *Prefix;
    const char *Last;
    const char *Title;
    // Stored by FillSmallSalon in EmployeeInfo; FillBusy stores its loop index instead.
    int Category;
};

const QList<TSpecialist> DemoSpecialists = {
    {"Lotte", "", "Visser", "Ms.", 1},
    {"Mark", "", "Jansen", "Mr.", 5},
    {"Emma", "", "Clarke", "Ms.", 4},
    {"Daan", "van den", "Berg", "Mr.", 7},
};

// Title and details. The position decides a task's dates and whether it is done, so reordering the
// list changes which tasks are finished.
const QList<std::pair<const char *, const char *>> DemoTasks = {
    {"Order colour tubes", "Blond 9.1 and 10.0 are nearly out."},
    {"Call the supplier about the dryer", "Chair 3 dryer rattles."},
    {"Renew the window poster", "Spring offer: 10% on balayage."},
    {"Clean the wash basins", ""},
    {"Plan the summer holidays", "Ask everyone for their weeks."},
    {"Pay the rent", ""},
};

// Writes rows with prepared statements on one open database.
class TSalonWriter
{
public:
    // The tables must exist already, as both inserts are prepared here, once for the many rows
    // that follow. The writer keeps a reference to db, which has to outlive it.
    TSalonWriter(QSqlDatabase &db, quint32 seed)
        : m_random(seed), m_person(db), m_appointment(db), m_db(db)
    {
        m_person.prepare(QStringLiteral(
            "INSERT INTO person (persontype_id, lastname, firstname, initials, prefix, title, birthday, "
            "tel_private, mobile, email, address, city, zip, country, note, time_stamp, ResourceID) "
            "VALUES (:type, :last, :first, :initials, :prefix, :title, :birthday, :tel, :mobile, :email, "
            ":address, :city, :zip, :country, :note, :stamp, 1)"));
        m_appointment.prepare(QStringLiteral(
            "INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, price, note, "
            "time_stamp, ResourceId) VALUES (:date, :client, :employee, :treatment, :duration, :price, :note, "
            ":stamp, 1)"));
    }

    QString Error() const { return m_error; }
    bool OnSQLite() const { return EngineOf(m_db) == TEngine::SQLite; }
    // A number from 0 to n - 1; n must be above zero. Each draw advances the one shared generator,
    // so adding, dropping or moving a draw changes the data generated after it.
    int Below(int n) { return int(m_random.bounded(n)); }
    // Chance(60) is true for the draws 0 to 59 out of 0 to 99.
    bool Chance(int percent) { return Below(100) < percent; }

    // For statements run seldom enough not to keep prepared. The values fill the "?" marks in
    // order.
    bool Run(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return Check(query.exec(), query);
    }

    // Returns the new row's id, or -1 when the insert failed, with the reason kept in Error(). The
    // statement is reused, so each placeholder is bound on each call; a value left out would carry
    // over from the previous person. An empty QVariant stores NULL.
    qint64 AddPerson(int type, const QString &first, const QString &prefix, const QString &last, const QString &title,
                     const QDateTime &created)
    {
        const QString city = Cities[Below(Cities.size())];
        const QString mail = QStringLiteral("%1.%2@example.nl").arg(first.toLower(), QString(last).remove(' ').toLower());
        m_person.bindValue(QStringLiteral(":type"), type);
        m_person.bindValue(QStringLiteral(":last"), last);
        m_person.bindValue(QStringLiteral(":first"), first);
        m_person.bindValue(QStringLiteral(":initials"), first.left(1) + QLatin1Char('.'));
        m_person.bindValue(QStringLiteral(":prefix"), prefix);
        m_person.bindValue(QStringLiteral(":title"), title);
        // Years run from 1950 to 2004. The day stops at 28 so that the date is valid in each
        // month, February included.
        m_person.bindValue(QStringLiteral(":birthday"),
                           Chance(60) ? QVariant(QDateTime(QDate(1950 + Below(55), 1 + Below(12), 1 + Below(28)), QTime(0, 0)))
                                      : QVariant());
        // The offset keeps the number at seven digits, 2000000 to 9999998; the mobile number below
        // stays at eight in the same way.
        m_person.bindValue(QStringLiteral(":tel"),
                           Chance(50) ? QVariant(QStringLiteral("030-%1").arg(2000000 + Below(7999999))) : QVariant());
        m_person.bindValue(QStringLiteral(":mobile"), QStringLiteral("06-%1").arg(10000000 + Below(89999999)));
        m_person.bindValue(QStringLiteral(":email"), Chance(70) ? QVariant(mail) : QVariant());
        m_person.bindValue(QStringLiteral(":address"),
                           QStringLiteral("%1 %2").arg(Streets[Below(Streets.size())]).arg(1 + Below(180)));
        m_person.bindValue(QStringLiteral(":city"), city);
        // Gives 3510 to 3598 followed by two capital letters.
        m_person.bindValue(QStringLiteral(":zip"),
                           QStringLiteral("35%1 %2%3").arg(10 + Below(89)).arg(QChar('A' + Below(26))).arg(QChar('A' + Below(26))));
        m_person.bindValue(QStringLiteral(":country"), QStringLiteral("Nederland"));
        m_person.bindValue(QStringLiteral(":note"), Chance(15) ? QVariant(Notes[Below(Notes.size())]) : QVariant());
        m_person.bindValue(QStringLiteral(":stamp"), created);
        return Check(m_person.exec(), m_person) ? m_person.lastInsertId().toLongLong() : -1;
    }

    // Clients are stored as person type 2, specialists as type 1.
    qint64 AddRandomClient(const QDateTime &created)
    {
        const QString last = LastNames[Below(LastNames.size())];
        // -1 for a name without a prefix; otherwise the index of its prefix in Prefixes.
        const qsizetype prefixed = PrefixedNames.indexOf(last);
        const QString prefix = prefixed >= 0 ? Prefixes[prefixed] : QString();
        static const QStringList titles = {"Mr.", "Ms.", "Mrs.", ""};
        return AddPerson(2, FirstNames[Below(FirstNames.size())], prefix, last, titles[Below(titles.size())], created);
    }

    // start and created: QDateTime, or text in the stored form.
    bool AddAppointment(const QVariant &start, qint64 client, qint64 employee, qint64 treatment, int duration,
                        double price, const QVariant &note, const QVariant &created)
    {
        m_appointment.bindValue(QStringLiteral(":date"), start);
        m_appointment.bindValue(QStringLiteral(":client"), client);
        m_appointment.bindValue(QStringLiteral(":employee"), employee);
        m_appointment.bindValue(QStringLiteral(":treatment"), treatment);
        m_appointment.bindValue(QStringLiteral(":duration"), duration);
        m_appointment.bindValue(QStringLiteral(":price"), price);
        m_appointment.bindValue(QStringLiteral(":note"), note);
        m_appointment.bindValue(QStringLiteral(":stamp"), created);
        return Check(m_appointment.exec(), m_appointment);
    }

    // Treatments from the list above; returns their ids in list order.
    QList<qint64> AddTreatments(const QDateTime &created)
    {
        // Stays in step with Treatments: ids[3] belongs to Treatments[3].
        QList<qint64> ids;
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("INSERT INTO treatment (description_short, description_long, price, duration, "
                                     "time_stamp) VALUES (?, ?, ?, ?, ?)"));
        for (const TTreatment &treatment : Treatments) {
            // After exec() the next addBindValue starts at the first "?" again, so the five calls
            // must keep the order of the columns.
            query.addBindValue(QString::fromUtf8(treatment.Name));
            query.addBindValue(QString::fromUtf8(treatment.Description));
            query.addBindValue(treatment.Price);
            query.addBindValue(treatment.Duration);
            query.addBindValue(created);
            // An empty list is the sign of failure the callers test for; rows already inserted go
            // with the rollback.
            if (!Check(query.exec(), query))
                return {};
            ids << query.lastInsertId().toLongLong();
        }
        return ids;
    }

private:
    // Passes ok through, so callers can return or test it directly.
    bool Check(bool ok, const QSqlQuery &query)
    {
        // Only the first error is kept. On PostgreSQL, statements after a failed one merely report
        // that the transaction is aborted, which would hide the cause.
        if (!ok && m_error.isEmpty())
            m_error = query.lastError().text();
        return ok;
    }

    QRandomGenerator m_random;
    QSqlQuery m_person;
    QSqlQuery m_appointment;
    QSqlDatabase &m_db;
    QString m_error;
};

// The salon is closed on Sundays.
bool IsOpen(const QDate &day)
{
    return day.dayOfWeek() != Qt::Sunday;
}

// When an appointment was booked, but never later than now. An appointment 21 days ahead booked 5
// days before would carry a date 16 days in the future, so it gets the present moment instead.
QDateTime Created(const QDateTime &start, int daysBefore)
{
    return qMin(start.addDays(-daysBefore), QDateTime::currentDateTime());
}

// Returns false at the first failed insert and leaves the rollback to FillInOneTransaction.
bool FillSmallSalon(TSalonWriter &writer)
{
    const QDate today = QDate::currentDate();
    const QDateTime opened(today.addYears(-2), QTime(OpeningHour, 0));
    const QList<qint64> treatments = writer.AddTreatments(opened);
    if (treatments.isEmpty())
        return false;

    QList<qint64> specialists;
    for (const TSpecialist &s : DemoSpecialists) {
        const qint64 id = writer.AddPerson(1, s.First, s.Prefix, s.Last, s.Title, opened);
        if (id < 0 || !writer.Run(QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, ?)"),
                                  {id, s.Category}))
            return false;
        specialists << id;
    }

    QList<qint64> clients;
    for (int i = 0; i < 40; ++i) {
        // At most 599 days after an opening two years ago, so at least 131 days back. The earliest
        // booking is 41 days back (21 days of calendar and up to 20 ahead), so no client is newer
        // than their appointments.
        const qint64 id = writer.AddRandomClient(opened.addDays(writer.Below(600)));
        if (id < 0)
            return false;
        clients << id;
        if (writer.Chance(80)
            && !writer.Run(QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (?, ?)"),
                           {id, writer.Below(30)}))
            return false;
    }

    // Three weeks either side of today, both ends included.
    for (QDate day = today.addDays(-21); day <= today.addDays(21); day = day.addDays(1)) {
        if (!IsOpen(day))
            continue;
        for (const qint64 specialist : specialists) {
            // Each specialist works through the day with short gaps; now and
            // then an appointment is squeezed in over the previous one.
            QDateTime next(day, QTime(OpeningHour, 0).addSecs(15 * 60 * writer.Below(3)));
            const QDateTime closing(day, QTime(ClosingHour, 0));
            // The day ends at the first drawn treatment that would run past closing, not when the
            // day is full: at 16:30 a 150-minute treatment stops the loop though a shorter one
            // would fit. Ending exactly at 18:00 is allowed.
            while (true) {
                const int pick = writer.Below(treatments.size());
                const TTreatment &treatment = Treatments[pick];
                if (next.addSecs(treatment.Duration * 60) > closing)
                    break;
                const QVariant note = writer.Chance(8) ? QVariant(Notes[writer.Below(Notes.size())]) : QVariant();
                if (!writer.AddAppointment(next, clients[writer.Below(clients.size())], specialist, treatments[pick],
                                           treatment.Duration, treatment.Price, note,
                                           Created(next, 1 + writer.Below(20))))
                    return false;
                const bool overlap = writer.Chance(4);
                // After a 45-minute cut at 10:00 the next starts at 10:22 when squeezed in,
                // otherwise between 10:45 and 11:30. Even the shortest treatment, halved to 7
                // minutes, moves the time on, so the loop ends.
                next = next.addSecs(60 * (overlap ? treatment.Duration / 2 : treatment.Duration + 15 * writer.Below(4)));
            }
        }
    }

    for (int i = 0; i < DemoTasks.size(); ++i) {
        const QDateTime created(today.addDays(-10 + i), QTime(OpeningHour, 30));
        // Tasks 2 and 5 are done, completed two days after creation, which is still in the past:
        // task 5 was created 5 days ago and completed 3 days ago.
        const bool done = i % 3 == 2;
        // Due dates run from 4 days ago to 11 days ahead in steps of three, so tasks 0 and 1 are
        // open and overdue.
        if (!writer.Run(QStringLiteral("INSERT INTO Tasks (ResourceID, Complete, Description, Details, CreatedOn, "
                                       "CompletedOn, DueDate, Category, Priority) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {done ? 1 : 0, QString::fromUtf8(DemoTasks[i].first), QString::fromUtf8(DemoTasks[i].second),
                         created, done ? QVariant(created.addDays(2)) : QVariant(),
                         QDateTime(today.addDays(i * 3 - 4), QTime(ClosingHour, 0)), i % 4, i % 3}))
            return false;
    }

    const QList<std::pair<const char *, const char *>> settings = {
        {"TRADENAME", "Kapsalon De Gouden Schaar"}, {"DAY_START", "9"}, {"DAY_END", "18"}, {"AUTO_BONUS", "1"}};
    for (const auto &[key, value] : settings)
        if (!writer.Run(QStringLiteral("INSERT INTO Settings (Setting, Value) VALUES (?, ?)"),
                        {QString::fromUtf8(key), QString::fromUtf8(value)}))
            return false;
    return true;
}

// The stored text of a local date-time, written directly: converting
// hundreds of thousands of QDateTimes through the time zone costs seconds.
QString StoredDateTime(const QDate &day, int minutes)
{
    // Minutes count from midnight and must stay below 1440: 585 gives "T09:45:00.000" after the
    // date. The padding keeps the text at a fixed width.
    return QStringLiteral("%1T%2:%3:00.000")
        .arg(day.toString(Qt::ISODate))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Dates depend on around alone, not on today. Writes the given number of appointments, unless the
// period holds no open day.
bool FillBusy(TSalonWriter &writer, const QDate &around, int appointments, int years)
{
    // A negative size counts KiB, so this lets the connection cache 64 MiB of pages during the
    // large fill.
    if (writer.OnSQLite() && !writer.Run(QStringLiteral("PRAGMA cache_size = -65536")))
        return false;
    // Whole years, rounded towards zero: 10 years start 5 before around, 5 years start 2 before
    // and end 3 after.
    const QDate first = around.addYears(-years / 2);
    const QDate last = first.addYears(years);
    // Bookings below are made at 10:00, at most 30 days ahead, so treatments, specialists and
    // clients, created at 9:00 on this day, are older than the earliest one.
    const QDateTime opened(first.addDays(-30), QTime(OpeningHour, 0));
    const QList<qint64> treatments = writer.AddTreatments(opened);
    if (treatments.isEmpty())
        return false;
    QList<qint64> specialists;
    for (int i = 0; i < 8; ++i) {
        const TSpecialist &s = DemoSpecialists[i % DemoSpecialists.size()];
        // The four demo specialists are used twice, told apart by a number: Visser1 for i = 0,
        // Visser2 for i = 4. The divisor 4 is the length of DemoSpecialists.
        const qint64 id = writer.AddPerson(1, s.First, s.Prefix, QString::fromUtf8(s.Last) + QString::number(i / 4 + 1),
                                           s.Title, opened);
        if (id < 0 || !writer.Run(QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (?, ?)"),
                                  {id, i}))
            return false;
        specialists << id;
    }
    QList<qint64> clients;
    // Ten years of a busy salon leave a card file this large.
    for (int i = 0; i < 20000; ++i) {
        const qint64 id = writer.AddRandomClient(opened);
        if (id < 0)
            return false;
        clients << id;
    }

    int openDays = 0;
    for (QDate day = first; day <= last; day = day.addDays(1))
        openDays += IsOpen(day) ? 1 : 0;
    // Rounded up so that the total is reached in time: 100000 appointments over 3130 open days
    // give 32 a day, and the last 5 open days stay empty. qMax avoids dividing by zero when the
    // period has no open day.
    const int perDay = (appointments + openDays - 1) / qMax(openDays, 1);
    int written = 0;
    for (QDate day = first; day <= last && written < appointments; day = day.addDays(1)) {
        if (!IsOpen(day))
            continue;
        // Minutes after midnight at which each specialist is free again.
        QList<int> next(specialists.size(), OpeningHour * 60);
        for (int i = 0; i < perDay && written < appointments; ++i, ++written) {
            // Appointments go round the specialists in turn, so with 32 a day each gets four.
            const int who = i % specialists.size();
            const int pick = writer.Below(treatments.size());
            const TTreatment &treatment = Treatments[pick];
            // A specialist whose day is full starts again at opening time, over earlier
            // appointments: at 17:00 a 90-minute treatment goes to 9:00. The requested number
            // counts for more than a calendar without overlaps.
            if (next[who] + treatment.Duration > ClosingHour * 60)
                next[who] = OpeningHour * 60;
            if (!writer.AddAppointment(StoredDateTime(day, next[who]), clients[writer.Below(clients.size())],
                                       specialists[who], treatments[pick], treatment.Duration, treatment.Price,
                                       QVariant(), StoredDateTime(day.addDays(-1 - writer.Below(30)), 10 * 60)))
                return false;
            next[who] += treatment.Duration;
        }
    }
    return true;
}

// Opens the database at path, runs fill on a writer and commits. False means that opening,
// starting, filling or committing failed.
template <typename Fill>
bool FillInOneTransaction(const QString &path, QString *error, Fill fill)
{
    TDatabaseFile file(path);
    QString failure;
    if (!file.IsOpen()) {
        failure = file.Error();
    } else if (!file.Db().transaction()) {
        failure = file.Db().lastError().text();
    } else {
        // Declared after file, so the writer and its prepared statements are gone before the
        // connection they use.
        TSalonWriter writer(file.Db(), DemoSeed);
        // The commit is tried only when fill succeeded.
        if (fill(writer) && file.Db().commit())
            return true;
        // Without a writer error it was the commit that failed, so the connection has the reason.
        // It is read before the rollback, which may set an error of its own.
        failure = writer.Error().isEmpty() ? file.Db().lastError().text() : writer.Error();
        file.Db().rollback();
    }
    if (error)
        *error = QStringLiteral("%1 cannot be filled: %2").arg(path, failure);
    return false;
}
} // namespace

bool FillDemoData(const QString &path, QString *error)
{
    return FillInOneTransaction(path, error, [](TSalonWriter &writer) { return FillSmallSalon(writer); });
}

// The lambda may capture by reference because it runs before this function returns.
bool FillBusySalon(const QString &path, QString *error, const QDate &around, int appointments, int years)
{
    return FillInOneTransaction(path, error, [&](TSalonWriter &writer) {
        return FillBusy(writer, around, appointments, years);
    });
}
