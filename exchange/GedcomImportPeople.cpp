// exchange/GedcomImportPeople.cpp
// CGedcomImporter: individuals and families with their names, events,
// ordinances, addresses and family links (GedcomImporter.h).
#include "exchange/GedcomImporter.h"

#include "exchange/GedcomDatePhrase.h"
#include "exchange/GedcomDialect.h"

#include "base/CoreServices.h"
#include "dates/Calendar.h"
#include "dates/Date.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "db/model/Temple.h"
#include "db/model/UniqueId.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "text/NameUtils.h"

#include <algorithm>
#include <cwctype>
#include <unordered_set>

// What a record collects while it is read: its custom events and the
// citations of it and of its events, made once the record is written
// (keeps (2)).
struct CGedcomImporter::Pending {
    struct Citation {
        const Node* node;
        char letter;      // owner letter of the citation
        LONG owner;       // owner record; for a custom event's citation see event
        int event;        // index into events, -1 none
    };
    std::vector<std::unique_ptr<CUserEvent>> events;
    std::vector<Citation> citations;
    CMediaItem* media = nullptr;       // the record's multimedia links, in file order; owned
    CMediaItem** tail = &media;
    ~Pending() { FreeMediaItemList(media); }
};

namespace {

const size_t kMaxPlace = 120;

std::wstring Trim(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::iswspace(s[b])) ++b;
    while (e > b && std::iswspace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The pieces of an address value split at its line feeds, each cut at its
// carriage return.
std::vector<std::wstring> AddressPieces(const std::wstring& value)
{
    std::vector<std::wstring> pieces;
    for (size_t start = 0; start <= value.size();) {
        size_t end = value.find(L'\n', start);
        if (end == std::wstring::npos) end = value.size();
        std::wstring piece = value.substr(start, end - start);
        const size_t cr = piece.find(L'\r');
        if (cr != std::wstring::npos) piece.erase(cr);
        pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

// The relationship letter of a pedigree word, 0 when unknown.
char PedigreeLetter(const std::wstring& word)
{
    static const struct { const wchar_t* word; char letter; } kWords[] = {
        {L"ADOPTED", 'a'},    {L"BIRTH", 'b'},     {L"FOSTER", 'g'}, {L"SEALING", 's'},
        {L"CHALLENGED", 'c'}, {L"DISPROVED", 'd'}, {L"STEP", 'g'},   {L"NATURAL", 'b'},
    };
    const std::wstring u = GedcomUpper(Trim(word));
    for (const auto& w : kWords)
        if (u == w.word) return w.letter;
    return 0;
}

// A _UID value as hexadecimal digits alone: other programs write it as a
// GUID with dashes and braces.
std::wstring UidDigits(const std::wstring& v)
{
    std::wstring digits;
    for (wchar_t c : v)
        if (c != L'-' && c != L'{' && c != L'}' && c != L' ') digits.push_back(c);
    return digits;
}

// The tag of an event's notes inside its owner's notes.
const wchar_t* StandardEventWord(int code)
{
    switch (code) {
    case kTagBirt: return L"BIRTH";
    case kTagChr: return L"CHRISTENING";
    case kTagDeat: return L"DEATH";
    case kTagBuri: return L"BURIAL";
    case kTagMarr: return L"MARRIAGE";
    case kTagBapl: return L"BAPTISM";
    case kTagEndl: return L"ENDOWMENT";
    case kTagSlgs: return L"SEALING_SPOUSE";
    default: return L"";
    }
}

} // namespace

// ---- events ------------------------------------------------------------------------------

void CGedcomImporter::SetPlaceFromLine(CPlace& place, const Node& line, std::wstring text)
{
    place.SetText(FitToField(line, text, kMaxPlace, false).c_str());
}

void CGedcomImporter::ReadEventDetails(const Node& n, CKyvEvent& ev, const std::wstring& noteTag, std::wstring& notes,
                                       Pending& pending, int eventIndex, char citationLetter, LONG citationOwner,
                                       std::wstring* cause)
{
    const char ownerLetter = m_cKind;
    auto note = [&](const Node& k) {
        const std::wstring text = NoteOf(k, ownerLetter, m_nRecord);
        if (text.empty()) return;
        // Kept with its event: a paragraph tagged with the event's name.
        AppendParagraph(notes, noteTag.empty() ? text : L"!" + noteTag + L": " + text);
    };
    auto cite = [&](const Node& k) { pending.citations.push_back({&k, citationLetter, citationOwner, eventIndex}); };
    std::wstring dateText;   // the DATE line's value, for a _DATE2 after it
    for (const Node& k : n.kids) {
        const std::wstring& v = k.line.value;
        switch (k.line.code) {
        case kTagDate2: {
            // A second date makes the event's date the period from the first
            // one to it, read again as one date.
            CString period;
            if (dateText.empty()) period = v.c_str();
            else period.FormatMessage(LoadStringText(IDS_OLD_PERIOD_FORM).c_str(), dateText.c_str(), v.c_str());
            ev.GetDate().SetText(period);
            for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_EVENT, &notes);
            continue;
        }
        case kTagDate:
        case kTagPlac:
        case kTagTemp:
            if (k.line.code == kTagDate) {
                dateText = v;
                ReadDate(k, ev.GetDate());
                KeepStatusAsWritten(ev.GetDate().Value());
            } else if (k.line.code == kTagTemp && ev.GetTemple()) {
                CTemple t;
                t.SetCode(v.c_str());
                ev.SetTemple(t);
                ev.SetHasTemple(1);
            } else {
                SetPlaceFromLine(ev.GetPlace(), k, v);
            }
            for (const Node& d : k.kids) {
                if (d.line.code == kTagNote) note(d);
                else if (d.line.code == kTagSour) cite(d);
                else Unread(d, IDS_GEDIMP_CTX_EVENT, &notes);
            }
            continue;
        case kTagCaus:
            // Only a death keeps its cause (the cause-of-death name text).
            if (!cause) {
                Unread(k, IDS_GEDIMP_CTX_EVENT, &notes);
                continue;
            }
            *cause = v;
            break;
        case kTagNote: note(k); continue;
        case kTagSour: cite(k); continue;
        case kTagType:
            // The TYPE a custom event took as its type or description; a
            // standard event has no place for one.
            if (&k == m_pTakenType) break;
            Unread(k, IDS_GEDIMP_CTX_EVENT, &notes);
            continue;
        case kTagChan: break;
        case kTagAltBirth:
            // The event was to stand in the christening's place; it stays
            // an event of its own, which the report says.
            if (eventIndex >= 0) {
                const ImportLocus at = At(k);
                m_log.Warning(&at, IDS_GEDIMP_ALT_BIRTH, {n.line.tag});
            }
            break;
        case kTagAge: {
            // No event keeps an age: it joins the event's notes.
            const ImportLocus at = At(k);
            m_log.Warning(&at, IDS_GEDIMP_AGE_KEPT, {v, n.line.tag});
            const std::wstring text = FormatImportMessage(IDS_GEDIMP_AGE_NOTE, {v});
            AppendParagraph(notes, noteTag.empty() ? text : L"!" + noteTag + L": " + text);
            break;
        }
        case kTagFamc:
            if (n.line.code == kTagAdop) continue;   // the adopting family, taken by the caller
            Unread(k, IDS_GEDIMP_CTX_EVENT, &notes);
            continue;
        case kTagResn:
            if (GedcomUpper(v) == L"CONFIDENTIAL") ev.SetFlagLetter('Y');
            break;
        case kTagConfidential:
            if (!v.empty() && std::towupper(v[0]) == L'Y') ev.SetFlagLetter('Y');
            break;
        default: Unread(k, IDS_GEDIMP_CTX_EVENT, &notes); continue;
        }
        for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_EVENT, &notes);
    }
}

void CGedcomImporter::KeepStatusAsWritten(CDateValue& value)
{
    // A status word written as an event's date ("2 DATE Deceased") is kept
    // as its text, so it goes back out as the DATE line it came as and not
    // as the bare "1 DEAT Y" that stands for the same status.
    if (value.GetStatus() == 0 || value.GetTextLength() == 0) return;
    const std::wstring text(value.GetTextBuffer(), (size_t)value.GetTextLength());
    value.SetStatus(0);
    value.SetTypedText(text.c_str(), (int)text.size());
    value.SetFlags(value.GetFlags() | DATE_INVALID | DATE_UNKNOWN_TEXT);
}

void CGedcomImporter::KeepHappened(const Node& n, CKyvEvent& ev, bool kept)
{
    if (!IsEmpty(&ev)) return;
    const int code = n.line.code;
    const std::wstring value = GedcomUpper(Trim(n.line.pointer ? std::wstring() : n.line.value));
    const ImportLocus at = At(n);
    if (code == kTagDeat || code == kTagBuri || code == kTagMarr) {
        // Known to have happened, without a date or a place: the date holds
        // the status word that says so, and the export writes "1 DEAT Y".
        ev.GetDate().Value().SetStatus(code == kTagMarr ? kGedcomStatusHappened : kGedcomStatusDeceased);
        if (value != L"Y") m_log.Warning(&at, IDS_GEDIMP_HAPPENED, {n.line.tag, L"1 " + n.line.tag + L" Y"});
        return;
    }
    // A birth or christening without a date, a place, a note or a source
    // says nothing the family file can keep: listed as not imported.
    if (!kept) Unread(n, IDS_GEDIMP_CTX_INDIVIDUAL);
}

std::wstring CGedcomImporter::TempleCode(const Node& k)
{
    // The code: up to the first blank, tab, '-' or '/', in upper case.
    std::wstring v = k.line.value;
    while (!v.empty() && std::iswspace(v.back())) v.pop_back();
    const std::wstring code = GedcomUpper(v.substr(0, v.find_first_of(L" \t-/")));
    if (GetTempleCount() == 0 || FindTempleByCode(code.c_str())) return code;
    // Not in the temple table: the value as written, warned.
    const ImportLocus at = At(k);
    m_log.Warning(&at, IDS_GEDIMP_TEMPLE_UNKNOWN,
                  {v, LoadStringText(IDS_GEDIMP_CTX_ORDINANCE), std::to_wstring(k.line.level) + L" " + k.line.tag + L" " + v});
    return v;
}

void CGedcomImporter::ReadDate(const Node& k, CDate& date)
{
    std::wstring v = k.line.value;
    const ImportLocus at = At(k);
    if (v.size() >= kMaxDateChars) {
        m_log.Warning(&at, IDS_GEDIMP_DATE_CUT, {std::to_wstring(kMaxDateChars), L"DATE " + v});
        v.resize(kMaxDateChars);
        while (!v.empty() && std::iswspace(v.back())) v.pop_back();
    }
    // A date GEDCOM cannot mean ("32 JAN 1800", "-5 MAR -1200") would be
    // read by the date library as another date: it is kept as a date phrase.
    const std::wstring phrase = GedcomImpossibleDatePhrase(v);
    if (!phrase.empty()) {
        date.SetText(phrase.c_str());
        m_log.Warning(&at, IDS_GEDIMP_DATE_AS_TEXT, {v});
        return;
    }
    // A calendar escape: the date after "@#DJULIAN@" is read when the
    // family file's own calendar for its year is the Julian one (before
    // 1583), after "@#DGREGORIAN@" when it is the Gregorian one; any other
    // stays text as written (a later export writes it back unchanged).
    if (v.compare(0, 3, L"@#D") == 0) {
        const size_t close = v.find(L'@', 3);
        const std::wstring escape = GedcomUpper(v.substr(0, close == std::wstring::npos ? v.size() : close + 1));
        const int calendar = escape == L"@#DJULIAN@" ? kCalTypeJulian : escape == L"@#DGREGORIAN@" ? kCalTypeGregorian : 0;
        if (calendar && date.SetText(Trim(v.substr(close + 1)).c_str()) == 1 && !date.IsTextOnly() &&
            date.Value().First.CalendarType == calendar)
            return;
        date.SetText(v.c_str());
        m_log.Warning(&at, IDS_GEDIMP_DATE_AS_TEXT, {v});
        return;
    }
    // A text the date library does not understand stays the date's text,
    // written back as it came (keeps the file's form); the report says so.
    // INT x (y) is a GEDCOM form the family file has no form of its own
    // for: kept as written. BET x AND y is the date model's between value.
    const std::wstring written = Trim(v), upper = GedcomUpper(written);
    if (date.SetText(v.c_str()) != 1) {
        const bool standard = upper.compare(0, 4, L"INT ") == 0;
        m_log.Warning(&at, standard ? IDS_GEDIMP_DATE_NO_FORM : IDS_GEDIMP_DATE_AS_TEXT, {v});
        return;
    }
    CDateValue& value = date.Value();
    // "TO x" alone is the end of a period, not its start.
    if (upper.compare(0, 3, L"TO ") == 0 && value.GetQualifier() == QUAL_FROM && value.Second.DayNumber == 0) {
        value.SetQualifier(QUAL_TO);
        value.SetTypedText(v.c_str(), (int)v.size());
    }
    // An understood date must come back as it was written. One the date
    // model reads into another meaning ("1647/16" as 1647/1716, "497?" as
    // about 497, "0 JAN 0" as January) is kept as its text: the family file
    // then stores the text, and the export writes it as it came.
    const std::wstring out = CGedcomDialect::GedcomDate(date, true);
    if (out == written) return;   // most dates: the export writes them as they came
    // The same date in other words ("44 BC", "circa 1900", "1 JANUARY
    // 1900") is stored with its text, which the export writes back; one
    // the date model reads into another meaning is kept the same way and
    // named in the report.
    value.SetFlags(value.GetFlags() | DATE_UNKNOWN_TEXT);
    if (out != upper && GedcomDateWords(out) != GedcomDateWords(written))
        m_log.Warning(&at, IDS_GEDIMP_DATE_NOT_AS_WRITTEN, {v, out});
}

void CGedcomImporter::ReadUserEvent(const Node& n, char owner, LONG ownerRecord, std::wstring& notes, Pending& pending)
{
    std::wstring typeText = n.line.tag;
    std::wstring tag = n.line.tag;
    bool typed = n.line.code != kTagEven;
    std::wstring description = n.line.pointer ? std::wstring() : n.line.value;
    const Node* taken = nullptr;   // the TYPE line taken here
    for (const Node& k : n.kids) {
        if (k.line.code != kTagType || k.line.value.empty()) continue;
        if (n.line.code == kTagEven) {
            // EVEN is named by its TYPE.
            typeText = k.line.value;
            tag.clear();
            typed = true;
            taken = &k;
        } else if (description.empty()) {
            // The TYPE of an event with a tag of its own describes this one
            // event ("BAPM" with "TYPE Baptism of Martin"): the event keeps
            // its tag's type, the text becomes its description.
            description = k.line.value;
            taken = &k;
        }
        break;
    }
    if (!typed) {
        typeText = description.empty() ? L"EVEN" : description;
        const ImportLocus at = At(n);
        m_log.Error(&at, IDS_GEDIMP_EVEN_NO_TYPE, {typeText});
    }
    description = FitToField(taken && n.line.code != kTagEven ? *taken : n, description, kPoolTextBytes, true);
    if (taken && n.line.code != kTagEven) {
        // The family file keeps one description: the TYPE's text goes back
        // out as the event line's value.
        const ImportLocus at = At(*taken);
        m_log.Warning(&at, IDS_GEDIMP_TYPE_DESCRIPTION,
                      {taken->line.value, n.line.tag, std::to_wstring(n.line.level) + L" " + n.line.tag + L" " + description});
    }
    const LONG type = FindEventType(owner, typeText, n.line.code == kTagEven ? std::wstring() : tag);
    auto ev = std::make_unique<CUserEvent>((int)ownerRecord, owner, (int)type);
    ev->SetDescription(description.c_str());
    ev->SetFlagLetter('N');
    const int index = (int)pending.events.size();
    m_pTakenType = taken;
    ReadEventDetails(n, *ev, EventNoteTag(type, typeText), notes, pending, index, owner == 'M' ? 'V' : 'U', 0);
    m_pTakenType = nullptr;
    pending.events.push_back(std::move(ev));
}

void CGedcomImporter::ReadOrdinance(const Node& n, COrdinance& ord, const std::wstring& noteTag, std::wstring& notes,
                                    Pending& pending, char citationLetter, LONG owner)
{
    bool dated = false;
    // Older files of this program write the date and status on the
    // ordinance line itself; so do files whose header names no program
    // this reader knows, when no DATE or STAT line follows.
    bool ownLines = false;
    for (const Node& k : n.kids) ownLines = ownLines || k.line.code == kTagDate || k.line.code == kTagStat;
    const std::wstring own = n.line.pointer ? std::wstring() : Trim(n.line.value);
    if (!own.empty() && ((m_header.programCode & 4) || !ownLines)) {
        if (ord.GetDate().SetText(own.substr(0, 120).c_str()) != 1) {
            const ImportLocus at = At(n);
            m_log.Warning(&at, IDS_GEDIMP_DATE_AS_TEXT, {own});
        }
        dated = true;
    } else if (!own.empty()) {
        const ImportLocus at = At(n);
        m_log.Error(&at, IDS_GEDIMP_ORDINANCE_VALUE, {n.line.tag, own});
    }
    const Node* placeLine = nullptr;   // the PLAC line read
    // The family file keeps one value for an ordinance's date and status:
    // "Sub <date>" says both for a submitted one, whichever line comes
    // first; another status beside a date is listed as not imported.
    const Node* dateLine = nullptr;
    for (const Node& k : n.kids)
        if (k.line.code == kTagDate && !dateLine) dateLine = &k;
    bool dateTaken = false;   // the DATE line went into "Sub <date>"
    for (const Node& k : n.kids) {
        const std::wstring& v = k.line.value;
        switch (k.line.code) {
        case kTagDate:
            if (&k == dateLine && dateTaken) break;
            ReadDate(k, ord.GetDate());
            dated = true;
            break;
        case kTagTemp:
        case kTagPlac:
            if (GedcomUpper(v) == L"LIVE") break;
            // Files of source-program code 64 write the temple code as a
            // short PLAC: up to five characters are read as TEMP.
            if (k.line.code == kTagPlac && !((m_header.programCode & 64) && !Trim(v).empty() && Trim(v).size() <= 5)) {
                // A place is the ordinance's place, never its temple code:
                // the two stay apart on every ordinance.
                placeLine = &k;
                SetPlaceFromLine(ord.GetPlace(), k, v);
            } else {
                ord.GetTempleRef().SetCode(TempleCode(k).substr(0, 40).c_str());
                ord.SetHasTemple(1);
            }
            break;
        case kTagStat: {
            if (GedcomUpper(v) == L"LIVE") break;
            if ((dated || dateLine) && GedcomUpper(v) != L"SUBMITTED") {
                // The date holds either a status or a date: with a date, the
                // status is listed as not imported.
                Unread(k, IDS_GEDIMP_CTX_ORDINANCE, &notes);
                continue;
            }
            std::wstring text = v;
            for (const Node& d : k.kids) {
                if (d.line.code != kTagDate) {
                    Unread(d, IDS_GEDIMP_CTX_ORDINANCE, &notes);
                    continue;
                }
                // "submitted" with a date: the date (already "Sub ..." when it says so) tells both.
                const bool submitted = GedcomUpper(v).compare(0, 3, L"SUB") == 0;
                text = !submitted || GedcomUpper(d.line.value).find(L"SUB") != std::wstring::npos ? d.line.value
                                                                                               : L"Sub " + d.line.value;
            }
            if (text == v && dateLine) {
                // Submitted on the date of the DATE line, before or after.
                const std::wstring& d = dateLine->line.value;
                text = GedcomUpper(d).find(L"SUB") != std::wstring::npos ? d : L"Sub " + d;
                dateTaken = true;
            }
            ord.GetDate().SetText(text.c_str());
            continue;
        }
        case kTagNote: {
            const std::wstring text = NoteOf(k, m_cKind, m_nRecord);
            if (!text.empty()) AppendParagraph(notes, L"!" + noteTag + L": " + text);
            continue;
        }
        case kTagSour: pending.citations.push_back({&k, citationLetter, owner, -1}); continue;
        case kTagFamc: break;
        default: Unread(k, IDS_GEDIMP_CTX_ORDINANCE, &notes); continue;
        }
        for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_ORDINANCE, &notes);
    }
    // The family file keeps a temple or a place for an ordinance, not both:
    // with a temple, the place is listed as not imported.
    if (ord.GetHasTemple() && placeLine) {
        Unread(*placeLine, IDS_GEDIMP_CTX_ORDINANCE, &notes);
        ord.GetPlace().SetText(L"");
    }
}

void CGedcomImporter::ReadSealingToParents(const Node& n, Entry& child, LONG family, std::wstring& notes)
{
    Sealing sealing;
    sealing.family = family;
    for (const Node& k : n.kids) {
        if (k.line.code != kTagFamc || !k.line.pointer || family) continue;
        const LONG m = Lookup(kKindMarriage, k.line.value, At(k), false);
        if (m <= 0) continue;
        sealing.family = m;
        // The sealing's family is a parents' family of the child.
        bool known = false;
        for (uint32_t at = child.famc; at && !known; at = m_famc[at - 1].before) known = m_famc[at - 1].famc.marriage == m;
        if (!known) {
            Famc f;
            f.marriage = m;
            AddFamc(child, f);
        }
    }
    auto ordinance = std::make_shared<CSealingToParents>();
    Pending pending;
    ReadOrdinance(n, *ordinance, L"SEALING_PARENTS", notes, pending, 'p', 0);
    sealing.ordinance = ordinance;
    for (const Pending::Citation& c : pending.citations) sealing.citations.push_back(*c.node);
    More(child).sealings.push_back(std::move(sealing));
}

void CGedcomImporter::Finish(Pending& pending, char ownerLetter, LONG owner)
{
    std::vector<LONG> numbers;
    for (auto& ev : pending.events) {
        const LONG e = K5_AddRecord(kKindEvent, m_bReuse, ev.get());
        if (Wrote(e > 0)) Wrote(K5_LinkRecord(e, kKindEvent, owner, ownerLetter, 0, 0) == 1);
        numbers.push_back(e);
    }
    for (const Pending::Citation& c : pending.citations) {
        const LONG o = c.event >= 0 ? numbers[(size_t)c.event] : c.owner;
        StoreCitation(*c.node, c.letter, o);
    }
}

// ---- individuals ----------------------------------------------------------------------------

void CGedcomImporter::ReadName(const Node& n, CIndividual& ind, std::wstring& notes, Pending& pending, LONG rin)
{
    if (!n.line.pointer && !n.line.value.empty()) {
        std::wstring v = n.line.value;
        std::replace(v.begin(), v.end(), L'_', L' ');
        const auto slashes = std::count(v.begin(), v.end(), L'/');
        if (slashes != 0 && slashes != 2) {
            const ImportLocus at = At(n);
            m_log.Warning(&at, IDS_GEDIMP_SLASHES, {v});
        }
        ind.SetFullNameText(FitNameText(n, Trim(v)).c_str());
    }
    std::wstring given, surname, suffix;
    for (const Node& k : n.kids) {
        const std::wstring& v = k.line.value;
        if (k.line.code == kTagNote) {
            AppendParagraph(notes, NoteOf(k, 'I', rin));
            continue;
        }
        if (k.line.code == kTagSour) {
            pending.citations.push_back({&k, 'I', rin, -1});
            continue;
        }
        if (v.empty() || k.line.pointer) {
            if (k.kids.empty()) continue;
        }
        switch (k.line.code) {
        case kTagFone: ind.SetPhoneticNameText(v.c_str()); break;
        case kTagRomn: ind.SetRomanizedNameText(v.c_str()); break;
        case kTagNpfx: ind.SetTitleText(v.c_str()); break;
        case kTagMarnm: ind.SetMarriedNameText(v.c_str()); break;
        case kTagAka: ind.SetAlsoKnownAsText(v.c_str()); break;
        case kTagNick: ind.SetNicknameText(v.c_str()); break;
        case kTagGivn: given = v; break;
        case kTagSurn: surname = v; break;
        case kTagNsfx:
            // A name text holds its surname between its first and last
            // slash: a suffix with a slash of its own has no place there.
            if (v.find(L'/') != std::wstring::npos) {
                Unread(k, IDS_GEDIMP_CTX_NAME, &notes);
                continue;
            }
            suffix = v;
            break;
        default: Unread(k, IDS_GEDIMP_CTX_NAME, &notes); continue;
        }
        for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_NAME, &notes);
    }
    if (Trim((const wchar_t*)ind.GetNameText(kNamePrimary)).empty() && (!given.empty() || !surname.empty())) {
        std::replace(given.begin(), given.end(), L'\t', L' ');
        ind.SetNameParts(Trim(given).c_str(), surname.c_str(), suffix.c_str());
    } else if (!Trim(suffix).empty()) {
        // A suffix the NAME value leaves out goes after the surname, where
        // the name text keeps it.
        const std::wstring full = (const wchar_t*)ind.GetNameText(kNamePrimary);
        const size_t close = full.rfind(L'/');
        const std::wstring after = close == std::wstring::npos ? std::wstring() : Trim(full.substr(close + 1));
        if (close != std::wstring::npos && after.empty() && full.find(L'/') < close)
            ind.SetFullNameText((Trim(full) + L" " + Trim(suffix)).c_str());
    }
}

void CGedcomImporter::ReadAddress(const Node& n, CIndividual& ind, std::wstring& notes)
{
    if (m_header.programCode & 64) {
        // Source-program code 64 writes the whole address as the ADDR value
        // with its CONT lines: address lines 1 and 2, city, state, postal
        // code and country, one to a line.
        const std::vector<std::wstring> pieces = AddressPieces(n.line.pointer ? std::wstring() : n.line.value);
        void (CIndividual::*const set[6])(const wchar_t*) = {
            &CIndividual::SetAddressLine1, &CIndividual::SetAddressLine2,      &CIndividual::SetAddressCity,
            &CIndividual::SetAddressState, &CIndividual::SetAddressPostalCode, &CIndividual::SetAddressCountry};
        for (size_t i = 0; i < pieces.size() && i < 6; ++i)
            if (!pieces[i].empty()) (ind.*set[i])(pieces[i].c_str());
        for (const Node& k : n.kids) {
            if (k.line.code == kTagPhon) ind.SetPhone(k.line.value.c_str());
            else Unread(k, IDS_GEDIMP_CTX_ADDRESS, &notes);
        }
        return;
    }
    if (!n.line.value.empty()) ind.SetAddressLine1(n.line.value.c_str());
    for (const Node& k : n.kids) {
        const wchar_t* v = k.line.value.c_str();
        switch (k.line.code) {
        case kTagAdr1: ind.SetAddressLine1(v); break;
        case kTagAdr2: ind.SetAddressLine2(v); break;
        case kTagCity: ind.SetAddressCity(v); break;
        case kTagStae: ind.SetAddressState(v); break;
        case kTagPost: ind.SetAddressPostalCode(v); break;
        case kTagCtry: ind.SetAddressCountry(v); break;
        case kTagEmail: ind.SetEmail(v); break;
        case kTagUrl: ind.SetWebPage(v); break;
        case kTagPhon: ind.SetPhone(v); break;
        case kTagName:
        case kTagName2: ind.SetAddressName(v); break;
        default: Unread(k, IDS_GEDIMP_CTX_ADDRESS, &notes); break;
        }
    }
}

bool CGedcomImporter::IsAddressEvent(const Node& n) const
{
    return (m_header.programCode & 512) && n.line.code == kTagEven && !n.kids.empty() &&
           n.kids.front().line.code == kTagType && GedcomUpper(Trim(n.kids.front().line.value)) == L"ADDRESS";
}

void CGedcomImporter::ReadAddressEvent(const Node& n, CIndividual& ind, std::wstring& notes)
{
    for (const Node& k : n.kids) {
        switch (k.line.code) {
        case kTagType: break;
        case kTagPhon: ind.SetPhone(k.line.value.c_str()); break;
        case kTagAddr: {
            // The address name, address line 1, then "city, state postal code".
            const std::vector<std::wstring> pieces = AddressPieces(k.line.pointer ? std::wstring() : k.line.value);
            if (pieces.size() > 0 && !pieces[0].empty()) ind.SetAddressName(pieces[0].c_str());
            if (pieces.size() > 1 && !pieces[1].empty()) ind.SetAddressLine1(pieces[1].c_str());
            if (pieces.size() > 2) {
                const std::wstring& place = pieces[2];
                const size_t comma = place.find(L',');
                const std::wstring city = Trim(place.substr(0, comma));
                const std::wstring rest = comma == std::wstring::npos ? std::wstring() : Trim(place.substr(comma + 1));
                const size_t blank = rest.find_last_of(L' ');
                if (!city.empty()) ind.SetAddressCity(city.c_str());
                const std::wstring state = blank == std::wstring::npos ? rest : Trim(rest.substr(0, blank));
                if (!state.empty()) ind.SetAddressState(state.c_str());
                if (blank != std::wstring::npos) ind.SetAddressPostalCode(rest.substr(blank + 1).c_str());
            }
            for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_ADDRESS_EVENT, &notes);
            continue;
        }
        default: Unread(k, IDS_GEDIMP_CTX_ADDRESS_EVENT, &notes); continue;
        }
        for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_ADDRESS_EVENT, &notes);
    }
}

void CGedcomImporter::ReadIndividual(const Node& rec)
{
    Entry* e = nullptr;
    // A record without an identifier is a person all the same, whose own
    // FAMC lines link it: it is given an identifier that no file can hold
    // (a blank in it), so that the link pass finds its parents.
    const std::wstring xref =
        rec.line.xref.empty()
            ? L"INDI " + std::to_wstring(rec.line.locus.volume) + L":" + std::to_wstring(rec.line.locus.line)
            : rec.line.xref;
    const LONG rin = Lookup(kKindIndividual, xref, At(rec), true, &e);
    if (rin <= 0) return;
    m_cKind = 'I';
    m_nRecord = rin;
    Entry scratch;
    if (!e || e->record != rin) e = &scratch;   // a second definition keeps its links to itself
    // One read of the record, at the level the update writes back.
    CIndividual ind;
    if (!K5_LoadIndividual(rin, &ind, 9)) return;
    std::wstring notes, title;
    Pending pending;
    bool named = false, referenced = false;   // referenced: the reference number is taken
    const Node* cvnFromRefn = nullptr;         // the REFN line that filled the CVN
    LONG changed = 0;
    for (const Node& k : rec.kids) {
        const std::wstring& v = k.line.value;
        const int code = k.line.code;
        switch (code) {
        case kTagName:
            if (named) {
                // A further name goes where the family file holds one more
                // name of a person: the married name when its TYPE says so,
                // else the also-known-as name, while that place is free.
                std::wstring text = k.line.pointer ? std::wstring() : Trim(k.line.value), type;
                std::replace(text.begin(), text.end(), L'_', L' ');
                for (const Node& t : k.kids)
                    if (t.line.code == kTagType) type = GedcomUpper(Trim(t.line.value));
                const int slot = type == L"MARRIED" && ind.GetMarriedName().IsEmpty() ? kNameMarried
                                 : ind.GetAlsoKnownAs().IsEmpty() ? kNameAlsoKnownAs : 0;
                const ImportLocus at = At(k);
                if (text.empty() || !slot) {
                    m_log.Error(&at, IDS_GEDIMP_SECOND_NAME);
                    Unread(k, IDS_GEDIMP_CTX_NAME, &notes);
                    continue;
                }
                if (slot == kNameMarried) ind.SetMarriedNameText(text.c_str());
                else ind.SetAlsoKnownAsText(text.c_str());
                m_log.Warning(&at, IDS_GEDIMP_SECOND_NAME_KEPT,
                              {text, slot == kNameMarried ? L"married name (_MARNM)" : L"also-known-as name (_AKA)"});
                // The kept name is one text: its parts are kept when the
                // text holds them, and its TYPE when the place it went to
                // says the same; any other line below it is listed.
                for (const Node& d : k.kids) {
                    const std::wstring part = Trim(d.line.value);
                    bool kept = false;
                    switch (d.line.code) {
                    case kTagType: kept = type == (slot == kNameMarried ? L"MARRIED" : L"AKA"); break;
                    case kTagGivn:
                    case kTagSurn:
                    case kTagNsfx:
                    case kTagNpfx: kept = !d.line.pointer && !part.empty() && text.find(part) != std::wstring::npos; break;
                    default: break;
                    }
                    if (!kept || !d.kids.empty()) Unread(d, IDS_GEDIMP_CTX_NAME, &notes);
                }
            } else {
                ReadName(k, ind, notes, pending, rin);
                named = true;
            }
            continue;
        case kTagSex: {
            if (k.line.pointer) break;
            if (v.empty()) {
                e->sex = 'U';   // a SEX line that states no sex: unknown, kept so (3)
                break;
            }
            const wchar_t c = (wchar_t)std::towupper(v[0]);
            const char letter = c == L'?' || c == L'U' ? 'U' : c == L'F' ? 'F' : c == L'M' ? 'M' : 0;
            if (!letter) {
                const ImportLocus at = At(k);
                m_log.Warning(&at, IDS_GEDIMP_BAD_SEX, {v});
                break;
            }
            ind.GetIndividualSex().SetLetter(letter);
            e->sex = letter;
            break;
        }
        case kTagCvn:
            if (cvnFromRefn) {
                // The REFN taken for the CVN goes to the reference number,
                // unless an earlier REFN holds it: then it is listed.
                if (referenced) Unread(*cvnFromRefn, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
                else ind.SetReferenceText(ind.GetCvn());
                referenced = true;
            }
            ind.SetCvnText(v.c_str());
            cvnFromRefn = nullptr;
            break;
        case kTagRefn:
            // An archive number fills the CVN only while there is none.
            if (IsValidCvn(v.c_str()) && ind.GetCvn().IsEmpty()) {
                ind.SetCvnText(v.c_str());
                cvnFromRefn = &k;
            } else if (referenced) {
                // The family file keeps one reference number: the first.
                Unread(k, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
                continue;
            } else {
                ind.SetReferenceText(v.c_str());
                referenced = true;
            }
            break;
        case kTagAlia:
            // A text alias fills the also-known-as name while it is free;
            // a second alias, and an alias that points to another
            // person's record, have no place: listed.
            if (k.line.pointer || v.empty() || !ind.GetAlsoKnownAs().IsEmpty()) {
                Unread(k, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
                continue;
            }
            ind.SetAlsoKnownAsText(v.c_str());
            break;
        case kTagDscr: ind.SetDescriptionText(v.c_str()); break;
        case kTagIdno:
            // An identity number (with its TYPE) is an attribute of its own,
            // kept as an event and written back as IDNO; the reference
            // number stays REFN's.
            ReadUserEvent(k, 'I', rin, notes, pending);
            continue;
        case kTagTitl:
            // Our own files of version 4.0 (and those for version 3) write
            // the name's suffix as TITL; elsewhere a title of nobility or
            // office is an event of its own ("Title", the title its
            // description), not a part of the name.
            if (m_header.gedcomVersion.compare(0, 1, L"4") == 0 ||
                (GedcomUpper(m_header.sourceId) == L"KYV" && m_header.destination == L"KYV 3")) {
                title = v;
                break;
            }
            ReadUserEvent(k, 'I', rin, notes, pending);
            continue;
        case kTagBirt:
        case kTagChr:
        case kTagDeat:
        case kTagBuri: {
            CKyvEvent& slot = code == kTagBirt ? (CKyvEvent&)ind.GetBirth()
                              : code == kTagChr ? (CKyvEvent&)ind.GetChristening()
                              : code == kTagDeat ? (CKyvEvent&)ind.GetDeath() : (CKyvEvent&)ind.GetBurial();
            const char letter = code == kTagBirt ? 'B' : code == kTagChr ? 'C' : code == kTagDeat ? 'D' : 'R';
            if (IsEmpty(&slot)) {
                std::wstring cause;
                const size_t citations = pending.citations.size(), noted = notes.size();
                ReadEventDetails(k, slot, StandardEventWord(code), notes, pending, -1, letter, rin,
                                 code == kTagDeat ? &cause : nullptr);
                if (!cause.empty()) ind.SetCauseOfDeathText(cause.c_str());
                const bool kept = pending.citations.size() != citations || notes.size() != noted || !cause.empty();
                KeepHappened(k, slot, kept);
            } else {
                ReadUserEvent(k, 'I', rin, notes, pending);
            }
            continue;
        }
        case kTagBapl:
        case kTagEndl:
            ReadOrdinance(k, code == kTagBapl ? (COrdinance&)ind.GetBaptism() : (COrdinance&)ind.GetEndowment(),
                          StandardEventWord(code), notes, pending, code == kTagBapl ? 'A' : 'E', rin);
            continue;
        case kTagSlgc:
            ReadSealingToParents(k, *e, 0, notes);
            continue;
        case kTagFamc: {
            Famc f;
            if (k.line.pointer) f.marriage = Lookup(kKindMarriage, v, At(k), false);
            for (const Node& p : k.kids) {
                if (p.line.code == kTagPedi) {
                    const char l = PedigreeLetter(p.line.value);
                    if (l == 'a' || l == 'g' || l == 's') f.father = f.mother = l;
                    if (l == 'c' || l == 'd') f.father = f.mother = f.status = l;
                    for (const Node& q : p.kids) {
                        const char m = PedigreeLetter(q.line.value);
                        if (q.line.code == kTagStat && m) f.status = m;
                        else if (q.line.code == kTagHusbRel && m) f.father = m;
                        else if (q.line.code == kTagWifeRel && m) f.mother = m;
                        else if (q.line.code == kTagType && GedcomUpper(q.line.value) == L"STEP") f.father = f.mother = 't';
                        else Unread(q, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
                    }
                } else if (p.line.code == kTagPrim) {
                    f.primary = true;
                } else if (p.line.code == kTagNote) {
                    AppendParagraph(notes, NoteOf(p, 'I', rin));
                } else {
                    Unread(p, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
                }
            }
            f.own = true;
            if (f.primary && f.marriage > 0) {
                // The family file keeps the primary parents first: a later
                // FAMC marked primary changes the order, which is said.
                for (uint32_t link = e->famc; link; link = m_famc[link - 1].before) {
                    const Famc& earlier = m_famc[link - 1].famc;
                    if (!earlier.own || earlier.marriage == f.marriage) continue;
                    const ImportLocus at = At(k);
                    m_log.Unread(&at, IDS_GEDIMP_PRIMARY_NOT_FIRST, {v}, LinesOf(k));
                    break;
                }
            }
            if (f.marriage > 0) AddFamc(*e, f);
            OneRelationship(k, rec.line.xref, f.father, f.mother);
            continue;
        }
        case kTagFams: {
            // A family makes its spouses; a person no record can name is
            // no family's spouse, so its FAMS links nothing: listed.
            if (rec.line.xref.empty()) {
                Unread(k, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
                continue;
            }
            const LONG m = k.line.pointer ? Lookup(kKindMarriage, v, At(k), false) : -1;
            if (m > 0) AddFams(*e, m);
            break;
        }
        case kTagAdop:
            // An adoption: an event of its own, and the family it names
            // (FAMC with ADOP BOTH, HUSB or WIFE) the child's adopted link.
            ReadUserEvent(k, 'I', rin, notes, pending);
            for (const Node& f : k.kids) {
                if (f.line.code != kTagFamc) continue;
                Famc link;
                if (f.line.pointer) link.marriage = Lookup(kKindMarriage, f.line.value, At(f), false);
                link.father = link.mother = 'a';
                for (const Node& a : f.kids) {
                    const std::wstring by = GedcomUpper(Trim(a.line.value));
                    if (a.line.code == kTagAdop && by == L"HUSB") link.mother = 'b';
                    else if (a.line.code == kTagAdop && by == L"WIFE") link.father = 'b';
                    else if (a.line.code != kTagAdop) Unread(a, IDS_GEDIMP_CTX_EVENT, &notes);
                }
                if (link.marriage > 0) {
                    AddFamc(*e, link);
                    OneRelationship(f, rec.line.xref, link.father, link.mother);
                } else {
                    Unread(f, IDS_GEDIMP_CTX_EVENT, &notes);
                }
            }
            continue;
        case kTagAddr: ReadAddress(k, ind, notes); continue;
        case kTagPhon: ind.SetPhone(v.c_str()); break;
        case kTagEmail: ind.SetEmail(v.c_str()); break;
        case kTagUrl: ind.SetWebPage(v.c_str()); break;
        case kTagNote: AppendParagraph(notes, NoteOf(k, 'I', rin)); continue;
        case kTagSour: pending.citations.push_back({&k, 'I', rin, -1}); continue;
        case kTagChan: changed = ReadChangeTime(k); continue;
        case kTagObje:
            if (CMediaItem* item = ReadMediaLink(k)) {
                *pending.tail = item;
                pending.tail = &item->m_pNext;
            }
            continue;
        case kTagUid: ParseUniqueId(UidDigits(v).c_str(), ind.m_uniqueId); break;
        default:
            if (IsAddressEvent(k)) {
                ReadAddressEvent(k, ind, notes);
                continue;
            }
            if (IsGedcomEventTag(code) || (code == 0 && k.line.tag[0] == L'_')) {
                ReadUserEvent(k, 'I', rin, notes, pending);
                continue;
            }
            Unread(k, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
            continue;
        }
        for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_INDIVIDUAL, &notes);
    }
    // A TITL before or after NAME: applied to the whole name at the end.
    if (!title.empty()) {
        const std::wstring full = Trim((const wchar_t*)ind.GetNameText(kNamePrimary));
        ind.SetFullNameText((full.empty() ? title : full + L" " + title).c_str());
    }
    const std::wstring full = (const wchar_t*)ind.GetNameText(kNamePrimary);
    if (full.find_first_not_of(L" \t/") == std::wstring::npos) {
        ind.SetFullNameText(LoadStringText(IDS_GEDIMP_NO_NAME).c_str());
        const ImportLocus at = At(rec);
        m_log.Warning(&at, IDS_GEDIMP_NAMELESS);
    }
    Wrote(K5_UpdateRecord(rin, kKindIndividual, &ind, 0) == 1);
    if (!notes.empty()) Wrote(K5_SetNoteText(rin, notes.c_str(), 0, 0, kKindIndividual) > 0);
    // Set last, after every later write; a record without CHAN keeps none
    // (0), not the time of the import.
    m_changeTimes.push_back({rin, changed});
    if (pending.media) {
        // Appended to the items the individual has.
        std::vector<CMediaItem*> items;
        const int32_t head = FindMediaChainHead(GetMediaItemLink(rin, kKindIndividual));
        for (int32_t n = head; n > 0 && items.size() < 10000;) {
            CMediaItem* old = new CMediaItem;
            if (!K5_GetRecord(n, kKindMedia, RecordRef(old))) {
                delete old;
                break;
            }
            n = old->m_nNext;
            items.push_back(old);
        }
        for (size_t i = items.size(); i-- > 0;) {
            items[i]->m_pNext = pending.media;
            pending.media = items[i];
        }
        SetMediaItems(rin, pending.media, kKindIndividual);
    }
    Finish(pending, 'I', rin);
}

// ---- families -----------------------------------------------------------------------------

void CGedcomImporter::ReadFamily(const Node& rec)
{
    const LONG mrin = Lookup(kKindMarriage, rec.line.xref, At(rec), true);
    if (mrin <= 0) return;
    m_cKind = 'M';
    m_nRecord = mrin;
    CMarriage mar;
    if (!K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact)) return;
    std::wstring notes;
    Pending pending;
    LONG spouses[2] = {0, 0};
    LONG changed = 0;   // the CHAN time, 0 none
    std::vector<std::pair<LONG, const Node*>> children;
    for (const Node& k : rec.kids) {
        const std::wstring& v = k.line.value;
        const int code = k.line.code;
        switch (code) {
        case kTagHusb:
        case kTagWife: {
            const int side = code == kTagHusb ? 0 : 1;
            Entry* e = nullptr;
            const LONG r = k.line.pointer ? Lookup(kKindIndividual, v, At(k), false, &e) : -1;
            if (r <= 0 || spouses[side] > 0) {
                Unread(k, IDS_GEDIMP_CTX_FAMILY, &notes);
                continue;
            }
            if (side == 1 && r == spouses[0]) {
                // One person cannot be both spouses: the husband's line stands.
                const ImportLocus at = At(k);
                m_log.Error(&at, IDS_GEDIMP_BOTH_SPOUSES, {v});
                Unread(k, IDS_GEDIMP_CTX_FAMILY, &notes);
                continue;
            }
            if (side == 0 && r == spouses[1]) {
                const ImportLocus at = At(k);
                m_log.Error(&at, IDS_GEDIMP_BOTH_SPOUSES, {v});
                spouses[1] = 0;
            }
            spouses[side] = r;
            const char role = side == 0 ? 'M' : 'F';
            if (e && e->role && e->role != role) {
                const ImportLocus at = At(k);
                m_log.Error(&at, IDS_GEDIMP_ROLE_TWICE, {v});
            } else if (e) {
                e->role = role;
            }
            break;
        }
        case kTagChil: {
            const LONG r = k.line.pointer ? Lookup(kKindIndividual, v, At(k), false) : -1;
            if (r <= 0) Unread(k, IDS_GEDIMP_CTX_FAMILY, &notes);
            else children.push_back({r, &k});
            continue;
        }
        case kTagMarr:
            if (IsEmpty(&mar.GetMarriageEvent())) {
                const size_t citations = pending.citations.size(), noted = notes.size();
                ReadEventDetails(k, mar.GetMarriageEvent(), StandardEventWord(code), notes, pending, -1, 'G', mrin);
                KeepHappened(k, mar.GetMarriageEvent(), pending.citations.size() != citations || notes.size() != noted);
            } else
                ReadUserEvent(k, 'M', mrin, notes, pending);
            continue;
        case kTagSlgs:
            ReadOrdinance(k, mar.GetSealingToSpouse(), StandardEventWord(code), notes, pending, 'S', mrin);
            continue;
        case kTagDiv: {
            // Identifiers of the event (_UID, RIN) are not kept: a DIV with
            // nothing else is a bare one, its lines listed.
            const bool details = std::any_of(k.kids.begin(), k.kids.end(), [](const Node& d) {
                return d.line.code != kTagUid && d.line.code != kTagRin;
            });
            const std::wstring u = GedcomUpper(Trim(v));
            if (details || (u != L"Y" && u != L"N" && !u.empty())) {
                // Details or a text ("1 DIV Private"): an event of the
                // family, which goes back out as it came in.
                ReadUserEvent(k, 'M', mrin, notes, pending);
            } else {
                mar.m_cStatus = u == L"N" ? 'M' : 'D';   // "DIV N": not divorced
                // The family file keeps that the couple divorced: a bare DIV
                // comes back as "1 DIV Y", which the report says.
                if (u.empty()) {
                    const ImportLocus at = At(k);
                    m_log.Warning(&at, IDS_GEDIMP_HAPPENED, {k.line.tag, L"1 " + k.line.tag + L" Y"});
                }
                for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_FAMILY, &notes);
            }
            continue;
        }
        case kTagStatCustom: {
            const std::wstring u = GedcomUpper(Trim(v));
            if (u == L"MARRIED") mar.m_cStatus = 'M';
            else if (u == L"NOT_MARRIED" || u == L"NOT MARRIED") {
                // The family file keeps whether a couple divorced, not
                // whether it married: the status is reported as not kept.
                Unread(k, IDS_GEDIMP_CTX_FAMILY, &notes);
                continue;
            } else {
                const ImportLocus at = At(k);
                m_log.Error(&at, IDS_GEDIMP_BAD_STAT, {v});
            }
            break;
        }
        case kTagNchi: {
            // The child count: the family file counts the children it links,
            // so a count that the CHIL lines give is taken as it stands; one
            // that differs is kept as the family's event.
            const std::wstring count = Trim(v);
            const LONG chil = (LONG)std::count_if(rec.kids.begin(), rec.kids.end(), [](const Node& c) {
                return c.line.code == kTagChil && c.line.pointer;
            });
            wchar_t* end = nullptr;
            const long stated = k.line.pointer || count.empty() ? -1 : wcstol(count.c_str(), &end, 10);
            if (stated >= 0 && end && *end == 0 && stated == chil && k.kids.empty()) continue;
            ReadUserEvent(k, 'M', mrin, notes, pending);
            continue;
        }
        case kTagRefn: ReadUserEvent(k, 'M', mrin, notes, pending); continue;
        case kTagNote: AppendParagraph(notes, NoteOf(k, 'M', mrin)); continue;
        case kTagSour: pending.citations.push_back({&k, 'M', mrin, -1}); continue;
        case kTagUid: ParseUniqueId(UidDigits(v).c_str(), mar.m_uniqueId); break;
        case kTagChan: changed = ReadChangeTime(k); continue;
        default:
            if (IsGedcomEventTag(code) || (code == 0 && k.line.tag[0] == L'_')) {
                ReadUserEvent(k, 'M', mrin, notes, pending);
                continue;
            }
            Unread(k, IDS_GEDIMP_CTX_FAMILY, &notes);
            continue;
        }
        for (const Node& d : k.kids) Unread(d, IDS_GEDIMP_CTX_FAMILY, &notes);
    }
    Wrote(K5_UpdateRecord(mrin, kKindMarriage, &mar, 0) == 1);
    if (spouses[0] > 0) Wrote(K5_SetRelation(spouses[0], 0, kRelHusband, mrin) > 0);
    if (spouses[1] > 0) Wrote(K5_SetRelation(spouses[1], 0, kRelWife, mrin) > 0);
    if ((size_t)mrin >= m_spouses.size()) m_spouses.resize((size_t)mrin + 1, {0, 0});
    m_spouses[(size_t)mrin] = {spouses[0], spouses[1]};
    // This family's record number is its own (a second definition gets a
    // new one), so only its own CHIL lines can have linked a child to it.
    const size_t ownLinks = m_children.size();
    std::unordered_set<LONG> many;   // the children linked, for a family of many
    auto linkedHere = [&](LONG child) {
        if (!many.empty()) return many.count(child) != 0;
        for (size_t i = ownLinks; i < m_children.size(); ++i)
            if (m_children[i].first == child) return true;
        return false;
    };
    for (const auto& c : children) {
        const ImportLocus at = At(*c.second);
        // Keeps (4).
        if (c.first == spouses[0] || c.first == spouses[1]) {
            m_log.Error(&at, IDS_GEDIMP_OWN_PARENT, {c.second->line.value});
            continue;
        }
        if (linkedHere(c.first)) {
            m_log.Error(&at, IDS_GEDIMP_CHILD_TWICE, {c.second->line.value});
            continue;
        }
        if (Wrote(K5_SetRelation(c.first, 0, kRelFather, mrin) > 0)) {
            m_children.push_back({c.first, mrin});
            if (m_children.size() - ownLinks == 16)
                for (size_t i = ownLinks; i < m_children.size(); ++i) many.insert(m_children[i].first);
            else if (!many.empty()) many.insert(c.first);
        }
        // The child's relationship and sealing given under CHIL; the link
        // pass writes them into the family link.
        Entry* child = Find(kKindIndividual, c.second->line.value);
        Famc f;
        f.marriage = mrin;
        bool letters = false;
        for (const Node& d : c.second->kids) {
            const char l = d.line.code == kTagAdop ? 'a' : PedigreeLetter(d.line.value);
            if (!child) {
                Unread(d, IDS_GEDIMP_CTX_FAMILY, &notes);
            } else if (d.line.code == kTagAdop) {
                f.father = f.mother = 'a';
                letters = true;
            } else if ((d.line.code == kTagFrel || d.line.code == kTagMrel) && l) {
                (d.line.code == kTagFrel ? f.father : f.mother) = l;
                letters = true;
            } else if (d.line.code == kTagFrel || d.line.code == kTagMrel) {
                // A relationship word the family file has no letter for.
                const ImportLocus wordAt = At(d);
                m_log.Error(&wordAt, d.line.code == kTagFrel ? IDS_GEDIMP_BAD_FREL : IDS_GEDIMP_BAD_MREL, {d.line.value});
            } else if (d.line.code == kTagSlgc) {
                ReadSealingToParents(d, *child, mrin, notes);
            } else {
                Unread(d, IDS_GEDIMP_CTX_FAMILY, &notes);
            }
        }
        if (child && letters) {
            AddFamc(*child, f);
            OneRelationship(*c.second, c.second->line.value, f.father, f.mother);
        }
    }
    if (!notes.empty()) Wrote(K5_SetNoteText(mrin, notes.c_str(), 0, 0, kKindMarriage) > 0);
    m_familyChangeTimes.push_back({mrin, changed});
    Finish(pending, 'M', mrin);
}
