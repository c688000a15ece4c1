// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/HistoryPage.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "data/DataSetModel.h"
#include "widgets/ReadOnlyGrid.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wide enough to fill the grid while no client is chosen.
constexpr int EmptyClientColumnWidth = 2000;
// Replaces the wide setting as soon as clients are chosen, leaving room for the other columns.
constexpr int ClientColumnWidth = 200;

} // namespace

// Builds the grid above the note and ties the grid's current row to the data set's current record
// in both directions. A click moves the record, and the record's signals bring ShowHistoryNote,
// which updates the note and moves the grid if needed. Each side acts only when the rows differ,
// which keeps the two from calling each other endlessly.
THistoryPage::THistoryPage(TDataModule1 &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("ClientHistory"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splHistory"));
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);

    m_grid = new QTableView(splitter);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(new TDataSetModel(&m_data.ClientHistory, m_grid));
    SetUpReadOnlyGrid(m_grid);

    auto *notePanel = new QFrame(splitter);
    notePanel->setObjectName(QStringLiteral("pnlHistoryNote"));
    notePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *noteLayout = new QVBoxLayout(notePanel);
    noteLayout->setContentsMargins(2, 2, 2, 2);
    m_note = new QPlainTextEdit(notePanel);
    m_note->setObjectName(QStringLiteral("DBMemo2"));
    m_note->setReadOnly(true);
    // Tab would otherwise be kept by the text box, and keyboard users couldn't move on from it.
    m_note->setTabChangesFocus(true);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    noteLayout->addWidget(m_note);
    // Extra height goes to the grid; the note keeps its size when the window grows.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({1000, 124});

    TDataSet *history = &m_data.ClientHistory;
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [history](const QModelIndex &current) {
                // An invalid index, as after a model reset, must not move the record.
                if (current.isValid() && current.row() != history->RecNo())
                    history->SetRecNo(current.row());
            });
    connect(history, &TDataSet::CurrentChanged, this, &THistoryPage::ShowHistoryNote);
    connect(history, &TDataSet::Reset, this, &THistoryPage::ShowHistoryNote);
    connect(history, &TDataSet::StateChanged, this, &THistoryPage::ShowHistoryNote);

    m_grid->setColumnWidth(0, EmptyClientColumnWidth);
}

// Three ids give "client_id IN (?,?,?)". The ids themselves are bound separately, in the same
// order. An empty list would give "IN ()", so ShowClientHistory asks for a condition only when
// clients are chosen.
QString THistoryPage::HistoryCondition(const QList<int> &ids)
{
    QStringList marks;
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("client_id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

void THistoryPage::ShowClients(const QList<int> &ids)
{
    m_clientIds = ids;
    ShowClientHistory();
}

void THistoryPage::ShowClientHistory()
{
    TDataSet &history = m_data.ClientHistory;
    m_grid->setColumnWidth(0, EmptyClientColumnWidth);
    if (m_clientIds.isEmpty()) {
        emit ClientsNamed(QString());
    } else {
        m_grid->setColumnWidth(0, ClientColumnWidth);
        QStringList names;
        QVariantList values;
        for (int id : std::as_const(m_clientIds)) {
            const QString first = m_data.Clients.Lookup(QStringLiteral("id"), id, QStringLiteral("firstname")).toString();
            const QString last = m_data.Clients.Lookup(QStringLiteral("id"), id, QStringLiteral("lastname")).toString();
            // Trimming removes the joining space when the first or last name is empty; a client
            // with neither gives an empty entry.
            names.append((first + QLatin1Char(' ') + last).trimmed());
            // One value per "?" in the condition, so this list must stay as long as m_clientIds.
            values.append(id);
        }
        emit ClientsNamed(QLatin1Char(' ') + names.join(QStringLiteral("; ")));
        // An open history is closed before its filter changes, and it opens again only if
        // SetFilter accepts the new one. The column sizing below therefore checks Active again.
        if (history.Active())
            history.Close();
        if (history.SetFilter(HistoryCondition(m_clientIds), values))
            history.Open();
    }

    // Titles and labels are set on each call, even with no client chosen, so calling this again
    // after a change of language or terms relabels the page.
    m_grid->setAccessibleName(m_title);
    m_note->setAccessibleName(GetText(Txt::HistoryNote));
    history.SetDisplayLabel(QStringLiteral("Client"), TermValue(Term::CUST));
    history.SetDisplayLabel(QStringLiteral("date"), GetText(Txt::DateTime));
    history.SetDisplayLabel(QStringLiteral("Hairdresser"), TermValue(Term::EMP));
    history.SetDisplayLabel(QStringLiteral("Treatment"), TermValue(Term::TREAT));
    history.SetDisplayLabel(QStringLiteral("duration"), GetText(Txt::HistoryDuration));
    history.SetDisplayLabel(QStringLiteral("price"), GetText(Txt::HistoryPrice));
    history.SetDisplayLabel(QStringLiteral("note"), GetText(Txt::HistoryNote));
    history.SetDisplayLabel(QStringLiteral("time_stamp"), GetText(Txt::TreatmentCreated));
    // Dates with their times and the other values show whole; the client
    // column keeps its width. A column exactly as wide as its text still
    // loses the last character to the grid line, hence the extra room.
    if (history.Active()) {
        const int room = m_grid->fontMetrics().averageCharWidth();
        // Starts at 1 because column 0 is the client column, whose width was set above.
        for (int column = 1; column < m_grid->model()->columnCount(); ++column) {
            const int before = m_grid->columnWidth(column);
            m_grid->resizeColumnToContents(column);
            // Columns only grow. With 7 pixels of room, a column 120 wide whose text needs 90
            // stays at 120, and one whose text needs 130 becomes 137. Running it again gives 137
            // once more, so repeated calls don't widen it further.
            m_grid->setColumnWidth(column, std::max(before, m_grid->columnWidth(column) + room));
        }
    }
}

void THistoryPage::ShowHistoryNote()
{
    const TDataSet &history = m_data.ClientHistory;
    // A closed history gives an empty note, which clears the text of the record shown before.
    const QString note = history.Active() ? history.Value(QStringLiteral("note")).toString() : QString();
    // Setting the text again would send the cursor and scroll position back to the top, so an
    // unchanged note is left alone.
    if (m_note->toPlainText() != note)
        m_note->setPlainText(note);
    const int row = history.RecNo();
    // A negative row means there is no current record to mark. The comparison also keeps the
    // column the user clicked, since setting the index would jump to column 0.
    if (history.Active() && row >= 0 && m_grid->currentIndex().row() != row)
        m_grid->setCurrentIndex(m_grid->model()->index(row, 0));
}
