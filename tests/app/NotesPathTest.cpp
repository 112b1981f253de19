// tests/app/NotesPathTest.cpp
// A user's way through the started program with notes: 山田 太郎's
// edit-individual screen opened from the individual list, its notes button
// opening the note tags list (preference EditNote), the whole notes
// written, a tag 出生： added (ending in a fullwidth colon) and a section
// written under it and under !BIRTH:, the screen saved; then the file
// opened again: the notes, both sections and the marks of the tags list
// are back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "afx/MDIWnd.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/EditIndividualDlg.h"
#include "edit/NoteSections.h"
#include "edit/NoteTagList.h"
#include "edit/NoteTagsDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/NotesTestKit.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"
#include "views/IndividualView.h"

using apptest::StartedApp;
using notestest::Type;
using notestest::WaitForDialog;

namespace {

const wchar_t kWhole[] = L"家族の記録：長男。戦後、新宿区役所に勤める。";
const wchar_t kBirth[] = L"昭和10年3月5日、東京都新宿区に生まれる。";
const wchar_t kBirthJa[] = L"東京の病院で生まれる。\r\n\r\nNé à Tokyo, à l'hôpital Saint-Luc.";

// The section of a tag in the person's notes ("<null>" without notes).
std::wstring Section(LONG rin, const wchar_t* tag)
{
    std::unique_ptr<wchar_t, void (*)(void*)> text(GetNoteSectionByTag(rin, tag, 0, 100), std::free);
    return text ? text.get() : L"<null>";
}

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

} // namespace

TEST(NotesPath, WriteNotesAndSectionsOnTheScreenAndReopen)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"Backup", 0);
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"notes.kyv");
    uitest::MessageBoxCapture boxes(IDOK);
    LONG taro = 0;
    {
        StartedApp s(L"");
        ASSERT_TRUE(s.started);
        ASSERT_EQ(s.app.CreateFamilyFile(file, 104, 1), 1);
        CIndividual person;
        person.AddName(new CName(L"太郎 /山田/", kNamePrimary));
        person.GetIndividualSex().SetLetter('M');
        taro = K5_AddRecord(100, 0, &person);
        ASSERT_GT(taro, 0);
        s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
        CMDIChildWnd* child = s.Frame()->MDIGetActive();
        CIndividualView* list = child ? dynamic_cast<CIndividualView*>(child->GetActiveView()) : nullptr;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetListCtrl().GetItemCount(), 1);
        list->SelectItem(0, TRUE);
        GetOptions().m_nEditNote = 1;

        bool screenSeen = false, tagsSeen = false;
        uitest::RunSoon([&] {
            HWND h = nullptr;
            for (int i = 0; i < 250 && !h; ++i) {
                for (HWND d : uitest::ThreadDialogs())
                    if (dynamic_cast<CEditIndividualDlg*>(CWnd::FromHandlePermanent(d)))
                        h = d;
                if (!h)
                    uitest::Pump(20);
            }
            ASSERT_NE(h, nullptr) << "the edit-individual screen came up";
            screenSeen = true;
            uitest::RunSoon([&] {
                HWND t = WaitForDialog(L"Note Tags");
                auto* tags = t ? dynamic_cast<CNoteTagsDlg*>(CWnd::FromHandlePermanent(t)) : nullptr;
                if (!tags) {
                    ADD_FAILURE() << "the note tags list came up";
                    return;
                }
                tagsSeen = true;
                WriteUnderTag(*tags, 0, kWhole);
                uitest::RunSoon([] {
                    HWND name = WaitForDialog(L"New Tag");
                    ASSERT_NE(name, nullptr);
                    SetDlgItemTextW(name, IDC_TAG_NAME_TEXT, L"出生：");
                    SendMessageW(name, WM_COMMAND, IDOK, 0);
                });
                tags->SendMessage(WM_COMMAND, IDC_NOTE_TAGS_ADD);
                WriteUnderTag(*tags, IndexOf(*tags, L"!BIRTH:"), kBirth);
                WriteUnderTag(*tags, IndexOf(*tags, L"出生："), kBirthJa);
                EXPECT_EQ(tags->m_tags.ItemText(0).substr(0, 2), L"*\t");
                EXPECT_EQ(tags->m_tags.ItemText((size_t)IndexOf(*tags, L"出生：")), L"*\t出生：");
                tags->SendMessage(WM_COMMAND, IDCANCEL);
            });
            SendMessageW(h, WM_COMMAND, IDC_ES_NOTES, 0);
            SendMessageW(h, WM_COMMAND, IDOK, 0);
        });
        list->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        EXPECT_TRUE(screenSeen);
        EXPECT_TRUE(tagsSeen);
        EXPECT_TRUE(boxes.Boxes().empty()) << "no message on the way";
    }

    // Closed and opened again.
    StartedApp again(file);
    ASSERT_TRUE(again.started);
    EXPECT_EQ(Section(taro, L"!BIRTH:"), kBirth);
    EXPECT_EQ(Section(taro, L"出生："), kBirthJa);
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> whole(K5_GetNoteText(taro, 0, 100, 0, 1, 0), K5_FreeText);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::wstring(whole.get()).find(kWhole), 0u) << "the whole notes begin with what was typed";
    CIndividual back;
    ASSERT_EQ(back.Load(taro), 1);
    EXPECT_EQ(back.GetNoteLink(), K5_GetNoteChainHead(taro, 100));
    EXPECT_NE(back.GetNoteLink(), 0);

    // The tags list marks both tags again (the profile keeps 出生：).
    std::vector<std::wstring> found;
    K5NoteNode* first = K5_GetNoteTags(taro, 0, 100);
    for (K5NoteNode* n = first; n; n = n->next)
        found.push_back(n->text);
    K5_FreeNoteNodes(first);
    CNoteTagList list;
    list.Fill(true, found);
    int marked = 0;
    for (const NoteTagItem& item : list.m_items) {
        if (item.tag == L"!BIRTH:" || item.tag == L"出生：") {
            EXPECT_TRUE(item.marked) << testing::PrintToString(item.tag);
            EXPECT_FALSE(item.notesOnly);
            ++marked;
        }
    }
    EXPECT_EQ(marked, 2);
}
