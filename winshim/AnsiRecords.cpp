// winshim/AnsiRecords.cpp
// Font descriptions, text metrics, device modes and device names in both
// forms (see AnsiRecords.h, (1) to (3)).
#include "winshim/AnsiRecords.h"

#include <cstddef>
#include <cstring>

#include "winshim/AnsiText.h"

namespace winshim {

namespace {

// A fixed text field of n characters converted whole (2).
void FieldToAnsi(const WCHAR* w, size_t n, char* a)
{
    // The count stops at n, so a field filled to its last unit without a terminator is not read
    // past its end. The limit of n - 1 bytes keeps room for the zero: a 32-byte face name takes at
    // most 31 bytes of text.
    size_t len = wcsnlen(w, n);
    int got = len ? WideToAnsi(w, (int)len, a, (int)n - 1, false, nullptr) : 0;
    if (got <= 0) got = 0;
    // A double-byte character cut at the field's end is dropped whole.
    if (got > 0 && got <= (int)n - 1) {
        // The walk starts at the front because a trail byte can have the value of a lead byte, so
        // the last byte alone does not tell. With got = 31 and only double-byte characters, i runs
        // 2, 4 and so on to 32, passes got, and the lone lead byte at index 30 is dropped.
        int i = 0;
        while (i < got) i += IsDBCSLeadByte((BYTE)a[i]) ? 2 : 1;
        if (i > got) --got;
    }
    // Clears the whole rest of the field, not just one byte, so no stale bytes stay in the record;
    // since got is at most n - 1, at least one zero is written.
    memset(a + got, 0, n - (size_t)got);
}

// The counterpart of FieldToAnsi. It needs no check for cut characters, because a double-byte
// character shrinks to one unit and the text fits a field of the same character count.
void FieldToWide(const char* a, size_t n, WCHAR* w)
{
    size_t len = strnlen(a, n);
    int got = AnsiToWide(a, (int)len, w, (int)n);
    memset(w + got, 0, (n - (size_t)got) * sizeof(WCHAR));
}

// Converts one character field of the text metrics through the system code page; in code page 1252
// byte 0x80 becomes unit 0x20AC. A byte that is no character by itself, such as a lead byte, is
// refused by MB_ERR_INVALID_CHARS and keeps its numeric value.
WCHAR ByteToUnit(BYTE b)
{
    char c = (char)b;
    WCHAR u = 0;
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &u, 1) == 1 ? u : (WCHAR)b;
}

// Public parts of the device mode common to both forms, by field range.
const size_t kModeMidA = offsetof(DEVMODEA, dmSpecVersion), kModeMidEndA = offsetof(DEVMODEA, dmFormName);
const size_t kModeMidW = offsetof(DEVMODEW, dmSpecVersion), kModeMidEndW = offsetof(DEVMODEW, dmFormName);
const size_t kModeTailA = offsetof(DEVMODEA, dmLogPixels), kModeTailW = offsetof(DEVMODEW, dmLogPixels);
// CopyModeFields copies each range with one length for both forms, so these two checks must hold
// for its copies to land on the right fields.
static_assert(kModeMidEndA - kModeMidA == kModeMidEndW - kModeMidW, "device mode middle fields differ");
static_assert(sizeof(DEVMODEA) - kModeTailA == sizeof(DEVMODEW) - kModeTailW, "device mode tail fields differ");

// The public size of the other form for a given size (3).
size_t ModeSizeToWide(size_t a)
{
    // The device name takes 32 more bytes in wide form, and so does the form name once the size
    // reaches into it. A full 8-bit mode of 156 bytes gives 156 + 32 + 32 = 220; a mode that ends
    // before the form name, at 70 bytes, gives 102.
    size_t w = a + CCHDEVICENAME;
    if (a > kModeTailA - CCHFORMNAME) w += CCHFORMNAME;
    return w;
}
size_t ModeSizeToAnsi(size_t w)
{
    // Undoes ModeSizeToWide: 220 gives 188 after the device name and 156 after the form name,
    // while 102 ends before the form name and gives 70.
    size_t a = w > CCHDEVICENAME * 2 ? w - CCHDEVICENAME : w;
    if (w > kModeTailW - CCHFORMNAME * 2) a -= CCHFORMNAME;
    return a;
}

// Copies the numeric fields on both sides of the form name, as far as the source's own size says
// they exist. Fields beyond an older, shorter mode are not read; the callers have zeroed the
// destination, so those stay zero. The names are left to the callers.
void CopyModeFields(const BYTE* src, size_t srcMid, size_t srcTail, size_t srcSize, BYTE* dst, size_t dstMid,
                    size_t dstTail)
{
    size_t mid = kModeMidEndA - kModeMidA;
    if (srcSize > srcMid)
        memcpy(dst + dstMid, src + srcMid, srcSize - srcMid < mid ? srcSize - srcMid : mid);
    // The tail has no upper limit here. For a source that reaches it, both the tail's offset and
    // the total size differ by the same 64 bytes between the forms, so a longer tail still ends at
    // the destination's computed size.
    if (srcSize > srcTail)
        memcpy(dst + dstTail, src + srcTail, srcSize - srcTail);
}

// The three texts of a device-names block, by character offset.
struct Names {
    // Untyped because the record serves both forms. The offsets count characters, so each caller
    // casts the base to its own character type before adding one.
    const void* base;
    WORD off[3];
    WORD deflt;
};

// The result points into the block, so it may be used only while the block stays locked.
Names ReadNames(const DEVNAMES* dn)
{
    return {dn, {dn->wDriverOffset, dn->wDeviceOffset, dn->wOutputOffset}, dn->wDefault};
}

} // namespace

namespace {

// The fields before the face name, alike in both forms.
template <class From, class To>
void CopyLogFontHeader(const From& f, To& t)
{
    t.lfHeight = f.lfHeight;
    t.lfWidth = f.lfWidth;
    t.lfEscapement = f.lfEscapement;
    t.lfOrientation = f.lfOrientation;
    t.lfWeight = f.lfWeight;
    t.lfItalic = f.lfItalic;
    t.lfUnderline = f.lfUnderline;
    t.lfStrikeOut = f.lfStrikeOut;
    t.lfCharSet = f.lfCharSet;
    t.lfOutPrecision = f.lfOutPrecision;
    t.lfClipPrecision = f.lfClipPrecision;
    t.lfQuality = f.lfQuality;
    t.lfPitchAndFamily = f.lfPitchAndFamily;
}

} // namespace

void LogFontToAnsi(const LOGFONTW& w, LOGFONTA& a)
{
    CopyLogFontHeader(w, a);
    FieldToAnsi(w.lfFaceName, LF_FACESIZE, a.lfFaceName);
}

void LogFontToWide(const LOGFONTA& a, LOGFONTW& w)
{
    CopyLogFontHeader(a, w);
    FieldToWide(a.lfFaceName, LF_FACESIZE, w.lfFaceName);
}

// The four character fields are the only text in the record and go through the code page; the
// others are numbers and copy as they are.
void TextMetricToWide(const TEXTMETRICA& a, TEXTMETRICW& w)
{
    w.tmHeight = a.tmHeight;
    w.tmAscent = a.tmAscent;
    w.tmDescent = a.tmDescent;
    w.tmInternalLeading = a.tmInternalLeading;
    w.tmExternalLeading = a.tmExternalLeading;
    w.tmAveCharWidth = a.tmAveCharWidth;
    w.tmMaxCharWidth = a.tmMaxCharWidth;
    w.tmWeight = a.tmWeight;
    w.tmOverhang = a.tmOverhang;
    w.tmDigitizedAspectX = a.tmDigitizedAspectX;
    w.tmDigitizedAspectY = a.tmDigitizedAspectY;
    w.tmFirstChar = ByteToUnit(a.tmFirstChar);
    w.tmLastChar = ByteToUnit(a.tmLastChar);
    w.tmDefaultChar = ByteToUnit(a.tmDefaultChar);
    w.tmBreakChar = ByteToUnit(a.tmBreakChar);
    w.tmItalic = a.tmItalic;
    w.tmUnderlined = a.tmUnderlined;
    w.tmStruckOut = a.tmStruckOut;
    w.tmPitchAndFamily = a.tmPitchAndFamily;
    w.tmCharSet = a.tmCharSet;
}

// The public part changes size between the forms but the driver's bytes do not: a wide mode of 220
// bytes with 100 driver bytes takes 156 + 100 = 256 in 8-bit form.
size_t DevModeBytesAsAnsi(const DEVMODEW& w) { return ModeSizeToAnsi(w.dmSize) + w.dmDriverExtra; }
size_t DevModeBytesAsWide(const DEVMODEA& a) { return ModeSizeToWide(a.dmSize) + a.dmDriverExtra; }

void DevModeToAnsi(const DEVMODEW& w, DEVMODEA& a)
{
    size_t size = ModeSizeToAnsi(w.dmSize);
    memset(&a, 0, size);
    FieldToAnsi(w.dmDeviceName, CCHDEVICENAME, (char*)a.dmDeviceName);
    CopyModeFields((const BYTE*)&w, kModeMidW, kModeTailW, w.dmSize, (BYTE*)&a, kModeMidA, kModeTailA);
    // The form name is converted only when the source holds the whole field; otherwise the zeros
    // from the memset stand.
    if (w.dmSize >= kModeMidEndW + sizeof w.dmFormName)
        FieldToAnsi(w.dmFormName, CCHFORMNAME, (char*)a.dmFormName);
    // Must come after CopyModeFields, which copies the source's dmSize along with the middle
    // fields.
    a.dmSize = (WORD)size;
    // The driver's bytes start right after the public part, so each side is addressed with its own
    // form's size.
    memcpy((BYTE*)&a + size, (const BYTE*)&w + w.dmSize, w.dmDriverExtra);
}

void DevModeToWide(const DEVMODEA& a, DEVMODEW& w)
{
    size_t size = ModeSizeToWide(a.dmSize);
    memset(&w, 0, size);
    FieldToWide((const char*)a.dmDeviceName, CCHDEVICENAME, w.dmDeviceName);
    CopyModeFields((const BYTE*)&a, kModeMidA, kModeTailA, a.dmSize, (BYTE*)&w, kModeMidW, kModeTailW);
    if (a.dmSize >= kModeMidEndA + sizeof a.dmFormName)
        FieldToWide((const char*)a.dmFormName, CCHFORMNAME, w.dmFormName);
    w.dmSize = (WORD)size;
    memcpy((BYTE*)&w + size, (const BYTE*)&a + a.dmSize, a.dmDriverExtra);
}

HGLOBAL DevModeBlockToAnsi(HGLOBAL wide, bool* failed)
{
    if (!wide)
        return nullptr;
    HGLOBAL out = nullptr;
    if (const DEVMODEW* w = (const DEVMODEW*)GlobalLock(wide)) {
        size_t size = ModeSizeToAnsi(w->dmSize) + w->dmDriverExtra;
        // A short mode still gets room for a complete DEVMODEA, and the zero fill covers what the
        // conversion does not write.
        out = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size < sizeof(DEVMODEA) ? sizeof(DEVMODEA) : size);
        if (DEVMODEA* a = out ? (DEVMODEA*)GlobalLock(out) : nullptr) {
            DevModeToAnsi(*w, *a);
            GlobalUnlock(out);
        } else if (out) {
            GlobalFree(out);
            out = nullptr;
        }
        GlobalUnlock(wide);
    }
    // Reached only with a block to convert, so a null result here is a real failure, including a
    // block that could not be locked. A null source returned earlier and leaves *failed alone.
    if (!out && failed)
        *failed = true;
    return out;
}

HGLOBAL DevModeBlockToWide(HGLOBAL ansi, HGLOBAL wide)
{
    const DEVMODEA* a = ansi ? (const DEVMODEA*)GlobalLock(ansi) : nullptr;
    if (!a)
        return nullptr;
    size_t size = ModeSizeToWide(a->dmSize) + a->dmDriverExtra;
    // The result goes to out and not over wide, because a failed reallocation leaves the old block
    // valid. Zero fill is not asked for: DevModeToWide clears the public part and then writes the
    // driver's bytes behind it.
    HGLOBAL out = wide ? GlobalReAlloc(wide, size, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, size);
    if (DEVMODEW* w = out ? (DEVMODEW*)GlobalLock(out) : nullptr) {
        DevModeToWide(*a, *w);
        GlobalUnlock(out);
    } else {
        out = nullptr;
    }
    GlobalUnlock(ansi);
    return out;
}

HGLOBAL DevNamesBlockToAnsi(HGLOBAL wide, bool* failed)
{
    if (!wide)
        return nullptr;
    HGLOBAL out = nullptr;
    if (const DEVNAMES* dn = (const DEVNAMES*)GlobalLock(wide)) {
        Names n = ReadNames(dn);
        const WCHAR* base = (const WCHAR*)n.base;
        AnsiArg t0(base + n.off[0]), t1(base + n.off[1]), t2(base + n.off[2]);
        const AnsiArg* t[3] = {&t0, &t1, &t2};
        size_t size = sizeof(DEVNAMES);
        for (const AnsiArg* x : t) size += (size_t)x->bytes() + 1;
        out = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        if (BYTE* p = out ? (BYTE*)GlobalLock(out) : nullptr) {
            DEVNAMES* d = (DEVNAMES*)p;
            // The texts follow the header one after another, and here an offset in characters is
            // also one in bytes. For texts of 8, 5 and 5 bytes the offsets are 8, 17 and 23 and
            // the block takes 29 bytes.
            WORD at = sizeof(DEVNAMES);
            WORD* offs[3] = {&d->wDriverOffset, &d->wDeviceOffset, &d->wOutputOffset};
            for (int i = 0; i < 3; ++i) {
                *offs[i] = at;
                memcpy(p + at, t[i]->get() ? t[i]->get() : "", (size_t)t[i]->bytes() + 1);
                at = (WORD)(at + t[i]->bytes() + 1);
            }
            d->wDefault = n.deflt;
            GlobalUnlock(out);
        } else if (out) {
            GlobalFree(out);
            out = nullptr;
        }
        GlobalUnlock(wide);
    }
    if (!out && failed)
        *failed = true;
    return out;
}

HGLOBAL DevNamesBlockToWide(HGLOBAL ansi, HGLOBAL wide)
{
    const DEVNAMES* dn = ansi ? (const DEVNAMES*)GlobalLock(ansi) : nullptr;
    if (!dn)
        return nullptr;
    Names n = ReadNames(dn);
    const char* base = (const char*)n.base;
    int units[3];
    size_t size = sizeof(DEVNAMES);
    // The lengths are measured before the allocation and kept, so the loop that writes the texts
    // uses the same counts as the size. For texts of 8, 5 and 5 units the size is 8 + 18 + 12 + 12
    // = 50 bytes and the offsets are 4, 13 and 19.
    for (int i = 0; i < 3; ++i) {
        units[i] = AnsiUnits(base + n.off[i], -1);
        size += ((size_t)units[i] + 1) * sizeof(WCHAR);
    }
    HGLOBAL out = wide ? GlobalReAlloc(wide, size, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, size);
    if (BYTE* p = out ? (BYTE*)GlobalLock(out) : nullptr) {
        DEVNAMES* d = (DEVNAMES*)p;
        WORD at = sizeof(DEVNAMES) / sizeof(WCHAR);   // offsets count characters
        WORD* offs[3] = {&d->wDriverOffset, &d->wDeviceOffset, &d->wOutputOffset};
        for (int i = 0; i < 3; ++i) {
            *offs[i] = at;
            AnsiToWide(base + n.off[i], -1, (WCHAR*)p + at, units[i] + 1);
            at = (WORD)(at + units[i] + 1);
        }
        d->wDefault = n.deflt;
        GlobalUnlock(out);
    } else {
        out = nullptr;
    }
    GlobalUnlock(ansi);
    return out;
}

} // namespace winshim
