#pragma once

class QTableView;

// A grid that shows records without editing them: whole rows selected one
// at a time, Tab moving between cells, lines between cells, resizable
// columns, rows as high as the font needs.
void SetUpReadOnlyGrid(QTableView *grid);
