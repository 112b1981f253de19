// db/engine/Relations.cpp
// Relations between individuals, marriages and family links: families are
// links between records, not lists inside them.
//   individual w4   first marriage; each marriage continues the chain
//                   through w16 (the individual is husband) or w20 (wife)
//   marriage   w12  first child link; links form a ring through w4
//   individual w8   first parent link; links form a ring through w8
//   link       w0 marriage (0: none), w12 child, byte 37 relationship letter
// Invariants:
//  (1) every walk remembers the numbers it met and stops at one met twice
//      or out of range, so damaged links cannot make it loop;
//  (2) a new link is written before the words that make it part of a ring.
// Calls: the block store's records and link machinery, EngineServices.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/EngineServices.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

using namespace words;

// Follows the chain from the individual's first-marriage word. NextMarriageOf picks the word to
// continue through, since one marriage lies in the husband's chain and in the wife's at once. The
// walk ends at the first marriage that is not live, so later ones are not listed. An individual
// that is not live gives an empty list, the same result as one without marriages.
std::vector<int32_t> CFamilyFile::CollectMarriages(int32_t individual, size_t max)
{
    std::vector<int32_t> out;
    Rec ind, mar;
    if (GetRecordState(kTypeIndividual, individual, ind.b) != 1) return out;
    CChainGuard guard(1, GetHighestRecordNumber(CodeOf(kKindMarriage)));
    // The limit is tested before the next marriage is read, so a caller with room for two numbers
    // costs at most two marriage reads.
    for (int32_t m = W(ind.b, kIndFirstMarriage); m > 0 && out.size() < max && guard.Visit(m);) {
        if (GetRecordState(kTypeMarriage, m, mar.b) != 1) break;
        out.push_back(m);
        m = NextMarriageOf(m, mar.b, individual);
    }
    return out;
}

// Lists child numbers, not link numbers, in ring order from the given link on. The ring can be
// entered at any of its links, and 0 gives an empty list. The children's own records are not read
// here, so a caller that needs live individuals has to test them.
std::vector<int32_t> CFamilyFile::CollectChildren(int32_t firstLink)
{
    std::vector<int32_t> out;
    Rec link;
    CChainGuard guard(1, GetHighestRecordNumber(CodeOf(kKindFamilyLink)));
    for (int32_t l = firstLink; l > 0 && guard.Visit(l);) {
        if (!ReadRecord(kTypeFamilyLink, l, link.b)) break;
        out.push_back(W(link.b, kLinkChild));
        l = W(link.b, kLinkMarriageRing);
        // Coming back to the start is the normal end of a ring; the guard is for rings that come
        // back to a link in the middle. With links 5 and 8, the walk lists the child of 5, then
        // that of 8, meets 5 again and stops.
        if (l == firstLink) break;
    }
    return out;
}

// Returns link numbers, because callers need the link itself: its marriage, its letter or its
// place in the ring. Links whose marriage word is 0 are listed too, so a caller that wants
// families must expect 0.
std::vector<int32_t> CFamilyFile::CollectParentLinks(int32_t individual)
{
    std::vector<int32_t> out;
    Rec ind, link;
    if (!ReadRecord(kTypeIndividual, individual, ind.b)) return out;
    const int32_t first = W(ind.b, kIndFirstParentLink);
    CChainGuard guard(1, GetHighestRecordNumber(CodeOf(kKindFamilyLink)));
    for (int32_t l = first; l > 0 && guard.Visit(l);) {
        if (!ReadRecord(kTypeFamilyLink, l, link.b)) break;
        out.push_back(l);
        l = W(link.b, kLinkChildRing);
        if (l == first) break;
    }
    return out;
}

// out3 serves both ways. On entry its first number may name the family to search; 0 there, or no
// array, means the family of the child's first parent link. On return it holds previous sibling,
// husband and wife. The parents are filled in even when the child comes first or is not in that
// family, so a result of 0 does not mean an empty array.
int32_t CFamilyFile::GetPreviousSibling(int32_t child, int32_t* out3)
{
    // The wanted family has to be taken out before the next line clears the array it came in.
    int32_t family = out3 && out3[0] ? out3[0] : 0;
    if (out3) out3[0] = out3[1] = out3[2] = 0;
    Rec rec;
    if (!family) {
        std::vector<int32_t> links = CollectParentLinks(child);
        if (links.empty() || !ReadRecord(kTypeFamilyLink, links[0], rec.b)) return 0;
        family = W(rec.b, kLinkMarriage);
    }
    if (family < 1 || GetRecordState(kTypeMarriage, family, rec.b) != 1) return 0;
    if (out3) {
        out3[1] = W(rec.b, kMarHusband);
        out3[2] = W(rec.b, kMarWife);
    }
    std::vector<int32_t> children = CollectChildren(W(rec.b, kMarFirstChild));
    // Starts at the second child, because the first has none before it. With children 12, 15 and
    // 19, asking for 15 gives 12, and asking for 12 finds no match and gives 0.
    for (size_t i = 1; i < children.size(); ++i) {
        if (children[i] == child) {
            if (out3) out3[0] = children[i - 1];
            return children[i - 1];
        }
    }
    return 0;
}

// The meaning of count and of the result depends on the code. For 'e' and 'f' the result says
// whether the record is live, for 'g' and 'l' it is mostly a number of entries, and for '~' it
// says whether a sibling was found. A marriage that is not live gives -1 with 'l', so that it
// differs from a family without children.
int CFamilyFile::GetRelation(int32_t n, int code, int count, int32_t* out)
{
    Rec rec;
    switch (code) {
    case 'e':
        if (GetRecordState(kTypeMarriage, n, rec.b) != 1) {
            if (out) out[0] = out[1] = 0;
            return 0;
        }
        if (out) {
            out[0] = W(rec.b, kMarHusband);
            out[1] = W(rec.b, kMarWife);
        }
        return 1;
    case 'f': {
        if (GetRecordState(kTypeIndividual, n, rec.b) != 1) return 0;
        if (count <= 0 || !out) return 1;
        std::vector<int32_t> ms = CollectMarriages(n, (size_t)count);
        // The array is filled up to count, with 0 after the last marriage, so the caller can read
        // all of it without knowing how many were found.
        for (int i = 0; i < count; ++i) out[i] = i < (int)ms.size() ? ms[i] : 0;
        return 1;
    }
    case 'g': {
        std::vector<int32_t> links = CollectParentLinks(n);
        std::vector<int32_t> families;
        for (int32_t l : links)
            if (ReadRecord(kTypeFamilyLink, l, rec.b)) families.push_back(W(rec.b, kLinkMarriage));
        // With count 0 the array must hold three numbers: the family of the first parent link, its
        // husband and its wife. They stay 0 when that link has no family.
        if (count == 0) {
            if (!out) return 1;
            out[0] = out[1] = out[2] = 0;
            if (!families.empty() && families[0] > 0 && ReadRecord(kTypeMarriage, families[0], rec.b)) {
                out[0] = families[0];
                out[1] = W(rec.b, kMarHusband);
                out[2] = W(rec.b, kMarWife);
            }
            return 1;
        }
        // With a negative count the result is the full number of parent links, even when fewer
        // were copied: -2 with three families copies two and returns 3. Entries past the last
        // family are left as they were. The count is widened before its sign is turned, as the
        // smallest int has no positive counterpart.
        if (count < 0) {
            // The caller's array holds -count numbers: never more are copied.
            const size_t room = std::min(families.size(), (size_t)-(int64_t)count);
            if (out) std::copy(families.begin(), families.begin() + (std::ptrdiff_t)room, out);
            return (int)families.size();
        }
        // With a positive count the result is the number copied and the rest is zeroed: 5 with two
        // families writes both, then three zeros, and returns 2.
        int copied = std::min<int>(count, (int)families.size());
        for (int i = 0; out && i < count; ++i) out[i] = i < copied ? families[i] : 0;
        return copied;
    }
    case 'l': {
        if (GetRecordState(kTypeMarriage, n, rec.b) != 1) return -1;
        std::vector<int32_t> children = CollectChildren(W(rec.b, kMarFirstChild));
        if (!out) return (int)children.size();
        int copied = std::min<int>(count, (int)children.size());
        for (int i = 0; i < count; ++i) out[i] = i < copied ? children[i] : 0;
        return copied;
    }
    case '~':
        // A count other than 0 hands the caller's array on as the three-number in-and-out array of
        // GetPreviousSibling, so its first number must be set beforehand. With count 0 only one
        // number is written, and nothing when there is no previous sibling.
        if (count != 0) return GetPreviousSibling(n, out) ? 1 : 0;
        if (int32_t prev = GetPreviousSibling(n, nullptr)) {
            if (out) out[0] = prev;
            return 1;
        }
        return 0;
    default:
        EngineMessage(IDS_ENG_BAD_RELATION, IDS_ENG_CAPTION_GET_RELATION, MB_ICONEXCLAMATION);
        return 0;
    }
}

// Walks the same chain as CollectMarriages but reports a damaged one to the user instead of ending
// quietly. Marriages that were counted before the damage still count.
int CFamilyFile::CountMarriages(int32_t individual)
{
    Rec ind, mar;
    if (GetRecordState(kTypeIndividual, individual, ind.b) != 1) return 0;
    const int32_t highest = GetHighestRecordNumber(CodeOf(kKindMarriage));
    CChainGuard guard(1, highest);
    int count = 0;
    int32_t m = W(ind.b, kIndFirstMarriage);
    if (!guard.Visit(m)) return 0;
    while (GetRecordState(kTypeMarriage, m, mar.b) == 1) {
        ++count;
        const int32_t next = NextMarriageOf(m, mar.b, individual);
        // This test must stay ahead of the guard: a number above the highest also fails the guard
        // and would then be reported as a loop, while here it just ends the chain.
        if (next == 0 || next > highest) break;
        // In a chain 4, 9, 4 the count stands at 2 when 4 comes up again; the message is shown and
        // 2 is returned.
        if (next < 0 || !guard.Visit(next)) {
            // A chain that comes back on itself: reported, counted so far.
            wchar_t text[512];
            swprintf(text, 512, EngineLoadString(IDS_MARRIAGE_CHAIN_LOOP).c_str(), (long)individual);
            EngineMessageText(text, 0, 0);
            break;
        }
        m = next;
    }
    return count;
}

// isIndividual tells what n is. A marriage number can only be asked for its children (108). An
// individual can be asked for marriages, parent families or children.
int CFamilyFile::GetRelationCount(int32_t n, int code, int isIndividual)
{
    Rec rec;
    if (!isIndividual) {
        if (code != 108) {
            EngineMessage(IDS_ENG_MRIN_RELATION, IDS_ENG_CAPTION_YO, 0);
            return 0;
        }
        if (GetRecordState(kTypeMarriage, n, rec.b) != 1) return 0;
        return (int)CollectChildren(W(rec.b, kMarFirstChild)).size();
    }
    switch (code) {
    case 101:
    case 102:
        return CountMarriages(n);
    case 104:
    case 105:
        return CountParentFamilies(n);
    // Adds up the children of all the individual's marriages, so a child linked to two of them
    // counts twice.
    case 108: {
        int total = 0;
        for (int32_t m : CollectMarriages(n))
            if (GetRecordState(kTypeMarriage, m, rec.b) == 1) total += (int)CollectChildren(W(rec.b, kMarFirstChild)).size();
        return total;
    }
    default:
        EngineMessage(IDS_ENG_RELATION_COUNT_CASE, 0, MB_ICONEXCLAMATION);
        return 0;
    }
}

// Makes sure one link joins child and marriage, and adds a link only when none is found. Marriage
// 0 creates a new family; a negative one makes a link without a family, which is allowed only for
// a child with no parent link yet. The search goes through the child's ring first, then the
// family's ring. The result is the link number or, with returnLink 0, the marriage number; 0 is
// also the result of a failure.
int32_t CFamilyFile::LinkChild(int32_t child, int32_t marriage, int returnLink)
{
    Rec ind, mar, link, other;
    if (GetRecordState(kTypeIndividual, child, ind.b) != 1) return 0;
    const int32_t firstParentLink = W(ind.b, kIndFirstParentLink);
    if (marriage == 0) {
        marriage = AddRecord(CodeOf(kKindMarriage), 1, nullptr);
        if (marriage < 1) return 0;
    }
    if (marriage < 0) {
        if (firstParentLink > 0) return 0;
        marriage = 0;  // linked without a family
    }
    if (marriage > 0 && GetRecordState(kTypeMarriage, marriage, mar.b) != 1) return 0;
    // Taken before the new link gets its number. That is enough for the walks below, since they
    // all end before a ring names the new link.
    const int32_t linkHighest = GetHighestRecordNumber(CodeOf(kKindFamilyLink));
    char letter = 'b';
    int32_t found = 0;

    // The successful exits go through here, so the change is logged for an existing link too. The
    // marriage is captured by reference, so a family created above is logged and returned under
    // its new number.
    auto finish = [&](int32_t l) -> int32_t {
        if (ChangeLogSwitch()) WriteChangeLog('C', 'L', child, marriage, nullptr);
        return returnLink ? l : marriage;
    };

    // In an append run, the child's ring as the run's last link into it
    // left it (ChainTails.h): when its last link still closes the ring and
    // none of its links names this family, the walks below would find no
    // link to take and end at that last link, with the letter it gives.
    CChainTails::ParentRing* ring = m_tails.Ring(child, firstParentLink);
    // The kept ring is checked against the file before use: its last link must be readable, belong
    // to this child and still point to the first one. If a test fails, the ring is walked in full,
    // which costs time but gives the same link.
    if (ring && (marriage <= 0 || ring->marriages.count(marriage) || !ReadRecord(kTypeFamilyLink, ring->last, link.b) ||
                 W(link.b, kLinkChildRing) != firstParentLink || W(link.b, kLinkChild) != child))
        ring = nullptr;
    // Outside a run nothing is gathered; in one, the ring walked now.
    const bool gather = m_tails.On() && !ring;
    CChainTails::ParentRing walked;
    // A child without parent links has an empty ring, which counts as walked to its end. So the
    // ring can be kept from the child's very first link on.
    bool whole = firstParentLink <= 0;
    if (ring) letter = ring->birth ? 'a' : 'b';

    // The child's own parent links: an existing link to this family, or a
    // parentless link the family takes over with its siblings.
    if (firstParentLink > 0 && !ring) {
        CChainGuard guard(1, linkHighest);
        for (int32_t l = firstParentLink; l > 0 && guard.Visit(l);) {
            if (!ReadRecord(kTypeFamilyLink, l, link.b)) break;
            int32_t linkMarriage = W(link.b, kLinkMarriage);
            if (linkMarriage == marriage && marriage > 0) return finish(l);
            // The parentless ring is spliced in behind the family's last link. With a family ring
            // 3, 7 and a parentless ring 10, 11 entered at 10, link 7 is pointed to 10, both
            // adopted links get the marriage number, and 11 is pointed to 3. The ring then runs 3,
            // 7, 10, 11 and back to 3.
            if (linkMarriage == 0 && marriage > 0) {
                const int32_t formerFirst = W(mar.b, kMarFirstChild);
                if (formerFirst > 0) {
                    // Already in the family? Else the family's last link points at the adopted one.
                    CChainGuard ring(1, linkHighest);
                    int32_t last = 0;
                    for (int32_t k = formerFirst; k > 0 && ring.Visit(k);) {
                        if (!ReadRecord(kTypeFamilyLink, k, other.b)) return 0;
                        if (W(other.b, kLinkChild) == child) return finish(k);
                        last = k;
                        k = W(other.b, kLinkMarriageRing);
                        if (k == formerFirst) break;
                    }
                    ReadRecord(kTypeFamilyLink, last, other.b);
                    SetW(other.b, kLinkMarriageRing, l);
                    WriteRecord(kTypeFamilyLink, last, other.b);
                } else {
                    // A family without children needs no splice: the parentless ring becomes its
                    // ring as it stands, and only the head word is set.
                    SetW(mar.b, kMarFirstChild, l);
                    WriteRecord(kTypeMarriage, marriage, mar.b);
                }
                // The parentless siblings join the family together.
                CChainGuard sib(1, linkHighest);
                for (int32_t k = l; k > 0 && sib.Visit(k);) {
                    if (!ReadRecord(kTypeFamilyLink, k, other.b)) break;
                    SetW(other.b, kLinkMarriage, marriage);
                    // The next link is read before the ring word may be replaced by the family's
                    // first link; otherwise the walk would not see where the adopted ring ends.
                    int32_t next = W(other.b, kLinkMarriageRing);
                    bool last = next == l || next <= 0;
                    if (last && formerFirst > 0) SetW(other.b, kLinkMarriageRing, formerFirst);
                    WriteRecord(kTypeFamilyLink, k, other.b);
                    if (last) break;
                    k = next;
                }
                return finish(l);
            }
            if (link.b[kLinkMark] == 'b') letter = 'a';  // a further family counts as an adoption
            if (gather) walked.marriages.insert(linkMarriage);
            l = W(link.b, kLinkChildRing);
            // Only this exit marks the ring as whole. A link that cannot be read or a stop by the
            // guard leaves it false, and such a ring is not kept for later links.
            if (l == firstParentLink) {
                whole = true;
                break;
            }
        }
        walked.birth = letter == 'a';
    }

    // The family's ring: the child may be there already.
    int32_t lastInFamily = 0;
    if (marriage > 0 && W(mar.b, kMarFirstChild) > 0) {
        const int32_t first = W(mar.b, kMarFirstChild);
        CChainGuard ring(1, linkHighest);
        for (int32_t k = first; k > 0 && ring.Visit(k);) {
            if (!ReadRecord(kTypeFamilyLink, k, other.b)) return 0;
            if (W(other.b, kLinkChild) == child) {
                // The family's ring can hold a link to the child although the child's own record
                // names none. The head word is then set, so that walks from the child's side find
                // the link as well.
                if (firstParentLink <= 0) {
                    SetW(ind.b, kIndFirstParentLink, k);
                    WriteRecord(kTypeIndividual, child, ind.b);
                }
                found = k;
                break;
            }
            // Stays 0 when the family has no children. Further down that decides whether the new
            // link closes on itself and becomes the head, or goes behind this last one.
            lastInFamily = k;
            k = W(other.b, kLinkMarriageRing);
            if (k == first) break;
        }
        if (found) return finish(found);
    }

    // A new link, written whole before the rings take it in: keeps (2).
    int32_t n = NewRecordNumber(kTypeFamilyLink, 1, link.b);
    if (n < 1) return 0;
    // Replaces the 'b' that a blank link starts with: the first link of a child keeps 'b', and one
    // added to a ring that already holds a 'b' link gets 'a'.
    link.b[kLinkMark] = (uint8_t)letter;
    SetW(link.b, kLinkMarriage, marriage);
    SetW(link.b, kLinkChild, child);
    int32_t lastOfChild = ring ? ring->last : 0;
    if (firstParentLink > 0 && !ring) {
        CChainGuard guard(1, linkHighest);
        for (int32_t k = firstParentLink; k > 0 && guard.Visit(k);) {
            if (!ReadRecord(kTypeFamilyLink, k, other.b)) break;
            lastOfChild = k;
            k = W(other.b, kLinkChildRing);
            if (k == firstParentLink) break;
        }
    }
    // The new link goes to the end of both rings, so it points to the first link of each, or to
    // itself where it is alone. With a child's ring 3, 7 and new link 9, 9 points to 3 here and 7
    // is pointed to 9 below.
    SetW(link.b, kLinkChildRing, lastOfChild ? firstParentLink : n);
    SetW(link.b, kLinkMarriageRing, lastInFamily ? W(mar.b, kMarFirstChild) : n);
    // If this write fails, neither ring has been touched yet and both still close as before.
    if (WriteRecord(kTypeFamilyLink, n, link.b) != 1) return 0;
    WriteHeaderCounters();
    if (lastOfChild) {
        ReadRecord(kTypeFamilyLink, lastOfChild, other.b);
        SetW(other.b, kLinkChildRing, n);
        WriteRecord(kTypeFamilyLink, lastOfChild, other.b);
    } else {
        SetW(ind.b, kIndFirstParentLink, n);
        WriteRecord(kTypeIndividual, child, ind.b);
    }
    // The ring kept for the next link of this child, ending at the new link:
    // only a ring that closed, with no parentless link.
    if (!ring && gather && whole && marriage > 0 && !walked.marriages.count(0)) ring = m_tails.NewRing(child, std::move(walked));
    // The kept ring must match what was just written, or the next call would append behind the
    // wrong link. A link without a family is not kept, because a later call has to walk the ring
    // to find it and adopt it.
    if (ring && marriage > 0) {
        ring->first = lastOfChild ? firstParentLink : n;
        ring->last = n;
        ring->birth = ring->birth || letter == 'b';
        ring->marriages.insert(marriage);
    } else {
        m_tails.ForgetRing();
    }
    if (marriage > 0) {
        // The marriage image read at the start can still be written here, because no step on this
        // path has changed that record since.
        if (lastInFamily) {
            ReadRecord(kTypeFamilyLink, lastInFamily, other.b);
            SetW(other.b, kLinkMarriageRing, n);
            WriteRecord(kTypeFamilyLink, lastInFamily, other.b);
        } else {
            SetW(mar.b, kMarFirstChild, n);
            WriteRecord(kTypeMarriage, marriage, mar.b);
        }
    }
    return finish(n);
}

// The child joins the parent's first marriage, not a later one. A parent without marriages passes
// 0, which makes LinkChild create the family; it then still has to be attached to the parent. Any
// sex other than 'F' takes the husband's side.
int32_t CFamilyFile::AddChildToParent(int32_t child, int32_t parent)
{
    Rec p;
    if (GetRecordState(kTypeIndividual, parent, p.b) != 1) return 0;
    const int32_t first = W(p.b, kIndFirstMarriage);
    int32_t m = LinkChild(child, first, 0);
    if (first <= 0 && m > 0) {
        // The new family is the parent's: the sex decides the side.
        if (p.b[kIndSex] == 'F') AppendWifeMarriage(parent, m, 1);
        else AppendHusbandMarriage(parent, m, 1);
    }
    return m;
}

// The marriage is written before either spouse's chain takes it in, so no chain names a record
// that is not there. Either number may be 0, which leaves that side without a chain entry.
int32_t CFamilyFile::MakeMarriage(int32_t husband, int32_t wife)
{
    Rec mar;
    int32_t m = NewMarriageNumber(1, mar.b, husband, wife);
    if (m < 1 || WriteRecord(kTypeMarriage, m, mar.b) != 1) return 0;
    WriteHeaderCounters();
    LogChange(CodeOf(kKindMarriage), 'A', m, 0, nullptr);
    if (husband > 0) AppendHusbandMarriage(husband, m, 0);
    if (wife > 0) AppendWifeMarriage(wife, m, 0);
    return m;
}

// With a marriage given, a is the child for 103 to 105 and the spouse for 106 and 107, while for
// 108 the child is b. Without one, a and b are related directly and a family is found or created.
// The result is a marriage number for the codes that link a child, except 103, which gives the
// link number; an unknown code gives -1.
int32_t CFamilyFile::SetRelation(int32_t a, int32_t b, int code, int32_t marriage)
{
    if (marriage != 0) {
        switch (code) {
        case 103: return LinkChild(a, marriage, 1);
        case 104: case 105: return LinkChild(a, marriage, 0);
        case 106: return AppendHusbandMarriage(a, marriage, 1);
        case 107: return AppendWifeMarriage(a, marriage, 1);
        case 108: return LinkChild(b, marriage, 0);
        default:
            EngineMessage(IDS_ENG_BAD_RELATION_SETKYV5, IDS_ENG_CAPTION_ERROR, 0);
            return -1;
        }
    }
    // For 104 and 105, b is the parent of a; for 108 it is the other way round, hence the swapped
    // arguments. In the same way 107 names the wife first, and MakeMarriage expects the husband
    // first.
    switch (code) {
    case 103: return LinkChild(a, 0, 1);
    case 104: case 105: return AddChildToParent(a, b);
    case 106: return MakeMarriage(a, b);
    case 107: return MakeMarriage(b, a);
    case 108: return AddChildToParent(b, a);
    default:
        EngineMessage(IDS_ENG_BAD_RELATION_SET, IDS_ENG_CAPTION_ERROR, 0);
        return -1;
    }
}

// Success is 0 and failure -1, unlike SetRelation, where 0 means that nothing was linked. Codes
// 104 and 106 both release the husband's side, 105 and 107 the wife's.
int CFamilyFile::UnSetRelation(int32_t individual, int32_t marriage, int code)
{
    switch (code) {
    case 104: case 106: return UnlinkMarriageFromIndividual(individual, marriage, 106) ? 0 : -1;
    case 105: case 107: return UnlinkMarriageFromIndividual(individual, marriage, 107) ? 0 : -1;
    case 108: return UnlinkChild(marriage, individual) ? 0 : -1;
    default:
        EngineMessage(IDS_ENG_BAD_RELATION_TYPE, IDS_ENG_CAPTION_UNSET_RELATION, MB_ICONEXCLAMATION);
        return -1;
    }
}

// Code 102 orders the marriages of individual n, code 108 the children of marriage n. The array
// has to name all of them: for 102 it becomes the whole chain, and a marriage left out is no
// longer reached from the individual.
int CFamilyFile::SetOrder(int32_t n, const int32_t* numbers, int code, int count)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    Rec rec, other;
    if (code == 102) {
        if (GetRecordState(kTypeIndividual, n, rec.b) != 1 || count < 1 || !numbers) return 0;
        // Each spouse has a chain word of their own in the marriage, so reordering one person's
        // marriages leaves the order of the partner's chain alone.
        const int nextWord = rec.b[kIndSex] == 'F' ? kMarWifeNext : kMarHusbandNext;
        SetW(rec.b, kIndFirstMarriage, numbers[0]);
        for (int i = 0; i < count; ++i) {
            if (!ReadRecord(kTypeMarriage, numbers[i], other.b)) return 0;
            // For the order 5, 2, 8 the head word is 5, 5 continues to 2, 2 to 8, and 8 gets 0 as
            // the end.
            SetW(other.b, nextWord, i + 1 < count ? numbers[i + 1] : 0);
            WriteRecord(kTypeMarriage, numbers[i], other.b);
        }
        return WriteRecord(kTypeIndividual, n, rec.b) == 1 ? 1 : 0;
    }
    if (code != 108) {
        EngineMessage(IDS_ENG_BAD_RELATION_ORDER, IDS_ENG_CAPTION_YO, 0);
        return 0;
    }
    // One child has no order to change, so this succeeds before the array or the marriage is
    // looked at.
    if (count == 1) return 1;
    if (count < 1 || !numbers || GetRecordState(kTypeMarriage, n, rec.b) != 1) return 0;
    // Each link goes into the slot of its child; the ring is then relinked
    // in slot order.
    std::vector<int32_t> slots((size_t)count, 0);
    const int32_t first = W(rec.b, kMarFirstChild);
    CChainGuard guard(1, GetHighestRecordNumber(CodeOf(kKindFamilyLink)));
    int walked = 0;
    for (int32_t l = first; l > 0 && walked < count && guard.Visit(l); ++walked) {
        if (!ReadRecord(kTypeFamilyLink, l, other.b)) return 0;
        int32_t child = W(other.b, kLinkChild);
        for (int i = 0; i < count; ++i) {
            // Asking for an empty slot lets a second link of the same child go to a second entry
            // with that number instead of replacing the first. With links 3, 7, 9 for children 12,
            // 15, 19, the order 19, 12, 15 gives the slots 9, 3, 7.
            if (numbers[i] == child && slots[i] == 0) {
                slots[i] = l;
                break;
            }
        }
        l = W(other.b, kLinkMarriageRing);
        if (l == first) break;
    }
    // A child named but not in the family, or named twice, would leave a
    // slot empty and break the ring: such an order is refused.
    if (std::find(slots.begin(), slots.end(), 0) != slots.end()) return 0;
    return RelinkChildRing(n, rec.b, first, slots);
}

// Orders the families a child belongs to. The array must have one entry for each parent link, with
// 0 for a link without a family; any other count is refused before something is written.
int CFamilyFile::SetParentOrder(int32_t n, const int32_t* marriages, int count)
{
    Rec rec, other;
    if (count < 1 || !marriages || GetRecordState(kTypeIndividual, n, rec.b) != 1) return 0;
    const std::vector<int32_t> links = CollectParentLinks(n);
    if ((int)links.size() != count) return 0;
    // Each link goes into the slot of its marriage; the child's ring is
    // then relinked in slot order.
    std::vector<int32_t> slots((size_t)count, 0);
    for (int32_t l : links) {
        if (!ReadRecord(kTypeFamilyLink, l, other.b)) return 0;
        const int32_t m = W(other.b, kLinkMarriage);
        for (int i = 0; i < count; ++i) {
            if (marriages[i] == m && slots[i] == 0) {
                slots[i] = l;
                break;
            }
        }
    }
    if (std::find(slots.begin(), slots.end(), 0) != slots.end()) return 0;
    return RelinkRing(kTypeIndividual, n, rec.b, kIndFirstParentLink, kLinkChildRing, W(rec.b, kIndFirstParentLink),
                      slots);
}

// The image passed in must be the marriage's current one, because the whole record is written back
// when the head changes.
int CFamilyFile::RelinkChildRing(int32_t marriage, uint8_t* mar, int32_t first, const std::vector<int32_t>& slots)
{
    return RelinkRing(kTypeMarriage, marriage, mar, kMarFirstChild, kLinkMarriageRing, first, slots);
}

// Serves both rings a link lies in: headWord is the owner's word that names the first link,
// ringWord the link's word that names the next. The slots must hold the full ring without zeros or
// repeats, which the callers see to before they come here.
int CFamilyFile::RelinkRing(int ownerType, int32_t owner, uint8_t* ownerRec, int headWord, int ringWord, int32_t first,
                            const std::vector<int32_t>& slots)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    if (slots.empty()) return 1;
    Rec link;
    for (size_t i = 0; i < slots.size(); ++i) {
        // The remainder closes the ring: slots 9, 3, 7 give 9 to 3, 3 to 7 and 7 back to 9. A
        // single slot points to itself.
        const int32_t next = slots[(i + 1) % slots.size()];
        if (!ReadRecord(kTypeFamilyLink, slots[i], link.b)) return 0;
        // Links that already point to the right one are not written again, so a small change of
        // order costs few writes.
        if (W(link.b, ringWord) != next) {
            SetW(link.b, ringWord, next);
            WriteRecord(kTypeFamilyLink, slots[i], link.b);
        }
    }
    // The owner is written after the links, and only if another link now comes first. The caller's
    // image is changed along with it.
    if (first != slots[0]) {
        SetW(ownerRec, headWord, slots[0]);
        WriteRecord(ownerType, owner, ownerRec);
    }
    return 1;
}

// Adds to the array without clearing it, so the caller passes an empty one for a plain list. The
// result is 1 even for an empty chain or one cut short by a bad record; 0 means a kind other than
// citation or event.
int CFamilyFile::GetRinList(std::vector<int32_t>& out, int kind, int32_t owner, char letter)
{
    Rec rec;
    if (kind == CodeOf(kKindCitation)) {
        CChainGuard guard(1, GetHighestRecordNumber(CodeOf(kKindCitation)));
        for (int32_t c = CitationChainHead(owner, letter, 0, 0); c > 0 && guard.Visit(c);) {
            if (!ReadRecord(kTypeCitation, c, rec.b)) break;
            out.push_back(c);
            c = W(rec.b, 120);
        }
        return 1;
    }
    if (kind == CodeOf(kKindEvent)) {
        CChainGuard guard(1, GetHighestRecordNumber(CodeOf(kKindEvent)));
        for (int32_t e = EventChainHead(owner, letter, 0, 0); e > 0;) {
            // Kept out of the loop condition, unlike in the citation walk, so that a chain stopped
            // by the guard can be reported. The events found up to then stay in the list.
            if (!guard.Visit(e)) {
                EngineMessage(IDS_EVENT_CHAIN_LOOP, 0, 0);
                break;
            }
            if (!ReadRecord(kTypeEvent, e, rec.b)) break;
            out.push_back(e);
            e = W(rec.b, 0);
        }
        return 1;
    }
    EngineMessage(IDS_ENG_RIN_LIST_CASE, 0, MB_ICONEXCLAMATION);
    return 0;
}

// Looks for a child through whom the line goes on: the first one with children of their own, in
// marriage order and then child order. If there is none, the last child met is returned, and 0
// when there are no children.
int32_t CFamilyFile::FindChildWithChildren(int32_t individual, int32_t preferredMarriage)
{
    Rec rec;
    std::vector<int32_t> marriages = CollectMarriages(individual);
    if (preferredMarriage && marriages.size() > 1 && marriages[0] != preferredMarriage) {
        // The preferred marriage trades places with the first, so the others may change order: 4,
        // 6, 9 with 9 preferred is searched as 9, 6, 4. A preferred marriage without a child link
        // is not moved.
        auto it = std::find(marriages.begin() + 1, marriages.end(), preferredMarriage);
        if (it != marriages.end() && ReadRecord(kTypeMarriage, *it, rec.b) && W(rec.b, kMarFirstChild) != 0)
            std::iter_swap(marriages.begin(), it);
    }
    int32_t last = 0;
    for (int32_t m : marriages) {
        if (!ReadRecord(kTypeMarriage, m, rec.b)) continue;
        for (int32_t child : CollectChildren(W(rec.b, kMarFirstChild))) {
            last = child;
            if (HasChildren(child, CodeOf(kKindIndividual))) return child;
        }
    }
    return last;
}
