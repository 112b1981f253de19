// tests/exchange/ImportProgressTest.cpp
// The import's progress window over a four-generation family with Greek,
// Cyrillic and Japanese names: its line and counts while the records are
// read (kept as build/artefacts/gedcom-import-progress.png), and Cancel
// pressed and confirmed, which keeps the records read so far and still
// writes the report.
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "exchange/GedcomImportCommand.h"
#include "tests/exchange/FourGenerations.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Imports the same GEDCOM text twice, once to the end and once with Cancel pressed, and looks at
// the progress window from inside the import's own callback. WatchingHost lets the base class
// update the window, then from a count of 64 on copies two of its texts, takes the screenshot and
// posts the Cancel click if pressCancel was set before the run. The test checks those copies after
// RunGedcomImport has returned, because the window is gone by then.
class WatchingHost : public CGedcomImportProgress {
public:
    WatchingHost() : CGedcomImportProgress(nullptr, 0) {}
    void ShowCounts(const long read[4], const long* created) override
    {
        CGedcomImportProgress::ShowCounts(read, created);
        HWND dlg = Window() ? Window()->m_hWnd : nullptr;
        if (!dlg) return;
        // shot holds the screenshot's own result, so a failed one is tried again at the next call.
        if (read[0] >= 64 && !shot) {   // after the first percentage was shown
            uitest::Pump(150);
            wchar_t text[256] = {};
            GetDlgItemTextW(dlg, IDC_GEDIMP_INDIVIDUALS, text, 256);
            count = text;
            GetDlgItemTextW(dlg, IDC_GEDIMP_PHASE, text, 256);
            phase = text;
            shot = windowshot::Screenshot(dlg, L"gedcom-import-progress.png");
        }
        // Posted rather than sent, so ShowCounts returns first and the dialog gets the click when
        // messages are next taken.
        if (pressCancel && read[0] >= 64)
            ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, IDCANCEL));
    }
    bool shot = false, pressCancel = false;
    std::wstring count, phase;
};

} // namespace

TEST(GedcomImportProgress, ShowsTheCountsAndTakesCancel)
{
    LanguageLibraryScope strings;
    testpaths::ScratchDir dir;
    const std::wstring ged = dir.File(L"family.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, FourGenerations()));
    uitest::MessageBoxCapture boxes(IDYES);
    for (bool cancel : {false, true}) {
        const std::wstring kyv = dir.File(cancel ? L"cancelled.kyv" : L"whole.kyv");
        ASSERT_EQ(K5_CreateFile(kyv.c_str()), 1);
        ASSERT_EQ(K5_OpenFile(kyv.c_str(), kFileCurrent), 1);
        WatchingHost host;
        host.pressCancel = cancel;
        std::wstring report;
        const int result = RunGedcomImport(ged, 1, 0, host, &report);
        EXPECT_EQ(result, cancel ? 0 : 1);
        EXPECT_TRUE(host.shot);
        EXPECT_NE(host.count.find(L" / "), std::wstring::npos) << "read / created while reading";
        EXPECT_EQ(host.phase.find(L"Reading records ...  "), 0u);
        EXPECT_EQ(host.Window(), nullptr) << "the window goes at the end";
        EXPECT_NE(GetFileAttributesW(report.c_str()), INVALID_FILE_ATTRIBUTES) << "a report, complete or not";
        const int people = K5_GetActiveRecordCount(kKindIndividual);
        if (cancel) {
            // Cancel is posted from 64 on and the family has 96 people, so a working stop leaves
            // 64 to 95.
            EXPECT_GE(people, 64) << "the records read stay";
            EXPECT_LT(people, 96);
        } else {
            EXPECT_EQ(people, 96);
        }
        K5_CloseFile(kyv.c_str());
    }
    // The capture spans both runs, so one box in all means that the uncancelled import asked
    // nothing.
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the confirmation of Cancel";
    EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, (UINT)MB_YESNO);
}
