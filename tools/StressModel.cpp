// SPDX-License-Identifier: GPL-3.0-or-later
#include "StressModel.h"

// Id is left out, because models read back from the database do not fill it in. Dates and ids are
// compared as text, so both sides must use the same form.
bool TStressAppointment::operator==(const TStressAppointment &other) const
{
    return Client == other.Client && Date == other.Date && Duration == other.Duration && Cents == other.Cents
           && Employee == other.Employee && Treatment == other.Treatment && Note == other.Note;
}

// Finds the change that booked an appointment from its note. With the tag "r1", the note "r1:12/3"
// gives 12: the tag and colon are cut off, then everything from the slash on. The part after the
// slash may therefore change without losing the booking. Any other note gives 0.
qint64 TStressModel::BookingOf(const QString &note) const
{
    const QString prefix = m_tag + QLatin1Char(':');
    if (!note.startsWith(prefix))
        return 0;
    return note.mid(prefix.size()).section(QLatin1Char('/'), 0, 0).toLongLong();
}

// Carries one logged change into the model, as the record rules would into the database. The
// number of a "client" or "book" change becomes the key of the new entry, and later changes refer
// to it by that number. A change whose target is not in the model, or whose operation is unknown,
// has no effect.
void TStressModel::Apply(const TStressLine &change, const TStressLine &ok)
{
    const QString &op = change.Op;
    const qint64 client = change.Integer(QStringLiteral("client"));
    const qint64 booking = change.Integer(QStringLiteral("appointment"));
    const int bonus = m_autoBonus ? 1 : 0;
    if (op == QLatin1String("client")) {
        Clients.insert(change.Number, TStressClient{.Id = ok.Integer(QStringLiteral("id"))});
    } else if (op == QLatin1String("book") && Clients.contains(client)) {
        // The log line of a booking carries no note of its own; it is made from the tag and the
        // number, and BookingOf must be able to read that number back.
        Appointments.insert(change.Number,
                            TStressAppointment{.Id = ok.Integer(QStringLiteral("id")),
                                               .Client = client,
                                               .Date = change.Value(QStringLiteral("date")),
                                               .Duration = int(change.Integer(QStringLiteral("duration"))),
                                               .Cents = change.Integer(QStringLiteral("cents")),
                                               .Employee = change.Value(QStringLiteral("employee")),
                                               .Treatment = change.Value(QStringLiteral("treatment")),
                                               .Note = Note(m_tag, change.Number)});
        // With the bonus on, a booking adds one point and deleting it takes that point away again;
        // moves and other changes leave the card alone.
        Clients[client].Points += bonus;
    } else if (op == QLatin1String("move") && Appointments.contains(booking)) {
        TStressAppointment &appointment = Appointments[booking];
        appointment.Date = change.Value(QStringLiteral("date"));
        appointment.Employee = change.Value(QStringLiteral("employee"));
    } else if (op == QLatin1String("change") && Appointments.contains(booking)) {
        TStressAppointment &appointment = Appointments[booking];
        appointment.Duration = int(change.Integer(QStringLiteral("duration")));
        appointment.Cents = change.Integer(QStringLiteral("cents"));
        appointment.Treatment = change.Value(QStringLiteral("treatment"));
        // The new note must still begin with the tag and booking number, or the stored row is read
        // back under another key.
        appointment.Note = change.Value(QStringLiteral("note"));
    } else if (op == QLatin1String("delete") && Appointments.contains(booking)) {
        // take returns the entry while removing it, so the owner is still known for the points
        // below.
        const qint64 owner = Appointments.take(booking).Client;
        if (Clients.contains(owner))
            Clients[owner].Points -= bonus;
    } else if (op == QLatin1String("points") && Clients.contains(client)) {
        TStressClient &card = Clients[client];
        // "set" replaces the points and wins over "add", which may be negative: from 5 points,
        // add=-2 gives 3 and set=10 gives 10.
        card.Points = change.Values.contains(QStringLiteral("set")) ? int(change.Integer(QStringLiteral("set")))
                                                                   : card.Points + int(change.Integer(QStringLiteral("add")));
    } else if (op == QLatin1String("dropclient")) {
        // A client's appointments go with it. No points are taken back for them, since the card is
        // gone too.
        Clients.remove(client);
        Appointments.removeIf([client](const auto &entry) { return entry.value().Client == client; });
    }
}

// Compares in both directions, first clients and then appointments. Duplicates cannot show up
// here, as a model holds one entry per key; ReadDatabase notes them while loading. Everything but
// wrong points is reported as Missing.
QList<TStressDifference> CompareStress(const TStressModel &expected, const TStressModel &found)
{
    using TKind = TStressDifference::TKind;
    QList<TStressDifference> differences;
    const QString &tag = expected.Tag();
    for (auto it = expected.Clients.cbegin(); it != expected.Clients.cend(); ++it) {
        if (!found.Clients.contains(it.key()))
            differences.append({TKind::Missing, QStringLiteral("run %1: client c%2 is missing").arg(tag).arg(it.key())});
        else if (!(found.Clients[it.key()] == it.value()))
            differences.append({TKind::Points, QStringLiteral("run %1: client c%2 has %3 card points, the rules give %4")
                                                   .arg(tag).arg(it.key()).arg(found.Clients[it.key()].Points).arg(it->Points)});
    }
    // Finds stored clients the log does not account for, such as one whose acknowledged drop left
    // the row behind.
    for (auto it = found.Clients.cbegin(); it != found.Clients.cend(); ++it)
        if (!expected.Clients.contains(it.key()))
            differences.append({TKind::Missing, QStringLiteral("run %1: client c%2 was not acknowledged").arg(tag).arg(it.key())});
    // An appointment gives at most one difference, however many of its fields are off.
    for (auto it = expected.Appointments.cbegin(); it != expected.Appointments.cend(); ++it) {
        if (!found.Appointments.contains(it.key()))
            differences.append({TKind::Missing, QStringLiteral("run %1: appointment %2 is missing").arg(tag).arg(it.key())});
        else if (!(found.Appointments[it.key()] == it.value()))
            differences.append({TKind::Missing, QStringLiteral("run %1: appointment %2 differs from its last acknowledged change")
                                                    .arg(tag).arg(it.key())});
    }
    // An appointment that is still stored after its acknowledged delete is caught here, as is one
    // whose booking was never settled.
    for (auto it = found.Appointments.cbegin(); it != found.Appointments.cend(); ++it)
        if (!expected.Appointments.contains(it.key()))
            differences.append({TKind::Missing, QStringLiteral("run %1: appointment %2 was not acknowledged").arg(tag).arg(it.key())});
    return differences;
}
