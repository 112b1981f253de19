// collect/FamilyContactList.h
// The family contact list: the living members of a family, found by walking
// down from one person through the children of every marriage (a deceased
// member's living widow or widower too), each under the surname to address
// them by, in name order; and its text export, one entry per person with a
// phone number, an e-mail address or a mailing-address block.
// Invariants:
//  (1) each person and each marriage is handled once: a child reached
//      through both parents is listed once, and a person who is his own
//      descendant ends the walk;
//  (2) the order is the program's collation of the whole key (surname,
//      then first given name, 16 units each, upper-cased, blanks made one);
//      equal keys keep the order of the walk;
//  (3) the walk runs in a progress dialog with Cancel; a cancelled walk
//      leaves no list and nothing is written;
//  (4) the export file appears only complete: a write failure or a cancel
//      removes it and tells the user; texts are cut by whole characters,
//      never inside a surrogate pair or before a combining mark, and the
//      phone number is kept whole.
// Calls: the collection protocol's progress dialog and walking helpers, the
// K5_ functions, the record model, the collation, the safe replacement of
// files, the options record, the text viewer.
#ifndef KYV_COLLECT_FAMILYCONTACTLIST_H
#define KYV_COLLECT_FAMILYCONTACTLIST_H

#include <cstdint>
#include <string>
#include <vector>

class COptions;

// Collects the list from the start individual into `list`: the RINs in the
// list's order. 1 when the list was built (possibly empty), 0 when the
// start is not a live individual or the walk was cancelled (the list is
// empty then). Nothing is kept between calls.
int CollectFamilyContactList(int32_t start, std::vector<int32_t>& list);

// The sort key of a surname and a first given name (32 units).
std::wstring MakeFamilyContactKey(const wchar_t* surname, const wchar_t* firstGiven);
// The text cut to `units` code units by whole characters and, with pad,
// filled with blanks to that many units (4).
std::wstring FitContactText(const std::wstring& text, size_t units, bool pad);

// Options of the export (the options record's FamReunType, FamReunAll,
// FamReunYr), read from the record the caller hands.
struct FamilyContactOptions {
    int type = 1;          // 0 phone, 1 mailing address, 2 e-mail
    int yearCheck = 0;     // people born before the limit year are written without contact data
    int limitYear = 0;
};
FamilyContactOptions ReadFamilyContactOptions(const COptions& options);

// Collects from start and writes the list to path. 1 when the file was
// written (the caller shows it); 0 when nothing was written (the user was
// told, or cancelled).
int ExportFamilyContactList(const wchar_t* path, int32_t start, const FamilyContactOptions& options);

#endif
