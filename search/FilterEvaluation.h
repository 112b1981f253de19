// search/FilterEvaluation.h
// Whether a custom filter's criteria list holds for an individual, and the
// run of a list over the individuals of the open family file into set 0 of
// a selection.
//
// List reading: left to right; a condition replaces the running result; OR
// after a true result and AND after a false one skip the rest of the
// current parenthesis group. So connectors have equal rank and group to the
// right: a OR b AND c is a OR (b AND c).
//
// Conditions built: the primary name (whole name, surname, given names;
// is, contains, sounds like, has a value, order and between, star
// patterns), RIN, sex, the dates and places of birth, christening, death
// and burial, the typed name texts, the suffix, the notes (whole text or a
// tagged section), the contact fields, the relative counts, the "any date"
// and "any place" scans, the custom events of individuals and marriages,
// sources through citations, temples, the marriage conditions (MRIN, date, place,
// status, notes, sealing date), the presumed-deceased and no-parents facts,
// the ordinance dates and whether an ordinance is still needed. Any other
// field answers 0.
//
// Invariants:
//  (1) comparison texts are prepared once per run (lower-cased copies,
//      Soundex code lists), never per individual;
//  (2) a run evaluates into a set of its own and puts it in place only
//      when it completed; a cancelled run leaves the selection as it was;
//  (3) after a run set 2 is combined again for every RIN, so marked people
//      outside a narrowed range keep their place in the result;
//  (4) a RIN condition narrows the scan only when it is ANDed with the
//      whole list (no OR outside parentheses);
//  (5) an individual that cannot be loaded is skipped, and the run goes on.
// Calls: K5_ (individuals, notes, relation counts), CSearchFilter, the
// Soundex code and the Unicode case mapping.
#ifndef KYV_SEARCH_FILTEREVALUATION_H
#define KYV_SEARCH_FILTEREVALUATION_H

#include "search/SearchFilter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/model/Marriage.h"

class CIndividual;
class CUserEvent;
class IProgress;

// The value of a list whose conditions answer through `condition`.
int EvaluateCriteriaList(const std::vector<const FilterCriterion*>& list,
                         const std::function<int(const FilterCriterion&)>& condition);

// The two Soundex code lists of a text (before and after its comma);
// true when the text switched to the second list.
bool SplitSoundexWords(const wchar_t* text, std::vector<std::wstring>& a, std::vector<std::wstring>& b);
// Each code of x found in y in order (ignoring case); 0 when y is shorter.
bool MatchSoundexLists(const std::vector<std::wstring>& x, const std::vector<std::wstring>& y);

class CFilterEvaluator {
public:
    explicit CFilterEvaluator(const FilterCriteria& criteria);

    // The list's value for an individual loaded at full level.
    int Evaluate(const CIndividual& ind);
    int EvaluateCriterion(const CIndividual& ind, const FilterCriterion& c);

    // The RIN range the scan needs (4): first and last.
    void ScanRange(LONG highest, LONG* first, LONG* last) const;

    // Evaluates every individual in the scan range into set 0 of the
    // selection (created when missing, with mode `mode` and the criteria
    // copied in). 1 completed; 0 cancelled through the progress (the
    // selection then unchanged, (2)).
    static int Run(CSearchFilter& selection, const FilterCriteria& criteria, IProgress* progress);

private:
    struct Prepared {
        CString lower1, lower2;     // lower-cased texts (absent: empty and flag clear)
        bool has1 = false, has2 = false;
        std::vector<std::wstring> soundexA, soundexB;
        bool comma = false;
        CString temple;             // temple conditions: the code of text 1
    };
    int MatchName(const CIndividual& ind, const FilterCriterion& c, const Prepared& p) const;
    // A condition read as a condition on field `field` (the scans try their
    // members this way).
    int EvaluateField(const CIndividual& ind, const FilterCriterion& c, int field, const Prepared& p);
    int EvaluateScan(const CIndividual& ind, const FilterCriterion& c, const Prepared& p);
    int MatchCustomEvents(const std::vector<std::unique_ptr<CUserEvent>>& events, const FilterCriterion& c,
                          const Prepared& p);
    CMarriage m_scratchMarriage;        // reused for every marriage read
    const FilterCriteria& m_criteria;
    std::vector<const FilterCriterion*> m_list;
    std::vector<Prepared> m_prepared;   // parallel to m_list (1)
};

// Text comparers shared by the conditions (operators of their kinds).
int MatchText(const wchar_t* value, const FilterCriterion& c, bool present = true);
int MatchPlaceText(const wchar_t* place, const FilterCriterion& c, const CString& lower1, bool has1,
                   const CString& lower2, bool has2);
int MatchDate(const CDate* value, const FilterCriterion& c);

#endif
