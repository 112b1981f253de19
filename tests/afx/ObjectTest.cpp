// tests/afx/ObjectTest.cpp
// Run-time class records: names, sizes, schemas, base chains, creation by
// name and checked down-casts.
#include <gtest/gtest.h>
#include "afx/afx.h"

namespace {
// The three classes differ in what their macros give them. CTestAnimal has a run-time record only,
// CTestDog can also be created from its record, and CTestBird also carries a schema for
// serialization. Dog and bird are siblings under one base, so each check has both a matching and a
// failing relative.
class CTestAnimal : public CObject {
    DECLARE_DYNAMIC(CTestAnimal)
};
class CTestDog : public CTestAnimal {
    DECLARE_DYNCREATE(CTestDog)
public:
    int m_legs = 4;
};
class CTestBird : public CTestAnimal {
    DECLARE_SERIAL(CTestBird)
};
IMPLEMENT_DYNAMIC(CTestAnimal, CObject)
IMPLEMENT_DYNCREATE(CTestDog, CTestAnimal)
IMPLEMENT_SERIAL(CTestBird, CTestAnimal, VERSIONABLE_SCHEMA | 3)
} // namespace

TEST(RuntimeClass, RecordsDescribeTheClass)
{
    CRuntimeClass* dog = RUNTIME_CLASS(CTestDog);
    EXPECT_STREQ(dog->m_lpszClassName, "CTestDog");
    EXPECT_EQ(dog->m_nObjectSize, (int)sizeof(CTestDog));
    EXPECT_EQ(dog->m_pBaseClass, RUNTIME_CLASS(CTestAnimal));
    EXPECT_TRUE(dog->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(dog->IsDerivedFrom(RUNTIME_CLASS(CTestBird)));
    // The record keeps the flag together with the number, so a comparison with a bare 3 would
    // fail.
    EXPECT_EQ(RUNTIME_CLASS(CTestBird)->m_wSchema, VERSIONABLE_SCHEMA | 3);

    CTestDog d;
    CTestBird b;
    EXPECT_EQ(d.GetRuntimeClass(), dog);
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CTestAnimal)));
    EXPECT_FALSE(d.IsKindOf(RUNTIME_CLASS(CTestBird)));
    EXPECT_FALSE(d.IsSerializable());
    EXPECT_TRUE(b.IsSerializable());
    // The chain of d is CTestDog, CTestAnimal, CObject. The sibling cast therefore gives null, and
    // the cast to the base gives the same address back.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestBird, &d), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestAnimal, &d), &d);
}

TEST(RuntimeClass, CreationByName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CTestDog"), RUNTIME_CLASS(CTestDog));
    EXPECT_EQ(CRuntimeClass::FromName(L"CTestBird"), RUNTIME_CLASS(CTestBird));
    EXPECT_EQ(CRuntimeClass::FromName(L"CStringArray"), RUNTIME_CLASS(CStringArray));
    EXPECT_EQ(CRuntimeClass::FromName("ctestdog"), nullptr);   // names are case-sensitive
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);

    CObject* p = CRuntimeClass::CreateObject(L"CTestDog");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTestDog));
    EXPECT_EQ(static_cast<CTestDog*>(p)->m_legs, 4);           // default constructor ran
    delete p;
    // This name is registered, but DECLARE_DYNAMIC supplies no way to create an object. The next
    // check fails earlier, at the lookup.
    EXPECT_EQ(CRuntimeClass::CreateObject("CTestAnimal"), nullptr);   // not creatable
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
}
