// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ReadOnlyGrid.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

// Prepares table views that only show records and keeps their columns wide enough.
// SetUpReadOnlyGrid makes settings that need no model, while KeepColumnsFitted reads the grid's
// model and so has to be called after the model is set. From then on the model's signals run
// FitColumns, which measures each column again; a width the user has dragged lasts until the next
// such signal.
void SetUpReadOnlyGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(true);
    grid->setShowGrid(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
}

namespace {

void FitColumns(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header)
                        + 2 * header->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        // The cast is needed because QTableView makes sizeHintForColumn protected; the call is
        // virtual, so its own version still runs.
        header->resizeSection(column, std::max({header->sectionSizeHint(column), static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(column),
                                                metrics.horizontalAdvance(title) + margins}));
    }
}

} // namespace

void KeepColumnsFitted(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    const auto fit = [grid] { FitColumns(grid); };
    // With grid as the context object, the connections end when it is destroyed and fit never uses
    // a dead pointer.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, fit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, grid, fit);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, grid, fit);
    FitColumns(grid);
}
