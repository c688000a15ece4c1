// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

// A grid's view of a data set: its visible columns in order, titled by their
// display labels, numbers shown with their display formats. The rows are the
// data set's stored rows; the model follows every change of the data set.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TDataSetModel(TDataSet *dataSet, QObject *parent = nullptr);

    TDataSet *DataSet() const { return m_dataSet; }
    // The data set's field shown in column; -1 when out of range.
    int FieldOfColumn(int column) const;
    // The column showing the named field; -1 when hidden or unknown.
    int ColumnOfField(const QString &name) const;
    // The text a grid shows for a value of field.
    static QString DisplayText(const TField &field, const QVariant &value);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void RebuildColumns();

    QPointer<TDataSet> m_dataSet;
    QVector<int> m_columns;
};
