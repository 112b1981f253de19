// db/model/Individual.cpp
// The individual record object; archive form in Individual.h.
// Invariants:
//  (1) copying copies data only: never the cached families, never the
//      reference count;
//  (2) loading from an archive is all or nothing: the fields are read into a
//      new object first and taken over only when the whole archive was read;
//  (3) every cached family pointer holds one count of its target
//      (FamilyCache.cpp keeps the counts).
// Calls: the name helpers for the slash form, the family cache, the record
// store for the CVN of a rebuilt person, the class library's archive and the
// clipboard's global memory.
#include "db/model/Individual.h"

#include "db/model/FamilyCache.h"
#include "db/model/Marriage.h"
#include "db/model/ObArrayEx.h"
#include "db/model/RecordAccess.h"
#include "text/Unicode.h"
#include "text/NameUtils.h"

#include <array>
#include <memory>

// Holds one person's data in memory and moves it between objects and archives. Construction,
// copying and loading meet in CopyFrom: the copying constructors start from an empty object and
// call it, and Serialize fills a temporary object and hands that over. Names are kept as one
// slash-form text, so the name getters split that text on each call and the setters join the parts
// and store it again. The cached family pointers stay outside this path: they start as null, are
// not touched by CopyFrom, and give their counts back in the destructor.
IMPLEMENT_SERIAL(CIndividual, CPersonObject, 1)

namespace {

// Positions of SplitGedcomName's nine outputs.
enum { kGiven1, kGiven2, kGivenRest, kGiven, kSurname, kSuffix, kSuffix1, kSuffix2, kSuffixRest };

// The terminator is excluded explicitly, so loops that skip white space stop at the end of the
// text.
bool IsWhite(wchar_t ch) { return ch != 0 && UniIsSpace(ch); }

} // namespace

// ---- construction ----------------------------------------------------------

CIndividual::CIndividual()
{
    // The array must not delete its marriages, since they are shared and counted;
    // ReleaseSpouseFamilies gives the counts back instead.
    m_spouseFamilies.SetOwner(0);
    ResetFields();
    ResetCachedFamilies();
}

CIndividual::CIndividual(const CIndividual& other)
    : CIndividual()
{
    // The delegated constructor has already set the family pointers to null, so the destructor
    // finds valid values even if this copy raises an exception.
    CopyFrom(other);
}

CIndividual::CIndividual(const CIndividual& loaded, int numberOption)
    : CIndividual()
{
    CopyFrom(loaded);
    // A negative option keeps the display name copied from the source. Here only the limit of 100
    // characters applies, as no measure is passed.
    if (numberOption >= 0) m_displayName = FormatDisplayName(numberOption, 100, 0, nullptr);
}

CIndividual::~CIndividual()
{
    // Assigning null gives back the count the pointer holds; the marriage itself may live on with
    // other holders.
    AssignMarriage(m_pParentFamily, nullptr);
    AssignMarriage(m_pOwnFamily, nullptr);
    ReleaseSpouseFamilies(this);
}

void CIndividual::ResetFields()
{
    // -1 means not known, whereas 0 would state that the person has no parent families.
    m_nParentsCount = -1;
    m_nSpare1 = m_nSpare2 = 0;
    m_nFirstMedia = 0;
    m_nContactRecord = 0;
    m_nParentFamilyCount = 0;
    m_nFirstMarriage = 0;
    m_nFirstFamilyLink = 0;
    m_nParentsMarriage = 0;
    m_nChosenParents = 0;
    m_nMarriageCount = 0;
    m_nHasCitations = 0;
    m_nContactLoaded = 0;
    m_nArchiveExportTime = 0;
    m_nRefCount = 0;
    memset(m_uniqueId, 0, sizeof m_uniqueId);
}

// Only overwrites the two pointers and gives back no count. Pointers that still hold a family must
// be emptied through AssignMarriage first, as the destructor does.
void CIndividual::ResetCachedFamilies()
{
    m_pParentFamily = nullptr;
    m_pOwnFamily = nullptr;
}

void CIndividual::Clear()
{
    ResetFields();
    CPersonObject::Clear();
    m_birth.Clear();
    m_death.Clear();
    m_christening.Clear();
    m_burial.Clear();
    m_baptism.Clear();
    m_endowment.Clear();
    m_sealingToParents.Clear();
    m_sex.SetLetter('U');
    ReleaseSpouseFamilies(this);
    m_relationCode.Empty();
    m_displayName.Empty();
    for (CString& s : m_contact) s.Empty();
}

CIndividual& CIndividual::CopyFrom(const CIndividual& other)
{
    if (this == &other) return *this;
    CPersonObject::CopyFrom(other);
    m_nSpare1 = other.m_nSpare1;
    m_nSpare2 = other.m_nSpare2;
    m_nFirstMedia = other.m_nFirstMedia;
    m_nUserEventChain = other.m_nUserEventChain;
    m_nContactRecord = other.m_nContactRecord;
    m_nFirstMarriage = other.m_nFirstMarriage;
    m_nChosenParents = other.m_nChosenParents;
    m_nParentsMarriage = other.m_nParentsMarriage;
    m_nFirstFamilyLink = other.GetParentLinkId();
    m_sex.CopyFrom(other.m_sex);
    m_nMarriageCount = other.m_nMarriageCount;
    // The count is asked from the helper, not copied as a field, and this may go to the family
    // file. Serialize therefore passes a source whose count is not negative. The cast is needed
    // because the helper takes a non-const object.
    m_nParentsCount = int16_t(GetParentFamilyCount(const_cast<CIndividual*>(&other),
                                                   other.GetRecordNumber(), 0));
    m_nHasCitations = other.m_nHasCitations;
    m_nContactLoaded = other.m_nContactLoaded;
    m_nArchiveExportTime = other.m_nArchiveExportTime;
    m_birth.CopyFrom(other.m_birth);
    m_death.CopyFrom(other.m_death);
    m_christening.CopyFrom(other.m_christening);
    m_burial.CopyFrom(other.m_burial);
    m_baptism.CopyFrom(other.m_baptism);
    m_endowment.CopyFrom(other.m_endowment);
    m_sealingToParents.CopyFrom(other.m_sealingToParents);
    m_relationCode = other.m_relationCode;
    m_displayName = other.m_displayName;
    for (int i = 0; i < kContactFieldCount; ++i) m_contact[i] = other.m_contact[i];
    memcpy(m_uniqueId, other.m_uniqueId, sizeof m_uniqueId);
    return *this;   // keeps (1)
}

// ---- archive ---------------------------------------------------------------

// The seven events and ordinances in the order of the archive.
std::array<CKyvEvent*, 7> CIndividual::ArchivedEvents()
{
    // This order is part of the archive form: both directions of Serialize walk it, so changing it
    // would load one event's data into another. It differs from the order in BuildEventList, where
    // christening comes before death.
    return {&m_birth, &m_death, &m_christening, &m_burial, &m_baptism, &m_endowment, &m_sealingToParents};
}

void CIndividual::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        // keeps (2): read everything into a new object, then take it over.
        std::unique_ptr<CIndividual> read(new CIndividual);
        // The qualified call reads the person part only; a plain Serialize call would be virtual
        // and come back here without end.
        read->CPersonObject::Serialize(ar);
        read->m_sex.Serialize(ar);
        for (CKyvEvent* e : read->ArchivedEvents()) e->Serialize(ar);
        // Order and field widths must match the storing branch below exactly, because the values
        // carry no tags.
        ar >> read->m_nSpare1 >> read->m_nFirstMedia >> read->m_nUserEventChain >> read->m_nContactRecord
           >> read->m_nParentFamilyCount >> read->m_nSpare2 >> read->m_nFirstMarriage
           >> read->m_nFirstFamilyLink >> read->m_nParentsMarriage >> read->m_nChosenParents;
        ar >> read->m_nMarriageCount >> read->m_nParentsCount;
        ar >> read->m_nHasCitations >> read->m_nContactLoaded >> read->m_nArchiveExportTime;
        ar >> read->m_relationCode >> read->m_displayName;
        for (CString& s : read->m_contact) ar >> s;

        // Take over the archived fields; the parents count comes as read,
        // without asking the family file.
        const int16_t parentsCount = read->m_nParentsCount;
        // A count of -1 is raised to 0 only in the temporary object, so that CopyFrom has a known
        // count to use; the next lines then restore the archived -1 in this object.
        read->m_nParentsCount = parentsCount < 0 ? 0 : parentsCount;
        CopyFrom(*read);
        m_nParentsCount = parentsCount;
        // CopyFrom leaves this count out, so without this line the object would keep its value
        // from before the load.
        m_nParentFamilyCount = read->m_nParentFamilyCount;
        m_nFirstFamilyLink = read->m_nFirstFamilyLink;
        return;
    }
    CPersonObject::Serialize(ar);
    m_sex.Serialize(ar);
    for (CKyvEvent* e : ArchivedEvents()) e->Serialize(ar);
    ar << m_nSpare1 << m_nFirstMedia << m_nUserEventChain << m_nContactRecord << m_nParentFamilyCount
       << m_nSpare2 << m_nFirstMarriage << m_nFirstFamilyLink << m_nParentsMarriage << m_nChosenParents;
    ar << m_nMarriageCount << m_nParentsCount;
    ar << m_nHasCitations << m_nContactLoaded << m_nArchiveExportTime;
    ar << m_relationCode << m_displayName;
    for (const CString& s : m_contact) ar << s;
}

// ---- events ----------------------------------------------------------------

void CIndividual::BuildEventList()
{
    // A list that already has entries is left as it is, so a second call does not add the same
    // events twice.
    if (GetListedEventCount() != 0) return;
    for (CKyvEvent* e : {static_cast<CKyvEvent*>(&m_birth), static_cast<CKyvEvent*>(&m_christening),
                         static_cast<CKyvEvent*>(&m_death), static_cast<CKyvEvent*>(&m_burial),
                         static_cast<CKyvEvent*>(&m_baptism), static_cast<CKyvEvent*>(&m_endowment),
                         static_cast<CKyvEvent*>(&m_sealingToParents)})
        AddToEventList(e);
    CPersonObject::BuildEventList();
}

// ---- name parts ------------------------------------------------------------

void CIndividual::SplitPrimaryName(CString parts[9]) const
{
    // The argument order must follow the enum above, since callers pick the parts by those
    // positions.
    SplitGedcomName(GetNameText(kNamePrimary), parts[kGiven1], parts[kGiven2], parts[kGivenRest],
                    parts[kGiven], parts[kSurname], parts[kSuffix], parts[kSuffix1], parts[kSuffix2],
                    parts[kSuffixRest]);
}

// One part of the primary name; with no given names, the part at
// whenNoGiven instead (-1: the part itself in any case).
CString CIndividual::NamePart(int part, int whenNoGiven) const
{
    CString p[9];
    SplitPrimaryName(p);
    // The test is on the given names as a whole, not on the part asked for. The marker is -1
    // because 0 is a valid position, the first given name.
    return (whenNoGiven >= 0 && p[kGiven].IsEmpty()) ? p[whenNoGiven] : p[part];
}

// With no given names and the suffix "Jr", this returns "Jr", and so does GetSuffix.
CString CIndividual::GetGivenNames() const { return NamePart(kGiven, kSuffix); }
CString CIndividual::GetSurname() const { return NamePart(kSurname, -1); }
CString CIndividual::GetSuffix() const { return NamePart(kSuffix, -1); }
CString CIndividual::GetFirstGivenName() const { return NamePart(kGiven1, kSuffix1); }
CString CIndividual::GetSecondGivenName() const { return NamePart(kGiven2, kSuffix2); }
CString CIndividual::GetOtherGivenNames() const { return NamePart(kGivenRest, kSuffixRest); }

void CIndividual::GetSortNameParts(CString& surname, CString& firstGiven, CString& secondGiven) const
{
    CString p[9];
    SplitPrimaryName(p);
    // The fallback rule is repeated here so that one split serves all three parts; a change in
    // NamePart or in the getters' fallbacks must be made here too.
    const bool noGiven = p[kGiven].IsEmpty();   // as NamePart chooses
    surname = p[kSurname];
    firstGiven = noGiven ? p[kSuffix1] : p[kGiven1];
    secondGiven = noGiven ? p[kSuffix2] : p[kGiven2];
}

void CIndividual::SplitSurnameAndGiven(const CPersonObject* person, CString& surname, CString& given)
{
    CString g, s, x;
    // A null person is split as an empty name. When nothing stands before the surname, the third
    // piece serves as the given name.
    SplitNameAtSlashes(person ? person->GetNameText(kNamePrimary) : CString(), g, s, x);
    surname = s;
    given = g.IsEmpty() ? x : g;
}

CString CIndividual::GetCvnNoDashes() const
{
    CString cvn = GetCvn();
    // Works on a local copy, so the person's stored number keeps its dashes.
    cvn.Remove(L'-');
    return cvn;
}

void CIndividual::SetNameFromParts(const wchar_t* first, const wchar_t* second, const wchar_t* other,
                                   const wchar_t* surname, const wchar_t* suffix)
{
    CString text;
    BuildGedcomName(text, first, second, other, surname, suffix);
    SetNameText(text, kNamePrimary, 0);
}

void CIndividual::SetNameParts(const wchar_t* givenNames, const wchar_t* surname, const wchar_t* suffix)
{
    CString first, second, rest;
    // "Anna Maria Luisa Jo" becomes "Anna", "Maria" and "Luisa Jo"; words after the second stay
    // together as the other names.
    SplitNameByFirstSpace(givenNames, first, second, rest);
    SetNameFromParts(first, second, rest, surname, suffix);
}

int CIndividual::SplitNameByFirstSpace(const wchar_t* text, CString& first, CString& second, CString& rest)
{
    // The outputs are emptied before the text is read, so the text must not point into one of
    // them.
    first.Empty();
    second.Empty();
    rest.Empty();
    const wchar_t* p = text ? text : L"";
    // The pointer is captured by reference, so each call goes on where the previous word ended.
    auto word = [&p](CString& out) {
        while (IsWhite(*p)) ++p;
        const wchar_t* b = p;
        while (*p && !IsWhite(*p)) ++p;
        out = CString(b, int(p - b));
        return !out.IsEmpty();
    };
    int parts = 0;
    if (word(first)) ++parts;
    // The second word is looked for only after a first was found, which keeps the returned count
    // equal to the number of leading outputs filled.
    if (parts == 1 && word(second)) ++parts;
    if (parts == 2) {
        while (IsWhite(*p)) ++p;
        const wchar_t* e = p + wcslen(p);
        while (e > p && IsWhite(e[-1])) --e;
        // For "Anna Maria  " the skip has already reached the terminator, so this length is 0 and
        // the result is 2. Without the e > p test the trimming would step back over the skipped
        // spaces and make the length negative.
        rest = CString(p, int(e - p));
        if (!rest.IsEmpty()) ++parts;
    }
    return parts;
}

// ---- other operations ------------------------------------------------------

int CIndividual::HasAddress() const
{
    // One filled contact field is enough, so a person with only a phone number or an e-mail counts
    // as having an address.
    for (const CString& s : m_contact)
        if (!s.IsEmpty()) return 1;
    return 0;
}

int CIndividual::HasNoAddress(const CIndividual* individual)
{
    // A null individual counts as having no address and gives 1.
    return individual && individual->HasAddress() ? 0 : 1;
}

CString CIndividual::FormatBirthText(int charLimit, const ITextWidth* measure, int pixelLimit) const
{
    return m_birth.FormatDateAndPlace(charLimit, measure, pixelLimit, 0);
}

CString CIndividual::FormatDeathText(int charLimit, const ITextWidth* measure, int pixelLimit) const
{
    return m_death.FormatDateAndPlace(charLimit, measure, pixelLimit, 0);
}

void CIndividual::RebuildDisplayName(int numberOption, int maxWidth, const ITextWidth* measure)
{
    // The width applies beside the fixed limit of 100 characters, the same limit the kept copy's
    // constructor uses.
    m_displayName = FormatDisplayName(numberOption, 100, maxWidth, measure);
}

CString CIndividual::GetContactField(ContactField field) const
{
    // A field outside the ten, including kContactFieldCount itself, gives an empty text.
    return field >= 0 && field < kContactFieldCount ? m_contact[field] : CString();
}

void CIndividual::SetContactField(ContactField field, const wchar_t* text)
{
    // Writing to a field out of range is ignored without notice to the caller.
    if (field >= 0 && field < kContactFieldCount) m_contact[field] = text;
}
