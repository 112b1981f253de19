// tests/exchange/TempleFamily.h
// The family file of the temple-submission and handheld tests: four
// generations with ordinances done, needed and not to be done, several
// parent families, and spouses outside the selection (see the class).
#ifndef KYV_TESTS_EXCHANGE_TEMPLEFAMILY_H
#define KYV_TESTS_EXCHANGE_TEMPLEFAMILY_H

#include "db/engine/K5RecordStore.h"
#include "db/model/FamilyLink.h"
#include "exchange/ExchangeServices.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "ui/Options.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/bindings/ExchangeBindings.h"

constexpr time_t kTempleToday = 1765800000;   // 15 Dec 2025, the export's clock

// Four generations. The selection is Carl, Daniel, Ivan, Julia, Otto and Zoja:
//  - Carl has his own ordinances done and needs only the sealing to his
//    parents Anders and Brita, who are not selected;
//  - Daniel needs everything; he has a natural family (Carl and Élise,
//    sealing needed) and an adoptive one (Erik and Frida, sealed): exactly
//    one of two parent families needs the sealing; his first wife Ήρα is
//    not selected; his second wife Sigrid is written only as the mother
//    of Otto's sealing;
//  - Ivan has two parent families (fathers alone) that both need the
//    sealing (3699);
//  - Julia has everything done and is not written;
//  - Otto and his wife Zoja (both selected) need the sealing to spouse.
class TempleFamily : public SearchTestFamily {
public:
    // Ordinances shown, and the version and clock the header is written with
    // fixed, while the family lives.
    ScopedValue<int> m_ordinances{GetOptions().m_nShowORV, 1};
    exchangebind::FixedHeader m_header{L"5.0.0.1", kTempleToday};

    explicit TempleFamily(bool inMemory = false) : SearchTestFamily(inMemory)
    {
        // The ordinance rules read relatives through the record store.
        K5_InstallRecordCalls();
        K5_InstallRecordStore(1);
        anders = Add(L"Anders /Lindqvist/", 'M', 1820, L"Uppsala, Sverige");
        brita = Add(L"Brita /Jonsdotter/", 'F', 1822, L"Uppsala, Sverige");
        pierre = Add(L"Pierre /Dubois/", 'M', 1824, L"Lyon, France");
        marie = Add(L"Marie /Lefèvre/", 'F', 1826, L"Lyon, France");
        carl = Add(L"Carl /Lindqvist/", 'M', 1850, L"Göteborg, Sverige");
        elise = Add(L"Élise /Dubois/", 'F', 1852, L"Lyon, France");
        erik = Add(L"Erik /Berg/", 'M', 1848, L"Malmö, Sverige");
        frida = Add(L"Frida /Berg/", 'F', 1849, L"Malmö, Sverige");
        daniel = Add(L"Daniel /Lindqvist/", 'M', 1880, L"Stockholm, Sverige");
        hera = Add(L"Ήρα /Παππά/", 'F', 1884, L"Αθήνα, Ελλάδα");
        sigrid = Add(L"Sigrid /Holm/", 'F', 1886, L"Västerås, Sverige");
        ivan = Add(L"Иван /Линдквист/", 'M', 1910, L"Санкт-Петербург, Россия");
        julia = Add(L"Julia /Lindqvist/", 'F', 1912, L"Stockholm, Sverige");
        otto = Add(L"Otto /Lindqvist/", 'M', 1914, L"Stockholm, Sverige");
        zoja = Add(L"Зоя /Орлова/", 'F', 1916, L"Москва, Россия");

        parentsOfCarl = Marry(anders, brita, 1848, {carl});
        parentsOfElise = Marry(pierre, marie, 1850, {elise});
        carlAndElise = Marry(carl, elise, 1876, {daniel});
        adoptive = Marry(erik, frida, 1870, {daniel});
        danielAndHera = Marry(daniel, hera, 1906, {});
        danielAndSigrid = Marry(daniel, sigrid, 1909, {julia, otto});
        ivanAdoptive = Marry(erik, 0, 0, {ivan});
        ivanFoster = Marry(pierre, 0, 0, {ivan});
        ottoAndZoja = Marry(otto, zoja, 1940, {});

        // Done: Carl's and Élise's own ordinances, Élise's sealing to her
        // parents, the couple's sealing, Daniel's adoptive sealing; all of
        // Julia's.
        for (LONG done : {carl, elise, julia}) Change(done, [](CIndividual& i) {
                Done(i.GetBaptism(), 1990);
                Done(i.GetEndowment(), 1991);
            });
        SealParents(elise, parentsOfElise, 1992);
        SealParents(daniel, adoptive, 1993);
        SealParents(julia, danielAndSigrid, 1994);
        CMarriage mar;
        EXPECT_EQ(K5_GetRecord(carlAndElise, kKindMarriage, &mar, 0, kNavExact), 1);
        Done(mar.GetSealingToSpouse(), 1995);
        EXPECT_EQ(K5_UpdateRecord(carlAndElise, kKindMarriage, &mar, 0), 1);

        selection.CreateSet(1, 40);
        selection.CreateSet(2, 40);
        selection.m_nUseSet1 = 1;
        for (LONG rin : {carl, daniel, ivan, julia, otto, zoja}) selection.Select(1, rin, 1);
        selection.CombineAll(1);
    }
    ~TempleFamily()
    {
        K5_InstallRecordStore(0);
    }

    LONG Add(const wchar_t* name, char sex, int born, const wchar_t* place)
    {
        const LONG rin = Person(name, sex);
        Change(rin, [&](CIndividual& i) {
            // A fixed identifier, so every export of the family is the same file.
            for (int k = 0; k < 16; ++k) i.m_uniqueId[k] = (uint8_t)(0x21 * k + rin);
            i.GetBirth().GetDate() = CDate(born, 2, 3);
            i.GetBirth().GetPlace().SetText(place);
            i.GetDeath().GetDate() = CDate(born + 70, 9, 21);
            i.GetDeath().GetPlace().SetText(place);
        });
        return rin;
    }
    LONG Marry(LONG husband, LONG wife, int year, std::initializer_list<LONG> children)
    {
        const LONG m = Couple(husband, wife, children);
        CMarriage mar;
        EXPECT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
        for (int k = 0; k < 16; ++k) mar.m_uniqueId[k] = (uint8_t)(0xE0 - 5 * k + m);
        if (year) {
            mar.GetMarriageEvent().GetDate() = CDate(year, 5, 12);
            mar.GetMarriageEvent().GetPlace().SetText(L"Stockholm, Sverige");
        }
        EXPECT_EQ(K5_UpdateRecord(m, kKindMarriage, &mar, 0), 1);
        return m;
    }
    template <typename F>
    void Change(LONG rin, F change)
    {
        CIndividual ind;
        ASSERT_EQ(K5_LoadIndividual(rin, &ind, 9), 1);
        change(ind);
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
    }
    static void Done(COrdinance& o, int year)
    {
        o.GetDate() = CDate(year, 4, 7);
        o.GetTempleRef().SetCode(L"STOCK");
        o.SetHasTemple(1);
    }
    // The family link of the child to the marriage.
    static LONG LinkOf(LONG child, LONG marriage)
    {
        std::vector<int32_t> parents;
        K5_GetRelationList(parents, kRelParents, 3, child, 0);
        for (size_t i = 0; i + 3 < parents.size(); i += 4)
            if (parents[i] == marriage) return parents[i + 3];
        return 0;
    }
    void SealParents(LONG child, LONG marriage, int year)
    {
        CFamilyLink link;
        const LONG n = LinkOf(child, marriage);
        ASSERT_EQ(K5_GetRecord(n, kKindFamilyLink, &link, 0, kNavExact), 1);
        Done(link.GetSealing(), year);
        ASSERT_EQ(K5_UpdateRecord(n, kKindFamilyLink, &link, 0), 1);
    }

    LanguageLibraryScope strings;
    CSearchFilter selection;
    LONG anders, brita, pierre, marie, carl, elise, erik, frida, daniel, hera, sigrid, ivan, julia, otto, zoja;
    LONG parentsOfCarl, parentsOfElise, carlAndElise, adoptive, danielAndHera, danielAndSigrid, ivanAdoptive, ivanFoster,
        ottoAndZoja;
};

#endif
