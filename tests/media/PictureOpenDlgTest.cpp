// tests/media/PictureOpenDlgTest.cpp
// The picture open dialog on a real window: size and colour text of the
// chosen picture, the live preview, the note for a file that is no picture,
// the preview setting written back after Cancel, and the colour text of
// every depth (no overflow from 24 bits on); screenshot picture-open.png.
#include <gtest/gtest.h>

#include "afx/WinApp.h"
#include "lang/KyvRes.h"
#include "media/ImageErrors.h"
#include "media/ImageFile.h"
#include "media/MediaServices.h"
#include "media/PictureOpenDlg.h"
#include "media/SamplePortraits.h"
#include "tests/media/MediaTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <commdlg.h>
#include <dlgs.h>

#include <functional>

namespace {

// Constructed on a test's stack, it gives the profile functions a registry key of their own. Its
// destructor deletes the Multimedia section again, so a setting written by one test does not reach
// the next.
struct ScratchApp : CWinApp {
    ScratchApp() : CWinApp(L"Picture Open Test") { SetRegistryKey(L"Orvane\\Tessaly\\KyvolonMediaTest"); }
    // A null entry name removes the whole section, not a single value.
    ~ScratchApp() override { WriteProfileString(L"Multimedia", nullptr, nullptr); }
};

// Types the name into the dialog and tells it the selection changed, as
// the file list does when the user clicks a file.
void Choose(CPictureOpenDlg& dlg, const std::wstring& name)
{
    // The dialog object is the child window made from the template; the file name box belongs to
    // the common dialog around it, its parent.
    HWND frame = ::GetParent(dlg.m_hWnd);
    // The file name control is cmb13 where the dialog uses a combo box and edt1 where it uses an
    // edit box, so both ids get the name.
    SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, (LPARAM)name.c_str());
    SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, (LPARAM)name.c_str());
    // Setting the control's text raises no selection change by itself, so the notification is
    // built by hand. It is sent, not posted: the dialog has handled it when the call returns.
    OFNOTIFYW n{};
    n.hdr.hwndFrom = frame;
    n.hdr.code = CDN_SELCHANGE;
    n.lpOFN = &dlg.m_ofn;
    SendMessageW(dlg.m_hWnd, WM_NOTIFY, 0, (LPARAM)&n);
    uitest::Pump(30);
}

std::wstring Text(HWND dlg, int id)
{
    // A missing control leaves the buffer as it starts, so the result is then an empty string;
    // longer texts are cut at 255 characters.
    wchar_t buf[256] = L"";
    GetDlgItemTextW(dlg, id, buf, 256);
    return buf;
}

// IsWindowVisible also wants every parent visible, so this must be asked while the dialog is up.
bool Visible(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != FALSE; }

} // namespace

// Up to 16 bits the count is 2 to the power of the depth, so 16 gives 65536. From 24 bits on the
// text stays at 16.7 million (2^24 = 16777216).
TEST(PictureOpenDlg, ColourTextOfEveryDepth)
{
    uitest::UseEnglishLibrary();
    struct Case { int bits; const wchar_t* text; };
    for (const Case& c : {Case{1, L"1 bits per pixel (2 colours)"}, Case{4, L"4 bits per pixel (16 colours)"},
                          Case{8, L"8 bits per pixel (256 colours)"}, Case{16, L"16 bits per pixel (65536 colours)"},
                          Case{24, L"24 bits per pixel (16.7 million colours)"},
                          Case{32, L"32 bits per pixel (16.7 million colours)"},
                          Case{48, L"48 bits per pixel (16.7 million colours)"},
                          Case{64, L"64 bits per pixel (16.7 million colours)"}})
        EXPECT_EQ(FormatPictureColours(c.bits), c.text);
}

TEST(PictureOpenDlg, ShowsSizeColoursAndPreviewAndKeepsTheSettingAfterCancel)
{
    uitest::UseEnglishLibrary();
    ScratchApp app;
    // Must come before the dialog is constructed, which reads the setting; starting from 1 lets
    // the later click turn it to 0.
    ASSERT_TRUE(WriteMultimediaInt(L"PhOpenPrev", 1));
    testpaths::ScratchDir dir;
    CImageBitmap portrait;
    // Unequal sides, so that a swapped width and height would show.
    ASSERT_EQ(DrawPortraitTile(L"ΑΘ", 0x8A5BA8, 240, 320, portrait), kImgOk);
    const std::wstring picture = L"Αθηνά Παπαδοπούλου 1921.png";
    ASSERT_EQ(SaveImageFile(dir.File(picture).c_str(), portrait, kImgFormatPng, 24), kImgOk);
    ASSERT_EQ(SaveImageFile(dir.File(L"Иван 1898.gif").c_str(), portrait, kImgFormatGif, 8), kImgOk);
    testpaths::WriteFileBytes(dir.File(L"notes.txt"), "not a picture");
    // A picture whose header reads but whose data are cut off.
    ASSERT_EQ(SaveImageFile(dir.File(L"cut.bmp").c_str(), portrait, kImgFormatBmp, 24), kImgOk);
    // A 24-bit row of 240 pixels takes 720 bytes, so 320 rows take 230400. The third that is kept,
    // about 76800 bytes, holds the header and only part of the rows.
    const std::string whole = testpaths::ReadFileBytes(dir.File(L"cut.bmp"));
    testpaths::WriteFileBytes(dir.File(L"cut.bmp"), whole.substr(0, whole.size() / 3));

    uitest::MessageBoxCapture boxes;
    std::wstring width, height, colours, gifColours;
    // The flags start at the opposite of what is expected, so steps that did not run fail the
    // checks after the dialog.
    bool infoShown = false, noteHidden = false, previewLoaded = false, noteShown = false, infoHidden = false,
         previewFreed = false;
    int previewAfterClick = -1;
    bool cutShown = false;
    size_t cutBoxes = 0;
    {
        CPictureOpenDlg dlg(L"png", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                            L"Pictures|*.png;*.jpg;*.gif;*.bmp;*.tif;*.pcd|All files (*.*)|*.*||", nullptr);
        // Choose passes bare file names, which are looked for in this folder.
        dlg.m_ofn.lpstrInitialDir = dir.Path().c_str();
        EXPECT_EQ(dlg.m_nPreview, 1) << "read from the profile";
        // Registered before DoModal, which blocks until the dialog ends. The steps therefore have
        // to close the dialog themselves, and their findings are kept in locals for the checks
        // below.
        uitest::RunWhenAttached(dlg, [&] {
            HWND child = dlg.m_hWnd;
            HWND frame = ::GetParent(child);
            uitest::Pump(100);
            // The GIF goes first so that the 24-bit text read next must have replaced an 8-bit
            // one.
            Choose(dlg, L"Иван 1898.gif");
            gifColours = Text(child, IDC_FILEINFO_CAPTION3);
            Choose(dlg, picture);
            width = Text(child, IDC_FILEINFO_VALUE1);
            height = Text(child, IDC_FILEINFO_VALUE2);
            colours = Text(child, IDC_FILEINFO_CAPTION3);
            infoShown = Visible(child, IDC_FILEINFO_VALUE1);
            noteHidden = !Visible(child, IDC_FILEINFO_UNREADABLE);
            previewLoaded = dlg.m_preview.m_image.IsLoaded();
            RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            uitest::Pump(200);
            windowshot::Screenshot(frame, L"picture-open.png");

            Choose(dlg, L"cut.bmp");
            cutShown = Visible(child, IDC_FILEINFO_VALUE1);
            // Counted before the text file is chosen; the total at the end is still 1, so
            // notes.txt brings up no box.
            cutBoxes = boxes.Boxes().size();
            Choose(dlg, L"notes.txt");
            noteShown = Visible(child, IDC_FILEINFO_UNREADABLE);
            infoHidden = !Visible(child, IDC_FILEINFO_VALUE1);
            previewFreed = !dlg.m_preview.m_image.IsLoaded() && dlg.m_preview.m_path.IsEmpty();
            // BM_CLICK toggles the check box and notifies the dialog as a mouse click would.
            SendMessageW(GetDlgItem(child, IDC_PICOPEN_SHOW_PREVIEW), BM_CLICK, 0, 0);
            previewAfterClick = dlg.m_nPreview;
            // Posted, so these steps return before the dialog begins to close.
            PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(frame, IDCANCEL));
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "error " << CommDlgExtendedError();
    }
    EXPECT_EQ(width, L"240");
    EXPECT_EQ(height, L"320");
    EXPECT_EQ(colours, L"24 bits per pixel (16.7 million colours)");
    EXPECT_EQ(gifColours, L"8 bits per pixel (256 colours)");
    EXPECT_TRUE(infoShown);
    EXPECT_TRUE(noteHidden);
    EXPECT_TRUE(previewLoaded);
    EXPECT_TRUE(noteShown);
    EXPECT_TRUE(infoHidden);
    EXPECT_TRUE(previewFreed);
    EXPECT_EQ(previewAfterClick, 0);
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(GetMultimediaInt(L"PhOpenPrev", -1), 0) << "written back after Cancel";
    EXPECT_TRUE(cutShown) << "its size is known";
    ASSERT_EQ(cutBoxes, 1u) << "the preview's failure in a box";
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix; the reason in the brackets is left open.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"The picture could not be loaded. (", 0), 0u);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}
