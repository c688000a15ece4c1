// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QProcess;

// Root passes every file permission check, so a check that permissions bind
// proves nothing when the tests run as root (as CI runs them). These run such
// a check as the unprivileged user "nobody" instead.

// Makes process give up root's rights for nobody's before its program
// starts; does nothing when this program does not run as root.
void RunAsNobody(QProcess &process);

// Under root: runs the current test function (and data row) again in a copy
// of this test program that runs as nobody, records a failure of the copy as
// this test's, and returns true: the caller then returns. Otherwise returns
// false and the caller runs the check itself.
//
//     if (RanAsNobody())
//         return;
bool RanAsNobody();
