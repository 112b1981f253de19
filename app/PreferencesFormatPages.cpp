// app/PreferencesFormatPages.cpp
// The fonts, date-and-place formats and folders pages of the Preferences,
// and the two small helpers the pages share (combo filling, folder
// browsing).
#include "app/DlgItem.h"
#include "app/PreferencesPages.h"

#include <shlobj.h>

#include "afx/FontDialog.h"
#include "app/FontListDlg.h"
#include "app/JXApp.h"
#include "base/CoreServices.h"
#include "base/Paths.h"
#include "db/model/KyvEvent.h"
#include "db/model/Place.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "ui/DcTextWidth.h"
#include "winshim/PrivateMessages.h"

// Serves three preference pages that differ in when a change takes hold. The fonts and folders
// pages edit their own copies, which the sheet stores when it closes; the formats page writes
// styles and date picture to the shared options record at once, and so keeps the opening values
// for OnReset. Its date entry setting waits for the sheet like the others. The pages link controls
// to data by array position or by id arithmetic, so the order of the arrays and of the control ids
// belongs together.
void FillComboFromString(CWnd* page, int controlId, UINT stringId)
{
    const std::wstring items = LoadStringText(stringId);
    size_t start = 0;
    // "A|B" adds two items and "A||B" three, the middle one empty. A bar at the end adds nothing,
    // and an empty string leaves the combo as it was.
    while (start < items.size()) {
        size_t bar = items.find(L'|', start);
        if (bar == std::wstring::npos)
            bar = items.size();
        const std::wstring item = items.substr(start, bar - start);
        ItemMessage(page->GetSafeHwnd(), controlId, CB_ADDSTRING, 0, (LPARAM)item.c_str());
        start = bar + 1;
    }
}

void BrowseForFolderField(CWnd* page, int fieldId, UINT titleId)
{
    const std::wstring title = LoadStringText(titleId);
    IMalloc* allocator = nullptr;
    if (FAILED(::SHGetMalloc(&allocator)) || !allocator)
        return;
    BROWSEINFOW bi = {};
    bi.hwndOwner = page->GetSafeHwnd();
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    // Null when the user cancels, which leaves the field unchanged. The returned list belongs to
    // the caller and is freed through the shell's allocator.
    if (LPITEMIDLIST list = ::SHBrowseForFolderW(&bi)) {
        wchar_t path[MAX_PATH];
        if (::SHGetPathFromIDListW(list, path))
            page->SetDlgItemText(fieldId, path);
        allocator->Free(list);
    }
    allocator->Release();
}

// ---- Fonts -----------------------------------------------------------------------------

namespace {

// The three arrays run in parallel, and the index is also that of m_fonts. Index 3, the notes
// report font, is the one OnChoose treats as a printer font.
const int kFontKeys[4] = {kFontPedSized, kFontDialogs, kFontNotesEdit, kFontNotesRpt};
const int kFontTextIds[4] = {IDC_PREF_FONT_VIEWS, IDC_PREF_FONT_DIALOGS, IDC_PREF_FONT_NOTES,
                             IDC_PREF_FONT_NOTES_RPT};
const int kFontButtonIds[4] = {IDC_PREF_FONT_VIEWS_SET, IDC_PREF_FONT_DIALOGS_SET, IDC_PREF_FONT_NOTES_SET,
                               IDC_PREF_FONT_NOTES_RPT_SET};

// Largest size offered for screen fonts: about 23 percent of the
// full-screen height in lines of the default font, else 16.
int ScreenMaximumPoints()
{
    const int height = ::GetSystemMetrics(SM_CYFULLSCREEN);
    HDC dc = ::GetDC(nullptr);
    int result = 16;
    CString face;
    int pixels = 0;
    // The description becomes a pixel height for the screen's DC; CreateFontW gets it negated,
    // which asks for character height instead of cell height.
    ParseFontDescription(GetOptions().FormatFontDescription(4, 10), face, &pixels, nullptr, nullptr, dc);
    HFONT font = ::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    // With a missing font or a screen under 400 pixels the default of 16 stands.
    if (font && height >= 400) {
        HGDIOBJ old = ::SelectObject(dc, font);
        TEXTMETRICW tm;
        // The first division is between integers: a height of 1000 and lines of 16 give 62, and 62
        // * 0.23 = 14.26 becomes 14.
        if (::GetTextMetricsW(dc, &tm) && tm.tmHeight > 0)
            result = (int)(height / tm.tmHeight * 0.23);
        ::SelectObject(dc, old);
    }
    if (font)
        ::DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    // Keeps the maximum from falling below the minimum of 4 that OnChoose sets for screen fonts. A
    // height of 400 with lines of 30 gives 13, then 2, and so returns 4.
    return result < 4 ? 4 : result;
}

} // namespace

BEGIN_MESSAGE_MAP(CFontsPage, CPropertyPageU)
    ON_BN_CLICKED(IDC_PREF_FONT_DEFAULTS, OnDefaults)   // inside the range below: first
    ON_COMMAND_RANGE(IDC_PREF_FONT_VIEWS_SET, IDC_PREF_FONT_DIALOGS_SET, OnChoose)
END_MESSAGE_MAP()

CFontsPage::CFontsPage(CJXApp* app) : CPreferencesPage(IDD_PREFS_FONTS, app)
{
    // Copies, so a cancelled sheet leaves the options record's fonts as they were.
    for (int i = 0; i < 4; ++i)
        m_fonts[i] = app->m_options.m_fonts[kFontKeys[i]];
}

void CFontsPage::DoDataExchange(CDataExchange* pDX)
{
    // The controls only display the descriptions; OnChoose and OnDefaults change m_fonts directly,
    // so there is nothing to read back.
    if (pDX->m_bSaveAndValidate)
        return;
    for (int i = 0; i < 4; ++i) {
        CString shown;
        FontDescriptionToDisplayText(m_fonts[i], shown);
        SetDlgItemText(kFontTextIds[i], shown);
    }
}

// The chosen font replaces the description; the notes report font works on
// the default printer, which must exist.
void CFontsPage::OnChoose(UINT id)
{
    // Turns the button id into the array index; an id in the command range that is none of the
    // four buttons ends with 4 and is ignored.
    int i = 0;
    while (i < 4 && kFontButtonIds[i] != (int)id)
        ++i;
    if (i == 4)
        return;
    const bool printer = i == 3;
    // Stays null for the three screen fonts. When created, it is deleted only at the end, because
    // the dialog uses it while it runs.
    HDC printerDC = nullptr;
    if (printer) {
        if (!(printerDC = CreateDefaultPrinterDC())) {
            ShowMessageId(IDS_NO_DEFAULT_PRINTER, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    LOGFONTW lf;
    DescriptionToLogFont(m_fonts[i], printerDC, lf);
    DWORD flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_SCRIPTSONLY | CF_LIMITSIZE | CF_FORCEFONTEXIST;
    if (i == 0)
        flags |= CF_TTONLY;
    if (printer)
        flags |= CF_PRINTERFONTS;
    CFontDialog dlg(&lf, flags, printerDC, this);
    // These limits take effect through CF_LIMITSIZE in the flags.
    dlg.m_cf.nSizeMin = printer ? 3 : 4;
    dlg.m_cf.nSizeMax = printer ? 12 : ScreenMaximumPoints();
    if (dlg.DoModal() == IDOK) {
        // Changes the page's copy only; UpdateData(FALSE) then rewrites the displayed texts.
        FormatFontDescription(m_fonts[i], dlg.GetFaceName(), dlg.GetSize(), dlg.GetWeight(), dlg.IsItalic());
        UpdateData(FALSE);
    }
    if (printerDC)
        ::DeleteDC(printerDC);
}

void CFontsPage::OnDefaults()
{
    for (int i = 0; i < 4; ++i)
        m_pApp->m_options.DefaultFontDescription(GetOptionsFontKey(kFontKeys[i]), m_fonts[i]);
    UpdateData(FALSE);
}

// Accepted without the quiet flag: the views drop their remembered sizes.
BOOL CFontsPage::OnApply()
{
    if (!CPreferencesPage::OnApply())
        return FALSE;
    if (!m_bQuiet)
        if (CView* view = m_pApp->GetActiveView())
            view->PostMessage(kMsgRecreateList);
    return TRUE;
}

// ---- Date and place formats -------------------------------------------------------------

namespace {
// The position is the value of DatePictureChoice's order, used in both directions: to check the
// right button in OnInitDialog and to read it back in ShowDateChoice.
const int kOrderIds[3] = {IDC_PREF_ORDER_MDY, IDC_PREF_ORDER_DMY, IDC_PREF_ORDER_YMD};
const wchar_t kSampleNameFull[] = L"John Henry William Smith";
const wchar_t kSampleNameInitials[] = L"John H. W. Smith";
} // namespace

BEGIN_MESSAGE_MAP(CDisplayFormatsPage, CPropertyPageU)
    ON_COMMAND_RANGE(IDC_PREF_TRIM_FULL, IDC_PREF_TRIM_INITIALS, OnTrim)
    ON_CBN_SELCHANGE(IDC_PREF_PLACE_STYLE, OnPlaceStyle)
    ON_COMMAND_RANGE(IDC_PREF_DAY_D, IDC_PREF_DAY_DD, OnPictureChanged)
    ON_COMMAND_RANGE(IDC_PREF_ORDER_MDY, IDC_PREF_ORDER_DMY, OnPictureChanged)
    ON_COMMAND_RANGE(IDC_PREF_ORDER_YMD, IDC_PREF_ORDER_YMD, OnPictureChanged)
    ON_COMMAND_RANGE(IDC_PREF_SEP_BLANK, IDC_PREF_SEP_DOT, OnPictureChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_PREF_MONTH, ShowDateChoice)
END_MESSAGE_MAP()

CDisplayFormatsPage::CDisplayFormatsPage(CJXApp* app)
    : CPreferencesPage(IDD_PREFS_FORMATS, app), m_sampleDate(1886, 8, 3, 3)
{
    m_nDateEntry = GetDateEntrySetting();
    m_strSamplePlace = LoadStringText(IDS_PREFS_SAMPLE_PLACE).c_str();
}

void CDisplayFormatsPage::DoDataExchange(CDataExchange* pDX)
{
    // A negative setting is displayed as the first choice, while the member stays negative until
    // the page is read back. If no button is checked then, the old value is kept.
    int entry = m_nDateEntry < 0 ? 0 : m_nDateEntry;
    DDX_RadioGroup(pDX, IDC_PREF_DATE_ENTRY0, 3, entry);
    if (pDX->m_bSaveAndValidate)
        m_nDateEntry = entry < 0 ? m_nDateEntry : entry;
}

BOOL CDisplayFormatsPage::OnInitDialog()
{
    CPropertyPageU::OnInitDialog();
    // Both lists are filled first, since CB_SETCURSEL fails on an empty combo.
    FillComboFromString(this, IDC_PREF_MONTH, IDS_PREFS_MONTH_FORMS);
    FillComboFromString(this, IDC_PREF_PLACE_STYLE, IDS_PREFS_PLACE_STYLES);
    COptions& o = m_pApp->m_options;
    // Taken before ShowDateChoice or a handler can write to the record; OnReset restores these
    // three values.
    m_nSavedTrim = o.m_nTrim;
    m_nSavedFPos = o.m_nFPos;
    m_strSavedPicture = o.GetDatePicture();
    ::CheckRadioButton(m_hWnd, IDC_PREF_TRIM_FULL, IDC_PREF_TRIM_INITIALS,
                       o.m_nTrim ? IDC_PREF_TRIM_INITIALS : IDC_PREF_TRIM_FULL);
    SetDlgItemText(IDC_PREF_NAME_SAMPLE, o.m_nTrim ? kSampleNameInitials : kSampleNameFull);
    ItemMessage(m_hWnd, IDC_PREF_PLACE_STYLE, CB_SETCURSEL, o.m_nFPos);
    const DatePictureChoice c = ReadDatePictureChoice(m_strSavedPicture);
    ::CheckRadioButton(m_hWnd, IDC_PREF_ORDER_MDY, IDC_PREF_ORDER_YMD, kOrderIds[c.order]);
    ::CheckRadioButton(m_hWnd, IDC_PREF_DAY_D, IDC_PREF_DAY_DD, IDC_PREF_DAY_D + c.day);
    ItemMessage(m_hWnd, IDC_PREF_MONTH, CB_SETCURSEL, c.month);
    ::CheckRadioButton(m_hWnd, IDC_PREF_SEP_BLANK, IDC_PREF_SEP_DOT, IDC_PREF_SEP_BLANK + c.separator);
    // Has to follow the setting of every date control: it reads them back and may store the
    // resulting picture, so a half-set page would overwrite the user's own.
    ShowDateChoice();
    if (FileIsReadOnly())
        DisableAllControls();
    return TRUE;
}

BOOL CDisplayFormatsPage::OnSetActive()
{
    // OnInitDialog does not fill the place samples; this call does, on the first showing and on
    // each return to the page.
    RefreshSamples();
    return CPreferencesPage::OnSetActive();
}

void CDisplayFormatsPage::OnTrim(UINT id)
{
    COptions& o = m_pApp->m_options;
    o.m_nTrim = id == IDC_PREF_TRIM_INITIALS ? 1 : 0;
    SetDlgItemText(IDC_PREF_NAME_SAMPLE, o.m_nTrim ? kSampleNameInitials : kSampleNameFull);
    RefreshSamples();
}

void CDisplayFormatsPage::OnPlaceStyle()
{
    const int style = (int)ItemMessage(m_hWnd, IDC_PREF_PLACE_STYLE, CB_GETCURSEL);
    // CB_GETCURSEL gives -1 when nothing is selected; the stored style then stays.
    if (style < 0)
        return;
    m_pApp->m_options.m_nFPos = style;
    RefreshSamples();
}

void CDisplayFormatsPage::OnPictureChanged(UINT) { ShowDateChoice(); }

// Reads the four choices, stores the picture they make at once, and shows
// the separators a textual month allows.
void CDisplayFormatsPage::ShowDateChoice()
{
    // Each choice has a fallback for when no control supplies one: order 0, day 0, month 2 and
    // separator 0.
    DatePictureChoice c;
    c.order = 0;
    for (int i = 0; i < 3; ++i)
        if (::IsDlgButtonChecked(m_hWnd, kOrderIds[i]) == BST_CHECKED)
            c.order = i;
    c.day = ::IsDlgButtonChecked(m_hWnd, IDC_PREF_DAY_DD) == BST_CHECKED ? 1 : 0;
    c.month = (int)ItemMessage(m_hWnd, IDC_PREF_MONTH, CB_GETCURSEL);
    if (c.month < 0)
        c.month = 2;
    c.separator = 0;
    for (int i = 0; i < 4; ++i)
        if (::IsDlgButtonChecked(m_hWnd, IDC_PREF_SEP_BLANK + i) == BST_CHECKED)
            c.separator = i;
    COptions& o = m_pApp->m_options;
    const CString picture = ApplyDatePictureChoice(o.GetDatePicture(), c);
    ::CheckRadioButton(m_hWnd, IDC_PREF_SEP_BLANK, IDC_PREF_SEP_DOT, IDC_PREF_SEP_BLANK + c.separator);
    // Starts at 1, so the blank separator is never disabled here. The read-only test keeps this
    // loop from enabling buttons that must stay disabled.
    for (int i = 1; i < 4; ++i)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PREF_SEP_BLANK + i), !IsTextualMonth(c.month) && !FileIsReadOnly());
    // Setting the picture only when it differs avoids a needless store when the page is merely
    // opened.
    if (picture != o.GetDatePicture())
        o.SetDatePicture(picture);
    // A date takes the picture when it is made: the sample is made anew.
    CDate sample(m_sampleDate.GetYear(), m_sampleDate.GetMonth(), m_sampleDate.GetDay(), 3);
    SetDlgItemText(IDC_PREF_DATE_SAMPLE, sample.GetText());
}

void CDisplayFormatsPage::RefreshSamples()
{
    const CPlace place(m_strSamplePlace);
    // Without a measuring function and with width 0 this sample is not fitted to its control,
    // unlike the three below.
    SetDlgItemText(IDC_PREF_PLACE_SAMPLE, FormatPlaceFitted(place, 80, L", ", nullptr, 0));
    for (int id : {IDC_PREF_PLACE_FIT1, IDC_PREF_PLACE_FIT2, IDC_PREF_PLACE_FIT3}) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        ::SetWindowTextW(control, FitToControl(control, [&place](HDC dc, int width) {
                             // The temporary CDcTextWidth lives until the end of this return
                             // statement, so what Get() returns is usable only during the call.
                             return FormatPlaceFitted(place, 80, L", ", CDcTextWidth(dc).Get(), width);
                         }));
    }
}

// Cancel puts back the styles and the picture this page changed at once.
void CDisplayFormatsPage::OnReset()
{
    CPreferencesPage::OnReset();
    // A page that was never shown has not run OnInitDialog, so its saved values were never taken
    // and must not be written back.
    if (!m_hWnd)
        return;
    COptions& o = m_pApp->m_options;
    o.m_nTrim = m_nSavedTrim;
    o.m_nFPos = m_nSavedFPos;
    o.SetDatePicture(m_strSavedPicture);
}

// ---- Folders ---------------------------------------------------------------------------

namespace {
// The same order holds for the values in the constructor, the field ids and the browse titles; a
// new folder needs its place in all of them and an entry in the message map.
const wchar_t* const kFolderKeys[CFoldersPage::kFolderCount] = {L"Data", L"Export", L"Backup", L"Report", L"Web"};
// Fields are two ids apart, with each browse button directly after its field: index 2 has field
// IDC_PREF_FOLDER_DATA + 4 and button + 5.
int FolderFieldId(int i) { return IDC_PREF_FOLDER_DATA + 2 * i; }
} // namespace

BEGIN_MESSAGE_MAP(CFoldersPage, CPropertyPageU)
    ON_COMMAND_RANGE(IDC_PREF_FOLDER_DATA + 1, IDC_PREF_FOLDER_DATA + 1, OnBrowse)
    ON_COMMAND_RANGE(IDC_PREF_FOLDER_EXPORT + 1, IDC_PREF_FOLDER_EXPORT + 1, OnBrowse)
    ON_COMMAND_RANGE(IDC_PREF_FOLDER_BACKUP + 1, IDC_PREF_FOLDER_BACKUP + 1, OnBrowse)
    ON_COMMAND_RANGE(IDC_PREF_FOLDER_REPORT + 1, IDC_PREF_FOLDER_REPORT + 1, OnBrowse)
    ON_COMMAND_RANGE(IDC_PREF_FOLDER_WEB + 1, IDC_PREF_FOLDER_WEB + 1, OnBrowse)
END_MESSAGE_MAP()

CFoldersPage::CFoldersPage(CJXApp* app) : CPreferencesPage(IDD_PREFS_FOLDERS, app)
{
    const std::wstring values[kFolderCount] = {GetDataFolder(), GetExportFolder(), GetBackupFolder(),
                                               GetReportFolder(), GetWebFolder()};
    for (int i = 0; i < kFolderCount; ++i)
        m_folders[i] = values[i].c_str();
}

void CFoldersPage::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < kFolderCount; ++i) {
        DDX_Text(pDX, FolderFieldId(i), m_folders[i]);
        DDV_MaxChars(pDX, m_folders[i], MAX_PATH);
    }
}

bool CFoldersPage::ValidateField(int i)
{
    const int id = FolderFieldId(i);
    CString text;
    GetDlgItemText(id, text);
    // The completed text goes back into the field, so a later exchange reads the path that was
    // checked.
    AppendBackslash(text);
    SetDlgItemText(id, text);
    const std::wstring path = (const wchar_t*)text;
    // An empty path or a removable drive's root passes without a test for the folder.
    if (path.empty() || IsRemovableDriveRoot(path))
        return true;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    CString ask;
    ask.Format(IDS_FOLDER_CREATE_ASK, path.c_str());
    // Answering No leaves this false, so a declined folder counts as invalid just like one that
    // could not be created.
    bool ok = false;
    if (ShowMessage(ask, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CreateDirectoryPath(path.c_str(), FALSE);
        // Success is judged by looking for the folder again, not by what CreateDirectoryPath
        // reports.
        const DWORD now = ::GetFileAttributesW(path.c_str());
        ok = now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY);
        if (!ok) {
            CString failed;
            failed.Format(IDS_FOLDER_CREATE_FAILED, path.c_str());
            ShowMessage(failed, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    // OnApply can check this page while another one is in front, and a hidden field should not get
    // the focus.
    if (!ok && ::IsWindowVisible(::GetDlgItem(m_hWnd, id)))
        ::SetFocus(::GetDlgItem(m_hWnd, id));
    return ok;
}

// For button IDC_PREF_FOLDER_DATA + 5 the field is + 4 and the title IDS_BROWSE_DATA + 2.
void CFoldersPage::OnBrowse(UINT id) { BrowseForFolderField(this, (int)id - 1, IDS_BROWSE_DATA + ((int)id - 1 - IDC_PREF_FOLDER_DATA) / 2); }

BOOL CFoldersPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The remainder test lets only the even offsets through, which are the fields; the odd ones
    // between them are browse buttons.
    if (HIWORD(wParam) == EN_KILLFOCUS && id >= IDC_PREF_FOLDER_DATA && id <= IDC_PREF_FOLDER_WEB &&
        (id - IDC_PREF_FOLDER_DATA) % 2 == 0) {
        OnFieldKillFocus((UINT)id);
        return TRUE;
    }
    return CPreferencesPage::OnCommand(wParam, lParam);
}

void CFoldersPage::OnFieldKillFocus(UINT id)
{
    // OnReset clears this flag, so a field losing the focus after a cancel raises no question.
    if (!m_bValidate)
        return;
    // Leaving for the sheet's Cancel button validates nothing.
    HWND focus = ::GetFocus();
    // The page and the sheet's buttons have the same parent window, which tells that Cancel from
    // an IDCANCEL control elsewhere.
    if (focus && ::GetDlgCtrlID(focus) == IDCANCEL && ::GetParent(focus) == ::GetParent(m_hWnd))
        return;
    const int i = ((int)id - IDC_PREF_FOLDER_DATA) / 2;
    // With the page already hidden the user cannot correct the field, so it returns to the last
    // exchanged text. On a visible page the rejected text stays for editing.
    if (!ValidateField(i) && !::IsWindowVisible(m_hWnd))
        SetDlgItemText(id, m_folders[i]);
}

BOOL CFoldersPage::OnApply()
{
    // A page never created holds no edits and accepts without checking any folder.
    if (!m_hWnd)
        return TRUE;
    // All fields are checked again, because a rejected text may still stand in one. The first
    // failure brings this page forward, and returning FALSE keeps the sheet open.
    for (int i = 0; i < kFolderCount; ++i)
        if (!ValidateField(i)) {
            if (GetParentSheet())
                GetParentSheet()->SetActivePage(this);
            return FALSE;
        }
    return CPreferencesPage::OnApply();
}

void CFoldersPage::OnReset()
{
    CPreferencesPage::OnReset();
    // Cleared before the fields are rewritten, so a focus change from here on validates nothing.
    m_bValidate = false;
    if (m_hWnd)
        UpdateData(FALSE);
}

// The index is not checked: it must lie between 0 and kFolderCount - 1, as in the loop of SaveAll.
const wchar_t* FolderKey(int i) { return kFolderKeys[i]; }
