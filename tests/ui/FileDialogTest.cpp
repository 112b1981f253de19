// tests/ui/FileDialogTest.cpp
// The open and save dialogs on real windows: the dialog font on the child
// and the frame, the chosen path, and the names of a multiple selection.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FileDialogU.h"

namespace {

// A file dialog whose name buffer a test fills as the system would.
class BufferedDialog : public CFileDialog {
public:
    BufferedDialog() : CFileDialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT) {}
    void Fill(const std::wstring& names) { std::copy(names.begin(), names.end(), m_fileBuffer.begin()); }
};

} // namespace

TEST(FileDialog, SaveDialogTakesTheDialogFontAndGivesThePath)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"notes.txt");
    CFileDialogU dlg(FALSE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     L"Text files (*.txt)|*.txt|All files (*.*)|*.*||");
    HFONT childFont = nullptr, frameFont = nullptr, ours = nullptr;
    uitest::RunWhenAttached(dlg, [&] {
        ASSERT_NE(dlg.m_hWnd, nullptr);
        HWND frame = GetParent(dlg.m_hWnd);
        ASSERT_NE(frame, nullptr);
        ours = (HFONT)dlg.m_font.m_hObject;
        // The frame's controls show the dialog font (a dialog window itself
        // keeps its template's font for WM_GETFONT under Wine).
        childFont = (HFONT)SendMessageW(GetDlgItem(frame, IDOK), WM_GETFONT, 0, 0);
        frameFont = (HFONT)SendMessageW(GetDlgItem(frame, IDCANCEL), WM_GETFONT, 0, 0);
        SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, (LPARAM)path.c_str());
        SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, (LPARAM)path.c_str());
        PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(frame, IDOK));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK) << "error " << CommDlgExtendedError();
    EXPECT_NE(ours, nullptr);
    EXPECT_EQ(childFont, ours);
    EXPECT_EQ(frameFont, ours) << "the frame shows the dialog font too";
    EXPECT_EQ(dlg.m_font.m_hObject, nullptr) << "deleted when the dialog went";
    EXPECT_EQ(_wcsicmp(dlg.GetPathName(), path.c_str()), 0);
    EXPECT_EQ(dlg.GetFileName(), L"notes.txt");
    EXPECT_EQ(dlg.GetFileExt(), L"txt");
    EXPECT_EQ(dlg.GetFileTitle(), L"notes");
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(FileDialog, MultipleSelectionNames)
{
    struct Case { std::wstring buffer; std::vector<std::wstring> paths; };
    const Case cases[] = {
        {std::wstring(L"C:\\dir\\one.txt\0\0", 16), {L"C:\\dir\\one.txt"}},
        {std::wstring(L"C:\\dir\0a.txt\0b.txt\0\0", 21), {L"C:\\dir\\a.txt", L"C:\\dir\\b.txt"}},
        {std::wstring(L"C:\\\0a.txt\0\0", 11), {L"C:\\a.txt"}},
    };
    for (const Case& c : cases) {
        BufferedDialog dlg;
        dlg.Fill(c.buffer);
        std::vector<std::wstring> got;
        for (POSITION pos = dlg.GetStartPosition(); pos && got.size() < 5;)
            got.push_back((LPCWSTR)dlg.GetNextPathName(pos));
        EXPECT_EQ(got, c.paths);
        EXPECT_EQ(std::wstring((LPCWSTR)dlg.GetPathName()), c.paths.front());
    }
    BufferedDialog empty;
    EXPECT_EQ(empty.GetStartPosition(), nullptr);
}
