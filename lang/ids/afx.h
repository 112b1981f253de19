// lang/ids/afx.h
// Resource ids first used by the afx layer (included through lang/KyvRes.h):
// the class library's strings, its standard command ids (the menus and
// toolbars of the language libraries use them) and the ids of its standard
// child windows. The numbers are fixed; every language library carries the
// strings with these numbers.
#ifndef KYV_LANG_IDS_AFX_H
#define KYV_LANG_IDS_AFX_H

// ---- Strings -----------------------------------------------------------
#define IDS_APP_TITLE               0xE000  // the application title, caption of messages
#define AFX_IDS_IDLEMESSAGE         0xE001  // 57345: status text while nothing is tracked ("Ready")
#define IDS_OPEN_FILE_TITLE         0xF000  // title of the open-file dialogs
#define IDS_SAVE_FILE_TITLE         0xF001  // title of the save-file dialogs
#define IDS_UNTITLED                0xF003  // name of a text without a file
#define AFX_IDP_ASK_TO_SAVE         0xF010  // "Save changes to %1?" (%1 the document title)
#define AFX_IDP_FAILED_TO_OPEN_DOC  0xF011  // a document file could not be opened
#define AFX_IDP_FAILED_TO_SAVE_DOC  0xF012  // a document file could not be saved

// Status-bar indicator texts (also the indicator ids of the panes).
#define ID_INDICATOR_CAPS           0xE701  // 59137 "CAP"
#define ID_INDICATOR_NUM            0xE702  // 59138 "NUM"
#define ID_INDICATOR_SCRL           0xE703  // 59139 "SCRL"

// Printing and print preview.
#define AFX_IDS_PREVIEWPAGEDESC     0xF044  // 61508 "Page %u\nPages %u-%u\n"
#define AFX_IDS_PRINTDEFAULTEXT     0xF045  // 61509 default extension of print-to-file output
#define AFX_IDS_PRINTDEFAULT        0xF046  // 61510 default file name of print-to-file output
#define AFX_IDS_PRINTFILTER         0xF047  // 61511 filter of the print-to-file dialog
#define AFX_IDS_PRINTCAPTION        0xF048  // 61512 caption of the print-to-file dialog
#define AFX_IDS_PRINTTOPORT         0xF049  // "on %1" in the printing dialog
#define AFX_IDS_PRINTPAGENUM        0xF04A  // "Page %u" in the printing dialog
#define AFX_IDS_ONEPAGE             0xF04B  // "&One Page" preview button text
#define AFX_IDS_TWOPAGE             0xF04C  // "&Two Page" preview button text
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106 // 61702 printing could not start
#define AFX_IDP_NO_PRINTER          0xF107  // no printer is installed
#define AFX_IDP_FAILED_TO_START_PREVIEW 0xF109 // 61705 the preview could not start

// ---- Commands ------------------------------------------------------------
#define ID_FILE_NEW                 0xE100
#define ID_FILE_OPEN                0xE101
#define ID_FILE_CLOSE               0xE102
#define ID_FILE_SAVE                0xE103
#define ID_FILE_SAVE_AS             0xE104
#define ID_FILE_PAGE_SETUP          0xE105
#define ID_FILE_PRINT_SETUP         0xE106
#define ID_FILE_PRINT               0xE107  // 57607
#define ID_FILE_PRINT_DIRECT        0xE108  // 57608
#define ID_FILE_PRINT_PREVIEW       0xE109  // 57609
#define ID_FILE_MRU_FILE1           0xE110  // recent files of the class library's list, 16 ids
#define ID_FILE_MRU_FILE16          0xE11F
#define ID_WINDOW_NEW               0xE130
#define ID_WINDOW_ARRANGE           0xE131
#define ID_WINDOW_CASCADE           0xE132
#define ID_WINDOW_TILE_HORZ         0xE133
#define ID_WINDOW_TILE_VERT         0xE134
#define ID_WINDOW_NEXT              0xE136  // activates the next MDI child
#define ID_APP_ABOUT                0xE140
#define ID_APP_EXIT                 0xE141
#define ID_HELP_INDEX               0xE142  // 57666
#define ID_HELP_FINDER              0xE143  // 57667
#define ID_HELP_USING               0xE144
#define ID_CONTEXT_HELP             0xE145  // 57669
#ifndef ID_HELP
#define ID_HELP                     0xE146  // 57670
#endif
#define ID_DEFAULT_HELP             0xE147  // 57671
#define ID_NEXT_PANE                0xE150
#define ID_PREV_PANE                0xE151
#define ID_VIEW_TOOLBAR             0xE800  // shows or hides the toolbar (its window id too)
#define ID_VIEW_STATUS_BAR          0xE801  // shows or hides the status bar (its window id too)
#define ID_VIEW_REBAR               0xE804  // shows or hides the rebar (its window id too)

// Buttons of the print preview's toolbar.
#define AFX_ID_PREVIEW_CLOSE        0xE300
#define AFX_ID_PREVIEW_NUMPAGE      0xE301  // one page / two pages
#define AFX_ID_PREVIEW_NEXT         0xE302
#define AFX_ID_PREVIEW_PREV         0xE303
#define AFX_ID_PREVIEW_PRINT        0xE304  // 58116
#define AFX_ID_PREVIEW_ZOOMIN       0xE305
#define AFX_ID_PREVIEW_ZOOMOUT      0xE306

// ---- Dialog templates ------------------------------------------------------
#define AFX_IDD_PREVIEW_TOOLBAR     30723   // the print preview's toolbar (a dialog bar)
#define AFX_IDD_PRINTDLG            30724   // "Printing" progress dialog with a Cancel button
#define AFX_IDC_PRINT_DOCNAME       30725   // its document name
#define AFX_IDC_PRINT_PRINTERNAME   30726   // its printer name
#define AFX_IDC_PRINT_PORTNAME      30727   // its port name
#define AFX_IDC_PRINT_PAGENUM       30728   // its page number

// ---- Child windows of frames -----------------------------------------------
#define AFX_IDW_TOOLBAR             0xE800  // 59392
#define AFX_IDW_STATUS_BAR          0xE801  // 59393
#define AFX_IDW_REBAR               0xE804  // 59396
#define AFX_IDW_PREVIEW_BAR         0xE805  // the print preview's toolbar
#define AFX_IDW_PANE_FIRST          0xE900  // 59648: the view of a frame, the MDI client
#define AFX_IDW_PANE_LAST           0xE9FF
#define AFX_IDW_PANE_SAVE           0xEA21  // the client's id while a print preview holds the frame
#define AFX_IDM_FIRST_MDICHILD      0xFF00  // first command id of the MDI window list

#endif
