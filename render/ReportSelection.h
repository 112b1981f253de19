// render/ReportSelection.h
// The individuals a report run "for the selection" prints: the result set
// of the active document's selection (the individuals marked in the
// individual list), or none when there is no selection or it is empty.
// Calls: the search layer's document selection.
#ifndef KYV_RENDER_REPORTSELECTION_H
#define KYV_RENDER_REPORTSELECTION_H

class CBitArray;

// The selection's result set, null without a selection or when empty.
const CBitArray* GetReportSelection();

#endif
