// db/engine/FamilyFileInfo.cpp
// Event types of the open family file as a whole (the built-in ones added
// to a file that has none, and the search of one by its title) and the
// probe of a family file's counts without opening it.
// Invariants:
//  (1) default event types are added only to a file opened for writing,
//      and the adding stops at the first failure with its message;
//  (2) the probe only reads, sharing the file with any writer, and never
//      throws: a file error goes into the caller's exception object.
// Calls: the record layer's AddRecord, UpdateRecord and GetRecord; the
// record model's start-up table of built-in event types; EngineServices.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "db/model/BuiltInTables.h"
#include "db/model/ModelUtilities.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"

#include "afx/afx.h"

#include <cstring>

namespace {

constexpr int kEventTypeTitle = 0;   // event type: pool position of the title
constexpr int kHighestEventType = 250;

void ShowMessage(unsigned textId)
{
    EngineMessage(textId, 0, MB_ICONEXCLAMATION);
}

} // namespace

int CFamilyFile::AddDefaultEventTypes()
{
    if (IsReadOnly()) return 0;  // keeps (1)
    m_addingDefaultEventTypes = 1;
    int added = 0;
    for (int i = 0; i < GetDefaultEventTypeCount(); ++i) {
        const CEventType* builtIn = GetDefaultEventType(i);
        if (!builtIn) continue;
        const int32_t n = AddRecord(CodeOf(kKindEventType), 1, nullptr);
        if (n < 1) {
            ShowMessage(IDS_ENG_EVENT_TYPE_ADD);
            break;
        }
        CEventType type(*builtIn);
        type.SetRecordNumber(n);
        if (UpdateRecord(n, CodeOf(kKindEventType), &type, 0) != 1) {
            ShowMessage(IDS_ENG_EVENT_TYPE_UPDATE);
            break;
        }
        ++added;
    }
    m_addingDefaultEventTypes = 0;
    return added;
}

int32_t CFamilyFile::FindEventTypeByTitle(const wchar_t* title, CDataBaseObject* eventType)
{
    if (!title) return 0;
    uint8_t rec[kMaxRecordSize];
    const int32_t highest = HeaderWord(kHighestEventType);
    for (int64_t k = 1; k <= highest; ++k) {  // 64 bits: ends also at the largest number
        const int32_t n = (int32_t)k;
        if (GetRecordState(kTypeEventType, n, rec) != 1) continue;
        std::wstring text;
        if (!GetStringText(le::GetI32LE(rec + kEventTypeTitle), text) || text != title) continue;
        if (eventType) GetRecord(n, CodeOf(kKindEventType), eventType, 0, CodeOf(kNavExact));
        return n;
    }
    return 0;
}

int GetFamilyFileInfo(const wchar_t* path, int32_t* highestIndividual, int32_t* highestMarriage,
                      std::wstring* modified, int64_t* size, CFileException* error)
{
    if (!path || !path[0]) return 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, error)) return 0;
    uint8_t head[hdr::kSize];
    int kind = 0;
    try {
        if (file.Read(head, hdr::kSize) != (UINT)hdr::kSize) return 0;
        int32_t individuals = 0, marriages = 0;
        if (std::memcmp(head + hdr::kMagic, "KYV", 4) == 0 && std::memcmp(head + hdr::kCreatedVersion, "500", 4) == 0 &&
            le::GetU16LE(head + hdr::kFormat) == 4) {
            individuals = le::GetI32LE(head + 22);
            marriages = le::GetI32LE(head + 130);
            kind = 104;
        } else if (std::memcmp(head, "KYV", 4) == 0) {
            // The header of a version-4 family file.
            individuals = le::GetI32LE(head + 14);
            marriages = le::GetI32LE(head + 30);
            kind = 103;
        } else {
            return 0;
        }
        CFileStatus status;
        if (!file.GetStatus(status)) return 0;
        if (highestIndividual) *highestIndividual = individuals;
        if (highestMarriage) *highestMarriage = marriages;
        if (modified) {
            CString text = FormatTimeAsDate((time_t)status.m_mtime.GetTime());
            text += status.m_mtime.Format(L" %H:%M:%S");
            *modified = (const wchar_t*)text;
        }
        if (size) *size = (int64_t)status.m_size;
    } catch (CFileException* e) {
        // Keeps (2): the cause goes to the caller.
        if (error) {
            error->m_cause = e->m_cause;
            error->m_lOsError = e->m_lOsError;
            error->m_strFileName = e->m_strFileName;
        }
        e->Delete();
        return 0;
    }
    return kind;
}
