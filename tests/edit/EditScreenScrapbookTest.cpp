// tests/edit/EditScreenScrapbookTest.cpp
// The edit-individual screen's multimedia button: an existing person's
// scrapbook stores its items at once and the person's record keeps
// pointing at them whatever the screen ends with; a new person's list
// waits in the screen and is stored with the person at OK; the file's
// refusals at OK are reported, and none loses the items unseen.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"
#include "tests/exchange/DialogWaits.h"

#include "edit/AttributeFields.h"
#include "edit/EditIndividualDlg.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "lang/ids/mediawin.h"
#include "media/MediaItems.h"
#include "media/ScrapbookItems.h"

#include <string>

namespace {

using uitest::ClickButton;

void CloseEverything()
{
    for (HWND h : uitest::ThreadDialogs()) EndDialog(h, IDCANCEL);
}

// In the scrapbook that the button opens: add a sound with the title,
// move it to the top when asked (the up arrow, once per line above it),
// then OK.
void AddSoundInScrapbook(const std::wstring& title, bool toTop = false)
{
    dialogwait::WhenUp(IDC_SCRAP_LIST, [title, toTop](HWND scrapbook) {
        if (!scrapbook) return CloseEverything();
        dialogwait::WhenUp(IDC_MITEM_TYPE, [title](HWND item) {
            if (!item) return CloseEverything();
            SendDlgItemMessageW(item, IDC_MITEM_TYPE, CB_SETCURSEL, kTypeSound, 0);
            SetDlgItemTextW(item, IDC_MITEM_PATH, L"chanson.wav");
            SetDlgItemTextW(item, IDC_MITEM_TITLE, title.c_str());
            ClickButton(item, IDOK);
        });
        ClickButton(scrapbook, IDC_SCRAP_ADD);
        HWND spin = GetDlgItem(scrapbook, IDC_SCRAP_MOVE);
        RECT r;
        GetClientRect(spin, &r);
        const LPARAM up = MAKELPARAM(r.right / 2, r.bottom / 4);
        for (int n = toTop ? (int)SendDlgItemMessageW(scrapbook, IDC_SCRAP_LIST, LB_GETCOUNT, 0, 0) : 1; n > 1; --n) {
            SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, up);
            SendMessageW(spin, WM_LBUTTONUP, 0, up);
        }
        ClickButton(scrapbook, IDOK);
    });
}

std::wstring FirstItemTitle(LONG rin)
{
    CIndividual person;
    if (person.Load(rin) != 1 || person.m_nFirstMedia <= 0) return L"";
    CMediaItem item;
    if (K5_GetRecord(person.m_nFirstMedia, kKindMedia, RecordRef(&item)) != 1) return L"";
    return (const wchar_t*)item.m_title;
}

// A new person with a scrapbook item while the family file (in memory)
// refuses writes. Opening the scrapbook makes the held-back record real:
// when that commit is refused nothing of the screen may reach the file, so
// OK says so and ends as Cancel with the file as it was. When only the last
// write of OK is refused (a full disk), which stores the scrapbook's items,
// the screen stays open with them and a second OK stores them.
TEST(EditIndividualScreen, ANewPersonsRefusedWritesAreReported)
{
    enum Fault { kNone, kCommit, kLastWriteOfOk };
    int writesOfOk = 0;  // counted by the run without a fault
    for (Fault fault : {kNone, kCommit, kLastWriteOfOk}) {
        SCOPED_TRACE(fault);
        edittest::EditScope scope;
        EditFamily family(true);
        uitest::MessageBoxCapture boxes;
        const LONG people = K5_GetActiveRecordCount(kKindIndividual);
        const std::string file = family.files.Get(family.path);
        CEditIndividualDlg dlg(nullptr, nullptr, nullptr, 1, 0);
        dlg.m_nSexPreset = 1;
        bool stayed = false;
        uitest::RunSoon([&] {
            dlg.m_list.OpenField(1, dlg.m_list.RowOfAttribute(dlg.m_person.FindNameAttribute(1)), TRUE);
            dlg.m_person.FindNameAttribute(1)->GetControl(1)->GetWindow()->SetWindowText(L"Hanako /山田/");
            dlg.m_list.CloseCurrent(1, 1);
            AddSoundInScrapbook(L"Berceuse");
            if (fault == kCommit) family.files.writesLeft = 0;
            dlg.SendMessage(WM_COMMAND, IDC_ES_MEDIA);
            family.files.writesLeft = fault == kLastWriteOfOk ? writesOfOk - 1 : -1;
            const int before = family.files.writes;
            dlg.SendMessage(WM_COMMAND, IDOK);
            if (fault == kNone) writesOfOk = family.files.writes - before;
            family.files.writesLeft = -1;
            stayed = IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1;
            if (stayed)
                dlg.SendMessage(WM_COMMAND, IDOK);
        });
        const int result = (int)dlg.DoModal();
        EXPECT_EQ(stayed, fault == kLastWriteOfOk);
        if (fault == kCommit) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_ES_SAVE_FAILED));
            EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people);
            EXPECT_EQ(family.files.Get(family.path), file) << "the file as it was";
            continue;
        }
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(boxes.Boxes().size(), fault == kNone ? 0u : 1u);
        if (fault == kLastWriteOfOk) EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_SCRAPBOOK_NOT_SAVED));
        EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people + 1);
        EXPECT_EQ(FirstItemTitle(dlg.GetIndividual()->GetRecordNumber()), L"Berceuse");
    }
    EXPECT_GT(writesOfOk, 1);
}

} // namespace

TEST(EditIndividualScreen, ScrapbookOfAnExistingPersonOutlivesCancel)
{
    edittest::EditScope scope;
    EditFamily family;
    uitest::MessageBoxCapture boxes(IDNO);   // 7236 on Cancel: discard
    const LONG taro = family.Person(L"太郎 /山田/", 'M');
    CIndividual person;
    ASSERT_EQ(person.Load(taro), 1);
    CEditIndividualDlg dlg(nullptr, &person, nullptr, 0, 0);
    uitest::RunSoon([&] {
        AddSoundInScrapbook(L"Chanson de Grand-mère");
        dlg.SendMessage(WM_COMMAND, IDC_ES_MEDIA);
        EXPECT_EQ(FirstItemTitle(taro), L"Chanson de Grand-mère") << "stored by the scrapbook's OK";
        EXPECT_GT(dlg.m_copy.m_nFirstMedia, 0);
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(FirstItemTitle(taro), L"Chanson de Grand-mère") << "the record still points at the item";

    // A screen that ends with OK writes the person with the link to the
    // scrapbook's new first item.
    CIndividual again;
    ASSERT_EQ(again.Load(taro), 1);
    CEditIndividualDlg second(nullptr, &again, nullptr, 0, 0);
    uitest::RunSoon([&] {
        AddSoundInScrapbook(L"Berceuse", true);
        second.SendMessage(WM_COMMAND, IDC_ES_MEDIA);
        second.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(FirstItemTitle(taro), L"Berceuse") << "the record names the new first item";
}

TEST(EditIndividualScreen, ScrapbookOfANewPersonIsStoredWithThePerson)
{
    edittest::EditScope scope;
    EditFamily family;
    uitest::MessageBoxCapture boxes;
    const LONG itemsBefore = K5_GetHighestRecordNumber(kKindMedia);
    CEditIndividualDlg dlg(nullptr, nullptr, nullptr, 1, 0);
    dlg.m_nSexPreset = 1;
    uitest::RunSoon([&] {
        dlg.m_list.OpenField(1, dlg.m_list.RowOfAttribute(dlg.m_person.FindNameAttribute(1)), TRUE);
        dlg.m_person.FindNameAttribute(1)->GetControl(1)->GetWindow()->SetWindowText(L"Hanako /山田/");
        dlg.m_list.CloseCurrent(1, 1);
        AddSoundInScrapbook(L"童謡「さくら」");
        dlg.SendMessage(WM_COMMAND, IDC_ES_MEDIA);
        EXPECT_EQ(K5_GetHighestRecordNumber(kKindMedia), itemsBefore) << "nothing stored without a person";
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const LONG rin = dlg.GetIndividual()->GetRecordNumber();
    EXPECT_GT(dlg.GetIndividual()->m_nFirstMedia, 0);
    EXPECT_EQ(FirstItemTitle(rin), L"童謡「さくら」");
}
