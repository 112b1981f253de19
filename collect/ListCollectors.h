// collect/ListCollectors.h
// The collectors of the Lists tab's record lists: duplicates, individuals
// by record number and by name, marriages, end of line, unlinked
// individuals, incomplete ordinances and incomplete sealings. Each walks
// the family file inside the progress dialog, writes the record numbers of
// its list (collect/ListCollect.h gives the record layouts and the
// readers) and, for the lists with a page index, one ListPageEntry a page.
//
// Results: the lists with a page index (duplicates, unlinked, incomplete
// ordinances, incomplete sealings) return their page count; the others
// (by record number, by name, marriages, end of line) their record count,
// page p holding records (p - 1) x L .. p x L - 1. 0 when nothing was
// found, on Cancel, or after the collector's own message (no space, no
// temp file); nothing is held then.
// Invariants:
//  (1) a sorted list is written in the order of CompareListSortKeys; when
//      the sort cannot start, or fails while adding, the user is told once
//      and every record still reaches the file (the sorted ones first);
//  (2) page entries count records in walk order; a sorted list keeps them
//      valid because an entry holds only a record index;
//  (3) the end-of-line ancestors walk visits each ancestor once (a bit per
//      RIN, in memory), however many lines lead to it;
//  (4) the duplicates list writes a group the first time the scan reaches
//      one of its members, in RIN order, first member flag 0 and the others
//      1, after one blank line; a group whose members are all listed
//      already writes nothing.
// Calls: the list collection module, the collection protocol, the disk
// sort, the duplicate scan, the K5_ functions, the ordinance states.
#ifndef KYV_COLLECT_LISTCOLLECTORS_H
#define KYV_COLLECT_LISTCOLLECTORS_H

#include <cstdint>

#include "collect/ListCollect.h"
#include "maint/DuplicateScan.h"

class COptions;

// The match type and the merge criteria of the duplicates list.
struct DuplicateMatchSettings {
    int32_t matchType = 0;      // 0 Soundex, 1 full names, 2 CVN and sex, 3 unique id and sex
    MatchCriteria criteria;
};
// The match type and merge criteria of the given options record (the
// run's copy).
DuplicateMatchSettings DuplicateMatchSettingsFromOptions(const COptions& options);

// Each list is collected into the run's collection c.
int CollectDuplicatesList(CCollection& c, const DuplicateMatchSettings& settings, int32_t linesPerPage, ICollectHost* host = nullptr);
int CollectSortedRinList(CCollection& c, int32_t firstRin, int32_t lastRin, int32_t linesPerPage, ICollectHost* host = nullptr);
// An empty from-name starts at the first name, an empty to-name ends at the
// last.
int CollectAlphaList(CCollection& c, const wchar_t* fromName, const wchar_t* toName, int32_t linesPerPage,
                     ICollectHost* host = nullptr);
// mode 0 by MRIN (first .. last), 1 by husband's name, 2 by wife's name
// (every marriage, within the name range).
int CollectMarriageList(CCollection& c, int mode, int32_t firstMrin, int32_t lastMrin, const wchar_t* fromName, const wchar_t* toName,
                        int32_t linesPerPage, ICollectHost* host = nullptr);
// type 0 every individual without parents, 1 the ends of line among the
// start person's ancestors.
int CollectEndOfLineList(CCollection& c, int type, int32_t startRin, int32_t linesPerPage, ICollectHost* host = nullptr);
int CollectUnlinkedList(CCollection& c, int32_t linesPerPage, ICollectHost* host = nullptr);
// The filter's years (0: open) and switches select; see OrdinanceFilter.
int CollectIncompleteOrdinancesList(CCollection& c, int32_t linesPerPage, const OrdinanceFilter& filter, const wchar_t* fromName,
                                    const wchar_t* toName, ICollectHost* host = nullptr);
// lastMrin 0: the highest MRIN.
int CollectIncompleteSealingsList(CCollection& c, int32_t linesPerPage, const OrdinanceFilter& filter, int32_t firstMrin, int32_t lastMrin,
                                  ICollectHost* host = nullptr);

#endif
