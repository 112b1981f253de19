// winshim/PrivateMessages.h
// Every private window message of the program, named once. The numbers lie
// in the WM_APP range and are fixed: windows of every layer post them to
// each other by number, so a number is never reused for a new purpose and
// never changed. This header sits at the bottom of the layers so that each
// layer names the same message the same way.
// Invariants:
//  (1) each number is defined here and nowhere else; code uses the names,
//      never the number;
//  (2) a number has one name per receiving window; 0x807D is the one number
//      two windows take, each in its own sense (the pedigree view's info box
//      hides, the pedigree view hears that the info box closed);
//  (3) wParam and lParam are as the comment beside each name says; a
//      pointer passed in lParam is valid only during a sent message unless
//      the comment says the message is posted with an object that outlives it.
// Calls: nothing.
#ifndef KYV_WINSHIM_PRIVATEMESSAGES_H
#define KYV_WINSHIM_PRIVATEMESSAGES_H

#include <windows.h>

// ---- Text of the program's own controls (winshim/TextMessages.h) -----------------------
constexpr UINT WM_GETTEXTU = 0x808E;         // wParam buffer size in units (>= 1), lParam buffer; units copied
constexpr UINT WM_GETTEXTLENGTHU = 0x808F;   // wParam 0, lParam 0; the text's length in units
constexpr UINT WM_SETTEXTU = 0x8090;         // wParam 0, lParam the text (null = empty); 1

// ---- To the main frame ---------------------------------------------------------------
constexpr UINT kMsgSetStatusText = 0x8064;    // wParam pane 1-4 (number) or 100 (text); lParam -1 empties
constexpr UINT kMsgSetAccelWindow = 0x8065;   // wParam the window whose accelerators go first, 0 none
constexpr UINT kMsgGetDittoRecord = 0x8066;   // wParam type 0-2; the record number
constexpr UINT kMsgSetDittoRecord = 0x8067;   // wParam type 0-2, lParam the record number
constexpr UINT kMsgFlushFamilyFile = 0x8071;  // posted; flush the family file
constexpr UINT kMsgTextViewerClosed = 0x809A; // posted; wParam 0, lParam the closing viewer

// ---- To the family view and the pedigree view -----------------------------------------
constexpr UINT kMsgShowFamily = 0x8072;           // lParam > 0 person, < 0 see Show, 0 refresh; returns 1
constexpr UINT kMsgSelectedMarriage = 0x806D;     // wParam 0 number, 1 object, 2 the current marriage's number
constexpr UINT kMsgSelectedIndividual = 0x806E;   // wParam 0 number, 1 object

// ---- To the pedigree view ------------------------------------------------------------
constexpr UINT kMsgPedSetPending = 0x806A;     // lParam record number; returns 1
constexpr UINT kMsgPedLoad = 0x806F;           // wParam mode, lParam record number or object
constexpr UINT kMsgPedGetCurrent = 0x8070;     // returns the current box
constexpr UINT kMsgPedSetCurrent = 0x8074;     // lParam the box
constexpr UINT kMsgPedHideInfo = 0x8068;       // wParam 1: for a modal screen, 0: unlock
constexpr UINT kMsgPedShowInfo = 0x8069;       // after kMsgPedHideInfo with 1
constexpr UINT kMsgPedInfoClosed = 0x807D;     // the info box was closed (keeps (2))
constexpr UINT kMsgPedGoToPerson = 0x8081;     // lParam a PedigreeJump
constexpr UINT kMsgPedInfoFocus = 0x8083;      // wParam the focus code

// ---- To the pedigree view's info box -------------------------------------------------
constexpr UINT kMsgInfoShowFull = 0x807E;      // wParam person key, lParam InfoBoxPlacement*
constexpr UINT kMsgInfoFill = 0x807F;          // lParam InfoBoxCell*; 1 compact, 0 full
constexpr UINT kMsgInfoShowCompact = 0x8080;   // as kMsgInfoShowFull
constexpr UINT kMsgInfoHide = 0x807D;          // keeps (2)
constexpr UINT kMsgInfoClear = 0x8082;

// ---- To the individual list ----------------------------------------------------------
constexpr UINT kMsgRebuildColumns = 0x8097;   // rebuilds the columns from the template; returns 0
constexpr UINT kMsgRecreateList = 0x809B;     // the fonts changed: a fresh list in the frame; returns 0

// 0x8092 and 0x8093 once carried a view's print object; it now reaches the
// view through its print host (views/PrintHost.h). The numbers stay unused.

// ---- Edit screens and their attribute list --------------------------------------------
constexpr UINT kMsgFieldMove = 0x8078;          // to the attribute list: wParam a navigation code
constexpr UINT kMsgListFirstMessage = 0x807A;   // to the screen: posted once, the list's first message
constexpr UINT kMsgListResized = 0x807B;        // to the screen: sent after every size change of the list
constexpr UINT kMsgListPassedOn = 0x8079;       // to the screen: passed on by the attribute list; answered 0
constexpr UINT kMsgScreenSpare1 = 0x8075;       // to the screen: no sender in this program; answered 0
constexpr UINT kMsgScreenSpare2 = 0x807C;       // to the screen: no sender in this program; answered 0
constexpr UINT kMsgApplyTemplate = 0x8098;      // to the screen: lParam the template chosen
constexpr UINT kMsgReloadTemplates = 0x8099;    // to the screen: the template editor closed
constexpr UINT kMsgActAsCancel = 0x809C;        // to the screen: behave as Cancel
constexpr UINT kMsgRenameTemplate = 0x809E;     // to the templates page: posted, rename the selection

// ---- Sources and citations -----------------------------------------------------------
constexpr UINT kMsgSourceListFill = 0x808C;     // to the source list: posted after opening, fill the list
constexpr UINT kMsgCitationChooseFirst = 0x808D; // to the citation dialog: posted, choose a source first

// ---- Multimedia ----------------------------------------------------------------------
// From the locate dialog to its owner: wParam 0 with lParam the new stored
// path (const wchar_t*, valid during the call), or wParam 1, lParam 0 after
// a folder was moved.
constexpr UINT kMsgMediaLocated = 0x8073;
constexpr UINT kMsgChooserOpens = 0x8086;       // to the scrapbook: an item's file chooser opens
constexpr UINT kMsgChooserClosed = 0x8087;      // to the scrapbook: ... and closed
constexpr UINT kMsgScrapbookFirstPreview = 0x8091; // to the scrapbook: posted after its initialisation

// ---- Long work with a progress window ------------------------------------------------
constexpr UINT kMsgProgressCancel = 0x806C;     // posted by a progress window's Cancel button
constexpr UINT kMsgMergeStart = 0x8084;         // posted by the match/merge dialog's initialisation
constexpr UINT kMsgReportContinue = 0x808A;     // to the report progress dialog: call the worker again
constexpr UINT kMsgReportDone = 0x808B;         // to the report progress dialog: wParam low 16 bits and lParam the results
constexpr UINT kMsgFindFilesStart = 0x8088;     // to the file search: posted to itself once it is visible

// ---- Property sheets -----------------------------------------------------------------
constexpr UINT kMsgRepositionPage = 0x8001;     // posted: move the active page to the page rectangle

#endif
