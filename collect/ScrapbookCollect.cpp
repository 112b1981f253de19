// collect/ScrapbookCollect.cpp
// See ScrapbookCollect.h. Keeps its invariants (1)-(3).
#include "collect/ScrapbookCollect.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "collect/CollectProtocol.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/K5.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "media/ScrapbookItems.h"

namespace {

// Turns a person, or the set bits of a selection, into page records in the collection's temp file.
// CollectScrapbook resets the state, opens the file and runs ScrapWorker, which counts a person's
// pictures and appends a record per page. ScrapState's count is both the next write position and
// the range limit of the read and rewrite functions. Records can be read until
// FreeScrapbookCollection closes the file and sets the count to 0.
const CollectStart kStart{IDS_SCRAPBOOK_PROGRESS, IDS_SCRAPBOOK_PROGRESS, IDS_COLLECT_TEMP_FILE};

struct ScrapState : CCollectorPart {
    static const int kSlot = kPartScrapbook;
    void Free() override { FreeScrapbookCollection(Owner()); }
    int32_t rin = 0;
    int perPage = 0;
    // Borrowed from the caller, not copied, so the bit array must outlive the run.
    const CBitArray* selection = nullptr;
    int32_t count = 0;         // records written
    bool failed = false;       // a write failed (1)
    bool pictures = false;     // picture mode begun
    ICollectProgress* progress = nullptr;
};

bool Running(const ScrapState& s) { return !CollectCancelled(s.progress); }

// The person's scrapbook pictures (2).
int CountScrapbookPictures(int32_t rin)
{
    int count = 0;
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindMedia));
    for (int32_t n = FindMediaChainHead(GetMediaItemLink(rin, kKindIndividual)); n > 0 && guard.Visit(n);) {
        CMediaItem item;
        // An unreadable item ends the walk, since its link to the next one is unknown; the
        // pictures counted so far stand.
        if (K5_GetRecord(n, kKindMedia, RecordRef(&item), 0, kNavExact) != 1)
            break;
        if ((item.m_cType == 'P' || item.m_cType == 'K') && (item.m_nFlags & kMediaFlagScrapbook))
            ++count;
        n = item.m_nNext;
    }
    return count;
}

bool AppendRecord(ScrapState& s, int32_t rin, int page)
{
    // Zeroed first, so the fields left to the renderer start at 0.
    uint8_t rec[kScrapbookRecordSize] = {};
    PutU32LE(rec, (uint32_t)rin);
    PutU32LE(rec + 12, (uint32_t)page);
    if (!s.Owner().tempFile.WriteAt((int64_t)s.count * kScrapbookRecordSize, rec, kScrapbookRecordSize)) {
        s.failed = true;   // keeps (1)
        ReportTempWriteError(s.Owner(), kStart, GetLastError());
        return false;
    }
    // Counted only after the write succeeded, so count never covers a record that is not in the
    // file.
    ++s.count;
    return true;
}

// The page records of one person.
bool WriteScrapbookItems(ScrapState& s, int32_t rin)
{
    // A number without a person gets no record but returns true, so the rest of a selection is
    // still collected.
    if (K5_GetRIN(rin, kRinIndividual, kNavExact) != rin)
        return true;
    if (s.progress)
        ServiceProgress(s.progress);
    if (!Running(s))
        return false;
    const int pictures = CountScrapbookPictures(rin);
    // Rounds up: with 3 a page, 6 pictures give 8 / 3 = 2 pages and 7 give 9 / 3 = 3.
    const int pages = pictures > 0 ? (pictures + s.perPage - 1) / s.perPage : 1;
    for (int page = 1; page <= pages; ++page)
        if (!AppendRecord(s, rin, page))
            return false;
    if (s.progress)
        SetCollectCounter(s.progress, s.count);
    return true;
}

class ScrapWorker : public ICollectWorker {
public:
    explicit ScrapWorker(ScrapState& s) : m_s(s) {}
    bool Start(ICollectProgress* progress) override
    {
        m_s.progress = progress;
        const CBitArray* sel = m_s.selection;
        if (sel) {
            // Bit r stands for RIN r, so bit 0 is passed over.
            for (int32_t r = 1; r < sel->GetBitCount(); ++r)
                if (sel->GetBit(r) && !WriteScrapbookItems(m_s, r))
                    return false;
        } else if (!WriteScrapbookItems(m_s, m_s.rin)) {
            return false;
        }
        // A Cancel after the last person's check still makes the run incomplete.
        return Running(m_s);
    }

private:
    ScrapState& m_s;
};

} // namespace

int CollectScrapbook(CCollection& c, int32_t rin, int picturesPerPage, const CBitArray* selection,
                     ICollectHost* host)
{
    c.Begin(host);
    ScrapState& s = c.Part<ScrapState>();
    s.rin = rin;
    // At least 1, because the page count divides by it.
    s.perPage = picturesPerPage > 0 ? picturesPerPage : 1;
    s.selection = selection;
    s.count = 0;
    s.failed = false;
    s.pictures = false;
    s.progress = nullptr;
    uint64_t persons = 1;
    if (selection) {
        persons = 0;
        for (int32_t r = 1; r < selection->GetBitCount(); ++r)
            persons += selection->GetBit(r) ? 1 : 0;
    }
    if (!OpenCollectTempFile(c, c.tempFile, kStart, L"~JXSB.TMP", persons * kScrapbookRecordSize, 0, 0))   // (3)
        return 0;
    // Begun after the file is open, so a failed open has no picture mode to undo.
    SetReportPictureMode(1);
    s.pictures = true;
    ScrapWorker worker(s);
    const bool complete = RunCollection(host, worker, IDS_SCRAPBOOK_PROGRESS, 0, true);
    if (!complete || s.failed) {
        FreeScrapbookCollection(c);
        return 0;
    }
    return s.count;
}

int ReadScrapbookRecord(CCollection& c, int32_t number, uint8_t* record)
{
    if (number < 0 || number >= c.Part<ScrapState>().count || !c.tempFile.IsOpen())
        return 0;
    return c.tempFile.ReadAt((int64_t)number * kScrapbookRecordSize, record, kScrapbookRecordSize) ? 1 : 0;
}

// The range check keeps this to records already appended; count does not change.
int WriteScrapbookRecord(CCollection& c, int32_t number, const uint8_t* record)
{
    if (number < 0 || number >= c.Part<ScrapState>().count || !c.tempFile.IsOpen())
        return 0;
    return c.tempFile.WriteAt((int64_t)number * kScrapbookRecordSize, record, kScrapbookRecordSize) ? 1 : 0;
}

void FreeScrapbookCollection(CCollection& c)
{
    c.tempFile.Close();
    ScrapState& s = c.Part<ScrapState>();
    // The flag ends the mode only if this collection began it, and once even when called twice.
    if (s.pictures)
        SetReportPictureMode(0);
    s.pictures = false;
    s.count = 0;
    s.perPage = 0;
}

int GetScrapbookPicturesPerPage(CCollection& c)
{
    return c.Part<ScrapState>().perPage;
}
