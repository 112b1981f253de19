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
#include <unordered_map>
#include <vector>

namespace {

const CollectStart kStart{IDS_CUSTOM_REPORT, IDS_CUSTOM_REPORT, IDS_COLLECT_TEMP_FILE};
const int kIndividualsPerSlice = 50;

// The order of the name and text keys, worked out once before the sort:
// each distinct key of a sort key's slot gets its rank among the others by
// the collated comparison of its text, so that the sort compares two
// numbers where it would build and collate two texts. Equal texts share a
// rank, so every comparison gives what the texts give.
struct KeySlot {
    uint8_t bytes[2 * kCustomKeyUnits];
    bool operator==(const KeySlot& o) const { return memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};
struct KeySlotHash {
    size_t operator()(const KeySlot& s) const
    {
        uint64_t h = 1469598103934665603ull;   // FNV-1a
        for (uint8_t b : s.bytes)
            h = (h ^ b) * 1099511628211ull;
        return (size_t)h;
    }
};
using KeyRanks = std::unordered_map<KeySlot, uint32_t, KeySlotHash>;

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
    // The ranks by sort key while the rows are sorted; empty ones are
    // compared by their texts.
    std::vector<KeyRanks> keyRanks;
};

// The collector's part of a collection.
CustomState& Custom(CCollection& coll) { return coll.Part<CustomState>(); }

std::wstring KeyText(const uint8_t* row, int k)
{
    std::wstring s;
    const uint8_t* p = row + 8 + 34 * k;
    for (int i = 0; i < kCustomKeyUnits; ++i)
        s += (wchar_t)GetU16LE(p + 2 * i);
    return s;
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


const uint8_t* SlotOf(const uint8_t* row, int k) { return row + 8 + 34 * k; }

uint32_t RankOf(const KeyRanks& ranks, const uint8_t* row, int k)
{
    KeySlot slot;
    memcpy(slot.bytes, SlotOf(row, k), sizeof slot.bytes);
    const auto it = ranks.find(slot);
    return it == ranks.end() ? 0 : it->second;
}

// Ranks every name and text key's distinct slots over the rows in the
// temp file; false when a row could not be read.
bool RankKeys(CCollection& coll)
{
    std::vector<KeyRanks>& keyRanks = Custom(coll).keyRanks;
    keyRanks.assign(Custom(coll).keys.size(), KeyRanks());
    std::vector<uint8_t> row((size_t)Custom(coll).rowSize);
    for (int32_t r = 0; r < Custom(coll).rows; ++r) {
        if (!coll.tempFile.ReadAt((int64_t)r * Custom(coll).rowSize, row.data(), (DWORD)row.size()))
            return false;
        for (size_t k = 0; k < Custom(coll).keys.size(); ++k) {
            const uint8_t kind = Custom(coll).keys[k].kind;
            if (kind != kKeyName && kind != kKeyText)
                continue;
            KeySlot slot;
            memcpy(slot.bytes, SlotOf(row.data(), (int)k), sizeof slot.bytes);
            keyRanks[k].emplace(slot, 0);
        }
    }
    for (size_t k = 0; k < Custom(coll).keys.size(); ++k) {
        KeyRanks& ranks = keyRanks[k];
        if (ranks.empty())
            continue;
        std::vector<std::pair<std::wstring, uint32_t*>> texts;
        texts.reserve(ranks.size());
        for (auto& [slot, rank] : ranks) {
            uint8_t bare[kCustomRowMax] = {};
            memcpy(bare + 8 + 34 * k, slot.bytes, sizeof slot.bytes);
            texts.emplace_back(CollatedKeyText(coll, KeyText(bare, (int)k), Custom(coll).keys[k].kind), &rank);
        }
        std::sort(texts.begin(), texts.end(),
                  [](const auto& a, const auto& b) { return CompareCollated(a.first.c_str(), b.first.c_str()) < 0; });
        uint32_t rank = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i && CompareCollated(texts[i - 1].first.c_str(), texts[i].first.c_str()) != 0)
                ++rank;
            *texts[i].second = rank;
        }
    }
    return true;
}

int CompareKey(CCollection& coll, const uint8_t* a, const uint8_t* b, int k)
{
    const CustomState& custom = Custom(coll);
    const CustomFieldRef& f = custom.keys[(size_t)k];
    const std::vector<KeyRanks>& keyRanks = custom.keyRanks;
    if ((size_t)k < keyRanks.size() && !keyRanks[(size_t)k].empty()) {
        const uint32_t x = RankOf(keyRanks[(size_t)k], a, k), y = RankOf(keyRanks[(size_t)k], b, k);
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

bool WriteRow(CCollection& coll, const uint8_t* row)
{
    if (!coll.tempFile.WriteAt((int64_t)Custom(coll).rows * Custom(coll).rowSize, row, (DWORD)Custom(coll).rowSize)) {
        ReportTempWriteError(coll, kStart, GetLastError());
        Custom(coll).failed = true;
        return false;
    }
    ++Custom(coll).rows;
    return true;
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
    bool ok = true;
    std::vector<uint8_t> row((size_t)Custom(coll).rowSize);
    for (int32_t r = 0; r < Custom(coll).rows && ok; ++r)
        ok = coll.tempFile.ReadAt((int64_t)r * Custom(coll).rowSize, row.data(), (DWORD)row.size()) &&
             DiskSortAdd(row.data(), 0) == 1;
    if (ok) {
        DiskSortFinish();
        for (int32_t r = 0; r < Custom(coll).rows && ok; ++r) {
            const void* p = DiskSortNext();
            ok = p && coll.tempFile.WriteAt((int64_t)r * Custom(coll).rowSize, p, (DWORD)Custom(coll).rowSize);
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
        if (Custom(coll).failed)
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
