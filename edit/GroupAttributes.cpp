// edit/GroupAttributes.cpp
// Groups, sex, identifier and custom-event lines (GroupAttributes.h).
#include "edit/GroupAttributes.h"

#include <cwchar>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/PersonObject.h"
#include "db/model/UserEvent.h"
#include "edit/AttributeFields.h"
#include "edit/DittoList.h"
#include "edit/PersonObject.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

// Supplies the group headings and several of the lines of an attribute tree. A group's CanContain
// decides which attributes it accepts, and GetInsertPosition fills a list of keys and returns an
// index into it that tells where a new line belongs. The value lines share one pattern:
// GetValueText reads the model object behind the line, SetValue writes to it and reports through
// changed, and CreateValueField chooses the control. When that object is missing, a line shows a
// default and stores nothing. The identifier line also translates between grid rows and record
// numbers, using the engine's order.
IMPLEMENT_SERIAL(CGroupAttribute, CAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CPersonalGroupAttribute, CGroupAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CEventGroupAttribute, CGroupAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(COrdinanceGroupAttribute, CGroupAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUserEventGroupAttribute, CGroupAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(COtherGroupAttribute, CGroupAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CGroupNameAttribute, CGroupAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CGenderAttribute, CAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CIdAttribute, CAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUEDateAttribute, CUserEventAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUEPlaceAttribute, CUserEventAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUEDescriptionAttribute, CUserEventAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUEConfidentialAttribute, CUserEventAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUETempleAttribute, CUserEventAttribute, VERSIONABLE_SCHEMA | 2)

// ---- Groups -------------------------------------------------------------

UINT CGroupAttribute::GetCaptionId() const
{
    switch (m_nTypeKey) {
    case kKeyPersonalGroup: return IDS_GROUP_PERSONAL;
    case kKeyEventGroup: return IDS_GROUP_EVENTS;
    case kKeyOrdinanceGroup: return IDS_GROUP_ORDINANCES;
    case kKeyUserEventGroup: return IDS_GROUP_CUSTOM_EVENTS;
    case kKeyOtherGroup: return IDS_GROUP_OTHER;
    default: return 0;
    }
}

// Returns the index in keys of the entry just before the node's own key. In the event order birth,
// christening, death, burial, marriage, a death line gives 1, the place of christening. The search
// starts at 1 because the first key has no predecessor; a first key, a key not in the table and a
// null node all give 0.
int CGroupAttribute::PositionBefore(std::vector<int>& keys, const int* order, int count, const CAttribute* node)
{
    keys.assign(order, order + count);
    if (!node)
        return 0;
    for (int i = 1; i < count; ++i)
        if (order[i] == node->m_nTypeKey)
            return i - 1;
    return 0;
}

namespace {
CAttribute* AsAttribute(CUIObject* node) { return dynamic_cast<CAttribute*>(node); }
bool KeyIn(int key, int low, int high) { return key >= low && key <= high; }
} // namespace

BOOL CPersonalGroupAttribute::CanContain(CUIObject* node)
{
    CAttribute* a = AsAttribute(node);
    if (!a)
        return FALSE;
    if (a->IsIdAttribute() || a->MatchesGender(kKeySex))
        return TRUE;
    // The node is asked about each name type in turn, so a name line is accepted whichever of the
    // twelve it matches.
    for (int type = 1; type <= 12; ++type)
        if (a->MatchesName(type))
            return TRUE;
    return FALSE;
}

int CPersonalGroupAttribute::GetInsertPosition(std::vector<int>& keys, CAttribute* node)
{
    // The table sets the order of the lines, not a numeric one: 9 stands before 8. The 13 below is
    // its length and has to change with it.
    static const int order[] = {kKeyId, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, kKeySex};
    return PositionBefore(keys, order, 13, node);
}

BOOL CEventGroupAttribute::CanContain(CUIObject* node)
{
    CAttribute* a = AsAttribute(node);
    // The node is handed its own instance and key, so MatchesEvent does not single out one event
    // here; the range test limits the kinds. A new key numbered between birth and marriage would
    // pass that test too.
    return a && KeyIn(a->m_nTypeKey, kKeyBirth, kKeyMarriage) && a->MatchesEvent(a->m_nInstance, a->m_nTypeKey) &&
           a->FitsInEventGroup();
}

int CEventGroupAttribute::GetInsertPosition(std::vector<int>& keys, CAttribute* node)
{
    static const int order[] = {kKeyBirth, kKeyChristening, kKeyDeath, kKeyBurial, kKeyMarriage};
    return PositionBefore(keys, order, 5, node);
}

BOOL COrdinanceGroupAttribute::CanContain(CUIObject* node)
{
    CAttribute* a = AsAttribute(node);
    return a && KeyIn(a->m_nTypeKey, kKeyBaptism, kKeySealingSpouse) && a->MatchesEvent(a->m_nInstance, a->m_nTypeKey) &&
           a->FitsInOrdinanceGroup();
}

int COrdinanceGroupAttribute::GetInsertPosition(std::vector<int>& keys, CAttribute* node)
{
    static const int order[] = {kKeyBaptism, kKeyEndowment, kKeySealingParents, kKeySealingSpouse};
    return PositionBefore(keys, order, 4, node);
}

BOOL CUserEventGroupAttribute::CanContain(CUIObject* node)
{
    CAttribute* a = AsAttribute(node);
    return a && a->IsUserEventAttribute() && a->FitsInUserEventGroup();
}

int CUserEventGroupAttribute::GetInsertPosition(std::vector<int>& keys, CAttribute* node)
{
    // Custom events have no fixed order, so the captions of the existing children decide. With
    // children "Census", "Degree" and "Will", a new "Hobby" collects two keys and returns 1. An
    // equal caption goes after the existing one, and -1 means before the first child. The walk
    // stops at the first greater caption, so it relies on the children being sorted already, by
    // wcscmp and therefore with case counting.
    keys.clear();
    const CString caption = node ? node->GetCaption() : CString();
    for (POSITION pos = GetChildHeadPosition(); pos;) {
        CAttribute* child = AsAttribute(GetNextChildAt(pos));
        if (!child || wcscmp(child->GetCaption(), caption) > 0)
            break;
        keys.push_back(child->m_nTypeKey);
    }
    return (int)keys.size() - 1;
}

namespace {

int ShowCommandMenu(CWnd* window, int x, int y, UINT first, UINT second, bool greySecond)
{
    CMenu menu;
    if (!window || !menu.CreatePopupMenu())
        return 0;
    // Each id serves twice, as the string to load and as the command the item sends.
    menu.AppendMenu(MF_STRING, first, CString(LoadStringText(first).c_str()));
    menu.AppendMenu(MF_STRING | (greySecond ? MF_GRAYED : 0), second, CString(LoadStringText(second).c_str()));
    // Without TPM_RETURNCMD the result tells only whether the menu worked, not what was chosen;
    // the choice reaches the window as a WM_COMMAND message.
    return menu.TrackPopupMenu(TPM_LEFTBUTTON, x, y, window);
}

} // namespace

int CUserEventGroupAttribute::ShowPopupMenu(CWnd* window, int x, int y, int mode)
{
    return ShowCommandMenu(window, x, y, IDS_MENU_FIELD_HELP, IDS_MENU_NEW_EVENT_TYPE, false);
}

CAttribute* CUserEventGroupAttribute::AddEventTypeFields(int typeKey, const CEventType* type, int alwaysPrefix)
{
    if (!type)
        return nullptr;
    CString title = type->GetTitle();
    // These sets hold upper-case names, while EventTypeNameKey makes lower-case ones, so keys from
    // the two must not be mixed.
    CString upper = title;
    upper.MakeUpper();
    m_titles.insert(upper);
    // A type without an abbreviation takes up its title in the abbreviation set as well, so a
    // later abbreviation equal to that title can be seen as taken.
    CString abbreviation = type->GetAbbreviation().IsEmpty() ? title : type->GetAbbreviation();
    abbreviation.MakeUpper();
    m_abbreviations.insert(abbreviation);
    CAttribute* date = NewUserEventLines(0, typeKey, *type, alwaysPrefix, nullptr);
    if (date)
        AddChild(date);
    return date;
}

BOOL COtherGroupAttribute::CanContain(CUIObject* node)
{
    CAttribute* a = AsAttribute(node);
    return a && a->FitsInOtherGroup();
}

BOOL CGroupNameAttribute::CanContain(CUIObject* node)
{
    CAttribute* a = AsAttribute(node);
    return a && a->FitsInNameGroup();
}

int CGroupNameAttribute::ShowPopupMenu(CWnd* window, int x, int y, int mode)
{
    return ShowCommandMenu(window, x, y, IDS_MENU_FIELD_HELP, IDS_MENU_RENAME, false);
}

// ---- Sex and identifier -------------------------------------------------

UINT CGenderAttribute::GetCaptionId() const { return IDS_FIELD_SEX; }

CString CGenderAttribute::GetValueText() const
{
    const CGender* sex = dynamic_cast<const CGender*>(m_pPart);
    return sex ? sex->GetText() : CString();
}

int CGenderAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    // The answer is 1 with or without a sex object: unlike the date line, this one has no refusal
    // that would keep the field open.
    if (CGender* sex = dynamic_cast<CGender*>(m_pPart)) {
        sex->SetFromText(text);
        if (changed)
            *changed = 1;
    }
    return 1;
}

CAttributeField* CGenderAttribute::CreateValueField()
{
    return AddComboField(this, IsReadOnly(), 0, 1, 0);
}

CStringListIter* CGenderAttribute::GetChoiceList() const { return &GetSexWords(); }

CIdAttribute::CIdAttribute() : CAttribute(0, kKeyId)
{
    // The record number can be shown but not typed over. Sort state 1 means rows run in the
    // engine's order, 2 means they run backwards.
    m_bReadOnly = 1;
    m_nAlignment = 2;
    m_nSortState = 1;
}

UINT CIdAttribute::GetCaptionId() const { return IDS_FIELD_RECORD_NUMBER; }

CString CIdAttribute::GetValueText() const
{
    const CId* id = dynamic_cast<const CId*>(m_pPart);
    CString text;
    if (id)
        text.Format(L"%d", id->GetOwner());
    return text;
}

int CIdAttribute::GetRowOfRecord(LONG recordNumber) const
{
    if (m_nSortState != 1 && m_nSortState != 2)
        return -1;
    // The position is the row in state 1 and is mirrored in state 2: with 10 records, position 0
    // becomes row 9. A record that has no position stays negative and must not be mirrored, or it
    // would turn into a row past the end.
    const int position = K5_GetRinOrderPosition(recordNumber);
    if (position < 0 || m_nSortState == 1)
        return position;
    return (int)K5_GetRinOrder().size() - position - 1;
}

LONG CIdAttribute::GetRecordOfRow(int row) const
{
    if (m_nSortState != 1 && m_nSortState != 2)
        return -1;
    const std::vector<int32_t>& order = K5_GetRinOrder();
    if (order.empty())
        return -1;
    // This is the reverse of GetRowOfRecord and has to use the same mirroring: in state 2 with 10
    // records, row 9 is index 0. The range check below catches negative rows and rows past the end
    // in both directions.
    const int index = m_nSortState == 2 ? (int)order.size() - row - 1 : row;
    return index >= 0 && index < (int)order.size() ? order[index] : -1;
}

int CIdAttribute::FindRowOfText(const wchar_t* text) const
{
    LONG number = 0;
    // Reading stops at the first character that is not a digit, so "12a" looks for record 12, and
    // a text that does not start with a digit looks for 0.
    for (const wchar_t* p = text ? text : L""; *p >= L'0' && *p <= L'9'; ++p)
        number = number * 10 + (*p - L'0');
    return GetRowOfRecord(number);
}

// ---- Custom-event lines -------------------------------------------------

CAttributeField* CUEDateAttribute::CreateLabelField()
{
    return AddLabelField(this, IsReadOnly() ? GetLabel() : texthelp::WithLabelColon(GetLabel()), IsBoldLabel());
}

int CUEDateAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    CUserEvent* event = GetUserEvent();
    if (!event)
        return 1;
    CString message;
    // ParseText works directly on the event's own date, so a copy is needed to undo a refused
    // text.
    const CDate before(event->GetDate());
    const bool understood = event->GetDate().ParseText(text, message);
    // With report 0 a text that was not understood is let through: the date keeps what ParseText
    // left in it, the text joins the ditto list and the line counts as changed.
    if (!understood && report) {
        // Refused: the date keeps its value, so the field stays open until
        // the text is corrected (3).
        event->GetDate() = before;
        ShowMessage(message, MB_ICONEXCLAMATION);
        return 0;
    }
    GetDatesDitto().Add(text);
    if (changed)
        *changed = 1;
    return 1;
}

UINT CUEDescriptionAttribute::GetCaptionId() const { return IDS_FIELD_DESCRIPTION; }

CString CUEDescriptionAttribute::GetValueText() const
{
    CUserEvent* event = GetUserEvent();
    return event ? event->GetDescription() : CString();
}

int CUEDescriptionAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    if (CUserEvent* event = GetUserEvent()) {
        event->SetDescription(text);
        // The flag is set whenever there is an event to write to, even if the text equals the old
        // one.
        if (changed)
            *changed = 1;
    }
    return 1;
}

// Names the CAttribute version outright, passing over whatever CUserEventAttribute may define in
// between.
CAttributeField* CUEDescriptionAttribute::CreateValueField() { return CAttribute::CreateValueField(); }

UINT CUEConfidentialAttribute::GetCaptionId() const { return IDS_EDIT_CONFIDENTIAL; }

CString CUEConfidentialAttribute::GetValueText() const
{
    CUserEvent* event = GetUserEvent();
    // A missing event and any letter other than Y both read as No.
    const bool yes = event && event->GetFlagLetter() == 'Y';
    return CString(LoadStringText(yes ? IDS_EDIT_YES : IDS_EDIT_NO).c_str());
}

int CUEConfidentialAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    if (CUserEvent* event = GetUserEvent()) {
        // The text must equal the Yes word of the loaded language exactly, case included; anything
        // else, a null text among them, stores N.
        event->SetFlagLetter(LoadStringText(IDS_EDIT_YES) == (text ? text : L"") ? 'Y' : 'N');
        if (changed)
            *changed = 1;
    }
    return 1;
}

CAttributeField* CUEConfidentialAttribute::CreateValueField()
{
    return AddComboField(this, IsReadOnly(), CBS_AUTOHSCROLL, 1, 0);
}

CStringListIter* CUEConfidentialAttribute::GetChoiceList() const { return &GetYesNoWords(); }

int CUserEventSortWrapper::Compare(const CPersistentObject* other) const
{
    const CUserEventSortWrapper* o = dynamic_cast<const CUserEventSortWrapper*>(other);
    if (!m_pEvent || !o || !o->m_pEvent)
        return -1;
    const CDate& a = m_pEvent->GetDate();
    const CDate& b = o->m_pEvent->GetDate();
    // A date counts only when it has a year and is not mere text, because otherwise there is
    // nothing to order by.
    const bool dated = a.GetYear() != 0 && !a.IsTextOnly(), otherDated = b.GetYear() != 0 && !b.IsTextOnly();
    // Undated events sort ahead of dated ones: two undated give 0, undated against dated gives -1,
    // and the reverse gives 1. CompareOrder is reached only when both sides have a usable date.
    if (!dated || !otherDated)
        return dated == otherDated ? 0 : dated ? 1 : -1;
    return a.CompareOrder(b);
}
