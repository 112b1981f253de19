// tests/exchange/ProgressWindowTest.cpp
// The export's real progress window (template 454) over the four-generation
// family: its destination line and counts while the records are written
// (kept as build/artefacts/gedcom-export-progress.png), Cancel pressed on it
// and confirmed, and the summary shown through the program's message
// function.
#include "exchange/GedcomProgressDlg.h"
#include "tests/exchange/ExportFamily.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::wstring DlgText(HWND dlg, int id)
{
    wchar_t text[256] = {};
    GetDlgItemTextW(dlg, id, text, 256);
    return text;
}

// Takes the screenshot at the sixth individual and, when asked, presses
// Cancel at the eighth.
class ShootingHost : public CGedcomProgressHost {
public:
    void ShowCounts(long individuals, long families) override
    {
        CGedcomProgressHost::ShowCounts(individuals, families);
        HWND dlg = Window() ? Window()->m_hWnd : nullptr;
        if (!dlg) return;
        if (individuals == 6 && families == 0 && !shot) {
            uitest::Pump(150);
            destination = DlgText(dlg, IDC_GEDEXP_DESTINATION);
            count = DlgText(dlg, IDC_GEDEXP_INDIVIDUALS);
            shot = windowshot::Screenshot(dlg, L"gedcom-export-progress.png");
        }
        if (pressCancel && individuals == 8)
            ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, IDCANCEL));
    }
    bool shot = false, pressCancel = false;
    std::wstring destination, count;
};

} // namespace

TEST(GedcomProgressWindow, ShowsTheCountsAndTakesCancel)
{
    ExportFamily family;
    uitest::MessageBoxCapture boxes(IDYES);
    {
        ShootingHost host;
        CGedcomExporter exporter;
        exporter.m_options.living = 1;
        exporter.SetHost(&host);
        ASSERT_EQ(exporter.OpenOutput(family.dir.File(L"shown.ged"), L""), 1);
        ASSERT_NE(host.Window(), nullptr) << "the window is made";
        EXPECT_EQ(exporter.Run(nullptr, nullptr), 1);
        EXPECT_TRUE(host.shot) << "screenshot saved";
        EXPECT_EQ(host.destination, L"Exporting to Kyvolon");
        EXPECT_EQ(host.count, L"6");
        EXPECT_EQ(host.Window(), nullptr) << "the window goes at the end";
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"11 individuals and 5 families"), std::wstring::npos);

    ShootingHost host;
    host.pressCancel = true;
    CGedcomExporter exporter;
    exporter.SetHost(&host);
    const std::wstring path = family.dir.File(L"cancelled.ged");
    ASSERT_EQ(exporter.OpenOutput(path, L""), 1);
    EXPECT_EQ(exporter.Run(nullptr, nullptr), 0);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "a cancelled export leaves no file";
    ASSERT_EQ(boxes.Boxes().size(), 3u) << "the confirmation, then the summary";
    EXPECT_EQ(boxes.Boxes()[1].type & MB_TYPEMASK, (UINT)MB_YESNO);
    EXPECT_NE(boxes.Boxes()[2].text.find(L"did not complete: 8 individuals"), std::wstring::npos);
}
