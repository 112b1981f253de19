// ui/ProfileSettings.cpp
// The per-key settings getters and setters (see ProfileSettings.h).
#include "ui/ProfileSettings.h"

#include <climits>
#include <cwchar>

#include "dates/DateServices.h"
#include "ui/Profile.h"

namespace {

// Maps named settings to sections and keys of the current store. Readers go through Profile() at
// each call, so a value just written or a store just installed takes effect at once. Missing texts
// read as empty; integers are clamped, reduced to 0 or 1 or replaced by a default, except
// "Maximized", which is returned as stored. Setters write what they are given without a range
// check, so the ranges are kept on reading. A language change also moves the date picture, and
// FitRectOnMonitor works on screen geometry alone.
const wchar_t kStartUp[] = L"Start Up";
const wchar_t kFolders[] = L"Folders";
const wchar_t kOptions[] = L"Options";

std::wstring Text(const wchar_t* section, const wchar_t* key)
{
    return Profile().GetString(section, key, L"");
}

// A language code in capitals ("ja" -> "JA").
std::wstring UpperCode(std::wstring code)
{
    for (wchar_t& c : code)
        if (c >= L'a' && c <= L'z')
            c = (wchar_t)(c - L'a' + L'A');
    return code;
}

void WriteColorText(const wchar_t* key, COLORREF color)
{
    // The longest text is "0X" with eight hex digits and the terminator, 11 characters. A COLORREF
    // holds red in its lowest byte, so RGB(255, 128, 0) is written as "0X80FF".
    wchar_t text[16];
    swprintf(text, 16, L"0X%lX", (unsigned long)color);
    Profile().WriteString(L"Multimedia", key, text);
}

} // namespace

std::wstring GetStartupFamilyFile() { return Text(kStartUp, L"FamilyFile"); }
void SetStartupFamilyFile(const wchar_t* path) { Profile().WriteString(kStartUp, L"FamilyFile", path); }
int GetTriedFamilyFile() { return GetProfileIntClamped(kStartUp, L"Tried FamilyFile", 0, 0, 1); }
void SetTriedFamilyFile(int tried) { Profile().WriteInt(kStartUp, L"Tried FamilyFile", tried); }

int GetStartupViewType()
{
    int v = Profile().GetInt(kStartUp, L"ViewType", 0);
    // Out of range falls back to 0 instead of the nearest bound: a stored 7 reads as 0, where
    // clamping would give 2.
    return v >= 0 && v <= 2 ? v : 0;
}

void SetStartupViewType(int viewType) { Profile().WriteInt(kStartUp, L"ViewType", viewType); }

WindowPlacementSetting GetWindowPlacementSetting()
{
    WindowPlacementSetting p;
    // The screen size is only the default for a missing width or height; a stored size is kept
    // even if the screen has changed since.
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    p.maximized = Profile().GetInt(kStartUp, L"Maximized", -1);
    p.x = GetProfileIntClamped(kStartUp, L"Window x", 0, -32000, 32000);
    p.y = GetProfileIntClamped(kStartUp, L"Window y", 0, -32000, 32000);
    p.cx = GetProfileIntClamped(kStartUp, L"Window cx", screenW, 0, 32000);
    p.cy = GetProfileIntClamped(kStartUp, L"Window cy", screenH, 0, 32000);
    return p;
}

void SetWindowPlacementSetting(const WindowPlacementSetting& p)
{
    Profile().WriteInt(kStartUp, L"Maximized", p.maximized);
    // With 1 the rectangle stored earlier stays, so it is still there when the window is next
    // restored.
    if (p.maximized == 1)
        return;
    Profile().WriteInt(kStartUp, L"Window x", p.x);
    Profile().WriteInt(kStartUp, L"Window y", p.y);
    Profile().WriteInt(kStartUp, L"Window cx", p.cx);
    Profile().WriteInt(kStartUp, L"Window cy", p.cy);
}

RECT FitRectOnMonitor(const RECT& r, int minW, int minH)
{
    RECT out = r;
    // Growing moves the right and bottom edges only, and comes before the monitor is chosen, so
    // the choice is made for the final size.
    if (out.right - out.left < minW) out.right = out.left + minW;
    if (out.bottom - out.top < minH) out.bottom = out.top + minH;
    HMONITOR mon = MonitorFromRect(&out, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (!mon || !GetMonitorInfoW(mon, &mi))
        return out;
    const RECT& work = mi.rcWork;
    RECT seen;
    // At least 32 by 32 pixels must lie in the work area of the nearest monitor. A narrower strip
    // counts as out of reach and the rectangle is moved.
    if (IntersectRect(&seen, &out, &work) && seen.right - seen.left >= 32 && seen.bottom - seen.top >= 32)
        return out;   // enough of it is on a monitor already
    const int w = out.right - out.left < work.right - work.left ? out.right - out.left : work.right - work.left;
    const int h = out.bottom - out.top < work.bottom - work.top ? out.bottom - out.top : work.bottom - work.top;
    int x = out.left < work.left ? work.left : out.left;
    int y = out.top < work.top ? work.top : out.top;
    // The left and top edges were raised to the work area first; now the far edges are pulled in.
    // For a work area 0..1920, a window 800 wide at x 5000 ends at x 1120. Since w and h never
    // exceed the work area, this cannot push the near edges out again.
    if (x + w > work.right) x = work.right - w;
    if (y + h > work.bottom) y = work.bottom - h;
    return RECT{x, y, x + w, y + h};
}

std::wstring GetDataFolder() { return Text(kFolders, L"Data"); }
std::wstring GetExportFolder() { return Text(kFolders, L"Export"); }
std::wstring GetBackupFolder() { return Text(kFolders, L"Backup"); }
std::wstring GetReportFolder() { return Text(kFolders, L"Report"); }
std::wstring GetWebFolder() { return Text(kFolders, L"Web"); }

int GetBackupCount() { return GetProfileIntClamped(kOptions, L"Backup", 1, 0, 32767); }
int GetPageCacheMegabytes() { return GetProfileIntClamped(kOptions, L"PageCacheMB", 256, 16, 4096); }
// Any value other than 0 counts as 1, so a stored -1 reads as 1, where clamping to 0..1 would give
// 0.
int GetRegFileTypes() { return Profile().GetInt(kOptions, L"RegFileTypes", 1) != 0 ? 1 : 0; }
int GetViewLinkHelpDlg() { return Profile().GetInt(kOptions, L"ViewLinkHelpDlg", 0) != 0 ? 1 : 0; }
void SetViewLinkHelpDlg() { Profile().WriteInt(kOptions, L"ViewLinkHelpDlg", 1); }
std::wstring GetWebVersion() { return Text(kOptions, L"WebVersion"); }

void SetLanguageUISetting(const wchar_t* code)
{
    const std::wstring before = UpperCode(Text(kOptions, L"LanguageUI")), after = UpperCode(code ? code : L"");
    // Codes are compared in capitals, so "ja" to "JA" is no change. Without a stored language
    // there is none to keep the picture for.
    if (!before.empty() && before != after) {
        const wchar_t kPicture[] = L"DefaultPictureString";
        // The order matters: the picture in force is saved before the next line overwrites it.
        // Going from "EN" to "ja" copies DefaultPictureString to DefaultPictureStringEN, then
        // DefaultPictureStringJA to DefaultPictureString.
        Profile().WriteString(kOptions, (kPicture + before).c_str(), Text(kOptions, kPicture).c_str());
        Profile().WriteString(kOptions, kPicture, Text(kOptions, (kPicture + after).c_str()).c_str());
    }
    // Written only now, because the old code had to be read above.
    Profile().WriteString(kOptions, L"LanguageUI", code);
    SetLanguageUI(code);
}

bool IsLanguageUISettingStored() { return !Text(kOptions, L"LanguageUI").empty(); }

int GetDateEntrySetting() { return GetProfileIntClamped(L"Date", L"Entry", 0, -1, 2); }

const wchar_t* GetSubmitterKey(int field)
{
    // The order of the keys is the field numbering, so entries cannot be reordered without
    // changing what callers read.
    static const wchar_t* const keys[kSubmitterFieldCount] = {
        L"Name", L"Address1", L"Address2", L"Address3", L"Address4", L"Country", L"Phone", L"CVN", L"Email"};
    return field >= 0 && field < kSubmitterFieldCount ? keys[field] : L"";
}

std::wstring GetSubmitterText(int field)
{
    // Checked here as well, so a bad field number does not lead to a read with an empty key name.
    return field >= 0 && field < kSubmitterFieldCount ? Text(L"Submitter", GetSubmitterKey(field)) : std::wstring();
}

std::wstring ReadNoteTag(int n)
{
    // Room for "Tag", the longest int with its sign and the terminator, 15 characters.
    wchar_t key[24];
    swprintf(key, 24, L"Tag%d", n);
    return Text(L"Note Tags", key);
}

void WriteNoteTag(int n, const wchar_t* text)
{
    wchar_t key[24];
    swprintf(key, 24, L"Tag%d", n);
    Profile().WriteString(L"Note Tags", key, text);
}

int GetHideShade() { return Profile().GetInt(L"Reports", L"Hide Shade", 0) != 0 ? 1 : 0; }
int GetMultimediaPPrevPH() { return Profile().GetInt(L"Multimedia", L"PPrevPH", 0) != 0 ? 1 : 0; }
void WriteSlideColor(COLORREF color) { WriteColorText(L"SlideColor", color); }
void WriteScrapColor(COLORREF color) { WriteColorText(L"ScrapColor", color); }
