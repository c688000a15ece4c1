// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class TDataModule1;

// Keeps one iCalendar file per specialist up to date in the folder chosen
// on the Settings page (CALENDARDIR), so a folder a phone synchronises
// brings the bookings along: the last month and the year ahead, without
// notes, written a moment after appointments change. A failure is told
// once, never stops work.
class TCalendarFolderSync : public QObject
{
    Q_OBJECT

public:
    static constexpr int DelayMs = 2000;

    explicit TCalendarFolderSync(TDataModule1 &data, QObject *parent = nullptr);

    // The folder chosen; empty for none.
    QString Folder() const;
    // Writes after the delay, once for many changes in a row.
    void ScheduleWrite();
    // Writes every file now; false with why (also told through the UI services).
    bool WriteNow(QString *error = nullptr);

private:
    TDataModule1 &m_data;
    QTimer m_timer;
    QString m_toldError;
};
