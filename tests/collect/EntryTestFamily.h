// tests/collect/EntryTestFamily.h
// Small families for the person-entry texts, built through the K5_ calls
// in the started program: records edited in place, citations added the way
// the citation dialog adds them, user-defined events and their types.
#ifndef KYV_TESTS_COLLECT_ENTRYTESTFAMILY_H
#define KYV_TESTS_COLLECT_ENTRYTESTFAMILY_H

#include "base/BitArray.h"
#include "collect/EntrySentence.h"
#include "collect/EntryText.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "tests/collect/CollectFamily.h"

#include <functional>
#include <string>

namespace collecttest {

class EntryFamily : public CollectFamily {
public:
    EntryFamily() : CollectFamily(false) {}
    // Loads, changes and writes back an individual or a marriage.
    void Edit(LONG rin, const std::function<void(CIndividual&)>& change);
    void EditMarriage(LONG mrin, const std::function<void(CMarriage&)>& change);
    // A citation of a new source on the owner's fact (letter); its number.
    LONG Cite(LONG owner, char letter, const wchar_t* title = L"Parish book");
    // An event type with the twelve templates (male first) and the flags.
    LONG EventType(const wchar_t* title, const std::vector<std::wstring>& sentences, bool description = false);
    // A user event of the owner ('I' or 'M'), linked at the end of its chain.
    LONG Event(LONG owner, char ownerLetter, LONG type, const CDate* date, const wchar_t* place,
               const wchar_t* description = L"", char confidential = 'N');
};

// A selection of individuals as the reports hand it to a collector.
struct Selection {
    CBitArray bits;
    explicit Selection(std::initializer_list<LONG> rins)
    {
        bits.Init(64);
        for (LONG r : rins)
            bits.SetBit(r);
    }
};

// A date from its parts, and one holding a status word or a qualifier.
CDate Day(int year, int month, int day);
CDate Status(int status);

// The report text of a sentence id with the given inserts, and its blank.
std::wstring Sentence(unsigned id, std::initializer_list<std::pair<int, CString>> inserts, int mode = 0);

} // namespace collecttest

#endif
