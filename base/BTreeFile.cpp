// base/BTreeFile.cpp
// CBTreeFile and CBTreePage: the disk B+-tree (file format and invariants in
// BTreeFile.h).
#include "base/BTreeFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "afx/AfxBytes.h"
#include "base/FileIo.h"

namespace {

using fileio::ReadAt;
using fileio::WriteAt;

// Page 0 of the file holds the header, so tree pages are numbered from 1 and the number 0 is free
// to mean "no page" or "no parent".
const uint32_t kMaxPages = 0x10000;   // page numbers are 16-bit, keeps (3)
const int kHeaderSize = 18;
const int kMaxDepth = 32;             // deeper than any tree of 65,535 pages
const size_t kMinCachePages = 32;     // pages kept whatever their size

// Most items of either kind a page of these sizes holds, see (1).
int MaxLeafItems(int pageSize, int keySize, int valueSize)
{
    // The 3 bytes are the kind byte and the 16-bit item count. With 512-byte pages, 8-byte keys
    // and 4-byte values, 509 / 12 gives 42 items.
    return (pageSize - 3) / (keySize + valueSize);
}

int MaxBranchItems(int pageSize, int keySize)
{
    // A branch with n keys has n + 1 children of 2 bytes, so the extra child is taken off first.
    // With 512-byte pages and 8-byte keys, 507 / 10 gives 50 keys, which use 400 + 102 of the 509
    // bytes.
    return (pageSize - 3 - 2) / (keySize + 2);
}

} // namespace

// ---------------------------------------------------------------------------
// CBTreePage

CBTreePage::CBTreePage(HANDLE hFile, int pageSize, int keySize, int valueSize, uint8_t* io)
    : m_hFile(hFile), m_io(io), m_pageSize(pageSize), m_itemArea(pageSize - 3),
      m_keySize(keySize), m_valueSize(valueSize)
{
}

// Growing may move both buffers, so pointers into them must be taken after this call. The capacity
// is raised only when both resizes have succeeded; after a failure the old capacity still holds
// for both.
bool CBTreePage::Reserve(int n)
{
    if (m_capacity >= n)
        return true;
    int cap = std::max(n, 2 * m_capacity);
    try {
        m_keys.resize((size_t)cap * m_keySize);
        // The same buffer serves as leaf values or branch children.
        m_values.resize(std::max((size_t)cap * m_valueSize, (size_t)2 * cap + 2));
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_capacity = cap;
    return true;
}

// Drops the contents without writing them, so a dirty page must be flushed first. The buffers keep
// their capacity for the next page.
void CBTreePage::Reset()
{
    m_dirty = false;
    m_number = 0;
    m_pins = 0;
    m_parent = 0;
    m_count = 0;
}

void CBTreePage::Free()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<uint8_t>().swap(m_keys);
    std::vector<uint8_t>().swap(m_values);
    m_capacity = 0;
    m_count = 0;
}

// Leaves out the 3 leading bytes. Ten items with 8-byte keys and 4-byte values take 120 bytes in a
// leaf; ten keys in a branch take 80 + 22 = 102.
int CBTreePage::GetUsedBytes() const
{
    return m_count * m_keySize + (IsLeaf() ? m_count * m_valueSize : 2 * m_count + 2);
}

// Refuses a pinned page and first saves a dirty one, since its contents are about to be replaced.
// The page number is set only after every check has passed, so a failed read leaves a buffer that
// stands for no page.
bool CBTreePage::Read(uint32_t n, uint32_t pageLimit)
{
    if (m_pins > 0 || (m_dirty && !Write()))
        return false;
    Reset();
    const int pageSize = m_pageSize;
    if (n == 0 || n >= pageLimit || !ReadAt(m_hFile, (uint64_t)n * pageSize, m_io, (DWORD)pageSize))
        return false;
    uint8_t kind = m_io[0];
    int count = GetU16BE(m_io + 1);
    if (kind != kBranch && kind != kLeaf)
        return false;
    // Computed in 64 bits because a damaged count multiplied by a large key or value size could
    // overflow an int before the comparison with the page size.
    int64_t slots = kind == kLeaf ? (int64_t)count * m_valueSize : 2 * (int64_t)count + 2;
    if ((int64_t)count * m_keySize + slots > m_itemArea || !Reserve(count + 1))
        return false;
    m_kind = kind;
    m_count = count;
    memcpy(m_keys.data(), m_io + 3, (size_t)count * m_keySize);
    // Keys lie from byte 3 onward and values or children end flush with the page's end; the unused
    // gap is between them.
    memcpy(m_values.data(), m_io + pageSize - slots, (size_t)slots);
    // A child number of 0 or beyond the allocated pages means damage, and it is caught here before
    // a descent can follow it.
    if (kind == kBranch) {
        for (int i = 0; i <= count; ++i) {
            uint32_t child = GetChild(i);
            if (child == 0 || child >= pageLimit) {
                m_count = 0;
                return false;
            }
        }
    }
    m_number = n;
    return true;
}

// An overfull page is refused, so overflow has to be resolved before the page can leave the cache.
// The dirty mark stays set when the write fails.
bool CBTreePage::Write()
{
    if (m_number == 0 || !Fits())
        return false;
    const int pageSize = m_pageSize;
    int slots = GetUsedBytes() - m_count * m_keySize;
    // The I/O buffer is shared by the cached pages, so without clearing, the gap would carry bytes
    // of whichever page used it last.
    memset(m_io, 0, (size_t)pageSize);
    m_io[0] = m_kind;
    PutU16BE(m_io + 1, (uint16_t)m_count);
    memcpy(m_io + 3, m_keys.data(), (size_t)m_count * m_keySize);
    memcpy(m_io + pageSize - slots, m_values.data(), (size_t)slots);
    if (!WriteAt(m_hFile, (uint64_t)m_number * pageSize, m_io, (DWORD)pageSize))
        return false;
    m_dirty = false;
    return true;
}

// A pinned page is refused even when clean, because success tells the caller that the buffer may
// be reused.
bool CBTreePage::Flush()
{
    if (m_pins > 0)
        return false;
    return !m_dirty || Write();
}

bool CBTreePage::InitNew(uint32_t n, uint8_t kind, uint32_t parent)
{
    if (!Flush())
        return false;
    // Dirty from the start, since nothing is on disk yet under this number and eviction must write
    // it. A new branch begins with child 0 as a placeholder, which the caller must replace because
    // Read rejects it.
    m_dirty = true;
    m_kind = kind;
    m_number = n;
    m_parent = parent;
    m_count = 0;
    if (kind == kBranch)
        SetChild(0, 0);
    return true;
}

// Binary search; without a match it returns the number of smaller keys, which is the insertion
// place in a leaf and the child to follow in a branch. With keys 10, 20, 30, a search for 25
// returns 2. Keys compare as unsigned bytes, so numbers sort by value only if stored with the high
// byte first.
int CBTreePage::Find(const uint8_t* key, bool* found) const
{
    int lo = 0, hi = m_count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = memcmp(GetKey(mid), key, (size_t)m_keySize);
        if (c == 0) {
            *found = true;
            return mid;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    *found = false;
    return lo;
}

void CBTreePage::SetKey(int i, const uint8_t* key)
{
    memcpy(&m_keys[(size_t)i * m_keySize], key, (size_t)m_keySize);
    m_dirty = true;
}

// A null value stores zero bytes, so Insert and Update accept null for it.
void CBTreePage::SetValue(int i, const uint8_t* value)
{
    uint8_t* p = &m_values[(size_t)i * m_valueSize];
    if (value)
        memcpy(p, value, (size_t)m_valueSize);
    else
        memset(p, 0, (size_t)m_valueSize);
    m_dirty = true;
}

// Children are kept in memory in the same big-endian form as on disk, so Read and Write can copy
// the block unchanged.
uint32_t CBTreePage::GetChild(int i) const
{
    return GetU16BE(&m_values[(size_t)2 * i]);
}

void CBTreePage::SetChild(int i, uint32_t page)
{
    PutU16BE(&m_values[(size_t)2 * i], (uint16_t)page);
    m_dirty = true;
}

// Refuses a key that is already there. The page may end up one item too large for the disk, so the
// caller must test Fits() afterwards.
bool CBTreePage::InsertLeaf(const uint8_t* key, const uint8_t* value)
{
    bool found;
    int i = Find(key, &found);
    if (found || !Reserve(m_count + 1))
        return false;
    uint8_t* k = &m_keys[(size_t)i * m_keySize];
    memmove(k + m_keySize, k, (size_t)(m_count - i) * m_keySize);
    uint8_t* v = &m_values[(size_t)i * m_valueSize];
    memmove(v + m_valueSize, v, (size_t)(m_count - i) * m_valueSize);
    ++m_count;
    SetKey(i, key);
    SetValue(i, value);
    return true;
}

// Replaces child k by the pair left and right with the new key between them. Keys 10, 30 over
// children a, b, c become 10, 20, 30 over a, b, d, c when 20 goes in at k = 1 with left b and
// right d.
bool CBTreePage::InsertBranch(int k, const uint8_t* key, uint32_t left, uint32_t right)
{
    if (!Reserve(m_count + 1))
        return false;
    uint8_t* kp = &m_keys[(size_t)k * m_keySize];
    memmove(kp + m_keySize, kp, (size_t)(m_count - k) * m_keySize);
    // Children k + 1 .. n move up one place; child k is overwritten below.
    uint8_t* cp = &m_values[(size_t)2 * (k + 1)];
    memmove(cp + 2, cp, (size_t)2 * (m_count - k));
    ++m_count;
    SetKey(k, key);
    SetChild(k, left);
    SetChild(k + 1, right);
    return true;
}

// ---------------------------------------------------------------------------
// Tree operations on pages

bool BTreeSplitPage(CBTreePage* parent, CBTreePage* page, CBTreePage* newPage)
{
    const int ks = page->m_keySize;
    const int n = page->m_count;
    // With five items d is 2. A leaf keeps two and gives three away, and the separator is a copy
    // of the third key. A branch keeps two keys and three children, gives two keys and three
    // children away, and its third key leaves for the parent.
    const int d = n / 2;
    // Room is reserved in both receiving pages before anything moves, so running out of memory
    // here leaves the tree as it was.
    if (n < 2 || !newPage->Reserve(n) || !parent->Reserve(parent->m_count + 1))
        return false;
    std::vector<uint8_t> separator(page->GetKey(d), page->GetKey(d) + ks);
    bool found;
    int k = parent->Find(separator.data(), &found);
    if (found || parent->GetChild(k) != page->m_number)
        return false;   // the parent does not lead here: the tree is damaged
    if (page->IsLeaf()) {
        // The separator stays as the new leaf's first key, keeps (2).
        const int vs = page->m_valueSize;
        memcpy(newPage->m_keys.data(), page->GetKey(d), (size_t)(n - d) * ks);
        memcpy(newPage->m_values.data(), page->GetValue(d), (size_t)(n - d) * vs);
        newPage->m_count = n - d;
    } else {
        // The separator moves up only.
        memcpy(newPage->m_keys.data(), page->GetKey(d + 1), (size_t)(n - d - 1) * ks);
        memcpy(newPage->m_values.data(), &page->m_values[(size_t)2 * (d + 1)], (size_t)2 * (n - d));
        newPage->m_count = n - d - 1;
    }
    page->m_count = d;
    page->m_dirty = newPage->m_dirty = true;
    return parent->InsertBranch(k, separator.data(), page->m_number, newPage->m_number);
}

// Moves the first m items of right to the end of left; sep is the index of the parent key between
// the two. In a branch the keys rotate through the parent, because each child must keep a key on
// either side that bounds it.
bool BTreeShiftLeft(CBTreePage* parent, int sep, CBTreePage* left, CBTreePage* right, int m)
{
    const int ks = left->m_keySize;
    const int L = left->m_count, R = right->m_count;
    if (m <= 0 || m > R || !left->Reserve(L + m))
        return false;
    if (left->IsLeaf()) {
        const int vs = left->m_valueSize;
        memcpy(&left->m_keys[(size_t)L * ks], right->GetKey(0), (size_t)m * ks);
        memcpy(&left->m_values[(size_t)L * vs], right->GetValue(0), (size_t)m * vs);
        memmove(right->m_keys.data(), right->GetKey(m), (size_t)(R - m) * ks);
        memmove(right->m_values.data(), right->GetValue(m), (size_t)(R - m) * vs);
        left->m_count = L + m;
        right->m_count = R - m;
        parent->SetKey(sep, right->GetKey(0));
    } else {
        // The old separator comes down to the left, right's key m - 1 goes up.
        memcpy(&left->m_keys[(size_t)L * ks], parent->GetKey(sep), (size_t)ks);
        // For m = 3, left receives the old separator and right's keys 0 and 1, together with
        // children 0 to 2, while right's key 2 becomes the separator. That key must be read before
        // the remaining keys slide down over it.
        memcpy(&left->m_keys[(size_t)(L + 1) * ks], right->GetKey(0), (size_t)(m - 1) * ks);
        memcpy(&left->m_values[(size_t)2 * (L + 1)], right->m_values.data(), (size_t)2 * m);
        parent->SetKey(sep, right->GetKey(m - 1));
        memmove(right->m_keys.data(), right->GetKey(m), (size_t)(R - m) * ks);
        memmove(right->m_values.data(), &right->m_values[(size_t)2 * m], (size_t)2 * (R - m + 1));
        left->m_count = L + m;
        right->m_count = R - m;
    }
    parent->m_dirty = left->m_dirty = right->m_dirty = true;
    return true;
}

// The mirror of BTreeShiftLeft: the last m items of left go in front of right's. Right's own items
// move up first to open the gap.
bool BTreeShiftRight(CBTreePage* parent, int sep, CBTreePage* left, CBTreePage* right, int m)
{
    const int ks = left->m_keySize;
    const int L = left->m_count, R = right->m_count;
    if (m <= 0 || m > L || !right->Reserve(R + m))
        return false;
    memmove(&right->m_keys[(size_t)m * ks], right->m_keys.data(), (size_t)R * ks);
    if (left->IsLeaf()) {
        const int vs = left->m_valueSize;
        memmove(&right->m_values[(size_t)m * vs], right->m_values.data(), (size_t)R * vs);
        memcpy(right->m_keys.data(), left->GetKey(L - m), (size_t)m * ks);
        memcpy(right->m_values.data(), left->GetValue(L - m), (size_t)m * vs);
        left->m_count = L - m;
        right->m_count = R + m;
        parent->SetKey(sep, right->GetKey(0));
    } else {
        // Left's keys L-m+1 .. L-1, then the old separator, come down to the
        // right; left's key L - m goes up.
        memmove(&right->m_values[(size_t)2 * m], right->m_values.data(), (size_t)2 * (R + 1));
        memcpy(right->m_keys.data(), left->GetKey(L - m + 1), (size_t)(m - 1) * ks);
        // The old separator must be copied down before SetKey overwrites it in the parent.
        memcpy(&right->m_keys[(size_t)(m - 1) * ks], parent->GetKey(sep), (size_t)ks);
        memcpy(right->m_values.data(), &left->m_values[(size_t)2 * (L - m + 1)], (size_t)2 * m);
        parent->SetKey(sep, left->GetKey(L - m));
        left->m_count = L - m;
        right->m_count = R + m;
    }
    parent->m_dirty = left->m_dirty = right->m_dirty = true;
    return true;
}

bool BTreeBalancePages(CBTreePage* parent, int sep, CBTreePage* left, CBTreePage* right)
{
    // Counts of 11 and 9 give m = 1 and end as 10 and 10. Counts of 11 and 10 give 0, so nothing
    // moves and the caller has to try the other neighbour or split.
    int m = (left->GetCount() - right->GetCount()) / 2;   // rounded toward zero
    bool moved = m < 0   ? BTreeShiftLeft(parent, sep, left, right, -m)
                 : m > 0 ? BTreeShiftRight(parent, sep, left, right, m)
                         : false;
    return moved && left->Fits() && right->Fits();
}

// ---------------------------------------------------------------------------
// CBTreeFile

CBTreeFile::CBTreeFile(size_t cacheBytes) : m_hFile(INVALID_HANDLE_VALUE), m_cacheBytes(cacheBytes)
{
}

CBTreeFile::~CBTreeFile()
{
    Close();
}

// Cached changes are discarded, not written, as the file is deleted with its handle. Also clears
// the failed state, and does no harm when no file is open.
void CBTreeFile::Close()
{
    m_cache.clear();
    m_pinned.clear();
    m_byNumber.clear();
    m_newest = m_oldest = nullptr;
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);   // the file goes with its handle, keeps (5)
    m_hFile = INVALID_HANDLE_VALUE;
    m_count = m_nextPage = m_root = 0;
    m_failed = false;
}

bool CBTreeFile::Create(const wchar_t* path, int pageSize, int keySize, int valueSize)
{
    Close();
    if (!path || pageSize > 0xFFFF || keySize < 1 || keySize > 0xFFFF || valueSize < 0 ||
        valueSize > 0xFFFF || pageSize < kHeaderSize ||
        MaxLeafItems(pageSize, keySize, valueSize) < 3 || MaxBranchItems(pageSize, keySize) < 3)
        return false;
    try {
        // Each cached page keeps a pointer into this buffer, so it may be resized only while the
        // cache is empty, which the Close() above ensures.
        m_io.assign((size_t)pageSize, 0);
        m_byNumber.assign(kMaxPages, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // CREATE_NEW makes the call fail if a file already exists at the path, so an existing file is
    // never overwritten or deleted.
    m_hFile = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    m_pageSize = pageSize;
    m_keySize = keySize;
    m_valueSize = valueSize;
    // A 1,000,000-byte cache with 4,096-byte pages holds 244 pages; a 65,536-byte one would hold
    // 16 and is raised to 32.
    m_cacheLimit = std::max(kMinCachePages, m_cacheBytes / (size_t)pageSize);
    m_nextPage = 1;
    m_count = 0;
    // The root must exist before the header is written, which then records root 1 and next page 2.
    // An empty tree is a single empty leaf.
    CBTreePage* root = NewPage(CBTreePage::kLeaf, 0);
    m_root = root ? root->m_number : 0;
    UnpinAll();
    if (!root || !WriteHeader()) {
        Close();
        return false;
    }
    return true;
}

// Fields are big-endian; bytes 16 and 17 stay zero.
bool CBTreeFile::WriteHeader()
{
    uint8_t head[kHeaderSize] = {};
    PutU32BE(head + 0, m_nextPage);
    PutU32BE(head + 4, m_count);
    PutU16BE(head + 8, (uint16_t)m_pageSize);
    PutU16BE(head + 10, (uint16_t)m_keySize);
    PutU16BE(head + 12, (uint16_t)m_valueSize);
    PutU16BE(head + 14, (uint16_t)m_root);
    return WriteAt(m_hFile, 0, head, kHeaderSize);
}

CBTreePage* CBTreeFile::FindCached(uint32_t n)
{
    return n != 0 && n < m_byNumber.size() ? m_byNumber[n] : nullptr;
}

// The cache owns the pages through unique_ptr, so raw page pointers stay valid while the vector
// grows.
CBTreePage* CBTreeFile::GrowCache()
{
    try {
        std::unique_ptr<CBTreePage> page(
            new CBTreePage(m_hFile, m_pageSize, m_keySize, m_valueSize, m_io.data()));
        // Room for a full page of either kind plus the one item of an overflow.
        int most = std::max(MaxLeafItems(m_pageSize, m_keySize, m_valueSize), MaxBranchItems(m_pageSize, m_keySize));
        if (!page->Reserve(most + 1))
            return nullptr;
        m_cache.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CBTreePage* p = m_cache.back().get();
    p->m_older = m_newest;   // joins the recency list at the front
    if (m_newest)
        m_newest->m_newer = p;
    m_newest = p;
    if (!m_oldest)
        m_oldest = p;
    return p;
}

// Grows up to the cache limit, then reuses the least recently used page that is not pinned. If
// every page is pinned, the cache goes over its limit instead of failing.
CBTreePage* CBTreeFile::GetFreeBuffer()
{
    if (m_cache.size() < m_cacheLimit)
        return GrowCache();
    for (CBTreePage* p = m_oldest; p; p = p->m_newer) {
        if (p->m_pins == 0) {
            // When the write fails the page stays cached and dirty under its number, so its
            // changes are not lost.
            if (!p->Flush())
                return nullptr;
            if (p->m_number)
                m_byNumber[p->m_number] = nullptr;
            p->Reset();
            return p;
        }
    }
    return GrowCache();
}

// At either end of the list there is no neighbour to adjust, so m_newest or m_oldest is changed in
// its place.
void CBTreeFile::Unlink(CBTreePage* page)
{
    (page->m_newer ? page->m_newer->m_older : m_newest) = page->m_older;
    (page->m_older ? page->m_older->m_newer : m_oldest) = page->m_newer;
    page->m_newer = page->m_older = nullptr;
}

void CBTreeFile::MoveToFront(CBTreePage* page)
{
    if (m_newest == page)
        return;
    Unlink(page);
    page->m_older = m_newest;
    if (m_newest)
        m_newest->m_newer = page;
    m_newest = page;
    if (!m_oldest)
        m_oldest = page;
}

// The page comes back pinned and stays so until UnpinAll or, in a walk, until WalkPage releases
// it. Its parent is set anew on each access, because a split or shift may have hung it under
// another branch since the last one.
CBTreePage* CBTreeFile::GetPage(uint32_t n, uint32_t parent)
{
    CBTreePage* p = FindCached(n);
    if (!p) {
        p = GetFreeBuffer();
        if (!p || !p->Read(n, m_nextPage))
            return nullptr;
        m_byNumber[n] = p;
    }
    Pin(p);
    p->m_parent = parent;
    MoveToFront(p);
    return p;
}

CBTreePage* CBTreeFile::NewPage(uint8_t kind, uint32_t parent)
{
    if (m_nextPage >= kMaxPages)
        return nullptr;
    CBTreePage* p = GetFreeBuffer();
    if (!p || !p->InitNew(m_nextPage, kind, parent))
        return nullptr;
    // The number is entered and used up only after InitNew succeeded, so a failure leaves no hole
    // in the numbering.
    m_byNumber[m_nextPage] = p;
    ++m_nextPage;
    Pin(p);
    MoveToFront(p);
    return p;
}

// A page can be listed twice if WalkPage released it and it was pinned again. That is harmless,
// since UnpinAll sets the count to zero rather than counting down.
void CBTreeFile::Pin(CBTreePage* page)
{
    if (page->m_pins++ == 0)
        m_pinned.push_back(page);
}

void CBTreeFile::UnpinAll()
{
    for (CBTreePage* p : m_pinned)
        p->m_pins = 0;
    m_pinned.clear();
}

// The whole path from the root stays pinned on return, so FixOverflow can find the parents in the
// cache; the caller must call UnpinAll.
CBTreePage* CBTreeFile::FindLeaf(const uint8_t* key, int* depth)
{
    uint32_t n = m_root, parent = 0;
    for (int d = 1; d <= kMaxDepth; ++d) {
        CBTreePage* p = GetPage(n, parent);
        if (!p)
            return nullptr;
        if (p->IsLeaf()) {
            *depth = d;
            return p;
        }
        bool found;
        int i = p->Find(key, &found);
        parent = n;
        // A key equal to the separator lies to its right, because a leaf separator is a copy of
        // the right leaf's first key. With separator 20, key 20 goes to child 1 and 19 to child 0.
        n = p->GetChild(found ? i + 1 : i);
    }
    return nullptr;   // a cycle of damaged pages
}

// Finds the page's place k in its parent by its first key. Parent key k - 1 then separates it from
// left and key k from right. Both neighbours come back pinned, or null at the edge.
bool CBTreeFile::GetSiblings(CBTreePage* parent, CBTreePage* page, int* index, CBTreePage** left,
                             CBTreePage** right)
{
    bool found;
    int k = parent->Find(page->GetKey(0), &found);
    if (found)
        ++k;
    if (k > parent->m_count || parent->GetChild(k) != page->m_number)
        return false;
    *index = k;
    *left = *right = nullptr;
    if (k > 0 && !(*left = GetPage(parent->GetChild(k - 1), parent->m_number)))
        return false;
    if (k < parent->m_count && !(*right = GetPage(parent->GetChild(k + 1), parent->m_number)))
        return false;
    return true;
}

// Works upward from an overfull page: first it evens out with the left neighbour, then with the
// right, and only then splits. Evening out leaves the parent's key count unchanged and ends the
// work; a split adds a key to the parent, which is checked next.
bool CBTreeFile::FixOverflow(CBTreePage* page)
{
    while (!page->Fits()) {
        CBTreePage* parent = nullptr;
        if (page->m_parent != 0) {
            parent = FindCached(page->m_parent);   // pinned on the path, keeps (4)
            int k;
            CBTreePage *left, *right;
            if (!parent || !GetSiblings(parent, page, &k, &left, &right))
                return false;
            if (left && BTreeBalancePages(parent, k - 1, left, page))
                return true;
            if (right && BTreeBalancePages(parent, k, page, right))
                return true;
            CBTreePage* fresh = NewPage(page->m_kind, parent->m_number);
            if (!fresh || !BTreeSplitPage(parent, page, fresh))
                return false;
        } else {
            // The root overflows: a new branch root takes it as its only child.
            parent = NewPage(CBTreePage::kBranch, 0);
            if (!parent)
                return false;
            // A parent of 0 marks the root, so the old root must get the new one's number.
            for (auto& p : m_cache)
                if (p.get() != parent && p->m_number != 0 && p->m_parent == 0)
                    p->m_parent = parent->m_number;
            // Must come before the split, which checks that the parent leads to the page; in a
            // parent without keys that is child 0.
            parent->SetChild(0, page->m_number);
            m_root = parent->m_number;
            CBTreePage* fresh = NewPage(page->m_kind, parent->m_number);
            if (!fresh || !BTreeSplitPage(parent, page, fresh))
                return false;
        }
        page = parent;
    }
    return true;
}

// Returns 1 when the item was added and 0 for a duplicate key, a closed or failed tree, or too few
// page numbers left. The page check comes before any change, so a split cannot run out of numbers
// halfway: a tree of depth 3 needs 4 to spare.
int CBTreeFile::Insert(const void* key, const void* value)
{
    if (!IsOpen() || m_failed || !key)
        return 0;
    int ok = 0;
    int depth = 0;
    CBTreePage* leaf = FindLeaf(static_cast<const uint8_t*>(key), &depth);
    // A split at every level plus a new root: depth + 1 pages at most.
    if (leaf && m_nextPage + (uint32_t)depth + 1 <= kMaxPages &&
        leaf->InsertLeaf(static_cast<const uint8_t*>(key), static_cast<const uint8_t*>(value))) {
        if (leaf->Fits() || FixOverflow(leaf)) {
            ++m_count;
            ok = 1;
        } else {
            m_failed = true;   // an overflowing page cannot be written, keeps (1)
        }
    }
    UnpinAll();
    return ok;
}

// The leaf stays pinned, so the caller must finish with the value before UnpinAll.
CBTreePage* CBTreeFile::FindItem(const uint8_t* key, int* index)
{
    int depth;
    CBTreePage* leaf = FindLeaf(key, &depth);
    if (!leaf)
        return nullptr;
    bool found;
    *index = leaf->Find(key, &found);
    return found ? leaf : nullptr;
}

int CBTreeFile::Update(const void* key, const void* value)
{
    if (!IsOpen() || m_failed || !key)
        return 0;
    int i;
    CBTreePage* leaf = FindItem(static_cast<const uint8_t*>(key), &i);
    if (leaf)
        leaf->SetValue(i, static_cast<const uint8_t*>(value));
    UnpinAll();
    return leaf ? 1 : 0;
}

// The buffer must have room for the tree's value size. It is left untouched when the key is not
// found.
int CBTreeFile::Lookup(const void* key, void* value)
{
    if (!IsOpen() || m_failed || !key || !value)
        return 0;
    int i;
    CBTreePage* leaf = FindItem(static_cast<const uint8_t*>(key), &i);
    if (leaf)
        memcpy(value, leaf->GetValue(i), (size_t)m_valueSize);
    UnpinAll();
    return leaf ? 1 : 0;
}

// Visits the items in key order. Only the pages on the current path are pinned, so a tree larger
// than the cache can be walked. An unreadable page or too great a depth clears *ok, which ends the
// loops on all levels above.
int CBTreeFile::WalkPage(uint32_t n, uint32_t parent, int depth, BTreeCallback callback,
                         void* context, bool* ok)
{
    int result = 0;
    CBTreePage* p = depth <= kMaxDepth ? GetPage(n, parent) : nullptr;
    if (!p) {
        *ok = false;
        return 0;
    }
    if (p->IsLeaf()) {
        // The callback's result does not stop the walk; each one replaces the one before.
        for (int i = 0; i < p->m_count; ++i)
            result = callback(p, context, p->GetKey(i), p->GetValue(i));
    } else {
        for (int i = 0; i <= p->m_count && *ok; ++i)
            result = WalkPage(p->GetChild(i), n, depth + 1, callback, context, ok);
    }
    --p->m_pins;
    return result;
}

// Returns the result of the last callback, or 0 for an empty tree or a walk cut short by a page
// that could not be loaded.
int CBTreeFile::ForEach(BTreeCallback callback, void* context)
{
    if (!IsOpen() || m_failed || !callback)
        return 0;
    bool ok = true;
    int result = WalkPage(m_root, 0, 1, callback, context, &ok);
    UnpinAll();
    return result;
}
