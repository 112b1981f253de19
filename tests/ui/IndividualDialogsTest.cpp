// tests/ui/IndividualDialogsTest.cpp
// What the shared dialogs take from an individual: the question dialog's
// display name with the options record's number option, and the contact
// texts in the address dialog's order.
#include <gtest/gtest.h>

#include "ui/IndividualDialogs.h"
#include "ui/Options.h"
#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PromptDialogs.h"

TEST(IndividualDialogs, QuestionNamesTheIndividual)
{
    // The expected questions are English, so the string library must be loaded before a dialog
    // builds its text.
    uitest::UseEnglishLibrary();
    CIndividual ind;
    ind.SetRecordNumber(27);
    // The slashes mark the surname in the stored name; the displayed name drops them.
    ind.SetNameText(L"John Henry /Smith/ Jr", kNamePrimary, 1);
    // The options are shared by the whole program, so the old value is put back at the end.
    const int saved = GetOptions().m_nAppendVal;
    struct Case { int option; const wchar_t* expected; };
    const Case cases[] = {
        {0, L"The file John Henry Smith Jr could not be opened."},
        {1, L"The file John Henry Smith Jr-27 could not be opened."},
    };
    for (const Case& c : cases) {
        // Set before the dialog is constructed: the question is read straight after construction,
        // without showing the dialog. Option 1 adds the record number, giving "Jr-27".
        GetOptions().m_nAppendVal = c.option;
        CChoiceDlg dlg(ind, IDS_CANNOT_OPEN_FILE, 1, nullptr);
        EXPECT_STREQ(dlg.m_strQuestion, c.expected);
    }
    GetOptions().m_nAppendVal = saved;
}

TEST(IndividualDialogs, ContactTextsInTheDialogsOrder)
{
    CIndividual ind;
    // The contacts object writes through to the individual it was given, which is why the getters
    // of ind see the texts below.
    CIndividualContacts contacts(ind);
    const wchar_t* texts[kContactTextCount] = {L"Ann", L"1 Road", L"Flat 2", L"Bergen", L"Vestland",
                                               L"5003", L"Norway", L"+47 1", L"ann@example.org",
                                               L"example.org"};
    for (int i = 0; i < kContactTextCount; ++i)
        contacts.SetContactText(i, texts[i]);
    // Each getter is tied to a fixed index: name 0, city 3, postal code 5, phone 7, web page 9.
    // Reordering the texts breaks these checks even though the round trip below would still pass.
    EXPECT_STREQ(ind.GetAddressName(), L"Ann");
    EXPECT_STREQ(ind.GetAddressCity(), L"Bergen");
    EXPECT_STREQ(ind.GetAddressPostalCode(), L"5003");
    EXPECT_STREQ(ind.GetPhone(), L"+47 1");
    EXPECT_STREQ(ind.GetWebPage(), L"example.org");
    for (int i = 0; i < kContactTextCount; ++i)
        EXPECT_STREQ(contacts.GetContactText(i), texts[i]);
    // The ten texts use indexes 0 to 9, so 10 is the first one outside. The answer is an empty
    // string, not a null pointer.
    EXPECT_STREQ(contacts.GetContactText(10), L"") << "out of range";
}
