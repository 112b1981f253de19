// tests/exchange/OldFileConversionTest.cpp
// Conversion of the four-generation family (OldFamilyFixture.h) from 3.x
// and 4.x files into new family files, read back through the K5_ functions:
// numbers and free lists, names, places, dates, notes, the chains of
// citations, events, contacts and multimedia items, event types, the
// header; in place with the copy name and the Recycle Bin; stops; losses.
#include "exchange/OldFileConverter.h"
#include "exchange/OldFileDialogs.h"
#include "exchange/OldRecordCopier.h"

#include "db/engine/CheckRepair.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "tests/db_engine/EngineTestKit.h"
#include "tests/exchange/OldFamilyFixture.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// A host that answers as told and records what it was asked.
class ScriptedHost : public IOldFileConversionHost, public IProgress {
public:
    std::wstring newPath;           // chosen in the save dialog; empty: the old path
    int cancelAtPoll = -1;          // the poll that reports Cancel, -1 never
    bool stopAnswer = true;         // the answer to message 8883
    std::function<void()> duringRun;
    std::vector<UINT> statuses;
    int polls = 0, confirms = 0, finished = 0;
    std::vector<std::wstring> told;
    int lastLow = 0, lastHigh = 0;
    bool positionsInRange = true;
    bool hasRecycleBin = true;      // false: the shell has no Recycle Bin here

    bool Ask(const std::wstring&, bool, int32_t) override { return true; }
    bool ChooseNewPath(std::wstring& path) override
    {
        if (!newPath.empty()) path = newPath;
        return true;
    }
    IProgress* BeginProgress(const std::wstring&, const std::wstring&, bool, int32_t, int32_t) override
    {
        if (duringRun) duringRun();
        return this;
    }
    bool ConfirmStop() override
    {
        ++confirms;
        return stopAnswer;
    }
    void Finish() override { ++finished; }
    void Tell(const std::wstring& text) override { told.push_back(text); }
    bool Recycle(const std::wstring& path) override { return hasRecycleBin && RecycleFile(path); }

    void SetRange(int low, int high) override
    {
        lastLow = low;
        lastHigh = high;
    }
    void SetPosition(int pos) override
    {
        if (pos < lastLow || pos > lastHigh) positionsInRange = false;
    }
    void SetStatusId(UINT id) override { statuses.push_back(id); }
    int IsCancelled() override { return polls++ == cancelAtPoll ? 1 : 0; }
};

std::vector<char> Bytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Wine's Recycle Bin is the desktop's trash folder (~/.local/share/Trash):
// the file lies in files/, with a note in info/ of the path it came from.
// Finds the file sent from the scratch folder and takes it out again, so
// test runs leave nothing behind. 1 found, 0 not found, -1 no such folder.
int TakeBackFromTrash(const std::wstring& scratchFolder)
{
    // Wine names the user's Unix home folder in WINEHOMEDIR ("\\??\\Z:\\root").
    wchar_t home[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"WINEHOMEDIR", home, MAX_PATH)) return -1;
    std::wstring trash = home;
    if (trash.compare(0, 4, L"\\??\\") == 0) trash.erase(0, 4);
    trash += L"\\.local\\share\\Trash";
    if (!Exists(trash + L"\\info")) return -1;
    const std::wstring folderName = scratchFolder.substr(scratchFolder.find_last_of(L"\\/") + 1);
    const std::string needle(folderName.begin(), folderName.end());  // an ASCII name
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((trash + L"\\info\\*.trashinfo").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int found = 0;
    do {
        const std::wstring info = trash + L"\\info\\" + fd.cFileName;
        const std::vector<char> text = Bytes(info);
        if (std::string(text.begin(), text.end()).find("/" + needle + "/") == std::string::npos) continue;
        std::wstring name = fd.cFileName;
        name.resize(name.size() - std::wstring(L".trashinfo").size());
        found |= DeleteFileW((trash + L"\\files\\" + name).c_str()) ? 1 : 0;
        DeleteFileW(info.c_str());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return found;
}

class OldFileConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::UseEnglishLibrary();
        oldfix::StartDates();
        K5_InstallRecordCalls();
        m_old = m_dir.File(L"Famille Lefèvre.kyv");
        m_new = m_dir.File(L"Famille Lefèvre (nouveau).kyv");
    }
    void TearDown() override { K5_CloseFile(nullptr); }

    // Converts the family written with the version and faults; the result.
    bool Convert(const char* version, ScriptedHost& host, const oldfix::Faults& faults = oldfix::Faults())
    {
        testsupport::OldFamilyFileBuilder family = oldfix::MakeFamily(version, faults);
        EXPECT_TRUE(family.Write(m_old));
        COldFileConverter converter(host);
        const bool ok = converter.Convert(m_old);
        m_losses = converter.Losses();
        m_copy = converter.CopyPath();
        m_kind = converter.OldKind();
        return ok;
    }

    void OpenNew(const std::wstring& path)
    {
        ASSERT_EQ(K5_ProbeFileKind(path.c_str()), kFileCurrent);
        ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    }

    static CString Name(LONG n, int type = kNamePrimary)
    {
        CIndividual ind;
        EXPECT_EQ(K5_LoadIndividual(n, &ind, 10), 1) << n;
        return ind.GetNameText(type);
    }

    testpaths::ScratchDir m_dir;
    std::wstring m_old, m_new, m_copy;
    OldConversionLosses m_losses;
    int m_kind = 0;
};

std::wstring Text(const CString& s) { return std::wstring((const wchar_t*)s); }

} // namespace

TEST_F(OldFileConversionTest, FourGenerationFamilyOfVersion4)
{
    ScriptedHost host;
    host.newPath = m_new;
    ASSERT_TRUE(Convert("410", host));
    EXPECT_EQ(m_kind, 103);
    EXPECT_EQ(m_losses.Total(), 0);
    EXPECT_TRUE(host.told.empty());
    EXPECT_EQ(host.finished, 1);
    EXPECT_TRUE(host.positionsInRange);
    const std::vector<UINT> passes = {IDS_OLD_PASS_REPOSITORIES, IDS_OLD_PASS_SOURCES, IDS_OLD_PASS_EVENT_TYPES,
                                      IDS_OLD_PASS_RECORDS};
    EXPECT_EQ(host.statuses, passes);
    EXPECT_TRUE(Exists(m_old));  // another name chosen: the old file stays
    OpenNew(m_new);

    // Numbers kept, the deleted ones free.
    EXPECT_EQ(K5_GetHighestRecordNumber(kKindIndividual), 10);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 9);
    EXPECT_TRUE(K5_IsRecordDeleted(kKindIndividual, 4));
    EXPECT_EQ(K5_GetRIN((LONG)0, kRinDeletedIndividual, kNavNext), 4);
    EXPECT_EQ(K5_GetRIN(3, kRinMarriage, kNavExact), 0);
    EXPECT_EQ(K5_GetRIN(4, kRinMarriage, kNavExact), 4);
    EXPECT_EQ(K5_GetHighestRecordNumber(kKindFamilyLink), 7);

    // Names: accented and ANSEL-only letters, alternatives, suffix.
    EXPECT_EQ(Text(Name(1)), L"Jean-Baptiste /Lefèvre/");
    EXPECT_EQ(Text(Name(2)), L"Élodie Françoise /Marchand/");
    EXPECT_EQ(Text(Name(5)), L"Małgorzata /Wiśniewska/");
    EXPECT_EQ(Text(Name(6)), L"Søren Zoë or Zoe /Lefèvre/");
    EXPECT_EQ(Text(Name(7)), L"Þóra /Guðmundsdóttir/");
    EXPECT_EQ(Text(Name(10)), L"Ørjan /Lefèvre/ Jr.");
    EXPECT_EQ(Text(Name(1, kNameNickname)), L"Jeannot");
    EXPECT_EQ(Text(Name(1, kNameTitle)), L"Docteur");
    EXPECT_EQ(Text(Name(1, kNameCauseOfDeath)), L"Fièvre");
    EXPECT_EQ(Text(Name(1, kNameReference)), L"REF-0001");
    EXPECT_EQ(Text(Name(1, kNameCvn)), L"AFN-12AB");
    EXPECT_EQ(Text(Name(2, kNameMarried)), L"Élodie /Lefèvre/");
    EXPECT_EQ(Text(Name(2, kNameAlsoKnownAs)), L"Lodie");

    // Events, places, dates, ordinances.
    CIndividual jb, francois, thora;
    ASSERT_EQ(K5_LoadIndividual(1, &jb, 10), 1);
    EXPECT_EQ(jb.GetSexLetter(), 'M');
    EXPECT_EQ(Text(jb.GetBirth().GetPlace().GetText()), L"Lyon, Rhône, , France");
    EXPECT_EQ(jb.GetBirth().GetDate().GetYear(), 1821);
    EXPECT_EQ(Text(jb.GetDeath().GetPlace().GetText()), L", Kent, , England");
    EXPECT_EQ(jb.GetDeath().GetDate().GetYear(), 1890);
    EXPECT_EQ(jb.GetTimeStamp(), 1000000u);
    EXPECT_EQ(Text(jb.GetAddressCity()), L"Lyon");
    EXPECT_EQ(Text(jb.GetAddressName()), L"Jean-Baptiste Lefèvre");
    ASSERT_EQ(K5_LoadIndividual(3, &francois, 10), 1);
    EXPECT_EQ(Text(francois.GetBirth().GetPlace().GetText()), L"Dover");
    EXPECT_EQ(francois.GetBirth().GetDate().Value().GetQualifier(), 3);
    EXPECT_EQ(francois.GetBaptism().GetDate().Value().GetQualifier(), 6);
    // The baptism's place from the extension record, no temple.
    EXPECT_EQ(Text(francois.GetBaptism().GetPlace().GetText()), L"Paris, , , France");
    EXPECT_EQ(francois.GetBaptism().GetHasTemple(), 0);
    EXPECT_EQ(francois.GetEndowment().GetDate().Value().GetStatus(), 1);
    EXPECT_EQ(Text(francois.GetEndowment().GetTemple()->GetCode()), L"LONDO");
    ASSERT_EQ(K5_LoadIndividual(7, &thora, 10), 1);
    EXPECT_EQ(thora.GetDeath().GetDate().Value().GetYear(), -44);
    EXPECT_EQ(thora.GetBirth().GetDate().Value().GetExtraFlag(), 1);

    // Notes: the lone carriage return gets its line feed.
    EXPECT_EQ(K5_GetEngine()->GetOwnerNoteText(1, 0, CodeOf(kKindIndividual)), L"Né à Lyon.\r\nSoyeux de métier.");
    EXPECT_EQ(K5_GetEngine()->GetOwnerNoteText(1, 0, CodeOf(kKindMarriage)), L"Mariage à Saint-Nizier.");

    // Citations, in chain order, with their sources and notes.
    std::vector<int32_t> cites;
    K5_GetRinList(cites, kKindCitation, 1, 'I');
    ASSERT_EQ(cites.size(), 2u);
    CitationRecord c1, c2;
    ASSERT_EQ(K5_GetRecord(cites[0], kKindCitation, RecordRef(&c1)), 1);
    ASSERT_EQ(K5_GetRecord(cites[1], kKindCitation, RecordRef(&c2)), 1);
    EXPECT_EQ(Text(c1.m_text), L"Acte n° 112");
    EXPECT_EQ(c1.m_nSource, 1);
    EXPECT_EQ(Text(c1.m_actualText), L"Acte original.");
    EXPECT_EQ(c1.m_date.GetYear(), 1846);
    EXPECT_EQ(c2.m_nSource, 3);
    K5_GetRinList(cites, kKindCitation, 1, 'B');
    EXPECT_EQ(cites.size(), 1u);
    K5_GetRinList(cites, kKindCitation, 1, 'G');
    EXPECT_EQ(cites.size(), 1u);

    // Marriages, spouses and children in their old order; a marriage keeps
    // its change time as an individual does.
    CMarriage first, second;
    ASSERT_EQ(K5_GetRecord(1, kKindMarriage, &first, 0, kNavExact), 1);
    ASSERT_EQ(K5_GetRecord(2, kKindMarriage, &second, 0, kNavExact), 1);
    EXPECT_EQ(first.GetTimeStamp(), 1100000u);
    EXPECT_EQ(second.GetTimeStamp(), 0u);
    int32_t spouses[2] = {};
    K5_GetRelation(4, kRelSpouses, 2, spouses);
    EXPECT_EQ(spouses[0], 6);
    EXPECT_EQ(spouses[1], 7);
    std::vector<int32_t> children;
    K5_GetRelationList(children, kRelChildren, 0, 4, 0);
    EXPECT_EQ(children, (std::vector<int32_t>{9, 8, 10}));
    CMarriage m1;
    ASSERT_EQ(K5_GetRecord(1, kKindMarriage, &m1, 0, kNavExact), 1);
    EXPECT_EQ(m1.GetMarriageEvent().GetDate().GetYear(), 1845);
    EXPECT_EQ(m1.GetSealingToSpouse().GetDate().GetYear(), 1900);
    EXPECT_EQ(m1.GetSealingToSpouse().GetDate().Value().GetQualifier(), 0);  // no BC, no open range
    // Ørjan's preferred parents stay those of the old file's first link.
    CIndividual orjan;
    ASSERT_EQ(K5_LoadIndividual(10, &orjan, 10), 1);
    EXPECT_EQ(orjan.GetParentLinkId(), 7);
    CFamilyLink link6;
    ASSERT_EQ(K5_GetRecord(6, kKindFamilyLink, &link6, 0, kNavExact), 1);
    EXPECT_EQ(link6.GetChild(), 10);
    EXPECT_EQ(link6.GetSealing().GetDate().GetYear(), 1930);

    // Sources and repositories keep their numbers; deleted ones are gone.
    SourceRecord s1, s2;
    ASSERT_EQ(K5_GetRecord(1, kKindSource, RecordRef(&s1)), 1);
    EXPECT_EQ(Text(s1.m_title), L"Registres paroissiaux de Lyon");
    EXPECT_EQ(s1.m_nRepository, 1);
    EXPECT_EQ(Text(s1.m_notes), std::wstring(244, L'x'));
    EXPECT_EQ(Text(s1.m_text), L"Texte du registre.");
    EXPECT_EQ(s1.m_bItalic, 1);
    EXPECT_EQ(K5_GetRecord(2, kKindSource, RecordRef(&s2)), 0);
    RepositoryRecord r2, r3;
    ASSERT_EQ(K5_GetRecord(2, kKindRepository, RecordRef(&r2)), 1);
    EXPECT_EQ(Text(r2.m_address[0]), L"København");
    EXPECT_EQ(K5_GetRecord(3, kKindRepository, RecordRef(&r3)), 0);

    // Events with their types: matched by tag, added with templates, marked.
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, 1, 'I');
    ASSERT_EQ(events.size(), 2u);
    CUserEvent occupation, confirmation;
    ASSERT_EQ(K5_GetRecord(events[0], kKindEvent, &occupation, 0, kNavExact), 1);
    ASSERT_EQ(K5_GetRecord(events[1], kKindEvent, &confirmation, 0, kNavExact), 1);
    EXPECT_EQ(Text(occupation.GetDescription()), L"Soyeux");
    CEventType occu, konf;
    ASSERT_EQ(K5_GetRecord(occupation.GetEventTypeNumber(), kKindEventType, &occu, 0, kNavExact), 1);
    EXPECT_EQ(Text(occu.GetGedcomTag()), L"OCCU");
    EXPECT_EQ(Text(occu.GetShortForm()), L"Occup");  // the file's own type, matched by its tag
    ASSERT_EQ(K5_GetRecord(confirmation.GetEventTypeNumber(), kKindEventType, &konf, 0, kNavExact), 1);
    EXPECT_EQ(Text(konf.GetTitle()), L"Konfirmation");
    EXPECT_EQ(Text(konf.GetGedcomTag()), L"_KONF");
    EXPECT_EQ(Text(konf.GetAbbreviation()), L"Konf.");
    EXPECT_EQ(Text(konf.GetSentence(0)), L"%1 wurde konfirmiert%3.");
    EXPECT_EQ(Text(konf.GetSentence(3)), L"%1 wurde konfirmiert%3%4 in %5.");
    EXPECT_EQ(Text(konf.GetSentence(4)), L"%2 wurde konfirmiert%3.");
    EXPECT_EQ(Text(konf.GetSentence(9)), L"%7 wurde konfirmiert%3%4.");
    EXPECT_EQ(konf.GetFlag(0), 1);
    EXPECT_EQ(konf.GetFlag(3), 1);  // marked by the event's Y
    EXPECT_EQ(confirmation.GetFlagLetter(), 'Y');
    EXPECT_EQ(confirmation.GetDate().Value().GetQualifier(), 9);
    EXPECT_EQ(confirmation.GetDate().Value().GetYear2(), 1836);
    K5_GetRinList(cites, kKindCitation, events[1], 'U');
    EXPECT_EQ(cites.size(), 1u);
    // Type 60 is always a new type, even with a title the file knows; a
    // type number outside the map names no type.
    std::vector<int32_t> mevents;
    K5_GetRinList(mevents, kKindEvent, 1, 'M');
    ASSERT_EQ(mevents.size(), 2u);
    CUserEvent emigration, unknown;
    ASSERT_EQ(K5_GetRecord(mevents[0], kKindEvent, &emigration, 0, kNavExact), 1);
    CEventType emi;
    ASSERT_EQ(K5_GetRecord(emigration.GetEventTypeNumber(), kKindEventType, &emi, 0, kNavExact), 1);
    EXPECT_EQ(Text(emi.GetAbbreviation()), L"Emigr.");
    EXPECT_EQ(emigration.GetDate().Value().GetYear(), 1846);
    EXPECT_EQ(emigration.GetDate().Value().GetYear2(), 1848);
    ASSERT_EQ(K5_GetRecord(mevents[1], kKindEvent, &unknown, 0, kNavExact), 1);
    EXPECT_EQ(unknown.GetEventTypeNumber(), 0);

    // Multimedia items of the individual.
    const int32_t firstItem = K5_GetEngine()->GetMediaLink(1, CodeOf(kKindIndividual));
    std::wstring itemPath;
    ASSERT_EQ(K5_GetMultimediaText(firstItem, itemPath), 1);
    EXPECT_EQ(itemPath, L"C:\\Photos\\jean-baptiste.jpg");

    // Header.
    EXPECT_EQ(K5_GetHeaderDword730(), 3);
    EXPECT_EQ(K5_GetHeaderDword1626(), 6);
    SubmitterData sub;
    ASSERT_EQ(K5_GetRecord(1, kKindSubmitter, RecordRef(&sub)), 1);
    EXPECT_EQ(sub.texts[0], L"Marie-Thérèse Dubois");
    EXPECT_EQ(sub.texts[1], L"12 rue de la Paix");
    EXPECT_EQ(sub.texts[6], L"01 42 00 00 00");
    EXPECT_EQ(sub.texts[7], L"mt.dubois@example.fr");
    EXPECT_EQ(sub.texts[8], L"Cercle de Lyon");
    EXPECT_EQ(K5_GetChangeLogEnabled(), 1);
    EXPECT_EQ(K5_GetModificationCount(), 7 + 1);  // the converter's own close after its changes

    // The engine's own walks: the alphabetical order holds every live
    // individual, by surname.
    const std::vector<int32_t>& alpha = K5_GetAlphaOrder();
    ASSERT_EQ(alpha.size(), 9u);
    EXPECT_EQ(alpha.front(), 7);  // Guðmundsdóttir
    EXPECT_EQ(alpha.back(), 5);   // Wiśniewska
    for (int32_t n : alpha) {
        CIndividual ind;
        EXPECT_EQ(K5_LoadIndividual(n, &ind, 10), 1) << n;
    }
}

namespace {

// The lines a check of a family file reports, each as its message id and
// arguments.
class FindingLog : public ICheckRepairSink {
public:
    std::wstring text;
    int Progress(unsigned, int64_t, int64_t, int) override { return 1; }
    int WriteLine(const CheckMessage& line, int64_t) override
    {
        Add(line);
        return 1;
    }
    void ShowMessage(const CheckMessage& message) override { Add(message); }

private:
    void Add(const CheckMessage& m)
    {
        text += std::to_wstring(m.id);
        for (const CheckArg& a : m.args) text += L" " + (a.kind == CheckArg::kText ? a.text : std::to_wstring(a.number));
        text += L"\n";
    }
};

} // namespace

// The engine's own check finds nothing to report in a converted file, of
// either version, also when the old file had faults.
TEST_F(OldFileConversionTest, CheckOfTheNewFileFindsNothing)
{
    oldfix::Faults faults;
    faults.badDate = faults.noteLoop = faults.orphanCitation = faults.citationLoop = true;
    for (const char* version : {"410", "300", "410 with faults"}) {
        ScriptedHost host;
        host.newPath = m_new;
        DeleteFileW(m_new.c_str());
        ASSERT_TRUE(Convert(std::string(version, 3).c_str(), host, version[3] ? faults : oldfix::Faults()));
        CFamilyFile engine;
        ASSERT_GE(engine.OpenForCheck(m_new, 1), 1);
        FindingLog log;
        CCheckRepair check(engine, m_new, 0, log);
        check.Run();
        EXPECT_EQ(check.Findings(), 0) << version << "\n" << std::string(log.text.begin(), log.text.end());
        engine.Close();
    }
}

TEST_F(OldFileConversionTest, Version3HasNoEventTypePass)
{
    ScriptedHost host;
    host.newPath = m_new;
    ASSERT_TRUE(Convert("300", host));
    EXPECT_EQ(m_kind, 102);
    EXPECT_EQ(m_losses.Total(), 0);
    EXPECT_EQ(std::count(host.statuses.begin(), host.statuses.end(), (UINT)IDS_OLD_PASS_EVENT_TYPES), 0);
    OpenNew(m_new);
    std::vector<int32_t> types;
    K5_GetRecord(1, kKindEventTypeList, RecordRef(&types));
    CFamilyFile defaults;
    const std::wstring fresh = m_dir.File(L"fresh.kyv");
    ASSERT_TRUE(defaults.CreateDefault(fresh));
    ASSERT_GE(defaults.Open(fresh, kFileCurrent, 1), 1);
    EXPECT_EQ(types, defaults.LoadEventTypeList());  // the default types only
    defaults.Close();
    EXPECT_EQ(Text(Name(6)), L"Søren Zoë or Zoe /Lefèvre/");
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 9);
    std::vector<int32_t> children;
    K5_GetRelationList(children, kRelChildren, 0, 4, 0);
    EXPECT_EQ(children, (std::vector<int32_t>{9, 8, 10}));
}

// In place: the old file carries "(KYV4)" during the run, an existing copy
// name is left alone, and afterwards the old file has gone to the Recycle
// Bin while the new file has the old name.
TEST_F(OldFileConversionTest, InPlaceUsesAFreeCopyNameAndTheRecycleBin)
{
    const std::wstring taken = m_dir.File(L"Famille Lefèvre(KYV4).kyv");
    { std::ofstream(taken.c_str()) << "someone else's file"; }
    const std::wstring copy = m_dir.File(L"Famille Lefèvre(KYV4 2).kyv");
    ScriptedHost host;
    bool renamed = false;
    // During the run the old name already holds the new family file.
    host.duringRun = [&] { renamed = Exists(copy) && K5_ProbeFileKind(m_old.c_str()) == kFileCurrent; };
    ASSERT_TRUE(Convert("410", host));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(m_copy, copy);
    const std::string other = "someone else's file";
    EXPECT_EQ(Bytes(taken), std::vector<char>(other.begin(), other.end()));
    EXPECT_FALSE(Exists(copy)) << "the old file went to the Recycle Bin";
    const int trashed = TakeBackFromTrash(m_dir.Path());
    EXPECT_NE(trashed, 0) << "Wine keeps it in the desktop's trash";
    std::printf("the Recycle Bin as Wine provides it: %s\n", trashed == 1 ? "the desktop trash folder" : "not seen");
    EXPECT_TRUE(host.told.empty());
    OpenNew(m_old);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 9);
}

TEST_F(OldFileConversionTest, StopAnsweredYesRestoresTheOldFile)
{
    testsupport::OldFamilyFileBuilder family = oldfix::MakeFamily("410");
    ASSERT_TRUE(family.Write(m_old));
    const std::vector<char> before = Bytes(m_old);
    ScriptedHost host;
    host.cancelAtPoll = 5;
    host.stopAnswer = true;
    COldFileConverter converter(host);
    EXPECT_FALSE(converter.Convert(m_old));
    EXPECT_EQ(host.confirms, 1);
    EXPECT_EQ(host.finished, 1);
    EXPECT_FALSE(Exists(converter.CopyPath().empty() ? m_dir.File(L"Famille Lefèvre(KYV4).kyv") : converter.CopyPath()));
    EXPECT_EQ(Bytes(m_old), before);  // in place: back under its name, byte for byte
    // Only the old file is left in the folder.
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(m_dir.File(L"*.kyv").c_str(), &fd);
    int files = 0;
    if (h != INVALID_HANDLE_VALUE) {
        do ++files;
        while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    EXPECT_EQ(files, 1);
}

TEST_F(OldFileConversionTest, StopAnsweredNoRunsToTheEnd)
{
    ScriptedHost host;
    host.newPath = m_new;
    host.cancelAtPoll = 3;
    host.stopAnswer = false;
    ASSERT_TRUE(Convert("410", host));
    EXPECT_EQ(host.confirms, 1);
    OpenNew(m_new);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 9);
}

// A disk in memory that refuses writes as the test kit's does, but, being
// full rather than broken, still deletes files.
class FullDisk : public kit::MemoryOpener {
public:
    bool Remove(const std::wstring& path) override
    {
        const int left = writesLeft;
        writesLeft = -1;
        const bool removed = MemoryOpener::Remove(path);
        writesLeft = left;
        return removed;
    }
};

// The k-th write of the new family file refused (the new file lies on a
// disk in memory that then refuses every write, or that one write only):
// the conversion reports no success, says the new file could not be
// written, removes it with any journal beside it, and leaves the old file
// byte for byte under its own name, in place or not, and the program's
// engine as it was. The run's last writes put the header down once more
// after the batch's own header write, and then commit the close (its
// journal, the header page and the journal's end, three writes): a refused
// header of the batch is caught by the next, and the file is whole before
// the close's commit (which only counts the close), so k stops short of it.
TEST_F(OldFileConversionTest, ARefusedWriteAtAnyPointLeavesNoNewFile)
{
    testsupport::OldFamilyFileBuilder family = oldfix::MakeFamily("410");
    ASSERT_TRUE(family.Write(m_old));
    const std::vector<char> before = Bytes(m_old);
    int total = 0;
    {
        FullDisk disk;
        ScriptedHost host;
        host.newPath = m_new;
        COldFileConverter converter(host);
        converter.SetFileOpener(&disk);
        ASSERT_TRUE(converter.Convert(m_old));
        ASSERT_TRUE(disk.Exists(m_new));
        total = disk.writes;
    }
    ASSERT_GT(total, 4);
    const struct { int k; bool once; bool inPlace; } kCases[] = {
        {0, false, false}, {1, false, true}, {total / 3, false, false}, {total / 2, false, true},
        {total - 4, false, false}, {total - 5, false, true}, {2, true, false}, {total / 2, true, false},
        {total - 4, true, true},
    };
    const std::wstring text = LoadStringText(IDS_OLD_WRITE_FAILED);
    const std::wstring firstLine = text.substr(0, text.find_first_of(L"\r\n"));
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "refused write " << c.k << " of " << total << (c.once ? " (once)" : " (full)")
                                        << (c.inPlace ? " in place" : ""));
        FullDisk disk;
        (c.once ? disk.failOnce : disk.writesLeft) = c.k;
        ScriptedHost host;
        if (!c.inPlace) host.newPath = m_new;
        CFamilyFile* engine = K5_GetEngine();
        COldFileConverter converter(host);
        converter.SetFileOpener(&disk);
        EXPECT_FALSE(converter.Convert(m_old));
        ASSERT_EQ(host.told.size(), 1u);
        const std::wstring made = c.inPlace ? m_old : m_new;
        EXPECT_EQ(host.told[0].compare(0, firstLine.size(), firstLine), 0) << "the refusal is told";
        EXPECT_NE(host.told[0].find(made), std::wstring::npos) << "names the file";
        EXPECT_FALSE(disk.Exists(made));
        EXPECT_FALSE(disk.Exists(CompanionPathFor(made, L'j')));
        EXPECT_EQ(Bytes(m_old), before);
        EXPECT_FALSE(Exists(m_dir.File(L"Famille Lefèvre(KYV4).kyv"))) << "the copy name is given back";
        EXPECT_EQ(K5_GetEngine(), engine);
    }
}

// Losses are counted and told, and with a loss the old file stays (in
// place under its copy name).
TEST_F(OldFileConversionTest, LossesAreToldAndTheOldFileKept)
{
    ScriptedHost host;
    oldfix::Faults faults;
    faults.badDate = faults.noteLoop = faults.orphanCitation = faults.citationLoop = true;
    ASSERT_TRUE(Convert("410", host, faults));
    EXPECT_EQ(m_losses.dates, 1);
    EXPECT_EQ(m_losses.chains, 2);
    EXPECT_EQ(m_losses.records, 1);
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_NE(host.told[0].find(m_copy), std::wstring::npos);
    EXPECT_TRUE(Exists(m_copy));
    OpenNew(m_old);
    CIndividual aesa;
    ASSERT_EQ(K5_LoadIndividual(9, &aesa, 10), 1);
    EXPECT_FALSE(aesa.GetDeath().GetDate().HasValue());  // refused: an empty date
    EXPECT_EQ(aesa.GetBirth().GetDate().GetYear(), 1898);
    // The looping chains keep what came before the loop.
    EXPECT_EQ(K5_GetEngine()->GetOwnerNoteText(2, 0, CodeOf(kKindIndividual)), L"Boucle sans fin ");
    std::vector<int32_t> cites;
    K5_GetRinList(cites, kKindCitation, 1, 'I');
    EXPECT_EQ(cites.size(), 2u);
}

// Without a Recycle Bin a delete would be final: the old file stays under
// its copy name and the user is told where.
TEST_F(OldFileConversionTest, WithoutARecycleBinTheCopyStays)
{
    ScriptedHost host;
    host.hasRecycleBin = false;
    ASSERT_TRUE(Convert("300", host));
    EXPECT_EQ(m_losses.Total(), 0);
    EXPECT_TRUE(Exists(m_copy));
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_NE(host.told[0].find(m_copy), std::wstring::npos);
    EXPECT_EQ(K5_ProbeFileKind(m_old.c_str()), kFileCurrent);
}

TEST(OldFileConverterNames, FreeCopyName)
{
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"Ahnen.kyv");
    EXPECT_EQ(COldFileConverter::FreeCopyName(path), dir.File(L"Ahnen(KYV4).kyv"));
    { std::ofstream(dir.File(L"Ahnen(KYV4).kyv").c_str()) << "x"; }
    { std::ofstream(dir.File(L"Ahnen(KYV4 2).kyv").c_str()) << "x"; }
    EXPECT_EQ(COldFileConverter::FreeCopyName(path), dir.File(L"Ahnen(KYV4 3).kyv"));
}

// Names inserted in this order into the unbalanced index tree give it the
// least depth, also for an old file numbered in name order.
TEST(OldFileConverterOrder, MedianFirstBuildsABalancedTree)
{
    for (int count : {0, 1, 2, 3, 7, 10, 1000, 4097}) {
        std::vector<int32_t> sorted((size_t)count);
        for (int i = 0; i < count; ++i) sorted[(size_t)i] = 10 * i;
        const std::vector<int32_t> order = MedianFirstOrder(sorted);
        ASSERT_EQ(order.size(), sorted.size());
        std::map<int32_t, int> depth;  // key -> its depth in the tree built by plain insertion
        int deepest = 0;
        for (int32_t key : order) {
            int d = 1;
            // The parent is the nearest key already in the tree on either side
            // that was inserted later of the two (the deeper one).
            auto after = depth.lower_bound(key);
            ASSERT_TRUE(after == depth.end() || after->first != key) << "each key once";
            int parentDepth = 0;
            if (after != depth.end()) parentDepth = after->second;
            if (after != depth.begin()) parentDepth = std::max(parentDepth, std::prev(after)->second);
            d = parentDepth + 1;
            depth[key] = d;
            deepest = std::max(deepest, d);
        }
        int least = 0;
        while ((1 << least) - 1 < count) ++least;
        EXPECT_EQ(deepest, least) << count;
    }
}
