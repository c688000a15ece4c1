// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QVariant>

class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class TDataSet;
class TDataSetModel;
class TEncartaButton;
class TPersonListModel;

// The person chooser: a small modal list of clients or specialists with an
// incremental search by last or first name. Moving through the list moves
// the person data set's current row.
class TFilterApp : public QDialog
{
    Q_OBJECT

public:
    // Modal results of the three buttons.
    static constexpr int ResultSelect = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int ResultShowAll = 10;

    explicit TFilterApp(QWidget *parent = nullptr);
    ~TFilterApp() override;

    // The list shown; the data module's Hairdressers until changed.
    void SetDataSource(TDataSet *dataSet);
    TDataSet *DataSource() const { return m_dataSet; }
    void SetMultiSelect(bool value);
    // Puts the dialog under button, its right edge on the button's.
    void PlaceUnder(const QWidget *button);

    // Runs the dialog modally. Select gives the current row's id (0 for an
    // empty list) or, with two or more marked rows, a QList<int> of their
    // ids in list order; Show All gives -1; anything else 0.
    QVariant SelectPersons(int initialId);

    // The three uses, each with its own caption, list and buttons, placed
    // under button, above its window; the dialog is released before they return.
    // A specialist to narrow the planner to: the id, -1 (all) or 0 (cancelled).
    static int ChooseSpecialist(QWidget *button, int currentId);
    // Clients for the history: an id, a QList<int> of ids, or 0 (cancelled).
    static QVariant ChooseHistoryClients(QWidget *button);
    // The client of an appointment: the id, or 0 (cancelled).
    static int ChooseClient(QWidget *button);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *eLName;
    QLineEdit *eFName;
    QTableView *DBGrid1;
    TEncartaButton *btnSelect;
    TEncartaButton *btnCancel;
    TEncartaButton *btnShowAll;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    bool FormKeyDown(int key);
    void eLNameChange();
    void eFNameChange();
    void DBGrid1KeyDown();
    void DBGrid1DblClick();
    void SearchBy(const QString &field, const QString &text);
    void ShowCurrentRow();
    void GridRowChanged(int row);
    QList<int> MarkedRows() const;
    int CurrentId() const;

    QFrame *pnlSearch;
    QFrame *pnlButtons;
    TDataSet *m_dataSet = nullptr;
    TDataSetModel *m_model = nullptr;
    TPersonListModel *m_titles = nullptr;
    bool m_following = false;
};
