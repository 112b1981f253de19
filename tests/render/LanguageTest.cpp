// tests/render/LanguageTest.cpp
// The program in a user-interface language other than English, as a user
// gets it: the language chosen once (the -l switch keeps it in the
// settings), the program ended and started again without the switch. For
// each language whose library is whole:
//  - the main window (the individual list), the family view, the
//    edit-individual screen (its labels with the language's colon), the
//    Preferences, the Reports sheet, the web page dialog and a message box
//    show the library's own texts, not the English ones, and are kept as
//    screenshots lang-<code>-*.png (lang-<code>-cp<page>-*.png
//    under another ANSI code page than 1252);
//  - the status bar's lock panes hold their words, clear of the size grip;
//  - in a language written in hanzi, kana or Hangul, every font of the
//    main window and of the edit-individual screen draws the kanji 出 with
//    all three of its upright strokes;
//  - the family group record of the sample family is printed from the
//    Reports sheet on the PDF printer; render_check.py reads the PDF back
//    for the language's texts and keeps its first page as lang-<code>-fgr.png;
//  - the pedigree chart with the ordinance legend is printed from the
//    sheet's pedigree tab and kept for the layout check;
//  - a page of the sample family's Ahnentafel book and a web page of its
//    ancestors read in the language's sentences and date words, with no
//    English month name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "collect/web/WebPages.h"
#include "db/engine/K5.h"
#include "edit/AttributeFields.h"
#include "edit/AttributeListCtrl.h"
#include "lang/KyvRes.h"
#include "lang/ids/collect.h"
#include "lang/ids/commands.h"
#include "lang/ids/dates.h"
#include "lang/ids/editscreens.h"
#include "lang/ids/prefs.h"
#include "lang/ids/render.h"
#include "lang/ids/ui.h"
#include "render/AhnentafelBookReport.h"
#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/DialogAnswer.h"
#include "tests/ui/UiTestSupport.h"
#include "text/LangStrings.h"
#include "text/KoreanParticles.h"
#include "ui/Options.h"

using namespace rendertest;
using testpaths::ScratchProfile;

namespace {

// One language library beside the program, read as the program reads it.
class Library {
public:
    explicit Library(const std::wstring& code)
        : m_module(::LoadLibraryExW((testpaths::BinDir() + L"\\Kyvolon" + code + L".dll").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~Library()
    {
        if (m_module) ::FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool Loaded() const { return m_module != nullptr; }
    std::wstring String(UINT id) const
    {
        wchar_t text[1024] = L"";
        LoadStringForLanguage(id, text, 1024, 0, m_module);
        return text;
    }
    // The text of a top-level item of a menu resource.
    std::wstring MenuItem(UINT menu, int position) const
    {
        HMENU m = ::LoadMenuW(m_module, MAKEINTRESOURCEW(menu));
        wchar_t text[256] = L"";
        if (m) {
            ::GetMenuStringW(m, position, text, 256, MF_BYPOSITION);
            ::DestroyMenu(m);
        }
        return text;
    }

    // The text of a control of a dialog template.
    std::wstring DialogItem(UINT dialog, int control) const
    {
        wchar_t text[256] = L"";
        HWND dlg = ::CreateDialogParamW(m_module, MAKEINTRESOURCEW(dialog), nullptr, Plain, 0);
        if (dlg) {
            ::GetDlgItemTextW(dlg, control, text, 256);
            ::DestroyWindow(dlg);
        }
        return text;
    }

private:
    static INT_PTR CALLBACK Plain(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }
    HMODULE m_module;
};

std::wstring WindowText(HWND h)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(h, text, 512);
    return text;
}

// True when the text holds a hanzi, kana or Hangul character: in those
// scripts one or two characters already make a word.
bool HasEastAsianLetter(const std::wstring& text)
{
    for (wchar_t c : text)
        if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3130 && c <= 0x318F) ||
            (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF))
            return true;
    return false;
}

// The literal parts of a sentence template (its inserts %1..%9 taken
// out), each of at least four characters or with an East Asian letter.
std::vector<std::wstring> Pieces(const std::wstring& sentence)
{
    std::vector<std::wstring> out;
    std::wstring piece;
    for (size_t i = 0; i <= sentence.size(); ++i) {
        if (i == sentence.size() || (sentence[i] == L'%' && i + 1 < sentence.size() && iswdigit(sentence[i + 1]))) {
            if (piece.size() >= 4 || HasEastAsianLetter(piece)) out.push_back(piece);
            piece.clear();
            ++i;
            // A Korean particle after the insert is filled to fit the name.
            if (i + 1 < sentence.size())
                i += KoreanParticleMarkerLength(sentence.c_str() + i + 1);
        } else {
            piece += sentence[i];
        }
    }
    return out;
}

std::wstring Widen(const std::string& utf8)
{
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring w((size_t)n, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &w[0], n);
    return w;
}

// The most upright strokes that one row of a character crosses, drawn in
// `font` black on white as a control draws it: dark runs are counted along
// each pixel row. 出 has three uprights (the centre one through both of its
// boxes); a face that draws it from broken small-size hinting loses one.
int MostUprightStrokes(HFONT font, wchar_t ch)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(dc, &tm);
    const int w = tm.tmMaxCharWidth * 2 + 8, h = tm.tmHeight + 8;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    int most = 0;
    if (bmp) {
        HGDIOBJ oldBmp = ::SelectObject(dc, bmp);
        const RECT all = {0, 0, w, h};
        ::FillRect(dc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkMode(dc, TRANSPARENT);
        ::ExtTextOutW(dc, 4, 4, 0, nullptr, &ch, 1, nullptr);
        ::GdiFlush();
        const auto* px = static_cast<const DWORD*>(bits);
        for (int y = 0; y < h; ++y) {
            int runs = 0;
            bool inInk = false;
            for (int x = 0; x < w; ++x) {
                const bool ink = (px[y * w + x] & 0xFF) < 192;   // a quarter ink (grey text is neutral)
                runs += ink && !inInk;
                inInk = ink;
            }
            most = std::max(most, runs);
        }
        ::SelectObject(dc, oldBmp);
        ::DeleteObject(bmp);
    }
    ::SelectObject(dc, oldFont);
    ::DeleteDC(dc);
    return most;
}

// Every font of a window and the controls in it draws 出 with its three
// uprights.
void ExpectKanjiWhole(HWND window, const std::wstring& shot)
{
    std::vector<HFONT> fonts{reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0))};
    ::EnumChildWindows(
        window,
        [](HWND c, LPARAM l) -> BOOL {
            auto* all = reinterpret_cast<std::vector<HFONT>*>(l);
            const HFONT f = reinterpret_cast<HFONT>(::SendMessageW(c, WM_GETFONT, 0, 0));
            if (std::find(all->begin(), all->end(), f) == all->end()) all->push_back(f);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&fonts));
    for (HFONT f : fonts) {
        if (!f) continue;
        LOGFONTW lf = {};
        ::GetObjectW(f, sizeof(lf), &lf);
        EXPECT_EQ(MostUprightStrokes(f, L'\u51FA'), 3) << U8(shot) << ": 出 in " << U8(lf.lfFaceName) << " at "
                                                      << lf.lfHeight;
    }
}

// Opens a window with a command of the main frame; once its dialog shows,
// checks its caption against the library's, keeps it as a screenshot and
// closes it with `close`; `look`, when given, looks at the dialog first.
void ShotOfCommand(CFrameWnd* frame, UINT command, const std::wstring& shot, const std::wstring& caption,
                   const std::wstring& englishCaption, int close = IDCANCEL, std::wstring* text = nullptr,
                   const std::function<void(HWND)>& look = nullptr)
{
    bool shown = false;
    uitest::AnswerDialog([](HWND h) { return ::IsWindowVisible(h) != FALSE; },
                         [&](HWND dlg) {
                             shown = true;
                             uitest::Pump(200);
                             if (!caption.empty()) {
                                 EXPECT_EQ(WindowText(dlg), caption) << U8(shot);
                             }
                             if (!englishCaption.empty()) {
                                 EXPECT_NE(WindowText(dlg), englishCaption) << U8(shot);
                             }
                             if (text) {
                                 for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                                     *text += WindowText(c) + L"\n";
                             }
                             if (look) look(dlg);
                             EXPECT_TRUE(windowshot::Screenshot(dlg, shot));
                             ::PostMessageW(dlg, WM_COMMAND, close, 0);
                         });
    frame->SendMessage(WM_COMMAND, command);
    uitest::Pump(200);
    EXPECT_TRUE(shown) << U8(shot) << " showed";
}

class Language : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(Language, TheProgramComesUpInTheChosenLanguage)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    const std::wstring code = GetParam();
    std::wstring lower = code;
    for (wchar_t& c : lower) c = (wchar_t)towlower(c);
    const Library lib(code), english(L"EN");
    ASSERT_TRUE(lib.Loaded() && english.Loaded()) << "the libraries beside the program";
    ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(apptest::SampleFileName());
    ASSERT_TRUE(::CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    ScratchProfile::SetInt(apptest::StartUpKey(), L"ReturnAsTab", 0);
    // Chosen once, then started again without the switch.
    {
        apptest::StartedApp chosen(file, (L"-s -l" + lower).c_str());
        ASSERT_TRUE(chosen.started);
    }
    apptest::StartedApp app(file, L"-s");
    ASSERT_TRUE(app.started);
    CMainFrame* frame = app.Frame();
    ASSERT_NE(frame, nullptr);
    wchar_t caption[256] = L"";
    LoadStringForLanguage(IDS_PREFERENCES_CAPTION, caption, 256, 0, AfxGetResourceHandle());
    EXPECT_EQ(std::wstring(caption), lib.String(IDS_PREFERENCES_CAPTION)) << "the program's texts come from the chosen library";

    // The main window with the individual list, then the family view.
    // Under another ANSI code page than the usual one the screenshots and
    // the printed record are named after it (lang-ja-cp932-main.png).
    const UINT acp = ::GetACP();
    const std::wstring prefix = L"lang-" + lower + L"-" + (acp == 1252 ? L"" : L"cp" + std::to_wstring(acp) + L"-");
    frame->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
    uitest::Pump(300);
    wchar_t first[128] = L"";
    ::GetMenuStringW(::GetMenu(frame->m_hWnd), 0, first, 128, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(first), lib.MenuItem(IDR_FAMILY_DOCUMENT, 0));
    EXPECT_NE(std::wstring(first), english.MenuItem(IDR_FAMILY_DOCUMENT, 0));
    EXPECT_TRUE(windowshot::Screenshot(frame->m_hWnd, prefix + L"main.png"));
    // The status bar's caps-lock and num-lock panes hold their words in
    // the language, and the last one ends before the size grip.
    {
        const HWND bar = frame->m_wndStatusBar.m_hWnd;
        HDC dc = ::GetDC(bar);
        const HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessageW(bar, WM_GETFONT, 0, 0));
        RECT client{};
        ::GetClientRect(bar, &client);
        const int grip = (::GetWindowLongW(bar, GWL_STYLE) & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
        for (const auto& [pane, id] : {std::pair<int, UINT>{5, ID_INDICATOR_CAPS}, {6, ID_INDICATOR_NUM}}) {
            const std::wstring word = lib.String(id);
            SIZE size{};
            ::GetTextExtentPoint32W(dc, word.c_str(), (int)word.size(), &size);
            RECT r{};
            ::SendMessageW(bar, SB_GETRECT, pane, (LPARAM)&r);
            EXPECT_LE(size.cx, r.right - r.left) << U8(prefix) << ": pane " << pane << " \"" << U8(word) << "\"";
            if (pane == 6) EXPECT_LE(r.right, client.right - grip) << U8(prefix) << ": the last pane under the grip";
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(bar, dc);
    }
    // In a language written in hanzi, kana or Hangul, every font of the
    // screens draws a kanji with all its strokes (under a Japanese system
    // the program's own face serves the lists and dialogs).
    const bool eastAsian = HasEastAsianLetter(lib.String(IDS_PREFERENCES_CAPTION));
    if (eastAsian) ExpectKanjiWhole(frame->m_hWnd, prefix + L"main");
    frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY);
    uitest::Pump(300);
    EXPECT_TRUE(windowshot::Screenshot(frame->m_hWnd, prefix + L"family.png"));

    // The edit-individual screen, the Preferences and the Reports sheet.
    // Its labels end in the library's colon (French with a no-break
    // space before it, Chinese and Japanese full width), not in an ASCII
    // one the code appended.
    const std::wstring colon = lib.String(IDS_LABEL_COLON);
    ASSERT_FALSE(colon.empty());
    ShotOfCommand(frame, ID_EDIT_INDIVIDUAL, prefix + L"edit-individual.png", L"", L"", IDCANCEL, nullptr,
                  [&](HWND dlg) {
                      if (eastAsian) ExpectKanjiWhole(dlg, prefix + L"edit-individual");
                      auto* list = dynamic_cast<CAttributeListCtrl*>(
                          CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_ES_LIST)));
                      ASSERT_NE(list, nullptr);
                      int labels = 0;
                      for (int row = 0; row < list->GetItemCount(); ++row) {
                          const CAttributeField* field = list->FieldOf(0, row);
                          const std::wstring label = field ? field->GetText().GetString() : L"";
                          const bool withColon = label.size() > colon.size() &&
                                                 label.compare(label.size() - colon.size(), colon.size(), colon) == 0;
                          labels += withColon;
                          EXPECT_TRUE(withColon || label.empty() || label.back() != L':')
                              << U8(prefix) << ": \"" << U8(label) << "\" ends in another colon";
                      }
                      EXPECT_GE(labels, 4) << U8(prefix) << ": the screen's labels with the language's colon";
                  });
    std::wstring sheet;
    ShotOfCommand(frame, ID_PREFERENCES, prefix + L"preferences.png", lib.String(IDS_PREFERENCES_CAPTION),
                  english.String(IDS_PREFERENCES_CAPTION), IDCANCEL, &sheet);
    EXPECT_NE(sheet.find(L"\n" + lib.String(IDS_SHEET_CANCEL) + L"\n"), std::wstring::npos)
        << "the sheet's own buttons in the language: " << U8(sheet);
    ShotOfCommand(frame, ID_REPORTS, prefix + L"reports.png", L"", L"");
    ShotOfCommand(frame, ID_WEB_PAGE_EXPORT, prefix + L"web.png", L"", L"");
    // A message box: the question before an individual is deleted, with the
    // buttons of the library's message box, answered Cancel.
    std::wstring buttons;
    ShotOfCommand(frame, ID_DELETE_INDIVIDUAL, prefix + L"message.png", L"", L"", IDCANCEL, &buttons);
    const std::wstring cancel = lib.DialogItem(IDD_MESSAGE_BOX, IDCANCEL);
    EXPECT_FALSE(cancel.empty());
    EXPECT_NE(cancel, english.DialogItem(IDD_MESSAGE_BOX, IDCANCEL));
    EXPECT_NE(buttons.find(L"\n" + cancel + L"\n"), std::wstring::npos) << U8(buttons);

    // The family group record from the Reports sheet, on the PDF printer.
    const ProgramView pv = ActiveProgramView();
    ASSERT_NE(pv.view, nullptr);
    ASSERT_TRUE(RunFromSheet(pv.view, pv.frame, 2, SheetButton::kPrint, nullptr)) << "the record was printed";
    ExpectedTexts expect;
    expect.key = prefix + L"fgr";
    expect.job = lib.String(IDS_FAMILY_GROUP_RECORD);
    expect.artefact = prefix + L"fgr";
    expect.pdfTexts = {lib.String(IDS_FAMILY_GROUP_PROGRESS)};
    WriteExpectedTexts(expect);
    // Its bold title and bold husband's caption are bold on paper in kanji,
    // hanzi and Hangul too, whose faces have no bold form (the caption is
    // drawn in the language's own face, the title's letters in a fallback).
    if (eastAsian)
        AppendExpected(expect.key, L"bold: " + lib.String(IDS_FAMILY_GROUP_PROGRESS).substr(0, 2) + L"\nbold: " +
                                       lib.String(IDS_WORD_HUSBAND) + L"\n");

    // The pedigree chart with the ordinance legend, five generations a page
    // as it comes, from the sheet's pedigree tab: the legend at the top
    // left, in the language's longer words, stays clear of the
    // grandfather's name (the layout check reads the kept PDF for text on
    // text). A language's wider labels may bring the note that some
    // entries are shortened, answered OK.
    {
        uitest::MessageBoxCapture boxes{IDOK};
        COptions& options = GetOptions();
        const int orvWas = options.m_nShowOrvRpt;
        options.m_nShowOrvRpt = 1;
        WriteReportInt(L"PedRpt", L"ChartType", 1);
        WriteReportInt(L"PedRpt", L"GensPerPage", 5);
        WriteReportInt(L"PedRpt", L"TotGens", 5);
        const ProgramView chartView = ActiveProgramView();
        ASSERT_NE(chartView.view, nullptr);
        const bool printed = RunFromSheet(chartView.view, chartView.frame, 1, SheetButton::kPrint, nullptr);
        options.m_nShowOrvRpt = orvWas;
        ASSERT_TRUE(printed) << "the pedigree chart was printed";
        ExpectedTexts chart;
        chart.key = prefix + L"pedigree";
        chart.job = lib.String(IDS_PEDIGREE_CHART);
        chart.artefact = prefix + L"pedigree";
        chart.pdfTexts = {lib.String(IDS_PED_ORD_LEGEND)};
        WriteExpectedTexts(chart);
        for (const auto& box : boxes.Boxes())
            EXPECT_EQ(box.text, lib.String(IDS_PED_NARROW_BOXES)) << "message: " << U8(box.text);
    }

    // The language's birth sentence and its word before a day's date, not
    // the English ones.
    const std::vector<std::wstring> born = Pieces(lib.String(8206));
    std::vector<std::wstring> bornEnglish;
    for (const std::wstring& piece : Pieces(english.String(8206)))
        if (std::find(born.begin(), born.end(), piece) == born.end()) bornEnglish.push_back(piece);
    ASSERT_FALSE(born.empty());
    // The word of a day's date stands before the date (" on "), in Korean
    // after it with a blank after it (a Korean date takes a particle); the
    // Chinese and Japanese scripts write it without blanks.
    const std::wstring dayWord = lib.String(IDS_DATE_LEAD_DAY);
    const std::wstring onDay = code == L"KO"                  ? dayWord + L" "
                               : HasEastAsianLetter(dayWord) ? dayWord
                                                             : L" " + dayWord + L" ";
    // English month names that the language does not share are not on the page.
    std::vector<std::wstring> englishMonths;
    {
        const std::wstring own = L"|" + lib.String(IDS_REPORT_MONTH_NAMES) + L"|";
        const std::wstring all = english.String(IDS_REPORT_MONTH_NAMES) + L"|";
        for (size_t at = 0, bar; (bar = all.find(L'|', at)) != std::wstring::npos; at = bar + 1) {
            const std::wstring month = all.substr(at, bar - at);
            if (month.size() > 3 && own.find(L"|" + month + L"|") == std::wstring::npos)
                englishMonths.push_back(month);
        }
    }
    ASSERT_FALSE(englishMonths.empty());
    const auto expectLanguage = [&](const std::wstring& text, const char* what) {
        for (const std::wstring& piece : born)
            EXPECT_NE(text.find(piece), std::wstring::npos) << what << ": \"" << U8(piece) << "\"";
        for (const std::wstring& piece : bornEnglish)
            EXPECT_EQ(text.find(piece), std::wstring::npos) << what << ": \"" << U8(piece) << "\"";
        EXPECT_NE(text.find(onDay), std::wstring::npos) << what << ": \"" << U8(onDay) << "\"";
        for (const std::wstring& month : englishMonths)
            EXPECT_EQ(text.find(L" " + month + L" "), std::wstring::npos) << what << ": \"" << U8(month) << "\"";
    };
    // A page of the Ahnentafel book of the start-up person.
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    NextRun().startRIN = root;
    TextLog log;
    CRecording<CAhnentafelBookReport> book(&log);
    ASSERT_GT(DrawPages(book, log, {1}), 0);
    ASSERT_FALSE(log.pages.empty());
    std::wstring page;
    for (const Page& p : log.pages)
        page += Joined(p);
    expectLanguage(page, "the Ahnentafel page");
    // The web page of the same person's ancestors.
    WebSite site;
    site.pageType = kWebAncestors;
    site.startRin = root;
    site.folder = testpaths::ArtefactDir() + L"\\" + prefix + L"web";
    site.heading = lib.String(IDS_AHN_BOOK);
    site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    site.webSettings = WebSettingsSnapshot::Read();
    ASSERT_TRUE(GenerateWebSite(site));
    expectLanguage(Widen(testpaths::ReadFileBytes(site.folder + L"\\kyvg01.htm")), "the web page");
}

// Every language whose library is whole.
INSTANTIATE_TEST_SUITE_P(WholeLibraries, Language,
                         ::testing::Values(L"DE", L"SV", L"FR", L"ES", L"ZH", L"KO", L"PT", L"JA"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             return std::string(info.param, info.param + wcslen(info.param));
                         });

} // namespace
