// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpDataStore.h"

#include <QDate>
#include <QObject>
#include <QPointer>

// Ties the planner views to one data store: a date picked in one view
// becomes the store's current date, and every linked view follows it.
class TVpPrinter;

class TVpControlLink : public QObject
{
    Q_OBJECT

public:
    explicit TVpControlLink(QObject *parent = nullptr);

    // The print engine of the linked views.
    TVpPrinter *Printer() const { return m_printer; }

    TVpCustomDataStore *DataStore() const { return m_dataStore; }
    void SetDataStore(TVpCustomDataStore *dataStore);
    QDate Date() const;
    void SetDate(const QDate &date);

signals:
    void DateChanged(const QDate &date);

private:
    QPointer<TVpCustomDataStore> m_dataStore;
    QDate m_date = QDate::currentDate();
    TVpPrinter *m_printer;
};
