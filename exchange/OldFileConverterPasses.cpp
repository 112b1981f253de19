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
#include "exchange/OldRecordCopier.h"
#include "exchange/OldTexts.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"

#include <algorithm>
#include <cstring>

using namespace oldrec;

namespace {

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

// ---- Repositories and sources ------------------------------------------------------

void COldFileConverter::DeleteStandIns(RecordKind kind, const std::vector<int32_t>& numbers)
{
    for (int32_t n : numbers)
        if (K5_DeleteRecord(n, kind) != 1) m_losses.records++;   // a blank record would stay live
}

bool COldFileConverter::KeepNumber(RecordKind kind, int32_t n, int32_t& made, std::vector<int32_t>& deleted)
{
    if (made < 1) {
        made = K5_AddRecord(kind, 0, RecordRef());
        deleted.push_back(n);
    }
    if (made == n) return true;
    m_losses.records++;
    return false;
}

void COldFileConverter::RepositoryPass()
{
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
            rep.m_name = FitUtf8(OldRecordField(rec, kRepName, kRepNameSize), 84).c_str();
            for (int i = 0; i < 4; ++i)
                rep.m_address[i] = FitUtf8(OldRecordField(rec, kRepAddress + i * kRepAddressSize, kRepAddressSize), 84).c_str();
            rep.m_phone = FitUtf8(OldRecordField(rec, kRepPhone, kRepPhoneSize), 52).c_str();
            made = K5_AddRecord(kKindRepository, 0, RecordRef(&rep));
            if (made < 1) m_losses.records++;
        }
        if (!KeepNumber(kKindRepository, n, made, deleted)) break;
    }
    DeleteStandIns(kKindRepository, deleted);
}

void COldFileConverter::SourcePass()
{
    COldRecordCopier copy(*m_reader, m_losses, m_liveSources, m_eventTypeMap);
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
            src.m_author = FitUtf8(OldRecordField(rec, kSrcAuthor, kSrcTextSize), 124).c_str();
            src.m_title = FitUtf8(OldRecordField(rec, kSrcTitle, kSrcTextSize), 124).c_str();
            src.m_publication = FitUtf8(OldRecordField(rec, kSrcFacts, kSrcTextSize), 124).c_str();
            src.m_callNumber = FitUtf8(OldRecordField(rec, kSrcCallNumber, kSrcCallNumberSize), 92).c_str();
            src.m_notes = copy.Note(OldDword(rec + kSrcNotes)).c_str();
            const int32_t repository = OldDword(rec + kSrcRepository);
            // A repository that is not live in the new file is named by no source.
            RepositoryRecord probe;
            src.m_nRepository = repository >= 1 && repository <= repositories &&
                                        K5_GetRecord(repository, kKindRepository, RecordRef(&probe)) == 1
                                    ? repository
                                    : 0;
            if (m_reader->IsV4() && m_reader->ReadRecord(kOldSourceExt, n, ext) == 1) {
                src.SetMediaItems(copy.Media(OldDword(ext + kSrxMedia)), 1);
                src.m_text = copy.Note(OldDword(ext + kSrxText)).c_str();
                src.m_bFirstFlag = ext[kSrxOption1];
                src.m_bItalic = ext[kSrxOption2];
                src.m_bParentheses = ext[kSrxOption3];
            }
            made = K5_AddRecord(kKindSource, 0, RecordRef(&src));
            if (made < 1) m_losses.records++;
            else m_liveSources[(size_t)n] = 1;
        }
        if (!KeepNumber(kKindSource, n, made, deleted)) {
            if (made >= 1 && made < (int32_t)m_liveSources.size()) m_liveSources[(size_t)made] = 0;
            break;
        }
    }
    DeleteStandIns(kKindSource, deleted);
}

// ---- Event types ------------------------------------------------------------------

void COldFileConverter::EventTypePass()
{
    COldRecordCopier copy(*m_reader, m_losses, m_liveSources, m_eventTypeMap);
    // The new file's own types, by tag (or title when they have none).
    struct Listed {
        int32_t number;
        std::wstring tag, title;
        bool matched = false;
    };
    std::vector<Listed> listed;
    std::vector<int32_t> numbers;
    K5_GetRecord(1, kKindEventTypeList, RecordRef(&numbers));  // the number is not used but must be 1 or more
    for (int32_t t : numbers) {
        CEventType et;
        if (K5_GetRecord(t, kKindEventType, &et, 0, kNavExact) == 1)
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
        if (OldDword(rec + kEtTitle) == 0) continue;
        if (m_progress) m_progress->SetPosition(++shown);
        const std::wstring title = copy.String(OldDword(rec + kEtTitle));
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
        // An empty abbreviation or short form is taken from the title, as
        // the file's check would otherwise have to mend it.
        std::wstring abbreviation = OldRecordField(rec, kEtShort, kEtShortSize), shortForm = OldRecordField(rec, kEtText3, 3);
        if (abbreviation.empty()) abbreviation = title;
        if (shortForm.empty()) shortForm = title;
        et.SetAbbreviation(FitUtf8(abbreviation, 20).c_str());
        et.SetShortForm(FitUtf8(shortForm, 9).c_str());
        if (!tag.empty()) {
            et.SetGedcomTag(tag.c_str());
            et.SetHasTag(1);
        }
        et.SetFlag(0, rec[kEtOptions] ? 1 : 0);
        for (int i = 1; i < 4; ++i) et.SetFlag(i, rec[kEtOptions + i]);
        // Sentence templates: three groups of four (male, female, unknown).
        const std::wstring p1 = copy.String(OldDword(rec + kEtPhrase1));
        const std::wstring p2 = copy.String(OldDword(rec + kEtPhrase2));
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
    COldRecordCopier copy(*m_reader, m_losses, m_liveSources, m_eventTypeMap);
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
    std::vector<int32_t> marriageTimes((size_t)marriages + 1, 0);   // old time stamps of live marriages

    // Individuals as blank records, so that every link below finds them.
    std::vector<std::wstring> names((size_t)people + 1);
    for (int32_t n = 1; n <= people && !StopRequested(); ++n) {
        Step(n);
        const bool read = m_reader->ReadRecord(kOldIndividual, n, rec) == 1;
        if (!read) m_losses.records++;
        if (read && rec[kIndStatus] != 'D') {
            liveInd[(size_t)n] = 1;
            std::wstring part[5];
            for (int i = 0; i < 5; ++i) part[i] = copy.String(OldDword(rec + kIndNames + 4 * i));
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
                marriageTimes[(size_t)n] = OldDword(rec + kMarTime);
                const std::wstring note = copy.Note(OldDword(rec + kMarNotes));
                if (!note.empty() && K5_SetNoteText(n, note.c_str(), 0, 0, kKindMarriage) < 1) m_losses.records++;
                copy.Citations(OldDword(rec + kMarCitations), n, 'M');
                copy.Citations(OldDword(rec + kMarEvent + kEvCitations), n, 'G');
                copy.Citations(OldDword(rec + kMarSealing + kOrdCitations), n, 'S');
                copy.Events(OldDword(rec + kMarEvents), n, 'M');
            } else {
                m_losses.records++;
            }
        }
        if (!KeepNumber(kKindMarriage, n, made, deadMar)) {
            m_stopped = true;  // numbers can no longer be kept: nothing sound can follow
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
        for (int32_t m = OldDword(rec + kIndFirstMarriage); m >= 1 && m <= marriages;) {
            if (!guard.Visit(m)) {
                m_losses.chains++;
                break;
            }
            if (!liveMar[(size_t)m] || !m_reader->ReadRecord(kOldMarriage, m, mar)) break;
            const bool husband = OldDword(mar + kMarHusband) == n;
            if (!husband && OldDword(mar + kMarWife) != n) break;  // the chain left this person
            enter(n, m, husband);
            m = OldDword(mar + (husband ? kMarHusbandNext : kMarWifeNext));
        }
    }
    // Spouses whose own chain did not lead to the marriage still have it.
    for (int32_t m = 1; m <= marriages && !m_stopped; ++m) {
        if (!liveMar[(size_t)m] || !m_reader->ReadRecord(kOldMarriage, m, mar)) continue;
        const int32_t h = OldDword(mar + kMarHusband), w = OldDword(mar + kMarWife);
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
            const int32_t child = OldDword(rec + kLinkChild), m = OldDword(rec + kLinkMarriage);
            const bool childLive = child >= 1 && child <= people && liveInd[(size_t)child];
            const bool marriageOk = m == 0 || (m >= 1 && m <= marriages && liveMar[(size_t)m]);
            if (childLive && marriageOk) made = K5_SetRelation(child, 0, kRelParents, m > 0 ? m : -1);
            if (made == n) {
                linkChild[(size_t)n] = child;
                CFamilyLink fl;
                if (K5_GetRecord(n, kKindFamilyLink, &fl, 0, kNavExact) == 1) {
                    copy.Ordinance(fl.GetSealing(), rec + kLinkSealing, 'p');
                    if (K5_UpdateRecord(n, kKindFamilyLink, &fl, 0) != 1) m_losses.records++;
                }
                copy.Citations(OldDword(rec + kLinkSealing + kOrdCitations), n, 'p');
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
        copy.Walk(kOldFamilyLink, OldDword(mar + kMarFirstChild), kLinkNextOfMarriage, [&](int32_t, const uint8_t* link) {
            children.push_back(OldDword(link + kLinkChild));
            return true;
        });
        if (children.size() > 1 && K5_SetOrder(m, children.data(), kRelChildren, (int)children.size()) != 1)
            m_losses.records++;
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
    int32_t done = 0;
    for (int32_t n : MedianFirstOrder(byName)) {
        if (StopRequested()) return;
        Step(++done);
        if (!m_reader->ReadRecord(kOldIndividual, n, rec)) {
            m_losses.records++;
            continue;
        }
        copy.Individual(n, rec, names[(size_t)n], linkChild);
    }

    // A marriage's change time last of all its writes, as an individual's.
    for (int32_t m = 1; m <= marriages && !m_stopped; ++m)
        if (liveMar[(size_t)m] && K5_SetIndividualTime(m, kKindMarriage, marriageTimes[(size_t)m]) != 1) m_losses.records++;

    // Deleted records last: each goes on the front of its free list.
    DeleteStandIns(kKindFamilyLink, deadLinks);
    DeleteStandIns(kKindMarriage, deadMar);
    DeleteStandIns(kKindIndividual, deadInd);
    if (m_progress) m_progress->SetPosition(total);
}

// ---- Header ----------------------------------------------------------------------

void COldFileConverter::HeaderPass()
{
    const uint8_t* head = m_reader->Head();
    K5_SetHeaderDword730(OldDword(head + oldhead::kIndividual268));
    K5_SetHeaderDword1626(OldDword(head + oldhead::kIndividual1138));
    SubmitterData sub;
    // The name in slash form, its surname delimiters taken out.
    std::wstring name = BuildOldName(OldRecordField(head, oldhead::kSubmitterSurname, 61),
                                     OldRecordField(head, oldhead::kSubmitterGiven, 61), L"", L"", L"");
    std::wstring delimiter = LoadStringText(IDS_SURNAME_DELIMITER);
    const wchar_t d = delimiter.empty() ? L'/' : delimiter[0];
    name.erase(std::remove(name.begin(), name.end(), d), name.end());
    while (!name.empty() && name.back() == L' ') name.pop_back();
    sub.texts[0] = FitUtf8(name, 84);
    for (int i = 0; i < 5; ++i) sub.texts[1 + i] = FitUtf8(OldRecordField(head, oldhead::kSubmitterTexts + 61 * i, 61), 84);
    sub.texts[6] = FitUtf8(OldRecordField(head, oldhead::kSubmitter843, 26), 52);
    sub.texts[7] = FitUtf8(OldRecordField(head, oldhead::kSubmitter869, 28), 28);
    if (m_reader->IsV4()) {
        sub.texts[8] = FitUtf8(OldRecordField(head, oldhead::kSubmitter1600, 61), 84);
        K5_SetChangeLogEnabled(head[oldhead::kChangeLog] ? 1 : 0);
        K5_SetModificationCount(head[oldhead::kCloseCount] | head[oldhead::kCloseCount + 1] << 8);
        K5_SetHeaderOption(1, 0);
    }
    K5_UpdateRecord(0, kKindSubmitter, RecordRef(&sub));
}
