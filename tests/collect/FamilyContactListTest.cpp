// tests/collect/FamilyContactListTest.cpp
// The family contact list on small families made through the K5_ functions
// in the started program: who is listed and under which surname, the name
// order of the collation, a loop in the family, and the text export's
// entries for the three contact types read back from the file.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/FamilyContactList.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/PersonObject.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/contactlist.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/support/TestPaths.h"

#include <utility>
#include <vector>

using collecttest::EntryFamily;

namespace {

void Dead(EntryFamily& f, LONG rin)
{
    f.Edit(rin, [](CIndividual& i) { i.GetDeath().SetDate(CDate(1990, 5, 1)); });
}

std::wstring ReadUtf16(const std::wstring& path, bool& bom)
{
    const std::string bytes = testpaths::ReadFileBytes(path);
    bom = bytes.size() >= 2 && (uint8_t)bytes[0] == 0xFF && (uint8_t)bytes[1] == 0xFE;
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += (wchar_t)((uint8_t)bytes[i] | ((uint8_t)bytes[i + 1] << 8));
    return text;
}

std::wstring Padded(const std::wstring& name) { return name + std::wstring(48 - name.size(), L' '); }

// The family both tables start from: Adam Zorn and Berta Ames with their
// sons Carl and Dirk, then the further children a test names, in order;
// Dirk is dead and Eva Lind his widow.
struct ZornFamily {
    EntryFamily f;
    LONG adam = 0, berta = 0, carl = 0, dirk = 0, eva = 0;
    std::vector<LONG> more;   // the further children
    explicit ZornFamily(std::initializer_list<std::pair<const wchar_t*, char>> children)
    {
        adam = f.Person(L"Adam /Zorn/", 'M');
        berta = f.Person(L"Berta /Ames/", 'F');
        carl = f.Person(L"Carl /Zorn/", 'M');
        dirk = f.Person(L"Dirk /Zorn/", 'M');
        for (const auto& c : children)
            more.push_back(f.Person(c.first, c.second));
        const LONG parents = f.Couple(adam, berta, {carl, dirk});
        for (LONG c : more)
            f.Child(parents, c);
        eva = f.Person(L"Eva /Lind/", 'F');
        f.Couple(dirk, eva);
        Dead(f, dirk);
    }
};

} // namespace

// Living descendants under their own surnames, a deceased man's widow under
// his, a deceased woman's widower under his own, a woman divorced from her
// first husband under her second's; living spouses of living members are
// not listed; a child of two descendants once; a loop ends; the order is the
// collation's (Östman before Zorn), given names deciding within a surname.
TEST(FamilyContactList, WhoIsListedUnderWhichSurnameAndInNameOrder)
{
    ZornFamily z({{L"Frida /Zorn/", 'F'}, {L"Hanna /Zorn/", 'F'}, {L"Quinn /Zorn/", 'F'}});
    EntryFamily& f = z.f;
    ASSERT_TRUE(f.Started());
    const LONG adam = z.adam, carl = z.carl, eva = z.eva;
    const LONG frida = z.more[0], hanna = z.more[1], quinn = z.more[2];
    const LONG gustav = f.Person(L"Gustav /Berg/", 'M');
    f.Couple(gustav, frida);
    Dead(f, frida);
    const LONG ivar = f.Person(L"Ivar /Nyberg/", 'M'), jon = f.Person(L"Jon /\x00D6stman/", 'M');
    const LONG first = f.Couple(ivar, hanna);
    f.EditMarriage(first, [](CMarriage& m) { m.m_cStatus = 'D'; });
    f.Couple(jon, hanna);
    const LONG rolf = f.Person(L"Rolf /Zorn/", 'M');
    f.Couple(carl, quinn, {rolf});
    f.Couple(rolf, 0, {adam});   // Adam is his own descendant

    std::vector<int32_t> list;
    ASSERT_EQ(CollectFamilyContactList(adam, list), 1);
    EXPECT_EQ(list, (std::vector<int32_t>{gustav, hanna, adam, carl, eva, quinn, rolf}));

    // A living start person without marriages: himself alone, in place of
    // what the list held.
    const LONG alone = f.Person(L"Otto /Solo/", 'M');
    ASSERT_EQ(CollectFamilyContactList(alone, list), 1);
    EXPECT_EQ(list, std::vector<int32_t>{alone});
    // A start person that is gone: told, the list left empty.
    const size_t before = f.boxes.Boxes().size();
    EXPECT_EQ(CollectFamilyContactList(99999, list), 0);
    ASSERT_EQ(f.boxes.Boxes().size(), before + 1);
    EXPECT_EQ(f.boxes.Boxes().back().text, LoadStringText(IDS_CONTACT_NO_START));
    EXPECT_TRUE(list.empty());
}

TEST(FamilyContactList, KeysAndCutsKeepWholeCharacters)
{
    EXPECT_EQ(MakeFamilyContactKey(L"van  der Berg", L"anna"),
              L"VAN DER BERG    ANNA            ") << "blanks made one, upper-cased, 16 units each";
    const std::wstring smile = L"\xD83D\xDE00";
    EXPECT_EQ(FitContactText(std::wstring(3, L'a') + smile, 4, true), L"aaa ") << "no half of a surrogate pair";
    EXPECT_EQ(FitContactText(L"abe\x0301x", 3, false), L"ab") << "no mark without its letter";
    EXPECT_EQ(FitContactText(L"ab", 4, false), L"ab");
}

// The entries of the three contact types as the file holds them: address
// names and their marker texts (in any case), the married name, the
// spouse's contact data as a fallback, born before the limit year without
// data, a long number kept whole, the address block's lines.
TEST(FamilyContactList, ExportWritesEachEntryByTheContactType)
{
    ZornFamily z({{L"Gerd /Zorn/", 'M'}, {L"Hilde /Zorn/", 'F'}, {L"Kenji /Zorn/", 'M'}});
    EntryFamily& f = z.f;
    ASSERT_TRUE(f.Started());
    const LONG adam = z.adam, carl = z.carl, dirk = z.dirk, eva = z.eva;
    const LONG gerd = z.more[0], hilde = z.more[1], kenji = z.more[2];
    const std::wstring longNumber = L"+46 8 123 456 789 000 111 22";
    f.Edit(adam, [&](CIndividual& i) {
        i.SetAddressName(L"Adam Zorn");
        i.SetPhone(longNumber.c_str());
        i.SetEmail(L"adam@zorn.example");
        i.SetAddressLine1(L"Storgatan 1");
        i.SetAddressCity(L"Uppsala");
        i.SetAddressPostalCode(L"753 10");
        i.SetAddressCountry(L"Sverige");
    });
    f.Edit(carl, [](CIndividual& i) {
        i.SetAddressName(L"do NOT contact");
        i.SetPhone(L"111");
    });
    f.Edit(dirk, [](CIndividual& i) {
        i.SetPhone(L"555");
        i.SetAddressLine1(L"Kyrkv\x00E4gen 2");
        i.SetAddressLine2(L"c/o Lind\r\nBox 7");
        i.SetAddressCountry(L"Sverige");
    });
    f.Edit(eva, [](CIndividual& i) { i.SetNameText(L"Eva Zorn-Lind", kNameMarried, 1); });
    f.Edit(gerd, [](CIndividual& i) {
        i.SetAddressName(L"Gerd Zorn");
        i.GetBirth().SetDate(CDate(2000, 2, 3));
    });
    f.Edit(hilde, [](CIndividual& i) {
        i.SetAddressName(L"Hilde Zorn");
        i.GetBirth().SetDate(CDate(2015, 2, 3));
    });
    // 47 units and an emoji across the 48th: cut before the pair.
    const std::wstring wide = std::wstring(47, L'\x3042') + L"\xD83D\xDE00";
    f.Edit(kenji, [&](CIndividual& i) {
        i.SetAddressName(wide.c_str());
        i.SetPhone(L"1");
    });

    struct Case {
        int type;
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {0, Padded(L"Adam Zorn") + L" " + longNumber + L"\r\n" + Padded(L"Eva Zorn-Lind") + L" 555\r\nGerd Zorn\r\n" +
                std::wstring(47, L'\x3042') + L"  1\r\n"},
        {2, Padded(L"Adam Zorn") + L" adam@zorn.example\r\nGerd Zorn\r\n"},
        {1, L"Adam Zorn\r\nStorgatan 1\r\nUppsala, " L"  753 10\r\nSverige\r\n\r\n\r\n"
            L"Eva Zorn-Lind\r\nKyrkv\x00E4gen 2\r\nc/o Lind\r\nBox 7\r\nSverige\r\n"
            L"Gerd Zorn\r\n\r\n\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        FamilyContactOptions o;
        o.type = c.type;
        o.yearCheck = 1;
        o.limitYear = 2010;
        const std::wstring path = f.dir.File(L"contacts-" + std::to_wstring(c.type) + L".txt");
        ASSERT_EQ(ExportFamilyContactList(path.c_str(), adam, o), 1) << "type " << c.type;
        bool bom = false;
        EXPECT_EQ(ReadUtf16(path, bom), c.expected) << "type " << c.type;
        EXPECT_TRUE(bom);
    }
    // Without the year check, nobody without contact data is written.
    FamilyContactOptions o;
    o.type = 2;
    const std::wstring path = f.dir.File(L"contacts-nocheck.txt");
    ASSERT_EQ(ExportFamilyContactList(path.c_str(), adam, o), 1);
    bool bom = false;
    EXPECT_EQ(ReadUtf16(path, bom), Padded(L"Adam Zorn") + L" adam@zorn.example\r\n");
    // A family of one without contact data: the mark alone.
    const LONG solo = f.Person(L"Otto /Solo/", 'M');
    ASSERT_EQ(ExportFamilyContactList(path.c_str(), solo, o), 1);
    EXPECT_EQ(ReadUtf16(path, bom), L"");
    EXPECT_TRUE(bom);
}
