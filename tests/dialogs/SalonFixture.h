// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataModule.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

// A real database file created like an installation's, filled row by row
// with bound statements, and the data module opened on it.
class TSalonFixture
{
public:
    // Short, so tests that lock the file end quickly.
    static constexpr int BusyTimeoutMs = 300;

    TSalonFixture();
    ~TSalonFixture();

    // Rows written straight into the file; call OpenModule (or
    // RefreshModule once open) to see them in the data sets.
    int AddClient(const QString &lastname, const QString &firstname);
    int AddSpecialist(const QString &lastname, const QString &firstname, int category = -1);
    int AddTreatment(const QString &name, double price, int duration);
    int AddAppointment(const QDateTime &start, int duration, int clientId, int specialistId = 0,
                       int treatmentId = 0);
    void SetSetting(const QString &key, const QString &value);

    // A single value read from the file with a bound statement.
    QVariant Value(const QString &statement, const QVariantList &values = {}) const;
    int Count(const QString &table) const;

    TDataModule1 &OpenModule();
    void RefreshModule();
    TDataModule1 &Module() { return *m_module; }
    const QString &Path() const { return m_path; }

private:
    int Insert(const QString &statement, const QVariantList &values);

    TTestEnvironment m_env;
    QString m_path;
    QString m_connection;
    std::unique_ptr<TDataModule1> m_module;
};
