// SPDX-License-Identifier: GPL-3.0-or-later
// Deletes one treatment, specialist or client through the data module,
// answering Yes to its question, so that test_delete_kill can kill it part
// way. Prints "ready" just before the deletion and "deleted" after it.
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "data/DataModule.h"
#include "support/ScriptedUiServices.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: delete_driver DATABASE treatment|specialist|client ID\n");
        return 2;
    }
    const QString kind = args.at(2);
    SetLanguageCode(QStringLiteral("E"));
    TScriptedUiServices ui;
    WriteRegistryValue(QStringLiteral("DBFILE"), args.at(1));
    TDataModule1 data;
    if (!data.Open())
        return 1;
    TDataSet &rows = kind == QStringLiteral("treatment") ? data.Treatments : data.Persons;
    if (kind == QStringLiteral("specialist"))
        data.Persons.SetRowSource(QStringLiteral("Hairdressers"));
    if (!rows.Open() || !rows.Locate(QStringLiteral("id"), args.at(3).toInt()))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    if (!rows.Delete() || ui.messages.size() != 1)
        return 1;
    std::printf("deleted\n");
    return 0;
}
