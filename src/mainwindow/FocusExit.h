// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs handler whenever the focus leaves control for another control. A
// menu popping up or the window losing the activation is not leaving: the
// focus comes back to the control afterwards.
void OnExit(QWidget *control, std::function<void()> handler);
