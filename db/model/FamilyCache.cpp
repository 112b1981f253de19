// db/model/FamilyCache.cpp
// Counting and loading of shared family objects; the ownership protocol is
// in FamilyCache.h, whose numbered rules the code cites.
// Calls: the record store for records, relation counts and lists.
#include "db/model/FamilyCache.h"

#include "db/model/FamilyLink.h"
#include "db/model/RecordAccess.h"

#include <memory>

namespace {

// Reads an individual into the scratch individual after clearing its cached
// pointers (keeps (3)); 1 when the record was found.
int ReadScratchIndividual(int rin, int option)
{
    CIndividual& scratch = ScratchIndividual();
    AssignMarriage(scratch.m_pParentFamily, nullptr);
    AssignMarriage(scratch.m_pOwnFamily, nullptr);
    return LoadRecord(rin, kKindIndividual, &scratch, option);
}

// Reads a marriage into the scratch marriage after releasing its cached
// individuals (keeps (3)); 1 when the record was found.
int ReadScratchMarriage(int mrin, int option)
{
    CMarriage& scratch = ScratchMarriage();
    AssignIndividual(scratch.m_pHusband, nullptr);
    AssignIndividual(scratch.m_pWife, nullptr);
    AssignIndividual(scratch.m_pThird, nullptr);
    ReleaseChildren(&scratch);
    return LoadRecord(mrin, kKindMarriage, &scratch, option);
}

} // namespace

CIndividual& ScratchIndividual()
{
    static CIndividual scratch;
    return scratch;
}

CMarriage& ScratchMarriage()
{
    static CMarriage scratch;
    return scratch;
}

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

// ---- loaders ---------------------------------------------------------------

void LoadSpouseFamilies(CIndividual* individual, int level, int numberOption, int pixelLimit, HDC dc)
{
    const int rin = individual->GetRecordNumber();
    if (individual->m_nMarriageCount == -1)
        individual->m_nMarriageCount = int16_t(RecordStore().GetRelationCount(rin, kRelSpouses, 1, 1));
    if (individual->m_nMarriageCount <= 0) return;
    std::vector<int32_t> numbers;
    RecordStore().GetRelation(rin, kRelMarriages, individual->m_nMarriageCount, numbers);

    for (size_t i = 0; i < numbers.size(); ++i) {
        CMarriage* marriage = GetSpouseFamily(individual, int(i));
        if (!marriage) {
            if (individual->m_pOwnFamily && individual->m_pOwnFamily->GetRecordNumber() == numbers[i]) {
                marriage = individual->m_pOwnFamily;
            } else {
                // A marriage that cannot be read ends the loading: the
                // positions of the array follow the family file's order.
                if (!ReadScratchMarriage(numbers[i], 1)) break;
                marriage = new CMarriage(ScratchMarriage());
            }
            AddSpouseFamily(individual, marriage);
        }
        int spouse;
        CIndividual** spouseSlot;
        if (marriage->m_nHusband == rin) {
            AssignIndividual(marriage->m_pHusband, individual);
            spouse = marriage->m_nWife;
            spouseSlot = &marriage->m_pWife;
        } else {
            AssignIndividual(marriage->m_pWife, individual);
            spouse = marriage->m_nHusband;
            spouseSlot = &marriage->m_pHusband;
        }
        if (spouse != 0 && !*spouseSlot && ReadScratchIndividual(spouse, 0))
            AssignIndividual(*spouseSlot, new CIndividual(ScratchIndividual(), numberOption, pixelLimit, dc));
    }
}

void LoadParentFamily(CIndividual* individual, int level, int numberOption, int linkFlag,
                      int countFlag, int pixelLimit, HDC dc)
{
    const int family = individual->m_nChosenParents ? individual->m_nChosenParents
                                                    : individual->m_nParentsMarriage;
    if (family == 0) return;
    if (!individual->m_pParentFamily) {
        if (!ReadScratchMarriage(family, 0)) return;
        AssignMarriage(individual->m_pParentFamily, new CMarriage(ScratchMarriage()));
        if (linkFlag) AssignIndividual(individual->m_pParentFamily->m_pThird, individual);
    } else if (countFlag) {
        ++individual->m_pParentFamily->m_nRefCount;
    }
    CMarriage* parents = individual->m_pParentFamily;
    parents->LoadSpouse(1, level, numberOption, linkFlag, countFlag, pixelLimit, dc);
    parents->LoadSpouse(0, level, numberOption, linkFlag, countFlag, pixelLimit, dc);
}

int CMarriage::LoadSpouse(int husband, int level, int numberOption, int linkFlag, int countFlag,
                          int pixelLimit, HDC dc)
{
    const int rin = husband ? m_nHusband : m_nWife;
    if (rin == 0) return 0;
    CIndividual*& slot = husband ? m_pHusband : m_pWife;
    if (!slot) {
        if (!ReadScratchIndividual(rin, 1)) return 0;
        AssignIndividual(slot, new CIndividual(ScratchIndividual(), numberOption, pixelLimit, dc));
        if (linkFlag) AssignMarriage(slot->m_pOwnFamily, this);
    } else if (countFlag) {
        ++slot->m_nRefCount;
    }
    return 1;
}

void CMarriage::LoadChildren()
{
    const int mrin = GetRecordNumber();
    if (m_nChildCount == -1) m_nChildCount = int16_t(RecordStore().GetRelationCount(mrin, kRelChildren, 1, 0));
    if (m_nChildCount <= 0) return;
    std::vector<int32_t> numbers;
    RecordStore().GetRelation(mrin, kRelChildren, m_nChildCount, numbers);
    for (size_t i = m_children.GetSize(); i < numbers.size(); ++i) {
        CIndividual loaded;
        if (!LoadRecord(numbers[i], kKindIndividual, &loaded, 0)) break;
        ::AddChild(this, new CIndividual(loaded, 3, 0, nullptr));
    }
}

void LoadMarriageChildren(CMarriage* marriage, int level, int numberOption, int pixelLimit, HDC dc)
{
    std::vector<int32_t> numbers;
    RecordStore().GetRelationList(numbers, kRelChildren, 0, marriage->GetRecordNumber(), 0);
    marriage->m_nChildCount = int16_t(numbers.size());
    for (size_t i = marriage->m_children.GetSize(); i < numbers.size(); ++i) {
        CIndividual* third = marriage->m_pThird;
        if (third && third->GetRecordNumber() == numbers[i]) {
            AddChild(marriage, third);
            continue;
        }
        if (!ReadScratchIndividual(numbers[i], 0)) break;
        AddChild(marriage, new CIndividual(ScratchIndividual(), numberOption, pixelLimit, dc));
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
    RecordStore().GetRelationList(links, kRelFamilyLinks, kRelParents, rin, 0);
    int count = 0;
    for (int32_t number : links) {
        CFamilyLink link;
        if (LoadRecord(number, kKindFamilyLink, &link, 0) && link.GetParentsMarriage() != 0)
            ++count;
    }
    if (individual) individual->m_nParentsCount = int16_t(count);
    return count;
}
