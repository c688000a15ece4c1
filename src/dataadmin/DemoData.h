// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Fills a freshly created database (see CreateDatabase) with a small,
// believable salon: four specialists with their colours, forty clients with
// card points, a dozen treatments, appointments during opening hours over the
// three weeks before and after today (a few of them overlapping), some tasks
// and the salon's name and hours. The same every time, apart from the dates,
// which follow today. All or nothing.
bool FillDemoData(const QString &path, QString *error);

// Fills a freshly created database with a busy salon for measurements:
// `appointments` appointments over `years` years centred on `around`, eight
// specialists, twenty thousand clients. The same every time for the same
// date. All or nothing.
bool FillBusySalon(const QString &path, QString *error, const QDate &around, int appointments = 200000,
                   int years = 10);
