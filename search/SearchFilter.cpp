// search/SearchFilter.cpp
// CSearchFilter: sets, their combination, criteria and the selection and
// criteria files (layout and invariants in SearchFilter.h).
#include "search/SearchFilter.h"

#include "base/SettingsFiles.h"
#include "db/engine/K5.h"

#include <climits>

namespace {

// Opens a settings file for this object's reading or appending, exclusive.
bool OpenExclusive(CFile& file, const wchar_t* path, bool write)
{
    // There is no create flag, so writing needs a file that already exists; the save methods
    // append to it.
    const UINT flags = (write ? CFile::modeReadWrite : CFile::modeRead) | CFile::shareExclusive | CFile::typeBinary;
    return path && file.Open(path, flags);
}

// A set read from a file, or none when it was written empty.
std::unique_ptr<CBitArray> LoadSet(CFile& file, bool& ok)
{
    // A null result has two meanings, so callers must look at ok: false is a failed read, true
    // with null is a set that was saved empty.
    auto set = std::make_unique<CBitArray>();
    ok = set->Load(file) != 0;
    if (!ok || set->GetByteCount() == 0) return nullptr;
    return set;
}

} // namespace

void CSearchFilter::Clear()
{
    FreeCriteria();
    for (int t = 0; t < 3; ++t) DeleteSet(t);
}

void CSearchFilter::CopyFrom(const CSearchFilter& other)
{
    // Without this test Clear would destroy the source before it is copied.
    if (&other == this) return;
    Clear();
    m_text0 = other.m_text0;
    m_name = other.m_name;
    m_path = other.m_path;
    m_nMode = other.m_nMode;
    m_nUseSet0 = other.m_nUseSet0;
    m_nUseSet1 = other.m_nUseSet1;
    for (int t : {2, 1, 0}) {
        if (!other.HasSet(t)) continue;
        // The set is made at the other's size first, as SetWord only fills a set that exists.
        CreateSet(t, other.GetMaxRin(t));
        SetCount(t, other.GetCount(t));
        const int bytes = other.GetByteCount(t);
        for (int i = 0; i < bytes; ++i) SetWord(t, i, other.GetWord(t, i));
    }
    // Each criterion is duplicated, so the two filters own separate chains. AddCriterion resets
    // the link, so a new node cannot point into the other's chain, and appending keeps the order.
    for (const FilterCriterion* c = other.m_pCriteria; c; c = c->m_pNext) AddCriterion(new FilterCriterion(*c));
}

// ---- sets -------------------------------------------------------------------------------

int CSearchFilter::CreateSet(int type, LONG highest)
{
    if (BadType(type)) return -1;
    CBitArray*& slot = Slot(type);
    delete slot;
    slot = new CBitArray;
    // One bit more than the highest RIN, so that a RIN is its own bit index: 100 gives 101 bits
    // and bit 0 stands for nobody. With 0 or less the set exists but is empty, and HasSet still
    // returns 1.
    slot->Init(highest > 0 ? highest + 1 : 0);
    return 1;
}

void CSearchFilter::DeleteSet(int type)
{
    if (BadType(type)) return;
    CBitArray*& slot = Slot(type);
    delete slot;
    slot = nullptr;
}

int CSearchFilter::HasSet(int type) const
{
    return GetSet(type) ? 1 : 0;
}

CBitArray* CSearchFilter::GetSet(int type) const
{
    return type == 0 ? m_pSet0 : type == 1 ? m_pSet1 : type == 2 ? m_pSet2 : nullptr;
}

int CSearchFilter::GetCount(int type) const
{
    if (BadType(type)) return -1;
    const CBitArray* set = GetSet(type);
    return set ? set->GetSetCount() : 0;
}

void CSearchFilter::SetCount(int type, int count)
{
    if (CBitArray* set = GetSet(type)) set->SetSetCount(count);
}

LONG CSearchFilter::GetMaxRin(int type) const
{
    if (BadType(type)) return -1;
    const CBitArray* set = GetSet(type);
    return set && set->GetBitCount() > 0 ? set->GetBitCount() - 1 : 0;
}

int CSearchFilter::GetByteCount(int type) const
{
    const CBitArray* set = GetSet(type);
    return set ? set->GetByteCount() : 0;
}

int CSearchFilter::GetWord(int type, int index) const
{
    // A wrong type gives 255 and a missing set 0. Despite the name, the unit is one byte.
    if (BadType(type)) return 255;
    const CBitArray* set = GetSet(type);
    return set ? set->GetByte(index) : 0;
}

void CSearchFilter::SetWord(int type, int index, int value)
{
    if (CBitArray* set = GetSet(type)) set->SetByte(index, (uint8_t)value);
}

// ---- membership -------------------------------------------------------------------------

int CSearchFilter::IsSelected(int type, LONG rin) const
{
    const CBitArray* set = GetSet(type);
    // -1 means that the question has no answer (no set or no valid RIN). It is non-zero, so
    // callers must compare with 1 and not test for true.
    if (!set || rin < 1) return -1;
    return set->GetBit(rin);
}

int CSearchFilter::Select(int type, LONG rin, int on)
{
    CBitArray* set = GetSet(type);
    if (!set || rin < 1) return -1;
    const int result = set->SetBit(rin, on ? 1 : 0);
    // A change in set 0 or 1 is carried into the result at once. Set 2 itself is left out, since
    // combining would overwrite the bit just written.
    if (type != kResultSet) CombineOne(rin);
    return result;
}

int CSearchFilter::CombineOne(LONG rin)
{
    if (!m_pSet0 && !m_pSet1) return 0;
    const bool and_ = m_nMode == kModeAnd;
    // A set takes part only when its flag is on and it exists, so a flag left on after DeleteSet
    // does no harm.
    const int use0 = m_nUseSet0 && m_pSet0, use1 = m_nUseSet1 && m_pSet1;
    int value0, value1;
    if (use0) value0 = rin < 1 ? -1 : m_pSet0->GetBit(rin);
    else value0 = and_ ? 1 : 0;
    // In AND mode an unused set counts as 1, which leaves the decision to the other one. If
    // neither is used this value becomes 0, so the result is nobody and not everybody.
    if (use1) value1 = rin < 1 ? -1 : m_pSet1->GetBit(rin);
    else value1 = and_ ? (use0 ? 1 : 0) : 0;
    // For a person in both sets, AND and OR give 1 and the remaining mode gives 0, as it takes set
    // 1 without set 0. If that mode has only one set in use, it returns that set's bit unchanged.
    int result;
    if (m_nMode == kModeAnd) result = value1 == 1 && value0 == 1;
    else if (m_nMode == kModeOr) result = value1 == 1 || value0 == 1;
    else if (!use0) result = value1 == 1;
    else if (!use1) result = value0 == 1;
    else result = value1 == 1 && value0 == 0;
    // The result set is made on first need, sized after set 1 or, without it, after set 0.
    if (!m_pSet2) CreateSet(kResultSet, m_pSet1 ? GetMaxRin(kMarkedSet) : GetMaxRin(kFilterSet));
    if (rin >= 1) m_pSet2->SetBit(rin, result);
    return result;
}

void CSearchFilter::CombineAll(int recount)
{
    // Unlike CombineOne, this does not create set 2; a caller who wants a result must have made it
    // before.
    if ((!m_pSet0 && !m_pSet1) || !m_pSet2) return;
    const int32_t n = (m_pSet1 ? m_pSet1 : m_pSet0)->GetBitCount();
    if (n <= 1) return;
    int count0 = 0, count1 = 0;
    for (LONG r = 1; r < n; ++r) {
        CombineOne(r);
        if (recount) {
            count1 += m_pSet1 ? m_pSet1->GetBit(r) : 0;
            count0 += m_pSet0 ? m_pSet0->GetBit(r) : 0;
        }
    }
    if (recount) {
        SetCount(kMarkedSet, count1);
        SetCount(kFilterSet, count0);
    }
}

void CSearchFilter::KeepResult()
{
    if (!m_pSet2) return;
    m_nUseSet1 = 1;
    if (!m_pSet1) CreateSet(kMarkedSet, GetMaxRin(kResultSet));
    const LONG highest = GetMaxRin(kResultSet);
    // Writes every bit and not just the ones that are set, so older marks outside the result
    // disappear from set 1. Set 0 is then dropped, as the result now stands in set 1 alone.
    for (LONG r = 1; r <= highest; ++r) m_pSet1->SetBit(r, m_pSet2->GetBit(r));
    DeleteSet(kFilterSet);
}

// ---- criteria ---------------------------------------------------------------------------

void CSearchFilter::AddCriterion(FilterCriterion* criterion)
{
    if (!criterion) return;
    // The list takes ownership of the criterion. Its link is cleared first, so exactly one node is
    // appended.
    criterion->m_pNext = nullptr;
    FilterCriterion** tail = &m_pCriteria;
    while (*tail) tail = &(*tail)->m_pNext;
    *tail = criterion;
}

void CSearchFilter::FreeCriteria()
{
    while (m_pCriteria) {
        FilterCriterion* next = m_pCriteria->m_pNext;
        delete m_pCriteria;
        m_pCriteria = next;
    }
}

int CSearchFilter::GetCriteriaCount() const
{
    int n = 0;
    for (const FilterCriterion* c = m_pCriteria; c; c = c->m_pNext) ++n;
    return n;
}

void CSearchFilter::TakeCriteria(FilterCriteria& list)
{
    FreeCriteria();
    // release() hands each object to the chain; the empty pointers left in the list are then
    // cleared away.
    for (auto& c : list) AddCriterion(c.release());
    list.clear();
}

int CSearchFilter::WriteCriteria(CFile& file, const FilterCriteria* criteria) const
{
    std::vector<const FilterCriterion*> list;
    if (criteria) {
        for (const auto& c : *criteria) list.push_back(c.get());
    } else {
        for (const FilterCriterion* c = m_pCriteria; c; c = c->m_pNext) list.push_back(c);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // Each criterion is followed by a byte telling whether another comes: three criteria give
        // 1, 1, 0. An empty list writes nothing at all, so a reader must learn of that in another
        // way, as SaveWithSets does with its flag byte.
        const uint8_t more = i + 1 < list.size() ? 1 : 0;
        if (!list[i]->Write(file)) return 0;
        try {
            file.Write(&more, 1);
        } catch (CException* e) {
            e->Delete();
            return 0;
        }
    }
    return 1;
}

void CSearchFilter::ReadCriteria(CFile& file, FilterCriteria& out)
{
    out.clear();
    for (;;) {
        auto c = std::make_unique<FilterCriterion>();
        // A failed read ends the list without an error, and the criteria read before it are kept.
        // The same holds for a missing continuation byte below.
        if (!c->Read(file)) return;
        out.push_back(std::move(c));
        uint8_t more = 0;
        try {
            if (file.Read(&more, 1) != 1) return;
        } catch (CException* e) {
            e->Delete();
            return;
        }
        if (more == 0) return;
    }
}

// ---- files ------------------------------------------------------------------------------

int CSearchFilter::SaveCriteria(const wchar_t* path, const FilterCriteria* criteria) const
{
    CFile file;
    if (!OpenExclusive(file, path, true)) return 1;
    try {
        file.SeekToEnd();
    } catch (CException* e) {
        e->Delete();
        return 1;
    }
    return WriteCriteria(file, criteria) ? 0 : 1;
}

int CSearchFilter::LoadCriteria(const wchar_t* path, FilterCriteria* criteria)
{
    CFile file;
    if (!OpenExclusive(file, path, false)) return 1;
    CString name;
    if (ReadSettingsFileName(file, &name) == 0) return 1;
    FilterCriteria list;
    ReadCriteria(file, list);
    // The name is taken over only after the file's name could be read. With a target list given,
    // this object's own criteria stay as they are.
    m_name = name;
    if (criteria) *criteria = std::move(list);
    else TakeCriteria(list);
    return 0;
}

int CSearchFilter::SaveWithSets(const wchar_t* path) const
{
    CFile file;
    if (!OpenExclusive(file, path, true)) return 1;
    try {
        file.SeekToEnd();
        CBitArray none;
        // A missing set is saved as an empty one, so the file holds two sets in any case, set 1
        // before set 0. LoadWithSets depends on this order.
        if (!(m_pSet1 ? *m_pSet1 : none).Save(file) || !(m_pSet0 ? *m_pSet0 : none).Save(file)) return 1;
        const uint8_t has = m_pCriteria ? 1 : 0;
        file.Write(&has, 1);
    } catch (CException* e) {
        e->Delete();
        return 1;
    }
    return !m_pCriteria || WriteCriteria(file) ? 0 : 1;
}

int CSearchFilter::LoadWithSets(const wchar_t* path)
{
    CFile file;
    if (!OpenExclusive(file, path, false)) return 1;
    const LONG highest = K5_GetRIN(LONG_MAX, kRinIndividual, kNavThisOrPrevious);
    CString name;
    if (ReadSettingsFileName(file, &name) == 0) return 1;

    // Everything is read into locals first: a failure changes nothing, keeps (4).
    bool ok = false;
    std::unique_ptr<CBitArray> set1 = LoadSet(file, ok);
    if (!ok) return 1;
    std::unique_ptr<CBitArray> set0 = LoadSet(file, ok);
    if (!ok) return 1;
    // Fits the loaded sets to the present highest RIN, because the list may have grown or shrunk
    // since they were saved.
    for (CBitArray* set : {set1.get(), set0.get()})
        if (set && highest > 0 && !set->SetSize(highest + 1)) return 1;
    uint8_t has = 0;
    try {
        if (file.Read(&has, 1) != 1) return 1;
    } catch (CException* e) {
        e->Delete();
        return 1;
    }
    FilterCriteria list;
    if (has == 1) ReadCriteria(file, list);
    if (set1 || set0) {
        // Clears the bits of deleted individuals, so that a stored mark cannot bring one back into
        // the result.
        for (LONG r = K5_GetRIN(0L, kRinDeletedIndividual, kNavNext); r > 0; r = K5_GetRIN(r, kRinDeletedIndividual, kNavNext)) {
            if (set1) set1->SetBit(r, 0);
            if (set0) set0->SetBit(r, 0);
        }
    }

    // From here on there is no failure return, so the old state can be given up.
    for (int t = 0; t < 3; ++t) DeleteSet(t);
    m_path = path;
    m_name = name;
    m_nUseSet0 = m_nUseSet1 = 0;
    m_nUseSet1 = set1 && highest > 0 ? 1 : 0;
    m_pSet1 = set1.release();
    m_pSet0 = set0.release();
    // Must come before CombineAll, which does nothing without set 2.
    if (m_pSet1 || m_pSet0) CreateSet(kResultSet, m_pSet1 ? GetMaxRin(kMarkedSet) : GetMaxRin(kFilterSet));
    if (has == 1) {
        TakeCriteria(list);
        // Set 0 is put to use only when criteria came with it; otherwise it is loaded but takes no
        // part in the result.
        if (m_pSet0) m_nUseSet0 = 1;
    }
    CombineAll(0);
    return 0;
}
