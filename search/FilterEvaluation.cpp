// search/FilterEvaluation.cpp
// The custom filter's evaluation (FilterEvaluation.h).
#include "search/FilterEvaluation.h"

#include "base/Progress.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/ModelUtilities.h"
#include "db/model/UserEvent.h"
#include "search/SearchServices.h"
#include "text/NameUtils.h"
#include "text/Unicode.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Finds the individuals that satisfy a criteria list and stores them as a selection's filter set.
// Run narrows the range of record numbers, loads each individual as deep as the conditions read,
// evaluates it, and touches the selection after the scan has finished. The evaluator prepares
// lower-cased texts, soundex codes and temple codes once, in a vector parallel to its list.
// EvaluateField then dispatches on the field id to the Match functions. The marriage branches
// share m_scratchMarriage, so a reference into it is good until the next marriage is loaded.
constexpr int16_t kFieldName = 4800, kFieldRin = 4801, kFieldSex = 4802;
constexpr int kStatusNotDone = 15;       // the status word the date conditions treat apart
constexpr int kQualifierSubmitted = 6;

// Null reads as empty. Texts, dates, notes and tags are compared in capitals, names and places in
// lower case; both sides of a comparison must be folded the same way.
CString Upper(const wchar_t* text)
{
    CString s(text ? text : L"");
    UniCStringUpper(s);
    return s;
}

CString Lower(const wchar_t* text)
{
    CString s(text ? text : L"");
    UniCStringLower(s);
    return s;
}

// -1, 0 or 1 in the user's locale order.
int LocaleCompare(const wchar_t* a, const wchar_t* b)
{
    // String sort treats hyphen and apostrophe like other symbols, where the default word sort
    // gives them little weight.
    const int r = ::CompareStringW(LOCALE_USER_DEFAULT, SORT_STRINGSORT, a, -1, b, -1);
    return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

// An empty part is found in any text, so callers that must not accept an empty search text test
// for it first.
bool Contains(const CString& text, const CString& part) { return wcsstr(text, part) != nullptr; }

// Serves two numberings: 1 and 3 are "is not" and "does not contain" in both, while 5 is "does not
// sound like" for names and "has no value" for texts. Each of them holds when there is nothing to
// compare.
bool IsNegative(int op) { return op == 1 || op == 3 || op == 5; }

// Before, after and between of names and places against the lower-cased texts.
int MatchOrder(const CString& text, int op, int opBefore, const CString& lower1, const CString& lower2, bool has2)
{
    // opBefore is the first of three consecutive codes: 8 for names, 6 for places.
    const int c = LocaleCompare(text, lower1);
    if (op == opBefore) return c < 0;
    if (op == opBefore + 1) return c > 0;
    // Both bounds belong to the range. "smith" between "jones" and "smith" compares as greater,
    // then equal, and holds. Without an upper bound, equality with the lower one is what remains.
    if (c == 0) return 1;
    if (c < 0 || !has2) return 0;
    return LocaleCompare(text, lower2) <= 0;
}

// Whole-name equality: both halves, split at the bar or the comma.
bool SameHalves(const wchar_t* a, const wchar_t* b)
{
    CString a1, a2, b1, b2;
    SplitAtBarOrComma(a, a1, a2);
    SplitAtBarOrComma(b, b1, b2);
    return a1 == b1 && a2 == b2;
}

const CKyvEvent& EventOf(const CIndividual& ind, int index)
{
    switch (index) {
    case 0: return ind.GetBirth();
    case 1: return ind.GetChristening();
    case 2: return ind.GetDeath();
    default: return ind.GetBurial();
    }
}

// The default serves 4843, so the caller must have checked the field range first.
CString TypedText(const CIndividual& ind, int field)
{
    switch (field) {
    case 4815: return ind.GetTitle();
    case 4816: return ind.GetSuffix();
    case 4817: return ind.GetAlsoKnownAs();
    case 4818: return ind.GetNickname();
    case 4819: return ind.GetMarriedName();
    case 4820: return ind.GetCauseOfDeath();
    case 4821: return ind.GetDescription();
    case 4822: return ind.GetIdNumber();
    case 4823: return ind.GetCvn();
    case 4836: return ind.GetAddressName();
    case 4837: return ind.GetAddressLine1();
    case 4838: return ind.GetAddressCity();
    case 4839: return ind.GetAddressState();
    case 4840: return ind.GetAddressPostalCode();
    case 4841: return ind.GetAddressCountry();
    case 4842: return ind.GetPhone();
    default: return ind.GetEmail();
    }
}

// The paragraphs of a note that carry a tag ("BIRTH" or "!BIRTH:"), tags
// left out; empty when none does.
std::wstring NoteSection(const std::wstring& note, const wchar_t* tagText)
{
    std::wstring tag = tagText ? tagText : L"";
    // The condition's tag and the note's lines lose the same decoration, a leading exclamation
    // mark and the colon, plain or full-width, so that "!BIRTH:" and "Birth:" meet as BIRTH.
    if (!tag.empty() && tag[0] == L'!') tag.erase(0, 1);
    if (!tag.empty() && (tag.back() == L':' || tag.back() == 0xFF1A)) tag.pop_back();
    if (tag.empty()) return std::wstring();
    const CString wanted = Upper(tag.c_str());
    std::wstring out;
    size_t start = 0;
    // A note without a final newline sets end to its size, and start then becomes size + 1, which
    // ends the loop after the last paragraph has been handled.
    while (start <= note.size()) {
        size_t end = note.find(L'\n', start);
        if (end == std::wstring::npos) end = note.size();
        std::wstring line = note.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        const size_t p = !line.empty() && line[0] == L'!' ? 1 : 0;
        if (!line.empty()) {
            const size_t colon = line.find_first_of(L":\xFF1A", p);
            const size_t blank = line.find_first_of(L" \t", p);
            // A tag is the first word of its line: the colon must come before any blank. "!Birth:
            // Paris" gives the tag Birth and the text "Paris", while "see Birth: Paris" has a
            // blank first and carries no tag.
            if (colon != std::wstring::npos && (blank == std::wstring::npos || colon < blank) &&
                Upper(line.substr(p, colon - p).c_str()) == wanted) {
                size_t text = colon + 1;
                while (text < line.size() && line[text] == L' ') ++text;
                // Several paragraphs with the same tag are joined by newlines. A tag with nothing
                // after it adds no text, so a note holding just that counts as having no such
                // section.
                if (!out.empty()) out += L"\n";
                out += line.substr(text);
            }
        }
        start = end + 1;
    }
    return out;
}

// A multi-valued condition's answer: for operators 1 and 3 (is not, does
// not contain) a value that fails decides, for the others one that holds.
bool Decides(int result, int op)
{
    if (op == 1 || op == 3) return result == 0;
    return result == 1 && (op == 0 || op == 2 || (op >= 4 && op <= 8));
}

// Partner of Decides, for when no value has settled the answer: "is not" and "does not contain"
// hold until a value fails, the others fail until one holds. A person without marriages therefore
// satisfies "place is not X" but neither "place is X" nor "has no value".
int DefaultResult(int op) { return op == 1 || op == 3 ? 1 : 0; }

// The load level that gives the conditions everything they read of an
// individual: the record number, the sex and the four events' dates come
// with any level, the names from 3, the places of birth and christening
// from 5, of death and burial from 6. Any other condition reads the whole
// individual (10, what a record fetch loads).
int LoadLevelFor(const FilterCriteria& criteria)
{
    // The highest need wins: a name condition asks for 3 and a place of death for 6, so both
    // together load 6. A field not listed here gets the full load, so a new condition works before
    // it is given a level; one listed too low would read members that were not loaded.
    int level = 1;
    for (const auto& c : criteria) {
        const int f = c->m_nField;
        if (f == kCritOpen || f == kCritClose || f == kCritOr || f == kCritAnd || f == kFieldRin || f == kFieldSex ||
            (f >= 4805 && f <= 4811 && (f - 4805) % 2 == 0))
            continue;
        if (f == kFieldName) level = std::max(level, 3);
        else if (f == 4806 || f == 4808) level = std::max(level, 5);
        else if (f == 4810 || f == 4812) level = std::max(level, 6);
        else return 10;
    }
    return level;
}

// Operators other than 0 (yes) and 1 (no) hold for nobody.
int MatchYesNo(bool fact, int op) { return op == 0 ? fact : op == 1 ? !fact : 0; }

int MatchCode(wchar_t letter, const FilterCriterion& c)
{
    // Value 1 is 32 bits wide and carries the code letter in its low 16 bits.
    const bool same = letter == (wchar_t)(c.m_nValue1 & 0xFFFF);
    return c.m_nOperator == 0 ? same : c.m_nOperator == 1 ? !same : 0;
}

std::vector<int32_t> MarriagesOf(LONG rin)
{
    std::vector<int32_t> triples, out;
    if (K5_GetRelationList(triples, kRelSpouses, 1, rin, 0) < 0) triples.clear();
    // The list comes in groups of three numbers, of which the first is the marriage's record
    // number: six numbers give the entries at 0 and 3. An incomplete group at the end is ignored,
    // and a failed query counts as no marriages.
    for (size_t i = 0; i + 2 < triples.size(); i += 3) out.push_back(triples[i]);
    return out;
}

std::vector<int32_t> ParentFamiliesOf(LONG rin)
{
    std::vector<int32_t> triples, out;
    if (K5_GetRelationList(triples, kRelParents, 1, rin, 0) < 0) triples.clear();
    // As in MarriagesOf, the first number of each triple is the family's record number.
    for (size_t i = 0; i + 2 < triples.size(); i += 3) out.push_back(triples[i]);
    return out;
}

// The notes condition on a note chain (whole text or a tagged section).
int MatchNotes(LONG head, const FilterCriterion& c, RecordKind ownerKind)
{
    const int op = c.m_nOperator;
    // The answer when there is no note, or no section with the tag: the operators that ask for
    // something to be missing hold, the others do not.
    const int fallback = op == 1 || op == 5 || op == 7;
    // Operators 2 and 3 ask whether there is a note at all, so the link is enough and no text is
    // fetched.
    if (op == 2) return head != 0;
    if (op == 3) return head == 0;
    if (head == 0) return fallback;
    // The pointer hands the text back through K5_FreeText on each way out; a null result is read
    // as an empty note.
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> note(K5_GetNoteText(head, 1, ownerKind, 0, 1, 0), K5_FreeText);
    std::wstring text = note ? note.get() : L"";
    if (op >= 4 && op <= 7) {
        text = NoteSection(text, c.GetText1());
        if (text.empty()) return fallback;
        if (op == 6) return 1;
        if (op == 7) return 0;
    }
    const bool has = Contains(Upper(text.c_str()), Upper(c.GetText2()));
    return op == 0 || op == 4 ? has : !has;
}


// The temple code of a condition's text: the text before its first blank
// character, at most 5 characters, in capitals.
CString TempleCodeOf(const wchar_t* text)
{
    CString code;
    for (const wchar_t* t = text ? text : L""; *t && code.GetLength() < 5; ++t) {
        const wchar_t ch = *t;
        if (ch == 0x20 || ch == 0xA0 || (ch >= 0x2000 && ch <= 0x200B) || ch == 0x202F || ch == 0x3000 || ch == 0xFEFF) break;
        code += ch;
    }
    UniCStringUpper(code);
    return code;
}

// An ordinance's temple against the condition's prepared code.
int MatchOrdinanceTemple(const CTemple* temple, int op, const CString& code)
{
    const CString c = temple ? temple->GetCode() : CString();
    // Without a temple code, "is", "contains" and "has a value" fail and the remaining operators
    // hold. Below this line a code is present, so 4 holds and 5 falls to the default.
    if (c.IsEmpty()) return op == 0 || op == 2 || op == 4 ? 0 : 1;
    switch (op) {
    case 0: return c == code;
    case 1: return c != code;
    case 2: return c.Find(code) >= 0;
    case 3: return c.Find(code) < 0;
    case 4: return 1;
    default: return 0;
    }
}

// ---- Ordinance states -------------------------------------------------------------

// An ordinance with neither a date nor a word that completes it still
// needs doing; submitted, cleared and not-needed ones do not.
bool IsIncomplete(const CKyvEvent& ordinance) { return ordinance.GetOrdinanceState() == 0; }

// "Needed" of an incomplete ordinance: a done one (status 1) never holds;
// yes holds when it may be submitted (status 0), no when it may not.
int MatchNeeded(LONG rin, LONG mrin, int kind, int op)
{
    int code = 0;
    const int status = GetOrdinanceStatusByRin(rin, mrin, kind, code);
    return status == kOrdinanceDoneOrNotNeeded ? 0 : MatchYesNo(status == kOrdinanceMaySubmit, op);
}

// ---- Custom events --------------------------------------------------------------

// The custom events of a person ('I') or of a marriage ('M'), loaded.
std::vector<std::unique_ptr<CUserEvent>> CustomEvents(LONG owner, char letter)
{
    std::vector<std::unique_ptr<CUserEvent>> out;
    std::vector<int32_t> numbers;
    // A person or marriage without a record number, or a failed query, has no events; an event
    // that cannot be loaded is left out.
    if (owner <= 0 || K5_GetRinList(numbers, kKindEvent, owner, letter) < 0) return out;
    for (int32_t n : numbers) {
        auto e = std::make_unique<CUserEvent>();
        if (e->Load(n) == 1) out.push_back(std::move(e));
    }
    return out;
}

bool HasCitations(const CUserEvent& e)
{
    std::vector<int32_t> chain;
    return K5_GetRinList(chain, kKindCitation, e.GetRecordNumber(), e.GetLetter()) > 0 && !chain.empty();
}

// ---- Sources conditions ---------------------------------------------------------

// A criterion read under another operator for a moment: the negative
// sources conditions ask whether the positive one holds for no citation.
class OperatorSwap {
public:
    OperatorSwap(const FilterCriterion& c, int16_t op) : m_c(const_cast<FilterCriterion&>(c)), m_saved(c.m_nOperator)
    {
        // The operator changes in the criterion itself, so the Match functions see it through the
        // reference they already have. The destructor puts it back on any way out; otherwise the
        // next individual would be tested under the wrong operator.
        m_c.m_nOperator = op;
    }
    ~OperatorSwap() { m_c.m_nOperator = m_saved; }

private:
    FilterCriterion& m_c;   // the evaluator's own list, never a const object
    int16_t m_saved;
};

// One sub-field of one citation under a positive operator (0 is, 2
// contains, 4 has a value, 5 has no value, 6-8 order); sub-field 4750 is
// any of the text sub-fields.
int MatchCitationField(const CitationRecord& cit, const FilterCriterion& c, int sub)
{
    if (sub == 4750) {
        // The repository (4754) is compared by number and 4759 is a date, so neither belongs to
        // "any text". The recursion goes one level deep, since s is never 4750.
        for (int s = 4751; s <= 4762; ++s)
            if (s != 4754 && s != 4759 && MatchCitationField(cit, c, s)) return 1;
        return 0;
    }
    switch (sub) {
    case 4758: return MatchText(cit.m_text, c);
    case 4760: return MatchText(L"", c, false);   // the family file keeps no second detail text
    // An empty text is passed as absent. As an ordinary empty string it would sort before the
    // typed text and satisfy "before".
    case 4761: return MatchText(cit.m_actualText, c, !cit.m_actualText.IsEmpty());
    case 4762: return MatchText(cit.m_comments, c, !cit.m_comments.IsEmpty());
    case 4759: return MatchDate(&cit.m_date, c);
    default: break;
    }
    if (sub < 4751 || sub > 4757) return 0;
    SourceRecord src;
    // The sub-fields left live in the cited source and not in the citation, so the source is
    // fetched here. A citation whose source cannot be read does not match, whatever the operator.
    if (cit.m_nSource <= 0 || K5_GetRecord(cit.m_nSource, kKindSource, RecordRef(&src)) != 1) return 0;
    switch (sub) {
    // A source picked from the list is compared by record number; a typed title is compared as
    // text.
    case 4751: return c.m_nKind == kCritCode ? (c.m_nOperator == 0 && cit.m_nSource == c.m_nValue1)
                                             : MatchText(src.m_title, c);
    case 4752: return MatchText(src.m_author, c);
    case 4753: return MatchText(src.m_publication, c);
    case 4754: return src.m_nRepository == c.m_nValue1;
    case 4755: return MatchText(src.m_callNumber, c);
    case 4756: return MatchText(src.m_text, c, !src.m_text.IsEmpty());
    case 4757: return MatchText(src.m_notes, c, !src.m_notes.IsEmpty());
    default: return 0;
    }
}

// The citations of the owners' chains (owner, owner letter).
std::vector<CitationRecord> Citations(const std::vector<std::pair<LONG, char>>& owners)
{
    std::vector<CitationRecord> out;
    for (const auto& o : owners) {
        std::vector<int32_t> chain;
        // An owner without a record number or with a failed query adds nothing, and citations that
        // cannot be read are left out, so the result may be shorter than the chains.
        if (o.first <= 0 || K5_GetRinList(chain, kKindCitation, o.first, o.second) < 0) continue;
        for (int32_t n : chain) {
            CitationRecord cit;
            if (K5_GetRecord(n, kKindCitation, RecordRef(&cit)) == 1) out.push_back(cit);
        }
    }
    return out;
}

// A sources condition over citations. Operators 4 and 5 with sub-field
// 4750 ask whether there are citations at all; "is not" and "does not
// contain" hold when no citation matches "is" or "contains".
int MatchSources(const std::vector<CitationRecord>& cits, const FilterCriterion& c)
{
    const int op = c.m_nOperator;
    const int sub = c.m_nSubField;
    if (sub == 4750 && (op == 4 || op == 5)) return op == 4 ? !cits.empty() : cits.empty();
    // Operator 1 is asked as 0, and 3 as 2. With titles A and X, "is not X" finds X under "is" and
    // answers 0; with no citations nothing is found and it answers 1.
    const int positive = op == 1 || op == 3 ? op - 1 : op;
    // op was read before the swap, so the last line can still tell whether the answer must be
    // turned round.
    OperatorSwap swap(c, (int16_t)positive);
    bool any = false;
    for (const CitationRecord& cit : cits)
        if (MatchCitationField(cit, c, sub)) {
            any = true;
            break;
        }
    return positive != op ? !any : any;
}

} // namespace

int EvaluateCriteriaList(const std::vector<const FilterCriterion*>& list,
                         const std::function<int(const FilterCriterion&)>& condition)
{
    // An empty list, or one without a condition, selects nobody.
    int result = 0;
    size_t i = 0;
    while (i < list.size()) {
        const int16_t f = list[i]->m_nField;
        // Connectors have no precedence: each one governs all that follows in its group. "a AND b
        // OR c" is read as a AND (b OR c), so a failing a ends it without looking at c, and "a OR
        // b AND c" as a OR (b AND c).
        if ((f == kCritOr && result == 1) || (f == kCritAnd && result == 0)) {
            // The rest of the current group is passed over, its closing
            // parenthesis included; without one the list ends.
            int depth = 0;
            for (++i; i < list.size(); ++i) {
                const int16_t g = list[i]->m_nField;
                if (g == kCritOpen) {
                    ++depth;
                } else if (g == kCritClose) {
                    // The group's own closing parenthesis is met at depth 0; deeper ones belong to
                    // groups inside the part being skipped. In "(a OR b) AND c" with a true, the
                    // walk resumes at AND and c decides.
                    if (depth == 0) break;
                    --depth;
                }
            }
            ++i;
            continue;
        }
        // Parentheses and connectors have ids below 4800 and leave the result as it is. Conditions
        // are reduced to 0 or 1 because the test above compares with exactly these.
        if (f >= kCritFirstField) result = condition(*list[i]) ? 1 : 0;
        ++i;
    }
    return result;
}

bool SplitSoundexWords(const wchar_t* text, std::vector<std::wstring>& a, std::vector<std::wstring>& b)
{
    a.clear();
    b.clear();
    bool second = false;
    const wchar_t* p = text ? text : L"";
    auto skip = [&](bool commaSwitches) {
        while (*p && (UniIsSpace(*p) || *p == L',')) {
            if (*p == L',' && commaSwitches) second = true;
            ++p;
        }
    };
    // A comma ahead of the first word sends the words to the second list: ", John" fills b and
    // leaves a empty.
    skip(true);
    while (*p) {
        const wchar_t* start = p;
        while (*p && !UniIsSpace(*p) && *p != L',') ++p;
        std::vector<wchar_t> word(start, p);
        // SoundexCode works in the buffer itself, so a short word gets room too: "li" needs 3
        // units with its terminator and gets 6, while "margaret" gets 9.
        word.resize(std::max<size_t>(word.size() + 1, 6), 0);
        SoundexCode(word.data());
        (second ? b : a).push_back(word.data());
        // A comma directly after a word switches lists, so "Smith, John" gives a = Smith and b =
        // John.
        if (*p == L',') second = true;
        skip(false);
    }
    return second;
}

bool MatchSoundexLists(const std::vector<std::wstring>& x, const std::vector<std::wstring>& y)
{
    // The codes of x must occur in y in the same order, with other words allowed between them:
    // "john" is found in "mary john", but "john mary" is not. An empty x matches anything.
    if (y.size() < x.size()) return false;
    size_t from = 0;
    for (const std::wstring& code : x) {
        size_t k = from;
        while (k < y.size() && _wcsicmp(y[k].c_str(), code.c_str()) != 0) ++k;
        if (k == y.size()) return false;
        from = k;
    }
    return true;
}

int MatchText(const wchar_t* value, const FilterCriterion& c, bool present)
{
    const int op = c.m_nOperator;
    // An absent value satisfies "is not", "does not contain" and "has no value", and nothing else.
    if (!present) return IsNegative(op) ? 1 : 0;
    const CString v = Upper(value), t1 = Upper(c.GetText1()), t2 = Upper(c.GetText2());
    switch (op) {
    case 0:
    case 1: {
        bool is;
        // TakeConditionTexts leaves a star at one end. For "SMI*" n is 4 and the first 3
        // characters must agree; for "*TH" n is 3 and the last 2 must.
        const int star = t1.Find(L'*');
        if (star >= 0) {
            const int n = t1.GetLength(), m = v.GetLength();
            // A value shorter than the pattern without its star cannot match, and the test keeps
            // the offset m - (n - 1) from going negative.
            if (m < n - 1) is = false;
            else if (star > 0) is = wcsncmp(v, t1, (size_t)n - 1) == 0;
            else is = wcsncmp((const wchar_t*)v + (m - (n - 1)), (const wchar_t*)t1 + 1, (size_t)n - 1) == 0;
        } else {
            is = LocaleCompare(v, t1) == 0;
        }
        return op == 0 ? is : !is;
    }
    case 2: return Contains(v, t1);
    case 3: return !Contains(v, t1);
    case 4: return !v.IsEmpty();
    case 5: return v.IsEmpty();
    case 6: return LocaleCompare(v, t1) < 0;
    case 7: return LocaleCompare(v, t1) > 0;
    case 8: return LocaleCompare(v, t1) >= 0 && LocaleCompare(v, t2) <= 0;
    default: return 0;
    }
}

int MatchPlaceText(const wchar_t* place, const FilterCriterion& c, const CString& lower1, bool has1,
                   const CString& lower2, bool has2)
{
    const int op = c.m_nOperator, level = c.m_nSubField;
    if (level > 4) return 0;
    CString part;
    if (level == 0) {
        part = place ? place : L"";
        // The span of commas equals the whole length for ",,," and also for an empty text, so a
        // place whose levels are all blank counts as no place.
        if (part.SpanIncluding(L",").GetLength() == part.GetLength()) part.Empty();   // commas only
    } else {
        CString parts[4];
        SplitCommaParts(place ? place : L"", parts);
        // Levels count from 1, so level 1 is the first part between commas; level 0 above means
        // the whole place.
        part = parts[level - 1];
    }
    if (op == 4) return !part.IsEmpty();
    if (op == 5) return part.IsEmpty();
    // The two presence operators are answered above because they need no typed text. From here
    // both sides are required, and if either is missing just the two negative operators hold.
    if (part.IsEmpty() || !has1) return op == 1 || op == 3;
    // lower1 and lower2 were lower-cased when the evaluator was built, so the place must be too.
    UniCStringLower(part);
    switch (op) {
    case 2: return Contains(part, lower1);
    case 3: return !Contains(part, lower1);
    case 0:
    case 1: {
        // Either test is enough: equality in the user's locale order, or the typed text taken as a
        // pattern.
        const bool is = LocaleCompare(part, lower1) == 0 || WildcardCompare(lower1, part, 1) == 0;
        return op == 0 ? is : !is;
    }
    case 6:
    case 7:
    case 8: return MatchOrder(part, op, 6, lower1, lower2, has2);
    default: return 0;
    }
}

int MatchDate(const CDate* value, const FilterCriterion& c)
{
    const int op = c.m_nOperator;
    CDate p;
    // A null date stays an empty one and is then treated like any date without a value.
    if (value) p.Copy(*value);
    const CString pText = Upper(p.GetDisplayString());
    // Presence goes by the display text, whereas the order operators below ask HasValue; a date
    // that has text but no value is present yet neither before nor after another.
    if (op == 4) return !pText.IsEmpty();
    if (op == 5) return pText.IsEmpty();
    CDate d1, d2;
    if (c.GetDate1()) d1.Copy(*c.GetDate1());
    if (c.GetDate2()) d2.Copy(*c.GetDate2());
    const bool pSubmitted = p.Value().GetQualifier() == kQualifierSubmitted;
    const bool pNotDone = p.Value().GetStatus() == kStatusNotDone;
    // A condition date marked submitted is first a question of state: a date that is not submitted
    // fails "is" and "contains" and satisfies the other operators. If both are submitted, the
    // ordinary comparison below goes on.
    if (d1.Value().GetQualifier() == kQualifierSubmitted) {
        if (pNotDone || !pSubmitted) return op == 0 || op == 2 ? 0 : 1;
    } else if (d1.Value().GetStatus() == kStatusNotDone) {
        // A "not done" condition accepts submitted dates as well. For operators 0, 2 and 8 the
        // state must hold, for the others it must not: under "is not", a date that is not done
        // gives holds true against positive false, hence 0.
        const bool holds = pNotDone || pSubmitted;
        const bool positive = op == 0 || op == 2 || op == 8;
        return holds == positive;
    }
    const CString d1Text = Upper(d1.GetDisplayString());
    switch (op) {
    case 0:
    case 1: {
        // Equal display texts are enough, which lets dates match that have no value to compare.
        const bool is = (p.HasValue() && p.Equals(d1)) || (!pText.IsEmpty() && pText == d1Text);
        return op == 0 ? is : !is;
    }
    // An empty search text would be found in any date, so it is excluded here and accepted in the
    // negative case below.
    case 2: return !d1Text.IsEmpty() && Contains(pText, d1Text);
    case 3: return d1Text.IsEmpty() || !Contains(pText, d1Text);
    // The comparison is asked from the condition's side, so a positive result means that the
    // individual's date is the earlier one.
    case 6: return p.HasValue() && d1.CompareOrder(p) > 0;
    case 7: return p.HasValue() && d1.CompareOrder(p) < 0;
    case 8: {
        if (!p.HasValue()) return 0;
        // Equality with the first date settles it without the second. Otherwise the date must be
        // exactly "later" than the first and equal to or "earlier" than the second; any other
        // result of the comparison fails.
        const int first = p.CompareExact(d1);
        if (first == 0) return 1;
        if (first != 1) return 0;
        const int second = p.CompareExact(d2);
        return second == 0 || second == -1;
    }
    default: return 0;
    }
}

CFilterEvaluator::CFilterEvaluator(const FilterCriteria& criteria) : m_criteria(criteria)
{
    for (const auto& c : criteria) {
        // The list holds plain pointers, so the criteria must outlive the evaluator.
        m_list.push_back(c.get());
        Prepared p;
        // has1 stays false for an absent or empty text, and the name and place functions take that
        // as nothing typed.
        if (c->GetText1() && *c->GetText1()) {
            p.lower1 = Lower(c->GetText1());
            p.has1 = true;
        }
        if (c->GetText2() && *c->GetText2()) {
            p.lower2 = Lower(c->GetText2());
            p.has2 = true;
        }
        if (c->m_nField == kFieldName && (c->m_nOperator == 4 || c->m_nOperator == 5)) {
            p.comma = SplitSoundexWords(c->GetText1(), p.soundexA, p.soundexB);
        }
        if (c->m_nKind == kCritTemple && c->m_nOperator < 4) p.temple = TempleCodeOf(c->GetText1());
        // Each entry gets one, parentheses and connectors included, because EvaluateCriterion uses
        // the same index for both vectors.
        m_prepared.push_back(std::move(p));   // keeps (1)
    }
}

int CFilterEvaluator::MatchName(const CIndividual& ind, const FilterCriterion& c, const Prepared& p) const
{
    const int op = c.m_nOperator, sub = c.m_nSubField;
    CString text;
    if (sub == 0) {
        text = ind.FormatSurnameGiven();
        CString bare = text;
        if (bare.Trim() == L",") text.Empty();   // a lone comma counts as empty
    } else if (sub == 1) {
        text = ind.GetSurname();
    } else if (sub == 2) {
        text = ind.GetGivenNames();
    } else {
        return 0;
    }
    if (op == 6) return !text.IsEmpty();
    if (op == 7) return text.IsEmpty();
    // With no name or no typed text, "is not", "does not contain" and "does not sound like" hold.
    // The presence operators 6 and 7 are already answered.
    if (text.IsEmpty() || !p.has1) return IsNegative(op);
    UniCStringLower(text);
    switch (op) {
    case 2: return Contains(text, p.lower1);
    case 3: return !Contains(text, p.lower1);
    case 4:
    case 5: {
        std::vector<std::wstring> pa, pb;
        SplitSoundexWords(text, pa, pb);
        bool match;
        if (sub == 0) {
            // A comma in the typed text makes it surname and given names, each searched in its own
            // half. Without one, the words are looked for in the surname, or in the given names if
            // there is no surname.
            if (p.comma) match = MatchSoundexLists(p.soundexA, pa) && MatchSoundexLists(p.soundexB, pb);
            else if (!pa.empty()) match = MatchSoundexLists(p.soundexA, pa);
            else if (!pb.empty()) match = MatchSoundexLists(p.soundexA, pb);
            else match = false;
        } else if (sub == 1) {
            // A typed text that also names given names cannot match the surname alone.
            match = !(p.comma && !p.soundexB.empty()) && MatchSoundexLists(p.soundexA, pa);
        } else {
            // Given names alone contain no separating comma and land in pa. ", John" is accepted
            // because its surname list is empty; "Smith, John" is not.
            match = p.comma ? p.soundexA.empty() && MatchSoundexLists(p.soundexB, pa)
                            : MatchSoundexLists(p.soundexA, pa);
        }
        return op == 4 ? match : !match;
    }
    case 0:
    case 1: {
        // The whole name is compared half by half without patterns; patterns apply to the surname
        // or the given names alone.
        const bool match = sub == 0 ? SameHalves(text, p.lower1)
                                    : LocaleCompare(text, p.lower1) == 0 || WildcardCompare(p.lower1, text, 1) == 0;
        return op == 0 ? match : !match;
    }
    case 8:
    case 9:
    case 10: return MatchOrder(text, op, 8, p.lower1, p.lower2, p.has2);
    default: return 0;
    }
}

int CFilterEvaluator::EvaluateCriterion(const CIndividual& ind, const FilterCriterion& c)
{
    // The search goes by address, not by IsEqual: it is the position that leads to the prepared
    // data. A criterion from outside the list gets an empty entry.
    size_t index = 0;
    while (index < m_list.size() && m_list[index] != &c) ++index;
    static const Prepared kNone;
    return EvaluateField(ind, c, c.m_nField, index < m_prepared.size() ? m_prepared[index] : kNone);
}

// The members of the "any date" and "any place" scans, in their order; the
// marriage members (4830, 4831, 4879) only for a person with spouses.
int CFilterEvaluator::EvaluateScan(const CIndividual& ind, const FilterCriterion& c, const Prepared& p)
{
    static const int kDates[] = {4805, 4807, 4809, 4811, 4866, 4873, 4875, 4877, 4879, 4830};
    static const int kPlaces[] = {4806, 4808, 4810, 4812, 4867, 4831};
    // Of the three fields sent here, 4804 is the remaining one and scans places.
    const bool dates = c.m_nField == 4803 || c.m_nField == 4870;
    std::vector<int> members;
    if (c.m_nField == 4870) members = {4873, 4875, 4877, 4879};
    else if (dates) members.assign(std::begin(kDates), std::end(kDates));
    else members.assign(std::begin(kPlaces), std::end(kPlaces));
    // 4870 asks about ordinance dates and includes them regardless of the setting that can hide
    // them from the other scans.
    const bool ordinances = c.m_nField == 4870 || GetShowOrdinances();
    const bool spouses = K5_GetRelationCount(ind.GetRecordNumber(), kRelSpouses, 1) > 0;
    for (int member : members) {
        // The custom events' members 4866 and 4867 lie below 4870 and are not affected.
        if (!ordinances && member >= 4870) continue;
        // Leaving the loop is right because the marriage members end each list; a member added
        // after them would be lost for people without spouses.
        if ((member == 4830 || member == 4831 || member == 4879) && !spouses) break;
        // The member replaces the field id while operator, texts and dates still come from the
        // scan's own condition.
        const int r = EvaluateField(ind, c, member, p);
        if (Decides(r, c.m_nOperator)) return r;
    }
    return DefaultResult(c.m_nOperator);
}

// A custom-event condition over a list of events: 1 at the first event
// that holds; when none does, 1 only for "has no value".
int CFilterEvaluator::MatchCustomEvents(const std::vector<std::unique_ptr<CUserEvent>>& events,
                                        const FilterCriterion& c, const Prepared& p)
{
    const int op = c.m_nOperator;
    // A place condition needs m_nSubField for its level and therefore keeps the sub-field id,
    // 4777, in value 1.
    const int sub = c.m_nKind == kCritPlace ? c.m_nValue1 : c.m_nSubField;
    for (const auto& e : events) {
        int r = 0;
        switch (sub) {
        case 4776: r = MatchDate(&e->GetDate(), c); break;
        case 4777: r = MatchPlaceText(e->GetPlace().GetText(), c, p.lower1, p.has1, p.lower2, p.has2); break;
        case 4778: r = MatchText(e->GetDescription(), c, !e->GetDescription().IsEmpty()); break;
        case 4779: r = MatchYesNo(e->GetFlagLetter() == 'Y', op); break;
        case 4780: r = MatchYesNo(HasCitations(*e), op); break;
        case 4781: r = op == 0 ? e->GetEventTypeId() == c.m_nValue1 : op == 1 ? e->GetEventTypeId() != c.m_nValue1 : 0; break;
        default: break;
        }
        // Unlike with Decides, one event is enough under a negative operator as well: with events
        // A and B, "is not A" holds through B.
        if (r) return 1;
    }
    return op == 5 ? 1 : 0;
}

int CFilterEvaluator::EvaluateField(const CIndividual& ind, const FilterCriterion& c, int f, const Prepared& p)
{
    // f can differ from c.m_nField, because the scans pass their members here with their own
    // criterion; branch on f and take the rest from c.
    const int op = c.m_nOperator;
    const LONG rin = ind.GetRecordNumber();
    if (f == kFieldName) return MatchName(ind, c, p);
    if (f == kFieldRin) {
        if (op == 0) return rin < c.m_nValue1;
        if (op == 1) return rin > c.m_nValue1;
        if (op == 2) return rin >= c.m_nValue1 && rin <= c.m_nValue2;
        return 0;
    }
    if (f == kFieldSex) {
        const bool same = ind.GetSexLetter() == (wchar_t)(c.m_nValue1 & 0xFFFF);
        return op == 0 ? same : op == 1 ? !same : 0;
    }
    if (f >= 4805 && f <= 4812) {
        // The fields come in pairs of date and place: 4809 and 4810 have the offsets 4 and 5, both
        // halve to 2, the death, and the odd offset means the place.
        const CKyvEvent& e = EventOf(ind, (f - 4805) / 2);
        if ((f - 4805) % 2 == 0) return MatchDate(&e.GetDate(), c);
        return MatchPlaceText(e.GetPlace().GetText(), c, p.lower1, p.has1, p.lower2, p.has2);
    }
    if ((f >= 4815 && f <= 4823) || (f >= 4836 && f <= 4843)) return MatchText(TypedText(ind, f), c);
    if (f == 4824) return MatchNotes(ind.GetNoteLink(), c, kKindIndividual);
    if (f >= 4844 && f <= 4846) {
        // Indexed by f - 4844, so the three relations must stay in the order of the field ids.
        static const Relation kRelation[3] = {kRelSpouses, kRelChildren, kRelFather};
        const int n = K5_GetRelationCount(rin, kRelation[f - 4844], 1);
        return op == 0 ? n == c.m_nValue1 : op == 1 ? n < c.m_nValue1 : op == 2 ? n > c.m_nValue1 : 0;
    }
    if (f == 4803 || f == 4804 || f == 4870) return EvaluateScan(ind, c, p);
    // The person's record number heads several citation chains told apart by letter. They are
    // judged as one list, so "is not" fails if a citation in any of them matches.
    if (f == 4825)
        return MatchSources(Citations({{rin, 'I'}, {rin, 'B'}, {rin, 'D'}, {rin, 'C'}, {rin, 'R'}, {rin, 'A'}, {rin, 'E'},
                                       {rin, 'P'}}),
                            c);
    if (f == 4834) {   // 1 at the first marriage whose citations hold
        // Each marriage is judged alone, so a person without marriages fails here even under the
        // negative operators.
        for (int32_t mrin : MarriagesOf(rin))
            if (MatchSources(Citations({{mrin, 'M'}, {mrin, 'G'}, {mrin, 'S'}}), c)) return 1;
        return 0;
    }
    if (f == 4814) return MatchYesNo(IsPresumedDeceased(ind) != 0, op);
    // The fact tested is having no parents, so yes holds for a count of zero or less.
    if (f == 4847) return MatchYesNo(K5_HasParents(rin) <= 0, op);
    if (f == 4813) return MatchCustomEvents(CustomEvents(rin, 'I'), c, p);
    if (f == 4835) {   // 1 at the first marriage whose events hold
        for (int32_t mrin : MarriagesOf(rin))
            if (MatchCustomEvents(CustomEvents(mrin, 'M'), c, p)) return 1;
        return 0;
    }
    if (f == 4866 || f == 4867) {   // the custom events' dates or places in the scans
        for (const auto& e : CustomEvents(rin, 'I')) {
            const int r = f == 4866 ? MatchDate(&e->GetDate(), c)
                                    : MatchPlaceText(e->GetPlace().GetText(), c, p.lower1, p.has1, p.lower2, p.has2);
            if (Decides(r, op)) return r;
        }
        return DefaultResult(op);
    }
    if (f == 4871) {   // any ordinance temple, the sealings to spouse last but one
        for (int member : {4874, 4876, 4880, 4878}) {
            const int r = EvaluateField(ind, c, member, p);
            if (Decides(r, op)) return r;
        }
        return DefaultResult(op);
    }
    if (f == 4872) return MatchYesNo(ind.GetBaptism().GetHasTemple() == 0, op);
    if (f == 4874) return MatchOrdinanceTemple(ind.GetBaptism().GetTemple(), op, p.temple);
    if (f == 4876) return MatchOrdinanceTemple(ind.GetEndowment().GetTemple(), op, p.temple);
    if (f == 4878) return MatchOrdinanceTemple(ind.GetSealingToParents().GetTemple(), op, p.temple);
    if (f == 4873) return MatchDate(&ind.GetBaptism().GetDate(), c);
    if (f == 4875) return MatchDate(&ind.GetEndowment().GetDate(), c);
    if (f == 4877) return MatchDate(&ind.GetSealingToParents().GetDate(), c);
    if (f == 4829) {   // each own marriage, then each parents' family
        std::vector<int32_t> families = MarriagesOf(rin);
        for (int32_t m : ParentFamiliesOf(rin)) families.push_back(m);
        for (int32_t m : families)
            if ((op == 0 && m < c.m_nValue1) || (op == 1 && m > c.m_nValue1) ||
                (op == 2 && m >= c.m_nValue1 && m <= c.m_nValue2))
                return 1;
        return 0;
    }
    if (f == 4830 || f == 4831 || f == 4879 || f == 4880) {   // multi-valued over the marriages
        const std::vector<int32_t> marriages = MarriagesOf(rin);
        // Same result as falling out of the loop, without loading a marriage.
        if (marriages.empty()) return DefaultResult(op);
        for (int32_t mrin : marriages) {
            // A marriage that cannot be read neither decides nor fails the condition; the next one
            // is tried.
            if (K5_GetRecord(mrin, kKindMarriage, &m_scratchMarriage, 0, kNavExact) != 1) continue;
            const CKyvEvent& e = m_scratchMarriage.GetMarriageEvent();
            const CSealingToSpouse& sealing = m_scratchMarriage.GetSealingToSpouse();
            const int r = f == 4830   ? MatchDate(&e.GetDate(), c)
                          : f == 4879 ? MatchDate(&sealing.GetDate(), c)
                          : f == 4880 ? MatchOrdinanceTemple(sealing.GetTemple(), op, p.temple)
                                      : MatchPlaceText(e.GetPlace().GetText(), c, p.lower1, p.has1, p.lower2, p.has2);
            if (Decides(r, op)) return r;
        }
        return DefaultResult(op);
    }
    if (f == 4881) {   // the first of baptism and endowment that is incomplete
        // An incomplete baptism settles the answer without looking at the endowment. If both are
        // complete, neither yes nor no holds.
        if (IsIncomplete(ind.GetBaptism())) return MatchNeeded(rin, 0, kOrdinanceBaptism, op);
        if (IsIncomplete(ind.GetEndowment())) return MatchNeeded(rin, 0, kOrdinanceEndowment, op);
        return 0;
    }
    if (f == 4882) {
        if (!IsIncomplete(ind.GetSealingToParents())) return 0;
        const std::vector<int32_t> parents = ParentFamiliesOf(rin);
        // The first parents' family stands for all; without one the status is asked with marriage
        // number 0.
        return MatchNeeded(rin, parents.empty() ? 0 : parents.front(), kOrdinanceSealingToParents, op);
    }
    if (f == 4883) {   // yes: some marriage needs its sealing; no: every one cannot have it
        const std::vector<int32_t> marriages = MarriagesOf(rin);
        if (marriages.empty()) return 0;
        for (int32_t mrin : marriages) {
            // v stays 0 for a complete sealing or an unreadable marriage. Under yes the loop then
            // goes on to the next marriage, under no it ends with 0.
            int v = 0;
            if (K5_GetRecord(mrin, kKindMarriage, &m_scratchMarriage, 0, kNavExact) == 1 &&
                IsIncomplete(m_scratchMarriage.GetSealingToSpouse()))
                v = MatchNeeded(rin, mrin, kOrdinanceSealingToSpouse, op);
            if (op == 0 && v == 1) return 1;
            if (op == 1 && v == 0) return 0;
        }
        // Reached under yes when no marriage held, and under no when each one did: results 1 and 1
        // give 1, while 1 and 0 have already returned 0.
        return op != 0;
    }
    if (f == 4832 || f == 4833) {   // 1 at the first marriage that holds
        const std::vector<int32_t> marriages = MarriagesOf(rin);
        // Without a marriage, "status is not" holds, but a condition on marriage notes does not,
        // whichever operator it has.
        if (marriages.empty()) return f == 4832 && op != 0 ? 1 : 0;
        for (int32_t mrin : marriages) {
            if (K5_GetRecord(mrin, kKindMarriage, &m_scratchMarriage, 0, kNavExact) != 1) continue;
            const int r = f == 4832 ? MatchCode(m_scratchMarriage.m_cStatus, c)
                                    : MatchNotes(m_scratchMarriage.GetNoteLink(), c, kKindMarriage);
            if (r) return 1;
        }
        return 0;
    }
    return 0;
}

int CFilterEvaluator::Evaluate(const CIndividual& ind)
{
    return EvaluateCriteriaList(m_list, [&](const FilterCriterion& c) { return EvaluateCriterion(ind, c); });
}

void CFilterEvaluator::ScanRange(LONG highest, LONG* first, LONG* last) const
{
    *first = 1;
    *last = highest;
    const size_t n = m_list.size();
    if (n == 0) return;
    const FilterCriterion* rinCondition = nullptr;
    // The connector AND governs the whole rest of the list, so in "RIN > 100 AND a OR b" the first
    // condition must hold for any match.
    if (m_list[0]->m_nField == kFieldRin && (n == 1 || m_list[1]->m_nField == kCritAnd)) {
        rinCondition = m_list[0];   // a AND (the rest): ANDed with the whole list
    } else if (n > 2 && m_list[n - 1]->m_nField == kFieldRin && m_list[n - 2]->m_nField == kCritAnd) {
        // ... AND RIN narrows only when every connector outside parentheses
        // is AND (4): in "a OR b AND RIN" a alone may hold.
        int depth = 0;
        // An OR inside parentheses does no harm, because the group as a whole is still joined by
        // AND.
        bool allAnd = true;
        for (const FilterCriterion* c : m_list) {
            if (c->m_nField == kCritOpen) ++depth;
            else if (c->m_nField == kCritClose) --depth;
            else if (depth == 0 && c->m_nField == kCritOr) allAnd = false;
        }
        if (allAnd) rinCondition = m_list[n - 1];
    }
    if (!rinCondition) return;
    // The range may be wider than the condition but must not be narrower: "RIN < 500" gives 500 as
    // the last number, and the condition itself, still evaluated, drops it. Clamping keeps the
    // range between 1 and the highest record.
    switch (rinCondition->m_nOperator) {
    case 0: *last = std::min<LONG>(highest, rinCondition->m_nValue1); break;
    case 1: *first = std::max<LONG>(1, rinCondition->m_nValue1); break;
    case 2:
        *first = std::max<LONG>(1, rinCondition->m_nValue1);
        *last = std::min<LONG>(highest, rinCondition->m_nValue2);
        break;
    default: break;
    }
}

int CFilterEvaluator::Run(CSearchFilter& selection, const FilterCriteria& criteria, IProgress* progress)
{
    // Asking for the largest number or the one before it yields the highest individual in the
    // file, which also sets the size of the sets below.
    const LONG highest = K5_GetRIN(0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious);
    CFilterEvaluator evaluator(criteria);
    LONG first = 1, last = highest;
    evaluator.ScanRange(highest, &first, &last);
    // One step per hundred records: a span of 2450 gives 24 + 1 = 25 steps, and an empty range
    // still gives 1.
    if (progress) progress->SetRange(0, std::max<LONG>(last - first, 0) / 100 + 1);
    std::vector<LONG> matches;   // the run's own result (2)
    int counted = 0;
    // Each individual is loaded only as far as the conditions read it (a
    // load starts from an empty individual).
    const int level = LoadLevelFor(criteria);
    CIndividual ind;
    // Numbers may have gaps, so the scan moves from one existing record to the next and ends past
    // the last one or when no further record is found.
    for (LONG rin = first > 0 ? K5_GetRIN(first, kRinIndividual, kNavThisOrNext) : 0; rin > 0 && rin <= last;
         rin = K5_GetRIN(rin, kRinIndividual, kNavNext)) {
        if (K5_LoadIndividual(rin, &ind, level) == 1 && evaluator.Evaluate(ind))   // keeps (5)
            matches.push_back(rin);
        if (++counted % 100 == 0 && progress) {
            progress->SetPosition(counted / 100);
            // A cancelled run returns here, before anything in the selection has changed.
            if (progress->IsCancelled()) return 0;
        }
    }
    selection.FreeCriteria();
    // The selection receives copies, so the caller's criteria remain usable and unlinked.
    for (const auto& c : criteria) selection.AddCriterion(new FilterCriterion(*c));
    selection.DeleteSet(CSearchFilter::kFilterSet);
    selection.CreateSet(CSearchFilter::kFilterSet, highest);
    selection.m_nUseSet0 = 1;
    // An existing result set is kept; CombineAll needs it and the filled filter set, so it comes
    // last.
    if (!selection.HasSet(CSearchFilter::kResultSet)) selection.CreateSet(CSearchFilter::kResultSet, highest);
    for (LONG rin : matches) selection.Select(CSearchFilter::kFilterSet, rin, 1);
    selection.SetCount(CSearchFilter::kFilterSet, (int)matches.size());
    selection.CombineAll(1);   // keeps (3)
    return 1;
}
