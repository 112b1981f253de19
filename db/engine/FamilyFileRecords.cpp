// db/engine/FamilyFileRecords.cpp
// Loading, adding and updating records by record kind: the three
// dispatchers of the record layer. Each finds the record (or a new number),
// hands the record image and the caller's object to the codec of the kind
// (RecordCodec.h), writes the record, then the header's counter region, and
// reports. Every add takes a new number (reusing a deleted one when asked).
// Invariants:
//  (1) an object whose class is not the one its kind needs is refused (0);
//  (2) an update writes only a record that is live: a deleted or free
//      record is never brought back by writing over its free-list link;
//  (3) a failure is reported as a failure (0), after the message the kind
//      shows; nothing written before the failing step is rolled back.
// Calls: the block store (numbering, records, change log), the codecs,
// EngineServices.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/RecordCodec.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"

#include <cstdint>
#include <cstring>

namespace {

// A string of the record layer with the application title as caption.
void ShowMessage(unsigned id, unsigned type) { EngineMessage(id, 0, type); }

void ShowMessageId(unsigned id) { ShowMessage(id, 0); }

int FixedTypeOfKind(int kind)
{
    const RecordTypeInfo* info = FindRecordTypeOfKind(kind);
    return info ? info->type : 0;
}

template <class T> T* As(const RecordRef& ref) { return ref.object ? dynamic_cast<T*>(ref.object) : nullptr; }

// The title of a source and the name of a repository for the change log.
std::wstring Title(const RecordRef& ref)
{
    if (ref.source) return (const wchar_t*)ref.source->m_title;
    if (ref.repository) return (const wchar_t*)ref.repository->m_name;
    return std::wstring();
}

// What a new record is filled against: an object with nothing stored (no
// texts to replace, no links), made once rather than at every add.
const CIndividual& BlankIndividual()
{
    static const CIndividual blank;
    return blank;
}

const CMarriage& BlankMarriage()
{
    static const CMarriage blank;
    return blank;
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

int CFamilyFile::LoadIndividual(int32_t n, CIndividual& individual, int level)
{
    return CRecordCodec(*this).LoadIndividual(n, individual, level);
}

// ---- Loading -------------------------------------------------------------------------------

int CFamilyFile::GetRecord(int32_t n, int kind, RecordRef object, int option, int nav)
{
    if (object.Empty()) return 0;
    if (kind >= CodeOf(kRinByName) && kind <= CodeOf(kRinAlphaName)) return GetIndexEntry(n, nullptr, kind, object.object, nav);
    const int32_t m = ResolveId(n, kind, nav);
    if (m < 1) return 0;
    CRecordCodec codec(*this);
    uint8_t rec[kMaxRecordSize];
    switch (kind) {
    case CodeOf(kKindIndividual): {
        CIndividual* ind = As<CIndividual>(object);
        return ind ? codec.LoadIndividual(m, *ind, 10) : 0;
    }
    case CodeOf(kKindMarriage): {
        CMarriage* mar = As<CMarriage>(object);
        if (!mar) return 0;
        if (GetRecordState(kTypeMarriage, m, rec) != 1) {
            ShowMessage(IDS_ENG_LOAD_MARRIAGE, MB_ICONEXCLAMATION);
            return 0;  // reported as a failure: the object was not loaded
        }
        codec.LoadMarriage(m, rec, *mar, option);
        return 1;
    }
    case CodeOf(kKindSubmitter):
        if (!object.submitter) return 0;
        codec.LoadSubmitterData(*object.submitter);
        return 1;
    case CodeOf(kKindSource):
        if (!object.source || GetRecordState(kTypeSource, m, rec) != 1) return 0;
        codec.LoadSource(m, rec, *object.source);
        return 1;
    case CodeOf(kKindRepository):
        return object.repository ? codec.LoadRepository(m, *object.repository) : 0;
    case CodeOf(kKindCitation):
        return object.citation ? codec.LoadCitation(m, *object.citation) : 0;
    case 137:
        if (!object.list) return 0;
        *object.list = LoadAllSources();
        return 1;
    case 138:
        if (!object.list) return 0;
        *object.list = LoadRepositoryList();
        return 1;
    case 140:
        if (!object.list) return 0;
        *object.list = LoadEventTypeList();
        return 1;
    case CodeOf(kKindEvent): {
        CUserEvent* ev = As<CUserEvent>(object);
        if (!ev || GetRecordState(kTypeEvent, m, rec) != 1) return 0;
        codec.LoadEvent(m, rec, *ev, 1);
        return 1;
    }
    case CodeOf(kKindEventType): {
        CEventType* type = As<CEventType>(object);
        return type ? codec.LoadEventType(m, *type) : 0;
    }
    case CodeOf(kKindFamilyLink): {
        CFamilyLink* link = As<CFamilyLink>(object);
        if (!link) return 0;
        if (GetRecordState(kTypeFamilyLink, m, rec) != 1) {
            EngineMessage(IDS_ENG_LOAD_LINK, IDS_ENG_CAPTION_YO, 0);
            return 0;
        }
        codec.LoadFamilyLink(rec, m, *link);
        return 1;
    }
    case CodeOf(kKindMedia):
        if (!object.media || GetRecordState(kTypeMedia, m, rec) != 1) return 0;
        codec.LoadMediaItem(rec, *object.media);
        object.media->m_nRecord = m;
        return 1;
    default:
        return 0;
    }
}

// ---- Adding --------------------------------------------------------------------------------

int32_t CFamilyFile::AddRecord(int kind, int reuse, RecordRef object)
{
    uint8_t rec[kMaxRecordSize] = {};
    CRecordCodec codec(*this);
    int32_t n = 0;
    int type = 0;
    // The object of the kind, or a refusal of a wrong one: keeps (1).
    CIndividual* ind = nullptr;
    CMarriage* mar = nullptr;
    switch (kind) {
    case CodeOf(kKindIndividual):
    case CodeOf(kKindContact):
        ind = As<CIndividual>(object);
        if (!object.Empty() && !ind) return 0;
        break;
    case CodeOf(kKindMarriage):
        mar = As<CMarriage>(object);
        if (!object.Empty() && !mar) return 0;
        break;
    case CodeOf(kKindSource): if (!object.Empty() && !object.source) return 0; break;
    case CodeOf(kKindRepository): if (!object.Empty() && !object.repository) return 0; break;
    case CodeOf(kKindEvent): if (!object.Empty() && !As<CUserEvent>(object)) return 0; break;
    case CodeOf(kKindEventType): if (!object.Empty() && !As<CEventType>(object)) return 0; break;
    case CodeOf(kKindFamilyLink): if (!object.Empty() && !As<CFamilyLink>(object)) return 0; break;
    case CodeOf(kKindMedia): if (!object.Empty() && !object.media) return 0; break;
    default: break;
    }
    switch (kind) {
    case CodeOf(kKindIndividual):
        type = kTypeIndividual;
        n = NewIndividualNumber(reuse, rec, nullptr);
        if (n >= 1 && ind) codec.FillIndividualRecord(n, *ind, BlankIndividual(), rec, 0);
        break;
    case CodeOf(kKindMarriage):
        type = kTypeMarriage;
        n = NewMarriageNumber(reuse, rec, 0, 0);
        if (n >= 1 && mar) {
            // A new marriage has no children yet, whatever a copied object
            // says, and its spouses are live individuals or none.
            uint8_t probe[kMaxRecordSize];
            for (int32_t* spouse : {&mar->m_nHusband, &mar->m_nWife})
                if (*spouse != 0 && GetRecordState(kTypeIndividual, *spouse, probe) != 1) *spouse = 0;
            const int32_t firstChild = mar->m_nFirstChildLink;
            mar->m_nFirstChildLink = 0;
            codec.FillMarriageRecord(*mar, BlankMarriage(), rec);
            mar->m_nFirstChildLink = firstChild;
        }
        break;
    case CodeOf(kKindCitation): {
        CitationRecord* cit = object.citation;
        if (!cit || GetRecordState(kTypeSource, cit->m_nSource, rec) != 1 ||
            !RecordExistsByLetter(cit->m_cOwner == 'P' ? cit->m_nOwner2 : cit->m_nOwner, cit->m_cOwner)) {
            ShowMessage(IDS_ENG_ADD_CITATION, MB_ICONEXCLAMATION);
            return 0;
        }
        type = kTypeCitation;
        n = NewRecordNumber(type, reuse, rec);
        if (n >= 1) codec.FillCitationRecord(n, *cit, rec);
        break;
    }
    default:
        type = FixedTypeOfKind(kind);
        if (!type || kind == CodeOf(kKindNote)) {
            EngineMessage(IDS_ENG_UNKNOWN_RECORD_TYPE, IDS_ENG_CAPTION_ADD_RECORD, MB_ICONEXCLAMATION);
            return 0;
        }
        n = NewRecordNumber(type, reuse, rec);
        if (n < 1) break;
        if (object.source) codec.FillSourceRecord(n, *object.source, rec);
        if (object.repository) codec.FillRepositoryRecord(n, *object.repository, rec);
        if (kind == CodeOf(kKindEvent) && object.object) codec.FillEventRecord(*As<CUserEvent>(object), rec);
        if (kind == CodeOf(kKindEventType) && object.object) codec.FillEventTypeRecord(n, *As<CEventType>(object), rec);
        if (kind == CodeOf(kKindFamilyLink) && object.object) codec.FillFamilyLinkRecord(*As<CFamilyLink>(object), rec);
        if (kind == CodeOf(kKindContact) && ind) codec.FillContactRecord(*ind, rec);
        if (object.media) codec.FillMediaItemRecord(*object.media, rec);
        break;
    }
    if (n < 1) return 0;
    if (WriteRecord(type, n, rec) != 1) return 0;
    WriteHeaderCounters();
    switch (kind) {
    case CodeOf(kKindIndividual):
        if (ind) std::memcpy(ind->m_uniqueId, rec + codec::kIndId, kUniqueIdSize);
        SetRinOrderStale(1);
        LogChange(CodeOf(kKindIndividual), 'A', n, 0, nullptr);
        break;
    case CodeOf(kKindMarriage):
        LogChange(CodeOf(kKindMarriage), 'A', n, 0, nullptr);
        if (mar) {
            std::memcpy(mar->m_uniqueId, rec + codec::kMarId, kUniqueIdSize);
            // The spouses the record names have it in their marriage chains.
            if (mar->m_nHusband > 0) AppendHusbandMarriage(mar->m_nHusband, n, 0);
            if (mar->m_nWife > 0) AppendWifeMarriage(mar->m_nWife, n, 0);
        }
        break;
    case CodeOf(kKindSource):
    case CodeOf(kKindRepository):
        LogChange(kind, 'A', n, 0, Title(object).c_str());
        break;
    case CodeOf(kKindCitation): {
        const CitationRecord* cit = object.citation;
        AppendCitationToChain(n, cit->m_cOwner == 'P' ? cit->m_nOwner2 : cit->m_nOwner, cit->m_cOwner, rec);
        break;
    }
    default:
        break;
    }
    // A record whose texts or chains could not all be written is still a
    // record: its number is returned (the codec showed what failed).
    return n;
}

// ---- Updating ------------------------------------------------------------------------------

int CFamilyFile::UpdateRecord(int32_t n, int kind, RecordRef object, int option)
{
    CRecordCodec codec(*this);
    uint8_t rec[kMaxRecordSize];
    const int type = FixedTypeOfKind(kind);
    // The record must be live before anything is filled: keeps (2).
    auto live = [&]() { return type && GetRecordState(type, n, rec) == 1; };
    switch (kind) {
    case CodeOf(kKindMarriageNoteChain):
        return SetMarriageNoteChain(n, (int32_t)(intptr_t)object.object);
    case CodeOf(kKindIndividualNoteChain):
        return SetIndividualNoteChain(n, (int32_t)(intptr_t)object.object);
    case CodeOf(kKindIndividual): {
        CIndividual* ind = As<CIndividual>(object);
        if (!ind || !live()) return 0;
        CIndividual stored;
        codec.LoadIndividualPartial(n, rec, stored, 9);
        const int ok = codec.FillIndividualRecord(n, *ind, stored, rec, option);
        if (WriteRecord(kTypeIndividual, n, rec) != 1) {
            ShowMessageId(IDS_WRITE_INDIVIDUAL_FAILED);
            return 0;
        }
        std::memcpy(ind->m_uniqueId, rec + codec::kIndId, kUniqueIdSize);
        WriteHeaderCounters();
        LogChange(CodeOf(kKindIndividual), 'M', n, 0, nullptr);
        return ok;
    }
    case CodeOf(kKindMarriage): {
        CMarriage* mar = As<CMarriage>(object);
        if (!mar || !live()) return 0;
        CMarriage stored;
        codec.LoadMarriage(n, rec, stored, 0);
        codec.FillMarriageRecord(*mar, stored, rec);
        if (WriteRecord(kTypeMarriage, n, rec) != 1) {
            ShowMessageId(IDS_WRITE_MARRIAGE_FAILED);
            return 0;
        }
        std::memcpy(mar->m_uniqueId, rec + codec::kMarId, kUniqueIdSize);
        LogChange(CodeOf(kKindMarriage), 'M', n, 0, nullptr);
        return 1;
    }
    case CodeOf(kKindSubmitter):
        if (!object.submitter) return 0;
        return codec.SaveSubmitterData(*object.submitter);
    case CodeOf(kKindSource): {
        if (!object.source || !live()) return 0;
        const int ok = codec.FillSourceRecord(n, *object.source, rec);
        if (WriteRecord(kTypeSource, n, rec) != 1) {
            EngineMessage(IDS_ENG_FAILED, IDS_ENG_CAPTION_UPDATE_SOURCE, MB_ICONEXCLAMATION);
            return 0;
        }
        LogChange(CodeOf(kKindSource), 'M', n, 0, Title(object).c_str());
        return ok;
    }
    case CodeOf(kKindRepository):
        if (!object.repository || !live()) return 0;
        codec.FillRepositoryRecord(n, *object.repository, rec);
        if (WriteRecord(kTypeRepository, n, rec) != 1) {
            ShowMessage(IDS_ENG_UPDATE_REPOSITORY, MB_ICONEXCLAMATION);
            return 0;
        }
        LogChange(CodeOf(kKindRepository), 'M', n, 0, Title(object).c_str());
        return 1;
    case CodeOf(kKindCitation): {
        CitationRecord* cit = object.citation;
        uint8_t src[kMaxRecordSize];
        if (!cit || !live()) {
            ShowMessage(IDS_ENG_UPDATE_CITATION, MB_ICONEXCLAMATION);
            return 0;
        }
        // The citation stays in the chain it is linked in: its owner is the
        // one the record names (the links move citations, never a fill).
        const int32_t owner = le::GetI32LE(rec + words::kCitOwner);
        const char letter = (char)rec[words::kCitLetter];
        if (GetRecordState(kTypeSource, cit->m_nSource, src) != 1 || !RecordExistsByLetter(owner, letter)) {
            ShowMessage(IDS_ENG_UPDATE_CITATION, MB_ICONEXCLAMATION);
            return 0;
        }
        cit->m_cOwner = letter;
        if (letter == 'P')
            cit->m_nOwner2 = owner;
        else
            cit->m_nOwner = owner;
        const int ok = codec.FillCitationRecord(n, *cit, rec);
        if (WriteRecord(kTypeCitation, n, rec) != 1) {
            ShowMessage(IDS_ENG_UPDATE_CITATION, MB_ICONEXCLAMATION);
            return 0;
        }
        return ok;
    }
    case CodeOf(kKindEvent): {
        CUserEvent* ev = As<CUserEvent>(object);
        if (!ev || !live()) return 0;
        codec.FillEventRecord(*ev, rec);
        if (WriteRecord(kTypeEvent, n, rec) != 1) {
            ShowMessageId(IDS_WRITE_EVENT_FAILED);
            return 0;
        }
        return 1;
    }
    case CodeOf(kKindEventType): {
        CEventType* et = As<CEventType>(object);
        if (!et || !live()) return 0;
        codec.FillEventTypeRecord(n, *et, rec);
        if (WriteRecord(kTypeEventType, n, rec) != 1) {
            ShowMessage(IDS_ENG_UPDATE_EVENT_TYPE, MB_ICONEXCLAMATION);
            return 0;
        }
        return 1;
    }
    case CodeOf(kKindFamilyLink): {
        CFamilyLink* link = As<CFamilyLink>(object);
        if (!link || !live()) return 0;
        m_tails.ForgetRing();  // its letter may change: keeps (1) of ChainTails.h
        codec.FillFamilyLinkRecord(*link, rec);
        if (WriteRecord(kTypeFamilyLink, n, rec) != 1) {
            ShowMessageId(IDS_WRITE_LINK_FAILED);
            return 0;
        }
        return 1;
    }
    case CodeOf(kKindContact): {
        CIndividual* ind = As<CIndividual>(object);
        if (!ind || !live()) return 0;
        codec.FillContactRecord(*ind, rec);
        return WriteRecord(kTypeContact, n, rec) == 1 ? 1 : 0;
    }
    case CodeOf(kKindMedia):
        if (!object.media || !live()) return 0;
        codec.FillMediaItemRecord(*object.media, rec);
        return WriteRecord(kTypeMedia, n, rec) == 1 ? 1 : 0;
    default:
        EngineMessage(IDS_ENG_BAD_TYPE, IDS_ENG_CAPTION_UPDATE_RECORD, MB_ICONEXCLAMATION);
        return 0;
    }
}
