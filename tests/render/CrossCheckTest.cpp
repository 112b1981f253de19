// tests/render/CrossCheckTest.cpp
// One family of three generations written by every report that tells of
// people, in the started program: the individual summary of each person,
// the family group record of each family, both books, the ancestry and
// descendancy charts and the pedigree chart. Each report must tell the
// same facts of the people it shows: their names, their parents, spouses
// and children where the report lists them, and the years and places of
// birth, marriage and death (the dates in each report's own wording).
#include <gtest/gtest.h>

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "render/AhnentafelBookReport.h"
#include "render/ChartReports.h"
#include "render/FamilyGroupReport.h"
#include "render/PedigreeChartReport.h"
#include "render/RegisterBookReport.h"
#include "render/SummaryReport.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "ui/Options.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

struct Person {
    std::wstring name;        // as the reports print it
    LONG rin = 0;
    int birthYear = 0, deathYear = 0;
    std::wstring birthPlace, deathPlace;
};

struct Family {
    LONG mrin = 0;
    LONG husband = 0, wife = 0;
    std::vector<LONG> children;
    int year = 0;
    std::wstring place;
};

class TheFamily {
public:
    explicit TheFamily(CollectFamily& f) : m_f(f) {}
    LONG Add(const wchar_t* slashName, char sex, int born, const wchar_t* bornAt, int died, const wchar_t* diedAt)
    {
        Person p;
        p.rin = m_f.Person(slashName, sex);
        p.name = slashName;
        p.name.erase(std::remove(p.name.begin(), p.name.end(), L'/'), p.name.end());
        p.birthYear = born;
        p.deathYear = died;
        p.birthPlace = bornAt;
        p.deathPlace = diedAt ? diedAt : L"";
        CIndividual ind;
        EXPECT_EQ(K5_GetRecord(p.rin, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText((L"12 MAR " + std::to_wstring(born)).c_str());
        ind.GetBirth().GetPlace().SetText(bornAt);
        if (died) {
            ind.GetDeath().GetDate().SetText((L"4 JUL " + std::to_wstring(died)).c_str());
            ind.GetDeath().GetPlace().SetText(diedAt);
        }
        EXPECT_EQ(K5_UpdateRecord(p.rin, kKindIndividual, &ind, 0), 1);
        people[p.rin] = p;
        return p.rin;
    }
    LONG Marry(LONG husband, LONG wife, int year, const wchar_t* place, std::initializer_list<LONG> children)
    {
        Family fam;
        fam.mrin = m_f.Couple(husband, wife, children);
        fam.husband = husband;
        fam.wife = wife;
        fam.children = children;
        fam.year = year;
        fam.place = place;
        CMarriage m;
        EXPECT_EQ(K5_GetRecord(fam.mrin, kKindMarriage, &m, 0, kNavExact), 1);
        m.GetMarriageEvent().GetDate().SetText((L"20 SEP " + std::to_wstring(year)).c_str());
        m.GetMarriageEvent().GetPlace().SetText(place);
        EXPECT_EQ(K5_UpdateRecord(fam.mrin, kKindMarriage, &m, 0), 1);
        families.push_back(fam);
        return fam.mrin;
    }
    std::map<LONG, Person> people;
    std::vector<Family> families;

private:
    CollectFamily& m_f;
};

// Every text a report drew, and the texts its books kept.
std::wstring AllText(const TextLog& log, const std::set<std::wstring>& more = {})
{
    std::wstring all;
    for (const Page& p : log.pages)
        all += Joined(p) + L"\n";
    for (const std::wstring& t : more)
        all += t + L"\n";
    return all;
}

bool Has(const std::wstring& all, const std::wstring& part) { return all.find(part) != std::wstring::npos; }

// The facts of one person a report must hold: the name, the years and
// places of birth and death.
void ExpectPerson(const std::wstring& report, const std::wstring& all, const Person& p, bool places = true)
{
    SCOPED_TRACE(U8(report + L": " + p.name));
    EXPECT_TRUE(Has(all, p.name)) << "name";
    EXPECT_TRUE(Has(all, std::to_wstring(p.birthYear))) << "year of birth";
    if (p.deathYear)
        EXPECT_TRUE(Has(all, std::to_wstring(p.deathYear))) << "year of death";
    if (places) {
        EXPECT_TRUE(Has(all, p.birthPlace)) << "place of birth";
        if (!p.deathPlace.empty())
            EXPECT_TRUE(Has(all, p.deathPlace)) << "place of death";
    }
}

// A date known to lie between two years reads as one range in every
// report: "bet 1800 and 1802" in tables and charts, "between 1800 and 1802"
// in sentences; never as an either-or (a slash), nor in GEDCOM's capitals.
void ExpectBetween(const std::wstring& report, const std::wstring& all)
{
    SCOPED_TRACE(U8(report));
    EXPECT_TRUE(Has(all, L"bet 1800 and 1802") || Has(all, L"between 1800 and 1802")) << U8(all);
    EXPECT_FALSE(Has(all, L"1800/1802"));
    EXPECT_FALSE(Has(all, L"BET 1800"));
}

void ExpectMarriage(const std::wstring& report, const std::wstring& all, const Family& fam, bool place = true)
{
    SCOPED_TRACE(U8(report + L": marriage of " + std::to_wstring(fam.year)));
    EXPECT_TRUE(Has(all, std::to_wstring(fam.year))) << "year of marriage";
    if (place)
        EXPECT_TRUE(Has(all, fam.place)) << "place of marriage";
}

TEST(CrossCheck, EveryReportTellsTheSameFamily)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    TheFamily t(f);
    // Three generations; every place and year differs from every other.
    const LONG olof = t.Add(L"Olof /Berg/", 'M', 1741, L"Grostorp", 1811, L"Kalmar");
    const LONG kerstin = t.Add(L"Kerstin /Dahl/", 'F', 1745, L"Vimmerby", 1815, L"Eksjö");
    const LONG nils = t.Add(L"Nils /Berg/", 'M', 1770, L"Lund", 1840, L"Ystad");
    const LONG sigrid = t.Add(L"Sigrid /Ek/", 'F', 1772, L"Malmö", 1842, L"Trelleborg");
    const LONG johan = t.Add(L"Johan /Berg/", 'M', 1799, L"Kivik", 0, nullptr);
    const LONG maja = t.Add(L"Maja /Berg/", 'F', 1801, L"Simrishamn", 0, nullptr);
    {
        // Maja's birth is known only to lie between two years.
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(maja, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(L"BET 1800 AND 1802");
        ASSERT_EQ(K5_UpdateRecord(maja, kKindIndividual, &ind, 0), 1);
        t.people[maja].birthYear = 1800;
    }
    t.Marry(olof, kerstin, 1766, L"Växjö", {nils});
    t.Marry(nils, sigrid, 1797, L"Höör", {johan, maja});

    // The reports' options as a user picks them for whole texts.
    const int appendVal = GetOptions().m_nAppendVal;
    GetOptions().m_nAppendVal = 0;
    WriteReportInt(L"IndRpt", L"ListOpt", 0);
    WriteReportInt(L"IndRpt", L"ParInd", 1);
    WriteReportInt(L"FgrRpt", L"ListOpt", 0);
    for (const wchar_t* s : {L"AncRpt", L"DescRpt"}) {
        WriteReportInt(s, L"Type", 0);
        WriteReportInt(s, L"DateType", 2);
        WriteReportInt(s, L"StdBirthPl", 1);
        WriteReportInt(s, L"StdDeathPl", 1);
    }
    for (const auto& [key, value] : std::initializer_list<std::pair<const wchar_t*, int>>{
             {L"Gens", 10}, {L"Index", 1}, {L"OtherEvents", 1}})
        WriteReportInt(L"BkRpt", key, value);

    // The individual summary of each person: his facts, his parents, his
    // spouses and children, and his marriages' years and places.
    for (const auto& [rin, p] : t.people) {
        NextRun().startRIN = rin;
        TextLog log;
        CRecording<CIndividualSummaryReport> report(&log);
        ASSERT_GE(DrawPages(report, log), 1);
        const std::wstring all = AllText(log);
        ExpectPerson(L"summary", all, p);
        if (rin == maja)
            ExpectBetween(L"summary of " + p.name, all);
        for (const Family& fam : t.families) {
            const bool parent = fam.husband == rin || fam.wife == rin;
            const bool child = std::find(fam.children.begin(), fam.children.end(), rin) != fam.children.end();
            if (child) {
                EXPECT_TRUE(Has(all, t.people[fam.husband].name)) << U8(p.name) << ": father";
                EXPECT_TRUE(Has(all, t.people[fam.wife].name)) << U8(p.name) << ": mother";
            }
            if (parent) {
                EXPECT_TRUE(Has(all, t.people[fam.husband == rin ? fam.wife : fam.husband].name)) << U8(p.name);
                for (LONG c : fam.children)
                    EXPECT_TRUE(Has(all, t.people[c].name)) << U8(p.name) << ": child";
                ExpectMarriage(L"summary of " + p.name, all, fam);
            }
        }
    }

    // The family group record of each family: both spouses and every
    // child with their facts, and the marriage.
    for (const Family& fam : t.families) {
        FamilyGroupReportParams params;
        params.mrin = fam.mrin;
        TextLog log;
        CRecording<CFamilyGroupReport> report(&log, params);
        ASSERT_GE(DrawPages(report, log), 1);
        const std::wstring all = AllText(log);
        for (LONG who : {fam.husband, fam.wife})
            ExpectPerson(L"family group record", all, t.people[who]);
        for (LONG c : fam.children)
            ExpectPerson(L"family group record", all, t.people[c]);
        ExpectMarriage(L"family group record", all, fam);
        if (fam.husband == nils)
            ExpectBetween(L"family group record", all);
    }

    // The books: the Ahnentafel book of the youngest tells every ancestor,
    // the register book of the eldest every descendant, with their
    // marriages.
    {
        NextRun().startRIN = johan;
        TextLog log;
        CBookTexts<CAhnentafelBookReport> book(&log);
        ASSERT_GE(DrawPages(book, log), 1);
        const std::wstring all = AllText(log, book.texts);
        for (LONG who : {johan, nils, sigrid, olof, kerstin})
            ExpectPerson(L"Ahnentafel book", all, t.people[who]);
        for (const Family& fam : t.families)
            ExpectMarriage(L"Ahnentafel book", all, fam);
    }
    {
        NextRun().startRIN = olof;
        TextLog log;
        CBookTexts<CModifiedRegisterBookReport> book(&log);
        ASSERT_GE(DrawPages(book, log), 1);
        const std::wstring all = AllText(log, book.texts);
        for (const auto& [rin, p] : t.people)
            ExpectPerson(L"register book", all, p);
        for (const Family& fam : t.families)
            ExpectMarriage(L"register book", all, fam);
        ExpectBetween(L"register book", all);
    }

    // The charts: the ancestry chart of the youngest, the descendancy chart
    // of the eldest (full dates, birth and death places), the pedigree
    // chart of the youngest.
    {
        TextLog log;
        CRecording<CAncestryChartReport> chart(&log, ChartReportParams{(int32_t)johan, 999, 1});
        ASSERT_GE(DrawPages(chart, log), 1);
        const std::wstring all = AllText(log);
        for (LONG who : {johan, nils, sigrid, olof, kerstin})
            ExpectPerson(L"ancestry chart", all, t.people[who]);
    }
    {
        TextLog log;
        CRecording<CDescendancyChartReport> chart(&log, ChartReportParams{(int32_t)olof, 999, 1});
        ASSERT_GE(DrawPages(chart, log), 1);
        const std::wstring all = AllText(log);
        for (const auto& [rin, p] : t.people)
            ExpectPerson(L"descendancy chart", all, p);
        for (const Family& fam : t.families)
            ExpectMarriage(L"descendancy chart", all, fam, false);
        ExpectBetween(L"descendancy chart", all);
    }
    {
        PedigreeReportParams params;
        params.rin = johan;
        TextLog log;
        CRecording<CPedigreeChartReport> chart(&log, params);
        ASSERT_GE(DrawPages(chart, log), 1);
        const std::wstring all = AllText(log);
        for (LONG who : {johan, nils, sigrid, olof, kerstin})
            ExpectPerson(L"pedigree chart", all, t.people[who]);
        for (const Family& fam : t.families)
            ExpectMarriage(L"pedigree chart", all, fam);
    }
    GetOptions().m_nAppendVal = appendVal;
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

} // namespace
