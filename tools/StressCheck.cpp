// SPDX-License-Identifier: GPL-3.0-or-later
#include "StressCommand.h"
#include "StressModel.h"
#include "ToolOutput.h"
#include "ToolSalon.h"

#include <QDateTime>
#include <algorithm>
#include <QFile>
#include <QScopeGuard>

namespace
{
// What the log says of one run: the model of its acknowledged changes and,
// when it was stopped while a change was under way, that change, which may
// or may not have been stored (but never half).
struct TLoggedRun
{
    // Built up in log order from changes settled by "ok", so it says what the database must hold
    // at the least. The run line replaces the empty model, since the tag and the bonus rule come
    // from there.
    TStressModel Acknowledged;
    // True from a "try" until its "ok" or "fail". Still true after the last line of the log, it
    // means the run stopped within that change.
    bool HasPending = false;
    TStressLine Pending;
    // Counts the "ok" lines only; refused changes are left out of the closing summary.
    int Changes = 0;
};

// Replays the log into one model per run. Only run lines carry a tag, so any other line belongs to
// the nearest run line above it. Returns false with the error set at the first line that breaks
// the order run, try, ok or fail.
bool ReadLog(const QString &logPath, QList<TLoggedRun> *runs, QString *error)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("the log %1 cannot be read: %2").arg(logPath, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    // A line the run was killed while writing was never written.
    if (!bytes.endsWith('\n'))
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    // Without any newline lastIndexOf gives -1 and the whole text is cut. A complete log ends in a
    // newline, so the split leaves an empty last piece, which the loop skips.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (lines[at].isEmpty())
            continue;
        const std::optional<TStressLine> line = ParseStressLine(QString::fromUtf8(lines[at]));
        const auto bad = [&] {
            *error = QStringLiteral("the log %1 is damaged at line %2.").arg(logPath).arg(at + 1);
            return false;
        };
        // The first line must open a run, or runs->last() below would have nothing to return.
        if (!line || (line->Kind != TStressLine::TKind::Run && runs->isEmpty()))
            return bad();
        if (line->Kind == TStressLine::TKind::Run) {
            runs->append(TLoggedRun());
            // A run line without an autobonus value reads as empty text, which leaves the bonus
            // off.
            runs->last().Acknowledged = TStressModel(line->Tag, line->Value(QStringLiteral("autobonus")) == QLatin1String("1"));
            continue;
        }
        TLoggedRun &run = runs->last();
        if (line->Kind == TStressLine::TKind::Try) {
            // A run has one change under way at a time, so a second "try" before the first is
            // settled means a line is lost.
            if (run.HasPending)
                return bad();
            run.HasPending = true;
            run.Pending = *line;
            continue;
        }
        if (!run.HasPending || run.Pending.Number != line->Number)
            return bad();
        if (line->Kind == TStressLine::TKind::Ok) {
            // The pending line holds what was asked, the "ok" line what the program answered, such
            // as the new id. Apply needs both. A "fail" skips this and leaves the model as it was.
            run.Acknowledged.Apply(run.Pending, *line);
            ++run.Changes;
        }
        run.HasPending = false;
    }
    return true;
}

// Brings a date to one text form, because the models compare dates as text: "2024-05-01T09:30:00"
// becomes "2024-05-01T09:30:00.000". Handles a driver that returns a date value as well as one
// that returns ISO text.
QString StoredDate(const QVariant &value)
{
    const QDateTime moment = value.typeId() == QMetaType::QDateTime
                                 ? value.toDateTime()
                                 : QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Keeps NULL apart from 0: NULL becomes empty text, the same as a log value with nothing after its
// equals sign.
QString IdText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

// The stress rows of the database, by run, with the duplicates met on the way.
void ReadDatabase(TDbSession &session, QHash<QString, TStressModel> *found, QList<TStressDifference> *duplicates)
{
    // The last name made for an empty tag is the prefix shared by all stress rows, and the rest of
    // a stored name is the tag. This holds only while LastName puts the tag at the end.
    const QString prefix = TStressModel::LastName(QString());
    const auto tagOf = [&](const QVariant &lastName) { return lastName.toString().mid(prefix.size()); };
    // A first name is one letter and the client's number: "c12" gives 12.
    const auto keyOf = [](const QVariant &firstName) { return firstName.toString().mid(1).toLongLong(); };
    // The left join keeps a client that has no card; its NULL points are read as 0.
    QSqlQuery clients = session.Exec(
        QStringLiteral("SELECT p.lastname, p.firstname, c.points FROM person p"
                       " LEFT JOIN clientcard c ON c.person_id = p.id"
                       " WHERE p.persontype_id = 2 AND p.lastname LIKE ?"),
        {prefix + QLatin1Char('%')});
    while (clients.next()) {
        const QString tag = tagOf(clients.value(0));
        // Rows of runs that the log does not name are passed over. Asking first also keeps
        // operator[] from adding an empty model for them.
        if (!found->contains(tag))
            continue;
        TStressModel &model = (*found)[tag];
        const qint64 key = keyOf(clients.value(1));
        // Must be asked before the insert, which replaces the earlier entry and would hide the
        // second row.
        if (model.Clients.contains(key))
            duplicates->append({TStressDifference::TKind::Duplicate,
                                QStringLiteral("run %1: client c%2 is stored twice").arg(tag).arg(key)});
        model.Clients.insert(key, TStressClient{.Points = clients.value(2).toInt()});
    }
    QSqlQuery appointments = session.Exec(
        QStringLiteral("SELECT p.lastname, p.firstname, a.date, a.duration, a.price, a.employee_id,"
                       " a.treatment_id, a.note FROM appointment a JOIN person p ON p.id = a.client_id"
                       " WHERE p.lastname LIKE ?"),
        {prefix + QLatin1Char('%')});
    while (appointments.next()) {
        const QString tag = tagOf(appointments.value(0));
        if (!found->contains(tag))
            continue;
        TStressModel &model = (*found)[tag];
        const QString note = appointments.value(7).toString();
        // Appointments are matched by the number in their note, not by row id. A note that lacks
        // this run's tag gives 0.
        const qint64 booking = model.BookingOf(note);
        if (model.Appointments.contains(booking))
            duplicates->append({TStressDifference::TKind::Duplicate,
                                QStringLiteral("run %1: appointment %2 is stored twice").arg(tag).arg(booking)});
        // The price is stored in whole units and compared in cents. 19.99 * 100 falls just below
        // 1999 in floating point, so it is rounded, not cut.
        model.Appointments.insert(booking, TStressAppointment{.Client = keyOf(appointments.value(1)),
                                                              .Date = StoredDate(appointments.value(2)),
                                                              .Duration = appointments.value(3).toInt(),
                                                              .Cents = qRound64(appointments.value(4).toDouble() * 100),
                                                              .Employee = IdText(appointments.value(5)),
                                                              .Treatment = IdText(appointments.value(6)),
                                                              .Note = note});
    }
}

// Counts more than absent rows: CompareStress also uses Missing for altered appointments and for
// rows that were not acknowledged.
qsizetype CountMissing(const QList<TStressDifference> &differences)
{
    return std::count_if(differences.cbegin(), differences.cend(), [](const TStressDifference &difference) {
        return difference.Kind == TStressDifference::TKind::Missing;
    });
}

int ExitCodeOf(const QList<TStressDifference> &differences)
{
    using TKind = TStressDifference::TKind;
    // The kinds form the outer loop so that their rank decides, not their place in the list: a
    // points difference followed by a duplicate gives ExitCheckDuplicate.
    for (const TKind kind : {TKind::Missing, TKind::Duplicate, TKind::Points})
        for (const TStressDifference &difference : differences)
            if (difference.Kind == kind)
                return kind == TKind::Missing ? ExitCheckMissing : kind == TKind::Duplicate ? ExitCheckDuplicate : ExitCheckPoints;
    return ExitOk;
}
} // namespace

// Reads the log before opening the database, so a damaged log ends the check early. Then it loads
// the stored rows of the logged runs and compares run by run.
int CheckStress(const QString &path, const QString &logPath)
{
    QList<TLoggedRun> runs;
    QString error;
    if (!ReadLog(logPath, &runs, &error))
        return Fail(ExitFailed, error);
    TConsoleUiServices console;
    SetUi(&console);
    // Locals are destroyed in reverse order: the salon goes first, still with a console to report
    // to, then the pointer is cleared, and the console goes last.
    const auto restoreUi = qScopeGuard([] { SetUi(nullptr); });
    TSalon salon;
    if (const int code = OpenSalon(path, QString(), salon); code != ExitOk)
        return code;

    // ReadDatabase fills only models that are already here, so each logged tag needs its empty
    // model first. A run with no rows left then compares as empty.
    QHash<QString, TStressModel> found;
    for (const TLoggedRun &run : runs)
        found.insert(run.Acknowledged.Tag(), TStressModel(run.Acknowledged.Tag()));
    QList<TStressDifference> differences;
    const bool read = salon.data->Session().Guard([&] { ReadDatabase(salon.data->Session(), &found, &differences); });
    if (!read)
        return ExitFailed;

    int changes = 0;
    for (const TLoggedRun &run : runs) {
        changes += run.Changes;
        const TStressModel &stored = found[run.Acknowledged.Tag()];
        QList<TStressDifference> against = CompareStress(run.Acknowledged, stored);
        // The pending change matters only when the acknowledged state does not fit. If booking 7
        // was stored but never settled, the first comparison reports it as not acknowledged, while
        // the one with the change applied finds nothing.
        if (!against.isEmpty() && run.HasPending) {
            // Stored or not, but never half: report against the reading
            // that explains more of what is there.
            TStressModel withPending = run.Acknowledged;
            withPending.Apply(run.Pending);
            const QList<TStressDifference> withIt = CompareStress(withPending, stored);
            // Fewer missing entries win, then the shorter list. A pending points change adds no
            // missing entry on either side, so there the length decides. On a full tie the
            // acknowledged reading stays.
            if (CountMissing(withIt) < CountMissing(against)
                || (CountMissing(withIt) == CountMissing(against) && withIt.size() < against.size()))
                against = withIt;
        }
        differences += against;
    }
    // Only the printing stops at 20; the exit code below is taken from the whole list.
    for (const TStressDifference &difference : differences.mid(0, 20))
        Fail(ExitFailed, difference.Text);
    if (differences.size() > 20)
        Fail(ExitFailed, QStringLiteral("... and %1 more.").arg(differences.size() - 20));
    const int code = ExitCodeOf(differences);
    if (code == ExitOk)
        Say(QStringLiteral("%1 runs, %2 acknowledged changes: all present, none duplicated, card points as the rules give, file intact.")
                .arg(runs.size()).arg(changes));
    return code;
}
