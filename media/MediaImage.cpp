// media/MediaImage.cpp
// The picture object; see MediaImage.h.
//
// Load, step by step:
//   1. a Photo CD is a path whose extension is ".pcd" in any case; the
//      current picture is freed (1);
//   2. the drive type of the path is asked;
//   3. disc check: a Photo CD on a CD-ROM drive of an item: when the
//      drive's disc identifier and the given one are both non-empty and
//      differ in their first 12 characters, the file counts as missing;
//   4. otherwise an existing file is read (6 or 7);
//   5. missing: an item on a removable or CD-ROM drive asks for the disc
//      (messages 3399 and 3400 for a Photo CD on a CD-ROM drive, else 3398
//      with the path field) and Retry goes back to 2; any other missing
//      file shows 3327 with the path (in the locate dialog for an item);
//      0 without messages;
//   6. a Photo CD is read by our reader at the resolution the wanted size
//      needs (Base when none); a size beyond Base reads Base and scales;
//      failure shows 3328 with the path;
//   7. other files are read by the picture file layer; failure shows the
//      path and 3479 for an unsupported kind, else 3328 with the error's
//      text, the path and 3407.
#include "media/MediaImage.h"

#include "lang/KyvRes.h"
#include "media/ImageErrors.h"
#include "media/MediaItems.h"
#include "media/MediaServices.h"
#include "media/PhotoCd.h"
#include "base/FileChecks.h"
#include "ui/MessageBox.h"
#include "base/Paths.h"
#include "base/CoreServices.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

constexpr int kLocateHelpId = IDHD_MEDIA_ITEM;


std::wstring StrWith(UINT id, const std::wstring& arg)
{
    CString s;
    s.Format(LoadStringText(id).c_str(), arg.c_str());
    return std::wstring((const wchar_t*)s, s.GetLength());
}

// The first 12 characters of two disc identifiers differ.
bool DiscIdsDiffer(const std::wstring& a, const std::wstring& b)
{
    return a.substr(0, 12) != b.substr(0, 12);
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Restores the device context's state when it goes.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : m_dc(dc), m_n(SaveDC(dc)) {}
    ~SavedDC()
    {
        if (m_n) RestoreDC(m_dc, m_n);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC m_dc;
    int m_n;
};

} // namespace

CMediaImage::CMediaImage() : m_nScaleType(GetMultimediaScaleType()) {}

CMediaImage::~CMediaImage() { Free(); }

void CMediaImage::Free() { m_bitmap.Free(); }

int CMediaImage::Load(const wchar_t* path, const wchar_t* discId, int32_t item, const SIZE* wanted, int showMessages)
{
    const std::wstring file = path ? path : L"";
    const bool photoCd = IsPhotoCdPath(file.c_str());
    const std::wstring wantedId = discId ? discId : L"";
    Free();  // keeps (1)
    for (;;) {
        const UINT drive = GetPathDriveType(file.c_str());
        bool missing = false;
        if (photoCd && drive == DRIVE_CDROM && item != 0) {
            const std::wstring inDrive = Widen(ReadPhotoCdDiscId(file.c_str()));
            missing = !inDrive.empty() && !wantedId.empty() && DiscIdsDiffer(inDrive, wantedId);
        }
        if (!missing && !file.empty() && FileAccess(file.c_str(), 0) == 0) break;

        if (item != 0 && (drive == DRIVE_REMOVABLE || drive == DRIVE_CDROM)) {
            if (!showMessages) return 0;
            LocateRequest ask;
            ask.mode = kLocateModeRetry;
            ask.item = item;
            if (photoCd && drive == DRIVE_CDROM) {
                ask.message = StrWith(IDS_MEDIA_INSERT_PHOTO_CD, file) + L"\n" + StrWith(IDS_MEDIA_PHOTO_CD_ID, wantedId);
            } else {
                ask.message = StrWith(IDS_MEDIA_INSERT_DISK, file);
                ask.path = file;
                ask.pathField = true;
                ask.helpId = kLocateHelpId;
            }
            if (RunLocateFile(ask) == kLocateRetry) continue;
            return 0;
        }
        if (!showMessages) return 0;
        if (item != 0) {
            LocateRequest locate;
            locate.mode = kLocateModeLocate;
            locate.item = item;
            locate.message = LoadStringText(IDS_MEDIA_NOT_FOUND) + L"\n\n" + file + L"\n\n" +
                             LoadStringText(IDS_MEDIA_LOCATE_HINT);
            locate.path = file;
            locate.pathField = true;
            locate.helpId = kLocateHelpId;
            RunLocateFile(locate);  // a relink is the dialog's own business
        } else {
            ShowMessage((LoadStringText(IDS_MEDIA_NOT_FOUND) + L"\n\n" + file).c_str(), MB_OK);
        }
        return 0;
    }

    if (photoCd) {
        if (ReadPhotoCd(file.c_str(), wanted) == kImgOk) return 1;
        if (showMessages) ShowMessage((LoadStringText(IDS_PICTURE_NOT_LOADED) + L"\n\n" + file).c_str(), MB_OK);
        return 0;
    }
    const int r = LoadImageFile(file.c_str(), m_bitmap);
    if (r == kImgOk) return 1;
    if (showMessages) {
        LocateRequest say;
        say.mode = kLocateModeMessageOnly;
        say.item = item;
        say.helpId = kLocateHelpId;
        if (r == kImgUnsupportedFormat) {
            say.message = file + L"\n\n" + LoadStringText(IDS_IMG_UNSUPPORTED);
        } else {
            say.message = LoadStringText(IDS_PICTURE_NOT_LOADED) + L"\n(" + GetImageErrorMessage(r) + L")\n\n" + file +
                          L"\n\n" + LoadStringText(IDS_PICTURE_DAMAGED_HINT);
        }
        RunLocateFile(say);
    }
    return 0;
}

int CMediaImage::ReadPhotoCd(const wchar_t* path, const SIZE* wanted)
{
    CPhotoCdImage image;
    int r = image.Open(path);
    if (r != kImgOk) return r;
    const int code = wanted ? ChoosePhotoCDResolution(image, wanted->cx, wanted->cy) : kPhotoCdBase;
    r = image.SetResolution(code < 0 ? image.HighestResolution() : code);
    if (r == kImgOk) r = image.Read(m_bitmap);
    image.Close();
    if (r == kImgOk && code < 0) {
        // Beyond the pack's highest resolution: that one scaled up to fit.
        RECT fit{0, 0, wanted->cx, wanted->cy};
        FitRectToImage(fit, 0);
        r = Resize(fit.right - fit.left, fit.bottom - fit.top);
    }
    if (r != kImgOk) Free();
    return r;
}

int CMediaImage::LoadPreview(const wchar_t* path, CString* errorText)
{
    if (errorText) errorText->Empty();
    const std::wstring file = path ? path : L"";
    Free();
    std::wstring message;
    if (IsPhotoCdPath(file.c_str())) {
        if (LoadPhotoCdFile(file.c_str(), kPhotoCdBase, m_bitmap) == kImgOk) return 1;
        message = LoadStringText(IDS_PICTURE_NOT_LOADED) + L"\n\n" + file;
    } else {
        const int r = LoadImageFile(file.c_str(), m_bitmap);
        if (r == kImgOk) return 1;
        if (r == kImgUnsupportedFormat)
            message = file + L"\n\n" + LoadStringText(IDS_IMG_UNSUPPORTED);
        else
            message = LoadStringText(IDS_PICTURE_NOT_LOADED) + L" (" + GetImageErrorMessage(r) + L")\n" + file +
                      L"\n\n" + LoadStringText(IDS_PICTURE_DAMAGED_HINT);
    }
    if (errorText) *errorText = message.c_str();
    return 0;
}

int CMediaImage::Paint(HDC dc, const RECT& dest, DWORD rop, const RECT* source, const RECT* destClip,
                       const RECT* sourceClip)
{
    int code = kImgNoBitmap;
    if (IsLoaded() && dc) {
        RECT src = source ? *source : RECT{0, 0, m_bitmap.m_width, m_bitmap.m_height};
        RECT dst = dest;
        if (sourceClip) {
            // The part of the source inside its clip, and the matching part
            // of the destination.
            RECT part;
            if (!IntersectRect(&part, &src, sourceClip)) return 1;
            const int64_t sw = std::max<LONG>(1, src.right - src.left), sh = std::max<LONG>(1, src.bottom - src.top);
            const int64_t dw = dest.right - dest.left, dh = dest.bottom - dest.top;
            dst.left = LONG(dest.left + (part.left - src.left) * dw / sw);
            dst.right = LONG(dest.left + (part.right - src.left) * dw / sw);
            dst.top = LONG(dest.top + (part.top - src.top) * dh / sh);
            dst.bottom = LONG(dest.top + (part.bottom - src.top) * dh / sh);
            src = part;
        }
        const RECT whole{0, 0, m_bitmap.m_width, m_bitmap.m_height};
        if (!IntersectRect(&src, &src, &whole)) return 1;
        SavedDC saved(dc);
        if (destClip) IntersectClipRect(dc, destClip->left, destClip->top, destClip->right, destClip->bottom);
        SetStretchBltMode(dc, COLORONCOLOR);
        // The rows of the source alone form the device-independent bitmap
        // handed over, so the source's vertical origin cannot be read from
        // the wrong end of a top-down bitmap.
        BITMAPINFO bi{};
        bi.bmiHeader = m_bitmap.DibHeader();
        bi.bmiHeader.biHeight = -(src.bottom - src.top);
        const int lines = StretchDIBits(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.left, 0,
                                        src.right - src.left, src.bottom - src.top, m_bitmap.Row(src.top), &bi,
                                        DIB_RGB_COLORS, rop);
        if (lines != 0 && lines != int(GDI_ERROR)) return 1;
        code = kImgPrint;
    }
    ShowMessage((LoadStringText(IDS_PICTURE_NOT_PAINTED) + L"\n(" + GetImageErrorMessage(code) + L")").c_str(), MB_OK);
    return 0;
}

int CMediaImage::PaintAt(HDC dc, int x, int y)
{
    const RECT dest{x, y, x + m_bitmap.m_width, y + m_bitmap.m_height};
    return Paint(dc, dest, SRCCOPY, nullptr, nullptr, nullptr);
}

int CMediaImage::PaintToDC(const RECT* source, CDC* pDC, int x, int y)
{
    const RECT src = source ? *source : RECT{0, 0, m_bitmap.m_width, m_bitmap.m_height};
    const RECT dest{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
    return Paint(pDC ? pDC->m_hDC : nullptr, dest, SRCCOPY, &src, nullptr, nullptr);
}

int CMediaImage::PrintInto(HDC dc, const RECT& dest)
{
    if (!IsLoaded()) return kImgNoBitmap;
    SavedDC saved(dc);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = m_bitmap.DibHeader();
    const int lines = StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0,
                                    m_bitmap.m_width, m_bitmap.m_height, m_bitmap.m_pixels.data(), &bi, DIB_RGB_COLORS,
                                    SRCCOPY);
    return lines != 0 && lines != int(GDI_ERROR) ? kImgOk : kImgPrint;
}

int CMediaImage::Resize(int32_t width, int32_t height)
{
    return m_nScaleType == 0 ? ScaleNearest(m_bitmap, width, height) : ScaleAreaAverage(m_bitmap, width, height);
}

void CMediaImage::ApplyCrop()
{
    if (!m_crop.left && !m_crop.top && !m_crop.right && !m_crop.bottom) return;
    const int64_t width = int64_t(m_bitmap.m_width) - m_crop.right - m_crop.left;
    if (width <= 0) return;
    // The picture is kept top-down, so the trim starts at the top margin.
    const int64_t height = int64_t(m_bitmap.m_height) - m_crop.top - m_crop.bottom;
    if (height <= 0) return;
    TrimImage(m_bitmap, m_crop.left, m_crop.top, int32_t(width), int32_t(height));
}

void CMediaImage::ApplyTransforms()
{
    ApplyCrop();
    switch (m_nFlip & 3) {
    case 1: MirrorTopBottom(m_bitmap); break;
    case 2: MirrorLeftRight(m_bitmap); break;
    case 3:
        MirrorLeftRight(m_bitmap);
        MirrorTopBottom(m_bitmap);
        break;
    default: break;
    }
    if (m_nTurns) TurnClockwise(m_bitmap, m_nTurns);
}

int CMediaImage::ApplyTransformsFitted(RECT& rect, int alignment)
{
    ApplyCrop();
    const bool sideways = m_nTurns & 1;
    const int32_t w = sideways ? m_bitmap.m_height : m_bitmap.m_width;
    const int32_t h = sideways ? m_bitmap.m_width : m_bitmap.m_height;
    FitRectToAspect(rect, w, h, alignment);
    const int32_t fw = std::max<LONG>(1, rect.right - rect.left), fh = std::max<LONG>(1, rect.bottom - rect.top);
    const int r = sideways ? Resize(fh, fw) : Resize(fw, fh);
    if (r != kImgOk) return r;
    const RECT keep = m_crop;
    m_crop = RECT{};  // already applied
    ApplyTransforms();
    m_crop = keep;
    return kImgOk;
}

int CMediaImage::SetItemTransforms(const CMediaItem& item, const wchar_t* outputPath, int32_t format)
{
    const CString source = ResolveMediaPath(item);
    ImageFileInfo info;
    if (ReadImageFileInfo(source, info) != kImgOk) return 0;
    SetTransformsFromItem(*this, item);
    ApplyTransforms();
    return SaveImageFile(outputPath, m_bitmap, format != kImgFormatNone ? format : info.format, info.bitsPerPixel) ==
                   kImgOk
               ? 1
               : 0;
}

void CMediaImage::FitRectToImage(RECT& rect, int alignment) const
{
    FitRectToAspect(rect, m_bitmap.m_width, m_bitmap.m_height, alignment);
}

int CMediaImage::IsImageFile(const wchar_t* path)
{
    ImageFileInfo info;
    return ReadImageFileInfo(path, info) == kImgOk ? 1 : 0;
}

int CMediaImage::GetImageFileInfo(const wchar_t* path, ImageFileInfo& info)
{
    return ReadImageFileInfo(path, info) == kImgOk ? 1 : 0;
}

int32_t CMediaImage::GetImageFileWidth(const wchar_t* path)
{
    ImageFileInfo info;
    return ReadImageFileInfo(path, info) == kImgOk ? info.width : 0;
}

int32_t CMediaImage::GetImageFileHeight(const wchar_t* path)
{
    ImageFileInfo info;
    return ReadImageFileInfo(path, info) == kImgOk ? info.height : 0;
}

void CMediaImage::FitRectToAspect(RECT& rect, int32_t width, int32_t height, int alignment)
{
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    const int64_t W = rect.right - rect.left, H = rect.bottom - rect.top;
    int64_t newH = W * height / width, newW = W;
    if (newH > H) {
        newW = H * width / height;
        newH = H;
    }
    static const int kHorizontal[9] = {0, 1, 2, 0, 0, 1, 2, 1, 2};  // 0 centred, 1 left, 2 right
    static const int kVertical[9] = {0, 0, 0, 1, 2, 1, 1, 2, 2};    // 0 centred, 1 top, 2 bottom
    if (alignment < 0 || alignment > 8) return;
    LONG left = rect.left, top = rect.top;
    switch (kHorizontal[alignment]) {
    case 0: left = LONG((rect.left + rect.right - newW) >> 1); break;
    case 2: left = LONG(rect.right - newW); break;
    default: break;
    }
    switch (kVertical[alignment]) {
    case 0: top = LONG((rect.top + rect.bottom - newH) >> 1); break;
    case 2: top = LONG(rect.bottom - newH); break;
    default: break;
    }
    rect = RECT{left, top, LONG(left + newW), LONG(top + newH)};
}

int CMediaImage::GetImageErrorText(int code, CString& text)
{
    text = GetImageErrorMessage(code).c_str();
    return 1;
}

int CMediaImage::ChoosePhotoCDResolution(const CPhotoCdImage& image, int32_t width, int32_t height)
{
    static const int64_t kThresholds[7] = {160, 320, 640, 1280, 2560, 5120, 10240};
    const uint32_t available = image.AvailableResolutions();
    const int64_t sum = int64_t(width) + height;
    for (int code = 0; code < 7; ++code)
        if ((available & (1u << code)) && kThresholds[code] >= sum) return code;
    return -1;
}
