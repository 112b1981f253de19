// tests/maint/CheckTestKit.cpp
// The family, the sink and the runs of the check-and-repair tests.
#include "base/MessageCapture.h"
#include "tests/maint/CheckTestKit.h"

#include "afx/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/MediaItem.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace crkit {

namespace {

// No engine message box ever blocks a test.
struct QuietEngine {
    QuietEngine()
    {
        EngineServices s = {};
        m_previousMessage = SetAppMessageCapture([](HWND, const wchar_t*, const wchar_t*, UINT) { return IDOK; });
        SetEngineServices(s);
    }
    // Puts back the message capture found at construction, but the services become an empty set,
    // not whatever was installed before.
    ~QuietEngine()
    {
        SetEngineServices(EngineServices{});
        SetAppMessageCapture(m_previousMessage);
    }
    AppMessageFn m_previousMessage = nullptr;
};

// These ids close a run or say why it stopped; Findings() counts every other id as a finding, so a
// new summary id has to be added here too.
bool IsSummary(unsigned id)
{
    return id == IDS_CR_SUMMARY || id == IDS_CR_SUMMARY_ONE || id == IDS_CR_SUMMARY_FINDINGS || id == IDS_CR_SUMMARY_REPAIRED ||
           id == IDS_CR_STOPPED || id == IDS_CR_STOPPED_WRITTEN || id == IDS_CR_NOT_OPENED;
}

// Returns the new record's number. Each person gets a nickname besides the primary name, so a
// search for the primary name has to check the type of the string it reads.
LONG AddPerson(const wchar_t* name, char sex, const wchar_t* birth, const wchar_t* place, const wchar_t* temple)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.AddName(new CName(L"Nick", kNameNickname));
    ind.GetIndividualSex().SetLetter(sex);
    ind.GetBirth().GetDate().SetText(birth);
    ind.GetBirth().GetPlace().SetText(place);
    ind.GetEndowment().GetDate().SetText(L"1 JAN 1990");
    ind.GetEndowment().GetTempleRef().SetCode(temple);
    ind.GetEndowment().SetHasTemple(1);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

CMediaItem* Items(std::initializer_list<const wchar_t*> paths)
{
    CMediaItem* first = nullptr;
    // tail points at the link to fill next, so the first item needs no special case, the order of
    // paths is kept, and an empty list gives null.
    CMediaItem** tail = &first;
    for (const wchar_t* p : paths) {
        *tail = new CMediaItem;
        (*tail)->m_path = p;
        (*tail)->m_cType = 'P';
        tail = &(*tail)->m_pNext;
    }
    return first;
}

} // namespace

std::vector<CheckMessage> Capture::Findings() const
{
    std::vector<CheckMessage> out;
    for (const CheckMessage& l : lines)
        if (!IsSummary(l.id)) out.push_back(l);
    return out;
}

// Keeps the order of the run and any repeats, so a test can compare the whole sequence.
std::vector<unsigned> Capture::FindingIds() const
{
    std::vector<unsigned> out;
    for (const CheckMessage& l : Findings()) out.push_back(l.id);
    return out;
}

// Looks through every written line, summaries included, unlike Findings(); messages that went to
// ShowMessage are not searched.
bool Capture::Has(unsigned id) const
{
    for (const CheckMessage& l : lines)
        if (l.id == id) return true;
    return false;
}

std::string Capture::Dump() const
{
    std::ostringstream out;
    for (const CheckMessage& l : lines) {
        out << l.id << (l.repaired ? "*" : "") << "(";
        for (const CheckArg& a : l.args)
            out << (a.kind == CheckArg::kText ? std::string("text") : std::to_string(a.number)) << ",";
        out << ") ";
    }
    return out.str();
}

RunResult RunCheck(const std::wstring& path, int repair, int forceIndex, unsigned stopAtHeading)
{
    // Declared first so that it is destroyed last: the message capture stays in place until the
    // run and the engine are gone.
    QuietEngine quiet;
    RunResult r;
    // Has to be set before Run(), as Progress compares it with each heading and answers 0 at step
    // 0 of the matching one.
    r.capture.stopAtHeading = stopAtHeading;
    CFamilyFile engine;
    engine.OpenForCheck(path, repair ? 0 : 1);
    // The run writes into r.capture, so r must be declared before it and outlive it.
    CCheckRepair run(engine, path, repair, r.capture);
    run.ForceIndexRebuild(forceIndex);
    r.result = run.Run();
    engine.Close();
    return r;
}

// Neither this nor SetWord checks the range: at and the three bytes after it must lie inside the
// string. SetWord overwrites in place and leaves the length as it is.
int32_t Word(const std::string& b, int64_t at) { return le::GetI32LE((const uint8_t*)b.data() + at); }
void SetWord(std::string& b, int64_t at, int32_t v) { le::PutI32LE((uint8_t*)&b[(size_t)at], v); }

// Answers 0 for a type or number that BuildFamily did not record.
int64_t Family::Offset(int type, int32_t number) const
{
    auto it = offsets.find({type, number});
    return it == offsets.end() ? 0 : it->second;
}

int32_t Family::NamePos(int32_t individual) const
{
    auto it = names.find(individual);
    return it == names.end() ? 0 : it->second;
}

// Keys join kind and text, as in "2:Sevilla". BuildFamily enters only its six places under kind 2,
// so any other text or kind gives 0.
int32_t Family::PoolPos(const wchar_t* text, int kind) const
{
    auto it = pool.find(std::to_wstring(kind) + L":" + text);
    return it == pool.end() ? 0 : it->second;
}

std::string WithBadSex(const Family& f)
{
    std::string b = f.bytes;
    // The sex letter is byte 202 of the individual record. Offset() would give 0 for an unrecorded
    // father and the write would land near the file's start, so this relies on BuildFamily having
    // listed him.
    b[(size_t)f.Offset(kTypeIndividual, f.n.at("father")) + 202] = 'X';
    return b;
}

// Works in two passes: the K5_ functions write the family and close it, then a second engine opens
// the finished file to note where records, names and place strings lie. The bytes are read last,
// after that engine has closed.
Family BuildFamily(const testpaths::ScratchDir& dir, const wchar_t* name)
{
    QuietEngine quiet;
    Family f;
    f.path = dir.File(name);
    {
        CFamilyFile engine;
        // The K5_ calls work on the engine set here. The previous one is put back before this
        // block ends, since the local engine dies with it.
        CFamilyFile* previous = K5_SetEngine(&engine);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function returns a Family.
        EXPECT_EQ(K5_CreateFile(f.path.c_str()), 1);
        EXPECT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
        auto& n = f.n;
        n["father"] = AddPerson(L"Ἀλέξανδρος /Παπαδόπουλος/", 'M', L"3 MAR 1850", L"Αθήνα", L"LONDO");
        n["mother"] = AddPerson(L"Мария /Иванова/", 'F', L"1852", L"Москва", L"LONDO");
        n["kid1"] = AddPerson(L"José /Núñez/", 'M', L"1875", L"Sevilla", L"SLAKE");
        n["kid2"] = AddPerson(L"小龙 /李/", 'F', L"1877", L"北京", L"SLAKE");
        n["uncle"] = AddPerson(L"Ole /Søren/", 'U', L"ABT 1830", L"Århus", L"MANTI");
        n["aunt"] = AddPerson(L"Anna /Müller/", 'F', L"1833", L"Köln", L"MANTI");
        n["gone"] = AddPerson(L"Temp /Deleted/", 'M', L"1900", L"Århus", L"MANTI");
        n["m1"] = K5_SetRelation(n["father"], n["mother"], kRelHusband, 0);
        n["m2"] = K5_SetRelation(n["uncle"], n["aunt"], kRelHusband, 0);
        // Gives both the father and the aunt a second marriage.
        n["m3"] = K5_SetRelation(n["father"], n["aunt"], kRelHusband, 0);
        // Made only to be deleted below, together with "gone", so that the file holds deleted
        // records.
        n["m4"] = K5_SetRelation(n["kid1"], n["gone"], kRelHusband, 0);
        n["link1"] = K5_SetRelation(n["kid1"], 0, kRelParents, n["m1"]);
        n["link2"] = K5_SetRelation(n["kid2"], 0, kRelParents, n["m1"]);
        // kid2 is linked to two sets of parents, m1 and m2.
        n["link3"] = K5_SetRelation(n["kid2"], 0, kRelParents, n["m2"]);
        std::wstring longNote = L"Ἀλέξανδρος sailed from Πειραιάς. ";
        while (longNote.size() < 400) longNote += L"He kept a log of every voyage. ";
        EXPECT_GT(K5_SetNoteText(n["father"], longNote.c_str(), 0, 0, kKindIndividual), 0);
        EXPECT_GT(K5_SetNoteText(n["m1"], L"Married in the church of Αγία Ειρήνη.", 0, 0, kKindMarriage), 0);

        RepositoryRecord rep;
        rep.m_name = L"Αρχείο Αθηνών";
        // Stored before the source, which needs the repository's number; likewise the source comes
        // before its citations and the event type before its event.
        n["rep"] = K5_AddRecord(kKindRepository, 0, &rep);
        SourceRecord src;
        src.m_title = L"Parish register";
        src.m_nRepository = n["rep"];
        src.SetNotes(L"Kept in the vestry.");
        src.SetMediaItems(Items({L"page1.jpg", L"page2.jpg"}), 1);
        n["src"] = K5_AddRecord(kKindSource, 0, &src);
        SourceRecord census;
        census.m_title = L"Census 1880";
        n["src2"] = K5_AddRecord(kKindSource, 0, &census);
        // The letter tells which kind of record the owner number belongs to: 'B' and 'I' an
        // individual, 'M' a marriage, 'p' a parent link. TakeCensus reads it back the same way.
        const struct { const char* key; const char* owner; char letter; } cites[] = {
            {"cit1", "father", 'B'}, {"cit2", "father", 'B'}, {"cit3", "kid1", 'I'},
            {"cit4", "m1", 'M'},     {"cit5", "link1", 'p'},
        };
        for (const auto& c : cites) {
            CitationRecord cit;
            cit.m_nSource = n["src"];
            cit.m_nOwner = n[c.owner];
            cit.m_cOwner = c.letter;
            cit.m_text = L"folio 9";
            n[c.key] = K5_AddRecord(kKindCitation, 0, &cit);
        }
        CEventType grad;
        grad.SetTitle(L"Αποφοίτηση");
        grad.SetAbbreviation(L"Grad.");
        grad.SetShortForm(L"GRAD");
        n["etype"] = K5_AddRecord(kKindEventType, 0, &grad);
        CUserEvent ev(n["father"], 'I', n["etype"]);
        ev.GetDate().SetText(L"1870");
        ev.GetPlace().SetText(L"Αθήνα");
        n["event"] = K5_AddRecord(kKindEvent, 0, &ev);
        EXPECT_EQ(K5_LinkRecord(n["event"], kKindEvent, n["father"], 'I', 0, 0), 1);
        CIndividual withAddress;
        // Loads the stored record first, so the update adds the address to kid2's existing data
        // instead of replacing it with a blank individual.
        EXPECT_EQ(K5_GetRecord(n["kid2"], kKindIndividual, &withAddress, 0, kNavExact), 1);
        withAddress.SetAddressName(L"李小龙");
        withAddress.SetPhone(L"+86 10 1234");
        EXPECT_EQ(K5_UpdateRecord(n["kid2"], kKindIndividual, &withAddress, 0), 1);
        EXPECT_EQ(K5_DeleteRecord(n["m4"], kKindMarriage), 1);
        EXPECT_EQ(K5_DeleteRecord(n["gone"], kKindIndividual), 1);
        K5_CloseFile(f.path.c_str());
        K5_SetEngine(previous);
    }
    // Where everything lies.
    CFamilyFile engine;
    EXPECT_EQ(engine.OpenForCheck(f.path, 1), 1);
    for (int type : {2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 17, 20}) {
        const RecordTypeInfo* t = FindRecordType(type);
        const int32_t highest = engine.HeaderWord(t->slot);
        // Numbers run from 1 to the highest in the header. No state is checked, so deleted records
        // such as "gone" get an offset as well.
        for (int32_t k = 1; k <= highest; ++k) f.offsets[{type, k}] = engine.RecordOffset(k, type, t->size, t->perBlock);
    }
    uint8_t rec[kMaxRecordSize];
    for (int32_t k = 1; k <= engine.HeaderWord(22); ++k) {
        if (engine.GetRecordState(kTypeIndividual, k, rec) != 1) continue;
        uint8_t str[namerec::kBufferSize];
        // The first word of an individual is the position of its first name string, and the first
        // word of each string is the position of the next. The walk ends at 0, at an unreadable
        // string or at the first string of type 1; without one, NamePos() gives 0.
        for (int32_t pos = le::GetI32LE(rec); pos > 0; pos = le::GetI32LE(str)) {
            if (engine.ReadNameRecord(pos, str) == 0) break;
            if (str[namerec::kType] == 1) {
                f.names[k] = pos;
                break;
            }
        }
    }
    for (const wchar_t* place : {L"Αθήνα", L"Москва", L"Sevilla", L"北京", L"Århus", L"Köln"}) {
        uint8_t s[poolrec::kBufferSize];
        int32_t parent = 0;
        f.pool[std::wstring(L"2:") + place] = engine.FindString(place, 2, s, &parent);
    }
    engine.Close();
    f.bytes = testpaths::ReadFileBytes(f.path);
    return f;
}

Census TakeCensus(const std::wstring& path)
{
    QuietEngine quiet;
    Census c;
    CFamilyFile engine;
    // A file that does not open gives an empty census, which looks the same as a file without live
    // records.
    if (engine.OpenForCheck(path, 1) != 1) return c;
    uint8_t rec[kMaxRecordSize];
    // Links found, with the type of the record they name; kept when that
    // record is live.
    std::vector<std::tuple<int, int32_t, int32_t, int>> found;
    for (int type : {2, 3, 4, 5, 6, 7, 8, 12, 13, 17, 20}) {
        const RecordTypeInfo* t = FindRecordType(type);
        // The cap keeps a damaged header word from sending the loop through billions of numbers.
        const int32_t highest = std::min(engine.HeaderWord(t->slot), 1000000);
        for (int32_t k = 1; k <= highest; ++k) {
            if (engine.GetRecordState(type, k, rec) != 1) continue;
            // A blank record within a damaged highest number is no record.
            if (std::all_of(rec, rec + t->size, [](uint8_t x) { return x == 0; })) continue;
            c.live[type].push_back(k);
            // Notes the number at byte offset at as a link to a record of type target. Zero or
            // negative numbers, and owner letters that ownerType maps to 0, leave no link.
            auto link = [&](int kind, int at, int target) {
                const int32_t v = le::GetI32LE(rec + at);
                if (v > 0 && target) found.emplace_back(kind, k, v, target);
            };
            auto ownerType = [&](int letter) {
                switch (letter) {
                case 'I': case 'A': case 'B': case 'C': case 'D': case 'E': case 'R': case 'P': case 100: return 2;
                case 'M': case 'G': case 'S': case 102: return 3;
                case 'U': case 'V': return 12;
                case 'p': return 5;
                default: return 0;
                }
            };
            switch (type) {
            // Marriage 1 with husband 1 and wife 2 gives ('h', 1, 1) and ('w', 1, 2).
            case kTypeMarriage: link('h', 4, 2); link('w', 8, 2); break;
            case kTypeFamilyLink: link('c', 12, 2); link('f', 0, 3); break;
            case kTypeCitation: link('o', 128, ownerType(rec[132])); break;
            case kTypeEvent: link('o', 8, ownerType(rec[44])); break;
            case kTypeMedia: link('o', 0, ownerType(rec[29])); break;
            case kTypeIndividual: link('a', 36, 17); break;
            default: break;
            }
        }
    }
    // Done only after all types are read, because a link may name a type that comes later:
    // individuals (2) point to type 17.
    for (const auto& l : found) {
        // operator[] adds an empty list for a type without live records, so live can hold a key
        // with nothing under it.
        const std::vector<int32_t>& live = c.live[std::get<3>(l)];
        if (std::find(live.begin(), live.end(), std::get<2>(l)) != live.end())
            c.links.emplace_back(std::get<0>(l), std::get<1>(l), std::get<2>(l));
    }
    engine.Close();
    return c;
}

} // namespace crkit
