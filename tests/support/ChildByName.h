// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The child of parent (at any depth) with this objectName; a test that asks
// for one that is not there stops at once.
template<typename T> T *ChildByName(const QObject &parent, const char *name)
{
    T *child = parent.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return child;
}
