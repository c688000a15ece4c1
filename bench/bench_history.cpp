// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the client history of a busy salon: opening the History page on
// a client with 500 appointments and painting its grid, and writing a
// 100-page history report as PDF.

#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "data/DataModule.h"
#include "dataadmin/DatabaseSchema.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/formMain.h"
#include "report/reportClientHistory.h"
#include "widgets/PagePrinting.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One salon: clients 1 and 2 with the given numbers of appointments, one an hour.
struct TSalon
{
    // Declared before data and so destroyed after it: the data module is gone before the folder
    // with its file is deleted.
    QTemporaryDir folder;
    std::unique_ptr<TDataModule1> data;

    // The order matters: the settings path first, then the file and its rows, then DBFILE, and the
    // data module last, since its Open() takes no path. A failure to create or open the database
    // ends the program.
    TSalon(int firstCount, int secondCount)
    {
        qputenv("VELTRANO_MACHINE_SETTINGS", folder.filePath(QStringLiteral("machine.ini")).toLocal8Bit());
        const QString path = folder.filePath(QStringLiteral("salon.db"));
        QString error;
        if (!CreateDatabase(path, &error))
            qFatal("%s", qPrintable(error));
        {
            // The filling has its own named connection in its own block. The QSqlDatabase and the
            // query must both be destroyed before removeDatabase(), or Qt warns that the
            // connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery query(db);
            // Persons 1 and 2 are the clients; person 3 is the employee in every appointment
            // below.
            query.exec(QStringLiteral("INSERT INTO person (id, persontype_id, lastname, firstname) VALUES "
                                      "(1, 2, 'Vries', 'Anna'), (2, 2, 'Bakker', 'Bob'), (3, 1, 'Jansen', 'Eva')"));
            query.exec(QStringLiteral("INSERT INTO treatment (id, description_short, price, duration) VALUES (1, 'Cut', 25, 30)"));
            for (const auto &[client, count] : {std::pair{1, firstCount}, std::pair{2, secondCount}}) {
                // Row i starts i * 7 + client hours after 9:00 on 1 January 2016: client 1 begins
                // at 17:00 (8 hours) and then midnight (15 hours), client 2 at 18:00 (9 hours).
                // The two never share a start, as the hours leave remainders 1 and 2 when divided
                // by 7. arg() replaces only % followed by a digit, so the strftime codes stay as
                // they are.
                query.exec(QStringLiteral(
                               "INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, price, note, ResourceId) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                               "SELECT strftime('%Y-%m-%dT%H:%M:%f', '2016-01-01 09:00', '+' || (i * 7 + %1) || ' hours'), "
                               "%1, 3, 1, 30, 25.5, 'Colour 6/0, 20 minutes', 1 FROM n")
                               .arg(client)
                               .arg(count));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        WriteRegistryValue(QStringLiteral("DBFILE"), path);
        SetLanguageCode(QStringLiteral("E"));
        data = std::make_unique<TDataModule1>();
        if (!data->Open())
            qFatal("the salon does not open");
    }
};

void OpenHistory(benchmark::State &state)
{
    // Client 1 gets the benchmark's argument, 500; the 200 rows of client 2 are there beside the
    // ones asked for.
    TSalon salon(int(state.range(0)), 200);
    TMain main(*salon.data);
    main.resize(1280, 900);
    main.ShowView(TMain::MainFolder, TMain::HistoryItem);
    main.HistoryPage()->ShowClients({1});
    auto *grid = main.HistoryPage()->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    for (auto _ : state) {
        main.HistoryPage()->ShowClientHistory();
        // grab() paints the grid into a pixmap at once, so the painting falls within the timed
        // pass.
        benchmark::DoNotOptimize(grid->grab());
    }
    state.counters["rows"] = double(salon.data->ClientHistory.RecordCount());
}
BENCHMARK(OpenHistory)->Arg(500)->Unit(benchmark::kMillisecond);

void HistoryReportPdf(benchmark::State &state)
{
    TSalon salon(int(state.range(0)), 0);
    TMain main(*salon.data);
    TrepClientHistory report(*salon.data);
    // The report is given only the data module and Prepare() takes no client, so the choice is
    // made here, before the loop.
    main.HistoryPage()->ShowClients({1});
    main.ShowView(TMain::MainFolder, TMain::HistoryItem);
    const QString path = salon.folder.filePath(QStringLiteral("history.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // Both laying out the document and writing it are timed; each pass writes to the same
        // path.
        const TReportDocument document = report.Prepare();
        QString error;
        if (!WritePdf(document, path, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        pages = document.PageCount();
    }
    // The count comes from the last pass; 4900 rows at about 49 a page make some 100 pages.
    state.counters["pages"] = pages;
}
// About 49 rows a page.
BENCHMARK(HistoryReportPdf)->Arg(4900)->Unit(benchmark::kMillisecond);

} // namespace
