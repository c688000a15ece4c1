// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTableView;

// A grid that shows records without editing them: whole rows selected one
// at a time, Tab moving between cells, lines between cells, resizable
// columns, rows as high as the font needs.
void SetUpReadOnlyGrid(QTableView *grid);

// Keeps each column of the grid's model as wide as its declared width, its
// values and its title. Titles are measured bold: a grid that selects whole
// rows shows every title bold while a row is selected.
void KeepColumnsFitted(QTableView *grid);
