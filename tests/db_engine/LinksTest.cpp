// tests/db_engine/LinksTest.cpp
// Record links: marriage chains, child and parent rings, events, citations
// and what deletes do around them.
#include "db/engine/FamilyFileStore.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

namespace {

// Word offsets used below.
constexpr int kIndFirstMarriage = 4, kIndFirstLink = 8, kIndNotes = 12, kIndEvents = 28;
// A marriage has one next word for the husband's chain and another for the wife's, so it can stand
// in the chains of both spouses at once.
constexpr int kMarHusband = 4, kMarWife = 8, kMarFirstChild = 12, kMarHusbandNext = 16;
// A family link stands in two rings at once: one joins the children of a marriage, the other the
// parent families of one child.
constexpr int kLinkMarriage = 0, kLinkMarriageRing = 4, kLinkChildRing = 8, kLinkCitations = 32;
constexpr int kCitNotes = 0, kCitNext = 120, kCitPrev = 124, kCitOwner = 128;

TEST(Links, MarriageChainsAndChildRings)
{
    kit::MemStore m;
    const int32_t h = m.Person('M'), w1 = m.Person('F'), w2 = m.Person('F');
    const int32_t m1 = m.Marriage(h, w1), m2 = m.Marriage(h, w2);
    EXPECT_EQ(m.WordOf(kTypeIndividual, h, kIndFirstMarriage), m1);
    // The individual holds the first marriage and the rest follow through the husband's next word,
    // so the second marriage is reached through the first.
    EXPECT_EQ(m.WordOf(kTypeMarriage, m1, kMarHusbandNext), m2);
    EXPECT_EQ(m.store.HasChildren(h, CodeOf(kKindIndividual)), 0);

    const int32_t c1 = m.Person(), c2 = m.Person();
    const int32_t l1 = m.Child(m2, c1), l2 = m.Child(m2, c2);
    EXPECT_EQ(m.WordOf(kTypeMarriage, m2, kMarFirstChild), l1);
    // The last link points back to the first instead of ending in 0, so a walk of the children
    // must stop when it meets its starting link again.
    EXPECT_EQ(m.WordOf(kTypeFamilyLink, l1, kLinkMarriageRing), l2);
    EXPECT_EQ(m.WordOf(kTypeFamilyLink, l2, kLinkMarriageRing), l1);
    EXPECT_EQ(m.WordOf(kTypeFamilyLink, l1, kLinkChildRing), l1) << "a ring of one";
    EXPECT_EQ(m.store.HasChildren(h, CodeOf(kKindIndividual)), 1);
    EXPECT_EQ(m.store.HasParents(c2), 1);
    EXPECT_EQ(m.store.CountParentFamilies(c2), 1);
    uint8_t link[46];
    EXPECT_EQ(m.store.FindChildLink(m2, c2, link), l2);

    // Appending a marriage that is already in the chain writes nothing.
    const int writes = m.files.writes;
    // The answer 2 stands for a marriage found in the chain already. The write count is compared
    // because a needless rewrite would leave the same words behind.
    EXPECT_EQ(m.store.AppendMarriageToChain(m2, h, 'I', 0, 0), 2);
    EXPECT_EQ(m.files.writes, writes);

    // Taking the husband out of the first marriage.
    EXPECT_EQ(m.store.UnlinkMarriageFromIndividual(h, m1, 106), 1);
    // The marriage taken out was the head, so the individual now starts at the next one, and the
    // marriage no longer names him.
    EXPECT_EQ(m.WordOf(kTypeIndividual, h, kIndFirstMarriage), m2);
    EXPECT_EQ(m.WordOf(kTypeMarriage, m1, kMarHusband), 0);

    // A child unlinked from its family loses its only parent link.
    EXPECT_EQ(m.store.UnlinkChild(m2, c1), 1);
    // The removed link was both the first child and a member of the ring. The marriage must move
    // on to the second link, and that link must close on itself, or walks would run into a deleted
    // record.
    EXPECT_EQ(m.WordOf(kTypeMarriage, m2, kMarFirstChild), l2);
    EXPECT_EQ(m.WordOf(kTypeFamilyLink, l2, kLinkMarriageRing), l2);
    EXPECT_EQ(m.WordOf(kTypeIndividual, c1, kIndFirstLink), 0);
    // A state of -1 is a deleted record and 1 a live one.
    EXPECT_EQ(m.State(kTypeFamilyLink, l1), -1);
}

TEST(Links, DeletingAMarriageKeepsOnlySealedLinks)
{
    kit::MemStore m;
    const int32_t h = m.Person('M'), w = m.Person('F');
    const int32_t mar = m.Marriage(h, w);
    const int32_t a = m.Person(), b = m.Person(), sealed = m.Person();
    const int32_t la = m.Child(mar, a), lb = m.Child(mar, b), ls = m.Child(mar, sealed, true);
    // The delete has to clear the references from both sides: each spouse's first marriage and
    // each unsealed child's first link, or they would name deleted records.
    ASSERT_EQ(m.store.DeleteRecord(mar, CodeOf(kKindMarriage)), 1);
    EXPECT_EQ(m.State(kTypeMarriage, mar), -1);
    EXPECT_EQ(m.State(kTypeFamilyLink, la), -1);
    EXPECT_EQ(m.State(kTypeFamilyLink, lb), -1);
    EXPECT_EQ(m.WordOf(kTypeIndividual, a, kIndFirstLink), 0);
    EXPECT_EQ(m.WordOf(kTypeIndividual, b, kIndFirstLink), 0);
    EXPECT_EQ(m.State(kTypeFamilyLink, ls), 1);
    // The sealed link stays with its child but its marriage word becomes 0, because the marriage
    // number may be given out again.
    EXPECT_EQ(m.WordOf(kTypeFamilyLink, ls, kLinkMarriage), 0);
    EXPECT_EQ(m.WordOf(kTypeIndividual, sealed, kIndFirstLink), ls);
    EXPECT_EQ(m.WordOf(kTypeIndividual, h, kIndFirstMarriage), 0);
    EXPECT_EQ(m.WordOf(kTypeIndividual, w, kIndFirstMarriage), 0);
    EXPECT_EQ(m.store.LiveMarriages(), 0);
}

TEST(Links, DeletingTheOnlySpouseOfAChildlessMarriage)
{
    kit::MemStore m;
    const int32_t h = m.Person('M');
    // The wife is 0, so once the husband goes the marriage has neither spouse nor child and is
    // deleted with him.
    const int32_t mar = m.Marriage(h, 0);
    const int32_t note = m.store.NewNoteChainFor(h, CodeOf(kKindIndividual));
    const int32_t ev = m.Event(h, 'I');
    // One delete follows what the individual owns: the note chain and the event go too, so nothing
    // is left naming a number that is free again.
    ASSERT_EQ(m.store.DeleteRecord(h, CodeOf(kKindIndividual)), 1);
    EXPECT_EQ(m.State(kTypeIndividual, h), -1);
    EXPECT_EQ(m.State(kTypeMarriage, mar), -1);
    EXPECT_EQ(m.State(kTypeNote, note), -1);
    EXPECT_EQ(m.State(kTypeEvent, ev), -1);
    EXPECT_EQ(m.store.LiveIndividuals(), 0);
    // Both numbers come back from the free lists.
    uint8_t rec[221];
    int reused = 0;
    EXPECT_EQ(m.store.NewIndividualNumber(1, rec, &reused), h);
    // The flag tells a number taken from the free list from one added at the end of the file.
    EXPECT_EQ(reused, 1);
}

TEST(Links, EventCitationsCountOnTheirIndividual)
{
    kit::MemStore m;
    const int32_t p = m.Person();
    const int32_t e1 = m.Event(p, 'I'), e2 = m.Event(p, 'I');
    EXPECT_EQ(m.WordOf(kTypeIndividual, p, kIndEvents), e1);
    // In an event record the word at 0 is the next event and the word at 4 the one before, so the
    // chain can be followed both ways.
    EXPECT_EQ(m.WordOf(kTypeEvent, e1, 0), e2);
    EXPECT_EQ(m.WordOf(kTypeEvent, e2, 4), e1);
    EXPECT_EQ(m.ByteOf(kTypeIndividual, p, 203), 0);
    const int32_t c = m.Citation(e2, 'U');
    // The byte at 203 rises once for the event, not for each citation. It goes from 0 to 1 with
    // the first citation, stays 1 with the second and after one is deleted, and returns to 0 when
    // the event has none left.
    EXPECT_EQ(m.ByteOf(kTypeIndividual, p, 203), 1);
    const int32_t c2 = m.Citation(e2, 'U');
    EXPECT_EQ(m.WordOf(kTypeCitation, c, kCitNext), c2);
    EXPECT_EQ(m.WordOf(kTypeCitation, c2, kCitPrev), c);
    EXPECT_EQ(m.ByteOf(kTypeIndividual, p, 203), 1);
    // A citation that is not the head of its chain is not unlinked.
    EXPECT_EQ(m.store.UnlinkCitation(c2, CodeOf(kKindCitation), e2, 'U'), 1);
    // The call above returns 1 although nothing was taken out, so the head of the event's chain,
    // the word at 40, is checked as well.
    EXPECT_EQ(m.WordOf(kTypeEvent, e2, 40), c);
    // Deleting the head makes the second citation the head, which is why the count on the
    // individual does not fall yet.
    ASSERT_EQ(m.store.DeleteRecord(c, CodeOf(kKindCitation)), 1);
    EXPECT_EQ(m.ByteOf(kTypeIndividual, p, 203), 1);
    ASSERT_EQ(m.store.DeleteRecord(c2, CodeOf(kKindCitation)), 1);
    EXPECT_EQ(m.ByteOf(kTypeIndividual, p, 203), 0);
    EXPECT_EQ(m.WordOf(kTypeEvent, e2, 40), 0);

    // Relinking a citation to another owner takes it out of the first chain.
    const int32_t c3 = m.Citation(p, 'B');
    // The letter picks the chain within the same individual: B starts at the word at 84 and D at
    // the word at 132. The citation must leave one before it joins the other.
    EXPECT_EQ(m.store.LinkCitation(c3, p, 'D'), 1);
    EXPECT_EQ(m.WordOf(kTypeIndividual, p, 84), 0);
    EXPECT_EQ(m.WordOf(kTypeIndividual, p, 132), c3);
    // An event moved to another owner leaves its old chain.
    const int32_t q = m.Person();
    // The new owner comes before the old one in the arguments. The moved event was the head, so
    // the one after it becomes the head and its previous word must turn to 0.
    m.store.MoveEvent(e1, q, p, 'I');
    EXPECT_EQ(m.WordOf(kTypeIndividual, p, kIndEvents), e2);
    EXPECT_EQ(m.WordOf(kTypeEvent, e2, 4), 0);
    EXPECT_EQ(m.WordOf(kTypeIndividual, q, kIndEvents), e1);
    EXPECT_EQ(m.WordOf(kTypeEvent, e1, 8), q);
}

// The records of a chain from its head through the next word at an offset.
std::vector<int32_t> ChainOf(kit::MemStore& m, int type, int32_t head, int next)
{
    std::vector<int32_t> out;
    // A word of 0 or less ends the chain. The limit of 100 ends the walk of a looping chain, so
    // that a broken link fails the comparison instead of hanging the test.
    for (int32_t n = head; n > 0 && out.size() < 100; n = m.WordOf(type, n, next)) out.push_back(n);
    return out;
}

TEST(Links, AnAppendRunLinksAsTheWalkFromTheHeadDoes)
{
    // Appends to chains of two owners in turn, with a delete, a move and an
    // unlink of a chain's last record between them: with the append run on,
    // every chain must come out as the walks from the heads make it.
    std::vector<int32_t> ev, cit, mar;
    // Runs the same steps on a store with the append run on or off and returns the resulting
    // chains. The chains hold record numbers, so the results compare equal only if both runs also
    // give out the same numbers.
    auto build = [&](kit::MemStore& m, bool run) {
        // The vectors are shared by both runs and are emptied first, so that the indexes used
        // below count from the start of the current run.
        ev.clear(), cit.clear(), mar.clear();
        m.store.SetAppendRun(run);
        const int32_t p = m.Person(), q = m.Person('F'), w = m.Person('F'), w2 = m.Person('F');
        // Writes the letter and the owner into the record before it is appended. The buffer inside
        // hides the outer vector of the same name.
        auto citation = [&](int32_t owner) {
            uint8_t cit[145];
            const int32_t c = m.store.NewRecordNumber(kTypeCitation, 0, cit);
            cit[132] = 'I';
            kit::PutWord(cit + kCitOwner, owner);
            m.store.WriteRecord(kTypeCitation, c, cit);
            m.store.AppendCitationToChain(c, owner, 'I', cit);
            return c;
        };
        for (int i = 0; i < 3; ++i) ev.push_back(m.Event(i % 2 ? q : p, 'I'));
        // A remembered end of p's chain would now name a deleted record. The next append has to go
        // after the first event instead.
        m.store.DeleteRecord(ev[2], CodeOf(kKindEvent));   // p's last event
        ev.push_back(m.Event(p, 'I'));
        // This changes two ends at once: p's chain falls back to its first event, and the moved
        // event becomes the last of q's chain, so the event added to q later must follow it.
        m.store.MoveEvent(ev[3], q, p, 'I');                // p's last again, to q
        ev.push_back(m.Event(p, 'I'));
        ev.push_back(m.Event(q, 'I'));
        for (int i = 0; i < 3; ++i) cit.push_back(citation(i % 2 ? q : p));
        m.store.DeleteRecord(cit[2], CodeOf(kKindCitation));
        cit.push_back(citation(p));
        for (int32_t wife : {w, q, w2}) mar.push_back(m.Marriage(p, wife));
        // The marriage stays live here and leaves p's chain alone, unlike the delete two steps
        // later, which removes the record as well.
        m.store.UnlinkMarriageFromIndividual(p, mar[2], 106);
        mar.push_back(m.Marriage(p, w));
        m.store.DeleteRecord(mar[3], CodeOf(kKindMarriage));
        mar.push_back(m.Marriage(p, w2));
        // The last chain is followed through the word at 20, the wife's side, because w was the
        // wife in the first marriage and in the deleted one.
        return std::vector<std::vector<int32_t>>{
            ChainOf(m, kTypeEvent, m.WordOf(kTypeIndividual, p, kIndEvents), 0),
            ChainOf(m, kTypeEvent, m.WordOf(kTypeIndividual, q, kIndEvents), 0),
            ChainOf(m, kTypeCitation, m.WordOf(kTypeIndividual, p, 16), kCitNext),
            ChainOf(m, kTypeCitation, m.WordOf(kTypeIndividual, q, 16), kCitNext),
            ChainOf(m, kTypeMarriage, m.WordOf(kTypeIndividual, p, kIndFirstMarriage), kMarHusbandNext),
            ChainOf(m, kTypeMarriage, m.WordOf(kTypeIndividual, w, kIndFirstMarriage), 20)};
    };
    kit::MemStore walked, run;
    // The result with the run off is the reference, and each run has its own new store so that
    // neither sees the other's records.
    const auto expected = build(walked, false);
    EXPECT_EQ(build(run, true), expected);
    // What the walks made: each cut record left its chain and the next
    // append went after the record before it.
    EXPECT_EQ(expected[0], (std::vector<int32_t>{ev[0], ev[4]}));
    // The third event was moved here from p and the sixth was appended after it. The vectors now
    // hold the numbers of the second run, which can be used because both runs gave equal chains.
    EXPECT_EQ(expected[1], (std::vector<int32_t>{ev[1], ev[3], ev[5]}));
    EXPECT_EQ(expected[2], (std::vector<int32_t>{cit[0], cit[3]}));
    EXPECT_EQ(expected[4], (std::vector<int32_t>{mar[0], mar[1], mar[4]}));
}

TEST(Links, ACitationOutsideItsOwnersChainIsNotDeleted)
{
    kit::MemStore m;
    const int32_t p = m.Person();
    const int32_t c = m.Citation(p, 'I');
    const int32_t note = m.store.NewNoteRecordNumber(0, c, 'C');
    // The note is tied to the citation by hand, so that there is something the delete could free
    // by mistake.
    m.SetWordOf(kTypeCitation, c, kCitNotes, note);
    // The owner's chain forgets the citation: the delete must leave it whole.
    m.SetWordOf(kTypeIndividual, p, 16, 0);
    // The unlink has to succeed before anything is freed. If the note went first, the citation
    // that stays live would still point at a deleted record.
    EXPECT_EQ(m.store.DeleteRecord(c, CodeOf(kKindCitation)), 0);
    EXPECT_EQ(m.State(kTypeCitation, c), 1);
    EXPECT_EQ(m.State(kTypeNote, note), 1) << "its note is not freed";
}

TEST(Links, SealingCitationsOfTheChildFollowItsFirstLink)
{
    kit::MemStore m;
    const int32_t h = m.Person('M'), w = m.Person('F'), child = m.Person();
    const int32_t mar = m.Marriage(h, w);
    const int32_t l = m.Child(mar, child);
    // Letter P names the child; the chain is that of its first parent link.
    const int32_t c = m.Citation(child, 'P');
    EXPECT_EQ(m.WordOf(kTypeFamilyLink, l, kLinkCitations), c);
    // The citation keeps the child as its owner although the link holds the chain, so finding the
    // chain from the citation means going through the child's first link.
    EXPECT_EQ(m.WordOf(kTypeCitation, c, kCitOwner), child);
    // Sealing citations are counted in the byte at 204 of the child, apart from the byte at 203
    // used for events.
    EXPECT_EQ(m.ByteOf(kTypeIndividual, child, 204), 1);
    ASSERT_EQ(m.store.DeleteRecord(c, CodeOf(kKindCitation)), 1);
    EXPECT_EQ(m.WordOf(kTypeFamilyLink, l, kLinkCitations), 0);
    EXPECT_EQ(m.ByteOf(kTypeIndividual, child, 204), 0);
    // Without a parent link there is no chain: nothing is written.
    const int32_t orphan = m.Person();
    uint8_t cit[145];
    const int32_t c2 = m.store.NewRecordNumber(kTypeCitation, 0, cit);
    m.store.WriteRecord(kTypeCitation, c2, cit);
    EXPECT_EQ(m.store.LinkCitation(c2, orphan, 'P'), 0);
    // The owner is read from the stored record, so this shows that the refused link did not get
    // written halfway.
    EXPECT_EQ(m.WordOf(kTypeCitation, c2, kCitOwner), 0);
}

TEST(Links, MovingAChildIntoAFamilyWhereItHasALink)
{
    struct Case {
        const char* why;
        bool movedDated, targetDated;
        // When the moved link wins, its citations are kept in front of the target's own; otherwise
        // they are deleted with it.
        bool movedWins;
    } cases[] = {
        {"target has the sealing date", false, true, false},
        {"moved link has the sealing date", true, false, true},
    };
    for (const Case& k : cases) {
        kit::MemStore m;
        const int32_t m1 = m.Marriage(m.Person('M'), m.Person('F'));
        const int32_t m2 = m.Marriage(m.Person('M'), m.Person('F'));
        const int32_t child = m.Person();
        // Both links belong to the same child, one in each family. The move cannot simply rehang
        // the first link, as the child would then stand twice in the second family.
        const int32_t moved = m.Child(m1, child, false, k.movedDated);
        const int32_t target = m.Child(m2, child, false, k.targetDated);
        // The temporary buffer lives until the end of the full statement, which is long enough for
        // the call.
        const int32_t cm = m.store.NewRecordNumber(kTypeCitation, 0, std::vector<uint8_t>(145).data());
        m.store.WriteRecord(kTypeCitation, cm, std::vector<uint8_t>(145).data());
        // With a small p the owner is the link itself, where a capital P names the child.
        m.store.LinkCitation(cm, moved, 'p');
        const int32_t ct = m.Citation(target, 'p');
        // Each of the two links has one citation, which makes 2.
        EXPECT_EQ(m.ByteOf(kTypeIndividual, child, 204), 2) << k.why;

        EXPECT_EQ(m.store.MoveChildToMarriage(child, m1, m2, 0), 0) << k.why;
        EXPECT_EQ(m.State(kTypeFamilyLink, moved), -1) << k.why;
        EXPECT_EQ(m.WordOf(kTypeMarriage, m1, kMarFirstChild), 0) << k.why;
        // The target link survives whichever sealing is kept; what is carried over from the moved
        // link is its data, not its record.
        EXPECT_EQ(m.WordOf(kTypeIndividual, child, kIndFirstLink), target) << k.why;
        EXPECT_EQ(m.ByteOf(kTypeFamilyLink, target, 16), 7) << k.why << ": the dated sealing is kept";
        // Whichever wins, the target's own citation stays reachable.
        std::vector<int32_t> chain;
        // The limit of 5 ends the walk if joining the two chains were to make a loop.
        for (int32_t c = m.WordOf(kTypeFamilyLink, target, kLinkCitations); c > 0 && chain.size() < 5;
             c = m.WordOf(kTypeCitation, c, kCitNext))
            chain.push_back(c);
        if (k.movedWins) {
            EXPECT_EQ(chain, (std::vector<int32_t>{cm, ct})) << k.why;
            // The citation changes its owner along with its chain, or it would still name the
            // deleted link.
            EXPECT_EQ(m.WordOf(kTypeCitation, cm, kCitOwner), target) << k.why;
        } else {
            EXPECT_EQ(chain, (std::vector<int32_t>{ct})) << k.why;
            EXPECT_EQ(m.State(kTypeCitation, cm), -1) << k.why;
        }
        // The count is 1 even where two citations were joined: the byte counts links with
        // citations, and one link is left.
        EXPECT_EQ(m.ByteOf(kTypeIndividual, child, 204), 1) << k.why;
    }
}

TEST(Links, LoopingChainsEndWalks)
{
    kit::MemStore m;
    const int32_t h = m.Person('M');
    const int32_t m1 = m.Marriage(h, 0), m2 = m.Marriage(h, 0), m3 = m.Marriage(h, 0);
    // The last marriage points back to the first, so no next word in the chain is 0 and a walk
    // waiting for the end would not stop.
    m.SetWordOf(kTypeMarriage, m3, kMarHusbandNext, m1);   // marriages loop
    EXPECT_EQ(m.store.HasChildren(h, CodeOf(kKindIndividual)), 0);
    // An append needs the last record of the chain. With a loop there is none, so it gives 0
    // instead of linking at some arbitrary place.
    EXPECT_EQ(m.store.AppendMarriageToChain(m.Marriage(0, 0), h, 'I', 0, 0), 0);

    const int32_t e1 = m.Event(h, 'I'), e2 = m.Event(h, 'I');
    m.SetWordOf(kTypeEvent, e2, 0, e1);   // events loop
    EXPECT_EQ(m.store.AppendEvent(m.Event(0, 'I'), h, 'I'), 0);
    const int32_t c1 = m.Citation(h, 'I'), c2 = m.Citation(h, 'I');
    m.SetWordOf(kTypeCitation, c2, kCitNext, c1);   // citations loop
    // The previous words loop as well, so the walk back to the start of the chain has no first
    // record to find either.
    m.SetWordOf(kTypeCitation, c1, kCitPrev, c2);
    EXPECT_EQ(m.store.FindCitationChainStart(c2), 0);
    EXPECT_EQ(m.store.DeleteCitationChain(c1), 0);

    const int32_t child = m.Person();
    const int32_t l1 = m.Child(m2, child), l2 = m.Child(m2, m.Person());
    // The ring now runs from the first link to the second and then stays there. A guard that waits
    // for the starting link would miss this, so the search for an unknown child must end in
    // another way.
    m.SetWordOf(kTypeFamilyLink, l2, kLinkMarriageRing, l2);   // the ring never returns to l1
    uint8_t link[46];
    EXPECT_EQ(m.store.FindChildLink(m2, 9999, link), 0);
    m.store.ReadRecord(kTypeFamilyLink, l1, link);
    // Unlinking needs the link that points at this one, and no link does any more, so the answer
    // is 0.
    EXPECT_EQ(m.store.UnlinkFromMarriageRing(link, l1), 0);
    // Deleting everything still ends.
    m.store.DeleteRecord(h, CodeOf(kKindIndividual));
    EXPECT_EQ(m.State(kTypeIndividual, h), -1);
}

} // namespace
