// tests/ui/MessageBoxTest.cpp
// The program's message box on real windows: text by string id with the
// program's caption, buttons and results by type, Esc only where Cancel is
// allowed, the default button, the width cap; the capture hook; a
// screenshot of the box as a build artefact.
#include <gtest/gtest.h>

#include <algorithm>

#include "lang/KyvRes.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/ui/UiTestSupport.h"
#include "text/ScriptText.h"
#include "ui/AppServices.h"
#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "winshim/TextMessages.h"

namespace {

// Runs `inspect` on the box once it is up, then clicks `button`.
int RunBox(UINT type, const wchar_t* text, std::function<void(HWND)> inspect, int button,
           const wchar_t* caption = L"Caption")
{
    uitest::RunSoon([=] {
        std::vector<HWND> boxes = uitest::ThreadDialogs();
        ASSERT_FALSE(boxes.empty());
        HWND box = boxes.front();
        if (inspect)
            inspect(box);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, button));
    });
    return ShowMessageBox(nullptr, text, caption, type);
}

bool Shown(HWND box, int id) { return IsWindowVisible(GetDlgItem(box, id)) && IsWindowEnabled(GetDlgItem(box, id)); }

std::wstring Text(HWND h)
{
    wchar_t buf[512] = L"";
    GetWindowTextU(h, buf, 512);
    return buf;
}

} // namespace

TEST(MessageBoxDialog, ButtonSetsAndResults)
{
    uitest::UseEnglishLibrary();
    struct Case { UINT type; std::vector<int> shown; int click; int result; };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY, IDRETRY},
        {MB_YESNOCANCEL | MB_HELP, {IDYES, IDNO, IDCANCEL, IDHELP}, IDNO, IDNO},
        {MB_YESNO, {IDYES, IDNO}, IDYES, IDYES},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDRETRY},
    };
    const int all[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDHELP};
    for (const Case& c : cases) {
        int result = RunBox(c.type, L"Question?", [&](HWND box) {
            int lastLeft = -1;
            for (int id : all) {
                bool want = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
                EXPECT_EQ(Shown(box, id), want) << "type " << c.type << " button " << id;
            }
            for (int id : c.shown) {   // left to right in the table's order
                RECT r;
                GetWindowRect(GetDlgItem(box, id), &r);
                EXPECT_GT(r.left, lastLeft);
                lastLeft = r.left;
            }
        }, c.click);
        EXPECT_EQ(result, c.result) << "type " << c.type;
    }
}

TEST(MessageBoxDialog, EscapeOnlyWhereCancelIsAllowed)
{
    uitest::UseEnglishLibrary();
    bool stillOpen = false;
    int result = RunBox(MB_YESNO, L"Sure?", [&](HWND box) {
        SendMessageW(box, WM_COMMAND, IDCANCEL, 0);      // Esc
        SendMessageW(box, WM_CLOSE, 0, 0);               // close box
        stillOpen = IsWindowVisible(box) != FALSE;
    }, IDNO);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDNO);

    uitest::RunSoon([] {
        HWND box = uitest::ThreadDialogs().front();
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ShowMessageBox(nullptr, L"Save?", nullptr, MB_YESNOCANCEL), IDCANCEL);
}

TEST(MessageBoxDialog, DefaultButtonTextIconAndCaption)
{
    uitest::UseEnglishLibrary();
    RunBox(MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, L"Proceed with the merge?", [](HWND box) {
        EXPECT_EQ(LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0)), IDCANCEL);
        // Another program's window on the shared display may have taken the
        // activation since the box opened; the box gets it back as a click
        // on it would give it, and the dialog hands the focus back to the
        // control that had it.
        SetActiveWindow(box);
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDCANCEL));
        EXPECT_EQ(Text(GetDlgItem(box, IDC_MSGBOX_TEXT)), L"Proceed with the merge?");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDC_MSGBOX_ICON)));
        wchar_t title[64];
        GetWindowTextW(box, title, 64);
        EXPECT_STREQ(title, L"Caption");
    }, IDOK);

    // Without an icon the text takes the icon's place.
    RunBox(MB_OK, L"Plain", [](HWND box) {
        RECT icon, text;
        GetWindowRect(GetDlgItem(box, IDC_MSGBOX_ICON), &icon);
        GetWindowRect(GetDlgItem(box, IDC_MSGBOX_TEXT), &text);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDC_MSGBOX_ICON)));
        EXPECT_EQ(text.left, icon.left);
    }, IDOK);

    // By string id, with the application title as caption, through the
    // program's one message function, which start-up makes this dialog.
    InstallMessageBox();
    uitest::RunSoon([] {
        HWND box = uitest::ThreadDialogs().front();
        wchar_t title[64];
        GetWindowTextW(box, title, 64);
        EXPECT_STREQ(title, L"Kyvolon");
        EXPECT_EQ(Text(GetDlgItem(box, IDC_MSGBOX_TEXT)), L"Please enter an integer.");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(ShowMessageId(IDS_ENTER_INTEGER, MB_OK), IDOK);
    SetAppMessageFunction(nullptr);
}

TEST(MessageBoxDialog, LongTextIsCappedShortTextShrinks)
{
    uitest::UseEnglishLibrary();
    int cap = GetSystemMetrics(SM_CXFULLSCREEN) * 2 / 3;
    std::wstring longText;
    for (int i = 0; i < 40; ++i)
        longText += L"genealogy ";
    RECT wide{}, narrow{}, buttons{};
    RunBox(MB_OK, longText.c_str(), [&](HWND box) { GetWindowRect(box, &wide); }, IDOK);
    RunBox(MB_YESNOCANCEL, L"Hi", [&](HWND box) {
        GetWindowRect(box, &narrow);
        RECT yes, cancel;
        GetWindowRect(GetDlgItem(box, IDYES), &yes);
        GetWindowRect(GetDlgItem(box, IDCANCEL), &cancel);
        buttons = {yes.left, yes.top, cancel.right, cancel.bottom};
    }, IDYES);
    EXPECT_LE(wide.right - wide.left, cap);
    EXPECT_GT(wide.bottom - wide.top, narrow.bottom - narrow.top) << "the long text wraps onto more lines";
    EXPECT_LE(narrow.left, buttons.left) << "never narrower than its button row";
    EXPECT_GE(narrow.right, buttons.right);
}

// The Japanese library's box draws its label in the font the dialog gave it
// in the code page's character set, wrapped at blanks and between kana and
// kanji: a message of three lines and more, wrapped and broken, must fit the
// label whole, and a long sentence after a path wraps between its
// characters (never before 。 or after 「) instead of running past the edge.
TEST(MessageBoxDialog, JapaneseLinesFitTheLabel)
{
    LanguageLibraryScope lang(L"JA");
    ASSERT_TRUE(lang.Loaded());
    // What start-up does before its first dialog: faces, default fonts of
    // the library now loaded, the code page's character set.
    COptions& options = GetOptions();
    const COptions saved = options;
    options.InitFontFaces();
    options.SetDefaultFonts();
    SetDialogCharset(GetCharsetForCodePage());
    const wchar_t* texts[] = {
        L"\u5BB6\u7CFB\u30D5\u30A1\u30A4\u30EB C:\\Users\\Family\\Documents\\Genealogy\\"
        L"Yamada and Suzuki families of Kyoto\\yamada-suzuki.kyv \u3092\u958B\u3051\u307E\u305B\u3093\u3002",
        L"\u5C71\u7530\u592A\u90CE\n\u5C71\u7530\u82B1\u5B50\n\u3092\u958B\u3051\u307E\u305B\u3093",
        // ファイル C:\...\yamada.kyv は別のプログラムが使っているため「読み取り専用」で開きました。
        // 変更を保存するには、そのプログラムを終了してから、もう一度このファイルを開いてください。
        L"\u30D5\u30A1\u30A4\u30EB C:\\Users\\Family\\Documents\\yamada.kyv\u306F\u5225\u306E\u30D7\u30ED"
        L"\u30B0\u30E9\u30E0\u304C\u4F7F\u3063\u3066\u3044\u308B\u305F\u3081\u300C\u8AAD\u307F\u53D6\u308A"
        L"\u5C02\u7528\u300D\u3067\u958B\u304D\u307E\u3057\u305F\u3002\u5909\u66F4\u3092\u4FDD\u5B58\u3059"
        L"\u308B\u306B\u306F\u3001\u305D\u306E\u30D7\u30ED\u30B0\u30E9\u30E0\u3092\u7D42\u4E86\u3057\u3066"
        L"\u304B\u3089\u3001\u3082\u3046\u4E00\u5EA6\u3053\u306E\u30D5\u30A1\u30A4\u30EB\u3092\u958B\u3044"
        L"\u3066\u304F\u3060\u3055\u3044\u3002",
    };
    for (const wchar_t* text : texts) {
        RunBox(MB_OK | MB_ICONEXCLAMATION, text, [&](HWND box) {
            HWND label = GetDlgItem(box, IDC_MSGBOX_TEXT);
            RECT client;
            GetClientRect(label, &client);
            // What the label draws: its lines at its width, in its font.
            HDC dc = GetDC(label);
            HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(label, WM_GETFONT, 0, 0));
            std::wstring shown = text;
            std::vector<LabelLine> lines;
            int lineHeight = 0, mnemonic = -1;
            LayOutLabelText(dc, shown, client.right, true, &lines, &lineHeight, &mnemonic);
            for (const LabelLine& line : lines) {
                const std::wstring piece = shown.substr(line.start, line.length);
                SIZE size{};
                GetTextExtentScript(dc, piece.c_str(), (int)piece.size(), &size);
                EXPECT_LE(size.cx, client.right) << "a line runs past the label's edge";
                if (!piece.empty()) {
                    EXPECT_EQ(std::wstring(L"\u3001\u3002\u300D").find(piece.front()), std::wstring::npos)
                        << "a line begins with a closing mark";
                    EXPECT_NE(piece.back(), L'\u300C') << "a line ends with an opening mark";
                }
            }
            SelectObject(dc, old);
            ReleaseDC(label, dc);
            EXPECT_GE(lines.size(), 3u);
            EXPECT_LE(lineHeight * (int)lines.size(), client.bottom) << "the last line is cut";
            if (text == texts[0])
                windowshot::Screenshot(box, L"message-box-ja.png");
            if (text == texts[2])
                windowshot::Screenshot(box, L"message-box-ja-long.png");
        }, IDOK);
    }
    SetDialogCharset(DEFAULT_CHARSET);
    options = saved;
}

TEST(MessageBoxDialog, HookCapturesInsteadOfShowing)
{
    uitest::UseEnglishLibrary();
    uitest::MessageBoxCapture capture(IDNO);
    EXPECT_EQ(ShowMessageBoxIds(nullptr, IDS_FILE_COPY, 0, MB_YESNO), IDNO);
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_EQ(capture.Boxes()[0].text, L"The file could not be copied:");
    EXPECT_EQ(capture.Boxes()[0].caption, L"Kyvolon");
    EXPECT_TRUE(uitest::ThreadDialogs().empty());
}

TEST(MessageBoxDialog, ScreenshotArtefact)
{
    uitest::UseEnglishLibrary();
    std::wstring path = uitest::ArtefactDir() + L"\\message-box.png";
    DeleteFileW(path.c_str());
    RunBox(MB_YESNOCANCEL | MB_ICONQUESTION,
           L"The family file \"Smith family\" has changed.\nSave the changes before closing?",
           [&](HWND box) {
               windowshot::Screenshot(box, L"message-box.png");
           },
           IDYES, L"Kyvolon");
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}
