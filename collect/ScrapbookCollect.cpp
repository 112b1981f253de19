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

const CollectStart kStart{IDS_SCRAPBOOK_PROGRESS, IDS_SCRAPBOOK_PROGRESS, IDS_COLLECT_TEMP_FILE};

struct ScrapState : CCollectorPart {
    static const int kSlot = kPartScrapbook;
    void Free() override { FreeScrapbookCollection(); }
    int32_t rin = 0;
    int perPage = 0;
    const CBitArray* selection = nullptr;
    int32_t count = 0;         // records written
    bool failed = false;       // a write failed (1)
    bool pictures = false;     // picture mode begun
    ICollectProgress* progress = nullptr;
};

// The collector's part of the active collection.
ScrapState& Scrap() { return Collection().Part<ScrapState>(); }

bool Running() { return !CollectCancelled(Scrap().progress); }

// The person's scrapbook pictures (2).
int CountScrapbookPictures(int32_t rin)
{
    int count = 0;
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindMedia));
    for (int32_t n = FindMediaChainHead(GetMediaItemLink(rin, kKindIndividual)); n > 0 && guard.Visit(n);) {
        CMediaItem item;
        if (K5_GetRecord(n, kKindMedia, RecordRef(&item), 0, kNavExact) != 1)
            break;
        if ((item.m_cType == 'P' || item.m_cType == 'K') && (item.m_nFlags & kMediaFlagScrapbook))
            ++count;
        n = item.m_nNext;
    }
    return count;
}

bool AppendRecord(int32_t rin, int page)
{
    uint8_t rec[kScrapbookRecordSize] = {};
    PutU32LE(rec, (uint32_t)rin);
    PutU32LE(rec + 12, (uint32_t)page);
    if (!Collection().tempFile.WriteAt((int64_t)Scrap().count * kScrapbookRecordSize, rec, kScrapbookRecordSize)) {
        Scrap().failed = true;   // keeps (1)
        ReportTempWriteError(kStart, GetLastError());
        return false;
    }
    ++Scrap().count;
    return true;
}

// The page records of one person.
bool WriteScrapbookItems(int32_t rin)
{
    if (K5_GetRIN(rin, kRinIndividual, kNavExact) != rin)
        return true;
    if (Scrap().progress)
        ServiceProgress(Scrap().progress);
    if (!Running())
        return false;
    const int pictures = CountScrapbookPictures(rin);
    const int pages = pictures > 0 ? (pictures + Scrap().perPage - 1) / Scrap().perPage : 1;
    for (int page = 1; page <= pages; ++page)
        if (!AppendRecord(rin, page))
            return false;
    if (Scrap().progress)
        SetCollectCounter(Scrap().progress, Scrap().count);
    return true;
}

class ScrapWorker : public ICollectWorker {
public:
    bool Start(ICollectProgress* progress) override
    {
        Scrap().progress = progress;
        const CBitArray* sel = Scrap().selection;
        if (sel) {
            for (int32_t r = 1; r < sel->GetBitCount(); ++r)
                if (sel->GetBit(r) && !WriteScrapbookItems(r))
                    return false;
        } else if (!WriteScrapbookItems(Scrap().rin)) {
            return false;
        }
        return Running();
    }
};

} // namespace

int CollectScrapbook(int32_t rin, int picturesPerPage, const CBitArray* selection, ICollectHost* host)
{
    Collection().Begin(host);
    Scrap() = ScrapState();
    Scrap().rin = rin;
    Scrap().perPage = picturesPerPage > 0 ? picturesPerPage : 1;
    Scrap().selection = selection;
    uint64_t persons = 1;
    if (selection) {
        persons = 0;
        for (int32_t r = 1; r < selection->GetBitCount(); ++r)
            persons += selection->GetBit(r) ? 1 : 0;
    }
    if (!OpenCollectTempFile(Collection().tempFile, kStart, L"~JXSB.TMP", persons * kScrapbookRecordSize, 0, 0))   // (3)
        return 0;
    SetReportPictureMode(1);
    Scrap().pictures = true;
    ScrapWorker worker;
    const bool complete = RunCollection(host, worker, IDS_SCRAPBOOK_PROGRESS, 0, true);
    if (!complete || Scrap().failed) {
        FreeScrapbookCollection();
        return 0;
    }
    return Scrap().count;
}

int ReadScrapbookRecord(int32_t number, uint8_t* record)
{
    if (number < 0 || number >= Scrap().count || !Collection().tempFile.IsOpen())
        return 0;
    return Collection().tempFile.ReadAt((int64_t)number * kScrapbookRecordSize, record, kScrapbookRecordSize) ? 1 : 0;
}

int WriteScrapbookRecord(int32_t number, const uint8_t* record)
{
    if (number < 0 || number >= Scrap().count || !Collection().tempFile.IsOpen())
        return 0;
    return Collection().tempFile.WriteAt((int64_t)number * kScrapbookRecordSize, record, kScrapbookRecordSize) ? 1 : 0;
}

void FreeScrapbookCollection()
{
    Collection().tempFile.Close();
    if (Scrap().pictures)
        SetReportPictureMode(0);
    Scrap().pictures = false;
    Scrap().count = 0;
    Scrap().perPage = 0;
}

int GetScrapbookPicturesPerPage()
{
    return Scrap().perPage;
}
