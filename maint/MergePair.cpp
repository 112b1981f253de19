// maint/MergePair.cpp
// The merge of two individuals (see MergePair.h for its invariants).
#include "maint/MergePair.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "maint/DuplicateScan.h"

#include <algorithm>
#include <memory>

namespace {

// Merges one individual into another inside a single database transaction. MergePair loads both
// persons, applies the user's selection to the kept one in memory, writes it, then brings over
// notes, citations, user events, marriages and media as the options allow, and deletes the removed
// person last. The helpers write as they go and report failure by false; Require turns that into
// StepFailed, and MergePair rolls everything back. A helper called elsewhere therefore needs a
// transaction of its caller to undo partial work. A moved marriage that repeats one of the same
// couple is folded together by MergeDuplicateMarriage, which reuses the helpers for notes, events
// and citations.
constexpr char kIndividualCodes[] = {'I', 'B', 'C', 'D', 'R', 'A', 'E'};
constexpr char kMarriageCodes[] = {'M', 'G', 'S'};


// Thrown by a failed step; MergePair rolls back.
struct StepFailed {};

// Use it only in code that runs under the try block of MergePair, where StepFailed is caught and
// the transaction rolled back.
void Require(bool ok)
{
    if (!ok) throw StepFailed();
}

// The result is a separate list of numbers, so a loop over it may move or delete marriages without
// disturbing its own iteration.
std::vector<int32_t> MarriagesOf(int32_t n)
{
    std::vector<int32_t> list;
    K5_GetRelationList(list, kRelSpouses, 0, n, 0);
    return list;
}

// Number 0 stands for no person and fails here without a database call.
bool LoadIndividual(int32_t n, CIndividual& ind) { return n > 0 && K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) == 1; }
bool LoadMarriage(int32_t n, CMarriage& mar) { return n > 0 && K5_GetRecord(n, kKindMarriage, &mar, 0, kNavExact) == 1; }

std::wstring NoteOf(int32_t n, RecordKind kind)
{
    wchar_t* text = K5_GetNoteText(n, 0, kind, 0, 1, 0);  // "~" paragraphs too
    // The text is copied before its buffer is freed; a null result reads as an empty note.
    std::wstring out = text ? text : L"";
    K5_FreeText(text);
    return out;
}

std::vector<int32_t> Citations(int32_t owner, char code)
{
    std::vector<int32_t> list;
    if (owner > 0) K5_GetRinList(list, kKindCitation, owner, code);
    return list;
}

std::vector<int32_t> UserEvents(int32_t owner, char letter)
{
    std::vector<int32_t> list;
    K5_GetRinList(list, kKindEvent, owner, letter);
    return list;
}

std::wstring Trim(const std::wstring& s)
{
    const size_t a = s.find_first_not_of(L" \t\r\n");
    if (a == std::wstring::npos) return std::wstring();
    return s.substr(a, s.find_last_not_of(L" \t\r\n") - a + 1);
}

// Two missing dates are the same, a missing and a given one are not; only two given dates are
// compared by order.
bool SameDate(const CDate& a, const CDate& b)
{
    if (!a.HasValue() || !b.HasValue()) return a.HasValue() == b.HasValue();
    return a.CompareOrder(b) == 0;
}

// The flag is compared only as Y or not Y, so a blank and any other letter count as equal.
bool IdenticalEvents(const CUserEvent& a, const CUserEvent& b)
{
    return a.GetEventTypeId() == b.GetEventTypeId() && SameDate(a.GetDate(), b.GetDate()) &&
           a.GetDescription() == b.GetDescription() && a.GetPlace().GetText() == b.GetPlace().GetText() &&
           (a.GetFlagLetter() == 'Y') == (b.GetFlagLetter() == 'Y');
}

// Moves every citation of one chain of `from` to the same chain of `to`
// except those `to` holds already there.
bool MoveChain(int32_t from, int32_t to, char code)
{
    // Citations are matched by record number, not by content: two records with the same wording
    // both end up in the chain.
    const std::vector<int32_t> have = Citations(to, code);
    for (int32_t c : Citations(from, code)) {
        if (std::find(have.begin(), have.end(), c) != have.end()) continue;
        CitationRecord cit;
        if (K5_GetRecord(c, kKindCitation, RecordRef(&cit)) != 1) continue;  // an unreadable one stays
        if (K5_MoveCitation(c, from, code, to, code) != 1) return false;
    }
    return true;
}

// The kept person's side of the texts taken only when empty.
void FillEmptyTexts(CIndividual& kept, const CIndividual& right)
{
    for (int type : {kNameReference, kNameTitle, kNameNickname, kNameAlsoKnownAs, kNameCauseOfDeath, kNameMarried,
                     kNamePhysicalDescription})
        if (kept.GetNameText(type).IsEmpty() && !right.GetNameText(type).IsEmpty())
            kept.SetNameText(right.GetNameText(type), type, 1);
    if (kept.GetRelationCode().IsEmpty()) kept.SetRelationCode(right.GetRelationCode());
    for (int f = 0; f < kContactFieldCount; ++f)
        if (kept.GetContactField((ContactField)f).IsEmpty() && !right.GetContactField((ContactField)f).IsEmpty())
            kept.SetContactField((ContactField)f, right.GetContactField((ContactField)f));
}

// Takes an ordinance of the right person: its date, the temple code marked.
void TakeOrdinance(COrdinance& kept, const COrdinance& right)
{
    // The date is replaced even when the right one is empty, so the selection decides and not the
    // content. A missing temple gives an empty code.
    kept.SetDate(right.GetDate());
    kept.SetHasTemple(1);
    kept.GetTempleRef().SetCode(right.GetTemple() ? (const wchar_t*)right.GetTemple()->GetCode() : L"");
}

// Step 3: the kept person in memory after the user's choices.
void ChangeKept(CIndividual& kept, const CIndividual& right, const MergeSelection& sel, const MergeOptions& opt)
{
    if (sel.name) kept.SetNameText(right.GetNameText(kNamePrimary), kNamePrimary, 1);
    // The entries refer to the events inside kept, so the loop changes the person itself. Date and
    // place are chosen separately: the kept person may take the birth date and keep its own birth
    // place.
    struct EventPair { CKyvEvent& k; const CKyvEvent& r; bool date, place; };
    EventPair events[] = {
        {kept.GetBirth(), right.GetBirth(), sel.birthDate, sel.birthPlace},
        {kept.GetChristening(), right.GetChristening(), sel.christeningDate, sel.christeningPlace},
        {kept.GetDeath(), right.GetDeath(), sel.deathDate, sel.deathPlace},
        {kept.GetBurial(), right.GetBurial(), sel.burialDate, sel.burialPlace},
    };
    for (EventPair& e : events) {
        if (e.date) e.k.SetDate(e.r.GetDate());
        if (e.place) e.k.SetPlace(e.r.GetPlace());
    }
    if (sel.cvn) kept.SetNameText(right.GetCvn(), kNameCvn, 1);
    if (sel.sex) kept.GetIndividualSex().SetLetter(right.GetSexLetter());
    if (opt.showOrv) {
        if (sel.baptism) {
            // A baptism with a temple is taken like the other ordinances; one without is copied
            // whole and its temple flag cleared.
            const CBaptism& rb = right.GetBaptism();
            if (rb.GetHasTemple()) {
                TakeOrdinance(kept.GetBaptism(), rb);
            } else {
                kept.GetBaptism().CopyFrom(rb);
                kept.GetBaptism().SetHasTemple(0);
            }
        }
        if (sel.endowment) TakeOrdinance(kept.GetEndowment(), right.GetEndowment());
        if (TakesSealingToParents(kept, right, sel.sealingToParents))
            TakeOrdinance(kept.GetSealingToParents(), right.GetSealingToParents());
    }
    // Runs after the choices and without asking, since it only fills fields that are still empty.
    FillEmptyTexts(kept, right);
}

// The marriages of the right person that move (step 9).
std::vector<int32_t> MarriagesToMove(int32_t removed, const MergeSelection& sel)
{
    // Once the marriage list was filled, the user's picks count, even if there are none. Before
    // that, allMarriages chooses between all and nothing.
    if (sel.listFilled) return sel.moveMarriages;
    return sel.allMarriages ? MarriagesOf(removed) : std::vector<int32_t>();
}

// Moves marriage m from the removed to the kept person (keeps (3)).
void MoveMarriage(int32_t m, int32_t kept, int32_t removed, const MergeOptions& opt, IMergeHooks& hooks)
{
    CMarriage mar;
    Require(LoadMarriage(m, mar));
    // Stops the merge if the marriage does not belong to the removed person, as a selection could
    // name any number.
    Require(mar.m_nHusband == removed || mar.m_nWife == removed);
    // The kept person takes the same side of the marriage that the removed one held, and the other
    // spouse is passed on unchanged.
    const bool husband = mar.m_nHusband == removed;
    const Relation relation = husband ? kRelHusband : kRelWife;
    const int32_t other = husband ? mar.m_nWife : mar.m_nHusband;
    Require(K5_UnSetRelation(removed, m, relation) == 0);
    Require(K5_SetRelation(kept, other, relation, m) > 0);
    // Reads the marriage again to prove that the kept person now stands in it; the return values
    // alone are not relied on.
    CMarriage moved;
    Require(LoadMarriage(m, moved) && (husband ? moved.m_nHusband : moved.m_nWife) == kept);
    // Only after the move can the kept person have two marriages with the same spouse, so the
    // duplicate check comes last.
    Require(MergeDuplicateMarriage(m, opt, hooks));
}

bool HasMedia(int32_t n)
{
    CFamilyFile* engine = K5_GetEngine();
    return engine && engine->GetMediaLink(n, 100) > 0;
}

} // namespace

// ---- Notes -----------------------------------------------------------------------------

std::vector<std::wstring> SplitParagraphs(const std::wstring& text)
{
    std::vector<std::wstring> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && (text[i] == L'\r' || text[i] == L'\n')) ++i;
    while (i < n) {
        size_t end = i;
        while (end < n) {
            // Only a blank line ends a paragraph; a single line break stays inside.
            // "A\r\nB\r\n\r\nC" gives "A\r\nB" and "C": the scan stops at the second \n because \r
            // follows, and the \r left at the end is cut off.
            if (text[end] == L'\n' && end + 1 < n && (text[end + 1] == L'\r' || text[end + 1] == L'\n')) break;
            if (text[end] == L'\r' && end + 1 < n && text[end + 1] == L'\r') break;
            ++end;
        }
        std::wstring para = text.substr(i, end - i);
        while (!para.empty() && (para.back() == L'\r' || para.back() == L'\n')) para.pop_back();
        if (!Trim(para).empty()) out.push_back(para);
        i = end;
        while (i < n && (text[i] == L'\r' || text[i] == L'\n')) ++i;
    }
    return out;
}

// Returns only the text to append, not the joined note, and an empty string when there is nothing
// new. Paragraphs are compared without their outer white space. Kept "A\r\n\r\nB" and removed
// "B\r\n\r\nC" give "\r\n\r\nC".
std::wstring CombineNoteTexts(const std::wstring& kept, const std::wstring& removed)
{
    if (removed.empty()) return std::wstring();
    if (kept.empty()) return removed;
    std::vector<std::wstring> have;
    for (const std::wstring& p : SplitParagraphs(kept)) have.push_back(Trim(p));
    std::wstring out;
    bool first = true;
    for (const std::wstring& p : SplitParagraphs(removed)) {
        const std::wstring key = Trim(p);
        if (std::find(have.begin(), have.end(), key) != have.end()) continue;  // an exact repeat
        // Remembering the new paragraph also drops a repeat within the removed note itself.
        have.push_back(key);
        // A kept note that already ends in a line break needs just one more for the blank line;
        // later paragraphs get the full separator.
        const bool endsInLine = kept.size() >= 2 && kept.back() == L'\n';
        out += first && endsInLine ? L"\r\n" : L"\r\n\r\n";
        out += p;
        first = false;
    }
    return out;
}

bool MergeNotes(int32_t kept, int32_t removed, RecordKind kind)
{
    const std::wstring add = CombineNoteTexts(NoteOf(kept, kind), NoteOf(removed, kind));
    // Nothing new is a success, and the kept note is not written.
    if (add.empty()) return true;
    return K5_SetNoteText(kept, add.c_str(), 1, 0, kind) > 0;
}

// ---- Citations, user events, media ------------------------------------------------------

bool MoveCitations(int32_t kept, int32_t removed, char ownerLetter)
{
    // The owner letter picks the set of chains, and each chain is moved to the chain of the same
    // code, so a citation stays with the fact it supports.
    const char* codes = ownerLetter == 'M' ? kMarriageCodes : kIndividualCodes;
    const size_t count = ownerLetter == 'M' ? sizeof kMarriageCodes : sizeof kIndividualCodes;
    for (size_t i = 0; i < count; ++i)
        if (!MoveChain(removed, kept, codes[i])) return false;
    return true;
}

bool MergeUserEvents(int32_t kept, int32_t removed, char ownerLetter, int moveCitations)
{
    const char citeCode = ownerLetter == 'M' ? 'V' : 'U';
    std::vector<std::unique_ptr<CUserEvent>> keptEvents;
    for (int32_t e : UserEvents(kept, ownerLetter)) {
        std::unique_ptr<CUserEvent> ev(new CUserEvent);
        if (K5_GetRecord(e, kKindEvent, ev.get(), 0, kNavExact) == 1) {
            // The number is needed later, when a twin's citations are moved to this event.
            ev->SetRecordNumber(e);
            keptEvents.push_back(std::move(ev));
        }
    }
    // An unreadable event of the kept record merely cannot serve as a twin, but one of the removed
    // record fails the merge, since it would otherwise be lost. Moved events are not added to
    // keptEvents, so two equal events of the removed record both move.
    for (int32_t e : UserEvents(removed, ownerLetter)) {
        CUserEvent ev;
        if (K5_GetRecord(e, kKindEvent, &ev, 0, kNavExact) != 1) return false;
        const CUserEvent* twin = nullptr;
        for (const auto& k : keptEvents)
            if (IdenticalEvents(*k, ev)) {
                twin = k.get();
                break;
            }
        if (twin) {
            // Stays with the removed record and dies with it; its citations
            // go to the twin.
            if (moveCitations && !MoveChain(e, twin->GetRecordNumber(), citeCode)) return false;
            continue;
        }
        if (K5_MoveEvent(e, kept, removed, ownerLetter) != 1) return false;
        // Checks that the event really arrived in the kept record's list before going on.
        std::vector<int32_t> now = UserEvents(kept, ownerLetter);
        if (std::find(now.begin(), now.end(), e) == now.end()) return false;
    }
    return true;
}

bool MergeMedia(int32_t kept, int32_t removed)
{
    CFamilyFile* engine = K5_GetEngine();
    if (!engine) return false;
    const int32_t removedHead = engine->GetMediaLink(removed, 100);
    // A negative link is an error and fails the step; 0 means there is no media to bring over,
    // which is a success.
    if (removedHead < 0) return false;
    if (removedHead == 0) return true;
    auto load = [&](int32_t head) {
        return head > 0 ? engine->LoadMediaItemList(engine->FindMediaChainStart(head), 0x7FFF) : nullptr;
    };
    const int32_t keptHead = engine->GetMediaLink(kept, 100);
    if (keptHead < 0) return false;
    std::unique_ptr<CMediaItem, void (*)(CMediaItem*)> keptList(load(keptHead), DeleteMediaItemList);
    std::unique_ptr<CMediaItem, void (*)(CMediaItem*)> theirs(load(removedHead), DeleteMediaItemList);
    if (!theirs) return false;
    bool primaryPicture = false, primaryOther = false;
    CMediaItem* last = nullptr;
    // Finds out which primary marks the kept person already has, and the last item, where the
    // other list will be attached.
    for (CMediaItem* i = keptList.get(); i; i = i->m_pNext) {
        if (i->m_nFlags & kMediaFlagPrimary) {
            if (i->m_cType == 'P' || i->m_cType == 'K') primaryPicture = true;
            if (i->m_cType == 'A') primaryOther = true;
        }
        last = i;
    }
    for (CMediaItem* i = theirs.get(); i; i = i->m_pNext) {
        i->m_nRecord = 0;  // new records for the kept person: keeps (2)
        i->m_nUnchanged = 0;
        // P and K share one primary mark, A has its own. If the kept person has a primary P, an
        // incoming primary K loses its mark, while an incoming primary A keeps it unless an A is
        // already marked.
        const bool picture = i->m_cType == 'P' || i->m_cType == 'K';
        if ((picture && primaryPicture) || (i->m_cType == 'A' && primaryOther))
            i->m_nFlags &= (uint16_t)~kMediaFlagPrimary;
    }
    CMediaItem* joined = keptList ? keptList.get() : theirs.get();
    // Release hands the items over to the kept list; without it both owners would delete them.
    if (last) last->m_pNext = theirs.release();
    if (keptList) keptList->m_nUnchanged = 0;
    const int ok = engine->SaveMediaItems(kept, joined, 100);
    if (joined != keptList.get()) theirs.reset(joined);
    return ok == 1;
}

// ---- Marriages --------------------------------------------------------------------------

void FillEmptyEvent(CKyvEvent& kept, const CKyvEvent& other)
{
    // A place of white space only counts as empty. Place and date are filled independently, so the
    // result may combine both records.
    if (Trim((const wchar_t*)kept.GetPlace().GetText()).empty()) kept.SetPlace(other.GetPlace());
    if (!kept.GetDate().HasValue()) kept.SetDate(other.GetDate());
}

void FillEmptyOrdinance(COrdinance& kept, const COrdinance& other)
{
    const CString otherCode = other.GetTemple() ? other.GetTemple()->GetCode() : CString();
    // The code and its flag are set together and only when the other record has a code; an
    // ordinance without a temple stays unmarked.
    if (kept.GetTempleRef().GetCode().IsEmpty() && !otherCode.IsEmpty()) {
        kept.GetTempleRef().SetCode(otherCode);
        kept.SetHasTemple(1);
    }
    CDate& date = kept.GetDate();
    // Emptiness is judged by the date's text here, not by HasValue as in FillEmptyEvent.
    if (CString(date.GetText()).IsEmpty()) {
        CDate copy(other.GetDate());
        if (!CString(copy.GetText()).IsEmpty()) date.SetText(copy.GetText());
    }
}

// Looks for another marriage of the same couple and merges the two into one record. Finding none,
// or the user keeping them apart, is also true; false means a failed read or write, possibly after
// some changes were made.
bool MergeDuplicateMarriage(int32_t m, const MergeOptions& opt, IMergeHooks& hooks)
{
    CMarriage mm;
    if (!LoadMarriage(m, mm)) return false;
    const int32_t h = mm.m_nHusband, w = mm.m_nWife;
    // With a spouse missing, two unrelated marriages would both show 0 and look like the same
    // couple.
    if (h <= 0 || w <= 0) return true;  // keeps (4)
    // The husband's list is enough, since both spouses are known and any other marriage of this
    // couple is in it too.
    for (int32_t x : MarriagesOf(h)) {
        if (x <= 0 || x == m) continue;
        CMarriage xm;
        if (!LoadMarriage(x, xm) || xm.m_nWife != w) continue;
        DuplicateMarriageChoice choice;
        // The user is asked only when both dates are given and their years differ: 1890 and 1891
        // ask, while 1890 and no date, or two days in 1890, merge automatically.
        const bool automatic = !(xm.GetMarriageEvent().GetDate().HasValue() &&
                                 mm.GetMarriageEvent().GetDate().HasValue() &&
                                 xm.GetMarriageEvent().GetDate().GetYear() != mm.GetMarriageEvent().GetDate().GetYear());
        if (!automatic && !hooks.AskDuplicateMarriage(x, m, choice)) continue;  // left apart
        // The marriage found, x, normally survives and m is removed; exchanged turns this round,
        // so m need not exist after the call.
        const int32_t keptNo = choice.exchanged ? m : x, removedNo = choice.exchanged ? x : m;
        if (!MergeUserEvents(keptNo, removedNo, 'M', opt.citations)) return false;
        CMarriage kept, removed;
        if (!LoadMarriage(keptNo, kept) || !LoadMarriage(removedNo, removed)) return false;
        // An automatic merge only fills gaps. After a question the user's choices overwrite the
        // kept values, even with empty ones.
        if (automatic) {
            FillEmptyEvent(kept.GetMarriageEvent(), removed.GetMarriageEvent());
            FillEmptyOrdinance(kept.GetSealingToSpouse(), removed.GetSealingToSpouse());
        } else {
            if (choice.date) kept.GetMarriageEvent().SetDate(removed.GetMarriageEvent().GetDate());
            if (choice.place) kept.GetMarriageEvent().SetPlace(removed.GetMarriageEvent().GetPlace());
            if (choice.sealing) kept.GetSealingToSpouse().CopyFrom(removed.GetSealingToSpouse());
        }
        // A kept status of D, M or N stands; any other is replaced by that of the removed
        // marriage.
        if (kept.m_cStatus != 'D' && kept.m_cStatus != 'M' && kept.m_cStatus != 'N') kept.m_cStatus = removed.m_cStatus;
        // With the notes option off, a note is still taken over when the kept marriage has none,
        // as nothing can clash then.
        if ((opt.notes || K5_GetNoteChainHead(keptNo, kKindMarriage) <= 0) && !MergeNotes(keptNo, removedNo, kKindMarriage)) return false;
        if (opt.citations && !MoveCitations(keptNo, removedNo, 'M')) return false;
        if (K5_UpdateRecord(keptNo, kKindMarriage, &kept, 0) != 1) return false;
        // The children must leave the removed marriage before it is detached and deleted, or they
        // would lose their link to the parents.
        std::vector<int32_t> children;
        K5_GetRelationList(children, kRelChildren, 0, removedNo, 0);
        for (int32_t c : children)
            if (c > 0 && K5_MoveChild(c, removedNo, keptNo, opt.citations) < 0) return false;
        if (K5_DetachRecord(removedNo, kKindMarriage) != 1) return false;
        return K5_DeleteRecord(removedNo, kKindMarriage) == 1;  // only this one duplicate
    }
    return true;
}

// ---- Checks ----------------------------------------------------------------------------

bool TakesSealingToParents(const CIndividual& kept, const CIndividual& right, bool chosen)
{
    // Allowed only if the sealing fits the kept person's parents: marriages 12 and 12 pass, as do
    // 0 and 12, but 12 and 30 do not, because that sealing belongs to another couple.
    if (!chosen) return false;
    return kept.m_nParentsMarriage == right.m_nParentsMarriage ||
           (kept.m_nParentsMarriage == 0 && right.m_nParentsMarriage != 0);
}

UINT CheckMergePair(const CIndividual& left, const CIndividual& right)
{
    // Returns the message id of the first reason found, or 0 when the pair may be merged; later
    // reasons are not looked for.
    const int32_t a = left.GetRecordNumber(), b = right.GetRecordNumber();
    if (a == b) return IDS_MERGE_SAME_PERSON;
    if (left.GetSexLetter() != right.GetSexLetter()) return IDS_MERGE_SEX_DIFFERS;
    if (CDuplicateScan::IsParentOrChild(&left, &right)) return IDS_MERGE_PARENT_CHILD;
    for (int32_t m : MarriagesOf(a)) {
        CMarriage mar;
        if (LoadMarriage(m, mar) && (mar.m_nHusband == b || mar.m_nWife == b)) return IDS_MERGE_SPOUSES;
    }
    return 0;
}

int ItemsDroppedByOptions(int32_t kept, int32_t removed, const MergeOptions& opt)
{
    // Collects bit flags, so several losses can be reported at once; 0 means that the options
    // leave nothing behind. It only reads.
    int dropped = 0;
    // Notes count as dropped only if both persons have some and the removed one has a paragraph
    // the kept one lacks; without a kept note MergePair takes the other one anyway.
    if (!opt.notes && K5_GetNoteChainHead(kept, kKindIndividual) > 0 && K5_GetNoteChainHead(removed, kKindIndividual) > 0 &&
        !CombineNoteTexts(NoteOf(kept, kKindIndividual), NoteOf(removed, kKindIndividual)).empty())
        dropped |= kDropNotes;
    if (!opt.citations) {
        bool any = false;
        for (char code : kIndividualCodes) any = any || !Citations(removed, code).empty();
        // Citations also hang on the user events and on the links to parents, not just on the
        // person, so these are searched as well.
        for (int32_t e : UserEvents(removed, 'I')) any = any || !Citations(e, 'U').empty();
        std::vector<int32_t> links;
        K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), removed, 0);
        for (int32_t l : links) any = any || !Citations(l, 'p').empty();
        if (any) dropped |= kDropCitations;
    }
    if (!opt.media && HasMedia(removed)) dropped |= kDropMedia;
    return dropped;
}

// ---- The merge --------------------------------------------------------------------------

namespace {

// True when the engine has refused writes since a write to the disk failed.
bool EngineRefusedWrites()
{
    // Tells a disk failure from other failed steps, so that the message can name the cause.
    const CFamilyFile* engine = K5_GetEngine();
    return engine && engine->HasFailed();
}

} // namespace

MergeResult MergePair(int32_t kept, int32_t removed, const MergeSelection& sel, const MergeOptions& opt,
                      IMergeHooks& hooks, CDuplicateScan* scan)
{
    // Password, read-only state and the pair are checked before the transaction opens, so these
    // exits have nothing to undo.
    if (!hooks.CheckEditPassword()) return kMergeRefused;
    if (K5_GetReadOnlyState() & 1) {
        hooks.ShowMessage(IDS_MERGE_READ_ONLY);
        return kMergeReadOnly;
    }
    CIndividual keptInd, right;
    if (kept == removed || !LoadIndividual(kept, keptInd) || !LoadIndividual(removed, right)) return kMergeBadPair;
    if (const UINT refusal = CheckMergePair(keptInd, right)) {
        if (refusal == IDS_MERGE_SPOUSES) {
            hooks.ShowMessage(refusal);
            return kMergeBadPair;
        }
    }
    if (!K5_BeginTransaction()) {
        hooks.ShowMessage(IDS_MERGE_FAILED);
        return kMergeFailed;
    }
    // Lets the hooks make a chosen step fail, which takes the same rollback path as a real
    // failure.
    auto step = [&](MergeStep s) { Require(!hooks.FailStep(s)); };
    try {
        step(kStepLoad);
        step(kStepKeptInMemory);
        ChangeKept(keptInd, right, sel, opt);

        step(kStepFamilyLinks);
        if (keptInd.m_nFirstFamilyLink > 0 || right.m_nFirstFamilyLink > 0) {
            const int seal = TakesSealingToParents(keptInd, right, sel.sealingToParents) ? 1 : 0;
            // The right person's first family link is preferred only if the user chose those
            // parents and they exist; 0 passes no preference.
            const int32_t preferred = sel.parents && right.m_nParentsMarriage > 0 ? right.m_nFirstFamilyLink : 0;
            Require(K5_MergeParentLinks(removed, kept, seal, seal, preferred, opt.citations) == 1);
        }

        step(kStepWriteKept);
        Require(K5_UpdateRecord(kept, kKindIndividual, &keptInd, 0) == 1);

        step(kStepNotes);
        // The kept person's own note decides: without one, the other note is taken even with the
        // option off, in line with ItemsDroppedByOptions.
        if (opt.notes || K5_GetNoteChainHead(kept, kKindIndividual) <= 0) Require(MergeNotes(kept, removed, kKindIndividual));

        step(kStepCitations);
        if (opt.citations) Require(MoveCitations(kept, removed, 'I'));

        step(kStepUserEvents);
        // User events move whatever the options say; the citations option only governs those of an
        // event that has a twin.
        Require(MergeUserEvents(kept, removed, 'I', opt.citations));

        step(kStepMarriages);
        for (int32_t m : MarriagesToMove(removed, sel)) MoveMarriage(m, kept, removed, opt, hooks);

        step(kStepMedia);
        if (opt.media) Require(MergeMedia(kept, removed));

        step(kStepDelete);
        // Comes after all moves, because what still hangs on the removed person, such as twin
        // events, is given up here.
        Require(K5_DeleteRecord(removed, kKindIndividual) == 1);

        // Still inside the try block, so a failure forced at this point is rolled back; the real
        // commit follows outside it.
        step(kStepCommit);
    } catch (const StepFailed&) {
        K5_RollbackTransaction();
        hooks.ShowMessage(EngineRefusedWrites() ? IDS_MERGE_WRITE_FAILED : IDS_MERGE_FAILED);
        return kMergeFailed;
    }
    // A commit refused by the disk is undone (from its journal at the next
    // open at the latest): the message names the disk as the cause.
    if (!K5_CommitTransaction()) {
        hooks.ShowMessage(IDS_MERGE_WRITE_FAILED);
        return kMergeFailed;
    }
    // Marked only after the commit succeeded, so a failed merge leaves the pair among the
    // candidates. A null scan or a negative position skips this.
    if (scan && sel.position >= 0) scan->MarkMerged(sel.position, sel.matchType);  // keeps (5)
    return kMergeDone;
}
