// tests/edit/SourceDialogsTest.cpp
// The citation dialog, the source list with its cache, the source editor
// and the repository list and editor on real windows, driven through their
// controls; each wait is bounded and closes what is up when it runs out.
#include "tests/edit/EditTestKit.h"

#include "edit/CitationDlg.h"
#include "edit/RepositoryDlgs.h"
#include "edit/SourceEditDlg.h"
#include "edit/SourceListDlg.h"
#include "edit/SourcePictureDlg.h"
#include "lang/KyvRes.h"
#include "tests/edit/EditFamily.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/support/MessageBoxCapture.h"
#include "text/Utf8.h"
#include "ui/AppServices.h"
#include "tests/edit/EditBindings.h"

#include <commctrl.h>

using dialogwait::ItemText;
using dialogwait::WhenUp;

namespace {

// Fails the test and cancels every dialog that is up (so nothing hangs).
bool Arrived(HWND h, const char* what = "a dialog")
{
    if (h) return true;
    ADD_FAILURE() << what << " did not come up";
    // The cancels are posted, not sent, so this call returns first and each dialog handles its own
    // from the message loop.
    for (HWND d : uitest::ThreadDialogs()) PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    return false;
}

using uitest::ClickButton;

// Selects the combo item whose data is the number.
void SelectData(HWND dlg, int id, LONG number)
{
    // Leaves the selection alone when no item carries the number. The search goes by item data, so
    // it does not depend on the order or the text of the list.
    const int n = (int)SendDlgItemMessageW(dlg, id, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i)
        if ((LONG)SendDlgItemMessageW(dlg, id, CB_GETITEMDATA, i, 0) == number) {
            SendDlgItemMessageW(dlg, id, CB_SETCURSEL, i, 0);
            // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand.
            // Without it the dialog would go on showing the details of the item selected before.
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)GetDlgItem(dlg, id));
        }
}

std::vector<std::wstring> ComboTexts(HWND dlg, int id)
{
    std::vector<std::wstring> out;
    const int n = (int)SendDlgItemMessageW(dlg, id, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT takes no buffer size, so an item's text has to fit in 299 characters and
        // the terminator. Longer titles in a test need a larger buffer here.
        wchar_t text[300] = L"";
        SendDlgItemMessageW(dlg, id, CB_GETLBTEXT, i, (LPARAM)text);
        out.push_back(text);
    }
    return out;
}

// Stores the source straight in the file and returns its record number. It does not go through the
// source list's cache, which is what lets a test add a source the cache does not know.
LONG AddSource(const wchar_t* title, bool italic = false, LONG repository = 0)
{
    SourceRecord s;
    s.m_title = title;
    s.m_bItalic = italic ? 1 : 0;
    s.m_nRepository = repository;
    return K5_AddRecord(kKindSource, 0, RecordRef(&s));
}

LONG AddCitation(LONG source, LONG owner, char part, const wchar_t* page)
{
    CitationRecord c;
    c.m_nSource = source;
    // Both owner fields get the same person; together with the part letter they are what
    // K5_GetRinList is later asked for.
    c.m_nOwner = c.m_nOwner2 = owner;
    c.m_cOwner = part;
    c.m_text = page;
    return K5_AddRecord(kKindCitation, 0, RecordRef(&c));
}

CitationRequest Request(LONG owner, char part)
{
    CitationRequest r;
    r.recordNumber = owner;
    r.partLetter = part;
    r.eventName = L"Birth";
    r.personName = L"太郎 /山田/";   // the slash form the edit screens hand over
    return r;
}

// The document's cache for the source list, as the program's family
// document holds one.
CSourceListCache& TestCache()
{
    // One cache lives for the whole run of the program, so entries of one test would be seen by
    // the next. CacheScope empties it at the start of each test that uses it.
    static CSourceListCache cache;
    return cache;
}

struct CacheScope {
    CacheScope() { TestCache().Clear(); }
    // The member is initialised before the constructor's body runs, so the global already points
    // at the test cache when that is cleared. Both happen before a test opens its first dialog.
    ScopedValue<CSourceListCache*> bound{editbind::g_documentCache, &TestCache()};
};

// Kept at namespace scope because the password hook is a lambda without captures and can read no
// local variable.
int g_password = 1;

} // namespace

TEST(CitationDialog, WithoutCitationsStartsOnTheSourceChoiceAndClosesWhenItIsCancelled)
{
    edittest::EditScope scope;
    EditFamily f;
    testsupport::MessageBoxCapture boxes;
    const LONG taro = f.Person(L"山田 /太郎/", 'M');
    AddSource(L"Registre paroissial");
    bool listUp = false;
    // The callback is registered before the dialog is run, because RunCitationDialogFor does not
    // return until the dialogs are closed. It runs from inside their message loop, so the locals
    // it captures by reference are still alive.
    WhenUp(IDC_SRCLIST_CAPTION, [&](HWND h) {
        if (!Arrived(h)) return;
        listUp = true;
        PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    // The result is 0 because no citation was stored; a stored one gives its record number, as the
    // next test checks.
    EXPECT_EQ(RunCitationDialogFor(Request(taro, 'B')), 0);
    EXPECT_TRUE(listUp);
}

TEST(CitationDialog, StepsAddsRemembersReusesAndDeletes)
{
    edittest::EditScope scope;
    EditFamily f;
    CacheScope cache;
    testsupport::MessageBoxCapture boxes(IDYES);
    const LONG taro = f.Person(L"山田 /太郎/", 'M');
    RepositoryRecord ward;
    ward.m_name = L"新宿区役所";
    ward.m_address[0] = L"東京都新宿区歌舞伎町1-4-1";
    // The repository is added first, since the source needs its record number.
    const LONG rep = K5_AddRecord(kKindRepository, 0, RecordRef(&ward));
    const LONG koseki = AddSource(L"東京都戸籍", true, rep);
    AddSource(L"État civil de Lyon");
    // The remembered citation is shared by the whole program. It is emptied here and again at the
    // end, so the test neither depends on earlier ones nor leaves anything for later ones.
    CCitationDlg::Remembered().Clear();

    // A part without citations: choose the source, type the citation,
    // remember it, cite it again, step back and forth.
    std::wstring position, owner, afterCancelledNew, afterReuse, afterPrevious;
    // The callbacks just record what they see, and the comparisons follow once the dialog is
    // closed. A failing ASSERT inside a callback would return from that callback alone and leave
    // the modal dialog waiting.
    int tabs = 0;
    WhenUp(IDC_SRCLIST_CAPTION, [&](HWND list) {
        if (!Arrived(list)) return;
        uitest::Pump(30);   // the list fills itself after opening
        SelectData(list, IDC_SRCLIST_COMBO, koseki);
        ClickButton(list, IDOK);
        // Choosing the source leads on to the citation itself, so the next wait is for a dialog
        // with the citation tabs.
        WhenUp(IDC_CIT_TABS, [&](HWND h) {
            if (!Arrived(h)) return;
            position = ItemText(h, IDC_CIT_POSITION);
            owner = ItemText(h, IDC_CIT_OWNER);
            SetDlgItemTextW(h, IDC_CIT_PAGE, L"第3頁");
            SetDlgItemTextW(h, IDC_CIT_DATE, L"昭和10年3月");
            SetDlgItemTextW(h, IDC_CIT_COMMENTS, L"原本は区役所に保管。\r\nCopie conforme délivrée à Lyon, reçue le 12 février.");
            SetForegroundWindow(h);
            // Gives the window time to come to the front and paint before the picture is taken.
            uitest::Pump(200);
            windowshot::Screenshot(h, L"citation.png");
            // New, then cancelling the source choice, returns to 1 of 1.
            WhenUp(IDC_SRCLIST_CAPTION, [&, h](HWND l2) {
                if (!Arrived(l2)) return;
                PostMessageW(l2, WM_COMMAND, IDCANCEL, 0);
                // The citation dialog was open behind the source list all along. Its handle h is
                // captured by value, so these inner callbacks do not depend on the outer
                // callback's parameter still existing.
                WhenUp(IDC_CIT_TABS, [&, h](HWND) {
                    afterCancelledNew = ItemText(h, IDC_CIT_POSITION);
                    // Remember takes the citation with page 第3頁, and Reuse then opens a second one
                    // with the same page. That is why the position read next is 2 of 2 and the tab
                    // count is 2.
                    ClickButton(h, IDC_CIT_REMEMBER);
                    ClickButton(h, IDC_CIT_REUSE);
                    afterReuse = ItemText(h, IDC_CIT_POSITION) + L"|" + ItemText(h, IDC_CIT_PAGE);
                    tabs = (int)SendDlgItemMessageW(h, IDC_CIT_TABS, TCM_GETITEMCOUNT, 0, 0);
                    SetDlgItemTextW(h, IDC_CIT_PAGE, L"第4頁");
                    // Moving away stores the citation being left. The second citation has just
                    // been changed to 第4頁, and the record read after the dialog must hold that
                    // text, while the first still shows 第3頁.
                    ClickButton(h, IDC_CIT_PREVIOUS);
                    afterPrevious = ItemText(h, IDC_CIT_POSITION) + L"|" + ItemText(h, IDC_CIT_PAGE);
                    ClickButton(h, IDOK);
                    // When OK is refused the window still exists; the cancel then ends it so the
                    // modal loop cannot hang.
                    if (IsWindow(h)) PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                });
            });
            // Clicked last, because it opens the source list that the callback above waits for.
            ClickButton(h, IDC_CIT_NEW);
        });
    });
    const LONG first = RunCitationDialogFor(Request(taro, 'B'));
    EXPECT_EQ(position, L"1 of 1");
    EXPECT_EQ(owner, L"Birth of 太郎 山田") << "the heading shows the name without its surname slashes";
    EXPECT_EQ(afterCancelledNew, L"1 of 1") << "a cancelled new citation goes back to the one shown";
    EXPECT_EQ(afterReuse, L"2 of 2|第3頁") << "reuse starts from the remembered citation";
    EXPECT_EQ(tabs, 2);
    EXPECT_EQ(afterPrevious, L"1 of 2|第3頁");
    std::vector<int32_t> chain;
    K5_GetRinList(chain, kKindCitation, taro, 'B');
    ASSERT_EQ(chain.size(), 2u);
    // The dialog returns the first citation of the part, although two were stored.
    EXPECT_EQ(first, chain[0]);
    CitationRecord second;
    ASSERT_EQ(K5_GetRecord(chain[1], kKindCitation, RecordRef(&second)), 1);
    EXPECT_EQ(second.m_text, L"第4頁") << "moving stored the edited second citation";
    EXPECT_EQ(second.m_nSource, koseki);
    EXPECT_FALSE(CCitationDlg::Remembered().m_nSource == 0) << "remembered for the next part";

    // A store refused by the password keeps the dialog on the citation,
    // with the edits; deleting both citations closes the dialog.
    std::wstring refused;
    WhenUp(IDC_CIT_TABS, [&](HWND h) {
        if (!Arrived(h)) return;
        SetDlgItemTextW(h, IDC_CIT_PAGE, L"p. 9");
        // With 0 the check refuses, so Next cannot store the edit and has to stay on 1 of 2 with
        // p. 9 still in the field.
        g_password = 0;
        SetEditPasswordCheckHook([]() { return g_password; });
        ClickButton(h, IDC_CIT_NEXT);
        refused = ItemText(h, IDC_CIT_POSITION) + L"|" + ItemText(h, IDC_CIT_PAGE);
        // The check is taken out before the deletions, which would otherwise run under the
        // refusing password as well.
        SetEditPasswordCheckHook(nullptr);
        SetDlgItemTextW(h, IDC_CIT_PAGE, L"第3頁");
        // The first click removes one of the two citations and the dialog stays for the other. The
        // second removes the last one, which closes the dialog and makes its result 0. Questions
        // asked on the way are answered with IDYES by the message box capture.
        ClickButton(h, IDC_CIT_DELETE);
        ClickButton(h, IDC_CIT_DELETE);
        if (IsWindow(h)) PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunCitationDialogFor(Request(taro, 'B')), 0);
    EXPECT_EQ(refused, L"1 of 2|p. 9");
    // The vector still holds the two earlier numbers, so an empty result also relies on the call
    // replacing its contents.
    K5_GetRinList(chain, kKindCitation, taro, 'B');
    EXPECT_TRUE(chain.empty());

    // The remembered citation is offered on another part.
    bool offered = false;
    WhenUp(IDC_SRCLIST_CAPTION, [&](HWND list) {
        if (!Arrived(list)) return;
        uitest::Pump(30);
        offered = IsWindowVisible(GetDlgItem(list, IDC_SRCLIST_USE_REMEMBERED)) != FALSE;
        // This button takes the place of choosing a source and pressing OK. The dialog that
        // follows already carries the remembered source and page.
        ClickButton(list, IDC_SRCLIST_USE_REMEMBERED);
        WhenUp(IDC_CIT_TABS, [&](HWND h) {
            if (!Arrived(h)) return;
            ClickButton(h, IDOK);
            if (IsWindow(h)) PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
    });
    EXPECT_GT(RunCitationDialogFor(Request(taro, 'D')), 0);
    EXPECT_TRUE(offered);
    K5_GetRinList(chain, kKindCitation, taro, 'D');
    ASSERT_EQ(chain.size(), 1u);
    CitationRecord death;
    K5_GetRecord(chain[0], kKindCitation, RecordRef(&death));
    // The source and page come from the remembered copy: the citation it was taken from has been
    // deleted by now.
    EXPECT_EQ(death.m_nSource, koseki);
    EXPECT_EQ(death.m_text, L"第3頁");
    CCitationDlg::Remembered().Clear();
}

TEST(SourceList, CacheNewCopyEditAndDeleteByRecordNumber)
{
    edittest::EditScope scope;
    EditFamily f;
    CacheScope cache;
    testsupport::MessageBoxCapture boxes(IDYES);
    const LONG taro = f.Person(L"山田 /太郎/", 'M');
    const LONG arles = AddSource(L"Archives d'Arles");
    const LONG koseki = AddSource(L"東京都戸籍", true);
    const LONG lyon = AddSource(L"État civil de Lyon");
    SourceRecord full;
    // The stored record is read first and then changed, so the title and the italic mark written
    // by AddSource are still in the record handed to the update.
    ASSERT_EQ(K5_GetRecord(koseki, kKindSource, RecordRef(&full)), 1);
    full.m_author = L"東京府";
    full.m_publication = L"昭和10年";
    full.SetNotes(L"Registre consulté à la mairie de Shinjuku; copie certifiée conforme.");
    K5_UpdateRecord(koseki, kKindSource, RecordRef(&full));
    // Lyon gets two citations and Aix one, so that deleting them brings up both the plural and the
    // singular wording of the question.
    AddCitation(lyon, taro, 'B', L"f. 12");
    AddCitation(lyon, taro, 'D', L"f. 40");
    const LONG aix = AddSource(L"Registre d'Aix");
    AddCitation(aix, taro, 'C', L"p. 3");

    // First opening fills the cache; a source added behind its back is not
    // read by the second opening.
    std::vector<std::wstring> first, second;
    // Opens the source list, notes its titles, runs the given steps and cancels. The titles are
    // read before the steps, so they show the list as it opened; steps that change it have to read
    // it again themselves.
    auto open = [&](std::vector<std::wstring>& titles, std::function<void(HWND)> more) {
        WhenUp(IDC_SRCLIST_CAPTION, [&, more](HWND h) {
            if (!Arrived(h)) return;
            uitest::Pump(30);
            titles = ComboTexts(h, IDC_SRCLIST_COMBO);
            more(h);
            PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
        CSourceListDlg dlg(nullptr);
        dlg.DoModal();
    };
    open(first, [](HWND) {});
    // Goes straight to the file. The second opening must still show the four sources Arles, 東京都戸籍,
    // Lyon and Aix; a fifth title would mean that the list was read again.
    AddSource(L"Behind the cache");
    open(second, [](HWND) {});
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(second, first) << "the second opening read no list from the file";

    // New, copy with its editor, delete with the citations counted.
    std::vector<std::wstring> afterNew, afterDelete;
    LONG selectedAfterDelete = 0;
    std::wstring shownAfterDelete;
    std::vector<std::wstring> afterEdit;
    open(afterEdit, [&](HWND h) {
        // The editor opens on top of the list while the click on New is still being handled, so
        // its callback has to be waiting beforehand. The same order is used for Copy below.
        WhenUp(IDC_SRCEDIT_PREVIEW, [&](HWND editor) {
            if (!Arrived(editor)) return;
            SetDlgItemTextW(editor, IDC_SRCEDIT_TITLE, L"Registre de Nîmes");
            ClickButton(editor, IDOK);
        });
        ClickButton(h, IDC_SRCLIST_NEW);
        // The click returns after the editor has closed, so the new source is already in the list:
        // 4 cached titles and the new one make 5.
        afterNew = ComboTexts(h, IDC_SRCLIST_COMBO);
        SelectData(h, IDC_SRCLIST_COMBO, koseki);
        WhenUp(IDC_SRCEDIT_PREVIEW, [&](HWND editor) {
            if (!Arrived(editor)) return;
            SetDlgItemTextW(editor, IDC_SRCEDIT_TITLE, L"東京都戸籍 (写し)");
            ClickButton(editor, IDOK);
        });
        ClickButton(h, IDC_SRCLIST_COPY);
        SelectData(h, IDC_SRCLIST_COMBO, lyon);
        // Deletes a source from the middle of the list, which moves the items behind it up. A
        // mix-up between position and record number would show when Arles is selected next.
        ClickButton(h, IDC_SRCLIST_DELETE);
        afterDelete = ComboTexts(h, IDC_SRCLIST_COMBO);
        // Item data stays the record number: the item after the deleted
        // one still shows its own source.
        SelectData(h, IDC_SRCLIST_COMBO, arles);
        const int sel = (int)SendDlgItemMessageW(h, IDC_SRCLIST_COMBO, CB_GETCURSEL, 0, 0);
        selectedAfterDelete = (LONG)SendDlgItemMessageW(h, IDC_SRCLIST_COMBO, CB_GETITEMDATA, sel, 0);
        shownAfterDelete = ItemText(h, IDC_SRCLIST_TITLE);
        SelectData(h, IDC_SRCLIST_COMBO, aix);
        ClickButton(h, IDC_SRCLIST_DELETE);
        // Selects the source with author, publication and notes filled in, so the picture shows a
        // full entry.
        SelectData(h, IDC_SRCLIST_COMBO, koseki);
        SetForegroundWindow(h);
        uitest::Pump(200);
        windowshot::Screenshot(h, L"source-list.png");
    });
    EXPECT_EQ(afterNew.size(), 5u) << "the new source is listed (the one behind the cache is not)";
    EXPECT_NE(std::find(afterDelete.begin(), afterDelete.end(), L"東京都戸籍 (写し)"), afterDelete.end()) << "the copy";
    EXPECT_NE(std::find(afterDelete.begin(), afterDelete.end(), L"東京都戸籍"), afterDelete.end()) << "the original stays";
    EXPECT_EQ(std::find(afterDelete.begin(), afterDelete.end(), L"État civil de Lyon"), afterDelete.end());
    EXPECT_EQ(selectedAfterDelete, arles);
    EXPECT_EQ(shownAfterDelete, L"Archives d'Arles");
    bool counted = false, one = false;
    // The boxes are searched by their text and not by position, so other messages in between do
    // not disturb the check.
    for (const auto& b : boxes.Boxes()) {
        counted = counted || b.text.find(L"2 citations") != std::wstring::npos;
        one = one || b.text.find(L"Its one citation is deleted with it.") != std::wstring::npos;
        EXPECT_EQ(b.text.find(L"1 citations"), std::wstring::npos) << "a single citation is not counted as plural";
    }
    EXPECT_TRUE(counted) << "the question gives the number of citations deleted with the source";
    EXPECT_TRUE(one) << "a source with one citation says so";
    std::vector<int32_t> chain;
    K5_GetRinList(chain, kKindCitation, taro, 'B');
    EXPECT_TRUE(chain.empty()) << "the citations went with the source";
    // Find gives -1 for a number the cache does not hold, so the deletion has reached the cache as
    // well as the file.
    EXPECT_EQ(TestCache().Find(lyon), -1);
}

TEST(SourceEditor, LongTextsAreCutAtCharactersAndSaidSo)
{
    edittest::EditScope scope;
    EditFamily f;
    testsupport::MessageBoxCapture boxes;
    const std::wstring longTitle(60, L'戸');   // 180 bytes of UTF-8
    int told = 0;
    std::wstring kept;
    WhenUp(IDC_SRCEDIT_PREVIEW, [&](HWND h) {
        if (!Arrived(h)) return;
        // A limit of 0 sets the edit control's own limit to its maximum, so the cut comes from the
        // dialog's handling of OK.
        SendDlgItemMessageW(h, IDC_SRCEDIT_TITLE, EM_LIMITTEXT, 0, 0);
        SetDlgItemTextW(h, IDC_SRCEDIT_TITLE, longTitle.c_str());
        ClickButton(h, IDOK);
        told = (int)boxes.Boxes().size();
        kept = ItemText(h, IDC_SRCEDIT_TITLE);
        // The first OK cut the title and kept the dialog open; the second accepts the shortened
        // text and closes it.
        ClickButton(h, IDOK);
        if (IsWindow(h)) PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    CSourceEditDlg dlg(nullptr, 0);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(told, 1) << "the cut is told and the dialog stays";
    // Each of these characters takes 3 bytes in UTF-8: 40 make 120 bytes and fit in 121, while 41
    // would need 123.
    EXPECT_EQ(kept, std::wstring(40, L'戸')) << "121 bytes hold 40 whole characters";
    SourceRecord stored;
    ASSERT_EQ(K5_GetRecord(dlg.m_nRecord, kKindSource, RecordRef(&stored)), 1);
    EXPECT_EQ(stored.m_title.Str(), kept);
}

TEST(RepositoryDialogs, NewRepositoryIsListedAndAFifthLineIsTold)
{
    edittest::EditScope scope;
    EditFamily f;
    testsupport::MessageBoxCapture boxes;
    RepositoryRecord old;
    old.m_name = L"Archives de Paris";
    K5_AddRecord(kKindRepository, 0, RecordRef(&old));
    std::vector<std::wstring> names;
    std::wstring toldFifth, shownAddress;
    // Reading the repository list lets messages through while the dialog
    // opens: wait from a timer.
    dialogwait::WhenUpAfterWork(IDC_REPLIST_NAME, [&](HWND list) {
        if (!Arrived(list, "the repository list")) return;
        WhenUp(IDC_REPEDIT_PHONE, [&](HWND editor) {
            if (!Arrived(editor, "the repository editor")) return;
            SetDlgItemTextW(editor, IDC_REPEDIT_NAME, L"新宿区役所");
            // Five lines with the third one empty. The empty line counts, so 四 is the fourth and 五
            // is the one too many.
            SetDlgItemTextW(editor, IDC_REPEDIT_ADDRESS, L"一\r\n二\r\n\r\n四\r\n五");
            ClickButton(editor, IDOK);
            toldFifth = boxes.Boxes().empty() ? L"" : boxes.Boxes().back().text;
            // The first OK gave the message about four lines and left the editor open; this one
            // accepts the shortened address.
            ClickButton(editor, IDOK);
            if (IsWindow(editor)) PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        });
        ClickButton(list, IDC_REPLIST_NEW);
        names = ComboTexts(list, IDC_REPLIST_COMBO);
        shownAddress = ItemText(list, IDC_REPLIST_ADDRESS);
        PostMessageW(list, WM_COMMAND, IDCANCEL, 0);
    });
    CRepositoryListDlg dlg(nullptr, 0);
    dlg.m_bManage = true;
    dlg.DoModal();
    EXPECT_NE(std::find(names.begin(), names.end(), L"新宿区役所"), names.end()) << "the new repository is listed";
    EXPECT_EQ(names.size(), 2u);
    EXPECT_NE(toldFifth.find(L"four lines"), std::wstring::npos);
    EXPECT_EQ(shownAddress, L"一\r\n二\r\n\r\n四") << "empty lines between filled ones are kept";
}

// ---- Picture dialog ---------------------------------------------------------------------

namespace {

// A 40 x 30 24-bit BMP of one colour, written field by field.
void WriteBmp(const std::wstring& path)
{
    // Rows of a BMP are padded to a multiple of 4 bytes. 40 pixels need 120 bytes, (120 + 3) & ~3
    // stays 120, and so the file has 54 + 120 * 30 = 3654 bytes.
    const int w = 40, h = 30, row = (w * 3 + 3) & ~3;
    std::vector<BYTE> b(54 + (size_t)row * h, 0);
    // Writes the number lowest byte first, as the format wants, whatever the alignment of the
    // position.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = (BYTE)(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, (uint32_t)b.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    // Pixels are stored blue, green, red, so setting each third byte colours the picture. This
    // works in one run because 120-byte rows have no padding; a width that needs padding would
    // shift the colours from row to row.
    for (size_t i = 54; i < b.size(); i += 3) b[i] = 0xC0;   // blue
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, b.data(), (DWORD)b.size(), &written, nullptr);
    CloseHandle(f);
}

// The frame drawn into a memory bitmap (never read from the screen): its
// pixels of the picture's blue.
int BluePixelsOfFrame(HWND dlg)
{
    HWND frame = GetDlgItem(dlg, IDC_SRCPIC_FRAME);
    RECT r;
    GetClientRect(frame, &r);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = r.right;
    // A negative height makes the bitmap run from the top down. At 32 bits a pixel the rows have
    // no padding either, so the count can walk it as one array of width times height.
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    DRAWITEMSTRUCT d = {};
    d.CtlType = ODT_STATIC;
    d.CtlID = IDC_SRCPIC_FRAME;
    d.hwndItem = frame;
    d.hDC = mem;
    d.rcItem = r;
    // Sends the dialog the message that Windows sends for an owner-drawn control, but with the
    // memory bitmap as the target. The dialog's own drawing code runs, and windows lying in front
    // cannot affect the result.
    SendMessageW(dlg, WM_DRAWITEM, IDC_SRCPIC_FRAME, (LPARAM)&d);
    // GDI may hold drawing calls back in a batch, so they are flushed before the pixels are read
    // directly.
    GdiFlush();
    int blue = 0;
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < r.right * r.bottom; ++i) {
        const uint32_t c = px[i];
        // Blue is the lowest byte. The picture's 0xC0 passes the test for more than 0xA0, while
        // white and grey fail because their red and green are too high. The margins allow for
        // small colour changes from scaling.
        if ((c & 0xFF) > 0xA0 && ((c >> 8) & 0xFF) < 0x40 && ((c >> 16) & 0xFF) < 0x40) ++blue;
    }
    // A bitmap cannot be deleted while it is selected in a device context, so the old one goes
    // back first. The pixels have been counted by then, since bits is no longer valid after the
    // deletion.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return blue;
}

} // namespace

TEST(SourcePicture, ViewOrPlayByKind)
{
    struct Case {
        char type;
        const wchar_t* path;
        PictureButtonAction action;
        const char* why;
    };
    const Case cases[] = {
        {'P', L"koseki.jpg", PictureButtonAction::kShowPicture, "a picture opens in the picture window"},
        {'S', L"voix.wav", PictureButtonAction::kPlay, "a sound plays"},
        {'V', L"film.avi", PictureButtonAction::kPlay, "a video plays"},
        {0, L"setup.exe", PictureButtonAction::kNone, "an item of no kind is never started"},
        {'X', L"run.lnk", PictureButtonAction::kNone, "nor one of an unknown kind"},
        {'S', L"", PictureButtonAction::kNone, "nothing without a path"},
    };
    for (const Case& c : cases) {
        CMediaItem item;
        item.m_cType = c.type;
        item.m_path = c.path;
        EXPECT_EQ(ActionForItem(&item), c.action) << c.why;
    }
    EXPECT_EQ(ActionForItem(nullptr), PictureButtonAction::kNone);
}

TEST(SourcePicture, AddRemoveAndCancelKeepsTheItem)
{
    edittest::EditScope scope;
    testsupport::MessageBoxCapture boxes;
    const std::wstring picture = scope.File(L"koseki.bmp");
    WriteBmp(picture);

    // Add a picture through the item dialog; OK hands it to the citation.
    CitationRecord cit;
    std::wstring caption;
    bool removeEnabled = false, viewEnabled = false;
    int ink = 0;
    WhenUp(IDC_SRCPIC_FRAME, [&](HWND h) {
        if (!Arrived(h, "the picture dialog")) return;
        // Read while the citation has no picture yet, which is when the button says Add.
        caption = ItemText(h, IDC_SRCPIC_CHANGE);
        WhenUp(IDC_MITEM_PATH, [&](HWND item) {
            if (!Arrived(item, "the item dialog")) return;
            SetDlgItemTextW(item, IDC_MITEM_PATH, picture.c_str());
            SetDlgItemTextW(item, IDC_MITEM_TITLE, L"戸籍の写し");
            SendDlgItemMessageW(item, IDC_MITEM_TYPE, CB_SETCURSEL, 0, 0);   // picture
            ClickButton(item, IDOK);
            if (IsWindow(item)) PostMessageW(item, WM_COMMAND, IDCANCEL, 0);
        });
        // Returns after the item dialog has closed, so the button states and the preview read next
        // already belong to the new picture.
        ClickButton(h, IDC_SRCPIC_CHANGE);
        removeEnabled = IsWindowEnabled(GetDlgItem(h, IDC_SRCPIC_REMOVE)) != FALSE;
        viewEnabled = IsWindowEnabled(GetDlgItem(h, IDC_SRCPIC_VIEW)) != FALSE;
        ink = BluePixelsOfFrame(h);
        ClickButton(h, IDOK);
        if (IsWindow(h)) PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(RunSourcePictureDialog(nullptr, L"Birth of 山田 太郎", cit));
    EXPECT_EQ(caption, L"&Add...");
    EXPECT_TRUE(removeEnabled);
    EXPECT_TRUE(viewEnabled);
    EXPECT_GT(ink, 100) << "the preview shows the picture";
    ASSERT_NE(cit.GetMediaItems(), nullptr);
    EXPECT_EQ(cit.GetMediaItems()->m_cType, 'P');
    EXPECT_EQ(cit.GetMediaItems()->m_title, L"戸籍の写し");
    EXPECT_EQ(cit.GetMediaItems()->m_nWidth, 40) << "the picture's size is taken from the file";

    // Removing and cancelling leaves the item; removing with OK lets it go.
    for (int ok = 0; ok <= 1; ++ok) {
        WhenUp(IDC_SRCPIC_FRAME, [&, ok](HWND h) {
            if (!Arrived(h, "the picture dialog")) return;
            ClickButton(h, IDC_SRCPIC_REMOVE);
            // Posted, so the callback has returned before the dialog closes.
            PostMessageW(h, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        });
        EXPECT_EQ(RunSourcePictureDialog(nullptr, L"", cit), ok == 1);
        EXPECT_EQ(cit.GetMediaItems() != nullptr, ok == 0);
    }
}
