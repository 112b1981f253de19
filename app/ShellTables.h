// app/ShellTables.h
// The decisions behind the shell services of the views and menus, as
// plain functions: the view menu's texts by view type, the trimming of the
// outside web-search entries, and the texts of the person status panes.
// Calls: the menus given, the strings of the language library.
#ifndef KYV_APP_SHELLTABLES_H
#define KYV_APP_SHELLTABLES_H

#include <windows.h>
#include <string>

// String ids of the menu entries 32891 (family), 32849 (pedigree) and
// 32850 (individual list) for the current view type; false (ids 0, the
// entries emptied) for no view.
bool ViewMenuTextIds(int viewType, UINT ids[3]);
// Sets the three entries' texts in the menu by ViewMenuTextIds.
void SetViewMenuTexts(HMENU menu, int viewType);
// With allow3PSearch 0 deletes the entries 32931-32934 of the outside
// search sites, leaving 32930; the number of entries deleted.
int TrimWebSearchMenu(HMENU menu, int allow3PSearch);

// Panes 0-2 of a person's status line.
struct PersonStatusTexts {
    std::wstring relation;   // pane 0
    LONG rin = -1;           // pane 1, -1 empties it
    LONG marriage = -1;      // pane 2, -1 empties it
};
// hasPerson: a person is given; marking: relationship marking is on;
// relationCode: the person's stored relation code; marriage: the record
// number the view reports as selected (0 none).
PersonStatusTexts ComputePersonStatus(bool hasPerson, LONG rin, const wchar_t* relationCode, int marking,
                                      LONG marriage);

#endif
