// reports/framework/ReportDialogs.cpp
// The option dialogs of the Reports sheet (ReportDialogs.h).
#include "reports/framework/ReportDialogs.h"

#include "afx/ColorDialog.h"
#include "base/CoreServices.h"
#include "base/Units.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/UserEvent.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportTabRules.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "ui/SelectionDialogs.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {
// Runs small modal option dialogs, moving member values to and from controls addressed by number.
// Most use DoDataExchange for this, while the picture options fill their controls in OnInitDialog
// and read them back by hand in OnOK. The radio helpers treat a run of consecutive ids as one
// index. RunRecordListDialog and RunWallChartFields wrap a whole dialog call: the first hands back
// the edited text, the second reads a section's settings before the dialog and writes them after
// OK. The preview options load their values in the constructor and store them in OnOK.
const int kUserUnit = 2, kInches = 1;

// Sizes are kept as whole thousandths of an inch, so 2500 is passed on as 2.5 inches for
// conversion to the user's unit.
CString FormatLength(int thousandths) { return FormatMeasure(thousandths * 0.001, kInches, kUserUnit, FALSE); }

} // namespace

void SetRadioIn(HWND dlg, int first, int count, int index)
{
    // Each button of the run is set, so an earlier check is cleared: first 1186, count 5 and index
    // 2 check 1188 and clear the other four.
    for (int i = 0; i < count; ++i)
        ::CheckDlgButton(dlg, first + i, i == index ? BST_CHECKED : BST_UNCHECKED);
}

int RadioIn(HWND dlg, int first, int count)
{
    for (int i = 0; i < count; ++i)
        if (::IsDlgButtonChecked(dlg, first + i) == BST_CHECKED)
            return i;
    return -1;
}

void DDX_RadioIn(CDataExchange* pDX, int first, int count, int& value)
{
    const HWND dlg = pDX->m_pDlgWnd->m_hWnd;
    if (pDX->m_bSaveAndValidate)
        value = std::max(0, RadioIn(dlg, first, count));
    else
        SetRadioIn(dlg, first, count, value);
}

// ---- Report titles --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CReportTitleDialog, CKyvDialog)
    ON_BN_CLICKED(1309, UpdateSample)
    ON_EN_KILLFOCUS(1113, UpdateSample)
    ON_EN_KILLFOCUS(1320, UpdateSample)
END_MESSAGE_MAP()

CReportTitleDialog::CReportTitleDialog(CWnd* pParent) : CKyvDialog(IDD_REPORT_TITLES, pParent) {}

void CReportTitleDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1113, m_strPrefix);
    DDX_Text(pDX, 1320, m_strSuffix);
    DDX_Check(pDX, 1309, m_nUseName);
}

BOOL CReportTitleDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // The template's caption serves as the format string for the report name, so it may hold no
    // conversion other than one for a wide string.
    wchar_t format[256] = {};
    ::GetWindowTextW(m_hWnd, format, 256);
    CString title;
    title.Format(format, (LPCWSTR)m_strReportName);
    SetWindowText(title);
    CenterWindow();
    ::SetDlgItemTextW(m_hWnd, 825, m_strName);
    // Has to follow the base call, which fills the controls: UpdateSample reads them back into the
    // members and would otherwise overwrite the opener's values.
    UpdateSample();
    return TRUE;
}

CString CReportTitleDialog::BuildSample() const
{
    // The name is cut to 80 characters for the sample only; m_strName stays whole. With the check
    // box off, an empty name goes into the title.
    const std::wstring name = m_nUseName ? std::wstring(m_strName.GetString()).substr(0, 80) : std::wstring();
    return ComposeTitle(m_strPrefix.GetString(), name, m_strSuffix.GetString()).c_str();
}

// Reads the fields into the members while the dialog is still open, so the members can differ from
// the opener's values even after Cancel; they count only when DoModal returns IDOK.
void CReportTitleDialog::UpdateSample()
{
    UpdateData(TRUE);
    ::SetDlgItemTextW(m_hWnd, 824, BuildSample());
}

// ---- Picture options --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPhotoOptionsDialog, CKyvDialog)
    ON_EN_KILLFOCUS(1184, OnHeightKillFocus)
    ON_EN_KILLFOCUS(1185, OnWidthKillFocus)
END_MESSAGE_MAP()

CPhotoOptionsDialog::CPhotoOptionsDialog(CWnd* pParent) : CKyvDialog(IDD_PHOTO_OPTIONS, pParent) {}

BOOL CPhotoOptionsDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // Both sizes are shown as 0 when sizes are off, and OnOK then skips reading them, so the
    // members return as 0.
    if (!m_bSizeOn) {
        m_nHeight = m_nWidth = 0;
        ::EnableWindow(::GetDlgItem(m_hWnd, 1184), FALSE);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, 1185), m_bSizeOn);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1191), m_bReserveOn);
    // Flag i belongs to radio 1186 + i, so m_positionsOn must keep the order of the radio ids.
    for (int i = 0; i < 5; ++i)
        ::EnableWindow(::GetDlgItem(m_hWnd, 1186 + i), m_positionsOn[i]);
    SetRadioIn(m_hWnd, 1186, 5, m_nPosition);
    ::CheckDlgButton(m_hWnd, 1191, m_nReserve ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemTextW(m_hWnd, 1184, FormatLength(m_nHeight));
    ::SetDlgItemTextW(m_hWnd, 1185, FormatLength(m_nWidth));
    // The limit of 8 characters binds what the user types, not the text set above.
    for (int id : {1184, 1185}) {
        ::SendDlgItemMessageW(m_hWnd, id, EM_LIMITTEXT, 8, 0);
        ::SendDlgItemMessageW(m_hWnd, id, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
    }
    if (m_bHint) {
        wchar_t text[512] = {};
        ::GetDlgItemTextW(m_hWnd, 1369, text, 512);
        ::SetDlgItemTextW(m_hWnd, 1369, (std::wstring(text) + L" " + LoadStringText(5197)).c_str());
    }
    // Kinds start at 1, so entry 0 only fills the place; a kind outside 1 to 7 leaves the
    // template's title as it is.
    static const UINT kKindNames[8] = {0, 7055, 4576, 7225, 7136, 3287, 7058, 3332};
    if (m_nKind >= 1 && m_nKind <= 7) {
        wchar_t title[256] = {};
        ::GetWindowTextW(m_hWnd, title, 256);
        SetWindowText((std::wstring(title) + L" " + LoadStringText(kKindNames[m_nKind])).c_str());
    }
    return TRUE;
}

int CPhotoOptionsDialog::ReadSize(int id)
{
    wchar_t text[32] = {};
    ::GetDlgItemTextW(m_hWnd, id, text, 32);
    // A length needs a digit: the measure parsing reads anything else as 0.
    if (!wcspbrk(text, L"0123456789"))
        return -1;
    const double inches = ParseMeasure(text, kUserUnit, kInches);
    if (inches < 0)
        return -1;
    // Cut, not rounded: 1.2345 inches gives 1234. The field is then rewritten from the cut value,
    // so that it shows what is returned.
    const int value = (int)(inches * 1000);
    ::SetDlgItemTextW(m_hWnd, id, FormatLength(value));
    return value;
}

// A disabled field is not checked, since the user could not correct it. For a readable length, the
// ReadSize call also rewrites the field in standard form.
void CPhotoOptionsDialog::OnSizeKillFocus(int id)
{
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) && ReadSize(id) < 0)
        ::SetFocus(::GetDlgItem(m_hWnd, id));
}

// Keeps (2).
void CPhotoOptionsDialog::OnOK()
{
    // Position and reserve flag are stored before the sizes are checked, so they may already have
    // changed when a bad size keeps the dialog open. The position is -1 when no radio is checked.
    m_nPosition = RadioIn(m_hWnd, 1186, 5);
    m_nReserve = ::IsDlgButtonChecked(m_hWnd, 1191) == BST_CHECKED;
    if (m_bSizeOn) {
        const int height = ReadSize(1184);
        if (height < 0) {
            ::SetFocus(::GetDlgItem(m_hWnd, 1184));
            return;
        }
        const int width = ReadSize(1185);
        if (width < 0) {
            ::SetFocus(::GetDlgItem(m_hWnd, 1185));
            return;
        }
        // Stored only after both fields were read, so a bad width does not leave a new height
        // beside the old width.
        m_nHeight = height;
        m_nWidth = width;
    }
    EndDialog(IDOK);
}

// ---- Other options -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPrintPreviewOptionsDialog, CKyvDialog)
    ON_BN_CLICKED(1264, OnColor)
END_MESSAGE_MAP()

CPrintPreviewOptionsDialog::CPrintPreviewOptionsDialog(CWnd* pParent) : CKyvDialog(IDD_PREVIEW_OPTIONS, pParent)
{
    // The constructor loads the current settings, so an opener only has to set the enable flags.
    const COptions& o = GetOptions();
    m_nShowOrvRpt = o.m_nShowOrvRpt;
    m_nCapSurname = o.m_nCapSurname;
    m_nShading = o.m_nShading;
    // Brought down to 0 or 1, because the value goes to a check box.
    m_nHideShade = Profile().GetInt(L"Reports", L"Hide Shade", 0) ? 1 : 0;
    m_nPreviewPictures = Profile().GetInt(L"Multimedia", L"PPrevPH", 0) ? 1 : 0;
    m_shadeColor = GetReportsShadeColor();
}

void CPrintPreviewOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    // Without the ORV option the box is hidden and left out of the exchange, so m_nShowOrvRpt
    // keeps the value the constructor loaded.
    if (GetOptions().m_nShowORV)
        DDX_Check(pDX, 1249, m_nShowOrvRpt);
    DDX_Check(pDX, 965, m_nCapSurname);
    DDX_Check(pDX, 993, m_nShading);
    DDX_Check(pDX, 1309, m_nHideShade);
    DDX_Check(pDX, 1133, m_nPreviewPictures);
}

BOOL CPrintPreviewOptionsDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    // One row per flag of m_enable, with 0 as filler. Box 1309 stands in two rows, and the loop
    // only disables, so it stays usable only when flags 2 and 3 are both set.
    const int ids[5][3] = {{1249, 0, 0}, {965, 0, 0}, {993, 1264, 1309}, {1309, 0, 0}, {1133, 0, 0}};
    for (int i = 0; i < 5; ++i)
        for (int id : ids[i])
            if (id && !m_enable[i])
                ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    if (!GetOptions().m_nShowORV)
        ::ShowWindow(::GetDlgItem(m_hWnd, 1249), SW_HIDE);
    return TRUE;
}

// The colour stays in the member until OnOK stores it, so Cancel drops it.
void CPrintPreviewOptionsDialog::OnColor()
{
    CColorDialog dlg(m_shadeColor, CC_FULLOPEN, this);
    if (dlg.DoModal() == IDOK)
        m_shadeColor = dlg.GetColor();
}

void CPrintPreviewOptionsDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // EndDialog only marks the dialog for closing; the settings below are still written before
    // DoModal returns.
    EndDialog(IDOK);
    COptions& o = GetOptions();
    o.m_nShowOrvRpt = m_nShowOrvRpt ? 1 : 0;
    o.m_nCapSurname = m_nCapSurname ? 1 : 0;
    o.m_nShading = m_nShading ? 1 : 0;
    Profile().WriteInt(L"Reports", L"Hide Shade", m_nHideShade);
    Profile().WriteInt(L"Multimedia", L"PPrevPH", m_nPreviewPictures);
    SetReportsShadeColor(m_shadeColor);
}

// ---- Record list -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRecordListDialog, CKyvDialog)
    ON_BN_CLICKED(807, OnPick)
END_MESSAGE_MAP()

CRecordListDialog::CRecordListDialog(CWnd* pParent) : CKyvDialog(IDD_RECORD_LIST, pParent) {}

void CRecordListDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 812, m_strText);
    // Has to follow the DDX_Text of the field directly, since the check applies to the control
    // exchanged last. It also catches a longer text set by the opener, which the edit limit does
    // not stop.
    DDV_MaxChars(pDX, m_strText, 258);
}

BOOL CRecordListDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    const RecordKind kind = m_nMode == 1 ? kRinIndividual : kRinMarriage;
    // Only mode 1 replaces the title and the labels; for marriages the template's own texts stay.
    if (m_nMode == 1) {
        SetWindowText(m_strTitle);
        ::SetDlgItemTextW(m_hWnd, 808, m_strLabel);
        ::SetDlgItemTextW(m_hWnd, 811, LoadStringText(4579).c_str());
    }
    // Searches upward from 1 and downward from the largest number: with records 3, 4 and 9 the
    // range is 3 to 9.
    m_nFirst = K5_GetRIN(1L, kind, kNavThisOrNext);
    m_nLast = K5_GetRIN(0x7FFFFFFFL, kind, kNavThisOrPrevious);
    CString range;
    range.FormatMessage(LoadStringText(5038).c_str(), (int)m_nFirst, (int)m_nLast);
    ::SetDlgItemTextW(m_hWnd, 809, range);
    ::SendDlgItemMessageW(m_hWnd, 812, EM_LIMITTEXT, 258, 0);
    ::SetFocus(::GetDlgItem(m_hWnd, 812));
    // FALSE because the focus was set by hand; TRUE would let the dialog manager move it to its
    // default control.
    return FALSE;
}

// Both pickers get the range found in OnInitDialog and start at its first record. A cancelled
// picker leaves chosen at 0, and the field is not touched.
void CRecordListDialog::OnPick()
{
    long chosen = 0;
    if (m_nMode == 1) {
        CIndividualListDlg dlg(this);
        dlg.m_nFirstRIN = m_nFirst;
        dlg.m_nLastRIN = m_nLast;
        dlg.m_nStartRIN = m_nFirst;
        if (dlg.DoModal() == IDOK)
            chosen = dlg.m_nChosenRIN;
    } else {
        CMarriageListDlg dlg(this);
        dlg.m_nFirstMRIN = m_nFirst;
        dlg.m_nLastMRIN = m_nLast;
        dlg.m_nStartMRIN = m_nFirst;
        dlg.m_nTitleId = 7159;
        if (dlg.DoModal() == IDOK)
            chosen = dlg.m_nChosenMRIN;
    }
    if (chosen <= 0)
        return;
    wchar_t number[16];
    swprintf(number, 16, L"%ld", chosen);
    // Replaces the selection, or goes in at the caret.
    ::SendDlgItemMessageW(m_hWnd, 812, EM_REPLACESEL, TRUE, (LPARAM)number);
}

bool RunRecordListDialog(CWnd* pParent, int mode, std::wstring& text, const CString& title, const CString& label)
{
    CRecordListDialog dlg(pParent);
    dlg.m_nMode = mode;
    dlg.m_strText = text.c_str();
    // Title and label take effect only in mode 1.
    dlg.m_strTitle = title;
    dlg.m_strLabel = label;
    if (dlg.DoModal() != IDOK)
        return false;
    text = dlg.m_strText.GetString();
    return true;
}

// ---- Wall-chart fields --------------------------------------------------------------------------------

namespace {
// The order is that of m_checks, and the first three entries must stay the name flags, because
// BuildNameSample reads m_checks[0] to m_checks[2]. The two empty entries fill the table to the
// size of m_checks.
const struct { int id; const wchar_t* key; } kWallChartChecks[21] = {
    {1162, L"WCNameB"}, {1163, L"WCNameM"}, {1164, L"WCNameD"}, {1165, L"WCBirth"}, {1166, L"WCChr"},
    {1170, L"WCBorC"},  {1167, L"WCDeath"}, {1168, L"WCBurial"}, {1171, L"WCDorBu"}, {1169, L"WCMar"},
    {1172, L"WCDate"},  {1173, L"WCPlace"}, {1174, L"WCDNP"},    {1175, L"WCID"},    {1176, L"WCORV"},
    {1309, L"WCCVN"},   {1310, L"WCDthCs"}, {1311, L"WCDescr"},  {1180, L"WCTagNm"}, {0, nullptr},
    {0, nullptr},
};
// Loops stop here, before the two entries with id 0 and no key.
const int kWallChartCheckCount = 19;
const wchar_t* const kWallChartTexts[4] = {L"WCNote1", L"WCNote2", L"WCEvent1", L"WCEvent2"};
// Parallel to kWallChartTexts and m_texts: the same index means the same field in all three.
const int kWallChartTextIds[4] = {1177, 1178, 1286, 1289};
// Exclusive pairs: a click on any of the first ids clears the last, and the reverse.
const int kExclusive[3][3] = {{1165, 1166, 1170}, {1167, 1168, 1171}, {1172, 1173, 1174}};
} // namespace

int CWallChartFieldsDialog::CheckCount() { return kWallChartCheckCount; }
// The index must be below CheckCount(); the filler entries after it have a null key.
const wchar_t* CWallChartFieldsDialog::CheckKey(int i) { return kWallChartChecks[i].key; }
int CWallChartFieldsDialog::CheckId(int i) { return kWallChartChecks[i].id; }

BEGIN_MESSAGE_MAP(CWallChartFieldsDialog, CKyvDialog)
END_MESSAGE_MAP()

CWallChartFieldsDialog::CWallChartFieldsDialog(CWnd* pParent) : CKyvDialog(IDD_WALL_CHART_FIELDS, pParent) {}

void CWallChartFieldsDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    for (int i = 0; i < kWallChartCheckCount; ++i)
        DDX_Check(pDX, kWallChartChecks[i].id, m_checks[i]);
    if (pDX->m_bSaveAndValidate) {
        // With nothing selected the combo returns -1, which becomes 0. A stored value outside the
        // list therefore selects nothing and comes back as 0 after OK.
        m_nLpt = std::max(0, (int)::SendDlgItemMessageW(m_hWnd, 1181, CB_GETCURSEL, 0, 0));
        for (int i = 0; i < 4; ++i) {
            wchar_t text[128] = {};
            ::GetDlgItemTextW(m_hWnd, kWallChartTextIds[i], text, 128);
            m_texts[i] = text;
        }
    } else {
        ::SendDlgItemMessageW(m_hWnd, 1181, CB_SETCURSEL, (WPARAM)m_nLpt, 0);
        for (int i = 0; i < 4; ++i) {
            // The search covers the whole list. A stored text that is no longer offered selects
            // entry 0, the blank one, so OK then saves it as empty.
            const LRESULT at = ::SendDlgItemMessageW(m_hWnd, kWallChartTextIds[i], CB_FINDSTRINGEXACT, (WPARAM)-1,
                                                     (LPARAM)(LPCWSTR)m_texts[i]);
            ::SendDlgItemMessageW(m_hWnd, kWallChartTextIds[i], CB_SETCURSEL, at == CB_ERR ? 0 : (WPARAM)at, 0);
        }
    }
}

CString CWallChartFieldsDialog::BuildNameSample() const
{
    std::wstring text = LoadStringText(IDS_COLORS_NAME_SAMPLE);
    const UINT ids[3] = {IDS_ABBREV_BIRTH, IDS_ABBREV_MARRIAGE, IDS_ABBREV_DEATH};
    std::wstring parts;
    // Each set flag adds its abbreviation in lower case with ".9999". If the strings were B, M and
    // D, flags 0 and 2 would add " (b.9999 d.9999)" to the sample name; with no flag set, the name
    // stands alone.
    for (int i = 0; i < 3; ++i) {
        if (!m_checks[i])
            continue;
        std::wstring word = LoadStringText(ids[i]);
        for (wchar_t& c : word)
            c = (wchar_t)towlower(c);
        parts += (parts.empty() ? L"" : L" ") + word + L".9999";
    }
    if (!parts.empty())
        text += L" (" + parts + L")";
    return text.c_str();
}

BOOL CWallChartFieldsDialog::OnInitDialog()
{
    // The combos are filled before the base call, because its data exchange selects entries in
    // them and would find nothing in empty lists.
    for (const wchar_t* item : {L"1", L"2", L"3"})
        ::SendDlgItemMessageW(m_hWnd, 1181, CB_ADDSTRING, 0, (LPARAM)item);
    // Note tags: the user's, else the built-in ones, without the first (the general note).
    const std::wstring general = LoadStringText(6344);
    for (int id : {1177, 1178}) {
        ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, (LPARAM)L"");
        // Reads at most 40 consecutive strings and stops at the first empty one. A tag equal to
        // the general note's, ignoring case, is left out.
        for (UINT s = 6345; s < 6345 + 40; ++s) {
            const std::wstring tag = LoadStringText(s);
            if (tag.empty())
                break;
            if (_wcsicmp(tag.c_str(), general.c_str()))
                ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, (LPARAM)tag.c_str());
        }
    }
    // Events: the titles of the individual event types.
    std::vector<int32_t> numbers;
    // If the list of event types can't be read, the event combos offer only their blank entry.
    if (!K5_GetRecord(1, kKindEventTypeList, RecordRef(&numbers)))
        numbers.clear();
    for (int id : {1286, 1289}) {
        ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, (LPARAM)L"");
        for (int32_t n : numbers) {
            CEventType type;
            if (type.Load(n) && type.GetOwnerLetter() == 'I')
                ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, (LPARAM)(LPCWSTR)type.GetTitle());
        }
    }
    SetWindowText(LoadStringText(m_nKind ? 3456 : 3455).c_str());
    CKyvDialog::OnInitDialog();
    ::SetDlgItemTextW(m_hWnd, 1179, BuildNameSample());
    // Unlike in the preview options, the hidden box still takes part in the exchange, so its
    // stored value passes through unchanged.
    if (!GetOptions().m_nShowORV)
        ::ShowWindow(::GetDlgItem(m_hWnd, 1176), SW_HIDE);
    return TRUE;
}

BOOL CWallChartFieldsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // Setting a check from code sends no click, so this does not call itself again. A click on
        // 1170 clears 1165 and 1166, and a click on either of those clears 1170; all three may be
        // off.
        for (const auto& pair : kExclusive) {
            if (id == pair[0] || id == pair[1])
                ::CheckDlgButton(m_hWnd, pair[2], BST_UNCHECKED);
            else if (id == pair[2]) {
                ::CheckDlgButton(m_hWnd, pair[0], BST_UNCHECKED);
                ::CheckDlgButton(m_hWnd, pair[1], BST_UNCHECKED);
            }
        }
        // These are the three name flags. The members must be refreshed first, because
        // BuildNameSample reads m_checks and not the boxes.
        if (id >= 1162 && id <= 1164) {
            UpdateData(TRUE);
            ::SetDlgItemTextW(m_hWnd, 1179, BuildNameSample());
        }
    }
    // The base must still see the command, or OK, Cancel and the message map would stop working.
    return CKyvDialog::OnCommand(wParam, lParam);
}

void RunWallChartFields(CWnd* pParent, const wchar_t* section, int descendancy)
{
    CWallChartFieldsDialog dlg(pParent);
    dlg.m_nKind = descendancy;
    for (int i = 0; i < CWallChartFieldsDialog::CheckCount(); ++i)
        dlg.m_checks[i] = ReadReportInt(section, CWallChartFieldsDialog::CheckKey(i));
    dlg.m_nLpt = ReadReportInt(section, L"WCLpt");
    for (int i = 0; i < 4; ++i)
        dlg.m_texts[i] = ReadReportText(section, kWallChartTexts[i]).c_str();
    // The dialog works on its own copies, so returning here leaves the section as it was.
    if (dlg.DoModal() != IDOK)
        return;
    for (int i = 0; i < CWallChartFieldsDialog::CheckCount(); ++i)
        WriteReportInt(section, CWallChartFieldsDialog::CheckKey(i), dlg.m_checks[i]);
    WriteReportInt(section, L"WCLpt", dlg.m_nLpt);
    for (int i = 0; i < 4; ++i)
        WriteReportText(section, kWallChartTexts[i], dlg.m_texts[i]);
}
