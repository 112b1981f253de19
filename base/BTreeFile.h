// base/BTreeFile.h
// CBTreeFile: fixed-size keys mapped to fixed-size values in a B+-tree kept
// in a scratch file, with a small cache of pages in memory, so that an import
// can hold far more entries than memory allows (the GEDCOM reader resolves
// its cross-references with three of these). Insert, update, lookup and an
// in-order walk; no delete. Keys compare as raw bytes (memcmp order).
//
// File format, every number big-endian; page n starts at byte n x page size.
// Page 0, the header, written once by Create (the rest of page 0 never is):
//   offset size  field                               value at creation
//   0      4     next page number to allocate        2
//   4      4     record count                        0
//   8      2     page size in bytes                  as given
//   10     2     key size in bytes                   as given
//   12     2     value size in bytes                 as given
//   14     2     root page number                    1
//   16     2     reserved                            0
// Pages 1 and up, one node each:
//   offset       size          field
//   0            1             kind: 1 branch, 2 leaf
//   1            2             item count n
//   3            n x key size  keys in ascending byte order
//   page size-v  v             leaf: n values (value i belongs to key i),
//                              v = n x value size; branch: n + 1 child page
//                              numbers of 2 bytes, v = 2n + 2
//   The bytes between keys and values or children are written as zeros.
//
// Invariants:
//  (1) a node fits its page when n x key size + v <= page size - 3; only a
//      page being repaired by FixOverflow may hold one item too many, and
//      such a page is pinned, so it is never written;
//  (2) in a branch, child i holds the keys below key i and child i + 1 the
//      keys from key i upward (a key equal to a separator is in the right
//      child); in a leaf the separator above it equals its first key;
//  (3) page numbers fit 16 bits: a tree uses at most 65,535 pages, and an
//      insert is refused when the pages it might need would pass that;
//  (4) a pinned page is never evicted or reused; every top-level operation
//      ends with no page pinned. The cache keeps pages up to a memory budget
//      and then reuses the least recently used unpinned page;
//  (5) the file is scratch storage: the header is not updated after Create
//      and cached pages are not written on Close. The file is created new
//      (an existing file is never opened or overwritten) and is deleted when
//      it is closed, since only the open object sees a complete tree;
//  (6) a page read from the file is checked (kind, count against the page,
//      child numbers against the pages allocated) before it is used.
//
// Calls: Win32 file functions only.
#ifndef KYV_BASE_BTREEFILE_H
#define KYV_BASE_BTREEFILE_H

#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>

class CBTreePage;

// Called by CBTreeFile::ForEach for each key in ascending order.
typedef int (*BTreeCallback)(CBTreePage* page, void* context, const uint8_t* key,
                             const uint8_t* value);

// One cached node of the tree: the unpacked item arrays the tree works on.
// Reads and writes go through a page-sized buffer that the tree shares among
// its pages, so a cached page costs about one page of memory.
class CBTreePage {
public:
    enum : uint8_t { kBranch = 1, kLeaf = 2 };

    // io: a buffer of page size bytes, used only during Read and Write.
    CBTreePage(HANDLE hFile, int pageSize, int keySize, int valueSize, uint8_t* io);

    // Reads page n; fails when this page is pinned, its dirty content cannot
    // be written, the read is short, or the page is damaged (6); child
    // numbers must lie in 1 .. pageLimit - 1.
    bool Read(uint32_t n, uint32_t pageLimit);
    // Packs the items into the buffer and writes the whole page; clears the
    // dirty flag. Fails on a short write or an overflowing page.
    bool Write();
    // Writes the page when dirty; fails for a pinned page.
    bool Flush();
    // Makes this buffer the new empty node n (dirty) after flushing it.
    bool InitNew(uint32_t n, uint8_t kind, uint32_t parent);
    // Forgets the content: unpinned, clean, no page number, no items.
    void Reset();
    // Releases the item arrays.
    void Free();

    // Binary search: the index of the key with *found set, or the insertion
    // point with *found clear.
    int Find(const uint8_t* key, bool* found) const;
    // Inserts key and value (null: zero bytes) in order; false when the key
    // exists or memory runs out.
    bool InsertLeaf(const uint8_t* key, const uint8_t* value);
    // Inserts separator key at index k with left as child k and right as
    // child k + 1; false when memory runs out.
    bool InsertBranch(int k, const uint8_t* key, uint32_t left, uint32_t right);

    const uint8_t* GetKey(int i) const { return &m_keys[(size_t)i * m_keySize]; }
    const uint8_t* GetValue(int i) const { return &m_values[(size_t)i * m_valueSize]; }
    void SetValue(int i, const uint8_t* value);
    uint32_t GetChild(int i) const;
    void SetChild(int i, uint32_t page);
    // Bytes the items take in the page (keys plus values or children).
    int GetUsedBytes() const;
    bool Fits() const { return GetUsedBytes() <= m_itemArea; }
    // Grows the arrays to hold n items; false when memory runs out.
    bool Reserve(int n);

    bool IsLeaf() const { return m_kind == kLeaf; }
    int GetCount() const { return m_count; }
    uint32_t GetNumber() const { return m_number; }

private:
    friend class CBTreeFile;
    friend bool BTreeSplitPage(CBTreePage*, CBTreePage*, CBTreePage*);
    friend bool BTreeShiftLeft(CBTreePage*, int, CBTreePage*, CBTreePage*, int);
    friend bool BTreeShiftRight(CBTreePage*, int, CBTreePage*, CBTreePage*, int);

    void SetKey(int i, const uint8_t* key);
    // Size in bytes of the value or child slot of one item.
    int SlotSize() const { return IsLeaf() ? m_valueSize : 2; }

    HANDLE m_hFile;                  // the tree's file
    bool m_dirty = false;            // changed since read or written
    uint32_t m_number = 0;           // page number, 0 = none
    uint8_t m_kind = kLeaf;          // kBranch or kLeaf
    uint8_t* m_io;                   // page size bytes for the on-disk image, shared
    int m_pageSize;
    int m_itemArea;                  // page size - 3
    int m_pins = 0;                  // pin count, see (4)
    uint32_t m_parent = 0;           // parent page number, 0 for the root
    int m_keySize;
    int m_valueSize;
    int m_capacity = 0;              // items the arrays can hold
    int m_count = 0;                 // items in the node
    std::vector<uint8_t> m_keys;     // capacity x key size
    std::vector<uint8_t> m_values;   // leaf: capacity x value size; branch: 2 x (capacity + 1)
    CBTreePage* m_newer = nullptr;   // neighbours in the tree's recency list
    CBTreePage* m_older = nullptr;
};

class CBTreeFile {
public:
    static const size_t kDefaultCacheBytes = 16 << 20;

    // cacheBytes: memory budget of the page cache (at least 32 pages are kept).
    explicit CBTreeFile(size_t cacheBytes = kDefaultCacheBytes);
    ~CBTreeFile();
    CBTreeFile(const CBTreeFile&) = delete;
    CBTreeFile& operator=(const CBTreeFile&) = delete;

    // Closes any open tree, creates the file new (failing when it exists),
    // makes an empty root leaf and writes the header; true when open. Sizes
    // that cannot hold three items in a leaf and in a branch are refused.
    bool Create(const wchar_t* path, int pageSize, int keySize, int valueSize);
    // Drops every cached page unwritten and closes (and so deletes) the file.
    void Close();
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    // Inserts the pair (a null value is stored as zero bytes); 1 on success,
    // 0 when closed, the key exists, memory or pages run out, or a page
    // cannot be read or written.
    int Insert(const void* key, const void* value);
    // Replaces the value of an existing key; 0 when closed or absent.
    int Update(const void* key, const void* value);
    // Copies the key's value into the buffer; 1 when found, 0 when not, when
    // closed or without a buffer.
    int Lookup(const void* key, void* value);
    // The callback must not call back into the tree: the walk holds pages
    // pinned that another operation would release.
    // Calls the callback for every key in ascending order; the last callback
    // result (0 when there was none). A page that cannot be read ends the walk.
    int ForEach(BTreeCallback callback, void* context);

    uint32_t GetRecordCount() const { return m_count; }

private:
    CBTreePage* GetPage(uint32_t n, uint32_t parent);
    void Unlink(CBTreePage* page);
    CBTreePage* FindCached(uint32_t n);
    CBTreePage* GetFreeBuffer();
    CBTreePage* GrowCache();
    void MoveToFront(CBTreePage* page);
    CBTreePage* NewPage(uint8_t kind, uint32_t parent);
    CBTreePage* FindLeaf(const uint8_t* key, int* depth);
    // The leaf holding key with the item's index in *index; null when absent.
    CBTreePage* FindItem(const uint8_t* key, int* index);
    bool GetSiblings(CBTreePage* parent, CBTreePage* page, int* index, CBTreePage** left,
                     CBTreePage** right);
    bool FixOverflow(CBTreePage* page);
    void Pin(CBTreePage* page);
    void UnpinAll();
    bool WriteHeader();
    int WalkPage(uint32_t n, uint32_t parent, int depth, BTreeCallback callback, void* context,
                 bool* ok);

    HANDLE m_hFile;                                // INVALID_HANDLE_VALUE when closed
    int m_pageSize = 0;
    int m_keySize = 0;
    int m_valueSize = 0;
    std::vector<std::unique_ptr<CBTreePage>> m_cache;   // every page object, in no order
    std::vector<CBTreePage*> m_byNumber;           // cached page of each page number, or null
    CBTreePage* m_newest = nullptr;                // recency list, most recently used first
    CBTreePage* m_oldest = nullptr;
    size_t m_cacheBytes;                           // budget given to the constructor
    size_t m_cacheLimit = 0;                       // pages kept before the oldest is reused
    std::vector<CBTreePage*> m_pinned;             // pages pinned since the last UnpinAll
    std::vector<uint8_t> m_io;                     // the pages' shared input/output buffer
    uint32_t m_count = 0;                          // records inserted
    uint32_t m_nextPage = 0;                       // next page number to allocate
    uint32_t m_root = 0;                           // root page number
    bool m_failed = false;                         // a repair failed half-way: every
                                                   // operation refuses until Create
};

// Tree operations on pages (parent, left and right are cached and pinned).
// Splits page into newPage (same kind) under parent; the separator goes into
// the parent with page on its left and newPage on its right.
bool BTreeSplitPage(CBTreePage* parent, CBTreePage* page, CBTreePage* newPage);
// Evens out two neighbours whose separator is key sep of parent; true when
// items moved and both fit afterwards.
bool BTreeBalancePages(CBTreePage* parent, int sep, CBTreePage* left, CBTreePage* right);
// Moves m items from right to left, and from left to right.
bool BTreeShiftLeft(CBTreePage* parent, int sep, CBTreePage* left, CBTreePage* right, int m);
bool BTreeShiftRight(CBTreePage* parent, int sep, CBTreePage* left, CBTreePage* right, int m);

#endif
