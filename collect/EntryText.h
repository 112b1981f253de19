// collect/EntryText.h
// The person-entry text builders: the prose that the Ahnentafel and
// modified-register books and the web pages tell of each person, made of
// sentence templates of the language library (user-defined events: of the
// event type record) whose numbered inserts the builders fill. One set of
// builders serves four outputs (EntryTextMode): report text with the style
// tags "<B>" and "<S>", and the HTML of the three kinds of web page.
// Inserts (the same meaning in every template):
//   %1 subject of male templates    %2 subject of female templates
//   %3 footnote marks (and a marriage's number note)   %4 date   %5 place
//   %6 description of a user-defined event   %7 subject of other templates
//   %8 temple name   %9 the spouse part
// The subject inserts hold the name part in a person's first sentence and
// "he", "she" and the given-name form after it.
// Invariants:
//  (1) templates are filled in one pass: %1..%9 are replaced, everything
//      else (other "%", inserted text) is copied and never read again;
//  (2) in the HTML modes every text from the family file or the language
//      library is escaped before it is used, templates included, and only
//      then do the builders' own tags and links go in; mode 0 escapes
//      nothing;
//  (3) texts grow as needed: nothing is cut to a fixed buffer;
//  (4) every walk along a record chain stops at a record met before or
//      out of the file's range, so a chain that loops ends;
//  (5) a record that cannot be loaded gives no sentences; the builders show
//      no messages, keep no state between calls (the footnote state is the
//      caller's) and read no setting: the web choices they follow (DoName,
//      the file prefix) come in their options, taken by the run.
//  (6) a user-defined event that is told is never dropped for want of a
//      sentence: an event type without a usable template gives the plain
//      sentence of its name, date and place.
// Calls: the K5_ functions and record classes, the footnote numbering, the
// sentence rules of event types, the language library.
#ifndef KYV_COLLECT_ENTRYTEXT_H
#define KYV_COLLECT_ENTRYTEXT_H

#include "db/model/RecordKinds.h"

#include <cstdint>
#include <string>
#include <vector>

class CIndividual;
class CMarriage;
class CPersonObject;

enum EntryTextMode {
    kEntryReport = 0,       // report text with style tags, nothing escaped
    kEntryAncestorWeb = 1,  // HTML of the ancestor pages
    kEntryDescendantWeb = 2,// HTML of the descendant pages: name and lineage link
    kEntryCustomWeb = 3,    // HTML of the custom-list pages: a bracketed link after the name
};

// The footnote numbering state of a book entry or chapter, owned by the
// caller and passed to every builder (collect/Footnotes.h). The footnote
// scope it numbers in is its run's collection's.
class CCollection;
struct EntryFootnotes {
    CCollection* collection = nullptr;         // the run's collection; required
    std::vector<int32_t> citations;            // the entry's footnotes: citation numbers
    std::vector<uint8_t> repeatFlags;          // one per footnote
    const std::vector<int32_t>* scopeStarts = nullptr;  // end-of-chapter notes, else null
    int chapter = 0;                           // the generation with chapter notes, else 0
};

// One ancestor of a lineage list, nearest first (the progenitor last).
struct LineageItem {
    int32_t rin = 0;
    int32_t page = 0;       // web: the page of the ancestor's entry
};

// The options every builder takes.
struct EntryTextOptions {
    int mode = kEntryReport;      // EntryTextMode
    int numberOption = 0;         // how names carry their record number (0 none)
    int suppressRin = 0;          // 1: no marriage number note
    int capitalise = 0;           // surnames in capitals
    int orv = 0;                  // ordinance sentences
    std::wstring nameSuffix;      // HTML: text after the bold name
    int hideLiving = 0;           // persons presumed living are private
    int otherEvents = 0;          // user-defined events
    int parentsIndicator = 0;     // a sentence when a person has several sets of parents
    int relationshipIndicator = 0;// a sentence on the relationship to the parents
    int sourceNotes = 0;          // footnote marks for citations
    int confidential = 0;         // confidential user events too
    EntryFootnotes* footnotes = nullptr;   // required when sourceNotes is set
    // The web run's choices (its WebSettingsSnapshot); the HTML modes read them.
    int doName = 0;               // DoName: 0, a hidden person's name is replaced by the private text
    std::wstring filePrefix = L"kyv";   // the checked prefix of the site's page names
};

// The whole text of one person entry: name part, vital events, ordinances,
// the marriage mrin (0 none), relationship and parents indicators, other
// events. lineage (modes 0 and 2, may be null); linkPage and linkRin: mode
// 3's bracketed link (0: none). out is overwritten.
void BuildBookPersonText(int32_t rin, std::wstring& out, long entryNumber, int32_t mrin,
                         const std::vector<LineageItem>* lineage, int linkPage, int32_t linkRin,
                         const EntryTextOptions& options);

// The spouse paragraph of a book entry: the marriage sentence naming the
// spouse and the spouse's parents, then the spouse's facts. -1 (out
// untouched) when mrin is 0, else the spouse's RIN (0 when none).
int32_t BuildBookSpouseText(int32_t rin, std::wstring& out, int32_t mrin, int marriageNumber,
                            const EntryTextOptions& options);

// The sentences of the user-defined events of an individual (kind 100) or a
// marriage (102), appended to out.
void BuildOtherEventsText(CPersonObject& person, RecordKind kind, std::wstring& out, const EntryTextOptions& options);

// The line above the children of a marriage (named: naming the parents).
void BuildChildrenHeading(int32_t mrin, int named, std::wstring& out, int capitalise, int lineBreaks, int mode);

// One child line: the name and the vital dates (out is overwritten). A
// hidden child (hideLiving, presumed living) is the private text unless
// doName, the web run's DoName, is set.
void BuildBookChildDetails(int32_t rin, std::wstring& out, int numberOption, int capitalise, int mode,
                           int hideLiving, int doName = 0);

// The footnote marks of a list of citation records, numbered in the
// options' footnote state (required), in the options' mode.
void FormatCitationMarks(const std::vector<int32_t>& citations, std::wstring& out, const EntryTextOptions& options);
// The marks of footnote numbers: "<S>1,3</S>" or HTML links to the pages
// named with filePrefix. With a negative citation page or a RIN below 1 the
// links carry the markers of HtmlEscape.h for the page writer. An empty
// list leaves out unchanged.
void FormatCitationMark(const std::vector<int>& numbers, std::wstring& out, int mode, int citationPage,
                        long rin, const std::wstring& filePrefix);

// Every template id the builders and the ordinance sentences use, for the
// check of a language library.
std::vector<unsigned> GetEntryTemplateIds();

#endif
