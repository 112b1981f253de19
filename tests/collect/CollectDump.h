// tests/collect/CollectDump.h
// The page entries of a collection written as text artefacts
// (build/artefacts/collect-*.txt), one line per page with the names of the
// people and families it names, so a reviewer can follow a collection.
#ifndef KYV_TESTS_COLLECT_COLLECTDUMP_H
#define KYV_TESTS_COLLECT_COLLECTDUMP_H

#include <cstdint>
#include <string>
#include <vector>

class CCollection;

namespace collecttest {

// "Surname, Given (RIN)" of an individual; "?" when it cannot be read.
std::wstring NameOf(int32_t rin);
// "Husband & Wife [MRIN]" of a marriage.
std::wstring FamilyName(int32_t mrin);
// Writes lines as UTF-8 to build/artefacts/<name>.
void WriteArtefact(const wchar_t* name, const std::vector<std::wstring>& lines);
// The ancestry or descendancy chart's pages.
void DumpChartPages(CCollection& coll, const wchar_t* name, int pages, int generations, int repeat);

} // namespace collecttest

#endif
