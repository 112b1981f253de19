// db/model/PersonObject.cpp
// Persons, names, sexes and identifiers; see PersonObject.h.
// Invariants:
//  (1) the identifier's owner always equals the person's record number;
//  (2) the names and the user events are owned by the person; the event list
//      only points at events owned elsewhere (the person's own members and
//      its user events), so it is emptied whenever either changes.
// Calls: the record protocol to load user events, the engine's event chain
// (K5_GetRinList), the typed-text check, the language library.
#include "db/model/PersonObject.h"

#include "db/model/RecordAccess.h"
#include "db/model/TextCheck.h"
#include "lang/KyvRes.h"

#include <memory>

// Implements the small typed records a person is made of and the person that holds them together.
// Names and user events are heap objects that the person deletes, while the event list borrows its
// pointers, so code that deletes events has to take them off that list first. User events come
// from the family file on request: BuildEventList reloads them, numbers them within their type and
// lists them. The First and Next pairs take no position argument, so the place in a walk is kept
// in the array and two walks over the same array disturb each other.
IMPLEMENT_SERIAL(CName, CDataBaseObject, 1)
IMPLEMENT_SERIAL(CGender, CDataBaseObject, 1)
IMPLEMENT_SERIAL(CId, CDataBaseObject, 1)
IMPLEMENT_SERIAL(CPersonObject, CDataBaseObject, 1)

// ---- CName -----------------------------------------------------------------

CName::CName(const wchar_t* text, int type)
{
    SetText(text);
    SetSubType(type & 0xFF);
}

CName::CName(const CName& other)
    : CDataBaseObject()
{
    CopyFrom(other);
}

// Leaves out the base class's CopyFrom, unlike CGender and CId, so a copied or cloned name does
// not take over the source's record number.
CName& CName::CopyFrom(const CName& other)
{
    m_text = other.m_text;
    SetSubType(other.GetSubType());
    return *this;
}

void CName::Serialize(CArchive& ar)
{
    CDataBaseObject::Serialize(ar);
    if (ar.IsStoring()) ar << m_text;
    else ar >> m_text;
}

// The text is stored before it is checked, so a result of 0 reports on a text that is already in
// place; a caller that wants the old one back must have kept it.
int CName::SetText(const wchar_t* text, int check, CString* message)
{
    m_text = text;
    if (!check) return 1;
    UINT msg = CheckTypedText(m_text, TypedTextKind::Name);
    if (msg && message) message->LoadString(msg);
    return msg ? 0 : 1;
}

// ---- CGender ---------------------------------------------------------------

CGender& CGender::CopyFrom(const CGender& other)
{
    CDataBaseObject::CopyFrom(other);
    m_cLetter = other.m_cLetter;
    return *this;
}

void CGender::Serialize(CArchive& ar)
{
    CDataBaseObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << BYTE(m_cLetter);
    } else {
        BYTE b;
        ar >> b;
        m_cLetter = char(b);
    }
}

CString CGender::GetSexText(char letter)
{
    CString text;
    text.LoadString(letter == 'M' ? IDS_SEX_MALE : letter == 'F' ? IDS_SEX_FEMALE : IDS_UNKNOWN);
    return text;
}

// Compares with the loaded language strings, so the words accepted are those GetSexText shows; the
// comparison is case-sensitive.
char CGender::ParseSexText(const wchar_t* text)
{
    CString male, female;
    male.LoadString(IDS_SEX_MALE);
    female.LoadString(IDS_SEX_FEMALE);
    if (male == text) return 'M';
    if (female == text) return 'F';
    return 'U';
}

// ---- CId -------------------------------------------------------------------

CId& CId::operator=(const CId& other)
{
    CDataBaseObject::CopyFrom(other);
    m_nOwner = other.m_nOwner;
    return *this;
}

void CId::Serialize(CArchive& ar)
{
    CDataBaseObject::Serialize(ar);
    if (ar.IsStoring()) ar << m_nOwner;
    else ar >> m_nOwner;
}

// ---- CPersonObject ---------------------------------------------------------

CPersonObject::CPersonObject()
{
    m_eventList.SetOwner(0);   // keeps (2)
}

CPersonObject::~CPersonObject()
{
    // Members are destroyed in reverse order of declaration, so m_userEvents goes before
    // m_eventList; emptying the list here keeps it from holding pointers to deleted events.
    m_eventList.RemoveAll();
}

LONG CPersonObject::SetRecordNumber(LONG number)
{
    CDataBaseObject::SetRecordNumber(number);
    m_id.SetOwner(number);   // keeps (1)
    return number;
}

void CPersonObject::Clear()
{
    CDataBaseObject::Clear();
    m_nTimeStamp = 0;
    // The whole list goes, not just the user events, since it may also point at a derived class's
    // own events.
    m_eventList.RemoveAll();
    m_names.DeleteAll();
    DeleteUserEvents();
}

// Runs from the end because RemoveAt shifts the later elements down. The list must be cleaned
// before DeleteAll, as IsKindOf needs live objects. Pointers obtained earlier from FirstUserEvent
// or FindUserEvent are dead afterwards.
void CPersonObject::DeleteUserEvents()
{
    // keeps (2): the event list may point at them
    for (INT_PTR i = m_eventList.GetSize() - 1; i >= 0; --i)
        if (m_eventList[i]->IsKindOf(RUNTIME_CLASS(CUserEvent))) m_eventList.RemoveAt(i);
    m_userEvents.DeleteAll();
}

CPersonObject& CPersonObject::CopyFrom(const CPersonObject& other)
{
    // Without this test CopyNames would empty the very array it is about to clone from, and the
    // user events would be lost the same way.
    if (this == &other) return *this;
    CDataBaseObject::CopyFrom(other);
    m_nTimeStamp = other.m_nTimeStamp;
    other.CopyNames(m_names);
    m_eventList.RemoveAll();   // BuildEventList fills it again
    DeleteUserEvents();
    for (INT_PTR i = 0; i < other.m_userEvents.GetSize(); ++i)
        m_userEvents.Add(static_cast<CUserEvent*>(other.m_userEvents[i])->Clone());
    return *this;
}

void CPersonObject::Serialize(CArchive& ar)
{
    CDataBaseObject::Serialize(ar);
    m_names.Serialize(ar);
    if (ar.IsStoring()) ar << m_nTimeStamp;
    else ar >> m_nTimeStamp;
}

// ---- names ----

CName* CPersonObject::AddName(CName* name)
{
    if (name) m_names.Add(name);
    return name;
}

CName* CPersonObject::FirstName()
{
    return static_cast<CName*>(m_names.First());
}

CName* CPersonObject::NextName()
{
    return static_cast<CName*>(m_names.Next());
}

CName* CPersonObject::GetNameAt(int index) const
{
    return index >= 0 && index < m_names.GetSize() ? static_cast<CName*>(m_names[index]) : nullptr;
}

CName* CPersonObject::FindName(int type) const
{
    // The constructor masks the type the same way, so 0x101 is stored as 1 and a search for 0x101
    // finds it.
    type &= 0xFF;
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i) {
        CName* name = static_cast<CName*>(m_names[i]);
        if (name->GetType() == type) return name;
    }
    return nullptr;
}

int CPersonObject::CopyNames(CObArrayEx& target) const
{
    target.DeleteAll();
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
        target.Add(static_cast<CName*>(m_names[i])->Clone());
    return int(m_names.GetSize());
}

CString CPersonObject::GetNameText(int type) const
{
    CName* name = FindName(type);
    return name ? name->GetText() : CString();
}

void CPersonObject::SetNameText(const wchar_t* text, int type, int create)
{
    if ((!text || !*text) && !create) return;
    // Only the first entry of the type changes; further entries of that type keep their text.
    if (CName* name = FindName(type)) name->SetText(text);
    else AddName(new CName(text, type));
}

// ---- event list ----

void CPersonObject::AddToEventList(CKyvEvent* event)
{
    if (event) m_eventList.Add(event);
}

CKyvEvent* CPersonObject::FirstListedEvent()
{
    return static_cast<CKyvEvent*>(m_eventList.First());
}

CKyvEvent* CPersonObject::NextListedEvent()
{
    return static_cast<CKyvEvent*>(m_eventList.Next());
}

void CPersonObject::BuildEventList()
{
    for (CUserEvent* e = FirstUserEvent(1); e; e = NextUserEvent()) {
        // The event is counted before it is listed, so numbering starts at 0 within each type:
        // user events of types A, B, A get 0, 0, 1 if none were listed before. Swapping these two
        // calls would start at 1.
        e->SetSequence(CountUserEventsOfType(e));
        AddToEventList(e);
    }
}

// ---- user events ----

CUserEvent* CPersonObject::AddUserEvent(CUserEvent* event)
{
    if (event) m_userEvents.Add(event);
    return event;
}

CUserEvent* CPersonObject::FirstUserEvent(int reload)
{
    // Without reload this only restarts the walk over the events in memory. With it they are
    // replaced, and if the chain cannot be read the array stays empty.
    if (reload) {
        DeleteUserEvents();
        std::vector<int32_t> numbers;
        if (RecordStore().GetRinList(numbers, kKindEvent, GetRecordNumber(), GetTypeLetter())) {
            for (int32_t number : numbers) {
                std::unique_ptr<CUserEvent> event(new CUserEvent);
                // An event that fails to load or has no event type is freed by the unique_ptr;
                // release hands the others to the array.
                if (event->Load(number) && event->GetEventType())
                    m_userEvents.Add(event.release());
            }
        }
    }
    return static_cast<CUserEvent*>(m_userEvents.First());
}

CUserEvent* CPersonObject::NextUserEvent()
{
    return static_cast<CUserEvent*>(m_userEvents.Next());
}

CUserEvent* CPersonObject::FindUserEvent(int sequence, int eventTypeNumber, int reload)
{
    // Called for the reload alone; the search below goes by index.
    if (reload) FirstUserEvent(1);
    for (INT_PTR i = 0; i < m_userEvents.GetSize(); ++i) {
        CUserEvent* e = static_cast<CUserEvent*>(m_userEvents[i]);
        if (e->GetSequence() == sequence && e->GetCachedEventTypeId() == eventTypeNumber) return e;
    }
    return nullptr;
}

// Counts in the event list, not in m_userEvents, so loaded events not yet listed do not count;
// BuildEventList's numbering rests on this.
int CPersonObject::CountUserEventsOfType(const CUserEvent* event) const
{
    if (!event) return 0;
    const int type = event->GetEventTypeId();
    int count = 0;
    for (INT_PTR i = 0; i < m_eventList.GetSize(); ++i) {
        CKyvEvent* e = static_cast<CKyvEvent*>(m_eventList[i]);
        if (e->IsKindOf(RUNTIME_CLASS(CUserEvent)) && static_cast<CUserEvent*>(e)->GetEventTypeId() == type) ++count;
    }
    return count;
}
