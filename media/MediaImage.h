// media/MediaImage.h
// CMediaImage: the one picture object of the program. Views, the scrapbook,
// the picture dialogs, reports and web pages each hold one: it loads a
// picture from a path (checking that a Photo CD is the right disc, asking
// for a missing disc or file), trims, mirrors, turns and scales it, and
// paints it on a screen or printer device context.
//
// Load in short (the full rule is in MediaImage.cpp):
//   Photo CD on a CD-ROM drive of an item whose disc identifier differs
//   from the drive's in the first 12 characters -> counts as missing;
//   missing file on a removable or CD-ROM drive of an item -> ask for the
//   disc (Retry loops back); missing elsewhere -> locate message, 0;
//   Photo CD -> our reader at the resolution the wanted size needs;
//   other files -> the picture file layer; failures -> their message.
// Invariants:
//  (1) every load frees the previous picture first: a failed load leaves
//      the object empty, never with a partial picture;
//  (2) crop margins, turns and flip mode are the caller's copy of an
//      item's; the object never writes them back;
//  (3) paths stay UTF-16 from caller to file system.
// Calls: ImageFile.h, PhotoCd.h, MediaServices.h (messages and the locate
// dialog), ui/Paths.h and ui/FileTests.h (drive type, existence).
#ifndef KYV_MEDIA_MEDIAIMAGE_H
#define KYV_MEDIA_MEDIAIMAGE_H

#include "afx/afxwin.h"
#include "media/ImageBitmap.h"
#include "media/ImageFile.h"

#include <cstdint>

class CMediaItem;
class CPhotoCdImage;

class CMediaImage {
public:
    CMediaImage();
    virtual ~CMediaImage();
    CMediaImage(const CMediaImage&) = delete;
    CMediaImage& operator=(const CMediaImage&) = delete;

    CImageBitmap m_bitmap;      // the picture, top-down 32-bit
    int32_t m_nScaleType;       // `Multimedia`/`ScaleType`: 0 plain, else area averaging
    RECT m_crop{};              // margins in pixels of the unturned picture
    int32_t m_nTurns = 0;       // quarter turns clockwise, 0-3
    int32_t m_nFlip = 0;        // bit 0 top to bottom, bit 1 left to right

    bool IsLoaded() const { return m_bitmap.IsAllocated(); }
    int32_t GetWidth() const { return m_bitmap.m_width; }
    int32_t GetHeight() const { return m_bitmap.m_height; }

    void Free();
    // 1 when the picture is loaded, else 0 (see the file comment). discId
    // and wanted may be null; item 0 means no multimedia item.
    int Load(const wchar_t* path, const wchar_t* discId, int32_t item, const SIZE* wanted, int showMessages);
    // Loads without checks or dialogs; on failure the error text (when
    // given) receives the message.
    int LoadPreview(const wchar_t* path, CString* errorText);

    // StretchDIBits of the source rectangle (null: whole picture) into the
    // destination, limited to the clip rectangles when given. 1 drawn; on
    // failure shows message 3329 and returns 0.
    int Paint(HDC dc, const RECT& dest, DWORD rop, const RECT* source, const RECT* destClip, const RECT* sourceClip);
    int PaintAt(HDC dc, int x, int y);
    int PaintToDC(const RECT* source, CDC* pDC, int x, int y);
    // Draws the picture stretched into a printer rectangle (device units,
    // full 32-bit coordinates); 1 drawn, else a negative code.
    int PrintInto(HDC dc, const RECT& dest);

    // Scales in place (scale type 0 plain, else area averaging); 1 done.
    int Resize(int32_t width, int32_t height);
    void ApplyCrop();
    void ApplyTransforms();
    // The same result as ApplyTransforms, FitRectToImage and Resize to the
    // fitted rectangle, but scaled before the mirrors and turns, so that a
    // large picture is turned only at its small size. The rectangle
    // receives the fitted place; 1 done.
    int ApplyTransformsFitted(RECT& rect, int alignment);
    // Writes the transformed copy of the loaded picture of an item (web
    // copies) in its source's depth and in its source's kind, or in the
    // kind given (an ImageFormat other than none); 1 written.
    int SetItemTransforms(const CMediaItem& item, const wchar_t* outputPath, int32_t format = 0);
    void FitRectToImage(RECT& rect, int alignment) const;

    static int IsImageFile(const wchar_t* path);
    static int GetImageFileInfo(const wchar_t* path, ImageFileInfo& info);
    static int32_t GetImageFileWidth(const wchar_t* path);
    static int32_t GetImageFileHeight(const wchar_t* path);
    static void FitRectToAspect(RECT& rect, int32_t width, int32_t height, int alignment);
    // The message of a picture error code; 1 (a text is always given).
    static int GetImageErrorText(int code, CString& text);
    // The smallest available resolution code whose size threshold covers
    // width + height; -1 when none does.
    static int ChoosePhotoCDResolution(const CPhotoCdImage& image, int32_t width, int32_t height);

private:
    int ReadPhotoCd(const wchar_t* path, const SIZE* wanted);
};

#endif
