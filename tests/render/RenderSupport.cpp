// tests/render/RenderSupport.cpp
// See RenderSupport.h.
#include "tests/render/RenderSupport.h"

#include <gtest/gtest.h>

#include "afx/Print.h"
#include "base/CoreServices.h"
#include "afx/Preview.h"
#include "reports/framework/CollectDialog.h"
#include "reports/framework/ReportRunDriver.h"
#include "sheet/ReportsPropSheet.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/charts.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/DialogAnswer.h"
#include "tests/ui/UiTestSupport.h"
#include "winshim/PrivateMessages.h"
#include "views/ViewPrinting.h"

#include <commctrl.h>
#include <dlgs.h>
#include <prsht.h>

#include <algorithm>
#include <memory>

namespace rendertest {

// Set the fields before constructing a CRecording report, whose constructor passes this object to
// SetRun. The single static object lives as long as the process, so values one test sets are still
// there for the next until it overwrites them.
ReportRunParams& NextRun()
{
    static ReportRunParams run;
    return run;
}

// Text that arrives while page is 0, as RenderPage leaves it between pages, is dropped. The list
// grows on demand: a first text on page 3 makes three entries, the first two empty. A null text is
// kept as an empty one.
void TextLog::Add(int x, int y, const wchar_t* text, int cx)
{
    if (page < 1)
        return;
    if ((int)pages.size() < page)
        pages.resize((size_t)page);
    pages[(size_t)page - 1].push_back(DrawnText{x, y, text ? text : L"", cx});
}

// Clearing the entry is what lets a page drawn twice hold its texts once. A number below 1 is
// stored too and so switches recording off until the next Begin.
void TextLog::Begin(int pageNumber)
{
    page = pageNumber;
    if (page < 1)
        return;
    if ((int)pages.size() < page)
        pages.resize((size_t)page);
    pages[(size_t)page - 1].clear();
}

bool HasPrinter()
{
    DWORD needed = 0;
    // The call is meant to fail, because it gets no buffer. With a default printer it still
    // reports the size the name needs; without one, needed stays 0. Both conditions together
    // therefore mean that a printer exists.
    return !::GetDefaultPrinterW(nullptr, &needed) && needed > 0;
}

// A host already set is kept, so a test can hand DrawPages a report with a host of its own.
CReport& WithSheetHost(CReport& report)
{
    if (!report.CollectHost())
        report.SetCollectHost(&DialogCollectHost());
    return report;
}

CPrintObject* WithSheetHost(CPrintObject* object)
{
    // An object that is not a CReport, or a null pointer, passes through unchanged, so the call
    // can wrap the argument of SetPrintObject.
    if (CReport* report = dynamic_cast<CReport*>(object))
        WithSheetHost(*report);
    return object;
}

int DrawPages(CReport& report, TextLog& log, std::vector<int> order, HDC on)
{
    CReportRunDriver run(WithSheetHost(report), on);
    const int pages = run.Prepare();
    // A refused preparation leaves before Begin, so End is not called either and the log keeps its
    // old contents.
    if (!pages)
        return 0;
    run.Begin();
    if (order.empty())
        for (int p = 1; p <= pages; ++p)
            order.push_back(p);
    // The page count is known only after Prepare. Resetting the log drops texts of an earlier run
    // and gives each page an entry, even one that order leaves out: with 4 pages and order {3},
    // pages[0], pages[1] and pages[3] exist and are empty.
    log.pages.assign((size_t)pages, Page());
    for (int p : order)
        run.PrintPage(p);
    run.End();
    return pages;
}

// A printer context of the default printer with a paper size and orientation.
HDC PrinterWithPaper(short paper, short orientation)
{
    wchar_t name[256] = L"";
    DWORD size = 256;
    ::GetDefaultPrinterW(name, &size);
    HANDLE printer = nullptr;
    if (!::OpenPrinterW(name, &printer, nullptr))
        return nullptr;
    // A driver may keep private data behind the public DEVMODEW, so the size has to be asked for.
    // The max below keeps room for the public part even when the query returns an error value.
    const LONG bytes = ::DocumentPropertiesW(nullptr, printer, name, nullptr, nullptr, 0);
    std::vector<char> buffer((size_t)std::max<LONG>(bytes, sizeof(DEVMODEW)));
    DEVMODEW* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
    ::DocumentPropertiesW(nullptr, printer, name, dm, nullptr, DM_OUT_BUFFER);
    ::ClosePrinter(printer);
    // Only this context gets the paper: the printer's own settings (which
    // the program and later tests start from) stay as they are.
    dm->dmPaperSize = paper;
    dm->dmOrientation = orientation;
    // A driver reads only the members whose bits are set in dmFields, so the two values above
    // count only with these flags.
    dm->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
    // The caller owns the context and must delete it; null means that it could not be created.
    return ::CreateDCW(L"WINSPOOL", name, nullptr, dm);
}

std::wstring Joined(const Page& page)
{
    std::wstring out;
    // The last text gets a line break too: texts A and B give "A\nB\n", and an empty page gives an
    // empty string.
    for (const DrawnText& t : page)
        out += t.text + L"\n";
    return out;
}

int CountExact(const TextLog& log, const std::wstring& text)
{
    int n = 0;
    for (const Page& p : log.pages)
        n += (int)std::count_if(p.begin(), p.end(), [&](const DrawnText& t) { return t.text == text; });
    return n;
}

bool PageHas(const Page& page, const std::wstring& part)
{
    return std::any_of(page.begin(), page.end(), [&](const DrawnText& t) { return t.text.find(part) != std::wstring::npos; });
}

// A drawn text counts once however often it holds the part: "Anna and Anna" adds 1 for "Anna".
int CountContaining(const TextLog& log, const std::wstring& part)
{
    int n = 0;
    for (const Page& p : log.pages)
        for (const DrawnText& t : p)
            n += t.text.find(part) != std::wstring::npos;
    return n;
}

// The frame can be set while the view is null, namely when no document window is open. Both are
// null when the main window is not an MDI frame.
ProgramView ActiveProgramView()
{
    ProgramView v;
    v.frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (v.frame)
        if (CMDIChildWnd* child = v.frame->MDIGetActive())
            v.view = child->GetActiveView();
    return v;
}

ProgramView FamilyViewOn(LONG person)
{
    ProgramView v = ActiveProgramView();
    if (!v.frame)
        return v;
    v.frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
    uitest::Pump(100);
    // The command may have changed the active view, so the one found before it must not be used
    // further.
    v = ActiveProgramView();
    if (!v.view)
        return v;
    v.view->SendMessage(kMsgShowFamily, 0, (LPARAM)person);
    uitest::Pump(50);
    // The view is asked whom it really selected. On a mismatch only view is cleared; frame stays
    // set, so callers have to test view.
    if ((LONG)v.view->SendMessage(kMsgSelectedIndividual, 0, 0) != person)
        v.view = nullptr;
    return v;
}

namespace {
// The hook receives nothing but a path, so the list and the hook to restore are kept at file
// level. Only one RtfOpens may therefore live at a time: a second would clear the list and
// overwrite the saved hook.
std::vector<std::wstring> g_rtfOpened;
RtfOpenHook g_rtfOpenBefore = nullptr;
void RecordRtfOpen(const wchar_t* path) { g_rtfOpened.push_back(path); }
} // namespace

RtfOpens::RtfOpens()
{
    g_rtfOpened.clear();
    g_rtfOpenBefore = SetRtfOpenHook(RecordRtfOpen);
}

RtfOpens::~RtfOpens() { SetRtfOpenHook(g_rtfOpenBefore); }

size_t RtfOpens::Count() const { return g_rtfOpened.size(); }

namespace {

// Sets the paper of the application's printer; the paper it had.
short SetAppPaper(short code)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 0;
    // FALSE keeps a printer already chosen and fetches the default one when there is none yet, so
    // that m_hDevMode can be locked below.
    app->UpdatePrinterSelection(FALSE);
    auto* dm = static_cast<DEVMODEW*>(::GlobalLock(app->m_hDevMode));
    if (!dm)
        return 0;
    const short before = dm->dmPaperSize;
    dm->dmPaperSize = code;
    // A custom length or width would take precedence over the paper code, so their flags are
    // removed while the code's flag is set.
    dm->dmFields = (dm->dmFields | DM_PAPERSIZE) & ~(DWORD)(DM_PAPERLENGTH | DM_PAPERWIDTH);
    ::GlobalUnlock(app->m_hDevMode);
    return before;
}

} // namespace

short PaperNamed(const wchar_t* name)
{
    // The paper names are plain ASCII: the 8-bit query serves (the wide one
    // is not an entry point of the wide-API layer).
    char printer[256] = "";
    DWORD size = 256;
    ::GetDefaultPrinterA(printer, &size);
    const int n = ::DeviceCapabilitiesA(printer, nullptr, DC_PAPERNAMES, nullptr, nullptr);
    if (n <= 0)
        return 0;
    // The driver fills fixed records of 64 characters, so name i starts at byte i * 64. A name
    // using all 64 has no terminator, which is why the comparison below limits the length with
    // strnlen.
    std::vector<char> names((size_t)n * 64 + 64);
    std::vector<WORD> codes((size_t)n + 1);
    ::DeviceCapabilitiesA(printer, nullptr, DC_PAPERNAMES, names.data(), nullptr);
    ::DeviceCapabilitiesA(printer, nullptr, DC_PAPERS, reinterpret_cast<char*>(codes.data()), nullptr);
    const std::string wanted(U8(name));
    // Names and codes come in the same order: a match at i = 2, bytes 128 to 191, takes codes[2].
    // The comparison is exact, including case, and the first match wins.
    for (int i = 0; i < n; ++i)
        if (std::string(&names[(size_t)i * 64], strnlen(&names[(size_t)i * 64], 64)) == wanted)
            return (short)codes[(size_t)i];
    return 0;
}

AppPaper::AppPaper(const wchar_t* name)
{
    // An unknown paper name gives 0 and leaves the application's printer untouched; m_ok stays
    // false and the destructor restores nothing.
    if (const short code = PaperNamed(name)) {
        m_before = SetAppPaper(code);
        m_ok = m_before != 0;
    }
}

AppPaper::~AppPaper()
{
    if (m_ok)
        SetAppPaper(m_before);
}

std::wstring CheckFolder()
{
    // Only the last folder level is created. That the folder exists already is the normal case
    // after the first call, so the result is not looked at.
    const std::wstring folder = testpaths::BinDir() + L"\\..\\render-check";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void WriteExpectedTexts(const ExpectedTexts& expect)
{
    std::wstring text = L"job: " + expect.job + L"\nartefact: " + expect.artefact + L"\nolder: " +
                        std::to_wstring(expect.older) + L"\n";
    if (expect.pages)
        text += L"pages: " + std::to_wstring(expect.pages) + L"\n";
    // Three columns, two rows and sheets 1 and 4 give "tile: 3 2 1 4"; without listed sheets the
    // line ends after the rows.
    if (expect.tileColumns) {
        text += L"tile: " + std::to_wstring(expect.tileColumns) + L" " + std::to_wstring(expect.tileRows);
        for (int sheet : expect.tileSheets)
            text += L" " + std::to_wstring(sheet);
        text += L"\n";
    }
    // Each entry takes one line of the file, so an expected text must not contain a line break
    // itself.
    for (const std::wstring& t : expect.pdfTexts)
        text += L"pdf: " + t + L"\n";
    for (const std::wstring& t : expect.rtfTexts)
        text += L"rtf: " + t + L"\n";
    for (const std::wstring& t : expect.onceTexts)
        text += L"once: " + t + L"\n";
    for (const std::wstring& t : expect.repeatMarkers)
        text += L"repeat: " + t + L"\n";
    testpaths::WriteFileBytes(CheckFolder() + L"\\" + expect.key + L".txt", U8(text));
}

void AppendExpected(const std::wstring& key, const std::wstring& lines)
{
    const std::wstring path = CheckFolder() + L"\\" + key + L".txt";
    // The file so far ends with a line break, so the new lines start on a line of their own. The
    // caller has to end them with a break as well, or the next append would run on.
    testpaths::WriteFileBytes(path, testpaths::ReadFileBytes(path) + U8(lines));
}

namespace {

// The print dialog's OK, pressed once it shows (a report's own progress
// window comes first).
void PressOk()
{
    // Call this before the command that prints: the dialog is modal, and SendMessage does not
    // return until it has been answered.
    uitest::AnswerDialog(uitest::IsPrintDialog,
                         [](HWND print) { ::SendMessageW(print, WM_COMMAND, IDOK, (LPARAM)::GetDlgItem(print, IDOK)); });
}

// A run from the Reports dialog may bring the dialog back when it ends; a
// test runs no dialog, so the posted command is taken off the queue.
void DropReportsReopening(CFrameWnd* frame)
{
    MSG msg;
    // The filter takes posted commands for the frame and its child windows; other messages stay
    // queued for the next pump.
    while (::PeekMessageW(&msg, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    SetReportState(ReportState::Idle);
}

// The message loop's idle pass, which the program runs as soon as its queue
// empties after the preview command: it sets the preview bar's buttons from
// the preview view. A preview always offers Print and Close.
void IdleAsTheLoopDoes(CFrameWnd* frame)
{
    // OnIdle works in stages and returns nonzero while it wants another call, so the count rises
    // until it reports that it is done.
    if (CWinThread* thread = AfxGetThread())
        for (LONG count = 0; thread->OnIdle(count); ++count) {
        }
    const HWND bar = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PREVIEW_BAR);
    // A fatal assertion leaves only this function. The calling function goes on and still closes
    // the preview.
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar, AFX_ID_PREVIEW_PRINT)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar, AFX_ID_PREVIEW_CLOSE)));
}

} // namespace

void PrintThroughView(CView* view, CFrameWnd* frame, CPrintObject* report, ReportState state)
{
    PrintHostOf(view)->SetPrintObject(WithSheetHost(report));
    SetReportState(state);
    // The object, the state and the waiting answer must all be in place before the command below,
    // which runs the whole print before it returns.
    PressOk();
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    PrintHostOf(view)->SetPrintObject(nullptr);
    DropReportsReopening(frame);
}

void PreviewThroughView(CView* view, CFrameWnd* frame, CPrintObject* report, const wchar_t* screenshot)
{
    PrintHostOf(view)->SetPrintObject(WithSheetHost(report));
    SetReportState(ReportState::Idle);   // not from the Reports dialog: closing opens nothing
    ::SetWindowPos(frame->m_hWnd, HWND_TOPMOST, 10, 10, 1000, 980, SWP_SHOWWINDOW);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(frame->IsInPreviewMode());
    IdleAsTheLoopDoes(frame);
    ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Lets messages still queued after the redraw be handled before the picture is taken.
    uitest::Pump(300);
    if (screenshot) {
        EXPECT_TRUE(windowshot::Screenshot(frame->m_hWnd, screenshot));
    }
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    uitest::Pump(50);
    ::SetWindowPos(frame->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Commands posted while the preview closed are discarded, so they cannot start anything in a
    // later test.
    MSG msg;
    while (::PeekMessageW(&msg, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    PrintHostOf(view)->SetPrintObject(nullptr);
}

void PreviewThenPrintThroughView(CView* view, CFrameWnd* frame, CPrintObject* report)
{
    PrintHostOf(view)->SetPrintObject(WithSheetHost(report));
    SetReportState(ReportState::Idle);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(frame->IsInPreviewMode());
    uitest::Pump(100);
    // Armed only once the preview stands, so that the answer meets the dialog opened by the
    // preview's Print button.
    PressOk();
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    // The preview closes itself before it prints, so by this point the frame must have left
    // preview mode.
    EXPECT_FALSE(frame->IsInPreviewMode());
    PrintHostOf(view)->SetPrintObject(nullptr);
    DropReportsReopening(frame);
}

void WriteRtfThroughView(CView* view, CFrameWnd* frame, CPrintObject* report, ReportState state)
{
    // Must be set before the command. No answer for a print dialog is armed here, and a CRecording
    // report needs its m_rtfPath filled first, since its ShowSaveRtfDialog returns 0 for an empty
    // path.
    report->m_bPrintToFile = 1;
    PrintHostOf(view)->SetPrintObject(WithSheetHost(report));
    SetReportState(state);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    PrintHostOf(view)->SetPrintObject(nullptr);
    DropReportsReopening(frame);
}

bool RunFromSheet(CView* view, CFrameWnd* frame, int tab, SheetButton button, const std::function<void(HWND page)>& choose,
                  const std::wstring& rtfPath, const wchar_t* screenshot)
{
    // Held by the answer too: should the sheet never come, the answer
    // outlives this call and must not write into its returned frame.
    const auto pressed = std::make_shared<bool>(false);
    // The answers are registered before ID_REPORTS is sent, because the sheet is modal and blocks
    // that call. FromHandlePermanent finds only windows that MFC already holds an object for, and
    // the page query makes the answer wait until the sheet has a current page.
    uitest::AnswerDialog([](HWND h) {
                             return dynamic_cast<CReportsPropSheet*>(CWnd::FromHandlePermanent(h)) &&
                                    ::SendMessageW(h, PSM_GETCURRENTPAGEHWND, 0, 0);
                         },
                         [pressed, tab, choose, button](HWND sheet) {
                             auto* s = dynamic_cast<CReportsPropSheet*>(CWnd::FromHandlePermanent(sheet));
                             if (!s)
                                 return;
                             ::SendMessageW(sheet, PSM_SETCURSEL, (WPARAM)s->PageIndexOfTab(tab), 0);
                             // Asked after the tab is selected, since a property page's window may
                             // not exist until it is first shown; choose thus gets the page of the
                             // requested tab.
                             HWND page = (HWND)::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
                             if (choose)
                                 choose(page);
                             ::CheckDlgButton(sheet, IDC_RPT_PRINT_TO_FILE,
                                              button == SheetButton::kRtf ? BST_CHECKED : BST_UNCHECKED);
                             *pressed = true;
                             if (button == SheetButton::kPreview)
                                 uitest::ClickButton(sheet, IDC_RPT_PREVIEW);
                             else
                                 ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
                             // A refusal leaves the sheet open: it is closed
                             // (after the press, should that come as a message).
                             if (::IsWindow(sheet) && ::IsWindowVisible(sheet))
                                 ::PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
                         });
    if (button == SheetButton::kPrint)
        PressOk();
    if (button == SheetButton::kRtf) {
        ::DeleteFileW(rtfPath.c_str());
        // The file name field is cmb13 or edt1 depending on the dialog's style, so both are
        // filled. OK is posted rather than sent, which lets this answer return before the dialog
        // closes.
        uitest::AnswerDialog([](HWND h) { return ::GetDlgItem(h, edt1) || ::GetDlgItem(h, cmb13); },
                             [rtfPath](HWND save) {
                                 ::SendMessageW(save, CDM_SETCONTROLTEXT, cmb13, (LPARAM)rtfPath.c_str());
                                 ::SendMessageW(save, CDM_SETCONTROLTEXT, edt1, (LPARAM)rtfPath.c_str());
                                 ::PostMessageW(save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                                (LPARAM)::GetDlgItem(save, IDOK));
                             });
    }
    frame->SendMessage(WM_COMMAND, ID_REPORTS);
    if (!*pressed)
        return false;
    // The sheet handed its report to the view with a posted command: the
    // run happens here (its modal dialogs answered above).
    MSG msg;
    bool ran = false;
    // Only commands for the view and its children are dispatched, and each runs to its end inside
    // DispatchMessage. When the sheet posted nothing, for instance after a refusal, ran stays
    // false.
    while (::PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        ran = true;
        ::DispatchMessageW(&msg);
    }
    if (button == SheetButton::kPreview && ran) {
        // For a preview a dispatched command is not enough: the frame must really be in preview
        // mode for the run to count as started.
        ran = frame->IsInPreviewMode() != FALSE;
        if (ran)
            IdleAsTheLoopDoes(frame);
        ::SetWindowPos(frame->m_hWnd, HWND_TOPMOST, 10, 10, 1000, 980, SWP_SHOWWINDOW);
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        uitest::Pump(300);
        if (screenshot) {
            EXPECT_TRUE(windowshot::Screenshot(frame->m_hWnd, screenshot));
        }
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        ::SetWindowPos(frame->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    DropReportsReopening(frame);
    return ran;
}

std::string U8(const std::wstring& text)
{
    // The length is passed explicitly, so no terminator is counted and the string gets exactly n
    // bytes: a single "ä" gives n = 2. An empty text gives n = 0 and an empty string.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string s((size_t)n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &s[0], n, nullptr, nullptr);
    return s;
}

void SelectIndividuals(const std::vector<LONG>& rins)
{
    auto filter = std::make_unique<CSearchFilter>();
    // The set is created up to the highest number to be marked: {3, 17, 5} gives 17. An empty list
    // still makes a set, with 1 as its highest number and nothing selected.
    const LONG highest = rins.empty() ? 1 : *std::max_element(rins.begin(), rins.end());
    filter->CreateSet(CSearchFilter::kResultSet, highest);
    for (LONG r : rins)
        filter->Select(CSearchFilter::kResultSet, r, 1);
    // The count is the length of the list, so each number should be listed only once.
    filter->SetCount(CSearchFilter::kResultSet, (int)rins.size());
    SetDocumentSelection(std::move(filter));
}

} // namespace rendertest

LONG rendertest::FiveForefathersWallChart(collecttest::CollectFamily& f)
{
    LONG child = f.Person(L"Kai /Linie/", 'M');
    const LONG youngest = child;
    // Each pass adds a father above the last person: Vater0 for Kai, then Vater1 for Vater0, up to
    // Vater3. Four passes and Kai make five generations. The 0 in Couple stands in the second
    // partner's place, which keeps the line single.
    for (int g = 0; g < 4; ++g) {
        const LONG father = f.Person((L"Vater" + std::to_wstring(g) + L" /Linie/").c_str(), 'M');
        f.Couple(father, 0, {child});
        child = father;
    }
    // These settings are stored, not passed on, so they must be written before the chart's run
    // starts and remain after this call returns.
    WriteReportInt(L"AncRpt", L"Type", 1);
    WriteReportInt(L"AncRpt", L"Box", 0);
    return youngest;
}

std::wstring rendertest::FiveMostlyEmptySheetsQuestion()
{
    std::wstring asked = LoadStringText(IDS_CHART_WALL_SHEETS);
    // Each mark is two characters long and is replaced where it first occurs, whatever its
    // position in the text. A loaded text that lacks one of the marks makes replace throw
    // std::out_of_range, which fails the test.
    for (const auto& [mark, value] : {std::pair<const wchar_t*, const wchar_t*>{L"%1", L"5"}, {L"%2", L"5"},
                                      {L"%3", L"1"}, {L"%4", L"5"}})
        asked.replace(asked.find(mark), 2, value);
    return asked;
}
