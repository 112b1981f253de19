// tests/ui/TextEditDialogsTest.cpp
// The text edit and address dialogs on real windows.
#include <gtest/gtest.h>

#include <memory>

#include "lang/KyvRes.h"
#include "afx/WinApp.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AddressDlg.h"
#include "ui/AppServices.h"
#include "ui/TextEditDlg.h"

namespace {

// Stands in for the person behind the address dialog. The dialog reads and writes the texts by
// index, and the count of writes lets a test tell a dialog that stored nothing from one that
// stored the same texts again.
class FakeContacts : public IContactTexts {
public:
    CString texts[kContactTextCount];
    int sets = 0;
    CString GetContactText(int i) const override { return texts[i]; }
    void SetContactText(int i, const wchar_t* t) override { texts[i] = t; ++sets; }
};

// The hooks set in the password test read these when the dialog asks. Each case sets all three
// before its dialog is made, so no answer or count carries over.
int g_readOnly = 0;
int g_password = 1;
int g_passwordAsked = 0;

void SetField(CWnd& dlg, UINT id, const wchar_t* text) { dlg.SetDlgItemText((int)id, text); }

} // namespace

TEST(TextEditDialog, LoneCarriageReturnsComeBackWithLineFeeds)
{
    uitest::UseEnglishLibrary();
    CTextEditDlg dlg;
    dlg.m_strText = L"old";
    dlg.m_strCaption = L"Source text";
    // DoModal returns only when the dialog has ended, so the checks and the answer are queued
    // first and run from the dialog's own message loop.
    uitest::RunSoon([&] {
        CString caption, text;
        dlg.GetDlgItemText(IDC_TEXT_EDIT_CAPTION, caption);
        dlg.GetDlgItemText(IDC_TEXT_FIELD, text);
        EXPECT_EQ(caption, L"Source text");
        EXPECT_EQ(text, L"old");
        // Two lone carriage returns go in; each must come back as a CR LF pair.
        dlg.m_field.SetText(L"first\rsecond\rthird");
        dlg.PostMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, L"first\r\nsecond\r\nthird");

    // Cancel must leave m_strText as it was, although the field has been changed.
    CTextEditDlg cancelled;
    cancelled.m_strText = L"kept";
    uitest::RunSoon([&] {
        cancelled.m_field.SetText(L"thrown away");
        cancelled.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_strText, L"kept");
}

TEST(AddressDialog, StoresOnlyAfterThePasswordAndNeverReadOnly)
{
    uitest::UseEnglishLibrary();
    // Both hooks outlast this test unless they are taken out, which the last two lines do.
    SetFamilyFileReadOnlyHook([] { return g_readOnly; });
    SetEditPasswordCheckHook([] { ++g_passwordAsked; return g_password; });
    struct Case { int readOnly; int password; bool okEnabled; bool stored; const char* why; };
    // The third case would pass the password, so it shows that the read-only answer alone is
    // enough to stop the storing.
    const Case cases[] = {
        {0, 1, true, true, "writable file, password given"},
        {0, 0, true, false, "refused password keeps the dialog open"},
        {3, 1, false, false, "read-only file cannot be confirmed"},
    };
    for (const Case& c : cases) {
        g_readOnly = c.readOnly;
        g_password = c.password;
        g_passwordAsked = 0;
        FakeContacts person;
        person.texts[0] = L"Ann Smith";
        person.texts[8] = L"ann@example.org";
        CAddressDlg dlg(nullptr, &person);
        dlg.m_strName = L"Smith, Ann";
        bool okEnabled = false, stillOpen = false;
        CString typed;
        uitest::RunSoon([&] {
            CString name, first, mail;
            dlg.GetDlgItemText(IDC_ADDRESS_NAME, name);
            dlg.GetDlgItemText(IDC_ADDRESS_ADDRESSEE, first);
            dlg.GetDlgItemText(IDC_ADDRESS_EMAIL, mail);
            EXPECT_EQ(name, L"Smith, Ann");
            EXPECT_EQ(first, L"Ann Smith");
            EXPECT_EQ(mail, L"ann@example.org");
            okEnabled = IsWindowEnabled(GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE;
            SetField(dlg, IDC_ADDRESS_CITY, L"Bergen");
            // Sent rather than posted, so the command has been handled before the modal result is
            // read. It also goes to the dialog when OK is disabled, so the read-only case tests
            // more than the look of the button.
            dlg.SendMessage(WM_COMMAND, IDOK);
            uitest::Pump(20);
            // A modal result of -1 means that the dialog has not ended. It must then be cancelled
            // here, or DoModal would not return.
            stillOpen = dlg.GetModalResult() == -1;
            if (stillOpen) {
                dlg.GetDlgItemText(IDC_ADDRESS_CITY, typed);
                dlg.PostMessage(WM_COMMAND, IDCANCEL);
            }
        });
        INT_PTR result = dlg.DoModal();
        EXPECT_EQ(okEnabled, c.okEnabled) << c.why;
        EXPECT_EQ(result == IDOK, c.stored) << c.why;
        // The city text starts empty in the fake, so it can equal Bergen only if the dialog wrote
        // it.
        EXPECT_EQ(person.texts[3] == L"Bergen", c.stored) << c.why;
        // Storing writes each text once, changed or not; a refusal writes none at all.
        EXPECT_EQ(person.sets, c.stored ? kContactTextCount : 0) << c.why;
        // Holds for the refused password alone: OK could be pressed, yet nothing was stored.
        if (c.okEnabled && !c.stored) {
            EXPECT_TRUE(stillOpen) << c.why;
            EXPECT_EQ(typed, L"Bergen") << "the typed text stays";
            EXPECT_EQ(g_passwordAsked, 1);
        }
    }
    SetFamilyFileReadOnlyHook(nullptr);
    SetEditPasswordCheckHook(nullptr);
}

namespace {
// An application object whose profile lives under a scratch key removed
// afterwards.
struct ScratchApp : CWinApp {
    ScratchApp() : CWinApp(L"Address Test") { SetRegistryKey(L"Orvane\\Tessaly\\KyvolonUiTest"); }
    // The path deleted here must match the key given to SetRegistryKey, with Software in front,
    // because profile keys are kept below that branch.
    ~ScratchApp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Orvane\\Tessaly\\KyvolonUiTest"); }
};
} // namespace

TEST(AddressDialog, EnterMovesToTheNextFieldWhileTheSettingIsOn)
{
    uitest::UseEnglishLibrary();
    struct Case { int setting; bool moves; const char* why; };
    const Case cases[] = {
        {-1, true, "no setting: on by default"},
        {1, true, "on"},
        {0, false, "off: the key is the field's and the dialog's"},
    };
    for (const Case& c : cases) {
        // Without an application object the setting reads as -1. The object is made anew in each
        // pass and its scratch key goes with it, so a value written for one case cannot reach the
        // next.
        std::unique_ptr<ScratchApp> app;
        if (c.setting != -1) {
            app.reset(new ScratchApp);
            app->WriteProfileInt(L"Start Up", L"ReturnAsTab", c.setting);
        }
        EXPECT_EQ(GetReturnAsTabSetting(), c.setting) << c.why;
        FakeContacts person;
        CAddressDlg dlg(nullptr, &person);
        int focusAfter = 0;
        uitest::RunSoon([&] {
            HWND mail = GetDlgItem(dlg.m_hWnd, IDC_ADDRESS_EMAIL);
            SetFocus(mail);
            MSG msg = {mail, WM_KEYDOWN, VK_RETURN, 0x001C0001};
            // The key message is handed over directly instead of being queued, so the focus can be
            // read on the next line.
            dlg.PreTranslateMessage(&msg);
            focusAfter = GetDlgCtrlID(GetFocus());
            // With the setting off, Enter may already have ended the dialog; it is cancelled only
            // if it is still running.
            if (dlg.GetModalResult() == -1)
                dlg.PostMessage(WM_COMMAND, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(focusAfter == IDC_ADDRESS_WEB_PAGE, c.moves) << c.why;
    }
}
