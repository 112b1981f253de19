// search/RelationshipMarking.cpp
// Relationship marking (RelationshipMarking.h): the three queues of each
// start entry and the clearing pass.
#include "search/RelationshipMarking.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "search/RelationshipSearch.h"

#include <vector>

namespace {

// The marriages of an individual in the engine's order, as triples
// (marriage, husband, wife).
std::vector<int32_t> Marriages(int32_t individual)
{
    std::vector<int32_t> out;
    if (K5_GetRelationList(out, kRelSpouses, 1, individual, 0) < 0) out.clear();
    out.resize(out.size() / 3 * 3);
    return out;
}

std::vector<int32_t> Children(int32_t marriage)
{
    std::vector<int32_t> out;
    if (K5_GetRelationList(out, kRelChildren, 0, marriage, 0) < 0) out.clear();
    return out;
}

const int kBuildStep = 16;   // entries between two moves of the display
const int kClearStep = 35;   // record numbers between two moves while clearing

} // namespace

void CRelationshipMarking::Run(int32_t root, bool markOn)
{
    const int logging = K5_SetChangeLogging(0);   // keeps (4)
    const int32_t highest = (int32_t)K5_GetHighestRecordNumber(kKindIndividual);
    m_blood.Init(highest + 1);
    m_inLaw.Init(highest + 1);
    m_written = 0;
    if (markOn && root > 0) BuildRelationCodes(root);
    ClearUnrelatedCodes();
    m_blood.Reset();
    m_inLaw.Reset();
    m_ancestors.clear();
    m_relatives.clear();
    m_spouses.clear();
    K5_SetChangeLogging(logging);
}

void CRelationshipMarking::Enqueue(Queue& queue, int32_t rin, const RelationCode& code)
{
    if (rin <= 0 || m_blood.GetBit(rin)) return;   // keeps (1)
    if (code.InLawLetter == L'L') {
        if (m_inLaw.GetBit(rin)) return;           // keeps (2)
        m_inLaw.SetBit(rin);
    } else {
        m_blood.SetBit(rin);
    }
    queue.push_back(Entry{rin, code});
}

void CRelationshipMarking::Taken()
{
    if (++m_taken % kBuildStep == 0 && m_progress) {
        m_progress->SetPosition(m_taken);
        m_progress->IsCancelled();
    }
}

void CRelationshipMarking::Store(int32_t rin, const RelationCode& code, const CString& stored)
{
    const CString text = code.ToText();
    if (stored == text) return;   // keeps (3)
    if (K5_UpdateIndividualString(rin, text)) ++m_written;
}

void CRelationshipMarking::BuildRelationCodes(int32_t root)
{
    if (m_progress) {
        m_progress->SetRange(0, (int)K5_GetHighestRecordNumber(kKindIndividual));
        m_progress->SetPosition(0);
    }
    m_taken = 0;

    // The root, then the partner of each of its marriages; the root's sex
    // from its place in the last marriage.
    std::vector<int32_t> start{root};
    wchar_t rootSex = L'U';
    const std::vector<int32_t> marriages = Marriages(root);
    for (size_t i = 0; i < marriages.size(); i += 3) {
        const bool husband = marriages[i + 1] == root;
        start.push_back(husband ? marriages[i + 2] : marriages[i + 1]);
        rootSex = husband ? L'M' : L'F';
    }
    for (size_t i = 0; i < start.size(); ++i) {
        RelationCode code = RelationCode::Parse(L"0UN0");
        if (i == 0) {
            code.SexLetter = rootSex;
        } else {
            code.InLawLetter = L'L';
            code.SexLetter = rootSex != L'F' ? L'F' : L'M';
        }
        Enqueue(m_ancestors, start[i], code);
        AncestorPass();
        RelativesPass();
        SpousePass();
    }
}

// Up through the parents (an in-law only from the spouse himself to his
// parents); the children of everyone met go to the relatives queue.
void CRelationshipMarking::AncestorPass()
{
    CIndividual ind;
    while (!m_ancestors.empty()) {
        const Entry e = m_ancestors.front();
        m_ancestors.pop_front();
        Taken();
        if (K5_LoadIndividual(e.rin, &ind, 11) != 1) continue;
        Store(e.rin, e.code, ind.GetRelationCode());
        if (ind.m_nParentsMarriage > 0 && (e.code.InLawLetter != L'L' || e.code.ReferenceGenerations < 1)) {
            const std::vector<int32_t> families = GetParentFamilies(e.rin);
            for (size_t f = 0; f < families.size(); f += 3) {
                for (int k = 1; k <= 2; ++k) {
                    RelationCode parent = e.code;
                    parent.ReferenceGenerations = (int16_t)(e.code.ReferenceGenerations + 1);
                    parent.SexLetter = k == 1 ? L'M' : L'F';
                    Enqueue(m_ancestors, families[f + k], parent);
                }
            }
        }
        const std::vector<int32_t> marriages = Marriages(e.rin);
        for (size_t m = 0; m < marriages.size(); m += 3) {
            for (int32_t child : Children(marriages[m])) {
                RelationCode code = e.code;
                code.PersonGenerations = (int16_t)(e.code.PersonGenerations + 1);
                Enqueue(m_relatives, child, code);
            }
        }
    }
}

// Down through the children; the spouses of everyone met go to the spouse
// queue. A child further below the common ancestor than the reference
// person is a blood relative of the spouse's line: in-law letter dropped.
void CRelationshipMarking::RelativesPass()
{
    CIndividual ind;
    while (!m_relatives.empty()) {
        Entry e = m_relatives.front();
        m_relatives.pop_front();
        Taken();
        if (K5_LoadIndividual(e.rin, &ind, 11) != 1) continue;
        e.code.SexLetter = ind.GetSexLetter() == 'F' ? L'F' : L'M';
        Store(e.rin, e.code, ind.GetRelationCode());
        const std::vector<int32_t> marriages = Marriages(e.rin);
        for (size_t m = 0; m < marriages.size(); m += 3) {
            const bool husband = marriages[m + 1] == e.rin;
            RelationCode spouse = e.code;
            spouse.SexLetter = husband ? L'F' : L'M';
            spouse.InLawLetter = L'L';
            Enqueue(m_spouses, husband ? marriages[m + 2] : marriages[m + 1], spouse);
        }
        for (size_t m = 0; m < marriages.size(); m += 3) {
            for (int32_t child : Children(marriages[m])) {
                RelationCode code = e.code;
                code.PersonGenerations = (int16_t)(e.code.PersonGenerations + 1);
                if (code.PersonGenerations > code.ReferenceGenerations) code.InLawLetter = L'N';
                Enqueue(m_relatives, child, code);
            }
        }
    }
}

void CRelationshipMarking::SpousePass()
{
    CIndividual ind;
    while (!m_spouses.empty()) {
        const Entry e = m_spouses.front();
        m_spouses.pop_front();
        Taken();
        if (m_blood.GetBit(e.rin)) continue;   // reached by blood meanwhile: keeps (1)
        if (K5_LoadIndividual(e.rin, &ind, 11) != 1) continue;
        Store(e.rin, e.code, ind.GetRelationCode());
    }
}

void CRelationshipMarking::ClearUnrelatedCodes()
{
    const int32_t highest = (int32_t)K5_GetHighestRecordNumber(kKindIndividual);
    if (m_progress) {
        m_progress->SetRange(0, highest);
        m_progress->SetPosition(0);
    }
    CIndividual ind;
    for (int32_t n = 1; n <= highest; ++n) {
        if (n % kClearStep == 0 && m_progress) {
            m_progress->SetPosition(n);
            m_progress->IsCancelled();
        }
        if (m_blood.GetBit(n) || m_inLaw.GetBit(n)) continue;
        if (K5_LoadIndividual(n, &ind, 11) != 1 || ind.GetRelationCode().IsEmpty()) continue;
        if (K5_UpdateIndividualString(n, L"")) ++m_written;
    }
}
