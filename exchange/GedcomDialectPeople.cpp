// exchange/GedcomDialectPeople.cpp
// CGedcomDialect: individuals and families with their names, events,
// ordinances, family links, custom events and addresses (GedcomDialect.h).
#include "exchange/GedcomDialect.h"

#include "edit/SourceTexts.h"
#include "media/MediaItems.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/SourceRecords.h"
#include "db/model/UniqueId.h"
#include "db/model/UserEvent.h"
#include "dates/Date.h"
#include "text/NameUtils.h"

#include <vector>

namespace {

// The length comes from the string itself, so the copy doesn't depend on where a terminator
// stands.
std::wstring Wide(const CString& s)
{
    return std::wstring((const wchar_t*)s, (size_t)s.GetLength());
}

// MakeUpper changes its string in place, so the work is done on a copy and the caller's string
// stays as it is.
std::wstring Upper(const CString& s)
{
    CString u(s);
    u.MakeUpper();
    return Wide(u);
}

// The word of one parent's relationship letter; *step set for 't'.
const wchar_t* ParentWord(char letter, bool mother, bool* step)
{
    // Small c and d cast doubt on either parent, while capital C and D concern the mother alone:
    // the father's word for them stays "birth". Step and foster share one word, so *step is what
    // tells them apart. It is set here but not cleared; a caller starts it at false and can then
    // collect both parents in one flag.
    switch (letter) {
    case 'a': return L"adopted";
    case 'g': return L"foster";
    case 's': return L"sealing";
    case 't': *step = true; return L"foster";
    case 'c': return L"challenged";
    case 'd': return L"disproved";
    case 'C': return mother ? L"challenged" : L"birth";
    case 'D': return mother ? L"disproved" : L"birth";
    default: return L"birth";
    }
}

bool IsDoubtful(char c, bool mother)
{
    // These are the letters for which ParentWord answers "challenged" or "disproved". A new
    // doubtful letter has to be added in both places, or PedigreeValue will miss it.
    return c == 'c' || c == 'd' || (mother && (c == 'C' || c == 'D'));
}

} // namespace

// Folds both parents and the link's status into the one word of the PEDI line. Doubt about the
// mother is looked at first, then doubt about the father. After that a single parent is enough to
// decide, in the order birth, adopted, foster. Father 'b' with mother 'a' gives "birth", and
// father 'a' with mother 'g' gives "adopted".
std::wstring CGedcomDialect::PedigreeValue(char father, char mother, char status)
{
    bool step = false;
    std::wstring value;
    if (IsDoubtful(mother, true)) {
        value = ParentWord(mother, true, &step);
    } else if (IsDoubtful(father, false)) {
        // Left open by the format's description: the father's word.
        value = ParentWord(father, false, &step);
    } else if (father == 'b' || mother == 'b') {
        value = L"birth";
    } else if (father == 'a' || mother == 'a') {
        value = L"adopted";
    } else if (father == 'g' || mother == 'g') {
        value = L"foster";
    } else {
        value = L"sealing";
    }
    // The status of the whole link has the last word: with 'b' for both parents and status 'D' the
    // value worked out above is replaced and "disproved" goes out.
    if (status == 'C' || status == 'c') value = L"challenged";
    else if (status == 'D' || status == 'd') value = L"disproved";
    return value;
}

// ---- names ------------------------------------------------------------------------------

int CGedcomDialect::WriteNameBlock(const CIndividual& ind, bool reduced)
{
    // The full text with its slashes is kept beside the three split parts. The NAME line is built
    // from the full text or from cg, cs and cx, while the level 2 lines use given, surname and
    // suffix, which the swap below may have changed.
    const std::wstring full = Wide(ind.GetNameText(kNamePrimary));
    CString cg, cs, cx;
    SplitNameAtSlashes(ind.GetNameText(kNamePrimary), cg, cs, cx);
    std::wstring given = Wide(cg), surname = Wide(cs), suffix = Wide(cx);
    if (given.empty() && !suffix.empty()) {
        // No given names before the surname: the text after it counts as them.
        given.swap(suffix);
    }
    // Destination 3 takes the older shape of the NAME line and still gets the level 2 name parts,
    // because those depend on m_b55 alone.
    const bool form40 = !m_b55 || m_options.destination == kDestVersion3;
    std::wstring titleLine;   // destination 2: the suffix after the block, keeps (3)
    // A name longer than a line goes on over CONC lines: cut, it would lose
    // its closing slash and read back with its surname as a suffix.
    if (!form40) {
        WholeValue(1, L"NAME", full);
    } else if (!cg.IsEmpty() && !cx.IsEmpty()) {
        // The text after the surname is taken off the NAME line: "Given /Surname/ Jr" goes out as
        // "Given /Surname/". In the older form it follows at once as TITL; for destination 3 it
        // has to wait until the level 2 lines are out.
        WholeValue(1, L"NAME", Wide(cg) + L" /" + Wide(cs) + L"/");
        if (!m_b55) Tag(1, L"TITL", Wide(cx));
    } else if (cg.IsEmpty() && !cx.IsEmpty() && !m_b55) {
        // With nothing before the surname, the text behind it moves to the front, so that
        // "/Surname/ Given" goes out as "Given /Surname/".
        WholeValue(1, L"NAME", Wide(cx) + L" /" + Wide(cs) + L"/");
    } else {
        WholeValue(1, L"NAME", full);
    }
    if (m_b55) {
        WholeValue(2, L"SURN", surname);
        WholeValue(2, L"GIVN", given);
        if (!Wide(cg).empty() && !suffix.empty()) {
            if (m_options.destination == kDestVersion3) titleLine = suffix;
            else WholeValue(2, L"NSFX", suffix);
        }
        Tag(2, L"NPFX", Wide(ind.GetTitle()));
        Tag(2, L"FONE", Wide(ind.GetPhoneticName()));
        Tag(2, L"ROMN", Wide(ind.GetRomanizedName()));
        // WriteIndividual asks for the reduced block when a living person's details are held back
        // but the name may be given; nickname, other name and married name are then left out.
        if (!reduced) {
            Tag(2, L"NICK", Wide(ind.GetNickname()));
            Tag(2, L"_AKA", Wide(ind.GetAlsoKnownAs()));
            Tag(2, L"_MARNM", Wide(ind.GetMarriedName()));
        }
        // A level 2 line belongs to the level 1 line before it. Written any earlier, this TITL
        // would take over the name parts that belong to NAME.
        Tag(1, L"TITL", titleLine);
    }
    // A blank or zero sex letter goes out as U; other letters are passed on unchanged.
    const char sex = ind.GetSexLetter();
    Format(L"1 SEX %c", sex == ' ' || sex == 0 ? L'U' : (wchar_t)sex);
    // Failures are not checked line by line. WriteIndividual ignores the result of this block and
    // asks m_lines again at its own end, so the code relies on the failure staying recorded there.
    return m_lines.Failed() ? 0 : 1;
}

// ---- events and ordinances ---------------------------------------------------------------

int CGedcomDialect::WriteEvent(const CKyvEvent& e, const wchar_t* tag, LONG owner, char code)
{
    // "1 DEAT Y"; a status word kept with its text ("2 DATE Deceased") goes
    // out as that DATE line.
    const bool happened = IsHappenedOnly(e.GetDate()) && e.GetDate().Value().GetTextLength() == 0;
    // A date that says no more than that the event happened is no date to write: it turns into the
    // Y on the tag line instead of a DATE line.
    const bool hasDate = e.GetDate().HasValue() && !happened;
    const bool hasPlace = !e.GetPlace().GetText().IsEmpty();
    // An event the file holds is written: with a date or place, a note
    // chain, a second link word, citations, or the mark that it happened.
    if (!hasDate && !hasPlace && !happened && e.GetNoteLink() == 0 && e.GetReferenceWord() == 0 &&
        !(m_b55 && HasCitations(owner, code)))
        return m_lines.Failed() ? 0 : 1;
    // The Y is needed only when no place is given, since a PLAC line below already shows that the
    // event took place. An event kept just for its note or citations, without the mark, gets the
    // bare tag.
    Format(happened && !hasPlace ? L"1 %ls Y" : L"1 %ls", tag);
    if (hasDate) {
        // m_dateText is a shared work buffer that the event and ordinance writers fill again for
        // their own dates, so its text is passed to Tag straight away.
        GedcomDateInto(e.GetDate(), false, m_dateText);
        Tag(2, L"DATE", m_dateText);
    }
    Tag(2, L"PLAC", Wide(e.GetPlace().GetText()));
    // The notes of an event are reached through its own link, hence no owner number; the notes of
    // a person or family are asked for by record number and kind, with the link at 0.
    LongText(2, L"NOTE", NoteText(0, kKindNone, e.GetNoteLink()));
    if (m_b55) WriteCitations(owner, code, 2);
    return m_lines.Failed() ? 0 : 1;
}

// The callers steer this with numbers. A famcMarriage of 0 means no FAMC line. For dontDoIt, 0
// writes no DONTDOIT line, 1 puts it before the note, and 2 puts it at the very end; a blank
// ordinance makes no difference between 1 and 2. The citation owner is the person, the marriage or
// the family link, depending on the ordinance, and must fit the code letter.
int CGedcomDialect::WriteOrdinance(const COrdinance& o, const wchar_t* tag, LONG citationOwner, char code,
                                   LONG famcMarriage, int dontDoIt)
{
    const CDate& date = o.GetDate();
    const std::wstring temple = o.GetTemple() ? Upper(o.GetTemple()->GetCode()) : std::wstring();
    // Type code 7 marks the baptism, whose place follows rules of its own: the place alone doesn't
    // keep it from counting as blank, and it is written last when no temple is involved.
    const bool baptism = o.GetTypeCode() == 7;
    const std::wstring place = Wide(o.GetPlace().GetText());
    const bool blank = !date.HasValue() && !date.HasStatus() && temple.empty() && o.GetNoteLink() == 0 &&
                       o.GetReferenceWord() == 0 && (baptism || place.empty());
    if (blank) {
        // A baptism outside a temple keeps its place under a bare tag line;
        // an ordinance not to be done keeps its status line the same way.
        const bool withPlace = baptism && !o.GetHasTemple() && !place.empty();
        // With neither a place to keep nor a status to state, nothing at all is written, not even
        // the tag.
        if (withPlace || dontDoIt) Format(L"1 %ls", tag);
        if (withPlace) Tag(2, L"PLAC", place);
        if (dontDoIt) m_lines.Line(L"2 STAT DONTDOIT");
        return m_lines.Failed() ? 0 : 1;
    }
    Format(L"1 %ls", tag);
    // The pointer is given only when that family gets a record in the output; otherwise it would
    // lead to nothing.
    if (m_b55 && famcMarriage > 0 && m_choice.IsFamilyWritten(famcMarriage)) Format(L"2 FAMC @F%ld@", famcMarriage);
    const bool submitted = date.Value().GetQualifier() == QUAL_SUBMITTED;
    if (m_b55) {
        // A submitted ordinance puts the qualifier's text in STAT and the date one level below it,
        // as a detail of the status. Without a year there is nothing to put there, and the
        // ordinary status and value branches decide.
        if (submitted && date.GetYear() != 0) {
            Tag(2, L"STAT", Wide(date.GetQualifierText(true, false)));
            // The display pattern is set on a copy, so the ordinance keeps its own date form.
            CDate plain(date);
            plain.Value().SetPattern(L"e<<<d/d2 Mmm/Mmm2 yyyy/yyyy2>>>");
            Tag(3, L"DATE", GedcomDateForm(Wide(plain.GetDisplayString())));
        } else if (date.HasStatus()) {
            GedcomDateInto(date, false, m_dateText);
            Tag(2, L"STAT", m_dateText);
        } else if (date.HasValue()) {
            GedcomDateInto(date, false, m_dateText);
            Tag(2, L"DATE", m_dateText);
        }
    } else if (submitted) {
        // The older form has no STAT for this: the word takes the place of the date, and a date
        // held with it is not written.
        m_lines.Line(L"2 DATE SUBMITTED");
    } else if (date.HasValue() || date.HasStatus()) {
        GedcomDateInto(date, false, m_dateText);
        Tag(2, L"DATE", m_dateText);
    }
    if (!(baptism && !o.GetHasTemple())) Tag(2, L"TEMP", temple);
    // Every ordinance keeps its place beside its temple (a baptism outside
    // a temple writes it at the end).
    if (!baptism) Tag(2, L"PLAC", place);
    if (dontDoIt == 1) m_lines.Line(L"2 STAT DONTDOIT");
    LongText(2, L"NOTE", NoteText(0, kKindNone, o.GetNoteLink()));
    if (m_b55) WriteCitations(citationOwner, code, 2);
    if (baptism && !o.GetHasTemple()) Tag(2, L"PLAC", place);
    if (dontDoIt == 2) m_lines.Line(L"2 STAT DONTDOIT");
    return m_lines.Failed() ? 0 : 1;
}

// Answers in the numbering WriteOrdinance expects: 2 puts the DONTDOIT line at the end, 0 leaves
// it out. The value 1 belongs to the sealing to parents.
int CGedcomDialect::SpouseSealingDontDoIt(const CMarriage& mar)
{
    if (!m_choice.WritesDontDoIt()) return 0;
    const LONG husband = mar.m_nHusband, wife = mar.m_nWife;
    if (husband <= 0 && wife <= 0) return 2;   // no spouse at all
    int code = 0;
    // The status is asked through the husband, or through the wife when no husband is recorded.
    // The check below then looks at both of them, because this answer covers one person.
    int status = GetOrdinanceStatusByRin(husband > 0 ? husband : wife, mar.GetRecordNumber(),
                                         kOrdinanceSealingToSpouse, code);
    // Both must be submitted together: one outside the submission makes it
    // a sealing not to be done now.
    if (status == kOrdinanceMaySubmit &&
        (husband <= 0 || wife <= 0 || !m_choice.IsInResult(husband) || !m_choice.IsInResult(wife)))
        status = kOrdinanceCannotSubmit;
    return status == kOrdinanceCannotSubmit ? 2 : 0;
}

// ---- family links -----------------------------------------------------------------------

int SealingToParentsStatus(const CIndividual& ind, LONG mrin, int& code)
{
    std::vector<int32_t> parents;   // MRIN, father, mother, family link
    K5_GetRelationList(parents, kRelParents, 3, ind.GetRecordNumber(), 0);
    // The list holds four numbers to a family, so i steps by 4 and i + 3 is the family link. With
    // 8 numbers the loop looks at i = 0 and i = 4; an incomplete group at the end is not read.
    for (size_t i = 0; i + 3 < parents.size(); i += 4) {
        if (parents[i] != mrin) continue;
        CFamilyLink link;
        // When the link can't be read the loop is left, and the sealing kept in the individual's
        // own record is judged instead, just as when no family matches.
        if (!K5_GetRecord(parents[i + 3], kKindFamilyLink, &link, 0, kNavExact)) break;
        // The rules read the individual's own sealing: give it this link's.
        CIndividual copy(ind);
        // Date, temple code and temple mark are carried over to the copy, an absent temple as an
        // empty code. The individual passed in stays untouched, which matters because
        // WriteFamilyLinks calls this for one person with several families.
        const CSealingToParents& sealing = link.GetSealing();
        copy.GetSealingToParents().GetDate() = sealing.GetDate();
        copy.GetSealingToParents().GetTempleRef().SetCode(sealing.GetTemple() ? sealing.GetTemple()->GetCode() : CString());
        copy.GetSealingToParents().SetHasTemple(sealing.GetHasTemple());
        return GetOrdinanceStatusOfIndividual(copy, mrin, kOrdinanceSealingToParents, code);
    }
    return GetOrdinanceStatusOfIndividual(ind, mrin, kOrdinanceSealingToParents, code);
}

int CGedcomDialect::WriteFamilyLinks(const CIndividual& ind, bool withSealings)
{
    const LONG rin = ind.GetRecordNumber();
    std::vector<int32_t> parents;   // MRIN, father, mother, family link
    K5_GetRelationList(parents, kRelParents, 3, rin, 0);
    const size_t families = parents.size() / 4;
    // The older form writes the first parents only; the newer one goes through the whole list.
    for (size_t i = 0; i < families && (m_b55 || i == 0); ++i) {
        const LONG mrin = parents[i * 4], link = parents[i * 4 + 3];
        CFamilyLink fl;
        // The link record may fail to load. The FAMC pointer is still written then, but pedigree,
        // primary mark and sealing need the link and are left out.
        const bool haveLink = K5_GetRecord(link, kKindFamilyLink, &fl, 0, kNavExact) != 0;
        if (m_choice.IsFamilyWritten(mrin)) {
            Format(L"1 FAMC @F%ld@", mrin);
            if (m_b55 && haveLink) {
                const char f = fl.GetFatherRelationship(), m = fl.GetMotherRelationship(), s = fl.GetStatus();
                // Birth child of both parents with status V is the plain case and gets no PEDI
                // line.
                if (!(f == 'b' && m == 'b' && s == 'V')) {
                    bool step = false;
                    const std::wstring fatherWord = ParentWord(f, false, &step);
                    const std::wstring motherWord = ParentWord(m, true, &step);
                    Tag(2, L"PEDI", PedigreeValue(f, m, s));
                    // With equal letters PEDI speaks for both, and only a step relation needs a
                    // further line because its word is "foster" as well. With different letters
                    // each parent's word is spelled out: 'b' and 'a' with status V give PEDI
                    // birth, _HUSB birth and _WIFE adopted.
                    if (f == m) {
                        if (step) m_lines.Line(L"3 TYPE step");
                    } else {
                        Tag(3, L"_HUSB", fatherWord);
                        Tag(3, L"_WIFE", motherWord);
                    }
                }
                // A primary family is worth marking only where there is a choice, so a person with
                // one set of parents gets no such line.
                if (families >= 2 && ind.m_nParentsMarriage == mrin) m_lines.Line(L"2 _PRIMARY Y");
            }
        }
        // This stands outside the test for a written family on purpose: the sealing goes out even
        // when the parents' family does not, and WriteOrdinance then drops its FAMC pointer by the
        // same test.
        if (withSealings && m_bOrdinances && haveLink) {
            int dontDoIt = 0;
            if (m_choice.WritesDontDoIt()) {
                int code = 0;
                if (SealingToParentsStatus(ind, mrin, code) == kOrdinanceCannotSubmit) dontDoIt = 1;
            }
            // The sealing belongs to the link between child and family, so its citations are
            // looked up under the link's number with the letter p.
            WriteOrdinance(fl.GetSealing(), L"SLGC", link, 'p', mrin, dontDoIt);
        }
    }
    return m_lines.Failed() ? 0 : 1;
}

// ---- custom events --------------------------------------------------------------------------

int CGedcomDialect::WriteUserEvents(LONG owner, char ownerLetter)
{
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, ownerLetter);
    for (int32_t n : events) {
        CUserEvent e;
        if (!K5_GetRecord(n, kKindEvent, &e, 0, kNavExact)) continue;
        const bool confidential = e.GetFlagLetter() == 'Y';
        // Confidential events are left out unless the option asks for them; those let through are
        // marked by the RESN line below.
        if (confidential && !m_options.confidential) continue;
        const std::wstring description = Wide(e.GetDescription());
        // An event has either a temple or a place here. For the temple kind the place is not even
        // read, and the output gets TEMP instead of PLAC.
        const bool templeKind = e.GetHasTemple() != 0;
        const std::wstring temple = templeKind ? Upper(e.GetTempleRef().GetCode()) : std::wstring();
        const std::wstring place = templeKind ? std::wstring() : Wide(e.GetPlace().GetText());
        // Every event the file holds is written, an empty one too (its notes
        // may stand in the owner's notes; it keeps its place and type).
        CEventType type;
        const bool haveType = K5_GetRecord(e.GetEventTypeNumber(), kKindEventType, &type, 0, kNavExact) != 0;
        const std::wstring tag = haveType ? Wide(type.GetGedcomTag()) : std::wstring();
        // No blank after a tag without a value: other readers keep it.
        // A description longer than a line goes on over CONC lines.
        if (!tag.empty()) {
            // A type with a tag of its own is recognised by that tag. Without one the event
            // becomes EVEN, and the TYPE line has to carry the type's title.
            if (description.empty()) m_lines.Line(L"1 " + tag);
            else WholeValue(1, tag.c_str(), description);
        } else {
            if (description.empty()) m_lines.Line(L"1 EVEN");
            else WholeValue(1, L"EVEN", description);
            Tag(2, L"TYPE", haveType ? Wide(type.GetTitle()) : std::wstring());
        }
        // Marked only for events that have passed the skips above, so a type used solely by
        // withheld confidential events is not marked here.
        if (haveType) m_usedEventTypes.SetBit(e.GetEventTypeNumber());
        if (e.GetDate().HasValue()) {
            GedcomDateInto(e.GetDate(), false, m_dateText);
            Tag(2, L"DATE", m_dateText);
        }
        if (templeKind) Tag(2, L"TEMP", temple);
        else Tag(2, L"PLAC", place);
        if (confidential) m_lines.Line(L"2 RESN confidential");
        // The citations hang on the event's own number n, under V for a marriage's event and U for
        // a person's. WriteCitationNotes40 looks them up with the same two letters.
        WriteNoteAndCitations(0, kKindNone, e.GetNoteLink(), n, ownerLetter == 'M' ? 'V' : 'U', 2);
    }
    return m_lines.Failed() ? 0 : 1;
}

// ---- address ------------------------------------------------------------------------------

int CGedcomDialect::WriteAddress(const CIndividual& ind)
{
    bool any = false;
    for (int f = 0; f < kContactFieldCount; ++f) any = any || !ind.GetContactField((ContactField)f).IsEmpty();
    if (!any) return m_lines.Failed() ? 0 : 1;
    // ADDR itself stays empty and only carries the level 2 lines. PHON, EMAIL and URL stand beside
    // it at level 1, so they must come after the last address part.
    m_lines.Line(L"1 ADDR");
    Tag(2, L"_NAME", Wide(ind.GetAddressName()));
    LongText(2, L"ADR1", Wide(ind.GetAddressLine1()));
    LongText(2, L"ADR2", Wide(ind.GetAddressLine2()));
    Tag(2, L"CITY", Wide(ind.GetAddressCity()));
    Tag(2, L"STAE", Wide(ind.GetAddressState()));
    Tag(2, L"POST", Wide(ind.GetAddressPostalCode()));
    Tag(2, L"CTRY", Wide(ind.GetAddressCountry()));
    Tag(1, L"PHON", Wide(ind.GetPhone()));
    Tag(1, L"EMAIL", Wide(ind.GetEmail()));
    Tag(1, L"URL", Wide(ind.GetWebPage()));
    return m_lines.Failed() ? 0 : 1;
}

// ---- version 4.0 citation notes ----------------------------------------------------------------

int CGedcomDialect::WriteCitationNotes40(const CIndividual& ind)
{
    if (!m_options.sources) return m_lines.Failed() ? 0 : 1;
    const LONG rin = ind.GetRecordNumber();
    // Turns the citations of one owner and code into level 1 notes that open with the given word.
    // Citations that can't be read are passed over, and an owner of 0 or less yields none.
    auto notes = [this](LONG owner, char code, const wchar_t* word) {
        std::vector<int32_t> list;
        if (owner > 0) K5_GetRinList(list, kKindCitation, owner, code);
        for (int32_t c : list) {
            CitationRecord cit;
            if (!K5_GetRecord(c, kKindCitation, RecordRef(&cit))) continue;
            LongText(1, L"NOTE", std::wstring(word) + FormatForExport(cit));
        }
    };
    // The letters I, B, C, D, R, A and E are the ones WriteIndividual uses with the person's
    // number, so a changed letter there has to be changed here too. The order of the table is the
    // order of the notes in the output.
    static const struct { char code; const wchar_t* word; } kOwn[] = {
        {'I', L"!NOTE: "}, {'B', L"!BIRTH: "}, {'C', L"!CHRISTENING: "}, {'D', L"!DEATH: "}, {'R', L"!BURIAL: "},
        {'A', L"!BAPTISM: "}, {'E', L"!ENDOWMENT: "}, {'S', L"!SEALING_SPOUSE: "}, {'P', L"!SEALING_PARENTS: "}};
    for (const auto& k : kOwn) notes(rin, k.code, k.word);
    std::vector<int32_t> marriages;
    K5_GetRelationList(marriages, kRelSpouses, 0, rin, 0);
    for (int32_t m : marriages) {
        // M holds the citations of the marriage record and G those of the marriage event, as
        // WriteFamily passes them; the notes put both under one word.
        notes(m, 'M', L"!MARRIAGE: ");
        notes(m, 'G', L"!MARRIAGE: ");
    }
    // The person's own custom events, then those of his marriages; keeps (4).
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, rin, 'I');
    for (int32_t e : events) notes(e, 'U', L"");
    for (int32_t m : marriages) {
        K5_GetRinList(events, kKindEvent, m, 'M');
        for (int32_t e : events) notes(e, 'V', L"");
    }
    return m_lines.Failed() ? 0 : 1;
}

// ---- individual and family records ----------------------------------------------------------

int CGedcomDialect::WriteIndividual(CIndividual& ind)
{
    const LONG rin = ind.GetRecordNumber();
    Format(L"0 @I%ld@ INDI", rin);
    // Here living means that the details are to be held back. It is true only when the option for
    // living people is off and the person is not presumed deceased; with the option on, it is
    // false for everyone.
    const bool living = !m_options.living && IsPresumedDeceased(ind) == 0;
    if (living) {
        if (m_options.namesOfLiving) {
            WriteNameBlock(ind, true);
        } else {
            m_lines.Line(L"1 NAME LIVING");
            const char sex = ind.GetSexLetter();
            Format(L"1 SEX %c", sex == ' ' || sex == 0 ? L'U' : (wchar_t)sex);
        }
    } else {
        WriteNameBlock(ind, false);
        WriteEvent(ind.GetBirth(), L"BIRT", rin, 'B');
        WriteEvent(ind.GetChristening(), L"CHR", rin, 'C');
        WriteEvent(ind.GetDeath(), L"DEAT", rin, 'D');
        const std::wstring cause = Wide(ind.GetCauseOfDeath());
        // CAUS is a level 2 line and needs a DEAT above it. The test repeats the grounds on which
        // WriteEvent writes an event, to find out whether it has just left the tag out, so the two
        // must be changed together.
        if (!cause.empty()) {
            const CDeath& d = ind.GetDeath();
            if (!d.GetDate().HasValue() && d.GetPlace().GetText().IsEmpty() && d.GetNoteLink() == 0 &&
                d.GetReferenceWord() == 0 && !(m_b55 && HasCitations(rin, 'D')))
                m_lines.Line(L"1 DEAT");
            Tag(2, L"CAUS", cause);
        }
        WriteEvent(ind.GetBurial(), L"BURI", rin, 'R');
        Tag(1, L"DSCR", Wide(ind.GetDescription()));
        if (m_b55) {
            Tag(1, L"CVN", Wide(ind.GetCvn()));
            Tag(1, L"REFN", Wide(ind.GetIdNumber()));
        } else {
            // The older form has one line for both numbers: the ID number is preferred and the
            // other one fills in when it is empty.
            Tag(1, L"REFN", Wide(ind.GetIdNumber().IsEmpty() ? ind.GetCvn() : ind.GetIdNumber()));
        }
        if (m_bOrdinances) {
            // A relative written only for a sealing is not submitted himself.
            const int dontDoIt = m_choice.WritesDontDoIt() && !m_choice.IsInResult(rin) ? 2 : 0;
            WriteOrdinance(ind.GetBaptism(), L"BAPL", rin, 'A', 0, dontDoIt);
            WriteOrdinance(ind.GetEndowment(), L"ENDL", rin, 'E', 0, dontDoIt);
        }
    }
    // From here to the return for living people the lines go out for withheld persons too, so that
    // their record keeps its identifier and its place in the families.
    if (m_options.WritesUid()) {
        CString uid;
        if (FormatUniqueId(ind.m_uniqueId, uid, 1)) Tag(1, L"_UID", Wide(uid));
    }
    std::vector<int32_t> marriages;
    K5_GetRelationList(marriages, kRelSpouses, 0, rin, 0);
    for (int32_t m : marriages)
        if (m_choice.IsFamilyWritten(m)) Format(L"1 FAMS @F%ld@", (long)m);
    // Someone whose details are held back keeps the links to the parents but not the sealings,
    // which would give dates and temples away.
    WriteFamilyLinks(ind, !living);
    if (living) return m_lines.Failed() ? 0 : 1;
    WriteUserEvents(rin, 'I');
    if (m_b55) WriteNoteAndCitations(rin, kKindIndividual, 0, rin, 'I', 1);
    else {
        // The older form has no citation lines, so the citations follow the person's own notes as
        // further notes.
        LongText(1, L"NOTE", NoteText(rin, kKindIndividual, 0));
        WriteCitationNotes40(ind);
    }
    if (m_b55) WriteChange(ind.GetTimeStamp());
    if (m_b55 && m_options.address) WriteAddress(ind);
    if (m_b55 && m_options.multimedia) WriteMediaChain(FindMediaChainHead(GetMediaItemLink(rin, kKindIndividual)));
    return m_lines.Failed() ? 0 : 1;
}

int CGedcomDialect::WriteFamily(CMarriage& mar)
{
    const LONG mrin = mar.GetRecordNumber();
    Format(L"0 @F%ld@ FAM", mrin);
    if (m_options.WritesUid()) {
        CString uid;
        if (FormatUniqueId(mar.m_uniqueId, uid, 1)) Tag(1, L"_UID", Wide(uid));
    }
    if (mar.m_cStatus == 'D') m_lines.Line(L"1 DIV Y");
    // Spouses and children are named only when they get a record of their own, which keeps the
    // pointers from leading nowhere.
    if (mar.m_nHusband > 0 && m_choice.IsIndividualWritten(mar.m_nHusband)) Format(L"1 HUSB @I%ld@", (long)mar.m_nHusband);
    if (mar.m_nWife > 0 && m_choice.IsIndividualWritten(mar.m_nWife)) Format(L"1 WIFE @I%ld@", (long)mar.m_nWife);
    std::vector<int32_t> children;
    K5_GetRelationList(children, kRelChildren, 0, mrin, 0);
    for (int32_t c : children)
        if (m_choice.IsIndividualWritten(c)) Format(L"1 CHIL @I%ld@", (long)c);
    // One spouse not presumed deceased is enough to end the record here. The identifier, divorce
    // mark and links are already out; marriage, sealing, notes, custom events and change date are
    // held back. A spouse whose record can't be loaded counts like a missing one.
    if (!m_options.living) {
        // A missing spouse counts as not living.
        for (int32_t spouse : {mar.m_nHusband, mar.m_nWife}) {
            CIndividual s;
            if (spouse > 0 && K5_LoadIndividual(spouse, &s, 6) > 0 && IsPresumedDeceased(s) == 0)
                return m_lines.Failed() ? 0 : 1;
        }
    }
    WriteEvent(mar.GetMarriageEvent(), L"MARR", mrin, 'G');
    if (m_bOrdinances) WriteOrdinance(mar.GetSealingToSpouse(), L"SLGS", mrin, 'S', 0, SpouseSealingDontDoIt(mar));
    if (m_b55) WriteNoteAndCitations(mrin, kKindMarriage, 0, mrin, 'M', 1);
    else LongText(1, L"NOTE", NoteText(mrin, kKindMarriage, 0));
    WriteUserEvents(mrin, 'M');
    if (m_b55) WriteChange(mar.GetTimeStamp());
    return m_lines.Failed() ? 0 : 1;
}

int CGedcomDialect::WriteChange(uint32_t stamp)
{
    // A stamp of 0 means no time of change is known, and no CHAN block is written.
    if (stamp == 0) return m_lines.Failed() ? 0 : 1;
    const time_t t = (time_t)stamp;
    // Records changed in one session share their stamps: the date of the
    // last stamp is kept.
    if (stamp != m_nChangeStamp || m_changeDate.empty()) {
        CDate changed;
        changed.SetFromTime(t);
        m_changeDate = GedcomDate(changed);
        m_nChangeStamp = stamp;
    }
    m_lines.Line(L"1 CHAN");
    Tag(2, L"DATE", m_changeDate);
    // The time of day is worked out anew for each record, in the computer's local time zone. Five
    // minutes past nine gives "3 TIME 09:05:00", one level below the date it belongs to.
    struct tm local = {};
    localtime_s(&local, &t);
    Format(L"3 TIME %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return m_lines.Failed() ? 0 : 1;
}
