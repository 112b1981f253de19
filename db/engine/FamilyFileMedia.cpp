// db/engine/FamilyFileMedia.cpp
// Multimedia lists of individuals, marriages, sources and citations: the
// chain of item records loaded into a list of CMediaItem objects and a list
// saved as the owner's chain; and the file paths of items: one item's path
// read or changed, and every item whose path lies in a folder moved to
// another folder (when the user moves a picture folder). The path is a pool
// string (part kind 5) named by the item's word 12; an item whose owner-kind
// byte 29 is 0 is free. The chain head of an owner: GetMediaLink.
// Invariants:
//  (1) a file opened read-only is never written: the changes report success
//      without doing anything, as every write of the engine does there;
//  (2) only items that are live and whose folder part equals the old folder
//      (case ignored) change; a path in a subfolder keeps its text;
//  (3) a saved list is the owner's whole chain: its items are written in
//      list order, linked next and previous, items of the old chain that
//      the list no longer holds are deleted, and only then does the owner's
//      head word name the first item.
// Calls: the block store's records, pool strings and media links, the
// record codecs (RecordCodec.h), ui/Paths.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/RecordCodec.h"
#include "db/model/MediaItem.h"

#include "base/Paths.h"

#include <cwchar>
#include <windows.h>

namespace {

constexpr int kMedPath = 12;  // pool position of the file path (kind 5)
constexpr int kPartKindOther = 5;

// The record type of an owner kind that can hold multimedia items; 0 else.
int OwnerType(int kind)
{
    switch (kind) {
    case CodeOf(kKindIndividual): return kTypeIndividual;
    case CodeOf(kKindMarriage): return kTypeMarriage;
    case CodeOf(kKindSource): return kTypeSource;
    case CodeOf(kKindCitation): return kTypeCitation;
    default: return 0;
    }
}

} // namespace

CMediaItem* CFamilyFile::LoadMediaItemList(int32_t item, int max)
{
    CMediaItem* first = nullptr;
    CMediaItem** tail = &first;
    CChainGuard guard(1, GetHighestRecordNumber(CodeOf(kKindMedia)));
    int32_t n = item > 0 ? FindMediaChainStart(item) : 0;
    for (int count = 0; n > 0 && count < max && guard.Visit(n); ++count) {
        CMediaItem* loaded = new CMediaItem;
        if (GetRecord(n, CodeOf(kKindMedia), loaded, 0, CodeOf(kNavExact)) != 1) {
            delete loaded;
            break;
        }
        *tail = loaded;
        tail = &loaded->m_pNext;
        n = loaded->m_nNext;
    }
    return first;
}

int CFamilyFile::DeleteOwnerMedia(int32_t owner, int kind)
{
    const int32_t head = GetMediaLink(owner, kind);
    if (head < 0) return 0;
    SetMediaLink(owner, 0, kind);
    return head > 0 ? DeleteMediaChain(head) : 1;
}

int CFamilyFile::SaveMediaItems(int32_t owner, CMediaItem* list, int kind)
{
    const int type = OwnerType(kind);
    uint8_t rec[kMaxRecordSize];
    if (owner < 1 || !type || GetRecordState(type, owner, rec) != 1) return 0;
    if (list && list->m_nUnchanged) return kind;
    if (!list) return DeleteOwnerMedia(owner, kind);
    // The old chain's items keep their numbers where the list still holds
    // them; the head word is written last: keeps (3).
    int32_t head = GetMediaLink(owner, kind);
    if (head < 0) return 0;
    if (head > 0) head = FindMediaChainStart(head);
    const int ok = CRecordCodec(*this).WriteMediaChain(list, owner, kind, head);
    SetMediaLink(owner, head, kind);
    // The owner's word read back: a refused write left the old head there,
    // and the items are then not the owner's.
    return ok && GetMediaLink(owner, kind) == head ? 1 : 0;
}

int CFamilyFile::GetMultimediaText(int32_t item, std::wstring& out)
{
    out.clear();
    uint8_t rec[kMaxRecordSize];
    if (GetRecordState(kTypeMedia, item, rec) == 0) return 0;  // out of range or unreadable
    GetStringText(le::GetI32LE(rec + kMedPath), out);
    return 1;
}

int CFamilyFile::SetMultimediaText(int32_t item, const wchar_t* text)
{
    if (IsReadOnly()) return 1;  // keeps (1)
    uint8_t rec[kMaxRecordSize];
    if (GetRecordState(kTypeMedia, item, rec) != 1) return 0;
    int32_t pos = le::GetI32LE(rec + kMedPath);
    const int32_t old = pos;
    UpdateStringField(text ? text : L"", kPartKindOther, &pos);
    if (pos == old) return 1;
    le::PutI32LE(rec + kMedPath, pos);
    return WriteRecord(kTypeMedia, item, rec) == 1 ? 1 : 0;
}

int CFamilyFile::ReplaceMediaFolder(const wchar_t* oldFolder, const wchar_t* newFolder)
{
    if (IsReadOnly()) return 1;  // keeps (1)
    if (!oldFolder || !newFolder) return 0;
    int result = 1;
    const int32_t highest = GetHighestRecordNumber(CodeOf(kKindMedia));
    uint8_t rec[kMaxRecordSize];
    for (int64_t k = 1; k <= highest; ++k) {  // 64 bits: ends also at the largest number
        const int32_t n = (int32_t)k;
        const int state = GetRecordState(kTypeMedia, n, rec);
        if (state == 0) {
            result = 0;
            break;
        }
        std::wstring path;
        if (state != 1 || !GetStringText(le::GetI32LE(rec + kMedPath), path) || path.empty()) continue;
        CString folder, file;
        SplitPathString(path.c_str(), &folder, &file);
        if (_wcsicmp((const wchar_t*)folder, oldFolder) != 0) continue;  // keeps (2)
        const std::wstring moved = std::wstring(newFolder) + (const wchar_t*)file;
        le::PutI32LE(rec + kMedPath, AddString(moved.c_str(), kPartKindOther));
        WriteRecord(kTypeMedia, n, rec);
    }
    return result;
}
