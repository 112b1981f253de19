// tests/db_engine/MultimediaTest.cpp
// Multimedia lists saved as an owner's chain and loaded back (sources,
// marriages), and file paths of items: one read and changed, and the items
// of a moved folder given the new folder (only that folder, case ignored).
#include "db/engine/ByteOrder.h"
#include "db/model/MediaItem.h"
#include "tests/db_engine/RecordLayerKit.h"

#include <memory>

namespace {

// Checks media items at two levels: whole lists saved under an owner and loaded back, and the path
// text of single items. The list tests build CMediaItem chains in memory with MakeList, pass them
// to SaveMediaItems, and reload them with LoadMediaItemList, starting from the number GetMediaLink
// gives for the owner. The path tests skip the lists and write raw records through Item. Free and
// Path look at the stored result, so the tests do not rely on the in-memory objects alone.
struct Media : rlkit::K5FamilyFile {
    int32_t owner = Person();
    // A live item of the owner with the path.
    int32_t Item(const wchar_t* path)
    {
        uint8_t rec[kMaxRecordSize];
        const int32_t n = file.NewRecordNumber(kTypeMedia, 0, rec);
        le::PutI32LE(rec, owner);
        le::PutI32LE(rec + 12, file.AddString(path, 5));
        rec[29] = 100;
        EXPECT_EQ(file.WriteRecord(kTypeMedia, n, rec), 1);
        return n;
    }
    bool Free(int32_t item)
    {
        // A state of -1 marks a deleted record, which tells it apart from a live one.
        uint8_t rec[kMaxRecordSize];
        return file.GetRecordState(kTypeMedia, item, rec) == -1;
    }
    std::wstring Path(int32_t item)
    {
        std::wstring out = L"?";
        file.GetMultimediaText(item, out);
        return out;
    }
};

// A list of new items with the paths, linked by m_pNext.
CMediaItem* MakeList(std::initializer_list<const wchar_t*> paths)
{
    CMediaItem* first = nullptr;
    // Points at the link to fill next: first itself, then the m_pNext of the item just added. This
    // keeps the order of the paths without a special case for the first item, and an empty list
    // gives null.
    CMediaItem** tail = &first;
    for (const wchar_t* path : paths) {
        *tail = new CMediaItem;
        (*tail)->m_path = path;
        (*tail)->m_cType = 'P';
        tail = &(*tail)->m_pNext;
    }
    return first;
}

// Lets a List own the whole chain from its head, so a test that stops early at an ASSERT still
// frees every item.
struct ListDeleter {
    void operator()(CMediaItem* first) const { DeleteMediaItemList(first); }
};
using List = std::unique_ptr<CMediaItem, ListDeleter>;

std::vector<std::wstring> Paths(const CMediaItem* first)
{
    // Copies the strings and takes no ownership, so a call such as Paths(List(...).get()) is
    // sound: the temporary list lives until the full expression ends.
    std::vector<std::wstring> out;
    for (; first; first = first->m_pNext) out.push_back((const wchar_t*)first->m_path);
    return out;
}

TEST(MediaLists, SavedAsTheOwnersChainAndLoadedBack)
{
    Media f;
    const int32_t source = f.file.AddRecord(CodeOf(kKindSource), 0, nullptr);
    ASSERT_GT(source, 0);
    List three(MakeList({L"a.jpg", L"b.jpg", L"c.jpg"}));
    ASSERT_EQ(f.file.SaveMediaItems(source, three.get(), CodeOf(kKindSource)), 1);
    const int32_t first = f.file.GetMediaLink(source, CodeOf(kKindSource));
    // Saving also fills in the caller's items: each gets its record number and the numbers of its
    // neighbours, with 0 ending the chain. The checks below read those fields from the list that
    // was passed in, not from a reload.
    ASSERT_EQ(first, three->m_nRecord) << "the source's word 484 names the first item";
    const CMediaItem* second = three->m_pNext;
    EXPECT_EQ(three->m_nNext, second->m_nRecord);
    EXPECT_EQ(second->m_nPrevious, first);
    EXPECT_EQ(second->m_pNext->m_nNext, 0);

    // Loading starts at b.jpg but must still return a.jpg first, so the loader has to go back to
    // the head of the chain.
    List loaded(f.file.LoadMediaItemList(second->m_nRecord, 100));
    EXPECT_EQ(Paths(loaded.get()), (std::vector<std::wstring>{L"a.jpg", L"b.jpg", L"c.jpg"})) << "from any item of the chain";
    EXPECT_EQ(loaded->m_nOwner, source);
    EXPECT_EQ(loaded->m_nOwnerKind, CodeOf(kKindSource));
    EXPECT_EQ(Paths(List(f.file.LoadMediaItemList(first, 2)).get()).size(), 2u) << "at most the maximum";

    // The list without its middle item: that item is deleted, the others keep their numbers.
    const int32_t dropped = loaded->m_pNext->m_nRecord;
    // The middle item is unlinked and its own m_pNext cleared before the delete, so c.jpg belongs
    // to the shortened list alone.
    CMediaItem* middle = loaded->m_pNext;
    loaded->m_pNext = middle->m_pNext;
    middle->m_pNext = nullptr;
    delete middle;
    ASSERT_EQ(f.file.SaveMediaItems(source, loaded.get(), CodeOf(kKindSource)), 1);
    EXPECT_TRUE(f.Free(dropped));
    EXPECT_EQ(f.file.GetMediaLink(source, CodeOf(kKindSource)), first);
    EXPECT_EQ(Paths(List(f.file.LoadMediaItemList(first, 100)).get()), (std::vector<std::wstring>{L"a.jpg", L"c.jpg"}));

    // With m_nUnchanged set the call returns the kind code instead of 1 and leaves the stored
    // chain alone, so z.jpg never replaces a.jpg and c.jpg.
    List unchanged(MakeList({L"z.jpg"}));
    unchanged->m_nUnchanged = 1;
    EXPECT_EQ(f.file.SaveMediaItems(source, unchanged.get(), CodeOf(kKindSource)), CodeOf(kKindSource)) << "nothing written";
    EXPECT_EQ(f.file.GetMediaLink(source, CodeOf(kKindSource)), first);

    EXPECT_EQ(f.file.SaveMediaItems(source, nullptr, CodeOf(kKindSource)), 1) << "no list: the chain goes";
    EXPECT_EQ(f.file.GetMediaLink(source, CodeOf(kKindSource)), 0);
    EXPECT_TRUE(f.Free(first));
    EXPECT_EQ(f.file.LoadMediaItemList(first, 100), nullptr);
    // Both calls are refused with 0: the first for its owner kind, the second for owner number 0.
    EXPECT_EQ(f.file.SaveMediaItems(source, three.get(), CodeOf(kKindRepository)), 0) << "repositories hold no items";
    EXPECT_EQ(f.file.SaveMediaItems(0, three.get(), CodeOf(kKindSource)), 0);
}

TEST(MediaLists, AMarriagesItemsAreReachable)
{
    Media f;
    // The returned number is the marriage record, which then serves as the owner of the items.
    const int32_t m = K5_SetRelation(f.owner, f.Person('F'), kRelHusband, 0);
    List two(MakeList({L"wedding.jpg", L"church.jpg"}));
    ASSERT_EQ(f.file.SaveMediaItems(m, two.get(), CodeOf(kKindMarriage)), 1);
    const int32_t head = f.file.GetMediaLink(m, CodeOf(kKindMarriage));
    ASSERT_GT(head, 0);
    EXPECT_EQ(Paths(List(f.file.LoadMediaItemList(head, 10)).get()),
              (std::vector<std::wstring>{L"wedding.jpg", L"church.jpg"}));
    // No item is deleted directly here; removing the marriage alone has to free the head of its
    // chain.
    ASSERT_EQ(K5_DeleteRecord(m, kKindMarriage), 1);
    EXPECT_TRUE(f.Free(head)) << "the items go with their marriage";
}

TEST(MediaPaths, OneItem)
{
    Media f;
    const int32_t a = f.Item(L"C:\\Pictures\\anna.jpg");
    EXPECT_EQ(f.Path(a), L"C:\\Pictures\\anna.jpg");
    EXPECT_EQ(f.file.SetMultimediaText(a, L"D:\\anna.png"), 1);
    EXPECT_EQ(f.Path(a), L"D:\\anna.png");
    EXPECT_EQ(f.file.SetMultimediaText(a, L"D:\\anna.png"), 1) << "unchanged";

    std::wstring text = L"?";
    EXPECT_EQ(f.file.GetMultimediaText(99, text), 0);
    // The failed read must empty the text, replacing the question mark set above.
    EXPECT_EQ(text, L"");
    EXPECT_EQ(f.file.SetMultimediaText(99, L"x"), 0) << "no such item";
    ASSERT_EQ(f.file.DeleteMediaItem(a), 1);
    EXPECT_EQ(f.file.SetMultimediaText(a, L"x"), 0) << "a free item";
}

TEST(MediaPaths, MovedFolder)
{
    Media f;
    const int32_t inFolder = f.Item(L"C:\\Pictures\\anna.jpg");
    // Differs from the folder only in case; the move replaces the folder part and keeps the file
    // name per.jpg.
    const int32_t otherCase = f.Item(L"c:\\pictures\\per.jpg");
    const int32_t subfolder = f.Item(L"C:\\Pictures\\Old\\eva.jpg");
    const int32_t elsewhere = f.Item(L"C:\\Scans\\karl.jpg");
    const int32_t freed = f.Item(L"C:\\Pictures\\gone.jpg");
    ASSERT_EQ(f.file.DeleteMediaItem(freed), 1);

    EXPECT_EQ(f.file.ReplaceMediaFolder(L"C:\\Pictures\\", L"E:\\Family\\"), 1);
    EXPECT_EQ(f.Path(inFolder), L"E:\\Family\\anna.jpg");
    EXPECT_EQ(f.Path(otherCase), L"E:\\Family\\per.jpg");
    EXPECT_EQ(f.Path(subfolder), L"C:\\Pictures\\Old\\eva.jpg");
    EXPECT_EQ(f.Path(elsewhere), L"C:\\Scans\\karl.jpg");
    EXPECT_TRUE(f.messages.Take().empty());
}

} // namespace
