// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/AutoBackupService.h"

#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "base/UiServices.h"

#include <QThread>

#include <cstdio>

namespace
{
const QString FolderKey = QStringLiteral("BACKUPDIR");
const QString FailureKey = QStringLiteral("BACKUPFAILED");

QString FailureText(const QString &folder, const QString &error)
{
    return GetText(Txt::AutomaticBackupIntoFailed).arg(folder, error);
}
} // namespace

TAutoBackupService::TAutoBackupService(QString databaseFile, TClock clock, QObject *parent)
    : QObject(parent), m_databaseFile(std::move(databaseFile)), m_clock(std::move(clock))
{
}

TAutoBackupService::~TAutoBackupService()
{
    Wait();
}

QString TAutoBackupService::Folder(const QString &databaseFile)
{
    return AutomaticBackupFolder(databaseFile, ReadRegistryValue(FolderKey));
}

void TAutoBackupService::StartDailyBackup()
{
    // ReadRegistryValue trims its result, so the blank written below reads as empty at the next
    // start and a failure is told once.
    const QString earlierFailure = ReadRegistryValue(FailureKey);
    if (!earlierFailure.isEmpty()) {
        // The store drops an empty value, so a blank marks it told.
        WriteRegistryValue(FailureKey, QStringLiteral(" "));
        Ui().MessageBox(QStringLiteral("Veltrano"), earlierFailure, TUiServices::Icon::Warning, TUiServices::Buttons::Ok);
    }
    const QString folder = Folder(m_databaseFile);
    const QDateTime now = m_clock();
    // Application.cpp can call this twice, from the splash signal and from its timer; a thread
    // still held, or a backup already made for the day, ends the second call here.
    if (m_thread || !DailyBackupDue(folder, now.date()))
        return;
    // The worker writes m_result and the other methods read it only after Wait has joined the
    // thread; that order takes the place of a lock. Folder and time are copied in.
    m_thread = QThread::create([this, folder, now] { m_result = TakeAutomaticBackup(m_databaseFile, folder, now); });
    connect(m_thread, &QThread::finished, this, &TAutoBackupService::DailyBackupEnded);
    m_thread->start(QThread::LowPriority);
}

void TAutoBackupService::DailyBackupEnded()
{
    // The finished signal is queued to this object's thread, so it can arrive after FinishOnClose
    // has waited and cleared the pointer.
    if (!m_thread)
        return;
    Wait();
    const QString error = m_result.Error;
    if (!error.isEmpty())
        Ui().MessageBox(QStringLiteral("Veltrano"), FailureText(Folder(m_databaseFile), error),
                        TUiServices::Icon::Warning, TUiServices::Buttons::Ok);
    emit BackupEnded(error);
}

void TAutoBackupService::Wait()
{
    if (!m_thread)
        return;
    // Deleting a QThread that still runs aborts the program, so the wait comes first.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TAutoBackupService::FinishOnClose()
{
    // Taken before Wait clears the pointer. It is also true for a thread that has finished while
    // DailyBackupEnded has not run yet, so that failure is kept for the next start.
    const bool wasRunning = m_thread != nullptr;
    Wait();
    if (wasRunning && !m_result.Error.isEmpty())
        WriteRegistryValue(FailureKey, FailureText(Folder(m_databaseFile), m_result.Error).simplified());
    const QString folder = Folder(m_databaseFile);
    if (!ChangedSinceLastBackup(m_databaseFile, folder))
        return;
    const TAutoBackupResult result = TakeAutomaticBackup(m_databaseFile, folder, m_clock());
    if (result.Error.isEmpty())
        return;
    const QString text = FailureText(folder, result.Error).simplified();
    std::fprintf(stderr, "veltrano: %s\n", text.toLocal8Bit().constData());
    WriteRegistryValue(FailureKey, text);
}
