// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DatabaseLocation.h"

#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/TextIds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

// Picks the database file from what lies on disk at each call, and words the parser's complaint
// about a server address as a message in the current language.
QString DefaultDatabaseFile()
{
    const QString fileName = QStringLiteral("dbvt.db");
    // A salon that kept its file beside the program keeps using it.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    if (QFileInfo::exists(beside))
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Veltrano/")
         + fileName;
}

QString DatabaseAddressRefusal(const QString &databaseFile)
{
    // A file path is accepted unchecked, even when no such file exists; only a server address is
    // parsed, and the parser's Error alone decides.
    if (!IsServerAddress(databaseFile))
        return {};
    const TServerAddress address = ParseServerAddress(databaseFile);
    return address.Error.isEmpty()
        ? QString()
        : GetText(Txt::DatabaseAddressCannotUsed).arg(DatabaseDisplayName(databaseFile), address.Error);
}
