// tests/exchange/OldFamilyFixture.h
// The four-generation family of the conversion tests, written as an older
// family file by the test builder: accented and ANSEL-only letters, every
// date form, notes, citations, sources and repositories, deleted records
// on their chains, and for 4.x the extensions, events, event types,
// contacts and multimedia items.
//
//   gen 1  1 Jean-Baptiste /Lefèvre/ ── m1 ── 2 Élodie Françoise /Marchand/
//   gen 2  3 François /Lefèvre/ (link 1) ── m2 ── 5 Małgorzata /Wiśniewska/
//   gen 3  6 Søren Zoë or Zoe /Lefèvre/ (link 2) ── m4 ── 7 Þóra /Guðmundsdóttir/
//   gen 4  children of m4 in ring order: 9 Æsa (link 5), 8 Łukasz (link 4),
//          10 Ørjan (link 6; his first family is m1, link 7)
//   deleted: individual 4, marriage 3, family link 3, source 2, repository 3
#ifndef KYV_TESTS_EXCHANGE_OLDFAMILYFIXTURE_H
#define KYV_TESTS_EXCHANGE_OLDFAMILYFIXTURE_H

#include "tests/support/OldFamilyFileBuilder.h"

#include <string>

namespace oldfix {

// Faults written into the family on request.
struct Faults {
    bool badDate = false;        // individual 9's death in month 30
    bool noteLoop = false;       // individual 2's note chain comes back on itself
    bool orphanCitation = false; // a citation of individual 3 names no source
    bool citationLoop = false;   // individual 1's citation chain comes back to its first
};

// The family as a 3.x ("300") or 4.x ("410") file.
testsupport::OldFamilyFileBuilder MakeFamily(const char* version, const Faults& faults = Faults());
// Starts the date library in English and loads the built-in event types
// once for the whole test program, as the program does at start-up.
void StartDates();
// ANSEL bytes of a text (through the program's encoder; the tests that
// check the decoder write their bytes by hand).
std::string Ansel(const wchar_t* text);

} // namespace oldfix

#endif
