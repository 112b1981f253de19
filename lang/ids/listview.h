// lang/ids/listview.h
// Resource ids of the individual list view: the sort-arrow bitmap of its
// header, its two pop-up menus and the texts of its own commands.
#ifndef KYV_LANG_IDS_LISTVIEW_H
#define KYV_LANG_IDS_LISTVIEW_H

#define IDB_LIST_SORT_ARROWS          168     // three 16-pixel images: none, ascending, descending
#define IDR_LIST_ROWS_MENU            106     // context menu of a list with rows and of the pedigree's current box
#define IDR_LIST_EMPTY_MENU           111     // context menu of an empty list and of the pedigree's empty root box

#define IDS_LIST_ADD_TITLE            3589    // title of the edit-individual screen for a new person
#define IDS_LIST_CUSTOMIZE_COLUMNS    8916    // the column menu's last entry
#define IDS_LIST_DELETE_SEVERAL_ASK   8922    // delete all the selected individuals?

#endif
