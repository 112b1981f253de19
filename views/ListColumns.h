// views/ListColumns.h
// The window-free rules of the individual list's columns: which column the
// rows are sorted by, which fields the column menu still offers and how a
// chosen one is added to the column template.
// Columns are the fields of the column template in depth-first order, the
// template itself not counted (column i = FindByColumn(i)).
// The sort column is kept as its field's key, not as a position, so it
// names the same field after columns were added, removed or moved; when
// that field is gone (or no longer sortable) the first sortable column
// takes its place.
// Calls: the edit-screen field tree.
#ifndef KYV_VIEWS_LISTCOLUMNS_H
#define KYV_VIEWS_LISTCOLUMNS_H

#include <vector>

#include "edit/UIObject.h"

// The field of column i of a column tree; null outside the columns.
CAttribute* ColumnField(CAttribute& root, int column);
// The number of columns of the tree.
int ColumnCount(CAttribute& root);
// The column whose sortable field has the key; else the first sortable
// column; -1 when no column is sortable.
int ResolveSortColumn(CAttribute& root, DWORD sortKey);

// The column menu's commands (each the title string id of its field) for
// the fields the tree does not hold yet, in menu order: identifier, full
// name, sex, birth/christening/death/burial while their date or place is
// missing, the three ordinances only with showOrdinances, then the name
// types 10 and 11.
std::vector<UINT> MissingColumnCommands(CAttribute& root, bool showOrdinances);
// Adds the field of a menu command as the last column(s) of the tree (an
// event with its place, an ordinance with its temple and place); false for
// an unknown command.
bool AddColumnField(CAttribute& root, UINT command);

#endif
