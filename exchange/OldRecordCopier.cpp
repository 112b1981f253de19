// exchange/OldRecordCopier.cpp
// Old records and chains into the new file (see OldRecordCopier.h).
#include "exchange/OldRecordCopier.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "exchange/OldTexts.h"
#include "media/MediaItems.h"

#include <deque>

using namespace oldrec;

// Turns one old individual and the chains hanging from it into new records. Individual fills a
// record in memory, updates the stored one under the same number, and only then attaches notes,
// citations, events and multimedia items by that number. String, Date, Place and Note do the
// conversions beneath it, and Walk drives the citation, media and event chains. Failures mostly
// add to the shared m_loss and the copy goes on. Citations looks sources up in m_liveSources and
// Events maps types through m_eventTypes, so both must be filled beforehand. MedianFirstOrder
// stands apart and visits index ranges breadth-first through a queue.
std::vector<int32_t> MedianFirstOrder(const std::vector<int32_t>& sorted)
{
    std::vector<int32_t> order;
    order.reserve(sorted.size());
    std::deque<std::pair<int, int>> ranges;
    // An empty list must not queue a range: with hi at -1, mid would come out as 0 and index past
    // the end.
    if (!sorted.empty()) ranges.push_back({0, (int)sorted.size() - 1});
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.front();
        ranges.pop_front();
        // An even range takes its lower middle: 10, 20, 30, 40 has mid 1, then the ranges 0..0 and
        // 2..3, giving 20, 10, 30, 40.
        const int mid = lo + (hi - lo) / 2;
        order.push_back(sorted[(size_t)mid]);
        if (lo < mid) ranges.push_back({lo, mid - 1});
        if (mid < hi) ranges.push_back({mid + 1, hi});
    }
    return order;
}

// The reader's result is dropped, so a position that cannot be read looks the same as no text and
// is not counted as a loss.
std::wstring COldRecordCopier::String(int32_t pos)
{
    std::wstring s;
    m_r.ReadString(pos, s);
    return s;
}

// The returned function holds this, so it must not outlive the copier.
OldStringReader COldRecordCopier::Reader()
{
    return [this](int32_t pos) { return String(pos); };
}

void COldRecordCopier::Date(const uint8_t* old, char letter, CDate& out)
{
    if (!ConvertOldDate(old, letter, Reader(), out)) m_loss.dates++;
}

// area is the start of an event area, not of its places; the four parts are string positions of 4
// bytes each.
std::wstring COldRecordCopier::Place(const uint8_t* area)
{
    std::wstring parts[4];
    for (int i = 0; i < 4; ++i) parts[i] = String(OldDword(area + kEvPlaces + 4 * i));
    return JoinPlaceParts(parts);
}

void COldRecordCopier::Event(CKyvEvent& ev, const uint8_t* area, char letter)
{
    Date(area + kEvDate, letter, ev.GetDate());
    ev.GetPlace().SetText(Place(area).c_str());
}

void COldRecordCopier::Ordinance(COrdinance& ord, const uint8_t* area, char letter)
{
    Date(area + kOrdDate, letter, ord.GetDate());
    const std::wstring temple = String(OldDword(area + kOrdTemple));
    // The temple flag is set only together with a code, so an ordinance without temple text keeps
    // its defaults.
    if (!temple.empty()) {
        ord.GetTempleRef().SetCode(temple.c_str());
        ord.SetHasTemple(1);
    }
}

// The note text of an old chain, its lone carriage returns mended.
std::wstring COldRecordCopier::Note(int32_t first)
{
    if (first < 1) return std::wstring();
    bool loop = false;
    std::wstring text = m_r.ReadNoteChain(first, &loop);
    // A broken chain is counted, but the text the reader did return is still kept.
    if (loop) m_loss.chains++;
    return MendLoneCarriageReturns(text);
}

// The old citation chain from first, each citation added to the owner's
// chain under the letter.
void COldRecordCopier::Citations(int32_t first, int32_t owner, char letter)
{
    Walk(kOldCitation, first, kCitNext, [&](int32_t, const uint8_t* rec) {
        if (rec[kCitDeleted] == 'Y') return false;
        const int32_t source = OldDword(rec + kCitSource);
        // Source numbers carry over unchanged, so the old number serves both as index here and as
        // the new reference; the bounds are tested before the lookup.
        if (source < 1 || source >= (int32_t)m_liveSources.size() || !m_liveSources[(size_t)source]) {
            m_loss.records++;  // a citation of no source has no place in the new file
            return true;
        }
        CitationRecord cit;
        // The field is decoded within its fixed width first and then cut to the new field's 92
        // bytes of UTF-8.
        cit.m_text = FitUtf8(OldRecordField(rec, kCitText, kCitTextSize), 92).c_str();
        Date(rec + kCitDate, ' ', cit.m_date);
        cit.m_actualText = Note(OldDword(rec + kCitNotes)).c_str();
        cit.m_comments = Note(OldDword(rec + kCitNotes2)).c_str();
        cit.SetMediaItems(Media(OldDword(rec + kCitMedia)), 1);
        cit.m_nSource = source;
        cit.m_nOwner = owner;
        cit.m_cOwner = letter;
        if (K5_AddRecord(kKindCitation, 0, RecordRef(&cit)) < 1) m_loss.records++;
        return true;
    });
}

// The old multimedia chain from first as an in-memory list (the caller
// owns it); null when there is none.
CMediaItem* COldRecordCopier::Media(int32_t first)
{
    if (!m_r.IsV4()) return nullptr;
    CMediaItem* head = nullptr;
    // tail points at the link to fill next, so items keep the order of the old chain and the first
    // needs no special case.
    CMediaItem** tail = &head;
    Walk(kOldMedia, first, kMedNext, [&](int32_t, const uint8_t* rec) {
        // A record that is not live is stepped over; returning true lets the walk follow its next
        // number.
        if (!rec[kMedLive]) return true;
        CMediaItem* item = new CMediaItem();
        item->m_path = String(OldDword(rec + kMedTexts)).c_str();
        item->m_title = String(OldDword(rec + kMedTexts + 4)).c_str();
        item->m_note = String(OldDword(rec + kMedTexts + 8)).c_str();
        item->m_soundFile = String(OldDword(rec + kMedTexts + 12)).c_str();
        item->m_cType = (char)rec[kMedByte28];
        // Two bytes, low one first, of which the low seven bits are kept: 0x85 0x01 reads as 0x185
        // and leaves 0x05.
        item->m_nFlags = (uint16_t)((rec[kMedOptions] | rec[kMedOptions + 1] << 8) & 0x7F);
        uint16_t v[7];
        // The seven 16-bit values are width, height, four crop values and the slide time, in that
        // order.
        for (int i = 0; i < 7; ++i) v[i] = (uint16_t)(rec[kMedValues + 2 * i] | rec[kMedValues + 2 * i + 1] << 8);
        item->m_nWidth = v[0];
        item->m_nHeight = v[1];
        for (int i = 0; i < 4; ++i) item->m_crop[i] = v[2 + i];
        item->m_nSlideTime = v[6];
        *tail = item;
        tail = &item->m_pNext;
        return true;
    });
    return head;
}

void COldRecordCopier::SaveMedia(int32_t first, int32_t owner, RecordKind kind)
{
    CMediaItem* list = Media(first);
    if (!list) return;
    if (SetMediaItems(owner, list, kind) != 1) m_loss.records++;
    // The list belongs to this method and is freed whether or not storing it succeeded.
    FreeMediaItemList(list);
}

// The old event chain from first, each event added to the owner's
// chain ('I' an individual, 'M' a marriage).
void COldRecordCopier::Events(int32_t first, int32_t owner, char ownerLetter)
{
    if (!m_r.IsV4()) return;
    // Citations of an event are filed under their own letter, which depends on whether the event's
    // owner is a marriage or an individual.
    const char citeLetter = ownerLetter == 'M' ? 'V' : 'U';
    Walk(kOldEvent, first, kEvtNext, [&](int32_t, const uint8_t* rec) {
        if (OldDword(rec + kEvtLive) == 0) return true;
        const int32_t oldType = OldDword(rec + kEvtType);
        // Event types outside the map name no type (0).
        const int32_t type = oldType >= 1 && oldType < (int32_t)m_eventTypes.size()
                                 ? m_eventTypes[(size_t)oldType]
                                 : 0;
        CUserEvent ev(owner, ownerLetter, type);
        // The period is built from two dates in separate places of the record, yet a failure
        // counts as one lost date.
        if (!ConvertOldPeriod(rec + kEvtData + kEvDate, rec + kEvtDate2, citeLetter, Reader(), ev.GetDate()))
            m_loss.dates++;
        ev.GetPlace().SetText(Place(rec + kEvtData).c_str());
        ev.SetDescription(String(OldDword(rec + kEvtString)).c_str());
        ev.SetFlagLetter(rec[kEvtFlag] == 'Y' ? 'Y' : 'N');
        const int32_t e = K5_AddRecord(kKindEvent, 0, &ev);
        // The event needs its number before it can be linked to its owner. If either step fails,
        // one record is counted, its citations are left out and the walk continues.
        if (e < 1 || !K5_LinkRecord(e, kKindEvent, owner, ownerLetter, 0, 1)) {
            m_loss.records++;
            return true;
        }
        Citations(OldDword(rec + kEvtData + kEvCitations), e, citeLetter);
        if (rec[kEvtFlag] == 'Y' && type > 0) MarkEventType(type);
        return true;
    });
}

void COldRecordCopier::MarkEventType(int32_t type)
{
    CEventType et;
    // The flag is tested first, so many events of one type cause a single update of that type.
    if (K5_GetRecord(type, kKindEventType, &et, 0, kNavExact) == 1 && et.GetFlag(3) != 1) {
        et.SetFlag(3, 1);
        if (K5_UpdateRecord(type, kKindEventType, &et, 0) != 1) m_loss.records++;
    }
}

bool COldRecordCopier::Individual(int32_t n, const uint8_t* rec, const std::wstring& name,
                                  const std::vector<int32_t>& linkChild)
{
    uint8_t ext[kOldMaxRecord];
    // The extension carries the individual's own number. Without it the typed names, contact,
    // events and multimedia items below are skipped.
    const bool hasExt = m_r.IsV4() && m_r.ReadRecord(kOldIndividualExt, n, ext) == 1;
    CIndividual ind;
    ind.AddName(new CName(name.c_str(), kNamePrimary));
    const char sex = (char)rec[kIndStatus];
    // Any status byte other than M or F, zero included, becomes U.
    ind.GetIndividualSex().SetLetter(sex == 'M' || sex == 'F' ? sex : 'U');
    Event(ind.GetBirth(), rec + kIndBirth, 'B');
    Event(ind.GetChristening(), rec + kIndChristening, 'C');
    Event(ind.GetDeath(), rec + kIndDeath, 'D');
    Event(ind.GetBurial(), rec + kIndBurial, 'R');
    Ordinance(ind.GetBaptism(), rec + kIndBaptism, 'A');
    Ordinance(ind.GetEndowment(), rec + kIndEndowment, 'E');
    // Both are fixed-width fields inside the record, 11 and 13 bytes, not string positions; empty
    // ones add no name.
    const std::wstring reference = OldRecordField(rec, kIndReference, 11), archive = OldRecordField(rec, kIndArchive, 13);
    if (!reference.empty()) ind.AddName(new CName(reference.c_str(), kNameReference));
    if (!archive.empty()) ind.AddName(new CName(archive.c_str(), kNameCvn));
    int32_t contact = 0;
    if (hasExt) {
        // Each row pairs the extension offset of a string position with the name type its text is
        // stored under.
        static const struct {
            int offset, type;
        } kTyped[] = {{kExtMarried, kNameMarried}, {kExtAka, kNameAlsoKnownAs}, {kExtNickname, kNameNickname},
                      {kExtTitle, kNameTitle}, {kExtCause, kNameCauseOfDeath},
                      {kExtDescription, kNamePhysicalDescription}};
        for (const auto& t : kTyped) {
            const std::wstring text = String(OldDword(ext + t.offset));
            if (!text.empty()) ind.AddName(new CName(text.c_str(), t.type));
        }
        ind.SetRelationCode(String(OldDword(ext + kExtString68)).c_str());
        if (ext[kExtBaptismFlag]) {
            // The baptism's place comes from the extension, its date stays.
            std::wstring parts[4];
            for (int i = 0; i < 4; ++i) parts[i] = String(OldDword(ext + kExtBaptismPlaces + 4 * i));
            ind.GetBaptism().GetPlace().SetText(JoinPlaceParts(parts).c_str());
            // Ordinance may already have set a temple from the main record, so flag and code are
            // both cleared once the place comes from the extension.
            ind.GetBaptism().SetHasTemple(0);
            ind.GetBaptism().GetTempleRef().SetCode(L"");
        }
        contact = OldDword(ext + kExtContacts);
        const int32_t contacts = m_r.Highest(kOldContact);
        uint8_t con[kOldMaxRecord];
        // The number is checked against the highest contact before reading, and the texts are
        // taken by index, so the order of ContactField must match the order in the old record.
        if (contact >= 1 && contact <= contacts && m_r.ReadRecord(kOldContact, contact, con) == 1 &&
            OldDword(con + kConExists) != 0)
            for (int i = 0; i < kContactFieldCount; ++i)
                ind.SetContactField((ContactField)i, String(OldDword(con + kConTexts + 4 * i)).c_str());
    }
    // The links made so far stay; the preferred parents are the old
    // file's first family link again (the child's links form a ring, so
    // any of them can lead it).
    CIndividual now;
    K5_LoadIndividual(n, &now, 1);
    const int32_t firstLink = OldDword(rec + kIndFirstLink);
    // ind was built blank, so the links already stored have to be copied into it or the update
    // would overwrite them.
    ind.m_nFirstMarriage = now.m_nFirstMarriage;
    ind.m_nUserEventChain = now.m_nUserEventChain;
    // The old first link is taken only if linkChild names n for it: link 7 counts when
    // linkChild[7] is n. One that was not made, or belongs to another child, falls back to the
    // stored link.
    ind.m_nFirstFamilyLink = firstLink >= 1 && firstLink < (int32_t)linkChild.size() && linkChild[(size_t)firstLink] == n
                                 ? firstLink
                                 : now.m_nFirstFamilyLink;
    // This must come before the chains are attached, because ind holds the event chain as it was
    // loaded above and would put that old value back. On failure nothing is attached.
    if (K5_UpdateRecord(n, kKindIndividual, &ind, 1) != 1) {
        m_loss.records++;
        return false;
    }
    const std::wstring note = Note(OldDword(rec + kIndNotes));
    if (!note.empty() && K5_SetNoteText(n, note.c_str(), 0, 0, kKindIndividual) < 1) m_loss.records++;
    Citations(OldDword(rec + kIndCitations), n, 'I');
    // Ordinances keep their citation number at another offset than events, hence the third column;
    // the letters match those passed for the dates above.
    static const struct {
        int area;
        char letter;
        int citations;
    } kEvents[] = {{kIndBirth, 'B', kEvCitations}, {kIndChristening, 'C', kEvCitations},
                   {kIndDeath, 'D', kEvCitations}, {kIndBurial, 'R', kEvCitations},
                   {kIndBaptism, 'A', kOrdCitations}, {kIndEndowment, 'E', kOrdCitations}};
    for (const auto& e : kEvents) Citations(OldDword(rec + e.area + e.citations), n, e.letter);
    if (hasExt) {
        Events(OldDword(ext + kExtEvents), n, 'I');
        SaveMedia(OldDword(ext + kExtMedia), n, kKindIndividual);
    }
    // If the first call fails the time is not set. False is returned after one counted loss, but
    // what was written before stays.
    if (K5_SetIndividualWord24(n, OldDword(rec + kIndWord262)) != 1 ||
        K5_SetIndividualTime(n, kKindIndividual, OldDword(rec + kIndTime)) != 1) {
        m_loss.records++;
        return false;
    }
    return true;
}
