// collect/CustomReportCollect.h
// The custom report's collector: one fixed-size row record per selected
// individual (or per marriage of each, when a marriage field is in the
// layout) in a temp file, sorted by the layout's sort keys, with a page
// entry per L rows; and the column texts and sort keys of one row, which
// the renderer and the text export build cell by cell.
//
// Row record (61 + 17 x n bytes, n the number of sort keys, 0..3):
//   offset size meaning
//    0      4   RIN, LE
//    4      4   marriage code: MRIN x 100 + index of the marriage among the
//               individual's marriages (0-based); 0 without a marriage, LE
//    8     34   sort key 1: 17 UTF-16 units, zero-filled (n >= 1)
//   42     34   sort key 2 (n >= 2)
//   76     34   sort key 3 (n = 3)
//   rest        zero
// Sort keys: a date as "MMDDYYYYZZZZQQ" (month, day, year + 5000, second
// year + 5000 or 0, qualifier; every part 0 when absent) of its Gregorian
// day; a name or a place as four 32-bit positions (LE, two units each)
// into the collection's own string table (1-based, 0 none); a number in
// decimal; notes as the number of characters compared.
// Invariants:
//  (1) collecting never writes the family file: name and place keys go to
//      the collection's own string table;
//  (2) rows that tie on every key keep the order of their marriages;
//  (3) an individual that cannot be read is skipped and counted, and the
//      walk goes on;
//  (4) the free space asked is the bytes the rows take; a failure of space
//      or of the file ends the collection with 0 and nothing held.
// Calls: the collection protocol, the disk sort, the K5_ functions, the
// record model, the note sections, the date library.
#ifndef KYV_COLLECT_CUSTOMREPORTCOLLECT_H
#define KYV_COLLECT_CUSTOMREPORTCOLLECT_H

#include "collect/CollectProtocol.h"
#include "reports/framework/CustomReportLayout.h"

#include <cstdint>
#include <string>

class CBitArray;
class CIndividual;
class CMarriage;
class CDate;

const int kCustomRowMax = 112;
const int kCustomKeyUnits = 17;
const int kCollectorCustom = 11;   // CollectorKind of the custom report's page entries
inline int CustomRowSize(int keys) { return 61 + 17 * keys; }

// One field of a column or a sort key as the column texts read it.
struct CustomFieldRef {
    int32_t fieldId = 0;
    int32_t second = 0;        // a column's width; a sort key's ascending flag
    uint8_t kind = kKeyText;
    CString value;             // note tag or event type title
    static CustomFieldRef Of(const CustomReportColumn& c);
    static CustomFieldRef Of(const CustomReportSortKey& k);
};

// One page of the custom report: the byte offset of its first row.
struct CustomReportPageEntry : CollectPageEntry {
    CustomReportPageEntry() : CollectPageEntry(kCollectorCustom) {}
    int64_t offset = 0;
};

// Collects the rows of the individuals whose bits are set (from 1), L rows
// a page (0: no page entries). The page count (with L = 0: 1 when any row
// was written), 0 on failure or Cancel.
int CollectCustomReport(CCollection& coll, const CBitArray& selection, const CCustomReportLayout& layout,
                        int rowsPerPage, ICollectHost* host = nullptr);
// With query, *offset = L and 1; else the row at byte *offset into buffer
// (kCustomRowMax bytes), 1, or 0 when no row starts there.
int ReadCustomReportRecord(CCollection& coll, int query, int64_t* offset, uint8_t* buffer);
// Empties the page entries, closes (deletes) the temp file, forgets the
// string table.
void FreeCustomReportCollection(CCollection& coll);
// The comparator of the row sort, by the sort keys of the collection (a
// CCollection*) the rows were collected in: negative, 0, positive.
int CompareCustomReportRecords(const void* a, const void* b, void* collection);
// Rows written and individuals skipped (3) by the last collection.
int32_t GetCustomReportRowCount(CCollection& coll);
int32_t GetCustomReportSkipped(CCollection& coll);
int GetCustomReportRowSize(CCollection& coll);
int32_t GetCustomReportPageOffset(CCollection& coll, int page);

// ---- Rows and their texts ------------------------------------------------------------
// The individual and the marriage a row's texts are built from; loading
// the one already held does nothing. False when it cannot be read.
bool LoadCustomRowIndividual(CCollection& coll, int32_t rin);
bool LoadCustomRowMarriage(CCollection& coll, int32_t mrin);
CIndividual& CustomRowIndividual(CCollection& coll);
CMarriage& CustomRowMarriage(CCollection& coll);

// The text of a field for the row held (display), or its sort key (sort
// mode); at most 255 units. rin: the row's individual for the fields that
// need it beside the marriage (6019, 6030, 6042).
std::wstring BuildCustomReportColumns(CCollection& coll, const CustomFieldRef& field, bool sortMode, int32_t rin);
// Yes (code 0), No (code 2), else empty.
std::wstring YesNoText(int code);
// The collection's string table of name and place keys (1): the 1-based
// position of a text (added when new), the text of a position (empty for
// 0 or out of range), and emptying it.
int32_t AddCustomKeyString(CCollection& coll, const std::wstring& text);
std::wstring CustomKeyString(CCollection& coll, int32_t position);
void ClearCustomKeyStrings(CCollection& coll);
// The date key of the Gregorian day and back (an empty key: false).
std::wstring FormatSortDateKey(const CDate& date);
bool ParseSortDateKey(const wchar_t* key, CDate& out);

#endif
