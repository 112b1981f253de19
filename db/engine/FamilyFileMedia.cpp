// db/engine/FamilyFileMedia.cpp
// The file paths of multimedia items: one item's path read or changed, and
// every item whose path lies in a folder moved to another folder (when the
// user moves a picture folder). The path is a pool string (part kind 5)
// named by the item's word 12; an item whose owner-kind byte 29 is 0 is free.
// Invariants:
//  (1) a file opened read-only is never written: the changes report success
//      without doing anything, as every write of the engine does there;
//  (2) only items that are live and whose folder part equals the old folder
//      (case ignored) change; a path in a subfolder keeps its text.
// Calls: the block store's records and pool strings, ui/Paths.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"

#include "ui/Paths.h"

#include <cwchar>
#include <windows.h>

namespace {

constexpr int kMedPath = 12;  // pool position of the file path (kind 5)
constexpr int kPartKindOther = 5;

} // namespace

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
    HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    int result = 1;
    const int32_t highest = GetHighestRecordNumber(kKindMedia);
    uint8_t rec[kMaxRecordSize];
    for (int32_t n = 1; n <= highest; ++n) {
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
    SetCursor(cursor);
    return result;
}
