// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formFilterApp.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "data/DataSetModel.h"
#include "widgets/ButtonComps.h"
#include "widgets/KeyPreview.h"
#include "widgets/ReadOnlyGrid.h"

#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// The grid's own column titles and row indicator over the data set's model.
class TPersonListModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Titles go by column position, so their order must be that of the data set's fields. The view
    // redraws its header on the signal, which is skipped while there are no columns, since the
    // last section would then be -1.
    void SetTitles(const QStringList &titles)
    {
        m_titles = titles;
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    void SetIndicatorRow(int row)
    {
        const int old = m_indicatorRow;
        m_indicatorRow = row;
        // Both rows have to be announced: the old one to lose its mark, the new one to gain it.
        // The range check drops -1, meaning no row, and an old row that a shorter list no longer
        // has.
        for (int changed : {old, row}) {
            if (changed >= 0 && changed < rowCount())
                emit headerDataChanged(Qt::Vertical, changed, changed);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QIdentityProxyModel::headerData(section, orientation, role);
        if (orientation == Qt::Vertical)
            return section == m_indicatorRow ? QStringLiteral("\u25B8") : QString();
        if (section < m_titles.size())
            return m_titles.at(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QStringList m_titles;
    int m_indicatorRow = -1;
};

namespace {

const QColor FlatFace(210, 210, 210);
const QColor FlatBorder(153, 143, 130);
const QColor FlatOver(228, 228, 228);
const QColor FlatDown(242, 242, 242);

QFrame *LoweredPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

TEncartaButton *FlatButton(const QString &name, int left, int modalResult, QWidget *parent)
{
    auto *button = new TEncartaButton(parent);
    button->setObjectName(name);
    button->SetColor(FlatFace);
    button->SetColorBorder(FlatBorder);
    button->SetColorOver(FlatOver);
    button->SetColorDown(FlatDown);
    button->SetModalResult(modalResult);
    button->move(left, 10);
    return button;
}

QLabel *RightLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Tells the two kinds of list apart by the data set's name. A null data set counts as not being
// the client list, so FormActivate then takes the specialist titles.
bool IsClientList(const TDataSet *dataSet)
{
    return dataSet && dataSet->Name() == QLatin1String("Clients");
}

} // namespace

TFilterApp::TFilterApp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FilterApp"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(353, 329);

    pnlSearch = LoweredPanel(QStringLiteral("pnlSearch"), this);
    Label1 = RightLabel(QStringLiteral("Label1"), pnlSearch);
    Label2 = RightLabel(QStringLiteral("Label2"), pnlSearch);
    Label3 = RightLabel(QStringLiteral("Label3"), pnlSearch);
    eLName = new QLineEdit(pnlSearch);
    eLName->setObjectName(QStringLiteral("eLName"));
    eFName = new QLineEdit(pnlSearch);
    eFName->setObjectName(QStringLiteral("eFName"));
    auto *searchLayout = new QGridLayout(pnlSearch);
    searchLayout->addWidget(Label1, 0, 0);
    searchLayout->addWidget(Label2, 0, 1);
    searchLayout->addWidget(eLName, 0, 2);
    searchLayout->addWidget(Label3, 1, 1);
    searchLayout->addWidget(eFName, 1, 2);
    searchLayout->setColumnStretch(2, 1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setMinimumSize(351, 223);
    SetUpReadOnlyGrid(DBGrid1);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    pnlButtons = LoweredPanel(QStringLiteral("pnlButtons"), this);
    pnlButtons->setFixedHeight(41);
    btnSelect = FlatButton(QStringLiteral("btnSelect"), 7, ResultSelect, pnlButtons);
    btnSelect->SetDefault(true);
    btnCancel = FlatButton(QStringLiteral("btnCancel"), 169, ResultCancel, pnlButtons);
    btnCancel->SetCancel(true);
    btnShowAll = FlatButton(QStringLiteral("btnShowAll"), 260, ResultShowAll, pnlButtons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlSearch);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(pnlButtons);

    // textEdited fires for typing alone, not for clear(). Each search handler clears the other
    // field, and with textChanged the two would set each other off.
    connect(eLName, &QLineEdit::textEdited, this, [this] { eLNameChange(); });
    connect(eFName, &QLineEdit::textEdited, this, [this] { eFNameChange(); });
    new TKeyPreview(this, [this](QKeyEvent *event) { return FormKeyDown(event->key()); });

    // Comes last because SetDataSource ends in FormActivate, which writes to the labels and
    // buttons made above.
    if (DataModule1())
        SetDataSource(&DataModule1()->Hairdressers);
}

TFilterApp::~TFilterApp() = default;

// Swaps the list under the grid. The data set is not owned, while the two models are made and
// deleted here. Null is allowed and leaves the grid without a model.
void TFilterApp::SetDataSource(TDataSet *dataSet)
{
    // Without this the old data set would still call ShowCurrentRow, and setting the same one
    // again would connect it twice.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    // The view lets go first, then the proxy is deleted, then the model it reads from, so nothing
    // is left pointing at a deleted source.
    DBGrid1->setModel(nullptr);
    delete m_titles;
    delete m_model;
    m_titles = nullptr;
    m_model = nullptr;
    m_dataSet = dataSet;
    if (!m_dataSet)
        return;
    m_model = new TDataSetModel(m_dataSet, this);
    m_titles = new TPersonListModel(this);
    m_titles->setSourceModel(m_model);
    DBGrid1->setModel(m_titles);
    SetMultiSelect(DBGrid1->selectionMode() == QAbstractItemView::ExtendedSelection);
    connect(m_dataSet, &TDataSet::CurrentChanged, this, [this] { ShowCurrentRow(); });
    // setModel() gives the grid a new selection model, so this connection has to be made again for
    // each data set, and after that call.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { GridRowChanged(current.row()); });
    FormActivate();
}

void TFilterApp::SetMultiSelect(bool value)
{
    DBGrid1->setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
}

// Uses the dialog's width as it is now, so any resizing has to come first. A button 80 wide at x
// 500 with a dialog 353 wide gives 500 + 80 - 353 = 227.
void TFilterApp::PlaceUnder(const QWidget *button)
{
    const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
    move(topLeft.x() + button->width() - width(), topLeft.y() + button->height());
}

QVariant TFilterApp::SelectPersons(int initialId)
{
    if (m_dataSet) {
        if (initialId > 0)
            m_dataSet->Locate(QStringLiteral("id"), initialId);
        else
            m_dataSet->First();
        // Called directly so that the grid is in line even if the data set was already on that row
        // and reports no change.
        ShowCurrentRow();
    }

    const int modalResult = exec();
    if (modalResult == ResultShowAll)
        return -1;
    // Covers ResultCancel and the 0 that QDialog gives when the window is closed.
    if (modalResult != ResultSelect)
        return 0;

    const QList<int> marked = MarkedRows();
    // With fewer than two marks the current row decides. In a multi-select list a search moves the
    // current row without marking it, so with row 2 marked and row 5 current the id is that of row
    // 5.
    if (marked.size() < 2)
        return CurrentId();
    QList<int> ids;
    ids.reserve(marked.size());
    // The grid follows the data set; it need not draw each row on the way.
    DBGrid1->setUpdatesEnabled(false);
    // CurrentId reads the current record, hence the move to each row. The data set is left on the
    // last marked row.
    for (int row : marked) {
        m_dataSet->SetRecNo(row);
        ids.append(CurrentId());
    }
    DBGrid1->setUpdatesEnabled(true);
    // The QVariant holds a QList<int> here and an int on the other paths, so a caller that allows
    // several marks has to look at its type.
    return QVariant::fromValue(ids);
}

// toInt() works because single selection leaves at most one marked row, so SelectPersons gives an
// int and not a list.
int TFilterApp::ChooseSpecialist(QWidget *button, int currentId)
{
    TFilterApp chooser(button->window());
    chooser.setWindowTitle(GetText(Txt::ChooseSpecialistFilterAppointments));
    if (DataModule1())
        chooser.SetDataSource(&DataModule1()->Hairdressers);
    chooser.SetMultiSelect(false);
    chooser.PlaceUnder(button);
    return chooser.SelectPersons(currentId).toInt();
}

// Hands the QVariant on as it is, since several rows can be marked. The 0 passed to SelectPersons
// makes it start at the first client.
QVariant TFilterApp::ChooseHistoryClients(QWidget *button)
{
    TFilterApp chooser(button->window());
    chooser.setWindowTitle(GetText(Txt::ChooseClientViewHistory));
    if (DataModule1())
        chooser.SetDataSource(&DataModule1()->Clients);
    chooser.SetMultiSelect(true);
    chooser.btnShowAll->hide();
    chooser.btnCancel->move(260, chooser.btnCancel->y());
    chooser.PlaceUnder(button);
    return chooser.SelectPersons(0);
}

int TFilterApp::ChooseClient(QWidget *button)
{
    TFilterApp chooser(button->window());
    chooser.setWindowTitle(GetText(Txt::ChooseClientViewHistory));
    if (DataModule1())
        chooser.SetDataSource(&DataModule1()->Clients);
    chooser.SetMultiSelect(false);
    chooser.btnShowAll->hide();
    chooser.btnCancel->move(260, chooser.btnCancel->y());
    chooser.PlaceUnder(button);
    return chooser.SelectPersons(0).toInt();
}

void TFilterApp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFilterApp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

bool TFilterApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress)
        DBGrid1KeyDown();
    return QDialog::eventFilter(watched, event);
}

// Fills in the texts for the list now shown. It runs on a new data set, on showing and on
// activation, so it must stay harmless to repeat.
void TFilterApp::FormActivate()
{
    QStringList titles;
    if (IsClientList(m_dataSet)) {
        for (int id : {Txt::SelectionInitials, Txt::SelectionFirstName, Txt::SelectionLastName, Txt::Title,
                       Txt::Birthday, Txt::Address, Txt::FullName})
            titles.append(GetText(id));
    } else {
        for (int id :
             {Txt::FullName, Txt::SelectionInitials, Txt::SelectionFirstName, Txt::SelectionLastName, Txt::Title})
            titles.append(GetText(id));
    }
    if (m_titles)
        m_titles->SetTitles(titles);
    if (!IsClientList(m_dataSet) && m_titles && m_titles->columnCount() > 0)
        DBGrid1->setColumnWidth(0, 200);
    Label1->setText(GetText(Txt::Search));
    Label2->setText(GetText(Txt::SelectionLastName));
    Label3->setText(GetText(Txt::SelectionFirstName));
    btnSelect->SetCaption(GetText(Txt::Select));
    btnCancel->SetCaption(GetText(Txt::DialogCancel));
    btnShowAll->SetCaption(GetText(Txt::SelectionShowAll));
    if (isVisible())
        eLName->setFocus();
}

bool TFilterApp::FormKeyDown(int key)
{
    return TEncartaButton::ClickFormButton(this, key);
}

void TFilterApp::eLNameChange()
{
    eFName->clear();
    SearchBy(QStringLiteral("lastname"), eLName->text());
}

void TFilterApp::eFNameChange()
{
    eLName->clear();
    SearchBy(QStringLiteral("firstname"), eFName->text());
}

// Once the row is chosen by key the typed text no longer explains it, so both fields are emptied.
void TFilterApp::DBGrid1KeyDown()
{
    eLName->clear();
    eFName->clear();
}

void TFilterApp::DBGrid1DblClick()
{
    done(ResultSelect);
}

// Goes through the rows from the top on each call and stops at the first whose field begins with
// text, upper and lower case alike: "sm" finds "Smith". With no match, or no such field, the
// current row stays where it was.
void TFilterApp::SearchBy(const QString &field, const QString &text)
{
    if (!m_dataSet)
        return;
    const int column = m_dataSet->FieldIndex(field);
    if (column < 0)
        return;
    for (int row = 0; row < m_dataSet->RecordCount(); ++row) {
        if (m_dataSet->Value(row, column).toString().startsWith(text, Qt::CaseInsensitive)) {
            m_dataSet->SetRecNo(row);
            return;
        }
    }
}

void TFilterApp::ShowCurrentRow()
{
    if (!m_dataSet || !m_titles)
        return;
    const int row = m_dataSet->RecNo();
    m_titles->SetIndicatorRow(row);
    const QModelIndex current = DBGrid1->currentIndex();
    // Stops here when the grid made the move itself, which ends the round trip from GridRowChanged
    // through SetRecNo.
    if (row < 0 || current.row() == row)
        return;
    // Setting the current index fires currentRowChanged at once; the flag keeps GridRowChanged
    // from writing the row back to the data set.
    m_following = true;
    const QModelIndex index = m_titles->index(row, std::max(current.column(), 0));
    // Moving through the list keeps the rows the user has marked.
    const bool keepMarks = DBGrid1->selectionMode() == QAbstractItemView::ExtendedSelection;
    DBGrid1->selectionModel()->setCurrentIndex(
        index, keepMarks ? QItemSelectionModel::NoUpdate
                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGrid1->scrollTo(index);
    m_following = false;
}

void TFilterApp::GridRowChanged(int row)
{
    if (m_titles)
        m_titles->SetIndicatorRow(row);
    if (!m_following && m_dataSet && row >= 0)
        m_dataSet->SetRecNo(row);
}

QList<int> TFilterApp::MarkedRows() const
{
    QList<int> rows;
    if (!DBGrid1->selectionModel())
        return rows;
    const QModelIndexList selected = DBGrid1->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    // selectedRows() promises no order, and SelectPersons needs list order: marks made on row 5
    // and then on row 2 come out as 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TFilterApp::CurrentId() const
{
    if (!m_dataSet || m_dataSet->IsEmpty())
        return 0;
    return m_dataSet->Value(QStringLiteral("id")).toInt();
}
