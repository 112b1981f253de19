// edit/SourceMerge.cpp
// See SourceMerge.h.
#include "edit/SourceMerge.h"

#include <vector>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/SourceListCache.h"
#include "edit/SourceTexts.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Progress.h"

namespace {

// Checkpoint polls at multiples of this count; at items in between it only repeats the cancel
// state already known.
const int kCheckEvery = 30;

SourceMergeCalls g_calls;

// The wrappers look the table up at each call, so a null member falls back to K5_ at that moment.
// Merge receives this one and the next as function pointers, so both must keep the same signature.
int ReplaceSourceRepository(LONG from, LONG to)
{
    return g_calls.replaceSourceRepository ? g_calls.replaceSourceRepository(from, to)
                                           : K5_ReplaceSourceRepository(from, to);
}
int ReplaceCitationSource(LONG from, LONG to)
{
    return g_calls.replaceCitationSource ? g_calls.replaceCitationSource(from, to) : K5_ReplaceCitationSource(from, to);
}
int DeleteRecord(LONG number, RecordKind kind)
{
    return g_calls.deleteRecord ? g_calls.deleteRecord(number, kind) : K5_DeleteRecord(number, kind);
}

// One run: the progress display and the counts.
class CMergeRun {
public:
    explicit CMergeRun(IProgress* progress) : m_progress(progress) {}

    void Repositories();
    void Sources();
    void CitationsOf(RecordKind kind);

    SourceMergeCounts counts;

private:
    // Every 30th item: the position, and whether the user cancelled (3).
    bool Checkpoint(int item, int position);
    void Phase(UINT textId, int high);
    // Moves what names `from` to `into`, then deletes `from` (1); true when
    // merged.
    bool Merge(int (*move)(LONG, LONG), LONG from, LONG into, RecordKind kind);
    void RemoveDuplicateCitations(LONG owner, char letter);

    IProgress* m_progress;
};

// False tells the calling loop to stop. Once set, the cancel flag stays set, so the later phases
// are skipped too; without a progress display nothing here sets it. The repositories count from 0
// and poll at items 0, 30, 60; sources, individuals and marriages count from 1 and first poll at
// 30.
bool CMergeRun::Checkpoint(int item, int position)
{
    if (item % kCheckEvery != 0 || !m_progress)
        return !counts.cancelled;
    m_progress->SetPosition(position);
    if (m_progress->IsCancelled())
        counts.cancelled = true;
    return !counts.cancelled;
}

void CMergeRun::Phase(UINT textId, int high)
{
    if (!m_progress)
        return;
    m_progress->SetStatusId(textId);
    // A phase with nothing to do gets the range 0 to 1 instead of an empty one.
    m_progress->SetRange(0, high > 0 ? high : 1);
    m_progress->SetPosition(0);
}

// Keeps (1).
bool CMergeRun::Merge(int (*move)(LONG, LONG), LONG from, LONG into, RecordKind kind)
{
    // The move must come first: deleting `from` while other records still name it would leave them
    // pointing at a missing record. Only the first failed move is remembered.
    if (!move(from, into)) {
        if (!counts.keptAfterFailure)
            counts.keptAfterFailure = from;
        return false;
    }
    return DeleteRecord(from, kind) != 0;
}

void CMergeRun::Repositories()
{
    std::vector<int32_t> list;
    if (K5_GetRecord(1, kKindRepositoryList, RecordRef(&list)) != 1) {
        counts.repositoryListRead = false;
        return;
    }
    Phase(IDS_SM_WORKING, (int)list.size());
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge unsigned value for
    // an empty list.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (!Checkpoint((int)i, (int)i))
            return;
        RepositoryRecord r;
        if (K5_GetRecord(list[i], kKindRepository, RecordRef(&r)) != 1)
            continue;
        // Merging goes forward, into the later record, so the record deleted is one the outer loop
        // has finished with. With equal repositories 5, 8 and 9 in that order, 5 goes into 8 and
        // then 8 into 9: two merges, and 9 stays.
        for (size_t j = i + 1; j < list.size(); ++j) {
            RepositoryRecord s;
            if (K5_GetRecord(list[j], kKindRepository, RecordRef(&s)) != 1)
                continue;
            // The first readable record of another name ends the search, so equal names are found
            // only where they stand together in the list.
            if (s.m_name != r.m_name)
                break;
            if (IsSameAs(r, s)) {
                if (Merge(ReplaceSourceRepository, list[i], list[j], kKindRepository))
                    ++counts.repositories;
                break;
            }
        }
    }
}

namespace {

// Keeps (2): merging `from` into `into` loses no picture.
bool PicturesAllowMerge(const SourceRecord& from, const SourceRecord& into)
{
    const CMediaItem* a = from.GetMediaItems();
    const CMediaItem* b = into.GetMediaItems();
    // Both lists are walked in step, so each picture of `from` needs the same path, ignoring case,
    // at the same place in `into`; extra pictures in `into` do no harm. From {a.jpg} into {A.JPG,
    // b.jpg} is allowed, the reverse is refused. The test of b also guards the step to its next
    // item.
    for (; a; a = a->m_pNext, b = b->m_pNext)
        if (!b || a->m_path.CompareNoCase(b->m_path) != 0)
            return false;
    return true;
}

bool ReadSource(const CSourceListCache& cache, int slot, SourceRecord& out)
{
    const SourceCacheEntry* e = cache.GetAt(slot);
    return e && K5_GetRecord(e->nRecord, kKindSource, RecordRef(&out)) == 1;
}

} // namespace

void CMergeRun::Sources()
{
    CSourceListCache own;
    CSourceListCache* cache = GetDocumentSourceCache();
    if (!cache)
        cache = &own;
    if (!cache->Fill()) {
        counts.sourceListRead = false;
        return;
    }
    Phase(IDS_SM_SOURCES, (int)K5_GetHighestRecordNumber(kKindSource));
    const int merged = counts.sources;
    for (int p = 1; p < cache->GetSize(); ++p) {
        // Leaves by break, not return, so that the cache is still cleared below for merges made
        // before the cancel.
        if (!Checkpoint(p, p))
            break;
        SourceRecord r, s;
        if (!ReadSource(*cache, p - 1, r))
            continue;
        // r is slot p - 1, so the search starts at its neighbour, slot p. The cache is left
        // unchanged during the loop: slots keep their meaning while records go, and the slot of a
        // source merged away is not read again.
        for (int q = p; q < cache->GetSize(); ++q) {
            if (!ReadSource(*cache, q, s))
                continue;
            // The neighbour is compared whatever its title; later ones only
            // while they share r's title.
            if (q > p && s.m_title != r.m_title)
                break;
            if (IsSameSource(r, s) && PicturesAllowMerge(r, s)) {
                if (Merge(ReplaceCitationSource, r.m_nRecord, s.m_nRecord, kKindSource))
                    ++counts.sources;
                break;
            }
        }
    }
    // The cache still lists the sources merged away, so it is emptied and the next Fill has to
    // read the list again.
    if (counts.sources > merged)
        cache->Clear();
}

void CMergeRun::RemoveDuplicateCitations(LONG owner, char letter)
{
    std::vector<int32_t> list;
    K5_GetRinList(list, kKindCitation, owner, letter);
    if (list.size() < 2)
        return;
    std::vector<CitationRecord> records(list.size());
    std::vector<bool> read(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        read[i] = K5_GetRecord(list[i], kKindCitation, RecordRef(&records[i])) == 1;
    std::vector<bool> gone(list.size());
    // The earliest of equal citations stays. For A, B, A, A the first pass deletes the third and
    // fourth and counts 2, and `gone` keeps both out of later passes. An unreadable citation is
    // neither compared nor deleted, and one whose delete fails is not counted.
    for (size_t c = 0; c < list.size(); ++c) {
        if (!read[c] || gone[c])
            continue;
        for (size_t d = c + 1; d < list.size(); ++d)
            if (read[d] && !gone[d] && IsSameCitation(records[c], records[d]) &&
                DeleteRecord(list[d], kKindCitation)) {
                gone[d] = true;
                ++counts.citations;
            }
    }
}

// Phases 3 and 4: the cited parts of every live individual (with the
// sealing of each family link it is a child of) or marriage, then those of
// its custom events.
void CMergeRun::CitationsOf(RecordKind kind)
{
    const bool individuals = kind == kKindIndividual;
    const LONG highest = K5_GetHighestRecordNumber(kind);
    Phase(individuals ? IDS_SM_CITATIONS_IND : IDS_SM_CITATIONS_MAR, (int)highest);
    for (LONG n = 1; n <= highest; ++n) {
        if (!Checkpoint((int)n, (int)n))
            return;
        if (K5_IsRecordDeleted(kind, n))
            continue;
        // Each letter gets its own list, so equal citations in two different parts of one record
        // are both kept.
        for (const char* letter = individuals ? "IBCDRAE" : "MGS"; *letter; ++letter)
            RemoveDuplicateCitations(n, *letter);
        if (individuals) {
            std::vector<int32_t> links;
            K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), n, 0);
            for (int32_t link : links)
                RemoveDuplicateCitations(link, 'p');
        }
        std::vector<int32_t> events;
        K5_GetRinList(events, kKindEvent, n, individuals ? 'I' : 'M');
        for (int32_t e : events)
            RemoveDuplicateCitations(e, 'U');
    }
}

// Keeps (4): the meter of the command as the run's progress display.
class CMeterProgress : public IProgress {
public:
    explicit CMeterProgress(CProgressMeter& meter) : m_meter(meter) {}
    void SetRange(int low, int high) override { m_meter.SetRange(low, high); }
    void SetPosition(int pos) override { m_meter.SetPos(pos); }
    void SetStatusId(UINT id) override { m_meter.SetTextId(id); }
    int IsCancelled() override
    {
        // The run is one long loop, so waiting messages are handled here, before the flag is read;
        // otherwise a click on cancel could go unnoticed.
        PumpMessages();
        return m_meter.IsCancelled();
    }

private:
    CProgressMeter& m_meter;
};

} // namespace

SourceMergeCalls SetSourceMergeCalls(const SourceMergeCalls& calls)
{
    // Copied before the table is overwritten, so the caller can put the earlier calls back
    // afterwards.
    const SourceMergeCalls previous = g_calls;
    g_calls = calls;
    return previous;
}

// Keeps (3).
SourceMergeCounts MergeDuplicateSources(IProgress* progress)
{
    CMergeRun run(progress);
    run.Repositories();
    // Only a cancel stops the run. An unreadable repository or source list is noted in the counts
    // and the next phase still goes ahead.
    if (!run.counts.cancelled) {
        // Forces Fill to read the sources from the family file instead of using a list filled
        // earlier.
        if (CSourceListCache* cache = GetDocumentSourceCache())
            cache->Clear();
        run.Sources();
    }
    // Citations must come after the sources, because IsSameCitation compares source numbers. Two
    // otherwise equal citations of duplicate sources 4 and 9 differ until 4 is merged into 9; then
    // both name 9 and one can go.
    if (!run.counts.cancelled)
        run.CitationsOf(kKindIndividual);
    if (!run.counts.cancelled)
        run.CitationsOf(kKindMarriage);
    return run.counts;
}

int RunMergeDuplicateSourcesCommand()
{
    if (GetFamilyFileReadOnlyFlag() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!CheckEditPassword())
        return 0;
    SourceMergeCounts counts;
    {
        // The inner block ends the meter's life before any message is shown. The adapter only
        // refers to the meter, so it is declared after it.
        CProgressMeter meter(IDS_APP_TITLE, IDS_SM_WORKING, 0, 1);
        meter.Show();
        CMeterProgress progress(meter);
        counts = MergeDuplicateSources(&progress);
    }
    if (!counts.repositoryListRead)
        ShowMessageId(IDS_REPO_LIST_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
    if (!counts.sourceListRead)
        ShowMessageId(IDS_SRC_LIST_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
    CString text;
    text.FormatMessage(LoadStringText(IDS_SM_DONE).c_str(), counts.repositories, counts.sources, counts.citations);
    if (counts.keptAfterFailure) {
        CString kept;
        kept.FormatMessage(LoadStringText(IDS_SM_MOVE_FAILED).c_str(), (int)counts.keptAfterFailure);
        text += L"\r\n\r\n";
        text += kept;
    }
    // Also reached after a cancel, since the merges made until then stay in the file.
    ShowMessage(text, MB_OK | MB_ICONINFORMATION);
    return 1;
}
