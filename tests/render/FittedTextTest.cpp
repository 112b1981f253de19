// tests/render/FittedTextTest.cpp
// Long names, era dates, date ranges and places of three levels in the
// reports that fit texts into fixed room, run in the started program on the
// printer's pages: the ancestry and descendancy charts with full dates and
// places, the family group records, the pedigree chart with its index and
// its submitter's telephone, both books with their indexes and the
// calendar. Each report must print every person's name whole at least once
// (the calendar's cells, which do not wrap, may cut the given names with
// "\u2026") and never shortened to initials, every date it prints whole (an
// era date with its month and day, a range with "bet"), and a place with
// its levels as written (never a level cut to its initial).
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "lang/ids/collect.h"
#include "render/AhnentafelBookReport.h"
#include "render/CalendarReport.h"
#include "render/ChartReports.h"
#include "render/FamilyGroupReport.h"
#include "render/PedigreeChartReport.h"
#include "render/RegisterBookReport.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "ui/Options.h"

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

struct Who {
    LONG rin = 0;
    std::wstring given, surname;   // as written
    std::wstring birth;            // the birth date as the program shows it whole
};

std::vector<std::wstring> Words(const std::wstring& text)
{
    std::vector<std::wstring> out;
    std::wstring w;
    for (wchar_t c : text) {
        if (c == L' ' || c == L',' || c == L'(' || c == L')' || c == L'.') {
            if (!w.empty())
                out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty())
        out.push_back(w);
    return out;
}

// A drawn text that names the person by initials: it holds the surname and
// a lone capital that is the initial of a given name the text leaves out.
bool ShowsInitials(const std::wstring& text, const Who& p)
{
    if (text.find(p.surname) == std::wstring::npos)
        return false;
    const std::vector<std::wstring> words = Words(text);
    for (const std::wstring& g : Words(p.given)) {
        if (text.find(g) != std::wstring::npos)
            continue;
        for (const std::wstring& w : words)
            if (w.size() == 1 && w[0] == g[0])
                return true;
    }
    return false;
}

// A name whose end was cut without the mark: a word of the text that is a
// shorter beginning of one of the person's names and is not followed by
// the ellipsis "\u2026" (one letter is the initials' fault, checked apart).
bool ShowsCutName(const std::wstring& text, const Who& p)
{
    if (text.find(p.surname) == std::wstring::npos)
        return false;   // not a text that names the person
    std::vector<std::wstring> names = Words(p.given);
    names.push_back(p.surname);
    const std::vector<std::wstring> words = Words(text);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring& w = words[i];
        if (w.size() < 2)
            continue;
        for (const std::wstring& n : names) {
            if (w.size() >= n.size() || n.compare(0, w.size(), w) != 0)
                continue;
            const size_t at = text.find(w);
            if (text.compare(at + w.size(), 1, L"\u2026") != 0 && text.find(n) == std::wstring::npos)
                return true;
        }
    }
    return false;
}

std::wstring AllText(const TextLog& log, const std::set<std::wstring>& more = {})
{
    std::wstring all;
    for (const Page& p : log.pages)
        for (const DrawnText& t : p)
            all += t.text + L"\n";
    for (const std::wstring& t : more)
        all += t + L"\n";
    return all;
}

TEST(FittedText, NamesDatesAndPlacesPrintWholeInEveryFittingReport)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    std::vector<Who> people;
    auto add = [&](const wchar_t* given, const wchar_t* surname, char sex, const wchar_t* born, const wchar_t* place,
                   const wchar_t* died) {
        Who p;
        p.given = given;
        p.surname = surname;
        p.rin = f.Person((p.given + L" /" + p.surname + L"/").c_str(), sex);
        CIndividual ind;
        EXPECT_EQ(K5_GetRecord(p.rin, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(born);
        ind.GetBirth().GetPlace().SetText(place);
        if (died) {
            ind.GetDeath().GetDate().SetText(died);
            ind.GetDeath().GetPlace().SetText(L"Hasle, Bornholm, Denmark");
        }
        EXPECT_EQ(K5_UpdateRecord(p.rin, kKindIndividual, &ind, 0), 1);
        p.birth = ind.GetBirth().FormatDate().GetString();
        people.push_back(p);
        return p.rin;
    };
    // Given names long enough that a chart line with full dates and places
    // has to give room somewhere; an era date, a range and a qualifier.
    const LONG astrid = add(L"Astrid Sofia Andersdotter", L"Smith", 'F', L"明治四十一年三月二十一日",
                            L"Rønne, Bornholm, Denmark", nullptr);
    const LONG karl = add(L"Karl Magnus Fredrik", L"Willard", 'M', L"BET 1794 AND 1796", L"Rønne, Bornholm, Denmark",
                          L"28 NOV 1862");
    const LONG maria = add(L"Maria Elisabeth", L"Ericsdotter", 'F', L"ABT 1775", L"Aakirkeby, Bornholm, Denmark",
                           L"3 FEB 1850");
    const LONG johan = add(L"Johan Kristoffer", L"Anderson", 'M', L"14 JUN 1905", L"Nexø, Bornholm, Denmark", nullptr);
    const LONG parents = f.Couple(karl, maria, {astrid});
    const LONG wed = f.Couple(johan, astrid, {});
    CMarriage m;
    ASSERT_EQ(K5_GetRecord(wed, kKindMarriage, &m, 0, kNavExact), 1);
    m.GetMarriageEvent().GetDate().SetText(L"2 MAR 1930");
    ASSERT_EQ(K5_UpdateRecord(wed, kKindMarriage, &m, 0), 1);

    const int appendVal = GetOptions().m_nAppendVal;
    GetOptions().m_nAppendVal = 0;
    for (const wchar_t* s : {L"AncRpt", L"DescRpt"}) {
        WriteReportInt(s, L"Type", 0);
        WriteReportInt(s, L"DateType", 2);
        WriteReportInt(s, L"StdBirthPl", 1);
        WriteReportInt(s, L"StdDeathPl", 1);
    }
    // The pedigree chart's submitter block, with a telephone longer than
    // the room after its label.
    const std::wstring phone = L"+33 (0)1 42 68 53 00 poste 4417";
    SubmitterData submitter;
    submitter.texts[0] = L"Margarethe Sørensen";
    submitter.texts[6] = phone;
    ASSERT_EQ(K5_UpdateRecord(1, kKindSubmitter, RecordRef(&submitter)), 1);
    WriteReportInt(L"PedRpt", L"IncludeSubmit", 1);
    WriteReportInt(L"BkRpt", L"Index", 1);
    WriteReportInt(L"CalendarRpt", L"Year", 2024);
    WriteReportInt(L"CalendarRpt", L"Month", 2);
    WriteReportInt(L"CalendarRpt", L"Living", 0);

    struct Case {
        const wchar_t* report;
        std::vector<LONG> shown;      // the people it must name whole
        bool dates;                   // prints birth dates whole
        bool places;                  // prints "Rønne, Bornholm, Denmark"
        bool mayCut;                  // may cut given names with "\u2026" before the surname
        std::function<std::wstring()> run;
    };
    auto familyGroup = [](LONG mrin) {
        return [mrin] {
            FamilyGroupReportParams params;
            params.mrin = mrin;
            TextLog log;
            CRecording<CFamilyGroupReport> report(&log, params);
            EXPECT_GE(DrawPages(report, log), 1);
            return AllText(log);
        };
    };
    auto chart = [](bool desc, LONG rin) {
        return [desc, rin] {
            TextLog log;
            std::unique_ptr<CRecording<CAncestryChartReport>> a;
            std::unique_ptr<CRecording<CDescendancyChartReport>> d;
            if (desc) {
                d = std::make_unique<CRecording<CDescendancyChartReport>>(&log, ChartReportParams{(int32_t)rin, 999, 1});
                EXPECT_GE(DrawPages(*d, log), 1);
            } else {
                a = std::make_unique<CRecording<CAncestryChartReport>>(&log, ChartReportParams{(int32_t)rin, 999, 1});
                EXPECT_GE(DrawPages(*a, log), 1);
            }
            return AllText(log);
        };
    };
    const Case cases[] = {
        {L"ancestry chart", {astrid, karl, maria}, true, true, false, chart(false, astrid)},
        {L"family group record of the parents", {karl, maria, astrid}, true, true, false, familyGroup(parents)},
        {L"family group record of the wedding", {johan, astrid}, true, true, false, familyGroup(wed)},
        {L"descendancy chart", {karl, maria, astrid, johan}, true, true, false, chart(true, karl)},
        {L"pedigree chart and index", {astrid, karl, maria}, true, true, false,
         [&] {
             PedigreeReportParams params;
             params.rin = astrid;
             params.makeIndex = 1;
             TextLog log;
             CRecording<CPedigreeChartReport> report(&log, params);
             EXPECT_GE(DrawPages(report, log), 2);
             const std::wstring all = AllText(log);
             EXPECT_NE(all.find(L"\n" + phone + L"\n"), std::wstring::npos) << "the telephone whole";
             return all;
         }},
        {L"Ahnentafel book", {astrid, karl, maria}, false, false, false,
         [&] {
             NextRun().startRIN = astrid;
             TextLog log;
             CBookTexts<CAhnentafelBookReport> book(&log);
             EXPECT_GE(DrawPages(book, log), 1);
             return AllText(log, book.texts);
         }},
        {L"calendar", {astrid, johan}, false, false, true,
         [&] {
             SelectIndividuals({astrid, johan});
             TextLog log;
             CRecording<CCalendarReport> report(&log);
             EXPECT_GE(DrawPages(report, log), 1);
             SelectIndividuals({});
             return AllText(log);
         }},
        {L"register book", {karl, maria, astrid, johan}, false, false, false,
         [&] {
             NextRun().startRIN = karl;
             TextLog log;
             CBookTexts<CModifiedRegisterBookReport> book(&log);
             EXPECT_GE(DrawPages(book, log), 1);
             return AllText(log, book.texts);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.report));
        const std::wstring all = c.run();
        std::wistringstream lines(all);
        std::vector<std::wstring> texts;
        for (std::wstring line; std::getline(lines, line);)
            texts.push_back(line);
        for (const Who& p : people) {
            bool shown = false;
            for (LONG r : c.shown)
                shown = shown || r == p.rin;
            if (shown) {
                bool whole = all.find(p.given + L" " + p.surname) != std::wstring::npos ||
                             all.find(p.surname + L", " + p.given) != std::wstring::npos;
                for (const std::wstring& t : texts)
                    whole = whole || (c.mayCut && t.compare(0, 2, p.given, 0, 2) == 0 &&
                                      t.find(L"\u2026") != std::wstring::npos);
                EXPECT_TRUE(whole) << U8(p.given + L" " + p.surname) << " never printed whole:\n" << U8(all);
                if (c.dates) {
                    EXPECT_NE(all.find(p.birth), std::wstring::npos) << "birth date " << U8(p.birth) << ":\n" << U8(all);
                }
            }
            for (const std::wstring& t : texts) {
                EXPECT_FALSE(ShowsInitials(t, p)) << "initials: " << U8(t);
                EXPECT_FALSE(ShowsCutName(t, p)) << "cut without a mark: " << U8(t);
            }
        }
        if (c.places) {
            EXPECT_NE(all.find(L"Rønne, Bornholm, Denmark"), std::wstring::npos) << U8(all);
        }
        EXPECT_EQ(all.find(L"Rønne, B,"), std::wstring::npos) << "a level cut to its initial";
    }

    // The ancestry chart, the family group record of the wedding and the
    // pedigree chart with its index printed on
    // the PDF printer through the program's view: the layout check reads
    // the pages back and finds any of these values printed cut short.
    const ProgramView pv = ActiveProgramView();
    ASSERT_NE(pv.view, nullptr);
    std::wstring values;
    for (const Who& p : people)
        values += L"value: " + p.given + L" " + p.surname + L"\nvalue: " + p.birth + L"\n";
    values += L"value: Rønne, Bornholm, Denmark\nvalue: Hasle, Bornholm, Denmark\nvalue: " + phone + L"\n";
    struct Printed {
        const wchar_t* key;
        UINT job;
        std::function<CPrintObject*(TextLog*)> make;
    };
    const Printed printed[] = {
        {L"report-fitted-ancestry", IDS_ANCESTRY_CHART,
         [&](TextLog* log) { return new CRecording<CAncestryChartReport>(log, ChartReportParams{(int32_t)astrid, 999, 1}); }},
        {L"report-fitted-family-group", IDS_FAMILY_GROUP_RECORD,
         [&](TextLog* log) {
             FamilyGroupReportParams params;
             params.mrin = wed;
             return new CRecording<CFamilyGroupReport>(log, params);
         }},
        {L"report-fitted-pedigree", IDS_PEDIGREE_CHART,
         [&](TextLog* log) {
             PedigreeReportParams params;
             params.rin = astrid;
             params.makeIndex = 1;
             return new CRecording<CPedigreeChartReport>(log, params);
         }},
    };
    for (const Printed& p : printed) {
        TextLog log;
        PrintThroughView(pv.view, pv.frame, p.make(&log));
        ASSERT_GE(log.pages.size(), 1u) << U8(p.key);
        ExpectedTexts expect;
        expect.key = p.key;
        expect.job = LoadStringText(p.job);
        expect.artefact = p.key;
        expect.older = -1;   // the newest print that holds its texts
        expect.pdfTexts = {L"Astrid Sofia Andersdotter Smith", L"Karl Magnus Fredrik Willard"};
        WriteExpectedTexts(expect);
        AppendExpected(p.key, values);
    }
    GetOptions().m_nAppendVal = appendVal;
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

} // namespace
