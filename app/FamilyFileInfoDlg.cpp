// app/FamilyFileInfoDlg.cpp
// See FamilyFileInfoDlg.h.
#include "app/FamilyFileInfoDlg.h"

#include "lang/ids/apptools.h"
#include "ui/WindowPaths.h"

// Shows the facts of one family file in a modal dialog. ShowFamilyFileInfo must fill m_facts
// before DoModal, because OnInitDialog copies them into the controls once and nothing refreshes
// them later.
CFamilyFileInfoDlg::CFamilyFileInfoDlg(CWnd* parent) : CNoHelpDialog(IDD_FILE_INFO, parent) {}

BOOL CFamilyFileInfoDlg::OnInitDialog()
{
    CNoHelpDialog::OnInitDialog();
    CenterWindow();
    const FamilyFileFacts& f = m_facts;
    SetWindowPathText(m_hWnd, IDC_FILEINFO_PATH, f.path.c_str());
    SetDlgItemText(IDC_FILEINFO_DATE, f.saved.c_str());
    SetDlgItemText(IDC_FILEINFO_FREE, f.freeSpace.c_str());
    // A file that was not found gets a blank size rather than 0. The text behind c_str() lives
    // until the end of this statement.
    SetDlgItemText(IDC_FILEINFO_SIZE, f.found ? LocaleCount(f.size).c_str() : L"");
    const struct {
        int control;
        long value;
    } counts[] = {
        {IDC_FILEINFO_INDIVIDUALS, f.individuals},
        {IDC_FILEINFO_MARRIAGES, f.marriages},
        {IDC_FILEINFO_SOURCES, f.sources},
        {IDC_FILEINFO_CITATIONS, f.citations},
        {IDC_FILEINFO_REPOSITORIES, f.repositories},
        {IDC_FILEINFO_NOTES, f.notes},
        {IDC_FILEINFO_EVENTS, f.events},
        {IDC_FILEINFO_MEDIA, f.media},
        {IDC_FILEINFO_DELETED_INDIVIDUALS, f.deletedIndividuals},
        {IDC_FILEINFO_DELETED_MARRIAGES, f.deletedMarriages},
    };
    // Negative values are shown as 0; cast straight to uint64_t, -1 would appear as
    // 18446744073709551615.
    for (const auto& c : counts)
        SetDlgItemText(c.control, LocaleCount(c.value > 0 ? (uint64_t)c.value : 0).c_str());
    return TRUE;
}

void ShowFamilyFileInfo(const std::wstring& path, CWnd* parent)
{
    CFamilyFileInfoDlg dlg(parent);
    dlg.m_facts = ReadFamilyFileFacts(path);
    dlg.DoModal();
}
