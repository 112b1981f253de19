// views/ViewMessages.h
// The private window messages the views, the main frame and the
// application send each other, named once. The numbers are fixed (other
// windows of the program post them by number) and never change.
// Invariants:
//  (1) each number has one name per receiving window; 0x807D is the one
//      number two windows take, each in its own sense (the info box hides,
//      the pedigree view hears that the info box closed);
//  (2) every sender and receiver uses these names, never the number.
// Calls: nothing.
#ifndef KYV_VIEWS_VIEWMESSAGES_H
#define KYV_VIEWS_VIEWMESSAGES_H

#include <windows.h>

// ---- To the main frame ---------------------------------------------------------------
const UINT kMsgSetStatusText = 0x8064;    // wParam pane 1-4 (number) or 100 (text); lParam -1 empties
const UINT kMsgSetAccelWindow = 0x8065;   // wParam the window whose accelerators go first, 0 none
const UINT kMsgGetDittoRecord = 0x8066;   // wParam type 0-2; the record number
const UINT kMsgSetDittoRecord = 0x8067;   // wParam type 0-2, lParam the record number
const UINT kMsgFlushFamilyFile = 0x8071;
const UINT kMsgTextViewerClosed = 0x809A; // posted; lParam the viewer object

// ---- To the family view and the pedigree view -----------------------------------------
const UINT kMsgShowFamily = 0x8072;           // lParam > 0 person, < 0 see Show, 0 refresh; returns 1
const UINT kMsgSelectedMarriage = 0x806D;     // wParam 0 number, 1 object, 2 the current marriage's number
const UINT kMsgSelectedIndividual = 0x806E;   // wParam 0 number, 1 object

// ---- To the pedigree view ------------------------------------------------------------
const UINT kMsgPedSetPending = 0x806A;     // lParam record number; returns 1
const UINT kMsgPedLoad = 0x806F;           // wParam mode, lParam record number or object
const UINT kMsgPedGetCurrent = 0x8070;     // returns the current box
const UINT kMsgPedSetCurrent = 0x8074;     // lParam the box
const UINT kMsgPedHideInfo = 0x8068;       // wParam 1: for a modal screen, 0: unlock
const UINT kMsgPedShowInfo = 0x8069;       // after kMsgPedHideInfo with 1
const UINT kMsgPedInfoClosed = 0x807D;     // the info box was closed (keeps (1))
const UINT kMsgPedGoToPerson = 0x8081;     // lParam a PedigreeJump
const UINT kMsgPedInfoFocus = 0x8083;      // wParam the focus code

// ---- To the pedigree view's info box -------------------------------------------------
const UINT kMsgInfoShowFull = 0x807E;      // wParam person key, lParam InfoBoxPlacement*
const UINT kMsgInfoFill = 0x807F;          // lParam InfoBoxCell*; 1 compact, 0 full
const UINT kMsgInfoShowCompact = 0x8080;   // as kMsgInfoShowFull
const UINT kMsgInfoHide = 0x807D;          // keeps (1)
const UINT kMsgInfoClear = 0x8082;

// ---- To the individual list ----------------------------------------------------------
const UINT kMsgRebuildColumns = 0x8097;   // rebuilds the columns from the template; returns 0
const UINT kMsgRecreateList = 0x809B;     // the fonts changed: a fresh list in the frame; returns 0

// ---- To every view (printing) --------------------------------------------------------
const UINT kMsgSetPrintObject = 0x8092;   // wParam the object (ownership passes); returns 0
const UINT kMsgGetPrintObject = 0x8093;   // returns the object (ownership stays)

#endif
