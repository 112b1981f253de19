// tests/render/FamilyOrdinanceSummaryTest.cpp
// The family ordinance summary in the started program on a family built for
// it: a man married twice (the spouse choice answered in the real dialog),
// his children indented, six generations of ancestors with a family that
// has no husband, a name holding a line feed; 1, 2, 4 and 6 generations;
// birth places only on pages over 9 inches wide; the temp files gone after
// a run and after Cancel; and the summary printed, previewed and written
// as RTF through the Reports sheet's own buttons (artefact report-fos.png).
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "db/model/Place.h"
#include "edit/SelectSpouseDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/calendarforms.h"
#include "lang/ids/familyview.h"
#include "lang/ids/fgr.h"
#include "lang/ids/lists.h"
#include "render/FamilyOrdinanceSummaryReport.h"
#include "render/ReportFonts.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/ui/DialogAnswer.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"
#include "ui/Progress.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>

using collecttest::Day;
using collecttest::EntryFamily;
using namespace rendertest;

namespace {

// The summary with every column text logged with its rectangle's left.
class CRecordingFos : public CRecording<CFamilyOrdinanceSummaryReport> {
public:
    CRecordingFos(TextLog* log, int32_t rin) : CRecording<CFamilyOrdinanceSummaryReport>(log, rin) {}
    int OutputCell(CDC* pDC, const CString& text, const RECT& rect, int alignment) override
    {
        if (m_log)
            m_log->Add(rect.left, rect.top, text.GetString());
        return CFamilyOrdinanceSummaryReport::OutputCell(pDC, text, rect, alignment);
    }
};

std::wstring Text(UINT id) { return LoadStringText(id); }

const DrawnText* Find(const TextLog& log, const std::wstring& text)
{
    for (const Page& p : log.pages)
        for (const DrawnText& t : p)
            if (t.text == text)
                return &t;
    return nullptr;
}

bool Has(const TextLog& log, const std::wstring& part)
{
    return std::any_of(log.pages.begin(), log.pages.end(), [&](const Page& p) { return PageHas(p, part); });
}

// The spouse choice of the chosen man: his second marriage, as a user picks it.
void AnswerSpouseChoice(bool* shown, bool cancelProgress = false)
{
    uitest::AnswerDialog([](HWND h) { return dynamic_cast<CSelectSpouseDlg*>(CWnd::FromHandlePermanent(h)) != nullptr; },
                         [shown, cancelProgress](HWND h) {
                             *shown = true;
                             if (cancelProgress) {
                                 // Cancel in the progress dialog, then the choice.
                                 const std::wstring caption = Text(IDS_FOS_PROGRESS);
                                 if (HWND progress = ::FindWindowW(nullptr, caption.c_str()))
                                     ::SendMessageW(progress, WM_COMMAND, IDCANCEL, 0);
                             }
                             uitest::SelectListLine(h, 871, 1);
                             uitest::ClickButton(h, IDOK);
                         });
}

std::vector<std::wstring> TempFilesLike(const wchar_t* prefix)
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    return collecttest::CollectFamily::FilesLike(folder, prefix);
}

} // namespace

TEST(FamilyOrdinanceSummary, GenerationsSpouseChoiceWidthsTempFilesAndTheSheet)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    GetOptions().m_nShowORV = 1;
    const LONG paul = f.Person(L"Paul /Stone/", 'M');
    f.Edit(paul, [](CIndividual& i) {
        i.GetBirth().SetDate(Day(1950, 1, 2));
        i.GetBirth().SetPlace(CPlace(L"Bramwick, Dunley"));
        i.GetBaptism().SetDate(Day(1960, 5, 6));
    });
    const LONG anna = f.Person(L"Anna /First/", 'F'), berta = f.Person(L"Berta /Second/", 'F');
    const LONG carl = f.Person(L"Carl /Stone/", 'M'), dora = f.Person(L"Dora /Stone/", 'F'),
               emil = f.Person(L"Emil /Stone/", 'M');
    f.Couple(paul, anna, {carl});
    f.Couple(paul, berta, {dora, emil});
    // Ancestors: generation n + 1 are the parents of generation n.
    const LONG karl = f.Person(L"Karl /Stone/", 'M'), lena = f.Person(L"Lena /Otto/", 'F');
    f.Edit(lena, [](CIndividual& i) { i.SetNameParts(L"Lena\nMarie", L"Otto", L""); });
    f.Couple(karl, lena, {paul});
    const LONG georg = f.Person(L"Georg /Stone/", 'M'), hilde = f.Person(L"Hilde /Berg/", 'F');
    f.Couple(georg, hilde, {karl});
    const LONG solo = f.Person(L"Solveig /Widow/", 'F');   // a family without husband
    f.Couple(0, solo, {lena});
    const LONG ivo = f.Person(L"Ivo /Deep/", 'M'), jana = f.Person(L"Jana /Deep/", 'F');
    f.Couple(ivo, jana, {solo});
    LONG child = georg;
    const wchar_t* const kLine[4][2] = {{L"Otto /Stone/", L"Petra /Alt/"}, {L"Quirin /Stone/", L"Rosa /Alt/"},
                                         {L"Sepp /Stone/", L"Tilde /Alt/"}, {L"Uwe /Stone/", L"Vera /Alt/"}};
    for (const auto& couple : kLine) {
        const LONG father = f.Person(couple[0], 'M'), mother = f.Person(couple[1], 'F');
        f.Couple(father, mother, {child});
        child = father;
    }

    struct Case {
        int generations;
        std::vector<std::wstring> present, absent;
    };
    const Case cases[] = {
        {1, {Text(IDS_FOS_OWN_FAMILY), L"Berta Second", L"Dora Stone", L"Emil Stone"},
         {Text(IDS_FOS_PARENTS), L"Anna First", L"Carl Stone", L"Karl Stone"}},
        {2, {Text(IDS_FOS_PARENTS), L"Karl Stone", L"Lena Marie Otto"}, {L"Georg Stone", L"Solveig Widow"}},
        {4, {L"Georg Stone", L"Hilde Berg", L"Solveig Widow", L"Ivo Deep", L"Otto Stone"}, {L"Quirin Stone"}},
        {6, {L"Quirin Stone", L"Sepp Stone", Text(IDS_FOS_ORDINAL_2), Text(IDS_FOS_ORDINAL_3)}, {L"Uwe Stone"}},
    };
    for (const Case& c : cases) {
        WriteReportInt(L"FOSRpt", L"Generations", c.generations);
        TextLog log;
        bool asked = false;
        AnswerSpouseChoice(&asked);
        {
            CRecordingFos report(&log, paul);
            ASSERT_GE(DrawPages(report, log), 1) << c.generations;
        }
        EXPECT_TRUE(asked) << "the spouse choice for a man married twice";
        for (const std::wstring& t : c.present)
            EXPECT_TRUE(Has(log, t)) << c.generations << ": " << U8(t) << "\n" << U8(Joined(log.pages[0]));
        for (const std::wstring& t : c.absent)
            EXPECT_FALSE(Has(log, t)) << c.generations << ": " << U8(t);
        for (const Page& p : log.pages)
            for (const DrawnText& t : p)
                EXPECT_EQ(t.text.find_first_of(L"\r\n\x01"), std::wstring::npos) << U8(t.text);
        EXPECT_TRUE(TempFilesLike(L"fsc").empty() && TempFilesLike(L"fso").empty()) << "temp files deleted";
        if (c.generations != 1)
            continue;
        // Children and their heading indented 350, the marriage 700; page
        // text with the page count; no birth place on a page 7.7 inches wide.
        const DrawnText* man = Find(log, L"Paul Stone");
        const DrawnText* kid = Find(log, L"Dora Stone");
        const DrawnText* heading = Find(log, Text(IDS_FAM_LABEL_CHILDREN));
        ASSERT_TRUE(man && kid && heading);
        EXPECT_EQ(kid->x, man->x + 350);
        EXPECT_EQ(heading->x, man->x + 350);
        bool marriage = false;
        for (const DrawnText& t : log.pages[0])
            if (t.text.rfind(Text(IDS_FGR_MARRIED), 0) == 0)
                marriage = t.x == man->x + 700;
        EXPECT_TRUE(marriage) << "the marriage text indented 700";
        EXPECT_FALSE(Has(log, L"Bramwick"));
        EXPECT_TRUE(Has(log, reportfonts::Inserts(IDS_LIST_PAGE_OF, {L"1", L"1"}).GetString()));
        TextLog wide;
        AnswerSpouseChoice(&asked);
        {
            CRecordingFos report(&wide, paul);
            ASSERT_GE(DrawPages(report, wide, {}, PrinterWithPaper(DMPAPER_LETTER, DMORIENT_LANDSCAPE)), 1);
        }
        EXPECT_TRUE(Has(wide, L"Bramwick, Dunley")) << "the birth place on a page 10.2 inches wide";
    }

    // Cancel in the progress dialog: nothing printed, nothing left behind.
    {
        WriteReportInt(L"FOSRpt", L"Generations", 6);
        TextLog log;
        bool asked = false;
        AnswerSpouseChoice(&asked, true);
        CRecordingFos report(&log, paul);
        EXPECT_EQ(DrawPages(report, log), 0);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(report.ContentPath().empty());
        EXPECT_TRUE(TempFilesLike(L"fsc").empty() && TempFilesLike(L"fso").empty()) << "temp files deleted";
    }

    // Printed, previewed and written as RTF through the sheet (list kind 14);
    // the lists need 7.5 inches across, more than A4 leaves inside the
    // default margins, so the user narrows them.
    WriteReportInt(L"FOSRpt", L"Generations", 4);
    WriteReportInt(L"LstRpt", L"PageLM", 300);
    WriteReportInt(L"LstRpt", L"PageRM", 300);
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CView* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->SendMessage(kMsgShowFamily, 0, (LPARAM)paul);
    uitest::Pump(50);
    const auto kind = [](HWND page) { ::SendMessageW(::GetDlgItem(page, IDC_LST_KIND14), BM_CLICK, 0, 0); };
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    bool asked = false;
    AnswerSpouseChoice(&asked);
    ASSERT_TRUE(RunFromSheet(view, frame, 9, SheetButton::kPrint, kind))
        << (f.boxes.Boxes().empty() ? "" : U8(f.boxes.Boxes().back().text));
    EXPECT_TRUE(asked);
    const int pages = GetSavedPageCount();
    EXPECT_GE(pages, 1);
    asked = false;
    AnswerSpouseChoice(&asked);
    EXPECT_TRUE(RunFromSheet(view, frame, 9, SheetButton::kPreview, kind, L"", L"preview-fos.png"));
    const std::wstring rtf = CheckFolder() + L"\\fos.rtf";
    AnswerSpouseChoice(&asked);
    EXPECT_TRUE(RunFromSheet(view, frame, 9, SheetButton::kRtf, kind, rtf));
    SetRtfOpenHook(oldHook);
    EXPECT_NE(GetFileAttributesW(rtf.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(TempFilesLike(L"fsc").empty() && TempFilesLike(L"fso").empty());

    ExpectedTexts expect;
    expect.key = L"fos";
    expect.job = Text(IDS_FOS_PROGRESS);
    expect.artefact = L"report-fos";
    expect.pages = pages;
    expect.pdfTexts = {L"Paul Stone", L"Berta Second", L"Solveig Widow", L"Georg Stone"};
    expect.rtfTexts = expect.pdfTexts;
    WriteExpectedTexts(expect);
}
