// sheet/ReportsPropSheet.cpp
// The Reports dialog: its pages, its own column of buttons, the start
// person, print, preview and the hand-over of the chosen report to the
// active view (ReportsPropSheet.h).
#include "sheet/ReportsPropSheet.h"

#include "afx/View.h"
#include "base/CoreServices.h"
#include "collect/FamilyContactList.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "edit/SelectSpouseDlg.h"
#include "edit/SourceListDlg.h"
#include "lang/ids/contactlist.h"
#include "lang/KyvRes.h"
#include "reports/framework/CollectDialog.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportPrintRun.h"
#include "reports/framework/ReportSettings.h"
#include "ui/AppServices.h"
#include "ui/DcTextWidth.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/SaveDlg.h"
#include "ui/TextViewerDlg.h"
#include "views/FamilyViewHost.h"
#include "views/PrintObject.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>

// Holds the ten report tabs, puts its buttons in a column at the right and turns the current tab's
// values into a report run on the active view. The constructor links the pages to the sheet and
// finds the start person; the pages then report their tab number back on activation. Print and
// preview both store the start person in the dialog state, let the page and the paper size veto
// the run, and end in DispatchReport, which plans the report, builds it and hands it to the view's
// print host. The global report state ties these steps together: ReopenSheet makes the next sheet
// take up the kept choices, and Idle makes it start afresh.
IMPLEMENT_DYNAMIC(CReportsPropSheet, CPropertySheetU)

BEGIN_MESSAGE_MAP(CReportsPropSheet, CPropertySheetU)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_RPT_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_RPT_PAGE_SETUP, OnPageSetup)
    ON_BN_CLICKED(IDC_RPT_TITLES, OnTitles)
    ON_BN_CLICKED(IDC_RPT_FONTS, OnFonts)
    ON_BN_CLICKED(IDC_RPT_PICTURES, OnPhotoOptions)
    ON_BN_CLICKED(IDC_RPT_OTHER, OnOtherOptions)
    ON_BN_CLICKED(IDC_RPT_PRINT_TO_FILE, OnPrintToFile)
END_MESSAGE_MAP()

namespace {
const int kNameChars = 100;   // display names are cut to this many characters first

// The display name of a loaded individual fitted to `width` pixels of the font.
CString FittedName(const CIndividual& person, int width, HFONT font)
{
    HDC screen = ::GetDC(nullptr);
    // This device context serves for measuring only. It does not depend on the screen's context,
    // which can be released straight away.
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // Without a font the context keeps its default one; old is then null and nothing is put back
    // below.
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    const CString name = person.FormatDisplayName(GetOptions().m_nAppendVal, kNameChars, width, CDcTextWidth(dc).Get());
    // The caller's font must be out of the context before that is deleted. The font itself is not
    // destroyed here.
    if (old)
        ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return name;
}

// Loads the individual at or after the number, else the one before it.
bool LoadNearestIndividual(int32_t rin, CIndividual& person)
{
    if (rin <= 0)
        rin = 1;
    // With individuals 3 and 7, asking for 5 loads 7 and asking for 9 loads 3. False means that
    // neither direction found a record.
    return K5_GetRecord(rin, kKindIndividual, &person, 0, kNavThisOrNext) ||
           K5_GetRecord(rin, kKindIndividual, &person, 0, kNavThisOrPrevious);
}
} // namespace

CReportsPropSheet::CReportsPropSheet(CWnd* pParent, CView* pActiveView, UINT firstPage)
    : CPropertySheetU(IDS_RPT_SHEET_CAPTION, pParent, firstPage, 299), m_ancestry(0), m_descendancy(1),
      m_pView(pActiveView), m_pPrintHost(PrintHostOf(pActiveView)), m_host(DialogCollectHost()),
      m_pOptions(&GetOptions())
{
    // The order of this list is the order of the tabs on screen. The pages are members of the
    // sheet, so they live as long as it does.
    for (CReportTabPage* page : {(CReportTabPage*)&m_pedigree, (CReportTabPage*)&m_familyGroup,
                                 (CReportTabPage*)&m_ancestry, (CReportTabPage*)&m_descendancy,
                                 (CReportTabPage*)&m_books, (CReportTabPage*)&m_summary,
                                 (CReportTabPage*)&m_scrapbook, (CReportTabPage*)&m_custom,
                                 (CReportTabPage*)&m_lists,
                                 (CReportTabPage*)&m_calendar}) {
        // Without this link the page skips its sheet work: no tab number, no button states, no
        // printing from OnApply.
        page->m_pSheet = this;
        page->m_psp.dwFlags |= PSP_HASHELP;
        AddPage(page);
    }
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;

    // Reports are written beside the family file unless the user says otherwise.
    const std::wstring path = GetFamilyFilePath();
    // "D:\trees\family.db" has its last separator at 8 and gives "D:\trees". A bare file name
    // leaves the current directory as it is.
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        ::SetCurrentDirectoryW(path.substr(0, slash).c_str());

    CReportDialogState* state;
    // ReopenSheet means an earlier sheet closed for a report and its choices are still kept. The
    // state is used up here by going back to Idle, or the next ordinary opening would count as a
    // return as well. Note the sense of m_bRestored: 0 when the kept choices are taken up, 1 when
    // a new state is created.
    if (GetReportState() == ReportState::ReopenSheet) {
        m_bRestored = 0;
        SetReportState(ReportState::Idle);
        state = KeepReportDialogState();
    } else {
        m_bRestored = 1;
        state = CreateReportDialogState();
    }
    // The kept person comes first, then the one selected in the view, then number 1.
    int32_t rin = state->startIndividual;
    if (!rin && m_pView && m_pView->m_hWnd)
        rin = (int32_t)m_pView->SendMessage(kMsgSelectedIndividual, 0, 0);
    if (!rin && m_pView && m_pView->m_hWnd)
        rin = 1;
    SetStartPerson(rin > 0 ? rin : 1);
    // An empty m_pStart means that no individual could be loaded. The user is told, but the sheet
    // is still built.
    if (!m_pStart) {
        const std::wstring text = LoadStringText(IDS_RPT_NO_PERSON) + L" " + LoadStringText(IDS_RECNUM_RIN);
        ShowMessageBox(pParent ? pParent->m_hWnd : nullptr, text.c_str(),
                       LoadStringText(IDS_RPT_NO_PERSON_CAPTION).c_str(), MB_ICONEXCLAMATION);
    }
    // The family group choices are carried over only from a kept state that has them; otherwise
    // the first number is cleared.
    if (!m_bRestored && state->fgrSet) {
        std::copy(state->fgrStart, state->fgrStart + 6, m_familyGroup.m_start);
        m_familyGroup.m_names[0] = state->fgrNames[0].c_str();
        m_familyGroup.m_names[1] = state->fgrNames[1].c_str();
        m_familyGroup.m_bLoaded = true;
    } else {
        m_familyGroup.m_start[0] = 0;
    }
}

CReportsPropSheet::~CReportsPropSheet()
{
    // The last icon loaded by ShowTabIcon belongs to the sheet; earlier ones were destroyed when
    // they were replaced.
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

// Tabs count from 1. Any other number gives null, which callers must expect.
CReportTabPage* CReportsPropSheet::PageOfTab(int tab)
{
    switch (tab) {
    case 1: return &m_pedigree;
    case 2: return &m_familyGroup;
    case 3: return &m_ancestry;
    case 4: return &m_descendancy;
    case 5: return &m_books;
    case 6: return &m_summary;
    case 7: return &m_scrapbook;
    case 8: return &m_custom;
    case 9: return &m_lists;
    case 10: return &m_calendar;
    default: return nullptr;
    }
}

int CReportsPropSheet::PageIndexOfTab(int tab)
{
    const int index = GetPageIndex(PageOfTab(tab));
    // Tab 4 gives index 3. A page that is not found gives a negative index, which becomes the
    // first page.
    return index > 0 ? index : 0;
}

// The person loaded may not be the one asked for, since a missing number moves to its nearest
// neighbour; m_nStartRIN takes the number really found. With nobody found it is set to 1, so test
// m_pStart, not the number, to learn whether there is a start person.
void CReportsPropSheet::SetStartPerson(int32_t rin, int width)
{
    CIndividual person;
    if (rin <= 0 || !LoadNearestIndividual(rin, person)) {
        m_pStart.reset();
        m_nStartRIN = 1;
        m_strStartName.Empty();
        return;
    }
    m_pStart = std::make_unique<CIndividual>(person);
    m_nStartRIN = person.GetRecordNumber();
    // While the sheet has no window, as in the constructor, the name is measured with m_sheetFont
    // instead of the window's font.
    const HFONT font = m_hWnd ? (HFONT)SendMessage(WM_GETFONT) : (HFONT)m_sheetFont.GetSafeHandle();
    m_strStartName = FittedName(person, width, font);
    m_pStart->SetDisplayName(m_strStartName);
}

CString CReportsPropSheet::StartPersonSearchText() const
{
    if (!m_pStart)
        return CString();
    return m_pStart->GetSurname() + L", " + m_pStart->GetFirstGivenName();
}

CString CReportsPropSheet::DisplayNameOf(int32_t rin, int labelId, CWnd* page)
{
    CIndividual person;
    // Here the number must match exactly: showing a neighbour in place of a missing spouse would
    // name the wrong person.
    if (rin <= 0 || !K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact))
        return LoadStringText(IDS_NO_SPOUSE).c_str();
    // These values serve when the page or its label does not exist yet; otherwise the label's own
    // width and font decide where the name is cut.
    int width = 223;
    HFONT font = nullptr;
    if (page && page->m_hWnd) {
        if (HWND label = ::GetDlgItem(page->m_hWnd, labelId)) {
            RECT rc;
            ::GetClientRect(label, &rc);
            width = rc.right - rc.left;
            font = (HFONT)::SendMessageW(label, WM_GETFONT, 0, 0);
        }
    }
    return FittedName(person, width, font);
}

// ---- The sheet's own controls ----------------------------------------------------------

BOOL CReportsPropSheet::OnInitDialog()
{
    // The base class must run first, as the column is built around the standard buttons.
    CPropertySheetU::OnInitDialog();
    AddReportControls();
    return TRUE;
}

void CReportsPropSheet::AddReportControls()
{
    HWND ok = ::GetDlgItem(m_hWnd, IDOK), cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    HWND help = ::GetDlgItem(m_hWnd, IDHELP), apply = ::GetDlgItem(m_hWnd, 0x3021);
    // Size, font and position all come from these two buttons, so without them the sheet keeps its
    // standard layout.
    if (!ok || !cancel)
        return;
    if (apply)
        ::ShowWindow(apply, SW_HIDE);
    const HFONT font = (HFONT)::SendMessageW(ok, WM_GETFONT, 0, 0);
    RECT rcOk, rcRef, client;
    ::GetWindowRect(ok, &rcOk);
    ::GetWindowRect(help ? help : ok, &rcRef);
    ::ScreenToClient(m_hWnd, (POINT*)&rcOk);
    ::GetClientRect(m_hWnd, &client);
    // The buttons are 20 pixels wider than the standard Help button, or than OK where there is no
    // Help.
    const int bw = (rcRef.right - rcRef.left) + 20, bh = rcRef.bottom - rcRef.top;
    const int gap = 8, column = bw + 2 * gap;
    // The column's height: the buttons, the gap before page setup, the
    // check box and the picture below them.
    const int iconSize = std::max(32, bh * 2);
    // Three buttons stand above the 15 pixel gap and six below it, Help counted even if absent,
    // then the taller check box and the icon. With bh 24 the icon is 48, and 12 + 84 + 15 + 168 +
    // 24 + 15 + 48 + 8 gives 374. A button added to the column must be added here too.
    const int needed = bh / 2 + 3 * (bh + 4) + 15 + 6 * (bh + 4) + bh + 15 + iconSize + gap;
    // The old top of OK marks the end of the tab area, so the sheet never gets shorter than its
    // tabs. Only the upper left corner of rcOk was converted to client coordinates; its right and
    // bottom are still on the screen's scale.
    const int height = std::max<int>(rcOk.top, needed);
    const int width = client.right + column;
    RECT win;
    ::GetWindowRect(m_hWnd, &win);
    // Width and height are those of the client area; the frame and title bar are added before the
    // window is resized.
    RECT want = {0, 0, width, height};
    ::AdjustWindowRectEx(&want, (DWORD)GetWindowLongW(m_hWnd, GWL_STYLE), FALSE,
                         (DWORD)GetWindowLongW(m_hWnd, GWL_EXSTYLE));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, want.right - want.left, want.bottom - want.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();

    const int x = width - bw - gap;
    int y = bh / 2;
    // Moves a standard button to the next place in the column. It shares y with make below, so the
    // order of the calls is the order from top to bottom.
    auto place = [&](HWND h, int extraHeight) {
        ::SetWindowPos(h, nullptr, x, y, bw, bh + extraHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        y += bh + extraHeight + 4;
    };
    // Creates a button at the next place and records it in m_ownControls. The id becomes the
    // control id that the message map and EnableSheetButton go by.
    auto make = [&](int id, UINT textId, DWORD style, int extraHeight) {
        HWND h = ::CreateWindowExW(0, L"BUTTON", LoadStringText(textId).c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, bw, bh + extraHeight, m_hWnd,
                                   (HMENU)(INT_PTR)id, AfxGetInstanceHandle(), nullptr);
        ::SendMessageW(h, WM_SETFONT, (WPARAM)font, TRUE);
        m_ownControls.push_back(h);
        y += bh + extraHeight + 4;
        return h;
    };
    place(ok, 0);
    ::SetWindowTextW(ok, LoadStringText(IDS_RPT_PRINT).c_str());
    place(cancel, 0);
    ::SetWindowTextW(cancel, LoadStringText(IDS_RPT_CANCEL).c_str());
    make(IDC_RPT_PREVIEW, IDS_RPT_PREVIEW, BS_PUSHBUTTON, 0);
    y += 15;
    make(IDC_RPT_PAGE_SETUP, IDS_RPT_PAGE_SETUP, BS_PUSHBUTTON, 0);
    make(IDC_RPT_TITLES, IDS_RPT_TITLES, BS_PUSHBUTTON, 0);
    make(IDC_RPT_FONTS, IDS_RPT_FONTS, BS_PUSHBUTTON, 0);
    make(IDC_RPT_PICTURES, IDS_RPT_PICTURES, BS_PUSHBUTTON, 0);
    make(IDC_RPT_OTHER, IDS_RPT_OTHER, BS_PUSHBUTTON, 0);
    if (help) {
        place(help, 0);
        ::SetWindowTextW(help, LoadStringText(IDS_RPT_HELP).c_str());
    }
    HWND check = make(IDC_RPT_PRINT_TO_FILE, IDS_RPT_PRINT_TO_FILE, BS_AUTOCHECKBOX | BS_MULTILINE, 15);
    ::SendMessageW(check, BM_SETCHECK, GetReportsPrintToFile() ? BST_CHECKED : BST_UNCHECKED, 0);
    m_hIconControl = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE,
                                       x + (bw - iconSize) / 2, height - iconSize - gap, iconSize, iconSize, m_hWnd,
                                       (HMENU)(INT_PTR)IDC_RPT_ICON, AfxGetInstanceHandle(), nullptr);
    m_ownControls.push_back(m_hIconControl);
    // The active page was activated before the buttons existed.
    if (CReportTabPage* page = CurrentPage())
        page->ApplySheetState();
}

void CReportsPropSheet::EnableSheetButton(int id, BOOL on)
{
    if (HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr)
        ::EnableWindow(h, on);
}

void CReportsPropSheet::ShowTabIcon(UINT iconId)
{
    // Leaving before the icon is loaded means no handle is created that nobody would hold.
    if (!m_hIconControl)
        return;
    HICON icon = (HICON)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, 32, 32, 0);
    ::SendMessageW(m_hIconControl, STM_SETICON, (WPARAM)icon, 0);
    // The control has the new icon by now, so the old one can go. If loading failed, the control
    // is left empty and m_hIcon is null.
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = icon;
}

void CReportsPropSheet::OnPrintToFile()
{
    // Written at the click, so the choice survives even if the sheet is cancelled.
    WriteReportInt(L"Reports", L"PrintToFile", ::IsDlgButtonChecked(m_hWnd, IDC_RPT_PRINT_TO_FILE) == BST_CHECKED);
}

void CReportsPropSheet::OnDestroy()
{
    // Stored counting from 0; RunReportsSheet adds the 1 again.
    m_pOptions->m_nFirstReportsPage = m_nCurrentTab - 1;
    CPropertySheetU::OnDestroy();
    // The child windows go with the sheet. Clearing the handles makes a late ShowTabIcon do
    // nothing.
    m_hIconControl = nullptr;
    m_ownControls.clear();
}

// ---- Print and preview -----------------------------------------------------------------

void CReportsPropSheet::PrintReport()
{
    // Runs from a page's OnApply. The fields need no exchange here, because pressing OK has
    // already taken the active page through OnKillActive, which saved them.
    const int toFile = m_hWnd && ::IsDlgButtonChecked(m_hWnd, IDC_RPT_PRINT_TO_FILE) == BST_CHECKED;
    SetReportState(ReportState::ReopenSheet);
    CReportDialogState* state = KeepReportDialogState();
    // A sheet that reopens after the run starts with this person.
    state->startIndividual = m_nStartRIN;
    CReportTabPage* page = CurrentPage();
    if (page && !page->ReadyToReport()) {
        SetReportState(ReportState::Idle);   // nothing runs: the next sheet starts afresh
        return;
    }
    // The contact list is written to a text file, so it leaves before the paper checks and the
    // print host come into play.
    if (IsTextExportChoice(m_nCurrentTab, m_lists.m_nKind)) {
        ExportFamilyContactList();
        SetReportState(ReportState::Idle);   // nothing is printed, nothing reopens the sheet
        return;
    }
    m_pOptions->Save();
    // The width check concerns wall charts alone and is made only once the page itself fits.
    if (!CheckPageFits() || (page && page->IsWallChart() && !CheckWallChartWidth())) {
        SetReportState(ReportState::Idle);   // nothing runs: the next sheet starts afresh
        return;
    }
    SetReportState(ReportState::DialogPrint);
    DispatchReport(kCmdFilePrint, toFile);
}

bool AskForTextExportPath(CWnd* parent, const wchar_t* title, CString& path)
{
    CString filter;
    filter.LoadString(IDS_CUSTOM_TEXT_FILTER);
    // The program's save dialog asks itself before a file is replaced.
    CSaveDlg dlg(L".txt", L"*.txt", OFN_PATHMUSTEXIST, filter, parent);
    // Only the pointer is stored, so the title text must stay alive until the dialog has run. With
    // null the dialog keeps its default title.
    if (title)
        dlg.m_ofn.lpstrTitle = title;
    return RunSaveDlgInReportFolder(dlg, path);
}

void CReportsPropSheet::ExportFamilyContactList()
{
    // The save dialog can change the current directory, on which the default place of reports
    // depends, so it is put back at the end.
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    CString path;
    if (AskForTextExportPath(m_hWnd && ::IsWindowVisible(m_hWnd) ? this : GetMainFrame(),
                             LoadStringText(IDS_CONTACT_SAVE_TITLE).c_str(), path)) {
        // The leading :: picks the free function; without it the name would mean this method. A
        // start number of 0 is passed when there is no start person.
        if (::ExportFamilyContactList(path, m_pStart ? m_nStartRIN : 0, ReadFamilyContactOptions(GetOptions())))
            ShowTextFile(path);
    }
    ::SetCurrentDirectoryW(current);
}

void CReportsPropSheet::OnPreview()
{
    const int toFile = ::IsDlgButtonChecked(m_hWnd, IDC_RPT_PRINT_TO_FILE) == BST_CHECKED;
    SetReportState(ReportState::ReopenSheet);
    CReportDialogState* state = KeepReportDialogState();
    state->startIndividual = m_nStartRIN;
    CReportTabPage* page = CurrentPage();
    // A refused value or a report that does not fit keeps the sheet open;
    // nothing runs, so the report state goes back to idle.
    if (!page || !page->UpdateData(TRUE)) {
        SetReportState(ReportState::Idle);
        return;
    }
    if (!page->ReadyToReport()) {
        SetReportState(ReportState::Idle);
        return;
    }
    page->SaveSettings();
    m_pOptions->Save();
    if (!CheckPageFits() || (page->IsWallChart() && !CheckWallChartWidth())) {
        SetReportState(ReportState::Idle);
        return;
    }
    // Cleared so that a page's OnApply cannot start a print as well while the sheet closes.
    m_bPrintOnce = 0;
    SetReportState(ReportState::DialogPreview);
    state->startMarriage = m_pedigree.m_nStartMarriage;
    // The sheet object lives in RunReportsSheet until DoModal returns, so DispatchReport can still
    // use its members and pages after this call.
    EndDialog(IDOK);
    DispatchReport(kCmdFilePrintPreview, toFile);
}

// Brings marriage to a value that fits the start person, or to 0 where none applies. False means
// only that the user cancelled the choice. A chart type of 2 or more, a missing start person or
// one without spouses gives 0 without a question.
bool CReportsPropSheet::ResolvePedigreeMarriage(int chartType, int32_t& marriage)
{
    if (chartType >= 2 || !m_pStart) {
        marriage = 0;
        return true;
    }
    const int32_t rin = m_nStartRIN;
    // The count comes from the spouses and the numbers from the marriages, so the list can hold
    // entries of 0, which are removed before the search.
    const int n = K5_GetRelationCount(rin, kRelSpouses, 1);
    if (n <= 0) {
        marriage = 0;
        return true;
    }
    // Only one of the start person's own marriages is his start marriage.
    std::vector<int32_t> own((size_t)n, 0);
    if (!K5_GetRelation(rin, kRelMarriages, n, own.data()))
        own.clear();
    own.erase(std::remove_if(own.begin(), own.end(), [](int32_t m) { return m <= 0; }), own.end());
    // With own marriages 12 and 15, a given 15 is kept without asking, while 9, perhaps left from
    // an earlier start person, is dropped and chosen anew.
    if (marriage && std::find(own.begin(), own.end(), marriage) != own.end())
        return true;
    marriage = 0;
    // A single marriage needs no dialog.
    if (n == 1) {
        marriage = own.empty() ? 0 : own[0];
        return true;
    }
    CSelectSpouseDlg dlg(m_hWnd && ::IsWindowVisible(m_hWnd) ? this : GetMainFrame(), m_pStart.get(), nullptr);
    dlg.m_bNoNewEntry = 1;
    dlg.m_bNoCreate = 1;
    if (dlg.DoModal() != IDOK || dlg.m_nResult <= 0)
        return false;   // a cancelled choice stops the run
    marriage = dlg.m_nResult;
    return true;
}

void CReportsPropSheet::DispatchReport(UINT command, int printToFile)
{
    // A run needs both the view's print host and a living view window.
    if (!m_pPrintHost || !m_pView || !m_pView->m_hWnd)
        return;
    CReportTabPage* page = CurrentPage();
    ReportTabValues values;
    values.tab = m_nCurrentTab;
    values.startRIN = m_nStartRIN;
    // The page adds its own choices to the tab and start person; the plan is made from these
    // values alone.
    if (page)
        page->FillDispatchValues(values);
    if (values.tab == 1) {
        if (!ResolvePedigreeMarriage(values.pedChartType, values.pedMarriage)) {
            SetReportState(ReportState::Idle);
            return;
        }
        // Kept so that a sheet reopened after the run has the marriage just settled.
        KeepReportDialogState()->startMarriage = values.pedMarriage;
    }
    ReportRunParams run;
    DispatchPlan plan = PlanReportDispatch(values, run);
    if (plan.chooseSource) {
        // The citation list is of one source, chosen first.
        CSourceListDlg dlg(m_hWnd && ::IsWindowVisible(m_hWnd) ? this : GetMainFrame());
        dlg.m_bSelect = true;
        if (dlg.DoModal() != IDOK || dlg.m_nChosen <= 0) {
            // No source, no report: the sheet opens again with the user's
            // choices, as after a preview.
            SetReportState(ReportState::ReopenSheet);
            if (CWnd* main = AfxGetMainWnd())
                main->PostMessage(WM_COMMAND, ID_REPORTS);
            return;
        }
        // The number of the chosen source travels to the report in objectMode.
        plan.objectMode = (int)dlg.m_nChosen;
    }
    if (plan.messageId)
        ShowMessageId(plan.messageId, MB_ICONEXCLAMATION);
    // The report is made for the run with the sheet's host and put in a
    // run, which the view's print loop and preview drive through the
    // run's driver.
    std::unique_ptr<CPrintObject> object;
    if (plan.key != kReportNone)
        object = MakeReportPrintRun(std::unique_ptr<CPrintObject>(CreateReportObject(plan, run, m_host)));
    bool goAhead = plan.goAhead;
    // The plan names a report but none could be built. The user is told, and the run is called off
    // even if the plan allowed it.
    if (plan.key != kReportNone && !object) {
        ShowNotBuiltYetMessage(ReportClassName(plan.key));
        goAhead = false;
    }
    if (object)
        object->m_bPrintToFile = printToFile;
    // Worked out before release, which empties object; testing it afterwards would always say no.
    const bool runs = goAhead && object;
    // The host takes over the object here, before the run starts, and is given null when there is
    // none.
    m_pPrintHost->SetPrintObject(object.release());
    if (runs)
        m_pPrintHost->StartPrintRun(command);
    else
        SetReportState(ReportState::Idle);   // nothing runs, so nothing will reopen the sheet
}

// ---- Running it ------------------------------------------------------------------------

void RunReportsSheet(CWnd* pParent, CView* pActiveView)
{
    // The tab last shown in this run of the program; the index of its page.
    CReportsPropSheet sheet(pParent, pActiveView);
    // Set after construction, when the pages are in place, and before DoModal reads it. A stored 3
    // means tab 4 and page index 3; an unknown tab opens the first page.
    sheet.m_psh.nStartPage = (UINT)sheet.PageIndexOfTab(GetOptions().m_nFirstReportsPage + 1);
    sheet.DoModal();
}
