// db/engine/FamilyFileOrdinances.cpp
// How far the temple ordinances of a person or of a family's children are
// completed, as the family views and the ordinance screens show it: the
// state 0..3 of each ordinance (the rule of the record model's events)
// read straight from the ordinance areas of the records, so a state costs
// one record read and no full load.
//   ordinance            record        area offset  type  date context
//   baptism              individual    160          7     6
//   endowment            individual    181          8     7
//   sealing to parents   family link   16           9     8
//   sealing to spouse    marriage      76           10    9
// Invariants:
//  (1) records are only read here; walks are bounded (FamilyFile.h (2));
//  (2) a record that cannot be read gives the state "not complete" (0) or,
//      for a marriage asked by itself, -1; never a guess.
// Calls: the block store's records, the date codec, db/model's ordinance
// state rule (CKyvEvent::GetOrdinanceState).
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/model/KyvEvent.h"

namespace {

using namespace words;

struct OrdinanceArea {
    int offset;   // of the 21-byte area in the record
    int type;     // ordinance type code
    int context;  // date context
};
constexpr OrdinanceArea kBaptism = {160, 7, 6};
constexpr OrdinanceArea kEndowment = {181, 8, 7};
constexpr OrdinanceArea kSealingToParents = {16, 9, 8};
constexpr OrdinanceArea kSealingToSpouse = {76, 10, 9};

} // namespace

// The state 0..3 of the ordinance whose area lies in the record image.
static int OrdinanceState(CFamilyFile& f, const uint8_t* rec, const OrdinanceArea& area)
{
    CDate date;
    f.DecodeDate(rec + area.offset, date.Value(), area.context);
    COrdinance ordinance(area.type, &date);
    return ordinance.GetOrdinanceState();
}

int CFamilyFile::GetSealingToSpouseState(int32_t marriage)
{
    Rec mar;
    if (GetRecordState(kTypeMarriage, marriage, mar.b) != 1) return -1;
    return OrdinanceState(*this, mar.b, kSealingToSpouse);
}

int CFamilyFile::GetSealingState(int32_t n, int kind)
{
    if (kind != CodeOf(kKindIndividual)) return GetSealingToSpouseState(n);
    Rec ind;
    if (GetRecordState(kTypeIndividual, n, ind.b) != 1) return -1;
    return GetSealingToSpouseState(W(ind.b, kIndFirstMarriage));
}

// 0 when baptism, endowment, the sealing to parents (of the link to the
// given marriage, or with -1 the first link that has one) or a sealing to
// spouse of any of the individual's marriages is not complete; else 3 when
// the endowment, that sealing to parents or a sealing to spouse has state
// 3, otherwise the baptism's state.
int CFamilyFile::GetOrdinanceCompletion(int32_t individual, int32_t marriage)
{
    Rec ind, rec;
    if (GetRecordState(kTypeIndividual, individual, ind.b) != 1) return 0;
    int state = OrdinanceState(*this, ind.b, kBaptism);
    if (state == 0) return 0;
    const int endowment = OrdinanceState(*this, ind.b, kEndowment);
    if (endowment == 0) return 0;
    if (endowment == 3) state = 3;

    const int32_t firstLink = W(ind.b, kIndFirstParentLink);
    if (firstLink <= 0) return 0;
    int sealing = 0;
    CChainGuard links(1, GetHighestRecordNumber(CodeOf(kKindFamilyLink)));
    for (int32_t l = firstLink; l > 0 && links.Visit(l);) {
        if (!ReadRecord(kTypeFamilyLink, l, rec.b)) break;
        const bool ofMarriage = W(rec.b, kLinkMarriage) == marriage;
        if (marriage == -1 || ofMarriage) {
            sealing = OrdinanceState(*this, rec.b, kSealingToParents);
            if (sealing != 0 || ofMarriage) break;
        }
        l = W(rec.b, kLinkChildRing);
        if (l == firstLink) break;
    }
    if (sealing == 0) return 0;
    if (sealing == 3) state = 3;

    CChainGuard marriages(1, GetHighestRecordNumber(CodeOf(kKindMarriage)));
    for (int32_t m = W(ind.b, kIndFirstMarriage); m > 0;) {
        if (!marriages.Visit(m) || GetRecordState(kTypeMarriage, m, rec.b) != 1) return 0;
        const int spouse = OrdinanceState(*this, rec.b, kSealingToSpouse);
        if (spouse == 0) return 0;
        if (spouse == 3) state = 3;
        m = NextMarriageOf(m, rec.b, individual);
    }
    return state;
}

// Over the children of marriage n (kind 100: of individual n's first
// marriage): 0 when any child is not complete, 3 when any gives 3, else
// the first child's value.
int CFamilyFile::GetChildrenOrdinanceCompletion(int32_t n, int kind)
{
    Rec rec;
    int32_t marriage = n;
    if (kind == CodeOf(kKindIndividual)) {
        if (GetRecordState(kTypeIndividual, n, rec.b) != 1) return 0;
        marriage = W(rec.b, kIndFirstMarriage);
    }
    if (GetRecordState(kTypeMarriage, marriage, rec.b) != 1) return 0;
    const std::vector<int32_t> children = CollectChildren(W(rec.b, kMarFirstChild));
    if (children.empty()) return 0;
    int result = 0;
    for (int32_t child : children) {
        const int state = GetOrdinanceCompletion(child, marriage);
        if (state == 0) return 0;
        if (result == 0) result = state;
        else if (state == 3) result = 3;
    }
    return result;
}
