// media/ImageFile.cpp
// Picture files through the imaging component; see ImageFile.h.
// Before a file reaches the component, the picture size its header declares
// is read here for the kinds whose header is simple (BMP, PNG, GIF, JPEG):
// a damaged or hostile header is refused before any decoder allocates for
// it (2). TIFF files are checked on the size the decoder reports.
#include "media/ImageFile.h"

#include "media/ComHandles.h"
#include "media/ImageErrors.h"
#include "media/PhotoCd.h"

#include <shlwapi.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

// ---- Result codes ---------------------------------------------------------

int MapHresult(HRESULT hr)
{
    // Two results steer the callers as well as naming an error: OpenFirstFrame looks for
    // kImgUnsupportedFormat to tell a damaged file from an unknown one, and SaveImageFile retries
    // in 24-bit colour on kImgNoPalette. Moving a case into or out of those groups changes that
    // behaviour too. A code not listed becomes kImgFailure.
    switch (hr) {
    case HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND):
    case HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND):
        return kImgNotFound;
    case HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED):
    case HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION):
    case HRESULT_FROM_WIN32(ERROR_LOCK_VIOLATION):
        return kImgOpen;
    case HRESULT_FROM_WIN32(ERROR_INVALID_NAME):
    case HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE):
    case HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME):
        return kImgBadName;
    case WINCODEC_ERR_COMPONENTNOTFOUND:
    case WINCODEC_ERR_UNKNOWNIMAGEFORMAT:
        return kImgUnsupportedFormat;
    case E_OUTOFMEMORY:
        return kImgNoMemory;
    case WINCODEC_ERR_IMAGESIZEOUTOFRANGE:
        return kImgTooLarge;
    case HRESULT_FROM_WIN32(ERROR_HANDLE_EOF):
    case WINCODEC_ERR_STREAMREAD:
    case WINCODEC_ERR_STREAMNOTAVAILABLE:
        return kImgRead;
    case WINCODEC_ERR_STREAMWRITE:
    case HRESULT_FROM_WIN32(ERROR_DISK_FULL):
        return kImgWrite;
    case E_NOTIMPL:
    case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT:
    case WINCODEC_ERR_UNSUPPORTEDOPERATION:
    case WINCODEC_ERR_UNSUPPORTEDVERSION:
        return kImgNotSupported;
    case WINCODEC_ERR_PALETTEUNAVAILABLE:
        return kImgNoPalette;
    case WINCODEC_ERR_BADIMAGE:
    case WINCODEC_ERR_BADHEADER:
    case WINCODEC_ERR_FRAMEMISSING:
    case WINCODEC_ERR_BADMETADATAHEADER:
    case WINCODEC_ERR_BADSTREAMDATA:
    case WINCODEC_ERR_UNEXPECTEDSIZE:
    case WINCODEC_ERR_CODECTOOMANYSCANLINES:
    case E_INVALIDARG:
    case E_FAIL:
        return kImgBadFormat;
    default:
        return kImgFailure;
    }
}

// ---- Kinds ------------------------------------------------------------------

struct FormatGuid {
    int32_t format;
    const GUID* container;
};
// Used in both directions, by FormatOfContainer when reading and ContainerOfFormat when writing,
// so a kind added here is accepted by both paths. Photo CD has no entry because it never goes
// through the component.
const FormatGuid kFormats[] = {
    {kImgFormatBmp, &GUID_ContainerFormatBmp},   {kImgFormatPng, &GUID_ContainerFormatPng},
    {kImgFormatJpeg, &GUID_ContainerFormatJpeg}, {kImgFormatGif, &GUID_ContainerFormatGif},
    {kImgFormatTiff, &GUID_ContainerFormatTiff},
};

int32_t FormatOfContainer(const GUID& g)
{
    for (const FormatGuid& f : kFormats)
        if (IsEqualGUID(g, *f.container)) return f.format;
    return kImgFormatNone;
}

const GUID* ContainerOfFormat(int32_t format)
{
    for (const FormatGuid& f : kFormats)
        if (f.format == format) return f.container;
    return nullptr;
}

// ---- Declared sizes (2) -------------------------------------------------------

uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
// The byte readers do no bounds checks; DeclaredSize tests the length of the head before it calls
// them.
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
uint32_t Le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
// Signed, because BMP sides are signed. The bytes FE FF FF FF give -2.
int32_t Le32(const uint8_t* p) { return int32_t(Le16(p + 2) << 16 | Le16(p)); }

// The first bytes of a file (at most n); empty when it cannot be read.
std::vector<uint8_t> ReadHead(const wchar_t* path, size_t n, DWORD* error)
{
    std::vector<uint8_t> head;
    // Sharing for writing is allowed, so a file that another program holds open for writing can
    // still be read if that program shares it.
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return head;
    }
    head.resize(n);
    DWORD got = 0;
    // A failed read is not reported through error. It leaves the head empty, just as a file of
    // zero length does, and OpenFirstFrame turns both into kImgRead.
    if (!ReadFile(h, head.data(), DWORD(n), &got, nullptr)) got = 0;
    head.resize(got);
    CloseHandle(h);
    *error = 0;
    return head;
}

// The size the header of a BMP, PNG, GIF or JPEG declares: 1 found, 0 not
// a kind read here (or its size lies beyond the head), -1 a size that
// cannot be a picture (zero or negative sides).
int DeclaredSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h)
{
    const size_t n = b.size();
    const uint8_t* p = b.data();
    // 26 bytes reach exactly to the end of the 32-bit height at offset 22. Each branch below has a
    // minimum length of this sort, and a shorter head falls through to 0.
    if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
        const uint32_t header = uint32_t(Le32(p + 14));
        // A header of 12 bytes is the old core form with unsigned 16-bit sides; the other forms
        // hold signed 32-bit sides.
        if (header == 12) {
            w = Le16(p + 18), h = Le16(p + 20);
        } else {
            w = Le32(p + 18), h = Le32(p + 22);
            // A negative height marks a bitmap stored top row first, so -480 means 480 rows. The
            // value is held in 64 bits, so even the lowest 32-bit number can be negated without
            // overflow. A negative width stays negative and ends as -1.
            if (h < 0) h = -h;
        }
    } else if (n >= 24 && memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0 && memcmp(p + 12, "IHDR", 4) == 0) {
        w = Be32(p + 16), h = Be32(p + 20);
    } else if (n >= 10 && memcmp(p, "GIF8", 4) == 0) {
        // This is the size of the GIF's logical screen, which can differ from that of its first
        // picture; OpenFirstFrame checks the picture's own size later.
        w = Le16(p + 6), h = Le16(p + 8);
    } else if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        // Walk the markers to the first start of frame.
        size_t i = 2;
        // After the two inner loops i stands on the marker's code byte, past any fill bytes of FF.
        // With FF E0 00 10 at offset 2, i becomes 3, the length is 16, and i moves on by 17 to 20,
        // where the next marker starts. Every pass moves i forward, even for a length of 0, so the
        // walk must end.
        for (;;) {
            while (i < n && p[i] != 0xFF) ++i;
            while (i < n && p[i] == 0xFF) ++i;
            // The start of frame needs eight bytes from the code byte on: code, length (2),
            // precision, height (2) and width (2). When a long run of metadata pushes it past the
            // head, the answer is 0 and the size is checked only once the decoder reports it.
            if (i + 8 > n) return 0;
            const uint8_t m = p[i];
            // These markers stand alone with no length after them, so only the code byte is
            // skipped; reading a length here would jump to a false position.
            if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
                ++i;
                continue;
            }
            // C0 to CF are the start-of-frame markers except C4 (Huffman tables), C8 (reserved)
            // and CC (arithmetic conditioning), whose contents would be misread as a size. Height
            // comes before width in the segment.
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                h = Be16(p + i + 4), w = Be16(p + i + 6);
                break;
            }
            i += 1 + Be16(p + i + 1);
        }
    } else {
        return 0;
    }
    return w > 0 && h > 0 ? 1 : -1;
}

bool IsTiffHead(const std::vector<uint8_t>& b)
{
    return b.size() >= 4 && ((memcmp(b.data(), "II*\0", 4) == 0) || memcmp(b.data(), "MM\0*", 4) == 0);
}

// ---- Component access ---------------------------------------------------------

struct Wic {
    // The order of the members matters: they are destroyed in reverse, so the factory is released
    // before com ends its use of COM. For the same reason functions declare their Wic before any
    // other component pointer.
    ComInit com;
    ComPtr<IWICImagingFactory> factory;
    // Stays E_FAIL when COM cannot be used, so callers need to test only this one value before
    // touching factory.
    HRESULT hr = E_FAIL;
    Wic()
    {
        if (com.Usable())
            hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  factory.PutVoid());
    }
};

// Gives 0 when the component cannot describe the format. The depth is information only, so
// OpenFirstFrame still succeeds in that case.
int BitsOfPixelFormat(IWICImagingFactory* factory, const GUID& pixelFormat)
{
    ComPtr<IWICComponentInfo> info;
    ComPtr<IWICPixelFormatInfo> pf;
    UINT bits = 0;
    if (SUCCEEDED(factory->CreateComponentInfo(pixelFormat, info.Put())) &&
        SUCCEEDED(info->QueryInterface(IID_IWICPixelFormatInfo, pf.PutVoid())) && SUCCEEDED(pf->GetBitsPerPixel(&bits)))
        return int(bits);
    return 0;
}

// Opens the file's first picture and fills the information.
int OpenFirstFrame(Wic& wic, const wchar_t* path, ComPtr<IWICBitmapFrameDecode>& frame, ImageFileInfo& info)
{
    if (!path || !*path) return kImgBadName;
    DWORD error = 0;
    // 64 KB is far more than the fixed headers need; the room is for JPEG, whose size follows
    // segments of varying length.
    const std::vector<uint8_t> head = ReadHead(path, 65536, &error);
    if (error) return MapHresult(HRESULT_FROM_WIN32(error));
    if (head.empty()) return kImgRead;
    int64_t w = 0, h = 0;
    const int declared = DeclaredSize(head, w, h);
    if (declared < 0) return kImgBadFormat;
    // A result of 0 passes through here, as for TIFF or a JPEG with a late start of frame; such
    // files rely on the check of the frame's size below.
    if (declared > 0 && !IsHoldableImageSize(w, h)) return kImgTooLarge;  // keeps (2)
    if (FAILED(wic.hr)) return kImgFailure;
    ComPtr<IWICBitmapDecoder> decoder;
    HRESULT hr = wic.factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                        decoder.Put());
    if (FAILED(hr)) {
        // A file that begins as a known kind but that no decoder takes is
        // damaged, not of an unsupported kind.
        const int r = MapHresult(hr);
        return r == kImgUnsupportedFormat && (declared > 0 || IsTiffHead(head)) ? kImgBadFormat : r;
    }
    GUID container{};
    if (FAILED(decoder->GetContainerFormat(&container))) return kImgBadFormat;
    // From here on info may be partly filled when a later step fails. ReadImageFileInfo therefore
    // clears it on failure, and LoadImageFile works on a local copy.
    info.format = FormatOfContainer(container);
    if (info.format == kImgFormatNone) return kImgUnsupportedFormat;
    if (FAILED(hr = decoder->GetFrame(0, frame.Put()))) return MapHresult(hr);
    UINT fw = 0, fh = 0;
    if (FAILED(hr = frame->GetSize(&fw, &fh))) return MapHresult(hr);
    if (fw == 0 || fh == 0) return kImgBadFormat;
    // Checked again even when the header passed, because the decoder's size is the one used for
    // allocation.
    if (!IsHoldableImageSize(fw, fh)) return kImgTooLarge;
    info.width = int32_t(fw);
    info.height = int32_t(fh);
    GUID pixelFormat{};
    if (SUCCEEDED(frame->GetPixelFormat(&pixelFormat))) info.bitsPerPixel = BitsOfPixelFormat(wic.factory.Get(), pixelFormat);
    return kImgOk;
}

// Copies a 24-bit picture into the 32-bit bitmap in bands of rows.
int CopyWidened(IWICBitmapSource* source, CImageBitmap& out)
{
    // The band limits the extra memory to 256 rows whatever the height. A picture of 4000 by 600
    // needs a buffer of 3,072,000 bytes and is copied in bands of 256, 256 and 88 rows.
    const int32_t w = out.m_width, band = 256;
    const UINT stride = UINT(w) * 3;
    std::vector<BYTE> rows;
    try {
        rows.resize(size_t(stride) * band);
    } catch (const std::bad_alloc&) {
        return kImgNoMemory;
    }
    for (int32_t y0 = 0; y0 < out.m_height; y0 += band) {
        const int32_t n = std::min(band, out.m_height - y0);
        const WICRect part{0, y0, w, n};
        const HRESULT hr = source->CopyPixels(&part, stride, UINT(stride * n), rows.data());
        if (FAILED(hr)) return MapHresult(hr);
        for (int32_t y = 0; y < n; ++y) {
            const BYTE* p = rows.data() + size_t(y) * stride;
            uint32_t* d = out.Row(y0 + y);
            // Bytes arrive as blue, green, red and are packed below an opaque alpha: 10 20 30
            // (hex) becomes 0xFF302010. In memory that is the BGRA order the other loading branch
            // produces.
            for (int32_t x = 0; x < w; ++x, p += 3) d[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    return kImgOk;
}

bool HasPhotoCdExtension(const wchar_t* path)
{
    const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
    return dot && _wcsicmp(dot, L".pcd") == 0;
}

} // namespace

int32_t ImageFormatFromExtension(const wchar_t* path)
{
    const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
    // A backslash after the last dot means the dot belongs to a folder: in C:\a.b\pic the text
    // found is .b\pic, so the file has no extension.
    if (!dot || wcschr(dot, L'\\')) return kImgFormatNone;
    struct Ext {
        const wchar_t* ext;
        int32_t format;
    };
    static const Ext kExts[] = {{L".bmp", kImgFormatBmp},  {L".dib", kImgFormatBmp},   {L".png", kImgFormatPng},
                                {L".jpg", kImgFormatJpeg}, {L".jpeg", kImgFormatJpeg}, {L".jpe", kImgFormatJpeg},
                                {L".gif", kImgFormatGif},  {L".tif", kImgFormatTiff},  {L".tiff", kImgFormatTiff},
                                {L".pcd", kImgFormatPhotoCd}};
    for (const Ext& e : kExts)
        if (_wcsicmp(dot, e.ext) == 0) return e.format;
    return kImgFormatNone;
}

int ReadImageFileInfo(const wchar_t* path, ImageFileInfo& info)
{
    info = ImageFileInfo();
    // Photo CD files are chosen by extension alone, before the component is started. A null path
    // counts as no such extension and is refused by OpenFirstFrame with kImgBadName.
    if (HasPhotoCdExtension(path)) return ReadPhotoCdFileInfo(path, info);
    Wic wic;
    ComPtr<IWICBitmapFrameDecode> frame;
    const int r = OpenFirstFrame(wic, path, frame, info);
    if (r != kImgOk) info = ImageFileInfo();
    return r;
}

int LoadImageFile(const wchar_t* path, CImageBitmap& bmp, ImageFileInfo* pInfo)
{
    bmp.Free();  // keeps (1) from the start
    ImageFileInfo info;
    if (pInfo) *pInfo = info;
    if (HasPhotoCdExtension(path)) {
        const int r = LoadPhotoCdFile(path, kPhotoCdBase, bmp);
        if (r == kImgOk && pInfo) ReadPhotoCdFileInfo(path, *pInfo);
        return r;
    }
    Wic wic;
    ComPtr<IWICBitmapFrameDecode> frame;
    int r = OpenFirstFrame(wic, path, frame, info);
    if (r != kImgOk) return r;
    // Pixels are gathered in a separate bitmap and swapped into bmp only at the end, so every
    // failure in between leaves bmp empty as (1) demands.
    CImageBitmap out;
    if ((r = out.Allocate(info.width, info.height)) != kImgOk) return r;
    GUID stored{};
    frame->GetPixelFormat(&stored);
    HRESULT hr;
    if (IsEqualGUID(stored, GUID_WICPixelFormat24bppBGR)) {
        // The common case of photographs: the decoder's rows taken in one
        // call and widened here, which is several times faster than the
        // component's general converter.
        r = CopyWidened(frame.Get(), out);
        if (r != kImgOk) return r;
    } else {
        ComPtr<IWICBitmapSource> bgra;
        hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), bgra.Put());
        if (FAILED(hr)) return MapHresult(hr);
        const UINT stride = UINT(info.width) * 4;
        // One call fills the whole picture, which relies on the rows lying one after another in
        // m_pixels with no gap, four bytes to a pixel.
        hr = bgra->CopyPixels(nullptr, stride, UINT(out.m_pixels.size() * 4), reinterpret_cast<BYTE*>(out.m_pixels.data()));
        if (FAILED(hr)) return MapHresult(hr);
    }
    bmp.Swap(out);
    if (pInfo) *pInfo = info;
    return kImgOk;
}

namespace {

// The pixel format written for a kind and depth.
GUID PixelFormatFor(int32_t format, int32_t bits)
{
    // The order of the tests is the rule: GIF ignores the depth, and JPEG knows only grey at
    // exactly 8 bits or 24-bit colour. For the other kinds 16 bits becomes 24, and a depth of 8 or
    // less, 0 included, becomes indexed. BMP at 32 bits is written without alpha.
    if (format == kImgFormatGif) return GUID_WICPixelFormat8bppIndexed;
    if (format == kImgFormatJpeg) return bits == 8 ? GUID_WICPixelFormat8bppGray : GUID_WICPixelFormat24bppBGR;
    if (bits >= 32) return format == kImgFormatBmp ? GUID_WICPixelFormat32bppBGR : GUID_WICPixelFormat32bppBGRA;
    if (bits > 8) return GUID_WICPixelFormat24bppBGR;
    return GUID_WICPixelFormat8bppIndexed;
}

// The picture's colours (opaque) when there are at most `limit`; else empty.
std::vector<WICColor> DistinctColours(const CImageBitmap& bmp, size_t limit)
{
    // Alpha is forced to opaque before counting, so pixels that differ only in transparency count
    // as one colour. The scan stops at the first colour beyond the limit, which keeps photographs
    // cheap.
    std::unordered_set<uint32_t> seen;
    for (uint32_t p : bmp.m_pixels) {
        if (seen.insert(p | 0xFF000000u).second && seen.size() > limit) return {};
    }
    std::vector<WICColor> out(seen.begin(), seen.end());
    // The set has no fixed order; sorting makes the palette the same for the same colours.
    std::sort(out.begin(), out.end());
    return out;
}

int WriteEncoded(Wic& wic, const wchar_t* path, const CImageBitmap& bmp, int32_t format, int32_t bits, bool& touched)
{
    const GUID* container = ContainerOfFormat(format);
    // Refused before the file is opened, so an existing file at the path is left as it was.
    if (!container) return kImgUnsupportedFormat;
    IWICImagingFactory* f = wic.factory.Get();
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> props;
    HRESULT hr;
    // A new file, or the old one emptied: nothing of a longer old picture
    // may stay behind the new one.
    if (FAILED(hr = SHCreateStreamOnFileEx(path, STGM_WRITE | STGM_CREATE | STGM_SHARE_DENY_WRITE, FILE_ATTRIBUTE_NORMAL,
                                           TRUE, nullptr, stream.Put())))
        return hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) ? kImgNotFound : kImgWrite;
    // Set only once the old contents are gone. SaveImageFile deletes the file on failure only when
    // this is true, so a file that could not be opened for writing is not removed.
    touched = true;
    if (FAILED(hr = f->CreateEncoder(*container, nullptr, encoder.Put()))) return MapHresult(hr);
    if (FAILED(hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache))) return kImgWrite;
    if (FAILED(hr = encoder->CreateNewFrame(frame.Put(), props.Put()))) return MapHresult(hr);
    if (format == kImgFormatJpeg && props) {
        PROPBAG2 option{};
        option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_R4;
        value.fltVal = 0.92f;  // high quality where the encoder honours it
        // The result is ignored on purpose of the flow: an encoder that does not take the option
        // still writes the picture. The option must be set before the frame is initialised with
        // props.
        props->Write(1, &option, &value);
    }
    if (FAILED(hr = frame->Initialize(props.Get()))) return MapHresult(hr);
    if (FAILED(hr = frame->SetSize(UINT(bmp.m_width), UINT(bmp.m_height)))) return MapHresult(hr);

    ComPtr<IWICBitmap> source;
    hr = f->CreateBitmapFromMemory(UINT(bmp.m_width), UINT(bmp.m_height), GUID_WICPixelFormat32bppBGRA,
                                   UINT(bmp.m_width) * 4, UINT(bmp.m_pixels.size() * 4),
                                   const_cast<BYTE*>(reinterpret_cast<const BYTE*>(bmp.m_pixels.data())), source.Put());
    if (FAILED(hr)) return MapHresult(hr);
    GUID wanted = PixelFormatFor(format, bits);
    GUID accepted = wanted;
    // The encoder may replace the format with the nearest one it supports. Everything below goes
    // by accepted, not wanted, so that the pixels handed over match what the frame expects.
    if (FAILED(hr = frame->SetPixelFormat(&accepted))) return MapHresult(hr);

    ComPtr<IWICBitmapSource> converted;
    ComPtr<IWICPalette> palette;
    ComPtr<IWICFormatConverter> converter;
    if (IsEqualGUID(accepted, GUID_WICPixelFormat8bppIndexed)) {
        // A depth of 4 allows 16 colours and a depth of 1 allows 2; GIF and depths outside 1 to 7
        // allow 256. The pixels are still written with 8-bit indices when that is the accepted
        // format.
        const UINT colours = bits >= 1 && bits < 8 && format != kImgFormatGif ? (1u << bits) : 256u;
        // A picture with few enough colours keeps them exactly; others get
        // the component's median-cut palette.
        std::vector<WICColor> exact = DistinctColours(bmp, colours);
        // The same palette goes to the frame and to the converter, since the indices the converter
        // makes have meaning only against the palette stored in the file. A failure anywhere in
        // this chain gives kImgNoPalette, which lets SaveImageFile try again in 24-bit colour.
        if (FAILED(hr = f->CreatePalette(palette.Put())) ||
            FAILED(hr = exact.empty() ? palette->InitializeFromBitmap(source.Get(), colours, FALSE)
                                      : palette->InitializeCustom(exact.data(), UINT(exact.size()))) ||
            FAILED(hr = frame->SetPalette(palette.Get())) || FAILED(hr = f->CreateFormatConverter(converter.Put())) ||
            FAILED(hr = converter->Initialize(source.Get(), accepted, WICBitmapDitherTypeNone, palette.Get(), 0.0,
                                              WICBitmapPaletteTypeCustom)))
            return kImgNoPalette;
        if (FAILED(hr = converter->QueryInterface(IID_IWICBitmapSource, converted.PutVoid()))) return MapHresult(hr);
    } else if (FAILED(hr = WICConvertBitmapSource(accepted, source.Get(), converted.Put()))) {
        return MapHresult(hr);
    }
    // The frame has to be committed before the encoder, which finishes the file. Errors here
    // mostly concern the output, so all but lack of memory are reported as kImgWrite.
    if (FAILED(hr = frame->WriteSource(converted.Get(), nullptr)) || FAILED(hr = frame->Commit()) ||
        FAILED(hr = encoder->Commit()))
        return hr == E_OUTOFMEMORY ? kImgNoMemory : kImgWrite;
    return kImgOk;
}

} // namespace

int SaveImageFile(const wchar_t* path, const CImageBitmap& bmp, int32_t format, int32_t bitsPerPixel)
{
    if (!bmp.IsAllocated()) return kImgNoBitmap;
    if (!path || !*path) return kImgBadName;
    Wic wic;
    if (FAILED(wic.hr)) return kImgFailure;
    // Shared by both attempts and never reset, so a file emptied by the first is still deleted
    // when the second fails early.
    bool touched = false;
    int r = WriteEncoded(wic, path, bmp, format, bitsPerPixel, touched);
    // Indexed colour needs a palette the component can make; where it
    // cannot, every kind but GIF takes 24-bit colour instead.
    if (r == kImgNoPalette && format != kImgFormatGif) r = WriteEncoded(wic, path, bmp, format, 24, touched);
    if (r != kImgOk && touched) DeleteFileW(path);  // no half-written file stays behind
    return r;
}
