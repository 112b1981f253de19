// tests/search/CustomFilterDlgTest.cpp
// The custom filter dialog: the list checks of its validation table, how
// typed texts enter a condition (star patterns, texts an operator does not
// take), and on real windows building a list through the condition
// dialogs, structural entries, moving, criteria files (saved and loaded
// back equal; a damaged file changes nothing), OK running the list into a
// new selection, Cancel during a run; the screenshot custom-filter.png.
#include "base/Progress.h"
#include "base/SettingsFiles.h"
#include "db/engine/RecordRef.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "search/ConditionDlg.h"
#include "search/CustomFilterDlg.h"
#include "search/CustomFilterRules.h"
#include "search/SearchServices.h"
#include "tests/search/DialogTestKit.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/ProfileTestSupport.h"
#include "db/engine/K5FileHooks.h"
#include "tests/search/SearchBindings.h"
#include "ui/Options.h"
#include "ui/ProfileSettings.h"
#include "db/model/BuiltInTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace searchui;

// The kind is passed as 0 because the validation cases differ only in their ids.
std::unique_ptr<FilterCriterion> Entry(int16_t id) { return std::make_unique<FilterCriterion>(id, (int16_t)0); }

// Each case turns its ids into entries, validates them once and compares the row, the message text
// and the caption. Row -1 with both ids 0 means no fault.
TEST(CustomFilterRules, ValidationReportsTheFirstFault)
{
    // C is the sex field that the dialog test also uses, and it plays the part of a condition
    // here. The other four letters are the structural entries.
    const int16_t C = 4802, A = kCritAnd, O = kCritOr, L = kCritOpen, R = kCritClose;
    struct Case {
        std::vector<int16_t> list;
        // Zero-based row of the faulty entry. It can equal the list's size: {L, C} has rows 0 and
        // 1, and the parenthesis left open is reported at 2, the empty row after them.
        int row;
        UINT text, caption;
        const char* why;
    };
    // The state at an entry decides its message. In {L, R} the close parenthesis comes while a
    // condition is still expected, giving 3559. In {C, R} a close parenthesis could follow the
    // condition, but none is open, giving 3560. A connector at either end gives the same two ids,
    // and a trailing one is reported at its own row, 1 in {C, O}, not at the empty row 2.
    const Case cases[] = {
        {{}, -1, 0, 0, "an empty list is valid"},
        {{C, A, L, C, O, C, R}, -1, 0, 0, "grouped"},
        {{C, C}, 1, 3556, 3557, "a condition where a connector is expected"},
        {{C, L}, 1, 3556, 3558, "an open parenthesis after a condition"},
        {{L, R}, 1, 3559, 3558, "a close parenthesis where a condition is expected"},
        {{C, R}, 1, 3560, 3558, "a close parenthesis with no open one"},
        {{A, C}, 0, 3561, 3562, "a connector first"},
        {{L, C}, 2, 3563, 3558, "left open: the empty last row"},
        {{C, O}, 1, 3561, 3562, "ends with a connector"},
    };
    for (const Case& c : cases) {
        // Keeps the entries alive while the list of plain pointers is checked. Growth of this
        // vector moves the owners but not the entries, so pointers taken earlier in the loop stay
        // valid.
        std::vector<std::unique_ptr<FilterCriterion>> owned;
        std::vector<const FilterCriterion*> list;
        for (int16_t id : c.list) {
            owned.push_back(Entry(id));
            list.push_back(owned.back().get());
        }
        const CriteriaFault f = ValidateCriteria(list);
        EXPECT_EQ(f.row, c.row) << c.why;
        EXPECT_EQ(f.textId, c.text) << c.why;
        EXPECT_EQ(f.captionId, c.caption) << c.why;
    }
}

// Every case starts from a fresh condition and enters two typed texts, then checks the operator
// too, since stars can change it.
TEST(CustomFilterRules, TypedTextsEnterTheCondition)
{
    struct Case {
        // Chooses between a name condition on field 4800 and a text condition on field 4815.
        // Operator numbers are read per kind: "has a value" is 6 for names but 4 for texts.
        bool name;
        int16_t op;
        const wchar_t *t1, *t2;
        int16_t wantOp;
        const wchar_t *want1, *want2;
        const char* why;
    };
    // With operator 0, "*Yama*" becomes operator 2 and "Yama", and the second text "x" is dropped
    // because contains takes one text. "Ya*da" keeps operator 0 and is cut just after its star to
    // "Ya*". Under operator 2 the star of "Ya*ma" is merely removed, giving "Yama". Only the
    // between operators, 10 for names and 8 for texts, keep a second text.
    const Case cases[] = {
        {true, 0, L"*Yama*", L"x", 2, L"Yama", L"", "between two stars: contains"},
        {false, 1, L"*Par*", L"", 3, L"Par", L"", "is not between stars: does not contain"},
        {true, 0, L"Ya*da", L"", 0, L"Ya*", L"", "a first star inside cuts after it"},
        {true, 0, L"Yama*", L"", 0, L"Yama*", L"", "a final star stays"},
        {true, 2, L"Ya*ma", L"", 2, L"Yama", L"", "other operators lose their stars"},
        {true, 6, L"kept?", L"no", 6, L"", L"", "has a value takes no text"},
        {true, 10, L"A*", L"M*", 10, L"A", L"M", "between takes both"},
        {false, 8, L"Paris", L"Rome", 8, L"Paris", L"Rome", "text between takes both"},
        {false, 4, L"x", L"y", 4, L"", L"", "has a value"},
    };
    for (const Case& c : cases) {
        FilterCriterion crit(c.name ? 4800 : 4815, c.name ? kCritName : kCritText);
        crit.m_nOperator = c.op;
        // A leftover second text is set first, so the cases that want it empty prove that it is
        // cleared and not just left unset.
        crit.SetText2(L"stale");
        TakeConditionTexts(crit, c.name, c.t1, c.t2);
        EXPECT_EQ(crit.m_nOperator, c.wantOp) << c.why;
        EXPECT_STREQ(crit.GetText1(), c.want1) << c.why;
        EXPECT_STREQ(crit.GetText2(), c.want2) << c.why;
    }
    // The field id alone decides which dialog opens. Sub-fields have a lookup of their own,
    // checked in the last two lines.
    EXPECT_EQ(ConditionDialogOf(4800), kDlgName);
    EXPECT_EQ(ConditionDialogOf(4880), kDlgTemple);
    EXPECT_EQ(ConditionDialogOf(4834), kDlgChooser);
    EXPECT_EQ(ConditionDialogOf(4850), kDlgNone) << "no condition on this id";
    EXPECT_EQ(SubFieldDialogOf(4759), kDlgDate);
    EXPECT_EQ(SubFieldDialogOf(4777), kDlgPlace);
}

// Cancels at the first question.
struct CancellingProgress : IProgress {
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatusId(UINT) override {}
    int IsCancelled() override { return 1; }
};

// The order of the people matters, since the run below expects the second one as record 2.
struct FilterFamily : SearchTestFamily {
    FilterFamily()
    {
        // The first four are chosen so that each half of "surname 山田 and female" rejects someone:
        // 太郎 has the surname but is male, Ζωή is female with another surname, Сергей fails both.
        // Only 花子 passes.
        Person(L"太郎 /山田/", 'M');
        Person(L"花子 /山田/", 'F');
        Person(L"Ζωή /Παππᾶ/", 'F');
        Person(L"Сергей /Иванов/", 'M');
        // Adds 120 more people of alternating sex, 60 of them women, none with the surname
        // searched for. They must not turn up in the result.
        for (int i = 0; i < 120; ++i) Person((L"Kind" + std::to_wstring(i) + L" /Ångström/").c_str(), i % 2 ? 'F' : 'M');
        K5_InstallFileHooks();
        K5_InstallRecordCalls();
    }
};

// Answers the condition dialog that the next step opens.
void AnswerCondition(std::function<void(CConditionDlg&)> fill)
{
    // The answer has to be queued before the click that opens the dialog, because that click
    // returns only after the dialog has closed. The function is captured by value, as this helper
    // has returned by the time it runs.
    uitest::RunSoon([fill] {
        HWND h = NewestDialog();
        ASSERT_NE(h, nullptr);
        // Looks up the C++ object already attached to the window. The cast is unchecked, so the
        // step that follows must open a condition dialog and not a chooser or a list.
        auto* dlg = static_cast<CConditionDlg*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(dlg, nullptr);
        fill(*dlg);
        ClickOk(h);
    });
}

// The index into the ids is also the row in the field list, so callers pass it straight to
// SetCurSel. A field that is not offered gives -1, which the ordinance check relies on.
int FieldRow(const CCustomFilterDlg& dlg, int id)
{
    for (size_t i = 0; i < dlg.m_fieldIds.size(); ++i)
        if (dlg.m_fieldIds[i] == id) return (int)i;
    return -1;
}

// All steps work on one open dialog and each builds on the list the previous one left, so their
// order matters. The last OK closes the dialog, and the selection it made is checked afterwards.
TEST(CustomFilterDlg, BuildsSavesLoadsAndRunsAList)
{
    LanguageLibraryScope english;
    FilterFamily f;
    // Set before the dialog opens, since the first check looks at the field list straight after.
    ScopedValue<int> noOrdinances(GetOptions().m_nShowORV, 0);   // ordinances not shown
    const std::wstring fld = f.dir.File(L"yamada.fld");
    CCustomFilterDlg dlg;
    RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        EXPECT_EQ(FieldRow(dlg, 4873), -1) << "no ordinance fields with ordinances off";
        EXPECT_FALSE(Enabled(h, IDC_CF_SAVE)) << "nothing to save";

        // Name contains (typed between stars), then AND, then sex is female.
        dlg.m_fields.SetCurSel(FieldRow(dlg, 4800));
        // The answer picks operator row 0, yet the stored condition has operator 2: the stars
        // around 山田 turn it into contains and are taken off the text.
        AnswerCondition([](CConditionDlg& c) {
            ::SendDlgItemMessageW(c.m_hWnd, IDC_COND_OPERATOR, CB_SETCURSEL, 0, 0);
            ::CheckRadioButton(c.m_hWnd, 1291, 1293, 1292);   // surname
            c.m_text1.SetText(L"*山田*");
        });
        // Returns once the queued answer has closed the condition dialog, so the new entry can be
        // checked at once.
        Click(h, IDC_CF_ADD);
        ASSERT_EQ(dlg.m_working.size(), 1u);
        EXPECT_EQ(dlg.m_working[0]->m_nOperator, 2);
        EXPECT_STREQ(dlg.m_working[0]->GetText1(), L"山田");
        // One entry shows as two rows, the second being the empty last row. New entries go in at
        // the selected row, so AND and the sex condition follow in order without selecting again.
        EXPECT_EQ(dlg.m_criteria.GetCurSel(), 1) << "the row after the new entry";
        // A connector has no condition dialog, so no answer is queued for it.
        Click(h, IDC_CF_AND);
        dlg.m_fields.SetCurSel(FieldRow(dlg, 4802));
        AnswerCondition([](CConditionDlg&) {});   // sex: the second row (Female) to start
        Click(h, IDC_CF_ADD);
        ASSERT_EQ(dlg.m_working.size(), 3u);
        // The sex is stored as its letter in the number value.
        EXPECT_EQ(dlg.m_working[2]->m_nValue1, 'F');
        EXPECT_TRUE(Enabled(h, IDC_CF_SAVE));

        // AND inserted before the first row is reported by OK.
        {
            uitest::MessageBoxCapture boxes;
            // Inserting here gives AND, name, AND, sex, the connector-first fault of the rules
            // test, reported at row 0.
            dlg.m_criteria.SetCurSel(0);
            Click(h, IDC_CF_AND);
            ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, L"A condition is needed after AND or OR.");
            // OK leaves the selection on the faulty row, which the Remove below depends on.
            EXPECT_EQ(dlg.m_criteria.GetCurSel(), 0);
            EXPECT_TRUE(::IsWindowVisible(h)) << "a faulty list keeps the dialog";
        }
        // Takes out the selected row 0, the extra AND, which brings back the valid list of three.
        Click(h, IDC_CF_REMOVE);
        // Moving: the first row down, the last entry never below the empty row.
        dlg.m_criteria.SetCurSel(2);
        // From row 2 a step down would reach the empty row, so nothing changes. The step up gives
        // name, sex, AND, which is not a valid list: moving does not check the order. The
        // selection follows the entry, so the last step down brings it back to row 2.
        dlg.MoveEntry(1);
        EXPECT_EQ(dlg.m_working[2]->m_nField, 4802) << "the last entry does not move down";
        dlg.MoveEntry(-1);
        EXPECT_EQ(dlg.m_working[1]->m_nField, 4802);
        dlg.MoveEntry(1);
        EXPECT_EQ(dlg.m_working[2]->m_nField, 4802);

        // A criteria file written and read back gives the same list.
        ASSERT_EQ(WriteSettingsFileHeader(fld.c_str(), L"Yamada women", FALSE), 0);
        // The header has to be in the file first, as the name read back below comes from it. Both
        // calls return 0 on success.
        ASSERT_EQ(dlg.SaveFile(fld.c_str()), 0);
        // Emptied first, so the three entries found after loading can only come from the file.
        Click(h, IDC_CF_CLEAR);
        EXPECT_TRUE(dlg.m_working.empty());
        ASSERT_EQ(dlg.LoadFile(fld.c_str()), 0);
        ASSERT_EQ(dlg.m_working.size(), 3u);
        EXPECT_EQ(dlg.m_strName, CString(L"Yamada women"));
        EXPECT_STREQ(dlg.m_working[0]->GetText1(), L"山田");

        // A damaged file: message 5004, the list as it was.
        const std::wstring bad = f.dir.File(L"bad.fld");
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is loaded.
        std::ofstream(bad.c_str(), std::ios::binary) << "garbage";
        {
            uitest::MessageBoxCapture boxes;
            EXPECT_NE(dlg.LoadFile(bad.c_str()), 0);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
        }
        EXPECT_EQ(dlg.m_working.size(), 3u);

        // Cancel during the run: the dialog stays, no selection is made.
        CancellingProgress cancel;
        // The dialog keeps a plain pointer to this local object, so it is reset below before the
        // object goes out of scope. Left in place, it would cancel the final OK as well.
        dlg.m_pProgress = &cancel;
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(::IsWindowVisible(h));
        EXPECT_EQ(dlg.m_pCreated, nullptr);
        dlg.m_pProgress = nullptr;
        Screenshot(h, L"custom-filter.png");
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    ASSERT_NE(dlg.m_pCreated, nullptr) << "a completed run made the selection";
    // Of the two people named 山田 only the woman remains. She was added second, hence record 2 in
    // the next check.
    EXPECT_EQ(dlg.m_pCreated->GetCount(CSearchFilter::kFilterSet), 1) << "花子 山田 only";
    EXPECT_EQ(dlg.m_pCreated->IsSelected(CSearchFilter::kResultSet, 2), 1);
    // The connector counts as a criterion too: name, AND, sex.
    EXPECT_EQ(dlg.m_pCreated->GetCriteriaCount(), 3);
}

// The dialog starts from the criteria of an existing selection but edits its own list, so Clear
// followed by Cancel must not reach the selection.
TEST(CustomFilterDlg, CancelLeavesTheSelectionAndLoadedOrdinanceRowsShow)
{
    LanguageLibraryScope english;
    FilterFamily f;
    ScopedValue<int> noOrdinances(GetOptions().m_nShowORV, 0);
    CSearchFilter selection;
    auto kept = new FilterCriterion(4873, kCritDate);   // baptism date, an ordinance field
    kept->m_nOperator = 4;
    selection.AddCriterion(kept);
    CCustomFilterDlg dlg;
    dlg.m_pFilter = &selection;
    RunDialog(dlg, [&] {
        // One row for the condition and one for the empty last row. The field is missing from the
        // field list, yet its condition must still be shown and have a text.
        ASSERT_EQ(dlg.m_criteria.GetCount(), 2) << "the ordinance condition shows with ordinances off";
        CString row;
        dlg.m_criteria.GetText(0, row);
        EXPECT_FALSE(row.IsEmpty());
        Click(dlg.m_hWnd, IDC_CF_CLEAR);
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(selection.GetCriteriaCount(), 1) << "Cancel keeps the selection's criteria";
}

// What the replaced repository screen returns, where 0 means cancelled. It is global because the
// replacement is a plain function pointer and cannot capture.
LONG g_chosenRepository = 0;

// Answers the list dialog that the next step opens over the filter dialog.
// The step may dispatch messages before the dialog exists (the engine does
// while it walks its lists): until the dialog shows, the answer looks again
// on a timer, which fires only once the queue is empty, for a few seconds.
struct ListAnswer {
    // The dialog already open underneath, which the search must pass over.
    HWND filter;
    std::function<void(CListConditionDlg&)> answer;
    // Looks left before the test fails: 200 at 20 ms each is about four seconds.
    int turns;
};
// A timer callback gets no pointer to data of its own, so the pending answer is kept here. Only
// one can be pending at a time.
ListAnswer g_listAnswer;

// Called first directly with timer 0, then by the timer it sets for itself. Each look either
// answers, fails or sets one new timer.
void CALLBACK LookForList(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer repeats until it is killed. Ending it first keeps it from firing again while the
    // answer below handles messages.
    if (timer) ::KillTimer(nullptr, timer);
    // The type check passes over other dialogs that may be open, such as the sub-field chooser,
    // and windows without an attached object.
    for (HWND d : uitest::ThreadDialogs())
        if (auto* list = d != g_listAnswer.filter ? dynamic_cast<CListConditionDlg*>(CWnd::FromHandlePermanent(d)) : nullptr) {
            g_listAnswer.answer(*list);
            return;
        }
    // The count is compared before it is lowered, so 200 looks may fail and the next one ends the
    // test. A failed assertion returns from here, so no further timer is set.
    ASSERT_GT(g_listAnswer.turns--, 0) << "the list dialog never showed";
    ::SetTimer(nullptr, 0, 20, LookForList);
}

void AnswerList(HWND filter, std::function<void(CListConditionDlg&)> answer)
{
    g_listAnswer = {filter, std::move(answer), 200};
    uitest::RunSoon([] { LookForList(nullptr, 0, 0, 0); });
}

// Records are added first, so their numbers can be compared with the values the conditions store.
TEST(CustomFilterDlg, ListConditionsPickEventTypesSourcesAndRepositories)
{
    LanguageLibraryScope english;
    FilterFamily f;
    auto type = [](const wchar_t* title, char owner, const wchar_t* tag) {
        CEventType t;
        t.SetTitle(title);
        t.SetOwnerLetter(owner);
        t.SetGedcomTag(tag);
        return K5_AddRecord(kKindEventType, 0, &t);
    };
    const LONG graduation = type(L"卒業", 'I', L"GRAD");
    type(L"Engagement", 'M', L"ENGA");
    // The tag is in lower case on purpose, to show that its case does not matter when the
    // christening type is recognised.
    type(L"Christening", 'I', L"chr");
    auto source = [](const wchar_t* title) {
        SourceRecord s;
        s.m_title = title;
        return K5_AddRecord(kKindSource, 0, RecordRef(&s));
    };
    source(L"Census 1911");
    const LONG cadastre = source(L"Κτηματολόγιο");
    RepositoryRecord archive;
    archive.m_name = L"Государственный архив";
    const LONG repo = K5_AddRecord(kKindRepository, 0, RecordRef(&archive));
    ASSERT_GT(repo, 0);

    // Event types of the owner letter by title; the christening type (its
    // tag in any case) stands for 0.
    std::map<std::wstring, int32_t> types;
    // Collected in a map, so the check does not depend on the order of the choices. Engagement
    // belongs to owner M and must be absent here, while Christening appears with 0 in place of its
    // record number.
    for (const ListChoice& choice : EventTypeChoices('I')) types[(const wchar_t*)choice.text] = choice.number;
    EXPECT_EQ(types, (std::map<std::wstring, int32_t>{{L"卒業", graduation}, {L"Christening", 0}}));
    EXPECT_EQ(EventTypeChoices('M').size(), 1u);

    CCustomFilterDlg dlg;
    RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        // Marriage sources by title: the sub-field chooser, then the sources.
        dlg.m_fields.SetCurSel(FieldRow(dlg, 4834));
        // Two dialogs follow one click. This step runs inside the chooser's message loop and must
        // arrange the list's answer before pressing OK there, because that OK leads on to the
        // list.
        uitest::RunSoon([&] {
            HWND chooser = nullptr;
            // Each round without a chooser handles messages for 20 ms, for at most about two
            // seconds. The newest dialog can still be the filter dialog, hence the test of both
            // handle and type.
            for (int i = 0; i < 100 && !chooser; ++i, uitest::Pump(20))
                if (HWND d = NewestDialog(); d != h && dynamic_cast<CSubFieldChooserDlg*>(CWnd::FromHandlePermanent(d)))
                    chooser = d;
            ASSERT_NE(chooser, nullptr);
            auto* ch = static_cast<CSubFieldChooserDlg*>(CWnd::FromHandlePermanent(chooser));
            ASSERT_NE(ch, nullptr);
            ch->m_list.SetCurSel(1);   // source title
            AnswerList(h, [&](CListConditionDlg& l) {
                HWND list = l.m_hWnd;
                CString caption;
                l.GetWindowText(caption);
                EXPECT_EQ(caption, CString(L"Marriage sources: choose a source"));
                const std::vector<std::wstring> rows = Lines(l.m_list);
                ASSERT_EQ(rows.size(), 2u);
                // The order of the two sources is not assumed: if the Greek title is not in row 0,
                // it is in row 1.
                l.m_list.SetCurSel(rows[0] == L"Κτηματολόγιο" ? 0 : 1);
                ::SendDlgItemMessageW(list, IDC_COND_OPERATOR, CB_SETCURSEL, 1, 0);   // is not
                Screenshot(list, L"filter-source-list.png");
                ClickOk(list);
            });
            ClickOk(chooser);
        });
        Click(h, IDC_CF_ADD);
        ASSERT_EQ(dlg.m_working.size(), 1u);
        const FilterCriterion& c = *dlg.m_working[0];
        EXPECT_EQ(c.m_nField, 4834) << "the marriage sources keep their field";
        // The sub-field comes from the chooser's row 1, and the field stays that of the marriage
        // sources.
        EXPECT_EQ(c.m_nSubField, 4751);
        EXPECT_EQ(c.m_nKind, kCritCode);
        EXPECT_EQ(c.m_nOperator, 1);
        // The condition stores the record number of the source and also its title as text.
        EXPECT_EQ(c.m_nValue1, cadastre);
        EXPECT_STREQ(c.GetText1(), L"Κτηματολόγιο");

        // Editing reopens the list on the chosen source.
        dlg.m_criteria.SetCurSel(0);
        // Stays -1 if the answer never runs, which differs from 0, the wrong source being
        // selected.
        int selected = -1;
        AnswerList(h, [&](CListConditionDlg& l) {
            CString text;
            l.m_list.GetText(l.m_list.GetCurSel(), text);
            selected = text == L"Κτηματολόγιο" ? 1 : 0;
            ::PostMessageW(l.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        Click(h, IDC_CF_EDIT);
        EXPECT_EQ(selected, 1);

        // A repository: without the shell's screen the repositories are
        // listed here, without an operator; with it, its choice is taken.
        FilterCriterion byRepo(4825, kCritRepository);
        byRepo.m_nSubField = 4754;
        // With no function set, the dialog lists the repositories itself.
        searchbind::g_chooseRepository = nullptr;
        AnswerList(h, [&](CListConditionDlg& l) {
            EXPECT_EQ(Lines(l.m_list), std::vector<std::wstring>{L"Государственный архив"});
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(l.m_hWnd, IDC_COND_OPERATOR))) << "no operator";
            // No row is chosen before OK, so the row selected at the start, the only one, is
            // taken.
            ClickOk(l.m_hWnd);
        });
        ASSERT_TRUE(dlg.RunListCondition(byRepo));
        EXPECT_EQ(byRepo.m_nValue1, repo);
        EXPECT_EQ(byRepo.m_nKind, kCritRepository);
        EXPECT_STREQ(byRepo.GetText1(), L"Государственный архив");
        g_chosenRepository = 0;
        // With the screen replaced, no list dialog opens, so no answer is queued for the two calls
        // below.
        ScopedValue<ChooseRepositoryFn> chooser(searchbind::g_chooseRepository,
                                                [](CWnd*, LONG) -> LONG { return g_chosenRepository; });
        FilterCriterion cancelled(4825, kCritRepository);
        cancelled.m_nSubField = 4754;
        EXPECT_FALSE(dlg.RunListCondition(cancelled)) << "the screen cancelled";
        g_chosenRepository = repo;
        // The same criterion is used again after the refused call. Only the number comes from the
        // screen, and the name is found from it.
        EXPECT_TRUE(dlg.RunListCondition(cancelled));
        EXPECT_STREQ(cancelled.GetText1(), L"Государственный архив");
    });
}


// The rows of the condition dialog's tag combo.
std::vector<std::wstring> TagRows(HWND condition)
{
    std::vector<std::wstring> rows;
    HWND combo = ::GetDlgItem(condition, IDC_COND_COMBO);
    const int n = (int)::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        // The message takes no buffer size, so a row may have at most 255 characters.
        wchar_t text[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        rows.push_back(text);
    }
    return rows;
}

// Stores the note tags 1, 2, ... of the profile, emptying the entry after.
void StoreNoteTags(const std::vector<std::wstring>& tags)
{
    // Runs one entry past the tags to write an empty one, which ends the stored list. Three tags
    // write entries 1 to 4. With no tags only entry 1 is emptied; later entries from an earlier
    // case stay but are no longer reached.
    for (size_t n = 0; n <= tags.size(); ++n)
        WriteNoteTag((int)n + 1, n < tags.size() ? tags[n].c_str() : L"");
}

// The dialog stays open throughout and is cancelled at the end, so each part leaves or clears the
// list for the next.
TEST(CustomFilterDlg, NotesTagsDateCategoriesAndTempleWords)
{
    LanguageLibraryScope english;
    FilterFamily f;
    LoadResourceNameList();
    // Ordinances are switched on because fields 4879 and 4872 below must be found in the field
    // list.
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    MemoryProfile profile;
    std::vector<std::wstring> builtIn{L""};
    // The name list ends with a null pointer. "All notes" is left out because it stands for the
    // whole notes and is not offered as a tag.
    for (const wchar_t* const* name = GetResourceNameList(); *name; ++name)
        if (std::wstring(*name) != L"All notes") builtIn.push_back(*name);
    // The empty row plus at least two names, so the comparison below cannot pass on an almost
    // empty list.
    ASSERT_GT(builtIn.size(), 2u);

    CCustomFilterDlg dlg;
    RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        // The notes condition's tags: an empty row, then the user's tags
        // or, while he has none, the built-in names; never the whole notes.
        // The marriage notes condition has no tag list.
        const struct { int field; std::vector<std::wstring> stored, rows; } tagCases[] = {
            {4824, {L"All notes", L"Military", L"Census"}, {L"", L"Military", L"Census"}},
            {4824, {}, builtIn},
            {4833, {L"All notes", L"Military"}, {}},
        };
        for (const auto& c : tagCases) {
            // Stored before Add, since the condition dialog opened by it must show these tags.
            StoreNoteTags(c.stored);
            // The marriage notes case expects no rows, so a starting value is needed that shows
            // whether the rows were read at all.
            std::vector<std::wstring> rows{L"unread"};
            dlg.m_fields.SetCurSel(FieldRow(dlg, c.field));
            uitest::RunSoon([&rows] {
                HWND cond = NewestDialog();
                ASSERT_NE(cond, nullptr);
                rows = TagRows(cond);
                ::SendMessageW(cond, WM_COMMAND, IDCANCEL, 0);
            });
            Click(h, IDC_CF_ADD);
            EXPECT_EQ(rows, c.rows) << c.field << " with " << c.stored.size() << " stored tags";
        }

        // A typed date is read in the event category of its field: a status
        // word of sealings or marriages is a date there and refused elsewhere
        // with the text and the not-a-date words.
        const struct { int field; const wchar_t* text; bool taken; } dates[] = {
            {4879, L"NOT MARRIED", true}, {4803, L"NOT MARRIED", false},
            {4830, L"CHILD", true},       {4803, L"CHILD", false},
        };
        for (const auto& c : dates) {
            // Each case starts from an empty list, so the size afterwards is 1 for a date taken
            // and 0 for one refused.
            Click(h, IDC_CF_CLEAR);
            dlg.m_fields.SetCurSel(FieldRow(dlg, c.field));
            uitest::MessageBoxCapture boxes;
            const wchar_t* text = c.text;
            AnswerCondition([text](CConditionDlg& cond) { cond.m_text1.SetText(text); });
            Click(h, IDC_CF_ADD);
            ASSERT_EQ(dlg.m_working.size(), c.taken ? 1u : 0u) << c.field << " " << c.text;
            if (c.taken) {
                ASSERT_NE(dlg.m_working[0]->GetDate1(), nullptr);
                // The words must be read as a status of the date and not just be let through.
                EXPECT_TRUE(dlg.m_working[0]->GetDate1()->HasStatus()) << c.field;
                EXPECT_TRUE(boxes.Boxes().empty());
            } else {
                ASSERT_EQ(boxes.Boxes().size(), 1u) << c.field;
                // Tests that the message begins with the typed text: searching backwards from
                // position 0 can match only there.
                EXPECT_EQ(boxes.Boxes()[0].text.rfind(c.text, 0), 0u) << boxes.Boxes()[0].text;
            }
        }

        // The temple-ordinance yes/no condition reads "Is" and "Not".
        std::wstring yes, no;
        dlg.m_fields.SetCurSel(FieldRow(dlg, 4872));
        uitest::RunSoon([&] {
            HWND cond = NewestDialog();
            ASSERT_NE(cond, nullptr);
            // Both texts are copied before the dialog is cancelled, because its controls are gone
            // afterwards.
            yes = Text(cond, IDC_COND_CHOICE1).GetString();
            no = Text(cond, IDC_COND_CHOICE1 + 1).GetString();
            ::SendMessageW(cond, WM_COMMAND, IDCANCEL, 0);
        });
        Click(h, IDC_CF_ADD);
        // The blank at the end belongs to the text in both words.
        EXPECT_EQ(yes, L"Is ");
        EXPECT_EQ(no, L"Not ");
        ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace
