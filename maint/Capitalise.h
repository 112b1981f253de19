// maint/Capitalise.h
// Capitalisation of names and places written in capitals (command 32881):
// every name of the name area (full name, title, married name, also known
// as, nickname) and every place text and temple code of pool A is recased
// word by word, in place; a place shared by many records changes once.
//
// Words: separated by white space and by " , ( ) [ ] ; . / < > -; the
// apostrophe belongs to the word. A word changes only when it is all
// capitals or a roman numeral; it is lower-cased and classified:
//   0 ordinary        first letter capital        SMITH  -> Smith
//   1 "USA" (places)  left as it was
//   2 name prefix     Mc Mac Fitz O' M' + capital MCDONALD -> McDonald
//   3 elided particle small particle + capital    DELL'ACQUA -> dell'Acqua
//   4 roman numeral   all capitals                VIII
//   5 listed word     all small (word lists 236 names, 237 places)
// In places the first word is never made small by the list unless it is
// "of".
// Invariants:
//  (1) a text is rewritten only when its UTF-8 form keeps its length, so no
//      string of an area moves its terminator (CapitaliseWords changes case
//      only, which keeps the length for every script the word lists use;
//      the engine's walk refuses anything else and counts it as skipped);
//  (2) the command changes nothing on a file open read-only and runs only
//      after the edit-password check.
// Calls: the engine's walk (RecaseStringAreas), text/Unicode.h, ui/.
#ifndef KYV_MAINT_CAPITALISE_H
#define KYV_MAINT_CAPITALISE_H

#include "db/engine/CheckRepair.h"

#include <string>
#include <unordered_set>

using WordSet = std::unordered_set<std::wstring>;

// Fills a word set from a text: one word per line (CR and LF split it),
// empty lines skipped, each lower-cased.
void FillWordSet(WordSet& set, const std::wstring& text);
// Class 0..5 of a lower-cased word (table above); prefix receives the
// prefix length of classes 2 and 3.
int ClassifyWord(const std::wstring& w, int mode, bool first, const WordSet& set, int* prefix);
// The text recased word by word; mode 0 person names, 1 places.
std::wstring CapitaliseWords(const std::wstring& text, int mode, const WordSet& set);

// The recaser of the command: names in mode 0 with the names set, pool-A
// places in mode 1 with the places set, temple codes all capitals, date
// texts left alone; a meter with Cancel every hundred strings.
class CCapitaliser : public IStringRecaser {
public:
    CCapitaliser(const WordSet& names, const WordSet& places) : m_names(names), m_places(places) {}
    bool RecaseName(std::wstring& text, int nameType) override;
    bool RecasePoolText(std::wstring& text, int kind) override;
    bool Step(int64_t done, int64_t total) override;
    class CProgressMeter* m_meter = nullptr;  // not owned; null: no meter

private:
    const WordSet& m_names;
    const WordSet& m_places;
};

// Command 32881: asks message 3386, recases the open family file and shows
// message 4002 with the strings walked and changed. 1 when it ran.
int CapitaliseCommand();

#endif
