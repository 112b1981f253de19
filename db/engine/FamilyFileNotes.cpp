// db/engine/FamilyFileNotes.cpp
// Note texts of the record layer: a note chain read as one UTF-16 text,
// replaced, appended to, and its tagged sections replaced. The chains
// themselves (243 UTF-8 bytes per note record, records reused in order, the
// tail freed) belong to the block store; this file works in whole texts.
// Invariants:
//  (1) texts are converted only as a whole: appending joins UTF-8 bytes
//      before anything is converted, so a character split across two
//      records is never cut;
//  (2) a note found through its owner is freed together with the owner's
//      chain-head word; a chain named by its first record is never freed
//      here, only emptied, so no owner is left pointing at a free record.
// Calls: the block store's note records, NoteSections.h, TextKeys.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/NoteSections.h"
#include "db/engine/TextKeys.h"
#include "text/Utf8.h"

#include <unordered_set>

namespace {

constexpr int kNoteNext = 0;
constexpr int kNoteOwner = 8;
constexpr int kNoteText = 13;
constexpr int kNoteChunk = 243;

std::wstring Utf8ToText(const std::string& bytes)
{
    return Utf8FieldToText((const uint8_t*)bytes.c_str(), (int)bytes.size());
}

// The whole text as UTF-8 (sized first: a note has no fixed width).
std::string TextToBytes(const wchar_t* text)
{
    int size = text ? Utf16ToUtf8(text, nullptr, 0) : 0;
    return size > 1 ? TextToUtf8(text, size) : std::string();
}

} // namespace

std::wstring CFamilyFile::GetOwnerNoteText(int32_t n, int isFirstRecord, int kind)
{
    int32_t first = isFirstRecord ? n : GetNoteChainHead(n, kind);
    if (first < 1) return std::wstring();
    return Utf8ToText(ReadNoteBytes(first, false));
}

int32_t CFamilyFile::AppendNoteText(int32_t first, const wchar_t* text)
{
    uint8_t rec[kMaxRecordSize];
    int32_t last = 0, beforeLast = 0;
    std::unordered_set<int32_t> seen;
    for (int32_t cur = first; cur > 0 && seen.insert(cur).second;) {
        if (GetRecordState(kTypeNote, cur, rec) != 1) break;
        beforeLast = last;
        last = cur;
        cur = le::GetI32LE(rec + kNoteNext);
    }
    std::string tail;
    if (last > 0) {
        GetRecordState(kTypeNote, last, rec);
        int len = 0;
        while (len < kNoteChunk && rec[kNoteText + len]) ++len;
        tail.assign((const char*)rec + kNoteText, (size_t)len);
    } else {
        // No live record: the chain starts anew.
        last = first > 0 ? first : 0;
        if (last < 1) return 0;
    }
    tail += TextToBytes(text);  // keeps (1)
    WriteNoteBytes(last, tail, beforeLast);
    return first;
}

int32_t CFamilyFile::SetNoteText(int32_t n, const wchar_t* text, int mode, int isFirstRecord, int kind)
{
    int32_t first = n;
    if (!isFirstRecord) {
        first = GetNoteChainHead(n, kind);
        if (first < 1) {
            if (mode == 0 && !text) return 0;  // nothing to free
            first = NewNoteChainFor(n, kind);
            if (first < 1) return 0;
            if (mode == 2) mode = 1;
        }
    }
    if (first < 1) return 0;
    switch (mode) {
    case 0:
        if (text) return WriteNoteBytes(first, TextToBytes(text), 0);
        if (isFirstRecord) {
            WriteNoteBytes(first, std::string(), 0);  // keeps (2)
        } else {
            DeleteNote(n, kind);
        }
        return 0;
    case 1:
        return AppendNoteText(first, text);
    case 2:
        AppendNoteText(first, L"\r\n\r\n");
        return AppendNoteText(first, text);
    default:
        return 0;
    }
}

void CFamilyFile::SetNoteField(int32_t& head, const wchar_t* text, int32_t owner, char letter)
{
    if (text && text[0]) {
        if (head <= 0) head = NewNoteRecordNumber(1, owner, letter);
        if (head > 0) WriteNoteBytes(head, TextToBytes(text), 0);
    } else {
        if (head > 0) FreeNoteChain(head);
        head = 0;
    }
}

int32_t CFamilyFile::SetNoteSection(int32_t n, const wchar_t* text, const wchar_t* tag, int isFirstRecord,
                                    int kind)
{
    std::wstring section = text ? text : L"";
    std::wstring note = GetOwnerNoteText(n, isFirstRecord, kind);
    std::wstring updated = ReplaceNoteSection(note, tag ? tag : L"", section);
    if (updated.empty()) {
        if (note.empty()) return 0;  // nothing was there, nothing to write
        SetNoteText(n, nullptr, 0, isFirstRecord, kind);
        return 0;
    }
    return SetNoteText(n, updated.c_str(), 0, isFirstRecord, kind);
}
