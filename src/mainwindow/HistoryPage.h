// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QTableView;
class TDataModule1;

// The History page: the appointments of the clients chosen, with the note
// of the current one below them.
class THistoryPage : public QWidget
{
    Q_OBJECT

public:
    THistoryPage(TDataModule1 &data, QWidget *parent);

    // The condition on client_id for ids, one bound value ("?") per id.
    static QString HistoryCondition(const QList<int> &ids);

    // The clients whose history the page shows, in the order chosen.
    const QList<int> &HistoryClientIds() const { return m_clientIds; }
    // Shows the history of these clients (ShowClientHistory).
    void ShowClients(const QList<int> &ids);
    // (Re)builds and opens the history of HistoryClientIds; relabels its columns.
    void ShowClientHistory();
    // The page's name in the navigation bar, which the grid is read by.
    void SetTitle(const QString &title) { m_title = title; }

signals:
    // The names of the clients shown, for the title bar; empty while none is chosen.
    void ClientsNamed(const QString &names);

private:
    void ShowHistoryNote();

    TDataModule1 &m_data;
    QTableView *m_grid;
    QPlainTextEdit *m_note;
    QList<int> m_clientIds;
    QString m_title;
};
