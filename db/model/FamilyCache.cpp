// db/model/FamilyCache.cpp
// Counting of shared family objects and the loading of a marriage's
// children; the ownership protocol is
// in FamilyCache.h, whose numbered rules the code cites.
// Calls: the record store for records, relation counts and lists.
#include "db/model/FamilyCache.h"

#include "db/model/FamilyLink.h"
#include "db/model/RecordAccess.h"

#include <memory>

// ---- counting --------------------------------------------------------------

namespace {

// Drops one count of a cached object and destroys it when the count is then
// 0 or less (with exactlyZero: only when it is exactly 0). True when destroyed.
template <class T> bool DropCount(T* object, bool exactlyZero)
{
    if (!object) return false;
    --object->m_nRefCount;
    if (exactlyZero ? object->m_nRefCount != 0 : object->m_nRefCount > 0) return false;
    delete object;
    return true;
}

// Puts the object into the slot: the slot lets go of its old occupant only
// after it points at the new one, so nothing reachable is ever freed.
template <class T> void AssignCounted(T*& slot, T* object)
{
    if (slot == object) return;
    T* old = slot;
    slot = object;
    if (object) ++object->m_nRefCount;
    DropCount(old, false);
}

// Empties an array of counted objects, each losing one count (destroyed at
// exactly 0). The array is emptied first: an object destroyed here may
// release holders of the array's owner.
template <class T> void ReleaseArray(CObArrayEx& array)
{
    std::vector<T*> held;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) held.push_back(static_cast<T*>(array[i]));
    array.RemoveAll();
    for (T* object : held) DropCount(object, true);
}

template <class T> void AppendCounted(CObArrayEx& array, T* object)
{
    array.Add(object);
    ++object->m_nRefCount;
}

} // namespace

void AssignIndividual(CIndividual*& slot, CIndividual* individual) { AssignCounted(slot, individual); }
void ReleaseIndividual(CIndividual* individual) { DropCount(individual, false); }
void CIndividual::Release(CIndividual* individual) { DropCount(individual, true); }
void AssignMarriage(CMarriage*& slot, CMarriage* marriage) { AssignCounted(slot, marriage); }
int ReleaseMarriage(CMarriage* marriage) { return DropCount(marriage, false) ? 1 : 0; }

void AddSpouseFamily(CIndividual* individual, CMarriage* marriage)
{
    AppendCounted(individual->m_spouseFamilies, marriage);
}

void ReleaseSpouseFamilies(CIndividual* individual)
{
    ReleaseArray<CMarriage>(individual->m_spouseFamilies);
}

void ForgetSpouseFamilies(CIndividual* individual)
{
    if (individual->m_spouseFamilies.GetSize() == 0) return;
    ReleaseSpouseFamilies(individual);
    individual->m_nMarriageCount = -1;
}

CMarriage* GetSpouseFamily(const CIndividual* individual, int index)
{
    const CObArrayEx& families = individual->m_spouseFamilies;
    return index >= 0 && index < families.GetSize() ? static_cast<CMarriage*>(families[index]) : nullptr;
}

void AddChild(CMarriage* marriage, CIndividual* child)
{
    AppendCounted(marriage->m_children, child);
}

void ReleaseChildren(CMarriage* marriage)
{
    ReleaseArray<CIndividual>(marriage->m_children);
}

void ForgetChildren(CMarriage* marriage)
{
    if (marriage->m_children.GetSize() == 0) return;
    ReleaseChildren(marriage);
    marriage->m_nChildCount = -1;
}

void ReleaseParentFamily(CIndividual* individual)
{
    CMarriage* family = individual->m_pParentFamily;
    if (!family) return;
    if (family->m_nRefCount > 1) {
        // One count back from each spouse; a spouse whose last count goes
        // also leaves its slot, so the family never points at a freed object.
        for (CIndividual** slot : {&family->m_pHusband, &family->m_pWife}) {
            if (!*slot) continue;
            if ((*slot)->m_nRefCount <= 1) AssignIndividual(*slot, nullptr);
            else --(*slot)->m_nRefCount;
        }
    }
    if (family->m_nRefCount == 1) AssignMarriage(individual->m_pParentFamily, nullptr);
    else --family->m_nRefCount;
}

// ---- children --------------------------------------------------------------

void CMarriage::LoadChildren()
{
    const int mrin = GetRecordNumber();
    if (m_nChildCount == -1) m_nChildCount = int16_t(RecordStore().GetRelationCount(mrin, kRelChildren, 0));
    if (m_nChildCount <= 0) return;
    std::vector<int32_t> numbers;
    RecordStore().GetRelation(mrin, kRelChildren, m_nChildCount, numbers);
    for (size_t i = m_children.GetSize(); i < numbers.size(); ++i) {
        CIndividual loaded;
        if (!LoadRecord(numbers[i], kKindIndividual, &loaded, 0)) break;
        ::AddChild(this, new CIndividual(loaded, 3));
    }
}

CIndividual* FirstChild(CMarriage* marriage)
{
    if (marriage->m_nChildCount < 0) marriage->LoadChildren();
    return static_cast<CIndividual*>(marriage->m_children.First());
}

CIndividual* NextChild(CMarriage* marriage)
{
    return static_cast<CIndividual*>(marriage->m_children.Next());
}

int GetParentFamilyCount(CIndividual* individual, int rin, int refresh)
{
    if (individual && individual->m_nParentsCount >= 0 && !refresh) return individual->m_nParentsCount;
    if (rin == 0) return 0;
    std::vector<int32_t> links;
    RecordStore().GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), rin, 0);
    int count = 0;
    for (int32_t number : links) {
        CFamilyLink link;
        if (LoadRecord(number, kKindFamilyLink, &link, 0) && link.GetParentsMarriage() != 0)
            ++count;
    }
    if (individual) individual->m_nParentsCount = int16_t(count);
    return count;
}
