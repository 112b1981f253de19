// app/PreferencesPages.cpp
// The option pages of the Preferences: general, family file, names,
// submitter, info box and multimedia. Fonts, formats and folders are in
// PreferencesFormatPages.cpp.
#include "app/DlgItem.h"
#include "app/PreferencesPages.h"

#include <commctrl.h>

#include "afx/ColorDialog.h"
#include "app/ColorsDlg.h"
#include "app/JXApp.h"
#include "app/PasswordDlg.h"
#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "search/MarkRelationshipsDlg.h"
#include "search/RelationshipSearch.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "ui/RecordNumberDlg.h"
#include "ui/TextViewerDlg.h"
#include "views/FamilyFileSettings.h"
#include "ui/DcTextWidth.h"

namespace {

// The password dialog in its set mode: the new password is shown while it
// is typed.
bool RunSetPasswordDialog(CWnd* parent, CString& typed)
{
    CPasswordDlg dlg(parent);
    dlg.m_nMode = 0;
    if (dlg.DoModal() != IDOK)
        return false;
    // The text is copied out before Wipe clears the dialog's own copy. On Cancel the caller's
    // string is left as it was.
    typed = dlg.m_strText;
    dlg.Wipe();
    return true;
}

// Never null: SetNewPasswordPrompt puts the dialog function back when it is given null, so
// AskNewPassword can call through the pointer without a test.
NewPasswordFn s_newPassword = RunSetPasswordDialog;

bool IsChecked(CWnd* page, int id) { return ::IsDlgButtonChecked(page->GetSafeHwnd(), id) == BST_CHECKED; }
void Enable(CWnd* page, int id, bool on) { ::EnableWindow(::GetDlgItem(page->GetSafeHwnd(), id), on); }

// A plain up-down control beside its field: the step turns into a change
// of the field's number, kept in lo..hi (a positive step decreases).
void AttachUpDown(CWnd* page, int spinId, int buddyId)
{
    // Without the field there is nothing to place the control beside, so no up-down is made.
    HWND buddy = ::GetDlgItem(page->GetSafeHwnd(), buddyId);
    if (!buddy)
        return;
    // The field's rectangle comes in screen coordinates and is mapped as two points into the
    // page's. The up-down, a strip 12 pixels wide, then starts at the field's right edge. It gets
    // no buddy style, so it does not write to the field itself; the page's OnNotify must do that.
    RECT r;
    ::GetWindowRect(buddy, &r);
    ::MapWindowPoints(nullptr, page->GetSafeHwnd(), (POINT*)&r, 2);
    ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, r.right, r.top, 12,
                      r.bottom - r.top, page->GetSafeHwnd(), (HMENU)(INT_PTR)spinId, nullptr, nullptr);
}

// Applies an up-down step to a field's integer value.
bool StepField(CWnd* page, LPARAM lParam, int spinId, int fieldId, int lo, int hi, int step)
{
    // Any notification of the page may arrive here, so only the common header is read until the
    // sender and the code are known. Only then does lParam point to an NMUPDOWN.
    const NMHDR* hdr = (const NMHDR*)lParam;
    if ((int)hdr->idFrom != spinId || hdr->code != UDN_DELTAPOS)
        return false;
    const NMUPDOWN* ud = (const NMUPDOWN*)lParam;
    BOOL ok = FALSE;
    // Empty or non-numeric text reads as 0, and stepping goes on from there.
    int v = (int)::GetDlgItemInt(page->GetSafeHwnd(), fieldId, &ok, FALSE);
    // An up-down without a set range counts from 100 down to 0, so its up arrow sends a negative
    // delta; that is why a negative delta raises the number. With lo 0, hi 99 and step 1, a
    // positive delta turns 5 into 4 and leaves 0 alone, while a negative one turns 98 into 99 and
    // leaves 99 alone.
    if (ud->iDelta > 0 && v > lo)
        v = v - step < lo ? lo : v - step;
    else if (ud->iDelta < 0 && v < hi)
        v = v + step > hi ? hi : v + step;
    ::SetDlgItemInt(page->GetSafeHwnd(), fieldId, v, FALSE);
    // True means the notification was for this control, even when the number was already at its
    // limit and did not change.
    return true;
}

// Reads a colour stored as hexadecimal text in COLORREF order, with red in the lowest byte: "FF"
// is pure red and "FF0000" pure blue. The default stands in for missing or empty text only; text
// that is not hexadecimal gives 0, which is black.
COLORREF ReadColorText(const wchar_t* key, COLORREF def)
{
    std::wstring text = Profile().GetString(L"Multimedia", key, L"");
    if (text.empty())
        return def;
    return (COLORREF)wcstoul(text.c_str(), nullptr, 16);
}

} // namespace

NewPasswordFn SetNewPasswordPrompt(NewPasswordFn fn)
{
    NewPasswordFn previous = s_newPassword;
    s_newPassword = fn ? fn : RunSetPasswordDialog;
    return previous;
}

bool AskNewPassword(CWnd* parent, CString& typed) { return s_newPassword(parent, typed); }

// Takes a list of ids, so the buttons need not have consecutive numbers. When reading, value
// becomes -1 if no button is checked, and the last checked one wins if there are several. When
// showing, a value outside 0..count-1 leaves the whole group unchecked.
void DDX_RadioIds(CDataExchange* pDX, const int* ids, int count, int& value)
{
    HWND dlg = pDX->m_pDlgWnd->GetSafeHwnd();
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (int i = 0; i < count; ++i)
            if (::IsDlgButtonChecked(dlg, ids[i]) == BST_CHECKED)
                value = i;
    } else {
        for (int i = 0; i < count; ++i)
            ::CheckDlgButton(dlg, ids[i], i == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The buttons must have consecutive ids: with a count of 4, firstId stands for itself and the
// three ids after it, and value 2 means firstId + 2.
void DDX_RadioGroup(CDataExchange* pDX, int firstId, int count, int& value)
{
    int ids[8];
    for (int i = 0; i < count && i < 8; ++i)
        ids[i] = firstId + i;
    DDX_RadioIds(pDX, ids, count, value);
}

CString FitToControl(HWND control, const std::function<CString(HDC dc, int width)>& fit)
{
    RECT r = {};
    ::GetClientRect(control, &r);
    // A fresh device context holds the system font, so the control's own font is selected first;
    // otherwise widths would be measured for the wrong letters. The font object is declared after
    // the context and so is destroyed before it, and fit runs while both still exist.
    scoped::WindowDc dc(control);
    scoped::Select font(dc.Get(), (HFONT)::SendMessageW(control, WM_GETFONT, 0, 0));
    return fit(dc.Get(), r.right - r.left);
}

// ---- Base ------------------------------------------------------------------------------

void CPreferencesPage::NoteActivePage()
{
    CPropertySheet* sheet = GetParentSheet();
    const int index = sheet ? sheet->GetActiveIndex() : -1;
    // With no sheet or no active page the index is -1, and the page remembered earlier is kept.
    if (index >= 0)
        m_pApp->m_options.m_nLastPrefsPage = index;
}

void CPreferencesPage::OnReset()
{
    // Cancel remembers the page as well, though m_nAccepted is not touched here.
    NoteActivePage();
    CPropertyPageU::OnReset();
}

BOOL CPreferencesPage::OnApply()
{
    // A page that was never shown has no window and so nothing to exchange. It agrees to close but
    // keeps m_nAccepted at 2, which tells it apart from a page that was read.
    if (!m_hWnd)
        return TRUE;
    NoteActivePage();
    // UpdateData runs the page's DoDataExchange and fails when a check there rejects a field. The
    // page is then brought to the front, so that the user sees the field concerned, and FALSE
    // keeps the sheet open.
    if (!UpdateData(TRUE)) {
        if (GetParentSheet())
            GetParentSheet()->SetActivePage(this);
        return FALSE;
    }
    m_nAccepted = 1;
    return TRUE;
}

void CPreferencesPage::DisableAllControls()
{
    // Windows made by AttachUpDown are children too and are covered. A later Enable call would
    // undo this, so the pages call it as the last step of OnInitDialog.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::EnableWindow(child, FALSE);
}

// Only the lowest bit of the state counts: 1 and 3 mean read-only, 2 does not.
bool CPreferencesPage::FileIsReadOnly() { return (K5_GetReadOnlyState() & 1) != 0; }

// ---- General ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGeneralPage, CPropertyPageU)
    ON_BN_CLICKED(IDC_PREF_SHOW_ORV, OnShowOrv)
    ON_BN_CLICKED(IDC_PREF_PASSWORD, OnPassword)
    ON_BN_CLICKED(IDC_PREF_COLORS, OnColors)
END_MESSAGE_MAP()

CGeneralPage::CGeneralPage(CJXApp* app) : CPreferencesPage(IDD_PREFS_GENERAL, app)
{
    const COptions& o = app->m_options;
    m_nShowORV = o.m_nShowORV;
    m_nShowOrvRpt = o.m_nShowOrvRpt;
    m_nEditMarr = o.m_nEditMarr;
    m_nEditNote = o.m_nEditNote;
    m_nNoteTool = o.m_nNoteTool;
    m_nShading = o.m_nShading;
    m_nVerifyNew = o.m_nVerifyNew;
    m_nAllowCvnEdit = o.m_nAllowCvnEdit;
    m_nCheckDups = o.m_nCheckDups;
    // From here on the values come from outside the options record: the settings getters, the
    // profile and the application object.
    m_nHideShade = GetHideShade();
    m_nUseDescList = Profile().GetInt(L"Options", L"UseDescList", 1);
    // The stored answer only: the question of Enter as Tab is asked when
    // this page is first shown, not whenever the sheet opens on another page.
    m_nReturnAsTab = app->m_nReturnAsTab;
    m_nBackup = GetBackupCount();
}

void CGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_PREF_SHOW_ORV, m_nShowORV);
    DDX_Check(pDX, IDC_PREF_SHOW_ORV_RPT, m_nShowOrvRpt);
    DDX_Check(pDX, IDC_PREF_SHADING, m_nShading);
    DDX_Check(pDX, IDC_PREF_HIDE_SHADE, m_nHideShade);
    DDX_Check(pDX, IDC_PREF_VERIFY_NEW, m_nVerifyNew);
    DDX_Check(pDX, IDC_PREF_NOTE_TOOL, m_nNoteTool);
    DDX_Check(pDX, IDC_PREF_EDIT_NOTE, m_nEditNote);
    DDX_Check(pDX, IDC_PREF_EDIT_MARR, m_nEditMarr);
    DDX_Check(pDX, IDC_PREF_USE_DESC_LIST, m_nUseDescList);
    DDX_Check(pDX, IDC_PREF_RETURN_AS_TAB, m_nReturnAsTab);
    DDX_Check(pDX, IDC_PREF_ALLOW_CVN_EDIT, m_nAllowCvnEdit);
    DDX_Check(pDX, IDC_PREF_CHECK_DUPS, m_nCheckDups);
    DDX_Text(pDX, IDC_PREF_BACKUP, m_nBackup);
    // The range check must directly follow the exchange of its own field, because a failed check
    // puts the focus on the edit control exchanged last.
    DDV_MinMaxInt(pDX, m_nBackup, 0, 99);
}

BOOL CGeneralPage::OnInitDialog()
{
    // Any value other than 0 and 1 counts as not answered yet. This has to come before the base
    // call, which runs the first exchange and copies m_nReturnAsTab into its check box.
    if (m_nReturnAsTab != 0 && m_nReturnAsTab != 1)
        m_nReturnAsTab = m_pApp->GetReturnAsTab() ? 1 : 0;
    CPropertyPageU::OnInitDialog();
    ItemMessage(m_hWnd, IDC_PREF_BACKUP, EM_LIMITTEXT, 6);
    AttachUpDown(this, IDC_PREF_BACKUP_SPIN, IDC_PREF_BACKUP);
    // The report option depends on the main one, so its box can be used only while that is on;
    // OnShowOrv keeps this up to date after a click.
    Enable(this, IDC_PREF_SHOW_ORV_RPT, m_nShowORV != 0);
    // The box is hidden and disabled but must stay in the dialog, since DoDataExchange still
    // carries m_nCheckDups through it. Disabling it as well keeps the keyboard from reaching an
    // invisible control.
    HWND dups = ::GetDlgItem(m_hWnd, IDC_PREF_CHECK_DUPS);
    ::ShowWindow(dups, SW_HIDE);
    ::EnableWindow(dups, FALSE);
    return TRUE;
}

BOOL CGeneralPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only the field's text changes here; m_nBackup follows at the next exchange.
    if (StepField(this, lParam, IDC_PREF_BACKUP_SPIN, IDC_PREF_BACKUP, 0, 99, 1)) {
        *pResult = 1;   // the control's own position is not used
        return TRUE;
    }
    return CPropertyPageU::OnNotify(wParam, lParam, pResult);
}

void CGeneralPage::OnShowOrv()
{
    // The control is asked because m_nShowORV still has its value from the last exchange. The
    // dependent box follows the main one both ways: switching on also checks it, switching off
    // clears and disables it.
    const bool on = IsChecked(this, IDC_PREF_SHOW_ORV);
    ::CheckDlgButton(m_hWnd, IDC_PREF_SHOW_ORV_RPT, on ? BST_CHECKED : BST_UNCHECKED);
    Enable(this, IDC_PREF_SHOW_ORV_RPT, on);
}

// The current password must be given first; the new one is stored at once
// as its digest, and the typed text is wiped.
void CGeneralPage::OnPassword()
{
    if (!m_pApp->CheckEditPassword())
        return;
    CString typed;
    if (AskNewPassword(this, typed))
        m_pApp->m_options.SetPassword(typed);
    // This runs whether or not the prompt was accepted, as the string may hold text in either
    // case. The size is given in bytes, so 8 characters clear 16 bytes, and ReleaseBuffer(0) then
    // sets the length to zero.
    if (int n = typed.GetLength()) {
        SecureZeroMemory(typed.GetBuffer(n), n * sizeof(wchar_t));
        typed.ReleaseBuffer(0);
    }
}

void CGeneralPage::OnColors()
{
    CColorsDlg dlg(this);
    dlg.DoModal();
}

// ---- Family file -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFamilyFilePage, CPropertyPageU)
    ON_BN_CLICKED(IDC_PREF_VIEW_LOG, OnViewLog)
    ON_BN_CLICKED(IDC_PREF_DELETE_LOG, OnDeleteLog)
    ON_BN_CLICKED(IDC_PREF_STARTUP_FIND, OnFind)
    ON_BN_CLICKED(IDC_PREF_ROOT_SET, OnRootSet)
    ON_CONTROL(EN_SETFOCUS, IDC_PREF_STARTUP_RIN, OnRinFocus)
END_MESSAGE_MAP()

CFamilyFilePage::CFamilyFilePage(CJXApp* app) : CPreferencesPage(IDD_PREFS_FAMILY_FILE, app)
{
    // Without an open file the members keep the initial values from the class definition, and the
    // log path stays empty.
    if (!app->m_bFileOpen || !app->m_pFileSettings)
        return;
    const CFamilyFileSettings& s = *app->m_pFileSettings;
    m_nChangeLog = s.m_bChangeLog ? 1 : 0;
    // A stored start-up person of 0 stands for "the last person viewed". The field is then filled
    // with that last person: a stored 0 with last person 57 gives choice 0 and 57 in the field.
    m_nStartupChoice = s.m_nStartupPerson != 0 ? 1 : 0;
    m_nStartupPerson = s.m_nStartupPerson != 0 ? s.m_nStartupPerson : s.m_nLastPerson;
    m_nHasRoot = K5_GetHeaderOption(1) != 0 ? 1 : 0;
    std::wstring path = app->m_strFilePath;
    // Dots and separators are searched together, so a dot counts as the start of an extension only
    // when no separator follows it. "C:\data\smith.dat" becomes "C:\data\smith.pal", while
    // "C:\my.files\smith" loses nothing and becomes "C:\my.files\smith.pal".
    size_t dot = path.find_last_of(L".\\/");
    if (dot != std::wstring::npos && path[dot] == L'.')
        path.erase(dot);
    m_strLogPath = path + L".pal";
}

void CFamilyFilePage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_PREF_CHANGE_LOG, m_nChangeLog);
    static const int radios[] = {IDC_PREF_STARTUP_LAST, IDC_PREF_STARTUP_THIS};
    DDX_RadioIds(pDX, radios, 2, m_nStartupChoice);
    DDX_Text(pDX, IDC_PREF_STARTUP_RIN, m_nStartupPerson);
    // A start-up person must be a live individual of this file.
    if (pDX->m_bSaveAndValidate && m_nStartupChoice == 1 && !IsLiveIndividual(m_nStartupPerson)) {
        // PrepareEditCtrl names the field that gets the focus when Fail ends the exchange. Fail
        // throws, so UpdateData returns FALSE and OnApply keeps the sheet open. With choice 0 the
        // number is not checked at all.
        pDX->PrepareEditCtrl(IDC_PREF_STARTUP_RIN);
        CString text;
        text.Format(IDS_STARTUP_PERSON_UNKNOWN, (int)m_nStartupPerson);
        ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

BOOL CFamilyFilePage::OnInitDialog()
{
    CPropertyPageU::OnInitDialog();
    // The check box's caption is a format for the log file's own name.
    CString format;
    // The caption can serve as a format only once, because the finished text replaces it below.
    GetDlgItemText(IDC_PREF_CHANGE_LOG, format);
    // Only the part after the last separator is shown: "C:\data\smith.pal" gives "smith.pal". A
    // path without a separator is used whole.
    const size_t slash = m_strLogPath.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? m_strLogPath : m_strLogPath.substr(slash + 1);
    CString caption;
    caption.Format(format, name.c_str());
    SetDlgItemText(IDC_PREF_CHANGE_LOG, caption);
    ItemMessage(m_hWnd, IDC_PREF_STARTUP_RIN, EM_LIMITTEXT, 7);
    UpdateLogButtons();
    ShowRoot();
    // This comes after UpdateLogButtons, which would otherwise enable the log buttons again.
    if (FileIsReadOnly())
        DisableAllControls();
    return TRUE;
}

void CFamilyFilePage::UpdateLogButtons()
{
    // The buttons follow what is on the disk. OnDeleteLog calls this again after deleting, so if
    // the file could not be removed, both buttons stay enabled.
    const bool exists = ::GetFileAttributesW(m_strLogPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    Enable(this, IDC_PREF_VIEW_LOG, exists);
    Enable(this, IDC_PREF_DELETE_LOG, exists);
}

// The root person's name, fitted to its control.
void CFamilyFilePage::ShowRoot()
{
    SetDlgItemText(IDC_PREF_ROOT_STATE, LoadStringText(m_nHasRoot ? IDS_ROOT_SET : IDS_ROOT_NOT_SET).c_str());
    CString name;
    CIndividual ind;
    // The name stays empty when there is no root or its record cannot be read, and the empty text
    // then clears the control. The lambda may hold ind by reference because FitToControl calls it
    // before returning.
    if (m_nHasRoot && K5_GetRecord(K5_GetHeaderOption(1), kKindIndividual, &ind, 0, kNavExact) == 1)
        name = FitToControl(::GetDlgItem(m_hWnd, IDC_PREF_ROOT_NAME),
                            [&ind](HDC dc, int width) { return ind.FormatDisplayName(0, 100, width, CDcTextWidth(dc).Get()); });
    SetDlgItemText(IDC_PREF_ROOT_NAME, name);
}

void CFamilyFilePage::OnViewLog() { ShowTextFile(m_strLogPath.c_str()); }

void CFamilyFilePage::OnDeleteLog()
{
    ::DeleteFileW(m_strLogPath.c_str());
    UpdateLogButtons();
}

void CFamilyFilePage::OnRinFocus()
{
    // Entering the number field selects the "this person" choice. Only the buttons change here;
    // m_nStartupChoice follows at the next exchange.
    static const int radios[] = {IDC_PREF_STARTUP_LAST, IDC_PREF_STARTUP_THIS};
    ::CheckRadioButton(m_hWnd, radios[0], radios[1], radios[1]);
}

void CFamilyFilePage::OnFind()
{
    CRecordNumberDlg dlg(this);
    BOOL ok = FALSE;
    // An empty or non-numeric field opens the dialog with 0.
    dlg.m_nNumber = (long)GetDlgItemInt(IDC_PREF_STARTUP_RIN, &ok, FALSE);
    dlg.m_bMarriagesAllowed = 0;
    if (dlg.DoModal() == IDOK) {
        SetDlgItemInt(IDC_PREF_STARTUP_RIN, (UINT)dlg.m_nNumber, FALSE);
        // Setting the text does not move the focus to the field, so the matching radio button has
        // to be selected by a direct call.
        OnRinFocus();
    }
}

// The root person takes effect at once; the sheet reports the change.
void CFamilyFilePage::OnRootSet()
{
    // The root is noted before the dialog runs, since the dialog itself may change it in the
    // file's header; comparing afterwards shows whether it did.
    const LONG before = K5_GetHeaderOption(1);
    if (RunMarkRelationshipsDialog(this) != IDOK)
        return;
    m_nHasRoot = K5_GetHeaderOption(1) != 0 ? 1 : 0;
    // The flag is set but not cleared here: changing the root and then changing it back in a
    // second run still reports a change.
    if (K5_GetHeaderOption(1) != before)
        m_nRootChanged = 1;
    ShowRoot();
}

// ---- Names -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNamesPage, CPropertyPageU)
    ON_BN_CLICKED(IDC_PREF_MARK_SURNAME, OnMarkSurname)
    ON_COMMAND_RANGE(IDC_PREF_MARK_TYPE0, IDC_PREF_MARK_TYPE3, OnMarkType)
END_MESSAGE_MAP()

CNamesPage::CNamesPage(CJXApp* app) : CPreferencesPage(IDD_PREFS_NAMES, app)
{
    const COptions& o = app->m_options;
    m_nAppendVal = o.m_nAppendVal;
    m_nMarkType = o.m_nMarkType;
    m_nCapSurname = o.m_nCapSurname;
    m_nUseFathersSurname = o.m_nUseFathersSurname;
    m_nMarkSurname = o.m_nMarkSurname;
    m_nCheckSurname = o.m_nCheckSurname;
}

void CNamesPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_RadioGroup(pDX, IDC_PREF_APPEND_NONE, 4, m_nAppendVal);
    DDX_Check(pDX, IDC_PREF_CAP_SURNAME, m_nCapSurname);
    DDX_Check(pDX, IDC_PREF_FATHERS_SURNAME, m_nUseFathersSurname);
    DDX_Check(pDX, IDC_PREF_MARK_SURNAME, m_nMarkSurname);
    DDX_RadioGroup(pDX, IDC_PREF_MARK_TYPE0, 4, m_nMarkType);
    DDX_Check(pDX, IDC_PREF_CHECK_SURNAME, m_nCheckSurname);
}

BOOL CNamesPage::OnInitDialog()
{
    CPropertyPageU::OnInitDialog();
    // The captions are rebuilt only when marking was on at opening and the delimiter does not
    // begin with a slash; otherwise the template's captions stay. The four format strings must
    // have consecutive ids, in the order of the buttons, and each receives the delimiter twice.
    if (m_nMarkSurname) {
        const std::wstring delimiter = LoadStringText(IDS_NAME_DELIMITER);
        if (delimiter.empty() || delimiter[0] != L'/')
            for (int i = 0; i < 4; ++i) {
                CString caption;
                caption.Format(IDS_NAME_HINT_MARK0 + i, delimiter.c_str(), delimiter.c_str());
                SetDlgItemText(IDC_PREF_MARK_TYPE0 + i, caption);
            }
    }
    for (int i = 0; i < 4; ++i)
        Enable(this, IDC_PREF_MARK_TYPE0 + i, m_nMarkSurname != 0);
    return TRUE;
}

void CNamesPage::OnMarkSurname()
{
    // The click itself counts as a change, so ticking the box and clearing it again still leaves
    // the flag set. OnMarkType sets the same flag.
    m_bMarkingChanged = 1;
    const bool on = IsChecked(this, IDC_PREF_MARK_SURNAME);
    for (int i = 0; i < 4; ++i)
        Enable(this, IDC_PREF_MARK_TYPE0 + i, on);
}

// ---- Submitter -------------------------------------------------------------------------

namespace {
// The position in this table ties everything together: kSubmitterLimits, m_fields, the file's
// m_submitter and GetSubmitterKey are all used with the same index. Position 6, for example, is
// the phone field with a limit of 25, and position 7 the one with 12. A new field must be added at
// the same place in each.
const int kSubmitterIds[kSubmitterFieldCount] = {
    IDC_PREF_SUB_NAME,    IDC_PREF_SUB_ADDRESS1, IDC_PREF_SUB_ADDRESS2, IDC_PREF_SUB_ADDRESS3, IDC_PREF_SUB_ADDRESS4,
    IDC_PREF_SUB_COUNTRY, IDC_PREF_SUB_PHONE,    IDC_PREF_SUB_CVN,      IDC_PREF_SUB_EMAIL};
const int kSubmitterLimits[kSubmitterFieldCount] = {60, 60, 60, 60, 60, 60, 25, 12, 60};
} // namespace

BEGIN_MESSAGE_MAP(CSubmitterPage, CPropertyPageU)
    ON_BN_CLICKED(IDC_PREF_SUB_DEFAULTS, OnDefaults)
END_MESSAGE_MAP()

CSubmitterPage::CSubmitterPage(CJXApp* app) : CPreferencesPage(IDD_PREFS_SUBMITTER, app)
{
    if (!app->m_bFileOpen || !app->m_pFileSettings)
        return;
    for (int i = 0; i < kSubmitterFieldCount; ++i)
        m_fields[i] = app->m_pFileSettings->m_submitter[i].c_str();
    // This value has no control on the page and is only carried along from the file's settings.
    m_nSubmitterValue = app->m_pFileSettings->m_nSubmitterValue;
}

void CSubmitterPage::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < kSubmitterFieldCount; ++i) {
        DDX_Text(pDX, kSubmitterIds[i], m_fields[i]);
        // The edit limit set in OnInitDialog restrains typing but does not shorten text put in by
        // the program, so the length is checked here again.
        DDV_MaxChars(pDX, m_fields[i], kSubmitterLimits[i]);
    }
}

BOOL CSubmitterPage::OnInitDialog()
{
    CPropertyPageU::OnInitDialog();
    for (int i = 0; i < kSubmitterFieldCount; ++i)
        ItemMessage(m_hWnd, kSubmitterIds[i], EM_LIMITTEXT, kSubmitterLimits[i]);
    if (FileIsReadOnly())
        DisableAllControls();
    return TRUE;
}

// Enter in a field moves on like Tab while "ReturnAsTab" is on.
BOOL CSubmitterPage::PreTranslateMessage(MSG* pMsg)
{
    // The setting is read from the profile at each Enter, so a tick on the general page has no
    // effect here before it is stored. Only keys for controls inside this page are taken.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::IsChild(m_hWnd, pMsg->hwnd) &&
        Profile().GetInt(L"Start Up", L"ReturnAsTab", 0) != 0) {
        // With Shift held the key state is negative and the search goes backwards, as with
        // Shift+Tab.
        HWND next = ::GetNextDlgTabItem(m_hWnd, pMsg->hwnd, GetKeyState(VK_SHIFT) < 0);
        if (next)
            ::SetFocus(next);
        // The key counts as handled even if no next control was found, so Enter does not go on to
        // press the sheet's default button.
        return TRUE;
    }
    return CPropertyPageU::PreTranslateMessage(pMsg);
}

// The nine texts become the defaults of new family files at once.
void CSubmitterPage::OnDefaults()
{
    // The exchange brings the texts on screen into m_fields first. If one is too long, nothing is
    // stored. The open file's own submitter is not changed here.
    if (!UpdateData(TRUE))
        return;
    for (int i = 0; i < kSubmitterFieldCount; ++i)
        Profile().WriteString(L"Submitter", GetSubmitterKey(i), m_fields[i]);
}

// ---- Info box --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInfoBoxPage, CPropertyPageU)
    ON_COMMAND_RANGE(IDC_PREF_FLOATER0, IDC_PREF_FLOATER2, OnFloater)
END_MESSAGE_MAP()

CInfoBoxPage::CInfoBoxPage(CJXApp* app) : CPreferencesPage(IDD_PREFS_INFO_BOX, app)
{
    const COptions& o = app->m_options;
    // The option is kept in units a hundred times smaller than a tenth; the division drops the
    // rest, so 1550 is shown as 15.
    m_nDelayTenths = o.m_nInfoTimeOut / 100;
    m_nFloaterOpt = o.m_nFloaterOpt;
    m_nSelectOpt = o.m_nSelectOpt;
}

void CInfoBoxPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PREF_INFO_DELAY, m_nDelayTenths);
    DDV_MinMaxInt(pDX, m_nDelayTenths, 0, kMaxInfoDelayTenths);
    DDX_RadioGroup(pDX, IDC_PREF_FLOATER0, 3, m_nFloaterOpt);
    DDX_RadioGroup(pDX, IDC_PREF_SELECT0, 3, m_nSelectOpt);
}

BOOL CInfoBoxPage::OnInitDialog()
{
    CPropertyPageU::OnInitDialog();
    ItemMessage(m_hWnd, IDC_PREF_INFO_DELAY, EM_LIMITTEXT, 3);
    // The delay has a use only while a choice other than the first is selected. A disabled field
    // still takes part in the exchange and its range check.
    Enable(this, IDC_PREF_INFO_DELAY, m_nFloaterOpt != 0);
    return TRUE;
}

// The clicked button's id is used because m_nFloaterOpt is not updated until the next exchange.
void CInfoBoxPage::OnFloater(UINT id) { Enable(this, IDC_PREF_INFO_DELAY, id != IDC_PREF_FLOATER0); }

// ---- Multimedia ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMultimediaPage, CPropertyPageU)
    ON_COMMAND_RANGE(IDC_PREF_SLIDE_SIZE0, IDC_PREF_SLIDE_SIZE1, OnSlideSize)
    ON_BN_CLICKED(IDC_PREF_MEDIA_COLOR, OnColor)
END_MESSAGE_MAP()

CMultimediaPage::CMultimediaPage(CJXApp* app) : CPreferencesPage(IDD_PREFS_MULTIMEDIA, app)
{
    IProfileStore& p = Profile();
    // Stored values may lie outside the limits, so they are clamped on reading. The upper limit of
    // 590 tenths is 59 seconds.
    m_nSlideTime = ClampInt(p.GetInt(L"Multimedia", L"SlideTime", 20), 0, 590);
    m_nSlideSize = p.GetInt(L"Multimedia", L"SlideSize", 0);
    m_nSlideRatio = ClampInt(p.GetInt(L"Multimedia", L"SlideRatio", 50), 10, 100);
    m_slideColor = ReadColorText(L"SlideColor", RGB(0, 0, 0));
    m_scrapColor = ReadColorText(L"ScrapColor", 0xFFFFFF);
    m_nPPrevPH = GetMultimediaPPrevPH();
    m_nScaleType = p.GetInt(L"Multimedia", L"ScaleType", 1);
    m_nFamvwPhoto = app->m_options.m_nFamvwPhoto;
}

void CMultimediaPage::DoDataExchange(CDataExchange* pDX)
{
    // The slide time is shown with one decimal.
    CString time;
    // 125 tenths are shown as "12.5" and 20 as "2.0". When saving, the string stays empty until
    // DDX_Text fills it from the field.
    if (!pDX->m_bSaveAndValidate)
        time.Format(L"%d.%d", m_nSlideTime / 10, m_nSlideTime % 10);
    DDX_Text(pDX, IDC_PREF_SLIDE_TIME, time);
    // Adding 0.5 before the cut rounds to the nearest tenth: "2.04" gives 20 and "2.06" gives 21.
    // Text that is no number gives 0, and a time that is too long is lowered without a message:
    // "75" would be 750 and becomes 590. The ratio below is refused with a message instead.
    if (pDX->m_bSaveAndValidate)
        m_nSlideTime = ClampInt((int)(_wtof(time) * 10 + 0.5), 0, 590);
    DDX_RadioGroup(pDX, IDC_PREF_SLIDE_SIZE0, 2, m_nSlideSize);
    DDX_Text(pDX, IDC_PREF_SLIDE_RATIO, m_nSlideRatio);
    DDV_MinMaxInt(pDX, m_nSlideRatio, 10, 100);
    DDX_Check(pDX, IDC_PREF_PREVIEW_PLACEHOLDER, m_nPPrevPH);
    DDX_RadioGroup(pDX, IDC_PREF_SCALE0, 2, m_nScaleType);
    DDX_Check(pDX, IDC_PREF_FAMVW_PHOTO, m_nFamvwPhoto);
}

BOOL CMultimediaPage::OnInitDialog()
{
    CPropertyPageU::OnInitDialog();
    FillComboFromString(this, IDC_PREF_COLOR_WHICH, IDS_PREFS_MEDIA_COLORS);
    // The list must be filled before its first entry can be selected; OnColor depends on this
    // selection.
    ItemMessage(m_hWnd, IDC_PREF_COLOR_WHICH, CB_SETCURSEL, 0);
    AttachUpDown(this, IDC_PREF_SLIDE_TIME_SPIN, IDC_PREF_SLIDE_TIME);
    Enable(this, IDC_PREF_SLIDE_RATIO, m_nSlideSize != 0);
    return TRUE;
}

BOOL CMultimediaPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = (const NMHDR*)lParam;
    if ((int)hdr->idFrom == IDC_PREF_SLIDE_TIME_SPIN && hdr->code == UDN_DELTAPOS) {
        // StepField cannot be used here because it reads whole numbers, and this field has a
        // decimal. The page is read first, so that the step starts from what was typed, and then
        // shown again: from "12.5" a positive delta gives 124 and "12.4".
        UpdateData(TRUE);
        const NMUPDOWN* ud = (const NMUPDOWN*)lParam;
        m_nSlideTime = ClampInt(m_nSlideTime + (ud->iDelta > 0 ? -1 : 1), 0, 590);
        UpdateData(FALSE);
        *pResult = 1;
        return TRUE;
    }
    return CPropertyPageU::OnNotify(wParam, lParam, pResult);
}

void CMultimediaPage::OnSlideSize(UINT id) { Enable(this, IDC_PREF_SLIDE_RATIO, id == IDC_PREF_SLIDE_SIZE1); }

void CMultimediaPage::OnColor()
{
    // The first entry stands for the slide colour, and so does no selection, which is reported as
    // -1.
    const bool slide = ItemMessage(m_hWnd, IDC_PREF_COLOR_WHICH, CB_GETCURSEL) <= 0;
    // The reference lets the dialog start from the chosen colour and write back to the same
    // member. The colours have no field in DoDataExchange, so the member changes right after OK in
    // the colour dialog; Cancel leaves it alone.
    COLORREF& color = slide ? m_slideColor : m_scrapColor;
    CColorDialog dlg(color, CC_RGBINIT, this);
    if (dlg.DoModal() == IDOK)
        color = dlg.GetColor();
}
