// db/model/UserEvent.cpp
// User events and event types; archive forms in UserEvent.h.
// Invariants:
//  (1) a user event owns its cached type; the type handed out with an out
//      pointer belongs to the caller;
//  (2) copies of events and types carry every field, so nothing typed by the
//      user is lost by copying a record.
// Calls: the record protocol (through CDataBaseObject) to load event types.
#include "db/model/UserEvent.h"

// The archive names the class of an object it stores, and reading creates the object through its
// default constructor. Both classes therefore need one, and renaming a class breaks archives
// already written.
IMPLEMENT_SERIAL(CEventType, CDataBaseObject, 1)
IMPLEMENT_SERIAL(CUserEvent, CKyvEvent, 1)

// ---- CEventType ------------------------------------------------------------

CEventType::CEventType()
{
    SetDefaults();
}

// The base starts out empty and CopyFrom fills it together with the fields, so construction and
// assignment share one list of fields. A new field has to be added there.
CEventType::CEventType(const CEventType& other)
    : CDataBaseObject()
{
    CopyFrom(other);
}

CEventType::~CEventType() = default;

// Touches neither the texts nor the record words; Clear resets those as well.
void CEventType::SetDefaults()
{
    m_flags[0] = 1;
    m_flags[1] = 0;
    m_flags[2] = 1;
    m_flags[3] = 0;
    m_cOwner = 'I';
    m_nHasTag = 0;
    m_nExtra = 0;
}

CEventType& CEventType::CopyFrom(const CEventType& other)
{
    if (this == &other) return *this;
    CDataBaseObject::CopyFrom(other);   // keeps (2): the copy still names its record
    m_title = other.m_title;
    m_abbreviation = other.m_abbreviation;
    m_shortForm = other.m_shortForm;
    m_gedcomTag = other.m_gedcomTag;
    for (int i = 0; i < kEventTypeSentences; ++i) m_sentences[i] = other.m_sentences[i];
    m_nHasTag = other.m_nHasTag;
    m_nExtra = other.m_nExtra;
    for (int i = 0; i < 4; ++i) m_flags[i] = other.m_flags[i];
    m_cOwner = other.m_cOwner;
    return *this;
}

void CEventType::Clear()
{
    SetDefaults();
    CDataBaseObject::Clear();
    m_title.Empty();
    m_abbreviation.Empty();
    m_shortForm.Empty();
    m_gedcomTag.Empty();
    for (CString& s : m_sentences) s.Empty();
}

CString CEventType::GetSentence(int index) const
{
    // An index outside 0..11 gives an empty string, and SetSentence ignores such an index, so
    // neither reaches past the array.
    return index >= 0 && index < kEventTypeSentences ? m_sentences[index] : CString();
}

void CEventType::SetSentence(int index, const wchar_t* text)
{
    if (index >= 0 && index < kEventTypeSentences) m_sentences[index] = text;
}

uint8_t CEventType::GetFlag(int index) const
{
    return index >= 0 && index < 4 ? m_flags[index] : 0;
}

void CEventType::SetFlag(int index, uint8_t value)
{
    if (index >= 0 && index < 4) m_flags[index] = value;
}

// The archive holds bare values without field names. Both branches must keep the same order and
// widths, since a field moved in one of them shifts everything read after it.
void CEventType::Serialize(CArchive& ar)
{
    CDataBaseObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_title << m_abbreviation << m_shortForm << m_gedcomTag;
        for (const CString& s : m_sentences) ar << s;
        ar << m_nHasTag;
        for (uint8_t f : m_flags) ar << BYTE(f);
        ar << BYTE(m_cOwner) << m_nExtra;
    } else {
        ar >> m_title >> m_abbreviation >> m_shortForm >> m_gedcomTag;
        for (CString& s : m_sentences) ar >> s;
        ar >> m_nHasTag;
        BYTE b;
        for (uint8_t& f : m_flags) { ar >> b; f = b; }
        ar >> b;
        m_cOwner = char(b);
        ar >> m_nExtra;
    }
}

// ---- CUserEvent ------------------------------------------------------------

CUserEvent::CUserEvent()
    : CKyvEvent(0)
{
}

// The type number is only remembered here. The type itself is loaded when GetEventType is first
// asked for it.
CUserEvent::CUserEvent(int ownerNumber, char ownerLetter, int eventTypeNumber)
    : CKyvEvent(0)
{
    m_nOwner = ownerNumber;
    m_cOwnerLetter = ownerLetter;
    m_nEventType = eventTypeNumber;
}

CUserEvent::CUserEvent(const CUserEvent& other)
    : CKyvEvent(0)
{
    CopyFrom(other);
}

CUserEvent::~CUserEvent() = default;

CUserEvent& CUserEvent::CopyFrom(const CUserEvent& other)
{
    if (this == &other) return *this;
    CKyvEvent::CopyFrom(other);
    m_nNext = other.m_nNext;
    m_nPrevious = other.m_nPrevious;
    m_nEventType = other.m_nEventType;
    m_nOwner = other.m_nOwner;
    m_nReserved = other.m_nReserved;
    m_cOwnerLetter = other.m_cOwnerLetter;
    m_cConfidential = other.m_cConfidential;
    m_firstText = other.m_firstText;
    m_description = other.m_description;
    m_thirdText = other.m_thirdText;
    m_temple = other.m_temple;   // keeps (2)
    m_nUsesTemple = other.m_nUsesTemple;
    // Asking the source for its type may load the record and fill the source's cache, although the
    // source is const here. This event then takes a clone, because each cache deletes its own
    // object and the two must not share one.
    CEventType* type = const_cast<CUserEvent&>(other).GetEventType();
    if (type) m_cachedType.reset(type->Clone());
    else m_cachedType.reset();
    return *this;
}

void CUserEvent::Clear()
{
    CKyvEvent::Clear();
    m_nDeleteMark = 0;
    m_nNext = m_nPrevious = m_nEventType = m_nOwner = 0;
    m_cOwnerLetter = ' ';
    m_cConfidential = 0;
    m_firstText.Empty();
    m_description.Empty();
    m_thirdText.Empty();
    m_cachedType.reset();
}

// The two branches must list the fields in the same order. The letters travel as BYTE and are
// turned back into char on reading.
void CUserEvent::Serialize(CArchive& ar)
{
    CKyvEvent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nDeleteMark << m_nReserved << m_nNext << m_nPrevious << m_nEventType << m_nOwner;
        ar << BYTE(m_cOwnerLetter) << BYTE(m_cConfidential);
        ar << m_firstText << m_description << m_thirdText;
        ar << m_nUsesTemple;
    } else {
        ar >> m_nDeleteMark >> m_nReserved >> m_nNext >> m_nPrevious >> m_nEventType >> m_nOwner;
        BYTE owner, confidential;
        ar >> owner >> confidential;
        m_cOwnerLetter = char(owner);
        m_cConfidential = char(confidential);
        ar >> m_firstText >> m_description >> m_thirdText;
        ar >> m_nUsesTemple;
        m_cachedType.reset();   // the type of the event read may differ
    }
}

DWORD CUserEvent::GetKey() const
{
    // The sequence fills the low 16 bits and the type key the high 16. Sequence 3 with type record
    // 5 gives 3 + (2005 << 16) = 131399683. A sequence above 65535 would run into the type key.
    // With no cached type, this call may read the type's record.
    return DWORD(GetSequence()) | (DWORD(GetSubTypeKey()) << 16);
}

void CUserEvent::SetEventTypeNumber(int number)
{
    // The comparison needs the old number, so it comes before the assignment. Setting the same
    // number again keeps the loaded type.
    if (number != m_nEventType) m_cachedType.reset();
    m_nEventType = number;
}

CString CUserEvent::GetName() const
{
    // Without a cached type the title comes from a temporary one and the cache stays empty, so
    // repeated calls read the record again. A type that cannot be loaded gives an empty name.
    if (m_cachedType) return m_cachedType->GetTitle();
    CEventType type;
    return type.Load(m_nEventType) ? type.GetTitle() : CString();
}

CEventType* CUserEvent::GetEventType(CEventType** owned)
{
    if (owned) {
        // This path neither uses nor fills the cache, so the caller may change or delete the type
        // without touching the event. The result of Load is not passed on; the pointer is non-null
        // either way.
        std::unique_ptr<CEventType> type(new CEventType);
        type->Load(m_nEventType);
        *owned = type.release();   // keeps (1): the caller's
        return *owned;
    }
    if (!m_cachedType) {
        std::unique_ptr<CEventType> type(new CEventType);
        // A failed load frees the new object and leaves the cache empty, so the next call tries
        // again.
        if (!type->Load(m_nEventType)) return nullptr;
        m_cachedType = std::move(type);
    }
    return m_cachedType.get();
}

// May read the type's record and fill the cache, even on a const event; GetCachedEventTypeId never
// loads anything.
int CUserEvent::GetEventTypeId() const
{
    CEventType* type = const_cast<CUserEvent*>(this)->GetEventType();
    return type ? type->GetRecordNumber() : 0;
}

int CUserEvent::GetCachedEventTypeId() const
{
    return m_cachedType ? m_cachedType->GetRecordNumber() : 0;
}
