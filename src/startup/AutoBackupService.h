// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dataadmin/AutoBackup.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QThread;

// The automatic backups of the program's SQLite file: one at the first
// start of a day, taken in the background, and one at the close when the
// file changed since the last one. A failure is told, never stops work: at
// the close, where no window is left to tell it in, it is told at the next start.
class TAutoBackupService : public QObject
{
    Q_OBJECT

public:
    using TClock = std::function<QDateTime()>;

    explicit TAutoBackupService(QString databaseFile, TClock clock = &QDateTime::currentDateTime,
                                QObject *parent = nullptr);
    // Waits for a backup still being written.
    ~TAutoBackupService() override;

    // The folder chosen on the Settings page, or backups/ beside the database.
    static QString Folder(const QString &databaseFile);

    // Tells a failure of the last close, then starts today's backup in the
    // background when there is none yet.
    void StartDailyBackup();
    // Waits for a running backup, then takes one when the file changed.
    void FinishOnClose();
    bool IsRunning() const { return m_thread != nullptr; }

signals:
    // A backup ended; error is empty when it was written.
    void BackupEnded(const QString &error);

private:
    void DailyBackupEnded();
    void Wait();

    QString m_databaseFile;
    TClock m_clock;
    QThread *m_thread = nullptr;
    TAutoBackupResult m_result;
};
