// tests/edit/SourceListCacheTest.cpp
// The source-list cache: filled once in the family file's title order, kept
// in that order as sources are added, renamed and removed, named by record
// number.
#include "edit/SourceListCache.h"

#include "tests/edit/EditFamily.h"

#include <gtest/gtest.h>

namespace {

LONG AddSource(const wchar_t* title)
{
    SourceRecord s;
    s.m_title = title;
    const LONG n = K5_AddRecord(kKindSource, 0, RecordRef(&s));
    EXPECT_GT(n, 0);
    return n;
}

std::vector<std::wstring> Titles(const CSourceListCache& cache)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < cache.GetSize(); ++i)
        out.push_back(cache.GetAt(i)->title.Str());
    return out;
}

} // namespace

TEST(SourceListCache, FillKeepAndRemove)
{
    EditFamily f;
    const LONG zola = AddSource(L"Zola");
    const LONG arles = AddSource(L"Arles");
    const LONG tokyo = AddSource(L"東京都戸籍");
    CSourceListCache cache;
    ASSERT_TRUE(cache.EnsureFilled());
    EXPECT_EQ(Titles(cache), (std::vector<std::wstring>{L"Arles", L"Zola", L"東京都戸籍"})) << "title order";

    // Filled once: a source added behind the cache's back is not seen until
    // the cache is cleared.
    const LONG later = AddSource(L"Bordeaux");
    ASSERT_TRUE(cache.EnsureFilled());
    EXPECT_EQ(cache.Find(later), -1);
    cache.Clear();
    ASSERT_TRUE(cache.EnsureFilled());
    EXPECT_EQ(cache.GetSize(), 4);

    // Added, renamed and removed sources keep the title order; entries are
    // found by number whatever moved.
    cache.Remove(arles);
    EXPECT_EQ(cache.Lookup(arles), nullptr);
    SourceRecord renamed;
    ASSERT_EQ(K5_GetRecord(zola, kKindSource, RecordRef(&renamed)), 1);
    renamed.m_title = L"Aix";
    renamed.m_bFirstFlag = 0;
    cache.Update(renamed);
    EXPECT_EQ(cache.Lookup(zola)->title, L"Aix");
    EXPECT_EQ(cache.Lookup(zola)->bFlag, 1);
    SourceRecord added;
    added.m_nRecord = 999;
    added.m_title = L"Cahors";
    cache.Add(added);
    EXPECT_EQ(Titles(cache), (std::vector<std::wstring>{L"Aix", L"Bordeaux", L"Cahors", L"東京都戸籍"}));
    cache.Remove(tokyo);
    EXPECT_EQ(cache.Find(tokyo), -1);
    renamed.m_nRecord = tokyo;
    cache.Update(renamed);
    EXPECT_NE(cache.Lookup(tokyo), nullptr);
}
