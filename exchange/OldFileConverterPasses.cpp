// exchange/OldFileConverterPasses.cpp
// The passes of the older-file conversion: repositories, sources, event
// types, the records (individuals, marriages, family links with every chain
// they own) and the header. Every record keeps its number: the new file is
// numbered in the old order, a deleted (or unreadable) old record becomes a
// blank record of its number that is deleted at the end of its pass, which
// puts it on the free list as the old file had it.
//
// Order inside the records pass, so that every K5_ call finds the records
// it links: individuals as blank records; marriages (with their events,
// notes and citations); the spouses, entered in each individual's old
// marriage order; family links in their old number order (the children
// rings then put in the old order); then each individual's own contents,
// in an order that keeps the alphabetical index balanced (the median name
// first), since the index is an unbalanced tree and the old file is often
// numbered in name order; last the deletions.
#include "exchange/OldFileConverter.h"

#include "base/CoreServices.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/K5.h"
#include "db/engine/TextKeys.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "exchange/OldDates.h"
#include "exchange/OldFileReader.h"
#include "exchange/OldTexts.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"

#include <algorithm>
#include <cstring>
#include <deque>

using namespace oldrec;

namespace {

int32_t Dword(const uint8_t* p) { return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24); }

std::wstring Field(const uint8_t* rec, int offset, int size) { return DecodeAnselField(rec + offset, size); }

// A plain (8-bit) text field, such as a GEDCOM tag: bytes taken as they are.
std::wstring Field8(const uint8_t* rec, int offset, int size)
{
    std::wstring out;
    for (int i = 0; i < size && rec[offset + i]; ++i) out += (wchar_t)rec[offset + i];
    return out;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), (int)a.size(), b.c_str(), (int)b.size(), TRUE) == CSTR_EQUAL;
}

} // namespace

// The record-level work of one conversion: reading old records and chains
// and writing their new forms through the K5_ functions.
class COldRecordCopier {
public:
    explicit COldRecordCopier(COldFileConverter& c) : m_c(c), m_r(*c.m_reader), m_loss(c.m_losses) {}

    std::wstring String(int32_t pos)
    {
        std::wstring s;
        m_r.ReadString(pos, s);
        return s;
    }

    OldStringReader Reader()
    {
        return [this](int32_t pos) { return String(pos); };
    }

    void Date(const uint8_t* old, char letter, CDate& out)
    {
        if (!ConvertOldDate(old, letter, Reader(), out)) m_loss.dates++;
    }

    std::wstring Place(const uint8_t* area)
    {
        std::wstring parts[4];
        for (int i = 0; i < 4; ++i) parts[i] = String(Dword(area + kEvPlaces + 4 * i));
        return JoinPlaceParts(parts);
    }

    void Event(CKyvEvent& ev, const uint8_t* area, char letter)
    {
        Date(area + kEvDate, letter, ev.GetDate());
        ev.GetPlace().SetText(Place(area).c_str());
    }

    void Ordinance(COrdinance& ord, const uint8_t* area, char letter)
    {
        Date(area + kOrdDate, letter, ord.GetDate());
        const std::wstring temple = String(Dword(area + kOrdTemple));
        if (!temple.empty()) {
            ord.GetTempleRef().SetCode(temple.c_str());
            ord.SetHasTemple(1);
        }
    }

    // Walks an old chain of a type from first, the next number at
    // nextOffset of each record; body(n, rec) returns false to stop. A
    // record met twice ends the walk as a cut chain, an unreadable one as a
    // lost record.
    template <class F>
    void Walk(int type, int32_t first, int nextOffset, F body)
    {
        const int32_t highest = m_r.Highest(type);
        CChainGuard guard(1, highest);
        uint8_t rec[kOldMaxRecord];
        for (int32_t n = first; n >= 1 && n <= highest; n = Dword(rec + nextOffset)) {
            if (!guard.Visit(n)) {
                m_loss.chains++;
                break;
            }
            if (!m_r.ReadRecord(type, n, rec)) {
                m_loss.records++;
                break;
            }
            if (!body(n, rec)) break;
        }
    }

    // The note text of an old chain, its lone carriage returns mended.
    std::wstring Note(int32_t first)
    {
        if (first < 1) return std::wstring();
        bool loop = false;
        std::wstring text = m_r.ReadNoteChain(first, &loop);
        if (loop) m_loss.chains++;
        return MendLoneCarriageReturns(text);
    }

    // The old citation chain from first, each citation added to the owner's
    // chain under the letter.
    void Citations(int32_t first, int32_t owner, char letter)
    {
        Walk(kOldCitation, first, kCitNext, [&](int32_t, const uint8_t* rec) {
            if (rec[kCitDeleted] == 'Y') return false;
            const int32_t source = Dword(rec + kCitSource);
            if (source < 1 || source >= (int32_t)m_c.m_liveSources.size() || !m_c.m_liveSources[(size_t)source]) {
                m_loss.records++;  // a citation of no source has no place in the new file
                return true;
            }
            CitationRecord cit;
            cit.m_text = FitUtf8(Field(rec, kCitText, kCitTextSize), 92).c_str();
            Date(rec + kCitDate, ' ', cit.m_date);
            cit.m_actualText = Note(Dword(rec + kCitNotes)).c_str();
            cit.m_comments = Note(Dword(rec + kCitNotes2)).c_str();
            cit.SetMediaItems(Media(Dword(rec + kCitMedia)), 1);
            cit.m_nSource = source;
            cit.m_nOwner = owner;
            cit.m_cOwner = letter;
            if (K5_AddRecord(kKindCitation, 0, RecordRef(&cit)) < 1) m_loss.records++;
            return true;
        });
    }

    // The old multimedia chain from first as an in-memory list (the caller
    // owns it); null when there is none.
    CMediaItem* Media(int32_t first)
    {
        if (!m_r.IsV4()) return nullptr;
        CMediaItem* head = nullptr;
        CMediaItem** tail = &head;
        Walk(kOldMedia, first, kMedNext, [&](int32_t, const uint8_t* rec) {
            if (!rec[kMedLive]) return true;
            CMediaItem* item = new CMediaItem();
            item->m_path = String(Dword(rec + kMedTexts)).c_str();
            item->m_title = String(Dword(rec + kMedTexts + 4)).c_str();
            item->m_note = String(Dword(rec + kMedTexts + 8)).c_str();
            item->m_soundFile = String(Dword(rec + kMedTexts + 12)).c_str();
            item->m_cType = (char)rec[kMedByte28];
            item->m_nFlags = (uint16_t)((rec[kMedOptions] | rec[kMedOptions + 1] << 8) & 0x7F);
            uint16_t v[7];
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

    void SaveMedia(int32_t first, int32_t owner, int kind)
    {
        CMediaItem* list = Media(first);
        if (!list) return;
        if (SetMediaItems(owner, list, kind) != 1) m_loss.records++;
        FreeMediaItemList(list);
    }

    // The old event chain from first, each event added to the owner's
    // chain ('I' an individual, 'M' a marriage).
    void Events(int32_t first, int32_t owner, char ownerLetter)
    {
        if (!m_r.IsV4()) return;
        const char citeLetter = ownerLetter == 'M' ? 'V' : 'U';
        Walk(kOldEvent, first, kEvtNext, [&](int32_t, const uint8_t* rec) {
            if (Dword(rec + kEvtLive) == 0) return true;
            const int32_t oldType = Dword(rec + kEvtType);
            // Event types outside the map name no type (0).
            const int32_t type = oldType >= 1 && oldType < (int32_t)m_c.m_eventTypeMap.size()
                                     ? m_c.m_eventTypeMap[(size_t)oldType]
                                     : 0;
            CUserEvent ev(owner, ownerLetter, type);
            if (!ConvertOldPeriod(rec + kEvtData + kEvDate, rec + kEvtDate2, citeLetter, Reader(), ev.GetDate()))
                m_loss.dates++;
            ev.GetPlace().SetText(Place(rec + kEvtData).c_str());
            ev.SetDescription(String(Dword(rec + kEvtString)).c_str());
            ev.SetFlagLetter(rec[kEvtFlag] == 'Y' ? 'Y' : 'N');
            const int32_t e = K5_AddRecord(kKindEvent, 0, &ev);
            if (e < 1 || !K5_LinkRecord(e, kKindEvent, owner, ownerLetter, 0, 1)) {
                m_loss.records++;
                return true;
            }
            Citations(Dword(rec + kEvtData + kEvCitations), e, citeLetter);
            if (rec[kEvtFlag] == 'Y' && type > 0) MarkEventType(type);
            return true;
        });
    }

    void MarkEventType(int32_t type)
    {
        CEventType et;
        if (K5_GetRecord(type, kKindEventType, &et, 0, kNavExact, 0, 0) == 1 && et.GetFlag(3) != 1) {
            et.SetFlag(3, 1);
            K5_UpdateRecord(type, kKindEventType, &et, 0);
        }
    }

    COldFileConverter& m_c;
    COldFileReader& m_r;
    OldConversionLosses& m_loss;
};

// ---- Repositories and sources ------------------------------------------------------

void COldFileConverter::RepositoryPass()
{
    COldRecordCopier copy(*this);
    const int32_t highest = m_reader->Highest(kOldRepository);
    if (m_progress) {
        m_progress->SetStatusId(IDS_OLD_PASS_REPOSITORIES);
        m_progress->SetRange(0, highest);
    }
    std::vector<int32_t> deleted;
    uint8_t rec[kOldMaxRecord];
    for (int32_t n = 1; n <= highest && !StopRequested(); ++n) {
        if (m_progress) m_progress->SetPosition(n);
        const bool read = m_reader->ReadRecord(kOldRepository, n, rec) == 1;
        if (!read) m_losses.records++;
        int32_t made = 0;
        if (read && rec[kRepDeleted] != 'Y') {
            RepositoryRecord rep;
            rep.m_name = FitUtf8(Field(rec, kRepName, kRepNameSize), 84).c_str();
            for (int i = 0; i < 4; ++i)
                rep.m_address[i] = FitUtf8(Field(rec, kRepAddress + i * kRepAddressSize, kRepAddressSize), 84).c_str();
            rep.m_phone = FitUtf8(Field(rec, kRepPhone, kRepPhoneSize), 52).c_str();
            made = K5_AddRecord(kKindRepository, 0, RecordRef(&rep));
            if (made < 1) m_losses.records++;
        }
        if (made < 1) {
            made = K5_AddRecord(kKindRepository, 0, RecordRef());
            deleted.push_back(n);
        }
        if (made != n) {
            m_losses.records++;  // the numbering broke: the rest of the pass cannot keep numbers
            break;
        }
    }
    for (int32_t n : deleted) K5_DeleteRecord(n, kKindRepository);
}

void COldFileConverter::SourcePass()
{
    COldRecordCopier copy(*this);
    const int32_t highest = m_reader->Highest(kOldSource);
    const int32_t repositories = m_reader->Highest(kOldRepository);
    m_liveSources.assign((size_t)highest + 1, 0);
    if (m_progress) {
        m_progress->SetStatusId(IDS_OLD_PASS_SOURCES);
        m_progress->SetRange(0, highest);
    }
    std::vector<int32_t> deleted;
    uint8_t rec[kOldMaxRecord], ext[kOldMaxRecord];
    for (int32_t n = 1; n <= highest && !StopRequested(); ++n) {
        if (m_progress) m_progress->SetPosition(n);
        const bool read = m_reader->ReadRecord(kOldSource, n, rec) == 1;
        if (!read) m_losses.records++;
        int32_t made = 0;
        if (read && rec[kSrcDeleted] != 'Y') {
            SourceRecord src;
            src.m_author = FitUtf8(Field(rec, kSrcAuthor, kSrcTextSize), 124).c_str();
            src.m_title = FitUtf8(Field(rec, kSrcTitle, kSrcTextSize), 124).c_str();
            src.m_publication = FitUtf8(Field(rec, kSrcFacts, kSrcTextSize), 124).c_str();
            src.m_callNumber = FitUtf8(Field(rec, kSrcCallNumber, kSrcCallNumberSize), 92).c_str();
            src.m_notes = copy.Note(Dword(rec + kSrcNotes)).c_str();
            const int32_t repository = Dword(rec + kSrcRepository);
            // A repository that is not live in the new file is named by no source.
            RepositoryRecord probe;
            src.m_nRepository = repository >= 1 && repository <= repositories &&
                                        K5_GetRecord(repository, kKindRepository, RecordRef(&probe)) == 1
                                    ? repository
                                    : 0;
            if (m_reader->IsV4() && m_reader->ReadRecord(kOldSourceExt, n, ext) == 1) {
                src.SetMediaItems(copy.Media(Dword(ext + kSrxMedia)), 1);
                src.m_text = copy.Note(Dword(ext + kSrxText)).c_str();
                src.m_bFirstFlag = ext[kSrxOption1];
                src.m_bItalic = ext[kSrxOption2];
                src.m_bParentheses = ext[kSrxOption3];
            }
            made = K5_AddRecord(kKindSource, 0, RecordRef(&src));
            if (made < 1) m_losses.records++;
            else m_liveSources[(size_t)n] = 1;
        }
        if (made < 1) {
            made = K5_AddRecord(kKindSource, 0, RecordRef());
            deleted.push_back(n);
        }
        if (made != n) {
            m_losses.records++;
            if (made >= 1 && made < (int32_t)m_liveSources.size()) m_liveSources[(size_t)made] = 0;
            break;
        }
    }
    for (int32_t n : deleted) K5_DeleteRecord(n, kKindSource);
}

// ---- Event types ------------------------------------------------------------------

void COldFileConverter::EventTypePass()
{
    COldRecordCopier copy(*this);
    // The new file's own types, by tag (or title when they have none).
    struct Listed {
        int32_t number;
        std::wstring tag, title;
        bool matched = false;
    };
    std::vector<Listed> listed;
    std::vector<int32_t> numbers;
    K5_GetRecord(0, kKindEventTypeList, RecordRef(&numbers));
    for (int32_t t : numbers) {
        CEventType et;
        if (K5_GetRecord(t, kKindEventType, &et, 0, kNavExact, 0, 0) == 1)
            listed.push_back({t, (const wchar_t*)et.GetGedcomTag(), (const wchar_t*)et.GetTitle()});
    }
    const int32_t highest = m_reader->Highest(kOldEventType);
    if (m_progress) {
        m_progress->SetStatusId(IDS_OLD_PASS_EVENT_TYPES);
        m_progress->SetRange(0, m_reader->LiveCount(kOldEventType));
    }
    uint8_t rec[kOldMaxRecord];
    int shown = 0;
    for (int32_t n = 1; n <= highest && n < (int32_t)m_eventTypeMap.size() && !StopRequested(); ++n) {
        if (!m_reader->ReadRecord(kOldEventType, n, rec)) {
            m_losses.records++;
            continue;
        }
        if (Dword(rec + kEtTitle) == 0) continue;
        if (m_progress) m_progress->SetPosition(++shown);
        const std::wstring title = copy.String(Dword(rec + kEtTitle));
        const std::wstring tag = Field8(rec, kEtTag, kEtTagSize);
        if (n < 59) {
            for (Listed& l : listed) {
                if (l.matched) continue;
                const bool hit = !tag.empty() ? SameNoCase(tag, l.tag) : (l.tag.empty() && SameNoCase(title, l.title));
                if (hit) {
                    l.matched = true;
                    m_eventTypeMap[(size_t)n] = l.number;
                    break;
                }
            }
            if (m_eventTypeMap[(size_t)n]) continue;
        }
        CEventType et;
        et.SetTitle(title.c_str());
        et.SetAbbreviation(FitUtf8(Field(rec, kEtShort, kEtShortSize), 20).c_str());
        et.SetShortForm(FitUtf8(Field(rec, kEtText3, 3), 9).c_str());
        if (!tag.empty()) {
            et.SetGedcomTag(tag.c_str());
            et.SetHasTag(1);
        }
        et.SetFlag(0, rec[kEtOptions] ? 1 : 0);
        for (int i = 1; i < 4; ++i) et.SetFlag(i, rec[kEtOptions + i]);
        // Sentence templates: three groups of four (male, female, unknown).
        const std::wstring p1 = copy.String(Dword(rec + kEtPhrase1));
        const std::wstring p2 = copy.String(Dword(rec + kEtPhrase2));
        if (!p1.empty() || !p2.empty()) {
            const std::wstring s[4] = {L"%1 " + p1 + L"%3.", L"%1 " + p1 + L"%3%4.",
                                       p2.empty() ? L"" : L"%1 " + p1 + L"%3 " + p2 + L" %5.",
                                       p2.empty() ? L"" : L"%1 " + p1 + L"%3%4 " + p2 + L" %5."};
            const wchar_t digit[3] = {L'1', L'2', L'7'};
            for (int g = 0; g < 3; ++g)
                for (int i = 0; i < 4; ++i) {
                    std::wstring t = s[i];
                    if (!t.empty()) t[1] = digit[g];
                    et.SetSentence(g * 4 + i, t.c_str());
                }
        }
        const int32_t made = K5_AddRecord(kKindEventType, 0, &et);
        if (made < 1) m_losses.records++;
        else m_eventTypeMap[(size_t)n] = made;
    }
}

// ---- Records ------------------------------------------------------------------------

void COldFileConverter::RecordsPass()
{
    COldRecordCopier copy(*this);
    const int32_t people = m_reader->Highest(kOldIndividual);
    const int32_t marriages = m_reader->Highest(kOldMarriage);
    const int32_t links = m_reader->Highest(kOldFamilyLink);
    const int32_t total = m_reader->LargestPeopleNumber();
    if (m_progress) {
        m_progress->SetStatusId(IDS_OLD_PASS_RECORDS);
        m_progress->SetRange(0, total);
    }
    m_lastStep = GetTickCount();
    m_sinceStep = 0;
    uint8_t rec[kOldMaxRecord];
    std::vector<uint8_t> liveInd((size_t)people + 1, 0), liveMar((size_t)marriages + 1, 0);
    std::vector<int32_t> deadInd, deadMar, deadLinks;

    // Individuals as blank records, so that every link below finds them.
    std::vector<std::wstring> names((size_t)people + 1);
    for (int32_t n = 1; n <= people && !StopRequested(); ++n) {
        Step(n);
        const bool read = m_reader->ReadRecord(kOldIndividual, n, rec) == 1;
        if (!read) m_losses.records++;
        if (read && rec[kIndStatus] != 'D') {
            liveInd[(size_t)n] = 1;
            std::wstring part[5];
            for (int i = 0; i < 5; ++i) part[i] = copy.String(Dword(rec + kIndNames + 4 * i));
            names[(size_t)n] = BuildOldName(part[0], part[1], part[2], part[3], part[4]);
        } else {
            deadInd.push_back(n);
        }
        if (K5_AddRecord(kKindIndividual, 0, RecordRef()) != n) {
            m_losses.records++;
            m_stopped = true;  // numbers can no longer be kept: nothing sound can follow
            return;
        }
    }

    // Marriages with their own contents.
    for (int32_t n = 1; n <= marriages && !StopRequested(); ++n) {
        Step(n);
        const bool read = m_reader->ReadRecord(kOldMarriage, n, rec) == 1;
        if (!read) m_losses.records++;
        int32_t made = 0;
        if (read && rec[kMarStatus] != 'D') {
            CMarriage mar;
            copy.Event(mar.GetMarriageEvent(), rec + kMarEvent, 'G');
            copy.Ordinance(mar.GetSealingToSpouse(), rec + kMarSealing, 'S');
            made = K5_AddRecord(kKindMarriage, 0, &mar);
            if (made == n) {
                liveMar[(size_t)n] = 1;
                const std::wstring note = copy.Note(Dword(rec + kMarNotes));
                if (!note.empty()) K5_SetNoteText(n, note.c_str(), 0, 0, kKindMarriage);
                copy.Citations(Dword(rec + kMarCitations), n, 'M');
                copy.Citations(Dword(rec + kMarEvent + kEvCitations), n, 'G');
                copy.Citations(Dword(rec + kMarSealing + kOrdCitations), n, 'S');
                copy.Events(Dword(rec + kMarEvents), n, 'M');
            } else {
                m_losses.records++;
            }
        }
        if (made < 1) {
            made = K5_AddRecord(kKindMarriage, 0, RecordRef());
            deadMar.push_back(n);
        }
        if (made != n) {
            m_losses.records++;
            m_stopped = true;
            return;
        }
    }

    // Spouses, in each individual's old order of marriages.
    std::vector<uint8_t> entered((size_t)marriages + 1, 0);  // bit 1 husband, bit 2 wife
    auto enter = [&](int32_t person, int32_t m, bool husband) {
        const int bit = husband ? 1 : 2;
        if (entered[(size_t)m] & bit) return;
        if (K5_SetRelation(person, 0, husband ? kRelHusband : kRelWife, m) > 0) entered[(size_t)m] |= bit;
        else m_losses.records++;
    };
    uint8_t mar[kOldMaxRecord];
    for (int32_t n = 1; n <= people && !StopRequested(); ++n) {
        if (!liveInd[(size_t)n] || !m_reader->ReadRecord(kOldIndividual, n, rec)) continue;
        CChainGuard guard(1, marriages);
        for (int32_t m = Dword(rec + kIndFirstMarriage); m >= 1 && m <= marriages;) {
            if (!guard.Visit(m)) {
                m_losses.chains++;
                break;
            }
            if (!liveMar[(size_t)m] || !m_reader->ReadRecord(kOldMarriage, m, mar)) break;
            const bool husband = Dword(mar + kMarHusband) == n;
            if (!husband && Dword(mar + kMarWife) != n) break;  // the chain left this person
            enter(n, m, husband);
            m = Dword(mar + (husband ? kMarHusbandNext : kMarWifeNext));
        }
    }
    // Spouses whose own chain did not lead to the marriage still have it.
    for (int32_t m = 1; m <= marriages && !m_stopped; ++m) {
        if (!liveMar[(size_t)m] || !m_reader->ReadRecord(kOldMarriage, m, mar)) continue;
        const int32_t h = Dword(mar + kMarHusband), w = Dword(mar + kMarWife);
        if (h >= 1 && h <= people && liveInd[(size_t)h]) enter(h, m, true);
        if (w >= 1 && w <= people && liveInd[(size_t)w]) enter(w, m, false);
    }

    // Family links in their old numbers.
    std::vector<int32_t> linkChild((size_t)links + 1, 0);  // the child of each link made
    for (int32_t n = 1; n <= links && !StopRequested(); ++n) {
        Step(n);
        const bool read = m_reader->ReadRecord(kOldFamilyLink, n, rec) == 1;
        if (!read) m_losses.records++;
        int32_t made = 0;
        if (read && rec[kLinkStatus] != 'D') {
            const int32_t child = Dword(rec + kLinkChild), m = Dword(rec + kLinkMarriage);
            const bool childLive = child >= 1 && child <= people && liveInd[(size_t)child];
            const bool marriageOk = m == 0 || (m >= 1 && m <= marriages && liveMar[(size_t)m]);
            if (childLive && marriageOk) made = K5_SetRelation(child, 0, kRelParents, m > 0 ? m : -1);
            if (made == n) {
                linkChild[(size_t)n] = child;
                CFamilyLink fl;
                if (K5_GetRecord(n, kKindFamilyLink, &fl, 0, kNavExact, 0, 0) == 1) {
                    copy.Ordinance(fl.GetSealing(), rec + kLinkSealing, 'p');
                    K5_UpdateRecord(n, kKindFamilyLink, &fl, 0);
                }
                copy.Citations(Dword(rec + kLinkSealing + kOrdCitations), n, 'p');
            } else {
                m_losses.records++;
                made = 0;
            }
        }
        if (made < 1 && K5_GetHighestRecordNumber(kKindFamilyLink) < n) {
            made = K5_AddRecord(kKindFamilyLink, 0, RecordRef());
            deadLinks.push_back(n);
        }
        if (K5_GetHighestRecordNumber(kKindFamilyLink) != n) {
            m_losses.records++;
            m_stopped = true;
            return;
        }
    }
    // Children in each family's old order.
    for (int32_t m = 1; m <= marriages && !m_stopped; ++m) {
        if (!liveMar[(size_t)m] || !m_reader->ReadRecord(kOldMarriage, m, mar)) continue;
        std::vector<int32_t> children;
        copy.Walk(kOldFamilyLink, Dword(mar + kMarFirstChild), kLinkNextOfMarriage, [&](int32_t, const uint8_t* link) {
            children.push_back(Dword(link + kLinkChild));
            return true;
        });
        if (children.size() > 1) K5_SetOrder(m, children.data(), kRelChildren, (int)children.size());
    }

    // Each individual's contents, the median name first at every level.
    std::vector<int32_t> byName;
    for (int32_t n = 1; n <= people; ++n)
        if (liveInd[(size_t)n]) byName.push_back(n);
    std::vector<std::wstring> keys((size_t)people + 1);
    for (int32_t n : byName) keys[(size_t)n] = FormatIndexSortName(names[(size_t)n]);
    std::stable_sort(byName.begin(), byName.end(), [&](int32_t a, int32_t b) {
        return CompareStringsLoose(keys[(size_t)a].c_str(), keys[(size_t)b].c_str()) == 2;
    });
    std::vector<int32_t> order;
    order.reserve(byName.size());
    std::deque<std::pair<int, int>> ranges;
    if (!byName.empty()) ranges.push_back({0, (int)byName.size() - 1});
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.front();
        ranges.pop_front();
        const int mid = lo + (hi - lo) / 2;
        order.push_back(byName[(size_t)mid]);
        if (lo < mid) ranges.push_back({lo, mid - 1});
        if (mid < hi) ranges.push_back({mid + 1, hi});
    }
    int32_t done = 0;
    uint8_t ext[kOldMaxRecord];
    for (int32_t n : order) {
        if (StopRequested()) return;
        Step(++done);
        if (!m_reader->ReadRecord(kOldIndividual, n, rec)) {
            m_losses.records++;
            continue;
        }
        const bool hasExt = m_reader->IsV4() && m_reader->ReadRecord(kOldIndividualExt, n, ext) == 1;
        CIndividual ind;
        ind.AddName(new CName(names[(size_t)n].c_str(), kNamePrimary));
        const char sex = (char)rec[kIndStatus];
        ind.GetIndividualSex().SetLetter(sex == 'M' || sex == 'F' ? sex : 'U');
        copy.Event(ind.GetBirth(), rec + kIndBirth, 'B');
        copy.Event(ind.GetChristening(), rec + kIndChristening, 'C');
        copy.Event(ind.GetDeath(), rec + kIndDeath, 'D');
        copy.Event(ind.GetBurial(), rec + kIndBurial, 'R');
        copy.Ordinance(ind.GetBaptism(), rec + kIndBaptism, 'A');
        copy.Ordinance(ind.GetEndowment(), rec + kIndEndowment, 'E');
        const std::wstring reference = Field(rec, kIndReference, 11), archive = Field(rec, kIndArchive, 13);
        if (!reference.empty()) ind.AddName(new CName(reference.c_str(), kNameReference));
        if (!archive.empty()) ind.AddName(new CName(archive.c_str(), kNameCvn));
        int32_t contact = 0;
        if (hasExt) {
            static const struct {
                int offset, type;
            } kTyped[] = {{kExtMarried, kNameMarried}, {kExtAka, kNameAlsoKnownAs}, {kExtNickname, kNameNickname},
                          {kExtTitle, kNameTitle}, {kExtCause, kNameCauseOfDeath},
                          {kExtDescription, kNamePhysicalDescription}};
            for (const auto& t : kTyped) {
                const std::wstring text = copy.String(Dword(ext + t.offset));
                if (!text.empty()) ind.AddName(new CName(text.c_str(), t.type));
            }
            ind.SetRelationCode(copy.String(Dword(ext + kExtString68)).c_str());
            if (ext[kExtBaptismFlag]) {
                // The baptism's place comes from the extension, its date stays.
                std::wstring parts[4];
                for (int i = 0; i < 4; ++i) parts[i] = copy.String(Dword(ext + kExtBaptismPlaces + 4 * i));
                ind.GetBaptism().GetPlace().SetText(JoinPlaceParts(parts).c_str());
                ind.GetBaptism().SetHasTemple(0);
                ind.GetBaptism().GetTempleRef().SetCode(L"");
            }
            contact = Dword(ext + kExtContacts);
            const int32_t contacts = m_reader->Highest(kOldContact);
            uint8_t con[kOldMaxRecord];
            if (contact >= 1 && contact <= contacts && m_reader->ReadRecord(kOldContact, contact, con) == 1 &&
                Dword(con + kConExists) != 0)
                for (int i = 0; i < kContactFieldCount; ++i)
                    ind.SetContactField((ContactField)i, copy.String(Dword(con + kConTexts + 4 * i)).c_str());
        }
        // The links made so far stay; the preferred parents are the old
        // file's first family link again (the child's links form a ring, so
        // any of them can lead it).
        CIndividual now;
        K5_LoadIndividual(n, &now, 1);
        const int32_t firstLink = Dword(rec + kIndFirstLink);
        ind.m_nFirstMarriage = now.m_nFirstMarriage;
        ind.m_nUserEventChain = now.m_nUserEventChain;
        ind.m_nFirstFamilyLink = firstLink >= 1 && firstLink <= links && linkChild[(size_t)firstLink] == n
                                     ? firstLink
                                     : now.m_nFirstFamilyLink;
        if (K5_UpdateRecord(n, kKindIndividual, &ind, 1) != 1) {
            m_losses.records++;
            continue;
        }
        const std::wstring note = copy.Note(Dword(rec + kIndNotes));
        if (!note.empty()) K5_SetNoteText(n, note.c_str(), 0, 0, kKindIndividual);
        copy.Citations(Dword(rec + kIndCitations), n, 'I');
        static const struct {
            int area;
            char letter;
            int citations;
        } kEvents[] = {{kIndBirth, 'B', kEvCitations}, {kIndChristening, 'C', kEvCitations},
                       {kIndDeath, 'D', kEvCitations}, {kIndBurial, 'R', kEvCitations},
                       {kIndBaptism, 'A', kOrdCitations}, {kIndEndowment, 'E', kOrdCitations}};
        for (const auto& e : kEvents) copy.Citations(Dword(rec + e.area + e.citations), n, e.letter);
        if (hasExt) {
            copy.Events(Dword(ext + kExtEvents), n, 'I');
            copy.SaveMedia(Dword(ext + kExtMedia), n, kKindIndividual);
        }
        K5_SetIndividualWord24(n, 0, Dword(rec + kIndWord262));
        K5_SetIndividualTime(n, kKindIndividual, Dword(rec + kIndTime));
    }

    // Deleted records last: each goes on the front of its free list.
    for (int32_t n : deadLinks) K5_DeleteRecord(n, kKindFamilyLink);
    for (int32_t n : deadMar) K5_DeleteRecord(n, kKindMarriage);
    for (int32_t n : deadInd) K5_DeleteRecord(n, kKindIndividual);
    if (m_progress) m_progress->SetPosition(total);
}

// ---- Header ----------------------------------------------------------------------

void COldFileConverter::HeaderPass()
{
    const uint8_t* head = m_reader->Head();
    K5_SetHeaderDword730(Dword(head + oldhead::kIndividual268));
    K5_SetHeaderDword1626(Dword(head + oldhead::kIndividual1138));
    SubmitterData sub;
    // The name in slash form, its surname delimiters taken out.
    std::wstring name = BuildOldName(Field(head, oldhead::kSubmitterSurname, 61),
                                     Field(head, oldhead::kSubmitterGiven, 61), L"", L"", L"");
    std::wstring delimiter = LoadStringText(IDS_SURNAME_DELIMITER);
    const wchar_t d = delimiter.empty() ? L'/' : delimiter[0];
    name.erase(std::remove(name.begin(), name.end(), d), name.end());
    while (!name.empty() && name.back() == L' ') name.pop_back();
    sub.texts[0] = FitUtf8(name, 84);
    for (int i = 0; i < 5; ++i) sub.texts[1 + i] = FitUtf8(Field(head, oldhead::kSubmitterTexts + 61 * i, 61), 84);
    sub.texts[6] = FitUtf8(Field(head, oldhead::kSubmitter843, 26), 52);
    sub.texts[7] = FitUtf8(Field(head, oldhead::kSubmitter869, 28), 28);
    if (m_reader->IsV4()) {
        sub.texts[8] = FitUtf8(Field(head, oldhead::kSubmitter1600, 61), 84);
        K5_SetChangeLogEnabled(head[oldhead::kChangeLog] ? 1 : 0);
        K5_SetModificationCount(head[oldhead::kCloseCount] | head[oldhead::kCloseCount + 1] << 8);
        K5_SetHeaderOption(1, 0);
    }
    K5_UpdateRecord(0, kKindSubmitter, RecordRef(&sub));
}
