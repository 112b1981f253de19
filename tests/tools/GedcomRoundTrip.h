// tests/tools/GedcomRoundTrip.h
// Import and export whole files for the tests and gedcli: a GEDCOM file into
// a new family file, a family file out as UTF-8 GEDCOM 5.5 with every option
// on, and the round trip that checks the two against each other:
//   IN.ged -> a.kyv -> b.ged -> b.kyv -> c.ged -> c.kyv -> d.ged
// a.kyv and b.kyv must hold the same people (by unique identifier, or by
// order when a file has none) with the same texts, and b.ged, c.ged and
// d.ged must be the same file but for HEAD's DATE, TIME and FILE lines (the
// first export is already the fixed point).
#ifndef KYV_TESTS_TOOLS_GEDCOMROUNDTRIP_H
#define KYV_TESTS_TOOLS_GEDCOMROUNDTRIP_H

#include <map>
#include <string>
#include <vector>

struct GedcomImportOutcome {
    int ok = 0;                // Run's result
    int created = 0;           // the family file could be made
    long individuals = 0, marriages = 0, sources = 0, repositories = 0;   // records read
    int errors = 0;            // what could not be read
    int notKept = 0;           // lines read but not kept
    std::wstring report;       // the report's text
    std::map<unsigned, int> messages;   // log entries by message id
};

// Creates kyv (replacing a file there), imports ged into it and closes it.
GedcomImportOutcome ImportIntoNewFamilyFile(const std::wstring& ged, const std::wstring& kyv);
// Exports the whole family file kyv to ged in the character set (0 UTF-8,
// 3 ANSI: GedcomCharset.h); 1 when written.
int ExportWholeFamilyFile(const std::wstring& kyv, const std::wstring& ged, int charset = 0);
// A family file as text: per individual (ordered by name and unique
// identifier) its names, sex, events, notes, citations, family links; per
// family and per source likewise. Two files with the same data give the same
// text. Without withUid the identifiers are left out (files that have none
// get new ones at each import).
std::vector<std::wstring> DescribeFamilyFile(const std::wstring& kyv, bool withUid = true);
// The round trip above in folder dir; its problems, empty when it holds.
std::vector<std::string> GedcomRoundTrip(const std::wstring& ged, const std::wstring& dir);
// The lines of a GEDCOM file that differ between two exports, HEAD's DATE,
// TIME and FILE lines aside.
std::vector<std::string> CompareExports(const std::wstring& first, const std::wstring& second);

#endif
