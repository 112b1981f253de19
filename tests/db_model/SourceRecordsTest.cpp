// tests/db_model/SourceRecordsTest.cpp
// The in-memory multimedia items and source records: what their resets keep
// and that a replaced multimedia list is freed whole.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/SourceRecords.h"

using namespace modeltest;

namespace {

TEST(MediaItem, ClearKeepsTheEditorsBitsAndTheOwnerKind)
{
    CMediaItem item;
    // With all sixteen bits set, the result shows the mask: Clear drops the lower seven bits and
    // keeps the rest, 0xFF80.
    item.m_nFlags = 0xFFFF;
    item.m_nOwnerKind = 130;
    item.m_path = L"C:\\pictures\\a.jpg";
    item.m_cType = 'P';
    item.m_nWidth = 640;
    item.m_crop[2] = 5;
    item.m_nUnchanged = 1;
    item.m_nNext = 9;
    // This item lives on the stack, so Clear may only forget the pointer to it. Deleting the next
    // item there would break this test.
    CMediaItem other;
    item.m_pNext = &other;
    item.Clear();
    EXPECT_EQ(item.m_nFlags, 0xFF80);
    EXPECT_EQ(item.m_nOwnerKind, 130);
    EXPECT_TRUE(item.m_path.IsEmpty());
    EXPECT_EQ(item.m_cType, 0);
    EXPECT_EQ(item.m_nWidth, 0);
    EXPECT_EQ(item.m_crop[2], 0);
    EXPECT_EQ(item.m_nUnchanged, 0u);
    EXPECT_EQ(item.m_nNext, 0);
    EXPECT_EQ(item.m_pNext, nullptr);
}

TEST(SourceRecords, ReplacedMultimediaListsAreFreedWhole)
{
    // Taken before the inner block and compared after it, when the records, their strings and
    // their lists must all be gone.
    const long before = LiveAllocations();
    {
        SourceRecord source;
        source.m_title = L"Parish register";
        CMediaItem* first = new CMediaItem;
        first->m_pNext = new CMediaItem;
        first->m_pNext->m_pNext = new CMediaItem;
        // From here the source owns the chain; the test deletes none of the items itself.
        source.SetMediaItems(first, 1);
        source.SetMediaItems(new CMediaItem, 1);   // the three items before go, all of them
        source.Clear();
        EXPECT_EQ(source.GetMediaItems(), nullptr);
        EXPECT_EQ(source.m_bFirstFlag, 1);
        EXPECT_TRUE(source.m_title.IsEmpty());

        CitationRecord citation;
        citation.SetMediaItems(new CMediaItem, 1);
        // 3 is neither the 2 that Clear sets nor 0, so the check shows that Clear really writes
        // the state.
        citation.m_nState = 3;
        citation.Clear();
        EXPECT_EQ(citation.m_nState, 2);
        EXPECT_EQ(citation.m_cOwner, ' ');
        citation.SetMediaItems(new CMediaItem, 1);   // freed with the citation
    }
    EXPECT_EQ(LiveAllocations(), before);
}

} // namespace
