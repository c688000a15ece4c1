// SPDX-License-Identifier: GPL-3.0-or-later
// A second desk for test_formmain_live: opens the data module on a salon
// address, as the program does, and stores one change through its
// Appointments data set. Prints the changed appointment's id.
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "data/DataModule.h"
#include "support/ScriptedUiServices.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

// Stores one change from the command line, given an address, a command and two operands. The
// module is opened on that address, then a new appointment is appended or the note of an existing
// one changed, and one Post writes either. The exit code is 2 for wrong arguments, 1 when
// something cannot be opened, found or stored, and 0 once the id is on standard output.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const QString command = args.value(2);
    if (args.size() != 5 || (command != QLatin1String("book") && command != QLatin1String("note"))) {
        std::fprintf(stderr, "usage: desk_driver ADDRESS book CLIENT_ID START | note APPOINTMENT_ID TEXT\n");
        return 2;
    }
    SetLanguageCode(QStringLiteral("E"));
    TScriptedUiServices ui;
    // Stored before the data module is built and opened, which takes its database from this entry.
    WriteRegistryValue(QStringLiteral("DBFILE"), args.at(1));
    TDataModule1 data;
    if (!data.Open() || !data.Appointments.Open())
        return 1;
    TDataSet &appointments = data.Appointments;
    if (command == QLatin1String("book")) {
        appointments.Append();
        appointments.SetValue(QStringLiteral("client_id"), args.at(3).toInt());
        appointments.SetValue(QStringLiteral("date"), QDateTime::fromString(args.at(4), Qt::ISODate));
        appointments.SetValue(QStringLiteral("duration"), 30);
        appointments.SetValue(QStringLiteral("ResourceId"), 1);
    } else {
        if (!appointments.Locate(QStringLiteral("id"), args.at(3).toInt()) || !appointments.Edit())
            return 1;
        appointments.SetValue(QStringLiteral("note"), args.at(4));
    }
    // A Post that reports success but leaves a message counts as failed too. The messages go to
    // stderr, so stdout carries nothing but the id.
    if (!appointments.Post() || !ui.messages.isEmpty()) {
        for (const auto &message : ui.messages)
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
        return 1;
    }
    std::printf("%d\n", appointments.Value(QStringLiteral("id")).toInt());
    return 0;
}
