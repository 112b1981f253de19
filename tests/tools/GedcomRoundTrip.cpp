// tests/tools/GedcomRoundTrip.cpp
// Whole-file import, export and their round trip (GedcomRoundTrip.h).
#include "tests/tools/GedcomRoundTrip.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UniqueId.h"
#include "db/model/UserEvent.h"
#include "exchange/GedcomDialect.h"
#include "exchange/GedcomExporter.h"
#include "exchange/GedcomImportCommand.h"
#include "media/MediaItems.h"
#include "text/Utf8.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Runs GEDCOM files through import and export and turns family files into text, so that two of
// them can be compared line by line. Import, export and description each open the family file,
// work on it and close it again; GedcomRoundTrip chains them and gathers the differences. The
// small helpers that read records work on whichever family file is open at the time, so they may
// be called only between the open and the close. The texts leave out record numbers, since the
// same person may have another number after an import.
std::wstring W(const CString& s)
{
    return std::wstring((const wchar_t*)s, (size_t)s.GetLength());
}

std::string Narrow(const std::wstring& s)
{
    // The first call only asks for the size. The last byte of the buffer is dropped as the
    // terminating null; when the size is not positive, the single byte set aside is dropped too
    // and the result is empty.
    const int need = Utf16ToUtf8(s.c_str(), nullptr, 0);
    std::string out(need > 0 ? (size_t)need : 1, '\0');
    if (need > 0) Utf16ToUtf8(s.c_str(), &out[0], need);
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}

// The date as the export writes it: the display form of a date follows
// the case and the digits it was typed with, the export's form does not.
std::wstring DateText(const CDate& d)
{
    return d.HasValue() || d.HasStatus() ? CGedcomDialect::GedcomDate(d) : std::wstring();
}

std::wstring EventText(const CKyvEvent& e)
{
    return DateText(e.GetDate()) + L" | " + W(e.GetPlace().GetText());
}

// The engine hands out the text as a buffer that must go back through K5_FreeText, so it is copied
// first. A null result reads as an empty note.
std::wstring Note(LONG n, RecordKind kind)
{
    wchar_t* t = K5_GetNoteText(n, 0, kind, 0, 1, 0);
    std::wstring s = t ? t : L"";
    K5_FreeText(t);
    return s;
}

bool g_bWithUid = true;   // DescribeFamilyFile's choice, for NameOf

// Stands for a person wherever one is mentioned: primary name plus "#" and the unique identifier
// when that is wanted and can be formatted. "-" means no number or no such record, so an absent
// spouse still fills its place in the line.
std::wstring NameOf(LONG rin)
{
    CIndividual ind;
    if (rin <= 0 || !K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact)) return L"-";
    CString uid;
    return W(ind.GetNameText(kNamePrimary)) +
           (g_bWithUid && FormatUniqueId(ind.m_uniqueId, uid, 0) ? L"#" + W(uid) : L"");
}

std::wstring MediaText(const CMediaItem& m)
{
    // Only the low seven bits of the flags take part in the comparison. A type of 0 is written as
    // a blank, because a null inside the text would cut it short in Narrow, which passes it on as
    // a null-terminated string.
    return L"  media " + W(m.m_path) + L" | " + W(m.m_title) + L" | " + W(m.m_note) + L" | " + W(m.m_soundFile) +
           L" | " + (wchar_t)(m.m_cType ? m.m_cType : ' ') + L" " + std::to_wstring(m.m_nFlags & 0x7F) + L" " +
           std::to_wstring(m.m_crop[0]) + L"," + std::to_wstring(m.m_crop[1]) + L"," + std::to_wstring(m.m_crop[2]) +
           L"," + std::to_wstring(m.m_crop[3]) + L" " + std::to_wstring(m.m_nSlideTime);
}

// Appends the citations that hang on one owner record under one letter, each followed by its
// media. The letter picks out the event or part of the record that is cited, so callers go through
// the letters one by one. The engine's order is kept: the same citations in another order count as
// a difference.
void Citations(std::vector<std::wstring>& out, LONG owner, char letter)
{
    std::vector<int32_t> list;
    if (owner > 0) K5_GetRinList(list, kKindCitation, owner, letter);
    for (int32_t c : list) {
        CitationRecord cit;
        // A listed number without a readable record is passed over, while a citation whose source
        // cannot be read stays in the text with "-" for its title.
        if (!K5_GetRecord(c, kKindCitation, RecordRef(&cit))) continue;
        SourceRecord src;
        const std::wstring title = cit.m_nSource > 0 && K5_GetRecord(cit.m_nSource, kKindSource, RecordRef(&src))
                                       ? W(src.m_title) : L"-";
        out.push_back(std::wstring(L"  cite ") + (wchar_t)letter + L" " + title + L" | " + W(cit.m_text) + L" | " +
                      W(cit.m_comments) + L" | " + W(cit.m_actualText) + L" | " + DateText(cit.m_date));
        for (const CMediaItem* m = cit.GetMediaItems(); m; m = m->m_pNext) out.push_back(MediaText(*m));
    }
}

void UserEvents(std::vector<std::wstring>& out, LONG owner, char letter)
{
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, letter);
    for (int32_t e : events) {
        CUserEvent ev;
        if (!K5_GetRecord(e, kKindEvent, &ev, 0, kNavExact)) continue;
        CEventType t;
        K5_GetRecord(ev.GetEventTypeNumber(), kKindEventType, &t, 0, kNavExact);
        out.push_back(L"  event " + W(t.GetTitle()) + L" [" + W(t.GetGedcomTag()) + L"] " + EventText(ev) + L" | " +
                      W(ev.GetDescription()) + L" | " + (wchar_t)(ev.GetFlagLetter() ? ev.GetFlagLetter() : ' ') +
                      L" | " + (ev.GetHasTemple() ? W(ev.GetTempleRef().GetCode()) : L""));
        // Here the owner is the event record, not the person or marriage, and the letter tells the
        // two apart: V for the events of a marriage, U for those of an individual.
        Citations(out, e, letter == 'M' ? 'V' : 'U');
    }
}

} // namespace

GedcomImportOutcome ImportIntoNewFamilyFile(const std::wstring& ged, const std::wstring& kyv)
{
    GedcomImportOutcome r;
    // The import must start from an empty family file, or people from an earlier run in the same
    // folder would be counted and described too. The result is not looked at, as there is often no
    // file to delete.
    DeleteFileW(kyv.c_str());
    if (K5_CreateFile(kyv.c_str()) != 1 || K5_OpenFile(kyv.c_str(), kFileCurrent) != 1) return r;
    r.created = 1;
    CGedcomImporter importer(ged, kyv, 1, 0);
    r.ok = ImportIntoOpenFamilyFile(importer);
    // The counts are taken whatever r.ok says, so a broken-off import still shows how far it came.
    r.individuals = importer.m_read[CGedcomImporter::kIndividuals];
    r.marriages = importer.m_read[CGedcomImporter::kMarriages];
    r.sources = importer.m_read[CGedcomImporter::kSources];
    r.repositories = importer.m_read[CGedcomImporter::kRepositories];
    r.errors = importer.m_log.ErrorCount();
    r.notKept = importer.m_log.NotKeptCount();
    for (const auto& m : importer.m_log.Counts()) r.messages[m.first] = m.second;
    std::ifstream in(importer.m_reportPath.c_str(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The report is read as two-byte units, low byte first, from the third byte on: FF FE 41 00 42
    // 00 gives "AB". A missing or empty report leaves the text empty, and an odd last byte is
    // dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) r.report.push_back((wchar_t)((uint8_t)bytes[i] | (uint8_t)bytes[i + 1] << 8));
    // The later steps open the family file by its path themselves, so it must not stay open here.
    K5_CloseFile(kyv.c_str());
    return r;
}

int ExportWholeFamilyFile(const std::wstring& kyv, const std::wstring& ged, int charset)
{
    if (K5_OpenFile(kyv.c_str(), kFileCurrent) != 1) return 0;
    CGedcomExporter exporter;
    exporter.m_options.charset = charset;
    // All these parts are switched on because whatever an export leaves out is missing from the
    // next family file, and the comparison would report it as lost.
    exporter.m_options.notes = exporter.m_options.sources = exporter.m_options.multimedia = 1;
    exporter.m_options.address = exporter.m_options.ordinances = exporter.m_options.living = 1;
    exporter.m_options.confidential = 1;
    // The family file's own submitter, as the program's export names it.
    SubmitterData own;
    // Without a readable submitter record 1 the exporter keeps its own setting for the submitter.
    if (K5_GetRecord(1, kKindSubmitter, RecordRef(&own)) == 1) {
        GedcomSubmitter submitter;
        for (int i = 0; i < 9; ++i) submitter.texts[i] = own.texts[i];
        exporter.SetSubmitter(submitter);
        exporter.m_options.submitter = 1;
    }
    // Run is called only once the output is open, and the family file is closed below on success
    // and failure alike.
    int ok = exporter.OpenOutput(ged, kyv);
    if (ok) {
        exporter.m_outputPathText = ged;
        ok = exporter.Run(nullptr, nullptr);
    }
    K5_CloseFile(kyv.c_str());
    return ok;
}

std::vector<std::wstring> DescribeFamilyFile(const std::wstring& kyv, bool withUid)
{
    // Set before any record is read, since NameOf takes it from here for every person, spouse and
    // child of this description.
    g_bWithUid = withUid;
    std::vector<std::wstring> out;
    if (K5_OpenFile(kyv.c_str(), kFileCurrent) != 1) return {L"cannot open"};
    // One block of lines per person. The blocks are sorted as wholes, so each person's lines stay
    // together and in the order they were added.
    std::vector<std::vector<std::wstring>> people;
    const LONG high = K5_GetHighestRecordNumber(kKindIndividual);
    for (LONG rin = 1; rin <= high; ++rin) {
        CIndividual ind;
        // Numbers up to the highest may have no record; these gaps are passed over.
        if (!K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact)) continue;
        K5_LoadIndividual(rin, &ind, 9);
        std::vector<std::wstring> b;
        b.push_back(L"person " + NameOf(rin) + L" " + (wchar_t)(ind.GetSexLetter() ? ind.GetSexLetter() : ' '));
        // The slot number is part of the line, so a name that moves to another slot shows as a
        // difference.
        for (int t = 2; t <= 11; ++t)
            if (!ind.GetNameText(t).IsEmpty()) b.push_back(L"  name " + std::to_wstring(t) + L" " + W(ind.GetNameText(t)));
        // The letter serves twice: as the label in the text and as the key under which the
        // citations of that event are looked up.
        const struct { const CKyvEvent* e; char letter; } events[] = {
            {&ind.GetBirth(), 'B'}, {&ind.GetChristening(), 'C'}, {&ind.GetDeath(), 'D'}, {&ind.GetBurial(), 'R'},
            {&ind.GetBaptism(), 'A'}, {&ind.GetEndowment(), 'E'}};
        for (const auto& e : events) {
            b.push_back(std::wstring(L"  ") + (wchar_t)e.letter + L" " + EventText(*e.e));
            Citations(b, rin, e.letter);
        }
        for (int f = 0; f < kContactFieldCount; ++f)
            if (!ind.GetContactField((ContactField)f).IsEmpty())
                b.push_back(L"  contact " + std::to_wstring(f) + L" " + W(ind.GetContactField((ContactField)f)));
        UserEvents(b, rin, 'I');
        // The chain goes by record number and ends at 0 or at an unreadable record. The limit of
        // 100 ends a chain that leads back into itself, which would otherwise never stop.
        for (int32_t n = FindMediaChainHead(GetMediaItemLink(rin, kKindIndividual)), k = 0; n > 0 && k < 100; ++k) {
            CMediaItem m;
            if (!K5_GetRecord(n, kKindMedia, RecordRef(&m))) break;
            b.push_back(MediaText(m));
            n = m.m_nNext;
        }
        b.push_back(L"  note " + Note(rin, kKindIndividual));
        Citations(b, rin, 'I');
        std::vector<int32_t> parents;
        K5_GetRelationList(parents, kRelParents, 3, rin, 0);
        // The list comes in groups of four, of which the first entry is the marriage and the
        // fourth the family link. With eight entries the marriages are at 0 and 4 and the links at
        // 3 and 7; an incomplete group at the end is not read.
        for (size_t i = 0; i + 3 < parents.size(); i += 4) {
            CMarriage m;
            K5_GetRecord(parents[i], kKindMarriage, &m, 0, kNavExact);
            CFamilyLink fl;
            const bool link = K5_GetRecord(parents[i + 3], kKindFamilyLink, &fl, 0, kNavExact) != 0;
            b.push_back(L"  parents " + NameOf(m.m_nHusband) + L" + " + NameOf(m.m_nWife) + L" " +
                        (link ? std::wstring{(wchar_t)fl.GetFatherRelationship(), (wchar_t)fl.GetMotherRelationship(),
                                             (wchar_t)fl.GetStatus()} + L" " + EventText(fl.GetSealing())
                              : L""));
        }
        std::vector<int32_t> marriages;
        // Marriages are reached through the people, so a couple is described under each spouse
        // whose list names the marriage, children included.
        K5_GetRelationList(marriages, kRelSpouses, 0, rin, 0);
        for (int32_t m : marriages) {
            CMarriage mar;
            if (!K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact)) continue;
            b.push_back(L"  marriage " + NameOf(mar.m_nHusband) + L" + " + NameOf(mar.m_nWife) + L" " +
                        (wchar_t)mar.m_cStatus + L" " + EventText(mar.GetMarriageEvent()) + L" " +
                        EventText(mar.GetSealingToSpouse()));
            std::vector<int32_t> children;
            K5_GetRelationList(children, kRelChildren, 0, m, 0);
            for (int32_t c : children) b.push_back(L"    child " + NameOf(c));
            b.push_back(L"    note " + Note(m, kKindMarriage));
            Citations(b, m, 'M');
            // A marriage has citations under two letters, M and G, and both lists are needed for a
            // full text.
            Citations(b, m, 'G');
            UserEvents(b, m, 'M');
        }
        people.push_back(b);
    }
    // Sorting makes the text independent of record numbers. The first line, with name and
    // identifier, decides; between equal first lines the lines below it do.
    std::sort(people.begin(), people.end());
    for (const auto& p : people) out.insert(out.end(), p.begin(), p.end());
    std::vector<std::wstring> sources;
    const LONG highSource = K5_GetHighestRecordNumber(kKindSource);
    for (LONG s = 1; s <= highSource; ++s) {
        SourceRecord src;
        if (!K5_GetRecord(s, kKindSource, RecordRef(&src))) continue;
        RepositoryRecord rep;
        // The repository is written out in place of its number, with "-" when the source has none
        // or it cannot be read.
        const std::wstring repo = src.m_nRepository > 0 && K5_GetRecord(src.m_nRepository, kKindRepository, RecordRef(&rep))
                                      ? W(rep.m_name) + L" / " + W(rep.m_address[0]) + L" / " + W(rep.m_phone) + L" / " + W(rep.m_noteText)
                                      : L"-";
        // Of a source's media only the first item goes into the text.
        sources.push_back(L"source " + W(src.m_title) + L" | " + W(src.m_author) + L" | " + W(src.m_publication) +
                          L" | " + W(src.m_callNumber) + L" | " + W(src.m_text) + L" | " + W(src.m_notes) + L" | " + repo +
                          (src.GetMediaItems() ? MediaText(*src.GetMediaItems()) : L""));
    }
    std::sort(sources.begin(), sources.end());
    out.insert(out.end(), sources.begin(), sources.end());
    K5_CloseFile(kyv.c_str());
    return out;
}

std::vector<std::string> CompareExports(const std::wstring& first, const std::wstring& second)
{
    auto lines = [](const std::wstring& path) {
        std::ifstream in(path.c_str(), std::ios::binary);
        std::vector<std::string> out;
        std::string line;
        // Starts as true because a byte-order mark before "0 HEAD" keeps the first line from
        // matching "0 " at all. The first other level-0 line ends the header; from there on, DATE,
        // TIME and FILE lines are compared like the rest.
        bool head = true;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.compare(0, 2, "0 ") == 0 && line != "0 HEAD") head = false;
            if (head && (line.compare(0, 7, "1 DATE ") == 0 || line.compare(0, 7, "2 TIME ") == 0 ||
                         line.compare(0, 7, "1 FILE ") == 0))
                continue;
            out.push_back(line);
        }
        return out;
    };
    const std::vector<std::string> a = lines(first), b = lines(second);
    std::vector<std::string> problems;
    // Lines are compared by position, with no attempt to realign. One added line therefore makes
    // nearly all that follow differ, and the limit of 10 keeps the list short.
    for (size_t i = 0; i < std::max(a.size(), b.size()) && problems.size() < 10; ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
        if (x != y) problems.push_back("line " + std::to_string(i + 1) + ": " + x + " <> " + y);
    }
    return problems;
}

std::vector<std::string> GedcomRoundTrip(const std::wstring& ged, const std::wstring& dir)
{
    std::vector<std::string> problems;
    const std::wstring a = dir + L"\\a.kyv", b = dir + L"\\b.ged", bk = dir + L"\\b.kyv", c = dir + L"\\c.ged",
                       ck = dir + L"\\c.kyv", d = dir + L"\\d.ged";
    const GedcomImportOutcome first = ImportIntoNewFamilyFile(ged, a);
    if (!first.created) return {"the family file cannot be made"};
    if (!ExportWholeFamilyFile(a, b)) return {"the first export failed"};
    const GedcomImportOutcome second = ImportIntoNewFamilyFile(b, bk);
    if (second.individuals != first.individuals || second.marriages != first.marriages)
        problems.push_back("counts differ: " + std::to_string(first.individuals) + "/" + std::to_string(first.marriages) +
                           " then " + std::to_string(second.individuals) + "/" + std::to_string(second.marriages));
    const std::vector<std::wstring> da = DescribeFamilyFile(a), db = DescribeFamilyFile(bk);
    // The limit counts the whole list, so a difference in the counts above leaves room for nine
    // here.
    for (size_t i = 0; i < std::max(da.size(), db.size()) && problems.size() < 10; ++i) {
        const std::wstring x = i < da.size() ? da[i] : L"(none)", y = i < db.size() ? db[i] : L"(none)";
        if (x != y) problems.push_back("record text differs: " + Narrow(x) + " <> " + Narrow(y));
    }
    // A failed export ends the run, and its message is returned in place of the problems gathered
    // so far.
    if (!ExportWholeFamilyFile(bk, c)) return {"the second export failed"};
    for (const std::string& p : CompareExports(b, c)) problems.push_back("the second export differs: " + p);
    // The outcome is not looked at: what this import loses shows up when c.ged and d.ged are
    // compared.
    ImportIntoNewFamilyFile(c, ck);
    if (!ExportWholeFamilyFile(ck, d)) return {"the third export failed"};
    for (const std::string& p : CompareExports(c, d)) problems.push_back("not a fixed point: " + p);
    return problems;
}
