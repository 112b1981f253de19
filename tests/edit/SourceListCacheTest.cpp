// tests/edit/SourceListCacheTest.cpp
// The source-list cache: filled once in the family file's title order, kept
// by record number, removals leave the other entries where they are.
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
        out.push_back(cache.GetAt(i) ? cache.GetAt(i)->title.Str() : L"-");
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
    EXPECT_EQ(cache.CountLive(), 4);

    // A removal in the middle leaves a null slot, a removal at the end
    // shrinks the array; the other entries keep their slots.
    const int zolaSlot = cache.Find(zola);
    cache.Remove(arles);
    EXPECT_EQ(cache.Find(zola), zolaSlot);
    EXPECT_EQ(cache.Lookup(arles), nullptr);
    EXPECT_EQ(cache.GetAt(0), nullptr);
    const int size = cache.GetSize();
    cache.Remove(tokyo);
    EXPECT_EQ(cache.GetSize(), size - 1);

    // A stored source: the new title in its entry, flag byte 1; an unknown one is appended.
    SourceRecord renamed;
    ASSERT_EQ(K5_GetRecord(zola, kKindSource, RecordRef(&renamed)), 1);
    renamed.m_title = L"Zola (copie)";
    renamed.m_bFirstFlag = 0;
    cache.Update(renamed);
    EXPECT_EQ(cache.Lookup(zola)->title, L"Zola (copie)");
    EXPECT_EQ(cache.Lookup(zola)->bFlag, 1);
    renamed.m_nRecord = tokyo;
    cache.Update(renamed);
    EXPECT_NE(cache.Lookup(tokyo), nullptr);
}
