// tests/edit/AttributeListTest.cpp
// The attribute list of a loaded individual on real windows: rows and
// row height, text, combo and button fields opened over their cells, the
// navigation keys, completion and the text limit, choose-by-key, Delete in
// an open drop-down, a refused value keeping its field, and typing into
// the fields, storing, reopening and reading the values back. Keeps the
// screenshot attribute-list.png.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"
#include "tests/ui/ControlsHost.h"

#include "afx/WinThread.h"
#include "edit/AttributeFields.h"
#include "edit/AttributeListCtrl.h"
#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/PersonObject.h"
#include "edit/Template.h"

namespace {

// A key pressed on a window: the program's message filter first, then the
// window; waiting messages are let through afterwards.
void Key(HWND hwnd, WPARAM vk)
{
    // The lParam 1 is a repeat count of one. When the filter takes the message the window never
    // sees it, as in a real message loop.
    MSG m = {hwnd, WM_KEYDOWN, vk, 1};
    if (!AfxPreTranslateMessage(&m))
        SendMessageW(hwnd, WM_KEYDOWN, vk, 1);
    // 0xC0000001 adds to the repeat count the two top bits that a key release carries: the key was
    // down before, and it is now going up.
    MSG up = {hwnd, WM_KEYUP, vk, (LPARAM)0xC0000001};
    if (!AfxPreTranslateMessage(&up))
        SendMessageW(hwnd, WM_KEYUP, vk, (LPARAM)0xC0000001);
    uitest::Pump(20);
}

// Sends one WM_CHAR for each UTF-16 unit and no WM_KEYDOWN, so only the character handling of a
// field is exercised. Posted messages wait until the whole text is in.
void Type(HWND hwnd, const wchar_t* text)
{
    for (const wchar_t* p = text; *p; ++p) {
        MSG m = {hwnd, WM_CHAR, (WPARAM)*p, 1};
        if (!AfxPreTranslateMessage(&m))
            SendMessageW(hwnd, WM_CHAR, (WPARAM)*p, 1);
    }
    uitest::Pump(20);
}

// The person of the screenshot: 山田 太郎, born in Tokyo, died in
// Saint-Étienne, with a custom event and the ordinance group.
struct ListFixture {
    // Members are built in this order and destroyed in reverse. The list therefore goes before its
    // host window, the host before the attribute tree it shows, and the scope last of all.
    edittest::EditScope scope{true};
    EditFamily family;
    LONG taro = 0, graduation = 0;
    CIndividual person;
    CUIIndividual ui;
    uitest::ControlsHost host;
    CAttributeListCtrl list;
    CFont font;

    ListFixture()
    {
        taro = family.Person(L"太郎 /山田/", 'M', L"昭和10年3月5日", L"1 FEB 2001", L"東京都新宿区");
        graduation = family.EventType(L"Graduation", 1, 1, 1, 0);
        family.UserEvent(taro, graduation, L"MAR 1957", L"Κέρκυρα");
        {
            // The death place and the second name are added through a separate object and stored.
            // The fixture's person is loaded only afterwards, so it starts from a finished record
            // with no edits of its own.
            CIndividual p;
            EXPECT_EQ(p.Load(taro), 1);
            p.GetDeath().GetPlace().SetText(L"Saint-Étienne, Loire, France");
            p.AddName(new CName(L"Тарō", 7));
            EXPECT_EQ(p.Update(0), 1);
        }
        EXPECT_EQ(person.Load(taro), 1);
        CDefaultIndividualTemplate standard;
        // The tree has to be in place before LoadIndividual, which puts the person's values into
        // its lines.
        ui.TakeTemplateTree(&standard);
        ui.LoadIndividual(&person, 0, 1, 0, 0);
        // These entries serve single tests. Both places begin with "Sa", so "Sai" is the shortest
        // start that means only the first one. Sapporo is there to be deleted, and 1901 would
        // complete a typed "19" if dates were completed.
        GetPlacesDitto().Add(L"Saint-Étienne, Loire, France");
        GetPlacesDitto().Add(L"Sapporo");
        GetDatesDitto().Add(L"1901");

        host.SetWindowPos(nullptr, 20, 20, 620, 940, SWP_NOZORDER);
        // A negative height asks for the height of the characters, without the internal leading
        // that a positive one includes.
        font.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        list.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL |
                        LVS_SHOWSELALWAYS,
                    CRect(8, 8, 604, 928), &host, 1544);
        list.SendMessage(WM_SETFONT, (WPARAM)font.GetSafeHandle(), TRUE);
        // Column 0 shows the label, column 1 the value and column 2 the Sources button; the tests
        // address cells by these numbers. The widths add up to 580 in a list 596 wide.
        list.InsertColumn(0, L"", LVCFMT_LEFT, 230);
        list.InsertColumn(1, L"", LVCFMT_LEFT, 270);
        list.InsertColumn(2, L"", LVCFMT_LEFT, 80);
        list.Setup();
        list.Fill(&ui, nullptr);
        SetForegroundWindow(host.m_hWnd);
        uitest::Pump(50);
    }
    int Row(CAttribute* a) { return list.RowOfAttribute(a); }
    CAttribute* Date(int key) { return ui.FindDateAttribute(0, key); }
    CAttribute* Place(int key) { return ui.FindPlaceAttribute(0, key); }
    CAttributeField* Open(int column, CAttribute* a)
    {
        // A refused opening is only recorded, and the field comes back all the same, so a caller
        // that uses its window relies on the opening having worked.
        EXPECT_TRUE(list.OpenField(column, Row(a), TRUE));
        return a->GetControl(column);
    }
    HWND FocusOf(CAttributeField* f)
    {
        // A combo box may keep its text in an inner field, and the keys must then go to that
        // window instead of the box. Rich edits, buttons and combo boxes without such a field take
        // the keys themselves. The field must be open, as its window is used unchecked.
        CFieldComboBox* combo = dynamic_cast<CFieldComboBox*>(f->GetWindow());
        return combo && combo->HasField() ? combo->m_field.m_hWnd : f->GetWindow()->m_hWnd;
    }
    // The cell (column, attribute) the list has open, as "column:label".
    std::wstring Current()
    {
        // Gives "none" when the list still has a current cell but no open field there. The label
        // keeps its & and has no colon, hence "1:&Sex" in the comparisons.
        CAttribute* a = list.AttributeOfRow(list.GetCurrentRow());
        CAttributeField* f = list.FieldOf(list.GetCurrentColumn(), list.GetCurrentRow());
        if (!a || !f || !f->IsOpen())
            return L"none";
        return std::to_wstring(list.GetCurrentColumn()) + L":" + std::wstring(a->GetLabel());
    }
};

} // namespace

TEST(AttributeList, ShowsTheLoadedIndividual)
{
    ListFixture f;
    ASSERT_GT(f.list.GetItemCount(), 15);
    EXPECT_EQ(f.list.RowOfGroup(kKeyPersonalGroup), 0);
    EXPECT_GE(f.list.RowOfGroup(kKeyOrdinanceGroup), 0);
    EXPECT_GE(f.list.RowOfGroup(kKeyUserEventGroup), 0);
    EXPECT_EQ(f.list.RowOfNameType(1), 1);
    CAttribute* birthPlace = f.Place(kKeyBirth);
    EXPECT_EQ(f.list.FieldOf(1, f.Row(birthPlace))->GetText(), CString(L"東京都新宿区"));
    EXPECT_EQ(f.list.FieldOf(1, f.Row(f.Place(kKeyDeath)))->GetText(), CString(L"Saint-Étienne, Loire, France"));
    EXPECT_EQ(f.list.FieldOf(0, f.Row(f.Date(kKeyBirth)))->GetText(), CString(L"Birth:"));
    EXPECT_EQ(f.list.FieldOf(2, f.Row(f.Date(kKeyBirth)))->GetText(), CString(L"Sources")) << "events cite";
    EXPECT_EQ(f.list.FieldOf(2, f.list.RowOfNameType(7))->GetText(), CString()) << "no button on a plain name";
    // The key of a custom event is its type number plus kKeyUserEventBase, here for the type made
    // by the fixture.
    CAttribute* ueDate = f.ui.FindUserEventDateAttribute(0, f.graduation + kKeyUserEventBase);
    ASSERT_GE(f.Row(ueDate), 0);
    EXPECT_EQ(f.list.FieldOf(1, f.Row(ueDate))->GetText(), CString(L"Mar 1957"));

    // Rows are the font's text height + 6, also for a font of positive height.
    LOGFONTW lf = {};
    // A positive height means the whole cell and a negative one the characters, so the row height
    // cannot be taken from lfHeight. The expected value is measured from the real font instead.
    lf.lfHeight = 16;
    wcscpy(lf.lfFaceName, L"Tahoma");
    CFont positive;
    positive.CreateFontIndirect(&lf);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, positive.GetSafeHandle());
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    // The old font has to go back into the screen context before it is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(CAttributeListCtrl::RowHeightFor((HFONT)positive.GetSafeHandle()), tm.tmHeight + 6);
    EXPECT_GT(CAttributeListCtrl::RowHeightFor((HFONT)positive.GetSafeHandle()), 16);
    RECT item;
    f.list.GetItemRect(0, &item, LVIR_BOUNDS);
    EXPECT_EQ(item.bottom - item.top, CAttributeListCtrl::RowHeightFor((HFONT)f.font.GetSafeHandle()));

    // Column widths cannot be dragged.
    NMHEADERW track = {};
    // The header is a child of the list, so its notifications arrive at the list itself. TRUE as
    // the answer to HDN_BEGINTRACKW stops the drag before it starts.
    track.hdr.hwndFrom = f.list.GetHeaderCtrl()->m_hWnd;
    track.hdr.code = HDN_BEGINTRACKW;
    EXPECT_EQ(f.list.SendMessage(WM_NOTIFY, 0, (LPARAM)&track), TRUE);

    RedrawWindow(f.host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    uitest::Pump(200);
    EXPECT_GT(uitest::CountInkPixels(f.list.m_hWnd, RGB(255, 255, 255)), 2000);
    EXPECT_TRUE(windowshot::Screenshot(f.host.m_hWnd, L"attribute-list.png"));
}

TEST(AttributeList, FieldsOpenOverTheirCells)
{
    ListFixture f;
    CAttribute* name = f.ui.FindNameAttribute(1);
    CAttributeField* text = f.Open(1, name);
    ASSERT_TRUE(text->IsOpen());
    ASSERT_NE(dynamic_cast<CFieldRichEdit*>(text->GetWindow()), nullptr);
    RECT cell = f.list.CellRect(1, f.Row(name), FALSE), window;
    GetWindowRect(text->GetWindow()->m_hWnd, &window);
    // GetWindowRect gives screen coordinates and CellRect those of the list. The count 2 converts
    // both corners of the rectangle in one call.
    MapWindowPoints(nullptr, f.list.m_hWnd, (POINT*)&window, 2);
    EXPECT_EQ(window.left, cell.left);
    EXPECT_EQ(window.top, cell.top) << "the text box covers its own line";
    EXPECT_EQ(window.bottom, cell.bottom) << "and leaves the next line clear";
    CString shown;
    static_cast<CFieldRichEdit*>(text->GetWindow())->GetText(shown);
    EXPECT_EQ(shown, CString(L"太郎 /山田/"));
    EXPECT_EQ(GetFocus(), text->GetWindow()->m_hWnd);

    CAttributeField* combo = f.Open(1, f.Date(kKeyBirth));
    EXPECT_FALSE(text->IsOpen()) << "one field at a time";
    ASSERT_NE(dynamic_cast<CFieldComboBox*>(combo->GetWindow()), nullptr);
    CString date;
    static_cast<CFieldComboBox*>(combo->GetWindow())->GetWindowText(date);
    // Shōwa 10 is 1935, the year that TypedValuesAreStoredAndReadBack expects from the same date.
    EXPECT_EQ(std::wstring(date), L"昭和十年三月五日") << "shown in the calendar it was typed in";

    CAttributeField* button = f.Open(2, f.Date(kKeyBirth));
    ASSERT_NE(dynamic_cast<CFieldButton*>(button->GetWindow()), nullptr);
    EXPECT_FALSE(combo->IsOpen());
    // OpenField reports a refusal through its result, for a label, a missing button and a group
    // line alike.
    EXPECT_FALSE(f.list.OpenField(0, f.Row(name), TRUE)) << "labels never open";
    EXPECT_FALSE(f.list.OpenField(2, f.Row(name), TRUE)) << "no working button on the name";
    EXPECT_FALSE(f.list.OpenField(1, 0, TRUE)) << "groups are read-only";
}

TEST(AttributeList, KeysMoveBetweenCells)
{
    ListFixture f;
    CAttribute* name = f.ui.FindNameAttribute(1);
    CAttribute* sex = f.ui.FindGenderAttribute();
    CAttribute* birth = f.Date(kKeyBirth);
    CAttribute* birthPlace = f.Place(kKeyBirth);
    f.Open(1, name);
    // Tab from the name: the sex line's value (the name has no button).
    Key(f.FocusOf(name->GetControl(1)), VK_TAB);
    EXPECT_EQ(f.Current(), L"1:&Sex");
    // The same key would move through the choices if the list were dropped down.
    Key(f.FocusOf(sex->GetControl(1)), VK_DOWN);   // drop-down closed: moves down
    EXPECT_EQ(f.Current(), L"1:Birth");
    Key(f.FocusOf(birth->GetControl(1)), VK_TAB);
    EXPECT_EQ(f.Current(), L"2:Birth") << "Tab stops on a working button";
    Key(birth->GetControl(2)->GetWindow()->m_hWnd, VK_TAB);
    EXPECT_EQ(f.Current(), L"1:Place");
    {
        // The arguments are Ctrl and Shift. The block ends the hold, so the next key is pressed
        // without Shift.
        uitest::HeldKeys shift(false, true);
        Key(f.FocusOf(birthPlace->GetControl(1)), VK_TAB);
    }
    EXPECT_EQ(f.Current(), L"2:Birth");
    // Up stays in the button column and looks for a line above with a working button. The sex, the
    // names and the group line have none.
    Key(birth->GetControl(2)->GetWindow()->m_hWnd, VK_UP);
    EXPECT_EQ(f.Current(), L"none") << "no working button above: the focus leaves the list";
    // Enter with Enter-as-Tab passes over the buttons.
    edittest::EditScope::ReturnAsTab() = 1;
    f.Open(1, birth);
    Key(f.FocusOf(birth->GetControl(1)), VK_RETURN);
    EXPECT_EQ(f.Current(), L"1:Place");
    // Not chosen yet: Enter asks first. Unanswered, the key does nothing
    // (the cell stays open, the screen is not saved) and the next Enter
    // asks again; answered Yes, Enter moves on as Tab, and the answer is kept.
    using edittest::EditScope;
    // -1 stands for a setting not chosen yet, 0 for off and 1 for on. AskAnswer uses -1 in the
    // same way for a question left unanswered.
    EditScope::ReturnAsTab() = -1;
    EditScope::AskAnswer() = -1;
    f.Open(1, birth);
    Key(f.FocusOf(birth->GetControl(1)), VK_RETURN);
    EXPECT_EQ(f.Current(), L"1:Birth") << "an unanswered question leaves the cell open";
    EXPECT_EQ(EditScope::Asked(), 1);
    EditScope::AskAnswer() = 1;
    Key(f.FocusOf(birth->GetControl(1)), VK_RETURN);
    EXPECT_EQ(f.Current(), L"1:Place");
    EXPECT_EQ(EditScope::Asked(), 2);
    EXPECT_EQ(EditScope::ReturnAsTab(), 1) << "the answer is kept";
    f.Open(1, birth);
    // Besides proving that no question comes, this Enter opens the birth place, whose window the
    // Ctrl+Home below needs.
    Key(f.FocusOf(birth->GetControl(1)), VK_RETURN);
    EXPECT_EQ(EditScope::Asked(), 2) << "asked no more once chosen";
    EditScope::ReturnAsTab() = 0;
    {
        uitest::HeldKeys ctrl(true, false);
        Key(f.FocusOf(birthPlace->GetControl(1)), VK_HOME);
    }
    EXPECT_EQ(f.Current(), L"1:&Name") << "first line is a group: the first value below it";
    {
        uitest::HeldKeys ctrl(true, false);
        Key(f.FocusOf(name->GetControl(1)), VK_END);
    }
    // Which line is last depends on the template, so its label is looked up and not written out.
    CAttribute* last = f.list.AttributeOfRow(f.list.GetItemCount() - 1);
    EXPECT_EQ(f.Current(), L"1:" + std::wstring(last->GetLabel()));
    Key(f.FocusOf(last->GetControl(1)), VK_PRIOR);
    // How far Page Up goes depends on the rows that fit in the window. The test asks only for an
    // open cell above the last line.
    EXPECT_NE(f.Current(), L"none");
    EXPECT_LT(f.list.GetCurrentRow(), f.list.GetItemCount() - 1);
}

TEST(AttributeList, CompletionAndTextLimit)
{
    ListFixture f;
    CAttribute* deathPlace = f.Place(kKeyDeath);
    CAttributeField* field = f.Open(1, deathPlace);
    CFieldComboBox* combo = static_cast<CFieldComboBox*>(field->GetWindow());
    ASSERT_TRUE(combo->HasField());
    // The text and the remembered last accepted text are both cleared, so the completion starts
    // from nothing and not from the death place already shown.
    combo->m_field.SetText(L"");
    combo->m_lastAccepted.Empty();
    Type(combo->m_field.m_hWnd, L"Sai");
    CString text;
    combo->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Saint-Étienne, Loire, France")) << "completed from the places list";
    DWORD start = 0, end = 0;
    combo->GetEditSel(&start, &end);
    // Three characters were typed, so the selection starts at 3. The next letter replaces
    // everything after "Sai", and as no place begins with "Saip" nothing is completed again.
    EXPECT_EQ(start, 3u) << "the completed part is selected";
    Type(combo->m_field.m_hWnd, L"p");
    combo->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Saip")) << "typing on overwrites the completion";

    // A date is neither completed nor cut.
    CAttributeField* date = f.Open(1, f.Date(kKeyDeath));
    CFieldComboBox* dateBox = static_cast<CFieldComboBox*>(date->GetWindow());
    dateBox->m_field.SetText(L"");
    // The dates list holds 1901, so a completed date would show here.
    Type(dateBox->m_field.m_hWnd, L"19");
    dateBox->GetWindowText(text);
    EXPECT_EQ(text, CString(L"19"));

    // The temple line takes five characters at most.
    CAttribute* temple = f.ui.FindFirst([](CAttribute* a) { return a->IsTempleAttribute(); });
    CAttributeField* templeField = f.Open(1, temple);
    CFieldComboBox* templeBox = static_cast<CFieldComboBox*>(templeField->GetWindow());
    templeBox->m_field.SetText(L"");
    templeBox->m_lastAccepted.Empty();
    Type(templeBox->m_field.m_hWnd, L"QRZXYW");
    templeBox->GetWindowText(text);
    EXPECT_LE(text.GetLength(), 5);
    // With the limit checked above, this leaves exactly "QRZXY": the sixth letter was dropped and
    // the first five were kept.
    EXPECT_EQ(text.Left(5), CString(L"QRZXY"));
}

TEST(AttributeList, SexIsChosenByItsFirstLetter)
{
    ListFixture f;
    CAttribute* sex = f.ui.FindGenderAttribute();
    CAttributeField* field = f.Open(1, sex);
    CFieldComboBox* combo = static_cast<CFieldComboBox*>(field->GetWindow());
    ASSERT_TRUE(combo->HasField());
    // Selecting all makes the letter replace the word shown instead of being added to it.
    combo->m_field.SetSel(0, -1);
    Type(combo->m_field.m_hWnd, L"F");
    CString text;
    combo->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Female"));
    combo->m_field.SetSel(0, -1);
    Type(combo->m_field.m_hWnd, L"x");
    combo->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Female")) << "a letter no word begins with is refused";
    ASSERT_TRUE(f.list.CloseCurrent(1, 1));
    // The choice reaches the person when the field closes. The fixture made him 'M', so 'F' can
    // only come from here.
    EXPECT_EQ(f.person.GetSexLetter(), 'F');
    EXPECT_EQ(f.ui.m_bChanged, 1);
}

TEST(AttributeList, DeleteInAnOpenDropDownRemovesOnlyDittoEntries)
{
    ListFixture f;
    CAttribute* temple = f.ui.FindFirst([](CAttribute* a) { return a->IsTempleAttribute(); });
    CAttributeField* field = f.Open(1, temple);
    CFieldComboBox* combo = static_cast<CFieldComboBox*>(field->GetWindow());
    const int templeLines = combo->GetCount();
    // The list must be dropped down, because only then does Delete mean the marked entry and not
    // the text of the field.
    combo->SendMessage(CB_SHOWDROPDOWN, TRUE);
    combo->SetCurSel(2);
    uitest::Pump(30);
    Key(combo->m_field.m_hWnd, VK_DELETE);
    EXPECT_EQ(combo->GetCount(), templeLines);
    EXPECT_EQ(GetTempleChoices().GetCount(), templeLines) << "the temple list stays whole";
    combo->SendMessage(CB_SHOWDROPDOWN, FALSE);

    CAttributeField* place = f.Open(1, f.Place(kKeyBirth));
    CFieldComboBox* places = static_cast<CFieldComboBox*>(place->GetWindow());
    const int before = GetPlacesDitto().GetCount();
    places->SendMessage(CB_SHOWDROPDOWN, TRUE);
    const int sapporo = places->FindStringExact(-1, L"Sapporo");
    // Without the entry, SetCurSel would get -1 and clear the selection, and the Delete below
    // would prove nothing.
    ASSERT_GE(sapporo, 0);
    places->SetCurSel(sapporo);
    uitest::Pump(30);
    Key(places->m_field.m_hWnd, VK_DELETE);
    // The entry must leave both the shared places list and the box that is open on it.
    EXPECT_EQ(GetPlacesDitto().GetCount(), before - 1);
    EXPECT_EQ(GetPlacesDitto().Find(L"Sapporo"), nullptr);
    EXPECT_EQ(places->FindStringExact(-1, L"Sapporo"), CB_ERR);
    places->SendMessage(CB_SHOWDROPDOWN, FALSE);
}

TEST(AttributeList, RefusedValueKeepsItsFieldOpen)
{
    ListFixture f;
    // Catches the message boxes of the refusals, which would otherwise wait for a click and hang
    // the test.
    uitest::MessageBoxCapture boxes;
    CAttribute* ueDate = f.ui.FindUserEventDateAttribute(0, f.graduation + kKeyUserEventBase);
    CAttributeField* field = f.Open(1, ueDate);
    CFieldComboBox* combo = static_cast<CFieldComboBox*>(field->GetWindow());
    combo->SetWindowText(L"als der Kirschbaum blühte");
    EXPECT_EQ(f.list.CloseCurrent(1, 1), 0);
    EXPECT_TRUE(field->IsOpen());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // A click elsewhere changes nothing while the value is refused.
    RECT other = f.list.CellRect(1, f.list.RowOfNameType(1), FALSE);
    // The button-up is posted first because a list view can wait for it inside its own handling of
    // the button-down. It then already lies in the queue when SendMessage gets there.
    f.list.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(other.left + 5, other.top + 3));
    f.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(other.left + 5, other.top + 3));
    uitest::Pump(30);
    EXPECT_TRUE(field->IsOpen());
    EXPECT_EQ(f.list.AttributeOfRow(f.list.GetCurrentRow()), ueDate);
    // The click tries to close the field with its value once more, which brings the second box.
    EXPECT_EQ(boxes.Boxes().size(), 2u) << "refused again, not taken silently";
    EXPECT_EQ(ueDate->GetValueText(), CString(L"Mar 1957")) << "the event kept its date";
    combo->SetWindowText(L"APR 1957");
    EXPECT_EQ(f.list.CloseCurrent(1, 1), 1);
    EXPECT_FALSE(field->IsOpen());
    EXPECT_EQ(ueDate->GetValueText(), CString(L"Apr 1957"));
}

TEST(AttributeList, TypedValuesAreStoredAndReadBack)
{
    ListFixture f;
    uitest::MessageBoxCapture boxes;
    CAttribute* name = f.ui.FindNameAttribute(1);
    CFieldRichEdit* nameBox = static_cast<CFieldRichEdit*>(f.Open(1, name)->GetWindow());
    nameBox->SetSel(0, -1);
    Type(nameBox->m_hWnd, L"Tarō Yamada");
    Key(nameBox->m_hWnd, VK_TAB);   // closes with commit, moves on
    // The last word of a name typed without slashes is taken as the surname: "Tarō Yamada" becomes
    // "Tarō /Yamada/".
    EXPECT_EQ(name->GetValueText(), CString(L"Tarō /Yamada/")) << "surname marked";

    // From here on each opening closes the field before it and stores its value: the place commits
    // the title, the description commits the place, and CloseCurrent commits the description.
    CAttribute* title = f.ui.FindNameAttribute(4);
    CFieldRichEdit* titleBox = static_cast<CFieldRichEdit*>(f.Open(1, title)->GetWindow());
    Type(titleBox->m_hWnd, L"Dr.");
    CAttribute* birthPlace = f.Place(kKeyBirth);
    CFieldComboBox* placeBox = static_cast<CFieldComboBox*>(f.Open(1, birthPlace)->GetWindow());
    placeBox->SetWindowText(L"Ōsaka, 日本");
    CAttribute* description = f.ui.FindUserEventDescriptionAttribute(0, f.graduation + kKeyUserEventBase);
    CFieldRichEdit* descriptionBox = static_cast<CFieldRichEdit*>(f.Open(1, description)->GetWindow());
    Type(descriptionBox->m_hWnd, L"Медицина");
    ASSERT_TRUE(f.list.CloseCurrent(1, 1));
    EXPECT_EQ(f.ui.m_bChanged, 1);

    ASSERT_EQ(StorePersonRecord(f.ui, f.person), 1);
    // The rows go before the family is reopened, and a new CIndividual does the reading. What is
    // compared below therefore comes from the stored record and not from objects still in memory.
    f.list.DeleteAllItems();
    f.family.Reopen();
    CIndividual back;
    ASSERT_EQ(back.Load(f.taro), 1);
    EXPECT_EQ(back.GetNameText(1), CString(L"Tarō /Yamada/"));
    EXPECT_EQ(back.GetNameText(4), CString(L"Dr."));
    // The second name, the birth date and the event's place were never touched, so they show that
    // storing the edited fields leaves the others alone.
    EXPECT_EQ(back.GetNameText(7), CString(L"Тарō"));
    EXPECT_EQ(back.GetBirth().GetPlace().GetText(), CString(L"Ōsaka, 日本"));
    EXPECT_EQ(back.GetBirth().GetDate().GetYear(), 1935);
    CUserEvent* event = back.FirstUserEvent(1);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetDescription(), CString(L"Медицина"));
    EXPECT_EQ(event->GetPlace().GetText(), CString(L"Κέρκυρα"));
}

TEST(AttributeList, SourcesButtonOpensTheCitations)
{
    ListFixture f;
    // A static can be used in the hook without a capture. It outlives the test, so it is emptied
    // first in case the test runs again in the same process.
    static std::vector<CitationRequest> requests;
    requests.clear();
    EditHooks hooks;
    hooks.editCitations = [](const CitationRequest& r) {
        requests.push_back(r);
        return (LONG)77;
    };
    SetEditHooks(hooks);
    CAttribute* death = f.Date(kKeyDeath);
    CAttributeField* button = f.Open(2, death);
    HWND h = button->GetWindow()->m_hWnd;
    Key(h, VK_SPACE);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].recordNumber, f.taro);
    EXPECT_EQ(requests[0].partLetter, 'D');
    EXPECT_EQ(requests[0].personName, CString(L"太郎 /山田/"));
    // The number the hook returned is now the reference word of the death, and the open button
    // shows it at once with an asterisk.
    EXPECT_EQ(f.person.GetDeath().GetReferenceWord(), 77);
    wchar_t caption[40] = L"";
    GetWindowTextW(h, caption, 40);
    EXPECT_EQ(std::wstring(caption), L"*Sources");
    Key(h, 'X');
    EXPECT_EQ(requests.size(), 1u) << "other keys are swallowed";
}

TEST(ListColumns, ColumnsOfTheIndividualList)
{
    ListFixture f;
    CUIIndividual columns;
    CDefaultIndividualHeaderTemplate header;
    columns.TakeTemplateTree(&header);
    CListCtrl table;
    table.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 500, 200), &f.host, 9);
    // The counter is passed by reference and runs on through the whole tree, each field with a
    // column taking the next number. It has to be set back to 0 before every new walk.
    int counter = 0;
    columns.InsertColumns(&table, counter);
    EXPECT_EQ(counter, 5) << "identifier, name, sex, birth date and place; the root takes none";
    EXPECT_EQ(table.GetColumnCount(), 5);
    EXPECT_EQ(table.GetColumnWidth(0), 75);
    EXPECT_EQ(table.GetColumnWidth(1), 300);
    table.SetColumnWidth(1, 222);
    counter = 0;
    columns.ReadColumnWidths(&table, counter);
    // Column 1 belongs to the name, so the width set in the window ends up in that attribute.
    EXPECT_EQ(columns.FindNameAttribute(1)->m_nColumnWidth, 222);
    counter = 0;
    // Five columns have the numbers 0 to 4, so 9 finds no field.
    EXPECT_EQ(columns.FindByColumn(9, counter), nullptr);

    // The holder gets its own copy made with new, not the person that is a member of the fixture.
    CIndividualHolder row(new CIndividual(f.person));
    LVITEMW cell = {};
    cell.iSubItem = 1;
    int alignment = -1;
    row.GetCellText(&columns, &cell, &alignment, FALSE, TRUE);
    ASSERT_NE(cell.pszText, nullptr);
    // The part between the slashes comes first: "太郎 /山田/" is listed as "山田, 太郎".
    EXPECT_EQ(std::wstring(cell.pszText), L"山田, 太郎");
    EXPECT_EQ(cell.iImage, 1);
    cell.iSubItem = 0;
    row.GetCellText(&columns, &cell, &alignment, TRUE, FALSE);
    EXPECT_EQ(std::wstring(cell.pszText), std::to_wstring(f.taro));
    EXPECT_EQ(alignment, 2);
    // The two calls differ in their last two arguments: FALSE, TRUE gave image 1, and TRUE, FALSE
    // gives image 2.
    EXPECT_EQ(cell.iImage, 2);
    EXPECT_TRUE(row.m_pRow->FindGenderAttribute()->IsReadOnly()) << "the list's sex line is read-only";
}
