// db/engine/FamilyFileStoreNotes.cpp
// Note records: notes cut into chains of 256-byte records of 243 text bytes
// each, chained from their owner, freed onto the note free list and reused.
// Layout: FamilyFileStore.h.
//
// Invariants:
//  (1) the records of one chain carry the same owner number and letter, and
//      each record's word 4 names the record before it; a walk that frees
//      records stops where that does not hold, so a damaged link into
//      another chain (or back into the same one) never frees a note in use;
//  (2) a free record (owner 0) is never freed again;
//  (3) every walk stops at a record met before.
// Calls: fixed-size records (numbering, free list) and the block store.
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/FamilyFileStoreWords.h"

#include <cstring>


namespace {

constexpr int kNoteSize = 256;
constexpr int kNoteFreeHead = 162;
constexpr int kNoteFreeCount = 166;

// The owner's record type and its chain-head word; false for other kinds.
bool OwnerOf(int kind, int* type, int* word, char* letter)
{
    if (kind == CodeOf(kKindIndividual)) {
        *type = kTypeIndividual, *word = words::kIndNotes, *letter = 'I';
        return true;
    }
    if (kind == CodeOf(kKindMarriage)) {
        *type = kTypeMarriage, *word = words::kMarNotes, *letter = 'M';
        return true;
    }
    return false;
}

} // namespace

int32_t CFamilyFileStore::GetNoteChainHead(int32_t n, int kind)
{
    int type, word;
    char letter;
    uint8_t rec[kMaxRecordSize];
    if (!OwnerOf(kind, &type, &word, &letter) || GetRecordState(type, n, rec) != 1) return 0;
    return le::GetI32LE(rec + word);
}

int32_t CFamilyFileStore::NewNoteChainFor(int32_t n, int kind)
{
    int type, word;
    char letter;
    uint8_t rec[kMaxRecordSize];
    if (!OwnerOf(kind, &type, &word, &letter) || GetRecordState(type, n, rec) != 1) return 0;
    const int32_t note = NewNoteRecordNumber(1, n, letter);
    if (note == 0) return 0;
    le::PutI32LE(rec + word, note);
    WriteRecord(type, n, rec);
    return note;
}

int CFamilyFileStore::WriteNoteChunk(int32_t n, int32_t owner, char letter)
{
    uint8_t rec[kNoteSize] = {};
    le::PutI32LE(rec + noterec::kOwner, owner);
    rec[noterec::kLetter] = (uint8_t)letter;
    return WriteRecord(kTypeNote, n, rec);
}

int32_t CFamilyFileStore::PopFreeNote()
{
    const int32_t n = PopFree(kTypeNote);
    const int32_t head = HeaderWord(kNoteFreeHead);
    uint8_t rec[kNoteSize];
    if (n > 0 && head > 0 && ReadRecord(kTypeNote, head, rec) && le::GetI32LE(rec + noterec::kPrev) != 0) {
        le::PutI32LE(rec + noterec::kPrev, 0);
        WriteRecord(kTypeNote, head, rec);
    }
    return n;
}

int32_t CFamilyFileStore::NewNoteRecordNumber(int reuse, int32_t owner, char letter)
{
    if (!m_file) return 0;
    int32_t n = reuse ? PopFreeNote() : 0;
    if (n > 0) return WriteNoteChunk(n, owner, letter) ? n : 0;
    const RecordTypeInfo& t = *FindRecordType(kTypeNote);
    const int32_t highest = Highest(t);
    if (highest < 0 || highest == INT32_MAX) return 0;
    n = highest + 1;
    // Keeps (8) of FamilyFileStore.h: a place that holds a record is never
    // handed out, whatever the highest number says.
    if (!EnsureCapacity(n, kTypeNote, t.perBlock) || !IsUnwrittenPlace(kTypeNote, n) ||
        !WriteNoteChunk(n, owner, letter))
        return 0;
    SetHeaderWord(t.slot, n);
    if (!WriteHeaderCounters()) {
        SetHeaderWord(t.slot, highest);
        return 0;
    }
    ++m_highestNote;
    return n;
}

int CFamilyFileStore::FreeNoteChain(int32_t first)
{
    const RecordTypeInfo& t = *FindRecordType(kTypeNote);
    CChainGuard guard(1, Highest(t));
    uint8_t rec[kNoteSize];
    int32_t n = first, prev = 0, owner = 0;
    uint8_t letter = 0;
    while (guard.Visit(n) && ReadRecord(kTypeNote, n, rec)) {
        const int32_t recOwner = le::GetI32LE(rec + noterec::kOwner);
        if (recOwner == 0) break;  // keeps (2)
        if (prev != 0 &&
            (recOwner != owner || rec[noterec::kLetter] != letter || le::GetI32LE(rec + noterec::kPrev) != prev))
            break;  // keeps (1)
        owner = recOwner;
        letter = rec[noterec::kLetter];
        const int32_t next = le::GetI32LE(rec + noterec::kNext);
        const int32_t head = HeaderWord(kNoteFreeHead);
        uint8_t freed[kNoteSize] = {};
        le::PutI32LE(freed + noterec::kNext, head);
        if (!WriteRecord(kTypeNote, n, freed)) break;
        SetHeaderWord(kNoteFreeHead, n);
        SetHeaderWord(kNoteFreeCount, HeaderWord(kNoteFreeCount) + 1);
        prev = n;
        n = next;
    }
    return WriteHeaderCounters();
}

int CFamilyFileStore::DeleteNote(int32_t n, int kind)
{
    int type, word;
    char letter;
    if (!OwnerOf(kind, &type, &word, &letter)) return FreeNoteChain(n);
    uint8_t rec[kMaxRecordSize];
    if (GetRecordState(type, n, rec) != 1) return 0;
    const int32_t head = le::GetI32LE(rec + word);
    le::PutI32LE(rec + word, 0);
    WriteRecord(type, n, rec);
    return head > 0 ? FreeNoteChain(head) : 1;
}

static int SetNoteChainWord(CFamilyFileStore& store, int type, int word, int32_t n, int32_t head)
{
    uint8_t rec[kMaxRecordSize];
    if (store.GetRecordState(type, n, rec) != 1) return 0;
    le::PutI32LE(rec + word, head);
    return store.WriteRecord(type, n, rec);
}

int CFamilyFileStore::SetIndividualNoteChain(int32_t n, int32_t head)
{
    return SetNoteChainWord(*this, kTypeIndividual, words::kIndNotes, n, head);
}

int CFamilyFileStore::SetMarriageNoteChain(int32_t n, int32_t head)
{
    return SetNoteChainWord(*this, kTypeMarriage, words::kMarNotes, n, head);
}

std::string CFamilyFileStore::ReadNoteBytes(int32_t first, bool acceptFree)
{
    uint8_t rec[kNoteSize];
    const int state = GetRecordState(kTypeNote, first, rec);
    if (state == 0 || (state < 0 && !acceptFree)) return std::string();
    std::string text;
    CChainGuard guard(1, Highest(*FindRecordType(kTypeNote)));
    guard.Visit(first);
    for (;;) {
        int len = 0;
        while (len < noterec::kChunk && rec[noterec::kText + len]) ++len;
        text.append((const char*)rec + noterec::kText, (size_t)len);
        const int32_t next = le::GetI32LE(rec + noterec::kNext);
        // A short chunk ends the text, as a zero byte would in the joined chunks.
        if (len < noterec::kChunk || next < 1 || !guard.Visit(next)) break;
        const int nextState = GetRecordState(kTypeNote, next, rec);
        if (nextState == 0 || (nextState < 0 && !acceptFree)) break;
    }
    return text;
}

int32_t CFamilyFileStore::WriteNoteBytes(int32_t first, const std::string& bytes, int32_t prev)
{
    const RecordTypeInfo& t = *FindRecordType(kTypeNote);
    CChainGuard guard(1, INT32_MAX);
    uint8_t rec[kNoteSize];
    int32_t cur = first, owner = 0, oldTail = 0;
    uint8_t letter = 0;
    size_t offset = 0;
    while (cur > 0 && guard.Visit(cur)) {
        ReadRecord(kTypeNote, cur, rec);
        const int32_t oldNext = le::GetI32LE(rec + noterec::kNext);
        if (owner == 0 && le::GetI32LE(rec + noterec::kOwner) != 0) {
            owner = le::GetI32LE(rec + noterec::kOwner);
            letter = rec[noterec::kLetter];
        }
        const size_t left = bytes.size() - offset;
        const size_t chunk = left < (size_t)noterec::kChunk ? left : (size_t)noterec::kChunk;
        memset(rec, 0, sizeof rec);
        le::PutI32LE(rec + noterec::kOwner, owner);
        rec[noterec::kLetter] = letter;
        le::PutI32LE(rec + noterec::kPrev, prev);
        memcpy(rec + noterec::kText, bytes.data() + offset, chunk);
        offset += chunk;
        int32_t next = 0;
        oldTail = 0;
        if (left >= (size_t)noterec::kChunk + 1) {
            // Reuse the old chain's next record only when it plainly belongs
            // to this chain (keeps (1)); otherwise take a new one.
            uint8_t probe[kNoteSize];
            if (oldNext >= 1 && oldNext <= Highest(t) && ReadRecord(kTypeNote, oldNext, probe) &&
                le::GetI32LE(probe + noterec::kOwner) == owner && probe[noterec::kLetter] == letter &&
                le::GetI32LE(probe + noterec::kPrev) == cur)
                next = oldNext;
            else
                next = NewNoteRecordNumber(1, owner, letter);
        } else if (oldNext >= 1) {
            oldTail = oldNext;
        }
        le::PutI32LE(rec + noterec::kNext, next);
        if (!WriteRecord(kTypeNote, cur, rec)) return first;
        prev = cur;
        cur = next;
    }
    if (oldTail > 0) {
        // The tail hangs from the last record written: free it only when its
        // own back link says so (keeps (1)).
        if (ReadRecord(kTypeNote, oldTail, rec) && le::GetI32LE(rec + noterec::kPrev) == prev &&
            le::GetI32LE(rec + noterec::kOwner) == owner)
            FreeNoteChain(oldTail);
    }
    return first;
}
