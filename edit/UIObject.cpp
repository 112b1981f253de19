// edit/UIObject.cpp
// The field tree's node, the attribute base and its shared helpers
// (UIObject.h).
#include "edit/UIObject.h"

#include <htmlhelp.h>
#include <map>
#include <utility>

#include "afx/ListCtrl.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/PersonObject.h"
#include "db/model/UserEvent.h"
#include "edit/AttributeFields.h"
#include "edit/EditServices.h"
#include "edit/PersonObject.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

// Builds and walks trees of owned nodes in which each attribute is one field of a record, and the
// same tree serves as edit form, list columns and template. Bind ties attributes to the parts of a
// person, and AddNewPartsToRecord later hands new names and events to the record. The column
// methods number the tree in pre-order, and all of them must keep the same order for a column to
// find its attribute again. The Add and Ensure helpers put fields under one node while checking a
// root that may be another tree, so that a field already present there is not added twice.
// CIndividualHolder uses a private copy of the column tree to produce the cell texts of one
// individual's row.
IMPLEMENT_SERIAL(CUIObject, CKyvObject, 1)
IMPLEMENT_SERIAL(CUIObjectHolder, CUIObject, 1)
IMPLEMENT_SERIAL(CIndividualHolder, CUIObjectHolder, 1)
IMPLEMENT_SERIAL(CAttribute, CUIObject, VERSIONABLE_SCHEMA | 2)

CString RemoveMnemonicMarks(const wchar_t* text)
{
    // A single mark is dropped and a doubled one becomes one literal ampersand: "&Sons && Heirs"
    // gives "Sons & Heirs". A mark at the very end is followed by the terminator, so it is dropped
    // without reading further. Null gives an empty text.
    CString out;
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        if (*p == L'&') {
            if (p[1] == L'&') {
                out += L'&';
                ++p;
            }
            continue;
        }
        out += *p;
    }
    return out;
}

// ---- CUIObject ------------------------------------------------------------

CUIObject::CUIObject() {}
CUIObject::~CUIObject() {}   // the owning list deletes the children (1)

// Writes the child count and then each child as an object, so the whole subtree follows by
// recursion. Reading appends to the list directly and not through AddChild, so
// CAttribute::AddChild sets no event-name flag on loaded children.
void CUIObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_children.GetCount());
        for (POSITION pos = m_children.GetHeadPosition(); pos;)
            ar.WriteObject(m_children.GetNext(pos));
    } else {
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i) {
            CObject* child = ar.ReadObject(RUNTIME_CLASS(CUIObject));
            // A null object is skipped, so the list can end up shorter than the stored count.
            if (child)
                m_children.AddTail(child);
        }
    }
}

CUIObject* CUIObject::AddFirstChild(CUIObject* child)
{
    if (child)
        m_children.AddHead(child);
    return child;
}

CUIObject* CUIObject::AddChild(CUIObject* child)
{
    if (!child)
        return nullptr;
    m_children.AddTail(child);
    return child;
}

void CUIObject::GetListDisplayInfo(LVITEMW& item) {}
void CUIObject::GetTreeDisplayInfo(TVITEMW& item) {}

int CUIObject::ShowPopupMenu(CWnd* window, int x, int y, int mode)
{
    if (window)
        ShowEditHelp(window->m_hWnd, HH_TP_HELP_CONTEXTMENU, 0);
    return 1;
}

// Asks only whether the node may be dropped at all; CanContain is a separate question that this
// default does not put.
BOOL CUIObject::CanAcceptDrop(CUIObject* node) { return node && node->CanBeDropped(); }
BOOL CUIObject::CanBeDropped() { return TRUE; }
BOOL CUIObject::CanContain(CUIObject* node) { return TRUE; }

// These four share the list's own cursor. A second walk over the same node would move it under the
// first one, so nested or const walks use GetChildHeadPosition and GetNextChildAt, which keep
// their place in the caller's variable.
CUIObject* CUIObject::GetFirstChild() { return static_cast<CUIObject*>(m_children.First()); }
CUIObject* CUIObject::GetNextChild() { return static_cast<CUIObject*>(m_children.Next()); }
CUIObject* CUIObject::GetLastChild() { return static_cast<CUIObject*>(m_children.Last()); }
CUIObject* CUIObject::GetPrevChild() { return static_cast<CUIObject*>(m_children.Prev()); }

// Without destroy the children are only unlinked, and whoever asked for that must hold them and
// free them.
void CUIObject::ClearChildren(BOOL destroy)
{
    if (destroy)
        m_children.DeleteAll();
    else
        m_children.RemoveAll();
}

int CUIObject::RemoveChild(CUIObject* child, BOOL destroy) { return child ? m_children.Remove(child, destroy) : 0; }

void CUIObject::CopyChildrenFrom(const CUIObject& source)
{
    // The own children are deleted first, so source must not be this node; CopyFrom tests for that
    // before it calls.
    ClearChildren(TRUE);
    // The clones keep the flags their originals got from their parents'
    // AddChild; they are appended without it, because a copy constructor
    // reaches here before its own class's AddChild is in place.
    for (POSITION pos = source.GetChildHeadPosition(); pos;) {
        CUIObject* child = source.GetNextChildAt(pos);
        if (CUIObject* clone = child ? static_cast<CUIObject*>(child->Clone()) : nullptr)
            m_children.AddTail(clone);
    }
}

CUIObject* CUIObject::GetNextChildAt(POSITION& pos) const { return static_cast<CUIObject*>(m_children.GetNext(pos)); }

CUIObject* CUIObject::GetChildAt(int index) const
{
    int i = 0;
    for (POSITION pos = GetChildHeadPosition(); pos; ++i) {
        CUIObject* child = GetNextChildAt(pos);
        if (i == index)
            return child;
    }
    return nullptr;
}

int CUIObject::IndexOfChild(const CUIObject* child) const
{
    int i = 0;
    for (POSITION pos = GetChildHeadPosition(); pos; ++i)
        if (GetNextChildAt(pos) == child)
            return i;
    return -1;
}

// Index is the child to insert after. With three children, -1 puts the node first, 0 puts it
// second, and 7 runs off the end and appends it. Since IndexOfChild gives -1 for an unknown child,
// inserting after one puts the node in front.
CUIObject* CUIObject::InsertChildAfter(int index, CUIObject* child)
{
    if (!child)
        return nullptr;
    if (index < 0)
        return AddFirstChild(child);
    int i = 0;
    for (POSITION pos = m_children.GetHeadPosition(); pos; ++i) {
        // GetNext moves pos on to the following node, so the position of the current one is kept
        // for InsertAfter.
        POSITION here = pos;
        m_children.GetNext(pos);
        if (i == index) {
            m_children.InsertAfter(here, child);
            return child;
        }
    }
    return AddChild(child);
}

// ---- CUIObjectHolder --------------------------------------------------------

CUIObjectHolder::~CUIObjectHolder()
{
    // Only an owning holder deletes its object; otherwise the object must outlive the holder and
    // is freed elsewhere.
    if (m_bOwns)
        delete m_pObject;
}

// Stores the children and the ownership flag but not the object itself, so this method leaves
// m_pObject as it was when reading.
void CUIObjectHolder::Serialize(CArchive& ar)
{
    CUIObject::Serialize(ar);
    if (ar.IsStoring())
        ar << m_bOwns;
    else
        ar >> m_bOwns;
}

// ---- CAttribute -------------------------------------------------------------

CAttribute::CAttribute() {}

CAttribute::CAttribute(int instance, int typeKey) : m_nInstance(instance), m_nTypeKey(typeKey) {}

// The base is default-constructed, so the copy starts without children, and CopyFrom then clones
// those of the other node.
CAttribute::CAttribute(const CAttribute& other) : CUIObject() { CopyFrom(other); }

CAttribute::~CAttribute() { ClearControls(); }

// Both branches must list the same members in the same order, or everything read afterwards is
// shifted. The bound part, the changed flag and the controls are not stored, as they belong to a
// running edit.
void CAttribute::SerializeBase(CArchive& ar)
{
    CUIObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nInstance << m_nTypeKey << m_bReadOnly << m_defaultText << m_nColumnWidth << m_nSortState
           << m_nTextLimit << m_nAlignment << m_bSourcesButton;
    } else {
        ar >> m_nInstance >> m_nTypeKey >> m_bReadOnly >> m_defaultText >> m_nColumnWidth >> m_nSortState >>
            m_nTextLimit >> m_nAlignment >> m_bSourcesButton;
    }
}

void CAttribute::Serialize(CArchive& ar) { SerializeBase(ar); }

// Only nodes added this way get the event-name flag. AddFirstChild and a mid-list InsertChildAfter
// put the node straight into the list and leave its flag alone.
CUIObject* CAttribute::AddChild(CUIObject* child)
{
    CUIObject* added = CUIObject::AddChild(child);
    if (CAttribute* a = dynamic_cast<CAttribute*>(added))
        a->SetShowEventName(1);
    return added;
}

void CAttribute::GetListDisplayInfo(LVITEMW& item)
{
    // One static buffer serves all attributes, so the returned text lasts only until the next call
    // and the caller must use or copy it at once. The same holds for the tree version below.
    static CString text;
    text = RemoveMnemonicMarks(GetLabel());
    item.pszText = const_cast<LPWSTR>(text.GetString());
    item.iImage = (item.state & LVIS_SELECTED) ? 1 : 2;
}

void CAttribute::GetTreeDisplayInfo(TVITEMW& item)
{
    static CString text;
    text = RemoveMnemonicMarks(GetLabel());
    item.pszText = const_cast<LPWSTR>(text.GetString());
    item.iImage = 1;
    item.iSelectedImage = 2;
}

int CAttribute::ShowPopupMenu(CWnd* window, int x, int y, int mode)
{
    CMenu menu;
    if (!window || !menu.CreatePopupMenu())
        return 0;
    menu.AppendMenu(MF_STRING, IDS_MENU_FIELD_HELP, CString(LoadStringText(IDS_MENU_FIELD_HELP).c_str()));
    menu.AppendMenu(MF_STRING, IDS_MENU_EDIT_DEFAULT, CString(LoadStringText(IDS_MENU_EDIT_DEFAULT).c_str()));
    // TPM_RETURNCMD is not given, so the chosen command is sent to the window as WM_COMMAND, and
    // the window has to handle both menu ids.
    return menu.TrackPopupMenu(TPM_LEFTBUTTON, x, y, window);
}

CString CAttribute::GetCaption() const
{
    const UINT id = GetCaptionId();
    return id ? CString(LoadStringText(id).c_str()) : CString();
}

BOOL CAttribute::DiffersFrom(const wchar_t* text) const { return GetValueText().Compare(text ? text : L"") != 0; }

// Looks up the part for this attribute's key, then does the same for the subtree; the result is
// the number of attributes newly bound. An attribute that already has a part keeps it and is not
// counted, so a second call with another person does not rebind anything. A null person binds
// nothing.
int CAttribute::Bind(CUIPersonObject* person, int argument)
{
    int count = 0;
    if (person) {
        CDataBaseObject* part = person->FindPart(GetKey());
        if (!m_pPart && part) {
            m_pPart = part;
            // The default text is used only at the moment of binding and only when the value is
            // empty, so it does not overwrite existing data.
            if (GetValueText().IsEmpty() && !m_defaultText.IsEmpty())
                SetValue(m_defaultText, 1, nullptr);
            count = 1;
        }
    }
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            count += child->Bind(person, argument);
    return count;
}

// This version adds no key for the attribute itself; it only passes the map down to the children.
void CAttribute::CollectKeys(AttributeKeyMap& map)
{
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            child->CollectKeys(map);
}

CAttributeField* CAttribute::CreateLabelField()
{
    return AddLabelField(this, texthelp::WithLabelColon(GetLabel()), GetShowEventName() || IsBoldLabel());
}

CAttributeField* CAttribute::CreateValueField() { return AddTextField(this, IsReadOnly()); }

CAttributeField* CAttribute::CreateSourceButton() { return AddSourceButton(this); }

// Searches the whole subtree but leaves out this attribute's own citations, which a caller has to
// ask for with HasCitations.
BOOL CAttribute::AnyChildHasCitations() const
{
    for (POSITION pos = GetChildHeadPosition(); pos;) {
        const CAttribute* child = dynamic_cast<const CAttribute*>(GetNextChildAt(pos));
        if (child && (child->HasCitations() || child->AnyChildHasCitations()))
            return TRUE;
    }
    return FALSE;
}

void CAttribute::AddNewPartsToRecord(CPersonObject* record)
{
    if (!record)
        return;
    if (m_pPart && IsNameAttribute()) {
        CName* name = dynamic_cast<CName*>(m_pPart);
        // A name is handed over only when the record has none of that type, so calling this again
        // does not add it twice.
        if (name && !record->FindName(m_nTypeKey))
            record->AddName(name);
    } else if (m_pPart && IsUserEventAttribute()) {
        // The lines of one new event share it: it is handed over once.
        CUserEvent* event = dynamic_cast<CUserEvent*>(m_pPart);
        bool held = false;
        // Compares addresses, because several attributes may point to the same new event. The walk
        // stops as soon as the event is found.
        for (CUserEvent* e = record->FirstUserEvent(0); e && !held; e = record->NextUserEvent())
            held = e == event;
        // The attribute's key is the event type's record number plus kKeyUserEventBase, as
        // EnsureUserEventFields builds it, so the base is taken off again: type 7 is stored as
        // base + 7 and looked up as 7. An event of the same instance and type already in the
        // record also blocks the addition.
        if (event && !held && !record->FindUserEvent(m_nInstance, m_nTypeKey - kKeyUserEventBase, 0))
            record->AddUserEvent(event);
    }
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            child->AddNewPartsToRecord(record);
}

// Gives each attribute one column in pre-order, the node before its children. The counter is
// shared by reference through the recursion and is both the insert position and the subitem.
void CAttribute::InsertColumns(CListCtrl* list, int& counter)
{
    if (list && list->m_hWnd) {
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | (m_nSortState ? LVCF_IMAGE : 0);
        column.fmt = LVCFMT_BITMAP_ON_RIGHT | (m_nSortState ? LVCFMT_IMAGE : 0);
        // A width of -1 means that none has been set, so the attribute's default is taken.
        column.cx = m_nColumnWidth == -1 ? GetDefaultColumnWidth() : m_nColumnWidth;
        column.pszText = LPSTR_TEXTCALLBACKW;
        column.iImage = I_IMAGECALLBACK;
        // The column's subitem is its place in the tree walk, which is how
        // FindByColumn finds the attribute again; an int cannot hold the
        // attribute's address on a 64-bit build.
        column.iSubItem = counter;
        list->InsertColumn(counter, &column);
    }
    // Advances even when there is no list window, so the numbering does not depend on it.
    ++counter;
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            child->InsertColumns(list, counter);
}

// Must walk in the same order as InsertColumns, because the counter is all that ties a column to
// its attribute.
void CAttribute::ReadColumnWidths(CListCtrl* list, int& counter)
{
    if (list && list->m_hWnd)
        m_nColumnWidth = list->GetColumnWidth(counter);
    ++counter;
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            child->ReadColumnWidths(list, counter);
}

// Counts the descendants in pre-order without counting this node; the counter must start at 0.
// With children A (holding A1) and B, the columns are A 0, A1 1 and B 2. For column 2, A is passed
// at 0, the recursion passes A1 at 1, and the shared counter then stands at 2 when B is reached.
CAttribute* CAttribute::FindByColumn(int column, int& counter)
{
    for (POSITION pos = GetChildHeadPosition(); pos;) {
        CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos));
        if (!child)
            continue;
        if (counter++ == column)
            return child;
        if (CAttribute* found = child->FindByColumn(column, counter))
            return found;
    }
    return nullptr;
}

int CAttribute::GetRowCount() const { return (int)K5_GetRinOrder().size(); }
int CAttribute::GetRowOfRecord(LONG recordNumber) const { return K5_GetRinOrderPosition(recordNumber); }

int CAttribute::Rename(const wchar_t* text)
{
    SetTitle(CString(text ? text : L""));
    return 1;
}

// ---- Shared helpers ---------------------------------------------------------

CAttribute& CAttribute::CopyFrom(const CAttribute& source)
{
    // Without this test a self-assignment would delete the children before they could be cloned.
    if (&source == this)
        return *this;
    CopyChildrenFrom(source);
    m_nInstance = source.m_nInstance;
    m_nTypeKey = source.m_nTypeKey;
    m_bReadOnly = source.IsReadOnly();
    m_bChanged = source.m_bChanged;
    SetShowEventName(source.GetShowEventName());
    m_defaultText = source.m_defaultText;
    m_nColumnWidth = source.m_nColumnWidth;
    m_nSortState = source.m_nSortState;
    m_nTextLimit = source.m_nTextLimit;
    // The copy points to the same part as the source; attributes do not delete their part, so its
    // owner must outlive both. Controls are not copied, because each attribute deletes its own.
    m_pPart = source.m_pPart;
    m_nAlignment = source.m_nAlignment;
    m_bSourcesButton = source.m_bSourcesButton;
    return *this;
}

// Compares the settings of the two nodes but not their children. The parts are compared by
// address, so equal data in two different parts counts as different.
BOOL CAttribute::IsEqual(const CAttribute& o) const
{
    return m_nInstance == o.m_nInstance && m_nTypeKey == o.m_nTypeKey && IsReadOnly() == o.IsReadOnly() &&
           m_bChanged == o.m_bChanged && GetShowEventName() == o.GetShowEventName() &&
           m_defaultText.Compare(o.m_defaultText) == 0 && m_nColumnWidth == o.m_nColumnWidth &&
           m_nSortState == o.m_nSortState && m_nTextLimit == o.m_nTextLimit && m_pPart == o.m_pPart &&
           m_nAlignment == o.m_nAlignment && m_bSourcesButton == o.m_bSourcesButton;
}

CAttribute* CAttribute::FindMatchingChild(const CAttribute* other)
{
    if (!other)
        return nullptr;
    // IsKindOf also accepts classes derived from the other's class, so the match may be a more
    // special field with equal settings.
    return FindFirst([other](CAttribute* a) { return a->IsKindOf(other->GetRuntimeClass()) && a->IsEqual(*other); });
}

CAttribute* CAttribute::FindIdAttribute() { return FindFirst([](CAttribute* a) { return a->IsIdAttribute(); }); }
CAttribute* CAttribute::FindGenderAttribute() { return FindFirst([](CAttribute* a) { return a->IsGenderAttribute(); }); }
CAttribute* CAttribute::FindNameAttribute(int type)
{
    return FindFirst([type](CAttribute* a) { return a->MatchesName(type); });
}

// The finders made here differ only in the test they apply. Key 0 means no key, and they return
// null for it without searching.
#define KYV_KEYED_FINDER(Name, Test)                                              \
    CAttribute* CAttribute::Name(int instance, int key)                           \
    {                                                                             \
        if (!key)                                                                 \
            return nullptr;                                                       \
        return FindFirst([=](CAttribute* a) { return a->Test(instance, key); });  \
    }
KYV_KEYED_FINDER(FindDateAttribute, MatchesDate)
KYV_KEYED_FINDER(FindPlaceAttribute, MatchesPlace)
KYV_KEYED_FINDER(FindUserEventDateAttribute, MatchesUserEventDate)
KYV_KEYED_FINDER(FindUserEventPlaceAttribute, MatchesUserEventPlace)
KYV_KEYED_FINDER(FindUserEventDescriptionAttribute, MatchesUserEventDescription)
KYV_KEYED_FINDER(FindUserEventConfidentialAttribute, MatchesUserEventConfidential)
#undef KYV_KEYED_FINDER

CAttribute* CAttribute::FindOrdinanceGroup() { return FindFirst([](CAttribute* a) { return a->IsOrdinanceGroup(); }); }
CAttribute* CAttribute::FindUserEventGroup() { return FindFirst([](CAttribute* a) { return a->IsUserEventGroup(); }); }

// Searches the children's subtrees first and then this node's direct children, by address. The
// result is null when the node is not in the tree, and also when it is this node itself, since a
// root has no parent within its own tree.
CUIObject* CAttribute::FindParentOf(const CUIObject* node)
{
    if (!node)
        return nullptr;
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            if (CUIObject* found = child->FindParentOf(node))
                return found;
    return IndexOfChild(node) >= 0 ? this : nullptr;
}

UINT EventNameIdOfKey(int typeKey)
{
    switch (typeKey) {
    case kKeyBirth: return IDS_EVENT_BIRTH;
    case kKeyChristening: return IDS_EVENT_CHRISTENING;
    case kKeyDeath: return IDS_EVENT_DEATH;
    case kKeyBurial: return IDS_EVENT_BURIAL;
    case kKeyMarriage: return IDS_EVENT_MARRIAGE;
    case kKeyBaptism: return IDS_EVENT_BAPTISM;
    case kKeyEndowment: return IDS_EVENT_ENDOWMENT;
    case kKeySealingParents: return IDS_EVENT_SEALING_PARENTS;
    case kKeySealingSpouse: return IDS_EVENT_SEALING_SPOUSE;
    default: return 0;
    }
}

// ---- Adders -------------------------------------------------------------------

namespace {

CString DateCaption(int typeKey) { return CString(LoadStringText(EventNameIdOfKey(typeKey)).c_str()); }

// A field of an event line: instance 0, the type key, and the event's name
// as the title of places and temples.
CAttribute* NewEventLine(AttributeClass kind, int typeKey, const wchar_t* title, int alwaysPrefix)
{
    AttributeArgs args;
    args.typeKey = typeKey;
    args.title = title;
    args.alwaysPrefix = alwaysPrefix;
    return NewAttribute(kind, args);
}

// Adds without looking for existing fields, unlike the Ensure methods. The temple and place hang
// under the date, so they move and are deleted with it; the order of the tests is the order in
// which they appear.
CAttribute* AddDateWith(CAttribute* parent, AttributeClass dateClass, int typeKey, int alwaysPrefix, bool temple,
                        bool ordinancePlace, bool plainPlace)
{
    CAttribute* date = NewEventLine(dateClass, typeKey, L"", alwaysPrefix);
    parent->AddChild(date);
    const CString caption = DateCaption(typeKey);
    if (temple)
        date->AddChild(NewEventLine(AttributeClass::Temple, typeKey, caption, alwaysPrefix));
    if (ordinancePlace)
        date->AddChild(NewEventLine(AttributeClass::OrdinancePlace, typeKey, caption, alwaysPrefix));
    if (plainPlace)
        date->AddChild(NewEventLine(AttributeClass::Place, typeKey, caption, alwaysPrefix));
    return date;
}

// The name field of the type, added under parent unless root has one.
CAttribute* AddNameOnce(CAttribute* parent, CAttribute* root, AttributeClass kind, int nameType, int textLimit)
{
    // With a null root there is nothing to check and the name is always added. Otherwise a null
    // result means that the name was already there, which callers must expect.
    if (root && root->FindNameAttribute(nameType))
        return nullptr;
    AttributeArgs args;
    args.typeKey = nameType;
    args.textLimit = textLimit;
    return static_cast<CAttribute*>(parent->AddChild(NewAttribute(kind, args)));
}

} // namespace

CAttribute* CAttribute::AddDateAttribute(int typeKey, int alwaysPrefix)
{
    return AddDateWith(this, AttributeClass::Date, typeKey, alwaysPrefix, false, false, true);
}

CAttribute* CAttribute::AddOrdinanceDateTempleAndPlace(int typeKey, int alwaysPrefix)
{
    return AddDateWith(this, AttributeClass::OrdinanceDate, typeKey, alwaysPrefix, true, true, false);
}

CAttribute* CAttribute::AddOrdinanceDateAndTemple(int typeKey, int alwaysPrefix)
{
    return AddDateWith(this, AttributeClass::OrdinanceDate, typeKey, alwaysPrefix, true, false, false);
}

// Root is the tree searched for an existing field, while this node receives the new one. They can
// be different trees, as when a palette asks the template what it lacks.
CAttribute* CAttribute::AddIdAttribute(CAttribute* root)
{
    if (root && root->FindIdAttribute())
        return nullptr;
    return static_cast<CAttribute*>(AddChild(NewAttribute(AttributeClass::Id, {})));
}

CAttribute* CAttribute::AddFullnameAttribute(CAttribute* root)
{
    if (root && root->FindNameAttribute(kKeyPrimaryName))
        return nullptr;
    return static_cast<CAttribute*>(AddChild(NewAttribute(AttributeClass::Fullname, {})));
}

CAttribute* CAttribute::AddGenderAttribute(CAttribute* root)
{
    if (root && root->FindGenderAttribute())
        return nullptr;
    return static_cast<CAttribute*>(AddChild(NewAttribute(AttributeClass::Gender, {})));
}

CAttribute* CAttribute::AddDelimitedNameAttribute(CAttribute* root, int nameType)
{
    // Delimited and validated names have a fixed limit of 120; only AddNameAttribute lets the
    // caller choose one.
    return AddNameOnce(this, root, AttributeClass::DelimitedName, nameType, 120);
}

CAttribute* CAttribute::AddValidatedNameAttribute(CAttribute* root, int nameType)
{
    return AddNameOnce(this, root, AttributeClass::ValidatedName, nameType, 120);
}

CAttribute* CAttribute::AddNameAttribute(CAttribute* root, int nameType, int textLimit)
{
    return AddNameOnce(this, root, AttributeClass::Name, nameType, textLimit);
}

namespace {

// The parent the place or temple of an ensured event goes under.
CAttribute* EnsureDate(CAttribute* self, CAttribute* root, AttributeClass dateClass, int typeKey, int alwaysPrefix)
{
    // When the date is already in root no new one is made, and a missing place goes directly under
    // self. Otherwise the new date becomes the parent.
    if (root && root->FindDateAttribute(0, typeKey))
        return self;
    CAttribute* date = NewEventLine(dateClass, typeKey, L"", alwaysPrefix);
    self->AddChild(date);
    return date;
}

} // namespace

// If root has the birth date but not the birth place, only the place is added, directly under this
// node. If it has neither, a date is added with the place beneath it; if it has both, nothing is.
// The result is the new date or this node, so it does not tell whether a place was added.
CAttribute* CAttribute::EnsureEventDateAndPlace(CAttribute* root, int typeKey, int alwaysPrefix)
{
    CAttribute* parent = EnsureDate(this, root, AttributeClass::Date, typeKey, alwaysPrefix);
    if (!root || !root->FindPlaceAttribute(0, typeKey))
        parent->AddChild(NewEventLine(AttributeClass::Place, typeKey, DateCaption(typeKey), alwaysPrefix));
    return parent;
}

CAttribute* CAttribute::EnsureOrdinanceDateTempleAndPlace(CAttribute* root, int typeKey, int alwaysPrefix)
{
    CAttribute* parent = EnsureDate(this, root, AttributeClass::OrdinanceDate, typeKey, alwaysPrefix);
    // One place lookup decides for the temple and the place together: either both are added or
    // neither.
    if (!root || !root->FindPlaceAttribute(0, typeKey)) {
        parent->AddChild(NewEventLine(AttributeClass::Temple, typeKey, DateCaption(typeKey), alwaysPrefix));
        parent->AddChild(NewEventLine(AttributeClass::Place, typeKey, DateCaption(typeKey), alwaysPrefix));
    }
    return parent;
}

CAttribute* CAttribute::EnsureOrdinanceDateAndTemple(CAttribute* root, int typeKey, int alwaysPrefix)
{
    CAttribute* parent = EnsureDate(this, root, AttributeClass::OrdinanceDate, typeKey, alwaysPrefix);
    if (!root || !root->FindPlaceAttribute(0, typeKey))
        parent->AddChild(NewEventLine(AttributeClass::Temple, typeKey, DateCaption(typeKey), alwaysPrefix));
    return parent;
}

CAttribute* CAttribute::EnsureUserEventFields(CAttribute* root, int instance, const CEventType* type, int alwaysPrefix)
{
    if (!type)
        return nullptr;
    const int key = type->GetRecordNumber() + kKeyUserEventBase;
    // A single line of the event in root, whichever of the four it is, keeps the whole event from
    // being offered again.
    if (root && (root->FindUserEventDateAttribute(instance, key) || root->FindUserEventPlaceAttribute(instance, key) ||
                 root->FindUserEventDescriptionAttribute(instance, key) ||
                 root->FindUserEventConfidentialAttribute(instance, key)))
        return nullptr;
    // The group is looked for in this tree and not in root, so repeated calls for several event
    // types collect in one group.
    CAttribute* group = FindUserEventGroup();
    if (!group) {
        // A new group goes under the ordinance group when there is one, so that group has to be
        // added before the first user event.
        CAttribute* ordinances = FindOrdinanceGroup();
        CAttribute* holder = ordinances ? ordinances : this;
        group = static_cast<CAttribute*>(holder->AddChild(NewAttribute(AttributeClass::UserEventGroup, {})));
    }
    CAttribute* date = NewUserEventLines(instance, key, *type, alwaysPrefix, group);
    if (date)
        group->AddChild(date);
    return date;
}

// Gives the user event fields new instance numbers in tree order, counted separately for each pair
// of type key and class. Two date lines and one place line of the same event type become dates 0
// and 1 and place 0, so the place belongs with the first date. Without the class in the key, the
// lines of one event would count each other.
void CAttribute::NumberUserEventFields()
{
    std::map<std::pair<int, const CRuntimeClass*>, int> counters;
    FindFirst([&counters](CAttribute* a) {
        if (a->IsUserEventAttribute()) {
            auto key = std::make_pair((int)a->m_nTypeKey, (const CRuntimeClass*)a->GetRuntimeClass());
            auto it = counters.find(key);
            a->m_nInstance = it == counters.end() ? 0 : it->second + 1;
            counters[key] = a->m_nInstance;
        }
        // False keeps FindFirst from stopping, so it serves here as a walk over the tree.
        return false;
    });
}

// ---- Field controls -----------------------------------------------------------

int CAttribute::AddControl(CAttributeField* control)
{
    if (!control)
        return -1;
    m_controls.push_back(control);
    // Returns the new count and not an index: the first control gives 1 and is read back with
    // GetControl(0). The attribute now owns the control, and ClearControls deletes it.
    return (int)m_controls.size();
}

CAttributeField* CAttribute::GetControl(int index) const
{
    return index >= 0 && index < (int)m_controls.size() ? m_controls[index] : nullptr;
}

void CAttribute::ClearControls()
{
    for (CAttributeField* control : m_controls)
        delete control;
    m_controls.clear();
    // These point to controls without owning them and would dangle after the loop above.
    m_pLabelField = m_pValueField = m_pSourceButton = nullptr;
}

// A control's index in the list is its column. The first control that cannot be placed ends the
// loop with 0, and those before it stay where they were put. Without a list there is nothing to
// do, which counts as success.
int CAttribute::CreateControlsInRow(CListCtrl* list, int row)
{
    if (!list)
        return 1;
    for (int column = 0; column < (int)m_controls.size(); ++column)
        if (!m_controls[column]->PlaceInCell(list, row, column))
            return 0;
    return 1;
}

// ---- CIndividualHolder ----------------------------------------------------------

CIndividualHolder::CIndividualHolder() : m_pRow(new CUIIndividual) {}

// The 1 makes the holder own the individual, so the base destructor deletes it; m_pRow is this
// class's own and is freed separately.
CIndividualHolder::CIndividualHolder(CIndividual* individual)
    : CUIObjectHolder(individual, 1), m_pRow(new CUIIndividual)
{
}

CIndividualHolder::~CIndividualHolder() { delete m_pRow; }

void CIndividualHolder::GetCellText(CUIPersonObject* columns, LVITEMW* cell, int* alignment, BOOL selected,
                                    BOOL firstColumn)
{
    CIndividual* individual = dynamic_cast<CIndividual*>(m_pObject);
    if (!cell || !individual)
        return;
    // Set before the columns are tested, so a row still gets its image when there is no column
    // tree.
    cell->iImage = selected ? 2 : 1;
    if (!columns)
        return;
    // The individual is loaded once per row, at its first column, and the other cells read from
    // the same m_pRow. The first column must therefore be asked for before the rest, or they show
    // what was loaded earlier.
    if (firstColumn) {
        // Copying the column tree gives the row the same pre-order, so the cell's subitem finds
        // the matching field in FindByColumn.
        m_pRow->CopyTreeFrom(*columns);
        static_cast<CUIIndividual*>(m_pRow)->LoadIndividual(individual, 1, 0, 0, 1);
    }
    int counter = 0;
    CAttribute* column = m_pRow->FindByColumn(cell->iSubItem, counter);
    if (!column)
        return;
    // Shared by all rows, so the cell text is good only until the next call.
    static CString text;
    text = column->GetDisplayText();
    cell->pszText = const_cast<LPWSTR>(text.GetString());
    if (alignment)
        *alignment = column->m_nAlignment;
}
