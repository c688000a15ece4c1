// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DatabaseAddress.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// What a database says about itself, asked the way its engine answers:
// SQLite keeps the marks in PRAGMAs, a server in the table veltrano_schema.

// Runs a single-value query; false with the error when it fails.
bool ReadValue(QSqlDatabase &db, const QString &statement, QVariant *value, QSqlError *error);

// The schema script of an engine, as a resource path.
QString SchemaResource(TEngine engine);

// The application mark and structure version; 0 and 0 when the database
// carries no mark at all. False with *error when the database cannot be read.
bool ReadSchemaMarks(QSqlDatabase &db, int *applicationId, int *version, QSqlError *error);

// The names of every table and view, in lower case.
bool ReadObjectNames(QSqlDatabase &db, QStringList *names, QSqlError *error);

// Damage the engine finds in its own storage (at most a few lines); a
// server keeps its storage intact itself and reports none.
bool ReadIntegrityProblems(QSqlDatabase &db, QStringList *problems, QSqlError *error);

// How a failed connection to a server went wrong.
enum class TConnectFailure { Unreachable, LoginRefused, NoDatabase };
TConnectFailure ClassifyConnectFailure(const QString &serverText);

// An appointment naming a client, specialist or treatment that the database
// does not hold (as such). Stored before the database refused them; kept.
struct TUnlinkedAppointment
{
    int Appointment = 0;
    // "client", "specialist" or "treatment".
    QString Role;
    int Id = 0;
};

// Every such appointment, by id.
bool ReadUnlinkedAppointments(QSqlDatabase &db, QList<TUnlinkedAppointment> *found, QSqlError *error);

// One line per appointment for a person to read, at most a screenful.
QString DescribeUnlinked(const QList<TUnlinkedAppointment> &found);

// Their ids, each once, comma-separated.
QString UnlinkedIds(const QList<TUnlinkedAppointment> &found);
