// tests/render/RenderSupport.h
// Runs a report as the views' print loop runs it, page by page on the
// default printer's device context (the session's PDF printer), with every
// text the report draws recorded by page, so that tests can read what a
// page says without a PDF. Also prints, previews and writes as RTF through
// the started program's view, as a user does.
#ifndef KYV_TESTS_RENDER_RENDERSUPPORT_H
#define KYV_TESTS_RENDER_RENDERSUPPORT_H

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "reports/framework/Report.h"

namespace collecttest {
class CollectFamily;
}

namespace rendertest {

struct DrawnText {
    int x = 0, y = 0;
    std::wstring text;
    int cx = 0;   // its width in the font it was drawn in (0: not measured)
};
using Page = std::vector<DrawnText>;

// Collects texts as the report draws them (shared by a report and its test).
struct TextLog {
    int page = 0;
    std::vector<Page> pages;   // index: page number - 1
    int collections = 0;       // how often the report collected
    void Add(int x, int y, const wchar_t* text, int cx = 0);
    void Begin(int pageNumber);
};

// The run parameters the reports a test makes next are made for, as the
// Reports sheet's factory hands them to a new report (start individual,
// ranges, modes).
ReportRunParams& NextRun();

// A report class whose drawn texts go to a log as well; made for NextRun().
template <class Base>
class CRecording : public Base {
public:
    template <class... A>
    explicit CRecording(TextLog* log, A&&... args) : Base(args...), m_log(log)
    {
        if constexpr (std::is_base_of_v<CReport, Base>)
            this->SetRun(NextRun());
    }
    int OutputText(CDC* pDC, int x, int y, const CString& text) override
    {
        if (m_log)
            m_log->Add(x, y, text.GetString(), CReport::GetStringExtent(pDC, text).cx);
        return Base::OutputText(pDC, x, y, text);
    }
    // Each page drawn is logged under its number; a page drawn again
    // replaces what the log held of it.
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (m_log && pInfo)
            m_log->Begin((int)pInfo->m_nCurPage);
        Base::RenderPage(pDC, pInfo);
        if (m_log)
            m_log->page = 0;
    }
    // The RTF file's path in place of the save dialog.
    int ShowSaveRtfDialog(CString& path) override
    {
        path = m_rtfPath.c_str();
        return m_rtfPath.empty() ? 0 : 1;
    }
    // Each collection counted in the log.
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override
    {
        if (m_log)
            ++m_log->collections;
        return Base::CollectData(pInfo, width, height, pPrinterDC, reserved);
    }
    TextLog* m_log;
    std::wstring m_rtfPath;
};

// A book whose entry texts are kept as they are drawn (the index and the
// body texts come through the span hook).
template <class Base>
class CBookTexts : public CRecording<Base> {
public:
    explicit CBookTexts(TextLog* log) : CRecording<Base>(log) {}
    void OnTextSpan(int, int, int, int, const std::wstring& text, int, int) override { texts.insert(text); }
    std::set<std::wstring> texts;
};

bool HasPrinter();
// The code of a paper the default printer offers by its name (0: none).
short PaperNamed(const wchar_t* name);
// A context of the default printer with a paper size and orientation (DMPAPER_*, DMORIENT_*).
HDC PrinterWithPaper(short paper, short orientation);

// The report as the Reports sheet hands it on: with the progress dialog's
// host unless the test gave it one (a report is never run without a host).
CReport& WithSheetHost(CReport& report);
CPrintObject* WithSheetHost(CPrintObject* object);

// Prepares (collects) the report, then draws the pages in the order given
// (empty: 1 to the last) on the default printer's context; the page count,
// 0 when preparation refused. The report is ended and left to the caller.
// With a printer context, on that context (a paper size of its own).
int DrawPages(CReport& report, TextLog& log, std::vector<int> order = {}, HDC on = nullptr);

// A single line of five forefathers, Kai /Linie/ and his father's fathers,
// set up to print as an unboxed ancestry wall chart; Kai's record number.
LONG FiveForefathersWallChart(collecttest::CollectFamily& f);
// The wall chart's question for that line printed one generation a sheet:
// five sheets across, one down, five mostly empty.
std::wstring FiveMostlyEmptySheetsQuestion();


// All texts of a page joined with line breaks (for messages and searches).
std::wstring Joined(const Page& page);
// How often a text occurs as a whole drawn text over all pages.
int CountExact(const TextLog& log, const std::wstring& text);
// Whether some drawn text of the page contains the part.
bool PageHas(const Page& page, const std::wstring& part);
// How many drawn texts over all pages contain the part.
int CountContaining(const TextLog& log, const std::wstring& part);

// The started program's main frame and the view of its active document
// window (null when there is none).
struct ProgramView {
    CMDIFrameWnd* frame = nullptr;
    CView* view = nullptr;
};
ProgramView ActiveProgramView();
// The started program's family view showing and selecting the person, as
// a user leaves it before opening the Reports sheet; view is null when the
// view cannot show him.
ProgramView FamilyViewOn(LONG person);

// Records the RTF files the reports open in their program, in place of the
// shell's open, while the object lives.
class RtfOpens {
public:
    RtfOpens();
    ~RtfOpens();
    RtfOpens(const RtfOpens&) = delete;
    RtfOpens& operator=(const RtfOpens&) = delete;
    size_t Count() const;
};

// What render_check.py reads back after the run, written as
// build/render-check/<key>.txt: the print job's title, the texts the PDF
// and the RTF file must hold, and the artefact name of their first pages;
// the RTF file is build/render-check/<key>.rtf.
struct ExpectedTexts {
    std::wstring key, job, artefact;
    int older = 0;   // the job is the n-th newest of its title (0: the newest)
    int pages = 0;   // the page count both PDFs must have (0: not checked)
    int tileColumns = 0, tileRows = 0;   // a wall chart: the artefact joins all pages
    std::vector<int> tileSheets;         // the sheets printed, 1-based, when not all were
    std::vector<std::wstring> pdfTexts, rtfTexts;
    // Texts (names) drawn in full exactly once over all pages of the PDF and
    // the RTF file: an occurrence followed, after its parenthesis of years,
    // by one of the repeat markers is a cross reference and not counted.
    std::vector<std::wstring> onceTexts, repeatMarkers;
};
void WriteExpectedTexts(const ExpectedTexts& expect);
// Further lines of a report's expectations ("row: ...", "apart: ..."),
// after WriteExpectedTexts.
void AppendExpected(const std::wstring& key, const std::wstring& lines);
std::wstring CheckFolder();

// The application's printer set to a paper the PDF printer offers by its
// name, as a user picks it in the print set-up, while the object lives;
// Ok() is false when the printer has no paper of that name.
class AppPaper {
public:
    explicit AppPaper(const wchar_t* name);
    ~AppPaper();
    AppPaper(const AppPaper&) = delete;
    AppPaper& operator=(const AppPaper&) = delete;
    bool Ok() const { return m_ok; }

private:
    short m_before = 0;
    bool m_ok = false;
};

// A report run through the started program's active view as a user runs
// it: printed on the PDF printer (the print dialog's OK pressed), previewed
// (screenshot artefact) and written as RTF. The object is handed to the
// view, which owns it from then on. state: the report state of the run
// (1 as from the Reports dialog; 0 for objects that would bring the
// dialog back when the run ends).
void PrintThroughView(CView* view, CFrameWnd* frame, CPrintObject* report, ReportState state = ReportState::DialogPrint);
void PreviewThroughView(CView* view, CFrameWnd* frame, CPrintObject* report, const wchar_t* screenshot);
// Previewed, then the preview's own Print button pressed and OK in the
// print dialog: the print that follows the preview, as a user starts it.
void PreviewThenPrintThroughView(CView* view, CFrameWnd* frame, CPrintObject* report);
void WriteRtfThroughView(CView* view, CFrameWnd* frame, CPrintObject* report, ReportState state = ReportState::DialogPrint);

// The Reports sheet's buttons as a user presses them: the Reports command
// opens the sheet on the person selected in the view, the page of `tab`
// (1-10) is shown, `choose` sets its choices, and then:
//  kPrint   - Print, and OK in the print dialog (to the PDF printer);
//  kPreview - Preview; the preview is kept as `screenshot` (when given)
//             and closed;
//  kRtf     - the print-to-file box and Print, and `rtfPath` typed into the
//             save dialog (an older file of that name is removed first).
// The report object is the one the sheet's dispatch makes; a sheet the run
// brings back afterwards is not opened. False when the sheet did not show
// or the run did not start.
enum class SheetButton { kPrint, kPreview, kRtf };
bool RunFromSheet(CView* view, CFrameWnd* frame, int tab, SheetButton button, const std::function<void(HWND page)>& choose,
                  const std::wstring& rtfPath = L"", const wchar_t* screenshot = nullptr);

// UTF-8 of a text, for messages.
std::string U8(const std::wstring& text);

// The document's selection: these individuals marked, as the person list
// leaves it.
void SelectIndividuals(const std::vector<LONG>& rins);

} // namespace rendertest

#endif
