// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataSetModel.h"

#include "base/DisplayFormat.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QSize>

// Presents the rows of a TDataSet as a Qt table whose columns are the fields marked visible.
// Values are not copied: data() reads them from the data set when a view asks, and only m_columns,
// the map from model column to field index, is kept here. The constructor turns the data set's
// paired signals into the model's begin and end calls, so each About signal must come before the
// rows change and its partner after. Row numbers are the same on both sides; column numbers are
// not.
TDataSetModel::TDataSetModel(TDataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    RebuildColumns();
    connect(dataSet, &TDataSet::AboutToReset, this, [this] { beginResetModel(); });
    connect(dataSet, &TDataSet::Reset, this, [this] {
        // Done before endResetModel(), because views ask for the new column count as soon as the
        // reset ends.
        RebuildColumns();
        endResetModel();
    });
    connect(dataSet, &TDataSet::RowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(dataSet, &TDataSet::RowInserted, this, [this] { endInsertRows(); });
    connect(dataSet, &TDataSet::RowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataSet, &TDataSet::RowRemoved, this, [this] { endRemoveRows(); });
    // Without columns the last index would be column -1, hence the check.
    connect(dataSet, &TDataSet::RowChanged, this, [this](int row) {
        if (!m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    // Only titles are announced; m_columns stays as it is, so a changed visible flag shows after
    // the next Reset.
    connect(dataSet, &TDataSet::FieldsChanged, this, [this] {
        if (!m_columns.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    });
}

void TDataSetModel::RebuildColumns()
{
    m_columns.clear();
    if (!m_dataSet)
        return;
    for (int i = 0; i < m_dataSet->FieldCount(); ++i) {
        // With fields 0, 1 and 2 and field 1 hidden, m_columns is {0, 2}: model column 1 shows
        // field 2.
        if (m_dataSet->Field(i).visible)
            m_columns.append(i);
    }
}

int TDataSetModel::FieldOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : -1;
}

int TDataSetModel::ColumnOfField(const QString &name) const
{
    // An unknown name gives field index -1, which m_columns never holds, so unknown and hidden
    // fields both yield -1.
    return m_dataSet ? int(m_columns.indexOf(m_dataSet->FieldIndex(name))) : -1;
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent must report zero rows.
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString TDataSetModel::DisplayText(const TField &field, const QVariant &value)
{
    if (value.isNull())
        return {};
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A time of exactly midnight counts as a plain date and is left out.
        if (moment.time() == QTime(0, 0))
            return locale.toString(moment.date(), QLocale::ShortFormat);
        // The long time with its seconds, but not the time zone Qt adds to it.
        const QString longTime = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
        return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ')
               + locale.toString(moment.time(), longTime);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        if (!field.displayFormat.isEmpty())
            return FormatDisplay(value.toDouble(), field.displayFormat, locale);
        if (value.typeId() == QMetaType::Double)
            return locale.toString(value.toDouble());
        return locale.toString(value.toLongLong());
    default:
        return value.toString();
    }
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    const int field = FieldOfColumn(index.column());
    if (!m_dataSet || !index.isValid() || field < 0)
        return {};
    const QVariant value = m_dataSet->Value(index.row(), field);
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(m_dataSet->Field(field), value);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole: {
        // Judged by the cell's value, not the field's declared type, so an untyped null aligns
        // left even among numbers.
        const int type = value.typeId();
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_dataSet)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int field = FieldOfColumn(section);
    if (field < 0)
        return {};
    const TField &definition = m_dataSet->Field(field);
    if (role == Qt::DisplayRole)
        return definition.DisplayLabel();
    // Font metrics need a QGuiApplication; under a plain QCoreApplication the base class answers
    // instead. A displayWidth of 10 at 7 pixels per average character gives 70 pixels.
    if (role == Qt::SizeHintRole && definition.displayWidth > 0 && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QFontMetrics metrics(QGuiApplication::font());
        return QSize(metrics.averageCharWidth() * definition.displayWidth, metrics.height());
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
