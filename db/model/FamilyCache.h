// db/model/FamilyCache.h
// Shared family objects. An individual caches its parents' family, the
// family currently shown (own family) and its marriages; a marriage caches
// its husband, wife, the child it was loaded for (third individual) and its
// children. The objects are shared between holders and carry 16-bit
// reference counts: every non-null pointer field and every array entry holds
// one count of its target, and an object is destroyed when its last count
// is released.
//
// Ownership protocol:
//  (1) cached objects are always heap objects (made by LoadChildren or by
//      the caller with new); a holder that keeps one takes a count;
//  (2) an individual and the marriage that holds it keep each other's counts
//      above 0, so a holder takes a family apart before letting go:
//      ForgetSpouseFamilies and ReleaseParentFamily on the individuals it
//      holds, ForgetChildren on the marriages, then its own releases.
#ifndef KYV_DB_MODEL_FAMILYCACHE_H
#define KYV_DB_MODEL_FAMILYCACHE_H

#include "db/model/Marriage.h"

// ---- counting ----
// Puts the individual into the slot: the previous occupant is released, the
// new one (when not null) gains a count. Nothing when it is already there.
void AssignIndividual(CIndividual*& slot, CIndividual* individual);
// Drops one count; destroys the individual when the count is then 0 or less.
void ReleaseIndividual(CIndividual* individual);
void AssignMarriage(CMarriage*& slot, CMarriage* marriage);
// Drops one count; destroys the marriage (returning 1) at 0 or less.
int ReleaseMarriage(CMarriage* marriage);

void AddSpouseFamily(CIndividual* individual, CMarriage* marriage);
void ReleaseSpouseFamilies(CIndividual* individual);
// ReleaseSpouseFamilies and marriage count -1 (unknown), when there are any.
void ForgetSpouseFamilies(CIndividual* individual);
CMarriage* GetSpouseFamily(const CIndividual* individual, int index);
void AddChild(CMarriage* marriage, CIndividual* child);
void ReleaseChildren(CMarriage* marriage);
// ReleaseChildren and child count -1 (unknown), when there are any.
void ForgetChildren(CMarriage* marriage);
// Gives back the counts LoadParentFamily took on the cached parents' family.
void ReleaseParentFamily(CIndividual* individual);

// ---- children ----
// The marriage's children, read on first use (CMarriage::LoadChildren).
CIndividual* FirstChild(CMarriage* marriage);
CIndividual* NextChild(CMarriage* marriage);

// Number of family links of the RIN (as a child) that name a parents'
// marriage; cached in the individual (when given) unless refresh is asked.
int GetParentFamilyCount(CIndividual* individual, int rin, int refresh);

#endif
