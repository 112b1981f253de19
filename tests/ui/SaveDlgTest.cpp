// tests/ui/SaveDlgTest.cpp
// The save dialog's extension rules and refused names as tables, and the
// dialog on real windows: completion, the refused name and the overwrite
// question.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>
#include <cstdio>
#include <cwctype>

#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SaveDlg.h"

namespace {

// Checks the naming rules of the save dialog as plain functions, then again through a running
// CSaveDlg. DoModal blocks, so TypeAndPressOk and CancelWhenAsked are queued before it and poll
// from inside its message loop, each retry with one try fewer. MessageBoxCapture supplies the
// answer to a message box and records it for the checks afterwards. In the last test the blocks
// share one scratch folder: the first needs Ahnen.kyv to be absent, the later ones need it on
// disk.
const wchar_t kFilter[] = L"Family Files (*.kyv)|*.kyv|Text (*.txt)|*.txt|Both|*.kyv;*.txt|All Files (*.*)|*.*||";

// Types a name into the running dialog and presses OK once it is up.
void TypeAndPressOk(CFileDialog& dlg, const std::wstring& name, int filterIndex, int tries = 100)
{
    // The name is captured by value because callers pass temporaries, the dialog by reference
    // because it outlives its own DoModal. A hundred tries of 20 ms wait about two seconds.
    uitest::RunSoon([&dlg, name, filterIndex, tries] {
        if (!dlg.m_hWnd && tries > 0) {
            Sleep(20);
            TypeAndPressOk(dlg, name, filterIndex, tries - 1);
            return;
        }
        // In an Explorer-style file dialog m_hWnd is a child window; the name box, the filter list
        // and the buttons belong to its parent.
        HWND frame = GetParent(dlg.m_hWnd);
        // Filter indexes start at 1, combo box entries at 0. CB_SETCURSEL sends no notification,
        // so the change is reported by hand in the next line.
        SendMessageW(GetDlgItem(frame, cmb1), CB_SETCURSEL, (WPARAM)(filterIndex - 1), 0);
        SendMessageW(frame, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), (LPARAM)GetDlgItem(frame, cmb1));
        // The name box is a combo box or a plain edit field depending on the dialog's form, so
        // both control ids are set.
        SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, (LPARAM)name.c_str());
        SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, (LPARAM)name.c_str());
        // OK is posted, not sent, so this callback returns before the dialog handles it and
        // perhaps opens a message box.
        PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(frame, IDOK));
    });
}

// Cancels the dialog once the message box before it has been captured.
void CancelWhenAsked(CFileDialog& dlg, const uitest::MessageBoxCapture& boxes, int tries = 200)
{
    uitest::RunSoon([&dlg, &boxes, tries] {
        // Cancelling before the box has appeared would end the dialog too early and hide the
        // result. After 200 tries, about four seconds, it cancels anyway so that DoModal returns.
        if ((boxes.Boxes().empty() || !dlg.m_hWnd) && tries > 0) {
            Sleep(20);
            CancelWhenAsked(dlg, boxes, tries - 1);
            return;
        }
        if (dlg.m_hWnd)
            PostMessageW(GetParent(dlg.m_hWnd), WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace

TEST(SaveDlg, FilterExtensions)
{
    // Each filter entry keeps its place in the list, so the dialog's index finds it. An entry with
    // two patterns or with *.* gives an empty string.
    EXPECT_EQ(GetFilterExtensions(kFilter), (std::vector<std::wstring>{L".kyv", L".txt", L"", L""}));
    EXPECT_EQ(GetFilterExtensions(L"Old|*.k?v||"), (std::vector<std::wstring>{L""}));
    EXPECT_TRUE(GetFilterExtensions(nullptr).empty());
}

TEST(SaveDlg, NameCompletion)
{
    const std::vector<std::wstring> exts = {L".kyv", L".txt", L"", L""};
    // The filter number is one-based, and 0 means no entry. With filter 1, family.txt stays
    // because .txt is in the list, while .doc is not, so family.doc becomes family.doc.kyv.
    const struct { const wchar_t* typed; int filter; bool complete; const wchar_t* result; const char* why; } cases[] = {
        {L"C:\\f\\family", 1, true, L"C:\\f\\family.kyv", "no extension: the filter's"},
        {L"C:\\f\\family.KYV", 1, true, L"C:\\f\\family.KYV", "upper case stays"},
        {L"C:\\f\\family.txt", 1, true, L"C:\\f\\family.txt", "another entry's extension stays"},
        {L"C:\\f\\family.doc", 1, true, L"C:\\f\\family.doc.kyv", "a foreign extension gets the filter's"},
        {L"C:\\f\\family.doc", 1, false, L"C:\\f\\family.doc", "completion off"},
        {L"C:\\f\\family", 4, true, L"C:\\f\\family", "*.* adds nothing"},
        {L"C:\\f\\family", 0, true, L"C:\\f\\family", "no filter entry"},
        {L"C:\\f.d\\family", 2, true, L"C:\\f.d\\family.txt", "a dot in the folder is no extension"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompleteSaveName(c.typed, L".kyv", exts, c.filter, c.complete), c.result) << c.why;
}

TEST(SaveDlg, RefusedNamesCompareFullLongPaths)
{
    testpaths::ScratchDir dir;
    const std::wstring open = dir.File(L"Family file with a long name.kyv");
    // The file has to exist, because Windows converts between short and long names only for files
    // it finds on disk.
    ASSERT_TRUE(testpaths::WriteFileBytes(open, "x"));
    const std::vector<std::wstring> refused = {open};
    EXPECT_TRUE(IsRefusedName(open, refused));
    // The 8.3 spelling is only comparable where the file system itself turns
    // it back into the long name; some hosts keep no short names at all.
    wchar_t shortName[MAX_PATH] = {};
    wchar_t backToLong[MAX_PATH] = {};
    const DWORD shortUnits = GetShortPathNameW(open.c_str(), shortName, MAX_PATH);
    // A zero from the first call means there is no short name to convert, so the second call is
    // skipped and the spelling check below with it.
    const DWORD longUnits = shortUnits ? GetLongPathNameW(shortName, backToLong, MAX_PATH) : 0;
    const std::string forms = (testing::Message() << "short " << shortUnits << " \"" << shortName << "\", long "
                                                   << longUnits << " \"" << backToLong << "\"").GetString();
    if (longUnits && _wcsicmp(backToLong, open.c_str()) == 0)
        EXPECT_TRUE(IsRefusedName(shortName, refused)) << "the 8.3 spelling of an open file: " << forms;
    else
        std::printf("no 8.3 spelling that maps back here: %s\n", forms.c_str());
    std::wstring upper = open;
    for (wchar_t& c : upper) c = (wchar_t)towupper(c);
    EXPECT_TRUE(IsRefusedName(upper, refused));
    // This test never creates the folder sub, so the match depends on resolving the two dots in
    // the path before comparing.
    EXPECT_TRUE(IsRefusedName(dir.Path() + L"\\sub\\..\\Family file with a long name.kyv", refused));
    EXPECT_FALSE(IsRefusedName(dir.File(L"other.kyv"), refused));
}

TEST(SaveDlg, DialogCompletesRefusesAndAsks)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    {
        CSaveDlg dlg(L"kyv", nullptr, OFN_PATHMUSTEXIST, kFilter);
        TypeAndPressOk(dlg, dir.File(L"Ahnen"), 1);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(_wcsicmp(dlg.m_strPath, dir.File(L"Ahnen.kyv").c_str()), 0);
    }
    const std::wstring existing = dir.File(L"Ahnen.kyv");
    // The dialog only returns a path and writes nothing, so the file for the refusal and the
    // overwrite question is created here.
    ASSERT_TRUE(testpaths::WriteFileBytes(existing, "x"));
    {
        uitest::MessageBoxCapture boxes(IDOK);
        const std::vector<std::wstring> refused = {existing};
        CSaveDlg dlg(L"kyv", nullptr, OFN_PATHMUSTEXIST, kFilter);
        dlg.m_pRefused = &refused;
        // The name is typed without its extension, yet the box must name Ahnen.kyv: completion
        // comes before the comparison with the refused names.
        TypeAndPressOk(dlg, dir.File(L"Ahnen"), 1);
        CancelWhenAsked(dlg, boxes);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "the refused name kept the dialog open";
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(L"Ahnen.kyv"), std::wstring::npos);
        EXPECT_NE(boxes.Boxes()[0].text.find(L"open in the program"), std::wstring::npos);
    }
    {
        uitest::MessageBoxCapture boxes(IDNO);
        CSaveDlg dlg(L"kyv", nullptr, OFN_PATHMUSTEXIST, kFilter);
        TypeAndPressOk(dlg, existing, 1);
        CancelWhenAsked(dlg, boxes);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "No to the question keeps the dialog open";
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The mask leaves just the button set, so an icon or a default button in the type does not
        // matter.
        EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, (UINT)MB_YESNO);
        EXPECT_EQ(boxes.Boxes()[0].caption, L"Save As");
    }
    {
        // Yes closes the dialog by itself, so no cancel is queued here. One box also means the
        // question is not asked a second time.
        uitest::MessageBoxCapture boxes(IDYES);
        CSaveDlg dlg(L"kyv", nullptr, OFN_PATHMUSTEXIST, kFilter);
        TypeAndPressOk(dlg, existing, 1);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(_wcsicmp(dlg.m_strPath, existing.c_str()), 0);
    }
}
