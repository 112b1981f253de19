// tests/db_engine/MediaPathsTest.cpp
// File paths of multimedia items: one read and changed, and the items of a
// moved folder given the new folder (only that folder, case ignored).
#include "db/engine/ByteOrder.h"
#include "tests/db_engine/RecordLayerKit.h"

namespace {

// Checks how the stored path of a media item is read, changed and moved to another folder. Media
// extends the shared family file fixture: the owner is created first, then Item writes records
// that point to that owner and to a stored path string. Path reads the text back through the
// engine, so the tests compare what was stored after a single change, a deletion or a folder move.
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
    std::wstring Path(int32_t item)
    {
        // Preset to a value no test stores, so a read that leaves the text alone shows up as a
        // wrong path.
        std::wstring out = L"?";
        file.GetMultimediaText(item, out);
        return out;
    }
};

TEST(MediaPaths, OneItem)
{
    Media f;
    const int32_t a = f.Item(L"C:\\Pictures\\anna.jpg");
    EXPECT_EQ(f.Path(a), L"C:\\Pictures\\anna.jpg");
    EXPECT_EQ(f.file.SetMultimediaText(a, L"D:\\anna.png"), 1);
    EXPECT_EQ(f.Path(a), L"D:\\anna.png");
    EXPECT_EQ(f.file.SetMultimediaText(a, L"D:\\anna.png"), 1) << "unchanged";

    // Filled beforehand so the check for an empty string proves that a failed read clears the
    // caller's text.
    std::wstring text = L"?";
    EXPECT_EQ(f.file.GetMultimediaText(99, text), 0);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(f.file.SetMultimediaText(99, L"x"), 0) << "no such item";
    ASSERT_EQ(f.file.DeleteMediaItem(a), 1);
    EXPECT_EQ(f.file.SetMultimediaText(a, L"x"), 0) << "a free item";
}

TEST(MediaPaths, MovedFolder)
{
    Media f;
    const int32_t inFolder = f.Item(L"C:\\Pictures\\anna.jpg");
    const int32_t otherCase = f.Item(L"c:\\pictures\\per.jpg");
    // The old folder is a prefix of this path too, so a plain prefix match would move it by
    // mistake.
    const int32_t subfolder = f.Item(L"C:\\Pictures\\Old\\eva.jpg");
    const int32_t elsewhere = f.Item(L"C:\\Scans\\karl.jpg");
    // Freed before the move: its path matches the folder, yet the call must still return 1 and
    // raise no message.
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
