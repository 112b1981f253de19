// tests/app/EvidencePathTest.cpp
// A user's way through the started program with the evidence behind a
// person: 山田 太郎's edit-individual screen opened from the individual
// list; on it the birth and death typed, the notes written through the
// note tags list (preference EditNote) with a tag 出生： added (ending in a
// fullwidth colon) and a section under it and under !BIRTH:, the birth cited
// from a new source 東京都戸籍 (italic) kept at a new repository 新宿区役所,
// that citation remembered and cited again on the death, a sound and a
// picture put in the scrapbook, the picture made primary and moved first;
// the screen saved. Then the file opened again: notes, sections,
// citations, source, repository, the items in order and the marks of the
// tags list, the sources buttons and the toolbar are back. Keeps
// evidence-repository.png, evidence-source.png, evidence-citation.png,
// scrapbook-path.png and edit-individual-evidence.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "afx/MDIWnd.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/EditIndividualDlg.h"
#include "edit/NoteSections.h"
#include "edit/NoteTagList.h"
#include "edit/NoteTagsDlg.h"
#include "edit/TagNameDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/MediaItemDlg.h"
#include "media/MediaItems.h"
#include "media/ScrapbookDlg.h"
#include "tests/app/EvidenceSteps.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/NotesTestKit.h"
#include "tests/media/MediaTestKit.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"
#include "views/IndividualView.h"

using apptest::StartedApp;
using namespace evidence;
using notestest::Section;
using notestest::Type;
using notestest::WaitForDialog;

namespace {

const wchar_t kWhole[] = L"家族の記録：長男。戦後、新宿区役所に勤める。";
const wchar_t kBirth[] = L"昭和10年3月5日、東京都新宿区に生まれる。";
const wchar_t kBirthJa[] = L"東京の病院で生まれる。\r\n\r\nNé à Tokyo, à l'hôpital Saint-Luc.";

// On the notes editor once it is up: types the text and presses OK.
void WriteInEditor(const wchar_t* text)
{
    uitest::RunSoon([text] {
        HWND editor = WaitForDialog(L"Notes");
        ASSERT_NE(editor, nullptr) << "the notes editor came up";
        Type(editor, text);
        SendMessageW(editor, WM_COMMAND, IDOK, 0);
    });
}

int IndexOf(const CNoteTagsDlg& tags, const wchar_t* tag)
{
    for (size_t i = 0; i < tags.m_tags.m_items.size(); ++i)
        if (tags.m_tags.m_items[i].tag == tag)
            return (int)i;
    return -1;
}

// Opens the editor from the tags list on one tag and writes the text.
void WriteUnderTag(CNoteTagsDlg& tags, int index, const wchar_t* text)
{
    ASSERT_GE(index, 0);
    tags.m_list.SetCurSel(index);
    WriteInEditor(text);
    tags.SendMessage(WM_COMMAND, IDOK);
}


// Writes the whole notes and two sections through the note tags list, which
// the notes button opens with EditNote on: 出生： is added on the way.
void WriteNotesAndSections(CEditIndividualDlg& screen)
{
    bool tagsSeen = false;
    OnDialog<CNoteTagsDlg>([&tagsSeen](CNoteTagsDlg& tags) {
        tagsSeen = true;
        WriteUnderTag(tags, 0, kWhole);
        OnDialog<CTagNameDlg>([](CTagNameDlg& name) {
            name.SetDlgItemText(IDC_TAG_NAME_TEXT, L"出生：");
            name.SendMessage(WM_COMMAND, IDOK);
        });
        tags.SendMessage(WM_COMMAND, IDC_NOTE_TAGS_ADD);
        WriteUnderTag(tags, IndexOf(tags, L"!BIRTH:"), kBirth);
        WriteUnderTag(tags, IndexOf(tags, L"出生："), kBirthJa);
        EXPECT_EQ(tags.m_tags.ItemText(0).substr(0, 2), L"*\t");
        EXPECT_EQ(tags.m_tags.ItemText((size_t)IndexOf(tags, L"出生：")), L"*\t出生：");
        tags.SendMessage(WM_COMMAND, IDCANCEL);
    });
    screen.SendMessage(WM_COMMAND, IDC_ES_NOTES);
    EXPECT_TRUE(tagsSeen) << "the note tags list came up";
}

// Adds an item through the item dialog.
void AddItem(CScrapbookDlg& book, int type, const std::wstring& path, const wchar_t* title)
{
    OnDialog<CMediaItemDlg>([=](CMediaItemDlg& item) {
        ::SendDlgItemMessageW(item.m_hWnd, IDC_MITEM_TYPE, CB_SETCURSEL, (WPARAM)type, 0);
        item.SetDlgItemText(IDC_MITEM_PATH, path.c_str());
        item.SetDlgItemText(IDC_MITEM_TITLE, title);
        ClickToClose(item, IDOK);
    });
    Click(book, IDC_SCRAP_ADD);
}

const wchar_t kPictureTitle[] = L"Mariage à Tokyo, 1962";
const wchar_t kSoundTitle[] = L"祖父の声";

// The scrapbook: a sound, then a picture (second, so not primary by
// itself), made primary and moved above the sound with the up arrow.
void FillScrapbook(CEditIndividualDlg& screen, const std::wstring& picture, const std::wstring& sound)
{
    bool bookSeen = false;
    OnDialog<CScrapbookDlg>([&](CScrapbookDlg& book) {
        bookSeen = true;
        AddItem(book, kTypeSound, sound, kSoundTitle);
        AddItem(book, kTypePicture, picture, kPictureTitle);
        ASSERT_EQ(::SendDlgItemMessageW(book.m_hWnd, IDC_SCRAP_LIST, LB_GETCOUNT, 0, 0), 2);
        uitest::SelectListLine(book.m_hWnd, IDC_SCRAP_LIST, 1);
        Click(book, IDC_SCRAP_PRIMARY);
        uitest::ClickUpDownArrow(::GetDlgItem(book.m_hWnd, IDC_SCRAP_MOVE), true);
        EXPECT_EQ(::SendDlgItemMessageW(book.m_hWnd, IDC_SCRAP_LIST, LB_GETCURSEL, 0, 0), 0) << "the picture moved up";
        Screenshot(book.m_hWnd, L"scrapbook-path.png");
        ClickToClose(book, IDOK);
    });
    screen.SendMessage(WM_COMMAND, IDC_ES_MEDIA);
    EXPECT_TRUE(bookSeen) << "the scrapbook came up";
}

// The person's items as stored, in order.
std::vector<std::wstring> StoredItems(LONG owner)
{
    std::vector<std::wstring> out;
    const int32_t link = GetMediaItemLink(owner, kKindIndividual);
    CMediaItem* list = link > 0 ? K5_GetEngine()->GetMediaItems(link, 100) : nullptr;
    for (CMediaItem* i = list; i; i = i->m_pNext)
        out.push_back(std::wstring(i->m_nFlags & kMediaFlagPrimary ? L"*" : L" ") + (const wchar_t*)i->m_title);
    FreeMediaItemList(list);
    return out;
}

// The citations of one part of the person.
std::vector<CitationRecord> CitationsOf(LONG rin, char part)
{
    std::vector<int32_t> chain;
    K5_GetRinList(chain, kKindCitation, rin, part);
    std::vector<CitationRecord> out(chain.size());
    for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(K5_GetRecord(chain[i], kKindCitation, RecordRef(&out[i])), 1);
    return out;
}

const NewCitation kKoseki = {L"東京都戸籍", L"新宿区役所", L"東京都新宿区歌舞伎町1-4-1", L"第3頁", L"昭和10年3月",
                             true, true, L"evidence"};

// The individual list's only person opened on the edit-individual screen
// with Enter; `steps` work on the screen, which then ends with `button`.
void OnTaroScreen(CIndividualView& list, std::function<void(CEditIndividualDlg&)> steps, UINT button)
{
    list.SelectItem(0, TRUE);
    bool seen = false;
    OnScreen<CEditIndividualDlg>(
        [&](CEditIndividualDlg& screen) {
            seen = true;
            steps(screen);
        },
        0, button);
    list.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(seen) << "the edit-individual screen came up";
}

CIndividualView* IndividualList(StartedApp& s)
{
    s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
    CMDIChildWnd* child = s.Frame()->MDIGetActive();
    return child ? dynamic_cast<CIndividualView*>(child->GetActiveView()) : nullptr;
}

} // namespace

TEST(EvidencePath, NotesSourcesCitationsAndScrapbookOnTheScreenAndReopen)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"Backup", 0);
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"evidence.kyv");
    const std::wstring picture = dir.File(L"結婚式.png"), sound = dir.File(L"声.wav");
    ASSERT_EQ(SaveImageFile(picture.c_str(), mediatest::Quadrants(60, 40), ImageFormatFromExtension(picture.c_str()), 24),
              kImgOk);
    testpaths::WriteFileBytes(sound, "RIFF");
    uitest::MessageBoxCapture boxes(IDOK);
    CCitationDlg::Remembered().Clear();
    LONG taro = 0;
    std::wstring reusedPage;
    {
        StartedApp s(L"");
        ASSERT_TRUE(s.started);
        ASSERT_EQ(s.app.CreateFamilyFile(file, kFileCurrent, 1), 1);
        CIndividual person;
        person.AddName(new CName(L"太郎 /山田/", kNamePrimary));
        person.GetIndividualSex().SetLetter('M');
        taro = K5_AddRecord(kKindIndividual, 0, &person);
        ASSERT_GT(taro, 0);
        CIndividualView* list = IndividualList(s);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetListCtrl().GetItemCount(), 1);
        GetOptions().m_nEditNote = 1;

        OnTaroScreen(
            *list,
            [&](CEditIndividualDlg& screen) {
                CAttribute* birth = screen.m_person.FindDateAttribute(0, kKeyBirth);
                CAttribute* death = screen.m_person.FindDateAttribute(0, kKeyDeath);
                TypeIntoField(screen, birth, L"昭和10年3月5日");
                TypeIntoField(screen, screen.m_person.FindPlaceAttribute(0, kKeyBirth), L"東京都新宿区");
                TypeIntoField(screen, death, L"平成20年1月15日");
                WriteNotesAndSections(screen);
                CiteNewSource(kKoseki);
                PressSourcesButton(screen, birth);
                CiteRemembered(&reusedPage);
                PressSourcesButton(screen, death);
                FillScrapbook(screen, picture, sound);
                Screenshot(screen.m_hWnd, L"edit-individual-evidence.png");
            },
            IDOK);
        EXPECT_EQ(reusedPage, kKoseki.page) << "the remembered citation was cited again";
        for (const auto& box : boxes.Boxes())
            ADD_FAILURE() << "a message on the way: " << testing::PrintToString(box.text);
    }

    // Closed and opened again.
    StartedApp again(file);
    ASSERT_TRUE(again.started);
    EXPECT_EQ(Section(taro, L"!BIRTH:"), kBirth);
    EXPECT_EQ(Section(taro, L"出生："), kBirthJa);
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> whole(K5_GetNoteText(taro, 0, kKindIndividual, 0, 1, 0), K5_FreeText);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::wstring(whole.get()).find(kWhole), 0u) << "the whole notes begin with what was typed";
    CIndividual back;
    ASSERT_EQ(back.Load(taro), 1);
    EXPECT_EQ(back.GetNoteLink(), K5_GetNoteChainHead(taro, kKindIndividual));
    EXPECT_NE(back.GetNoteLink(), 0);

    // The birth's citation and the death's, of the one new source.
    const std::vector<CitationRecord> births = CitationsOf(taro, 'B'), deaths = CitationsOf(taro, 'D');
    ASSERT_EQ(births.size(), 1u);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(births[0].m_text, CString(L"第3頁"));
    CDate citedDate(births[0].m_date);
    EXPECT_EQ(citedDate.GetYear(), 1935) << testing::PrintToString(std::wstring(citedDate.GetDisplayString()));
    EXPECT_EQ(deaths[0].m_text, CString(L"第3頁"));
    EXPECT_EQ(deaths[0].m_nSource, births[0].m_nSource);
    EXPECT_EQ(deaths[0].m_date.GetYear(), 1935) << "the remembered citation keeps its date";
    SourceRecord source;
    ASSERT_EQ(K5_GetRecord(births[0].m_nSource, kKindSource, RecordRef(&source)), 1);
    EXPECT_EQ(source.m_title, CString(L"東京都戸籍"));
    EXPECT_EQ(source.m_bItalic, 1);
    RepositoryRecord ward;
    ASSERT_EQ(K5_GetRecord(source.m_nRepository, kKindRepository, RecordRef(&ward)), 1);
    EXPECT_EQ(ward.m_name, CString(L"新宿区役所"));

    // The items in their order, the picture primary.
    EXPECT_EQ(StoredItems(taro),
              (std::vector<std::wstring>{std::wstring(L"*") + kPictureTitle, std::wstring(L" ") + kSoundTitle}));

    // The tags list marks both tags again (the profile keeps 出生：).
    std::vector<std::wstring> found;
    K5NoteNode* first = K5_GetNoteTags(taro, 0, kKindIndividual);
    for (K5NoteNode* n = first; n; n = n->next)
        found.push_back(n->text);
    K5_FreeNoteNodes(first);
    CNoteTagList tagList;
    tagList.Fill(true, found);
    int marked = 0;
    for (const NoteTagItem& item : tagList.m_items) {
        if (item.tag == L"!BIRTH:" || item.tag == L"出生：") {
            EXPECT_TRUE(item.marked) << testing::PrintToString(item.tag);
            EXPECT_FALSE(item.notesOnly);
            ++marked;
        }
    }
    EXPECT_EQ(marked, 2);

    // The screen shows the marks: "*" on both sources buttons, the filled
    // notes and multimedia bitmaps.
    CIndividualView* list = IndividualList(again);
    ASSERT_NE(list, nullptr);
    std::wstring birthButton, deathButton;
    UINT notesBitmap = 0, mediaBitmap = 0;
    OnTaroScreen(
        *list,
        [&](CEditIndividualDlg& screen) {
            birthButton = SourcesButtonText(screen.m_person.FindDateAttribute(0, kKeyBirth));
            deathButton = SourcesButtonText(screen.m_person.FindDateAttribute(0, kKeyDeath));
            uitest::Pump(50);   // the toolbar follows the copy before each message
            notesBitmap = screen.ShownBitmap(0);
            mediaBitmap = screen.ShownBitmap(3);
        },
        IDCANCEL);
    EXPECT_EQ(birthButton, LoadStringText(IDS_SOURCES_SOME));
    EXPECT_EQ(deathButton, LoadStringText(IDS_SOURCES_SOME));
    EXPECT_EQ(notesBitmap, (UINT)IDB_EDIT_NOTES_SOME);
    EXPECT_EQ(mediaBitmap, (UINT)IDB_EDIT_MEDIA_SOME);
}
