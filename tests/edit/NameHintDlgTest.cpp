// tests/edit/NameHintDlgTest.cpp
// The name-format hint on a real window: the guessed name, the surname its
// slashes mark shown live while the name is edited, and the switch that
// turns the hint off only with OK.
#include "tests/edit/EditTestKit.h"

#include "edit/NameHintDlg.h"
#include "lang/KyvRes.h"
#include "winshim/TextMessages.h"

namespace {

std::wstring ItemText(HWND dialog, int id)
{
    // Starting empty and holding 199 characters plus the terminator, the buffer cuts longer texts,
    // so the names used here must stay short.
    wchar_t text[200] = L"";
    GetDlgItemTextW(dialog, id, text, 200);
    return text;
}

} // namespace

TEST(NameHint, ShowsTheMarkedSurnameLive)
{
    edittest::EditScope scope;
    GetOptions().m_nCheckSurname = 1;
    CNameHintDlg dlg(nullptr);
    dlg.m_strName = L"Κωνσταντίνος /Παπαδόπουλος/";
    dlg.m_strPrompt = L"The surname was guessed.";
    std::wstring first, edited, none;
    // Queued before DoModal because that call blocks until the dialog closes. The window handle is
    // read inside the lambda, since there is no window yet at this point.
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        first = ItemText(h, IDC_NAME_HINT_SURNAME);
        EXPECT_EQ(ItemText(h, IDC_NAME_HINT_PROMPT), L"The surname was guessed.");
        HWND field = GetDlgItem(h, IDC_NAME_HINT_TEXT);
        SetWindowTextW(field, L"Κωνσταντίνος Παπαδόπουλος /Ιωάννου/");
        SendMessageW(field, EM_SETSEL, 3, 3);   // a selection change re-reads the name
        uitest::Pump(30);
        edited = ItemText(h, IDC_NAME_HINT_SURNAME);
        SetWindowTextW(field, L"Κωνσταντίνος");
        SendMessageW(field, EM_SETSEL, 1, 1);
        uitest::Pump(30);
        none = ItemText(h, IDC_NAME_HINT_SURNAME);
        // Sets up the picture only; this surname is not compared with anything.
        SetWindowTextW(field, L"José /García Márquez/");
        SendMessageW(field, EM_SETSEL, 0, 0);
        uitest::Pump(30);
        CheckDlgButton(h, IDC_NAME_HINT_NOMORE, BST_CHECKED);
        windowshot::Screenshot(h, L"name-hint.png");
        // Posted, not sent, so the lambda finishes before the dialog handles the close.
        PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The texts were copied while the window existed, so they can be compared after it has gone.
    EXPECT_EQ(first, L"Παπαδόπουλος");
    EXPECT_EQ(edited, L"Ιωάννου");
    EXPECT_EQ(none, L"") << "no slashes: no surname";
    // The box was ticked before Cancel, so this shows that ticking alone changes no option.
    EXPECT_EQ(GetOptions().m_nCheckSurname, 1) << "Cancel keeps the hint on";

    CNameHintDlg again(nullptr);
    again.m_strName = L"Wang /Fang/";
    uitest::RunSoon([&] {
        CheckDlgButton(again.m_hWnd, IDC_NAME_HINT_NOMORE, BST_CHECKED);
        PostMessageW(again.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(again.m_strName, CString(L"Wang /Fang/"));
    EXPECT_EQ(GetOptions().m_nCheckSurname, 0) << "OK with the box ticked turns the hint off";
}
