// app/FindFilesDlg.cpp
// See FindFilesDlg.h.
#include "app/FindFilesDlg.h"

#include "base/CoreServices.h"
#include "base/Paths.h"
#include "base/ScopedHandles.h"
#include "lang/ids/apptools.h"

// Runs the disk search inside a modal dialog and then lets the user pick one of the files found.
// FindFamilyFiles shows CFindFilesDlg, whose posted start message runs the whole walk in one
// handler on the window's own thread; the walk calls back into the dialog for progress and
// cancelling. When it ends with results, CFoundFilesDlg lists them and writes the choice straight
// into the caller's path.
BEGIN_MESSAGE_MAP(CFindFilesDlg, CKyvDialog)
    ON_MESSAGE(kMsgFindFilesStart, OnStartSearch)
END_MESSAGE_MAP()

CFindFilesDlg::CFindFilesDlg(CWnd* parent) : CKyvDialog(IDD_FIND_FILES, parent) {}

BOOL CFindFilesDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    // Posted, not called, so that OnInitDialog can return and the dialog is set up before the long
    // walk begins.
    PostMessage(kMsgFindFilesStart, 0, 0);
    return TRUE;
}

void CFindFilesDlg::OnCancel()
{
    m_bCancel = true;
    // During the walk this runs from within Tick's message pump, with the walk still on the call
    // stack. Only the flag is set then, and OnStartSearch closes the dialog once Run has returned.
    if (!m_bRunning)
        EndDialog(IDCANCEL);
}

LRESULT CFindFilesDlg::OnStartSearch(WPARAM, LPARAM)
{
    m_bRunning = true;
    const bool finished = m_search.Run(m_roots.empty() ? CFamilyFileSearch::FixedDriveRoots() : m_roots, *this);
    m_bRunning = false;
    // m_bCancel is tested as well because a Cancel that arrives after the walk's last check leaves
    // Run returning true.
    EndDialog(finished && !m_bCancel ? IDOK : IDCANCEL);
    return 0;
}

bool CFindFilesDlg::Cancelled() { return m_bCancel; }

void CFindFilesDlg::EnteringFolder(const std::wstring& shown) { SetDlgItemText(IDC_FIND_FOLDER, shown.c_str()); }

void CFindFilesDlg::Tick(unsigned long examined)
{
    CString text;
    text.Format(L"%lu", examined);
    SetDlgItemText(IDC_FIND_EXAMINED, text);
    // Let the window redraw and Cancel through.
    PumpMessages(nullptr);
}

void CFindFilesDlg::Found(const FoundFamilyFile&, unsigned long count)
{
    CString text;
    text.Format(L"%lu", count);
    SetDlgItemText(IDC_FIND_FOUND, text);
    text.Format(L"%lu", m_search.m_examined);
    SetDlgItemText(IDC_FIND_EXAMINED, text);
}

// Both references are kept, not copied, so the file records and the chosen string must outlive the
// dialog.
CFoundFilesDlg::CFoundFilesDlg(const std::vector<FoundFamilyFile>& files, std::wstring& chosen, CWnd* parent)
    : CKyvDialog(IDD_FOUND_FILES, parent), m_files(files), m_chosen(chosen)
{
}

BOOL CFoundFilesDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_FOUND_LIST, this);
    static const int kTabs[3] = {152, 237, 280};
    m_list.SetTabStops(3, kTabs);
    // The path fits the first column: (152 - 12) dialog units of this
    // dialog, the units its tab stops are set in (the system's base unit
    // is wider than the dialog font's, and a path fitted to it ran over the
    // date column).
    RECT column = {0, 0, 152 - 12, 0};
    MapDialogRect(&column);
    const int width = column.right;
    scoped::WindowDc dc(m_list.m_hWnd);
    // The path must be measured in the font the list draws with. font is declared after dc and is
    // therefore destroyed before it; keep that order.
    scoped::Select font(dc.Get(), ColumnControlFont(m_list.m_hWnd));
    for (size_t i = 0; i < m_files.size(); ++i) {
        const FoundFamilyFile& f = m_files[i];
        wchar_t shortPath[MAX_PATH * 2] = {};
        FitPathToWidth(f.path.c_str(), shortPath, dc.Get(), width);
        CString line;
        line.Format(L"%s\t%s\t%ld\t%ld", shortPath, f.time.c_str(), (long)f.individuals, (long)f.marriages);
        const int index = m_list.AddString(line);
        // The row shows a shortened path, so it carries the index into m_files, from which OnOK
        // takes the full one.
        if (index >= 0)
            m_list.SetItemData(index, (DWORD_PTR)i);
    }
    m_list.SetCurSel(0);
    m_list.SetFocus();
    // FALSE keeps the dialog manager from moving the focus just given to the list.
    return FALSE;
}

void CFoundFilesDlg::OnOK()
{
    const int index = m_list.GetCurSel();
    // With no row selected m_chosen stays empty, and FindFamilyFiles then returns false despite
    // IDOK.
    if (index >= 0) {
        const size_t i = (size_t)m_list.GetItemData(index);
        if (i < m_files.size())
            m_chosen = m_files[i].path;
    }
    CKyvDialog::OnOK();
}

LRESULT CFoundFilesDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_FOUND_LIST && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return 0;
    }
    return CKyvDialog::WindowProc(message, wParam, lParam);
}

bool FindFamilyFiles(std::wstring& path, CWnd* parent, const std::vector<std::wstring>& roots)
{
    path.clear();
    CFindFilesDlg search(parent);
    search.m_roots = roots;
    const INT_PTR result = search.DoModal();
    if (result == IDOK && !search.m_search.m_found.empty()) {
        // The list reads the records owned by search, which therefore has to stay in scope until
        // this dialog is done.
        CFoundFilesDlg list(search.m_search.m_found, path, parent);
        return list.DoModal() == IDOK && !path.empty();
    }
    if (result == IDOK)
        ShowMessageId(IDS_NO_FAMILY_FILE_FOUND, MB_OK | MB_ICONINFORMATION);
    return false;
}
