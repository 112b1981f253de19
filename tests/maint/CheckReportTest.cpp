// tests/maint/CheckReportTest.cpp
// The report of a run on real windows: the formatting of its lines, the
// report file (byte-order mark, header texts, headings with their count
// lines, findings with the repaired mark, the summary), the progress
// window with Cancel and its question, a full disk, the message of a run
// without findings, and the screenshots of the window and the report.
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "maint/CheckMessages.h"
#include "maint/CheckRepairLaunch.h"
#include "maint/CheckReport.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/maint/CheckTestKit.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "ui/TextViewerDlg.h"

#include <gtest/gtest.h>

namespace {

std::wstring ReportText(const std::wstring& path, bool* bom)
{
    // Read as raw bytes, so the byte-order mark and the \r\n line ends stay visible to the tests.
    const std::string bytes = testpaths::ReadFileBytes(path);
    *bom = bytes.size() >= 2 && (uint8_t)bytes[0] == 0xFF && (uint8_t)bytes[1] == 0xFE;
    // Skips the mark, which is one wchar_t of two bytes on Windows: a file of 10 bytes gives 4
    // characters. The file must hold at least the mark.
    return std::wstring((const wchar_t*)bytes.data() + 1, bytes.size() / 2 - 1);
}

bool BoxWith(const uitest::MessageBoxCapture& boxes, UINT id)
{
    // Compares the whole text, so it fits messages without inserted values.
    for (const auto& b : boxes.Boxes())
        if (b.text == LoadStringText(id)) return true;
    return false;
}

// The engine the K5_ functions use while it lives.
struct OwnEngine {
    CFamilyFile engine;
    CFamilyFile* previous;
    OwnEngine() : previous(K5_SetEngine(&engine)) {}
    // No file is closed here, as the tests below do not open one through K5_OpenFile.
    ~OwnEngine() { K5_SetEngine(previous); }
};

} // namespace

TEST(CheckMessages, NumberedPrintfAndStringArgumentsAndTheRepairedMark)
{
    uitest::UseEnglishLibrary();
    // The rows cover numbered places, printf places filled in order, and numbered places with a
    // format between exclamation marks. In %2!5ld! the 3 is padded to five characters, which gives
    // four more spaces after the one in the pattern. An Id argument is replaced by the text of
    // that id.
    const struct {
        const wchar_t* pattern;
        std::vector<CheckArg> args;
        const wchar_t* expected;
    } rows[] = {
        {L"%1 %2: the %3 link %4 is not valid.%5",
         {CheckArg::Id(IDS_CR_INDIVIDUAL), CheckArg::Num(7), CheckArg::Id(IDS_CR_CONTACT), CheckArg::Num(-3),
          CheckArg::Id(IDS_CR_REPAIR_NOTE)},
         L"Individual 7: the address link -3 is not valid. The link was removed."},
        {L"The header counts %ld texts, the file holds %ld.", {CheckArg::Num(5), CheckArg::Num(4)},
         L"The header counts 5 texts, the file holds 4."},
        {L"%s cannot be written", {CheckArg::Text(L"C:\\Οικογένεια.kyv")}, L"C:\\Οικογένεια.kyv cannot be written"},
        {L"%1!lu! records, %2!5ld!", {CheckArg::Num(12), CheckArg::Num(3)}, L"12 records,     3"},
        {L"100%% done, %2 before %1", {CheckArg::Text(L"a"), CheckArg::Text(L"b")}, L"100% done, b before a"},
        {L"Sex %c", {CheckArg::Num('X')}, L"Sex X"},
    };
    for (const auto& r : rows) EXPECT_EQ(FormatMessageText(r.pattern, r.args), r.expected) << r.expected;

    CheckMessage sex;
    sex.id = IDS_CR_SEX;
    // An argument can be an id with its own text: the id's sentence is loaded first and the M is
    // put into it, which gives "It was set to 'M'."
    CheckArg letter = CheckArg::Id(IDS_CR_SEX_REPAIR);
    letter.text = L"M";
    sex.args = {CheckArg::Num(3), CheckArg::Text(L"X"), letter};
    sex.repaired = true;
    EXPECT_EQ(FormatCheckMessage(sex), L"Individual 3 has the sex 'X'. It was set to 'M'. (repaired)");
    // The flag only adds the mark at the end; the sentence about the new value comes from the
    // argument and stays.
    sex.repaired = false;
    EXPECT_EQ(FormatCheckMessage(sex), L"Individual 3 has the sex 'X'. It was set to 'M'.");
}

TEST(CheckReport, ARepairWritesItsReportAndOpensIt)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    uitest::MessageBoxCapture boxes(IDOK);
    testpaths::ScratchDir dir;
    // The name mixes Greek, Cyrillic and Chinese letters, which no single-byte code page holds
    // together, so it reaches the report intact only as Unicode.
    const crkit::Family f = crkit::BuildFamily(dir, L"Οικογένεια Иванов 李.kyv");
    std::string damaged = crkit::WithBadSex(f);
    // Clearing this byte leaves the event type without its short form, a second finding beside the
    // bad sex.
    damaged[(size_t)f.Offset(kTypeEventType, f.n.at("etype")) + 85] = 0;
    ASSERT_TRUE(testpaths::WriteFileBytes(f.path, damaged));
    InstallCheckRepair();
    OwnEngine k5;
    const std::wstring report = dir.File(L"checkfix.rpt");
    EXPECT_EQ(K5_CheckAndRepair(L"", f.path.c_str(), report.c_str(), 1), 1);

    bool bom = false;
    const std::wstring text = ReportText(report, &bom);
    EXPECT_TRUE(bom);
    // Position 0 means that the text starts with the title, directly after the mark.
    EXPECT_EQ(text.find(L"Check and Repair report\r\nDate: "), 0u);
    EXPECT_NE(text.find(L"Family file: " + f.path + L"\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"\r\nChecking the file format\r\n"), std::wstring::npos);
    // The line breaks on both sides pin the count to the line right after its heading.
    EXPECT_NE(text.find(L"\r\nChecking the individuals\r\n7 records.\r\n"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"\r\nChecking the addresses\r\n1 record.\r\n"), std::wstring::npos) << text;
    // The leading line break keeps counts such as 11 or 21 records from matching.
    EXPECT_EQ(text.find(L"\r\n1 records."), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"Individual 1 has the sex 'X'. It was set to 'M'. (repaired)\r\n"), std::wstring::npos)
        << text;
    EXPECT_NE(text.find(L"Event type Αποφοίτηση has no short form. (repaired)\r\n"), std::wstring::npos) << text;
    // One finding for the sex and one for the event type.
    EXPECT_NE(text.find(L"2 findings.\r\n"), std::wstring::npos) << text;
    EXPECT_FALSE(BoxWith(boxes, IDS_CR_NO_FINDINGS));
    // The report is open in the text viewer.
    CTextViewerDlg* viewer = GetTextViewer(0);
    // Asserted, because the viewer's window handle is used below.
    ASSERT_NE(viewer, nullptr);
    // The findings at the report's end are what the screenshot shows.
    // Scrolled down line by line, so the lines keep their left edge in view.
    ::EnumChildWindows(viewer->m_hWnd, [](HWND child, LPARAM) {
        wchar_t cls[64] = {};
        ::GetClassNameW(child, cls, 64);
        // Rich edit classes are spelled both ways, as in RichEdit20W and RICHEDIT50W, and wcsstr
        // is case-sensitive. Scrolling by the full line count is more than needed, and the control
        // stops at its end.
        if (wcsstr(cls, L"RichEdit") || wcsstr(cls, L"RICHEDIT"))
            ::SendMessageW(child, EM_LINESCROLL, 0, ::SendMessageW(child, EM_GETLINECOUNT, 0, 0));
        return TRUE;
    }, 0);
    // Taken before the viewers are closed, since the window is gone afterwards.
    windowshot::Screenshot(viewer->m_hWnd, L"check-repair-report.png");
    CloseAllTextViewers();
    // A new check without findings shows that the lines marked as repaired were really written to
    // the file.
    EXPECT_TRUE(crkit::RunCheck(f.path, 0).capture.FindingIds().empty());
}

TEST(CheckReport, OneFindingIsCountedInTheSingular)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    uitest::MessageBoxCapture boxes(IDOK);
    testpaths::ScratchDir dir;
    const crkit::Family f = crkit::BuildFamily(dir);
    ASSERT_TRUE(testpaths::WriteFileBytes(f.path, crkit::WithBadSex(f)));
    InstallCheckRepair();
    OwnEngine k5;
    const std::wstring report = dir.File(L"checkfix.rpt");
    EXPECT_EQ(K5_CheckAndRepair(L"", f.path.c_str(), report.c_str(), 0), 1);
    CloseAllTextViewers();
    bool bom = false;
    const std::wstring text = ReportText(report, &bom);
    // Matched as a whole line, so neither "1 findings." nor a larger number ending in 1 would
    // pass.
    EXPECT_NE(text.find(L"\r\n1 finding.\r\n"), std::wstring::npos) << text;
}

TEST(CheckReport, ACleanRunEndsWithItsMessageAndAShortReport)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    uitest::MessageBoxCapture boxes(IDOK);
    testpaths::ScratchDir dir;
    const crkit::Family f = crkit::BuildFamily(dir);
    InstallCheckRepair();
    OwnEngine k5;
    const std::wstring report = dir.File(L"checkfix.rpt");
    EXPECT_EQ(K5_CheckAndRepair(L"", f.path.c_str(), report.c_str(), 0), 1);
    bool bom = false;
    const std::wstring text = ReportText(report, &bom);
    // Zero takes the plural, and the summary line is written even when there is nothing to list.
    EXPECT_NE(text.find(L"\r\n0 findings.\r\n"), std::wstring::npos) << text;
    EXPECT_EQ(text.find(L"(repaired)"), std::wstring::npos);
    EXPECT_TRUE(BoxWith(boxes, IDS_CR_NO_FINDINGS));
    // With no findings the message box replaces the viewer, although the report file exists.
    EXPECT_EQ(GetTextViewer(0), nullptr) << "nothing to read";
    EXPECT_TRUE(testpaths::ReadFileBytes(f.path) == f.bytes);
}

TEST(CheckReport, CancelAsksAndStopsOnlyOnYes)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    // No engine and no run are involved: the test calls Progress itself, as a run would between
    // its steps.
    CCheckReport report(0);
    ASSERT_TRUE(report.Open(L"C:\\family.kyv", dir.File(L"r.rpt")));
    ASSERT_EQ(report.ShowWindow(L"C:\\family.kyv"), 1);
    CCheckReport::SetCancelCountdown(50);
    // Sends what a click on Cancel sends, and returns when the window has handled it.
    auto press = [&] {
        ::SendMessageW(report.Window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       (LPARAM)::GetDlgItem(report.Window(), IDCANCEL));
    };
    {
        uitest::MessageBoxCapture boxes(IDNO);
        press();
        // 120 calls are more than twice the countdown of 50, so a question that came back after No
        // would show as a second box.
        for (int i = 0; i < 120; ++i) ASSERT_EQ(report.Progress(IDS_CR_HEAD_NOTES, i, 200, 28), 1) << i;
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_CR_CANCEL_QUESTION));
        // The mask ignores other flags, such as an icon.
        EXPECT_EQ(boxes.Boxes()[0].type & MB_YESNO, (UINT)MB_YESNO);
    }
    {
        uitest::MessageBoxCapture boxes(IDYES);
        press();
        // Stays -1 if no call returns 0. The loop ends after 60 calls at the latest, so a Cancel
        // without effect fails the test instead of hanging it.
        int stoppedAt = -1;
        for (int i = 0; i < 60 && stoppedAt < 0; ++i)
            if (!report.Progress(IDS_CR_HEAD_NOTES, i, 200, 28)) stoppedAt = i;
        EXPECT_GE(stoppedAt, 0) << "a confirmed Cancel stops within 51 calls";
    }
    report.Close(false);
}

TEST(CheckReport, AFullDiskStopsTheRunWithOneMessage)
{
    uitest::UseEnglishLibrary();
    uitest::MessageBoxCapture boxes(IDOK);
    testpaths::ScratchDir dir;
    CCheckReport report(1);
    ASSERT_TRUE(report.Open(L"C:\\family.kyv", dir.File(L"r.rpt")));
    // Set after Open, so the lines written there do not use it up. The full disk is played by this
    // number alone.
    report.m_freeSpace = 300;
    CheckMessage line;
    line.id = IDS_CR_SRC_NO_TITLE;
    line.args = {CheckArg::Num(4)};
    // Counts the accepted lines. The limit of 100 in the loop ends the test if the report never
    // runs full.
    int written = 0;
    while (report.WriteLine(line, written + 1) && written < 100) ++written;
    EXPECT_GT(written, 0);
    // A range and not an exact count, because the number of lines that fit depends on the length
    // of the message text.
    EXPECT_LT(written, 10);
    EXPECT_EQ(report.WriteLine(line, 99), 0) << "no line after the disk is full";
    // Two calls have failed by now, the last one in the loop and the one above, yet the message
    // came once.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_CR_DISK_FULL));
    report.Close(false);
}

// The progress window in the middle of a repair of a damaged family.
TEST(CheckReport, ProgressWindowScreenshot)
{
    uitest::UseEnglishLibrary();
    DateLibraryScope dates;
    uitest::MessageBoxCapture boxes(IDOK);
    testpaths::ScratchDir dir;
    const crkit::Family f = crkit::BuildFamily(dir, L"Οικογένεια Иванов 李.kyv");
    ASSERT_TRUE(testpaths::WriteFileBytes(f.path, crkit::WithBadSex(f)));

    // The report's sink, photographed when the marriages' heading comes up.
    struct Photographer : CCheckReport {
        using CCheckReport::CCheckReport;
        bool taken = false;
        int Progress(unsigned heading, int64_t step, int64_t total, int overall) override
        {
            // The base class goes first, so the picture shows the state of this step and not of
            // the one before.
            const int r = CCheckReport::Progress(heading, step, total, overall);
            // Set from the result of the screenshot: after a success no second picture is taken,
            // while a failure leaves it false for the check at the end.
            if (heading == IDS_CR_HEAD_MARRIAGES && step == 2 && !taken)
                taken = windowshot::Screenshot(Window(), L"check-repair-progress.png");
            return r;
        }
    } report(1);
    ASSERT_TRUE(report.Open(f.path, dir.File(L"checkfix.rpt")));
    // The window has to exist before the run starts, as both the picture and the count of findings
    // are taken from it.
    ASSERT_EQ(report.ShowWindow(f.path), 1);
    CFamilyFile engine;
    ASSERT_EQ(engine.OpenForCheck(f.path, 0), 1);
    // The run gets the same mode as its report, 1 for a repair, and hands its progress to the
    // derived object.
    CCheckRepair run(engine, f.path, 1, report);
    EXPECT_EQ(run.Run(), 1);
    engine.Close();
    EXPECT_TRUE(report.taken);
    wchar_t findings[16];
    ::GetDlgItemTextW(report.Window(), IDC_CRW_FINDINGS, findings, 16);
    // The bad sex is the only damage, so the window counts one finding. It is read before Close.
    EXPECT_STREQ(findings, L"1");
    report.Close(false);
}
