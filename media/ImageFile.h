// media/ImageFile.h
// Picture files through the system's imaging component: what a file holds
// (kind, size, depth), reading its first picture into a CImageBitmap, and
// writing a picture in a given kind and depth (the web copies keep the
// source's). BMP, PNG, JPEG, GIF and TIFF are read and written; a Photo CD
// image pack is read by PhotoCd.h, whose information this layer reports
// too so that callers ask one place.
// Paths are UTF-16 throughout and are never converted to an 8-bit code
// page, so names in any script open on any system.
// Invariants:
//  (1) a failed read leaves the bitmap empty, never partly filled;
//  (2) the size a file declares is checked against kMaxImagePixels before
//      any pixel memory is asked for;
//  (3) COM is started for each call and stopped only when that start
//      succeeded, so callers need not care whether it runs.
// Results: 1 success, else a negative code of ImageErrors.h; a file no
// reader understands gives kImgUnsupportedFormat (-146).
// Calls: windowscodecs (the imaging component), PhotoCd.h.
#ifndef KYV_MEDIA_IMAGEFILE_H
#define KYV_MEDIA_IMAGEFILE_H

#include "media/ImageBitmap.h"

#include <cstdint>

// Kinds of picture file.
enum ImageFormat : int32_t {
    kImgFormatNone = 0,
    kImgFormatBmp = 1,
    kImgFormatPng = 2,
    kImgFormatJpeg = 3,
    kImgFormatGif = 4,
    kImgFormatTiff = 5,
    kImgFormatPhotoCd = 6,
};

// What a file holds: its kind, the size of its first picture and the bits
// per pixel as stored.
struct ImageFileInfo {
    int32_t format = kImgFormatNone;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
};

// Reads the information of a picture file; the record is emptied first.
int ReadImageFileInfo(const wchar_t* path, ImageFileInfo& info);
// Reads the file's first picture as stored (EXIF turns are not applied);
// info, when given, receives the file's information. Keeps (1) and (2).
int LoadImageFile(const wchar_t* path, CImageBitmap& bmp, ImageFileInfo* info = nullptr);
// Writes the picture in the kind and depth: 32 keeps the alpha channel
// where the kind has one, 24 and 16 write 24-bit colour, 8 and less an
// indexed picture with a palette made from the picture (GIF always), a
// JPEG of 8 bits grey. JPEG is asked for high quality. Replaces the file.
int SaveImageFile(const wchar_t* path, const CImageBitmap& bmp, int32_t format, int32_t bitsPerPixel);
// The kind of file a path's extension names (".jpg" and ".jpeg" JPEG,
// ".tif" and ".tiff" TIFF, ...); kImgFormatNone for others.
int32_t ImageFormatFromExtension(const wchar_t* path);

#endif
