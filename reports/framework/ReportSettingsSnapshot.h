// reports/framework/ReportSettingsSnapshot.h
// The report settings one run reads, taken once from the settings store
// when the run starts and held by the run: one field per key of
// ReportSettingKeys.h (named section + key: PedRptPageLM), read through the
// key's getter, so the defaults, ranges, colours, titles and the pedigree
// chart type rule are those of ReportSettings.h. The collectors and
// renderers read their run's snapshot, never the store, so a setting
// written while a run collects or draws reaches the next run only, and two
// runs at once each keep their own. The run's copy of the program's
// preferences (name numbers, capitals, ordinance display, shading, the
// report fonts and faces) is taken at the same moment for the same reason.
// Invariants:
//  (1) a snapshot never reads the store after it was taken;
//  (2) the keyed reads give what ReadReportInt and ReadReportText gave for
//      the same key when the snapshot was taken; a key outside the catalogue
//      reads as the caller's fallback (an integer) or empty (a text);
//  (3) Options is the program's options record as it was when the
//      snapshot was taken, less the edit password, which no run reads.
// Calls: the report settings getters and the options record (only while a
// snapshot is taken).
#ifndef KYV_REPORTS_FRAMEWORK_REPORTSETTINGSSNAPSHOT_H
#define KYV_REPORTS_FRAMEWORK_REPORTSETTINGSSNAPSHOT_H

#include <windows.h>
#include <string>

#include "ui/Options.h"

struct ReportSettingsSnapshot {
#define KYV_RS_INT(S, K, D, LO, HI) int S##K = (D);
#define KYV_RS_TEXT(S, K) std::wstring S##K;
#define KYV_RS_TITLE(S, K, ID, TRIM) std::wstring S##K;
#define KYV_RS_COLOR(S, K, D) COLORREF S##K = (COLORREF)(D);
#define KYV_RS_FONT(K) std::wstring Font##K;
#include "reports/framework/ReportSettingKeys.h"
#undef KYV_RS_INT
#undef KYV_RS_TEXT
#undef KYV_RS_TITLE
#undef KYV_RS_COLOR
#undef KYV_RS_FONT
    COptions Options;          // the preferences the run reads, keeps (3)
    int HideShade = 0;         // "Reports" / "Hide Shade": a preview leaves shading out (0 or 1)
    int PedRptChartType = 0;   // 3 only when the program allows the hidden chart
    int CalendarRptYear = 0;   // 0: this year

    // Every setting as the store holds it now.
    static ReportSettingsSnapshot Read();

    // An integer key by name, keeps (2).
    int Int(const wchar_t* section, const wchar_t* key, int fallback = 0) const;
    // A text, title or font key by name, keeps (2).
    std::wstring Text(const wchar_t* section, const wchar_t* key) const;
};

#endif
