// reports/framework/ReportSettings.h
// The report settings: every option of the Reports dialog and of the
// reports, one getter per key named Get + section + key (GetPedRptPageLM),
// each reading the settings store afresh (no cache) and giving the key's
// default when the key is missing. The keys, defaults and ranges are
// listed once in ReportSettingKeys.h.
// Invariants:
//  (1) an integer stored outside its key's range (damaged settings) reads
//      as the default, so no reader ever divides by a zero count or indexes
//      past a table;
//  (2) colours are stored as "0X%lX" and read back with a base-detecting
//      parse; text that is not a number reads as the default;
//  (3) a title default is a language string with a prefix's leading and a
//      suffix's trailing blanks removed (the descendancy prefix keeps one
//      blank after it); a stored empty title stays empty;
//  (4) PedRpt ChartType 3 reads as 0 unless the program was started with -v.
// Calls: the settings store (ui/Profile.h), the options record for the
// font defaults, the language library for the title defaults.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTSETTINGS_H
#define KYV_REPORTS_FRAMEWORK_REPORTSETTINGS_H

#include <windows.h>
#include <string>
#include <vector>

#include "afx/afx.h"

// ---- One getter per key --------------------------------------------------------
#define KYV_RS_INT(S, K, D, LO, HI) int Get##S##K();
#define KYV_RS_TEXT(S, K) std::wstring Get##S##K();
#define KYV_RS_TITLE(S, K, ID, TRIM) std::wstring Get##S##K();
#define KYV_RS_COLOR(S, K, D) COLORREF Get##S##K();
#define KYV_RS_FONT(K) std::wstring GetFont##K();
#include "reports/framework/ReportSettingKeys.h"
#undef KYV_RS_INT
#undef KYV_RS_TEXT
#undef KYV_RS_TITLE
#undef KYV_RS_COLOR
#undef KYV_RS_FONT

// PedRpt ChartType (0-3), keeps (4).
int GetPedRptChartType();
// CalendarRpt Year: 0 (this year) or 100-2100; anything else reads as 0.
int GetCalendarRptYear();

// Whether the program was started with -v (the hidden pedigree chart type);
// the application sets it at start-up.
void SetHiddenPedigreeChartAllowed(bool allowed);
bool IsHiddenPedigreeChartAllowed();

// ---- Colour setters (written as "0X%lX") -------------------------------------------
void SetReportsShadeColor(COLORREF color);
void SetReportsWallShadeColor(COLORREF color);
void SetReportsWallShadowColor(COLORREF color);
void SetCalendarRptShadeColor(COLORREF color);
void SetCalendarRptBorderLineColor(COLORREF color);
void SetCalendarRptLineColor(COLORREF color);
void SetCalendarRptBackColor(COLORREF color);

// ---- Plain access for the tabs and dialogs that own a key ------------------------
// Integer of a catalogued key, checked as its getter is; the default for an
// unknown key is `fallback`.
int ReadReportInt(const wchar_t* section, const wchar_t* key, int fallback = 0);
void WriteReportInt(const wchar_t* section, const wchar_t* key, int value);
// One integer key of a section and the field that holds it: one table of
// these serves reading and writing a tab's keys and, where the field is a
// check box's or a radio group's, exchanging it with the tab.
struct ReportIntField {
    const wchar_t* key;
    int* value;
    int control = 0;   // the tab's check box, or its radio group's first button; 0 = none
    int radios = 0;    // buttons of the radio group from `control`; 0 = a check box
};
// Reads each key into its field, as ReadReportInt.
void ReadReportInts(const wchar_t* section, const std::vector<ReportIntField>& fields);
// Writes each field to its key, in the table's order.
void WriteReportInts(const wchar_t* section, const std::vector<ReportIntField>& fields);
std::wstring ReadReportText(const wchar_t* section, const wchar_t* key);
void WriteReportText(const wchar_t* section, const wchar_t* key, const wchar_t* text);
// The colour text "0X%lX" / the colour of a text (the default when the text
// is not a number), keeps (2).
std::wstring FormatReportColor(COLORREF color);
COLORREF ParseReportColor(const wchar_t* text, COLORREF fallback);

// ---- The catalogue ----------------------------------------------------------------
enum ReportSettingType { kRsInt, kRsText, kRsTitle, kRsColor, kRsFont };
struct ReportSettingKey {
    const wchar_t* section;
    const wchar_t* key;
    ReportSettingType type;
    int def;            // integer or colour default; string id of a title
    int lowest, highest;    // integers; for a title the trim rule of ReportSettingKeys.h
};
const std::vector<ReportSettingKey>& GetReportSettingKeys();
// The catalogue entry of a key, null when there is none.
const ReportSettingKey* FindReportSettingKey(const wchar_t* section, const wchar_t* key);
// The default of a text, title or font key as its getter gives it.
std::wstring DefaultReportText(const ReportSettingKey& key);

// ---- Font slots of the fonts button ---------------------------------------------------
// One entry of the report fonts list: the caption, the current and the
// default description (empty when none), the choose-font flags and the
// smallest and largest point size.
class CFontSlot : public CObject {
public:
    CFontSlot(const wchar_t* caption, const wchar_t* current, const wchar_t* def, DWORD flags, int smallest,
              int largest)
        : m_caption(caption ? caption : L""), m_current(current ? current : L""), m_default(def ? def : L""),
          m_flags(flags), m_smallest(smallest), m_largest(largest)
    {
    }
    ~CFontSlot() override = default;
    CString m_caption, m_current, m_default;
    int32_t m_flags, m_smallest, m_largest;
};

#endif
