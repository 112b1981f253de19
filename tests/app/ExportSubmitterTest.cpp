// tests/app/ExportSubmitterTest.cpp
// The GEDCOM export's submitter on the started program: with the family
// file's own submitter empty (and complete defaults for new files in the
// settings) Export asks once (5389); OK opens the Preferences on their
// Submitter page, what the user types there is the file's submitter, the
// check passes and the file written names that submitter.
#include <gtest/gtest.h>

#include <dlgs.h>

#include <string>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "exchange/GedcomExportDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/temple.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ProfileSettings.h"
#include "views/FamilyFileSettings.h"

using testpaths::ScratchProfile;
using namespace screendriving;

namespace {

// Converts in two passes: the first call only measures, the second fills a string of exactly that
// size. The length is passed explicitly, so no terminating null is counted. An "é" in the input
// becomes two bytes, so the result can be longer than the input.
std::string Utf8(const std::wstring& w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

// Asks the property sheet for its tab control, then that control for the label of the selected
// tab. The buffer starts zeroed, so a failed query gives an empty string; a label is cut at 63
// characters.
std::wstring TabTextOfCurrentPage(HWND sheet)
{
    HWND tab = (HWND)::SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0);
    wchar_t buf[64] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = 64;
    ::SendMessageW(tab, TCM_GETITEMW, ::SendMessageW(tab, TCM_GETCURSEL, 0, 0), (LPARAM)&item);
    return buf;
}

} // namespace

TEST(ExportSubmitter, MissingSubmitterOpensItsPreferencesPageOnce)
{
    ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"Dubois family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    // The family file's own submitter is empty ...
    ASSERT_EQ(K5_OpenFileDefault(file.c_str()), 1);
    {
        // Needs the family file open. The inner block ends the settings object's life before the
        // file is closed.
        CFamilyFileSettings settings;
        settings.SaveSubmitter();
    }
    // Closed here because the started program opens the same path itself.
    K5_CloseFile(nullptr);
    // ... while the defaults for new files are complete.
    const std::wstring section = std::wstring(ScratchProfile::Key()) + L"\\Submitter";
    ScratchProfile::SetText(section, L"Name", L"Default Person");
    ScratchProfile::SetText(section, L"Address1", L"1 Default Road");
    ScratchProfile::SetText(section, L"Address3", L"Defaulttown");
    ScratchProfile::SetInt(std::wstring(ScratchProfile::Key()) + L"\\Start Up", L"ReturnAsTab", 0);

    // Declared before the program starts, so it also outlives it, and answers each message box
    // with OK.
    uitest::MessageBoxCapture boxes(IDOK);
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.app.m_pFileSettings);
    const std::wstring name = L"Aurélie Dubois", street = L"12 rue des Lilas", town = L"75011 Paris, France";
    const std::wstring output = dir.File(L"Dubois.ged");
    // The nested handlers below write these two by reference; the checks read them after the
    // export command returns.
    std::wstring page;
    bool saveDialog = false;

    // Set up before the command is sent, because the dialogs run inside that call.
    OnDialog<CGedcomExportDlg>([&](CGedcomExportDlg& dlg) {
        // The Preferences the export opens: the page shown, the submitter typed.
        WhenDialogUp([&](HWND sheet) {
            // A window without a tab control is not the Preferences sheet, so it is turned down.
            if (!::SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)) return false;
            // Read before OK is pressed, while the sheet still exists.
            page = TabTextOfCurrentPage(sheet);
            // The edit fields are children of the page, not of the sheet, so their ids are looked
            // up there.
            HWND p = (HWND)::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
            ::SetDlgItemTextW(p, 1000, name.c_str());
            ::SetDlgItemTextW(p, 1001, street.c_str());
            ::SetDlgItemTextW(p, 1002, town.c_str());
            ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
            // Then the file to write.
            WhenDialogUp([&](HWND frame) {
                // The file name control may be an edit or a combo box, depending on the dialog's
                // style; a window with neither is turned down.
                if (!::GetDlgItem(frame, edt1) && !::GetDlgItem(frame, cmb13)) return false;
                saveDialog = true;
                ::SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, (LPARAM)output.c_str());
                ::SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, (LPARAM)output.c_str());
                ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(frame, IDOK));
                // OK was posted, not sent, so this handler returns before the file dialog acts on
                // it.
                return true;
            });
            return true;
        });
        uitest::ClickButton(dlg.m_hWnd, IDC_EXPORT_GO);
        if (::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1) {
            ADD_FAILURE() << "the export dialog stayed open";
            // Ends the dialog so the export command can return and the test fails instead of
            // hanging.
            EndLeftOpen(dlg.m_hWnd);
        }
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_GEDCOM_EXPORT);

    // Counts only this message, so another box would not change the result.
    int asked = 0;
    for (const auto& b : boxes.Boxes())
        if (b.text == LoadStringText(IDS_EXPORT_SUBMITTER_MISSING)) ++asked;
    EXPECT_EQ(asked, 1) << "asked once, not again after the submitter was entered";
    EXPECT_EQ(page, L"Submitter") << "the Preferences open on the submitter page";
    EXPECT_TRUE(saveDialog) << "the check passed on the file's own submitter";
    EXPECT_EQ(s.app.m_pFileSettings->m_submitter[0], name);
    EXPECT_EQ(GetSubmitterText(0), L"Default Person") << "the defaults for new files stay";
    // Raw bytes, so the expected text below needs UTF-8 and explicit CR LF line ends.
    const std::string ged = testpaths::ReadFileBytes(output);
    EXPECT_NE(ged.find("0 @SUB1@ SUBM\r\n1 NAME " + Utf8(name) + "\r\n1 ADDR " + Utf8(street)), std::string::npos)
        << ged.substr(0, 600);
    // An empty file would pass this check too; the one before it rules that out.
    EXPECT_EQ(ged.find("Default Person"), std::string::npos);
}
