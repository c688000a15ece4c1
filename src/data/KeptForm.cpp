// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/KeptForm.h"

#include "base/WallClock.h"

// Converts one value in place according to its column's type, so that null and unreadable
// date-times both end as an empty QVariant and types without a case pass unchanged.
void ToKeptForm(QVariant &value, QMetaType::Type type)
{
    if (value.isNull()) {
        value = QVariant();
        return;
    }
    switch (type) {
    case QMetaType::QDateTime: {
        // A value that already is a QDateTime stays one; only other types are read into a
        // TWallClock.
        if (value.typeId() == QMetaType::QDateTime)
            return;
        const TWallClock moment = value.typeId() == QMetaType::QString
                                      ? TWallClock::FromStored(*static_cast<const QString *>(value.constData()))
                                      : TWallClock::FromStored(value.toString());
        value = moment.IsValid() ? QVariant::fromValue(moment) : QVariant();
        return;
    }
    case QMetaType::Bool:
        value = value.toBool();
        return;
    case QMetaType::Int:
        // Whole numbers come as 64-bit integers from SQLite.
        value = value.typeId() == QMetaType::LongLong ? int(*static_cast<const qlonglong *>(value.constData()))
                                                      : value.toInt();
        return;
    case QMetaType::Double:
        // A value that already holds a double needs no conversion.
        if (value.typeId() != QMetaType::Double)
            value = value.toDouble();
        return;
    default:
        return;
    }
}
