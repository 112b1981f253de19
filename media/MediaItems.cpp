// media/MediaItems.cpp
// Multimedia items of a record; see MediaItems.h.
#include "media/MediaItems.h"

#include "db/engine/ChainGuard.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "media/ImageFile.h"
#include "media/MediaImage.h"
#include "media/MediaServices.h"
#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "base/BitArray.h"
#include "base/Paths.h"
#include "base/TempFiles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kFlagPrimary = kMediaFlagPrimary;
constexpr uint16_t kFlagTransforms = 0x0078;  // bits 3-6: flip mode and turns

// Deletes a list read here on every return.
struct ListOwner {
    CMediaItem* list;
    ~ListOwner() { FreeMediaItemList(list); }
};

std::wstring FullPath(const std::wstring& path)
{
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetFullPathNameW(path.c_str(), DWORD(buf.size()), buf.data(), nullptr);
        if (n == 0) return path;
        if (n < buf.size()) return std::wstring(buf.data(), n);
        buf.resize(n + 1);
    }
}

bool IsAbsolutePath(const std::wstring& p)
{
    return (p.size() >= 2 && (p[0] == L'\\' || p[0] == L'/') && (p[1] == L'\\' || p[1] == L'/')) ||
           (p.size() >= 3 && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/'));
}

// ---- Report picture mode ----------------------------------------------------------

struct ReportPictures {
    scoped::Font captionFont;
    bool on = false;
    // One set of owners already told about a picture, per owner kind (3).
    std::map<RecordKind, std::unique_ptr<CBitArray>> told;
};

ReportPictures& Report()
{
    static ReportPictures state;
    return state;
}

// The owner may still be told about its picture while printing.
bool MayTell(RecordKind kind, int32_t owner)
{
    if (owner < 1) return false;
    if (!Report().on) return true;
    auto it = Report().told.find(kind);
    return it == Report().told.end() || !it->second->GetBit(owner);
}

void MarkTold(RecordKind kind, int32_t owner)
{
    if (owner < 1 || !Report().on) return;
    std::unique_ptr<CBitArray>& set = Report().told[kind];
    if (!set) set.reset(new CBitArray);
    set->SetBit(owner, 1);
}

// Device-unit form of a logical rectangle, with left < right and top < bottom.
RECT ToDevice(HDC dc, const RECT& logical)
{
    POINT p[2] = {{logical.left, logical.top}, {logical.right, logical.bottom}};
    LPtoDP(dc, p, 2);
    return RECT{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
}

// The logical form of a device rectangle, oriented as the caller's was.
RECT ToLogical(HDC dc, const RECT& device, const RECT& callers)
{
    POINT p[2] = {{device.left, device.top}, {device.right, device.bottom}};
    DPtoLP(dc, p, 2);
    RECT r{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
    if (callers.left > callers.right) std::swap(r.left, r.right);
    if (callers.top > callers.bottom) std::swap(r.top, r.bottom);
    return r;
}

// Draws in device pixels from construction to destruction: text mapping
// mode with both origins at 0 on the output and attribute contexts.
class PixelMapping {
public:
    explicit PixelMapping(CDC* pDC) : m_out(pDC->m_hDC), m_attrib(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC)
    {
        m_savedOut = SaveDC(m_out);
        if (m_attrib != m_out) m_savedAttrib = SaveDC(m_attrib);
        for (HDC dc : {m_out, m_attrib}) {
            SetMapMode(dc, MM_TEXT);
            SetWindowOrgEx(dc, 0, 0, nullptr);
            SetViewportOrgEx(dc, 0, 0, nullptr);
        }
    }
    ~PixelMapping()
    {
        if (m_savedOut) RestoreDC(m_out, m_savedOut);
        if (m_savedAttrib) RestoreDC(m_attrib, m_savedAttrib);
    }
    PixelMapping(const PixelMapping&) = delete;
    PixelMapping& operator=(const PixelMapping&) = delete;

private:
    HDC m_out, m_attrib;
    int m_savedOut = 0, m_savedAttrib = 0;
};

// Light grey with a text on it, in the caption font (or the screen's
// default font when no report is running).
void DrawGreyText(HDC dc, const RECT& fill, RECT text, UINT textId, UINT format)
{
    FillRect(dc, &fill, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    CString s;
    s.LoadString(textId);
    HFONT font = Report().captionFont ? Report().captionFont.Get() : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ old = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, s, s.GetLength(), &text, format | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
}

std::wstring Extension(const CString& path)
{
    const std::wstring p = (const wchar_t*)path;
    const size_t dot = p.find_last_of(L'.'), slash = p.find_last_of(L"\\/");
    return dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) ? std::wstring() : p.substr(dot);
}

} // namespace

// ---- Path texts --------------------------------------------------------------------

CString GetMediaPathPart(const CString& text)
{
    const int lf = text.Find(L'\n');
    return lf < 0 ? text : text.Left(lf);
}

CString GetMediaVolumeId(const CString& text)
{
    const int lf = text.ReverseFind(L'\n');
    return lf < 0 ? CString() : text.Mid(lf + 1);
}

CString GetMediaPathText(const CMediaItem& item, int whole) { return whole ? item.m_path : GetMediaPathPart(item.m_path); }

CString ResolveMediaFile(const CString& pathPart)
{
    const std::wstring part = (const wchar_t*)pathPart;
    if (part.empty()) return CString();
    if (IsAbsolutePath(part)) return FullPath(part).c_str();
    // Keeps (1): joined with the family file's folder, never through the
    // current folder.
    const std::wstring family = GetFamilyFilePath();
    const size_t slash = family.find_last_of(L"\\/");
    if (family.empty() || slash == std::wstring::npos) return FullPath(part).c_str();
    if (part[0] == L'\\' || part[0] == L'/') {
        // Rooted without a drive: on the family file's drive.
        wchar_t root[MAX_PATH] = L"";
        GetPathRoot(family.c_str(), root, nullptr);
        std::wstring r = root;
        while (!r.empty() && (r.back() == L'\\' || r.back() == L'/')) r.pop_back();
        return FullPath(r + part).c_str();
    }
    return FullPath(family.substr(0, slash + 1) + part).c_str();
}

CString ResolveMediaPath(const CMediaItem& item) { return ResolveMediaFile(GetMediaPathPart(item.m_path)); }

void SetTransformsFromItem(CMediaImage& image, const CMediaItem& item)
{
    image.m_crop.top = item.m_crop[0];
    image.m_crop.bottom = item.m_crop[1];
    image.m_crop.left = item.m_crop[2];
    image.m_crop.right = item.m_crop[3];
    image.m_nTurns = (item.m_nFlags >> 5) & 3;
    image.m_nFlip = (item.m_nFlags >> 3) & 3;
}

SIZE GetItemDisplaySize(const CMediaItem& item)
{
    if (!item.m_nWidth || !item.m_nHeight) return SIZE{0, 0};
    LONG w = LONG(item.m_nWidth) - item.m_crop[3] - item.m_crop[2];
    LONG h = LONG(item.m_nHeight) - item.m_crop[1] - item.m_crop[0];
    // A crop that takes the whole width or height is not applied to the
    // picture either.
    if (w <= 0 || h <= 0) w = item.m_nWidth, h = item.m_nHeight;
    if ((item.m_nFlags >> 5) & 1) std::swap(w, h);
    return SIZE{w, h};
}

// ---- Lists and records ---------------------------------------------------------------

int32_t GetMediaItemLink(int32_t owner, RecordKind kind)
{
    CFamilyFile* engine = K5_GetEngine();
    return engine ? engine->GetMediaLink(owner, CodeOf(kind)) : -1;
}

int32_t FindMediaChainHead(int32_t item)
{
    CFamilyFile* engine = K5_GetEngine();
    return engine && item > 0 ? engine->FindMediaChainStart(item) : 0;
}

void FreeMediaItemList(CMediaItem* list) { DeleteMediaItemList(list); }

int SetMediaItems(int32_t owner, CMediaItem* list, RecordKind kind)
{
    // A file that can only be read takes nothing: the engine would skip the
    // writes and answer done.
    if (K5_GetReadOnlyState() & 1) return 0;
    CFamilyFile* engine = K5_GetEngine();
    return engine ? engine->SaveMediaItems(owner, list, CodeOf(kind)) : 0;
}

CMediaItem* GetPrimaryMediaItems(int32_t owner, RecordKind kind, int* count)
{
    if (count) *count = 0;
    const int32_t head = FindMediaChainHead(GetMediaItemLink(owner, kind));
    if (head <= 0) return nullptr;
    CMediaItem* picture = nullptr;
    CMediaItem* sound = nullptr;
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindMedia));  // keeps (2)
    for (int32_t n = head; n > 0 && !(picture && sound) && guard.Visit(n);) {
        std::unique_ptr<CMediaItem> item(new CMediaItem);
        if (K5_GetRecord(n, kKindMedia, RecordRef(item.get()), 0, kNavExact) != 1) break;
        n = item->m_nNext;
        if (!(item->m_nFlags & kFlagPrimary)) continue;
        if (item->m_cType == 'P' && !picture)
            picture = item.release();
        else if (item->m_cType == 'S' && !sound)
            sound = item.release();
    }
    CMediaItem* list = picture ? picture : sound;
    if (picture) picture->m_pNext = sound;
    if (count) *count = (picture ? 1 : 0) + (sound ? 1 : 0);
    return list;
}

int GetPrimaryPictureSize(int32_t owner, RecordKind kind, SIZE* size)
{
    if (size) *size = SIZE{0, 0};
    ListOwner items{GetPrimaryMediaItems(owner, kind, nullptr)};
    if (!items.list || items.list->m_cType != 'P') return 0;
    if (size) *size = GetItemDisplaySize(*items.list);
    return 1;
}

// ---- Drawing ------------------------------------------------------------------------

// Loads an item's picture for a device rectangle with its crop, flip and
// turns set; a failure is told once per owner and kind while printing,
// keeps (3), never on screen. 1 loaded.
static int LoadItemPicture(const CMediaItem& item, int32_t owner, RecordKind kind, const RECT& device, int screen,
                    CMediaImage& image)
{
    const bool tell = !screen && MayTell(kind, owner);
    const SIZE wanted{device.right - device.left, device.bottom - device.top};
    const CString discId = GetMediaVolumeId(item.m_path);
    if (!image.Load(ResolveMediaPath(item), discId, item.m_nRecord, &wanted, tell ? 1 : 0)) {
        if (tell) MarkTold(kind, owner);
        return 0;
    }
    SetTransformsFromItem(image, item);
    return 1;
}

int DrawPrimaryPicture(int32_t owner, RecordKind kind, CDC* pDC, RECT& rect, int screen, int alignment, CMediaItem* list)
{
    ListOwner read{nullptr};
    if (!list) list = read.list = GetPrimaryMediaItems(owner, kind, nullptr);
    if (!list || list->m_cType != 'P' || !pDC || !pDC->m_hDC) return kNoPrimaryPicture;
    const CMediaItem& item = *list;
    HDC out = pDC->m_hDC;
    HDC attrib = pDC->m_hAttribDC ? pDC->m_hAttribDC : out;
    const RECT callers = rect;
    RECT device = ToDevice(attrib, rect);

    if (screen && GetMultimediaPreviewPlaceholders() && item.m_nWidth && item.m_nHeight) {
        // Print preview with placeholders: the picture file is not read.
        const SIZE s = GetItemDisplaySize(item);
        CMediaImage::FitRectToAspect(device, s.cx, s.cy, alignment);
        {
            PixelMapping pixels(pDC);
            DrawGreyText(out, device, device, IDS_MEDIA_PICTURE, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        rect = ToLogical(attrib, device, callers);
        return kDrawnPicture;
    }

    CMediaImage image;
    if (!LoadItemPicture(item, owner, kind, device, screen, image)) {
        // The text stands lower in wide rectangles: its top moves into the
        // rectangle by half the width less 150 logical units.
        RECT text = rect;
        const LONG width = std::abs(rect.right - rect.left);
        const LONG move = std::max<LONG>(0, width / 2 - 150);
        text.top += rect.bottom >= rect.top ? move : -move;
        DrawGreyText(out, rect, text, IDS_MEDIA_MISSING_PICTURE, DT_CENTER | DT_WORDBREAK);
        return kPictureMissing;
    }

    // Screen and printer alike get the picture at the device size from our
    // own scaling (it stands in for the paint quality switches); a printer
    // rectangle keeps its full 32-bit coordinates (4).
    int result = kDrawnPicture;
    {
        PixelMapping pixels(pDC);
        if (image.ApplyTransformsFitted(device, alignment) != 1)
            result = kPicturePaintFailed;
        else if (screen ? !image.PaintAt(out, device.left, device.top) : image.PrintInto(out, device) != 1)
            result = kPicturePaintFailed;
    }
    rect = ToLogical(attrib, device, callers);
    return result;
}

int RenderPrimaryPicture(int32_t owner, RecordKind kind, CDC* pDC, RECT& rect, int alignment, CMediaItem* list,
                         const wchar_t* outputPath)
{
    ListOwner read{nullptr};
    if (!list) list = read.list = GetPrimaryMediaItems(owner, kind, nullptr);
    if (!list || list->m_cType != 'P' || !pDC || !pDC->m_hDC) return kNoPrimaryPicture;
    HDC attrib = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    const RECT callers = rect;
    RECT device = ToDevice(attrib, rect);
    CMediaImage image;
    if (!LoadItemPicture(*list, owner, kind, device, 0, image)) return kPictureMissing;
    if (image.ApplyTransformsFitted(device, alignment) != 1 ||
        !SaveImageFile(outputPath, image.m_bitmap, kImgFormatPng, 24))
        return kPicturePaintFailed;
    rect = ToLogical(attrib, device, callers);
    return kDrawnPicture;
}

void CreatePictureCaptionFont(int create, int points)
{
    ReportPictures& r = Report();
    r.captionFont.Reset();
    if (!create) return;
    const CaptionFontSetting setting = GetCaptionFontSetting();
    LOGFONTW lf{};
    lf.lfHeight = -(points * 1000 / 72);  // report units are 0.001 inch
    lf.lfWeight = 500;
    lf.lfCharSet = setting.charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynW(lf.lfFaceName, setting.face.c_str(), LF_FACESIZE);
    r.captionFont.Reset(CreateFontIndirectW(&lf));
}

HFONT GetPictureCaptionFont() { return Report().captionFont.Get(); }

void SetReportPictureMode(int on)
{
    ReportPictures& r = Report();
    r.told.clear();
    if (on) {
        CreatePictureCaptionFont(1, 7);
        // One set per owner kind, sized for the kind's highest record.
        for (RecordKind kind : {kKindIndividual, kKindMarriage, kKindSource, kKindCitation}) {
            std::unique_ptr<CBitArray> set(new CBitArray);
            const LONG highest = K5_GetHighestRecordNumber(kind);
            if (highest > 0) set->Init(highest + 1);
            r.told[kind] = std::move(set);
        }
    } else {
        CreatePictureCaptionFont(0, 0);
    }
    // Screen and print quality need no switch here: the picture object
    // scales with its own filter before it paints.
    r.on = on != 0;
}

// ---- Web copies ------------------------------------------------------------------------

int ExportMediaImageForWeb(int32_t owner, RecordKind kind, const wchar_t* folder, CString& fileName, CMediaItem* item,
                           int sequence, int32_t* width, int32_t* height)
{
    if (width) *width = 0;
    if (height) *height = 0;
    std::unique_ptr<CMediaItem> linked;
    if (!item) {
        linked.reset(new CMediaItem);
        const int32_t link = GetMediaItemLink(owner, kind);
        if (link <= 0 || K5_GetRecord(link, kKindMedia, RecordRef(linked.get()), 0, kNavExact) != 1)
            return 0;
        item = linked.get();
    }
    const CString source = ResolveMediaPath(*item);
    CMediaImage image;
    if (item->m_cType == 'P' &&
        !image.Load(source, GetMediaVolumeId(item->m_path), item->m_nRecord, nullptr, 1))
        return 0;
    // Browsers show PNG, JPEG and GIF; a picture of another kind (BMP,
    // TIFF, Photo CD, ...) is written anew as PNG.
    ImageFileInfo stored;
    const bool picture = item->m_cType == 'P';
    const bool shown = !picture || (CMediaImage::GetImageFileInfo(source, stored) &&
                                    (stored.format == kImgFormatPng || stored.format == kImgFormatJpeg ||
                                     stored.format == kImgFormatGif));
    fileName.Format(L"%lx%2.2d%s", (unsigned long)owner, sequence, shown ? Extension(source).c_str() : L".png");
    const CString destination = CString(folder) + L"\\" + fileName;
    const bool transformed = item->m_crop[0] || item->m_crop[1] || item->m_crop[2] || item->m_crop[3] ||
                             (item->m_nFlags & kFlagTransforms);
    if (picture && (transformed || !shown)) {
        if (!image.SetItemTransforms(*item, destination, shown ? kImgFormatNone : kImgFormatPng)) return 0;
        if (width) *width = image.GetWidth();
        if (height) *height = image.GetHeight();
    } else {
        // Copied byte for byte: no re-encoding of an unchanged file.
        if (CopyFileReportingErrors(source, destination, FALSE) != 0) return 0;
        if (width || height) {
            ImageFileInfo info;
            if (CMediaImage::GetImageFileInfo(source, info)) {
                if (width) *width = info.width;
                if (height) *height = info.height;
            }
        }
    }
    if (item->m_soundFile.IsEmpty()) return 1;
    const CString sound = ResolveMediaFile(item->m_soundFile);
    CString soundName;
    soundName.Format(L"%lx%2.2d%s", (unsigned long)owner, sequence + 1, Extension(sound).c_str());
    return CopyFileReportingErrors(sound, CString(folder) + L"\\" + soundName, FALSE) == 0 ? 1 : 0;
}
