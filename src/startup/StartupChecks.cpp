#include "startup/StartupChecks.h"

#include "startup/Catalogue.h"
#include "startup/LanguageChoice.h"
#include "startup/MachineStore.h"
#include "startup/UiServices.h"

#include <QCoreApplication>
#include <QFileInfo>

QString DefaultDatabaseFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dbvt.db");
}

bool IsNewerVersion(const QString &stored)
{
    QString digits = stored;
    digits.remove(QLatin1Char('.'));
    bool isNumber = false;
    const qulonglong storedNumber = digits.toULongLong(&isNumber);
    const qulonglong ownNumber = QString::fromLatin1(ProgramVersion).remove(QLatin1Char('.')).toULongLong();
    return !isNumber || storedNumber > ownNumber;
}

bool StartupChecks()
{
    ChooseLanguage();

    QString databaseFile = ReadRegistryValue(QStringLiteral("DBFILE"));
    if (databaseFile.isEmpty())
        databaseFile = DefaultDatabaseFile();
    if (!QFileInfo(databaseFile).isFile()) {
        Ui().ShowError(GetText(-11));
        return false;
    }

    const QString stored = ReadRegistryValue(QStringLiteral("version"));
    if (stored == QLatin1String(ProgramVersion))
        return true;
    if (!stored.isEmpty() && IsNewerVersion(stored)) {
        Ui().ShowError(GetText(-2));
        return false;
    }
    WriteRegistryValue(QStringLiteral("version"), QString::fromLatin1(ProgramVersion));
    return true;
}
