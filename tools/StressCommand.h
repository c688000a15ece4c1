// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// veltrano-db stress DBFILE --seconds N [--seed S] [--log FILE]
// veltrano-db stress DBFILE --check --log FILE
// Returns the tool's exit code.
int RunStressCommand(int argc, char *argv[]);

// Books, moves, changes and deletes appointments, and now and then adds or
// drops a client or changes card points, through the data module with the
// record rules on, for the given time. Every change is announced in the log
// before it starts and settled there before the next one.
int RunStress(const QString &path, int seconds, quint32 seed, const QString &logPath);

// Checks the database against a stress log: every acknowledged change
// present, nothing duplicated, card points as the rules give, file intact.
int CheckStress(const QString &path, const QString &logPath);
