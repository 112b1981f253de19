// tests/exchange/GedcomExportDlgTest.cpp
// The export dialog on real windows: what each destination does to the
// option boxes, the hidden ordinance choices, the character-set and
// submitter questions, a whole-file export that leaves the user's selection
// alone, the small information dialogs with their texts, a temple
// submission through the dialog, and the screenshots of the dialog, the
// submission options and the submission log.
#include "exchange/GedcomExportDlg.h"

#include "search/SearchFilter.h"
#include "tests/exchange/ExportTestKit.h"
#include "tests/exchange/TempleFamily.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "base/Paths.h"
#include "ui/SelectionDialogs.h"
#include "ui/TextViewerDlg.h"
#include "ui/Options.h"

#include <gtest/gtest.h>

namespace {

bool Checked(HWND h, int id) { return ::IsDlgButtonChecked(h, id) == BST_CHECKED; }
bool Enabled(HWND h, int id) { return ::IsWindowEnabled(::GetDlgItem(h, id)) != FALSE; }
bool Visible(HWND h, int id) { return (::GetWindowLongW(::GetDlgItem(h, id), GWL_STYLE) & WS_VISIBLE) != 0; }
void Click(HWND h, int id) { ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(h, id)); }

std::wstring Text(HWND h, int id)
{
    wchar_t text[2048] = {};
    ::GetDlgItemTextW(h, id, text, 2048);
    return text;
}

// The newest dialog of this thread once one is up.
HWND Newest()
{
    for (int i = 0; i < 100; ++i) {
        const std::vector<HWND> d = uitest::ThreadDialogs();
        if (!d.empty()) return d.front();
        uitest::Pump(20);
    }
    return nullptr;
}

using windowshot::Screenshot;

// Runs the dialog with `step` acting on its window; a dialog still open
// afterwards is cancelled.
INT_PTR RunDialog(CDialog& dlg, std::function<void(HWND)> step)
{
    uitest::RunSoon([&dlg, step] {
        step(dlg.m_hWnd);
        if (::IsWindow(dlg.m_hWnd) && ::IsWindowVisible(dlg.m_hWnd)) ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    return dlg.DoModal();
}

// The services the tests install: an output path, no program opened, no
// viewer, the run without a progress window.
class Services {
public:
    explicit Services(const std::wstring& output) : m_saved(GetExportDialogServices())
    {
        ExportDialogServices& s = GetExportDialogServices();
        s.chooseOutput = [this, output](CWnd*, int, std::wstring& path) {
            ++choices;
            path = output;
            return true;
        };
        s.openFile = [this](const std::wstring& p) { opened = p; };
        s.viewText = [this](const std::wstring& p) { viewed = p; };
        s.setShowOrdinances = [this](int on) {
            showOrdinanceCalls.push_back(on);
            return 0;
        };
        s.host = [this]() -> IGedcomExportHost* { return &host; };
    }
    ~Services() { GetExportDialogServices() = m_saved; }
    int choices = 0;
    std::wstring opened, viewed;
    std::vector<int> showOrdinanceCalls;
    exportkit::RecordingHost host;

private:
    ExportDialogServices m_saved;
};

const int kBoxes[kBoxCount] = {IDC_EXPORT_NOTES,      IDC_EXPORT_SUBMITTER, IDC_EXPORT_SOURCES,    IDC_EXPORT_CONFIDENTIAL,
                               IDC_EXPORT_MULTIMEDIA, IDC_EXPORT_ADDRESS,   IDC_EXPORT_ORDINANCES, IDC_EXPORT_LIVING};

// The boxes as "checked/enabled" letters in kBoxes order: C checked and
// enabled, c checked and disabled, U unchecked and enabled, u unchecked and
// disabled.
std::string States(HWND h)
{
    std::string s;
    for (int id : kBoxes) s += Checked(h, id) ? (Enabled(h, id) ? 'C' : 'c') : (Enabled(h, id) ? 'U' : 'u');
    return s;
}

} // namespace

TEST(GedcomExportDlg, DestinationsSetTheBoxesOnTheRealControls)
{
    uitest::UseEnglishLibrary();
    TempleFamily f;
    // Boxes: notes, submitter, sources, confidential, multimedia, address,
    // ordinances, living; the dialog starts with all checked.
    const struct {
        int position;
        const char* states;
        bool charsetList, namesOfLivingEnabled;
        const char* why;
    } cases[] = {
        {0, "CCCCCCCC", false, false, "general: everything open"},
        {2, "CCCCuCCC", false, false, "version 3 has no multimedia"},
        {3, "CCCCuCCC", false, false, "GEDCOM 4.0 has no multimedia"},
        {4, "CcCCuCcU", false, true, "archive: ordinances and submitter locked on, living off"},
        {5, "UcUUuUcC", false, false, "temple: ordinances, living and submitter on"},
        {7, "CuuCuuCC", false, false, "handheld: no sources, media, address or submitter"},
        {8, "CCUCCCCC", true, false, "other programs: kept boxes back, sources as position 7 left it"},
    };
    CGedcomExportDlg dlg(nullptr, &f.selection, L"Temple list", f.path);
    RunDialog(dlg, [&](HWND h) {
        for (const auto& c : cases) {
            Click(h, IDC_EXPORT_POSITION_FIRST + c.position);
            EXPECT_EQ(States(h), c.states) << c.why;
            EXPECT_EQ(Enabled(h, IDC_EXPORT_CHARSET), c.charsetList) << c.why;
            EXPECT_EQ(Enabled(h, IDC_EXPORT_NAMES_OF_LIVING), c.namesOfLivingEnabled) << c.why;
        }
        // The temple positions switch to the selection; its count shows.
        Click(h, IDC_EXPORT_POSITION_FIRST + 5);
        EXPECT_TRUE(Checked(h, IDC_EXPORT_SELECTION));
        EXPECT_EQ(Text(h, IDC_EXPORT_COUNT), L"6");
        EXPECT_TRUE(Enabled(h, IDC_EXPORT_SELECT));
        EXPECT_TRUE(Enabled(h, IDC_EXPORT_GO));
        Click(h, IDC_EXPORT_WHOLE_FILE);
        ::CheckDlgButton(h, IDC_EXPORT_SELECTION, BST_UNCHECKED);
        EXPECT_EQ(Text(h, IDC_EXPORT_COUNT), L"Whole file");
        EXPECT_FALSE(Enabled(h, IDC_EXPORT_SELECT));
        EXPECT_NE(Text(h, IDC_EXPORT_SELECTION_NAME).find(L" - Temple list"), std::wstring::npos);
    });

    // An empty selection keeps Export disabled on the temple positions.
    CSearchFilter empty;
    CGedcomExportDlg none(nullptr, &empty, L"", f.path);
    RunDialog(none, [&](HWND h) {
        Click(h, IDC_EXPORT_POSITION_FIRST + 6);
        EXPECT_EQ(Text(h, IDC_EXPORT_COUNT), L"0");
        EXPECT_FALSE(Enabled(h, IDC_EXPORT_GO));
    });

    // Without ordinances in the preferences: no temple radios, no box.
    GetOptions().m_nShowORV = 0;
    CGedcomExportDlg hidden(nullptr, &f.selection, L"", f.path);
    RunDialog(hidden, [&](HWND h) {
        EXPECT_FALSE(Visible(h, IDC_EXPORT_POSITION_FIRST + 5));
        EXPECT_FALSE(Visible(h, IDC_EXPORT_POSITION_FIRST + 6));
        EXPECT_FALSE(Visible(h, IDC_EXPORT_ORDINANCES));
        EXPECT_FALSE(Checked(h, IDC_EXPORT_ORDINANCES));
        Click(h, IDC_EXPORT_POSITION_FIRST + 4);
        EXPECT_FALSE(Checked(h, IDC_EXPORT_ORDINANCES)) << "stays off";
    });
}

TEST(GedcomExportDlg, QuestionsBeforeAnExportAndAWholeFileExport)
{
    uitest::UseEnglishLibrary();
    TempleFamily f;
    Services services(f.dir.File(L"whole.ged"));
    // ANSEL and ANSI ask 5859 (No ends); UNICODE goes on. The submitter box
    // asks for the submitter's settings (5389; Cancel ends).
    const struct {
        int position, charset;
        bool submitter;
        int questions;
        const char* why;
    } cases[] = {
        {1, 0, false, 1, "ANSEL destination"},
        {8, 2, false, 1, "other programs in ANSEL"},
        {8, 3, false, 1, "other programs in ANSI"},
        {8, 1, true, 1, "UNICODE asks nothing; the submitter is incomplete"},
    };
    for (const auto& c : cases) {
        uitest::MessageBoxCapture boxes(c.submitter ? IDCANCEL : IDNO);
        CGedcomExportDlg dlg(nullptr, &f.selection, L"", f.path);
        RunDialog(dlg, [&](HWND h) {
            Click(h, IDC_EXPORT_POSITION_FIRST + c.position);
            ::SendDlgItemMessageW(h, IDC_EXPORT_CHARSET, CB_SETCURSEL, c.charset, 0);
            ::CheckDlgButton(h, IDC_EXPORT_SUBMITTER, c.submitter ? BST_CHECKED : BST_UNCHECKED);
            Click(h, IDC_EXPORT_GO);
        });
        ASSERT_EQ(boxes.Boxes().size(), (size_t)c.questions) << c.why;
        EXPECT_EQ(services.choices, 0) << c.why;
    }

    // The whole file: every individual is written; the user's selection of
    // six stays as it was.
    {
        uitest::MessageBoxCapture boxes(IDOK);
        CGedcomExportDlg dlg(nullptr, &f.selection, L"", f.path);
        EXPECT_EQ(RunDialog(dlg, [&](HWND h) {
                      ::CheckDlgButton(h, IDC_EXPORT_SUBMITTER, BST_UNCHECKED);
                      Click(h, IDC_EXPORT_GO);
                  }),
                  IDOK);
        EXPECT_EQ(dlg.m_nExported, 1);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    EXPECT_EQ(services.choices, 1);
    const std::vector<std::wstring> lines = exportkit::Utf8Lines(testpaths::ReadFileBytes(f.dir.File(L"whole.ged")));
    int individuals = 0;
    for (const std::wstring& l : lines) individuals += l.size() > 6 && l.compare(l.size() - 5, 5, L" INDI") == 0;
    EXPECT_EQ(individuals, 15);
    EXPECT_EQ(f.selection.GetCount(CSearchFilter::kResultSet), 6);
    EXPECT_EQ(f.selection.IsSelected(CSearchFilter::kResultSet, f.anders), 0);
}

TEST(GedcomExportDlg, InformationDialogsShowTheirTexts)
{
    uitest::UseEnglishLibrary();
    const struct { UINT dialog, text, control; } cases[] = {
        {IDD_TEMPLE_INFO_BEFORE, IDR_TEMPLE_INFO_BEFORE, IDC_TEMPLE_INFO_BEFORE},
        {IDD_TEMPLE_INFO_AFTER, IDR_TEMPLE_INFO_AFTER, IDC_TEMPLE_INFO_AFTER},
        {IDD_ARCHIVE_INFO_FIRST, IDR_ARCHIVE_INFO_FIRST, IDC_ARCHIVE_INFO_FIRST},
        {IDD_ARCHIVE_INFO_AFTER, IDR_ARCHIVE_INFO_AFTER, IDC_ARCHIVE_INFO_AFTER},
        {IDD_ARCHIVE_INFO_SECOND, IDR_ARCHIVE_INFO_SECOND, IDC_ARCHIVE_INFO_SECOND},
    };
    for (const auto& c : cases) {
        const std::wstring expected = (const wchar_t*)LoadTextFileResource(c.text);
        ASSERT_GT(expected.size(), 20u) << c.dialog;
        CExportInfoDlg dlg(c.dialog, c.text, c.control);
        RunDialog(dlg, [&](HWND h) { EXPECT_EQ(Text(h, (int)c.control), expected) << c.dialog; });
    }
    EXPECT_GT(LoadTextFileResource(IDR_ARCHIVE_NOTICE).GetLength(), 10);
}

// A submission through the dialog: 329, 363 (screenshot), the output, the
// run, 389, and the log in the text viewer (screenshot).
TEST(GedcomExportDlg, TempleSubmissionThroughTheDialogWithScreenshots)
{
    uitest::UseEnglishLibrary();
    TempleFamily f;
    Services services(f.dir.File(L"submission.ged"));
    // Positions 5 and 6 lock the submitter box on, so the submitter check
    // runs: the test profile has no submitter, and Cancel to 5389 ends
    // before any output is chosen.
    int asked = 0;
    GetExportDialogServices().editSubmitter = [&](CWnd*) { ++asked; };
    uitest::MessageBoxCapture boxes(IDCANCEL);
    CGedcomExportDlg dlg(nullptr, &f.selection, L"Lindqvist family", f.path);
    RunDialog(dlg, [&](HWND h) {
        Click(h, IDC_EXPORT_POSITION_FIRST + 6);
        Screenshot(h, L"gedcom-export-dialog.png");
        Click(h, IDC_EXPORT_GO);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the submitter question";
    EXPECT_EQ(asked, 0) << "Cancel: no Preferences";
    EXPECT_EQ(services.choices, 0);

    // The options dialog and the log, shown as the user sees them.
    CSubmissionOptionsDlg options;
    RunDialog(options, [&](HWND h) {
        EXPECT_FALSE(Checked(h, IDC_TEMPLE_ALL_ORDINANCES));
        EXPECT_TRUE(Checked(h, IDC_TEMPLE_WRITE_LOG));
        EXPECT_TRUE(Checked(h, IDC_TEMPLE_MARK_SUBMITTED));
        Screenshot(h, L"temple-submission-options.png");
    });
    CGedcomExporter exporter;
    exporter.m_options.destination = kDestTemple;
    exporter.m_options.ordinances = exporter.m_options.living = 1;
    exporter.m_options.writeLog = 1;
    ASSERT_EQ(exporter.OpenOutput(f.dir.File(L"viewed.ged"), f.path), 1);
    ASSERT_EQ(exporter.Run(nullptr, &f.selection), 1);
    ASSERT_FALSE(exporter.m_logPath.empty());
    CTextViewerDlg* viewer = OpenTextViewer(exporter.m_logPath.c_str());
    ASSERT_NE(viewer, nullptr);
    ::SetWindowPos(viewer->m_hWnd, nullptr, 0, 0, 820, 560, SWP_NOMOVE | SWP_NOZORDER);
    Screenshot(viewer->m_hWnd, L"temple-submission-log.png");
    ::SendMessageW(viewer->m_hWnd, WM_CLOSE, 0, 0);
    uitest::Pump(100);
}

namespace {

// Answers the modal dialogs that come up one after another with OK,
// recording their captions, until `count` were answered.
void AnswerDialogs(std::vector<std::wstring>& captions, size_t count, HWND last = nullptr, int tries = 300)
{
    uitest::RunSoon([&captions, count, last, tries] {
        const std::vector<HWND> d = uitest::ThreadDialogs();
        HWND h = d.empty() ? nullptr : d.front();
        if ((!h || h == last) && tries > 0) {
            Sleep(10);
            AnswerDialogs(captions, count, last, tries - 1);
            return;
        }
        if (!h) return;
        wchar_t caption[128] = {};
        ::GetWindowTextW(h, caption, 128);
        captions.push_back(caption);
        ::PostMessageW(h, WM_COMMAND, IDOK, 0);
        if (captions.size() < count) AnswerDialogs(captions, count, h, 300);
    });
}

LONG g_chosen = 0;
std::wstring g_lookup;

} // namespace

// The ordinance export from its command: 329, the picker (with ordinances
// shown while it is open), 363, the output, the run, 389 and the log; and
// Select in the dialog with the same picker.
TEST(GedcomExportDlg, OrdinanceExportAndSelectGoThroughThePicker)
{
    uitest::UseEnglishLibrary();
    TempleFamily f;
    Services services(f.dir.File(L"ordinances.ged"));
    GetExportDialogServices().submitter = [] {
        GedcomSubmitter s;
        s.texts[0] = L"Ingrid Lindqvist";
        s.texts[1] = L"Storgatan 5";
        s.texts[2] = L"111 22 Stockholm";
        return s;
    };
    const auto previous = CIndividualListDlg::SetRunner([](CIndividualListDlg& d) -> INT_PTR {
        g_lookup = (const wchar_t*)d.m_strText2;
        d.m_nChosenRIN = g_chosen;
        return IDOK;
    });
    g_chosen = f.daniel;
    std::vector<std::wstring> captions;
    AnswerDialogs(captions, 3);
    EXPECT_EQ(ExportOrdinanceGedcom(nullptr, f.daniel, &f.selection, f.path), 1);
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Temple Submission", L"Temple Submission Options",
                                                    L"Temple Submission"}));
    EXPECT_EQ(g_lookup, L"Lindqvist, Daniel");
    EXPECT_EQ(services.showOrdinanceCalls, (std::vector<int>{1, 0})) << "on while the picker is open, then back";
    EXPECT_EQ(services.choices, 1);
    EXPECT_FALSE(services.viewed.empty()) << "the log in the viewer";
    const std::string ged = testpaths::ReadFileBytes(f.dir.File(L"ordinances.ged"));
    EXPECT_NE(ged.find("1 DEST Vessary"), std::string::npos);

    // Select: the chosen person is remembered, the label names the selection.
    services.showOrdinanceCalls.clear();
    CGedcomExportDlg dlg(nullptr, &f.selection, L"Lindqvist family", f.path);
    RunDialog(dlg, [&](HWND h) {
        Click(h, IDC_EXPORT_POSITION_FIRST + 5);
        Click(h, IDC_EXPORT_SELECT);
        EXPECT_EQ(Text(h, IDC_EXPORT_SELECTION_NAME), L"Selected individuals - Lindqvist family");
        EXPECT_EQ(Text(h, IDC_EXPORT_COUNT), L"6");
    });
    EXPECT_EQ(dlg.m_nStartPerson, f.daniel);
    EXPECT_EQ(services.showOrdinanceCalls, (std::vector<int>{1, 0}));
    // No person chosen: the export dialog closes as cancelled.
    g_chosen = 0;
    CGedcomExportDlg cancelled(nullptr, &f.selection, L"", f.path);
    EXPECT_EQ(RunDialog(cancelled, [&](HWND h) {
                  Click(h, IDC_EXPORT_SELECTION);
                  Click(h, IDC_EXPORT_SELECT);
              }),
              IDCANCEL);
    CIndividualListDlg::SetRunner(previous);
}
