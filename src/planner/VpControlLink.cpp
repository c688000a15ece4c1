// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpControlLink.h"

#include "planner/VpDataStore.h"
#include "planner/VpPrinter.h"

// Passes one store's date on to the linked views and takes new dates from them. With a store,
// SetDate hands the date over and DateChanged follows from the store's signal; without one, the
// link keeps the date itself.
TVpControlLink::TVpControlLink(QObject *parent) : QObject(parent), m_printer(new TVpPrinter(this)) {}

void TVpControlLink::SetDataStore(TVpCustomDataStore *dataStore)
{
    if (m_dataStore)
        disconnect(m_dataStore, nullptr, this, nullptr);
    m_dataStore = dataStore;
    if (m_dataStore) {
        m_date = m_dataStore->Date();
        connect(m_dataStore, &TVpCustomDataStore::DateChanged, this, [this](const QDate &date) {
            // Kept in step, so Date() still has the last date once the store is gone.
            m_date = date;
            emit DateChanged(date);
        });
    }
}

QDate TVpControlLink::Date() const
{
    return m_dataStore ? m_dataStore->Date() : m_date;
}

void TVpControlLink::SetDate(const QDate &date)
{
    if (!date.isValid() || date == Date())
        return;
    if (m_dataStore) {
        m_dataStore->SetDate(date);
        return;
    }
    m_date = date;
    emit DateChanged(date);
}
