// tests/edit/SourceMergeTest.cpp
// The merge of duplicate repositories, sources and citations on a family
// file made through K5_: the edge cases of each phase, the sealings of
// every family link, pictures that would be lost, moves that fail, Cancel,
// and the command's refusals and closing counts.
#include "tests/edit/EditTestKit.h"
#include "tests/edit/EditFamily.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/SourceMerge.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"

namespace {

// The tests fill a family file with near and exact duplicates, run MergeDuplicateSources or the
// command around it, and then read the records back to see which survive and what they now point
// to. Which of two equal records goes depends on its place in a list record, so a test that needs
// to name the loser reads that order before the merge. A fake progress display and a replaced
// database call bring about Cancel and a failed move. In each test the EditScope is made before
// the family and so outlives it.
struct MergeFamily : EditFamily {
    // Only the first address line is filled, so two repositories made here can differ in name,
    // street and telephone. A failed add is reported but does not stop the test: the bad number
    // still goes back to the caller.
    LONG Repository(const wchar_t* name, const wchar_t* street, const wchar_t* phone = L"")
    {
        RepositoryRecord r;
        r.m_name = name;
        r.m_address[0] = street;
        r.m_phone = phone;
        const LONG n = K5_AddRecord(kKindRepository, 0, RecordRef(&r));
        EXPECT_GT(n, 0);
        return n;
    }
    // The author is the same for every source, so two sources with one title differ only in what
    // the caller passes: repository, call number or picture.
    LONG Source(const wchar_t* title, LONG repository = 0, const wchar_t* callNumber = L"",
                const wchar_t* picture = nullptr)
    {
        SourceRecord s;
        s.m_title = title;
        s.m_author = L"Mairie de Lyon";
        s.m_callNumber = callNumber;
        s.m_nRepository = repository;
        // A source made without a path has no media item at all, which is what the picture test
        // compares with a source that has one.
        if (picture) {
            CMediaItem* item = new CMediaItem;
            item->m_path = picture;
            item->m_cType = 'P';
            s.SetMediaItems(item, 1);
        }
        const LONG n = K5_AddRecord(kKindSource, 0, RecordRef(&s));
        EXPECT_GT(n, 0);
        return n;
    }
};

// Only an answer of exactly 0 counts as live; any other return value reads as not live.
bool Live(LONG number, RecordKind kind) { return K5_IsRecordDeleted(kind, number) == 0; }

// The -1 for a record that cannot be read stays distinct from 0, which is what a source made
// without a repository holds.
LONG RepositoryOf(LONG source)
{
    SourceRecord s;
    return K5_GetRecord(source, kKindSource, RecordRef(&s)) == 1 ? s.m_nRepository : -1;
}

LONG SourceOf(LONG citation)
{
    CitationRecord c;
    return K5_GetRecord(citation, kKindCitation, RecordRef(&c)) == 1 ? c.m_nSource : -1;
}

// The letter picks the part of the owner that is cited, such as 'B' for the birth or 'D' for the
// death of one person. The result of the call is not checked, so a read that fills nothing counts
// as length 0.
size_t ChainLength(LONG owner, char letter)
{
    std::vector<int32_t> chain;
    K5_GetRinList(chain, kKindCitation, owner, letter);
    return chain.size();
}

// The numbers of a list record (138 repositories, 137 sources) in its
// order: name or title order, equal names in the engine's order.
std::vector<int32_t> Listed(RecordKind listKind)
{
    // The list is read as record number 1 of its kind. If the read leaves the list empty,
    // PositionIn answers -1 for each number, so callers that compare positions should first make
    // sure the numbers were found.
    std::vector<int32_t> list;
    K5_GetRecord(1, listKind, RecordRef(&list));
    return list;
}

// Position of a number in a list, -1 when absent.
int PositionIn(const std::vector<int32_t>& list, LONG number)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == number)
            return (int)i;
    return -1;
}

// A progress display that records positions and cancels at a given check.
struct FakeProgress : IProgress {
    int cancelAt = -1;   // the check (counted from 0) that cancels; -1 never
    int checks = 0;
    // The ids arrive in the order the merge shows them, so this list tells which phases started.
    std::vector<UINT> texts;
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatusId(UINT id) override { texts.push_back(id); }
    // The counter moves on after the comparison, so Cancel is answered at one check only: with
    // cancelAt 0 the first call gives 1 and the second compares 1 with 0 and gives 0. The code
    // under test has to remember the cancel itself.
    int IsCancelled() override { return checks++ == cancelAt; }
};

} // namespace

TEST(SourceMerge, RepositoriesSourcesAndCitations)
{
    edittest::EditScope scope;
    MergeFamily f;
    // Three identical archives: the first two go into the last.
    const LONG a = f.Repository(L"Archives municipales", L"1 place des Terreaux");
    const LONG b = f.Repository(L"Archives municipales", L"1 place des Terreaux");
    const LONG c = f.Repository(L"Archives municipales", L"1 place des Terreaux");
    // Sources hang on a and b but not on c, so whichever archive stays, at least one source must
    // be moved to it.
    const LONG onA = f.Source(L"Actes de naissance 1850", a);
    const LONG onB = f.Source(L"Actes de mariage 1875", b);
    // Equal texts, repositories equal in name and address but not in
    // telephone (so not merged themselves): the sources merge all the same.
    const LONG tokyo1 = f.Repository(L"新宿区役所", L"東京都新宿区", L"03-1111");
    const LONG tokyo2 = f.Repository(L"新宿区役所", L"東京都新宿区", L"03-2222");
    const LONG koseki1 = f.Source(L"戸籍謄本", tokyo1);
    const LONG koseki2 = f.Source(L"戸籍謄本", tokyo2);
    // Same title, other call numbers: they stay apart.
    const LONG register1 = f.Source(L"Registre paroissial", 0, L"GG 12");
    const LONG register2 = f.Source(L"Registre paroissial", 0, L"GG 13");

    const LONG marie = f.Person(L"Marie /Dubois/", 'F', L"3 Jun 1901", L"4 Jul 1980");
    const LONG onBirth1 = f.Cite(koseki1, marie, 'B', L"第1頁");
    const LONG onBirth2 = f.Cite(koseki2, marie, 'B', L"第1頁");   // the same once koseki1 went into koseki2
    // A third birth citation, on a source that is not merged: the birth chain starts with three
    // entries and must end with two.
    f.Cite(register1, marie, 'B', L"f. 3");
    const LONG onDeath = f.Cite(koseki1, marie, 'D', L"第1頁");   // the same text on another part

    // Equal names keep the engine's order: the archive listed last stays.
    const std::vector<int32_t> archives = Listed(kKindRepositoryList);
    const int pa = PositionIn(archives, a), pb = PositionIn(archives, b), pc = PositionIn(archives, c);
    ASSERT_TRUE(pa >= 0 && pb >= 0 && pc >= 0);
    // The highest of the three positions names the survivor. Taking c because it was made last
    // would tie the test to the engine's order for equal names.
    const LONG lastArchive = archives[(size_t)std::max(pa, std::max(pb, pc))];
    const std::vector<int32_t> titles = Listed(kKindAllSources);
    // The source listed earlier goes into the one listed later, so the loser is worked out from
    // the positions and not from the order of creation.
    const bool kosekiFirst = PositionIn(titles, koseki1) < PositionIn(titles, koseki2);
    const LONG gone = kosekiFirst ? koseki1 : koseki2, kept = kosekiFirst ? koseki2 : koseki1;

    const SourceMergeCounts counts = MergeDuplicateSources(nullptr);
    // Three archives less one survivor give 2. The two Tokyo offices differ in telephone and add
    // nothing.
    EXPECT_EQ(counts.repositories, 2);
    EXPECT_EQ(counts.sources, 1);
    EXPECT_EQ(counts.citations, 1);
    EXPECT_FALSE(counts.cancelled);
    for (LONG archive : {a, b, c})
        EXPECT_EQ(Live(archive, kKindRepository), archive == lastArchive);
    EXPECT_EQ(RepositoryOf(onA), lastArchive);
    EXPECT_EQ(RepositoryOf(onB), lastArchive);
    EXPECT_TRUE(Live(tokyo1, kKindRepository));
    EXPECT_TRUE(Live(tokyo2, kKindRepository));
    EXPECT_FALSE(Live(gone, kKindSource));
    EXPECT_TRUE(Live(kept, kKindSource));
    EXPECT_TRUE(Live(register1, kKindSource));
    EXPECT_TRUE(Live(register2, kKindSource));
    EXPECT_EQ(ChainLength(marie, 'B'), 2u) << "one of the two equal birth citations went";
    // Of the two equal citations the one made first stays, whichever of the two sources was merged
    // away.
    EXPECT_TRUE(Live(onBirth1, kKindCitation));
    EXPECT_FALSE(Live(onBirth2, kKindCitation));
    // The death citation was made on koseki1. It must name the kept source whether koseki1 was
    // that source or had its citations moved.
    EXPECT_EQ(SourceOf(onDeath), kept);
    EXPECT_EQ(ChainLength(marie, 'D'), 1u) << "the same citation on the death stays";
}

TEST(SourceMerge, EveryFamilyLinksSealingAndCustomEvents)
{
    edittest::EditScope scope;
    MergeFamily f;
    const LONG source = f.Source(L"Temple records");
    const LONG child = f.Person(L"Ana /Silva/", 'F');
    f.Couple(f.Person(L"João /Silva/", 'M'), f.Person(L"Maria /Costa/", 'F'), {child});
    f.Couple(f.Person(L"Pedro /Souza/", 'M'), f.Person(L"Rita /Souza/", 'F'), {child});
    std::vector<int32_t> links;
    // The child belongs to two couples, so two family links are expected; the check that follows
    // also guards the use of links[0] and links[1] below.
    K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), child, 0);
    ASSERT_EQ(links.size(), 2u);
    for (int32_t link : links)
        for (int i = 0; i < 3; ++i)
            f.Cite(source, link, 'p', L"p. 7");
    const LONG type = f.EventType(L"Emigration", 1, 0, 1, 0);
    const LONG event = f.UserEvent(child, type, L"1910", L"Porto");
    f.Cite(source, event, 'U', L"p. 9");
    f.Cite(source, event, 'U', L"p. 9");

    const SourceMergeCounts counts = MergeDuplicateSources(nullptr);
    // Three equal citations on each of two links lose two each, which makes 4, and the pair on the
    // event loses one: 5 in all.
    EXPECT_EQ(counts.citations, 5);
    EXPECT_EQ(ChainLength(links[0], 'p'), 1u);
    EXPECT_EQ(ChainLength(links[1], 'p'), 1u) << "the second family link is walked too";
    EXPECT_EQ(ChainLength(event, 'U'), 1u);
}

TEST(SourceMerge, PicturesAndFailedMovesKeepTheRecord)
{
    edittest::EditScope scope;
    MergeFamily f;
    // Two pairs, each one source with a picture and one without, made in
    // both orders: in title order one pair has the picture first.
    const LONG pictured1 = f.Source(L"Carnet de famille", 0, L"", L"C:\\Scans\\carnet.jpg");
    const LONG plain1 = f.Source(L"Carnet de famille");
    const LONG plain2 = f.Source(L"Lettres");
    const LONG pictured2 = f.Source(L"Lettres", 0, L"", L"C:\\Scans\\lettre.png");
    const std::vector<int32_t> titles = Listed(kKindAllSources);
    const bool first1 = PositionIn(titles, pictured1) < PositionIn(titles, plain1);
    const bool first2 = PositionIn(titles, pictured2) < PositionIn(titles, plain2);
    // Exactly one pair must list its pictured source first. Without this the test could pass while
    // exercising only one of the two orders.
    ASSERT_NE(first1, first2);
    SourceMergeCounts counts = MergeDuplicateSources(nullptr);
    EXPECT_EQ(counts.sources, 1) << "only the source without a picture went";
    EXPECT_TRUE(Live(pictured1, kKindSource));
    EXPECT_TRUE(Live(pictured2, kKindSource));
    // The source listed first is the one that would go. If that is the pictured one, both stay; if
    // it is the plain one, it goes and the picture remains on the other.
    EXPECT_EQ(Live(plain1, kKindSource), first1) << "a picture first: kept apart";
    EXPECT_EQ(Live(plain2, kKindSource), first2);

    // A move of citations that fails: the duplicate stays, with its citation.
    const LONG diary1 = f.Source(L"Journal");
    const LONG diary2 = f.Source(L"Journal");
    const LONG cited = f.Cite(diary1, f.Person(L"Paul /Roux/", 'M'), 'I', L"p. 1");
    const std::vector<int32_t> diaries = Listed(kKindAllSources);
    // This is the diary the merge tries to remove, and so the number it should report when the
    // move fails.
    const LONG firstDiary = PositionIn(diaries, diary1) < PositionIn(diaries, diary2) ? diary1 : diary2;
    SourceMergeCalls failing;
    // An answer of 0 stands for a move that failed. The other calls keep the values a new
    // SourceMergeCalls has.
    failing.replaceCitationSource = [](LONG, LONG) { return 0; };
    const SourceMergeCalls previous = SetSourceMergeCalls(failing);
    counts = MergeDuplicateSources(nullptr);
    // The earlier calls go back before any check, so that the failing move does not reach later
    // merges.
    SetSourceMergeCalls(previous);
    // The pair kept apart for its picture is still in the file and is met again in this run, so 0
    // also shows that it is refused a second time.
    EXPECT_EQ(counts.sources, 0);
    EXPECT_EQ(counts.keptAfterFailure, firstDiary);
    EXPECT_TRUE(Live(diary1, kKindSource));
    EXPECT_TRUE(Live(diary2, kKindSource));
    EXPECT_EQ(SourceOf(cited), diary1);
}

TEST(SourceMerge, CancelInTheRepositoryPhaseSkipsTheOthers)
{
    edittest::EditScope scope;
    MergeFamily f;
    f.Repository(L"Arquivo", L"Rua 1");
    f.Repository(L"Arquivo", L"Rua 1");
    const LONG s1 = f.Source(L"Livro");
    const LONG s2 = f.Source(L"Livro");
    FakeProgress progress;
    // The first check cancels, before any repository has gone, although an equal pair is waiting.
    progress.cancelAt = 0;
    const SourceMergeCounts counts = MergeDuplicateSources(&progress);
    EXPECT_TRUE(counts.cancelled);
    EXPECT_EQ(counts.repositories + counts.sources + counts.citations, 0);
    EXPECT_EQ(progress.texts, std::vector<UINT>{IDS_SM_WORKING}) << "no later phase started";
    EXPECT_TRUE(Live(s1, kKindSource));
    EXPECT_TRUE(Live(s2, kKindSource));

    // This display never cancels, and the cancelled run left both pairs in place, so the second
    // run passes through each phase and shows its texts in order.
    FakeProgress whole;
    MergeDuplicateSources(&whole);
    EXPECT_EQ(whole.texts, (std::vector<UINT>{IDS_SM_WORKING, IDS_SM_SOURCES, IDS_SM_CITATIONS_IND,
                                              IDS_SM_CITATIONS_MAR}));
}

TEST(SourceMerge, CommandRefusesFirstThenReportsTheCounts)
{
    edittest::EditScope scope;
    MergeFamily f;
    const LONG s1 = f.Source(L"Κατάστιχο");
    const LONG s2 = f.Source(L"Κατάστιχο");
    uitest::MessageBoxCapture boxes;

    // The password hook answers 0 for a refusal. Each hook is reset to null before the next step,
    // so that only one reason for refusing is active at a time.
    SetEditPasswordCheckHook([] { return 0; });
    EXPECT_EQ(RunMergeDuplicateSourcesCommand(), 0);
    SetEditPasswordCheckHook(nullptr);
    EXPECT_TRUE(Live(s1, kKindSource)) << "refused: nothing changes";

    SetFamilyFileReadOnlyHook([] { return 1; });
    EXPECT_EQ(RunMergeDuplicateSourcesCommand(), 0);
    SetFamilyFileReadOnlyHook(nullptr);
    EXPECT_TRUE(Live(s1, kKindSource));
    // One box after two refusals: the password refusal shows none of its own here, and the
    // read-only refusal shows the text compared below.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_FILE_READ_ONLY));

    EXPECT_EQ(RunMergeDuplicateSourcesCommand(), 1);
    // Two unequal answers mean that exactly one source is live, without the test having to know
    // which one the list order removes.
    EXPECT_NE(Live(s1, kKindSource), Live(s2, kKindSource)) << "one of the two went";
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // The closing message keeps the lines whose count is 0.
    EXPECT_EQ(boxes.Boxes()[1].text, L"Merged repositories: 0\r\nMerged sources: 1\r\nRemoved citations: 0");
}
