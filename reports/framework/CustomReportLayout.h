// reports/framework/CustomReportLayout.h
// The custom report's layout: its columns and up to three sort keys, each
// naming a field by the string id of the field's name (6000-6073); the
// field tables the choosers offer, each field's default width and sort
// kind; and the layout file (".lay") the custom report page saves and
// opens.
//
// Layout file: the settings-file header (base/SettingsFiles.h) with the
// layout's name, then this body, every number little-endian:
//   text2                       text field
//   column count                16-bit
//   each column                 field id 16, width 16, caption (text
//                               field), value (text field)
//   sort key count              16-bit
//   each sort key               field id 16, ascending flag 16, key kind 8,
//                               value (text field)
// A text field is a 16-bit byte count followed by that many bytes of
// UTF-16 ending in one U+0000; an empty text is the count 0 alone.
// Invariants:
//  (1) a layout holds at most three sort keys and at most one of the two
//      name fields (6000, 6001) as a column;
//  (2) a layout file is read whole and checked (every count and length
//      inside the file, texts of whole units ending in U+0000, at most
//      three sort keys, nothing left over) before the layout it fills
//      replaces anyone's; a file that fails changes nothing;
//  (3) a layout file is written to a new file beside the target, which
//      replaces the target only when complete: a failed save leaves the
//      earlier file as it was.
// Calls: the settings-file header, the language library (field names).
#ifndef KYV_REPORTS_FRAMEWORK_CUSTOMREPORTLAYOUT_H
#define KYV_REPORTS_FRAMEWORK_CUSTOMREPORTLAYOUT_H

#include "afx/afx.h"

#include <cstdint>
#include <vector>

// One column of the layout.
struct CustomReportColumn {
    int32_t fieldId = 0;      // string id of the field's name
    int32_t width = 20;       // characters, 1..200
    CString caption;          // the column heading
    CString value;            // note tag (6026) or event type title (6047-6051); else empty
};

// How the collection compares a sort key.
enum CustomKeyKind : uint8_t {
    kKeyText = 0, kKeyDate = 1, kKeyNumber = 2, kKeyName = 3, kKeyNotes = 4,
};

// One sort key of the layout.
struct CustomReportSortKey {
    int32_t fieldId = 0;
    int32_t ascending = 1;    // 1 ascending, 0 descending
    uint8_t keyKind = kKeyText;
    CString value;            // as for columns
};

class CCustomReportLayout {
public:
    CCustomReportLayout();    // named with string 5011, no columns, no keys
    CString name;
    CString text2;            // stored and restored with the layout
    std::vector<CustomReportColumn> columns;
    std::vector<CustomReportSortKey> sortKeys;   // at most three (1)

    // A column or a sort key is one of the marriage fields: one row per
    // marriage.
    bool HasMarriageField() const;
};

const int kMaxCustomSortKeys = 3;
const int32_t kFieldNameSurnameFirst = 6000;
const int32_t kFieldDisplayName = 6001;
const int32_t kFieldNotes = 6026;
const int32_t kFieldUserEventFirst = 6047;   // 6047-6051: a user event of one type
const int32_t kFieldUserEventLast = 6051;
const int32_t kFieldRelationship = 6073;

// The field ids the choosers offer, in order, each table ending in 0; the
// second only when the ORV option is on.
extern const int32_t CustomReportFields[];
extern const int32_t CustomReportOrvFields[];

int GetDefaultColumnWidth(int32_t fieldId);
uint8_t GetFieldKeyKind(int32_t fieldId);
bool IsMarriageField(int32_t fieldId);
// 6026 (a note tag) and 6047-6051 (an event type title).
bool FieldTakesValue(int32_t fieldId);
// The name the field chooser shows: string id + 100 when the language
// library has it, else string id.
void LoadFieldCaption(int32_t fieldId, CString& out);

// The body as the layout file stores it.
std::vector<uint8_t> EncodeCustomReportLayoutBody(const CCustomReportLayout& layout);
// Reads a body; false (out untouched) unless the bytes are exactly one
// valid body (2).
bool DecodeCustomReportLayoutBody(const uint8_t* data, size_t size, CCustomReportLayout& out);
// Reads a layout file (header and body); its name comes from the header.
// False, out untouched, when the file cannot be read or is not valid (2).
bool ReadCustomReportLayoutFile(const wchar_t* path, CCustomReportLayout& out);
// Writes header and body in place of the file at path (3); false when
// nothing was replaced.
bool WriteCustomReportLayoutFile(const wchar_t* path, const CCustomReportLayout& layout);

// The custom report's layout of this program run, made on first use: the
// custom report page edits it and the custom report prints it.
CCustomReportLayout& CustomReportContextLayout();

#endif
