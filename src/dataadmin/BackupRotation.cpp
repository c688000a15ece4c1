// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/BackupRotation.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace
{
// Writes a backup's moment into its file name, reads it back, and decides by day, week and month
// which backups may go. The name is the only source of that moment; file times are not looked at.
// ListAutomaticBackups yields the entries that BackupsToRemove sifts, and neither of them deletes
// a file.
const QString Prefix = QStringLiteral("veltrano-");
const QString Suffix = QStringLiteral(".db");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

// The periods a backup of date belongs to, as keys that compare equal
// within a period and count up by one from one period to the next.
qint64 DayKey(const QDate &date) { return date.toJulianDay(); }
// Steps back to Monday first, whose Julian day number is a multiple of 7: Sunday 2024-01-07 goes
// back to 2460311 and gives 351473, the next day gives 351474.
qint64 WeekKey(const QDate &date) { return date.addDays(1 - date.dayOfWeek()).toJulianDay() / 7; }
// December 2024 gives 24299 and January 2025 gives 24300, so the count runs on over the year's
// end.
qint64 MonthKey(const QDate &date) { return qint64(date.year()) * 12 + date.month() - 1; }

struct TPeriod
{
    qint64 (*Key)(const QDate &);
    int Count;
};
} // namespace

QString AutomaticBackupName(const QDateTime &taken)
{
    return Prefix + taken.toString(TimeFormat) + Suffix;
}

QDateTime AutomaticBackupTime(const QString &fileName)
{
    static const QRegularExpression form(QStringLiteral("^veltrano-(\\d{4}-\\d{2}-\\d{2}-\\d{6})\\.db$"));
    const QRegularExpressionMatch match = form.match(fileName);
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), TimeFormat) : QDateTime();
}

QList<TBackupEntry> ListAutomaticBackups(const QString &folder)
{
    QList<TBackupEntry> backups;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({Prefix + QLatin1Char('*') + Suffix}, QDir::Files)) {
        // The wildcard also lets through names such as veltrano-old.db; their time is invalid, so
        // the rotation does not see them.
        const QDateTime taken = AutomaticBackupTime(name);
        if (taken.isValid())
            backups.append({dir.filePath(name), taken});
    }
    std::sort(backups.begin(), backups.end(), [](const TBackupEntry &a, const TBackupEntry &b) { return a.Taken > b.Taken; });
    return backups;
}

QList<TBackupEntry> BackupsToRemove(const QList<TBackupEntry> &backups, const QDate &today)
{
    QList<TBackupEntry> newestFirst = backups;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const TBackupEntry &a, const TBackupEntry &b) { return a.Taken > b.Taken; });
    const TPeriod periods[] = {{DayKey, 7}, {WeekKey, 4}, {MonthKey, 12}};
    QSet<QString> kept;
    for (const TPeriod &period : periods) {
        const qint64 current = period.Key(today);
        QSet<qint64> covered;
        // Newest first, so the first backup met in a period is its newest. With a Count of 7 and
        // current at 100, keys from 94 up qualify; being kept by one period is enough.
        for (const TBackupEntry &backup : newestFirst) {
            const qint64 key = period.Key(backup.Taken.date());
            // Also keeps one from "the future" (a clock set back) rather than lose it.
            if (key > current - period.Count && !covered.contains(key)) {
                covered.insert(key);
                kept.insert(backup.Path);
            }
        }
    }
    QList<TBackupEntry> removed;
    for (const TBackupEntry &backup : newestFirst)
        if (!kept.contains(backup.Path))
            removed.append(backup);
    return removed;
}
