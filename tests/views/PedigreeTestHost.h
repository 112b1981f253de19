// tests/views/PedigreeTestHost.h
// The pedigree view on real windows over a family file the test writes
// through the K5_ functions: five generations of the Yamada family and
// their in-laws (Japanese, Korean, Chinese, Greek, Cyrillic and accented
// names), a frame that records the commands the view posts, and helpers
// that press keys, move the mouse over boxes, click them and paint the
// page into a memory bitmap.
#ifndef KYV_TESTS_VIEWS_PEDIGREETESTHOST_H
#define KYV_TESTS_VIEWS_PEDIGREETESTHOST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/views/FamilyViewTestHost.h"
#include "views/InfoBox.h"
#include "views/PedigreeView.h"

namespace pedtest {

class PedigreeViewTest : public famtest::FamilyFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- The family file ----
    // The 31 people of the chart above m_box[0] (the root, 太郎 山田), and
    // parents for boxes 20 and 22 (so their arrows show).
    void BuildFiveGenerations();

    // ---- The view ----
    void Open(LONG root, int width = 1000, int height = 660);
    void KeyUp(UINT vk);
    // The mouse over the middle of a box, a click, a double-click.
    void MoveOver(int box);
    void ClickBox(int box, bool doubleClick = false, bool ctrl = false);
    // Lets posted loads and commands through.
    void Settle();
    LONG Root() const { return m_pView->RootRin(); }
    // Paints the page into a memory bitmap; the colour at a logical point.
    void Paint();
    COLORREF PixelAt(LONG x, LONG y) const;
    std::vector<UINT> Commands() const { return m_pFrame->commands; }

    famtest::RecordingFrame* m_pFrame = nullptr;
    CJXView* m_pView = nullptr;
    CJXDoc* m_pDoc = nullptr;
    LONG m_box[31] = {};                 // the people of the five generations by box
    LONG m_rootMarriage = 0;             // the root's marriage
    std::vector<LONG> m_rootChildren;
    std::vector<BYTE> m_pixels;          // the last paint, 32 bits, top-down
    int m_nWidth = 0, m_nHeight = 0;
};

} // namespace pedtest

#endif
