// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formImportClients.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/ImportReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
constexpr int PreviewRows = 8;

// Puts a value with line breaks on one line, so an address of "12 Elm St" over "Leeds" shows as
// "12 Elm St / Leeds". The cell can be neither selected nor edited.
QTableWidgetItem *Cell(const QString &text)
{
    auto *item = new QTableWidgetItem(QString(text).replace(QLatin1Char('\n'), QStringLiteral(" / ")));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}
} // namespace

// Works on its own copy of source, so the header and column choices made here do not reach the
// caller's. The planner already runs before the constructor returns, and again on each change.
TDialogImportClients::TDialogImportClients(const TPeopleSource &source, TPlanner planner, QWidget *parent)
    : QDialog(parent), m_source(source), m_planner(std::move(planner))
{
    setObjectName(QStringLiteral("DialogImportClients"));
    setWindowTitle(GetText(Txt::ImportClientsTitle));
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);

    cbxHeader = new QCheckBox(GetText(Txt::FirstRowHoldsNames), this);
    cbxHeader->setObjectName(QStringLiteral("cbxHeader"));
    // Set before toggled is connected below, so this does not start a refill of a grid that does
    // not exist yet.
    cbxHeader->setChecked(m_source.HasHeader);
    cbxHeader->setVisible(m_source.Format == TPeopleFormat::Csv);
    layout->addWidget(cbxHeader);

    auto *previewLabel = new QLabel(GetText(Txt::FirstRowsFile), this);
    layout->addWidget(previewLabel);
    gridPreview = new QTableWidget(this);
    gridPreview->setObjectName(QStringLiteral("gridPreview"));
    gridPreview->setAccessibleName(GetText(Txt::FirstRowsFile));
    gridPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPreview->setSelectionMode(QAbstractItemView::NoSelection);
    previewLabel->setBuddy(gridPreview);
    layout->addWidget(gridPreview, 2);

    lSummary = new QLabel(this);
    lSummary->setObjectName(QStringLiteral("lSummary"));
    lSummary->setWordWrap(true);
    layout->addWidget(lSummary);
    mReport = new QPlainTextEdit(this);
    mReport->setObjectName(QStringLiteral("mReport"));
    mReport->setReadOnly(true);
    mReport->setAccessibleName(GetText(Txt::ImportWhatItDoes));
    lSummary->setBuddy(mReport);
    layout->addWidget(mReport, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnImport = new QPushButton(GetText(Txt::ImportButton), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefault(true);
    btnCancel = new QPushButton(GetText(Txt::PreviewCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbxHeader, &QCheckBox::toggled, this, [this](bool header) {
        m_source.HasHeader = header;
        FillPreview();
        UpdatePlan();
    });
    // In this order because FillPreview pads m_source.Columns to the file's full width before the
    // plan reads the source.
    FillPreview();
    UpdatePlan();
}

// For CSV: the file's own rows under a field box per column; for vCard: the
// cards as the import reads them.
void TDialogImportClients::FillPreview()
{
    qDeleteAll(m_columnBoxes);
    m_columnBoxes.clear();
    gridPreview->clear();
    if (m_source.Format == TPeopleFormat::VCard) {
        const QList<TPersonRecord> people = m_source.People();
        gridPreview->setColumnCount(PersonFieldCount);
        gridPreview->setRowCount(int(qMin<qsizetype>(people.size(), PreviewRows)));
        QStringList header;
        for (int field = 0; field < PersonFieldCount; ++field)
            header << PersonFieldCaption(TPersonField(field));
        gridPreview->setHorizontalHeaderLabels(header);
        for (int row = 0; row < gridPreview->rowCount(); ++row)
            for (int field = 0; field < PersonFieldCount; ++field)
                gridPreview->setItem(row, field, Cell(people[row].Values[size_t(field)]));
        return;
    }
    const QList<QStringList> &records = m_source.Table.Records;
    // Rows may differ in length, so the widest counts: records of 3, 5 and 4 values with 3 known
    // columns give 5 columns, and the two new ones start as -1, not imported.
    qsizetype columns = m_source.Columns.size();
    for (const QStringList &record : records)
        columns = qMax(columns, record.size());
    while (m_source.Columns.size() < columns)
        m_source.Columns << -1;
    // With a header, record 0 names the columns and is left out of the rows below. 20 records then
    // leave 19, cut to 8, which makes 9 grid rows with the one for the boxes; a header alone makes
    // 1.
    const int first = m_source.HasHeader ? 1 : 0;
    gridPreview->setColumnCount(int(columns));
    // Row 0 holds the field boxes.
    gridPreview->setRowCount(1 + int(qMin<qsizetype>(qMax<qsizetype>(records.size() - first, 0), PreviewRows)));
    QStringList header;
    for (int column = 0; column < columns; ++column)
        header << (m_source.HasHeader ? records.value(0).value(column) : QString::number(column + 1));
    gridPreview->setHorizontalHeaderLabels(header);
    for (int column = 0; column < columns; ++column) {
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("cbColumn%1").arg(column + 1));
        box->setAccessibleName(GetText(Txt::FieldColumn).arg(header[column]));
        box->addItem(GetText(Txt::ImportNotImported), -1);
        for (int field = 0; field < PersonFieldCount; ++field)
            box->addItem(PersonFieldCaption(TPersonField(field)), field);
        box->setCurrentIndex(box->findData(m_source.Columns[column]));
        // activated comes from the user's choice alone, so the line above does not set off
        // ColumnChanged.
        connect(box, &QComboBox::activated, this, &TDialogImportClients::ColumnChanged);
        gridPreview->setCellWidget(0, column, box);
        m_columnBoxes << box;
        // Grid row 1 is record 1 with a header and record 0 without one. value() gives an empty
        // cell where a record is too short.
        for (int row = 1; row < gridPreview->rowCount(); ++row)
            gridPreview->setItem(row, column, Cell(records.value(first + row - 1).value(column)));
    }
    gridPreview->resizeColumnsToContents();
}

// Reads the boxes again by position, which works because there is one per column and FillPreview
// has padded Columns to match. The preview is not rebuilt, as that would delete the box whose
// signal is being handled.
void TDialogImportClients::ColumnChanged()
{
    for (qsizetype column = 0; column < m_columnBoxes.size(); ++column)
        m_source.Columns[column] = m_columnBoxes[column]->currentData().toInt();
    UpdatePlan();
}

void TDialogImportClients::UpdatePlan()
{
    QString error;
    // Starts from an empty plan so that nothing from the run before stays in it.
    m_plan = TImportPlan();
    const bool planned = m_planner(m_source.People(), &m_plan, &error);
    const QString report = planned ? ImportReport(m_plan) : error;
    // The first line becomes the summary and the rest the report, so three lines split into one
    // and two. A planner error is shown the same way.
    lSummary->setText(report.section(QLatin1Char('\n'), 0, 0));
    mReport->setPlainText(report.section(QLatin1Char('\n'), 1));
    using A = TImportRow::TAction;
    // Import needs at least one row to add or merge; a plan with neither leaves the button off.
    btnImport->setEnabled(planned && m_plan.Count(A::Add) + m_plan.Count(A::Merge) > 0);
}
