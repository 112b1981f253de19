// reports/framework/Report.cpp
// The report protocol of CReport: the print hooks, the report state, the
// print dialog of report runs and the writing of the RTF file (see
// Report.h). The drawing primitives are in ReportPrimitives.cpp, the
// column tables in ReportColumns.cpp, the shared texts in ReportTexts.cpp.
#include "reports/framework/Report.h"

#include "base/CoreServices.h"
#include "base/SafeReplace.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "media/MediaItems.h"
#include "reports/framework/CollectDialog.h"
#include "reports/rtf/RTFOutputFile.h"
#include "afx/MDIWnd.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"
#include "ui/ProfileBinary.h"
#include "views/JXDoc.h"
#include "views/ViewShell.h"

#include <shellapi.h>

#include <cwctype>

namespace {

ReportState g_nLocalState = ReportState::Idle;   // the report state when no shell keeps it
int g_nSavedPages = 0;     // pages of the last collection pass

void OpenWithShell(const wchar_t* path)
{
    ::ShellExecuteW(nullptr, nullptr, path, nullptr, nullptr, SW_SHOW);
}
RtfOpenHook g_openHook = nullptr;

// The system's text of a file error, as the class library reports it,
// told to the run's host.
void ShowFileError(ICollectHost& host, DWORD error, const std::wstring& path)
{
    CFileException e(CFileException::OsErrorToException((LONG)error), (LONG)error, path.c_str());
    wchar_t text[512] = L"";
    e.GetErrorMessage(text, 512);
    host.Message(text, 0, MB_OK | MB_ICONEXCLAMATION);
}

// The document of the active view: the active child window's in the
// main window of many documents.
CDocument* ActiveDocument()
{
    CWnd* main = AfxGetMainWnd();
    if (CMDIFrameWnd* mdi = dynamic_cast<CMDIFrameWnd*>(main)) {
        CMDIChildWnd* child = mdi->MDIGetActive();
        return child ? child->GetActiveDocument() : nullptr;
    }
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(main);
    return frame ? frame->GetActiveDocument() : nullptr;
}

} // namespace

ReportState GetReportState()
{
    IViewShell* shell = GetViewShell();
    return shell ? shell->GetReportHandBack() : g_nLocalState;
}

void SetReportState(ReportState state)
{
    if (IViewShell* shell = GetViewShell())
        shell->SetReportHandBack(state);
    else
        g_nLocalState = state;
}

int GetSavedPageCount() { return g_nSavedPages; }
void SetSavedPageCount(int pages) { g_nSavedPages = pages; }

RtfOpenHook SetRtfOpenHook(RtfOpenHook hook)
{
    RtfOpenHook old = g_openHook;
    g_openHook = hook;
    return old;
}

// ---- Print dialog ---------------------------------------------------------------------

CReportPrintDialog::CReportPrintDialog() : CPrintDialog(FALSE, PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE, nullptr)
{
    m_pd.nMinPage = 1;
}

BOOL CReportPrintDialog::OnInitDialog()
{
    CPrintDialog::OnInitDialog();
    if (!m_strReportTitle.IsEmpty()) {
        CString caption;
        GetWindowText(caption);
        SetWindowText(caption + L" - " + m_strReportTitle);
    }
    CenterWindow();
    if (HWND printers = ::GetDlgItem(m_hWnd, 1139))
        ::EnableWindow(printers, FALSE);
    if (HWND properties = ::GetDlgItem(m_hWnd, 1025))
        ::ShowWindow(properties, SW_HIDE);
    return TRUE;
}

// ---- The report object ---------------------------------------------------------------------

CReport::CReport()
{
    const CString& face = GetOptions().m_strAltFaceSerif;
    m_hProbeFont = ::CreateFontW(-100, 0, 0, 0, 800, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS,
                                 face.IsEmpty() ? L"Times New Roman" : face.GetString());
    m_hProbePen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_hProbeBrush = ::CreateSolidBrush(RGB(0, 0, 0));
}

CReport::~CReport()
{
    m_rowEntries.DeleteAll();
    delete m_pPendingColumns;
    delete m_pPendingHeadings;
    ::DeleteObject(m_hProbeBrush);
    ::DeleteObject(m_hProbePen);
    ::DeleteObject(m_hProbeFont);
    for (const std::wstring& f : m_pictureFiles)
        ::DeleteFileW(f.c_str());
}

void SetReportDocumentTitle(const CString& title)
{
    if (CDocument* doc = ActiveDocument())
        doc->SetTitle(title);
}

void RestoreReportDocumentTitle()
{
    SetReportDocumentTitle(FamilyFileTitle(IsFamilyFileShown() ? K5_GetFileName() : nullptr).c_str());
}

void CReport::SetDocumentTitle(const CString& title)
{
    SetReportDocumentTitle(title);
}

void CReport::RestoreDocumentTitle()
{
    RestoreReportDocumentTitle();
}

int CReport::HostMessage(UINT textId, UINT type) { return HostMessage(CString(LoadStringText(textId).c_str()), type); }

int CReport::HostMessage(const CString& text, UINT type)
{
    ASSERT(m_collectHost);
    // A run is refused before it starts without a host; a message outside
    // a run (none is made so) still reaches the user.
    return (m_collectHost ? *m_collectHost : DialogCollectHost()).Message(text.GetString(), 0, type);
}

BOOL CReport::OnPreparePrinting(CPrintInfo* pInfo)
{
    // Every run is made with its host: one without is a programming fault,
    // and it is refused rather than left to open a window of its own.
    ASSERT(m_collectHost);
    if (!m_collectHost)
        return FALSE;
    m_bRunOpen = true;
    delete pInfo->m_pPD;
    CReportPrintDialog* dialog = new CReportPrintDialog;
    pInfo->m_pPD = dialog;
    int pages = 0;
    if (GetReportState() == ReportState::PrintFromPreview && m_bCollected) {
        pages = GetSavedPageCount();   // keeps (1)
    } else {
        TakeSettings();   // keeps (10)
        LoadMargins();
        if (ShouldCancel()) {
            OnEndPrinting(nullptr, pInfo);
            return FALSE;
        }
        CPrintDialog defaults(FALSE);
        CWinApp* app = AfxGetApp();
        if (!app || !app->GetPrinterDeviceDefaults(&defaults.m_pd)) {
            HostMessage(IDS_NO_DEFAULT_PRINTER, MB_OK | MB_ICONEXCLAMATION);
            OnEndPrinting(nullptr, pInfo);
            return FALSE;
        }
        HDC dc = defaults.CreatePrinterDC();
        PrintableAreaRecord area{};
        if (dc)
            GetPrintableArea(dc, m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 0);
        CDC printer;
        printer.Attach(dc);
        FreeData();   // one collection at a time
        m_bCollected = false;
        pages = dc ? CollectData(pInfo, area.width, area.height, &printer, 0) : 0;
        printer.Detach();
        if (dc)
            ::DeleteDC(dc);
        SetSavedPageCount(pages);
        if (pages <= 0) {
            OnEndPrinting(nullptr, pInfo);
            return FALSE;
        }
        m_bCollected = true;
    }
    const CString title = GetTitle();
    SetDocumentTitle(title);   // keeps (3)
    dialog->m_strReportTitle = title;
    SetReportPictureMode(1);        // keeps (7)
    pInfo->SetMaxPage((UINT)pages);
    return TRUE;
}

const ReportSettingsSnapshot& CReport::Settings() const
{
    if (!m_settings)
        TakeSettings();
    return *m_settings;
}

void CReport::TakeSettings() const
{
    // Filled in place, so a reference a renderer kept still names the run's settings.
    if (m_settings)
        *m_settings = ReportSettingsSnapshot::Read();
    else
        m_settings = std::make_unique<ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
}

void CReport::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CPrintObject::OnBeginPrinting(pDC, pInfo);
}

void CReport::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC && pDC->m_hDC)
        ::SetMapMode(pDC->m_hDC, MM_HIENGLISH);
}

void CReport::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC)
        return;
    // A preview's page context carries the printer's scale of this mapping
    // (set in OnPrepareDC); any other context gets the mapping itself.
    if (::GetMapMode(pDC->m_hDC) != MM_ANISOTROPIC)
        ::SetMapMode(pDC->m_hDC, MM_HIENGLISH);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    RenderPage(pDC, pInfo);
}

void CReport::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_bRunOpen)
        return;   // keeps (2): the run has ended already
    m_bRunOpen = false;
    const ReportState state = GetReportState();
    // A preview that closes for a print started in it keeps its collection
    // for that print, keeps (1).
    const bool keep = m_bPreview && state == ReportState::PrintFromPreview && m_bCollected;
    if (!keep) {
        FinishOutput(pDC, pInfo);
        m_bCollected = false;
        if (state == ReportState::PrintFromPreview)
            SetReportState(ReportState::PrintFromPreviewEnded);
    }
    RestoreDocumentTitle();
    SetReportPictureMode(0);   // keeps (7)
}

void CReport::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    RestoreDocumentTitle();
    const ReportState state = GetReportState();
    if (state == ReportState::DialogPreview || state == ReportState::Preview) {
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, ID_REPORTS);
        SetReportState(ReportState::ReopenSheet);
    }
}

void CReport::WriteRtfFileAndOpen(CDC* pDC, CPrintInfo* pInfo)
{
    AddRtfPageBreak(false);
    WriteRtfFile(pDC, pInfo);
}

void CReport::WriteRtfFile(CDC* pDC, CPrintInfo* pInfo)
{
    // A run refused or declined before it collected has no pages: it
    // leaves the user's file as it is and opens nothing, keeps (6).
    if (!IsRtfMode() || !pInfo || !pInfo->m_bContinuePrinting || !m_bCollected)
        return;
    ASSERT(m_collectHost);
    WriteRtfDocument(*GetOutputDocument(), m_strOutputPath.GetString(),
                     m_collectHost ? *m_collectHost : DialogCollectHost());
}

void WriteRtfDocument(CRTFDocument& document, const std::wstring& path, ICollectHost& host)
{
    CReplacementFile file;
    if (const DWORD error = file.Create(path)) {
        ShowFileError(host, error, path);
        return;
    }
    CRTFOutputFile out(&file.Sink());
    int written = document.Write(out, host.WritingProgress());
    if (!out.Flush())
        written = 0;
    out.Attach(nullptr);
    if (!written) {
        // keeps (6): the user's old file stays; a cut file is never opened.
        file.Discard();
        host.Message(LoadStringText(IDS_RTF_INCOMPLETE), 0, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (const DWORD error = file.Commit()) {
        ShowFileError(host, error, path);
        return;
    }
    // When Word is the file's program, its Word 97 settings value is
    // adjusted before the file opens (ui/ProfileBinary.h).
    wchar_t program[1000] = L"";
    if ((INT_PTR)::FindExecutableW(path.c_str(), L"", program) > 32 && IsWordProgram(program))
        AdjustWord97Settings();
    (g_openHook ? g_openHook : OpenWithShell)(path.c_str());
}

bool IsWordProgram(const wchar_t* programPath)
{
    std::wstring upper = programPath ? programPath : L"";
    for (wchar_t& c : upper)
        c = (wchar_t)::towupper(c);
    return upper.find(L"WINWORD.EXE") != std::wstring::npos;
}
