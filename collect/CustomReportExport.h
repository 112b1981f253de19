// collect/CustomReportExport.h
// The custom report written as a delimited text file: UTF-16 with a
// byte-order mark, a heading line of the column captions, then one line
// per row of the collection in its sorted order, every field between
// quotation marks and the fields separated by commas, each line ended by
// CR LF.
// Invariants:
//  (1) a quotation mark inside a field is written twice, so every line
//      splits into exactly one field per column;
//  (2) the file appears only complete: it is written beside its target
//      and replaces it at the end; a write failure or Cancel leaves no
//      partial file and tells the user;
//  (3) the relationship-marking dialog is offered at most once per export.
// Calls: the custom report collection and its row texts, the collection
// protocol's progress dialog, the relationship-marking dialog, the safe
// replacement of files.
#ifndef KYV_COLLECT_CUSTOMREPORTEXPORT_H
#define KYV_COLLECT_CUSTOMREPORTEXPORT_H

#include <string>

class CBitArray;
class CCustomReportLayout;

// One field as the export writes it: between quotation marks, inner
// quotation marks doubled (1).
std::wstring QuoteExportField(const std::wstring& text);

// Exports the rows of the selection (null: none) to path. 1 when the file
// was written; 0 when there was nothing to export, the user cancelled or
// the file could not be written (the user was told each time).
int CustomReportTextExport(const wchar_t* path, const CBitArray* selection, const CCustomReportLayout& layout);

#endif
