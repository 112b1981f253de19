// tests/ui/SettingsDialogsTest.cpp
// The open and save dialogs of named settings files on real windows: a name
// of the longest length the save field takes is listed again by the open
// dialog, Replace rewrites the listed file, the quiet save skips the dialog,
// and Delete removes files and entries.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "ui/SettingsDialogs.h"

namespace {

// Runs the modal settings dialogs with a callback queued by RunSoon ahead of each blocking call;
// the callback checks the controls and clicks, and the call then returns the outcome. Every such
// callback has to end in a click that closes the dialog, or the call would not return. Click sends
// the notification straight to the dialog, so it arrives even when the button is disabled. Results
// are checked both in the dialog object and on disk, where NameInHeader reads the stored name. The
// last test installs global hooks and clears them at its end.
void Click(CWnd& dlg, int id)
{
    ::SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg.m_hWnd, id));
}

// A control that does not exist reads as disabled, because IsWindowEnabled returns zero for a null
// handle.
bool Enabled(CWnd& dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, id)) != FALSE; }

// Types into the save dialog's name field as the keyboard would: the text
// replaces the selection, and the field reports the change.
void TypeName(CSaveSettingsDlg& dlg, const wchar_t* text)
{
    dlg.m_field.SetSel(0, -1);
    dlg.m_field.ReplaceSel(text);
}

CString NameInHeader(const CString& path)
{
    // The constructor throws when the file cannot be opened, so a missing file ends the test
    // instead of giving an empty name. The file is closed on return.
    CFile file(path, CFile::modeRead);
    CString name;
    ReadSettingsFileName(file, &name);
    return name;
}

// The hook is a plain function without a data argument, so the path reaches it through this
// global.
std::wstring g_family;
std::wstring FamilyPath() { return g_family; }
int ReadOnly() { return 1; }

} // namespace

TEST(SettingsDialogs, TheLongestNameTheSaveFieldTakesIsListedAgain)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    const CString longest(L'N', kMaxSettingsName);

    CSaveSettingsDlg save(L"fld", nullptr);
    // The folder has to be set before the dialog runs, since that is where it looks for listed
    // files and creates new ones.
    save.m_kind.m_strFolder = dir.Path().c_str();
    save.SetCaption(L"Save Filter");
    uitest::RunSoon([&] {
        CString caption;
        save.GetWindowText(caption);
        EXPECT_EQ(caption, L"Save Filter");
        EXPECT_FALSE(Enabled(save, IDOK)) << "an empty name cannot be saved";
        // Twelve characters more than the limit are typed, and m_strName below must still equal
        // the name of exactly the limit's length.
        TypeName(save, CString(L'N', kMaxSettingsName + 12));   // the field keeps 48 characters
        EXPECT_TRUE(Enabled(save, IDOK));
        EXPECT_FALSE(Enabled(save, IDC_SETTINGS_REPLACE));
        Click(save, IDOK);
    });
    ASSERT_EQ(save.SaveOrAsk(TRUE), IDOK) << "nothing listed yet: the dialog asks even when quiet";
    EXPECT_EQ(save.m_strName, longest);
    ASSERT_NE(GetFileAttributesW(save.GetPath()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(NameInHeader(save.GetPath()), longest);

    COpenSettingsFileDlg open(nullptr, L"fld", nullptr);
    open.m_kind.m_strFolder = dir.Path().c_str();
    open.SetPrompt(L"Choose a filter:");
    uitest::RunSoon([&] {
        CString prompt, entry;
        open.GetDlgItemText(IDC_SETTINGS_PROMPT, prompt);
        EXPECT_EQ(prompt, L"Choose a filter:");
        EXPECT_EQ(open.m_list.GetCount(), 1);
        // With an empty list there is no entry 0 to read. The entry then stays empty and the
        // comparison reports the failure.
        if (open.m_list.GetCount() > 0) open.m_list.GetText(0, entry);
        EXPECT_EQ(entry, longest);
        // The first entry is already selected, so OK can be clicked without choosing anything.
        EXPECT_EQ(open.m_list.GetCurSel(), 0);
        Click(open, IDOK);
    });
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetName(), longest);
    EXPECT_EQ(open.GetPath(), save.GetPath());
}

TEST(SettingsDialogs, ReplaceAndQuietSave)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    CSettingsFileSpec files(L"lay");
    files.m_strFolder = dir.Path().c_str();
    ASSERT_TRUE(files.CreateFile(L"Smith"));
    const CString smithPath = files.m_strPath;
    // Content after the header goes when the file is replaced.
    {
        CFile file(smithPath, CFile::modeWrite);
        // Opening for writing without modeCreate keeps the header, and the six bytes go behind it.
        // They are what Replace has to remove.
        file.SeekToEnd();
        file.Write("layout", 6);
    }

    CSaveSettingsDlg replace(L"lay", nullptr);
    replace.m_kind.m_strFolder = dir.Path().c_str();
    replace.SetName(L"SMITH");
    uitest::RunSoon([&] {
        EXPECT_FALSE(Enabled(replace, IDOK)) << "a listed name, ignoring case";
        EXPECT_TRUE(Enabled(replace, IDC_SETTINGS_REPLACE));
        TypeName(replace, L"Smithers");
        EXPECT_TRUE(Enabled(replace, IDOK));
        EXPECT_FALSE(Enabled(replace, IDC_SETTINGS_REPLACE));
        TypeName(replace, L"smith");
        // The button is disabled here, but the command still arrives. The dialog has to refuse it
        // by itself and stay open for the Replace click.
        Click(replace, IDOK);   // Enter on a listed name creates nothing
        EXPECT_TRUE(::IsWindow(replace.m_hWnd));
        Click(replace, IDC_SETTINGS_REPLACE);
    });
    ASSERT_EQ(replace.SaveOrAsk(FALSE), IDOK);
    EXPECT_EQ(replace.GetPath(), smithPath);
    // The path is still that of the file created as Smith, while the header takes the spelling
    // typed last.
    EXPECT_EQ(NameInHeader(smithPath), L"smith");
    {
        CFile file(smithPath, CFile::modeRead);
        CString name;
        ReadSettingsFileName(file, &name);
        // After the header is read the position stands right behind it. It equals the file length
        // only if nothing follows.
        EXPECT_EQ(file.GetPosition(), file.GetLength()) << "the old content is gone";
    }

    // Quiet with a file listed and a new name: created without the dialog.
    CSaveSettingsDlg quiet(L"lay", nullptr);
    quiet.m_kind.m_strFolder = dir.Path().c_str();
    quiet.SetName(L"Jones");
    // No callback is queued, so a dialog appearing here would wait for input. The returned 1 is
    // the value of IDOK.
    EXPECT_EQ(quiet.SaveOrAsk(TRUE), 1);
    // The file name is made from the setting's name, a three-digit number and the kind's
    // extension.
    EXPECT_EQ(quiet.GetPath(), CString(dir.File(L"Jones001.lay").c_str()));
    EXPECT_EQ(NameInHeader(quiet.GetPath()), L"Jones");

    // Quiet with a listed name shows the dialog; Cancel creates nothing.
    CSaveSettingsDlg again(L"lay", nullptr);
    again.m_kind.m_strFolder = dir.Path().c_str();
    again.SetName(L"jones");
    // The name differs from the listed Jones in case alone, which is enough to count as listed and
    // to bring up the dialog.
    uitest::RunSoon([&] { Click(again, IDCANCEL); });
    EXPECT_EQ(again.SaveOrAsk(TRUE), IDCANCEL);
    // The list holds smith and Jones. Cancel must not add a third entry.
    EXPECT_EQ(again.m_listed.size(), 2u);
}

TEST(SettingsDialogs, DeleteRemovesFileAndEntry)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    CSettingsFileSpec files(L"fld");
    files.m_strFolder = dir.Path().c_str();
    std::vector<CString> paths;
    for (const wchar_t* name : { L"Alpha", L"Beta", L"Gamma" }) {
        ASSERT_TRUE(files.CreateFile(name));
        // CreateFile puts each new path into the same m_strPath, so it is copied before the next
        // call overwrites it.
        paths.push_back(files.m_strPath);
    }

    uitest::MessageBoxCapture boxes(IDYES);
    COpenSettingsFileDlg open(nullptr, L"fld", nullptr);
    open.m_kind.m_strFolder = dir.Path().c_str();
    uitest::RunSoon([&] {
        // The steps below rely on three entries. With another count the dialog is cancelled, so
        // that DoModal returns and the failure is reported.
        if (open.m_list.GetCount() != 3) {
            ADD_FAILURE() << "three files listed";
            Click(open, IDCANCEL);
            return;
        }
        open.m_list.SetCurSel(1);   // Beta (the list is sorted)
        Click(open, IDC_SETTINGS_DELETE);
        EXPECT_EQ(open.m_list.GetCount(), 2);
        // Gamma moves up from index 2 to 1 and takes the selection. Deleting it leaves no entry at
        // 1, so the selection falls back to 0.
        EXPECT_EQ(open.m_list.GetCurSel(), 1) << "the entry now at that position";
        CString entry;
        open.m_list.GetText(1, entry);
        EXPECT_EQ(entry, L"Gamma");
        Click(open, IDC_SETTINGS_DELETE);   // Gamma, the last: Alpha is selected
        EXPECT_EQ(open.m_list.GetCurSel(), 0);
        Click(open, IDC_SETTINGS_DELETE);   // the list is empty: no owner, so Cancel
    });
    // No click on Cancel was queued for this path: the third deletion empties the list, and that
    // alone ends the dialog.
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    for (const CString& p : paths)
        EXPECT_EQ(GetFileAttributesW(p), INVALID_FILE_ATTRIBUTES) << (LPCWSTR)p;
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    CString ask;
    ask.LoadString(IDS_SETTINGS_DELETE_ASK);
    // The question shows the entry's name, an empty line and the text from the string resource, so
    // it is compared with the loaded string and not with a literal.
    EXPECT_EQ(boxes.Boxes()[0].text, std::wstring(L"Beta\n\n") + (LPCWSTR)ask);
    EXPECT_TRUE(boxes.Boxes()[0].type & MB_YESNO);
}

TEST(SettingsDialogs, EmptyListWithAnOwnerAndAReadOnlyFamilyFile)
{
    uitest::UseEnglishLibrary();
    testpaths::ScratchDir dir;
    // The path is stored before the hook is installed, so the hook never returns an empty one. No
    // folder is set on the dialogs or file spec in this test.
    g_family = dir.File(L"Smith.kyv");
    SetFamilyFilePathHook(FamilyPath);

    // The owner carries no data; passing one instead of null is what keeps OK enabled for an empty
    // list.
    struct Owner : CObject {} owner;
    COpenSettingsFileDlg empty(&owner, L't', nullptr);
    uitest::RunSoon([&] {
        EXPECT_EQ(empty.m_list.GetCount(), 0);
        EXPECT_TRUE(Enabled(empty, IDOK)) << "an owner keeps OK";
        EXPECT_FALSE(Enabled(empty, IDC_SETTINGS_DELETE));
        Click(empty, IDCANCEL);
    });
    EXPECT_EQ(empty.DoModal(), IDCANCEL);

    CSettingsFileSpec files(L't');
    // The file is created before the read-only hook is installed, so the second dialog has an
    // entry that could otherwise be deleted.
    ASSERT_TRUE(files.CreateFile(L"Marked"));
    SetFamilyFileReadOnlyHook(ReadOnly);
    COpenSettingsFileDlg readOnly(nullptr, L't', nullptr);
    uitest::RunSoon([&] {
        EXPECT_EQ(readOnly.m_list.GetCount(), 1);
        EXPECT_TRUE(Enabled(readOnly, IDOK));
        EXPECT_FALSE(Enabled(readOnly, IDC_SETTINGS_DELETE)) << "nothing is deleted beside a read-only family file";
        Click(readOnly, IDCANCEL);
    });
    EXPECT_EQ(readOnly.DoModal(), IDCANCEL);
    // The hooks outlast this test's objects, so both are cleared to keep them from affecting tests
    // that run later.
    SetFamilyFileReadOnlyHook(nullptr);
    SetFamilyFilePathHook(nullptr);
}
