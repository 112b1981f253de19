// db/engine/RecordCodecPeople.cpp
// The codecs of the records that make up people and families: the event and
// ordinance areas, individuals with their name chain and contact record,
// marriages and family links. Layouts and invariants: RecordCodec.h.
#include "db/engine/RecordCodec.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/EngineServices.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/TextKeys.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>

using namespace codec;

namespace {

using words::W;
using words::SetW;

// Date contexts of the decoded dates.
enum DateContext {
    // Christening has no context of its own: both individual loaders decode its date with
    // kCtxBirth.
    kCtxUser = 1, kCtxBirth = 2, kCtxMarriage = 3, kCtxDeath = 4, kCtxBurial = 5, kCtxBaptism = 6,
    kCtxEndowment = 7, kCtxSealingParents = 8, kCtxSealingSpouse = 9,
};
// Type codes given to decoded ordinances.
enum OrdinanceType { kOrdBaptism = 7, kOrdEndowment = 8, kOrdSealingParents = 9, kOrdSealingSpouse = 10 };

// The pointer belongs to s, so it must not be kept past the string's life or past a change to it.
const wchar_t* Chars(const CString& s) { return (const wchar_t*)s; }

// Counts are held in 16 bits: 40000 becomes 32767 here, where a plain cast would turn it negative.
int16_t Count16(size_t n) { return (int16_t)std::min<size_t>(n, 0x7FFF); }

// A name record image with the text at 15 (cut to 256 characters, then to
// 256 UTF-8 bytes at a whole character).
void NameImage(uint8_t* buf, const CString& text)
{
    // The whole buffer is zeroed first, so the header bytes in front of the text and the bytes
    // behind it are never leftovers of the name built before in the same buffer.
    std::memset(buf, 0, namerec::kBufferSize);
    std::wstring t = Chars(text);
    if (t.size() > (size_t)namerec::kMaxText) t.resize(namerec::kMaxText);
    // The first cut counts characters, this one bytes: 200 characters of two bytes each pass the
    // first but need 400 bytes, so 128 of them remain.
    const std::string utf8 = TextToUtf8(t.c_str(), namerec::kMaxText + 1);
    std::memcpy(buf + namerec::kText, utf8.data(), utf8.size());
}

// The stored-place text of an area: a temple code or a place, and which.
void StoredText(const COrdinance& ord, std::wstring& text, bool& temple)
{
    // The flag goes out with the text because equal texts of different kinds are still different
    // values to EncodeOrdinanceArea.
    temple = ord.GetHasTemple() != 0;
    text = temple ? Chars(ord.GetTemple()->GetCode()) : Chars(ord.GetPlace().GetText());
}

} // namespace

// ---- Event and ordinance areas ---------------------------------------------------------

std::wstring CRecordCodec::PoolText(int32_t pos)
{
    std::wstring text;
    // Position 0 stands for no text, so zero and negative positions give an empty string without a
    // read.
    if (pos > 0) m_file.GetStringText(pos, text);  // checked read: keeps (1)
    return text;
}

void CRecordCodec::DecodeEventDate(CKyvEvent& event, const uint8_t* area, int context)
{
    // The date is cleared first so that an object used again shows nothing of its former date.
    event.GetDate().Clear();
    m_file.DecodeDate(area, event.GetDate().Value(), context);
}

void CRecordCodec::DecodeEventArea(CKyvEvent& event, const uint8_t* area, int context)
{
    // An event area holds the date at its start, the pool position of the place at 12 and the
    // reference word at 20. An ordinance area differs: its reference word is at 16 and byte 20
    // tells temple from place.
    DecodeEventDate(event, area, context);
    event.GetPlace().SetText(PoolText(W(area, 12)).c_str());
    event.SetReferenceWord(W(area, 20));
}

void CRecordCodec::EncodeEventArea(const CKyvEvent& now, const CKyvEvent& stored, uint8_t* area)
{
    // The area must still hold the stored bytes on entry: the word at 12 is the position of the
    // old place text, which SetStringField gets together with both texts and may replace.
    m_file.EncodeDate(&now.GetDate().Value(), area);
    int32_t pos = W(area, 12);
    m_file.SetStringField(Chars(now.GetPlace().GetText()), Chars(stored.GetPlace().GetText()), 2, &pos);
    SetW(area, 12, pos);
    SetW(area, 20, stored.GetReferenceWord());  // citations belong to the links: keeps (2)
}

void CRecordCodec::DecodeOrdinanceDate(COrdinance& ord, const uint8_t* area, int context)
{
    DecodeEventDate(ord, area, context);
}

void CRecordCodec::DecodeOrdinance(COrdinance& ord, const uint8_t* area, int type, int context)
{
    DecodeEventDate(ord, area, context);
    const std::wstring text = PoolText(W(area, 12));
    // One pool text serves as temple code or place, and byte 20 decides which. The other field is
    // cleared in either case, so an object used again never carries both.
    if (area[20] != 0) {
        ord.GetTempleRef().SetCode(text.c_str());
        ord.SetHasTemple(1);
        ord.GetPlace().Clear();
    } else {
        ord.GetTempleRef().Clear();
        ord.GetPlace().SetText(text.c_str());
        ord.SetHasTemple(0);
    }
    ord.SetSubType(type);
    ord.SetReferenceWord(W(area, 16));
}

int CRecordCodec::EncodeOrdinanceArea(const COrdinance& now, const COrdinance& stored, uint8_t* area)
{
    // As with events, the area must come in with its stored bytes, because the old text position
    // is taken from the word at 12.
    m_file.EncodeDate(&now.GetDate().Value(), area);
    std::wstring text, old;
    bool temple = false, oldTemple = false;
    StoredText(now, text, temple);
    StoredText(stored, old, oldTemple);
    int32_t pos = W(area, 12);
    // The last number given to the pool calls is the kind of text, 1 for a temple code and 2 for a
    // place. Only within one kind may the old position be kept; a place changed to a temple code
    // of the same spelling is still added as a new text of kind 1.
    if (temple == oldTemple) {
        m_file.SetStringField(text.c_str(), old.c_str(), temple ? 1 : 2, &pos);
    } else {
        // The text changes kind: the old position names a text of the other
        // kind, so it is never kept, also when the new text is empty.
        pos = text.empty() ? 0 : m_file.AddString(text.c_str(), temple ? 1 : 2);
    }
    SetW(area, 12, pos);
    area[20] = temple ? 1 : 0;
    // The word comes from the stored object, not the edited one, so saving an ordinance cannot
    // redirect its citations.
    SetW(area, 16, stored.GetReferenceWord());
    return 1;
}

// ---- Individuals -------------------------------------------------------------------------

int CRecordCodec::LoadIndividual(int32_t n, CIndividual& ind, int level)
{
    uint8_t rec[kMaxRecordSize];
    // Any state but 1 returns 0 before ind is touched, so the object keeps its former content.
    if (m_file.GetRecordState(kTypeIndividual, n, rec) != 1) return 0;
    // Level 11 is not one step above 10 but a separate, lighter load: it brings no names, places
    // or contact texts.
    if (level == 11)
        LoadIndividualQuick(n, rec, ind);
    else
        LoadIndividualPartial(n, rec, ind, level);
    return 1;
}

// The has-citations flag: a citation on the person, an event, an ordinance,
// a user event or a parent link.
static int32_t HasCitations(const uint8_t* rec)
{
    using namespace words;
    // User events and parent links are covered by two counters in the record itself, so neither
    // chain has to be walked; the other seven places are tested by their citation words.
    if (rec[kIndEventCitationCount] || rec[kIndLinkCitationCount]) return 1;
    for (int off : {kIndCitations, kIndBirthCitations, kIndChristeningCitations, kIndDeathCitations,
                    kIndBurialCitations, kIndBaptismCitations, kIndEndowmentCitations})
        if (W(rec, off) != 0) return 1;
    return 0;
}

// Each level adds to the one below: 3 names and chains, 5 birth and christening places, 6 death
// and burial places, 7 full ordinances, 8 the relation code, 9 contact texts, 10 family counts.
// The parent link breaks the order: it is read at level 2 and from 4 up, but not at 3.
void CRecordCodec::LoadIndividualPartial(int32_t n, const uint8_t* rec, CIndividual& ind, int level)
{
    using namespace words;
    ind.Clear();
    ind.m_nUserEventChain = 0;
    ind.SetRecordNumber(n);
    ind.m_nFirstMarriage = W(rec, kIndFirstMarriage);
    ind.m_nFirstFamilyLink = W(rec, kIndFirstParentLink);
    ind.GetIndividualSex().SetLetter((char)rec[kIndSex]);
    ind.SetNoteLink(W(rec, kIndNotes));
    ind.SetReferenceWord(W(rec, kIndCitations));
    ind.SetTimeStamp((uint32_t)W(rec, kIndTime));
    ind.m_nArchiveExportTime = (uint32_t)W(rec, kIndArchiveTime);
    std::memcpy(ind.m_uniqueId, rec + kIndId, kUniqueIdSize);

    ind.m_nParentsMarriage = 0;
    if (level == 2 || level >= 4) {
        uint8_t link[kMaxRecordSize];
        const int32_t l = W(rec, kIndFirstParentLink);
        // The link counts only when its state is 1 and it names this individual as the child.
        // Otherwise the parents' marriage stays 0, though m_nFirstFamilyLink still shows the
        // number found in the record.
        if (l > 0 && m_file.GetRecordState(kTypeFamilyLink, l, link) == 1 && W(link, kLinkChild) == n) {
            ind.m_nParentsMarriage = W(link, kLinkMarriage);
            DecodeOrdinance(ind.GetSealingToParents(), link + codec::kLinkSealing, kOrdSealingParents,
                            kCtxSealingParents);
        }
    }
    if (level >= 3) {
        LoadNames(ind, W(rec, kIndFirstName));
        ind.m_nUserEventChain = W(rec, kIndEvents);
        ind.m_nFirstMedia = W(rec, kIndMedia);
        ind.m_nContactRecord = W(rec, kIndContact);
        ind.m_nHasCitations = HasCitations(rec);
    }
    struct EventSlot {
        CKyvEvent* event;
        int offset;
        int context;
        int fullFrom;
    } events[] = {
        {&ind.GetBirth(), kIndBirth, kCtxBirth, 5},
        {&ind.GetChristening(), kIndChristening, kCtxBirth, 5},
        {&ind.GetDeath(), kIndDeath, kCtxDeath, 6},
        {&ind.GetBurial(), kIndBurial, kCtxBurial, 6},
    };
    for (const EventSlot& e : events) {
        // Below its full level an event gets just its date and reference word, which spares the
        // pool read for the place. At level 5, for example, birth has its place but death has only
        // its date.
        if (level >= e.fullFrom) {
            DecodeEventArea(*e.event, rec + e.offset, e.context);
        } else {
            e.event->SetReferenceWord(W(rec + e.offset, 20));
            DecodeEventDate(*e.event, rec + e.offset, e.context);
        }
    }
    struct OrdinanceSlot {
        COrdinance* ord;
        int offset;
        int type;
        int context;
    } ordinances[] = {
        {&ind.GetBaptism(), kIndBaptism, kOrdBaptism, kCtxBaptism},
        {&ind.GetEndowment(), kIndEndowment, kOrdEndowment, kCtxEndowment},
    };
    for (const OrdinanceSlot& o : ordinances) {
        if (level >= 7) {
            DecodeOrdinance(*o.ord, rec + o.offset, o.type, o.context);
        } else {
            // Ordinances keep this word at 16, not at 20 as events do; at 20 they have the temple
            // flag.
            o.ord->SetReferenceWord(W(rec + o.offset, 16));
            DecodeOrdinanceDate(*o.ord, rec + o.offset, o.context);
        }
    }
    if (level >= 8) ind.SetRelationCode(PoolText(W(rec, kIndRelationCode)).c_str());
    ind.m_nContactLoaded = 0;
    if (level >= 9) {
        const int32_t c = W(rec, kIndContact);
        uint8_t contact[kMaxRecordSize];
        // A contact record of another individual is not taken over: keeps (1).
        if (c > 0 && m_file.GetRecordState(kTypeContact, c, contact) == 1 && W(contact, 0) == n) {
            for (int i = 0; i < kContactFieldCount; ++i)
                ind.SetContactField((ContactField)i, PoolText(W(contact, kContactTexts + 4 * i)).c_str());
        }
        // Set even when no contact record was found: it says that the addresses were looked up,
        // not that there are any. FillIndividualRecord relies on it to tell dropped addresses from
        // ones never loaded.
        ind.m_nContactLoaded = 1;
    }
    if (level >= 10) {
        ind.m_nMarriageCount = Count16(m_file.CollectMarriages(n).size());
        // A negative count must become 0 before the cast: -1 as size_t would be huge and come out
        // of Count16 as 32767.
        ind.m_nParentsCount = Count16((size_t)std::max(0, m_file.CountParentFamilies(n)));
    } else {
        // -1 means not counted, as opposed to 0 for an individual without families.
        ind.m_nMarriageCount = -1;
        ind.m_nParentsCount = -1;
    }
}

void CRecordCodec::LoadIndividualQuick(int32_t n, const uint8_t* rec, CIndividual& ind)
{
    using namespace words;
    // Apart from the relation code and the first parent link, this load takes everything from the
    // record image in hand, which keeps it cheap.
    ind.Clear();
    ind.SetRecordNumber(n);
    ind.GetIndividualSex().SetLetter((char)rec[kIndSex]);
    const struct {
        CKyvEvent* event;
        int offset;
        int context;
        // The offset of the reference word is listed per row because events have it at 20 and
        // ordinances at 16.
        int refWord;
    } dates[] = {
        {&ind.GetBirth(), kIndBirth, kCtxBirth, 20},         {&ind.GetChristening(), kIndChristening, kCtxBirth, 20},
        {&ind.GetDeath(), kIndDeath, kCtxDeath, 20},         {&ind.GetBurial(), kIndBurial, kCtxBurial, 20},
        {&ind.GetBaptism(), kIndBaptism, kCtxBaptism, 16},   {&ind.GetEndowment(), kIndEndowment, kCtxEndowment, 16},
    };
    for (const auto& d : dates) {
        d.event->SetReferenceWord(W(rec + d.offset, d.refWord));
        DecodeEventDate(*d.event, rec + d.offset, d.context);
    }
    ind.m_nFirstMarriage = W(rec, kIndFirstMarriage);
    ind.m_nFirstFamilyLink = W(rec, kIndFirstParentLink);
    ind.SetNoteLink(W(rec, kIndNotes));
    ind.SetReferenceWord(W(rec, kIndCitations));
    ind.SetTimeStamp((uint32_t)W(rec, kIndTime));
    ind.m_nArchiveExportTime = (uint32_t)W(rec, kIndArchiveTime);
    ind.m_nParentsMarriage = 0;
    uint8_t link[kMaxRecordSize];
    const int32_t l = W(rec, kIndFirstParentLink);
    if (l > 0 && m_file.GetRecordState(kTypeFamilyLink, l, link) == 1 && W(link, kLinkChild) == n) {
        ind.m_nParentsMarriage = W(link, kLinkMarriage);
        // Only the citation word of the sealing is taken here; its date and temple or place stay
        // cleared, unlike in the partial load.
        ind.GetSealingToParents().SetReferenceWord(W(link, kLinkCitations));
    }
    ind.m_nHasCitations = HasCitations(rec);
    ind.m_nUserEventChain = W(rec, kIndEvents);
    ind.m_nFirstMedia = W(rec, kIndMedia);
    ind.m_nContactRecord = W(rec, kIndContact);
    ind.SetRelationCode(PoolText(W(rec, kIndRelationCode)).c_str());
    ind.m_nMarriageCount = -1;
    ind.m_nParentsCount = -1;
    // With 0 here, a later save without addresses leaves the contact record alone instead of
    // deleting it.
    ind.m_nContactLoaded = 0;
}

int CRecordCodec::LoadNames(CIndividual& ind, int32_t first)
{
    // The walk adds names in chain order and stops at the first record that cannot be used; the
    // names read up to there stay, and the result is their number. An object without a record
    // number skips the owner test.
    const int32_t owner = ind.GetRecordNumber();
    CChainGuard guard(1, geo::kEndOfRange);
    uint8_t rec[namerec::kBufferSize];
    int added = 0;
    for (int32_t pos = first; pos >= 1 && guard.Visit(pos);) {
        // The text starts at byte 15, so 16 bytes are the header and at least one byte of text; a
        // shorter read cannot be a name record.
        if (m_file.ReadNameRecord(pos, rec) < 16 || !m_file.IsValidNameRecord(rec)) break;
        if (owner > 0 && W(rec, namerec::kOwner) != owner) break;  // another's chain: keeps (1)
        int type = 0;
        std::wstring text = CFamilyFileStore::ReadNameRecordText(rec, &type);
        ind.AddName(new CName(text.c_str(), type));
        ++added;
        pos = W(rec, namerec::kNext);
    }
    return added;
}

// Result: 0 the index is untouched, 1 it must be placed again by the
// primary name at *primaryPos, 2 the individual left the index (no primary
// name any more).
int CRecordCodec::WriteNames(const CIndividual& ind, int32_t n, uint8_t* rec, int32_t* primaryPos, bool* failed)
{
    // A name of the object still to be matched with a stored record. Once done is set, the name
    // has been dealt with and the final append loop passes it over.
    struct WorkName {
        int type;
        CString text;
        bool done;
    };
    *primaryPos = 0;
    // A primary name with empty text counts as none, so clearing the text takes the individual out
    // of the index just as removing the name does.
    const CName* primary = ind.FindName(kNamePrimary);
    CString primaryText = primary ? primary->GetText() : CString();
    const bool hasPrimary = !primaryText.IsEmpty();
    std::vector<WorkName> work;
    for (int i = 0; i < ind.GetNameCount(); ++i) {
        const CName* name = ind.GetNameAt(i);
        // The primary name is handled apart from the work list, so further primary names of the
        // object are not written. Names missing from the object lose their records, so ind must
        // have been loaded with its names, at levels 3 to 10.
        if (name && name->GetType() != kNamePrimary) work.push_back({name->GetType(), name->GetText(), false});
    }

    int result = 0;
    int32_t last = 0;  // the last record kept or appended
    uint8_t buf[namerec::kBufferSize], old[namerec::kBufferSize];
    // Appends a name after `last` and links it in.
    auto append = [&](const CString& text, int type) -> int32_t {
        // An empty name is skipped with 0 but is no failure; only a refused append sets *failed.
        if (text.IsEmpty()) return 0;
        NameImage(buf, text);
        const int32_t pos = m_file.AppendNameRecord(buf, type, n, last, 0);
        if (pos == 0) {
            *failed = true;
            return 0;
        }
        // The first record of the chain is named by the individual's record, which is changed in
        // memory only; later ones are linked by a write to the record before them.
        if (last > 0)
            m_file.WriteWordAt(last, pos, namerec::kNext);
        else
            SetW(rec, words::kIndFirstName, pos);
        // Moved on only after success, so after a failed append the next name is linked to the
        // last good record.
        last = pos;
        return pos;
    };

    bool foundPrimary = false;
    const int32_t head = W(rec, words::kIndFirstName);
    // Zeroed until a record is kept or appended: if none is, the individual ends up with no chain
    // instead of pointing at deleted records.
    SetW(rec, words::kIndFirstName, 0);
    CChainGuard guard(1, geo::kEndOfRange);
    bool cut = false;
    for (int32_t pos = head; pos > 0;) {
        if (!guard.Visit(pos) || m_file.ReadNameRecord(pos, old) < 16 || !m_file.IsValidNameRecord(old) ||
            W(old, namerec::kOwner) != n) {
            cut = true;  // the chain ends at a record that is not this individual's
            break;
        }
        // Taken before the record can be deleted or moved, since the walk goes on from here in
        // either case.
        const int32_t next = W(old, namerec::kNext);
        int type = 0;
        const std::wstring stored = CFamilyFileStore::ReadNameRecordText(old, &type);
        WorkName* match = nullptr;
        if (type == kNamePrimary) {
            // The first stored primary record takes the object's primary text. Every further one
            // is deleted, and so are all of them when the object has no primary name.
            if (hasPrimary && !foundPrimary) {
                foundPrimary = true;
                const int32_t before = pos;
                // Two comparisons with two purposes: any exact difference rewrites the record, but
                // only a loose one asks for a new place in the index. A change that is loosely
                // equal leaves the index alone unless the record moves.
                if (CompareStringsExact(Chars(primaryText), stored.c_str()) != 0) {
                    NameImage(buf, primaryText);
                    if (!m_file.ReplaceNameRecordText(buf, old, &pos)) *failed = true;
                    if (CompareStringsLoose(Chars(primaryText), stored.c_str()) != 0) result = 1;
                }
                if (pos != before) result = 1;  // the index must name the moved record
                *primaryPos = pos;
            } else {
                m_file.UnlinkAndDeleteNameRecord(old, pos);  // keeps (4)
                if (!hasPrimary) result = 2;
                pos = next;
                continue;
            }
        } else {
            // Records and names are paired by type, in order. With A and B stored under one type
            // and only B left in the object, record A is rewritten as B and the old record B is
            // deleted.
            for (WorkName& w : work)
                if (!w.done && w.type == type) {
                    match = &w;
                    break;
                }
            // Either the object has no more names of this type or the text was emptied; both
            // remove the record.
            if (!match || match->text.IsEmpty()) {
                if (match) match->done = true;
                m_file.UnlinkAndDeleteNameRecord(old, pos);
                pos = next;
                continue;
            }
            match->done = true;
            if (CompareStringsExact(Chars(match->text), stored.c_str()) != 0) {
                NameImage(buf, match->text);
                if (!m_file.ReplaceNameRecordText(buf, old, &pos)) *failed = true;
            }
        }
        // A record kept: it follows the last one kept.
        if (last == 0)
            SetW(rec, words::kIndFirstName, pos);
        else if (W(old, namerec::kPrev) != last)
            m_file.WriteWordAt(pos, last, namerec::kPrev);
        // This is the position after a possible move by ReplaceNameRecordText, so the back link of
        // the next kept record is compared with the real place.
        last = pos;
        pos = next;
    }
    // The last kept record would otherwise still lead into the record where the walk stopped. When
    // nothing was kept, the zeroed first-name word already ends the chain.
    if (cut && last > 0) m_file.WriteWordAt(last, 0, namerec::kNext);
    if (!hasPrimary && head > 0 && !foundPrimary && result == 0) {
        // Nothing was named primary in the chain: the index may still name
        // a record, so the individual leaves it all the same.
        result = 2;
    }

    // Must run before the loop below so that the primary name comes first. In a chain that exists
    // but lacks one, it is appended after the other names instead.
    if (head == 0 && hasPrimary) {
        // A new chain starts with the primary name.
        *primaryPos = append(primaryText, kNamePrimary);
        // A failed append gives 0 and not 1, so the caller never places the individual by position
        // 0.
        result = *primaryPos ? 1 : 0;
    }
    for (WorkName& w : work)
        if (!w.done) append(w.text, w.type);
    if (hasPrimary && !foundPrimary && head != 0) {
        *primaryPos = append(primaryText, kNamePrimary);
        result = *primaryPos ? 1 : 0;
    }
    return result;
}

void CRecordCodec::FillContactRecord(const CIndividual& ind, uint8_t* rec)
{
    // Word 0 is the owner, tested before a contact record is loaded or reused.
    SetW(rec, 0, ind.GetRecordNumber());
    for (int i = 0; i < kContactFieldCount; ++i) {
        // Each position is read from rec, updated and put back, so rec must hold the contact
        // record as stored.
        int32_t pos = W(rec, kContactTexts + 4 * i);
        m_file.UpdateStringField(Chars(ind.GetContactField((ContactField)i)), 5, &pos);
        SetW(rec, kContactTexts + 4 * i, pos);
    }
}

// Fills rec but leaves writing it to the caller; names, pool texts, index and contact record are
// changed in the file right here. rec must come in as the stored image, and now receives the new
// time stamp and contact number. A failed name or contact gives 0, yet the remaining fields are
// still filled. The words for notes, citations and media are left as they are in rec.
int CRecordCodec::FillIndividualRecord(int32_t n, CIndividual& now, const CIndividual& stored, uint8_t* rec,
                                       int keepLinks)
{
    using namespace words;
    int ok = 1;
    // Set first because FillContactRecord takes the owner from the object; a copy of another
    // individual would otherwise write the wrong number.
    now.SetRecordNumber(n);

    int32_t primaryPos = 0;
    bool failed = false;
    const int names = WriteNames(now, n, rec, &primaryPos, &failed);
    if (failed) ok = 0;
    if (names == 1 && primaryPos > 0) {
        m_file.InsertIndexNode(n, primaryPos);
        m_file.SetAlphaStale();
    } else if (names == 2) {
        // Without a primary name the individual has no place in the index.
        m_file.RemoveIndexNode(n);
        uint8_t node[16] = {};
        // A node out of the index names itself in both words, at 0 and 4, the two self fields that
        // the record type table gives for index nodes; the rest is zero.
        SetW(node, 0, n);
        SetW(node, 4, n);
        m_file.WriteRecord(kTypeIndexNode, n, node);
        m_file.SetAlphaStale();
    }

    // Only M, F and U are sexes: any other letter (D marks a deleted record)
    // is stored as U.
    const char sex = now.GetSexLetter();
    // IsDeletedImage takes every letter but M, F and U for a deleted individual, so an 'X' stored
    // as it is would make the person disappear.
    rec[kIndSex] = (uint8_t)(sex == 'M' || sex == 'F' ? sex : 'U');

    EncodeEventArea(now.GetBirth(), stored.GetBirth(), rec + kIndBirth);
    EncodeEventArea(now.GetChristening(), stored.GetChristening(), rec + kIndChristening);
    EncodeEventArea(now.GetDeath(), stored.GetDeath(), rec + kIndDeath);
    EncodeEventArea(now.GetBurial(), stored.GetBurial(), rec + kIndBurial);
    EncodeOrdinanceArea(now.GetBaptism(), stored.GetBaptism(), rec + kIndBaptism);
    EncodeOrdinanceArea(now.GetEndowment(), stored.GetEndowment(), rec + kIndEndowment);

    // With keepLinks the caller vouches for the links in the object. Without it the marriage and
    // parent links come from the stored state and the event chain stays as it is in rec, so an
    // outdated object cannot cut them.
    if (keepLinks) {
        SetW(rec, kIndFirstMarriage, now.m_nFirstMarriage);
        SetW(rec, kIndFirstParentLink, now.GetParentLinkId());
        SetW(rec, kIndEvents, now.m_nUserEventChain);
    } else {
        SetW(rec, kIndFirstMarriage, stored.m_nFirstMarriage);
        SetW(rec, kIndFirstParentLink, stored.GetParentLinkId());
    }
    const uint32_t time = EngineSeconds();
    SetW(rec, kIndTime, (int32_t)time);   // the same four bytes, read back unsigned
    now.SetTimeStamp(time);
    SetW(rec, kIndArchiveTime, (int32_t)now.m_nArchiveExportTime);
    std::memcpy(rec + kIndId, now.m_uniqueId, kUniqueIdSize);
    int32_t relation = W(rec, kIndRelationCode);
    m_file.UpdateStringField(Chars(now.GetRelationCode()), 4, &relation);
    SetW(rec, kIndRelationCode, relation);

    // The contact record is the one the record names, and only when it is
    // this individual's: an object copied from another individual never
    // takes over (and overwrites) the other's addresses.
    int32_t contact = W(rec, kIndContact);
    uint8_t crec[kMaxRecordSize];
    // When the test passes, crec already holds the image that FillContactRecord needs below; when
    // it fails, 0 leads to a new record if there are addresses.
    if (contact > 0 && (m_file.GetRecordState(kTypeContact, contact, crec) != 1 || W(crec, 0) != n)) contact = 0;
    if (now.HasAddress()) {
        if (contact == 0) {
            contact = m_file.AddRecord(CodeOf(kKindContact), 1, nullptr);
            // The new record is read back because FillContactRecord works on the text positions in
            // crec, which until then hold nothing of this record.
            if (contact > 0 && !m_file.ReadRecord(kTypeContact, contact, crec)) contact = 0;
        }
        if (contact > 0) {
            FillContactRecord(now, crec);
            if (m_file.WriteRecord(kTypeContact, contact, crec) != 1) contact = 0;
        }
        if (contact == 0) {
            EngineMessage(IDS_ENG_CONTACT_WRITE, 0, MB_ICONEXCLAMATION);
            ok = 0;
        }
    } else if (contact > 0 && now.m_nContactLoaded) {
        // Addresses are dropped only from an object that had them loaded;
        // one loaded without them keeps the record as it is.
        m_file.DeleteContact(contact);
        contact = 0;
    }
    SetW(rec, kIndContact, contact);
    now.m_nContactRecord = contact;
    return ok;
}

// ---- Marriages and family links --------------------------------------------------------

void CRecordCodec::LoadMarriage(int32_t n, const uint8_t* rec, CMarriage& mar, int countChildren)
{
    using namespace words;
    mar.ResetFields();
    mar.SetRecordNumber(n);
    const uint8_t status = rec[kMarStatus];
    // The record stores 'N' and 'Y', the object uses 'M' and 'D'; anything else becomes 0.
    // FillMarriageRecord maps them back.
    mar.m_cStatus = status == 'N' ? 'M' : status == 'Y' ? 'D' : 0;
    mar.m_nHusband = W(rec, kMarHusband);
    mar.m_nWife = W(rec, kMarWife);
    // -1 marks children not counted; 0 is a counted marriage without children.
    mar.m_nChildCount = countChildren ? Count16(m_file.CollectChildren(W(rec, kMarFirstChild)).size()) : -1;
    DecodeEventArea(mar.GetMarriageEvent(), rec + kMarEvent, kCtxMarriage);
    DecodeOrdinance(mar.GetSealingToSpouse(), rec + kMarSealing, kOrdSealingSpouse, kCtxSealingSpouse);
    mar.m_nFirstChildLink = W(rec, kMarFirstChild);
    mar.m_nUserEventChain = W(rec, kMarEvents);
    mar.SetNoteLink(W(rec, kMarNotes));
    mar.SetReferenceWord(W(rec, kMarCitations));
    std::memcpy(mar.m_uniqueId, rec + kMarId, kUniqueIdSize);
    mar.SetTimeStamp((uint32_t)W(rec, kMarTime));
}

bool CRecordCodec::InChildRing(int32_t head, int32_t link)
{
    if (head <= 0 || link <= 0) return false;
    // The guard takes link numbers from 1 to the highest in use, so a damaged ring cannot keep the
    // walk going.
    CChainGuard guard(1, m_file.GetHighestRecordNumber(CodeOf(kKindFamilyLink)));
    uint8_t rec[kMaxRecordSize];
    for (int32_t l = head; l > 0 && guard.Visit(l);) {
        // Tested before the number is compared, so a deleted link is never accepted as the first
        // child.
        if (m_file.GetRecordState(kTypeFamilyLink, l, rec) != 1) return false;
        if (l == link) return true;
        l = W(rec, words::kLinkMarriageRing);
    }
    return false;
}

int CRecordCodec::FillMarriageRecord(CMarriage& now, const CMarriage& stored, uint8_t* rec)
{
    using namespace words;
    // The object's 'D' must not reach the record unchanged, since 'D' is the deleted mark of
    // marriages in the record type table.
    rec[kMarStatus] = now.m_cStatus == 'D' ? 'Y' : now.m_cStatus == 'M' ? 'N' : 0;
    const uint32_t time = EngineSeconds();
    SetW(rec, kMarTime, (int32_t)time);
    now.SetTimeStamp(time);
    std::memcpy(rec + kMarId, now.m_uniqueId, kUniqueIdSize);
    SetW(rec, kMarHusband, now.m_nHusband);
    SetW(rec, kMarWife, now.m_nWife);
    // The object may name another link of the ring as the first child (a
    // new order); a number outside the ring (an object loaded before a child
    // was linked, or a copy) never cuts the ring off the marriage.
    const int32_t head = W(rec, kMarFirstChild);
    // A negative number leaves the ring alone. 0 is refused by InChildRing: with 12 in the record
    // and 0 in the object, the record keeps 12 and the object is set to 12.
    if (now.m_nFirstChildLink >= 0 && now.m_nFirstChildLink != head) {
        if (InChildRing(head, now.m_nFirstChildLink))
            SetW(rec, kMarFirstChild, now.m_nFirstChildLink);
        else
            now.m_nFirstChildLink = head;
    }
    // Here too rec must still hold the stored areas. The words for user events, notes and
    // citations are not written by this method and stay as they are in rec.
    EncodeEventArea(now.GetMarriageEvent(), stored.GetMarriageEvent(), rec + kMarEvent);
    return EncodeOrdinanceArea(now.GetSealingToSpouse(), stored.GetSealingToSpouse(), rec + kMarSealing);
}

void CRecordCodec::LoadFamilyLink(const uint8_t* rec, int32_t n, CFamilyLink& link)
{
    using namespace words;
    link.Reset();
    // The record has a single relationship letter, so both parents get the same one; on saving,
    // only the father's is written back.
    const char letter = (char)rec[codec::kLinkRelationship];
    link.SetFatherRelationship(letter);
    link.SetMotherRelationship(letter);
    link.SetStatus('V');
    link.SetParentsMarriage(W(rec, kLinkMarriage));
    link.SetNextOfMarriage(W(rec, kLinkMarriageRing));
    link.SetNextOfChild(W(rec, kLinkChildRing));
    link.SetChild(W(rec, kLinkChild));
    link.SetRecordNumber(n);
    DecodeOrdinance(link.GetSealing(), rec + codec::kLinkSealing, kOrdSealingParents, kCtxSealingParents);
}

void CRecordCodec::FillFamilyLinkRecord(const CFamilyLink& link, uint8_t* rec)
{
    using namespace words;
    // No stored object is passed in, so the old sealing is decoded from rec. This has to precede
    // the encoding, which overwrites the area and needs the old text and reference word.
    CSealingToParents stored;
    DecodeOrdinance(stored, rec + codec::kLinkSealing, kOrdSealingParents, kCtxSealingParents);
    // 'D' is the deleted mark: a link object never writes it.
    const char letter = link.GetFatherRelationship();
    // 'b' is also the letter the record type table gives for a blank link; a letter of 0 or 'D'
    // ends up as it.
    rec[codec::kLinkRelationship] = (uint8_t)(letter && letter != 'D' ? letter : 'b');
    SetW(rec, kLinkMarriage, link.GetParentsMarriage());
    SetW(rec, kLinkMarriageRing, link.GetNextOfMarriage());
    SetW(rec, kLinkChildRing, link.GetNextOfChild());
    SetW(rec, kLinkChild, link.GetChild());
    CSealingToParents sealing(link.GetSealing());
    EncodeOrdinanceArea(sealing, stored, rec + codec::kLinkSealing);
}
