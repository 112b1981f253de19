// collect/EntrySentence.h
// What the person-entry builders and the ordinance sentences share: the
// nine sentence inserts, the filling of a template in one pass (escaped
// first in the HTML modes), the text forms of names, dates and places, and
// the footnote marks of one fact. Used only inside collect/.
// Invariants: those of EntryText.h, (1) and (2) kept here.
// Calls: the sentence rules of event types, the footnote numbering, the
// K5_ functions (citation lists), the language library.
#ifndef KYV_COLLECT_ENTRYSENTENCE_H
#define KYV_COLLECT_ENTRYSENTENCE_H

#include "afx/afx.h"
#include "collect/EntryText.h"

#include <string>
#include <vector>

class CDate;
class CPlace;

// The inserts %1..%9 of one sentence.
struct SentenceInserts {
    CString v[9];
    CString& operator[](int n) { return v[n - 1]; }
    // Empties the inserts of a fact: %3, %4, %5, %6 and %8.
    void ClearFact();
    // %1 "he", %2 "she", %7 the given-name form: after a sentence.
    void AfterSentence(const CString& givenForm);
    void Subject(const CString& text);   // %1, %2 and %7
    // The subject inserts stand for a person a sentence before already
    // named: set by AfterSentence (and by a builder that puts "he" or
    // "she" in itself), cleared by Subject.
    bool known = false;
};

// A template whose subject is already known, in a language that leaves
// such a subject out (Japanese): the subject insert is dropped with its
// topic, subject or possessive particle (%1は, %2が, %7の and a "、" after
// them); before と ("and") the given-name form %7 stands in for the
// pronoun. Any other template or language is returned as it is.
CString OmitKnownSubject(const CString& text, const SentenceInserts& inserts);

// A string of the language library, read once per program run.
const CString& LibraryString(unsigned id);
// Fills a template: escaped in the HTML modes, then %1..%9 replaced once.
CString FillTemplate(const CString& text, const SentenceInserts& inserts, int mode);
// The template of a language-library id, filled.
CString FillSentence(unsigned id, const SentenceInserts& inserts, int mode);
// Appends a filled sentence and one blank (an empty one for a missing template).
void AppendSentence(std::wstring& out, unsigned id, const SentenceInserts& inserts, int mode);

// The text escaped in the HTML modes, unchanged in mode 0.
CString Escaped(const CString& text, int mode);
// A language-library string, escaped in the HTML modes.
CString EscapedString(unsigned id, int mode);

// The given-name form: the first given name, or the full name without
// number when that is shorter than 2 characters or an initial ("J."); escaped.
CString GivenNameForm(const CIndividual& person, int capitalise, int mode);
// The first given name, escaped.
CString FirstGivenName(const CIndividual& person, int mode);
// The date as a phrase for sentences ("on 5 Jan 1900"), escaped.
CString SentenceDate(const CDate& date, int mode);
// The whole place text, escaped.
CString SentencePlace(const CPlace& place, int mode);

// 0 for 'M', 1 for 'F', 2 for any other sex letter.
int SexColumn(char sex);

// The citations of one fact (owner and letter) when source notes are on
// and the fact's citation word is set; appended to list.
void CollectFactCitations(long owner, char letter, long citationWord, const EntryTextOptions& options,
                          std::vector<int32_t>& list);
// The footnote marks of a list of citations (empty for none).
CString FactMarks(const std::vector<int32_t>& citations, const EntryTextOptions& options);

// The ordinance sentences of an individual (sealing to parents, baptism,
// endowment), appended to out; and of a marriage's sealing to spouse (out
// emptied first).
void BuildOrdinancesText(const CIndividual& person, std::wstring& out, const EntryTextOptions& options);
void BuildSealingToSpouseText(const CMarriage& marriage, std::wstring& out, const EntryTextOptions& options);
// The template ids of the ordinance sentences.
void AddOrdinanceTemplateIds(std::vector<unsigned>& ids);

#endif
