// db/model/Marriage.cpp
// The marriage record object; archive form in Marriage.h.
// Invariants:
//  (1) copying copies data only: never the cached individuals, never the
//      reference count (a copy is a new object without holders);
//  (2) loading from an archive is all or nothing: the fields are read into a
//      new object first and taken over only when the whole archive was read;
//  (3) every cached pointer and child entry holds one count (FamilyCache.cpp).
// Calls: the family cache, the events' text forms.
#include "db/model/Marriage.h"

#include "db/model/FamilyCache.h"
#include "db/model/FamilyLink.h"
#include "db/model/RecordAccess.h"

#include <memory>

IMPLEMENT_SERIAL(CMarriage, CPersonObject, 1)

CMarriage::CMarriage()
{
    m_children.SetOwner(0);
    ResetFields();
    ResetCachedFamilies();
}

CMarriage::CMarriage(const CMarriage& other)
    : CMarriage()
{
    CopyFrom(other);
}

CMarriage::~CMarriage()
{
    AssignIndividual(m_pHusband, nullptr);
    AssignIndividual(m_pWife, nullptr);
    AssignIndividual(m_pThird, nullptr);
    ::ReleaseChildren(this);
}

void CMarriage::ResetFields()
{
    CPersonObject::Clear();
    m_nChildCount = -1;
    m_nHusband = m_nWife = 0;
    m_nUserEventChain = 0;
    m_nSpare = 0;
    m_nFirstChildLink = 0;
    m_cStatus = 'M';
    m_nFlags = 0;
    memset(m_uniqueId, 0, sizeof m_uniqueId);
    SetSealingToSpouse(CSealingToSpouse());
    m_marriageEvent.Clear();
    m_children.SetOwner(0);
    ::ReleaseChildren(this);
    m_nRefCount = 0;
}

void CMarriage::ResetCachedFamilies()
{
    m_pHusband = nullptr;
    m_pWife = nullptr;
    m_pThird = nullptr;
}

CMarriage& CMarriage::CopyFrom(const CMarriage& other)
{
    if (this == &other) return *this;
    CPersonObject::CopyFrom(other);
    m_nHusband = other.m_nHusband;
    m_nWife = other.m_nWife;
    m_nUserEventChain = other.m_nUserEventChain;
    m_nSpare = other.m_nSpare;
    m_nFirstChildLink = other.m_nFirstChildLink;
    m_nChildCount = other.m_nChildCount;
    m_cStatus = other.m_cStatus;
    m_nFlags = other.m_nFlags;
    m_marriageEvent.CopyFrom(other.m_marriageEvent);
    SetSealingToSpouse(other.m_sealingToSpouse);
    memcpy(m_uniqueId, other.m_uniqueId, sizeof m_uniqueId);
    return *this;   // keeps (1)
}

void CMarriage::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        // keeps (2)
        std::unique_ptr<CMarriage> read(new CMarriage);
        read->CPersonObject::Serialize(ar);
        read->m_sealingToSpouse.Serialize(ar);
        read->m_marriageEvent.Serialize(ar);
        ar >> read->m_nHusband >> read->m_nWife >> read->m_nUserEventChain >> read->m_nSpare
           >> read->m_nFirstChildLink;
        ar >> read->m_nChildCount;
        BYTE status, flags;
        ar >> status >> flags;
        read->m_cStatus = char(status);
        read->m_nFlags = flags;
        int16_t holders;
        ar >> holders;   // keeps (1): the count of the archived object is not ours
        CopyFrom(*read);
        return;
    }
    CPersonObject::Serialize(ar);
    m_sealingToSpouse.Serialize(ar);
    m_marriageEvent.Serialize(ar);
    ar << m_nHusband << m_nWife << m_nUserEventChain << m_nSpare << m_nFirstChildLink;
    ar << m_nChildCount;
    ar << BYTE(m_cStatus) << BYTE(m_nFlags);
    ar << m_nRefCount;
}

void CMarriage::BuildEventList()
{
    if (GetListedEventCount() != 0) return;
    AddToEventList(&m_marriageEvent);
    AddToEventList(&m_sealingToSpouse);
    CPersonObject::BuildEventList();
}

void CMarriage::SetSealingToSpouse(const CSealingToSpouse& sealing)
{
    m_sealingToSpouse.CopyFrom(sealing);
}

CString CMarriage::FormatMarriageText(int charLimit, const ITextWidth* measure, int pixelLimit) const
{
    return m_marriageEvent.FormatDateAndPlace(charLimit, measure, pixelLimit, GetRecordNumber());
}

CString CMarriage::FormatMarriageDate() const
{
    CDate date(m_marriageEvent.GetDate());   // formatting caches its text in the date
    return date.GetDisplayString();
}

CIndividual* CMarriage::GetChild(int index) const
{
    return index >= 0 && index < m_children.GetSize() ? static_cast<CIndividual*>(m_children[index]) : nullptr;
}

void CMarriage::AddChild(CIndividual* child) { ::AddChild(this, child); }
int32_t CMarriage::FirstChildNumber() const
{
    if (m_nFirstChildLink <= 0)
        return 0;
    CFamilyLink link;
    return LoadRecord(m_nFirstChildLink, kKindFamilyLink, &link, 0) == 1 ? link.GetChild() : 0;
}

CIndividual* CMarriage::FirstChild() { return ::FirstChild(this); }
CIndividual* CMarriage::NextChild() { return ::NextChild(this); }
void CMarriage::ReleaseChildren() { ::ReleaseChildren(this); }
