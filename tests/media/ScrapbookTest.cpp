// tests/media/ScrapbookTest.cpp
// The scrapbook of an individual and its item dialog: the list rules
// (primary picture and sound, delete, move) as a table, Photo CD paths in
// any case, and the dialogs driven on real windows over a family file:
// add, edit, delete, primary and move stored only at OK, Cancel's
// question, no individual, a refused password and a read-only file, the
// item dialog's path rule and its Cancel, the preview painted through the
// picture object, play refusing programs, and the screenshot.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "media/MediaItemDlg.h"
#include "media/MediaPlayback.h"
#include "media/PhotoCd.h"
#include "media/PictureWindowsInstall.h"
#include "media/ScrapbookDlg.h"
#include "media/ScrapbookItems.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/media/MediaFixtures.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"

#include <commctrl.h>

#include <deque>
#include <string>
#include <vector>

using mediatest::Canvas;
using mediatest::FamilyFixture;
using mediatest::Item;
using mediatest::List;
using mediatest::Quadrants;
using mediatest::ScratchApp;

namespace {

// ---- The list rules ------------------------------------------------------------------

// A list from a description such as "*Pa Sb Vc": marker, type letter and
// title of each item.
CMediaItem* ListOf(const std::string& text)
{
    CMediaItem* head = nullptr;
    CMediaItem** tail = &head;
    for (size_t i = 0; i < text.size();) {
        const bool primary = text[i] == '*';
        if (primary) ++i;
        CMediaItem* item = Item(L"x.jpg", text[i], primary ? kMediaFlagPrimary : 0);
        item->m_title = CString(std::wstring(1, (wchar_t)text[i + 1]).c_str());
        *tail = item;
        tail = &item->m_pNext;
        i += 3;
    }
    return head;
}

// The lines as that description; "!" marks an item whose primary bit
// disagrees with its marker, "#" a chain that left the line order.
std::string Describe(const CScrapbookItems& items)
{
    std::string out;
    const CMediaItem* chained = items.m_pList;
    for (int line = 0; line < items.Count(); ++line) {
        const CMediaItem* item = items.Item(line);
        const bool primary = items.IsPrimaryLine(line);
        if (line > 0) out += ' ';
        if (primary != ((item->m_nFlags & kMediaFlagPrimary) != 0)) out += '!';
        if (chained != item) out += '#';
        chained = item->m_pNext;
        out += std::string(primary ? "*" : "") + item->m_cType + (char)item->m_title[0];
    }
    if (chained) out += '#';
    return out;
}

// Marker and type word of each line as the list box shows it.
std::wstring LineOf(const wchar_t* marker, UINT typeId, const wchar_t* title)
{
    return std::wstring(marker) + L"\t" + LoadStringText(typeId) + (title && *title ? L"\t" + std::wstring(title) : L"");
}

// ---- Driving the dialogs ----------------------------------------------------------------

// Answers the program's messages from a queue (IDOK once it is empty) and
// keeps their texts.
class Answers {
public:
    explicit Answers(std::deque<int> answers = {})
    {
        s_self = this;
        m_answers = std::move(answers);
        m_previous = SetAppMessageFunction([](HWND, const wchar_t* text, const wchar_t*, UINT) {
            s_self->texts.push_back(text ? text : L"");
            if (s_self->m_answers.empty()) return IDOK;
            const int a = s_self->m_answers.front();
            s_self->m_answers.pop_front();
            return a;
        });
    }
    ~Answers() { SetAppMessageFunction(m_previous); }
    void Push(int answer) { m_answers.push_back(answer); }
    std::vector<std::wstring> texts;

private:
    static inline Answers* s_self = nullptr;
    std::deque<int> m_answers;
    AppMessageFn m_previous = nullptr;
};

using uitest::ClickButton;

// Ends every dialog of the thread: a wait that never saw its dialog fails
// the test instead of leaving it hanging.
void CloseEverything()
{
    for (HWND h : uitest::ThreadDialogs()) EndDialog(h, IDCANCEL);
}

std::vector<std::wstring> Lines(HWND dlg)
{
    std::vector<std::wstring> lines;
    HWND list = GetDlgItem(dlg, IDC_SCRAP_LIST);
    const int n = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        wchar_t text[512] = {};
        SendMessageW(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        lines.push_back(text);
    }
    return lines;
}

void Select(HWND dlg, int line) { uitest::SelectListLine(dlg, IDC_SCRAP_LIST, line); }

// Clicks the upper (up) or lower (down) arrow of the up-down control.
void ClickArrow(HWND dlg, bool up) { uitest::ClickUpDownArrow(GetDlgItem(dlg, IDC_SCRAP_MOVE), up); }

// True while the dialog's modal loop goes on (EndDialog not yet called).
bool Running(HWND dlg)
{
    CDialog* d = dynamic_cast<CDialog*>(CWnd::FromHandle(dlg));
    return IsWindow(dlg) && d && d->GetModalResult() == -1;
}

// The visible top-level windows of this thread with the title.
std::vector<HWND> WindowsTitled(const std::wstring& title)
{
    struct Search {
        std::wstring title;
        std::vector<HWND> found;
    } search{title, {}};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM l) -> BOOL {
        auto* s = reinterpret_cast<Search*>(l);
        wchar_t text[256] = {};
        GetWindowTextW(w, text, 256);
        if (IsWindowVisible(w) && s->title == text) s->found.push_back(w);
        return TRUE;
    }, (LPARAM)&search);
    return search.found;
}

bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }

struct Entry {
    int type;
    std::wstring path, title, description;
};

// Fills the item dialog once it is up and ends it with the button.
void WhenItemDialog(const Entry& e, int button = IDOK)
{
    dialogwait::WhenUp(IDC_MITEM_TYPE, [=](HWND h) {
        if (!h) {
            ADD_FAILURE() << "the item dialog did not come";
            CloseEverything();
            return;
        }
        SendDlgItemMessageW(h, IDC_MITEM_TYPE, CB_SETCURSEL, (WPARAM)e.type, 0);
        SetDlgItemTextW(h, IDC_MITEM_PATH, e.path.c_str());
        SetDlgItemTextW(h, IDC_MITEM_TITLE, e.title.c_str());
        SetDlgItemTextW(h, IDC_MITEM_DESCRIPTION, e.description.c_str());
        ClickButton(h, button);
    });
}

// Runs the steps once the scrapbook is up; they end it themselves.
void WhenScrapbook(std::function<void(HWND)> steps)
{
    dialogwait::WhenUp(IDC_SCRAP_LIST, [steps](HWND h) {
        if (!h) {
            ADD_FAILURE() << "the scrapbook did not come";
            CloseEverything();
            return;
        }
        uitest::Pump(50);   // its first preview
        steps(h);
        if (Running(h)) {
            ADD_FAILURE() << "the steps left the scrapbook open";
            EndDialog(h, IDABORT);
        }
    });
}

// The items stored for the owner, in order.
List Stored(LONG owner)
{
    const int32_t link = GetMediaItemLink(owner, kKindIndividual);
    return List(link > 0 ? K5_GetEngine()->GetMediaItems(link, 1000) : nullptr);
}

std::vector<std::wstring> StoredTitles(LONG owner)
{
    std::vector<std::wstring> titles;
    List list = Stored(owner);
    for (CMediaItem* i = list.get(); i; i = i->m_pNext) titles.push_back((const wchar_t*)i->m_title);
    return titles;
}

// A family file with 山田 太郎 and one stored picture item, primary.
struct ScrapbookFixture : FamilyFixture {
    ScratchApp app;
    CIndividual person;
    std::wstring wedding;
    ScrapbookFixture()
    {
        uitest::UseEnglishLibrary();
        InstallPictureWindows();
        person.SetNameParts(L"太郎", L"山田", L"");
        const LONG rin = K5_AddRecord(kKindIndividual, 0, &person);
        person.Load(rin);
        wedding = Picture(L"結婚式.png", 90, 60);
        CMediaItem* first = Item(L"結婚式.png", 'P', kMediaFlagPrimary | kMediaFlagSlideShow | kMediaFlagScrapbook);
        first->m_title = L"結婚式 (昭和10年)";
        SetMediaItems(rin, first, kKindIndividual);
        FreeMediaItemList(first);
        person.Load(rin);
    }
    ~ScrapbookFixture() { SetScrapbookWindows(ScrapbookWindows()); }
    LONG Rin() const { return person.GetRecordNumber(); }
};

} // namespace

// ---- The list rules ----------------------------------------------------------------------

TEST(ScrapbookItems, PrimaryDeleteAndMoveRules)
{
    uitest::UseEnglishLibrary();
    enum Op { kAddPicture, kAddSound, kToggle, kDelete, kUp, kDown, kNone };
    struct Case {
        const char* start;
        Op op;
        int line;
        const char* expected;
        const char* why;
    } const cases[] = {
        {"", kAddPicture, 0, "*Pn", "the first picture becomes primary"},
        {"*Pa", kAddPicture, 0, "*Pa Pn", "a second picture leaves the first primary"},
        {"", kAddSound, 0, "Sn", "a first sound is not made primary"},
        {"*Pa Pb", kToggle, 1, "Pa *Pb", "a second picture made primary takes it from the first"},
        {"*Pa Sb", kToggle, 1, "*Pa *Sb", "a picture and a sound are primary together"},
        {"*Pa Vb", kToggle, 1, "*Pa Vb", "a video never becomes primary"},
        {"*Pa Pb", kToggle, 0, "Pa Pb", "toggling the primary clears it"},
        {"*Pa Pb", kDelete, 0, "Pb", "deleting the primary picture leaves none"},
        {"Pa *Pb *Sc", kDelete, 0, "*Pb *Sc", "deleting above the primaries keeps their markers"},
        {"*Pa Pb", kUp, 0, "*Pa Pb", "the first line does not move up"},
        {"*Pa Pb", kDown, 1, "*Pa Pb", "the last line does not move down"},
        {"*Pa Pb *Sc", kDown, 0, "Pb *Pa *Sc", "the marker moves with its item"},
        {"Pa *Sb", kUp, 1, "*Sb Pa", "moving up swaps with the line above"},
        {"*Pa *Pb", kNone, 0, "Pa *Pb", "of two stored primaries the later one wins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CScrapbookItems items;
        items.Attach(ListOf(c.start));
        ASSERT_EQ(items.m_bModified, 0);
        switch (c.op) {
        case kAddPicture:
        case kAddSound: {
            CMediaItem* item = new CMediaItem;
            ApplyMediaType(*item, c.op == kAddPicture ? kTypePicture : kTypeSound, true);
            item->m_title = L"n";
            items.Append(item);
            break;
        }
        case kToggle: items.TogglePrimary(c.line); break;
        case kDelete: items.Delete(c.line); break;
        case kUp: items.Move(c.line, -1); break;
        case kDown: items.Move(c.line, +1); break;
        case kNone: break;
        }
        EXPECT_EQ(Describe(items), c.expected);
        // Every change counts; a step that changes nothing does not, and
        // loading never does.
        const bool changed = c.op == kAddPicture || c.op == kAddSound || c.op == kDelete ||
                             (c.op != kNone && std::string(c.start) != c.expected);
        EXPECT_EQ(items.m_bModified, changed ? 1 : 0);
    }
}

TEST(ScrapbookItems, NewItemsTypesAndLines)
{
    uitest::UseEnglishLibrary();
    CMediaItem picture, sound, edited;
    ApplyMediaType(picture, kTypePicture, true);
    EXPECT_EQ(picture.m_cType, 'P');
    EXPECT_EQ(picture.m_nFlags, kMediaFlagSlideShow | kMediaFlagScrapbook) << "a new picture is in the show and the view";
    ApplyMediaType(sound, kTypeSound, true);
    EXPECT_EQ(sound.m_nFlags, 0);
    edited.m_cType = 'S';
    ApplyMediaType(edited, kTypePicture, false);
    EXPECT_EQ(edited.m_cType, 'P');
    EXPECT_EQ(edited.m_nFlags, 0) << "an edit does not touch the show and view bits";
    ApplyMediaType(edited, kTypeOther, false);
    EXPECT_EQ(edited.m_cType, 'P') << "the fourth type maps to no type";

    picture.m_title = L"Mariage à Kyōto";
    EXPECT_EQ(std::wstring(FormatScrapbookLine(picture, true)), LineOf(L"*", IDS_MEDIA_PICTURE, L"Mariage à Kyōto"));
    EXPECT_EQ(std::wstring(FormatScrapbookLine(sound, false)), LineOf(L" ", IDS_MEDIA_SOUND, nullptr));
}

// Photo CD files get the identifier of the disc in their drive, whatever
// the case of their extension; other files and drives without a Photo CD
// keep a plain path.
TEST(ScrapbookItems, PhotoCdPathsInAnyCaseGetTheDiscIdentifier)
{
    if (GetDriveTypeW(L"K:\\") != DRIVE_CDROM)
        GTEST_SKIP() << "drive K: is not a CD-ROM drive in this Wine prefix (scripts/setup.sh maps it)";
    ASSERT_EQ(WritePhotoCdDiscInfo(L"K:\\", "KY0451983A17"), kImgOk);
    testpaths::ScratchDir elsewhere;
    struct Case {
        std::wstring path, stored;
    } const cases[] = {
        {L"K:\\PHOTO_CD\\IMAGES\\IMG0001.PCD", L"K:\\PHOTO_CD\\IMAGES\\IMG0001.PCD\nKY0451983A17"},
        {L"K:\\PHOTO_CD\\IMAGES\\img0002.pcd", L"K:\\PHOTO_CD\\IMAGES\\img0002.pcd\nKY0451983A17"},
        {L"K:\\PHOTO_CD\\IMAGES\\IMG0003.Pcd", L"K:\\PHOTO_CD\\IMAGES\\IMG0003.Pcd\nKY0451983A17"},
        {L"K:\\scans\\family.jpg", L"K:\\scans\\family.jpg"},
        {elsewhere.File(L"IMG0001.PCD"), elsewhere.File(L"IMG0001.PCD")},
    };
    for (const Case& c : cases) {
        CMediaItem item;
        SetItemPathText(item, c.path.c_str());
        EXPECT_EQ(std::wstring(item.m_path), c.stored) << testing::PrintToString(c.path);
    }
    DeleteFileW(L"K:\\PHOTO_CD\\INFO.PCD");
    RemoveDirectoryW(L"K:\\PHOTO_CD");
}

// ---- The dialogs --------------------------------------------------------------------

// Add, edit, primary, move and delete change only the dialog's list; OK
// stores the list in its new order, with the primary marks and types.
TEST(Scrapbook, ChangesAreStoredOnlyAtOk)
{
    ScrapbookFixture f;
    const LONG rin = f.Rin();
    f.Picture(L"富士山.png", 60, 40);
    testpaths::WriteFileBytes(f.dir.File(L"voix.wav"), "RIFF");
    Answers answers;
    WhenScrapbook([&](HWND h) {
        EXPECT_EQ(Lines(h), (std::vector<std::wstring>{LineOf(L"*", IDS_MEDIA_PICTURE, L"結婚式 (昭和10年)")}));
        EXPECT_NE(dialogwait::ItemText(h, IDC_SCRAP_CAPTION).find(L"山田"), std::wstring::npos);
        EXPECT_EQ(dialogwait::ItemText(h, IDC_SCRAP_PATH), L"結婚式.png");
        EXPECT_EQ(dialogwait::ItemText(h, IDCANCEL), L"Cancel");

        WhenItemDialog({kTypeSound, L"voix.wav", L"Voix d'Éloïse", L"Enregistrée en 1936"});
        ClickButton(h, IDC_SCRAP_ADD);
        WhenItemDialog({kTypePicture, L"富士山.png", L"富士山の写真", L"Premier voyage\r\nau Japon"});
        ClickButton(h, IDC_SCRAP_ADD);
        EXPECT_EQ(Lines(h), (std::vector<std::wstring>{LineOf(L"*", IDS_MEDIA_PICTURE, L"結婚式 (昭和10年)"),
                                                        LineOf(L" ", IDS_MEDIA_SOUND, L"Voix d'Éloïse"),
                                                        LineOf(L" ", IDS_MEDIA_PICTURE, L"富士山の写真")}));
        EXPECT_EQ(dialogwait::ItemText(h, IDCANCEL), LoadStringText(IDS_SCRAP_CLOSE)) << "Cancel becomes Close";
        EXPECT_EQ(StoredTitles(rin).size(), 1u) << "nothing stored before OK";

        // The second picture becomes primary; the sound too.
        Select(h, 2);
        EXPECT_EQ(dialogwait::ItemText(h, IDC_SCRAP_PRIMARY), LoadStringText(IDS_SCRAP_SET_PRIMARY));
        ClickButton(h, IDC_SCRAP_PRIMARY);
        EXPECT_EQ(dialogwait::ItemText(h, IDC_SCRAP_PRIMARY), LoadStringText(IDS_SCRAP_CLEAR_PRIMARY));
        Select(h, 1);
        EXPECT_EQ(dialogwait::ItemText(h, IDC_SCRAP_SHOW), LoadStringText(IDS_SCRAP_PLAY));
        ClickButton(h, IDC_SCRAP_PRIMARY);
        EXPECT_EQ(Lines(h)[0].substr(0, 1), L" ") << "the first picture lost its mark";
        EXPECT_EQ(Lines(h)[1].substr(0, 1), L"*");
        EXPECT_EQ(Lines(h)[2].substr(0, 1), L"*");

        // The up arrow moves the selected picture above the sound.
        Select(h, 2);
        ClickArrow(h, true);
        EXPECT_EQ((int)SendDlgItemMessageW(h, IDC_SCRAP_LIST, LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(Lines(h)[1], LineOf(L"*", IDS_MEDIA_PICTURE, L"富士山の写真"));
        ClickArrow(h, false);
        ClickArrow(h, true);

        // Edit the first picture's title (French) and description.
        Select(h, 0);
        dialogwait::WhenUp(IDC_MITEM_TYPE, [](HWND d) {
            if (!d) return CloseEverything();
            EXPECT_EQ(dialogwait::ItemText(d, IDC_MITEM_TITLE), L"結婚式 (昭和10年)");
            EXPECT_EQ(dialogwait::ItemText(d, IDC_MITEM_PATH), L"結婚式.png");
            SetDlgItemTextW(d, IDC_MITEM_TITLE, L"Le mariage, été 1935");
            ClickButton(d, IDOK);
        });
        ClickButton(h, IDC_SCRAP_EDIT);
        EXPECT_EQ(Lines(h)[0], LineOf(L" ", IDS_MEDIA_PICTURE, L"Le mariage, été 1935"));

        // Delete the sound, now last; No first keeps it.
        Select(h, 2);
        answers.Push(IDNO);
        ClickButton(h, IDC_SCRAP_DELETE);
        EXPECT_EQ(Lines(h).size(), 3u);
        answers.Push(IDYES);
        ClickButton(h, IDC_SCRAP_DELETE);
        EXPECT_EQ(Lines(h).size(), 2u);
        EXPECT_EQ(dialogwait::ItemText(h, IDC_SCRAP_PATH), L"富士山.png") << "the last line is selected";
        ClickButton(h, IDOK);
    });
    CScrapbookDlg dlg(&f.person, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);

    // What the family file holds once it is opened again.
    K5_CloseFile(f.path.c_str());
    ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
    List stored = Stored(rin);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->m_pNext);
    EXPECT_FALSE(stored->m_pNext->m_pNext);
    EXPECT_EQ(std::wstring(stored->m_title), L"Le mariage, été 1935");
    EXPECT_EQ(stored->m_nFlags & kMediaFlagPrimary, 0);
    EXPECT_EQ(std::wstring(stored->m_pNext->m_title), L"富士山の写真");
    EXPECT_EQ(stored->m_pNext->m_nFlags, kMediaFlagPrimary | kMediaFlagSlideShow | kMediaFlagScrapbook);
    EXPECT_EQ(stored->m_pNext->m_nWidth, 60);
    EXPECT_EQ(stored->m_pNext->m_nHeight, 40);
    EXPECT_EQ(std::wstring(stored->m_pNext->m_note), L"Premier voyage\r\nau Japon");
    EXPECT_EQ(answers.texts.size(), 2u) << "the two delete questions, nothing else";
}

// Cancel after a change asks: Cancel stays, No drops the changes, Yes
// stores them as OK would.
TEST(Scrapbook, CancelAsksAboutChanges)
{
    ScrapbookFixture f;
    const LONG rin = f.Rin();
    f.Picture(L"moulin.png");
    struct Case {
        std::deque<int> answers;
        INT_PTR result;
        size_t stored;
    } const cases[] = {
        {{IDCANCEL, IDNO}, IDCANCEL, 1},
        {{IDYES}, IDOK, 2},
    };
    for (const Case& c : cases) {
        Answers answers(c.answers);
        WhenScrapbook([&](HWND h) {
            WhenItemDialog({kTypePicture, L"moulin.png", L"Le moulin de Grand-père", L""});
            ClickButton(h, IDC_SCRAP_ADD);
            ClickButton(h, IDCANCEL);
            if (c.answers.size() == 2) {
                EXPECT_TRUE(Running(h)) << "Cancel in the question keeps the scrapbook";
                ClickButton(h, IDCANCEL);
            }
        });
        CScrapbookDlg dlg(&f.person, nullptr);
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(StoredTitles(rin).size(), c.stored);
        ASSERT_FALSE(answers.texts.empty());
        EXPECT_EQ(answers.texts[0], LoadStringText(IDS_SAVE_TEXT_CHANGES));
    }
    // Without changes Cancel closes at once.
    Answers none;
    WhenScrapbook([](HWND h) { ClickButton(h, IDCANCEL); });
    CScrapbookDlg dlg(&f.person, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(none.texts.empty());
}

// Without an individual OK stores nothing and the caller takes the list;
// a refused password or a read-only file keep the dialog open, unstored.
TEST(Scrapbook, NoIndividualRefusedPasswordAndReadOnlyFile)
{
    ScrapbookFixture f;
    const LONG highest = K5_GetHighestRecordNumber(kKindMedia);
    f.Picture(L"portrait.png");
    {
        Answers answers;
        WhenScrapbook([](HWND h) {
            EXPECT_EQ(dialogwait::ItemText(h, IDC_SCRAP_CAPTION), LoadStringText(IDS_SCRAP_NO_INDIVIDUAL));
            WhenItemDialog({kTypePicture, L"portrait.png", L"Портрет", L""});
            ClickButton(h, IDC_SCRAP_ADD);
            ClickButton(h, IDOK);
        });
        CScrapbookDlg dlg(nullptr, nullptr);
        dlg.SetItemList(Item(L"old.jpg", 'P', kMediaFlagPrimary));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        List taken(dlg.TakeItemList());
        ASSERT_TRUE(taken && taken->m_pNext);
        EXPECT_EQ(std::wstring(taken->m_pNext->m_title), L"Портрет");
        EXPECT_EQ(K5_GetHighestRecordNumber(kKindMedia), highest) << "nothing written";
    }
    static int allowed = 0, readOnly = 0;
    SetEditPasswordCheckHook([] { return allowed; });
    SetFamilyFileReadOnlyHook([] { return readOnly; });
    Answers answers({IDNO});
    WhenScrapbook([&](HWND h) {
        WhenItemDialog({kTypePicture, L"portrait.png", L"Πορτρέτο", L""});
        ClickButton(h, IDC_SCRAP_ADD);
        ClickButton(h, IDOK);
        EXPECT_TRUE(Running(h)) << "a refused password keeps it open";
        allowed = 1;
        readOnly = 1;
        ClickButton(h, IDOK);
        EXPECT_TRUE(Running(h)) << "a read-only file keeps it open";
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], LoadStringText(IDS_FILE_READ_ONLY));
        readOnly = 0;
        answers.Push(IDNO);   // drop the added item
        ClickButton(h, IDCANCEL);
    });
    CScrapbookDlg dlg(&f.person, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    SetEditPasswordCheckHook(nullptr);
    SetFamilyFileReadOnlyHook(nullptr);
    EXPECT_EQ(StoredTitles(f.Rin()).size(), 1u);
}

// Leaving a changed path resets the item's crop, mirrors and turns; Cancel
// puts everything back; OK wants a path.
TEST(MediaItemDialog, PathChangeResetsTransformsAndCancelRestores)
{
    ScrapbookFixture f;
    CMediaItem item;
    item.m_path = L"a.pcd\nKY0451983A17";
    item.m_cType = 'P';
    const uint16_t crop[4] = {5, 6, 7, 8};
    std::copy(crop, crop + 4, item.m_crop);
    item.m_nFlags = kMediaFlagPrimary | kMediaFlagScrapbook | 0x08 | 0x40;   // flip 1, turns 2
    item.m_nSlideTime = 35;
    item.m_soundFile = L"voix.wav";

    Answers answers;
    dialogwait::WhenUp(IDC_MITEM_TYPE, [&](HWND d) {
        if (!d) return CloseEverything();
        EXPECT_EQ(dialogwait::ItemText(d, IDC_MITEM_PATH), L"a.pcd");
        SetDlgItemTextW(d, IDC_MITEM_PATH, L"b.png");
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_MITEM_PATH, EN_KILLFOCUS), (LPARAM)GetDlgItem(d, IDC_MITEM_PATH));
        EXPECT_EQ(item.m_crop[0] + item.m_crop[1] + item.m_crop[2] + item.m_crop[3], 0);
        EXPECT_EQ(item.m_nFlags, kMediaFlagPrimary | kMediaFlagScrapbook);
        ClickButton(d, IDCANCEL);
    });
    {
        CMediaItemDlg dlg(nullptr);
        dlg.m_pItem = &item;
        dlg.m_bEditing = 1;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(std::equal(crop, crop + 4, item.m_crop));
    EXPECT_EQ(item.m_nFlags, kMediaFlagPrimary | kMediaFlagScrapbook | 0x08 | 0x40);
    EXPECT_EQ(std::wstring(item.m_path), L"a.pcd\nKY0451983A17");

    dialogwait::WhenUp(IDC_MITEM_TYPE, [&](HWND d) {
        if (!d) return CloseEverything();
        SetDlgItemTextW(d, IDC_MITEM_PATH, L"");
        ClickButton(d, IDOK);
        EXPECT_TRUE(Running(d)) << "an empty path keeps the dialog";
        SetDlgItemTextW(d, IDC_MITEM_PATH, L"c.png");
        SetDlgItemTextW(d, IDC_MITEM_DESCRIPTION, L"une ligne\r\nune autre");
        ClickButton(d, IDOK);
    });
    CMediaItemDlg add(nullptr);
    EXPECT_EQ(add.DoModal(), IDOK);
    EXPECT_EQ(answers.texts, (std::vector<std::wstring>{LoadStringText(IDS_MITEM_NO_PATH)}));
    EXPECT_EQ(std::wstring(add.m_strPath), L"c.png");
    EXPECT_EQ(add.m_nType, kTypePicture);
    EXPECT_EQ(std::wstring(add.m_strDescription), L"une ligne\r\nune autre");
    EXPECT_EQ(add.m_pItem, nullptr) << "no item is made without the crop dialog";
}

// The preview shows the selected picture through the picture object,
// fitted into the frame; a sound line or the check box off shows none.
// Play refuses programs; Show opens the picture window, which goes with
// the scrapbook.
TEST(Scrapbook, PreviewAndPlay)
{
    ScrapbookFixture f;
    testpaths::WriteFileBytes(f.dir.File(L"installer.exe"), "MZ");
    CMediaItem* list = Item(L"結婚式.png", 'P', kMediaFlagPrimary | kMediaFlagScrapbook, Item(L"installer.exe", 'S', 0));
    SetMediaItems(f.Rin(), list, kKindIndividual);
    FreeMediaItemList(list);
    Answers answers;
    HWND picture = nullptr;
    CScrapbookDlg dlg(&f.person, nullptr);
    WhenScrapbook([&](HWND h) {
        ASSERT_EQ(dlg.PreviewLine(), 0);
        ASSERT_TRUE(dlg.Preview().IsLoaded());
        RECT frame;
        GetWindowRect(GetDlgItem(h, IDC_SCRAP_PREVIEW), &frame);
        MapWindowPoints(nullptr, h, (POINT*)&frame, 2);
        RECT client;
        GetClientRect(h, &client);
        Canvas canvas(client.right, client.bottom);
        dlg.PaintPreview(canvas.dc);
        // The 3:2 picture fills the frame's width, centred; its quadrants
        // show at their places.
        const int w = frame.right - frame.left - 4;
        EXPECT_NEAR(dlg.Preview().GetWidth(), w, 1);
        const int cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
        const int dx = w / 4, dy = dlg.Preview().GetHeight() / 4;
        EXPECT_LT(mediatest::ChannelDistance(canvas.At(cx - dx, cy - dy), 0xD02020), 40) << "red top left";
        EXPECT_LT(mediatest::ChannelDistance(canvas.At(cx + dx, cy + dy), 0xF0F0F0), 40) << "white bottom right";

        Select(h, 1);
        EXPECT_EQ(dlg.PreviewLine(), -1);
        EXPECT_FALSE(dlg.Preview().IsLoaded()) << "a sound has no preview";
        ClickButton(h, IDC_SCRAP_SHOW);
        ASSERT_EQ(answers.texts.size(), 1u) << "a program is not started";
        EXPECT_NE(answers.texts[0].find(L"installer.exe"), std::wstring::npos);
        EXPECT_EQ(GetMediaPlaybackState(), kPlaybackIdle);

        Select(h, 0);
        EXPECT_TRUE(dlg.Preview().IsLoaded());
        CheckDlgButton(h, IDC_SCRAP_SHOW_PREVIEW, BST_UNCHECKED);
        ClickButton(h, IDC_SCRAP_SHOW_PREVIEW);
        EXPECT_FALSE(dlg.Preview().IsLoaded()) << "the preview is off";
        CheckDlgButton(h, IDC_SCRAP_SHOW_PREVIEW, BST_CHECKED);
        ClickButton(h, IDC_SCRAP_SHOW_PREVIEW);
        EXPECT_TRUE(dlg.Preview().IsLoaded());
        EXPECT_TRUE(Enabled(h, IDC_SCRAP_CROP)) << "crop and size is for pictures";

        // Show opens the picture window, titled with the file name as the
        // item has no title; showing again reuses it.
        EXPECT_EQ(dialogwait::ItemText(h, IDC_SCRAP_SHOW), LoadStringText(IDS_SCRAP_SHOW));
        ClickButton(h, IDC_SCRAP_SHOW);
        ClickButton(h, IDC_SCRAP_SHOW);
        const std::vector<HWND> shown = WindowsTitled(L"結婚式.png");
        ASSERT_EQ(shown.size(), 1u);
        picture = shown[0];
        ClickButton(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(IsWindow(picture)) << "closing the scrapbook closes its picture window";
    EXPECT_EQ(GetMultimediaInt(L"PrevState1", -1), 1) << "the changed preview setting is kept";
}

// The scrapbook of 山田 太郎 with Japanese and French titles, its
// preview showing the primary picture; the item dialog on that picture.
TEST(Scrapbook, Screenshot)
{
    ScrapbookFixture f;
    CImageBitmap scene = Quadrants(120, 80);
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 120; ++x)
            if ((x - 60) * (x - 60) + (y - 40) * (y - 40) < 400) scene.At(x, y) = 0xFFF8E060;
    ASSERT_EQ(SaveImageFile(f.dir.File(L"家族写真.png").c_str(), scene, ImageFormatFromExtension(L".png"), 24), kImgOk);
    testpaths::WriteFileBytes(f.dir.File(L"chanson.wav"), "RIFF");
    CMediaItem* list = Item(L"家族写真.png", 'P', kMediaFlagPrimary | kMediaFlagSlideShow | kMediaFlagScrapbook,
                            Item(L"chanson.wav", 'S', kMediaFlagPrimary,
                                 Item(L"結婚式.png", 'P', kMediaFlagScrapbook, Item(L"Été 1936.mpg", 'V', 0))));
    list->m_title = L"家族写真 (昭和12年)";
    list->m_note = L"東京の家の前で。左から祖父、祖母、父。";
    list->m_pNext->m_title = L"Chanson de Grand-mère";
    list->m_pNext->m_pNext->m_title = L"Le mariage, été 1935";
    list->m_pNext->m_pNext->m_pNext->m_title = L"Vacances à Nice";
    SetMediaItems(f.Rin(), list, kKindIndividual);
    FreeMediaItemList(list);
    WhenScrapbook([](HWND h) {
        uitest::Pump(200);
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        uitest::Pump(200);
        EXPECT_TRUE(windowshot::Screenshot(h, L"scrapbook.png"));
        // The item dialog on the first picture.
        dialogwait::WhenUp(IDC_MITEM_TYPE, [](HWND d) {
            if (!d) return CloseEverything();
            uitest::Pump(200);
            EXPECT_TRUE(windowshot::Screenshot(d, L"media-item.png"));
            ClickButton(d, IDCANCEL);
        });
        ClickButton(h, IDC_SCRAP_EDIT);
        ClickButton(h, IDCANCEL);
    });
    CScrapbookDlg dlg(&f.person, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Browse in the item dialog: sounds with the sound title and filter,
// pictures with the picture title; the chosen file comes back relative to
// the family file's folder and its folder is remembered; the scrapbook's
// preview stops painting while the chooser is up.
TEST(Scrapbook, BrowseStoresRelativePathsAndRemembersTheFolder)
{
    ScrapbookFixture f;
    CreateDirectoryW(f.dir.File(L"chants").c_str(), nullptr);
    static std::vector<MultimediaChooserRequest> requests;
    static std::wstring answer;
    static CScrapbookDlg* scrapbook = nullptr;
    static int inkWhileChoosing = -1;
    requests.clear();
    SetMultimediaChooserHook([](const MultimediaChooserRequest& r, CString& chosen, int& filterIndex) -> INT_PTR {
        requests.push_back(r);
        RECT client;
        GetClientRect(scrapbook->m_hWnd, &client);
        Canvas canvas(client.right, client.bottom);
        scrapbook->PaintPreview(canvas.dc);
        inkWhileChoosing = 0;
        for (int i = 0; i < canvas.w * canvas.h; ++i) inkWhileChoosing += (canvas.bits[i] & 0xFFFFFF) != 0xFFFFFF;
        chosen = answer.c_str();
        filterIndex = 2;
        return IDOK;
    });
    CScrapbookDlg dlg(&f.person, nullptr);
    scrapbook = &dlg;
    WhenScrapbook([&](HWND h) {
        ASSERT_TRUE(dlg.Preview().IsLoaded());
        struct Case {
            int type;
            std::wstring chosen, field, caption;
        } const cases[] = {
            {kTypeSound, f.dir.File(L"chants\\berceuse.wav"), L"chants\\berceuse.wav", LoadStringText(IDS_MITEM_CHOOSE_SOUND)},
            {kTypePicture, L"C:\\ailleurs\\portrait.png", L"C:\\ailleurs\\portrait.png",
             LoadStringText(IDS_MITEM_CHOOSE_PICTURE)},
        };
        for (const Case& c : cases) {
            answer = c.chosen;
            std::wstring field;
            dialogwait::WhenUp(IDC_MITEM_TYPE, [&](HWND d) {
                if (!d) return CloseEverything();
                SendDlgItemMessageW(d, IDC_MITEM_TYPE, CB_SETCURSEL, (WPARAM)c.type, 0);
                ClickButton(d, IDC_MITEM_BROWSE);
                field = dialogwait::ItemText(d, IDC_MITEM_PATH);
                ClickButton(d, IDCANCEL);
            });
            ClickButton(h, IDC_SCRAP_ADD);
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(std::wstring(requests.back().caption), c.caption);
            EXPECT_EQ(field, c.field) << "stored relative when inside the family file's folder";
            EXPECT_EQ(inkWhileChoosing, 0) << "no preview painted while the chooser is up";
        }
        EXPECT_EQ(std::wstring(requests[0].filter), LoadStringText(IDS_MITEM_SOUND_FILTER));
        EXPECT_EQ(std::wstring(requests[1].initialFolder), f.dir.File(L"chants\\")) << "the last chosen folder";
        RECT client;
        GetClientRect(h, &client);
        Canvas canvas(client.right, client.bottom);
        dlg.PaintPreview(canvas.dc);
        int ink = 0;
        for (int i = 0; i < canvas.w * canvas.h; ++i) ink += (canvas.bits[i] & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(ink, 0) << "painting again once the chooser closed";
        ClickButton(h, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    SetMultimediaChooserHook(nullptr);
}
