// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/PersonRecord.h"

#include <QByteArray>
#include <QList>

// vCard 3.0 (RFC 2426) as address books read it: N, FN, BDAY, TEL, EMAIL,
// URL, ADR and NOTE; what vCard has no property for (initials, the Dutch
// name prefix, card points) goes in X-VELTRANO-* properties, which other
// programs keep or pass over.
QByteArray WriteVCards(const QList<TPersonRecord> &people);

// Every card in the text (3.0 or 4.0, folded lines, escaped values, quoted
// printable is not read); fields a card lacks stay empty.
QList<TPersonRecord> ReadVCards(const QByteArray &bytes);
