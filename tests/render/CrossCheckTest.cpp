// tests/render/CrossCheckTest.cpp
// One family of three generations written by every report that tells of
// people, in the started program: the individual summary of each person,
// the family group record of each family, both books, the ancestry and
// descendancy charts, the pedigree chart, the lists, the calendar, the
// custom report and the web site. Each report must tell the same facts of
// the people it shows, whole: their names, their parents, spouses and
// children where the report lists them, and the dates (as the program
// shows them) and places of birth, marriage and death. What a report
// prints must be in the family file as written: every date it prints is
// one of the family's, and every person it names by a given name is
// printed with the whole name at least once.
#include <gtest/gtest.h>

#include "collect/web/WebPages.h"
#include "collect/web/WebSite.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "render/AhnentafelBookReport.h"
#include "render/CalendarReport.h"
#include "render/ChartReports.h"
#include "render/CustomReport.h"
#include "render/FamilyGroupReport.h"
#include "render/ListReports.h"
#include "render/PedigreeChartReport.h"
#include "render/RegisterBookReport.h"
#include "render/SummaryReport.h"
#include "reports/framework/CustomReportLayout.h"
#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/Options.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

struct Person {
    std::wstring given, surname;  // as written
    std::wstring name;            // given names first, as the reports print it
    LONG rin = 0;
    std::wstring birthDate, deathDate;   // as the program shows them
    int birthYear = 0;                   // the western year of the birth (a life-year tag prints it)
    std::wstring birthPlace, deathPlace;
};

struct Family {
    LONG mrin = 0;
    LONG husband = 0, wife = 0;
    std::vector<LONG> children;
    std::wstring date;            // as the program shows it
    std::wstring place;
};

class TheFamily {
public:
    explicit TheFamily(CollectFamily& f) : m_f(f) {}
    LONG Add(const wchar_t* slashName, char sex, int born, const wchar_t* bornAt, int died, const wchar_t* diedAt)
    {
        Person p;
        p.rin = m_f.Person(slashName, sex);
        const std::wstring written = slashName;
        const size_t slash = written.find(L'/');
        p.given = written.substr(0, slash - 1);
        p.surname = written.substr(slash + 1, written.size() - slash - 2);
        p.name = p.given + L" " + p.surname;
        p.birthPlace = bornAt;
        p.deathPlace = diedAt ? diedAt : L"";
        SetDates(p, (L"12 MAR " + std::to_wstring(born)).c_str(), bornAt,
                 died ? (L"4 JUL " + std::to_wstring(died)).c_str() : nullptr, diedAt);
        return p.rin;
    }
    // Writes a person's birth (and death) and keeps the dates as shown.
    void SetDates(Person& p, const wchar_t* born, const wchar_t* bornAt, const wchar_t* died = nullptr,
                  const wchar_t* diedAt = nullptr)
    {
        CIndividual ind;
        EXPECT_EQ(K5_GetRecord(p.rin, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(born);
        ind.GetBirth().GetPlace().SetText(bornAt);
        if (died) {
            ind.GetDeath().GetDate().SetText(died);
            ind.GetDeath().GetPlace().SetText(diedAt);
        }
        EXPECT_EQ(K5_UpdateRecord(p.rin, kKindIndividual, &ind, 0), 1);
        p.birthDate = ind.GetBirth().FormatDate().GetString();
        p.birthYear = ind.GetBirth().GetDate().GetYear();
        p.deathDate = ind.GetDeath().FormatDate().GetString();
        people[p.rin] = p;
    }
    LONG Marry(LONG husband, LONG wife, int year, const wchar_t* place, std::initializer_list<LONG> children)
    {
        Family fam;
        fam.mrin = m_f.Couple(husband, wife, children);
        fam.husband = husband;
        fam.wife = wife;
        fam.children = children;
        fam.place = place;
        CMarriage m;
        EXPECT_EQ(K5_GetRecord(fam.mrin, kKindMarriage, &m, 0, kNavExact), 1);
        m.GetMarriageEvent().GetDate().SetText((L"20 SEP " + std::to_wstring(year)).c_str());
        m.GetMarriageEvent().GetPlace().SetText(place);
        EXPECT_EQ(K5_UpdateRecord(fam.mrin, kKindMarriage, &m, 0), 1);
        fam.date = m.GetMarriageEvent().FormatDate().GetString();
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

// The person's name whole: given names first, or surname first as the
// lists and indexes print it.
bool HasName(const std::wstring& all, const Person& p)
{
    return Has(all, p.name) || Has(all, p.surname + L", " + p.given);
}

// What a report must hold of one person: the whole name, the whole dates
// and the places of birth and death.
struct Shows {
    bool dates = true, places = true;
};

// A date whole as tables print it, or as a sentence words a range
// ("between 1800 and 1802" for "bet 1800 and 1802").
bool HasDate(const std::wstring& all, const std::wstring& date)
{
    if (Has(all, date))
        return true;
    return date.compare(0, 4, L"bet ") == 0 && Has(all, L"between " + date.substr(4));
}

void ExpectPerson(const std::wstring& report, const std::wstring& all, const Person& p, Shows shows = {})
{
    SCOPED_TRACE(U8(report + L": " + p.name));
    EXPECT_TRUE(HasName(all, p)) << "name in:\n" << U8(all);
    if (shows.dates) {
        EXPECT_TRUE(HasDate(all, p.birthDate)) << "date of birth " << U8(p.birthDate) << " in:\n" << U8(all);
        if (!p.deathDate.empty())
            EXPECT_TRUE(HasDate(all, p.deathDate)) << "date of death " << U8(p.deathDate);
    }
    if (shows.places) {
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
    SCOPED_TRACE(U8(report + L": marriage of " + fam.date));
    EXPECT_TRUE(Has(all, fam.date)) << "date of marriage";
    if (place)
        EXPECT_TRUE(Has(all, fam.place)) << "place of marriage";
}

// What the report printed is in the family file as written: every date
// (a day, a month and a year) and every year it prints is one of the
// family's (or today's, the date of the chart), and every person it names
// by a given name it prints with the whole name at least once.
void ExpectOnlyTheFile(const std::wstring& report, const std::wstring& all, const TheFamily& t)
{
    SCOPED_TRACE(U8(report) + ": facts not in the family file");
    std::set<std::wstring> dates, years;
    auto keep = [&](const std::wstring& date) {
        if (date.empty())
            return;
        dates.insert(date);
        static const std::wregex year(L"\\b1[6-9][0-9][0-9]\\b");
        for (std::wsregex_iterator i(date.begin(), date.end(), year), end; i != end; ++i)
            years.insert(i->str());
    };
    for (const auto& [rin, p] : t.people) {
        keep(p.birthDate);
        keep(std::to_wstring(p.birthYear));
        keep(p.deathDate);
    }
    for (const Family& fam : t.families)
        keep(fam.date);
    static const std::wregex date(L"\\b[0-9]{1,2} [A-Z][a-z]{2,8} [0-9]{4}\\b");
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const std::wstring thisYear = std::to_wstring(now.wYear);
    for (std::wsregex_iterator i(all.begin(), all.end(), date), end; i != end; ++i) {
        const std::wstring d = i->str();
        if (d.substr(d.size() - 4) != thisYear)
            EXPECT_TRUE(dates.count(d)) << "a date not in the file: " << U8(d);
    }
    static const std::wregex year(L"\\b1[6-9][0-9][0-9]\\b");
    for (std::wsregex_iterator i(all.begin(), all.end(), year), end; i != end; ++i)
        EXPECT_TRUE(years.count(i->str())) << "a year not in the file: " << U8(i->str());
    for (const auto& [rin, p] : t.people) {
        const std::wregex given(L"\\b" + p.given + L"\\b");
        if (std::regex_search(all, given))
            EXPECT_TRUE(HasName(all, p)) << U8(p.name) << " named but never printed whole";
    }
}

// The text of an RTF file as a word processor shows it: control words
// and the groups of fonts, colours, styles and information left out, a
// paragraph, cell, row, line or tab a line break, \\'hh a code-page-1252
// letter and \\uN a character (its replacement skipped).
std::wstring RtfText(const std::string& rtf)
{
    std::wstring out;
    std::vector<bool> skip{false};
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            skip.push_back(skip.back());
        } else if (c == '}') {
            if (skip.size() > 1)
                skip.pop_back();
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[i + 1];
            if (n == '\'' && i + 3 < rtf.size()) {
                if (!skip.back())
                    out += (wchar_t)(unsigned char)std::stoi(rtf.substr(i + 2, 2), nullptr, 16);
                i += 3;
            } else if (n == '*') {
                skip.back() = true;
                ++i;
            } else if (std::isalpha((unsigned char)n)) {
                size_t j = i + 1;
                while (j < rtf.size() && std::isalpha((unsigned char)rtf[j]))
                    ++j;
                const std::string word = rtf.substr(i + 1, j - i - 1);
                size_t k = j;
                if (k < rtf.size() && (rtf[k] == '-' || std::isdigit((unsigned char)rtf[k])))
                    ++k;
                while (k < rtf.size() && std::isdigit((unsigned char)rtf[k]))
                    ++k;
                const std::string param = rtf.substr(j, k - j);
                if (k < rtf.size() && rtf[k] == ' ')
                    ++k;
                i = k - 1;
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info")
                    skip.back() = true;
                else if (skip.back())
                    continue;
                else if (word == "par" || word == "cell" || word == "row" || word == "line" || word == "tab")
                    out += L'\n';
                else if (word == "u" && !param.empty()) {
                    out += (wchar_t)(std::stoi(param) & 0xFFFF);
                    if (i + 1 < rtf.size() && rtf[i + 1] == '\\' && i + 2 < rtf.size() && rtf[i + 2] == '\'')
                        i += 4;
                    else
                        ++i;
                }
            } else {
                if (!skip.back() && n != '\r' && n != '\n')
                    out += (wchar_t)(unsigned char)n;
                ++i;
            }
        } else if (c != '\r' && c != '\n' && !skip.back()) {
            out += (wchar_t)(unsigned char)c;
        }
    }
    return out;
}

// A report of columns written as RTF (the lists' and the custom report's
// cells are drawn straight to the page, where the recording does not see
// them; the file holds them as drawn): its text.
std::wstring WrittenText(CReport& report)
{
    const std::wstring path = CheckFolder() + L"\\cross-check.rtf";
    ::DeleteFileW(path.c_str());
    report.m_bPrintToFile = 1;
    report.m_strOutputPath = path.c_str();
    TextLog log;
    EXPECT_GE(DrawPages(report, log), 1);
    const std::wstring text = RtfText(testpaths::ReadFileBytes(path));
    ::DeleteFileW(path.c_str());
    return text;
}

// The text of every page of a web site: its files read as UTF-8, tags
// taken out, the entities read back.
std::wstring SiteText(const std::wstring& folder)
{
    std::wstring all;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW((folder + L"\\*.htm").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return all;
    do {
        const std::string bytes = testpaths::ReadFileBytes(folder + L"\\" + fd.cFileName);
        std::wstring page(bytes.size(), L'\0');
        page.resize(::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), &page[0], (int)page.size()));
        bool tag = false;
        for (size_t i = 0; i < page.size(); ++i) {
            const wchar_t c = page[i];
            if (c == L'<')
                tag = true;
            else if (c == L'>') {
                tag = false;
                all += L'\n';
            } else if (!tag && c == L'&') {
                const size_t semi = page.find(L';', i);
                const std::wstring entity = page.substr(i + 1, semi - i - 1);
                if (entity == L"amp") all += L'&';
                else if (entity == L"lt") all += L'<';
                else if (entity == L"gt") all += L'>';
                else if (entity == L"quot") all += L'"';
                else if (entity == L"nbsp") all += L' ';
                else if (!entity.empty() && entity[0] == L'#')
                    all += (wchar_t)(entity[1] == L'x' ? std::stoi(entity.substr(2), nullptr, 16) : std::stoi(entity.substr(1)));
                i = semi;
            } else if (!tag)
                all += c;
        }
        all += L'\n';
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return all;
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
    // Maja's birth is known only to lie between two years; Johan's is
    // written as an era date in words.
    t.SetDates(t.people[maja], L"BET 1800 AND 1802", L"Simrishamn");
    t.SetDates(t.people[johan], L"寛政十一年三月十二日", L"Kivik");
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
        ExpectOnlyTheFile(L"summary of " + p.name, all, t);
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
        ExpectOnlyTheFile(L"family group record", all, t);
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
        ExpectOnlyTheFile(L"Ahnentafel book", all, t);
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
        ExpectOnlyTheFile(L"register book", all, t);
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
        ExpectOnlyTheFile(L"ancestry chart", all, t);
        for (LONG who : {johan, nils, sigrid, olof, kerstin})
            ExpectPerson(L"ancestry chart", all, t.people[who]);
    }
    {
        TextLog log;
        CRecording<CDescendancyChartReport> chart(&log, ChartReportParams{(int32_t)olof, 999, 1});
        ASSERT_GE(DrawPages(chart, log), 1);
        const std::wstring all = AllText(log);
        ExpectOnlyTheFile(L"descendancy chart", all, t);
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
        ExpectOnlyTheFile(L"pedigree chart", all, t);
        for (LONG who : {johan, nils, sigrid, olof, kerstin})
            ExpectPerson(L"pedigree chart", all, t.people[who]);
        for (const Family& fam : t.families)
            ExpectMarriage(L"pedigree chart", all, fam);
    }

    // The lists of everyone: by record number and by name (names, dates
    // of birth and death), and the marriage list (both spouses and the
    // marriage's date).
    NextRun().startRIN = 1;
    NextRun().endRIN = K5_GetMaxRIN(kKindIndividual);
    NextRun().fromName.clear();
    NextRun().toName.clear();
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    for (int mode : {102, 103}) {
        CSortedListReport list(mode);
        list.SetRun(NextRun());
        const std::wstring all = WrittenText(list);
        const std::wstring report = L"list " + std::to_wstring(mode);
        ExpectOnlyTheFile(report, all, t);
        for (const auto& [rin, p] : t.people)
            ExpectPerson(report, all, p, Shows{true, false});
    }
    {
        NextRun().mode = 0;
        NextRun().startRIN = 1;
        NextRun().endRIN = K5_GetMaxRIN(kKindMarriage);
        CMarriageListReport list;
        list.SetRun(NextRun());
        const std::wstring all = WrittenText(list);
        ExpectOnlyTheFile(L"marriage list", all, t);
        for (const Family& fam : t.families) {
            for (LONG who : {fam.husband, fam.wife})
                EXPECT_TRUE(HasName(all, t.people[who])) << "marriage list: " << U8(t.people[who].name);
            ExpectMarriage(L"marriage list", all, fam, false);
        }
    }

    // The custom report and the calendar of everyone: the custom report
    // with the name, the birth and the death, each with its place; the
    // calendar of March with the birthdays.
    std::vector<LONG> everyone;
    for (const auto& [rin, p] : t.people)
        everyone.push_back(rin);
    SelectIndividuals(everyone);
    {
        CCustomReportLayout& layout = CustomReportContextLayout();
        const CCustomReportLayout kept = layout;
        layout = CCustomReportLayout();
        for (int field : {6000, 6009, 6010, 6020, 6021}) {
            CustomReportColumn column;
            column.fieldId = field;
            column.width = 30;
            layout.columns.push_back(column);
        }
        CCustomReport report;
        report.SetRun(NextRun());
        const std::wstring all = WrittenText(report);
        layout = kept;
        ExpectOnlyTheFile(L"custom report", all, t);
        for (const auto& [rin, p] : t.people)
            ExpectPerson(L"custom report", all, p);
    }
    {
        WriteReportInt(L"CalendarRpt", L"Year", 2025);
        WriteReportInt(L"CalendarRpt", L"Month", 2);   // March (from 0), the births of the 12th
        WriteReportInt(L"CalendarRpt", L"Living", 0);
        WriteReportInt(L"CalendarRpt", L"WomenName", 0);   // names as written, not by the husband's surname
        TextLog log;
        CRecording<CCalendarReport> report(&log);
        ASSERT_GE(DrawPages(report, log), 1);
        const std::wstring all = AllText(log);
        ExpectOnlyTheFile(L"calendar", all, t);
        for (const auto& [rin, p] : t.people)
            // A birth between two years has no day to stand on; the era
            // date's day falls in April of the western calendar.
            if (rin != maja && rin != johan)
                EXPECT_TRUE(HasName(all, p)) << "calendar: " << U8(p.name) << " in:\n" << U8(all);
    }
    SelectIndividuals({});
    SetRtfOpenHook(oldHook);

    // The web site of the eldest's descendants: every page's text.
    {
        WebSite site;
        site.pageType = kWebDescendants;
        site.startRin = olof;
        site.folder = f.dir.File(L"site");
        site.heading = L"Berg";
        site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
        site.webSettings = WebSettingsSnapshot::Read();
        ASSERT_TRUE(GenerateWebSite(site));
        const std::wstring all = SiteText(site.folder);
        ExpectOnlyTheFile(L"web site", all, t);
        for (const auto& [rin, p] : t.people)
            ExpectPerson(L"web site", all, p);
        for (const Family& fam : t.families)
            ExpectMarriage(L"web site", all, fam);
        ExpectBetween(L"web site", all);
    }
    GetOptions().m_nAppendVal = appendVal;
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

} // namespace
