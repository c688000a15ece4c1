// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// One of our pictures (resources/pictures/<name>.svg).
inline QIcon Picture(const char *name)
{
    return QIcon(QStringLiteral(":/resources/pictures/%1.svg").arg(QLatin1String(name)));
}
