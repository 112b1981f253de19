// tests/winshim/RecordsTest.cpp
// Device modes and device names between their wide and 8-bit forms, with
// the driver's private bytes and each form's own size; free disk space from
// cluster counts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "WinshimTestKit.h"
#include "winshim/AnsiRecords.h"
#include "winshim/DiskSpace.h"

using namespace winshim;

// A wide block is built by hand, turned into the 8-bit form and back, and the last comparison
// covers the whole block byte for byte. A field that either direction drops therefore fails here
// even if no line names it.
TEST(DeviceModes, RoundTripWithDriverBytes)
{
    for (WORD extra : {0, 100}) {
        SCOPED_TRACE(extra);
        // The vector starts zeroed. The final memcmp also reads unset fields and the tails of the
        // name arrays, so these need a known value.
        std::vector<BYTE> wbuf(sizeof(DEVMODEW) + extra);
        DEVMODEW& w = *(DEVMODEW*)wbuf.data();
        wcscpy(w.dmDeviceName, L"PDF");
        wcscpy(w.dmFormName, L"A4");
        w.dmSize = sizeof(DEVMODEW);
        w.dmDriverExtra = extra;
        w.dmFields = DM_ORIENTATION | DM_COPIES;
        w.dmOrientation = DMORIENT_LANDSCAPE;
        w.dmCopies = 3;
        w.dmYResolution = 300;
        w.dmPelsWidth = 2480;
        for (WORD i = 0; i < extra; ++i)
            wbuf[sizeof(DEVMODEW) + i] = (BYTE)(i * 7);
        HGLOBAL wide = GlobalAlloc(GMEM_MOVEABLE, wbuf.size());
        memcpy(GlobalLock(wide), wbuf.data(), wbuf.size());
        GlobalUnlock(wide);
        bool failed = false;
        HGLOBAL ansi = DevModeBlockToAnsi(wide, &failed);
        ASSERT_TRUE(ansi);
        EXPECT_FALSE(failed);
        const DEVMODEA* a = (const DEVMODEA*)GlobalLock(ansi);
        EXPECT_EQ(a->dmSize, sizeof(DEVMODEA)) << "the 8-bit form's own size";
        EXPECT_STREQ((const char*)a->dmDeviceName, "PDF");
        EXPECT_STREQ((const char*)a->dmFormName, "A4");
        EXPECT_EQ(a->dmCopies, 3);
        EXPECT_EQ(a->dmPelsWidth, 2480u);
        // Driver bytes start right after each form's own structure, so the offset differs: 156
        // bytes in the 8-bit form and 220 in the wide one, whose two 32-character names take twice
        // the room.
        EXPECT_EQ(memcmp((const BYTE*)a + a->dmSize, wbuf.data() + sizeof(DEVMODEW), extra), 0);
        GlobalUnlock(ansi);
        // Back into a smaller caller block, which is reallocated to fit.
        HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 16);
        HGLOBAL back = DevModeBlockToWide(ansi, small);
        ASSERT_TRUE(back);
        // With 100 driver bytes this is 220 + 100 = 320, well over the 16 the caller's block had.
        // From here on only the returned handle is used and freed, not the one passed in.
        EXPECT_EQ(GlobalSize(back), sizeof(DEVMODEW) + extra);
        EXPECT_EQ(memcmp(GlobalLock(back), wbuf.data(), wbuf.size()), 0) << "every field and driver byte";
        GlobalUnlock(back);
        GlobalFree(back);
        GlobalFree(ansi);
        GlobalFree(wide);
    }
}

TEST(DeviceNames, OffsetsCountEachFormsCharacters)
{
    const wchar_t* texts[3] = {L"winspool", L"P", L"LPT1:"};
    // Counted in characters: the four WORDs of the header, then "winspool", "P" and "LPT1:" with
    // their terminators, 21 in all. The offsets below follow as 4, 4 + 9 = 13 and 13 + 2 = 15.
    std::vector<WCHAR> wbuf(4 + 9 + 2 + 6);
    DEVNAMES* dn = (DEVNAMES*)wbuf.data();
    dn->wDriverOffset = 4;
    dn->wDeviceOffset = 13;
    dn->wOutputOffset = 15;
    dn->wDefault = DN_DEFAULTPRN;
    // The three offsets are neighbouring WORDs, so they are read as an array starting at the
    // first.
    for (int i = 0; i < 3; ++i)
        wcscpy(wbuf.data() + (&dn->wDriverOffset)[i], texts[i]);
    HGLOBAL wide = GlobalAlloc(GMEM_MOVEABLE, wbuf.size() * 2);
    memcpy(GlobalLock(wide), wbuf.data(), wbuf.size() * 2);
    GlobalUnlock(wide);
    HGLOBAL ansi = DevNamesBlockToAnsi(wide, nullptr);
    ASSERT_TRUE(ansi);
    EXPECT_EQ(GlobalSize(ansi), 25u);
    const DEVNAMES* a = (const DEVNAMES*)GlobalLock(ansi);
    // A character is one byte here, so the same 8-byte header counts as 8 characters instead of 4:
    // 8, 8 + 9 = 17, 17 + 2 = 19, and the last text ends at 25.
    EXPECT_EQ(a->wDriverOffset, 8);
    EXPECT_EQ(a->wDeviceOffset, 17);
    EXPECT_EQ(a->wOutputOffset, 19);
    EXPECT_EQ(a->wDefault, DN_DEFAULTPRN);
    EXPECT_STREQ((const char*)a + a->wOutputOffset, "LPT1:");
    GlobalUnlock(ansi);
    HGLOBAL back = DevNamesBlockToWide(ansi, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(memcmp(GlobalLock(back), wbuf.data(), wbuf.size() * 2), 0);
    GlobalUnlock(back);
    GlobalFree(back);
    GlobalFree(ansi);
    GlobalFree(wide);
}

TEST(DiskSpace, ClustersMultipliedIn64Bits)
{
    uint64_t freeToCaller = 0, total = 0, totalFree = 0;
    // One cluster is 8 * 512 = 4096 bytes, with 1000 clusters free of 2000.
    DiskSpaceFromClusters(8, 512, 1000, 2000, &freeToCaller, &total, &totalFree);
    EXPECT_EQ(freeToCaller, 4096000u);
    EXPECT_EQ(totalFree, 4096000u);
    EXPECT_EQ(total, 8192000u);
    // A cluster of 262144 bytes times nearly 2^32 clusters needs 50 bits. The two null pointers
    // show that a caller may leave out totals it does not want.
    DiskSpaceFromClusters(64, 4096, 0xFFFFFFFF, 0xFFFFFFFF, &freeToCaller, nullptr, nullptr);
    EXPECT_EQ(freeToCaller, 0xFFFFFFFFull * 262144u) << "no 32-bit overflow";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EXPECT_TRUE(GetDiskFreeSpaceExWrap(temp, &freeToCaller, &total, &totalFree));
    EXPECT_GT(total, 0u);
}
