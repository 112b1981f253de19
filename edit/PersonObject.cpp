// edit/PersonObject.cpp
// Person objects of the edit screens (PersonObject.h).
#include "edit/PersonObject.h"

#include <algorithm>

#include "afx/ListCtrl.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "edit/EditServices.h"
#include "edit/GroupAttributes.h"
#include "edit/Template.h"
#include "ui/AppServices.h"
#include "winshim/PrivateMessages.h"

// Ties a tree of screen fields to the parts of one person or marriage record, so that names,
// events and user events can be shown, added and stored. Loading clears the old bindings,
// registers the record's parts by key, adds fields for user events, binds the tree and then, on
// request, builds the checking rules. Parts made while editing are owned here until the record
// holds them, so they are handed over before the record is written. The individual and marriage
// classes supply their own parts, rules, citation names and templates through virtual methods.
// Storing writes the record first, then its user events and their chain in date order.
IMPLEMENT_SERIAL(CUIPersonObject, CAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUIIndividual, CUIPersonObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUIMarriage, CUIPersonObject, VERSIONABLE_SCHEMA | 2)

namespace {

// Unbinds every node of the subtree.
void UnbindTree(CAttribute* node)
{
    // The callback returns false for every node, so the search finds nothing and serves as a walk
    // over the subtree.
    node->FindFirst([](CAttribute* a) {
        a->m_pPart = nullptr;
        return false;
    });
}

// Every field of the subtree bound to the part lets go of it.
void UnbindPart(CAttribute* node, const CDataBaseObject* part)
{
    node->FindFirst([part](CAttribute* a) {
        if (a->m_pPart == part)
            a->m_pPart = nullptr;
        return false;
    });
}

// Walks the record's user events with the record's own cursor, so it must not be called inside
// another such walk over the same record.
bool RecordOwnsPart(CPersonObject& record, const CDataBaseObject* part)
{
    for (int i = 0; i < record.GetNameCount(); ++i)
        if (record.GetNameAt(i) == part)
            return true;
    for (CUserEvent* e = record.FirstUserEvent(0); e; e = record.NextUserEvent())
        if (e == part)
            return true;
    return false;
}

} // namespace

// ---- CUIPersonObject ------------------------------------------------------

CUIPersonObject::~CUIPersonObject()
{
    // The fields are destroyed by the base class after this body, so they let go of their parts
    // before the new ones are deleted.
    UnbindTree(this);
    for (CDataBaseObject* part : m_newParts)
        delete part;
}

BOOL CUIPersonObject::CanContain(CUIObject* node)
{
    CAttribute* a = dynamic_cast<CAttribute*>(node);
    return a && a->FitsInTemplate();
}

void CUIPersonObject::ResetBindings()
{
    // Unbinding comes before the deletes, and the map is emptied with them; otherwise fields and
    // map entries would still point at freed parts.
    UnbindTree(this);
    m_partMap.clear();
    for (CDataBaseObject* part : m_newParts)
        delete part;   // (2)
    m_newParts.clear();
    m_rules.Clear();
    m_relatives.Clear();
}

void CUIPersonObject::RegisterPart(CDataBaseObject* part)
{
    // A later part with the same key replaces the earlier one in the map. The map does not own
    // what it points to; a null part is ignored.
    if (part)
        m_partMap[part->GetKey()] = part;
}

void CUIPersonObject::RegisterPartAs(DWORD key, CDataBaseObject* part)
{
    if (part)
        m_partMap[key] = part;
}

CDataBaseObject* CUIPersonObject::FindPart(DWORD key) const
{
    auto it = m_partMap.find(key);
    return it == m_partMap.end() ? nullptr : it->second;
}

// Returns what Bind returns, or 0 without a record, in which case the old bindings are gone all
// the same. Derived classes set their own members first and then come here; RegisterOwnParts and
// BuildRules lead back into them.
int CUIPersonObject::LoadPerson(CPersonObject* R, int buildRules, int bindArgument, int skipUserEvents)
{
    ResetBindings();   // (1)
    m_pRecord = R;
    if (!R)
        return 0;
    // The list is built before the walk over FirstListedEvent and NextListedEvent below.
    R->BuildEventList();
    m_nRecordNumber = R->GetRecordNumber();
    m_nCitationWord = R->GetReferenceWord();
    m_nNoteChain = R->GetNoteLink();
    m_cOwnerLetter = R->GetTypeLetter();
    // The identifier answers its own sub-type key; the fields know it as 4000.
    RegisterPartAs(MakeAttributeKey(kKeyId, 0), const_cast<CId*>(&R->GetId()));
    RegisterOwnParts(R);
    for (CKyvEvent* e = R->FirstListedEvent(); e; e = R->NextListedEvent())
        RegisterPart(e);
    for (int i = 0; i < R->GetNameCount(); ++i)
        RegisterPart(R->GetNameAt(i));
    if (!skipUserEvents) {
        for (CUserEvent* e = R->FirstUserEvent(0); e; e = R->NextUserEvent()) {
            if (e->GetDeleteMark() != 0)
                break;
            CEventType type;
            // The event's sequence number goes in as the instance of its fields, so two events of
            // one type get separate fields. An event whose type cannot be loaded gets none here.
            if (type.Load(e->GetEventTypeId()))
                EnsureUserEventFields(this, e->GetSequence(), &type, 0);
        }
    }
    // By now the map holds the record's parts and the user-event fields exist, so one pass over
    // the tree can cover them.
    const int bound = Bind(this, bindArgument);
    if (buildRules) {
        BuildRules(R);
        AttributeKeyMap keys;
        CollectKeys(keys);
        for (auto& entry : keys)
            entry.second->m_bSourcesButton = 1;
    }
    return bound;
}

void CUIPersonObject::AddNewPartsToRecord(CPersonObject* record)
{
    if (!record)
        return;
    // The base class offers the new parts to the record first. Whatever the record then holds
    // leaves m_newParts, since the destructor or the next load would otherwise delete it a second
    // time. Parts the record did not take remain owned here.
    CAttribute::AddNewPartsToRecord(record);
    record->SetReferenceWord(m_nCitationWord);
    m_newParts.erase(std::remove_if(m_newParts.begin(), m_newParts.end(),
                                    [record](CDataBaseObject* p) { return RecordOwnsPart(*record, p); }),
                     m_newParts.end());
}

LONG CUIPersonObject::RunCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                                   const wchar_t* eventName, const CString& name, const CString& secondName)
{
    CitationRequest request;
    request.citationWord = citationWord;
    request.recordNumber = recordNumber;
    request.partLetter = partLetter;
    request.secondNumber = secondNumber;
    request.eventName = eventName;
    request.personName = name;
    request.secondName = secondName;
    // No accelerator window while the dialog runs.
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, kMsgSetAccelWindow, 0, 0);
    return RunCitationDialog(request);
}

LONG CUIPersonObject::EditCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                                    const wchar_t* eventName)
{
    return 0;
}

CString CUIPersonObject::TakeTemplateTree(const CTemplate* tmpl)
{
    // The old fields go even when there is no template; the tree is then empty and so is the
    // title.
    ClearChildren(TRUE);
    if (!tmpl)
        return CString();
    CopyChildrenFrom(*tmpl);
    return tmpl->GetTitle();
}

void CUIPersonObject::CopyTreeFrom(const CUIPersonObject& other) { CopyChildrenFrom(other); }

// Gives a field that has just been typed into a part to write to. A name is made in memory, while
// a user event is also added to the file at once. Empty text creates nothing, and a field that is
// already bound gets no second part.
void CUIPersonObject::BindNewPart(CAttribute* field, const wchar_t* text)
{
    if (!field)
        return;
    const bool hasText = text && *text;
    if (field->IsNameAttribute()) {
        if (field->m_pPart || !hasText)
            return;
        CName* name = new CName(text, field->m_nTypeKey);
        m_newParts.push_back(name);
        RegisterPart(name);
        field->m_pPart = name;
        return;
    }
    if (!field->IsUserEventAttribute())
        return;
    // An event already registered under this key is reused, even for empty text, so one field key
    // does not lead to two events.
    if (CDataBaseObject* part = FindPart(field->GetKey())) {
        field->m_pPart = part;
        return;
    }
    if (field->m_pPart || !hasText)
        return;
    // The event type is the field's type key less the base: a key of kKeyUserEventBase + 12 gives
    // type 12. The instance becomes the sequence number, the reverse of what LoadPerson does.
    CUserEvent* event = new CUserEvent(m_nRecordNumber, m_cOwnerLetter, field->m_nTypeKey - kKeyUserEventBase);
    event->SetSequence(field->m_nInstance);
    const LONG number = event->Add(1);
    // The event is linked to its owner only when Add gave it a record number.
    if (number > 0)
        K5_LinkRecord(number, kKindEvent, m_nRecordNumber, m_cOwnerLetter, 0, 1);
    m_newParts.push_back(event);
    RegisterPartAs(field->GetKey(), event);
    field->m_pPart = event;
}

// Lists events still owned here that have a record number. After AddNewPartsToRecord the ones
// taken by the record no longer appear, so a caller that needs them asks before that.
std::vector<LONG> CUIPersonObject::GetNewUserEventNumbers() const
{
    std::vector<LONG> numbers;
    for (CDataBaseObject* part : m_newParts)
        if (CUserEvent* event = dynamic_cast<CUserEvent*>(part))
            if (event->GetRecordNumber() > 0)
                numbers.push_back(event->GetRecordNumber());
    return numbers;
}

void CUIPersonObject::DropNewUserEvent(CAttribute* field)
{
    CUserEvent* event = field ? dynamic_cast<CUserEvent*>(field->m_pPart) : nullptr;
    auto it = std::find(m_newParts.begin(), m_newParts.end(), static_cast<CDataBaseObject*>(event));
    if (!event || it == m_newParts.end())
        return;   // only an event this object made (2)
    // The event was added to the file when it was made, so its record has to be deleted there as
    // well as the object in memory.
    if (event->GetRecordNumber() > 0)
        K5_DeleteRecord(event->GetRecordNumber(), kKindEvent);
    m_newParts.erase(it);
    // The search goes by value, not by key, so every entry for this event goes. Map entries and
    // field bindings are both cleared before the object is deleted.
    for (auto entry = m_partMap.begin(); entry != m_partMap.end();)
        entry = entry->second == event ? m_partMap.erase(entry) : std::next(entry);
    UnbindPart(this, event);
    delete event;
}

CString CUIPersonObject::GetNameText(int nameType)
{
    CAttribute* field = FindNameAttribute(nameType);
    const CName* name = field ? dynamic_cast<const CName*>(field->m_pPart) : nullptr;
    return name ? name->GetText() : CString();
}

int StorePersonRecord(CUIPersonObject& person, CPersonObject& record)
{
    // The new parts must be in the record before it is updated and sorted, or new user events
    // would be missing from both steps. The sort runs even when the update failed; the result is 1
    // only if both succeeded.
    person.AddNewPartsToRecord(&record);
    int ok = record.Update(0) ? 1 : 0;
    if (!SortEventsByDate(&record))
        ok = 0;
    return ok;
}

// Writes the owner's user events and puts their chain in date order. For example, with a chain of
// 7, 9, 12, 15, where the owner holds 9 (1850), 7 (1820) and 12 marked deleted, order becomes 7, 9
// and dropped 12; 15 is unknown to the owner and is appended, giving 7, 9, 15. Returns 1 on
// success or when there is nothing to do.
int SortEventsByDate(CPersonObject* owner)
{
    if (!owner)
        return 1;
    std::vector<CUserEvent*> events;
    for (CUserEvent* e = owner->FirstUserEvent(0); e; e = owner->NextUserEvent())
        if (e->GetRecordNumber() > 0)   // 0: deleted on the screen already
            events.push_back(e);
    // A stable sort keeps events that compare equal in the order the owner lists them.
    std::stable_sort(events.begin(), events.end(), [](CUserEvent* a, CUserEvent* b) {
        const CUserEventSortWrapper other(b);
        return CUserEventSortWrapper(a).Compare(&other) < 0;
    });
    std::vector<int32_t> order;
    std::vector<int32_t> dropped;
    for (CUserEvent* e : events) {
        if (e->GetDeleteMark() != 0) {
            dropped.push_back(e->GetRecordNumber());
            continue;
        }
        if (!e->Update(0))
            return 0;   // the chain stays: a failed write loses no event
        order.push_back(e->GetRecordNumber());
    }
    const LONG number = owner->GetRecordNumber();
    if (number <= 0 || (order.empty() && dropped.empty()))
        return 1;
    // The chain follows the array and loses what it leaves out: events the
    // owner does not hold are kept at the end.
    std::vector<int32_t> chain;
    // Read after the updates and before the new order is written, so events found only in the file
    // can be carried over in their present order.
    K5_GetRinList(chain, kKindEvent, number, owner->GetTypeLetter());
    for (int32_t n : chain)
        if (std::find(order.begin(), order.end(), n) == order.end() &&
            std::find(dropped.begin(), dropped.end(), n) == dropped.end())
            order.push_back(n);
    return K5_GetLinkedList(order, kKindEvent, number, owner->GetTypeLetter()) == 1 ? 1 : 0;
}

// ---- CUIIndividual --------------------------------------------------------

int CUIIndividual::LoadIndividual(CIndividual* individual, int sexReadOnly, int buildRules, int bindArgument,
                                  int skipUserEvents)
{
    // Both steps come before LoadPerson, which resets the bindings but leaves the parent link and
    // the sex field's read-only mark alone.
    m_nParentLink = individual ? individual->GetParentLinkId() : 0;
    if (CAttribute* sex = FindGenderAttribute())
        sex->m_bReadOnly = sexReadOnly;
    return LoadPerson(individual, buildRules, bindArgument, skipUserEvents);
}

void CUIIndividual::RegisterOwnParts(CPersonObject* record)
{
    if (CIndividual* individual = dynamic_cast<CIndividual*>(record))
        RegisterPartAs(MakeAttributeKey(kKeySex, 0), &individual->GetIndividualSex());
}

void CUIIndividual::BuildRules(CPersonObject* record)
{
    CIndividual* I = dynamic_cast<CIndividual*>(record);
    if (!I)
        return;
    const CMarriage* own = nullptr;
    // Clears the family of the person loaded before. If there is no first marriage or it cannot be
    // loaded, own stays null and the rules are built without a family.
    m_ownFamily.ResetFields();
    if (I->m_nFirstMarriage > 0 && m_ownFamily.Load(I->m_nFirstMarriage))
        own = &m_ownFamily;
    CDate today;
    today.SetCurrentDate();
    BuildIndividualRules(m_rules, m_relatives, *I, own, today);
}

CString CUIIndividual::GetDisplayName() const
{
    return const_cast<CUIIndividual*>(this)->GetNameText(kKeyPrimaryName);
}

LONG CUIIndividual::EditCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                                  const wchar_t* eventName)
{
    return RunCitations(citationWord, recordNumber, partLetter, secondNumber, eventName,
                        GetNameText(kKeyPrimaryName), CString());
}

LONG CUIIndividual::EnsureParentLink()
{
    // A link is created only for an individual with a record number and no link yet, so repeated
    // calls return the same one. If K5_SetRelation fails, the result stays 0 and a later call
    // tries again.
    if (m_nParentLink == 0 && m_nRecordNumber > 0) {
        const LONG link = K5_SetRelation(m_nRecordNumber, 0, kRelParents, -1);
        if (link > 0) {
            m_nParentLink = link;
            // One link for the person object and the screen's copy (3).
            if (CIndividual* copy = dynamic_cast<CIndividual*>(m_pRecord))
                copy->m_nFirstFamilyLink = link;
        }
    }
    return m_nParentLink;
}

CString CUIIndividual::ApplyTemplate(const wchar_t* folder, const wchar_t* name)
{
    ClearChildren(TRUE);
    CTemplate loaded(folder, L"");
    if (loaded.Load(name, L"itm")) {
        // The screen's modified state is not the template's: edits made
        // before the template was chosen still count at Cancel.
        const int32_t changed = m_bChanged;
        // CopyFrom takes over the template's own state along with its fields, which is why
        // m_bChanged is saved around it.
        CopyFrom(loaded);
        m_bChanged = changed;
        return loaded.GetTitle();
    }
    CDefaultIndividualTemplate builtIn;
    return TakeTemplateTree(&builtIn);
}

void CUIIndividual::CopyTreeFrom(const CUIPersonObject& other)
{
    CUIPersonObject::CopyTreeFrom(other);
    // The parent link is copied only from another individual; for any other source the present one
    // stays.
    if (const CUIIndividual* o = dynamic_cast<const CUIIndividual*>(&other))
        m_nParentLink = o->m_nParentLink;
}

void CUIIndividual::InsertColumns(CListCtrl* list, int& counter)
{
    // The counter is passed by reference through the children in tree order. ReadColumnWidths
    // walks them in the same order, so both must change together for widths to meet their columns.
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            child->InsertColumns(list, counter);
}

void CUIIndividual::ReadColumnWidths(CListCtrl* list, int& counter)
{
    for (POSITION pos = GetChildHeadPosition(); pos;)
        if (CAttribute* child = dynamic_cast<CAttribute*>(GetNextChildAt(pos)))
            child->ReadColumnWidths(list, counter);
}

// ---- CUIMarriage ----------------------------------------------------------

int CUIMarriage::LoadPerson(CPersonObject* record, int buildRules, int bindArgument, int skipUserEvents)
{
    // The names are fetched here because the citation dialog needs both spouses, and the record
    // holds only their numbers. A spouse who is absent or cannot be loaded leaves an empty name,
    // as does a record that is not a marriage.
    m_husbandName.Empty();
    m_wifeName.Empty();
    if (CMarriage* M = dynamic_cast<CMarriage*>(record)) {
        CIndividual spouse;
        if (M->m_nHusband > 0 && spouse.Load(M->m_nHusband))
            m_husbandName = spouse.GetNameText(kKeyPrimaryName);
        if (M->m_nWife > 0 && spouse.Load(M->m_nWife))
            m_wifeName = spouse.GetNameText(kKeyPrimaryName);
    }
    return CUIPersonObject::LoadPerson(record, buildRules, bindArgument, skipUserEvents);
}

void CUIMarriage::BuildRules(CPersonObject* record)
{
    CMarriage* M = dynamic_cast<CMarriage*>(record);
    if (!M)
        return;
    CDate today;
    today.SetCurrentDate();
    BuildMarriageRules(m_rules, m_relatives, *M, today);
}

BOOL CUIMarriage::AnyChildHasCitations() const
{
    // The marriage's own citation word counts too, even when no field below it has citations.
    return m_nCitationWord != 0 || CAttribute::AnyChildHasCitations();
}

LONG CUIMarriage::EditCitations(LONG citationWord, LONG recordNumber, char partLetter, LONG secondNumber,
                                const wchar_t* eventName)
{
    return RunCitations(citationWord, recordNumber, partLetter, secondNumber, eventName, m_husbandName,
                        m_wifeName);
}

CString CUIMarriage::ApplyTemplate(const wchar_t* folder, const wchar_t* name)
{
    ClearChildren(TRUE);
    CTemplate loaded(folder, L"");
    if (loaded.Load(name, L"mtm")) {
        // Only the fields are copied, so the marriage's own modified state needs no saving here.
        // If the template file cannot be loaded, the built-in one fills the tree instead.
        CopyChildrenFrom(loaded);
        return loaded.GetTitle();
    }
    CDefaultMarriageTemplate builtIn;
    return TakeTemplateTree(&builtIn);
}
