// sheet/CustomReportPage.cpp
// The custom report page (CustomReportPage.h). Keeps (1)-(4).
#include "sheet/CustomReportPage.h"

#include "afx/View.h"
#include "base/CoreServices.h"
#include "collect/CustomReportExport.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/ids/custompage.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/CustomReportDialogs.h"
#include "sheet/ReportsPropSheet.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "ui/SettingsDialogs.h"
#include "views/FamilyViewHost.h"
#include "winshim/PrivateMessages.h"

namespace {

// Only the page margins are kept under this section. The name, columns and sort keys stay in the
// layout object or go to layout files.
const wchar_t kListSection[] = L"LstRpt";
const wchar_t kLayoutExtension[] = L".lay";

// The individuals of the report: the result set of the document's
// selection, null without one.
const CBitArray* ChosenIndividuals()
{
    const CSearchFilter* filter = GetDocumentSelection();
    return filter ? filter->GetSet(CSearchFilter::kResultSet) : nullptr;
}

// No selection and an empty result both give 0, so callers need one test, and a positive count
// implies that a filter exists.
int ChosenCount()
{
    const CSearchFilter* filter = GetDocumentSelection();
    return filter ? filter->GetCount(CSearchFilter::kResultSet) : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CCustomReportPage, CReportTabPage)
    ON_BN_CLICKED(IDC_CUSTOM_CHOOSE, OnChooseIndividuals)
    ON_BN_CLICKED(IDC_CUSTOM_COLUMNS, OnColumns)
    ON_BN_CLICKED(IDC_CUSTOM_SORT, OnSortKeys)
    ON_BN_CLICKED(IDC_CUSTOM_NEW, OnNew)
    ON_BN_CLICKED(IDC_CUSTOM_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_CUSTOM_SAVE, OnSave)
    ON_BN_CLICKED(IDC_CUSTOM_SAVE_AS, OnSaveAs)
    ON_BN_CLICKED(IDC_CUSTOM_EXPORT, OnExport)
END_MESSAGE_MAP()

CCustomReportPage::CCustomReportPage()
    : CReportTabPage(IDD_CUSTOM_PAGE, 8, IDI_RPT_LISTS), m_pLayout(&CustomReportContextLayout())
{
    // m_layout, which takes the margins here, is a different object from the one m_pLayout points
    // to: New and Open replace the latter and leave the margins alone.
    ReadReportInts(kListSection, MarginFields(m_layout, kPageMargins));
}

BOOL CCustomReportPage::OnInitDialog()
{
    CReportTabPage::OnInitDialog();
    ShowName();
    ShowSelection();
    UpdateButtons();
    return TRUE;
}

// With UpdateData(TRUE) the typed name goes into the layout. The handlers that open a dialog, read
// or write a file or export call it first and stop when it fails.
void CCustomReportPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUSTOM_LAYOUT_NAME, m_pLayout->name);
}

BOOL CCustomReportPage::OnSetActive()
{
    const BOOL ok = CReportTabPage::OnSetActive();
    // The Lists tab keeps the same margins and writes them when it is left.
    ReadReportInts(kListSection, MarginFields(m_layout, kPageMargins));
    ShowSelection();
    // An empty layout name is not shown, so text still standing in the box is not blanked when the
    // tab comes to the front.
    if (!m_pLayout->name.IsEmpty())
        ShowName();
    UpdateButtons();
    return ok;
}

void CCustomReportPage::ShowSelection()
{
    if (!m_hWnd)
        return;
    ::SetDlgItemTextW(m_hWnd, IDC_CUSTOM_SELECTION, ListCaption());
    CString count;
    count.Format(L"%ld", (long)ChosenCount());
    ::SetDlgItemTextW(m_hWnd, IDC_CUSTOM_COUNT, count);
}

void CCustomReportPage::ShowName()
{
    if (m_hWnd)
        ::SetDlgItemTextW(m_hWnd, IDC_CUSTOM_LAYOUT_NAME, m_pLayout->name);
}

// Call this after a change to the columns, the selection or m_bChanged, since nothing here is
// tracked automatically. An unchanged layout with 4 columns and 10 chosen individuals gives Save
// off, Save As on and Export on; with 0 individuals Export goes off too.
void CCustomReportPage::UpdateButtons()
{
    if (!m_hWnd)
        return;
    const bool columns = !m_pLayout->columns.empty();
    EnableId(IDC_CUSTOM_SAVE, columns && m_bChanged);
    EnableId(IDC_CUSTOM_SAVE_AS, columns);
    EnableId(IDC_CUSTOM_EXPORT, columns && ChosenCount() > 0);
}

void CCustomReportPage::SaveSettings()
{
    WriteReportInts(kListSection, MarginFields(m_layout, kPageMargins));
    // The name is taken straight from the control, without UpdateData. If the page has no window,
    // the layout keeps the name it has.
    if (m_hWnd) {
        CString name;
        GetDlgItemText(IDC_CUSTOM_LAYOUT_NAME, name);
        m_pLayout->name = name;
    }
}

bool CCustomReportPage::ReadyToReport()
{
    // Individuals are checked before columns, and the first failure returns, so the user gets one
    // message at a time.
    if (ChosenCount() <= 0) {
        ShowMessageId(IDS_CUSTOM_NO_SELECTION, MB_ICONEXCLAMATION);
        return false;
    }
    if (m_pLayout->columns.empty()) {
        ShowMessageId(IDS_CUSTOM_NO_COLUMNS, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

BOOL CCustomReportPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_CUSTOM_LAYOUT_NAME && code == EN_CHANGE) {
        // Typing changes the layout; the page showing the layout's own
        // name does not.
        CString text;
        GetDlgItemText(IDC_CUSTOM_LAYOUT_NAME, text);
        // ShowName also raises EN_CHANGE, but by then the layout holds the same text. This works
        // only while callers set m_pLayout->name before they show it. Typing leaves the layout's
        // name alone until the next UpdateData(TRUE) or SaveSettings.
        if (text != m_pLayout->name) {
            m_bChanged = true;
            UpdateButtons();
        }
        return TRUE;
    }
    return CReportTabPage::OnCommand(wParam, lParam);
}

void CCustomReportPage::OnChooseIndividuals()
{
    // The view is asked only while no individual is remembered. Once m_nStartRIN is set, later
    // calls start the list from it.
    if (!m_nStartRIN && m_pSheet && m_pSheet->m_pView && m_pSheet->m_pView->m_hWnd)
        m_nStartRIN = (int32_t)m_pSheet->m_pView->SendMessage(kMsgSelectedIndividual, 0, 0);
    CString text;
    CIndividual person;
    if (m_nStartRIN > 0 && K5_GetRecord(m_nStartRIN, kKindIndividual, &person, 0, kNavExact)) {
        // The list is given the surname to start with, or the first given name when the surname is
        // empty. An unreadable record leaves the text empty.
        text = person.GetSurname();
        if (text.IsEmpty())
            text = person.GetFirstGivenName();
    }
    // With no known individual the list starts at number 1. A false result leaves the shown
    // selection and the buttons as they are.
    if (!RunPersonList(m_nStartRIN > 0 ? m_nStartRIN : 1, true, &m_nStartRIN, &text))
        return;
    ShowSelection();
    UpdateButtons();
}

template <class Dialog, class Items>
void CCustomReportPage::EditLayoutPart(Items& items)
{
    if (!UpdateData(TRUE))
        return;
    // The dialog gets a reference to the layout's own array, so nothing is copied back here. OK
    // counts as a change even if the rows end up the same.
    Dialog dlg(items, this);
    if (dlg.DoModal() == IDOK)
        m_bChanged = true;
    UpdateButtons();
}

void CCustomReportPage::OnColumns() { EditLayoutPart<CCustomFieldChooserDialog>(m_pLayout->columns); }

void CCustomReportPage::OnSortKeys() { EditLayoutPart<CCustomSortDialog>(m_pLayout->sortKeys); }

void CCustomReportPage::OnNew()
{
    *m_pLayout = CCustomReportLayout();   // (1)
    ShowName();
    // Without a path the next Save goes through SaveAs, so a new layout cannot overwrite the file
    // opened before.
    m_strPath.Empty();
    m_bChanged = false;
    UpdateButtons();
}

void CCustomReportPage::OnOpen()
{
    if (!UpdateData(TRUE))
        return;
    COpenSettingsFileDlg dlg(nullptr, kLayoutExtension, this);
    dlg.SetCaption(LoadStringText(IDS_CUSTOM_OPEN_CAPTION).c_str());
    dlg.SetPrompt(LoadStringText(IDS_CUSTOM_LAYOUT_PROMPT).c_str());
    if (dlg.DoModal() != IDOK)
        return;
    // The read sits in its own scope so that the wait cursor ends before a message box can appear.
    bool read;
    {
        CWaitCursor wait;
        read = ReadCustomReportLayoutFile(dlg.GetPath(), *m_pLayout);
    }
    if (!read) {
        m_strPath.Empty();   // (2)
        ShowMessageId(IDS_CUSTOM_OPEN_FAILED, MB_ICONEXCLAMATION);
    } else {
        m_strPath = dlg.GetPath();
        if (!m_pLayout->name.IsEmpty())
            ShowName();
    }
    m_bChanged = false;
    UpdateButtons();
}

void CCustomReportPage::SaveAs(BOOL quiet)
{
    if (!UpdateData(TRUE))
        return;
    CSaveSettingsDlg dlg(kLayoutExtension, this);
    dlg.SetCaption(LoadStringText(IDS_CUSTOM_SAVE_CAPTION).c_str());
    dlg.SetPrompt(LoadStringText(IDS_CUSTOM_LAYOUT_PROMPT).c_str());
    dlg.SetName(m_pLayout->name);
    // Any result but 1 ends the save here, before the name, the path or the changed mark is
    // touched.
    if (dlg.SaveOrAsk(quiet) != 1)
        return;
    // The name from the dialog goes into the layout before the write, so the layout handed to the
    // file writer already carries it.
    m_pLayout->name = dlg.m_strName;
    ShowName();
    bool written;
    {
        CWaitCursor wait;
        written = WriteCustomReportLayoutFile(dlg.GetPath(), *m_pLayout);
    }
    if (!written) {
        ::DeleteFileW(dlg.GetPath());   // (3): only the header the dialog made
        ShowMessageId(IDS_SETTINGS_SAVE_FAILED, MB_ICONEXCLAMATION);
    } else {
        m_strPath = dlg.GetPath();
    }
    m_bChanged = false;
    UpdateButtons();
}

void CCustomReportPage::OnSave()
{
    // A layout that was never saved or opened has no file yet, so SaveAs runs with its quiet
    // argument set.
    if (m_strPath.IsEmpty()) {
        SaveAs(TRUE);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    bool written;
    {
        CWaitCursor wait;
        written = WriteCustomReportLayoutFile(m_strPath, *m_pLayout);
    }
    if (!written) {
        ShowMessageId(IDS_SETTINGS_SAVE_FAILED, MB_ICONEXCLAMATION);   // (3): the earlier file stays
        // Returning here keeps m_bChanged set, so Save stays enabled and can be tried again.
        return;
    }
    m_bChanged = false;
    UpdateButtons();
}

void CCustomReportPage::OnExport()
{
    if (!UpdateData(TRUE))
        return;
    CString path;
    if (!AskForTextExportPath(this, nullptr, path))
        return;
    // The set can be null when there is no selection, but UpdateButtons enables Export only for a
    // count above 0.
    CustomReportTextExport(path, ChosenIndividuals(), *m_pLayout);
}
