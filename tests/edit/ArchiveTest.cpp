// tests/edit/ArchiveTest.cpp
// The field tree's archive form against hand-written bytes, the round trip
// of every field class, and damaged archives.
#include "tests/edit/EditTestKit.h"

#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "edit/PersonObject.h"
#include "edit/Template.h"

using edittest::Hex;

namespace {

// The ten attribute fields of a node with nothing set but key and limit.
std::string Fields(const char* keyHex, const char* limitHex, const char* flagsAfterKey = "00 00 00 00")
{
    // Every number is little-endian. FF FE FF 00 is an empty Unicode string: the marker FF FE FF,
    // then a length byte of 0. The result stands for 36 bytes, and neither the child count before
    // it nor the extra fields of a derived class after it are included.
    return std::string("00 00 00 00 ") + keyHex + " " + flagsAfterKey +
           " FF FE FF 00 FF FF FF FF 00 00 00 00 " + limitHex + " 00 00 00 00 00 00 00 00";
}

std::vector<BYTE> Bytes(CTemplate& t)
{
    std::vector<BYTE> bytes;
    // A failed write is recorded without stopping the test, so the caller still gets whatever
    // bytes there are and fails again on its own comparison.
    EXPECT_TRUE(t.WriteBytes(bytes));
    return bytes;
}

} // namespace

TEST(FieldArchive, EmptyTemplateIsThirtyEightBytes)
{
    CTemplate empty(L"Leer", L"itm");
    std::vector<BYTE> bytes = Bytes(empty);
    ASSERT_EQ(bytes.size(), 38u);
    // The 2-byte child count and the 36 bytes of Fields make 38. Neither "Leer" nor "itm" finds
    // room there, so both constructor texts stay out of the archive. The limit 78 is 120 in
    // decimal.
    EXPECT_EQ(Hex(bytes), "00 00 " + Fields("00 00 00 00", "78 00 00 00"));
}

TEST(FieldArchive, ClassRecordsThenReferencesToTheClass)
{
    CTemplate t;
    t.AddChild(new CGenderAttribute);
    t.AddChild(new CGenderAttribute);
    // "CGenderAttribute" in ASCII.
    const std::string name = "43 47 65 6E 64 65 72 41 74 74 72 69 62 75 74 65";
    // The leading 00 00 is the sex field's own child count. Its key A1 0F reads as 0x0FA1, that is
    // 4001, and its limit is 7.
    const std::string sex = "00 00 " + Fields("A1 0F 00 00", "07 00 00 00");
    // The first object brings its class along: FF FF, schema 2, name length 16 and the name. The
    // second only refers back with 01 80, which is 0x8001: the class flag 0x8000 plus index 1. The
    // children stand between the template's count and its own fields, so those come last.
    const std::string expected = "02 00 FF FF 02 00 10 00 " + name + " " + sex + " 01 80 " + sex + " " +
                                 Fields("00 00 00 00", "78 00 00 00");
    EXPECT_EQ(Hex(Bytes(t)), expected);
}

TEST(FieldArchive, EventFieldsAppendNameTextAndTwoFlags)
{
    CTemplate t;
    t.AddChild(new CPlaceAttribute(0, kKeyBirth, L"Été", 1));
    std::vector<BYTE> bytes = Bytes(t);
    // Count, FF FF, schema, name "CPlaceAttribute" (15), the base fields
    // with key 1002 (EA 03), then "Été" as UTF-16, always-prefix 1 and
    // shows-event-name 1 (added straight under the template).
    const std::string head = "01 00 FF FF 02 00 0F 00 43 50 6C 61 63 65 41 74 74 72 69 62 75 74 65 00 00 ";
    const std::string tail = " FF FE FF 03 C9 00 74 00 E9 00 01 00 00 00 01 00 00 00";
    // The place's text and flags follow its own base fields directly, and only then come the
    // fields of the template that holds it.
    EXPECT_EQ(Hex(bytes), head + Fields("EA 03 00 00", "78 00 00 00") + tail + " " + Fields("00 00 00 00", "78 00 00 00"));
}

TEST(FieldArchive, EveryClassRoundTripsEqual)
{
    edittest::EditScope scope;
    CTemplate t(L"Alle", L"itm");
    std::vector<CAttribute*> made = {
        new CAttribute(2, 77), new CGenderAttribute, new CIdAttribute, new CNameAttribute(0, 8, 40),
        new CValidatedNameAttribute(0, 4), new CDelimitedNameAttribute(0, 2), new CFullnameAttribute,
        new CEventAttribute(0, kKeyDeath, L"Tod", 1, 1), new CDateAttribute(0, kKeyBirth, L"", 0, 1),
        new COrdinanceDateAttribute(0, kKeyBaptism, L"", 0, 0), new CPlaceAttribute(0, kKeyBirth, L"Geburt", 0),
        new COrdinancePlaceAttribute(0, kKeyBaptism, L"Taufe", 0), new CTempleAttribute(0, kKeyEndowment, L"", 0),
        new CUserEventAttribute(1, 2003, L"Abitur", 0, 0), new CUEDateAttribute(1, 2003, L"Abitur", 1, 0),
        new CUEPlaceAttribute(0, 2003, L"Abitur", 1), new CUEDescriptionAttribute(0, 2003, L"Abitur", 0),
        new CUEConfidentialAttribute(0, 2003, L"Abitur", 0), new CUETempleAttribute(0, 2003, L"Abitur", 0),
        new CGroupAttribute(77), new CPersonalGroupAttribute, new CEventGroupAttribute, new COrdinanceGroupAttribute,
        new CUserEventGroupAttribute, new COtherGroupAttribute, new CGroupNameAttribute(L"Militär"),
        new CTemplateSource(5873), new CUIIndividual, new CUIMarriage,
        new CTemplate(L"x", L"itm"), new CDefineTemplateTemplate,
    };
    // made[3] is the CNameAttribute. It gets values a new node would hardly have by itself, so
    // that a member lost on the way does not go unnoticed behind a matching default.
    made[3]->m_defaultText = L"Ελληνικά";
    made[3]->m_nColumnWidth = 88;
    made[3]->m_nSortState = 2;
    made[3]->m_nAlignment = 2;
    made[3]->m_bSourcesButton = 1;
    // This group goes in ahead of the list below, which fixes the positions used at the end of the
    // test.
    CAttribute* group = static_cast<CAttribute*>(t.AddChild(new CEventGroupAttribute));
    group->AddDateAttribute(kKeyChristening, 0);   // a subtree keeps its shape
    for (CAttribute* a : made)
        t.AddChild(a);

    std::vector<BYTE> bytes = Bytes(t);
    CTemplate back;
    ASSERT_TRUE(back.ReadBytes(bytes.data(), bytes.size()));
    std::vector<CAttribute*> a, b;
    // The predicate refuses every node, so the search never stops early and serves as a walk over
    // the whole tree, parents before children.
    t.FindFirst([&a](CAttribute* n) { a.push_back(n); return false; });
    back.FindFirst([&b](CAttribute* n) { b.push_back(n); return false; });
    // Must stop the test on a mismatch, because the loop uses one index for both vectors.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_STREQ(a[i]->GetRuntimeClass()->m_lpszClassName, b[i]->GetRuntimeClass()->m_lpszClassName) << i;
        EXPECT_TRUE(a[i]->IsEqual(*b[i])) << a[i]->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(a[i]->GetChildCount(), b[i]->GetChildCount());
        // The event members are compared one by one besides IsEqual, so a difference names the
        // member that was lost.
        if (auto* e = dynamic_cast<CEventAttribute*>(a[i])) {
            auto* f = dynamic_cast<CEventAttribute*>(b[i]);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(e->m_eventName, f->m_eventName);
            EXPECT_EQ(e->m_bAlwaysPrefix, f->m_bAlwaysPrefix);
        }
    }
    // Four nodes come before the list, so made[3] is found at 4 + 3 = 7.
    EXPECT_EQ(b[7]->m_defaultText, L"Ελληνικά");   // root, group, date, place, then the list
}

TEST(FieldArchive, DamagedArchivesFailAndLeaveTheTemplateEmpty)
{
    CTemplate t;
    t.AddChild(new CGenderAttribute);
    t.AddChild(new CFullnameAttribute);
    std::vector<BYTE> good = Bytes(t);

    struct Case { const char* what; std::vector<BYTE> bytes; };
    std::vector<BYTE> unknown = good;
    // The name starts at offset 8, after the count, FF FF, the schema and the name length, 2 bytes
    // each. Changing the last of its 16 letters keeps the length right, so only the class lookup
    // can fail.
    unknown[8 + 15] = 'X';   // "CGenderAttributX" is no class
    // The missing byte belongs to the template's own fields, which are stored last. Both children
    // have been read by then and must be dropped again.
    std::vector<BYTE> truncated(good.begin(), good.end() - 1);
    std::vector<BYTE> count = good;
    // This is the low byte of the count. After the two real children the reader goes on into the
    // template's own field bytes as if a third child began there.
    count[0] = 5;   // five children announced, two stored
    std::vector<BYTE> schemaTag = good;
    // The tag FF FF at offset 2 becomes 34 FF, read as 0xFF34: the class flag with index 0x7F34,
    // far beyond anything this archive has stored.
    schemaTag[2] = 0x34;   // a reference to an object never stored
    const Case cases[] = {{"unknown class", unknown}, {"truncated", truncated}, {"damaged count", count},
                          {"bad tag", schemaTag}};
    for (const Case& c : cases) {
        CTemplate back;
        EXPECT_FALSE(back.ReadBytes(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(back.GetChildCount(), 0) << c.what;
    }
    // The undamaged bytes still load, so the failures above come from the damage and not from the
    // archive they were made of.
    CTemplate back;
    EXPECT_TRUE(back.ReadBytes(good.data(), good.size()));
    EXPECT_EQ(back.GetChildCount(), 2);
}

TEST(FieldArchive, NumberingOfCustomEventFieldsPerTypeAndClass)
{
    CAttribute root;
    // The instance numbers passed here (5, 9, 4, 3) are wrong on purpose, so a node that the
    // numbering misses keeps its odd value and is noticed.
    CAttribute* d1 = static_cast<CAttribute*>(root.AddChild(new CUEDateAttribute(5, 2007, L"Taufpate", 0, 0)));
    CAttribute* d2 = static_cast<CAttribute*>(root.AddChild(new CUEDateAttribute(9, 2007, L"Taufpate", 0, 0)));
    CAttribute* p = static_cast<CAttribute*>(d2->AddChild(new CUEPlaceAttribute(4, 2007, L"Taufpate", 0)));
    CAttribute* other = static_cast<CAttribute*>(root.AddChild(new CUEDateAttribute(3, 2008, L"Firmung", 0, 0)));
    root.NumberUserEventFields();
    // Counting starts at 0 for each pair of event type and class, in tree order. The two dates of
    // type 2007 get 0 and 1. The place starts again at 0 although it hangs below the second date,
    // and so does the date of type 2008.
    EXPECT_EQ(d1->m_nInstance, 0);
    EXPECT_EQ(d2->m_nInstance, 1);
    EXPECT_EQ(p->m_nInstance, 0);
    EXPECT_EQ(other->m_nInstance, 0);
}
