// db/model/KyvEvent.cpp
// Standard events and ordinances; the table of kinds is in KyvEvent.h.
// Invariants:
//  (1) the sub-type of a standard event or ordinance is its type code;
//  (2) an event's archive never holds the record words, so an embedded
//      event read back keeps the record words of the object it is read into.
// Calls: CDate for dates and their text, the place fitting, text measuring.
#include "db/model/KyvEvent.h"

#include "db/model/ModelSettings.h"
#include "db/model/TextCheck.h"
#include "lang/KyvRes.h"

// Implements events that carry a date and a place, and ordinances that add a temple. The type code
// given at construction picks a row of one fixed table, which supplies name, letter, date context
// and category. Copying runs through CopyFrom at each class level, and the archive form is built
// the same way, base part first. Text is formatted from copies of the date, and an ordinance's
// state is worked out on demand from the date's status, qualifier and year.
IMPLEMENT_SERIAL(CKyvEvent, CDataBaseObject, 1)
IMPLEMENT_SERIAL(COrdinance, CKyvEvent, 1)
IMPLEMENT_SERIAL(CBirth, CKyvEvent, 1)
IMPLEMENT_SERIAL(CChristening, CKyvEvent, 1)
IMPLEMENT_SERIAL(CDeath, CKyvEvent, 1)
IMPLEMENT_SERIAL(CBurial, CKyvEvent, 1)
IMPLEMENT_SERIAL(CMarriageEvent, CKyvEvent, 1)
IMPLEMENT_SERIAL(CBaptism, COrdinance, 1)
IMPLEMENT_SERIAL(CEndowment, COrdinance, 1)
IMPLEMENT_SERIAL(CSealingToParents, COrdinance, 1)
IMPLEMENT_SERIAL(CSealingToSpouse, COrdinance, 1)

namespace {

// What each type code of a standard event or ordinance stands for.
struct EventKind {
    int typeCode;
    char letter;
    UINT nameId;
    // Handed to SetDateContext by the constructors of the concrete classes.
    int dateContext;
    int category;
};

// Every code used with the constructor macros below needs a row here, because they dereference the
// result of FindKind without testing it.
const EventKind kEventKinds[] = {
    {2, 'B', IDS_EVENT_BIRTH, 2, 0},
    {3, 'C', IDS_EVENT_CHRISTENING, 2, 0},
    {4, 'D', IDS_EVENT_DEATH, 4, 5},
    {5, 'R', IDS_EVENT_BURIAL, 5, 0},
    {6, 'G', IDS_EVENT_MARRIAGE, 3, 4},
    {7, 'A', IDS_EVENT_BAPTISM, 6, 1},
    {8, 'E', IDS_EVENT_ENDOWMENT, 7, 1},
    {9, 'p', IDS_EVENT_SEALING_PARENTS, 8, 2},
    {10, 'S', IDS_EVENT_SEALING_SPOUSE, 9, 3},
};

// Gives null for a code without a row, such as the default 0, so the other callers test the
// result.
const EventKind* FindKind(int typeCode)
{
    for (const EventKind& k : kEventKinds)
        if (k.typeCode == typeCode) return &k;
    return nullptr;
}

// Status words of the date library that decide ordinance states.
enum OrdinanceStatus {
    // These must equal the values GetStatus returns. Numbers absent here, such as 6, 7 and 12,
    // reach the default branch of GetOrdinanceState.
    kBic = 1, kCancelled = 2, kChild = 3, kCleared = 4, kCompleted = 5, kDone = 8,
    kDns = 9, kDnsCan = 10, kInfant = 11, kPre1970 = 13, kStillborn = 14,
    kSubmitted = 15, kUncleared = 16,
};
// A value of the date's qualifier, not of its status; kSubmitted is the separate status word.
const int kQualifierSubmitted = 6;

} // namespace

// ---- CKyvEvent -------------------------------------------------------------

CKyvEvent::CKyvEvent(int typeCode, const CDate* date, const CPlace* place)
{
    SetSubType(typeCode);   // keeps (1)
    if (date) m_date = *date;
    if (place) m_place = *place;
}

CKyvEvent::CKyvEvent(const CKyvEvent& other)
    : CDataBaseObject()
{
    CopyFrom(other);
}

CKyvEvent::~CKyvEvent() = default;

CKyvEvent* CKyvEvent::Clone() const
{
    return new CKyvEvent(*this);
}

// Not virtual: a call through a CKyvEvent reference copies no temple, even when both objects are
// ordinances.
CKyvEvent& CKyvEvent::CopyFrom(const CKyvEvent& other)
{
    if (this == &other) return *this;
    CDataBaseObject::CopyFrom(other);
    m_nSequence = other.m_nSequence;
    // Goes through the virtual accessors, which do nothing here and return 0, so a mark is carried
    // over only between classes that override them.
    SetDeleteMark(other.GetDeleteMark());
    m_date = other.m_date;
    m_place = other.m_place;
    return *this;
}

void CKyvEvent::Serialize(CArchive& ar)
{
    // Names CKyvObject instead of the direct base CDataBaseObject; that is what leaves the record
    // words out.
    CKyvObject::Serialize(ar);   // keeps (2)
    if (ar.IsStoring()) ar << m_nSequence;
    else ar >> m_nSequence;
    m_date.Serialize(ar);
    m_place.Serialize(ar);
}

CString CKyvEvent::GetName() const
{
    CString name;
    if (UINT id = GetNameStringId(GetTypeCode())) name.LoadString(id);
    return name;
}

// Clears the caller's pointer even though there is no event type to return, so it is never left
// unset.
CEventType* CKyvEvent::GetEventType(CEventType** owned)
{
    if (owned) *owned = nullptr;
    return nullptr;
}

int CKyvEvent::GetCategory() const
{
    // Only an object of exactly this class is refused. A bare COrdinance with type 7 still gets
    // category 1, although GetLetter gives it 0.
    const EventKind* kind = GetRuntimeClass() == RUNTIME_CLASS(CKyvEvent) ? nullptr : FindKind(GetTypeCode());
    return kind ? kind->category : 0;
}

char CKyvEvent::GetLetter() const
{
    const CRuntimeClass* rc = GetRuntimeClass();
    if (rc == RUNTIME_CLASS(CKyvEvent) || rc == RUNTIME_CLASS(COrdinance)) return 0;
    const EventKind* kind = FindKind(GetTypeCode());
    return kind ? kind->letter : 0;
}

void CKyvEvent::Clear()
{
    CDataBaseObject::Clear();
    m_nSequence = 0;
    m_date.Clear();
    m_place.Clear();
}

// Keeps the type code, so a cleared concrete event still finds its name, letter and category in
// the table.
void CKyvEvent::ClearData()
{
    m_date.Clear();
    m_place.Clear();
    SetReferenceWord(0);
    SetNoteLink(0);
}

void CKyvEvent::SetDateContext(int context)
{
    m_date.Value().SetContext(context);
}

UINT CKyvEvent::GetNameStringId(int typeCode)
{
    const EventKind* kind = FindKind(typeCode);
    return kind ? kind->nameId : 0;
}

namespace {

// The date's display text; formatting caches the text in the date, so it
// works on a copy of the event's date.
CString DisplayText(const CDate& date)
{
    CDate copy(date);
    return copy.FormatText(false);
}

// Either bit alone means no year: flags 0x0810 masked with 0x0802 leave 0x0800, so the result is
// false.
bool HasYear(const CDate& date)
{
    return (date.Value().GetFlags() & (0x0800 | 0x0002)) == 0;   // the year-missing flags
}

} // namespace

CString CKyvEvent::FormatDate() const
{
    return m_date.HasValue() ? DisplayText(m_date) : CString();
}

CString CKyvEvent::FormatDateFitted(int charLimit, const ITextWidth* measure) const
{
    if (!m_date.HasValue()) return CString();
    CDate copy(m_date);
    return copy.FitToWidth(charLimit, measure);
}

CString CKyvEvent::FormatDateAndPlace(int charLimit, const ITextWidth* measure, int pixelLimit, long recordNumber) const
{
    CString number;
    if (recordNumber != 0 && ModelSettings().m_nRecordNumberDisplay == 1) number.Format(L" -- %ld", recordNumber);
    // The dash stands between date and place: a date without a place ends
    // with the date, not with a dangling dash.
    const bool hasPlace = !m_place.IsEmpty();
    CString head = m_date.HasValue() ? DisplayText(m_date) : CString();
    // A place without a date still gets the leading dash, as in "- Oslo".
    if (hasPlace) head += m_date.HasValue() ? L" - " : L"- ";
    if (!measure) pixelLimit = 3;   // only characters count
    int headWidth = MeasureTextWidth(measure, head);
    int numberWidth = MeasureTextWidth(measure, number);

    CString out;
    // Strictly less, so at least one character remains for the place. With a limit of 30, the head
    // "1900 - " (7) and the number " -- 12" (6), the place may take 17.
    if (head.GetLength() + number.GetLength() < charLimit && headWidth + numberWidth < pixelLimit) {
        CString place = FormatPlaceFitted(m_place, charLimit - head.GetLength() - number.GetLength(),
                                          L", ", measure, pixelLimit - headWidth - numberWidth);
        out = head + place + number;
    } else if (number.IsEmpty()) {
        out = head;
    } else {
        // With a place, the head already ends in a dash, so the number follows directly: "1900 -
        // 12". Without one the dash is added here, giving the same form.
        out.Format(L"%s%s%ld", head.GetString(), hasPlace ? L"" : L" - ", recordNumber);
    }
    // Without date and place the number text would otherwise begin with its separating blank.
    out.TrimLeft();
    return out;
}

// The status word decides first; qualifier and year count only when the status is none of those
// listed. Some words depend on the type: kBic gives 2 for type 9 but 0 for type 7, kChild gives 1
// for types 7 and 8 only, and kStillborn gives 1 for 7 to 9 but 0 for 10.
int CKyvEvent::GetOrdinanceState() const
{
    if (!m_date.HasValue()) return 0;
    const int type = GetTypeCode();
    switch (m_date.Value().GetStatus()) {
    case kBic: return type == 9 ? 2 : 0;
    case kCancelled: case kCompleted: case kDone: case kPre1970: return 2;
    case kChild: case kInfant: return (type == 7 || type == 8) ? 1 : 0;
    case kDns: case kDnsCan: return 1;
    case kStillborn: return (type >= 7 && type <= 9) ? 1 : 0;
    case kCleared: case kSubmitted: return 3;
    case kUncleared: return 0;
    default:
        if (m_date.Value().GetQualifier() == kQualifierSubmitted) return 3;
        return HasYear(m_date) ? 2 : 0;
    }
}

int CKyvEvent::IsStillbornStatus() const
{
    return m_date.Value().GetStatus() == kStillborn ? 1 : 0;
}

// Narrower than state 2 of GetOrdinanceState, which also covers kCancelled, kBic for type 9 and a
// plain date with a year.
int CKyvEvent::IsCompletedStatus() const
{
    int s = m_date.Value().GetStatus();
    return (s == kCompleted || s == kDone || s == kPre1970) ? 1 : 0;
}

// Looks at the qualifier whatever the status is, unlike GetOrdinanceState.
int CKyvEvent::IsSubmittedQualifier() const
{
    return m_date.Value().GetQualifier() == kQualifierSubmitted ? 1 : 0;
}

int HasNoPlace(const CKyvEvent* event)
{
    return event && event->GetPlace().IsEmpty() ? 1 : 0;
}

// A null event gives 0, so 0 does not prove that there is data. A temple is not looked at: an
// ordinance holding only a temple counts as empty.
int IsEmpty(const CKyvEvent* event)
{
    return event && !event->GetDate().HasValue() && event->GetPlace().IsEmpty() ? 1 : 0;
}

int IsEventEntryEmpty(const CKyvEvent* event, int32_t word1, int32_t word2)
{
    return IsEmpty(event) && word1 == 0 && word2 == 0 ? 1 : 0;
}

// ---- COrdinance ------------------------------------------------------------

COrdinance::COrdinance(int typeCode, const CDate* date, const CPlace* place, const CTemple* temple)
    : CKyvEvent(typeCode, date, place)
{
    // The flag records that a temple was passed, even if that temple is itself empty.
    if (temple) {
        m_temple = *temple;
        m_nHasTemple = 1;
    }
}

COrdinance::COrdinance(const COrdinance& other)
    : CKyvEvent(other.GetTypeCode())
{
    CopyFrom(other);
}

COrdinance::~COrdinance() = default;

COrdinance* COrdinance::Clone() const
{
    return new COrdinance(*this);
}

COrdinance& COrdinance::CopyFrom(const CKyvEvent& other)
{
    if (this == &other) return *this;
    CKyvEvent::CopyFrom(other);
    // The source may be an event without temple operations, such as a burial. GetTemple is then
    // null and GetHasTemple 0, so an older temple here is cleared and not kept.
    if (const CTemple* t = other.GetTemple()) SetTemple(*t);
    else m_temple.Clear();
    SetHasTemple(other.GetHasTemple());
    return *this;
}

// Loading must read in the order of storing: the event part, the temple, then the flag.
void COrdinance::Serialize(CArchive& ar)
{
    CKyvEvent::Serialize(ar);
    m_temple.Serialize(ar);
    if (ar.IsStoring()) ar << m_nHasTemple;
    else ar >> m_nHasTemple;
}

void COrdinance::Clear()
{
    CKyvEvent::Clear();
    ClearTemple();
}

// Temple and flag are reset together so that the flag cannot outlive the temple.
void COrdinance::ClearTemple()
{
    m_temple.Clear();
    m_nHasTemple = 0;
}

// ---- Concrete classes ------------------------------------------------------

#define KYV_IMPLEMENT_STANDARD_EVENT(Class, code)                             \
    Class::Class(const CDate* date, const CPlace* place)                      \
        : CKyvEvent(code, date, place)                                        \
    {                                                                         \
        SetDateContext(FindKind(code)->dateContext);                          \
    }                                                                         \
    Class::Class(const Class& other) : Class()                                \
    {                                                                         \
        CopyFrom(other);                                                      \
    }

// The context is set after the base constructor has copied the date, because it is applied to that
// stored date. Copying first delegates to the default constructor, so code and context are in
// place before CopyFrom runs.
#define KYV_IMPLEMENT_ORDINANCE(Class, code)                                  \
    Class::Class(const CDate* date, const CPlace* place, const CTemple* temple) \
        : COrdinance(code, date, place, temple)                               \
    {                                                                         \
        SetDateContext(FindKind(code)->dateContext);                          \
    }                                                                         \
    Class::Class(const Class& other) : Class()                                \
    {                                                                         \
        CopyFrom(other);                                                      \
    }

// Each code must be the class's own row in kEventKinds; CBaptism with 7, for example, gets date
// context 6.
KYV_IMPLEMENT_STANDARD_EVENT(CBirth, 2)
KYV_IMPLEMENT_STANDARD_EVENT(CChristening, 3)
KYV_IMPLEMENT_STANDARD_EVENT(CDeath, 4)
KYV_IMPLEMENT_STANDARD_EVENT(CBurial, 5)
KYV_IMPLEMENT_STANDARD_EVENT(CMarriageEvent, 6)
KYV_IMPLEMENT_ORDINANCE(CBaptism, 7)
KYV_IMPLEMENT_ORDINANCE(CEndowment, 8)
KYV_IMPLEMENT_ORDINANCE(CSealingToParents, 9)
KYV_IMPLEMENT_ORDINANCE(CSealingToSpouse, 10)

CSealingToParents::CSealingToParents(const CKyvEvent& other)
    : CSealingToParents()
{
    // An event without a temple leaves this one empty with its flag at 0.
    CopyFrom(other);
}
