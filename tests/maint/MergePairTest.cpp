// tests/maint/MergePairTest.cpp
// The merge of two individuals: a census after a merge of a richly linked
// pair, a merge made to fail at every step and at refused writes of its
// commit (nothing changes), the refusals, and the rules of notes, marriage
// roles and duplicate marriages.
#include "maint/MergePair.h"

#include "db/model/MediaItem.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "tests/maint/MergeTestKit.h"

#include <algorithm>
#include <map>

namespace {

// Detail 0 gives plain record numbers. The census relies on kRelParents with detail 3 giving four
// entries for a single family, the family's number first and the number of the child's link last.
std::vector<int32_t> List(Relation relation, int detail, LONG n)
{
    std::vector<int32_t> out;
    K5_GetRelationList(out, relation, detail, n, 0);
    return out;
}
// The code says what kind of owner the number belongs to: 'U' goes with an event, 'p' with a
// parent link, and the seven codes listed in Describe with an individual. The same number under
// another code is a different owner.
std::vector<int32_t> Cites(LONG owner, char code)
{
    std::vector<int32_t> out;
    K5_GetRinList(out, kKindCitation, owner, code);
    return out;
}
std::vector<int32_t> Events(LONG owner, char letter)
{
    std::vector<int32_t> out;
    K5_GetRinList(out, kKindEvent, owner, letter);
    return out;
}
std::wstring Note(LONG n, RecordKind kind)
{
    // The text is copied before it is freed, and a record without a note gives an empty string.
    wchar_t* t = K5_GetNoteText(n, 0, kind, 0, 1, 0);
    std::wstring out = t ? t : L"";
    K5_FreeText(t);
    return out;
}
// Writes a comma after every number, so {3, 7} becomes "3,7," and an empty list becomes an empty
// string.
std::wstring Nums(const std::vector<int32_t>& v)
{
    std::wstring out;
    for (int32_t x : v) out += std::to_wstring(x) + L",";
    return out;
}
std::vector<CMediaItem*> Media(LONG n)
{
    std::vector<CMediaItem*> out;
    CFamilyFile* e = K5_GetEngine();
    // The person's link leads to a chain, which is searched back to its start so that the pictures
    // come out in stored order. The 100 must match the value Pictures saves with; a link of 0 or
    // less means no pictures.
    const int32_t head = e->GetMediaLink(n, 100);
    for (CMediaItem* i = head > 0 ? e->LoadMediaItemList(e->FindMediaChainStart(head), 100) : nullptr; i; i = i->m_pNext)
        out.push_back(i);
    return out;
}

// Everything the program can load of an individual, as text.
std::wstring Describe(LONG n)
{
    CIndividual ind;
    // A deleted or absent person gives this fixed text, which the census uses to check that the
    // removed one is gone.
    if (K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) != 1) return L"(none)";
    std::wstring out;
    for (int i = 0; i < ind.GetNameCount(); ++i)
        out += std::to_wstring(ind.GetNameAt(i)->GetType()) + L"=" + (const wchar_t*)ind.GetNameAt(i)->GetText() + L";";
    out += L" sex " + std::wstring(1, (wchar_t)ind.GetSexLetter());
    for (const CKyvEvent* e : {(const CKyvEvent*)&ind.GetBirth(), (const CKyvEvent*)&ind.GetDeath(),
                               (const CKyvEvent*)&ind.GetSealingToParents()})
        out += L" [" + std::wstring((const wchar_t*)e->FormatDate()) + L"|" + (const wchar_t*)e->GetPlace().GetText() + L"]";
    for (int f = 0; f < kContactFieldCount; ++f) out += std::wstring(L"|") + (const wchar_t*)ind.GetContactField((ContactField)f);
    out += L"\nnote " + Note(n, kKindIndividual);
    // Record numbers are written out, not just counts, so a citation replaced by another one shows
    // up as a difference. Data not written into this text goes unnoticed by the tests that compare
    // it before and after, so anything new that a merge moves should be added here.
    for (char c : {'I', 'B', 'C', 'D', 'R', 'A', 'E'}) out += L"\ncite " + std::wstring(1, c) + L" " + Nums(Cites(n, c));
    for (int32_t e : Events(n, 'I')) out += L"\nevent " + std::to_wstring(e) + L" cites " + Nums(Cites(e, 'U'));
    for (int32_t m : List(kRelSpouses, 1, n)) out += L"\nmarriage " + std::to_wstring(m);
    // Children and note belong to the marriage record, so they are read through each marriage's
    // own number.
    for (int32_t m : List(kRelSpouses, 0, n)) out += L" children " + Nums(List(kRelChildren, 0, m)) + L" note " + Note(m, kKindMarriage);
    out += L"\nparents " + Nums(List(kRelParents, 3, n));
    for (CMediaItem* i : Media(n)) {
        out += L"\nmedia " + std::wstring((const wchar_t*)i->m_path) + L" " + std::to_wstring(i->m_nFlags & 1);
    }
    return out;
}

// The pair of the census: the kept and removed person with everything the
// merge moves hanging off both.
struct RichPair : mkit::Family {
    // Record numbers by role name. Indexing with an unknown name silently adds it with 0, so a
    // misspelled key shows up as record 0, not as an error.
    std::map<std::string, LONG> n;

    // Returns the new record's number, so failures are reported with EXPECT and the setup carries
    // on.
    LONG Cite(LONG owner, char code, LONG source)
    {
        CitationRecord cit;
        cit.m_nSource = source;
        cit.m_nOwner = owner;
        cit.m_cOwner = code;
        cit.m_text = L"folio";
        const LONG c = K5_AddRecord(kKindCitation, 0, &cit);
        EXPECT_GT(c, 0);
        return c;
    }
    // The record is added first because linking it to its owner needs its number.
    LONG Event(LONG owner, LONG type, const wchar_t* date, const wchar_t* place)
    {
        CUserEvent ev(owner, 'I', type);
        ev.GetDate().SetText(date);
        ev.GetPlace().SetText(place);
        const LONG e = K5_AddRecord(kKindEvent, 0, &ev);
        EXPECT_EQ(K5_LinkRecord(e, kKindEvent, owner, 'I', 0, 0), 1);
        return e;
    }
    void Pictures(LONG owner, std::initializer_list<const wchar_t*> paths)
    {
        CMediaItem* first = nullptr;
        // Points at the link to be filled next: at first itself to begin with, later at the
        // previous item's m_pNext. The test first == *tail therefore holds for the first path
        // alone, and that picture becomes the primary one.
        CMediaItem** tail = &first;
        for (const wchar_t* p : paths) {
            *tail = new CMediaItem;
            (*tail)->m_path = p;
            (*tail)->m_cType = 'P';
            (*tail)->m_nFlags = first == *tail ? kMediaFlagPrimary : 0;
            tail = &(*tail)->m_pNext;
        }
        EXPECT_EQ(Engine().SaveMediaItems(owner, first, 100), 1);
        // The list built here still belongs to this function after saving, so it is freed here.
        DeleteMediaItemList(first);
    }
    // Reads, changes and writes back one person. The change is a plain function pointer, so a
    // lambda passed to it can't capture anything.
    void Update(LONG who, void (*change)(CIndividual&))
    {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(who, kKindIndividual, &ind, 0, kNavExact), 1);
        change(ind);
        ASSERT_EQ(K5_UpdateRecord(who, kKindIndividual, &ind, 0), 1);
    }

    RichPair()
    {
        n["father"] = Person(L"Δημήτριος /Παπαδάκης/", 'M');
        n["mother"] = Person(L"Ελένη /Νικολάου/", 'F');
        n["kept"] = Person(L"Γιώργος /Παπαδάκης/", 'M', L"3 MAR 1850");
        n["removed"] = Person(L"Γιώργος /Παπαδάκης/", 'M', L"", L"1850");
        n["wife1"] = Person(L"Мария /Иванова/", 'F');
        n["wife2"] = Person(L"花子 /山田/", 'F');
        n["child1"] = Person(L"José /Papadakis/", 'M');
        n["child2"] = Person(L"Zoë /Papadakis/", 'F');
        // Both are children of the same family, so the merge has to turn two links into one and
        // not leave the kept person listed twice.
        n["parents"] = Couple(n["father"], n["mother"], {n["kept"], n["removed"]});
        n["keptWife1"] = Couple(n["kept"], n["wife1"], {n["child1"], n["child2"]});
        // The same couple as keptWife1 after the merge, and child1 is in both families; the
        // marriage with wife2 has no counterpart and must simply move.
        n["removedWife1"] = Couple(n["removed"], n["wife1"], {n["child1"]});
        n["removedWife2"] = Couple(n["removed"], n["wife2"]);
        Update(n["kept"], [](CIndividual& i) {
            i.SetNameText(L"Dr.", kNameTitle, 1);
            i.SetPhone(L"+30 210 1234");
        });
        // Title and phone are filled on both persons and so conflict, while the nickname and
        // e-mail exist on this one alone. The death is governed by toggles, not by the rule that
        // empty texts are filled.
        Update(n["removed"], [](CIndividual& i) {
            i.SetNameText(L"Γιωργάκης", kNameNickname, 1);
            i.SetNameText(L"Mr.", kNameTitle, 1);
            i.GetDeath().GetDate().SetText(L"1920");
            i.GetDeath().GetPlace().SetText(L"Ηράκλειο");
            i.SetEmail(L"g@example.org");
            i.SetPhone(L"+30 999");
        });
        EXPECT_GT(K5_SetNoteText(n["kept"], L"Born in Athens.\r\n\r\n~Kept private.", 0, 0, kKindIndividual), 0);
        // Against the kept note this holds an exact repeat, a paragraph differing in case alone, a
        // new one and a private one marked with a tilde. The first is dropped and the other three
        // are appended.
        EXPECT_GT(K5_SetNoteText(n["removed"], L"Born in Athens.\r\n\r\nBORN IN ATHENS.\r\n\r\nSailed to Crete.\r\n\r\n~Removed private.", 0, 0, kKindIndividual), 0);
        EXPECT_GT(K5_SetNoteText(n["removedWife1"], L"Wed in Πειραιάς.", 0, 0, kKindMarriage), 0);
        SourceRecord src;
        src.m_title = L"Μητρώο αρρένων";
        n["source"] = K5_AddRecord(kKindSource, 0, &src);
        // One citation for each owner code of an individual, stored under keys such as "citeB", so
        // a code that the merge forgets can be named.
        for (char c : {'I', 'B', 'C', 'D', 'R', 'A', 'E'}) n[std::string("cite") + c] = Cite(n["removed"], c, n["source"]);
        n["keptCite"] = Cite(n["kept"], 'I', n["source"]);
        CEventType grad;
        grad.SetTitle(L"Αποφοίτηση");
        grad.SetAbbreviation(L"Grad.");
        grad.SetShortForm(L"GRAD");
        n["type"] = K5_AddRecord(kKindEventType, 0, &grad);
        n["keptEvent"] = Event(n["kept"], n["type"], L"1870", L"Αθήνα");
        // Type, date and place equal those of keptEvent, which makes this the same event;
        // otherEvent differs in date and place and has to survive as its own record.
        n["twinEvent"] = Event(n["removed"], n["type"], L"1870", L"Αθήνα");
        n["otherEvent"] = Event(n["removed"], n["type"], L"1875", L"Πάτρα");
        n["twinCite"] = Cite(n["twinEvent"], 'U', n["source"]);
        n["otherCite"] = Cite(n["otherEvent"], 'U', n["source"]);
        std::vector<int32_t> links;
        K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), n["removed"], 0);
        EXPECT_EQ(links.size(), 1u);
        // This citation hangs on the link between the removed person and the parents, which
        // disappears in the merge. An empty list has already failed the check above; 0 then avoids
        // reading past its end.
        n["linkCite"] = Cite(links.empty() ? 0 : links[0], 'p', n["source"]);
        Pictures(n["kept"], {L"kept.jpg"});
        Pictures(n["removed"], {L"removed1.jpg", L"removed2.jpg"});
    }
};

struct CountingHooks : IMergeHooks {
    std::vector<UINT> messages;
    // With -1 no step fails; a test sets the number of one step to make the merge break off there.
    int failAt = -1;
    bool password = true;
    bool CheckEditPassword() override { return password; }
    void ShowMessage(UINT id) override { messages.push_back(id); }
    bool FailStep(MergeStep s) override { return s == failAt; }
};

TEST(MergePair, CensusFindsEverythingOfTheRemovedPersonOnTheKeptOne)
{
    RichPair f;
    auto& n = f.n;
    CountingHooks hooks;
    MergeSelection sel;  // every toggle cleared, all marriages move
    // On failure the recorded message numbers are printed, which tell why the merge was refused or
    // broken off.
    ASSERT_EQ(MergePair(n["kept"], n["removed"], sel, MergeOptions(), hooks), kMergeDone) << Nums(std::vector<int32_t>(hooks.messages.begin(), hooks.messages.end()));
    const LONG k = n["kept"];
    EXPECT_EQ(Describe(n["removed"]), L"(none)");

    CIndividual kept;
    ASSERT_EQ(K5_GetRecord(k, kKindIndividual, &kept, 0, kNavExact), 1);
    EXPECT_EQ(kept.GetNameText(kNamePrimary), CString(L"Γιώργος /Παπαδάκης/"));
    EXPECT_EQ(kept.GetTitle(), CString(L"Dr.")) << "own texts stay";
    EXPECT_EQ(kept.GetNickname(), CString(L"Γιωργάκης")) << "empty texts filled";
    EXPECT_EQ(kept.GetPhone(), CString(L"+30 210 1234"));
    EXPECT_EQ(kept.GetEmail(), CString(L"g@example.org"));
    EXPECT_FALSE(kept.GetDeath().GetDate().HasValue()) << "a toggle left clear takes nothing";

    // The kept note comes first and unchanged, followed by the removed person's paragraphs in
    // their own order, without the exact repeat.
    EXPECT_EQ(Note(k, kKindIndividual), L"Born in Athens.\r\n\r\n~Kept private.\r\n\r\nBORN IN ATHENS.\r\n\r\nSailed to Crete."
                            L"\r\n\r\n~Removed private.");
    for (char c : {'B', 'C', 'D', 'R', 'A', 'E'})
        EXPECT_EQ(Cites(k, c), std::vector<int32_t>{n[std::string("cite") + c]}) << c;
    // The kept person's own citation stays first and the moved one follows; the comparison covers
    // order as well as content.
    EXPECT_EQ(Cites(k, 'I'), (std::vector<int32_t>{n["keptCite"], n["citeI"]}));
    EXPECT_EQ(Events(k, 'I'), (std::vector<int32_t>{n["keptEvent"], n["otherEvent"]})) << "the twin is not doubled";
    // The twin event is dropped, but its citation must move to the event that stays, or the source
    // reference would be lost.
    EXPECT_EQ(Cites(n["keptEvent"], 'U'), std::vector<int32_t>{n["twinCite"]});
    EXPECT_EQ(Cites(n["otherEvent"], 'U'), std::vector<int32_t>{n["otherCite"]});

    // One parents' family, one link, holding the removed link's citation.
    const std::vector<int32_t> parents = List(kRelParents, 3, k);
    ASSERT_EQ(parents.size(), 4u);
    EXPECT_EQ(parents[0], n["parents"]);
    EXPECT_EQ(Cites(parents[3], 'p'), std::vector<int32_t>{n["linkCite"]});
    EXPECT_EQ(List(kRelChildren, 0, n["parents"]), std::vector<int32_t>{k});

    // The duplicate marriage with wife 1 is merged; child 1 keeps one link.
    const std::vector<int32_t> marriages = List(kRelSpouses, 0, k);
    EXPECT_EQ(marriages, (std::vector<int32_t>{n["keptWife1"], n["removedWife2"]}));
    // Sorted because the order of the children is not part of this check; child1 must appear once
    // although it was in both families.
    std::vector<int32_t> kids = List(kRelChildren, 0, n["keptWife1"]);
    std::sort(kids.begin(), kids.end());
    EXPECT_EQ(kids, (std::vector<int32_t>{n["child1"], n["child2"]}));
    EXPECT_EQ(List(kRelParents, 0, n["child1"]), std::vector<int32_t>{n["keptWife1"]});
    // The kept marriage had no note of its own, so it takes over the note of the duplicate.
    EXPECT_EQ(Note(n["keptWife1"], kKindMarriage), L"Wed in Πειραιάς.");
    EXPECT_EQ(K5_IsRecordDeleted(kKindMarriage, n["removedWife1"]), 1);

    // Pictures appended; the kept person's primary picture stays the only one.
    std::wstring media;
    for (CMediaItem* i : Media(k)) media += std::wstring((const wchar_t*)i->m_path) + L":" + std::to_wstring(i->m_nFlags & 1) + L" ";
    // removed1.jpg was the primary picture of its own person and loses that mark on joining the
    // list.
    EXPECT_EQ(media, L"kept.jpg:1 removed1.jpg:0 removed2.jpg:0 ");

    // Nothing points at the removed person.
    for (LONG m = K5_GetRIN(1, kRinMarriage, kNavThisOrNext); m > 0; m = K5_GetRIN(m + 1, kRinMarriage, kNavThisOrNext)) {
        // The walk starts each search at m + 1 and takes the next existing number, so gaps left by
        // deleted marriages are passed over.
        CMarriage mar;
        ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
        EXPECT_NE(mar.m_nHusband, n["removed"]);
        EXPECT_NE(mar.m_nWife, n["removed"]);
    }
}

TEST(MergePair, AStepThatFailsLeavesFileAndBothPersonsAsTheyWere)
{
    RichPair f;
    auto& n = f.n;
    // The raw bytes, both descriptions and the alphabetical order are recorded once and compared
    // after every failed step. Bytes alone would miss a change left in memory.
    const std::string bytes = f.Bytes();
    const std::wstring before = Describe(n["kept"]) + L"\n----\n" + Describe(n["removed"]);
    const std::vector<int32_t> alpha = K5_GetAlphaOrder();
    // All steps run against the same file, so each attempt also starts from whatever the one
    // before it left behind.
    for (int step = kStepLoad; step < kStepCount; ++step) {
        CountingHooks hooks;
        hooks.failAt = step;
        EXPECT_EQ(MergePair(n["kept"], n["removed"], MergeSelection(), MergeOptions(), hooks), kMergeFailed) << step;
        EXPECT_EQ(hooks.messages, std::vector<UINT>{IDS_MERGE_FAILED});
        EXPECT_TRUE(f.Bytes() == bytes) << "file changed, step " << step;
        EXPECT_EQ(Describe(n["kept"]) + L"\n----\n" + Describe(n["removed"]), before) << "step " << step;
        EXPECT_EQ(K5_GetAlphaOrder(), alpha);
    }
    // The same merge then goes through.
    CountingHooks hooks;
    // Success on the same fixture shows that the failed attempts left nothing that blocks a later
    // merge.
    EXPECT_EQ(MergePair(n["kept"], n["removed"], MergeSelection(), MergeOptions(), hooks), kMergeDone);
    EXPECT_NE(f.Bytes(), bytes);
}

// The k-th write of the merge's commit refused by the disk (one that then
// refuses every write, or that one write only): the merge says the family
// file could not be written, and the file, opened again once the disk takes
// writes, shows both individuals as they were.
TEST(MergePair, ARefusedWriteAtAnyPointLeavesBothPersonsAsTheyWere)
{
    // Counted in a trial merge on a fixture of its own, so the cases below follow the real number
    // of writes and don't have to be adjusted when it changes.
    int total = 0;
    {
        RichPair f;
        const int start = f.files.writes;
        CountingHooks hooks;
        ASSERT_EQ(MergePair(f.n["kept"], f.n["removed"], MergeSelection(), MergeOptions(), hooks), kMergeDone);
        total = f.files.writes - start;
    }
    // With at least 3 writes the first, middle and last positions differ: a total of 3 gives 0, 1
    // and 2.
    ASSERT_GT(total, 2);
    // With a total of 10, the disk fills up after 0, 5, 9 or 10 writes, and in the last two cases
    // refuses just write 0 or write 9. Even a limit equal to the total is expected to end in a
    // failure.
    const struct { int k; bool once; } kCases[] = {
        {0, false}, {total / 2, false}, {total - 1, false}, {total, false}, {0, true}, {total - 1, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "refused write " << c.k << " of " << total << (c.once ? " (once)" : " (full)"));
        RichPair f;
        auto& n = f.n;
        // Built and described before the limit is set, so writes made by the setup don't use it
        // up.
        const std::wstring before = Describe(n["kept"]) + L"\n----\n" + Describe(n["removed"]);
        (c.once ? f.files.failOnce : f.files.writesLeft) = c.k;
        CountingHooks hooks;
        EXPECT_EQ(MergePair(n["kept"], n["removed"], MergeSelection(), MergeOptions(), hooks), kMergeFailed);
        EXPECT_EQ(hooks.messages, std::vector<UINT>{IDS_MERGE_WRITE_FAILED});
        // The file is closed while the disk limit is still in force; it is lifted afterwards, by
        // setting both counters to -1, so the reopening has to cope with what the failed commit
        // left on disk.
        f.Engine().Close();
        f.files.writesLeft = f.files.failOnce = -1;
        ASSERT_EQ(f.Engine().Open(f.path, kFileCurrent, 0), 1) << "opens writable, not damaged";
        EXPECT_EQ(Describe(n["kept"]) + L"\n----\n" + Describe(n["removed"]), before);
        EXPECT_FALSE(f.files.Exists(CompanionPathFor(f.path, L'j'))) << "no journal is left";
    }
}

TEST(MergePair, RefusalsChangeNothing)
{
    mkit::Family f;
    const LONG a = f.Person(L"Ole /Søren/", 'U'), b = f.Person(L"Ole /Søren/", 'U');
    f.Couple(a, b);  // spouses of each other, both of sex U
    const std::string bytes = f.Bytes();
    CountingHooks hooks;
    EXPECT_EQ(MergePair(a, b, MergeSelection(), MergeOptions(), hooks), kMergeBadPair);
    EXPECT_EQ(hooks.messages, std::vector<UINT>{IDS_MERGE_SPOUSES});
    // A person can't be merged with itself; this gives the same result as a pair of spouses.
    EXPECT_EQ(MergePair(a, a, MergeSelection(), MergeOptions(), hooks), kMergeBadPair);

    const LONG c = f.Person(L"Anna /Müller/", 'F'), d = f.Person(L"Anna /Müller/", 'F');
    std::string before = f.Bytes();
    hooks.password = false;
    hooks.messages.clear();
    EXPECT_EQ(MergePair(c, d, MergeSelection(), MergeOptions(), hooks), kMergeRefused);
    // A refused password ends the merge without a message from the merge itself.
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_TRUE(f.Bytes() == before);
    // The password is accepted again so that being read-only is the sole reason left for refusing.
    hooks.password = true;
    f.ReopenReadOnly();
    // Taken again after the reopening, so the comparison covers the merge attempt alone.
    before = f.Bytes();
    EXPECT_EQ(MergePair(c, d, MergeSelection(), MergeOptions(), hooks), kMergeReadOnly);
    EXPECT_EQ(hooks.messages, std::vector<UINT>{IDS_MERGE_READ_ONLY});
    EXPECT_TRUE(f.Bytes() == before);
}

TEST(MergePair, MarriageMovesByItsOwnRoleAndHalfCouplesAreNotMerged)
{
    mkit::Family f;
    // With sex U on both, the sex can't tell husband from wife. The marriage has to move by the
    // place the removed person holds in it, here the husband's.
    const LONG kept = f.Person(L"Kim /Lee/", 'U'), removed = f.Person(L"Kim /Lee/", 'U');
    const LONG wife = f.Person(L"Sun /Park/", 'F');
    const LONG m = f.Couple(removed, wife);       // the removed person is the husband, sex U
    const LONG own = f.Couple(kept, 0);           // the kept person's marriage without a wife
    const LONG half = f.Couple(removed, 0);       // and one of the removed person's
    CountingHooks hooks;
    ASSERT_EQ(MergePair(kept, removed, MergeSelection(), MergeOptions(), hooks), kMergeDone);
    CMarriage mar;
    ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
    EXPECT_EQ(mar.m_nHusband, kept);
    EXPECT_EQ(mar.m_nWife, wife);
    std::vector<int32_t> marriages = List(kRelSpouses, 0, kept);
    std::sort(marriages.begin(), marriages.end());
    // Both own and half have 0 as the wife. Two zeros must not count as the same spouse, or
    // unrelated families would be merged.
    EXPECT_EQ(marriages, (std::vector<int32_t>{m, own, half})) << "families without a wife stay apart";
}

TEST(MergePair, DuplicateMarriageWithDifferentYearsAsksFirst)
{
    struct Asking : CountingHooks {
        int asked = 0;
        bool answer = false;
        // Counts the questions and leaves the choice as it was passed in, so accepting merges the
        // marriages with the preset values.
        bool AskDuplicateMarriage(int32_t, int32_t, DuplicateMarriageChoice&) override
        {
            ++asked;
            return answer;
        }
    };
    // The answer decides about the marriages alone: with false the individuals are still merged,
    // and the kept person ends up with two marriages to the same wife.
    for (bool answer : {false, true}) {
        mkit::Family f;
        const LONG kept = f.Person(L"Jan /Novák/", 'M'), removed = f.Person(L"Jan /Novák/", 'M');
        const LONG wife = f.Person(L"Eva /Nováková/", 'F');
        const LONG x = f.Couple(kept, wife), m = f.Couple(removed, wife);
        for (auto pair : {std::make_pair(x, L"1890"), std::make_pair(m, L"1891")}) {
            CMarriage mar;
            ASSERT_EQ(K5_GetRecord(pair.first, kKindMarriage, &mar, 0, kNavExact), 1);
            mar.GetMarriageEvent().GetDate().SetText(pair.second);
            ASSERT_EQ(K5_UpdateRecord(pair.first, kKindMarriage, &mar, 0), 1);
        }
        Asking hooks;
        hooks.answer = answer;
        ASSERT_EQ(MergePair(kept, removed, MergeSelection(), MergeOptions(), hooks), kMergeDone);
        EXPECT_EQ(hooks.asked, 1);
        EXPECT_EQ(List(kRelSpouses, 0, kept).size(), answer ? 1u : 2u);
    }
}

TEST(MergeNotes, ParagraphsRepeatOnlyWhenExactlyEqual)
{
    const struct {
        const wchar_t* kept;
        const wchar_t* removed;
        const wchar_t* appended;
    } cases[] = {
        {L"", L"All of it.\r\n\r\nTwo.", L"All of it.\r\n\r\nTwo."},
        {L"One.", L"", L""},
        {L"One.", L"One.\r\n\r\nTwo.", L"\r\n\r\nTwo."},
        {L"One.\r\n", L"Two.\r\n\r\nThree.", L"\r\nTwo.\r\n\r\nThree."},
        {L"One.", L"ONE.", L"\r\n\r\nONE."},                // case differs: not a repeat
        {L"One.", L"  One.  \r\n\r\n\r\n", L""},           // trimmed: a repeat
        {L"One.", L"~Hidden.\r\n\r\n~Hidden.", L"\r\n\r\n~Hidden."},
        {L"Line one\r\nline two.", L"Line one\r\nline two.", L""},
    };
    // The result is the text to append, separator included, not the combined note. "One." with
    // "One.\r\n\r\nTwo." gives "\r\n\r\nTwo.", while a kept text already ending in one line break
    // gets just one more. Repeats within the removed note are dropped too, so two equal hidden
    // paragraphs give one.
    for (const auto& c : cases) EXPECT_EQ(CombineNoteTexts(c.kept, c.removed), c.appended) << c.removed;
    // A blank line, even one holding spaces, separates paragraphs; a single line break stays
    // inside its paragraph. Empty pieces are left out and stray line ends after "C" are trimmed,
    // leaving two paragraphs.
    EXPECT_EQ(SplitParagraphs(L"\r\n\r\nA\r\nb\r\n\r\n  \r\n\r\nC\r\r"), (std::vector<std::wstring>{L"A\r\nb", L"C"}));
}

TEST(MergeOptionsCheck, ItemsTheOptionsWouldDropAreNamed)
{
    RichPair f;
    MergeOptions on, off;
    off.notes = off.citations = off.media = 0;
    EXPECT_EQ(ItemsDroppedByOptions(f.n["kept"], f.n["removed"], on), 0);
    // The three flags are combined into one value, so one call can report several kinds of lost
    // items.
    EXPECT_EQ(ItemsDroppedByOptions(f.n["kept"], f.n["removed"], off), kDropNotes | kDropCitations | kDropMedia);
    const LONG bare = f.Person(L"Nobody /Else/", 'M');
    // What counts is what the removed person has: the kept one has a note, citations and a
    // picture, yet nothing is reported when the other has none.
    EXPECT_EQ(ItemsDroppedByOptions(f.n["kept"], bare, off), 0);
}

} // namespace
