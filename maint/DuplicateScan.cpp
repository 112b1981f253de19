// maint/DuplicateScan.cpp
// The duplicate scan (see DuplicateScan.h for the work file and invariants).
#include "maint/DuplicateScan.h"

#include "base/DiskSort.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "text/NameUtils.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <unordered_map>

namespace {


uint16_t Unit(const uint8_t* p, int i) { return (uint16_t)(p[2 * i] | p[2 * i + 1] << 8); }

// Stores at most `max` units of text and zeros up to `field` units.
void PutText(uint8_t* p, const std::wstring& text, int max, int field)
{
    for (int i = 0; i < field; ++i) {
        const wchar_t c = i < max && i < (int)text.size() ? text[i] : 0;
        p[2 * i] = (uint8_t)(c & 0xFF);
        p[2 * i + 1] = (uint8_t)(c >> 8);
    }
}

// Compares two zero-terminated (or `max`-unit) texts by code units.
int CompareUnits(const uint8_t* a, const uint8_t* b, int max)
{
    for (int i = 0; i < max; ++i) {
        const uint16_t x = Unit(a, i), y = Unit(b, i);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

int SexKey(uint8_t sex) { return sex == 'M' || sex == 'F' ? sex : ' '; }

// The Soundex code of a text; an empty text stays empty.
std::wstring Soundex(const CString& text)
{
    if (text.IsEmpty()) return std::wstring();
    std::wstring buf((const wchar_t*)text);
    buf.resize(buf.size() + 8, 0);
    return SoundexCode(&buf[0]);
}

template <int Type>
int SortRecords(const void* a, const void* b)
{
    const int c = CompareMatchKeys(Type, a, b);
    if (c) return c;
    MatchRecord x, y;
    memcpy(x.bytes, a, 8);
    memcpy(y.bytes, b, 8);
    return x.Rin() < y.Rin() ? -1 : x.Rin() > y.Rin() ? 1 : 0;
}

const DiskSortCompare kSorts[] = {SortRecords<0>, SortRecords<1>, SortRecords<2>, SortRecords<3>};

// The first three characters of the key, for the sort's slot hint.
std::wstring HintText(int type, const MatchRecord& r)
{
    std::wstring out;
    if (type == 3) {
        static const wchar_t hex[] = L"0123456789ABCDEF";
        for (int i = 0; i < 2; ++i) out += {hex[r.bytes[8 + i] >> 4], hex[r.bytes[8 + i] & 15]};
        return out.substr(0, 3);
    }
    for (int i = 0; i < 3 && Unit(r.bytes + 8, i); ++i) out += (wchar_t)towupper(Unit(r.bytes + 8, i));
    return out;
}

bool LoadLevel(int32_t n, CIndividual& ind, int level) { return K5_LoadIndividual(n, &ind, level) == 1; }

// The parents' families of an individual as (marriage, husband, wife).
using Triples = std::vector<int32_t>;

Triples ParentTriples(int32_t n)
{
    Triples out;
    if (n > 0 && K5_GetRelationList(out, kRelParents, 1, n, 0) < 0) out.clear();
    return out;
}

// True when parent is the husband or the wife of one of the families.
bool HasParent(const Triples& t, int32_t parent)
{
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        if (t[i + 1] == parent || t[i + 2] == parent) return true;
    return false;
}

// What the candidate tests read of one individual. The parent families
// are read when a test first needs them; the CVN and the Soundex codes of
// the further given names only when their criterion is on.
struct PersonFacts {
    int32_t rin = 0;         // the record number the test knows it by
    bool loaded = false;
    char sex = 0;
    bool noSurname = false;
    bool hasDate = false;    // a reference date (birth, else christening)
    int year = 0;            // its year
    CString cvn;             // without hyphens (criterion ids)
    bool hasMiddle[2] = {};  // second given name, other given names (criterion middles)
    std::wstring middle[2];  // their Soundex codes
    bool parentsRead = false;
    Triples parents;         // the parent families, once read
};

// The candidate tests of one match type and its criteria. Every parent's
// name codes are read once for all the tests of the judge's life (the file
// does not change while the tests run).
class CandidateJudge {
public:
    CandidateJudge(int matchType, const MatchCriteria& criteria)
        : m_criteria(criteria), m_byCriteria(matchType == 0 || matchType == 1)
    {
    }
    // The facts of an individual loaded by the caller (known by rin).
    PersonFacts Facts(const CIndividual& ind, int32_t rin) const;
    // The facts of individual n, loaded at level 3 (loaded false when it
    // cannot be read).
    PersonFacts Facts(int32_t n) const;
    // Whether a first person without surname finds no candidate at all.
    bool Stops(const PersonFacts& first) const { return m_byCriteria && !m_criteria.surname && first.noSurname; }
    // The years a candidate's reference date may lie from the first
    // person's; -1 when the criteria do not look at years.
    int64_t YearWindow() const { return m_byCriteria ? std::max<int64_t>(m_criteria.years, 0) : -1; }
    bool UndatedAllowed() const { return !m_byCriteria || m_criteria.dob; }
    // 1 accept, 0 pass over, -1 stop (the first person can have no
    // candidate at all).
    int Verdict(PersonFacts& first, PersonFacts& cand);

private:
    // Soundex codes of a parent's surname and first given name; a parent
    // who cannot be read agrees with anyone.
    struct ParentCodes {
        bool loaded = false;
        std::wstring surname, given;
    };
    const ParentCodes& Codes(int32_t n);
    bool SameParent(int32_t a, int32_t b);
    bool ParentsAgree(const Triples& mine, const Triples& theirs);
    bool DatesAgree(const PersonFacts& first, const PersonFacts& cand) const;
    static const Triples& Parents(PersonFacts& f)
    {
        if (!f.parentsRead) {
            f.parents = ParentTriples(f.rin);
            f.parentsRead = true;
        }
        return f.parents;
    }

    const MatchCriteria& m_criteria;
    const bool m_byCriteria;  // match types 0 and 1 apply the criteria
    std::unordered_map<int32_t, ParentCodes> m_codes;
};

PersonFacts CandidateJudge::Facts(const CIndividual& ind, int32_t rin) const
{
    PersonFacts f;
    f.rin = rin;
    f.loaded = true;
    f.sex = ind.GetSexLetter();
    f.noSurname = ind.GetSurname().IsEmpty();
    const CDate& date = ind.GetBirth().GetDate().HasValue() ? ind.GetBirth().GetDate() : ind.GetChristening().GetDate();
    f.hasDate = date.HasValue();
    f.year = f.hasDate ? date.GetYear() : 0;
    if (m_byCriteria && m_criteria.ids) f.cvn = ind.GetCvnNoDashes();
    if (m_byCriteria && m_criteria.middles) {
        const CString middles[2] = {ind.GetSecondGivenName(), ind.GetOtherGivenNames()};
        for (int i = 0; i < 2; ++i) {
            f.hasMiddle[i] = !middles[i].IsEmpty();
            if (f.hasMiddle[i]) f.middle[i] = Soundex(middles[i]);
        }
    }
    return f;
}

PersonFacts CandidateJudge::Facts(int32_t n) const
{
    CIndividual ind;
    if (!LoadLevel(n, ind, 3)) {
        PersonFacts f;
        f.rin = n;
        return f;
    }
    return Facts(ind, n);
}

const CandidateJudge::ParentCodes& CandidateJudge::Codes(int32_t n)
{
    auto it = m_codes.find(n);
    if (it != m_codes.end()) return it->second;
    ParentCodes& c = m_codes[n];
    CIndividual ind;
    if (LoadLevel(n, ind, 3)) {
        c.loaded = true;
        c.surname = Soundex(ind.GetSurname());
        c.given = Soundex(ind.GetFirstGivenName());
    }
    return c;
}

// Two parents agree when both codes of surname and first given name do.
bool CandidateJudge::SameParent(int32_t a, int32_t b)
{
    const ParentCodes& x = Codes(a);
    const ParentCodes& y = Codes(b);
    return !x.loaded || !y.loaded || (x.surname == y.surname && x.given == y.given);
}

bool CandidateJudge::ParentsAgree(const Triples& pa, const Triples& pb)
{
    for (size_t i = 0; i + 2 < pa.size(); i += 3)
        for (size_t j = 0; j + 2 < pb.size(); j += 3) {
            if (pa[i + 1] > 0 && pb[j + 1] > 0 && !SameParent(pa[i + 1], pb[j + 1])) return false;
            if (pa[i + 2] > 0 && pb[j + 2] > 0 && !SameParent(pa[i + 2], pb[j + 2])) return false;
        }
    return true;
}

// The date criteria: both reference dates needed unless MrgDOB, and their
// years at most MrgYears apart.
bool CandidateJudge::DatesAgree(const PersonFacts& first, const PersonFacts& cand) const
{
    const MatchCriteria& c = m_criteria;
    if (!c.dob && !(first.hasDate && cand.hasDate)) return false;
    if (first.hasDate && cand.hasDate) {
        const int y1 = first.year, y2 = cand.year;
        if (y2 < y1 - c.years || y2 > y1 + c.years) return false;
    }
    return true;
}

int CandidateJudge::Verdict(PersonFacts& first, PersonFacts& cand)
{
    if (!cand.loaded || cand.sex != first.sex) return 0;
    // The dates before the parent families are read: a candidate they pass
    // over is passed over whatever the kinship test says, unless a first
    // person without surname stops at the first candidate past that test.
    const bool stops = Stops(first);
    if (m_byCriteria && !stops && !DatesAgree(first, cand)) return 0;
    const int32_t x = first.rin, n = cand.rin;
    if (x > 0 && n > 0 && (HasParent(Parents(first), n) || HasParent(Parents(cand), x))) return 0;  // parent or child
    if (!m_byCriteria) return 1;
    // The criteria of match types 0 and 1, in their order.
    const MatchCriteria& c = m_criteria;
    if (!c.surname) {
        if (stops) return -1;
        if (cand.noSurname) return 0;
    }
    if (!DatesAgree(first, cand)) return 0;
    if (c.ids && !first.cvn.IsEmpty() && !cand.cvn.IsEmpty() && first.cvn != cand.cvn) return 0;
    if (c.middles)
        for (int i = 0; i < 2; ++i)
            if (first.hasMiddle[i] && cand.hasMiddle[i] && first.middle[i] != cand.middle[i]) return 0;
    if (c.parents && !ParentsAgree(Parents(first), Parents(cand))) return 0;
    return 1;
}

} // namespace

// ---- Records -------------------------------------------------------------------------

void MatchRecord::Init()
{
    memset(bytes, 0, sizeof bytes);
    SetRin(-1);
    SetPosition(-1);
}

static int32_t GetI32(const uint8_t* p) { return (int32_t)((uint32_t)p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24); }
static void PutI32(uint8_t* p, int32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = (uint8_t)((uint32_t)v >> (8 * i));
}

int32_t MatchRecord::Rin() const { return GetI32(bytes); }
int32_t MatchRecord::Position() const { return GetI32(bytes + 4); }
void MatchRecord::SetRin(int32_t n) { PutI32(bytes, n); }
void MatchRecord::SetPosition(int32_t p) { PutI32(bytes + 4, p); }

int MatchRecordSize(int matchType)
{
    static const int sizes[] = {28, 88, 36, 28};
    return matchType >= 0 && matchType <= 3 ? sizes[matchType] : 0;
}

int CompareMatchKeys(int matchType, const void* pa, const void* pb)
{
    const uint8_t* a = (const uint8_t*)pa;
    const uint8_t* b = (const uint8_t*)pb;
    int c = 0;
    switch (matchType) {
    case 0:
        c = CompareUnits(a + 8, b + 8, 4);
        return c ? c : CompareUnits(a + 18, b + 18, 4);
    case 1:
        c = CompareUnits(a + 8, b + 8, 20);
        return c ? c : CompareUnits(a + 48, b + 48, 20);
    case 2:
        c = CompareUnits(a + 8, b + 8, 12);
        return c ? c : SexKey(a[34]) - SexKey(b[34]);
    case 3:
        c = memcmp(a + 8, b + 8, 16);
        return c ? (c < 0 ? -1 : 1) : SexKey(a[24]) - SexKey(b[24]);
    default:
        return 0;
    }
}

bool FillMatchKey(int matchType, const CIndividual& ind, MatchRecord& rec)
{
    switch (matchType) {
    case 0: {
        const CString surname = ind.GetSurname(), given = ind.GetFirstGivenName();
        PutText(rec.bytes + 8, Soundex(surname.IsEmpty() ? CString(L"    ") : surname), 4, 5);
        PutText(rec.bytes + 18, Soundex(given.IsEmpty() ? CString(L"    ") : given), 4, 5);
        return true;
    }
    case 1:
        PutText(rec.bytes + 8, (const wchar_t*)ind.GetSurname(), 19, 20);
        PutText(rec.bytes + 48, (const wchar_t*)ind.GetFirstGivenName(), 19, 20);
        return true;
    case 2: {
        const CString cvn = ind.GetCvnNoDashes();
        if (cvn.IsEmpty()) return false;
        PutText(rec.bytes + 8, (const wchar_t*)cvn, 12, 13);
        rec.bytes[34] = (uint8_t)ind.GetSexLetter();
        return true;
    }
    case 3: {
        bool any = false;
        for (uint8_t b : ind.m_uniqueId) any = any || b != 0;
        if (!any) return false;  // no id: no key (like an empty CVN)
        memcpy(rec.bytes + 8, ind.m_uniqueId, 16);
        rec.bytes[24] = (uint8_t)ind.GetSexLetter();
        return true;
    }
    default:
        return false;
    }
}

// ---- The work file ------------------------------------------------------------------

bool CDuplicateScan::CreateWorkFile(int64_t bytes)
{
    // Beside the family file: its path with the last character 'm'.
    std::wstring path = K5_GetFileName() ? K5_GetFileName() : L"";
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD error = 0;
    if (!path.empty()) {
        path.back() = L'm';
        // CREATE_NEW: a file of that name that the scan did not make is left
        // alone (keeps (2)); the scan then works in the temp folder.
        if (m_file.Open(path.c_str(), access, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, &error)) {
            m_path = path;
            return true;
        }
    }
    const DWORD need = bytes > 0xFFFFFFFFLL ? 0xFFFFFFFF : (DWORD)bytes;
    wchar_t folder[MAX_PATH + 1] = {};
    if (ChooseTempFolder(folder, MAX_PATH, need) < need) return false;
    std::wstring candidates[2] = {std::wstring(folder) + L"merge.dat",
                                  (const wchar_t*)MakeTempFileName(need, L"mrg")};
    for (const std::wstring& c : candidates) {
        if (c.empty()) continue;
        if (m_file.Open(c.c_str(), access, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, &error)) {
            m_path = c;
            return true;
        }
    }
    return false;
}

bool CDuplicateScan::WriteBytes(int64_t at, const uint8_t* bytes, size_t len)
{
    LARGE_INTEGER pos;
    pos.QuadPart = at;
    DWORD done = 0;
    return SetFilePointerEx(m_file.Handle(), pos, nullptr, FILE_BEGIN) &&
           WriteFile(m_file.Handle(), bytes, (DWORD)len, &done, nullptr) && done == (DWORD)len;
}

bool CDuplicateScan::ReadRecord(int32_t p, int matchType, MatchRecord& rec)
{
    const int size = MatchRecordSize(matchType);
    if (p < 0 || p >= m_count || !size || m_path.empty()) return false;
    if (size != m_windowSize || p < m_windowFirst || p >= m_windowFirst + m_windowCount) {
        // The aligned stretch of records around p, in one read.
        m_windowCount = 0;
        const int32_t first = p - p % m_windowRecords;
        const int32_t count = std::min(m_windowRecords, m_count - first);
        m_window.resize((size_t)count * size);
        LARGE_INTEGER at;
        at.QuadPart = (int64_t)first * size;
        DWORD done = 0;
        if (!SetFilePointerEx(m_file.Handle(), at, nullptr, FILE_BEGIN) ||
            !ReadFile(m_file.Handle(), m_window.data(), (DWORD)m_window.size(), &done, nullptr) ||
            done != (DWORD)m_window.size())
            return false;
        m_windowFirst = first;
        m_windowCount = count;
        m_windowSize = size;
    }
    memcpy(rec.bytes, &m_window[(size_t)(p - m_windowFirst) * size], (size_t)size);
    return true;
}

void CDuplicateScan::Close()
{
    DropProposals();
    m_windowCount = 0;
    std::vector<uint8_t>().swap(m_window);
    m_file.Close();
    if (!m_path.empty()) DeleteFileW(m_path.c_str());
    m_path.clear();
    m_count = 0;
}

// ---- Build ------------------------------------------------------------------------------

bool CDuplicateScan::BuildIndex(IScanProgress& progress, int matchType)
{
    m_failure = 0;
    Close();
    const int size = MatchRecordSize(matchType);
    if (!size) return false;
    const int capacity = DiskSortInit(size, kDiskSortSlotHinted, kSorts[matchType]);
    if (capacity < 0) return false;
    struct SortGuard {
        ~SortGuard() { DiskSortCleanup(); }
    } sortGuard;
    const int alphabet = matchType == 1 ? 0 : 1;
    int visited = 0, added = 0;
    for (LONG n = K5_GetRIN(1, kRinIndividual, kNavThisOrNext); n > 0;
         n = K5_GetRIN(n + 1, kRinIndividual, kNavThisOrNext)) {
        if (visited % 50 == 0) {
            progress.Visited(visited);
            if (progress.Cancelled()) return false;
        }
        ++visited;
        CIndividual ind;
        if (!LoadLevel(n, ind, matchType == 3 ? 1 : 3)) continue;
        MatchRecord rec;
        rec.SetRin(n);
        if (!FillMatchKey(matchType, ind, rec)) continue;
        const std::wstring hint = HintText(matchType, rec);
        if (!DiskSortAdd(rec.bytes, DiskSortEstimateSlot(capacity, alphabet, hint.c_str()))) {
            m_failure = IDS_SCAN_SORT_FAILED;
            return false;
        }
        ++added;
    }
    if (added == 0) return false;  // nothing to pair: no work file
    DiskSortFinish();
    progress.Visited(visited);
    if (!CreateWorkFile((int64_t)size * added)) {
        m_failure = IDS_SCAN_NO_WORK_FILE;
        return false;
    }
    // The records go out in stretches of one window; a failed write
    // fails the build.
    std::vector<uint8_t> stretch;
    stretch.reserve((size_t)m_windowRecords * size);
    int32_t p = 0;
    auto writeStretch = [&]() {
        const int64_t at = ((int64_t)p - (int64_t)(stretch.size() / size)) * size;
        const bool ok = stretch.empty() || WriteBytes(at, stretch.data(), stretch.size());
        stretch.clear();
        return ok;
    };
    for (const void* next = DiskSortNext(); next; next = DiskSortNext()) {
        MatchRecord rec;
        memcpy(rec.bytes, next, size);
        rec.SetPosition(p);
        stretch.insert(stretch.end(), rec.bytes, rec.bytes + size);
        const int32_t written = p++;
        bool ok = stretch.size() < (size_t)m_windowRecords * size || writeStretch();
        if (ok && written % 50 == 0) {
            progress.Written(written);
            ok = !progress.Cancelled();
        }
        if (!ok) {
            Close();  // keeps (1)
            return false;
        }
    }
    if (!writeStretch()) {
        Close();
        return false;
    }
    if (p != added) {
        Close();
        m_failure = IDS_SCAN_SORT_FAILED;
        return false;
    }
    m_count = p;
    progress.Written(p);
    return true;
}

// ---- Walks ---------------------------------------------------------------------------

int CDuplicateScan::FindNextPair(int32_t position, int matchType, MatchRecord& out, char direction, int rebuild,
                                 int32_t positionLimit, IScanProgress& progress)
{
    if ((rebuild || m_path.empty()) && !BuildIndex(progress, matchType)) return -1;
    const int step = direction == 'p' ? 1 : -1;
    // Without a start, forwards begins at the first record and backwards at
    // the last one.
    int32_t p = position >= 0 ? position + step : step > 0 ? 0 : std::min(m_count, positionLimit) - 1;
    MatchRecord cur, next;
    for (;; p += step) {
        if (!Usable(p, positionLimit) || !ReadRecord(p, matchType, cur)) return 0;
        if (cur.Rin() != 0) break;
    }
    for (;;) {
        int32_t q = p + step;
        for (;; q += step) {
            if (!Usable(q, positionLimit) || !ReadRecord(q, matchType, next)) return 0;
            if (next.Rin() != 0) break;
        }
        if (CompareMatchKeys(matchType, cur.bytes, next.bytes) == 0) {
            out = cur;
            return 1;
        }
        cur = next;
        p = q;
    }
}

int32_t CDuplicateScan::GetRunMember(int direction, MatchRecord& rec, int matchType, int k, int32_t from)
{
    if (direction == 0) return -1;
    const int step = direction > 0 ? 1 : -1;
    const int32_t start = from < 0 ? rec.Position() : from;
    int live = 0;
    MatchRecord r;
    for (int32_t q = start + step; q >= 0 && q < m_count; q += step) {
        if (!ReadRecord(q, matchType, r) || CompareMatchKeys(matchType, r.bytes, rec.bytes) != 0) return -1;
        if (r.Rin() == 0) continue;  // merged away: keeps (4)
        if (live++ == k) {
            rec = r;
            return r.Rin();
        }
    }
    return -1;
}

int32_t CDuplicateScan::ComparePair(const CIndividual& first, MatchRecord& rec, int direction, int matchType,
                                    int32_t skip, int32_t limitPosition, const MatchCriteria& criteria)
{
    if (rec.Position() >= 0) ReadRecord(rec.Position(), matchType, rec);
    if (direction == 0) return 0;
    // The live members of the run one after the other, as GetRunMember
    // hands them out for k = 0, 1, 2, ...
    const int step = direction > 0 ? 1 : -1;
    const int32_t start = limitPosition >= 0 ? limitPosition : rec.Position();
    CandidateJudge judge(matchType, criteria);
    PersonFacts firstFacts = judge.Facts(first, first.GetRecordNumber());
    MatchRecord cand;
    for (int32_t q = start + step; q >= 0 && q < m_count; q += step) {
        if (!ReadRecord(q, matchType, cand) || CompareMatchKeys(matchType, cand.bytes, rec.bytes) != 0) break;
        const int32_t n = cand.Rin();
        if (n == 0) continue;  // merged away: keeps (4)
        if (n < 1) break;
        if (n == skip) continue;
        PersonFacts facts = judge.Facts(n);
        const int verdict = judge.Verdict(firstFacts, facts);
        if (verdict < 0) break;
        if (verdict == 0) continue;
        rec = cand;
        return n;
    }
    return 0;
}

namespace {

// Judges the run of equal keys that starts at position p: its live members
// read once each, and for each first person the later members ComparePair
// (forwards) would accept. A first person's candidates are the later
// members of its sex, and where the criteria bound the years, only those
// born within them (and the undated where allowed): the run is not compared
// pair by pair, and the judge still makes every test. False when the file
// cannot be read.
// What a walk over the whole file does with each first person as soon as
// it is judged: a person is judged only when Settled (when given) is false
// for it or for one of the later members that would be judged, else it
// goes without candidates; Done hands out the person's accepted members,
// false stops the walk.
struct MemberSink {
    std::function<bool(size_t i)> settled;
    std::function<bool(size_t i)> done;
};

// Positions of one ordered list of run members that may still hold a
// member worth judging: a position is passed over for good once its member
// lies at or before the member being judged (they go in position order) or
// is settled (settled stays settled). Passed-over stretches are jumped in
// one step, so asking every member of a long run costs about as much as
// the run is long, not its square.
class OpenPositions {
public:
    explicit OpenPositions(size_t n) : m_next(n + 1)
    {
        for (size_t p = 0; p <= n; ++p) m_next[p] = p;
    }
    // The first open position at or after p; the list's size when none.
    size_t From(size_t p)
    {
        size_t root = p;
        while (m_next[root] != root) root = m_next[root];
        while (m_next[p] != root) {   // shorten the path for the next asker
            const size_t next = m_next[p];
            m_next[p] = root;
            p = next;
        }
        return root;
    }
    void Close(size_t p) { m_next[p] = p + 1; }

private:
    std::vector<size_t> m_next;   // p itself when open, else a later position to look at
};

bool JudgeRun(CDuplicateScan& scan, int32_t p, int matchType, CandidateJudge& judge, RunProposals& out,
              const MemberSink* sink = nullptr, bool* stopped = nullptr)
{
    out = RunProposals();
    MatchRecord key, rec;
    if (!scan.ReadRecord(p, matchType, key)) return false;
    int32_t q = p;
    for (; q < scan.RecordCount(); ++q) {
        if (!scan.ReadRecord(q, matchType, rec)) return false;
        if (CompareMatchKeys(matchType, rec.bytes, key.bytes) != 0) break;
        if (rec.Rin() == 0) continue;  // merged away: keeps (4)
        out.positions.push_back(q);
        out.rins.push_back(rec.Rin());
    }
    out.begin = p;
    out.end = q;
    out.accepted.resize(out.rins.size());
    if (out.rins.size() < 2) return true;

    std::vector<PersonFacts> facts;
    facts.reserve(out.rins.size());
    for (int32_t n : out.rins) facts.push_back(judge.Facts(n));
    struct Sex {
        char letter;
        std::vector<size_t> all, undated;
        std::vector<std::pair<int, size_t>> dated;  // (year, member) in order
        std::vector<OpenPositions> open;            // of all, undated and dated, for a settled test
    };
    std::vector<Sex> sexes;
    for (size_t i = 0; i < facts.size(); ++i) {
        if (!facts[i].loaded) continue;
        auto it = std::find_if(sexes.begin(), sexes.end(), [&](const Sex& x) { return x.letter == facts[i].sex; });
        if (it == sexes.end()) it = sexes.insert(sexes.end(), Sex{facts[i].sex, {}, {}, {}, {}});
        it->all.push_back(i);
        if (facts[i].hasDate)
            it->dated.push_back({facts[i].year, i});
        else
            it->undated.push_back(i);
    }
    const bool settling = sink && sink->settled;
    for (Sex& x : sexes) {
        std::sort(x.dated.begin(), x.dated.end());
        if (settling) x.open = {OpenPositions(x.all.size()), OpenPositions(x.undated.size()), OpenPositions(x.dated.size())};
    }
    const int64_t years = judge.YearWindow();
    // Whether a member at positions [b, e) of a list (its member at p given
    // by at(p)) lies after member i and is not settled; closes the positions
    // it finds otherwise.
    auto anyOpen = [&](OpenPositions& open, size_t b, size_t e, size_t i, const std::function<size_t(size_t)>& at) {
        for (size_t p = open.From(b); p < e; p = open.From(p)) {
            const size_t j = at(p);
            if (j > i && !sink->settled(j)) return true;
            open.Close(p);
        }
        return false;
    };
    std::vector<size_t> candidates;
    auto judgeMember = [&](size_t i) {
        candidates.clear();
        std::vector<size_t>& accepted = out.accepted[i];
        PersonFacts& first = facts[i];
        auto sex = std::find_if(sexes.begin(), sexes.end(),
                                [&](const Sex& x) { return first.loaded && x.letter == first.sex; });
        if (sex == sexes.end() || judge.Stops(first)) return;
        const bool byAll = years < 0 || (!first.hasDate && judge.UndatedAllowed());
        size_t datedFrom = 0, datedTo = 0;   // the dated members within the years
        if (!byAll && first.hasDate) {
            datedFrom = (size_t)(std::lower_bound(sex->dated.begin(), sex->dated.end(),
                                                  std::make_pair((int)std::max<int64_t>(first.year - years, INT_MIN), (size_t)0)) -
                                 sex->dated.begin());
            datedTo = (size_t)(std::upper_bound(sex->dated.begin(), sex->dated.end(),
                                                std::make_pair((int)std::min<int64_t>(first.year + years, INT_MAX), SIZE_MAX)) -
                               sex->dated.begin());
        }
        auto laterFrom = [&](const std::vector<size_t>& members) {
            return (size_t)(std::upper_bound(members.begin(), members.end(), i) - members.begin());
        };
        if (settling && sink->settled(i)) {
            // Judged only when a later member that would be is not settled.
            const auto member = [](const std::vector<size_t>& v) { return [&v](size_t p) { return v[p]; }; };
            bool open = false;
            if (byAll) {
                open = anyOpen(sex->open[0], laterFrom(sex->all), sex->all.size(), i, member(sex->all));
            } else if (first.hasDate) {
                open = anyOpen(sex->open[2], datedFrom, datedTo, i, [&](size_t p) { return sex->dated[p].second; }) ||
                       (judge.UndatedAllowed() &&
                        anyOpen(sex->open[1], laterFrom(sex->undated), sex->undated.size(), i, member(sex->undated)));
            }
            if (!open) return;
        }
        auto later = [&](const std::vector<size_t>& members) {
            for (size_t p = laterFrom(members); p < members.size(); ++p) candidates.push_back(members[p]);
        };
        if (byAll) {
            later(sex->all);
        } else if (first.hasDate) {
            for (size_t p = datedFrom; p < datedTo; ++p)
                if (sex->dated[p].second > i) candidates.push_back(sex->dated[p].second);
            if (judge.UndatedAllowed()) later(sex->undated);
        }
        if (candidates.empty()) return;
        std::sort(candidates.begin(), candidates.end());
        for (size_t j : candidates) {
            const int verdict = judge.Verdict(first, facts[j]);
            if (verdict < 0) {
                accepted.clear();
                break;
            }
            if (verdict > 0) accepted.push_back(j);
        }
    };
    for (size_t i = 0; i + 1 < facts.size(); ++i) {
        judgeMember(i);
        if (sink && !sink->done(i)) {
            if (stopped) *stopped = true;
            return true;
        }
    }
    return true;
}

} // namespace

bool CDuplicateScan::WalkGroups(int matchType, const MatchCriteria& criteria, const GroupSink& group,
                                const SettledTest& settled)
{
    if (m_path.empty() || !MatchRecordSize(matchType)) return true;
    RunProposals run;
    std::vector<int32_t> accepted;
    MemberSink sink;
    if (settled) sink.settled = [&](size_t i) { return settled(run.rins[i]); };
    sink.done = [&](size_t i) {
        accepted.clear();
        for (size_t j : run.accepted[i]) accepted.push_back(run.rins[j]);
        return group(run.rins[i], accepted);
    };
    for (int32_t p = 0; p < m_count; p = run.end) {
        // A judge of its own for each run, as NextProposal judges them: the
        // parents' name codes it keeps stay those of one run, not of the
        // whole file. Each first person goes out as soon as it is judged.
        CandidateJudge judge(matchType, criteria);
        bool stopped = false;
        if (!JudgeRun(*this, p, matchType, judge, run, &sink, &stopped)) return true;
        if (stopped) return false;
    }
    return true;
}

bool CDuplicateScan::RunAt(int32_t p, int matchType, const MatchCriteria& criteria)
{
    if (m_run.begin < m_run.end && p >= m_run.begin && p < m_run.end && m_runType == matchType &&
        m_runCriteria == criteria)
        return true;
    // The run's start: back from p while the key stays the same.
    MatchRecord key, rec;
    if (!ReadRecord(p, matchType, key)) return false;
    int32_t begin = p;
    while (begin > 0 && ReadRecord(begin - 1, matchType, rec) && CompareMatchKeys(matchType, rec.bytes, key.bytes) == 0)
        --begin;
    CandidateJudge judge(matchType, criteria);
    m_runType = matchType;
    m_runCriteria = criteria;
    if (JudgeRun(*this, begin, matchType, judge, m_run)) return true;
    DropProposals();
    return false;
}

int CDuplicateScan::NextProposal(int matchType, const MatchCriteria& criteria, int32_t left, int32_t right,
                                 Proposal& out)
{
    if (m_path.empty() || !MatchRecordSize(matchType)) return 0;
    // Past the shown pair: the shown first person's later candidates after
    // the shown one, then the later first persons of its run.
    int32_t p = 0;
    if (left >= 0 && left < m_count) {
        if (!RunAt(left, matchType, criteria)) return 0;
        const auto& pos = m_run.positions;
        size_t i = std::lower_bound(pos.begin(), pos.end(), left) - pos.begin();
        if (i < pos.size() && pos[i] == left) {
            for (size_t j : m_run.accepted[i])
                if (right < 0 || pos[j] > right) {
                    out = {m_run.rins[i], pos[i], m_run.rins[j], pos[j]};
                    return 1;
                }
            ++i;
        }
        for (; i < pos.size(); ++i)
            if (!m_run.accepted[i].empty()) {
                const size_t j = m_run.accepted[i].front();
                out = {m_run.rins[i], pos[i], m_run.rins[j], pos[j]};
                return 1;
            }
        p = m_run.end;
    }
    // The runs after it, each judged once.
    for (; p < m_count; p = m_run.end) {
        if (!RunAt(p, matchType, criteria)) return 0;
        for (size_t i = 0; i < m_run.positions.size(); ++i)
            if (!m_run.accepted[i].empty()) {
                const size_t j = m_run.accepted[i].front();
                out = {m_run.rins[i], m_run.positions[i], m_run.rins[j], m_run.positions[j]};
                return 1;
            }
    }
    return 0;
}

int32_t CDuplicateScan::FindRecordPosition(int32_t rin, int matchType, int rebuild, IScanProgress& progress)
{
    if ((rebuild || m_path.empty()) && !BuildIndex(progress, matchType)) return -1;
    MatchRecord r;
    for (int32_t p = 0; p < m_count; ++p)
        if (ReadRecord(p, matchType, r) && r.Rin() == rin) return p;
    return -1;
}

int CDuplicateScan::MarkMerged(int32_t position, int matchType)
{
    if (position < 0 || position >= m_count || m_path.empty()) return 0;
    DropProposals();  // the run holding the mark is judged again
    const int size = MatchRecordSize(matchType);
    const uint8_t zero[4] = {};
    if (!WriteBytes((int64_t)position * size, zero, 4)) {
        m_windowCount = 0;  // the next read sees what the file holds
        return 0;
    }
    if (size == m_windowSize && position >= m_windowFirst && position < m_windowFirst + m_windowCount)
        memset(&m_window[(size_t)(position - m_windowFirst) * size], 0, 4);
    return 1;
}

// ---- Kinship ----------------------------------------------------------------------------

bool CDuplicateScan::IsParentOrChild(const CIndividual* a, const CIndividual* b)
{
    if (!a || !b) return false;
    const int32_t x = a->GetRecordNumber(), y = b->GetRecordNumber();
    return x > 0 && y > 0 && (HasParent(ParentTriples(x), y) || HasParent(ParentTriples(y), x));
}

bool CDuplicateScan::IsParentOrChildByRin(int32_t a, int32_t b)
{
    CIndividual x, y;
    if (K5_GetRecord(a, kKindIndividual, &x, 0, kNavExact) != 1 || K5_GetRecord(b, kKindIndividual, &y, 0, kNavExact) != 1) return false;
    return IsParentOrChild(&x, &y);
}
