// db/engine/FamilyFileRecords.cpp
// Loading, adding and updating records by record kind: the two dispatchers
// of the record layer and the per-kind steps that need no record object.
// Every add takes a new number (reusing a deleted one when asked), writes
// the record, then the header's counter region, and only then returns the
// number; the record objects' codecs fill the blank record in between.
// Calls: the block store (numbering, records, change log), EngineServices.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "lang/KyvRes.h"

#include <cstdint>

namespace {

// A fixed text of the record layer with the application title as caption.
void ShowMessage(const wchar_t* text, unsigned type)
{
    EngineMessageBox(text, EngineLoadString(IDS_APP_TITLE).c_str(), type);
}

int FixedTypeOfKind(int kind)
{
    switch (kind) {
    case kKindSource: return kTypeSource;
    case kKindRepository: return kTypeRepository;
    case kKindCitation: return kTypeCitation;
    case kKindEvent: return kTypeEvent;
    case kKindEventType: return kTypeEventType;
    case kKindFamilyLink: return kTypeFamilyLink;
    case kKindContact: return kTypeContact;
    case kKindMedia: return kTypeMedia;
    default: return 0;
    }
}

} // namespace

void CFamilyFile::EncodeDate(const CDateValue* value, uint8_t* out)
{
    EncodeDateValue(value, out, [this](const std::wstring& text) { return AddString(text.c_str(), 3); });
}

void CFamilyFile::DecodeDate(const uint8_t* in, CDateValue& value, int context)
{
    DecodeDateValue(in, value, context, [this](int32_t pos) {
        std::wstring text;
        GetStringText(pos, text);
        return text;
    });
}

int CFamilyFile::GetRecord(int32_t n, int kind, CDataBaseObject* object, int option, int nav)
{
    (void)option;
    if (ResolveId(n, kind, nav) < 1 || !object) return 0;
    // The record objects' codecs are not part of the engine yet: nothing is
    // loaded into an object.
    return 0;
}

int32_t CFamilyFile::AddRecord(int kind, int reuse, CDataBaseObject* object)
{
    uint8_t rec[kMaxRecordSize] = {};
    int32_t n = 0;
    int type = 0;
    switch (kind) {
    case kKindIndividual:
        n = NewIndividualNumber(reuse, rec, nullptr);
        type = kTypeIndividual;
        break;
    case kKindMarriage:
        n = NewMarriageNumber(reuse, rec, 0, 0);
        type = kTypeMarriage;
        break;
    case kKindCitation:
        if (!object) {
            ShowMessage(L"Unable to add new citation", MB_ICONEXCLAMATION);
            return 0;
        }
        type = kTypeCitation;
        n = NewRecordNumber(type, reuse, rec);
        break;
    default:
        type = FixedTypeOfKind(kind);
        if (!type) {
            EngineMessageBox(L"Unknown Record Type", L"AddRecord", MB_ICONEXCLAMATION);
            return 0;
        }
        n = NewRecordNumber(type, reuse, rec);
        break;
    }
    if (n < 1) return 0;
    if (WriteRecord(type, n, rec) != 1) return 0;
    WriteHeaderCounters();
    if (kind == kKindIndividual) {
        SetRinOrderStale(1);
        LogChange(kKindIndividual, 'A', n, 0, nullptr);
    } else if (kind == kKindMarriage) {
        LogChange(kKindMarriage, 'A', n, 0, nullptr);
    }
    return n;
}

int CFamilyFile::UpdateRecord(int32_t n, int kind, CDataBaseObject* object, int option)
{
    (void)option;
    switch (kind) {
    case 149:
        return SetMarriageNoteChain(n, (int32_t)(intptr_t)object);
    case 150:
        return SetIndividualNoteChain(n, (int32_t)(intptr_t)object);
    default:
        if (kind == kKindIndividual || kind == kKindMarriage || kind == kKindSubmitter || FixedTypeOfKind(kind))
            return 0;  // the record objects' codecs are not part of the engine yet
        EngineMessageBox(L"Bad Type", L"UpdateRecord", MB_ICONEXCLAMATION);
        return 0;
    }
}
