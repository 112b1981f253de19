// reports/framework/ReportDialogs.h
// The small option dialogs of the Reports sheet: report titles, picture
// options, other (preview and print) options, the record list of the
// family group record and the wall-chart fields.
// The opener fills their values and, after OK, takes them back; only the
// other-options dialog writes its settings itself.
// Invariants:
//  (1) a dialog changes nothing outside itself before OK (the colour and
//      picker dialogs it opens change only its own values);
//  (2) an unreadable picture size keeps the dialog open, focus in the field.
// Calls: the dialog base, the measure formatting and parsing, the settings,
// the options record, the person and marriage pickers, the colour dialog.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTDIALOGS_H
#define KYV_REPORTS_FRAMEWORK_REPORTDIALOGS_H

#include "ui/KyvDialog.h"

#include <string>

// The radio button of a run of count ids from first: check the one at index
// (none for an index outside the run); the index of the checked one, -1
// for none.
void SetRadioIn(HWND dlg, int first, int count, int index);
int RadioIn(HWND dlg, int first, int count);
// Exchanges such a run with an index: checks the one at `value`, or reads
// the checked one's index back into it (0 when none is checked).
void DDX_RadioIn(CDataExchange* pDX, int first, int count, int& value);

// ---- Report titles (template 342) -------------------------------------------------
class CReportTitleDialog : public CKyvDialog {
public:
    explicit CReportTitleDialog(CWnd* pParent = nullptr);
    CString m_strPrefix, m_strSuffix;   // fields 1113, 1320
    int m_nUseName = 1;                 // check box 1309
    CString m_strName;                  // label 825: the start person's name
    CString m_strReportName;            // inserted into the window title
    // The sample title of the current values (label 824).
    CString BuildSample() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void UpdateSample();
    DECLARE_MESSAGE_MAP()
};

// ---- Picture options (template 339) -------------------------------------------------
class CPhotoOptionsDialog : public CKyvDialog {
public:
    explicit CPhotoOptionsDialog(CWnd* pParent = nullptr);
    int m_nHeight = 0, m_nWidth = 0;    // 0.001 inch: PhotoY (1184), PhotoX (1185)
    int m_nPosition = -1;               // radios 1186-1190
    int m_nReserve = 0;                 // check box 1191
    int m_bReserveOn = 1, m_bSizeOn = 1;
    int m_positionsOn[5] = {1, 0, 1, 1, 0};
    int m_bHint = 0;                    // label 1369 gets string 5197
    int m_nKind = 1;                    // tab 1-7: the title's suffix

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSizeKillFocus(int id);
    void OnHeightKillFocus() { OnSizeKillFocus(1184); }
    void OnWidthKillFocus() { OnSizeKillFocus(1185); }
    // The field's length in 0.001 inch, reformatted; -1 when unreadable.
    int ReadSize(int id);
    DECLARE_MESSAGE_MAP()
};

// ---- Other options (template 430) -------------------------------------------------------
class CPrintPreviewOptionsDialog : public CKyvDialog {
public:
    explicit CPrintPreviewOptionsDialog(CWnd* pParent = nullptr);
    int m_nShowOrvRpt, m_nCapSurname, m_nShading, m_nHideShade, m_nPreviewPictures;
    COLORREF m_shadeColor;
    // Enable flags: ORV 1249; capitals 965; shading 993 with 1264 and 1309;
    // 1309 alone; pictures in preview 1133.
    int m_enable[5] = {1, 1, 1, 1, 1};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnColor();
    DECLARE_MESSAGE_MAP()
};

// ---- Record list (template 425) ---------------------------------------------------------
class CRecordListDialog : public CKyvDialog {
public:
    explicit CRecordListDialog(CWnd* pParent = nullptr);
    CString m_strText;                  // field 812, at most 258 characters
    int m_nMode = 0;                    // 0 marriages, 1 individuals
    CString m_strTitle, m_strLabel;     // mode 1: window title and label 808
    long m_nFirst = 0, m_nLast = 0;     // the live range of the mode's kind

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPick();
    DECLARE_MESSAGE_MAP()
};
// Runs the record-list dialog on the text; true and the edited text after OK.
bool RunRecordListDialog(CWnd* pParent, int mode, std::wstring& text, const CString& title, const CString& label);

// ---- Wall-chart fields (template 338) -----------------------------------------------------
class CWallChartFieldsDialog : public CKyvDialog {
public:
    explicit CWallChartFieldsDialog(CWnd* pParent = nullptr);
    int m_checks[21] = {};              // in kWallChartChecks order (ReportDialogs.cpp)
    int m_nLpt = 0;                     // combo 1181, index 0-2
    CString m_texts[4];                 // WCNote1, WCNote2, WCEvent1, WCEvent2
    int m_nKind = 0;                    // 0 ancestry, 1 descendancy
    // The sample name line of the three name flags (label 1179).
    CString BuildNameSample() const;
    static int CheckCount();
    static const wchar_t* CheckKey(int index);
    static int CheckId(int index);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};
// The chart tabs' fields button: every WC key of the section, written after OK.
void RunWallChartFields(CWnd* pParent, const wchar_t* section, int descendancy);

#endif
