// tests/edit/TemplateEditorTest.cpp
// The template editor: the palette offers only what a template lacks, the
// drop rules of both sides, the "Attribute" drag data (also refused when
// truncated or foreign), drops through the trees' drop targets on the real
// dialog, and the read-only and name-and-sex rules; the templates page's
// name check.
#include "tests/edit/EditTestKit.h"
#include "tests/edit/EditFamily.h"

#include <algorithm>
#include <thread>

#include "afx/OleDataSource.h"
#include "edit/AttributeDragData.h"
#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "edit/TemplateDlg.h"
#include "edit/TemplatePalette.h"
#include "edit/TemplatesPage.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "tests/support/MessageBoxCapture.h"

namespace {

CAttribute* Child(CAttribute* node, int i) { return dynamic_cast<CAttribute*>(node->GetChildAt(i)); }
CAttribute* GroupOf(CAttribute& root, int key)
{
    for (int i = 0; i < root.GetChildCount(); ++i)
        if (Child(&root, i)->m_nTypeKey == key)
            return Child(&root, i);
    return nullptr;
}
std::vector<int> KeysOf(CAttribute* node)
{
    std::vector<int> keys;
    for (int i = 0; node && i < node->GetChildCount(); ++i)
        keys.push_back(Child(node, i)->m_nTypeKey);
    return keys;
}
// An editable individual template with the name, the sex and a birth.
CTemplate* SmallTemplate()
{
    auto* t = new CTemplate(L"Übersicht", L"itm");
    auto* personal = static_cast<CAttribute*>(t->AddChild(new CPersonalGroupAttribute));
    personal->AddChild(new CFullnameAttribute);
    personal->AddChild(new CGenderAttribute);
    auto* events = static_cast<CAttribute*>(t->AddChild(new CEventGroupAttribute));
    events->AddDateAttribute(kKeyBirth, 0);
    return t;
}

// OLE for the drag-and-drop tests of one test (the program starts it in
// its start-up).
struct OleScope {
    OleScope() { ok = SUCCEEDED(::OleInitialize(nullptr)); }
    ~OleScope()
    {
        if (ok)
            ::OleUninitialize();
    }
    bool ok = false;
};

} // namespace

TEST(TemplatePalette, OffersOnlyWhatTheTemplateLacks)
{
    const struct { bool showOrv; int palette; bool ordinances; const char* why; } cases[] = {
        {true, kPaletteIndividuals, true, "individuals with ordinance data shown"},
        {false, kPaletteIndividuals, false, "no individual ordinance group without ShowORV"},
        {false, kPaletteMarriages, true, "the marriage palette keeps sealing to spouse"},
    };
    for (const auto& c : cases) {
        edittest::EditScope scope(c.showOrv);
        std::unique_ptr<CTemplate> t(SmallTemplate());
        CTemplateSource palette(c.palette);
        BuildTemplatePalette(palette, *t, c.palette, 1, 0, c.showOrv, 0);
        CAttribute* ordinances = GroupOf(palette, kKeyOrdinanceGroup);
        EXPECT_EQ(ordinances != nullptr, c.ordinances) << c.why;
        if (ordinances)
            EXPECT_GT(ordinances->GetChildCount(), 0) << c.why;
        CAttribute* other = GroupOf(palette, kKeyOtherGroup);
        ASSERT_NE(other, nullptr) << "named groups asked for";
        ASSERT_EQ(other->GetChildCount(), 1);
        POSITION first = other->GetChildHeadPosition();
        auto* heading = dynamic_cast<CGroupNameAttribute*>(other->GetNextChildAt(first));
        ASSERT_NE(heading, nullptr);
        EXPECT_FALSE(heading->GetCaption().IsEmpty()) << "the offered heading has a caption to drag";
        if (c.palette == kPaletteIndividuals) {
            const std::vector<int> events = KeysOf(GroupOf(palette, kKeyEventGroup));
            EXPECT_EQ(events, (std::vector<int>{kKeyChristening, kKeyDeath, kKeyBurial}))
                << "the template has the birth already";
            EXPECT_EQ(palette.FindNameAttribute(1), nullptr) << "the template has the full name";
            EXPECT_EQ(palette.FindGenderAttribute(), nullptr);
        }
    }
}

TEST(TemplatePalette, DropsFollowTheRules)
{
    edittest::EditScope scope(true);
    std::unique_ptr<CTemplate> t(SmallTemplate());
    CTemplateSource palette(kPaletteIndividuals);
    BuildTemplatePalette(palette, *t, kPaletteIndividuals, 0, 0, 1, 0);
    CAttribute* events = GroupOf(*t, kKeyEventGroup);

    // A whole ordinance group dropped into the template inserts its fields
    // and the palette's group is left empty.
    CAttribute* ordinances = GroupOf(palette, kKeyOrdinanceGroup);
    const int fields = ordinances->GetChildCount();
    CAttribute* placed = DropInTemplate(*t, t.get(), static_cast<CAttribute*>(ordinances->Clone()));
    ASSERT_EQ(placed, t.get()) << "only the children went in: the parent is selected";
    RemoveDraggedNode(palette, ordinances, true);
    EXPECT_EQ(ordinances->GetChildCount(), 0);
    EXPECT_NE(GroupOf(palette, kKeyOrdinanceGroup), nullptr) << "the group itself stays";
    EXPECT_EQ(t->GetChildCount(), 2 + fields);
    EXPECT_EQ(GroupOf(*t, kKeyOrdinanceGroup), nullptr) << "no group shell in the template";

    // The birth field dropped back on the palette goes to the event group
    // before the christening, wherever it was dropped.
    CAttribute* birth = Child(events, 0);
    ASSERT_EQ(birth->m_nTypeKey, kKeyBirth);
    ASSERT_NE(DropOnPalette(palette, static_cast<CAttribute*>(birth->Clone())), nullptr);
    RemoveDraggedNode(*t, birth, false);
    EXPECT_EQ(KeysOf(GroupOf(palette, kKeyEventGroup)),
              (std::vector<int>{kKeyBirth, kKeyChristening, kKeyDeath, kKeyBurial}));
    EXPECT_EQ(events->GetChildCount(), 0);

    // A read-only template accepts nothing, and the dropped object is freed.
    CDefaultIndividualTemplate builtIn;
    EXPECT_FALSE(TemplateAccepts(builtIn, &builtIn, Child(GroupOf(palette, kKeyEventGroup), 0)));
    EXPECT_EQ(DropInTemplate(builtIn, &builtIn, static_cast<CAttribute*>(Child(GroupOf(palette, kKeyEventGroup), 0)->Clone())),
              nullptr);

    // OK needs the full name and the sex in an individual template only.
    CTemplate empty(L"Leer", L"itm");
    EXPECT_EQ(CheckTemplateComplete(empty, kPaletteIndividuals), (UINT)IDS_TEMPLATE_NEEDS_NAME_SEX);
    EXPECT_EQ(CheckTemplateComplete(empty, kPaletteMarriages), 0u);
    EXPECT_EQ(CheckTemplateComplete(*t, kPaletteIndividuals), 0u);
}

TEST(AttributeDragData, RoundTripAndRefusedData)
{
    edittest::EditScope scope(true);
    std::unique_ptr<CTemplate> t(SmallTemplate());
    CAttribute* events = GroupOf(*t, kKeyEventGroup);
    const std::vector<BYTE> bytes = WriteAttributeBytes(*events);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CAttribute> back(ReadAttributeBytes(bytes.data(), bytes.size()));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetRuntimeClass()->m_lpszClassName, "CEventGroupAttribute");
    EXPECT_EQ(KeysOf(back.get()), KeysOf(events));

    const std::vector<BYTE> foreign = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'D', 'a', 't', 'e', 1, 2, 3};
    const struct { std::vector<BYTE> data; const char* why; } refused[] = {
        {std::vector<BYTE>(bytes.begin(), bytes.begin() + bytes.size() / 2), "truncated"},
        {std::vector<BYTE>(bytes.begin(), bytes.begin() + 3), "cut inside the class record"},
        {foreign, "another class of the archive"},
        {std::vector<BYTE>(64, 0xCC), "not an archive"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(ReadAttributeBytes(r.data.data(), r.data.size()), nullptr) << r.why;

    COleDataSource other;
    const char text[] = "Ελένη";
    other.CacheBytes(CF_TEXT, text, sizeof text);
    EXPECT_EQ(ReadAttributeData(&other), nullptr) << "data without the format";
}

TEST(TemplateEditor, DropsThroughTheDropTargetsOnTheRealDialog)
{
    edittest::EditScope scope(true);
    OleScope ole;
    EditFamily family;   // its custom event types appear in the palette
    family.EventType(L"Βάπτιση στη θάλασσα", 1, 1, 1, 0);
    family.EventType(L"成人式", 1, 0, 1, 0);
    std::unique_ptr<CTemplate> t(SmallTemplate());
    CTemplateDlg dlg(t.get(), kPaletteIndividuals, 1, 0, 0, nullptr);
    bool added = false, removed = false;
    std::vector<int> paletteEvents, templateEvents;
    UINT okMessage = 0;
    testsupport::MessageBoxCapture boxes(IDOK);
    uitest::RunSoon([&] {
        // The death field of the palette dragged onto the template's event group.
        CAttribute* group = GroupOf(dlg.m_palette, kKeyEventGroup);
        CAttribute* death = Child(group, 1);
        ASSERT_EQ(death->m_nTypeKey, kKeyDeath);
        const std::vector<BYTE> bytes = WriteAttributeBytes(*death);
        COleDataSource data;
        data.CacheBytes(GetAttributeClipFormat(), bytes.data(), bytes.size());
        RECT r;
        HTREEITEM target = dlg.m_fieldTree.FindItem(GroupOf(*t, kKeyEventGroup));
        dlg.m_fieldTree.GetItemRect(target, &r, TRUE);
        POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(dlg.m_fieldTree.m_hWnd, &pt);
        IDropTarget* drop = &dlg.m_fieldTree.m_link;
        DWORD effect = DROPEFFECT_MOVE;
        drop->DragEnter(&data, MK_LBUTTON, {pt.x, pt.y}, &effect);
        EXPECT_EQ(effect, (DWORD)DROPEFFECT_MOVE);
        effect = DROPEFFECT_MOVE;
        drop->Drop(&data, 0, {pt.x, pt.y}, &effect);
        added = effect == DROPEFFECT_MOVE;
        templateEvents = KeysOf(GroupOf(*t, kKeyEventGroup));
        // A foreign drag shows no effect anywhere.
        COleDataSource foreign;
        foreign.CacheBytes(CF_TEXT, "x", 2);
        effect = DROPEFFECT_MOVE;
        drop->DragEnter(&foreign, MK_LBUTTON, {pt.x, pt.y}, &effect);
        EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
        drop->DragLeave();
        // The birth field removed with the button goes back to the palette,
        // before the christening.
        dlg.m_fieldTree.SelectItem(dlg.m_fieldTree.FindItem(Child(GroupOf(*t, kKeyEventGroup), 1)));
        dlg.OnRemove();
        removed = GroupOf(*t, kKeyEventGroup)->GetChildCount() == 1;
        paletteEvents = KeysOf(GroupOf(dlg.m_palette, kKeyEventGroup));
        dlg.m_paletteTree.Rebuild();   // every palette group open for the picture
        // The picture shows the custom events (Greek and Japanese) at the top.
        dlg.m_paletteTree.SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                                      (LPARAM)dlg.m_paletteTree.FindItem(GroupOf(dlg.m_palette, kKeyUserEventGroup)));
        uitest::Pump(200);
        EXPECT_TRUE(windowshot::Screenshot(dlg.m_hWnd, L"template-editor.png"));
        // Without the sex field OK is refused.
        CAttribute* sex = t->FindGenderAttribute();
        dlg.m_fieldTree.SelectItem(dlg.m_fieldTree.FindItem(sex));
        dlg.OnRemove();
        dlg.SendMessage(WM_COMMAND, IDOK);
        okMessage = boxes.Boxes().empty() ? 0 : 1;
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(added);
    EXPECT_EQ(templateEvents, (std::vector<int>{kKeyDeath, kKeyBirth})) << "dropped on the group: its first field";
    EXPECT_TRUE(removed);
    // The palette's death field stays: a drop through the interface alone
    // does not finish a drag at a source.
    EXPECT_EQ(paletteEvents, (std::vector<int>{kKeyBirth, kKeyChristening, kKeyDeath, kKeyBurial}));
    EXPECT_EQ(okMessage, 1u) << "8944 without the sex field";
}

TEST(TemplateEditor, ReadOnlyTemplateIsOnlyShown)
{
    edittest::EditScope scope(true);
    CDefaultIndividualTemplate builtIn;
    CTemplateDlg dlg(&builtIn, kPaletteIndividuals, 1, 0, 0, nullptr);
    bool registered = true, addEnabled = true, removeEnabled = true, labelEdit = true;
    int items = 0;
    uitest::RunSoon([&] {
        labelEdit = dlg.m_fieldTree.SendMessage(TVM_EDITLABELW, 0,
                                                (LPARAM)dlg.m_fieldTree.FindItem(builtIn.FindGenderAttribute())) != 0;
        registered = dlg.m_fieldTree.m_link.GetWindow() != nullptr || dlg.m_paletteTree.m_link.GetWindow() != nullptr;
        dlg.m_fieldTree.SelectItem(dlg.m_fieldTree.FindItem(builtIn.FindGenderAttribute()));
        dlg.UpdateButtons();
        addEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_TEMPLATES_NEW)) != FALSE;
        removeEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_TEMPLATES_DELETE)) != FALSE;
        items = dlg.m_fieldTree.GetCount();
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(registered);
    EXPECT_FALSE(addEnabled);
    EXPECT_FALSE(removeEnabled);
    EXPECT_FALSE(labelEdit) << "no default text changes either";
    EXPECT_GT(items, 5) << "both trees are shown";
}

TEST(TemplatesPage, NamesAreCheckedWithoutCreatingFiles)
{
    edittest::EditScope scope(false);
    CTemplate existing(L"Familie", L"itm");
    ASSERT_TRUE(existing.SaveFile(L"Familie", L"itm"));
    const struct { const wchar_t* name; UINT expected; const char* why; } cases[] = {
        {L"Neue Vorlage", 0, "a free plain name"},
        {L"Familie", IDS_TEMPLATE_EXISTS, "a file of that name exists"},
        {L"..\\x", IDS_TEMPLATE_BAD_NAME, "outside the template folder"},
        {L"a:b", IDS_TEMPLATE_BAD_NAME, "not a file name"},
        {L"CON", IDS_TEMPLATE_BAD_NAME, "a device name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNewTemplateName(c.name, L"itm"), c.expected) << c.why;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(GetFileAttributesW((std::wstring(temp) + L"Neue Vorlage").c_str()), INVALID_FILE_ATTRIBUTES)
        << "nothing made in the temp folder";
}

namespace {

// The screen point at the middle of a tree item's text.
POINT ItemPoint(CTemplateTreeCtrl& tree, CAttribute* node)
{
    RECT r = {};
    tree.EnsureVisible(tree.FindItem(node));   // not under a scroll bar
    tree.GetItemRect(tree.FindItem(node), &r, TRUE);
    POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(tree.m_hWnd, &pt);
    return pt;
}

// One mouse event at a screen point.
void SendMouse(int x, int y, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

} // namespace

// A real drag with the mouse: from the palette's christening field onto the
// template's event group; the input comes from another thread in small
// steps while the dialog's loops run.
TEST(TemplateEditor, RealDragBetweenTheTrees)
{
    edittest::EditScope scope(true);
    OleScope ole;
    ASSERT_TRUE(ole.ok);
    std::unique_ptr<CTemplate> t(SmallTemplate());
    CTemplateDlg dlg(t.get(), kPaletteIndividuals, 1, 0, 0, nullptr);
    std::thread mouse;
    uitest::RunSoon([&] {
        CAttribute* christening = Child(GroupOf(dlg.m_palette, kKeyEventGroup), 0);
        ASSERT_EQ(christening->m_nTypeKey, kKeyChristening);
        const POINT from = ItemPoint(dlg.m_paletteTree, christening);
        const POINT to = ItemPoint(dlg.m_fieldTree, GroupOf(*t, kKeyEventGroup));
        HWND window = dlg.m_hWnd;
        mouse = std::thread([from, to, window] {
            SendMouse(from.x, from.y, 0);
            Sleep(100);
            SendMouse(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
            for (int i = 1; i <= 20; ++i) {
                Sleep(30);
                SendMouse(from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20, 0);
            }
            Sleep(100);
            SendMouse(to.x, to.y, MOUSEEVENTF_LEFTUP);
            Sleep(300);
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
    });
    dlg.DoModal();
    if (mouse.joinable())
        mouse.join();
    const std::vector<int> events = KeysOf(GroupOf(*t, kKeyEventGroup));
    std::wstring keys;
    for (int k : events)
        keys += std::to_wstring(k) + L" ";
    EXPECT_NE(std::find(events.begin(), events.end(), (int)kKeyChristening), events.end())
        << "the template's events: " << std::string(keys.begin(), keys.end());
}

namespace {

// The text of a tree item.
std::wstring ItemText(CTreeCtrl& tree, HTREEITEM item)
{
    wchar_t buf[128] = {};
    TVITEMW tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buf;
    tv.cchTextMax = 128;
    tree.SendMessage(TVM_GETITEMW, 0, (LPARAM)&tv);
    return buf;
}

// Answers the next one-line input dialog with the text (OK).
void AnswerInput(const wchar_t* text)
{
    const std::wstring t = text;
    uitest::RunSoon([t] {
        for (HWND h : uitest::ThreadDialogs())
            if (::GetDlgItem(h, IDC_VALUE_FIELD)) {
                ::SetDlgItemTextW(h, IDC_VALUE_FIELD, t.c_str());
                ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            }
    });
}

} // namespace

// The template tree's label edit and command 5874 change a field's default
// text, never its label; the palette's custom-event group offers a new
// event type (greyed: its dialog is not built yet); both trees show the
// images of bitmap 167.
TEST(TemplateEditor, DefaultTextsMenusAndImages)
{
    edittest::EditScope scope(true);
    std::unique_ptr<CTemplate> t(SmallTemplate());
    CTemplateDlg dlg(t.get(), kPaletteIndividuals, 1, 0, 0, nullptr);
    CAttribute* name = t->FindNameAttribute(1);
    CAttribute* birth = Child(GroupOf(*t, kKeyEventGroup), 0);
    std::wstring nameLabelBefore, nameLabelAfter, editStartText, birthLabelBefore, birthLabelAfter;
    std::vector<std::pair<UINT, bool>> paletteMenu;
    int images = 0;
    uitest::RunSoon([&] {
        HIMAGELIST list = (HIMAGELIST)dlg.m_fieldTree.SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL);
        images = list ? ImageList_GetImageCount(list) : 0;
        // In-place edit of the name field: starts on the default text.
        name->m_defaultText = L"Ελένη";
        HTREEITEM item = dlg.m_fieldTree.FindItem(name);
        nameLabelBefore = ItemText(dlg.m_fieldTree, item);
        HWND edit = (HWND)dlg.m_fieldTree.SendMessage(TVM_EDITLABELW, 0, (LPARAM)item);
        wchar_t buf[64] = {};
        ::GetWindowTextW(edit, buf, 64);
        editStartText = buf;
        ::SetWindowTextW(edit, L"山田 花子");
        dlg.m_fieldTree.SendMessage(TVM_ENDEDITLABELNOW, FALSE);
        nameLabelAfter = ItemText(dlg.m_fieldTree, dlg.m_fieldTree.FindItem(name));
        // Command 5874 on the birth field.
        dlg.m_fieldTree.SelectItem(dlg.m_fieldTree.FindItem(birth));
        birthLabelBefore = ItemText(dlg.m_fieldTree, dlg.m_fieldTree.FindItem(birth));
        AnswerInput(L"ABT 1886");
        dlg.SendMessage(WM_COMMAND, IDS_MENU_EDIT_DEFAULT);
        birthLabelAfter = ItemText(dlg.m_fieldTree, dlg.m_fieldTree.FindItem(birth));
        // The custom-event group's own menu in the palette.
        CAttribute* custom = GroupOf(dlg.m_palette, kKeyUserEventGroup);
        ASSERT_NE(custom, nullptr);
        dlg.m_paletteTree.SelectItem(dlg.m_paletteTree.FindItem(custom));
        uitest::RunSoon([&] { paletteMenu = uitest::ReadOpenMenu(); });
        const POINT at = ItemPoint(dlg.m_paletteTree, custom);
        dlg.ShowNodeMenu(dlg.m_paletteTree, CPoint(at.x, at.y));
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(images, 3);
    EXPECT_EQ(editStartText, L"Ελένη");
    EXPECT_EQ(name->m_defaultText, L"山田 花子");
    EXPECT_EQ(nameLabelAfter, nameLabelBefore);
    EXPECT_EQ(birth->m_defaultText, L"ABT 1886");
    EXPECT_EQ(birthLabelAfter, birthLabelBefore);
    EXPECT_EQ(paletteMenu, (std::vector<std::pair<UINT, bool>>{{IDS_MENU_FIELD_HELP, false}, {IDS_MENU_NEW_EVENT_TYPE, false}}));
}
