// db/engine/FamilyFileStoreStrings.cpp
// The two string pools: shared, deduplicated texts (places, temple codes,
// date texts, event-type and other texts) in unbalanced trees ordered by
// the exact collation and then by part kind; a record stores a string's
// file position. Layout: FamilyFileStore.h. Also the UTF-16 texts of name
// records.
//
// Invariants:
//  (1) equal texts of one part kind are stored once;
//  (2) a pool string lies wholly inside one block of its pool's type; a
//      position from the file is read only when it lies in such a block;
//  (3) the string is written before the link that makes it part of the
//      tree; a tree walk that loops fails (-3) and adds nothing.
// Calls: the block store, TextKeys.h (UTF-8, collation).
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/TextKeys.h"
#include "text/Utf8.h"

#include <cstring>
#include <cwchar>


namespace {

int PoolBase(int kind) { return kind < 4 ? hdr::kPoolA : hdr::kPoolB; }
int PoolType(int kind) { return kind < 4 ? kTypePoolA : kTypePoolB; }

} // namespace

int CFamilyFileStore::ReadPoolString(int32_t pos, uint8_t* buf)
{
    memset(buf, 0, poolrec::kBufferSize);
    const int type = BlockTypeAt(pos);
    if (pos < 1 || (type != kTypePoolA && type != kTypePoolB)) return 0;  // keeps (2)
    if (ReadAt(pos, buf, poolrec::kText + poolrec::kMaxText) < (uint32_t)poolrec::kText) {
        memset(buf, 0, poolrec::kBufferSize);
        return 0;
    }
    int n = 0;
    while (n < poolrec::kMaxText && buf[poolrec::kText + n]) ++n;
    return n + 14;
}

CTextCache::Text CFamilyFileStore::CachedPoolText(int32_t pos, const uint8_t* rec)
{
    const CTextCache::Text held = m_texts.Find(pos);
    if (held.text) return held;
    std::wstring text = Utf8FieldToText(rec + poolrec::kText, poolrec::kMaxText);
    const int base = PoolBase(rec[poolrec::kKind]);
    if (pos >= HeaderWord(base + 12)) {
        m_uncached.swap(text);
        CTextCache::Text out;
        out.text = m_uncached.c_str();
        out.length = (int)m_uncached.size();
        return out;
    }
    uint8_t key[kMaxPrimaryKey];
    const int keyLength = PrimaryKeyOf(text.c_str(), (int)text.size(), key);
    return m_texts.Put(pos, text.c_str(), (int)text.size(), key, keyLength);
}

int32_t CFamilyFileStore::FindString(const wchar_t* text, int kind, uint8_t* rec, int32_t* parent)
{
    const int base = PoolBase(kind);
    int32_t cur = HeaderWord(base + 8);
    if (parent) *parent = 0;
    if (cur == 0) return 0;
    const int length = (int)wcslen(text);
    uint8_t primary[kMaxPrimaryKey];
    const KeyedText keyed = {text, length, primary, PrimaryKeyOf(text, length, primary)};
    CChainGuard guard(1, geo::kEndOfRange);
    for (;;) {
        if (!guard.Visit(cur)) return -3;
        // A text decoded before needs only the string's links and kind.
        CTextCache::Text other = m_texts.Find(cur);
        bool whole = false;
        if (other.text) {
            const int type = BlockTypeAt(cur);
            if (type != kTypePoolA && type != kTypePoolB) return -3;  // keeps (2)
            if (ReadAt(cur, rec, poolrec::kText) < (uint32_t)poolrec::kText) return -3;
        } else {
            if (ReadPoolString(cur, rec) == 0) return -3;
            other = CachedPoolText(cur, rec);
            whole = true;
        }
        int cmp = CompareKeyedExact(keyed, {other.text, other.length, other.key, other.keyLength});
        if (cmp == 0) {
            if (rec[poolrec::kKind] == kind && !whole && ReadPoolString(cur, rec) == 0) return -3;
            if (rec[poolrec::kKind] == kind) {
                if (parent) *parent = le::GetI32LE(rec + poolrec::kParent);
                return cur;
            }
            cmp = kind < rec[poolrec::kKind] ? 2 : 1;
        }
        const bool right = cmp == 1;
        const int32_t link = le::GetI32LE(rec + (right ? poolrec::kRight : poolrec::kLeft));
        if (link == 0 || link == cur) {
            if (parent) *parent = cur;
            return right ? -1 : -2;
        }
        cur = link;
    }
}

int CFamilyFileStore::FindStringText(const wchar_t* text, int kind, std::wstring* out)
{
    if (!text || !*text) return 0;
    uint8_t rec[poolrec::kBufferSize];
    int32_t parent;
    if (FindString(text, kind, rec, &parent) < 1) return 0;
    if (out) *out = Utf8FieldToText(rec + poolrec::kText, poolrec::kMaxText);
    return 1;
}

int32_t CFamilyFileStore::AddString(const wchar_t* text, int kind)
{
    if (!text || !*text || !m_file) return 0;
    // A text found or added before needs no walk. A read-only file keeps
    // none: its added strings are never written.
    const int textLength = (int)wcslen(text);
    if (!m_readOnly)
        if (const int32_t held = m_poolIndex.Find(text, textLength, kind)) return held;
    uint8_t rec[poolrec::kBufferSize];
    int32_t parent = 0;
    const int32_t found = FindString(text, kind, rec, &parent);
    if (found == -3) return 0;
    if (found > 0) {  // keeps (1)
        if (!m_readOnly) m_poolIndex.Put(text, textLength, kind, found);
        return found;
    }

    memset(rec, 0, sizeof rec);
    le::PutI32LE(rec + poolrec::kParent, parent);
    rec[poolrec::kKind] = (uint8_t)kind;
    // The text at 13, cut at a whole character to poolrec::kMaxText bytes, and its zero.
    Utf16ToUtf8(text, (char*)rec + poolrec::kText, poolrec::kMaxText + 1);
    const int length = poolrec::kText + (int)strlen((const char*)rec + poolrec::kText) + 1;

    const int base = PoolBase(kind);
    if (HeaderWord(base + 8) == 0 || HeaderWord(base + 16) - HeaderWord(base + 12) < length) {
        const int64_t block = AllocateBlock(PoolType(kind));
        if (block == 0) return 0;
        SetHeaderWord(base + 12, (int32_t)block);
        SetHeaderWord(base + 16, (int32_t)(block + geo::kBlockSize));
        // The first string of a pool is its root; nothing links to it.
        if (HeaderWord(base + 8) == 0) SetHeaderWord(base + 8, (int32_t)block);
    }
    const int32_t pos = HeaderWord(base + 12);
    m_poolOwnWrite = true;
    const int written = WriteAt(pos, rec, (uint32_t)length);
    m_poolOwnWrite = false;
    if (!written) return 0;
    SetHeaderWord(base, HeaderWord(base) + 1);
    SetHeaderWord(base + 12, pos + length);
    if (base == hdr::kPoolA) ++m_poolAStrings;
    m_modified = 1;
    WriteHeaderCounters();
    // Keeps (3): the link to the new string comes last.
    if (found == -1 || found == -2) {
        m_poolOwnWrite = true;
        WriteWordAt(parent, pos, found == -1 ? poolrec::kRight : poolrec::kLeft);
        m_poolOwnWrite = false;
    }
    // The walks that pass the new string later find its text decoded: the
    // text as stored (it may have been cut), now below the next write
    // position. A read-only file holds none of it.
    if (!m_readOnly) {
        wchar_t stored[poolrec::kMaxText + 1];
        stored[0] = 0;
        Utf8ToUtf16(stored, (const char*)rec + poolrec::kText, poolrec::kMaxText);
        const int storedLength = (int)wcslen(stored);
        uint8_t key[kMaxPrimaryKey];
        const int keyLength = PrimaryKeyOf(stored, storedLength, key);
        m_texts.Put(pos, stored, storedLength, key, keyLength);
        if (storedLength == textLength && !wmemcmp(stored, text, (size_t)textLength))
            m_poolIndex.Put(text, textLength, kind, pos);
    }
    return pos;
}

int CFamilyFileStore::GetStringText(int32_t pos, std::wstring& out)
{
    uint8_t rec[poolrec::kBufferSize];
    out.clear();
    if (ReadPoolString(pos, rec) == 0) return 0;
    out = Utf8FieldToText(rec + poolrec::kText, poolrec::kMaxText);
    return 1;
}

// A nonempty new text that differs from the old one is added and its
// position returned; an empty new text gives position 0 and is a change when
// the old text was not empty; equal texts are no change.
int CFamilyFileStore::SetStringField(const wchar_t* newText, const wchar_t* oldText, int kind, int32_t* pos)
{
    const bool newEmpty = !newText || !*newText;
    const bool oldEmpty = !oldText || !*oldText;
    if (newEmpty) {
        *pos = 0;
        return oldEmpty ? 0 : 1;
    }
    if (!oldEmpty && wcscmp(newText, oldText) == 0) return 0;
    *pos = AddString(newText, kind);
    return 1;
}

int CFamilyFileStore::UpdateStringField(const wchar_t* newText, int kind, int32_t* pos)
{
    std::wstring old;
    if (*pos > 0) GetStringText(*pos, old);
    const int32_t before = *pos;
    SetStringField(newText, old.c_str(), kind, pos);
    return *pos != before ? 1 : 0;
}

int CFamilyFileStore::UpdateUtf8FieldIfChanged(uint8_t* field, const wchar_t* newText, int fieldLength)
{
    if (!field || !newText || fieldLength >= 256 || fieldLength < 1) return 0;
    if (Utf8FieldToText(field, fieldLength) == newText) return 0;
    const std::string utf8 = TextToUtf8(newText, fieldLength + 1);
    memset(field, 0, (size_t)fieldLength + 1);
    memcpy(field, utf8.data(), utf8.size());
    return 1;
}

// ---- Name texts -------------------------------------------------------------------------

std::wstring CFamilyFileStore::ReadNameRecordText(const uint8_t* rec, int* nameType)
{
    if (nameType) *nameType = rec[namerec::kType];
    return Utf8FieldToText(rec + namerec::kText, namerec::kMaxText);
}

int CFamilyFileStore::ReadValidNameRecord(std::wstring& text, int* nameType, int32_t pos)
{
    uint8_t rec[namerec::kBufferSize];
    text.clear();
    if (ReadNameRecord(pos, rec) <= 15 || !IsValidNameRecord(rec)) return 0;
    text = ReadNameRecordText(rec, nameType);
    return 1;
}
