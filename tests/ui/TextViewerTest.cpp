// tests/ui/TextViewerTest.cpp
// The text viewer on real windows: loading and saving in the file's own
// encoding, failures, Find Next, printing onto recorded metafile pages,
// and the window table of ten viewers with the main frame's release.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "ui/SelectionDialogs.h"
#include "ui/TextViewerDlg.h"

namespace {

// Pages recorded as enhanced metafiles referencing the screen.
class MetafilePages : public CPrintPageSink {
public:
    // The screen context is held for the object's whole life: it is the reference for each
    // recorded page and is released only after the metafiles are deleted.
    MetafilePages() : m_screen(::GetDC(nullptr)) {}
    ~MetafilePages() override
    {
        for (HENHMETAFILE p : m_pages)
            DeleteEnhMetaFile(p);
        ::ReleaseDC(nullptr, m_screen);
    }
    // Between pages the caller gets the screen context, so it has something to measure on before
    // the first page starts.
    HDC GetDC() override { return m_page ? m_page : m_screen; }
    bool StartDoc(const wchar_t* name) override { m_name = name; return true; }
    // A page that cannot be created leaves m_page null and is reported as a failure.
    bool StartPage() override { m_page = CreateEnhMetaFileW(m_screen, nullptr, nullptr, nullptr); return m_page != nullptr; }
    bool EndPage() override
    {
        // Closing the metafile ends its context and yields the handle that the destructor deletes.
        // m_page is cleared at once so that GetDC does not hand out the ended context.
        m_pages.push_back(CloseEnhMetaFile(m_page));
        m_page = nullptr;
        return true;
    }
    void EndDoc() override { m_ended = true; }
    // Text output records of one page.
    int TextRecords(size_t page) const
    {
        int count = 0;
        // With a null context the records are only listed, not played. The callback captures
        // nothing, so the count reaches it through the LPARAM, and returning 1 keeps the listing
        // going.
        EnumEnhMetaFile(nullptr, m_pages[page], [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) -> int {
            if (r->iType == EMR_EXTTEXTOUTW || r->iType == EMR_POLYTEXTOUTW) ++*(int*)p;
            return 1;
        }, &count, nullptr);
        return count;
    }
    HDC m_screen;
    HDC m_page = nullptr;
    std::vector<HENHMETAFILE> m_pages;
    std::wstring m_name;
    bool m_ended = false;
};

// The main frame's part: releases viewers that close.
class TestFrame : public CWnd {
public:
    // A real window, never shown, so that viewers have something to send their closing message to.
    TestFrame() { CreateEx(0, nullptr, L"frame", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0); }
    // The message carries the closing viewer's pointer in its LPARAM.
    LRESULT OnViewerClosed(WPARAM, LPARAM l) { return ReleaseTextViewer(reinterpret_cast<CTextViewerDlg*>(l)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestFrame, CWnd)
    ON_MESSAGE(kMsgTextViewerClosed, OnViewerClosed)
END_MESSAGE_MAP()

std::string Bytes(const std::wstring& path) { return testpaths::ReadFileBytes(path); }

CString FieldText(CTextViewerDlg* v)
{
    CString t;
    v->m_field.GetText(t);
    return t;
}

} // namespace

TEST(TextViewer, SavesInTheEncodingItLoaded)
{
    uitest::UseEnglishLibrary();
    // No box is expected here. One that did appear would be recorded, and the check near the end
    // would fail.
    uitest::MessageBoxCapture boxes(IDNO);
    testpaths::ScratchDir dir;
    struct Case { const char* name; std::string bytes; TextFileEncoding enc; std::string saved; };
    // Each case appends one exclamation mark, so the saved bytes differ from the loaded ones by
    // that character alone, one byte or two. A file of just FF FE loads as ANSI and keeps both
    // bytes as text. The UTF-16 strings give their length because they contain zero bytes.
    const Case cases[] = {
        {"u8.txt", "\xEF\xBB\xBF" "Zo\xC3\xAB\r\nend", kTextUtf8, "\xEF\xBB\xBF" "Zo\xC3\xAB\r\nend!"},
        {"ansi.txt", "plain\r\ntext", kTextAnsi, "plain\r\ntext!"},
        {"two.txt", "\xFF\xFE", kTextAnsi, "\xFF\xFE!"},
        {"u16.txt", std::string("\xFF\xFEh\0i\0", 6), kTextUtf16, std::string("\xFF\xFEh\0i\0!\0", 8)},
    };
    for (const Case& c : cases) {
        std::wstring path = dir.File(std::wstring(c.name, c.name + strlen(c.name)));
        ASSERT_TRUE(testpaths::WriteFileBytes(path, c.bytes));
        CTextViewerDlg* v = OpenTextViewer(path.c_str());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_nEncoding, c.enc) << c.name;
        long end = v->m_field.GetTextLength();
        // An empty selection at the end makes ReplaceSel append instead of overwriting.
        v->m_field.SetSel(end, end);
        v->m_field.ReplaceSel(L"!", TRUE);
        EXPECT_TRUE(v->m_field.GetModify());
        EXPECT_TRUE(v->SaveFile());
        EXPECT_FALSE(v->m_field.GetModify());
        // The bytes are read back from the disk, so a byte order mark that was lost or doubled
        // would show.
        EXPECT_EQ(Bytes(path), c.saved) << c.name;
    }
    CTextViewerDlg* untitled = OpenTextViewer(nullptr);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->m_nEncoding, kTextUtf16) << "a new text is UTF-16LE";
    untitled->m_field.SetText(L"a\rb");
    untitled->m_strPath = dir.File(L"new.txt").c_str();
    EXPECT_TRUE(untitled->SaveFile());
    // Ten bytes: the two of the mark, then a, CR, LF and b at two bytes each.
    EXPECT_EQ(Bytes(dir.File(L"new.txt")), std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10)) << "lone CR saved as CR LF";
    EXPECT_TRUE(boxes.Boxes().empty());
    // Viewers stay in the window table after a test ends unless they are closed, and would take up
    // slots in the next one.
    CloseAllTextViewers();
}

TEST(TextViewer, OpenAndWriteFailuresAreReported)
{
    uitest::UseEnglishLibrary();
    uitest::MessageBoxCapture boxes(IDOK);
    testpaths::ScratchDir dir;
    std::wstring missing = dir.File(L"missing.txt");
    // A file that cannot be opened still gives a viewer, with an empty field and the path in its
    // title; the failure shows only in the message box.
    CTextViewerDlg* v = OpenTextViewer(missing.c_str());
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(missing), std::wstring::npos) << "message 3652 with the path";
    EXPECT_EQ(boxes.Boxes()[0].owner, v->m_hWnd);
    EXPECT_EQ(FieldText(v), L"");
    CString title;
    v->GetWindowText(title);
    EXPECT_EQ(title, (L"Text Viewer - " + missing).c_str()) << "the chosen path stays";

    v->m_field.SetText(L"typed");
    v->m_field.SetModify(TRUE);
    // The folder does not exist, so the file cannot be created. SaveFile must then return FALSE
    // and leave both the text and its modified flag alone.
    v->m_strPath = dir.File(L"no such folder\\out.txt").c_str();
    EXPECT_FALSE(v->SaveFile());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].text.find(L"could not be written"), std::wstring::npos);
    EXPECT_TRUE(v->m_field.GetModify()) << "nothing typed is lost";
    EXPECT_EQ(FieldText(v), L"typed");
    // Cleared so that the viewer no longer counts as modified when it is closed.
    v->m_field.SetModify(FALSE);
    CloseAllTextViewers();
}

TEST(TextViewer, FindNextSelectsOrLeavesTheSelection)
{
    uitest::UseEnglishLibrary();
    uitest::MessageBoxCapture boxes(IDOK);
    CTextViewerDlg* v = OpenTextViewer(nullptr);
    ASSERT_NE(v, nullptr);
    v->m_field.SetText(L"one Two two\rthree two");
    v->m_field.SetSel(0, 0);
    v->m_strFind = L"two";
    v->m_bMatchCase = 1;
    struct Step { BOOL found; long start, end; };
    // With case matched, the search passes over Two at 4 and finds two at 8 to 11, then at 18 to
    // 21 beyond the line break. The third search finds nothing, shows the one message and leaves
    // 18 to 21 selected.
    const Step steps[] = {{TRUE, 8, 11}, {TRUE, 18, 21}, {FALSE, 18, 21}};
    for (const Step& s : steps) {
        EXPECT_EQ(v->FindNext(), s.found);
        long a = 0, b = 0;
        v->m_field.GetSel(a, b);
        EXPECT_EQ(a, s.start);
        EXPECT_EQ(b, s.end);
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Cannot find \"two\".");

    // The find command hands the field and the help owner to the search
    // layer's dialog and remembers what it gives back.
    auto previous = CFindTextDlg::SetRunner([](CFindTextDlg& dlg) -> INT_PTR {
        EXPECT_NE(dlg.m_pHelpOwner, nullptr);
        EXPECT_EQ(dlg.m_nIDHelp, 160u);
        // The runner takes the place of the dialog, so no window opens. What it sets here is what
        // the user would have entered, and IDOK makes the command keep it.
        dlg.m_strFind = L"one";
        dlg.m_bWholeWord = 1;
        return IDOK;
    });
    v->SendMessage(WM_COMMAND, ID_VIEWER_FIND);
    // The earlier runner is put back so that later tests do not get this one.
    CFindTextDlg::SetRunner(previous);
    EXPECT_EQ(v->m_strFind, L"one");
    EXPECT_EQ(v->m_bWholeWord, 1);
    CloseAllTextViewers();
}

TEST(TextViewer, GoToLineAndMenuState)
{
    uitest::UseEnglishLibrary();
    CTextViewerDlg* v = OpenTextViewer(nullptr);
    ASSERT_NE(v, nullptr);
    v->m_field.SetText(L"a\rbb\rccc");
    struct Case { const wchar_t* typed; long caret; };
    // The lines start at 0, 2 and 5. The last three entries are not valid line numbers for this
    // text and must leave the caret at 2, where the second case put it, so the order of the cases
    // matters.
    const Case cases[] = {{L"3", 5}, {L"2", 2}, {L"x", 2}, {L"0", 2}, {L"99", 2}};
    for (const Case& c : cases) {
        // The command below does not return while its dialog is up, so the answer is queued before
        // it is sent.
        uitest::RunSoon([&] {
            HWND dlg = uitest::ThreadDialogs().front();
            SetDlgItemTextW(dlg, IDC_GO_TO_LINE_NUMBER, c.typed);
            PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        v->SendMessage(WM_COMMAND, ID_VIEWER_GO_TO_LINE);
        long a = -1, b = -1;
        v->m_field.GetSel(a, b);
        EXPECT_EQ(a, c.caret) << c.typed;
        EXPECT_EQ(b, c.caret) << c.typed;
    }

    // Positions count from 0, so this is the second menu of the bar; the 1 sent with
    // WM_INITMENUPOPUP is the same position.
    HMENU edit = GetSubMenu(GetMenu(v->m_hWnd), 1);
    ASSERT_NE(edit, nullptr);
    auto grayed = [&](UINT id) { return (GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    v->m_field.SetSel(0, 0);
    // Sent by hand in place of opening the menu. The items are updated on this message, so it has
    // to be sent again after the search text and the selection change.
    v->SendMessage(WM_INITMENUPOPUP, (WPARAM)edit, 1);
    EXPECT_TRUE(grayed(ID_VIEWER_FIND_NEXT)) << "no remembered search text";
    EXPECT_TRUE(grayed(ID_EDIT_CMD_COPY)) << "empty selection";
    EXPECT_FALSE(grayed(ID_VIEWER_FIND)) << "the field holds text";
    v->m_strFind = L"bb";
    v->m_field.SetSel(0, 1);
    v->SendMessage(WM_INITMENUPOPUP, (WPARAM)edit, 1);
    EXPECT_FALSE(grayed(ID_VIEWER_FIND_NEXT));
    EXPECT_FALSE(grayed(ID_EDIT_CMD_CUT));
    EXPECT_FALSE(grayed(ID_VIEWER_DELETE));
    CloseAllTextViewers();
}

TEST(TextViewer, FieldGetsItsSelectionBackWithTheFocus)
{
    uitest::UseEnglishLibrary();
    CTextViewerDlg* v = OpenTextViewer(nullptr);
    ASSERT_NE(v, nullptr);
    SetForegroundWindow(v->m_hWnd);
    v->m_field.SetText(L"abcdefgh");
    v->m_field.SetFocus();
    v->m_field.SetSel(2, 5);
    CWnd other;
    other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0);
    // Taking the focus away is what makes the viewer save its selection, here 2 to 5.
    other.SetFocus();
    uitest::Pump(20);
    EXPECT_EQ(v->m_savedSel.cpMin, 2);
    EXPECT_EQ(v->m_savedSel.cpMax, 5);
    struct Case { int pickerMark; long start, end; const char* why; };
    const Case cases[] = {
        {0, 2, 5, "the saved selection comes back"},
        {1, 7, 7, "after the picker the field keeps its own selection once"},
    };
    for (const Case& c : cases) {
        other.SetFocus();
        uitest::Pump(20);
        // Moves the selection while the field is without the focus. Afterwards 2 to 5 can only
        // come from the saved selection, and 7 to 7 only from the field's own.
        v->m_field.SetSel(7, 7);
        v->m_bPickerMark = c.pickerMark;
        v->m_field.SetFocus();
        uitest::Pump(20);
        long a = -1, b = -1;
        v->m_field.GetSel(a, b);
        EXPECT_EQ(a, c.start) << c.why;
        EXPECT_EQ(b, c.end) << c.why;
        // The mark is used up by one return of the focus, so the return after that restores the
        // saved selection again.
        EXPECT_EQ(v->m_bPickerMark, 0) << c.why;
    }
    other.DestroyWindow();
    CloseAllTextViewers();
}

TEST(TextViewer, PrintsEveryLineOnPagesOfTheArea)
{
    uitest::UseEnglishLibrary();
    CTextViewerDlg* v = OpenTextViewer(nullptr);
    ASSERT_NE(v, nullptr);
    {
        MetafilePages pages;
        v->m_field.SetText(L"only line, no break");
        ASSERT_TRUE(v->PrintText(pages));
        ASSERT_EQ(pages.m_pages.size(), 1u);
        EXPECT_GE(pages.TextRecords(0), 1) << "a last line without a break is printed";
        EXPECT_TRUE(pages.m_ended);
        EXPECT_EQ(pages.m_name, L"Text Viewer - Untitled");
    }
    {
        std::wstring text;
        // Eighty short lines, each ended by a lone carriage return, are too many for one page.
        for (int i = 1; i <= 80; ++i)
            text += L"Line " + std::to_wstring(i) + L"\r";
        v->m_field.SetText(text.c_str());
        MetafilePages pages;
        ASSERT_TRUE(v->PrintText(pages));
        ASSERT_GE(pages.m_pages.size(), 2u) << "lines from y = 300 to two lines above the bottom";
        int records = 0;
        for (size_t i = 0; i < pages.m_pages.size(); ++i)
            records += pages.TextRecords(i);
        // Summed over the pages, so that a line lost at a page break would lower the count. A line
        // may take more than one record, hence at least 80.
        EXPECT_GE(records, 80);
    }
    {
        // One line far wider than the page is wrapped onto further lines.
        std::wstring wide;
        // 400 words of five characters make one line of 2000 characters without a break.
        for (int i = 0; i < 400; ++i)
            wide += L"word ";
        v->m_field.SetText(wide.c_str());
        MetafilePages pages;
        ASSERT_TRUE(v->PrintText(pages));
        EXPECT_GT(pages.TextRecords(0), 1);
    }
    CloseAllTextViewers();
}

TEST(TextViewer, WindowTableOfTen)
{
    uitest::UseEnglishLibrary();
    uitest::MessageBoxCapture boxes(IDNO);
    TestFrame frame;
    // Closing viewers report to the main frame, so this one must be set before a viewer is closed
    // by command.
    SetMainFrame(&frame);
    CTextViewerDlg* opened[kTextViewerSlots];
    for (int i = 0; i < kTextViewerSlots; ++i) {
        opened[i] = OpenTextViewer(nullptr);
        ASSERT_NE(opened[i], nullptr);
        // Viewers opened in quick succession could carry equal times, which would leave the oldest
        // undefined. The stamps rise with the slot: 1000, 1001 and so on.
        opened[i]->m_dwCreated = 1000 + (DWORD)i;   // opening order, whatever the clock's resolution
        EXPECT_EQ(opened[i]->m_nSlot, i);
    }
    // Slot 0 becomes the newest, leaving 1001 in slot 1 as the lowest stamp. This shows that age
    // decides and not the slot number. The entry opened[1] is not used after this.
    opened[0]->m_dwCreated = 2000;   // slot 1 now holds the oldest
    CTextViewerDlg* eleventh = OpenTextViewer(nullptr);
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(eleventh->m_nSlot, 1) << "the oldest viewer gives up its slot";
    EXPECT_EQ(GetTextViewer(1), eleventh);

    // Closed by the user: the main frame deletes it and frees the slot.
    opened[4]->SendMessage(WM_COMMAND, IDCANCEL);
    // Lets messages still in the queue reach the frame before the slot is looked at.
    uitest::Pump(50);
    EXPECT_EQ(GetTextViewer(4), nullptr);
    EXPECT_EQ(OpenTextViewer(nullptr)->m_nSlot, 4);

    // A window destroyed by other means is reclaimed by the next opening.
    opened[7]->DestroyWindow();
    // Slot 4 has been filled again, so slot 7 is the only one that can be free.
    EXPECT_EQ(OpenTextViewer(nullptr)->m_nSlot, 7);

    // A modified text asks first; Cancel keeps the viewer.
    CTextViewerDlg* v = GetTextViewer(2);
    v->m_field.SetText(L"changed");
    v->m_field.SetModify(TRUE);
    {
        // Inside this block the question is answered with Cancel, where the outer capture would
        // answer No.
        uitest::MessageBoxCapture cancel(IDCANCEL);
        v->SendMessage(WM_COMMAND, IDCANCEL);
        uitest::Pump(50);
        EXPECT_EQ(GetTextViewer(2), v);
        ASSERT_EQ(cancel.Boxes().size(), 1u);
        EXPECT_EQ(cancel.Boxes()[0].type, (UINT)(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
    }
    // The frame is a local object, so the pointer to it must be withdrawn before it goes out of
    // scope.
    SetMainFrame(nullptr);
    CloseAllTextViewers();
}

// A viewer holding text of several scripts, kept as a build artefact
// (artefacts/text-viewer.bmp) for a reviewer to look at.
TEST(TextViewer, ScreenshotOfAViewerWithText)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"family notes.txt");
    // The byte order mark is a literal of its own, because the A that follows would otherwise be
    // read as part of the last hex escape.
    ASSERT_TRUE(testpaths::WriteFileBytes(path, "\xEF\xBB\xBF"
        "Anna Zo\xC3\xAB van der Berg, born 12 MAR 1850\r\n"
        "\xCE\x91\xCE\xBD\xCE\xBD\xCE\xB1 \xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xE5\xB1\xB1\xE7\x94\xB0 \xE8\x8A\xB1\xE5\xAD\x90\r\n"
        "Notes kept in the file's own encoding.\r\n"));
    CTextViewerDlg* v = OpenTextViewer(path.c_str());
    ASSERT_NE(v, nullptr);
    // The default face has no CJK glyphs under Wine; a face that has them
    // shows the wide text as it is kept.
    CFont cjk;
    ASSERT_TRUE(cjk.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"WenQuanYi Zen Hei"));
    // WM_SETFONT does not pass on ownership of the font. The CFont must live as long as the field
    // uses it, so the viewers are closed before the test returns.
    v->m_field.SendMessage(WM_SETFONT, (WPARAM)cjk.GetSafeHandle(), TRUE);
    ::SetWindowPos(v->m_hWnd, HWND_TOP, 20, 20, 560, 300, SWP_SHOWWINDOW);
    ::UpdateWindow(v->m_hWnd);
    // Gives the window time to paint before its picture is taken.
    uitest::Pump(200);
    windowshot::Screenshot(v->m_hWnd, L"text-viewer.png");
    EXPECT_NE(FieldText(v).Find(L"\u5C71\u7530"), -1) << "CJK text loaded from UTF-8";
    CloseAllTextViewers();
}
