// tests/search/SelectionPanelTest.cpp
// On real windows: the person picker's selection panel (marking, result-only
// mode, stepping, named selections, deleting the result set, handing the
// selection to the document on OK and not on Cancel), the relatives scope
// dialog's keys, the relative picker with its sealing states, Edit
// marriage in the marriage list, and the find dialog of a text field (find,
// replace, replace all, its messages); screenshots kept as artefacts.
#include "lang/KyvRes.h"
#include "search/FindTextWnd.h"
#include "search/IndividualListWnd.h"
#include "search/MarriageListWnd.h"
#include "search/RelativePickerDlg.h"
#include "search/RelativesDialogs.h"
#include "search/SearchPickers.h"
#include "search/SearchServices.h"
#include "tests/search/DialogTestKit.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/ui/ControlsHost.h"
#include "tests/ui/ProfileTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5FileHooks.h"
#include "db/model/OrdinanceStatus.h"
#include "ui/Options.h"
#include "ui/RichEditField.h"
#include "ui/SelectionDialogs.h"
#include "tests/search/SearchBindings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace searchui;

// The numbers matter as much as the people. Records are numbered in the order they are added, so
// g1 to c2 get RINs 1 to 7 and the three couples get MRINs 1 to 3, and the tests use the literals
// 2 and 3. The base class has created and opened the file before this constructor adds anyone.
struct PanelFamily : SearchTestFamily {
    LONG g1, g2, p, w, w2, c1, c2;
    PanelFamily()
    {
        g1 = Person(L"Иван /Петров/", 'M');
        g2 = Person(L"Ζωή /Παππᾶ/", 'F');
        p = Person(L"太郎 /山田/", 'M');
        w = Person(L"花子 /鈴木/", 'F');
        w2 = Person(L"Élise /Dupont/", 'F');
        c1 = Person(L"一郎 /山田/", 'M');
        c2 = Person(L"Åsa /Yamada/", 'F');
        // Twenty more people bring the file to 27, more than the list box holds at once. The
        // temporary string lives until the end of the statement, so the pointer from c_str() stays
        // valid during the call.
        for (int i = 0; i < 20; ++i) Person((L"Kind" + std::to_wstring(i) + L" /Ångström/").c_str(), i % 2 ? 'F' : 'M');
        // The order of these three calls fixes the marriage numbers: 1 for the grandparents, 2 for
        // p and w with both children, 3 for p and w2 without children. Swapping them would break
        // the checks that name marriage 2 or 3.
        Couple(g1, g2, {p});
        Couple(p, w, {c1, c2});
        Couple(p, w2);
        K5_InstallFileHooks();
        K5_InstallRecordCalls();
        InstallSearchPickers();
        // The document's selection outlives a single window, so each family starts without one.
        // Otherwise marks from an earlier test would add to the counts.
        SetDocumentSelection(nullptr);
    }
    // A derived destructor runs before that of its base, so the selection is dropped while the
    // family file is still open.
    ~PanelFamily() { SetDocumentSelection(nullptr); }
};

// FromHandlePermanent gives null for a window without a lasting MFC object and the cast does not
// check the class, so pass only the handle of a person picker.
CIndividualListWnd* PickerOf(HWND h) { return static_cast<CIndividualListWnd*>(CWnd::FromHandlePermanent(h)); }

// CB_SETCURSEL sends no CBN_SELCHANGE, so choosing a type marks nobody by itself; the callers
// follow it with a click on Mark.
void ChooseType(HWND h, int type) { ::SendDlgItemMessageW(h, IDC_INDLIST_RELTYPE, CB_SETCURSEL, (WPARAM)type, 0); }

// Answers the next settings dialog (save: a name; open: the first entry).
void AnswerSettingsDialog(const wchar_t* name)
{
    // Must be called before the click that opens the dialog. That click does not return until the
    // modal dialog closes, so the answer has to be waiting in the queue already. The pointer is
    // captured, not the text, so name must live until the lambda runs; the callers pass literals.
    uitest::RunSoon([name] {
        HWND d = NewestDialog();
        ASSERT_NE(d, nullptr);
        // A null name selects the branch for opening.
        if (name) ::SetDlgItemTextW(d, 845, name);
        else ::SendDlgItemMessageW(d, 1355, LB_SETCURSEL, 0, 0);
        ClickOk(d);
    });
}

TEST(SelectionPanel, MarksResultOnlyNamedSelectionsAndOk)
{
    LanguageLibraryScope english;
    MemoryProfile profile;
    PanelFamily f;
    // The line and stepping checks below count on the order by number, where p, w and w2 follow
    // each other as 3, 4, 5.
    GetOptions().m_nSortDef = 0;
    CIndividualListDlg call;
    call.m_nStartRIN = f.p;
    call.m_nShowPanel = 1;
    call.m_nOptions[0] = 1;
    const INT_PTR result = RunCall(call, [&](HWND h) {
        // Within the callback w is the window; the person of that name is reached as f.w.
        CIndividualListWnd* w = PickerOf(h);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(Enabled(h, IDC_INDLIST_UNMARK)) << "nothing marked yet";
        EXPECT_FALSE(Enabled(h, IDC_INDLIST_RESULTS_ONLY));

        // Type 0 creates the selection and marks the person alone.
        ChooseType(h, 0);
        Click(h, IDC_INDLIST_MARK);
        ASSERT_NE(w->m_pSelection, nullptr);
        EXPECT_STREQ(Text(h, IDC_INDLIST_COUNT_MARKED), L"1");
        EXPECT_STREQ(Text(h, IDC_INDLIST_COUNT_RESULT), L"1");
        // The name was entered as 太郎 /山田/ and is listed surname first with a comma. The tab right
        // after \x00BB also ends the hex escape, which would otherwise take in further hex digits.
        EXPECT_EQ(Line(w->m_list, w->m_nLine), L"\x00BB\t3\t山田, 太郎\t") << "the mark character";
        EXPECT_TRUE(Enabled(h, IDC_INDLIST_UNMARK));
        EXPECT_TRUE(Enabled(h, IDC_INDLIST_SAVE_SEL)) << "a writable file";

        // Type 1 with two marriages asks whether to take every spouse (Yes).
        {
            uitest::MessageBoxCapture yes(IDYES);
            ChooseType(h, 1);
            Click(h, IDC_INDLIST_MARK);
            ASSERT_EQ(yes.Boxes().size(), 1u);
        }
        // The person was marked already, so the spouses from marriages 2 and 3, records 4 and 5,
        // bring the count from 1 to 3.
        EXPECT_STREQ(Text(h, IDC_INDLIST_COUNT_MARKED), L"3");

        // Result-only mode lists the three members, and the stepping
        // buttons rest meanwhile.
        ::CheckDlgButton(h, IDC_INDLIST_RESULTS_ONLY, BST_CHECKED);
        // CheckDlgButton changes the box without a notification, so this click is what tells the
        // window to act on the new state.
        Click(h, IDC_INDLIST_RESULTS_ONLY);
        EXPECT_EQ(w->m_list.GetCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Line(w->m_list, i)[0], L'\x00BB');
        EXPECT_EQ(w->CurrentRecord(), f.p);
        EXPECT_FALSE(Enabled(h, IDC_INDLIST_NEXT_RESULT));
        // The window is still open here, so the mode is stored when it is switched and not first
        // on closing.
        EXPECT_EQ(profile.ints[L"Search/FilterResults"], 1);
        ::CheckDlgButton(h, IDC_INDLIST_RESULTS_ONLY, BST_UNCHECKED);
        Click(h, IDC_INDLIST_RESULTS_ONLY);
        // The file has 27 people, but the list box holds just 16 lines: it is filled with a part
        // of the records at a time. Line numbers therefore are not record numbers, and the tests
        // ask the pager for a record's line.
        EXPECT_EQ(w->m_list.GetCount(), 16);

        // Next and previous member from the person.
        Click(h, IDC_INDLIST_NEXT_RESULT);
        // The members are 3, 4 and 5 and the current person is 3, so the first step lands on 4 and
        // the second on 5.
        EXPECT_EQ(w->CurrentRecord(), f.w);
        Click(h, IDC_INDLIST_NEXT_RESULT);
        EXPECT_EQ(w->CurrentRecord(), f.w2);
        Click(h, IDC_INDLIST_NEXT_RESULT);
        EXPECT_EQ(w->CurrentRecord(), f.w2) << "nothing after the last member";
        Click(h, IDC_INDLIST_PREV_RESULT);
        EXPECT_EQ(w->CurrentRecord(), f.w);

        // Save under a name, clear, open again.
        AnswerSettingsDialog(L"Yamada household");
        Click(h, IDC_INDLIST_SAVE_SEL);
        EXPECT_EQ(w->m_pSelection->m_name, CString(L"Yamada household"));
        CString title;
        w->GetWindowText(title);
        EXPECT_STREQ(title, L"Select Individual - Yamada household");
        Click(h, IDC_INDLIST_CLEAR_MARKS);
        EXPECT_STREQ(Text(h, IDC_INDLIST_COUNT_MARKED), L"0");
        EXPECT_FALSE(Enabled(h, IDC_INDLIST_UNMARK));
        w->GetWindowText(title);
        EXPECT_STREQ(title, L"Select Individual") << "the name goes with the result";
        AnswerSettingsDialog(nullptr);
        Click(h, IDC_INDLIST_OPEN_SEL);
        // Clearing had brought the count to 0, so the 3 can only come from the stored selection.
        EXPECT_STREQ(Text(h, IDC_INDLIST_COUNT_MARKED), L"3");
        w->GetWindowText(title);
        EXPECT_STREQ(title, L"Select Individual - Yamada household");

        // The picture: panel, marks, name order.
        Click(h, IDC_INDLIST_BY_NAME);
        Screenshot(h, L"person-picker.png");
        // The list returns to number order before a record number is typed into the lookup field.
        Click(h, IDC_INDLIST_BY_RIN);
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, std::to_wstring(f.c1).c_str());
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    // The chosen person is the current one, not a marked one: record 6 came from the lookup and is
    // no member of the selection 3, 4, 5.
    EXPECT_EQ(call.m_nChosenRIN, f.c1);
    const CSearchFilter* doc = GetDocumentSelection();
    ASSERT_NE(doc, nullptr) << "OK hands the selection to the document";
    // Read after the window has closed, so the document's selection must not depend on the
    // window's lifetime.
    EXPECT_EQ(doc->GetCount(CSearchFilter::kResultSet), 3);

    // Cancel after marking leaves the document's selection as it was.
    call.m_nStartRIN = f.c2;
    RunCall(call, [&](HWND h) {
        ChooseType(h, 0);
        Click(h, IDC_INDLIST_MARK);
        // The picker opened with the document's three marks and added record 7, which makes 4. As
        // the document still counts 3 after Cancel, the window must mark in a copy of its own.
        EXPECT_STREQ(Text(h, IDC_INDLIST_COUNT_MARKED), L"4");
        ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(GetDocumentSelection()->GetCount(CSearchFilter::kMarkedSet), 3);
}

TEST(SelectionPanel, DeletingTheResultSetAndAnEmptyResultInMarkingMode)
{
    LanguageLibraryScope english;
    MemoryProfile profile;
    PanelFamily f;
    GetOptions().m_nSortDef = 0;

    // Marking mode: OK with an empty result asks first; No keeps the window.
    CIndividualListDlg marking;
    marking.m_nStartRIN = f.p;
    marking.m_bMarkingMode = 1;
    marking.m_nShowPanel = 1;
    RunCall(marking, [&](HWND h) {
        // Without the capture a real message box would open and wait for a user, and the test
        // would hang.
        uitest::MessageBoxCapture no(IDNO);
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
        ASSERT_EQ(no.Boxes().size(), 1u);
        EXPECT_EQ(no.Boxes()[0].text, L"No individuals are selected. Close the list anyway?");
        EXPECT_TRUE(::IsWindowVisible(h));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDC_INDLIST_MORE))) << "no panel switch in marking mode";
    });

    // Delete with a result set: both questions answered Yes delete every member.
    CIndividualListDlg call;
    call.m_nStartRIN = f.p;
    call.m_nShowPanel = 1;
    call.m_nOptions[0] = 1;
    RunCall(call, [&](HWND h) {
        CIndividualListWnd* w = PickerOf(h);
        ChooseType(h, 0);
        Click(h, IDC_INDLIST_MARK);
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, std::to_wstring(f.w2).c_str());
        // The relation type is still 0 from the first marking, so this adds w2 alone. The result
        // is then records 3 and 5.
        Click(h, IDC_INDLIST_MARK);
        // Created after the marking, so the two boxes counted below belong to the deletion alone.
        uitest::MessageBoxCapture yes(IDYES);
        Click(h, IDC_INDLIST_DELETE);
        ASSERT_EQ(yes.Boxes().size(), 2u);
        EXPECT_EQ(yes.Boxes()[1].text, L"2 individuals will be deleted. This cannot be undone. Delete them?");
        EXPECT_STREQ(Text(h, IDC_INDLIST_COUNT_RESULT), L"0");
        EXPECT_FALSE(Enabled(h, IDC_INDLIST_UNMARK));
        // LineOf gives -1 for a record that has no line in the list.
        EXPECT_EQ(w->m_pager.LineOf(f.p), -1);
        EXPECT_EQ(w->m_pager.LineOf(f.w2), -1);
        EXPECT_TRUE(w->m_bChanged);
    });
    EXPECT_EQ(call.m_nOptions[1], 1) << "the caller learns of the change";
    // With kNavExact a number comes back unchanged only if that record exists. Getting something
    // else than 3 proves the person is gone from the file, not just from the list.
    EXPECT_NE(K5_GetRIN(f.p, kRinIndividual, kNavExact), f.p);
    EXPECT_NE(K5_GetRIN(f.w2, kRinIndividual, kNavExact), f.w2);
    EXPECT_EQ(K5_GetRIN(f.w, kRinIndividual, kNavExact), f.w);
    // Marriage 3 joined records 3 and 5 and had no children, so deleting both spouses leaves
    // nothing in it. Marriage 2 still has w and the children.
    EXPECT_EQ(K5_GetRIN(3, kRinMarriage, kNavExact), 0) << "p's empty marriage to w2 went without a question";
}

TEST(RelativesScope, DefaultsRangesAndKeys)
{
    LanguageLibraryScope english;
    MemoryProfile profile;
    CRelativesScopeDlg dlg;
    dlg.m_strName = L"山田 太郎";
    RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        // The profile starts empty, so these are the built-in defaults and not stored values.
        EXPECT_STREQ(Text(h, IDC_SCOPE_GENS), L"999");
        EXPECT_STREQ(Text(h, IDC_SCOPE_DESC_GENS), L"2");
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_SCOPE_SPOUSES), (UINT)BST_CHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_SCOPE_PARENTS), (UINT)BST_UNCHECKED);
        uitest::MessageBoxCapture boxes;
        ::SetDlgItemTextW(h, IDC_SCOPE_GENS, L"0");
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
        // The two fields have different lower limits: ancestors start at 1, descendants at 0. A
        // refused value keeps the dialog open, so the same window can then be given 3 and 0 and
        // accepted.
        EXPECT_EQ(boxes.Boxes().size(), 1u) << "0 generations of ancestors is refused";
        EXPECT_TRUE(::IsWindowVisible(h));
        ::SetDlgItemTextW(h, IDC_SCOPE_GENS, L"3");
        ::SetDlgItemTextW(h, IDC_SCOPE_DESC_GENS, L"0");
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.m_scope.generations, 3);
    EXPECT_EQ(dlg.m_scope.descendantGens, 0) << "0 below the ancestors is accepted";
    EXPECT_EQ(profile.ints[L"Search/FilterAncGens"], 3);
    // The descendants field was changed too, yet this key must stay absent because it belongs to
    // the other mode. count() is used since reading with brackets would add the missing key.
    EXPECT_EQ(profile.ints.count(L"Search/FilterDescGens"), 0u) << "only the mode's keys";

    // Descendants mode: its own keys; Cancel writes nothing.
    profile.writes.clear();
    CRelativesScopeDlg desc;
    // Mode 0 means descendants, as the caption below confirms; the first dialog ran in the mode a
    // new scope starts with.
    desc.m_scope.mode = 0;
    RunDialog(desc, [&] {
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(desc.m_hWnd, IDC_SCOPE_PARENTS)));
        CString caption;
        desc.GetWindowText(caption);
        EXPECT_STREQ(caption, L"Descendants");
        ::SendMessageW(desc.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(profile.writes.empty());
}

// The edit-marriage screen as the shell installs it: dates the marriage.
int DateMarriage(CWnd*, LONG mrin)
{
    CMarriage m;
    // The stored marriage is read first so that the date is added to its present contents, not to
    // an empty record. If the number does not exist, nothing is written and 0 is returned.
    if (K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1) return 0;
    m.GetMarriageEvent().GetDate().SetText(L"3 Mar 1950");
    return K5_UpdateRecord(mrin, kKindMarriage, &m, 0);
}

// Has the signature of DateMarriage so that it can replace it in the same hook and make an edit
// end with the record gone.
int DeleteMarriage(CWnd*, LONG mrin) { return K5_DeleteRecord(mrin, kKindMarriage); }

TEST(RelativePicker, SealingStatesResultOnlyAndEditMarriage)
{
    LanguageLibraryScope english;
    PanelFamily f;
    // This becomes marriage 4, the third one of p, and gives the tests a line with no spouse to
    // show.
    const LONG alone = f.Couple(f.p, 0);   // a marriage without a spouse
    CSearchFilter sel;
    sel.CreateSet(CSearchFilter::kMarkedSet, 40);
    sel.m_nUseSet1 = 1;
    // Marking p and w but not w2 is what separates marriage 2, with both partners in the result,
    // from marriage 3, with only one.
    sel.Select(CSearchFilter::kMarkedSet, f.p, 1);
    sel.Select(CSearchFilter::kMarkedSet, f.w, 1);

    CString line;
    ASSERT_TRUE(CRelativePickerDlg::FormatLine(f.p, 2, &sel, false, line));
    // The 15 characters are the mark and a tab (2), the number padded to six places and a tab (7),
    // and the five-character name with its tab (6).
    EXPECT_EQ(std::wstring(line).substr(0, 15), L"\x00BB\t     2\t鈴木 花子\t") << "mark, MRIN, spouse";
    EXPECT_NE(std::wstring(line).find(L"\tNot ready\t"), std::wstring::npos) << "nobody here may be sealed yet";
    ASSERT_TRUE(CRelativePickerDlg::FormatLine(f.p, alone, &sel, false, line));
    EXPECT_EQ(std::wstring(line).substr(0, 11), L" \t     4\t \t") << "no spouse: a blank mark and name";
    EXPECT_TRUE(CRelativePickerDlg::FormatLine(f.p, 2, &sel, true, line)) << "both partners in the result";
    // False means the marriage gets no line: in result-only mode both partners must be members,
    // and here record 5 is not.
    EXPECT_FALSE(CRelativePickerDlg::FormatLine(f.p, 3, &sel, true, line)) << "the spouse is not in the result";

    // On a real window: Edit marriage rebuilds the line in its place.
    searchbind::g_editMarriage = DateMarriage;
    CRelativePickerDlg dlg(nullptr, f.p, &sel, false);
    RunDialog(dlg, [&] {
        // Marriages 2, 3 and 4 are listed, although w2 is unmarked and the last has no spouse,
        // because the result-only argument is false.
        ASSERT_EQ(dlg.m_list.GetCount(), 3);
        EXPECT_STREQ(Text(dlg.m_hWnd, IDC_RELPICK_NAME), L"山田 太郎");
        Click(dlg.m_hWnd, IDC_RELPICK_EDIT);
        CString first;
        dlg.m_list.GetText(0, first);
        EXPECT_NE(std::wstring(first).find(L"3 Mar 1950"), std::wstring::npos);
        // A list box cannot change a line's text in place; the line has to be removed and inserted
        // again, which loses the selection. This checks that the selection is set again
        // afterwards.
        EXPECT_EQ(dlg.m_list.GetCurSel(), 0);
        // The reason column, from its stop to the list's edge, holds every
        // reason the window can show whole, also beside a scroll bar.
        RECT client{}, stop{0, 0, 270, 0};
        ::GetClientRect(dlg.m_list.m_hWnd, &client);
        ::MapDialogRect(dlg.m_hWnd, &stop);
        // The width of a scroll bar is taken off even when none is shown. For example, a client
        // width of 700, a stop at 470 and a bar of 17 leave 213 pixels for the text.
        const int room = client.right - stop.right - ::GetSystemMetrics(SM_CXVSCROLL);
        const scoped::WindowDc dc(dlg.m_list.m_hWnd);
        // A new device context starts with the system font, so the list's own font must be
        // selected or the measured widths would be wrong. Being declared after dc, this object is
        // destroyed first, while the context still exists.
        const scoped::Select font(dc.Get(), (HFONT)dlg.m_list.SendMessage(WM_GETFONT));
        // Reasons count from 1 and last is included, so 4 + 19 = 23 texts are measured. A reason
        // added to either state needs its number raised here.
        for (const auto& [state, last] : {std::pair{kOrdinanceDoneOrNotNeeded, 4}, std::pair{kOrdinanceCannotSubmit, 19}})
            for (int reason = 1; reason <= last; ++reason) {
                const CString text = OrdinanceReasonText(state, reason);
                SIZE size{};
                ::GetTextExtentPoint32W(dc.Get(), text, text.GetLength(), &size);
                EXPECT_LE(size.cx, room) << "state " << state << ", reason " << reason;
            }
        Screenshot(dlg.m_hWnd, L"relative-picker.png");
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    });

    // No marriage to list: message 4664, and the window closes itself.
    uitest::MessageBoxCapture boxes;
    // c2 is a child in marriage 2 but a spouse in none. DoModal is called directly, since the
    // window ends without any input from the test.
    CRelativePickerDlg none(nullptr, f.c2, &sel, false);
    EXPECT_EQ(none.DoModal(), IDOK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"This individual has no marriages to review.");

    // The marriage list rewrites a changed line and drops a deleted one.
    CMarriageListDlg call;
    call.m_nStartMRIN = 3;
    RunCall(call, [&](HWND h) {
        auto* w = static_cast<CMarriageListWnd*>(CWnd::FromHandlePermanent(h));
        ASSERT_TRUE(Enabled(h, IDC_MARLIST_EDIT));
        Click(h, IDC_MARLIST_EDIT);
        EXPECT_EQ(Line(w->m_list, w->m_pager.LineOf(3)), L"     3\t山田 太郎\tÉlise Dupont\t3 Mar 1950");
        // The hook is exchanged while the list is open, so the window has to look it up at each
        // click and not keep the one it started with.
        searchbind::g_editMarriage = DeleteMarriage;
        Click(h, IDC_MARLIST_EDIT);
        EXPECT_EQ(w->m_pager.LineOf(3), -1) << "the deleted marriage's line is gone";
        // The file had marriages 1 to 4, and without number 3 three lines remain.
        EXPECT_EQ(w->m_list.GetCount(), 3);
    });
    // The hook is global; left set, it would change marriages in tests that run later.
    searchbind::g_editMarriage = nullptr;

    // A person without a name cannot be sealed, with a reason of its own.
    const LONG nameless = f.Person(L"", 'M');
    // The marriage is made while the arguments are evaluated, so it is in the file before
    // FormatLine reads it.
    ASSERT_TRUE(CRelativePickerDlg::FormatLine(nameless, f.Couple(nameless, f.w2), &sel, false, line));
    EXPECT_NE(std::wstring(line).find(L"\tNot ready\tthe person has no name"), std::wstring::npos)
        << "reason 15";
}

// The ordinance rows of the detail panel: date and temple; in ordinance
// mode each one's state and reason, those that need attention in bold;
// hidden with ordinances not shown.
TEST(IndividualList, OrdinanceRowsOfTheDetailPanel)
{
    LanguageLibraryScope english;
    MemoryProfile profile;
    PanelFamily f;
    CIndividual ind;
    // The whole record is read, changed and written back, so the name and family links of p stay
    // as they were.
    ASSERT_EQ(K5_GetRecord(f.p, kKindIndividual, &ind, 0, kNavExact), 1);
    ind.GetBaptism().GetDate().SetText(L"1900");
    ind.GetBaptism().GetTempleRef().SetCode(L"LOGAN");
    ind.GetBaptism().SetHasTemple(1);
    ind.SetNameText(L"AFN-7731", kNameCvn, 1);
    ASSERT_EQ(K5_UpdateRecord(f.p, kKindIndividual, &ind, 0), 1);
    const auto weight = [](HWND h, int id) {
        // Starts as zeros: a control with no font set leaves the structure untouched and counts as
        // weight 0, which is not bold.
        LOGFONTW lf = {};
        ::GetObjectW((HFONT)::SendDlgItemMessageW(h, id, WM_GETFONT, 0, 0), sizeof(lf), &lf);
        return lf.lfWeight;
    };
    // One argument switches both marking and ordinance mode, and every call opens a new window, so
    // a changed option takes effect from the next call.
    const auto open = [&](int ordinanceMode, std::function<void(HWND)> check) {
        CIndividualListDlg call;
        call.m_nStartRIN = f.p;
        call.m_bMarkingMode = ordinanceMode;
        call.m_bOrdinanceMode = ordinanceMode;
        call.m_nShowPanel = 0;
        RunCall(call, check);
    };
    // Puts back the value from before the test at the end of the scope, which also undoes the
    // direct assignment of 0 further down.
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    open(0, [&](HWND h) {
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_STATE), L"1900");
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_DETAIL), L"LOGAN");
        // The rows use consecutive control numbers: baptism is at offset 0 and the endowment at
        // offset 1, for the state as for the detail.
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_STATE + 1), L"") << "no endowment";
        EXPECT_STREQ(Text(h, IDC_INDLIST_CVN), L"AFN-7731") << "the archive record number beside them";
    });
    open(1, [&](HWND h) {
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_STATE), L"1900") << "done: its date and temple";
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_DETAIL), L"LOGAN");
        EXPECT_LT(weight(h, IDC_INDLIST_ORD_STATE), FW_BOLD);
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_STATE + 1), L"Not ready");
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_DETAIL + 1), L"Presumed living");
        EXPECT_EQ(weight(h, IDC_INDLIST_ORD_STATE + 1), FW_BOLD);
        Screenshot(h, L"person-picker-ordinances.png");
    });
    GetOptions().m_nShowORV = 0;
    open(0, [&](HWND h) {
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDC_INDLIST_ORD_CAPTION)));
        // The text is empty too, so the row is left unfilled and not merely hidden: the same
        // person showed 1900 here before.
        EXPECT_STREQ(Text(h, IDC_INDLIST_ORD_STATE), L"");
    });
}

TEST(FindText, FindReplaceAndReplaceAll)
{
    LanguageLibraryScope english;
    InstallSearchPickers();
    uitest::ControlsHost host;
    CRichEditField field;
    ASSERT_TRUE(field.Create(WS_VISIBLE | WS_BORDER | ES_MULTILINE, CRect(10, 10, 400, 80), &host, 100));
    field.SetText(L"Alpha beta ALPHA gamma alpha");
    field.SetSel(6, 10);   // "beta"
    // The constructor takes the find text from the field's selection, so the selection has to be
    // set before this line.
    CFindTextDlg call(&field, &host);
    EXPECT_STREQ(call.m_strFind, L"beta") << "the selected word is the find text";
    // Queued now and run inside DoModal at the end of the test. The captured locals stay alive
    // because that call returns only after the dialog has closed.
    uitest::RunSoon([&] {
        HWND h = NewestDialog();
        ASSERT_NE(h, nullptr);
        auto* w = static_cast<CFindTextWnd*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(Text(h, IDC_FIND_TEXT), L"beta");
        EXPECT_TRUE(Enabled(h, IDOK));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDC_FIND_REPLACE))) << "the Find tab";

        uitest::MessageBoxCapture boxes;
        // Not found: message 7293, the selection stays.
        w->m_find.SetText(L"zzz");
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, L"Cannot find \"zzz\".");
        long a = 0, b = 0;
        field.GetSel(a, b);
        EXPECT_EQ(a, 6);
        EXPECT_EQ(b, 10);

        // Case ignored: "alpha" finds "ALPHA" after the selection.
        w->m_find.SetText(L"alpha");
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
        field.GetSel(a, b);
        // The search starts behind the selection 6 to 10, so it passes over the "Alpha" at 0 and
        // stops at 11 to 16.
        EXPECT_EQ(a, 11);
        EXPECT_EQ(b, 16);

        // Replace after the find text changed: the old match stays.
        w->SelectTab(1);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, IDC_FIND_REPLACE)));
        w->m_find.SetText(L"gamma");
        w->m_replace.SetText(L"Γάμμα");
        // "ALPHA" at 11 to 16 is still selected but does not match "gamma". This one click must
        // therefore move on to the match at 17 to 22 and replace that.
        Click(h, IDC_FIND_REPLACE);
        CString text;
        field.GetText(text);
        EXPECT_STREQ(text, L"Alpha beta ALPHA Γάμμα alpha") << "only a match of the present text is replaced";

        // Replace All with a replacement holding the find text ends.
        field.SetSel(0, 0);
        w->m_find.SetText(L"a");
        w->m_replace.SetText(L"aa");
        // The letter occurs twice in each of the three alphas and once in "beta", which makes 7;
        // the Greek letters do not match. Each search must go on behind the inserted "aa", or it
        // would find its own output for ever. The replacement goes in as typed, so a capital A
        // becomes "aa" as well.
        EXPECT_EQ(w->OnReplaceAll(), 7);
        field.GetText(text);
        EXPECT_STREQ(text, L"aalphaa betaa aaLPHaa Γάμμα aalphaa");
        EXPECT_EQ(boxes.Boxes().back().text, L"7 replacements were made.");
        w->m_find.SetText(L"omega");
        EXPECT_EQ(w->OnReplaceAll(), 0);
        EXPECT_EQ(boxes.Boxes().back().text, L"0 replacements were made.");
        w->m_find.SetText(L"beta");
        // The check boxes stand on the tab's body: the end of a box, past
        // its label, has the colour of the body beside it.
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Gives pending paint messages time to be handled before pixels are read from the window.
        uitest::Pump(100);
        for (int id : {IDC_FIND_MATCH_CASE, IDC_FIND_WHOLE_WORD}) {
            RECT box{};
            ::GetWindowRect(::GetDlgItem(h, id), &box);
            ::MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&box), 2);
            HDC dc = ::GetDC(h);
            // The rectangle is now in client coordinates of the dialog, as its device context
            // needs. With a right edge at 200, the pixels compared are at 198, still in the box,
            // and at 206, on the tab's body.
            const COLORREF inside = ::GetPixel(dc, box.right - 2, (box.top + box.bottom) / 2);
            const COLORREF beside = ::GetPixel(dc, box.right + 6, (box.top + box.bottom) / 2);
            ::ReleaseDC(h, dc);
            EXPECT_EQ(inside, beside) << "check box " << id << " on a rectangle of its own";
        }
        Screenshot(h, L"find-text.png");
        ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    // The queued callback runs in here and ends the dialog with Cancel; without it this call would
    // wait for a user.
    EXPECT_EQ(call.DoModal(), IDCANCEL);
    EXPECT_EQ(::GetFocus(), field.m_hWnd) << "the focus goes back to the field";
}

} // namespace
