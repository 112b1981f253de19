// tests/afx/BarLogicTest.cpp
// The window-free logic behind the bars and prompts: reading toolbar
// resources (untrusted bytes), the status bar's pane edges, and the
// substrings of resource strings ("prompt\ntip", document strings).
#include <gtest/gtest.h>

#include <vector>

#include "afx/afxext.h"

TEST(ToolBarResource, ReadsOnlyWellFormedBytes)
{
    struct Case {
        const char* why;
        // Each vector holds exactly the resource bytes, and its size is the only limit the reader
        // is told.
        std::vector<BYTE> bytes;
        BOOL ok;
        int cx, cy;
        std::vector<UINT> items;
    };
    // The short layout has 16-bit version, width, height and count, then 16-bit ids: D1 07 is
    // 2001, 0 a separator, and 5C 80 must stay 0x805C without sign extension. The other layout has
    // no version and uses 32 bits throughout. One short id needs 10 bytes: 12 pass as padding, 16
    // are refused. Three ids need 14, so 12 are too few.
    const Case cases[] = {
        {"three buttons and a separator",
         {1, 0, 16, 0, 15, 0, 4, 0, 0xD1, 0x07, 0, 0, 0xD2, 0x07, 0x5C, 0x80}, TRUE, 16, 15,
         {2001, 0, 2002, 0x805C}},
        {"no buttons", {1, 0, 24, 0, 24, 0, 0, 0}, TRUE, 24, 24, {}},
        {"32-bit layout", {16, 0, 0, 0, 15, 0, 0, 0, 2, 0, 0, 0, 0xD1, 0x07, 0, 0, 0, 0, 0, 0}, TRUE, 16, 15,
         {2001, 0}},
        {"32-bit layout with an id beyond 16 bits",
         {16, 0, 0, 0, 15, 0, 0, 0, 1, 0, 0, 0, 0xD1, 0x07, 1, 0}, FALSE, 0, 0, {}},
        {"32-bit layout cut short", {16, 0, 0, 0, 15, 0, 0, 0, 2, 0, 0, 0, 0xD1, 0x07, 0, 0}, FALSE, 0, 0, {}},
        {"padding after the ids", {1, 0, 16, 0, 15, 0, 1, 0, 0xD1, 0x07, 0, 0}, TRUE, 16, 15, {2001}},
        {"too much after the ids", {1, 0, 16, 0, 15, 0, 1, 0, 0xD1, 0x07, 0, 0, 0, 0, 0, 0}, FALSE, 0, 0, {}},
        {"header cut short", {1, 0, 16, 0, 15, 0, 4}, FALSE, 0, 0, {}},
        {"count beyond the data", {1, 0, 16, 0, 15, 0, 3, 0, 0xD1, 0x07, 0, 0}, FALSE, 0, 0, {}},
        {"unknown version", {2, 0, 16, 0, 15, 0, 0, 0}, FALSE, 0, 0, {}},
        {"zero image width", {1, 0, 0, 0, 15, 0, 0, 0}, FALSE, 0, 0, {}},
        {"absurd image height", {1, 0, 16, 0, 0xFF, 0x7F, 0, 0}, FALSE, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // A fresh result for each case means that a refused resource must leave zero sizes and no
        // items, not a half-read header.
        AFX_TOOLBARDATA data;
        EXPECT_EQ(AfxReadToolBarResource(c.bytes.data(), c.bytes.size(), data), c.ok) << c.why;
        EXPECT_EQ(data.cxImage, c.cx) << c.why;
        EXPECT_EQ(data.cyImage, c.cy) << c.why;
        EXPECT_EQ(data.items, c.items) << c.why;
    }
    AFX_TOOLBARDATA data;
    // A null pointer is refused even when the size claims a full header.
    EXPECT_FALSE(AfxReadToolBarResource(nullptr, 8, data));
}

TEST(StatusBarLayout, PaneEdges)
{
    // Only the text width and the style are set, since these are what the cases vary.
    auto pane = [](int cx, UINT style) {
        AFX_STATUSPANE p;
        p.cxText = cx;
        p.nStyle = style;
        return p;
    };
    struct Case {
        const char* why;
        std::vector<AFX_STATUSPANE> panes;
        int client, margin, right;
        // The expected values are right edges, one for each pane, in pane order.
        std::vector<int> expect;
    };
    // Edges are worked out from the right, each pane taking its width plus the margin on both
    // sides. In the first case 600 - 31 - 6 = 563, then 563 - 90 - 6 = 467 and 467 - 90 - 6 = 371,
    // which is left to the stretch pane. When too little is left, the stretch pane keeps its 10
    // and the next edge, 210, lies beyond the client width of 100.
    const Case cases[] = {
        {"stretch pane takes the rest",
         {pane(0, SBPS_STRETCH), pane(90, 0), pane(90, 0), pane(31, 0)}, 600, 3, 0, {371, 467, 563, 600}},
        {"right gap kept free", {pane(0, SBPS_STRETCH), pane(40, 0)}, 300, 2, 20, {236, 280}},
        {"no stretch pane: panes right-aligned", {pane(50, 0), pane(50, 0)}, 300, 0, 0, {250, 300}},
        {"too narrow: the stretch pane keeps its own width", {pane(10, SBPS_STRETCH), pane(200, 0)}, 100, 0, 0,
         {10, 210}},
        {"only the first stretch pane stretches", {pane(0, SBPS_STRETCH), pane(0, SBPS_STRETCH)}, 100, 1, 0,
         {98, 100}},
        {"no panes", {}, 100, 3, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxStatusPaneEdges(c.panes, c.client, c.margin, c.right), c.expect) << c.why;
}

TEST(ResourceStrings, SubStrings)
{
    struct Case { const wchar_t* full; int index; BOOL ok; const wchar_t* expect; };
    // An empty part and a missing part both give empty text, and only the result tells them apart.
    // Five line breaks make six parts, so index 5 succeeds with nothing in it and index 6 fails.
    const Case cases[] = {
        {L"Run the alpha command\nAlpha tip", 0, TRUE, L"Run the alpha command"},
        {L"Run the alpha command\nAlpha tip", 1, TRUE, L"Alpha tip"},
        {L"Run the beta command", 0, TRUE, L"Run the beta command"},
        {L"Run the beta command", 1, FALSE, L""},
        {L"\nΒήτα\nBeta document\n\n\n", 1, TRUE, L"Βήτα"},
        {L"\nΒήτα\nBeta document\n\n\n", 0, TRUE, L""},
        {L"\nΒήτα\nBeta document\n\n\n", 5, TRUE, L""},
        {L"\nΒήτα\nBeta document\n\n\n", 6, FALSE, L""},
        {nullptr, 0, FALSE, L""},
    };
    for (const Case& c : cases) {
        // The old text proves that the target is overwritten in every case, also on failure and
        // for a null source.
        CString s = L"old";
        EXPECT_EQ(AfxExtractSubString(s, c.full, c.index), c.ok) << c.index;
        EXPECT_STREQ(s, c.expect) << c.index;
    }
}
