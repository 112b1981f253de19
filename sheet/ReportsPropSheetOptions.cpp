// sheet/ReportsPropSheetOptions.cpp
// The Reports sheet's option buttons (titles, fonts, pictures, other
// options, page setup) and its checks before print and preview: the
// report must fit the default printer's page inside its margins, and a
// wall chart's columns must be wide enough for its boxes.
#include "sheet/ReportsPropSheet.h"

#include "afx/WinApp.h"
#include "base/CoreServices.h"
#include "base/Units.h"
#include "dates/MonthNames.h"
#include "db/model/Individual.h"
#include "lang/ids/custompage.h"
#include "lang/ids/prefs.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportSettings.h"
#include "text/ScriptText.h"
#include "ui/FontDescription.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"
#include "views/FamilyViewHost.h"

#include <commdlg.h>

namespace {

// A font of section Font as the fonts button offers it.
struct ProfileFontSlot {
    // The name under section Font by which OnFonts reads the current description, finds its
    // default and writes the choice back.
    const wchar_t* key;
    UINT caption;
    // Size limits handed to the font's slot in the dialog.
    int smallest, largest;
};

// The fonts of tabs 8-10 and their dialog label; on tab 9 the family
// ordinance summary has its own set.
void FontsOfProfileTab(int tab, bool ordinanceSummary, const ProfileFontSlot*& fonts, size_t& count, UINT& label)
{
    // No index font here, so the count for tab 8 is 3 where the other sets have 4.
    static const ProfileFontSlot kCustom[] = {
        {L"ListTitle", 3359, 5, 32}, {L"ListHead", IDS_RPT_FONT_HEADINGS, 3, 16}, {L"ListBody", IDS_RPT_FONT_BODY, 3, 16}};
    static const ProfileFontSlot kLists[] = {{L"ListTitle", 3359, 10, 14},
                                             {L"ListHead", IDS_RPT_FONT_HEADINGS, 6, 14},
                                             {L"ListBody", IDS_RPT_FONT_BODY, 4, 12},
                                             {L"ListIndex", IDS_RPT_FONT_INDEX, 4, 12}};
    // Must stay as long as kLists, in the same order of roles: the switch gives both the count 4,
    // and OnFonts pairs entries with the dialog's slots by index.
    static const ProfileFontSlot kSummary[] = {{L"FosTitle", 3359, 10, 32},
                                               {L"FosHead", IDS_RPT_FONT_HEADINGS, 6, 14},
                                               {L"FosBody", IDS_RPT_FONT_BODY, 4, 12},
                                               {L"FosIndex", IDS_RPT_FONT_INDEX, 4, 12}};
    static const ProfileFontSlot kCalendar[] = {{L"CalTitle", 3359, 6, 108}, {L"CalDays", IDS_RPT_FONT_DAYS, 6, 48},
                                                {L"CalDate", IDS_RPT_FONT_DATE, 6, 24},
                                                {L"CalText", IDS_RPT_FONT_TEXT, 5, 14}};
    // Called for tabs 8 to 10 only, so the default case stands for tab 10.
    switch (tab) {
    case 8: fonts = kCustom, count = 3, label = IDS_RPT_FONTS_CUSTOM; break;
    case 9:
        fonts = ordinanceSummary ? kSummary : kLists, count = 4;
        label = IDS_RPT_FONTS_LISTS;
        break;
    default: fonts = kCalendar, count = 4, label = IDS_RPT_FONTS_CALENDAR; break;
    }
}

// The application's printer as a device context, with its device mode; null without a printer.
struct PrinterContext {
    HDC dc = nullptr;
    HGLOBAL mode = nullptr;
    // Lets the checks return early without releasing the context by hand. Pass this struct by
    // reference: a copy would delete the same context twice.
    ~PrinterContext()
    {
        if (dc)
            ::DeleteDC(dc);
    }
};

// Fills `out` with a context built from the application's printer handles. False means there is no
// printer, no device names, or the context could not be created; callers then show the no-printer
// message.
bool OpenDefaultPrinter(PrinterContext& out)
{
    CWinApp* app = AfxGetApp();
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof pd;
    if (!app || !app->GetPrinterDeviceDefaults(&pd) || !pd.hDevNames)
        return false;
    // The offsets in DEVNAMES count characters from the start of the block, so the pointer is cast
    // to LPCWSTR before they are added.
    const DEVNAMES* names = (const DEVNAMES*)::GlobalLock(pd.hDevNames);
    // The device mode is optional: with null, CreateDCW takes the driver's own default settings.
    const DEVMODEW* mode = pd.hDevMode ? (const DEVMODEW*)::GlobalLock(pd.hDevMode) : nullptr;
    if (names)
        out.dc = ::CreateDCW((LPCWSTR)names + names->wDriverOffset, (LPCWSTR)names + names->wDeviceOffset,
                             (LPCWSTR)names + names->wOutputOffset, mode);
    // Unlocked only after CreateDCW has read both blocks. The handles themselves are not freed
    // here.
    if (mode)
        ::GlobalUnlock(pd.hDevMode);
    ::GlobalUnlock(pd.hDevNames);
    return out.dc != nullptr;
}

// A font of a description in 0.001 inch (MM_HIENGLISH heights).
HFONT CreateReportFont(const CString& description)
{
    CString face;
    // These values stand for whatever the description does not supply.
    int points = 10, weight = FW_NORMAL;
    BYTE italic = 0;
    ParseFontDescription(description, face, &points, &weight, &italic);
    LOGFONTW lf = {};
    // A negative height asks for the character height without internal leading. With 1000 units to
    // the inch and 72 points to the inch, 12 points give -(12000 / 72) = -166.
    lf.lfHeight = -(points * 1000 / 72);
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The structure was zeroed, so copying at most LF_FACESIZE - 1 characters keeps the final null
    // even for a long face name.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&lf);
}

// Width of the text in the logical units of the context; the caller sets the map mode first,
// MM_HIENGLISH for 0.001 inch.
int MeasureText(HDC dc, HFONT font, const std::wstring& text)
{
    if (text.empty())
        return 0;
    // The old font goes back before returning, because the caller deletes `font` and a font still
    // selected into a context cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentScript(dc, text.c_str(), (int)text.size(), &size);
    ::SelectObject(dc, old);
    return size.cx;
}
} // namespace

// ---- Sizes and margins ---------------------------------------------------------------

bool CReportsPropSheet::GetActiveMargins(RECT& margins)
{
    // Without a page for the current tab, `margins` is left as the caller set it.
    CReportTabPage* page = CurrentPage();
    if (!page)
        return false;
    // The same layout OnPageSetup writes to, so margins accepted there are the ones the next fit
    // check uses.
    const PageLayout& l = page->ActiveLayout();
    margins = {l.left, l.top, l.right, l.bottom};
    return true;
}

ReportSize CReportsPropSheet::GetMinimumReportSize()
{
    CReportTabPage* page = CurrentPage();
    // A missing page counts as no wall chart.
    return GetMinimumReportSizeOf(m_nCurrentTab, page && page->IsWallChart());
}

// Keeps (4).
bool CReportsPropSheet::CheckPageFits()
{
    // Zero margins stand when the tab has no page.
    RECT m = {};
    GetActiveMargins(m);
    const ReportSize minimum = GetMinimumReportSize();
    PrinterContext printer;
    if (!OpenDefaultPrinter(printer)) {
        ShowMessageId(IDS_NO_DEFAULT_PRINTER, MB_ICONEXCLAMATION);
        return false;
    }
    PrintableAreaRecord area = {};
    // Only the two chart tabs let the printable area switch to its large scale; for the others the
    // last argument is 0.
    const bool allowLarge = m_nCurrentTab == 3 || m_nCurrentTab == 4;
    // The return value tells which scale `area` is in, so it has to go along to ReportFitsArea
    // with the sizes.
    const int large = GetPrintableArea(printer.dc, m.left, m.top, m.right, m.bottom, area, allowLarge ? 1 : 0);
    if (ReportFitsArea(area.width, area.height, minimum, large != 0))
        return true;
    ShowMessageId(IDS_RPT_NOT_FIT, MB_ICONEXCLAMATION);
    return false;
}

// Compares the width one generation gets on the page with the width its box needs. Tabs other than
// 3 and 4 pass at once. A chart that is too narrow passes only when the user accepts the warning.
bool CReportsPropSheet::CheckWallChartWidth()
{
    CChartReportPage* page = m_nCurrentTab == 3 ? &m_ancestry : m_nCurrentTab == 4 ? &m_descendancy : nullptr;
    if (!page)
        return true;
    PrinterContext printer;
    if (!OpenDefaultPrinter(printer)) {
        ShowMessageId(IDS_NO_DEFAULT_PRINTER, MB_ICONEXCLAMATION);
        return false;
    }
    ::SetMapMode(printer.dc, MM_HIENGLISH);
    PrintableAreaRecord area = {};
    const int large = GetPrintableArea(printer.dc, GetDescRptWCPageLM(), GetDescRptWCPageTM(), GetDescRptWCPageRM(),
                                       GetDescRptWCPageBM(), area, 1);
    // The max keeps a generation count of 0 from dividing by zero. A width of 7500 with 5
    // generations to the page gives columns of 1500.
    const int column = area.width / std::max(1, page->m_nGensPg);
    // Tab 3 gives 0, ancestry, and tab 4 gives 1, descendancy.
    int minimum = GetMinWallChartBoxWidth(m_nCurrentTab - 3);
    // On the large scale the area comes in units ten times coarser, 0.01 inch, so the minimum is
    // brought to the same unit: 1500 becomes 150.
    if (large)
        minimum /= 10;
    if (column >= minimum)
        return true;
    std::wstring text = LoadStringText(IDS_RPT_WALL_TOO_NARROW1) + L"  " + LoadStringText(7213);
    for (UINT id : {7214u, 7215u, 7216u})
        text += L"\n   " + LoadStringText(id);
    text += L"\n\n" + LoadStringText(7217);
    // OK accepts the narrow columns and lets the run go on; Cancel, or closing the box, stops it.
    return ShowMessageBox(m_hWnd, text.c_str(), LoadStringText(IDS_RPT_WALL_CAPTION).c_str(), MB_OKCANCEL | MB_ICONINFORMATION) ==
           IDOK;
}

// Estimates the box width in 0.001 inch by measuring sample texts in the chart's own fonts, with
// the parts the settings turn on, and passing the widths with the picture and box settings to
// EstimateWallChartBoxWidth. It needs no printer.
int CReportsPropSheet::GetMinWallChartBoxWidth(int descendancy)
{
    const wchar_t* s = descendancy ? L"DescRpt" : L"AncRpt";
    const COptions& o = *m_pOptions;
    const CString primary = o.m_fonts[descendancy ? kFontDescPrim : kFontAncPrim];
    const CString other = o.m_fonts[descendancy ? kFontDescOther : kFontAncOther];
    HDC screen = ::GetDC(m_hWnd);
    // Text can be measured on a memory context without drawing, and that context stays usable
    // after the screen's own is released.
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(m_hWnd, screen);
    ::SetMapMode(dc, MM_HIENGLISH);
    HFONT primaryFont = CreateReportFont(primary), otherFont = CreateReportFont(other);
    WallChartBoxInputs in;
    in.descendancy = descendancy;
    // The sample name is built with the chart's own name and record-number settings, so turning a
    // part on or off changes the minimum width.
    in.text1Width = MeasureText(
        dc, primaryFont,
        WallChartNameSample(descendancy, LoadStringText(IDS_RPT_SAMPLE_NAME), o.m_nAppendVal, ReadReportInt(s, L"SuppressRIN"),
                            ReadReportInt(s, L"WCNameB"), ReadReportInt(s, L"WCNameM"), ReadReportInt(s, L"WCNameD")));
    // Passed on by position, so the order of the seven events matters.
    const int events[7] = {ReadReportInt(s, L"WCBirth"),  ReadReportInt(s, L"WCChr"),   ReadReportInt(s, L"WCBorC"),
                           ReadReportInt(s, L"WCDeath"),  ReadReportInt(s, L"WCBurial"), ReadReportInt(s, L"WCDorBu"),
                           ReadReportInt(s, L"WCMar")};
    // Nonzero puts the date and the place on one line. The sample is then "B: 12 Dec
    // 1999-Springfield, Lane, Ohio"; otherwise it is the place alone.
    const int dnp = ReadReportInt(s, L"WCDNP");
    // text2Width is set only when the settings give the box a fact line, so a chart of names alone
    // is not widened by the place sample.
    if (WallChartHasFactLine(events, ReadReportInt(s, L"WCPlace"), dnp))
        in.text2Width = MeasureText(dc, otherFont, std::wstring(dnp ? L"B: 12 Dec 1999-" : L"") + L"Springfield, Lane, Ohio");
    ReadReportInts(s, {{L"PhotoOpt", &in.photoOpt},
                       {L"PhotoPlace", &in.photoPlace},
                       {L"PhotoX", &in.photoX},
                       {L"Box", &in.box},
                       {L"BoxCorner", &in.boxCorner},
                       {L"BoxLine", &in.boxLine},
                       {L"BoxShadow", &in.boxShadow}});
    ::DeleteObject(primaryFont);
    ::DeleteObject(otherFont);
    ::DeleteDC(dc);
    return EstimateWallChartBoxWidth(in);
}

// ---- Titles ----------------------------------------------------------------------------

void CReportsPropSheet::OnTitles()
{
    CReportTabPage* page = CurrentPage();
    // A page without a title section has no titles to edit, so the button does nothing there.
    const wchar_t* section = page ? page->TitleSection() : nullptr;
    if (!section)
        return;
    // Report names by tab. Tab 5 is absent because its name depends on the type of book chosen,
    // which the next line settles.
    static const struct { int tab; UINT name; } kNames[] = {
        {3, 3356}, {4, 3358}, {6, IDS_RPT_TITLE_SUMMARY}, {7, IDS_RPT_NAME_SCRAPBOOK}, {10, IDS_CALENDAR_PROGRESS}};
    UINT nameId = m_nCurrentTab == 5 ? (m_books.BookType() ? IDS_RPT_NAME_REGISTER : IDS_RPT_NAME_AHNENTAFEL) : 0;
    for (const auto& n : kNames)
        if (n.tab == m_nCurrentTab)
            nameId = n.name;
    CReportTitleDialog dlg(this);
    // The start person's name, its record number only when shown on the
    // report; the calendar's month and year.
    if (m_nCurrentTab == 10) {
        // The month and year may have been changed on the page since the last exchange, so they
        // are fetched from the controls first. Without a window the members already hold the
        // values.
        if (m_calendar.m_hWnd)
            m_calendar.UpdateData(TRUE);
        dlg.m_strName.Format(L"%s %d", ReportMonthName(12 + m_calendar.m_nMonth), m_calendar.m_nYear);
    } else if (m_pStart) {
        // The name is rebuilt on a copy, so that the sheet's start person keeps the display name
        // it had.
        CIndividual copy(*m_pStart);
        const int appendVal = page->RecordNumbersLeftOut() ? 0 : m_pOptions->m_nAppendVal;
        copy.RebuildDisplayName(appendVal, 480, nullptr);
        dlg.m_strName = copy.GetDisplayName();
    }
    dlg.m_strReportName = LoadStringText(nameId).c_str();
    dlg.m_strPrefix = ReadReportText(section, L"TitlePrefix").c_str();
    dlg.m_strSuffix = ReadReportText(section, L"TitleSuffix").c_str();
    dlg.m_nUseName = ReadReportInt(section, L"UseName");
    // Cancel leaves the stored titles alone; OK writes them at once, without waiting for the sheet
    // to close.
    if (dlg.DoModal() != IDOK)
        return;
    WriteReportText(section, L"TitlePrefix", dlg.m_strPrefix);
    WriteReportText(section, L"TitleSuffix", dlg.m_strSuffix);
    WriteReportInt(section, L"UseName", dlg.m_nUseName);
}

// ---- Fonts -------------------------------------------------------------------------------

bool CReportsPropSheet::OrdinanceSummaryChosen()
{
    // The button is asked directly, so a choice not yet exchanged into the page counts. While the
    // Lists page has no window the answer is false.
    return m_lists.m_hWnd && ::IsDlgButtonChecked(m_lists.m_hWnd, IDC_LST_KIND14) == BST_CHECKED;
}

// Offers the current tab's fonts in one dialog. Tabs 1 to 7 edit the descriptions held in the
// options object, while tabs 8 to 10 read and write section Font directly. Both ways wrap each
// font in a CFontSlot, which carries the description in and the choice out.
void CReportsPropSheet::OnFonts()
{
    struct Slot {
        // Index into the options' m_fonts, and through GetOptionsFontKey the way to the font's
        // default.
        int font;
        UINT caption;
        int smallest, largest;
    };
    static const Slot kPedigree[] = {{kFontPedTitle, 3359, 10, 32}, {kFontPedPrim, 7343, 6, 14},
                                     {kFontPedName, 3355, 4, 12},   {kFontPedData, 3485, 4, 12},
                                     {kFontPedHdrs, 3486, 6, 12}};
    // The last entry is the notes font that tabs 5 and 6 also offer, so a change made on any of
    // the three tabs shows on the others.
    static const Slot kFamily[] = {{kFontFgrTitle, 3359, 10, 36}, {kFontFgrParent, 3211, 8, 20},
                                   {kFontFgrChild, 7344, 6, 18},  {kFontFgrData, 3485, 6, 12},
                                   {kFontNotesRpt, 3348, 3, 12}};
    // The wall charts allow sizes up to 150, far above the limits of the standard charts.
    static const Slot kAncWall[] = {{kFontAncMain, 3353, 5, 150}, {kFontAncGen, 3354, 4, 150},
                                    {kFontAncPrim, 7081, 3, 150}, {kFontAncOther, 3364, 5, 150}};
    static const Slot kAncStd[] = {{kFontAncStdMain, 3353, 5, 48}, {kFontAncStdPrim, 7343, 5, 24},
                                   {kFontAncStdOther, 3355, 3, 18}};
    static const Slot kDescWall[] = {{kFontDescMain, 3353, 5, 150}, {kFontDescGen, 3354, 4, 150},
                                     {kFontDescPrim, 7081, 3, 150}, {kFontDescOther, 3364, 5, 150}};
    static const Slot kDescStd[] = {{kFontDescStdMain, 3353, 5, 48}, {kFontDescStdPrim, 7343, 5, 24},
                                    {kFontDescStdOther, 3355, 4, 18}};
    static const Slot kNotes[] = {{kFontNotesRpt, 3348, 3, 12}};
    static const Slot kScrap[] = {{kFontScrapTitle, 3359, 5, 150},
                                  {kFontScrapCaption, IDS_RPT_FONT_CAPTION, 4, 32},
                                  {kFontScrapFN, IDS_RPT_FONT_FILE_NAME, 3, 32},
                                  {kFontScrapDesc, IDS_RPT_FONT_DESCRIPTION, 5, 16}};
    const Slot* slots = nullptr;
    size_t count = 0;
    UINT label = 0;
    const bool wall = CurrentPage() && CurrentPage()->IsWallChart();
    // Each count must equal the length of its table, as the loops below go by it. A tab number
    // outside 1 to 10 returns before anything is created.
    switch (m_nCurrentTab) {
    case 1: slots = kPedigree, count = 5, label = IDS_RPT_FONTS_PEDIGREE; break;
    case 2: slots = kFamily, count = 5, label = IDS_RPT_FONTS_FAMILY_GROUP; break;
    case 3:
        slots = wall ? kAncWall : kAncStd, count = wall ? 4 : 3;
        label = wall ? IDS_RPT_FONTS_ANC_WALL : IDS_RPT_FONTS_ANC_STD;
        break;
    case 4:
        slots = wall ? kDescWall : kDescStd, count = wall ? 4 : 3;
        label = wall ? IDS_RPT_FONTS_DESC_WALL : IDS_RPT_FONTS_DESC_STD;
        break;
    case 5:
    case 6: slots = kNotes, count = 1, label = IDS_RPT_FONTS_NOTES; break;
    case 7: slots = kScrap, count = 4, label = IDS_RPT_FONTS_SCRAPBOOK; break;
    // `slots` stays null for these tabs; their fonts and label come from FontsOfProfileTab below.
    case 8:
    case 9:
    case 10: break;
    default: return;
    }
    // Holds plain pointers owned by this method, so each branch has to delete them after the
    // dialog, accepted or not.
    std::vector<CFontSlot*> list;
    if (m_nCurrentTab >= 8) {
        // The fonts of the custom report, the lists and the calendar live in
        // section Font and are written at once.
        const ProfileFontSlot* fonts = nullptr;
        size_t n = 0;
        FontsOfProfileTab(m_nCurrentTab, OrdinanceSummaryChosen(), fonts, n, label);
        for (size_t i = 0; i < n; ++i) {
            // A key missing from the settings table gives an empty default description.
            const ReportSettingKey* key = FindReportSettingKey(L"Font", fonts[i].key);
            list.push_back(new CFontSlot(LoadStringText(fonts[i].caption).c_str(),
                                         ReadReportText(L"Font", fonts[i].key).c_str(),
                                         key ? DefaultReportText(*key).c_str() : L"", 0x2003, fonts[i].smallest,
                                         fonts[i].largest));
        }
        if (RunReportFontList(this, LoadStringText(label).c_str(), list) == IDOK) {
            // Tab 9 asks the family ordinance summary's button again.
            FontsOfProfileTab(m_nCurrentTab, OrdinanceSummaryChosen(), fonts, n, label);
            for (size_t i = 0; i < n && i < list.size(); ++i)
                WriteReportText(L"Font", fonts[i].key, list[i]->m_current);
        }
        for (CFontSlot* slot : list)
            delete slot;
        // Needed because `slots` is null for these tabs and the loop below is only for the others.
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        CString def;
        m_pOptions->DefaultFontDescription(GetOptionsFontKey(slots[i].font), def);
        list.push_back(new CFontSlot(LoadStringText(slots[i].caption).c_str(), m_pOptions->m_fonts[slots[i].font], def,
                                     0x2003, slots[i].smallest, slots[i].largest));
    }
    // The choice goes into the options object in memory; nothing is written to the settings here.
    if (RunReportFontList(this, LoadStringText(label).c_str(), list) == IDOK)
        for (size_t i = 0; i < count; ++i)
            m_pOptions->m_fonts[slots[i].font] = list[i]->m_current;
    for (CFontSlot* slot : list)
        delete slot;
}

// ---- Pictures and other options ---------------------------------------------------------

void CReportsPropSheet::OnPhotoOptions()
{
    CReportTabPage* page = CurrentPage();
    if (!page)
        return;
    // A reference to the page's own layout, so the assignments after the dialog change the page
    // directly, and Cancel leaves it as it was.
    PageLayout& l = page->m_layout;
    CPhotoOptionsDialog dlg(this);
    dlg.m_nKind = m_nCurrentTab;
    dlg.m_nHeight = l.photoY;
    dlg.m_nWidth = l.photoX;
    dlg.m_nPosition = l.photoPlace;
    dlg.m_nReserve = l.photoRsrv;
    // Adjusts which picture positions the dialog offers on this tab; entries not set here keep the
    // dialog's own start value.
    switch (m_nCurrentTab) {
    case 1: dlg.m_positionsOn[2] = 0; break;
    case 2: dlg.m_positionsOn[3] = 0, dlg.m_bHint = 1; break;
    case 3:
    case 4: dlg.m_positionsOn[4] = 1; break;
    case 5: dlg.m_positionsOn[3] = 0; break;
    case 6: dlg.m_positionsOn[1] = 1, dlg.m_positionsOn[3] = 0; break;
    case 7:
        // Only the size: no position, no reserved space.
        dlg.m_nPosition = -1;
        dlg.m_nReserve = 0;
        dlg.m_bReserveOn = 0;
        dlg.m_positionsOn[0] = dlg.m_positionsOn[2] = dlg.m_positionsOn[3] = 0;
        break;
    default: break;
    }
    if (dlg.DoModal() != IDOK)
        return;
    l.photoY = dlg.m_nHeight;
    l.photoX = dlg.m_nWidth;
    // Tab 7 stops here so that the position -1 and reserve 0 set above never reach the layout. The
    // size text reads the layout, so it is refreshed after the new size is stored.
    if (m_nCurrentTab == 7) {
        m_scrapbook.ShowPictureSize();
        return;
    }
    l.photoPlace = dlg.m_nPosition;
    l.photoRsrv = dlg.m_nReserve;
}

// Opens the shared options dialog with the choices that do not apply to the current tab switched
// off. Tab 2 switches none off.
void CReportsPropSheet::OnOtherOptions()
{
    CPrintPreviewOptionsDialog dlg(this);
    switch (m_nCurrentTab) {
    case 1:
    case 6: dlg.m_enable[2] = 0; break;
    case 3:
    case 4: dlg.m_enable[0] = 0; break;
    case 5:
    case 7: dlg.m_enable[0] = dlg.m_enable[2] = 0; break;
    case 8:
    case 9: dlg.m_enable[0] = dlg.m_enable[4] = 0; break;
    case 10: dlg.m_enable[0] = dlg.m_enable[2] = dlg.m_enable[4] = 0; break;
    default: break;
    }
    dlg.DoModal();
}

// ---- Page setup ------------------------------------------------------------------------------

bool PageSizeMessageIds(int tab, bool wallChart, UINT& name, UINT& caption)
{
    // A wall value of -1 matches either chart kind; 1 and 0 match only a wall chart or a standard
    // chart. For tab 4 without a wall chart, the row with 1 is passed over and the row with 0 is
    // taken.
    static const struct { int tab; int wall; UINT name, caption; } kTexts[] = {
        {1, -1, IDS_RPT_NAME_PEDIGREE, IDS_RPT_CAP_PEDIGREE}, {2, -1, IDS_RPT_NAME_FAMILY_GROUP, IDS_RPT_CAP_FAMILY_GROUP},
        {3, 1, IDS_RPT_NAME_WALL_CHART, IDS_RPT_CAP_WALL_CHART}, {3, 0, IDS_RPT_NAME_STD_CHART, IDS_RPT_CAP_STD_CHART},
        {4, 1, IDS_RPT_NAME_WALL_CHART, IDS_RPT_CAP_WALL_CHART}, {4, 0, IDS_RPT_NAME_STD_CHART, IDS_RPT_CAP_STD_CHART},
        {5, -1, IDS_RPT_NAME_BOOK, IDS_RPT_CAP_BOOK},
        {6, -1, IDS_RPT_NAME_SUMMARY, IDS_RPT_CAP_SUMMARY},
        {7, -1, IDS_RPT_NAME_SCRAPBOOK_PAGE, IDS_RPT_CAP_SCRAPBOOK},
        {9, -1, IDS_RPT_NAME_LISTS, IDS_RPT_CAP_LISTS},
        {10, -1, IDS_RPT_NAME_CALENDAR_PAGE, IDS_RPT_CAP_CALENDAR},
    };
    // Cleared first, so that a tab without a row, such as 8, returns false with both at 0.
    name = caption = 0;
    for (const auto& t : kTexts)
        if (t.tab == tab && (t.wall < 0 || t.wall == (wallChart ? 1 : 0))) {
            name = t.name;
            caption = t.caption;
            return true;
        }
    return false;
}

// Runs the system's page setup for the current tab. The margins are raised to what the printer can
// do, converted to the dialog's unit and back, then checked against the report's minimum size
// before they reach the page's layout.
void CReportsPropSheet::OnPageSetup()
{
    CWinApp* app = AfxGetApp();
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof pd;
    if (!app || !app->GetPrinterDeviceDefaults(&pd)) {
        ShowMessageId(IDS_NO_DEFAULT_PRINTER, MB_ICONEXCLAMATION);
        return;
    }
    RECT current = {};
    if (!GetActiveMargins(current))
        return;
    // Raised before the dialog opens, so the user starts from margins the printer can keep. This
    // is a copy; the layout is not changed yet.
    MarginRecord raised = {current.left, current.top, current.right, current.bottom};
    ClampMarginsToPrinter(raised, 0);
    const bool metric = IsMetric() != FALSE;
    PAGESETUPDLGW psd = {};
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = m_hWnd;
    psd.hDevMode = app->m_hDevMode;
    psd.hDevNames = app->m_hDevNames;
    // The unit flag and the `metric` passed to each conversion must agree. Half an inch is 500 in
    // the layout and stays 500 in inches, but is 1270 in hundredths of a millimetre.
    psd.Flags = PSD_MARGINS | (metric ? PSD_INHUNDREDTHSOFMILLIMETERS : PSD_INTHOUSANDTHSOFINCHES);
    psd.rtMargin = {MarginToPageSetup(raised.left, metric), MarginToPageSetup(raised.top, metric),
                    MarginToPageSetup(raised.right, metric), MarginToPageSetup(raised.bottom, metric)};
    if (!::PageSetupDlgW(&psd))
        return;
    // The printer chosen becomes the application's. The dialog frees the
    // handles it replaced itself, so taking the new ones leaks nothing and
    // frees nothing twice.
    app->m_hDevNames = psd.hDevNames;
    // Taken before the margins are checked, so the new printer stays chosen even when the margins
    // are turned down below.
    app->m_hDevMode = psd.hDevMode;
    MarginRecord m = {MarginFromPageSetup(psd.rtMargin.left, metric), MarginFromPageSetup(psd.rtMargin.top, metric),
                      MarginFromPageSetup(psd.rtMargin.right, metric), MarginFromPageSetup(psd.rtMargin.bottom, metric)};
    const int paperWidth = MarginFromPageSetup(psd.ptPaperSize.x, metric);
    const int paperHeight = MarginFromPageSetup(psd.ptPaperSize.y, metric);
    // Done before the size check, so the room left for the report is reckoned with the raised
    // margins.
    const int wasRaised = ClampMarginsToPrinter(m, 5);
    const ReportSize minimum = GetMinimumReportSize();
    // All values are in 0.001 inch. Paper 8500 wide with margins of 500 on each side leaves 7500,
    // which passes for a minimum width of 7500 or less.
    if (paperWidth - m.right - m.left < minimum.width || paperHeight - m.top - m.bottom < minimum.height) {
        UINT name = 0, caption = 0;
        PageSizeMessageIds(m_nCurrentTab, CurrentPage() && CurrentPage()->IsWallChart(), name, caption);
        CString text;
        text.FormatMessage(LoadStringText(IDS_RPT_SIZE_MESSAGE).c_str(), LoadStringText(name).c_str(),
                           (LPCWSTR)FormatMeasure(minimum.width * 0.001, 1, 2, TRUE),
                           (LPCWSTR)FormatMeasure(minimum.height * 0.001, 1, 2, TRUE));
        ShowMessageBox(m_hWnd, text, LoadStringText(caption).c_str(), MB_ICONEXCLAMATION);
        // Posted, not called, so this handler has returned before the dialog opens again.
        if (!wasRaised)
            PostMessage(WM_COMMAND, IDC_RPT_PAGE_SETUP, 0);
        // The layout keeps its earlier margins.
        return;
    }
    if (wasRaised) {
        ShowMessageBox(m_hWnd, LoadStringText(IDS_RPT_MARGINS_RAISED).c_str(), LoadStringText(IDS_APP_TITLE).c_str(),
                       MB_ICONEXCLAMATION);
        // The raised margins are still stored below. The posted command is handled only after this
        // method returns, so the dialog opens again with them.
        PostMessage(WM_COMMAND, IDC_RPT_PAGE_SETUP, 0);
    }
    // CurrentPage cannot be null here, since GetActiveMargins would have failed above.
    PageLayout& l = CurrentPage()->ActiveLayout();
    l.left = m.left;
    l.top = m.top;
    l.right = m.right;
    l.bottom = m.bottom;
}
