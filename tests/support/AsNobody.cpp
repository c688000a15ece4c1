// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AsNobody.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <grp.h>
#include <unistd.h>

namespace {

// Drops a child process from root to an unprivileged user, and uses that to run the current test
// again in a second copy of the test program. In that copy the effective user is no longer root,
// so RanAsNobody returns false there and the check itself runs, which also keeps the copy from
// starting another one.
constexpr uid_t NobodyId = 65534;

} // namespace

void RunAsNobody(QProcess &process)
{
    if (::geteuid() != 0)
        return;
    process.setChildProcessModifier([] {
        // Groups and gid go before setuid, because once the uid is given up the process may no
        // longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
            ::_exit(127);
    });
}

bool RanAsNobody()
{
    if (::geteuid() != 0)
        return false;
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *row = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromLatin1(row);
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    RunAsNobody(copy);
    copy.start(QCoreApplication::applicationFilePath(), {test});
    const bool finished = copy.waitForFinished(240000);
    const QString output = QString::fromLocal8Bit(copy.readAll());
    if (!finished || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0) {
        const QString why = QStringLiteral("%1 as nobody failed (exit code %2, %3):\n%4")
                                .arg(test).arg(copy.exitCode()).arg(copy.errorString(), output);
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    }
    return true;
}
