// collect/EntryText.cpp
// See EntryText.h. Keeps its invariants (1)-(6).
//
// Template ids of the language library, by table:
//   vital events: rows M / F / other, columns date, place, both (an id and
//   the next two); death with a status word: CHILD, INFANT, STILLBORN rows,
//   columns date and both (an id and the id three on);
//   marriages: by the flags spouse 1, date 2, place 4, the column NOT
//   MARRIED, and the person's sex ('F' or any other).
#include "collect/EntryText.h"

#include "collect/CollectProtocol.h"
#include "collect/EntrySentence.h"
#include "collect/Footnotes.h"
#include "collect/HtmlEscape.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "edit/EventTypeRules.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

#include <algorithm>

namespace {

using texthelp::Str;

// Writes the sentences of a book or web page about a person, a spouse, their events and their
// children. The builders load records by number, decide what hide living allows, choose a template
// id from the tables by sex and by the facts present, and append the filled sentence to out. One
// SentenceInserts runs through a paragraph: it starts with the full name as subject and changes to
// the pronoun or given-name form once a sentence is written, so the order of the calls shapes the
// wording. Footnote numbers are given out while the marks are formatted, so that order also fixes
// the numbering.
enum VitalEvent { kVitalBirth, kVitalChristening, kVitalDeath, kVitalBurial };

// First id (date column) of each vital event's row, by sex column.
const unsigned kVitalRows[4][3] = {
    {8204, 8208, 8212},   // birth
    {IDS_ENTRY_CHRISTENED_M, IDS_ENTRY_CHRISTENED_F, IDS_ENTRY_CHRISTENED_U},   // christening
    {8217, 8221, 8225},   // death
    {8230, 8234, 8238},   // burial
};
// A death known only by a status word, without place (spouse paragraph).
const unsigned kDeathStatusOnly[3] = {8216, 8220, 8224};
// Death rows of statuses CHILD (3), INFANT (11), STILLBORN (14): the date
// column; the both column is three ids on.
unsigned DeathStatusRow(int status, int column)
{
    // INFANT (11) for a woman gives 6513 + 1 = 6514, and the caller adds 3 for a place, giving
    // 6517. Any other status returns 0, which callers take as "no special row".
    const unsigned base = status == 3 ? 6507 : status == 11 ? 6513 : status == 14 ? 6519 : 0;
    return base ? base + (unsigned)column : 0;
}

// Marriage templates [flags 1..7][status 12][sex 'F' = 0, other = 1].
const unsigned kMarriageTable[8][2][2] = {
    {{0, 0}, {0, 0}},
    {{8246, 8242}, {8246, 8242}},
    {{6535, 6534}, {6527, 6526}},
    {{8247, 8243}, {6529, 6528}},
    {{6537, 6536}, {6537, 6536}},
    {{8248, 8244}, {8248, 8244}},
    {{6539, 6538}, {6531, 6530}},
    {{8249, 8245}, {6533, 6532}},
};

// Flags are the sum of spouse 1, date 2 and place 4. A man with a spouse and a date has flags 3
// and gets 8243; a woman with the same flags and status 12 gets 6529. A result of 0 means that no
// sentence is to be written, and callers test for it.
unsigned MarriageTemplate(int flags, int status, char sex)
{
    if (flags < 1 || flags > 7)
        return 0;
    return kMarriageTable[flags][status == 12 ? 1 : 0][sex == 'F' ? 0 : 1];
}

// The same status value that selects the second column pair of kMarriageTable; MarriageFollowers
// uses it to leave out the divorce sentence.
const unsigned kNotMarried = 12;

// The name of an event in its plain sentence: the type's title and, when
// the event has one, its description in brackets.
CString PlainEventName(const CString& title, const CString& description)
{
    // "Military" with the description "Navy" gives "Military (Navy)". With an empty title the
    // description stands alone without brackets. The result is not escaped; the caller does that.
    CString name = title;
    name.Trim();
    CString text = description;
    text.Trim();
    if (!text.IsEmpty())
        name += name.IsEmpty() ? text : L" (" + text + L")";
    return name;
}

bool IsHtml(const EntryTextOptions& o) { return o.mode != kEntryReport; }

// A person whose name and facts are hidden: hide living set and presumed living.
bool IsPrivate(const CIndividual& p, const EntryTextOptions& o)
{
    // Holds in report mode too, whereas IsNameHidden below is limited to the HTML modes. A person
    // can therefore be private, with the facts left out, and still be named.
    return o.hideLiving && !IsPresumedDeceased(p);
}

// Private on a web page and DoName off: the name is replaced by text 7240.
bool IsNameHidden(const CIndividual& p, const EntryTextOptions& o)
{
    return IsPrivate(p, o) && IsHtml(o) && !o.doName;
}

bool LoadIndividual(int32_t rin, CIndividual& p)
{
    // Zero and negative numbers are refused before the database is asked, so callers may pass an
    // unset link directly. On false the record must not be taken as loaded.
    return rin > 0 && K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) == 1;
}

bool LoadMarriage(int32_t mrin, CMarriage& m)
{
    return mrin > 0 && K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) == 1;
}

CString Format(const wchar_t* format, long a)
{
    CString s;
    s.Format(format, a);
    return s;
}

// "<a name="RIN"></a>"
CString Anchor(long rin)
{
    return Format(L"<a name=\"%ld\"></a>", rin);
}

// The name of a person in a sentence or a name part, escaped; text 7240
// for a hidden one.
CString PersonName(const CIndividual& p, const EntryTextOptions& o)
{
    if (IsNameHidden(p, o))
        return EscapedString(IDS_ENTRY_PRIVATE, o.mode);
    return Escaped(p.GetNameAndNumber(o.numberOption, o.capitalise), o.mode);
}

// Footnote marks of a person's own citations (letter 'I').
CString PersonMarks(const CIndividual& p, const EntryTextOptions& o)
{
    std::vector<int32_t> list;
    CollectFactCitations(p.GetRecordNumber(), 'I', p.GetReferenceWord(), o, list);
    return FactMarks(list, o);
}

// The lineage list " (a, b, c)" of modes 0 and 2, empty when nothing is written.
CString LineageList(const std::vector<LineageItem>& lineage, const EntryTextOptions& o, const std::wstring& prefix)
{
    // The lineage must hold at least one item, because the last one is read without a check;
    // BuildBookPersonText tests for that before calling.
    const int n = (int)lineage.size();
    std::vector<CIndividual> people((size_t)n);
    std::vector<bool> loaded((size_t)n);
    for (int i = 0; i < n; ++i)
        loaded[(size_t)i] = LoadIndividual(lineage[(size_t)i].rin, people[(size_t)i]);
    const CString last = loaded[(size_t)n - 1] ? people[(size_t)n - 1].GetSurname() : CString();
    char sex = ' ';
    int k = n - 2;
    // Walks back from the second-last person while the surname equals that of the last one.
    // Afterwards k is the nearest person with a different surname, or -1, and sex belongs to the
    // earliest person of the run of equal surnames.
    for (; k >= 0; --k) {
        if (people[(size_t)k].GetSurname() != last)
            break;
        sex = people[(size_t)k].GetSexLetter();
    }
    int cut;
    if (k >= 0) {
        // Items before cut are written with their surname. With surnames A, B, B, B the walk stops
        // at k = 0 and cut is 1, so only A shows one; if the first B is a woman, cut becomes 2 and
        // her surname is shown too.
        cut = k + 1;
        if (sex == 'F' && cut < n - 1)
            ++cut;
    } else {
        // The whole line shares one surname. It is left out everywhere unless the first person is
        // a woman, who then keeps hers.
        cut = n > 1 && sex == 'F' ? 1 : 0;
    }
    CString items;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const CIndividual& p = people[(size_t)i];
        const bool hidden = IsPrivate(p, o);
        // A skipped person leaves no trace: the separator depends on any, not on the index, so no
        // stray comma appears.
        if (!loaded[(size_t)i] || (hidden && (o.mode == kEntryReport || !o.doName)))
            continue;
        // The web pages break their source lines between items, never
        // before the closing parenthesis, which a browser would show as a
        // blank inside it.
        if (any)
            items += o.mode == kEntryDescendantWeb ? L",\n" : L", ";
        any = true;
        if (o.mode == kEntryDescendantWeb) {
            CString link;
            link.Format(L"<a href=\"%sg%2.2d.htm#%lu\">", prefix.c_str(), lineage[(size_t)i].page,
                        (unsigned long)lineage[(size_t)i].rin);
            items += link;
        }
        std::vector<CString> names{p.GetFirstGivenName()};
        // A private person who may be named is given by the first given name, plus the surname
        // when the position calls for it, but never the further given names.
        if (!hidden) {
            names.push_back(p.GetSecondGivenName());
            names.push_back(p.GetOtherGivenNames());
        }
        if (i < cut)
            names.push_back(o.capitalise ? texthelp::Upper(p.GetSurname()) : p.GetSurname());
        CString joined;
        for (const CString& name : names) {
            if (name.IsEmpty())
                continue;
            if (!joined.IsEmpty())
                joined += L' ';
            // Each name is escaped by itself before joining, because the item already holds link
            // markup that must stay as it is.
            joined += Escaped(name, o.mode);
        }
        items += joined;
        if (o.mode == kEntryDescendantWeb)
            items += L"</a>";
    }
    return any ? L" (" + items + L")" : CString();
}

// The name part of a person entry (mode 0: bold name; HTML: anchor, links).
CString NamePart(const CIndividual& p, const std::vector<LineageItem>* lineage, int linkPage, int32_t linkRin,
                 const EntryTextOptions& o, const std::wstring& prefix)
{
    const CString name = PersonName(p, o);
    if (!IsHtml(o))
        return L"<B>" + name + L"</B>";
    // Both kinds of link cannot occur together, as this one needs the descendant mode and the
    // parents' link the custom mode. That keeps one link from being nested in the other.
    const bool lineageLink = o.mode == kEntryDescendantWeb && lineage && !lineage->empty();
    CString part = L"<b>" + Anchor(p.GetRecordNumber());
    if (lineageLink) {
        CString link;
        link.Format(L"<a href=\"%sg%2.2d.htm#%ldC\">", prefix.c_str(), lineage->front().page,
                    (long)p.GetRecordNumber());
        part += link;
    }
    part += name;
    // Page and record number are both needed to form the target, so a zero in either leaves the
    // parents' link out.
    if (o.mode == kEntryCustomWeb && linkPage && linkRin) {
        CString link;
        link.Format(L"&nbsp;[<a href=\"%sg%2.2ld.htm#%ld\">", prefix.c_str(), (long)linkPage, (long)linkRin);
        part += link + Str(IDS_FAM_LABEL_PARENTS) + L"</a>]";
    }
    if (lineageLink)
        part += L"</a>";
    part += L"</b>";
    return part;
}

// The vital-event sentences of a person. spouseForm: the spouse paragraph's
// rules (flags 2 and 4, statuses by place alone, the form reset after each
// sentence to the given-name form). beforeFirst is written before the first
// sentence. The number of sentences written.
int VitalEvents(const CIndividual& p, char sex, bool spouseForm, SentenceInserts& ins, const CString& givenForm,
                const wchar_t* beforeFirst, std::wstring& out, const EntryTextOptions& o)
{
    // Events, letters and the rows of kVitalRows share one index in the order of VitalEvent. A
    // change to one of the three has to be made in the others as well.
    const CKyvEvent* events[4] = {&p.GetBirth(), &p.GetChristening(), &p.GetDeath(), &p.GetBurial()};
    const char letters[4] = {'B', 'C', 'D', 'R'};
    const int column = SexColumn(sex);
    int written = 0;
    for (int e = 0; e < 4; ++e) {
        const CKyvEvent& ev = *events[e];
        if (IsEmpty(&ev))
            continue;
        // Date, place and marks of the event before would otherwise show up in this sentence; the
        // subject inserts are left alone.
        ins.ClearFact();
        const CDate& date = ev.GetDate();
        const bool hasPlace = !ev.GetPlace().IsEmpty();
        // Only a death can carry a status here. With a status %4 stays empty, because the wording
        // of the template has to tell it.
        const int status = e == kVitalDeath && date.HasStatus() ? date.Value().GetStatus() : 0;
        bool dated = date.HasValue();
        if (dated && !status)
            ins[4] = SentenceDate(date, o.mode);
        if (hasPlace)
            ins[5] = SentencePlace(ev.GetPlace(), o.mode);
        std::vector<int32_t> cites;
        CollectFactCitations(p.GetRecordNumber(), letters[e], ev.GetReferenceWord(), o, cites);
        ins[3] = FactMarks(cites, o);
        if (spouseForm && status)
            dated = false;   // a status word sets no date flag in the spouse paragraph
        // Date counts 1 and place 2, and the ids of a row follow in that order. A man's birth with
        // both gives n = 3 and 8204 + 2 = 8206; with a place alone it gives 8205.
        const int n = (dated ? 1 : 0) + (hasPlace ? 2 : 0);
        unsigned id = 0;
        if (status == 3 || status == 11 || status == 14) {
            // CHILD, INFANT, STILLBORN: the date column, or both with a place.
            id = DeathStatusRow(status, column) + (hasPlace ? 3 : 0);
        } else if (status && spouseForm && !hasPlace) {
            // In the spouse paragraph a status has cleared dated, so without a place n would be 0
            // and the death would go untold; this row covers that case.
            id = kDeathStatusOnly[column];
        } else if (n > 0) {
            id = kVitalRows[e][column] + (unsigned)(n - 1);
        }
        // An event that has neither a usable date nor a place is passed over before the subject
        // changes, so the next sentence still opens with the full name.
        if (!id)
            continue;
        // Written together with the first real sentence, so a person without vital sentences gets
        // no separator.
        if (written == 0 && beforeFirst)
            out += beforeFirst;
        AppendSentence(out, id, ins, o.mode);
        ++written;
        if (e == kVitalDeath) {
            const CString cause = p.GetCauseOfDeath();
            if (!cause.IsEmpty()) {
                // A separate set of inserts, because %1 is the cause here and the running subject
                // in ins must survive for the next event.
                SentenceInserts c;
                c[1] = Escaped(cause, o.mode);
                out += L' ';
                AppendSentence(out, IDS_ENTRY_CAUSE_OF_DEATH, c, o.mode);
            }
        }
        // Done only after the cause of death, so that from the next event on the subject is the
        // pronoun or the given-name form.
        ins.AfterSentence(givenForm);
    }
    return written;
}

// The relationship to the parents of the first family link.
void RelationshipIndicator(const CIndividual& p, char sex, const SentenceInserts& current, std::wstring& out,
                           const EntryTextOptions& o)
{
    CFamilyLink link;
    if (p.m_nFirstFamilyLink <= 0 || K5_GetRecord(p.m_nFirstFamilyLink, kKindFamilyLink, &link, 0, kNavExact) != 1)
        return;
    // Only the father's letter is looked at. Letters other than a, g, s, c and d add nothing to
    // the text.
    const char letter = link.GetFatherRelationship();
    unsigned word = letter == 'a' ? IDS_ENTRY_ADOPTED : letter == 'g' ? IDS_ENTRY_FOSTER
                                  : letter == 's' ? IDS_FAM_REL_SEALING : 0;
    if (word) {
        SentenceInserts r;
        r[1] = EscapedString(word, o.mode);
        // Element 6 of the array is insert %7, the given-name form or whatever subject was set
        // last. The array is used directly because the numbered operator is not const.
        r[2] = current.v[6];
        const unsigned id = sex == 'F' ? IDS_ENTRY_RELATION_F : sex == 'M' ? IDS_ENTRY_RELATION_M
                                                                           : IDS_ENTRY_RELATION_U;
        AppendSentence(out, id, r, o.mode);
    } else if (letter == 'c' || letter == 'd') {
        AppendSentence(out, letter == 'c' ? IDS_ENTRY_CHALLENGED : IDS_ENTRY_DISPROVED, SentenceInserts(), o.mode);
    }
}

// A sentence when the person has more than one set of parents.
void ParentsIndicator(int32_t rin, char sex, std::wstring& out, const EntryTextOptions& o)
{
    std::vector<int32_t> links;
    // One set of parents, or none, adds nothing; the sentence appears from the second link on.
    if (K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), rin, 0) > 1)
        AppendSentence(out, sex == 'F' ? IDS_ENTRY_PARENTS_F : sex == 'M' ? IDS_ENTRY_PARENTS_M : IDS_ENTRY_PARENTS_U,
                       SentenceInserts(), o.mode);
}

// The marriage status: the status word of the marriage date, when the
// event is not empty and its date has a value.
int MarriageStatus(const CMarriage& m)
{
    const CKyvEvent& ev = m.GetMarriageEvent();
    // 0 stands for no status as well as for a missing event or date, so the result can go straight
    // to MarriageTemplate.
    return !IsEmpty(&ev) && ev.GetDate().HasValue() ? ev.GetDate().Value().GetStatus() : 0;
}

// The date (%4, flag 2) and place (%5, flag 4) of a marriage event that is
// not empty; the flags set.
int MarriageFacts(const CKyvEvent& ev, SentenceInserts& ins, int mode)
{
    // Flag 1 for the spouse is left to the caller. For an empty event ins is not touched, so old
    // values stay unless the caller has cleared them.
    int flags = 0;
    if (IsEmpty(&ev))
        return 0;
    if (ev.GetDate().HasValue()) {
        flags |= 2;
        ins[4] = SentenceDate(ev.GetDate(), mode);
    }
    if (!ev.GetPlace().IsEmpty()) {
        flags |= 4;
        ins[5] = SentencePlace(ev.GetPlace(), mode);
    }
    return flags;
}

// The marks of a marriage: its event's (G) then its own (M).
CString MarriageMarks(const CMarriage& m, const EntryTextOptions& o)
{
    // Both sets go into a single mark. As numbers are given in list order, the citations of the
    // event are numbered before those of the marriage record.
    std::vector<int32_t> list;
    const long mrin = m.GetRecordNumber();
    CollectFactCitations(mrin, 'G', m.GetMarriageEvent().GetReferenceWord(), o, list);
    CollectFactCitations(mrin, 'M', m.GetReferenceWord(), o, list);
    return FactMarks(list, o);
}

// The number note of a marriage: string 4062 with the MRIN.
CString FamilyNumberNote(long mrin, int mode)
{
    SentenceInserts n;
    n[1] = Format(L"%ld", mrin);
    return FillSentence(IDS_ENTRY_FAMILY_NUMBER, n, mode);
}

// The divorce note, the sealing and the marriage's events after a marriage sentence.
void MarriageFollowers(CMarriage& m, int status, std::wstring& out, bool& eventsWritten, const EntryTextOptions& o,
                       bool sealingWithBlank)
{
    if (o.orv) {
        // BuildSealingToSpouseText empties its output first, so it gets a string of its own;
        // passing out would lose the text written so far.
        std::wstring sealing;
        BuildSealingToSpouseText(m, sealing, o);
        if (!sealing.empty()) {
            if (sealingWithBlank)
                out += L' ';
            out += sealing;
        }
    }
    // A couple recorded as not married gets no divorce sentence, even when the record's letter is
    // D.
    if (m.m_cStatus == 'D' && status != (int)kNotMarried)
        AppendSentence(out, IDS_ENTRY_DIVORCED, SentenceInserts(), o.mode);
    eventsWritten = false;
    if (o.otherEvents) {
        // Collected apart so that the caller can learn whether anything was written; the spouse
        // paragraph needs that to place its blank line.
        std::wstring events;
        BuildOtherEventsText(m, kKindMarriage, events, o);
        eventsWritten = !events.empty();
        out += events;
    }
}

void ResetHtmlFootnotes(const EntryTextOptions& o)
{
    // In the HTML modes the numbering starts again with each entry. In report mode the lists are
    // kept here, so numbers run on from one entry to the next.
    if (!IsHtml(o) || !o.footnotes)
        return;
    o.footnotes->citations.clear();
    o.footnotes->repeatFlags.clear();
    DropFootnoteScope(*o.footnotes->collection);
}

} // namespace

void BuildBookPersonText(int32_t rin, std::wstring& out, long entryNumber, int32_t mrin,
                         const std::vector<LineageItem>* lineage, int linkPage, int32_t linkRin,
                         const EntryTextOptions& o)
{
    (void)entryNumber;
    out.clear();
    CIndividual p;
    if (!LoadIndividual(rin, p))
        return;   // keeps (5)
    // Comes after the record is loaded, so a missing person leaves the footnote numbering as it
    // was.
    ResetHtmlFootnotes(o);
    const std::wstring prefix = IsHtml(o) ? o.filePrefix : std::wstring();
    const bool hidden = IsPrivate(p, o);
    CString name = NamePart(p, lineage, linkPage, linkRin, o, prefix);
    // Nickname and citation marks count as facts and are held back for a private person, even when
    // the name itself may be shown.
    if (!hidden) {
        const CString nick = p.GetNickname();
        if (!nick.IsEmpty())
            name += L" \"" + Escaped(nick, o.mode) + L"\"";
        name += PersonMarks(p, o);
    }
    // The picture link follows the name's marks, which belong to the name.
    if (IsHtml(o))
        name += o.nameSuffix.c_str();
    if (lineage && !lineage->empty() && (o.mode == kEntryReport || o.mode == kEntryDescendantWeb))
        name += LineageList(*lineage, o, prefix);
    // A private person ends here with the name part alone, without a sentence or a full stop. What
    // follows may therefore assume that the facts can be told.
    if (hidden) {
        out = name.GetString();
        return;
    }
    SentenceInserts ins;
    // The complete name part, with its markup, marks and lineage list, becomes the subject of the
    // first sentence. This works because inserts are put in unescaped.
    ins.Subject(name);
    const char sex = p.GetSexLetter();
    const CString given = GivenNameForm(p, o.capitalise, o.mode);
    // With no vital sentence the name has not been written yet, so it is set as a sentence of its
    // own and later sentences use the first given name.
    if (VitalEvents(p, sex, false, ins, given, nullptr, out, o) == 0) {
        out += name.GetString();
        out += L". ";
        ins.Subject(FirstGivenName(p, o.mode));
    }
    if (o.orv) {
        // Built apart so that the extra blank is added, and the subject changed to the pronoun,
        // only when there is ordinance text.
        std::wstring orv;
        BuildOrdinancesText(p, orv, o);
        if (!orv.empty()) {
            out += L' ';
            out += orv;
            ins.AfterSentence(FirstGivenName(p, o.mode));
        }
    }
    CMarriage m;
    if (mrin && LoadMarriage(mrin, m)) {
        // The spouse is the partner who is not rin. If rin is neither of the two, the husband is
        // taken.
        const int32_t spouseRin = m.m_nHusband == rin ? m.m_nWife : m.m_nHusband;
        CIndividual spouse;
        const bool hasSpouse = LoadIndividual(spouseRin, spouse);
        const CKyvEvent& ev = m.GetMarriageEvent();
        // A marriage with neither a spouse on record nor any event data is left out completely,
        // including its number.
        if (hasSpouse || !IsEmpty(&ev)) {
            const int status = MarriageStatus(m);
            // A spouse whose name is hidden hides the marriage's facts too.
            const bool spouseHidden = hasSpouse && IsNameHidden(spouse, o);
            // Needed because MarriageFacts writes only what it finds: without a marriage date or
            // place, those of the last vital event would remain.
            ins.ClearFact();
            int flags = 0;
            if (hasSpouse) {
                flags |= 1;
                ins[9] = PersonName(spouse, o);
            }
            if (!spouseHidden)
                flags |= MarriageFacts(ev, ins, o.mode);
            if (!spouseHidden)
                ins[3] = MarriageMarks(m, o);
            // In parentheses, as the spouse paragraph and the parents' note
            // give it: bare, it read as part of the place ("in Paris family 5.").
            if (!o.suppressRin)
                ins[3] += L" (" + FamilyNumberNote(mrin, o.mode) + L")";
            // Flags can be 0 when there is no spouse and the event has neither date nor place; the
            // table then yields no id and no sentence is written.
            if (const unsigned id = MarriageTemplate(flags, status, sex))
                AppendSentence(out, id, ins, o.mode);
            if (!spouseHidden) {
                bool events = false;
                MarriageFollowers(m, status, out, events, o, true);
            }
        }
    }
    if (o.relationshipIndicator)
        RelationshipIndicator(p, sex, ins, out, o);
    if (o.parentsIndicator)
        ParentsIndicator(rin, sex, out, o);
    if (o.otherEvents)
        BuildOtherEventsText(p, kKindIndividual, out, o);
}

// Returns -1 without touching out when no marriage number is given, 0 when the marriage or the
// spouse cannot be loaded, and otherwise the spouse's record number. The text can be filled
// although the result is 0, since an unknown spouse still gets a sentence.
int32_t BuildBookSpouseText(int32_t rin, std::wstring& out, int32_t mrin, int marriageNumber,
                            const EntryTextOptions& o)
{
    if (mrin == 0)
        return -1;
    out.clear();
    ResetHtmlFootnotes(o);
    CMarriage m;
    if (!LoadMarriage(mrin, m))
        return 0;   // keeps (5)
    const int32_t spouseRin = m.m_nHusband == rin ? m.m_nWife : m.m_nHusband;
    const int status = MarriageStatus(m);
    CIndividual p, spouse;
    LoadIndividual(rin, p);
    const bool hasSpouse = LoadIndividual(spouseRin, spouse);
    const bool personHidden = IsNameHidden(p, o);
    const bool spouseHidden = hasSpouse && IsNameHidden(spouse, o);
    SentenceInserts ins;
    ins.Subject(personHidden ? EscapedString(IDS_ENTRY_PRIVATE, o.mode) : GivenNameForm(p, o.capitalise, o.mode));

    // The note in brackets joins the marriage number and the family number. For marriage 2 it is "
    // (2-...)" with the family text after the hyphen, or " (2)" when record numbers are
    // suppressed; with both absent it stays empty.
    CString note;
    if (o.suppressRin) {
        if (marriageNumber)
            note.Format(L" (%d)", marriageNumber);
    } else {
        // Kept in a variable because Format takes variable arguments, so the string has to be
        // passed as a plain character pointer that lives until the call is done.
        const CString number = FamilyNumberNote(mrin, o.mode);
        if (marriageNumber)
            note.Format(L" (%d-%s)", marriageNumber, (const wchar_t*)number);
        else
            note.Format(L" (%s)", (const wchar_t*)number);
    }

    CString spousePart;
    if (!hasSpouse)
        spousePart = EscapedString(IDS_UNKNOWN, o.mode);
    else if (spouseHidden)
        spousePart = EscapedString(IDS_ENTRY_PRIVATE, o.mode);
    else
        spousePart = Escaped(spouse.GetNameAndNumber(o.numberOption, o.capitalise), o.mode);
    if (!IsHtml(o)) {
        spousePart = L"<B>" + spousePart + L"</B>";
    } else {
        // An unknown spouse gets an anchor with the number 0, so the markup has the same form in
        // either case.
        spousePart = L"<b>" + Anchor(hasSpouse ? spouseRin : 0) + spousePart + L"</b>";
    }
    if (hasSpouse && !spouseHidden) {
        const CString nick = spouse.GetNickname();
        if (!nick.IsEmpty())
            spousePart += L" \"" + Escaped(nick, o.mode) + L"\"";
        if (!personHidden)
            spousePart += PersonMarks(spouse, o);
    }
    if (IsHtml(o))
        spousePart += o.nameSuffix.c_str();

    const bool spouseDeceased = hasSpouse && IsPresumedDeceased(spouse);
    const bool personDeceased = IsPresumedDeceased(p);
    const CKyvEvent& ev = m.GetMarriageEvent();
    // The spouse flag is set even without a spouse record, since %9 then holds the word for
    // unknown.
    int flags = 1;
    // With hide living the date and place need both partners to be presumed deceased, while the
    // marks below need only the spouse. A missing spouse counts as not deceased, so the facts are
    // held back.
    if (!o.hideLiving || (personDeceased && spouseDeceased))
        flags |= MarriageFacts(ev, ins, o.mode);
    if (!o.hideLiving || spouseDeceased)
        ins[3] = MarriageMarks(m, o);
    // The note follows the marks in %3 and is added whether or not the marks were allowed.
    ins[3] += note;

    // Taken from the other partner, not from the spouse's record: anyone but a man gets a male
    // spouse here. This letter chooses the son or daughter sentence and the vital rows, while
    // RelationshipIndicator is given the recorded one.
    const char spouseSex = p.GetSexLetter() == 'M' ? 'F' : 'M';
    if (hasSpouse && spouse.m_nParentsMarriage) {
        CMarriage parents;
        if (LoadMarriage(spouse.m_nParentsMarriage, parents)) {
            CString names[2];
            int count = 0;
            const int32_t parentRins[2] = {parents.m_nHusband, parents.m_nWife};
            for (int i = 0; i < 2; ++i) {
                CIndividual parent;
                // A parent who cannot be loaded leaves an empty name at that position; when only
                // one was found, the non-empty name is picked below.
                if (!LoadIndividual(parentRins[i], parent))
                    continue;
                names[i] = IsNameHidden(parent, o) ? EscapedString(IDS_ENTRY_PRIVATE, o.mode)
                                                   : Escaped(parent.GetNameAndNumber(o.numberOption, o.capitalise),
                                                             o.mode);
                ++count;
            }
            if (count) {
                // The parents' sentence is filled by itself and joined to the spouse's name, so
                // the whole of it lands in %9 of the marriage sentence.
                SentenceInserts pi;
                unsigned id;
                if (count == 2) {
                    pi[1] = names[0];
                    pi[2] = names[1];
                    id = spouseSex == 'M' ? IDS_ENTRY_SON_OF_BOTH : IDS_ENTRY_DAUGHTER_OF_BOTH;
                } else {
                    pi[1] = names[0].IsEmpty() ? names[1] : names[0];
                    id = spouseSex == 'M' ? IDS_ENTRY_SON_OF_ONE : IDS_ENTRY_DAUGHTER_OF_ONE;
                }
                CString parentsText = FillSentence(id, pi, o.mode);
                if (!o.suppressRin)
                    parentsText += L" (" + FamilyNumberNote(parents.GetRecordNumber(), o.mode) + L")";
                spousePart += L" " + parentsText;
            }
        }
    }
    ins[9] = spousePart;
    // Overrides whatever MarriageFacts found: if either partner's name is hidden, the template
    // with the spouse alone is used, without date and place.
    if (personHidden || spouseHidden)
        flags = 1;
    if (const unsigned id = MarriageTemplate(flags, status, p.GetSexLetter()))
        AppendSentence(out, id, ins, o.mode);

    // The spouse's own facts follow only when the name is visible and, with hide living set, the
    // spouse is presumed deceased.
    if (!spouseHidden && (!o.hideLiving || spouseDeceased)) {
        bool eventsWritten = false;
        MarriageFollowers(m, status, out, eventsWritten, o, true);
        if (hasSpouse) {
            const CString given = GivenNameForm(spouse, o.capitalise, o.mode);
            // The marriage sentence was about the other partner, so the subject is changed to the
            // spouse before the vital sentences.
            ins.Subject(given);
            // The blank line is asked for only when events of the marriage were written, to set
            // the spouse's life apart from them.
            VitalEvents(spouse, spouseSex, true, ins, given, eventsWritten ? L"\r\n\r\n" : nullptr, out, o);
            if (o.orv)
                BuildOrdinancesText(spouse, out, o);
            if (o.relationshipIndicator)
                RelationshipIndicator(spouse, spouse.GetSexLetter(), ins, out, o);
            if (o.parentsIndicator)
                ParentsIndicator(spouseRin, spouseSex, out, o);
            if (o.otherEvents)
                BuildOtherEventsText(spouse, kKindIndividual, out, o);
        }
    }
    return hasSpouse ? spouseRin : 0;
}

// Walks the chain of user events of a person or a marriage and appends one sentence for each event
// that may be told. The record kind must match the object passed, because the object is cast by
// it. A marriage has no subject inserts and begins no new paragraph.
void BuildOtherEventsText(CPersonObject& person, RecordKind kind, std::wstring& out, const EntryTextOptions& o)
{
    char sex = 'U';
    int32_t first = 0;
    SentenceInserts ins;
    CString given;
    if (kind == kKindIndividual) {
        const CIndividual& p = static_cast<const CIndividual&>(person);
        sex = p.GetSexLetter();
        if (sex != 'M' && sex != 'F' && sex != 'U')
            return;   // no template row for another letter
        first = p.m_nUserEventChain;
        given = GivenNameForm(p, o.capitalise, o.mode);
        ins.Subject(given);
    } else {
        first = static_cast<const CMarriage&>(person).m_nUserEventChain;
    }
    if (first <= 0)
        return;
    if (kind == kKindIndividual)
        out += L"\r\n\r\n";
    // A type has four sentences per row, and flags 0 to 3 choose among them. A woman's event with
    // date and place is 4 + 3 = 7; marriages share row 8 with persons of unknown sex.
    const int row = kind == kKindIndividual ? (sex == 'M' ? 0 : sex == 'F' ? 4 : 8) : 8;
    // Limits the walk to numbers from 1 to the highest event record and ends it when a record
    // comes round again, so a damaged chain cannot loop for ever.
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindEvent));
    int told = 0;
    for (int32_t n = first; n > 0 && guard.Visit(n);) {   // keeps (4)
        CUserEvent ev;
        if (K5_GetRecord(n, kKindEvent, &ev, 0, kNavExact) != 1)
            break;
        // The next number is taken before any test, so that each continue below moves on along the
        // chain.
        n = ev.GetNextEvent();
        CEventType* owned = nullptr;
        ev.GetEventType(&owned);
        // The call hands over an object to be freed, and the smart pointer releases it on
        // whichever way the round ends.
        std::unique_ptr<CEventType> type(owned);
        if (!type || type->GetRecordNumber() <= 0)
            continue;
        if (ev.GetFlagLetter() == 'Y' && !o.confidential)
            continue;
        // A description alone is enough to tell the event, even without date and place.
        if (IsEmpty(&ev) && ev.GetDescription().IsEmpty())
            continue;
        // The first event told uses the given name, later ones the pronoun. Only the insert
        // matching the sex changes, so %7, and both pronoun inserts for sex U, keep the given
        // name.
        if (told > 0 && kind == kKindIndividual) {
            if (sex == 'M')
                ins[1] = LibraryString(IDS_ENTRY_HE);
            if (sex == 'F')
                ins[2] = LibraryString(IDS_ENTRY_SHE);
            ins.known = true;
        }
        ins.ClearFact();
        // Here date is 1 and place is 2, unlike the marriage flags, where they are 2 and 4.
        int flags = 0;
        if (ev.GetDate().HasValue()) {
            flags |= 1;
            ins[4] = SentenceDate(ev.GetDate(), o.mode);
        }
        if (!ev.GetPlace().IsEmpty()) {
            flags |= 2;
            ins[5] = Escaped(FormatPlaceFitted(ev.GetPlace(), 60, L", ", nullptr, 0), o.mode);
        }
        std::vector<int32_t> cites;
        CollectFactCitations(ev.GetRecordNumber(), 'U', ev.GetReferenceWord(), o, cites);
        ins[3] = FactMarks(cites, o);
        // Otherwise %6 stays empty from ClearFact, and the description does not reach a sentence
        // of this type.
        if (type->GetFlag(1))
            ins[6] = Escaped(ev.GetDescription(), o.mode);
        CString sentence = type->GetSentence(row + flags);
        // Counted before the template is looked at, because both ways below write a sentence.
        ++told;
        // A template of plain text without inserts is told as written.
        if (!ValidateSentencePlaceholders(sentence, kSentencePlaceholders) && CString(sentence).Trim().IsEmpty()) {
            // A type with no sentence still tells its event: the plain
            // sentence of its title, description, date and place (keeps (6)).
            SentenceInserts plain;
            // %1 is the event's name here, not a person. The new set of inserts has known false,
            // so a Japanese template does not lose it as a repeated subject.
            plain[1] = Escaped(PlainEventName(type->GetTitle(), ev.GetDescription()), o.mode);
            plain[3] = ins[3];
            plain[4] = ins[4];
            plain[5] = ins[5];
            AppendSentence(out, IDS_ENTRY_PLAIN_EVENT + (unsigned)flags, plain, o.mode);
            continue;
        }
        out += FillTemplate(sentence, ins, o.mode).GetString();
        out += L' ';
    }
}

// Writes the line above a list of children, either naming the parents or in a plain form. In the
// named form lineBreaks puts a break before and after the heading, in the plain form only after
// it.
void BuildChildrenHeading(int32_t mrin, int named, std::wstring& out, int capitalise, int lineBreaks, int mode)
{
    out.clear();
    CMarriage m;
    LoadMarriage(mrin, m);
    CIndividual father, mother;
    const bool hasFather = LoadIndividual(m.m_nHusband, father), hasMother = LoadIndividual(m.m_nWife, mother);
    if (named) {
        if (lineBreaks)
            out = L"\r\n";
        SentenceInserts ins;
        unsigned id = IDS_ENTRY_CHILDREN;
        // Both parents fill %1 and %2. A single one goes into %1 whichever it is, and with neither
        // the heading without names is kept.
        if (hasFather && hasMother) {
            ins[1] = GivenNameForm(father, capitalise, mode);
            ins[2] = GivenNameForm(mother, capitalise, mode);
            id = IDS_ENTRY_CHILDREN_OF_BOTH;
        } else if (hasFather || hasMother) {
            ins[1] = GivenNameForm(hasFather ? father : mother, capitalise, mode);
            id = IDS_ENTRY_CHILDREN_OF_ONE;
        }
        out += FillSentence(id, ins, mode).GetString();
    } else {
        const unsigned id = hasFather && hasMother ? IDS_ENTRY_CHILDREN
                            : hasFather            ? IDS_ENTRY_HIS_CHILDREN
                                                   : IDS_ENTRY_HER_CHILDREN;
        out = EscapedString(id, mode).GetString();
    }
    if (lineBreaks)
        out += L"\r\n";
}

// Gives a child's name with a short birth and death line in which only dates are told, never
// places. Birth is preferred to christening, and a dated death to burial.
void BuildBookChildDetails(int32_t rin, std::wstring& out, int numberOption, int capitalise, int mode,
                           int hideLiving, int doName)
{
    out.clear();
    CIndividual c;
    if (!LoadIndividual(rin, c))
        return;
    EntryTextOptions o;
    o.mode = mode;
    o.numberOption = numberOption;
    o.capitalise = capitalise;
    o.hideLiving = hideLiving;
    const bool living = hideLiving && !IsPresumedDeceased(c);
    CString name = living && !doName
                       ? EscapedString(IDS_ENTRY_PRIVATE, mode)
                       : Escaped(c.GetNameAndNumber(numberOption, capitalise), mode);
    // In the HTML modes only the closing tags are written, so the caller must have opened the bold
    // tag and the link before this text.
    name = mode != kEntryReport ? name + L"</b></a>" : L"<B>" + name + L"</B>";
    // Only a child presumed living is cut to the name; a deceased child keeps
    // its dates with hide living set.
    if (living) {
        out = name.GetString();
        return;
    }
    SentenceInserts ins;
    ins.Subject(name);
    const int column = SexColumn(c.GetSexLetter());
    const CString given = GivenNameForm(c, capitalise, mode);
    bool told = false;
    // Uses the date column of the row directly, as no place is ever set. After the first call the
    // subject changes from the full name to the pronoun form.
    auto tell = [&](int event, const CDate& date) {
        ins[4] = SentenceDate(date, mode);
        AppendSentence(out, kVitalRows[event][column], ins, mode);
        ins.AfterSentence(given);
        told = true;
    };
    if (c.GetBirth().GetDate().HasValue())
        tell(kVitalBirth, c.GetBirth().GetDate());
    else if (c.GetChristening().GetDate().HasValue())
        tell(kVitalChristening, c.GetChristening().GetDate());
    const CDeath& death = c.GetDeath();
    if (!IsEmpty(&death) && death.GetDate().HasValue()) {
        const int status = death.GetDate().HasStatus() ? death.GetDate().Value().GetStatus() : 0;
        // Assigned in both cases, because %4 may still hold the birth date from the sentence
        // before.
        ins[4] = status ? CString() : SentenceDate(death.GetDate(), mode);
        // CHILD, INFANT and STILLBORN have their own rows; any other status falls back to the
        // ordinary death sentence with an empty date.
        const unsigned id = DeathStatusRow(status, column) ? DeathStatusRow(status, column)
                                                           : kVitalRows[kVitalDeath][column];
        AppendSentence(out, id, ins, mode);
        // The burial is left out once a death has been told; it stands in only for a death without
        // a date.
        return;
    }
    if (c.GetBurial().GetDate().HasValue())
        tell(kVitalBurial, c.GetBurial().GetDate());
    // Reached with told false when no usable date was found; the name then closes with a full stop
    // to stand as an entry.
    if (!told) {
        out += name.GetString();
        out += L".";
    }
}

// Gives the citations their numbers, which updates the shared footnote lists, and then formats the
// numbers as one mark. options.footnotes must not be null. The page argument of -1 makes the links
// carry markers in place of the page and record.
void FormatCitationMarks(const std::vector<int32_t>& citations, std::wstring& out, const EntryTextOptions& options)
{
    EntryFootnotes& footnotes = *options.footnotes;
    out.clear();
    std::vector<int> local;
    for (int32_t c : citations)
        AppendCitationNumber(NumberCitation(*footnotes.collection, c, footnotes.citations, footnotes.repeatFlags,
                                            footnotes.scopeStarts, footnotes.chapter),
                             local);
    FormatCitationMark(local, out, options.mode, -1, 0, options.filePrefix);
}

void FormatCitationMark(const std::vector<int>& numbers, std::wstring& out, int mode, int citationPage, long rin,
                        const std::wstring& filePrefix)
{
    // The output is not touched for an empty list, so a caller that reuses a string has to clear
    // it first, as FormatCitationMarks does.
    if (numbers.empty())
        return;
    const bool html = mode != kEntryReport;
    // In report mode the numbers 3 and 5 give "<S>3,5</S>", without links.
    out = html ? L"<SUP>" : L"<S>";
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i)
            out += L',';
        wchar_t buf[96];
        if (!html) {
            swprintf(buf, 96, L"%ld", (long)numbers[i]);
            out += buf;
            continue;
        }
        out += L"<b><a href=\"" + filePrefix;
        // With page 2, record 17 and number 3 the link target is the file prefix followed by
        // "c02.htm#17C3".
        if (citationPage >= 0 && rin > 0) {
            swprintf(buf, 96, L"c%2.2d.htm#%ldC%ld\"> %ld</a>", citationPage, rin, (long)numbers[i],
                     (long)numbers[i]);
            out += buf;
        } else {
            // The page writer fills the markers (HtmlEscape.h).
            out += L'c';
            out += kCitePageMarker;
            out += L".htm#";
            out += kCiteRinMarker;
            swprintf(buf, 96, L"C%ld\"> %ld</a>", (long)numbers[i], (long)numbers[i]);
            out += buf;
        }
        out += L"</b>";
    }
    out += html ? L"</SUP>" : L"</S>";
}

// Collects the template ids the builders can ask for, sorted and without duplicates. A new id or
// table used in a builder has to be added here too, or the list falls short.
std::vector<unsigned> GetEntryTemplateIds()
{
    std::vector<unsigned> ids;
    for (const auto& row : kVitalRows)
        for (unsigned base : row)
            for (unsigned k = 0; k < 3; ++k)
                ids.push_back(base + k);
    for (unsigned id : kDeathStatusOnly)
        ids.push_back(id);
    // The three statuses give two ids for each sex column, the date form and the one three further
    // on: CHILD covers 6507 to 6512.
    for (int status : {3, 11, 14})
        for (int column = 0; column < 3; ++column)
            for (unsigned k : {0u, 3u})
                ids.push_back(DeathStatusRow(status, column) + k);
    for (const auto& flags : kMarriageTable)
        for (const auto& column : flags)
            for (unsigned id : column)
                if (id)
                    ids.push_back(id);
    // Relies on the ids from the relation sentence to the daughter sentence being numbered without
    // a gap; renumbering them in the resource header would change what is listed.
    for (unsigned id = IDS_ENTRY_RELATION_M; id <= IDS_ENTRY_DAUGHTER_OF_ONE; ++id)
        ids.push_back(id);
    for (unsigned k = 0; k < 4; ++k)
        ids.push_back(IDS_ENTRY_PLAIN_EVENT + k);
    for (unsigned id : {IDS_ENTRY_CAUSE_OF_DEATH, IDS_ENTRY_DIVORCED, IDS_ENTRY_FAMILY_NUMBER, IDS_ENTRY_PARENTS_M,
                        IDS_ENTRY_PARENTS_F, IDS_ENTRY_PARENTS_U})
        ids.push_back(id);
    AddOrdinanceTemplateIds(ids);
    // unique removes only equal neighbours, so the sorting has to come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
