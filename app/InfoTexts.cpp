// app/InfoTexts.cpp
// See InfoTexts.h.
#include "app/InfoTexts.h"

#include <ctime>

#include "base/CoreServices.h"
#include "base/TempFiles.h"
#include "base/Units.h"
#include "db/engine/K5.h"
#include "lang/ids/apptools.h"

RECT FitAboutPicture(int bitmapWidth, int bitmapHeight, int titleLeft, int pictureLeft, int titleTop,
                     int okBottom)
{
    RECT r{0, 0, 0, 0};
    const int availWidth = titleLeft - pictureLeft - 14;
    const int availHeight = okBottom - titleTop + 7;
    // The wide case below spans x = 7 to availWidth, so a width of 7 or less would leave no
    // picture.
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || availWidth <= 7 || availHeight <= 0)
        return r;
    // The product is taken in 64 bits so that large bitmaps cannot overflow it. With an area 180
    // wide and 100 high, a 50 x 100 bitmap gives 50 and is centred from x = 72 to 122; a 400 x 200
    // one gives 200, too wide, and becomes 173 x 86 at (7, 20).
    const int widthAtFullHeight = (int)((int64_t)bitmapWidth * availHeight / bitmapHeight);
    if (widthAtFullHeight < availWidth) {
        r.left = (availWidth - widthAtFullHeight) / 2 + 7;
        r.top = 7;
        r.right = r.left + widthAtFullHeight;
        r.bottom = r.top + availHeight;
    } else {
        r.left = 7;
        r.top = 20;
        r.right = availWidth;
        r.bottom = r.top + (int)((int64_t)(r.right - r.left) * bitmapHeight / bitmapWidth);
    }
    return r;
}

std::wstring LocaleCount(uint64_t n)
{
    const CString text = FormatNumber((double)n, 0);
    // Falls back to plain digits when the locale formatting returns nothing.
    return text.IsEmpty() ? std::to_wstring(n) : std::wstring((const wchar_t*)text, text.GetLength());
}

std::wstring FreeSpaceText(uint64_t freeBytes)
{
    const uint64_t kb = freeBytes / 1024;
    // Both divisions round down: 10,240 KB is still written in kilobytes, while 10,241 KB becomes
    // 10 MB. Only the kilobyte branch can reach 0, for less than 1,024 bytes.
    const bool inKb = kb < 10241;
    uint64_t shown = inKb ? kb : kb / 1024;
    if (shown == 0)
        shown = 1;
    CString text;
    text.Format(inKb ? IDS_FREE_KB : IDS_FREE_MB, LocaleCount(shown).c_str());
    return std::wstring((const wchar_t*)text, text.GetLength());
}

namespace {

std::wstring FormatLocalTime(const SYSTEMTIME& st)
{
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, unlike SYSTEMTIME: the year 2024 becomes
    // 124 and January 0.
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    t.tm_wday = st.wDayOfWeek;
    t.tm_isdst = -1;
    wchar_t out[128] = {};
    // wcsftime returns 0 when the text does not fit, and the result is then empty.
    return wcsftime(out, 128, L"%c", &t) ? out : L"";
}

// The save time in the header: a SYSTEMTIME's eight words, little-endian.
SYSTEMTIME SaveTimeOfHeader()
{
    BYTE raw[16] = {};
    K5_GetSaveTime(raw);
    WORD w[8];
    // The low byte comes first: E8 07 gives 0x07E8, the year 2024.
    for (int i = 0; i < 8; ++i)
        w[i] = (WORD)(raw[2 * i] | raw[2 * i + 1] << 8);
    SYSTEMTIME st{w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]};
    return st;
}

long HighestOf(RecordKind kind) { return (long)K5_GetHighestRecordNumber(kind); }

} // namespace

FamilyFileFacts ReadFamilyFileFacts(const std::wstring& path)
{
    FamilyFileFacts f;
    f.path = path;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        f.found = true;
        f.size = (uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow;
        SYSTEMTIME st{};
        if (K5_IsModified())
            ::GetLocalTime(&st);
        else
            st = SaveTimeOfHeader();
        // A year of 0 means no save time is known, so the text stays empty.
        if (st.wYear != 0)
            f.saved = FormatLocalTime(st);
    }
    DWORD high = 0;
    const DWORD low = GetFreeDiskSpace(path.c_str(), &high);
    f.freeSpace = FreeSpaceText((uint64_t)high << 32 | low);
    f.individuals = HighestOf(kKindIndividual);
    f.marriages = HighestOf(kKindMarriage);
    f.sources = HighestOf(kKindSource);
    f.citations = HighestOf(kKindCitation);
    f.repositories = HighestOf(kKindRepository);
    f.notes = HighestOf(kKindNote);
    f.events = HighestOf(kKindEvent);
    f.media = HighestOf(kKindMedia);
    // Counts the numbers up to the highest that have no live record: highest 120 with 115 live
    // gives 5.
    f.deletedIndividuals = f.individuals - (long)K5_GetActiveRecordCount(kKindIndividual);
    f.deletedMarriages = f.marriages - (long)K5_GetActiveRecordCount(kKindMarriage);
    return f;
}

void CTitleFont::Apply(HWND control, int grow)
{
    // Undoing an earlier Apply first keeps a second call from enlarging the already enlarged font
    // and from losing the handle of the bold one.
    Restore();
    HFONT current = control ? (HFONT)::SendMessageW(control, WM_GETFONT, 0, 0) : nullptr;
    LOGFONTW lf{};
    if (!::GetObjectW(current ? (HGDIOBJ)current : ::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf))
        return;
    // The sign of lfHeight selects how it is measured and must be kept: with grow 4, -13 becomes
    // -17 and 16 becomes 20.
    lf.lfHeight += lf.lfHeight < 0 ? -grow : grow;
    lf.lfWeight = FW_BOLD;
    m_bold = ::CreateFontIndirectW(&lf);
    if (!m_bold)
        return;
    // Recorded only once the bold font exists; after a failure above, the members stay null and
    // Restore has nothing to undo.
    m_control = control;
    m_previous = current;
    ::SendMessageW(control, WM_SETFONT, (WPARAM)m_bold, TRUE);
}

void CTitleFont::Restore()
{
    // The control must let go of the bold font before it is deleted. The window may already be
    // destroyed by then, in which case only the font is freed.
    if (m_control && ::IsWindow(m_control))
        ::SendMessageW(m_control, WM_SETFONT, (WPARAM)m_previous, FALSE);
    if (m_bold)
        ::DeleteObject(m_bold);
    m_control = nullptr;
    m_previous = nullptr;
    m_bold = nullptr;
}
