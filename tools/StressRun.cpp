// SPDX-License-Identifier: GPL-3.0-or-later
#include "StressCommand.h"
#include "StressModel.h"
#include "ToolOutput.h"
#include "ToolSalon.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>

namespace
{
// Makes random changes to clients, appointments and card points of a salon for a given number of
// seconds, and logs them so the database can be compared with the log later. RunStress opens the
// log, the console answers and the salon, calls Start once and then Step until the time is up. A
// change goes through the same path: Announce numbers it, the log gets it, the data module tries
// it, and Settle logs the outcome. The model takes in stored changes alone, and later steps pick
// their clients and appointments from it, so it must keep pace with the database.
const QString DateForm = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Holds references to the data module, console and log, which must outlive it. A false from a
// change method means the log failed; a change the database refuses is counted and the run goes
// on.
class TStressRun
{
public:
    // The tag comes from the system generator and not from seed, so a second run with the same
    // seed still has a tag of its own and does not mix its rows with those of the first.
    TStressRun(TDataModule1 &data, TConsoleUiServices &ui, TStressLog &log, quint32 seed)
        : m_data(data), m_ui(ui), m_log(log), m_random(seed),
          m_model(QString::number(QRandomGenerator::system()->generate64(), 36))
    {
    }

    bool Start(quint32 seed);
    // One change, announced and settled in the log; false when the log
    // cannot be written.
    bool Step();
    int Stored() const { return m_stored; }
    int Refused() const { return m_refused; }

private:
    TStressLine Announce(const QString &op);
    bool Settle(const TStressLine &change, bool stored, const QVariant &id = {});
    bool AddClient();
    bool Book();
    bool Move();
    bool Change();
    bool DeleteAppointment();
    bool ChangePoints();
    bool DropClient();
    // keys must not be empty, as there would be nothing to pick; Step sees to that. The keys are
    // change numbers, not database ids.
    qint64 AnyKey(const QList<qint64> &keys) { return keys.at(m_random.bounded(int(keys.size()))); }
    QString AnyOf(const QVariantList &ids);
    QString AnyDate();

    TDataModule1 &m_data;
    TConsoleUiServices &m_ui;
    TStressLog &m_log;
    QRandomGenerator m_random;
    TStressModel m_model;
    QVariantList m_employees;
    QVariantList m_treatments;
    // Number of the last announced change. It is raised before use, so the first change is 1 and 0
    // stays free to mean "no booking". Refused changes use up a number too, so the model's keys
    // can have gaps.
    qint64 m_next = 0;
    int m_stored = 0;
    int m_refused = 0;
};

QVariantList Ids(const TDataSet &dataSet, const QString &field)
{
    QVariantList ids;
    for (int row = 0; row < dataSet.RecordCount(); ++row)
        ids.append(dataSet.Value(row, dataSet.FieldIndex(field)));
    return ids;
}

// Turns the "none" of AnyOf into a database null; other ids go from log text back to a 64-bit
// number.
QVariant NullIfEmpty(const QString &id)
{
    return id.isEmpty() ? QVariant() : QVariant(id.toLongLong());
}

// Must succeed before the first Step: it loads the ids that AnyOf draws from and opens the
// appointments.
bool TStressRun::Start(quint32 seed)
{
    // The bonus setting must agree with the model, which was built with its default of automatic
    // bonus on, and with the "autobonus" value logged below. Otherwise expected and stored points
    // would drift apart.
    if (!m_data.SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")))
        return false;
    m_employees = Ids(m_data.Hairdressers, QStringLiteral("id"));
    m_treatments = Ids(m_data.Treatments, QStringLiteral("id"));
    TDataSet &appointments = m_data.Appointments;
    // The filter keeps the data set to appointments of this run's clients, found by the last name
    // that carries the tag. Appointments of other clients in the salon stay out of it.
    if (!appointments.SetFilter(QStringLiteral("client_id IN (SELECT id FROM person WHERE lastname = ?)"),
                                {TStressModel::LastName(m_model.Tag())})
        || !appointments.Open() || !m_data.Persons.SetRowSource(QStringLiteral("Clients")))
        return false;
    // The tag and the seed go into the log ahead of the changes, as the tag is what ties rows in
    // the database to this log.
    TStressLine run{.Kind = TStressLine::TKind::Run, .Tag = m_model.Tag()};
    run.Values = {{QStringLiteral("seed"), QString::number(seed)}, {QStringLiteral("autobonus"), QStringLiteral("1")}};
    return m_log.Write(run);
}

// Gives the line its number but does not write it. The caller adds the values and writes it before
// touching the database, so a run cut short in between still shows which change was under way.
TStressLine TStressRun::Announce(const QString &op)
{
    return TStressLine{.Kind = TStressLine::TKind::Try, .Number = ++m_next, .Op = op};
}

// The result tells whether the log line was written, not whether the change was stored.
bool TStressRun::Settle(const TStressLine &change, bool stored, const QVariant &id)
{
    // Messages are taken for stored changes too, so that a remark on one change is not logged as
    // the reason for refusing a later one.
    const QStringList messages = m_ui.TakeMessages();
    TStressLine settled{.Number = change.Number};
    if (stored) {
        settled.Kind = TStressLine::TKind::Ok;
        // AddClient and Book pass the id of their new row; the other changes pass none, and their
        // line has no id. The id must be in the line before Apply, which reads it from there.
        if (id.isValid())
            settled.Values.insert(QStringLiteral("id"), id.toString());
        m_model.Apply(change, settled);
        ++m_stored;
    } else {
        settled.Kind = TStressLine::TKind::Fail;
        settled.Text = messages.isEmpty() ? QStringLiteral("refused without a message") : messages.join(QLatin1Char(' '));
        ++m_refused;
    }
    return m_log.Write(settled);
}

QString TStressRun::AnyOf(const QVariantList &ids)
{
    // Now and then none, as the program allows.
    if (ids.isEmpty() || m_random.bounded(8) == 0)
        return {};
    return ids.at(m_random.bounded(int(ids.size()))).toString();
}

QString TStressRun::AnyDate()
{
    // Day offsets 0 to 364 cover the whole of 2031, hours run from 9 to 17 and minutes in steps of
    // 5 from 0 to 55. Offset 63, hour draw 5 and minute draw 7 give 2031-03-05T14:35:00.000.
    const QDate day = QDate(2031, 1, 1).addDays(m_random.bounded(365));
    return QDateTime(day, QTime(9 + m_random.bounded(9), 5 * m_random.bounded(12))).toString(DateForm);
}

bool TStressRun::AddClient()
{
    TStressLine change = Announce(QStringLiteral("client"));
    if (!m_log.Write(change))
        return false;
    TDataSet &persons = m_data.Persons;
    persons.Append();
    persons.SetValue(QStringLiteral("lastname"), TStressModel::LastName(m_model.Tag()));
    persons.SetValue(QStringLiteral("firstname"), TStressModel::ClientName(change.Number));
    const bool stored = persons.Post();
    // Cancel gives up the row that Post refused, so the next change does not begin with it
    // pending.
    if (!stored)
        persons.Cancel();
    return Settle(change, stored, stored ? persons.Value(QStringLiteral("id")) : QVariant());
}

bool TStressRun::Book()
{
    TStressLine change = Announce(QStringLiteral("book"));
    const qint64 client = AnyKey(m_model.Clients.keys());
    // The log names the client by its key, while the row below needs the database id from the
    // model. Durations run from 5 to 180 minutes in steps of 5, and cents from 0 to 19999.
    change.Values = {
        {QStringLiteral("client"), QString::number(client)},
        {QStringLiteral("date"), AnyDate()},
        {QStringLiteral("duration"), QString::number(5 * (1 + m_random.bounded(36)))},
        {QStringLiteral("cents"), QString::number(m_random.bounded(20000))},
        {QStringLiteral("employee"), AnyOf(m_employees)},
        {QStringLiteral("treatment"), AnyOf(m_treatments)},
    };
    if (!m_log.Write(change))
        return false;
    TDataSet &appointments = m_data.Appointments;
    appointments.Append();
    appointments.SetValue(QStringLiteral("date"), QDateTime::fromString(change.Value(QStringLiteral("date")), DateForm));
    appointments.SetValue(QStringLiteral("client_id"), m_model.Clients[client].Id);
    appointments.SetValue(QStringLiteral("employee_id"), NullIfEmpty(change.Value(QStringLiteral("employee"))));
    appointments.SetValue(QStringLiteral("treatment_id"), NullIfEmpty(change.Value(QStringLiteral("treatment"))));
    appointments.SetValue(QStringLiteral("duration"), change.Integer(QStringLiteral("duration")));
    // Dividing by 100.0 and not 100 keeps the cents: 1234 becomes 12.34, not 12.
    appointments.SetValue(QStringLiteral("price"), change.Integer(QStringLiteral("cents")) / 100.0);
    appointments.SetValue(QStringLiteral("note"), TStressModel::Note(m_model.Tag(), change.Number));
    appointments.SetValue(QStringLiteral("ResourceId"), 1);
    const bool stored = appointments.Post();
    if (!stored)
        appointments.Cancel();
    return Settle(change, stored, stored ? appointments.Value(QStringLiteral("id")) : QVariant());
}

bool TStressRun::Move()
{
    TStressLine change = Announce(QStringLiteral("move"));
    const qint64 booking = AnyKey(m_model.Appointments.keys());
    change.Values = {
        {QStringLiteral("appointment"), QString::number(booking)},
        {QStringLiteral("date"), AnyDate()},
        {QStringLiteral("employee"), AnyOf(m_employees)},
    };
    if (!m_log.Write(change))
        return false;
    TDataSet &appointments = m_data.Appointments;
    // Edit works on the row Locate has found, so the order matters. If either fails, there is no
    // edit to cancel and the change is settled as refused.
    bool stored = appointments.Locate(QStringLiteral("id"), m_model.Appointments[booking].Id) && appointments.Edit();
    if (stored) {
        appointments.SetValue(QStringLiteral("date"), QDateTime::fromString(change.Value(QStringLiteral("date")), DateForm));
        appointments.SetValue(QStringLiteral("employee_id"), NullIfEmpty(change.Value(QStringLiteral("employee"))));
        stored = appointments.Post();
        if (!stored)
            appointments.Cancel();
    }
    return Settle(change, stored);
}

bool TStressRun::Change()
{
    TStressLine change = Announce(QStringLiteral("change"));
    const qint64 booking = AnyKey(m_model.Appointments.keys());
    // m_next is still this change's own number. Booking 12 altered by change 40 gets the note
    // "TAG:12/v40", which keeps the booking number in front and differs from the notes of other
    // changes.
    change.Values = {
        {QStringLiteral("appointment"), QString::number(booking)},
        {QStringLiteral("duration"), QString::number(5 * (1 + m_random.bounded(36)))},
        {QStringLiteral("cents"), QString::number(m_random.bounded(20000))},
        {QStringLiteral("treatment"), AnyOf(m_treatments)},
        {QStringLiteral("note"), TStressModel::Note(m_model.Tag(), booking) + QStringLiteral("/v%1").arg(m_next)},
    };
    if (!m_log.Write(change))
        return false;
    TDataSet &appointments = m_data.Appointments;
    bool stored = appointments.Locate(QStringLiteral("id"), m_model.Appointments[booking].Id) && appointments.Edit();
    if (stored) {
        appointments.SetValue(QStringLiteral("duration"), change.Integer(QStringLiteral("duration")));
        appointments.SetValue(QStringLiteral("price"), change.Integer(QStringLiteral("cents")) / 100.0);
        appointments.SetValue(QStringLiteral("treatment_id"), NullIfEmpty(change.Value(QStringLiteral("treatment"))));
        appointments.SetValue(QStringLiteral("note"), change.Value(QStringLiteral("note")));
        stored = appointments.Post();
        if (!stored)
            appointments.Cancel();
    }
    return Settle(change, stored);
}

bool TStressRun::DeleteAppointment()
{
    TStressLine change = Announce(QStringLiteral("delete"));
    const qint64 booking = AnyKey(m_model.Appointments.keys());
    change.Values = {{QStringLiteral("appointment"), QString::number(booking)}};
    if (!m_log.Write(change))
        return false;
    TDataSet &appointments = m_data.Appointments;
    // Delete runs only after Locate has found the row; otherwise it could hit whichever row was
    // current.
    const bool stored = appointments.Locate(QStringLiteral("id"), m_model.Appointments[booking].Id) && appointments.Delete();
    return Settle(change, stored);
}

bool TStressRun::ChangePoints()
{
    TStressLine change = Announce(QStringLiteral("points"));
    const qint64 client = AnyKey(m_model.Clients.keys());
    // The name of the logged value, "set" or "add", tells the model whether amount replaces the
    // points or is added to them. The upper bound is exclusive, so amount is 1 to 19.
    const bool set = m_random.bounded(2) == 0;
    const int amount = m_random.bounded(1, 20);
    change.Values = {{QStringLiteral("client"), QString::number(client)},
                     {set ? QStringLiteral("set") : QStringLiteral("add"), QString::number(amount)}};
    if (!m_log.Write(change))
        return false;
    const qint64 id = m_model.Clients[client].Id;
    const bool stored = set ? m_data.SetCardPoints(int(id), amount) : m_data.AddCardPoints(int(id), amount);
    return Settle(change, stored);
}

bool TStressRun::DropClient()
{
    TStressLine change = Announce(QStringLiteral("dropclient"));
    const qint64 client = AnyKey(m_model.Clients.keys());
    change.Values = {{QStringLiteral("client"), QString::number(client)}};
    if (!m_log.Write(change))
        return false;
    TDataSet &persons = m_data.Persons;
    const bool stored = persons.Locate(QStringLiteral("id"), m_model.Clients[client].Id) && persons.Delete();
    return Settle(change, stored);
}

bool TStressRun::Step()
{
    const int clients = int(m_model.Clients.size());
    // Clients are added until the model holds three, and again when a drop leaves two. This also
    // guarantees AnyKey a client to pick.
    if (clients < 3)
        return AddClient();
    const bool booked = !m_model.Appointments.isEmpty();
    const int roll = m_random.bounded(100);
    // Out of 100 rolls, 35 book, 20 move, 15 change, 18 delete, 6 alter points, 3 add a client and
    // 3 drop one. Without an appointment every roll books, since the next branches need one to
    // pick.
    if (roll < 35 || !booked)
        return Book();
    if (roll < 55)
        return Move();
    if (roll < 70)
        return Change();
    if (roll < 88)
        return DeleteAppointment();
    if (roll < 94)
        return ChangePoints();
    if (roll < 97)
        return AddClient();
    return DropClient();
}
} // namespace

int RunStress(const QString &path, int seconds, quint32 seed, const QString &logPath)
{
    TStressLog log(logPath);
    if (!log.IsOpen())
        return Fail(ExitFailed, QStringLiteral("the log %1 cannot be written: %2").arg(logPath, log.Error()));
    // Questions (deleting a client with appointments) are answered yes.
    TConsoleUiServices console(TUiServices::Answer::Yes);
    SetUi(&console);
    // Declared after console and before salon, so on return the salon closes first, with the
    // console still in place, and the pointer is reset before console goes away.
    const auto restoreUi = qScopeGuard([] { SetUi(nullptr); });
    TSalon salon;
    if (const int code = OpenSalon(path, QString(), salon); code != ExitOk)
        return code;

    TStressRun run(*salon.data, console, log, seed);
    if (!run.Start(seed))
        return Fail(ExitFailed, QStringLiteral("the run cannot start."));
    QElapsedTimer clock;
    clock.start();
    // The time is looked at between steps, so a change once begun is also settled. With 0 seconds
    // no change is made. The qint64 product keeps long runs from overflowing an int.
    while (clock.elapsed() < qint64(seconds) * 1000) {
        if (!run.Step())
            return Fail(ExitFailed, QStringLiteral("the log %1 cannot be written: %2").arg(logPath, log.Error()));
    }
    Say(QStringLiteral("%1 changes stored, %2 refused.").arg(run.Stored()).arg(run.Refused()));
    // One refused change is enough to make the exit code a failure, even when the rest were
    // stored.
    return run.Refused() == 0 ? ExitOk : ExitFailed;
}
