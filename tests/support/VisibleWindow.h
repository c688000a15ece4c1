// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Waits until a top-level window of type T is shown; nullptr when none comes.
template <class T>
T *WaitForVisibleWindow()
{
    T *found = nullptr;
    const bool open = QTest::qWaitFor([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<T *>(widget); window && window->isVisible())
                found = window;
        }
        return found != nullptr;
    });
    return open ? found : nullptr;
}
