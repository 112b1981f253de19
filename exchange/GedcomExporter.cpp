// exchange/GedcomExporter.cpp
// CGedcomExporter: the run, the marks and the walks (output volumes in
// GedcomVolumes.cpp; states and invariants in GedcomExporter.h).
#include "exchange/GedcomExporter.h"

#include "base/PairQueue.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "exchange/ExchangeServices.h"
#include "lang/KyvRes.h"
#include "search/SearchFilter.h"
#include "text/TextHelpers.h"

#include <climits>

namespace {

// A message text by id with its two numbers inserted as %1 and %2.
std::wstring Message(UINT id, long a = 0, long b = 0)
{
    CString s;
    s.FormatMessage(id, (const wchar_t*)texthelp::Number(a), (const wchar_t*)texthelp::Number(b));
    return std::wstring((const wchar_t*)s);
}

} // namespace

int IGedcomExportHost::Ask(UINT id, const std::wstring& text, UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_YESNO: case MB_YESNOCANCEL: return IDNO;
    case MB_OKCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

CGedcomExporter::CGedcomExporter() = default;

// An exporter that never ran leaves the files as they were.
CGedcomExporter::~CGedcomExporter() = default;

// ---- marks ------------------------------------------------------------------------------

int CGedcomExporter::GetIndividualMark(LONG rin) const
{
    return rin > 0 && (size_t)rin < m_individualMarks.size() ? m_individualMarks[(size_t)rin] : 0;
}

int CGedcomExporter::GetFamilyMark(LONG mrin) const
{
    return mrin > 0 && (size_t)mrin < m_familyMarks.size() ? m_familyMarks[(size_t)mrin] : 0;
}

void CGedcomExporter::MarkIndividual(LONG rin, int value)
{
    if (rin <= 0 || (size_t)rin >= m_individualMarks.size()) return;
    uint8_t& mark = m_individualMarks[(size_t)rin];
    if (mark == 0 && value != 0 && ++m_nIndividualsMarked % 10 == 0)
        m_pHost->ShowCounts(m_nIndividualsMarked, m_nFamiliesMarked);
    mark = (uint8_t)value;
}

int CGedcomExporter::MarkFamily(LONG mrin, int value)
{
    if (mrin <= 0 || (size_t)mrin >= m_familyMarks.size() || m_familyRefused[(size_t)mrin]) return 1;
    uint8_t& mark = m_familyMarks[(size_t)mrin];
    if (mark == 0) {
        CMarriage mar;
        if (!K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact)) {
            // Asked now, while marking, so no line ever points to it: keeps (1).
            if (m_pHost->Ask(IDS_GEDEXP_NO_FAMILY, Message(IDS_GEDEXP_NO_FAMILY, mrin), MB_YESNO | MB_ICONQUESTION) !=
                IDYES) {
                m_bStopped = true;
                return 0;
            }
            m_familyRefused[(size_t)mrin] = 1;
            return 1;
        }
        if (++m_nFamiliesMarked % 10 == 0) m_pHost->ShowCounts(m_nIndividualsMarked, m_nFamiliesMarked);
    }
    mark = (uint8_t)value;
    return 1;
}

bool CGedcomExporter::IsSelected(LONG rin, const CSearchFilter* selection) const
{
    if (rin <= 0) return false;
    if (!selection) return K5_GetRIN(rin, kRinIndividual, kNavExact) == rin;
    return selection->IsSelected(CSearchFilter::kResultSet, rin) == 1;
}

int CGedcomExporter::MarkWithFamilies(LONG rin, const CSearchFilter* selection)
{
    MarkIndividual(rin, 1);
    std::vector<int32_t> parents;   // MRIN, father, mother
    K5_GetRelationList(parents, kRelParents, 1, rin, 0);
    for (size_t i = 0; i + 2 < parents.size(); i += 3) {
        const LONG m = parents[i], father = parents[i + 1], mother = parents[i + 2];
        if (GetFamilyMark(m)) continue;
        bool take = father <= 0 || IsSelected(father, selection) || mother <= 0 || IsSelected(mother, selection);
        if (!take) {
            std::vector<int32_t> children;
            K5_GetRelationList(children, kRelChildren, 0, m, 0);
            for (int32_t c : children) take = take || (c != rin && IsSelected(c, selection));
        }
        if (take && !MarkFamily(m)) return 0;
    }
    std::vector<int32_t> marriages;   // MRIN, spouse
    K5_GetRelationList(marriages, kRelSpouses, 4, rin, 0);
    for (size_t i = 0; i + 1 < marriages.size(); i += 2) {
        const LONG m = marriages[i], spouse = marriages[i + 1];
        if (!GetFamilyMark(m) && (spouse <= 0 || IsSelected(spouse, selection)) && !MarkFamily(m)) return 0;
    }
    return 1;
}

int CGedcomExporter::WalkDescendants(LONG start, int generations)
{
    CPairQueue queue;   // RIN and generation
    queue.Push(start, 1);
    for (QueuePair next; queue.Take(next);) {
        const LONG rin = next.value, gen = next.word;
        const int mark = GetIndividualMark(rin);
        if (mark == 2 || mark == 3) continue;   // walked already: keeps (4)
        MarkIndividual(rin, mark == 1 ? 3 : 2);
        if (gen > generations) continue;
        std::vector<int32_t> marriages;   // MRIN, spouse
        K5_GetRelationList(marriages, kRelSpouses, 4, rin, 0);
        for (size_t i = 0; i + 1 < marriages.size(); i += 2) {
            const LONG m = marriages[i], spouse = marriages[i + 1];
            const int fm = GetFamilyMark(m);
            if (fm == 2 || fm == 3) continue;
            if (!MarkFamily(m, fm == 1 ? 3 : 2)) return 0;
            if (!GetFamilyMark(m)) continue;   // unreadable, left out
            if (spouse > 0 && GetIndividualMark(spouse) == 0) MarkIndividual(spouse, 4);
            std::vector<int32_t> children;
            K5_GetRelationList(children, kRelChildren, 0, m, 0);
            for (int32_t c : children) queue.Push(c, gen + 1);
        }
    }
    return 1;
}

int CGedcomExporter::WalkAncestors(LONG start, int generations, int descendants)
{
    std::vector<uint8_t> walked(m_individualMarks.size());   // keeps (4)
    CPairQueue queue;   // RIN and generation
    queue.Push(start, 1);
    for (QueuePair next; queue.Take(next);) {
        const LONG rin = next.value, gen = next.word;
        if (rin <= 0 || (size_t)rin >= walked.size() || walked[(size_t)rin] || gen > generations + 1) continue;
        walked[(size_t)rin] = 1;
        std::vector<int32_t> parents;   // MRIN, father, mother
        K5_GetRelationList(parents, kRelParents, 1, rin, 0);
        if (parents.size() >= 3) {
            if (parents[1] > 0) queue.Push(parents[1], gen + 1);
            if (parents[2] > 0) queue.Push(parents[2], gen + 1);
        }
        const int mark = GetIndividualMark(rin);
        if (mark != 1) MarkIndividual(rin, mark == 2 || mark == 3 ? 3 : 1);
        if (descendants != 0 && !WalkDescendants(rin, descendants)) return 0;
        if (gen <= generations && parents.size() >= 3 && !MarkFamily(parents[0], GetFamilyMark(parents[0]) ? GetFamilyMark(parents[0]) : 1))
            return 0;
    }
    return 1;
}

int CGedcomExporter::SelectRecords(const std::vector<GedcomCommand>* commands, const CSearchFilter* selection)
{
    const LONG highest = (LONG)m_individualMarks.size() - 1;
    if (commands && !commands->empty()) {
        for (const GedcomCommand& c : *commands) {
            const int ok = c.kind == 4 ? WalkAncestors(c.rin, c.generations, c.descendants)
                                       : WalkDescendants(c.rin, c.generations);
            if (!ok) return 0;
        }
        return 1;
    }
    if (m_options.destination == kDestTemple) return SelectForSubmission();
    for (LONG rin = 1; rin <= highest; ++rin) {
        if (IsSelected(rin, selection) && !MarkWithFamilies(rin, selection)) return 0;
    }
    return 1;
}

// ---- writing ------------------------------------------------------------------------------

int CGedcomExporter::CheckCancel()
{
    if (m_pHost->CancelRequested()) {
        m_bStopped = true;
        return 0;
    }
    return 1;
}

int CGedcomExporter::WriteMarkedRecords(CGedcomDialect& dialect)
{
    bool titleRestored = false;
    // Whether every individual and family of the file is written: then the
    // sources and repositories no record cites are written too.
    bool everything = true;
    for (LONG rin = 1; (size_t)rin < m_individualMarks.size(); ++rin) {
        if (!m_individualMarks[(size_t)rin]) {
            if (everything && !K5_IsRecordDeleted(kKindIndividual, rin)) everything = false;
            continue;
        }
        if (!titleRestored) {
            m_pHost->SetTitle(IDS_GEDEXP_CAPTION);
            titleRestored = true;
        }
        if (!CheckCancel()) return 0;
        ++m_nIndividualsWritten;
        m_pHost->ShowCounts(m_nIndividualsWritten, m_nFamiliesWritten);
        CIndividual ind;
        if (K5_LoadIndividual(rin, &ind, 9) <= 0) return 0;   // keeps (2)
        if (!dialect.WriteIndividual(ind)) return 0;
    }
    for (LONG mrin = 1; (size_t)mrin < m_familyMarks.size(); ++mrin) {
        if (!m_familyMarks[(size_t)mrin]) {
            if (everything && !K5_IsRecordDeleted(kKindMarriage, mrin)) everything = false;
            continue;
        }
        if (!CheckCancel()) return 0;
        ++m_nFamiliesWritten;
        m_pHost->ShowCounts(m_nIndividualsWritten, m_nFamiliesWritten);
        CMarriage mar;
        if (!K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact)) {
            if (m_pHost->Ask(IDS_GEDEXP_NO_FAMILY, Message(IDS_GEDEXP_NO_FAMILY, mrin), MB_YESNO | MB_ICONQUESTION) !=
                IDYES)
                return 0;
            continue;
        }
        if (!dialect.WriteFamily(mar)) return 0;
    }
    if (m_options.WritesDefinitions()) {
        for (LONG t = 1; t < dialect.m_usedEventTypes.GetBitCount(); ++t)
            if (dialect.m_usedEventTypes.GetBit(t) && !dialect.WriteEventDefinition(t)) return 0;
    }
    if (m_options.Is55()) {
        const bool all = everything && m_options.sources && m_options.destination <= kDestNoDefinitions;
        const LONG sources = all ? K5_GetHighestRecordNumber(kKindSource) : dialect.m_usedSources.GetBitCount() - 1;
        for (LONG s = 1; s <= sources; ++s)
            if ((all || dialect.m_usedSources.GetBit(s)) && !dialect.WriteSource(s)) return 0;
        const LONG repositories =
            all ? K5_GetHighestRecordNumber(kKindRepository) : dialect.m_usedRepositories.GetBitCount() - 1;
        for (LONG r = 1; r <= repositories; ++r)
            if ((all || dialect.m_usedRepositories.GetBit(r)) && !dialect.WriteRepository(r)) return 0;
    }
    dialect.m_usedEventTypes.Reset();
    dialect.m_usedSources.Reset();
    dialect.m_usedRepositories.Reset();
    return 1;
}

int CGedcomExporter::Run(const std::vector<GedcomCommand>* commands, const CSearchFilter* selection)
{
    m_bStopped = false;
    const LONG highestRin = K5_GetRIN(LONG_MAX, kRinIndividual, kNavThisOrPrevious);
    const LONG highestMrin = K5_GetRIN(LONG_MAX, kRinMarriage, kNavThisOrPrevious);
    m_individualMarks.assign((size_t)std::max<LONG>(highestRin, 0) + 1, 0);
    m_familyMarks.assign((size_t)std::max<LONG>(highestMrin, 0) + 1, 0);
    m_familyRefused.assign(m_familyMarks.size(), 0);

    bool ok = true;
    if (m_options.destination == kDestTemple) {
        // The run's own copy of the result set: keeps (6).
        m_inResult.assign(m_individualMarks.size(), 0);
        for (LONG rin = 1; (size_t)rin < m_inResult.size(); ++rin) m_inResult[(size_t)rin] = IsSelected(rin, selection);
        m_needs.assign(m_individualMarks.size(), 0);
        m_familyNeeds.assign(m_familyMarks.size(), 0);
        m_sealingFamilies.clear();
        if (!m_options.allOrdinances && (!commands || commands->empty()))
            ok = (m_needSelection ? m_needSelection(*this) : SelectNeeds()) != 0;   // 0: cancelled, keeps (2)
    }

    CGedcomLines lines(*this, m_options.version, m_options.charset);
    CGedcomDialect dialect(m_options, lines, *this);
    if (ok) {
        m_pHost->SetTitle(IDS_GEDEXP_MARKING);
        ok = SelectRecords(commands, selection) != 0;
        m_pHost->SetTitle(IDS_GEDEXP_MARKED);
    }
    ok = ok && dialect.WriteHeader(FileNameOf(m_outputPathText.empty() ? m_outputPath : m_outputPathText),
                                   m_options.submitter ? &m_submitter : nullptr);
    ok = ok && WriteMarkedRecords(dialect);
    ok = ok && dialect.WriteTrailer() && FlushPending();
    m_nCut = lines.CutCount();
    m_nDropped = lines.ControlCount();
    ok = CloseOutput(ok);
    if (ok && m_options.destination == kDestArchive) {
        // Recorded only once the whole file is on disk: keeps (5).
        const LONG now = (LONG)GetExchangeTime();
        for (LONG rin = 1; (size_t)rin < m_individualMarks.size(); ++rin)
            if (m_individualMarks[(size_t)rin]) K5_SetIndividualWord24(rin, now);
    }
    if (ok && m_options.destination == kDestTemple && (m_options.writeLog || m_options.markSubmitted))
        WriteSubmissionLog(m_options.markSubmitted);
    m_pHost->End();
    m_pHost->Summary(ok ? 1 : 0, m_nIndividualsWritten, m_nFamiliesWritten, m_nCut, m_nDropped);
    return ok ? 1 : 0;
}
