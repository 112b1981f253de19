// db/engine/RecordCodecEventsSources.cpp
// The codecs of the records that hang off individuals and marriages: user
// events and event types, sources, repositories and citations, multimedia
// items and their chains; and the submitter block of the header. (The
// individuals, marriages and family links: RecordCodecPeople.cpp.) Layouts and invariants: RecordCodec.h.
#include "db/engine/RecordCodec.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/EngineServices.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/TextKeys.h"
#include "db/model/SourceRecords.h"
#include "db/model/BuiltInTables.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"

#include <string>
#include <cstring>

using namespace codec;

namespace {

using words::W;
using words::SetW;
// The pointer is borrowed from the string, so it must not be kept after that string changes or
// goes away.
const wchar_t* Text(const CString& s) { return (const wchar_t*)s; }

// Submitter texts in the header: offset and width.
const struct {
    // The nine texts and the word after them adjoin without gaps, for example 734 + 84 = 818 and
    // 1318 + 84 = 1402. A wider field would therefore run into its neighbour.
    int offset;
    int width;
} kSubmitterFields[9] = {{734, 84}, {818, 84}, {902, 84}, {986, 84}, {1070, 84},
                         {1154, 84}, {1238, 52}, {1290, 28}, {1318, 84}};
constexpr int kSubmitterValue = 1402;

} // namespace

std::wstring CRecordCodec::FieldText(const uint8_t* field, int width) { return Utf8FieldToText(field, width); }

void CRecordCodec::PutFieldText(uint8_t* field, const wchar_t* text, int width)
{
    // A text that fills the field is stored without its terminating zero.
    const std::string utf8 = TextToUtf8(text ? text : L"", width + 1);
    // Clearing the whole field first leaves no tail of a longer old text behind a shorter new one.
    // The copy below takes its length from the converted text, so the limit given to TextToUtf8 is
    // what keeps it inside the field.
    std::memset(field, 0, (size_t)width);
    std::memcpy(field, utf8.data(), utf8.size());
}

std::wstring GetAbbreviationOrTitle(const CEventType& type)
{
    // Both branches are borrowed pointers, and the return type turns them into a copy that no
    // longer depends on the type object.
    return type.GetAbbreviation().IsEmpty() ? Text(type.GetTitle()) : Text(type.GetAbbreviation());
}

// ---- User events -------------------------------------------------------------------------

void CRecordCodec::LoadEvent(int32_t n, const uint8_t* rec, CUserEvent& ev, int context)
{
    ev.Clear();
    ev.SetRecordNumber(n);
    ev.SetNextEvent(W(rec, words::kEvNext));
    ev.SetPreviousEvent(W(rec, words::kEvPrev));
    ev.SetOwnerNumber(W(rec, words::kEvOwner));
    ev.SetOwnerLetter((char)rec[words::kEvLetter]);
    ev.SetEventTypeNumber(W(rec, kEvType));
    ev.SetDescription(PoolText(W(rec, kEvDescription)).c_str());
    ev.SetFlagLetter((char)rec[kEvConfidential]);
    // The area is decoded into a temporary event, because its text word can be a place or a temple
    // code and only the byte tested further down tells which.
    CKyvEvent part;
    DecodeEventArea(part, rec + kEvArea, context);
    ev.SetDate(part.GetDate());
    ev.SetPlace(part.GetPlace());
    ev.SetReferenceWord(part.GetReferenceWord());
    ev.SetSubType(1);
    if (rec[kEvUsesTemple] == 1) {
        // DecodeEventArea delivered the temple code as if it were a place. It is moved to the
        // temple reference, and the place is cleared so that the code does not show up as a place
        // name.
        ev.GetTempleRef().SetCode(Text(part.GetPlace().GetText()));
        ev.SetHasTemple(1);
        ev.GetPlace().Clear();
    } else {
        ev.GetTempleRef().Clear();
        ev.SetHasTemple(0);
    }
}

void CRecordCodec::FillEventRecord(const CUserEvent& ev, uint8_t* rec)
{
    rec[words::kEvLetter] = (uint8_t)(ev.GetOwnerLetter() == 'M' ? 'M' : 'I');  // never the deleted mark
    SetW(rec, kEvType, ev.GetEventTypeNumber());
    rec[kEvConfidential] = (uint8_t)ev.GetFlagLetter();
    // The description's present position comes from the record image, so rec must hold the stored
    // record, or zeros for a new one, when this is called. The same goes for the other words that
    // are read before they are replaced.
    int32_t pos = W(rec, kEvDescription);
    m_file.UpdateStringField(Text(ev.GetDescription()), 5, &pos);
    SetW(rec, kEvDescription, pos);

    // The stored side: the area as read, with its text as a place or a
    // temple code as byte 46 says.
    CKyvEvent stored;
    DecodeEventArea(stored, rec + kEvArea, 1);
    // Taken before byte 46 is overwritten below; from here on it is the only trace of how the
    // stored text word was meant.
    const bool wasTemple = rec[kEvUsesTemple] == 1;
    CKyvEvent now(ev);
    // The place is blanked on whichever side uses a temple, so that EncodeEventArea never compares
    // a temple code with a place name. Going from temple to place, it sees an empty stored place
    // and a new one; going from place to temple, a stored place and an empty new one.
    if (ev.GetHasTemple()) now.GetPlace().Clear();
    if (wasTemple) stored.GetPlace().Clear();
    EncodeEventArea(now, stored, rec + kEvArea);
    if (ev.GetHasTemple()) {
        // The temple code is written after EncodeEventArea because its word lies inside the area
        // handed to that call. If the word held a place before, position 0 and an empty old text
        // are passed, so the place string is not taken for an old temple code.
        pos = wasTemple ? W(rec, kEvArea + 12) : 0;
        std::wstring old = wasTemple ? PoolText(pos) : std::wstring();
        m_file.SetStringField(Text(ev.GetTemple()->GetCode()), old.c_str(), 1, &pos);
        SetW(rec, kEvArea + 12, pos);
        rec[kEvUsesTemple] = 1;
    } else {
        rec[kEvUsesTemple] = 0;
    }
}

// ---- Event types -------------------------------------------------------------------------

int CRecordCodec::LoadEventType(int32_t n, CEventType& type)
{
    uint8_t rec[kMaxRecordSize];
    // The record is read before the object is cleared, so a type that is not live leaves the
    // caller's object as it was.
    if (m_file.GetRecordState(kTypeEventType, n, rec) != 1) return 0;
    type.Clear();
    type.SetRecordNumber(n);
    type.SetTitle(PoolText(W(rec, kEtTitle)).c_str());
    type.SetAbbreviation(FieldText(rec + kEtAbbreviation, 20).c_str());
    type.SetShortForm(FieldText(rec + kEtShortForm, 9).c_str());
    type.SetGedcomTag(FieldText(rec + kEtTag, 7).c_str());
    for (int i = 0; i < kEventTypeSentences; ++i)
        type.SetSentence(i, PoolText(W(rec, kEtSentences + 4 * i)).c_str());
    // The flag bytes are not consecutive: the has-tag byte sits between the second and the third
    // flag, hence the table of offsets.
    const int flagOffsets[4] = {kEtFlag1, kEtFlag2, kEtFlag3, kEtFlag4};
    for (int i = 0; i < 4; ++i) type.SetFlag(i, rec[flagOffsets[i]]);
    type.SetOwnerLetter((char)rec[kEtOwner]);
    type.SetHasTag(rec[kEtHasTag]);
    type.SetExtraWord(rec[kEtExtra]);

    // A built-in type shows the texts of the language in use.
    if (type.GetGedcomTag().IsEmpty() || rec[kEtHasTag] == 0) return 1;
    for (int i = 0; i < GetDefaultEventTypeCount(); ++i) {
        const CEventType* b = GetDefaultEventType(i);
        // The tag alone does not identify a built-in type: the first three flags and the owner
        // letter must agree as well. The fourth flag is not compared, so a difference there does
        // not prevent the match.
        if (!b || b->GetGedcomTag() != type.GetGedcomTag() || b->GetFlag(0) != type.GetFlag(0) ||
            b->GetFlag(1) != type.GetFlag(1) || b->GetFlag(2) != type.GetFlag(2) ||
            b->GetOwnerLetter() != type.GetOwnerLetter())
            continue;
        type.SetTitle(Text(b->GetTitle()));
        type.SetAbbreviation(GetAbbreviationOrTitle(*b).c_str());
        type.SetShortForm(Text(b->GetShortForm()));
        // A sentence that the built-in type leaves empty keeps the text read from the record.
        for (int k = 0; k < kEventTypeSentences; ++k)
            if (!b->GetSentence(k).IsEmpty()) type.SetSentence(k, Text(b->GetSentence(k)));
        break;
    }
    return 1;
}

void CRecordCodec::FillEventTypeRecord(int32_t n, const CEventType& type, uint8_t* rec)
{
    int32_t pos = W(rec, kEtTitle);
    const int titleChanged = m_file.UpdateStringField(Text(type.GetTitle()), 4, &pos);
    SetW(rec, kEtTitle, pos);
    // A type without an abbreviation gets its title here, cut to the 20 bytes of the field, so the
    // next load finds that text as the abbreviation.
    PutFieldText(rec + kEtAbbreviation, GetAbbreviationOrTitle(type).c_str(), 20);
    PutFieldText(rec + kEtShortForm, Text(type.GetShortForm()), 9);
    PutFieldText(rec + kEtTag, Text(type.GetGedcomTag()), 7);
    rec[kEtFlag1] = type.GetFlag(0);
    rec[kEtFlag2] = type.GetFlag(1);
    rec[kEtFlag3] = type.GetFlag(2);
    rec[kEtFlag4] = type.GetFlag(3);
    rec[kEtOwner] = (uint8_t)(type.GetOwnerLetter() == 'M' ? 'M' : 'I');  // never the deleted mark
    rec[kEtHasTag] = type.GetHasTag() ? 1 : 0;
    rec[kEtExtra] = type.GetExtraWord() ? 1 : 0;
    for (int i = 0; i < kEventTypeSentences; ++i) {
        int32_t s = W(rec, kEtSentences + 4 * i);
        m_file.UpdateStringField(Text(type.GetSentence(i)), 4, &s);
        SetW(rec, kEtSentences + 4 * i, s);
    }
    // Sorting comes last because it is handed the image, which by now holds the new title
    // position. With an unchanged title the type keeps its place in the tree.
    if (titleChanged) m_file.InsertEventTypeSorted(rec, n);
}

// ---- Sources and repositories ----------------------------------------------------------

void CRecordCodec::LoadSource(int32_t n, const uint8_t* rec, SourceRecord& src)
{
    src.Clear();
    src.m_nRecord = n;
    src.m_author = FieldText(rec + kSrcAuthor, kSourceAuthorBytes).c_str();
    // The field is read over its full 124 bytes, not just the kSourceTitleBytes that
    // FillSourceRecord uses as its limit.
    src.m_title = FieldText(rec + kSrcTitle, 124).c_str();
    src.m_callNumber = FieldText(rec + kSrcCallNumber, kSourceCallNumberBytes).c_str();
    src.m_publication = FieldText(rec + kSrcPublication, kSourcePublicationBytes).c_str();
    if (W(rec, words::kSrcNotes) > 0)
        src.SetNotes(m_file.GetOwnerNoteText(W(rec, words::kSrcNotes), 1, 0).c_str());
    if (W(rec, words::kSrcSecondNotes) > 0)
        src.SetText(m_file.GetOwnerNoteText(W(rec, words::kSrcSecondNotes), 1, 0).c_str());
    src.m_nRepository = W(rec, words::kSrcRepository);
    // LoadMediaChain allocates the items and leaves them to its caller; they are passed straight
    // on to the source. A negative head passes this test but yields an empty chain there.
    if (W(rec, words::kSrcMedia) != 0) src.SetMediaItems(LoadMediaChain(W(rec, words::kSrcMedia)), 1);
    src.m_nKind = rec[kSrcKind];
    // The file stores the opposite of the object's flag: a zero byte means italic, and likewise in
    // parentheses below. A zeroed record thus reads as having both.
    src.m_bItalic = rec[kSrcNotItalic] == 0 ? 1 : 0;
    src.m_bParentheses = rec[kSrcNoParentheses] == 0 ? 1 : 0;
}

int CRecordCodec::FillSourceRecord(int32_t n, const SourceRecord& src, uint8_t* rec)
{
    int titleChanged = m_file.UpdateUtf8FieldIfChanged(rec + kSrcTitle, Text(src.m_title), kSourceTitleBytes);
    // The test is on the field after the update, so it covers a new record as well as a title the
    // user emptied. Source 17 would be stored as "#17", and the change is flagged so that it is
    // sorted under that text.
    if (rec[kSrcTitle] == 0) {
        // A source always has a title to be sorted by: its number.
        const std::wstring number = L"#" + std::to_wstring(n);
        PutFieldText(rec + kSrcTitle, number.c_str(), kSourceTitleBytes);
        titleChanged = 1;
    }
    PutFieldText(rec + kSrcAuthor, Text(src.m_author), kSourceAuthorBytes);
    PutFieldText(rec + kSrcPublication, Text(src.m_publication), kSourcePublicationBytes);
    PutFieldText(rec + kSrcCallNumber, Text(src.m_callNumber), kSourceCallNumberBytes);
    int32_t head = W(rec, words::kSrcNotes);
    m_file.SetNoteField(head, Text(src.m_notes), n, 'S');
    SetW(rec, words::kSrcNotes, head);
    int32_t repository = src.m_nRepository;
    uint8_t rep[kMaxRecordSize];
    // A reference to a repository that is not live is dropped instead of stored; a negative number
    // becomes 0 in the next statement.
    if (repository > 0 && m_file.GetRecordState(kTypeRepository, repository, rep) != 1) repository = 0;
    SetW(rec, words::kSrcRepository, repository < 0 ? 0 : repository);
    // The title has to be final in the image before this call. The fields filled afterwards go
    // into the same image, so it must not be reloaded or replaced after this point, or the result
    // of the sorting would be lost.
    if (titleChanged) m_file.InsertSourceSorted(rec, n);
    rec[kSrcKind] = (uint8_t)(src.m_nKind == 'D' ? 0 : src.m_nKind);  // never the deleted mark
    rec[kSrcNotItalic] = src.m_bItalic == 0 ? 1 : 0;
    rec[kSrcNoParentheses] = src.m_bParentheses == 0 ? 1 : 0;
    head = W(rec, words::kSrcSecondNotes);
    m_file.SetNoteField(head, Text(src.m_text), n, 'T');
    SetW(rec, words::kSrcSecondNotes, head);
    // The stored head goes in so that WriteMediaChain can find the present items, and the new head
    // comes back in the same variable. It is written to the image even when the call reports a
    // failure.
    int32_t media = W(rec, words::kSrcMedia);
    const int ok = WriteMediaChain(src.GetMediaItems(), n, CodeOf(kKindSource), media);
    SetW(rec, words::kSrcMedia, media);
    return ok;
}

int CRecordCodec::LoadRepository(int32_t n, RepositoryRecord& rep)
{
    // Unlike LoadEventType, this clears the object before the record is checked, so after a result
    // of 0 the caller holds an empty repository.
    rep.Clear();
    uint8_t rec[kMaxRecordSize];
    if (m_file.GetRecordState(kTypeRepository, n, rec) != 1) return 0;
    rep.m_nRecord = n;
    rep.m_name = FieldText(rec + kRepName, kRepositoryNameBytes + 1).c_str();
    for (int i = 0; i < kRepositoryAddressLines; ++i)
        rep.m_address[i] = FieldText(rec + kRepAddress + kRepositoryAddressBytes * i, kRepositoryAddressBytes).c_str();
    rep.m_phone = FieldText(rec + kRepPhone, kRepositoryPhoneBytes).c_str();
    return 1;
}

void CRecordCodec::FillRepositoryRecord(int32_t n, const RepositoryRecord& rep, uint8_t* rec)
{
    // The name is compared before it is replaced, as it is the only field whose change calls for a
    // new sorting; address and phone are simply overwritten.
    const int changed = m_file.UpdateUtf8FieldIfChanged(rec + kRepName, Text(rep.m_name), kRepositoryNameBytes);
    for (int i = 0; i < kRepositoryAddressLines; ++i)
        PutFieldText(rec + kRepAddress + kRepositoryAddressBytes * i, Text(rep.m_address[i]), kRepositoryAddressBytes);
    PutFieldText(rec + kRepPhone, Text(rep.m_phone), kRepositoryPhoneBytes);
    if (changed) m_file.InsertRepositorySorted(rec, n);
}

// ---- Citations -----------------------------------------------------------------------------

int CRecordCodec::LoadCitation(int32_t n, CitationRecord& cit)
{
    cit.Clear();
    uint8_t rec[kMaxRecordSize];
    const int state = m_file.GetRecordState(kTypeCitation, n, rec);
    // State 0 fails silently; any other state but 1 shows a message first. In both cases the
    // citation has already been cleared.
    if (state == 0) return 0;
    if (state != 1) {
        EngineMessage(IDS_ENG_INVALID_CITATION, 0, 0);
        return 0;
    }
    cit.m_text = FieldText(rec + kCitText, kCitationPageBytes).c_str();
    // The date's context is saved before the date is cleared and then given to DecodeDate, so the
    // decoding does not depend on what Clear leaves there.
    const int context = cit.m_date.Value().GetContext();
    cit.m_date.Clear();
    m_file.DecodeDate(rec + kCitDate, cit.m_date.Value(), context);
    if (W(rec, words::kCitSecondNotes) > 0)
        cit.SetComments(m_file.GetOwnerNoteText(W(rec, words::kCitSecondNotes), 1, 0).c_str());
    if (W(rec, words::kCitNotes) > 0)
        cit.SetActualText(m_file.GetOwnerNoteText(W(rec, words::kCitNotes), 1, 0).c_str());
    cit.m_nSource = W(rec, words::kCitSource);
    cit.m_nState = 3;
    if (W(rec, words::kCitMedia) != 0) cit.SetMediaItems(LoadMediaChain(W(rec, words::kCitMedia)), 1);
    cit.m_nPrevious = W(rec, words::kCitPrev);
    cit.m_nNext = W(rec, words::kCitNext);
    // Number and owner are each held twice in the object and start out equal. FillCitationRecord
    // picks one of the two owners by the owner letter.
    cit.m_nRecord = cit.m_nRecord2 = n;
    cit.m_nOwner = cit.m_nOwner2 = W(rec, words::kCitOwner);
    cit.m_cOwner = (char)rec[words::kCitLetter];
    return 1;
}

int CRecordCodec::FillCitationRecord(int32_t n, const CitationRecord& cit, uint8_t* rec)
{
    // The next and previous numbers of the object are not written back: changing them there has no
    // effect on the stored chain.
    SetW(rec, words::kCitSource, cit.m_nSource);
    PutFieldText(rec + kCitText, Text(cit.m_text), kCitationPageBytes);
    m_file.EncodeDate(&cit.m_date.Value(), rec + kCitDate);
    int32_t head = W(rec, words::kCitSecondNotes);
    m_file.SetNoteField(head, Text(cit.m_comments), n, 'C');
    SetW(rec, words::kCitSecondNotes, head);
    head = W(rec, words::kCitNotes);
    m_file.SetNoteField(head, Text(cit.m_actualText), n, 'A');
    SetW(rec, words::kCitNotes, head);
    // Owner letter 'P' takes the second owner number, every other letter the first. They differ
    // only if one was changed after loading.
    SetW(rec, words::kCitOwner, cit.m_cOwner == 'P' ? cit.m_nOwner2 : cit.m_nOwner);
    rec[words::kCitLetter] = (uint8_t)cit.m_cOwner;
    int32_t media = W(rec, words::kCitMedia);
    const int ok = WriteMediaChain(cit.GetMediaItems(), n, CodeOf(kKindCitation), media);
    SetW(rec, words::kCitMedia, media);
    return ok;
}

// ---- Multimedia items ----------------------------------------------------------------------

void CRecordCodec::LoadMediaItem(const uint8_t* rec, CMediaItem& item)
{
    item.Clear();
    item.m_nOwner = W(rec, words::kMedOwner);
    item.m_nOwnerKind = rec[kMedOwnerKind];
    item.m_nNext = W(rec, words::kMedNext);
    item.m_nPrevious = W(rec, words::kMedPrev);
    CString* texts[4] = {&item.m_path, &item.m_title, &item.m_note, &item.m_soundFile};
    for (int i = 0; i < 4; ++i) *texts[i] = PoolText(W(rec, kMedTexts + 4 * i)).c_str();
    item.m_cType = (char)rec[kMedType];
    // Only bits 0-6 come from the record; the higher bits stay as Clear left them.
    // FillMediaItemRecord in turn keeps the higher bits of the file.
    item.m_nFlags = (uint16_t)((item.m_nFlags & 0xFF80) | (rec[kMedFlags] & 0x7F));
    item.m_nWidth = le::GetU16LE(rec + kMedWidth);
    item.m_nHeight = le::GetU16LE(rec + kMedHeight);
    for (int i = 0; i < 4; ++i) item.m_crop[i] = le::GetU16LE(rec + kMedCrop + 2 * i);
    item.m_nSlideTime = le::GetU16LE(rec + kMedSlideTime);
}

void CRecordCodec::FillMediaItemRecord(const CMediaItem& item, uint8_t* rec)
{
    SetW(rec, words::kMedOwner, item.m_nOwner);
    rec[kMedOwnerKind] = item.m_nOwnerKind;
    SetW(rec, words::kMedNext, item.m_nNext);
    SetW(rec, words::kMedPrev, item.m_nPrevious);
    const CString* texts[4] = {&item.m_path, &item.m_title, &item.m_note, &item.m_soundFile};
    for (int i = 0; i < 4; ++i) {
        // The old position of each text is read from the image, so for a new item the caller must
        // pass a zeroed one, as WriteMediaChain does.
        int32_t pos = W(rec, kMedTexts + 4 * i);
        m_file.UpdateStringField(Text(*texts[i]), 5, &pos);
        SetW(rec, kMedTexts + 4 * i, pos);
    }
    rec[kMedType] = (uint8_t)item.m_cType;
    // With 0x0185 in the record and 0x03 in the item, the result is 0x0180 | 0x03 = 0x0183: the
    // file's upper bits survive and the lower seven are replaced.
    const uint16_t flags = (uint16_t)((le::GetU16LE(rec + kMedFlags) & 0xFF80) | (item.m_nFlags & 0x7F));
    le::PutU16LE(rec + kMedFlags, flags);
    le::PutU16LE(rec + kMedWidth, item.m_nWidth);
    le::PutU16LE(rec + kMedHeight, item.m_nHeight);
    for (int i = 0; i < 4; ++i) le::PutU16LE(rec + kMedCrop + 2 * i, item.m_crop[i]);
    le::PutU16LE(rec + kMedSlideTime, item.m_nSlideTime);
}

CMediaItem* CRecordCodec::LoadMediaChain(int32_t first)
{
    CMediaItem* head = nullptr;
    // Points to the link that receives the next item, first the head and then the last item's
    // m_pNext, so the first item needs no special case.
    CMediaItem** tail = &head;
    CChainGuard guard(1, m_file.GetHighestRecordNumber(CodeOf(kKindMedia)));
    uint8_t rec[kMaxRecordSize];
    for (int32_t k = first; k > 0 && guard.Visit(k);) {
        // A record that is not live ends the chain, and the items read so far are still returned.
        // The owner is not checked here, unlike in WriteMediaChain.
        if (m_file.GetRecordState(kTypeMedia, k, rec) != 1) break;
        CMediaItem* item = new CMediaItem;
        LoadMediaItem(rec, *item);
        item->m_nRecord = k;
        *tail = item;
        tail = &item->m_pNext;
        k = item->m_nNext;
    }
    return head;
}

int CRecordCodec::WriteMediaChain(CMediaItem* first, int32_t owner, int ownerKind, int32_t& head)
{
    // The mark on the first item speaks for the whole list, and head then stays as it is. An empty
    // list does not stop here: it goes on to delete the stored items and set head to 0.
    if (first && first->m_nUnchanged) return 1;
    // The items stored now, in chain order (the owner's only).
    std::vector<int32_t> stored;
    uint8_t rec[kMaxRecordSize];
    CChainGuard guard(1, m_file.GetHighestRecordNumber(CodeOf(kKindMedia)));
    for (int32_t k = head; k > 0 && guard.Visit(k);) {
        // The walk stops at the first item of another owner or kind, so a wrong link cannot lead
        // the deletion below into somebody else's chain.
        if (m_file.GetRecordState(kTypeMedia, k, rec) != 1 || W(rec, words::kMedOwner) != owner ||
            rec[kMedOwnerKind] != (uint8_t)ownerKind)
            break;
        stored.push_back(k);
        k = W(rec, words::kMedNext);
    }
    // Numbers of the list: an item already in the chain keeps its own.
    std::vector<CMediaItem*> items;
    // All numbers are settled before the first item is written, because each record names its
    // neighbours: with 5, 9 and 12 the middle item gets previous 5 and next 12.
    std::vector<int32_t> numbers;
    // Each stored number can be claimed once only. With 5 and 9 stored and a list whose items
    // carry 9, 0 and 9, the first keeps 9, the other two get new numbers, and 5 is deleted at the
    // end.
    std::vector<bool> kept(stored.size(), false);
    for (CMediaItem* item = first; item && items.size() < 0x7FFF; item = item->m_pNext) {
        int32_t number = 0;
        for (size_t i = 0; i < stored.size(); ++i)
            if (!kept[i] && stored[i] == item->m_nRecord) {
                kept[i] = true;
                number = item->m_nRecord;
                break;
            }
        if (number == 0) number = m_file.NewRecordNumber(kTypeMedia, 1, rec);
        // Up to here no item has been written or deleted, and head still names the old chain.
        if (number < 1) return 0;
        items.push_back(item);
        numbers.push_back(number);
    }
    int ok = 1;
    for (size_t i = 0; i < items.size(); ++i) {
        CMediaItem& item = *items[i];
        item.m_nRecord = numbers[i];
        item.m_nOwner = owner;
        item.m_nOwnerKind = (uint8_t)ownerKind;
        item.m_nPrevious = i > 0 ? numbers[i - 1] : 0;
        item.m_nNext = i + 1 < items.size() ? numbers[i + 1] : 0;
        // For a number without a live record the buffer still holds the data of an earlier read.
        // Zeroing it keeps foreign text positions and flag bits out of the new item.
        if (m_file.GetRecordState(kTypeMedia, numbers[i], rec) != 1) std::memset(rec, 0, sizeof rec);
        FillMediaItemRecord(item, rec);
        // A failed write is remembered but does not end the loop: the remaining items are still
        // written, the dropped ones deleted and head set, and the caller learns of it by the
        // result 0.
        if (m_file.WriteRecord(kTypeMedia, numbers[i], rec) != 1) ok = 0;
    }
    // The chain's other items go (keeps (5)).
    for (size_t i = 0; i < stored.size(); ++i)
        if (!kept[i]) m_file.DeleteMediaItem(stored[i]);
    // Written once after all numbers have been taken and all deletions made, not per item.
    m_file.WriteHeaderCounters();
    head = numbers.empty() ? 0 : numbers[0];
    return ok;
}

// ---- Submitter -----------------------------------------------------------------------------

void CRecordCodec::LoadSubmitterData(SubmitterData& data)
{
    const uint8_t* h = m_file.HeaderImage();
    for (int i = 0; i < 9; ++i) data.texts[i] = FieldText(h + kSubmitterFields[i].offset, kSubmitterFields[i].width);
    data.value = W(h, kSubmitterValue);
}

int CRecordCodec::SaveSubmitterData(const SubmitterData& data)
{
    uint8_t* h = m_file.HeaderImageForUpdate();
    // The whole block is cleared before the fields go in, so the texts and the word must be stored
    // after this line. The word is set last from data.value and is not part of the field table.
    std::memset(h + hdr::kSubmitter, 0, hdr::kSubmitterSize);
    for (int i = 0; i < 9; ++i)
        PutFieldText(h + kSubmitterFields[i].offset, data.texts[i].c_str(), kSubmitterFields[i].width);
    SetW(h, kSubmitterValue, data.value);
    // The change is marked before the header is written, so the mark is set even when WriteHeader
    // reports a failure.
    m_file.SetModified();
    return m_file.WriteHeader();
}
