// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ClientExchange.h"
#include "data/PeopleFile.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The preview of an import: the first rows of the file, for a CSV file with
// the field each column goes into (chosen above the column), and what the
// import would do (the dry run), worked out again at every change.
class TDialogImportClients : public QDialog
{
    Q_OBJECT

public:
    // plan works out the dry run for the people given; false with the
    // database's text.
    using TPlanner = std::function<bool(const QList<TPersonRecord> &, TImportPlan *, QString *)>;

    TDialogImportClients(const TPeopleSource &source, TPlanner planner, QWidget *parent = nullptr);

    // The plan of the last dry run, as shown.
    const TImportPlan &Plan() const { return m_plan; }

private:
    void FillPreview();
    void ColumnChanged();
    void UpdatePlan();

    TPeopleSource m_source;
    TPlanner m_planner;
    TImportPlan m_plan;
    QTableWidget *gridPreview = nullptr;
    QList<QComboBox *> m_columnBoxes;
    QCheckBox *cbxHeader = nullptr;
    QLabel *lSummary = nullptr;
    QPlainTextEdit *mReport = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnCancel = nullptr;
};
