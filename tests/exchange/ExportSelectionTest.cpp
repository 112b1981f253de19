// tests/exchange/ExportSelectionTest.cpp
// Which records an export takes: the families that go with the selected
// individuals, and the descendant and ancestor walks of the web pages'
// commands over a pedigree collapse (cousins who married) and a person who
// is his own ancestor, where the walk must end.
#include "tests/exchange/ExportTestKit.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"

#include <gtest/gtest.h>

#include <set>

using namespace exportkit;

namespace {

// The record numbers of the records of a kind ('I' or 'F') in the lines.
std::set<LONG> Written(const std::vector<std::wstring>& lines, wchar_t kind)
{
    std::set<LONG> out;
    const std::wstring tail = kind == L'I' ? L"@ INDI" : L"@ FAM";
    for (const std::wstring& l : lines)
        if (l.rfind(std::wstring(L"0 @") + kind, 0) == 0 && l.size() > tail.size() &&
            l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
            out.insert(std::stol(l.substr(4)));
    return out;
}

GedcomOptions Plain()
{
    GedcomOptions o;
    o.living = 1;
    return o;
}

} // namespace

TEST(ExportSelection, FamiliesThatGoWithTheSelected)
{
    SearchTestFamily f;
    LanguageLibraryScope strings;
    const LONG father = f.Person(L"Karl /Berg/", 'M'), mother = f.Person(L"Ida /Holm/", 'F');
    const LONG c1 = f.Person(L"Nils /Berg/", 'M'), c2 = f.Person(L"Eva /Berg/", 'F');
    const LONG second = f.Person(L"Maj /Lund/", 'F'), c3 = f.Person(L"Per /Berg/", 'M');
    const LONG single = f.Person(L"Sara /Ek/", 'F'), k = f.Person(L"Ola /Ek/", 'M');
    const LONG fam1 = f.Couple(father, mother, {c1, c2});
    const LONG fam2 = f.Couple(father, second, {c3});
    const LONG fam3 = f.Couple(0, single, {k});
    struct Case { std::vector<LONG> selected; std::set<LONG> families; const char* why; };
    const Case cases[] = {
        {{c1, father}, {fam1}, "the father is selected; his marriage to an unselected wife is not taken through him"},
        {{c1}, {}, "both parents exist, neither is selected, no other child is"},
        {{c1, c2}, {fam1}, "another child of the family is selected"},
        {{father, second}, {fam2}, "a marriage whose spouse is selected"},
        {{mother}, {}, "a spouse who is not selected"},
        {{k}, {fam3}, "a family without a father"},
    };
    for (const Case& c : cases) {
        CSearchFilter selection;
        selection.CreateSet(1, 20);
        selection.m_nUseSet1 = 1;
        for (LONG r : c.selected) selection.Select(1, r, 1);
        const Export e = RunExport(f.dir.File(L"sel.ged"), Plain(), nullptr, nullptr, nullptr, &selection);
        ASSERT_EQ(e.ok, 1) << c.why;
        EXPECT_TRUE(e.problems.empty()) << c.why << (e.problems.empty() ? "" : e.problems[0]);
        EXPECT_EQ(Written(e.lines, L'I'), std::set<LONG>(c.selected.begin(), c.selected.end())) << c.why;
        EXPECT_EQ(Written(e.lines, L'F'), c.families) << c.why;
        if (c.selected == std::vector<LONG>{c1, father}) {
            const auto fam = Record(e.lines, L"0 @F" + std::to_wstring(fam1) + L"@ FAM");
            EXPECT_TRUE(Has(fam, L"1 HUSB @I" + std::to_wstring(father) + L"@"));
            EXPECT_TRUE(Has(fam, L"1 CHIL @I" + std::to_wstring(c1) + L"@"));
            EXPECT_FALSE(Contains(fam, L"WIFE")) << "the wife is not written";
            EXPECT_FALSE(Has(fam, L"1 CHIL @I" + std::to_wstring(c2) + L"@"));
            EXPECT_FALSE(Contains(Record(e.lines, L"0 @I" + std::to_wstring(father) + L"@ INDI"),
                                  L"@F" + std::to_wstring(fam2) + L"@"));
        }
    }
}

TEST(ExportSelection, WalksEndOverCollapseAndLoops)
{
    SearchTestFamily f;
    LanguageLibraryScope strings;
    // Grandparents g1 + g2 have a and b; a + x have p, b + y have q; the
    // cousins p and q married and have z.
    const LONG g1 = f.Person(L"Jon /Dahl/", 'M'), g2 = f.Person(L"Liv /Dahl/", 'F');
    const LONG a = f.Person(L"Are /Dahl/", 'M'), b = f.Person(L"Bo /Dahl/", 'M');
    const LONG x = f.Person(L"Kari /Vik/", 'F'), y = f.Person(L"Siv /Rud/", 'F');
    const LONG p = f.Person(L"Pål /Dahl/", 'M'), q = f.Person(L"Kaja /Dahl/", 'F');
    const LONG z = f.Person(L"Zia /Dahl/", 'F');
    const LONG fg = f.Couple(g1, g2, {a, b});
    const LONG fa = f.Couple(a, x, {p});
    const LONG fb = f.Couple(b, y, {q});
    const LONG fpq = f.Couple(p, q, {z});
    // A person who is his own ancestor: l's son n is also l's father.
    const LONG l = f.Person(L"Loop /Self/", 'M'), m = f.Person(L"Mia /Self/", 'F'), n = f.Person(L"Nat /Self/", 'M');
    const LONG o = f.Person(L"Oda /Self/", 'F');
    const LONG flm = f.Couple(l, m, {n});
    const LONG fno = f.Couple(n, o, {l});

    struct Case {
        GedcomCommand command;
        std::set<LONG> individuals, families;
        const char* why;
    };
    const Case cases[] = {
        {{z, 4, 3, 0}, {z, p, q, a, x, b, y, g1, g2}, {fpq, fa, fb, fg}, "ancestors through a collapse, each once"},
        {{z, 4, 1, 0}, {z, p, q}, {fpq}, "one generation of ancestors and the family between"},
        {{g1, 3, 2, 0}, {g1, g2, a, b, x, y, p, q}, {fg, fa, fb}, "two generations of descendants with their spouses"},
        {{p, 4, 1, 1}, {p, a, x, q, z}, {fa, fpq}, "ancestors with one generation of their descendants"},
        {{l, 4, 50, 0}, {l, m, n, o}, {flm, fno}, "a person who is his own ancestor: the walk ends"},
        {{l, 3, 50, 0}, {l, m, n, o}, {flm, fno}, "and his own descendant"},
    };
    for (const Case& c : cases) {
        const std::vector<GedcomCommand> commands{c.command};
        const Export e = RunExport(f.dir.File(L"walk.ged"), Plain(), nullptr, nullptr, &commands);
        ASSERT_EQ(e.ok, 1) << c.why;
        EXPECT_TRUE(e.problems.empty()) << c.why << (e.problems.empty() ? "" : e.problems[0]);
        EXPECT_EQ(Written(e.lines, L'I'), c.individuals) << c.why;
        EXPECT_EQ(Written(e.lines, L'F'), c.families) << c.why;
    }
}

TEST(ExportSelection, RecordsThatCannotBeRead)
{
    SearchTestFamily f;
    LanguageLibraryScope strings;
    const LONG a = f.Person(L"Ada /Holm/", 'F'), b = f.Person(L"Bo /Holm/", 'M'), c = f.Person(L"Cy /Holm/", 'M');
    const LONG gone = f.Couple(b, a, {});
    const LONG kept = f.Couple(c, a, {});
    ASSERT_EQ(K5_DeleteRecord(gone, kKindMarriage), 1);
    ASSERT_EQ(K5_DeleteRecord(b, kKindIndividual), 1);

    // A family that cannot be read is asked about while the records are
    // chosen: Yes leaves it out, No stops the run (the file of the Yes run
    // stays as it was).
    std::string written;
    for (int answer : {IDYES, IDNO}) {
        RecordingHost host;
        host.answers[IDS_GEDEXP_NO_FAMILY] = answer;
        CGedcomExporter exporter;
        exporter.m_options.destination = kDestTemple;
        exporter.SetHost(&host);
        const std::wstring path = f.dir.File(L"asked.ged");
        ASSERT_EQ(exporter.OpenOutput(path, L""), 1);
        exporter.SetNeedSelection([&](CGedcomExporter& x) {
            EXPECT_EQ(x.MarkFamily(gone), answer == IDYES ? 1 : 0);
            EXPECT_EQ(x.GetFamilyMark(gone), 0);
            if (answer == IDYES) {
                EXPECT_EQ(x.MarkFamily(kept), 1);
            }
            return 1;
        });
        EXPECT_EQ(exporter.Run(nullptr, nullptr), answer == IDYES ? 1 : 0);
        EXPECT_EQ(host.asked, std::vector<UINT>{IDS_GEDEXP_NO_FAMILY});
        if (answer == IDYES) {
            written = ReadFileBytes(path);
            EXPECT_FALSE(written.empty());
        } else {
            EXPECT_TRUE(ReadFileBytes(path) == written) << "the earlier file keeps its bytes";
        }
    }

    // An individual that cannot be read ends the run without a file.
    RecordingHost host;
    const std::vector<GedcomCommand> commands{{b, 3, 1, 0}};
    const std::wstring path = f.dir.File(L"unread.ged");
    const Export e = RunExport(path, Plain(), &host, nullptr, &commands);
    EXPECT_EQ(e.ok, 0);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(host.summary.size(), 5u);
    EXPECT_EQ(host.summary[0], 0);
}
