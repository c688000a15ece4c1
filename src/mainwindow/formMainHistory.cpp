// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "data/DataSetModel.h"
#include "dialogs/formFilterApp.h"
#include "report/reportClientHistory.h"
#include "mainwindow/PersonsPage.h"
#include "planner/VpContact.h"
#include "planner/VpContactGrid.h"
#include "planner/VpNavBar.h"
#include "base/Catalogue.h"
#include "base/UiServices.h"
#include "widgets/ButtonComps.h"
#include "widgets/ReadOnlyGrid.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wide enough to fill the grid while no client is chosen.
constexpr int EmptyClientColumnWidth = 2000;
constexpr int ClientColumnWidth = 200;

} // namespace

void TMain::CreateHistoryPage()
{
    auto *layout = new QVBoxLayout(ClientHistory);
    layout->setContentsMargins(0, 0, 0, 0);
    splHistory = new QSplitter(Qt::Vertical, ClientHistory);
    splHistory->setObjectName(QStringLiteral("splHistory"));
    splHistory->setHandleWidth(5);
    splHistory->setChildrenCollapsible(false);
    layout->addWidget(splHistory);

    DBGrid1 = new QTableView(splHistory);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(new TDataSetModel(&m_data.ClientHistory, DBGrid1));
    SetUpReadOnlyGrid(DBGrid1);

    pnlHistoryNote = new QFrame(splHistory);
    pnlHistoryNote->setObjectName(QStringLiteral("pnlHistoryNote"));
    pnlHistoryNote->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *noteLayout = new QVBoxLayout(pnlHistoryNote);
    noteLayout->setContentsMargins(2, 2, 2, 2);
    DBMemo2 = new QPlainTextEdit(pnlHistoryNote);
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    DBMemo2->setReadOnly(true);
    DBMemo2->setTabChangesFocus(true);
    DBMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    noteLayout->addWidget(DBMemo2);
    splHistory->setStretchFactor(0, 1);
    splHistory->setStretchFactor(1, 0);
    splHistory->setSizes({1000, 124});

    TDataSet *history = &m_data.ClientHistory;
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [history](const QModelIndex &current) {
                if (current.isValid() && current.row() != history->RecNo())
                    history->SetRecNo(current.row());
            });
    connect(history, &TDataSet::CurrentChanged, this, &TMain::ShowHistoryNote);
    connect(history, &TDataSet::Reset, this, &TMain::ShowHistoryNote);
    connect(history, &TDataSet::StateChanged, this, &TMain::ShowHistoryNote);

    DBGrid1->setColumnWidth(0, EmptyClientColumnWidth);
    connect(actCurrentClientHistory, &QAction::triggered, this, &TMain::actCurrentClientHistoryExecute);
}

QString TMain::HistoryCondition(const QList<int> &ids)
{
    QStringList marks;
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("client_id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TMain::ShowClientHistory()
{
    TDataSet &history = m_data.ClientHistory;
    DBGrid1->setColumnWidth(0, EmptyClientColumnWidth);
    if (HistoryClientIds.isEmpty()) {
        pnlFilterHistoryState->clear();
    } else {
        DBGrid1->setColumnWidth(0, ClientColumnWidth);
        QStringList names;
        QVariantList values;
        for (int id : std::as_const(HistoryClientIds)) {
            const QString first = m_data.Clients.Lookup(QStringLiteral("id"), id, QStringLiteral("firstname")).toString();
            const QString last = m_data.Clients.Lookup(QStringLiteral("id"), id, QStringLiteral("lastname")).toString();
            names.append((first + QLatin1Char(' ') + last).trimmed());
            values.append(id);
        }
        // The panel is plain text: names with "&" or "<" show as typed.
        pnlFilterHistoryState->setText(QLatin1Char(' ') + names.join(QStringLiteral("; ")));
        if (history.Active())
            history.Close();
        if (history.SetFilter(HistoryCondition(HistoryClientIds), values))
            history.Open();
    }

    DBGrid1->setAccessibleName(VpNavBar1->ItemCaption(MainFolder, HistoryItem));
    DBMemo2->setAccessibleName(GetText(771));
    history.SetDisplayLabel(QStringLiteral("Client"), TermValue(Term::CUST));
    history.SetDisplayLabel(QStringLiteral("date"), GetText(550));
    history.SetDisplayLabel(QStringLiteral("Hairdresser"), TermValue(Term::EMP));
    history.SetDisplayLabel(QStringLiteral("Treatment"), TermValue(Term::TREAT));
    history.SetDisplayLabel(QStringLiteral("duration"), GetText(792));
    history.SetDisplayLabel(QStringLiteral("price"), GetText(790));
    history.SetDisplayLabel(QStringLiteral("note"), GetText(771));
    history.SetDisplayLabel(QStringLiteral("time_stamp"), GetText(772));
    // Dates with their times and the other values show whole; the client
    // column keeps its width. A column exactly as wide as its text still
    // loses the last character to the grid line, hence the extra room.
    if (history.Active()) {
        const int room = DBGrid1->fontMetrics().averageCharWidth();
        for (int column = 1; column < DBGrid1->model()->columnCount(); ++column) {
            const int before = DBGrid1->columnWidth(column);
            DBGrid1->resizeColumnToContents(column);
            DBGrid1->setColumnWidth(column, std::max(before, DBGrid1->columnWidth(column) + room));
        }
    }
}

void TMain::SelectHistoryClients()
{
    const QVariant choice = TFilterApp::ChooseHistoryClients(btnSelect);
    if (choice.typeId() == qMetaTypeId<QList<int>>()) {
        HistoryClientIds = choice.value<QList<int>>();
    } else if (const int id = choice.toInt(); id != 0) {
        HistoryClientIds = {id};
    } else {
        return;
    }
    ShowClientHistory();
}

// The card right-clicked (or else the one marked), never the data set's
// current row, which follows other work.
void TMain::actCurrentClientHistoryExecute()
{
    const TVpContact *contact = m_clients->Grid()->ActiveContact();
    if (PageControl1->currentWidget() != m_clients || !contact || contact->RecordID() <= 0)
        return;
    HistoryClientIds = {contact->RecordID()};
    ShowClientHistory();
    ShowView(MainFolder, HistoryItem);
}

void TMain::ShowHistoryNote()
{
    const TDataSet &history = m_data.ClientHistory;
    const QString note = history.Active() ? history.Value(QStringLiteral("note")).toString() : QString();
    if (DBMemo2->toPlainText() != note)
        DBMemo2->setPlainText(note);
    const int row = history.RecNo();
    if (history.Active() && row >= 0 && DBGrid1->currentIndex().row() != row)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 0));
}

void TMain::HistoryPreview()
{
    TrepClientHistory *report = repClientHistory();
    if (!report)
        return;
    if (!m_data.ClientHistory.Active()) {
        Ui().ShowError(GetText(551));
        return;
    }
    report->SetMargins(PrintMargins.bottom(), PrintMargins.top(), PrintMargins.left(), PrintMargins.right());
    report->Preview(this);
}

// Prints with the margins of the last preview (10 mm before any), whatever the history holds.
void TMain::HistoryPrint()
{
    TrepClientHistory *report = repClientHistory();
    if (report && report->PrinterSetup())
        report->Print();
}
