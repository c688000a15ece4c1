// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StressLog.h"

#include <QList>
#include <QMap>
#include <QString>

// What one stress run's changes leave in the database: its clients (last
// name "Stress TAG", first name "c" and the number of the change that made
// them) and their appointments (note "TAG:N" for the change that booked
// them, later notes "TAG:N/vM"). Rows are keyed by those numbers, so a row
// whose key the program never returned can be found too.
struct TStressClient
{
    qint64 Id = 0;
    int Points = 0;

    bool operator==(const TStressClient &other) const { return Points == other.Points; }
};

struct TStressAppointment
{
    qint64 Id = 0;
    qint64 Client = 0;
    QString Date{};    // the stored form, yyyy-MM-ddTHH:mm:ss.zzz
    int Duration = 0;
    qint64 Cents = 0;
    QString Employee{};  // id, or empty for none
    QString Treatment{}; // id, or empty for none
    QString Note{};

    bool operator==(const TStressAppointment &other) const;
};

class TStressModel
{
public:
    explicit TStressModel(QString tag = {}, bool autoBonus = true) : m_tag(std::move(tag)), m_autoBonus(autoBonus) {}

    static QString LastName(const QString &tag) { return QStringLiteral("Stress ") + tag; }
    static QString ClientName(qint64 key) { return QStringLiteral("c%1").arg(key); }
    static QString Note(const QString &tag, qint64 booking) { return QStringLiteral("%1:%2").arg(tag).arg(booking); }
    // The booking number in a note of this run; 0 when the note is not one.
    qint64 BookingOf(const QString &note) const;

    // Applies an announced change as the record rules store it; ok is its
    // settling line (it carries the new row's id).
    void Apply(const TStressLine &change, const TStressLine &ok = {});

    const QString &Tag() const { return m_tag; }
    QMap<qint64, TStressClient> Clients;
    QMap<qint64, TStressAppointment> Appointments;

private:
    QString m_tag;
    bool m_autoBonus;
};

// One way a database differs from what a log says it must hold.
struct TStressDifference
{
    enum class TKind { Missing, Duplicate, Points };
    TKind Kind;
    QString Text;
};

// How found differs from expected; empty when they hold the same.
QList<TStressDifference> CompareStress(const TStressModel &expected, const TStressModel &found);
