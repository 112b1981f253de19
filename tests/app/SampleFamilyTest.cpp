// tests/app/SampleFamilyTest.cpp
// The sample family file read back through K5_: five generations, the
// scripts of its names, an era date, the remarriage, the ten children and
// the adoption; the fourteen-generation line with its collapse, the
// citations, styled notes, portraits, custom events and the submitter; and
// generated families up to a number of persons; the sample tool's file
// opening on a full family in the started program.
#include <gtest/gtest.h>

#include <map>

#include "afx/MDIWnd.h"
#include "app/sample/SampleFamily.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/MediaItems.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "views/FamilyView.h"

namespace {

std::vector<int32_t> Related(LONG n, Relation relation, int detail)
{
    std::vector<int32_t> out;
    K5_GetRelationList(out, relation, detail, n, 0);
    return out;
}

// Generations above a person, following the first parents.
int Depth(LONG person)
{
    int depth = 1;
    for (;;) {
        std::vector<int32_t> parents = Related(person, kRelParents, 1);   // triples: marriage, father, mother
        if (parents.size() < 3 || (parents[1] <= 0 && parents[2] <= 0))
            return depth;
        person = parents[1] > 0 ? parents[1] : parents[2];
        ++depth;
    }
}

} // namespace

TEST(SampleFamily, FiveGenerationsInManyScripts)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"sample.kyv");
    SampleFamilyInfo info;
    ASSERT_TRUE(BuildSampleFamilyFile(path, 0, &info));
    EXPECT_EQ(info.persons, 43);
    EXPECT_EQ(info.marriages, 16);
    ASSERT_GT(K5_OpenFile(path.c_str(), kFileCurrent), 0);
    EXPECT_EQ(K5_GetHeaderDword730(), info.root);
    EXPECT_EQ(Depth(info.root), 14);
    EXPECT_EQ(Depth(info.ancestor), 10);

    std::wstring all;
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact), 1);
        all += (const wchar_t*)ind.GetNameText(kNamePrimary);
    }
    for (const wchar_t* piece : {L"Lefèvre", L"Παπαδοπούλου", L"Иванова", L"王", L"김", L"山田"})
        EXPECT_NE(all.find(piece), std::wstring::npos);

    CIndividual hanako;
    std::vector<int32_t> tenKids = Related(info.tenChildrenFamily, kRelChildren, 0);
    EXPECT_EQ(tenKids.size(), 10u);
    CMarriage ten;
    ASSERT_EQ(K5_GetRecord(info.tenChildrenFamily, kKindMarriage, &ten, 0, kNavExact), 1);
    ASSERT_EQ(K5_GetRecord(ten.m_nWife, kKindIndividual, &hanako, 0, kNavExact), 1);
    EXPECT_EQ(hanako.GetBirth().GetDate().GetYear(), 1875) << "明治8年 read as an era date";
    EXPECT_FALSE(hanako.GetBirth().GetDate().IsTextOnly());
    // Every child's era birth date is understood, 大正元年 (Taisho's first
    // year) included.
    int taishoFirstYear = 0;
    for (int32_t kid : tenKids) {
        CIndividual child;
        ASSERT_EQ(K5_GetRecord(kid, kKindIndividual, &child, 0, kNavExact), 1);
        const CDate& birth = child.GetBirth().GetDate();
        const std::wstring name = (const wchar_t*)child.GetNameText(kNamePrimary);
        EXPECT_FALSE(birth.IsTextOnly()) << testing::PrintToString(name);
        EXPECT_GE(birth.GetYear(), 1899) << testing::PrintToString(name);
        if (birth.GetYear() == 1912 && birth.GetMonth() == 10 && birth.GetDay() == 10)
            ++taishoFirstYear;
    }
    EXPECT_EQ(taishoFirstYear, 1);

    EXPECT_EQ(Related(info.remarried, kRelSpouses, 1).size(), 6u) << "two marriages as triples";
    std::vector<int32_t> linkNumbers;
    K5_GetRelationList(linkNumbers, kRelFamilyLinks, CodeOf(kRelParents), info.adopted, 0);
    ASSERT_EQ(linkNumbers.size(), 1u);
    CFamilyLink link;
    ASSERT_EQ(K5_GetRecord(linkNumbers[0], kKindFamilyLink, &link, 0, kNavExact), 1);
    EXPECT_EQ(link.GetFatherRelationship(), 'a');
    EXPECT_EQ(link.GetMotherRelationship(), 'a');
    K5_CloseFile(nullptr);
}

namespace {

// Ancestors of a person with the number of ways each is reached.
void CountAncestors(LONG person, std::map<LONG, int>& seen, int depth = 0)
{
    ASSERT_LT(depth, 40) << "the line ends";
    std::vector<int32_t> parents = Related(person, kRelParents, 1);
    for (size_t i = 0; i + 2 < parents.size(); i += 3)
        for (int32_t p : {parents[i + 1], parents[i + 2]})
            if (p > 0) {
                ++seen[p];
                CountAncestors(p, seen, depth + 1);
            }
}

std::vector<CitationRecord> Citations(LONG owner, char letter)
{
    std::vector<int32_t> numbers;
    K5_GetRinList(numbers, kKindCitation, owner, letter);
    std::vector<CitationRecord> out(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(K5_GetRecord(numbers[i], kKindCitation, RecordRef(&out[i])), 1);
    return out;
}

std::wstring Note(LONG owner, RecordKind kind)
{
    wchar_t* text = K5_GetNoteText(owner, 0, kind, 0, 0, 0);
    std::wstring out = text ? text : L"";
    free(text);
    return out;
}

// The titles of the custom events of an owner.
std::vector<std::wstring> EventTitles(LONG owner, char letter)
{
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, letter);
    std::vector<std::wstring> out;
    for (int32_t e : events) {
        CUserEvent ev;
        EXPECT_EQ(K5_GetRecord(e, kKindEvent, &ev, 0, kNavExact), 1);
        CEventType type;
        EXPECT_EQ(K5_GetRecord(ev.GetEventTypeNumber(), kKindEventType, &type, 0, kNavExact), 1);
        out.push_back((const wchar_t*)type.GetTitle());
        EXPECT_EQ(type.GetOwnerLetter(), letter);
        EXPECT_GT(ev.GetDate().GetYear(), 1800);
    }
    return out;
}

} // namespace

TEST(SampleFamily, DeepLineSourcesNotesPicturesEventsAndSubmitter)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"sample.kyv");
    SampleFamilyInfo info;
    ASSERT_TRUE(BuildSampleFamilyFile(path, 0, &info));
    ASSERT_GT(K5_OpenFile(path.c_str(), kFileCurrent), 0);

    // The line: fourteen generations, the last forefather without parents;
    // the couple above the cousin's mother and their own line (six
    // generations of couples) are reached twice, through the cousin too.
    EXPECT_EQ(Depth(info.deepest), 1);
    EXPECT_EQ(Related(info.deepest, kRelParents, 1).size(), 0u);
    std::map<LONG, int> seen, fromCousin;
    CountAncestors(info.root, seen);
    CountAncestors(info.collapse, fromCousin);
    EXPECT_EQ(seen[info.deepest], 2);
    std::vector<LONG> twice;
    for (const auto& [person, ways] : seen)
        if (ways > 1) {
            twice.push_back(person);
            EXPECT_EQ(fromCousin.count(person), 1u) << "reached through the cousin";
        }
    EXPECT_EQ(twice.size(), 14u);

    // Citations on a name, on facts with their applies-to codes and on a
    // marriage; one page of one source cited by the name and the birth.
    std::vector<CitationRecord> name = Citations(info.ancestor, 'I'), birth = Citations(info.ancestor, 'B');
    ASSERT_EQ(name.size(), 1u);
    ASSERT_EQ(birth.size(), 1u);
    EXPECT_EQ(name[0].m_nSource, birth[0].m_nSource);
    EXPECT_STREQ((const wchar_t*)name[0].m_text, (const wchar_t*)birth[0].m_text);
    EXPECT_EQ(Citations(info.ancestor, 'D').size(), 1u);
    std::vector<int32_t> marriages = Related(info.ancestor, kRelSpouses, 1);
    ASSERT_EQ(marriages.size(), 3u);
    EXPECT_EQ(Citations(marriages[0], 'M').size(), 1u);
    EXPECT_EQ(Citations(info.tenChildrenFamily, 'M').size(), 1u);
    SourceRecord source;
    ASSERT_EQ(K5_GetRecord(name[0].m_nSource, kKindSource, RecordRef(&source)), 1);
    EXPECT_STREQ((const wchar_t*)source.m_title, L"Registres paroissiaux de Lyon");

    // Notes of a person and of a marriage with their styles.
    const std::wstring note = Note(info.ancestor, kKindIndividual);
    EXPECT_NE(note.find(L"<I>Croix-Rousse</I>"), std::wstring::npos) << "the styled note";
    EXPECT_NE(note.find(L"<B>loom</B>"), std::wstring::npos) << "the styled note";
    EXPECT_NE(Note(info.tenChildrenFamily, kKindMarriage).find(L"<I>"), std::wstring::npos);

    // Custom events of person and marriage types.
    EXPECT_EQ(EventTitles(info.ancestor, 'I'), std::vector<std::wstring>{L"Apprenticeship"});
    EXPECT_EQ(EventTitles(marriages[0], 'M'), std::vector<std::wstring>{L"Marriage contract"});

    // The portraits: a primary picture whose file is a readable bitmap.
    SIZE size{};
    ASSERT_EQ(GetPrimaryPictureSize(info.ancestor, kKindIndividual, &size), 1);
    EXPECT_EQ(size.cx, 90);
    EXPECT_EQ(size.cy, 120);
    const int32_t item = GetMediaItemLink(info.ancestor, kKindIndividual);
    std::wstring picture;
    ASSERT_EQ(K5_GetMultimediaText(item, picture), 1);
    ImageFileInfo image;
    ASSERT_EQ(ReadImageFileInfo(picture.c_str(), image), kImgOk);
    EXPECT_EQ(image.format, kImgFormatBmp);
    EXPECT_EQ(image.width, 90);
    EXPECT_EQ(image.height, 120);
    EXPECT_EQ(GetPrimaryPictureSize(info.remarried, kKindIndividual, nullptr), 1);
    EXPECT_EQ(GetPrimaryPictureSize(info.adopted, kKindIndividual, nullptr), 0);

    SubmitterData submitter;
    ASSERT_EQ(K5_GetRecord(1, kKindSubmitter, RecordRef(&submitter)), 1);
    EXPECT_EQ(submitter.texts[0], L"Hélène Lefèvre-Kim");
    EXPECT_EQ(submitter.texts[5], L"France");
    EXPECT_EQ(submitter.texts[8], L"helene@example.org");
    K5_CloseFile(nullptr);
}

TEST(SampleFamily, GeneratedFamiliesUpToACount)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"bigger.kyv");
    SampleFamilyInfo info;
    ASSERT_TRUE(BuildSampleFamilyFile(path, 500, &info));
    EXPECT_EQ(info.persons, 500);
    EXPECT_GT(info.marriages, 100);
}

// The sample tool (what scripts/run.sh starts the program on) makes a file
// that opens on a man with parents, a wife and children: the program's
// first screen is full.
TEST(SampleFamily, ToolFileOpensOnAFamily)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"sample-family.kyv");
    std::wstring cmd = L"\"" + testpaths::BinDir() + L"\\KyvSample.exe\" \"" + path + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    ASSERT_EQ(code, 0u);

    apptest::StartedApp s(path);
    ASSERT_TRUE(s.started);
    CMDIChildWnd* child = s.Frame()->MDIGetActive();
    auto* view = dynamic_cast<CJXView2*>(child ? child->GetActiveView() : nullptr);
    ASSERT_NE(view, nullptr) << "the family view comes first";
    const LONG shown = view->PrimaryRin();
    ASSERT_GT(shown, 0);
    EXPECT_GT(K5_GetRelationCount(shown, kRelMarriages, 1), 0) << "he has a wife";
    EXPECT_TRUE(K5_HasParents(shown)) << "he has parents";
    EXPECT_TRUE(K5_HasChildren(shown, kKindIndividual)) << "he has children";
    windowshot::Screenshot(s.Frame()->m_hWnd, L"first-screen.png");
}
