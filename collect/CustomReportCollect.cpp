// collect/CustomReportCollect.cpp
// See CustomReportCollect.h. Keeps its invariants (1)-(4); the row texts
// are in CustomReportColumns.cpp.
#include "collect/CustomReportCollect.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "base/DiskSort.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "edit/NoteSections.h"
#include "lang/KyvRes.h"
#include "text/Collate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

const CollectStart kStart{IDS_CUSTOM_REPORT, IDS_CUSTOM_REPORT, IDS_COLLECT_TEMP_FILE};
const int kIndividualsPerSlice = 50;
const int kRowsPerChunk = 512;   // rows read or written at once

// The order of the name and text keys, worked out once before the sort:
// each distinct key of a sort key's slot gets its rank among the others by
// the collated comparison of its text, so that the sort compares two
// numbers where it would build and collate two texts. Equal texts share a
// rank, so every comparison gives what the texts give. While the rows are
// in the sort, such a slot holds the number of its distinct key (4 bytes,
// the rest zero), and gets its bytes back as the sorted rows come out.
struct KeySlot {
    uint8_t bytes[2 * kCustomKeyUnits];
    bool operator<(const KeySlot& o) const { return memcmp(bytes, o.bytes, sizeof bytes) < 0; }
    bool operator==(const KeySlot& o) const { return memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};
struct KeyRanks {
    std::vector<KeySlot> slots;     // the distinct keys, in byte order
    std::vector<uint32_t> ranks;    // the rank of each
};

struct CustomState : CCollectorPart {
    static const int kSlot = kPartCustom;
    const CBitArray* selection = nullptr;
    CCustomReportLayout layout;
    std::vector<CustomFieldRef> keys;
    int rowsPerPage = 0;
    int rowSize = 61;
    bool marriageRows = false;
    int32_t nextRin = 1;
    int32_t rows = 0;
    int32_t skipped = 0;
    int rowOnPage = 0;
    int pages = 0;
    bool failed = false;
    bool held = false;
    // Rows written but not yet in the temp file (the last ones counted).
    std::vector<uint8_t> pending;
    // The ranks by sort key while the rows are sorted; empty ones are
    // compared by their texts.
    std::vector<KeyRanks> keyRanks;
};

// The collector's part of a collection.
CustomState& Custom(CCollection& coll) { return coll.Part<CustomState>(); }

const uint8_t* SlotOf(const uint8_t* row, int k) { return row + 8 + 34 * k; }
uint8_t* SlotOf(uint8_t* row, int k) { return row + 8 + 34 * k; }

std::wstring SlotText(const uint8_t* p)
{
    std::wstring s;
    for (int i = 0; i < kCustomKeyUnits; ++i)
        s += (wchar_t)GetU16LE(p + 2 * i);
    return s;
}

std::wstring KeyText(const uint8_t* row, int k)
{
    return SlotText(SlotOf(row, k));
}

// A name or place key's four positions joined by blanks.
std::wstring JoinedPositions(CCollection& coll, const std::wstring& key)
{
    std::wstring out;
    for (int i = 0; i < 4; ++i) {
        const uint32_t lo = key.size() > (size_t)2 * i ? (uint16_t)key[(size_t)2 * i] : 0;
        const uint32_t hi = key.size() > (size_t)2 * i + 1 ? (uint16_t)key[(size_t)2 * i + 1] : 0;
        if (i)
            out += L' ';
        out += CustomKeyString(coll, (int32_t)(lo | hi << 16));
    }
    return out;
}

std::wstring TextOnly(const std::wstring& key)
{
    const size_t end = key.find(L'\0');
    return end == std::wstring::npos ? key : key.substr(0, end);
}

std::wstring NotesOf(CCollection& coll, int32_t rin, const CustomFieldRef& f, int n)
{
    CustomFieldRef display = f;
    display.second = n;
    if (!LoadCustomRowIndividual(coll, rin))
        return std::wstring();
    return BuildCustomReportColumns(coll, display, false, rin);
}

// The text a name or text key is compared by, from its key units.
std::wstring CollatedKeyText(CCollection& coll, const std::wstring& key, uint8_t kind)
{
    return kind == kKeyName ? JoinedPositions(coll, key) : TextOnly(key);
}

bool Ranked(uint8_t kind) { return kind == kKeyName || kind == kKeyText; }

// Calls visit with every row of the temp file in turn (a row it may
// change in its buffer), reading many rows at once; false when a row could
// not be read or visit said stop.
template <class Visit>
bool ForEachRow(CCollection& coll, Visit visit)
{
    const int size = Custom(coll).rowSize;
    std::vector<uint8_t> chunk((size_t)kRowsPerChunk * size);
    for (int32_t first = 0; first < Custom(coll).rows; first += kRowsPerChunk) {
        const int32_t n = std::min<int32_t>(kRowsPerChunk, Custom(coll).rows - first);
        if (!coll.tempFile.ReadAt((int64_t)first * size, chunk.data(), (DWORD)((size_t)n * size)))
            return false;
        for (int32_t i = 0; i < n; ++i)
            if (!visit(chunk.data() + (size_t)i * size))
                return false;
    }
    return true;
}

// Sorts the keys and drops repeats.
void Settle(std::vector<KeySlot>& slots)
{
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
}

// Ranks every name and text key's distinct slots over the rows in the
// temp file; false when a row could not be read. The distinct keys are
// kept as plain sorted arrays, their texts back to back, so that a
// million rows take a bounded share of memory.
bool RankKeys(CCollection& coll)
{
    const size_t keyCount = Custom(coll).keys.size();
    std::vector<std::vector<KeySlot>> slots(keyCount);
    std::vector<size_t> settled(keyCount, 0);
    const bool read = ForEachRow(coll, [&](const uint8_t* row) {
        for (size_t k = 0; k < keyCount; ++k) {
            if (!Ranked(Custom(coll).keys[k].kind))
                continue;
            KeySlot slot;
            memcpy(slot.bytes, SlotOf(row, (int)k), sizeof slot.bytes);
            slots[k].push_back(slot);
            if (slots[k].size() >= 2 * settled[k] + 65536) {
                Settle(slots[k]);
                settled[k] = slots[k].size();
            }
        }
        return true;
    });
    if (!read)
        return false;
    std::vector<KeyRanks>& keyRanks = Custom(coll).keyRanks;
    keyRanks.assign(keyCount, KeyRanks());
    for (size_t k = 0; k < keyCount; ++k) {
        if (slots[k].empty())
            continue;
        Settle(slots[k]);
        const size_t n = slots[k].size();
        const uint8_t kind = Custom(coll).keys[k].kind;
        // The texts are made twice, to measure them first: the buffer is
        // then allocated once at its size.
        size_t length = 0;
        for (size_t i = 0; i < n; ++i)
            length += CollatedKeyText(coll, SlotText(slots[k][i].bytes), kind).size() + 1;
        std::vector<wchar_t> chars;
        chars.reserve(length);
        std::vector<size_t> start(n);
        for (size_t i = 0; i < n; ++i) {
            const std::wstring text = CollatedKeyText(coll, SlotText(slots[k][i].bytes), kind);
            start[i] = chars.size();
            chars.insert(chars.end(), text.c_str(), text.c_str() + text.size() + 1);
        }
        const auto text = [&](uint32_t i) { return chars.data() + start[i]; };
        std::vector<uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return CompareCollated(text(a), text(b)) < 0; });
        std::vector<uint32_t> ranks(n);
        uint32_t rank = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i && CompareCollated(text(order[i - 1]), text(order[i])) != 0)
                ++rank;
            ranks[order[i]] = rank;
        }
        keyRanks[k].slots = std::move(slots[k]);
        keyRanks[k].ranks = std::move(ranks);
    }
    return true;
}

// While the row is sorted: each ranked slot holds the number of its key.
void NumberSlots(CCollection& coll, uint8_t* row)
{
    const std::vector<KeyRanks>& keyRanks = Custom(coll).keyRanks;
    for (size_t k = 0; k < keyRanks.size(); ++k) {
        if (keyRanks[k].ranks.empty())
            continue;
        KeySlot slot;
        memcpy(slot.bytes, SlotOf(row, (int)k), sizeof slot.bytes);
        const std::vector<KeySlot>& slots = keyRanks[k].slots;
        const uint32_t i = (uint32_t)(std::lower_bound(slots.begin(), slots.end(), slot) - slots.begin());
        memset(SlotOf(row, (int)k), 0, sizeof slot.bytes);
        PutU32LE(SlotOf(row, (int)k), i);
    }
}

// The ranked slots of a sorted row get their bytes back.
void RestoreSlots(CCollection& coll, uint8_t* row)
{
    const std::vector<KeyRanks>& keyRanks = Custom(coll).keyRanks;
    for (size_t k = 0; k < keyRanks.size(); ++k) {
        if (keyRanks[k].ranks.empty())
            continue;
        const uint32_t i = GetU32LE(SlotOf(row, (int)k));
        if (i < keyRanks[k].slots.size())
            memcpy(SlotOf(row, (int)k), keyRanks[k].slots[i].bytes, sizeof(KeySlot));
    }
}

int CompareKey(CCollection& coll, const uint8_t* a, const uint8_t* b, int k)
{
    const CustomState& custom = Custom(coll);
    const CustomFieldRef& f = custom.keys[(size_t)k];
    const std::vector<KeyRanks>& keyRanks = custom.keyRanks;
    if ((size_t)k < keyRanks.size() && !keyRanks[(size_t)k].ranks.empty()) {
        const std::vector<uint32_t>& ranks = keyRanks[(size_t)k].ranks;
        const uint32_t i = GetU32LE(SlotOf(a, k)), j = GetU32LE(SlotOf(b, k));
        const uint32_t x = i < ranks.size() ? ranks[i] : 0, y = j < ranks.size() ? ranks[j] : 0;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const std::wstring ka = KeyText(a, k), kb = KeyText(b, k);
    std::wstring ta, tb;
    switch (f.kind) {
    case kKeyName:
        ta = CollatedKeyText(coll, ka, f.kind);
        tb = CollatedKeyText(coll, kb, f.kind);
        break;
    case kKeyNotes: {
        const int n = _wtoi(TextOnly(ka).c_str());
        ta = NotesOf(coll, (int32_t)GetU32LE(a), f, n);
        tb = NotesOf(coll, (int32_t)GetU32LE(b), f, n);
        break;
    }
    case kKeyDate: {
        const std::wstring da = TextOnly(ka), db = TextOnly(kb);
        if (da.empty() || db.empty())
            return da.empty() == db.empty() ? 0 : da.empty() ? -1 : 1;   // undated rows first
        CDate x, y;
        ParseSortDateKey(da.c_str(), x);
        ParseSortDateKey(db.c_str(), y);
        const int c = x.Compare(y);
        return c == -1 || c == 1 ? c : 0;
    }
    case kKeyNumber: {
        const long x = wcstol(TextOnly(ka).c_str(), nullptr, 10), y = wcstol(TextOnly(kb).c_str(), nullptr, 10);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case kKeyText:
        ta = CollatedKeyText(coll, ka, f.kind);
        tb = CollatedKeyText(coll, kb, f.kind);
        break;
    default:
        return 0;
    }
    const int c = CompareCollated(ta.c_str(), tb.c_str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void AppendPage(CCollection& coll, int64_t offset)
{
    std::unique_ptr<CustomReportPageEntry> e(new CustomReportPageEntry);
    e->offset = offset;
    coll.pageIndex.push_back(std::move(e));
}

// Writes the pending rows to the temp file; false when they could not be.
bool FlushRows(CCollection& coll)
{
    std::vector<uint8_t>& pending = Custom(coll).pending;
    if (pending.empty())
        return true;
    const int32_t first = Custom(coll).rows - (int32_t)(pending.size() / (size_t)Custom(coll).rowSize);
    const bool written =
        coll.tempFile.WriteAt((int64_t)first * Custom(coll).rowSize, pending.data(), (DWORD)pending.size());
    pending.clear();
    if (!written) {
        ReportTempWriteError(coll, kStart, GetLastError());
        Custom(coll).failed = true;
    }
    return written;
}

// Adds a row; the rows go to the temp file many at a time.
bool WriteRow(CCollection& coll, const uint8_t* row)
{
    std::vector<uint8_t>& pending = Custom(coll).pending;
    pending.insert(pending.end(), row, row + Custom(coll).rowSize);
    ++Custom(coll).rows;
    return pending.size() < (size_t)kRowsPerChunk * Custom(coll).rowSize || FlushRows(coll);
}

// The rows of one individual; false when a row could not be written.
bool WriteRowsOf(CCollection& coll, ICollectProgress* progress, int32_t rin)
{
    if (!LoadCustomRowIndividual(coll, rin)) {
        ++Custom(coll).skipped;   // keeps (3)
        return true;
    }
    std::vector<int32_t> marriages;
    if (Custom(coll).marriageRows)
        GetMarriages(rin, marriages);
    const size_t m = marriages.size();
    for (size_t j = 0; j < (m ? m : 1); ++j) {
        uint8_t row[kCustomRowMax] = {};
        PutU32LE(row, (uint32_t)rin);
        const bool haveMarriage = m > 0 && LoadCustomRowMarriage(coll, marriages[j]);
        for (size_t k = 0; k < Custom(coll).keys.size(); ++k) {
            const CustomFieldRef& f = Custom(coll).keys[k];
            std::wstring key;
            if (!IsMarriageField(f.fieldId))
                key = BuildCustomReportColumns(coll, f, true, 0);
            else if (haveMarriage)
                key = BuildCustomReportColumns(coll, f, true, rin);
            for (size_t u = 0; u < key.size() && u < (size_t)kCustomKeyUnits; ++u)
                PutU16LE(row + 8 + 34 * k + 2 * u, (uint16_t)key[u]);
        }
        if (m > 0)
            PutU32LE(row + 4, (uint32_t)(marriages[j] * 100 + (int32_t)j));
        if (Custom(coll).rowOnPage == 0) {
            ++Custom(coll).pages;
            SetCollectCounter(progress, Custom(coll).pages);
        }
        if (Custom(coll).rowsPerPage > 0 && ++Custom(coll).rowOnPage >= Custom(coll).rowsPerPage)
            Custom(coll).rowOnPage = 0;
        else if (Custom(coll).rowsPerPage <= 0)
            Custom(coll).rowOnPage = 1;
        if (!WriteRow(coll, row))
            return false;
    }
    return true;
}

// Sorts the rows in the temp file by the keys; false when they could not.
bool SortRows(CCollection& coll)
{
    if (Custom(coll).keys.empty() || Custom(coll).rows < 2)
        return true;
    struct RanksGuard {
        CCollection& coll;
        ~RanksGuard() { Custom(coll).keyRanks.clear(); }
    } ranksGuard{coll};
    if (!RankKeys(coll) || DiskSortInit(Custom(coll).rowSize, kDiskSortPlain, CompareCustomReportRecords, &coll) < 0)
        return false;
    bool ok = ForEachRow(coll, [&coll](uint8_t* row) {
        NumberSlots(coll, row);
        return DiskSortAdd(row, 0) == 1;
    });
    if (ok) {
        DiskSortFinish();
        const size_t size = (size_t)Custom(coll).rowSize;
        std::vector<uint8_t> chunk;
        chunk.reserve((size_t)kRowsPerChunk * size);
        int32_t first = 0;
        for (int32_t r = 0; r < Custom(coll).rows && ok; ++r) {
            const uint8_t* p = static_cast<const uint8_t*>(DiskSortNext());
            ok = p != nullptr;
            if (!ok)
                break;
            chunk.insert(chunk.end(), p, p + size);
            RestoreSlots(coll, chunk.data() + chunk.size() - size);
            if (chunk.size() == (size_t)kRowsPerChunk * size || r + 1 == Custom(coll).rows) {
                ok = coll.tempFile.WriteAt((int64_t)first * size, chunk.data(), (DWORD)chunk.size());
                first = r + 1;
                chunk.clear();
            }
        }
    }
    DiskSortCleanup();
    return ok;
}

class CustomWorker : public ICollectWorker {
public:
    explicit CustomWorker(CCollection& collection) : coll(collection) {}
    bool Start(ICollectProgress* progress) override { return Continue(progress); }
    bool Continue(ICollectProgress* progress) override
    {
        if (!WalkSelectionSlice(progress, *Custom(coll).selection, Custom(coll).nextRin, kIndividualsPerSlice,
                                [this, progress](int32_t rin) { return WriteRowsOf(coll, progress, rin); }))
            return false;
        if (Custom(coll).failed || !FlushRows(coll))
            return true;
        if (!SortRows(coll)) {
            ReportTempWriteError(coll, kStart, GetLastError());
            Custom(coll).failed = true;
        }
        return true;
    }

private:
    CCollection& coll;
};

} // namespace

int CollectCustomReport(CCollection& coll, const CBitArray& selection, const CCustomReportLayout& layout,
                        int rowsPerPage, ICollectHost* host)
{
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    coll.Begin(host);
    Custom(coll) = CustomState();
    Custom(coll).selection = &selection;
    Custom(coll).layout = layout;
    for (size_t k = 0; k < layout.sortKeys.size() && k < (size_t)kMaxCustomSortKeys; ++k)
        Custom(coll).keys.push_back(CustomFieldRef::Of(layout.sortKeys[k]));
    Custom(coll).rowsPerPage = rowsPerPage;
    Custom(coll).rowSize = CustomRowSize((int)Custom(coll).keys.size());
    Custom(coll).marriageRows = layout.HasMarriageField();
    // Keeps (4): one row per person, more with marriages, asked at the row size.
    uint64_t people = 0;
    for (int32_t r = 1; r < selection.GetBitCount(); ++r)
        people += selection.GetBit(r) ? 1 : 0;
    if (!OpenCollectTempFile(coll, coll.tempFile, kStart, L"~JXDUPLS.TMP", people * (uint64_t)Custom(coll).rowSize, 0,
                             0)) {
        SetCursor(previous);
        return 0;
    }
    Custom(coll).held = true;
    CustomWorker worker(coll);
    const bool complete = RunCollection(host, worker, IDS_CUSTOM_REPORT, 0, true);
    SetCursor(previous);
    if (!complete || Custom(coll).failed) {
        FreeCustomReportCollection(coll);
        return 0;
    }
    if (rowsPerPage > 0)
        for (int32_t r = 0; r < Custom(coll).rows; r += rowsPerPage)
            AppendPage(coll, (int64_t)r * Custom(coll).rowSize);
    return rowsPerPage > 0 ? Custom(coll).pages : (Custom(coll).rows > 0 ? 1 : 0);
}

int ReadCustomReportRecord(CCollection& coll, int query, int64_t* offset, uint8_t* buffer)
{
    if (!offset)
        return 0;
    if (query) {
        *offset = Custom(coll).rowsPerPage;
        return 1;
    }
    const int64_t size = (int64_t)Custom(coll).rows * Custom(coll).rowSize;
    if (!Custom(coll).held || *offset < 0 || *offset + Custom(coll).rowSize > size ||
        *offset % Custom(coll).rowSize != 0)
        return 0;
    std::fill(buffer, buffer + kCustomRowMax, (uint8_t)0);
    return coll.tempFile.ReadAt(*offset, buffer, (DWORD)Custom(coll).rowSize) ? 1 : 0;
}

void FreeCustomReportCollection(CCollection& coll)
{
    ClearPageEntries(coll, kCollectorCustom);
    if (Custom(coll).held)
        coll.tempFile.Close();
    Custom(coll).held = false;
    Custom(coll).rows = 0;
    std::vector<uint8_t>().swap(Custom(coll).pending);
    ClearCustomKeyStrings(coll);
}

int CompareCustomReportRecords(const void* a, const void* b, void* collection)
{
    CCollection& coll = *static_cast<CCollection*>(collection);
    const uint8_t* x = static_cast<const uint8_t*>(a);
    const uint8_t* y = static_cast<const uint8_t*>(b);
    for (size_t k = 0; k < Custom(coll).keys.size(); ++k) {
        int c = CompareKey(coll, x, y, (int)k);
        if (Custom(coll).keys[k].second == 0)
            c = -c;
        if (c)
            return c;
    }
    const int32_t ma = (int32_t)GetU32LE(x + 4) % 100, mb = (int32_t)GetU32LE(y + 4) % 100;   // (2)
    return ma < mb ? -1 : ma > mb ? 1 : 0;
}

int32_t GetCustomReportRowCount(CCollection& coll) { return Custom(coll).held ? Custom(coll).rows : 0; }

int32_t GetCustomReportSkipped(CCollection& coll) { return Custom(coll).skipped; }

int GetCustomReportRowSize(CCollection& coll) { return Custom(coll).rowSize; }

int32_t GetCustomReportPageOffset(CCollection& coll, int page)
{
    int n = 0;
    for (auto& e : coll.pageIndex)
        if (e && e->collector == kCollectorCustom && ++n == page)
            return (int32_t) static_cast<CustomReportPageEntry*>(e.get())->offset;
    return -1;
}
