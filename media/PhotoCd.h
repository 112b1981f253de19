// media/PhotoCd.h
// Photo CD image packs (".pcd"): our own reader of the five resolutions of
// a pack (the three base images, stored uncompressed, and 4Base and 16Base,
// stored as Huffman-coded differences to the resolution below), the disc
// identifier of a Photo CD in a drive, and a writer of image packs that the
// tests and benchmarks use (no pack from elsewhere is ever needed).
//
// Image pack layout (sectors of 2048 bytes; offsets in bytes, multi-byte
// fields big-endian):
//   offset    size     meaning
//   0x0000    2048     first sector; not read
//   0x0800    7        "PCD_IPI", the image pack information signature
//   0x0E02    1        attributes: bits 0-1 the stored rotation r (the
//                      picture is shown turned r quarter turns counter-
//                      clockwise); bits 2-3 the highest resolution in the
//                      pack (0 Base, 1 4Base, 2 16Base)
//   0x0E03    2        first sector of the 16Base component, 0 = none
//   0x2000    36864    Base/16, 192 x 128 (sector 4)
//   0xB800    147456   Base/4, 384 x 256 (sector 23)
//   0x30000   589824   Base, 768 x 512 (sector 96)
//   0xC0000            the 4Base component, 1536 x 1024 (sector 384)
//   sector S           the 16Base component, 3072 x 2048 (S at 0x0E03)
// Each base image is stored as groups of two luma rows (width bytes each)
// followed by one row of each chroma channel at half width (C1, then C2):
// chroma has half the resolution in both directions. Samples are the
// format's 8-bit luma-chroma values (see PhotoCd.cpp for the conversion).
//
// A residual component (4Base, 16Base), sectors counted from its first s:
//   sector         meaning
//   s              attributes of the component; not read
//   s+1 .. s+3     4Base: line pointers; not read (rows are found by their
//                  sync marks); 16Base: s+1 .. s+11
//   s+4            4Base: one Huffman table, used for all three planes
//   s+12, s+13     16Base: three Huffman tables (luma, C1, C2), one after
//                  the other
//   s+5 / s+14     the coded rows, to the next component or the file's end
// A Huffman table: 1 byte, the number of codes - 1; then per code 4
// bytes: its length in bits - 1 (0..15), the code (16 bits, left-aligned),
// the value (a signed 8-bit difference).
// A coded row: the sync mark FF FF FE (24 bits, at any bit position); 16
// bits: the plane (2 bits: 0 luma, 2 C1, 3 C2), the row (13 bits), one
// bit 0; then one code per sample of the row, most significant bit first.
// A sample of 4Base (16Base) is the sample of Base (4Base) interpolated to
// twice the width and height (PhotoCd.cpp), plus the row's difference,
// limited to 0-255. Luma planes have the resolution's size, chroma planes
// half of it in both directions. 64Base (separate files on the disc) is
// not read.
//
// Disc information file (PHOTO_CD\INFO.PCD in the disc's root):
//   offset  size  meaning
//   0       8     "PHOTO_CD"
//   8       2     version
//   10      2     format version
//   12      12    disc serial number: the disc identifier, blank-padded
//
// Invariants:
//  (1) every offset read is checked against the file's size: a cut pack
//      gives kImgRead, never a read past its end; a residual whose rows
//      are not all found gives kImgRead, a code its table does not hold
//      kImgBadFormat;
//  (2) a failed read leaves the bitmap empty;
//  (3) the writer and the reader interpolate a resolution with the same
//      function, and the writer codes each resolution against the one
//      below as the reader will have decoded it.
// Results: 1 success, else a negative code of ImageErrors.h.
// Calls: the system's file functions.
#ifndef KYV_MEDIA_PHOTOCD_H
#define KYV_MEDIA_PHOTOCD_H

#include "base/ScopedHandles.h"
#include "media/ImageBitmap.h"

#include <cstdint>
#include <string>

struct ImageFileInfo;

// Resolution codes.
enum PhotoCdResolution : int {
    kPhotoCdBase16 = 0,   // 192 x 128
    kPhotoCdBase4 = 1,    // 384 x 256
    kPhotoCdBase = 2,     // 768 x 512
    kPhotoCd4Base = 3,    // 1536 x 1024
    kPhotoCd16Base = 4,   // 3072 x 2048
};

// An open image pack: Open, choose a resolution, Read, Close (the
// destructor closes too).
class CPhotoCdImage {
public:
    CPhotoCdImage() = default;
    ~CPhotoCdImage() = default;
    CPhotoCdImage(const CPhotoCdImage&) = delete;
    CPhotoCdImage& operator=(const CPhotoCdImage&) = delete;

    // Opens the pack and reads its information sector.
    int Open(const wchar_t* path);
    void Close();
    bool IsOpen() const { return m_file.Valid(); }
    // Bit i set: resolution code i can be read (0 when not open).
    uint32_t AvailableResolutions() const;
    // The resolution Read uses (default Base); kImgBadParameter for a code
    // that is not available.
    int SetResolution(int code);
    // The highest resolution code the pack holds (Base, 4Base or 16Base).
    int HighestResolution() const;
    // The stored rotation, 0-3 quarter turns counter-clockwise.
    int Rotation() const { return m_rotation; }
    // Reads the chosen resolution as RGB with the stored rotation applied.
    int Read(CImageBitmap& out);

    // Width and height of a resolution code as stored (unrotated).
    static bool ResolutionSize(int code, int32_t& width, int32_t& height);

private:
    scoped::File m_file;
    int64_t m_size = 0;
    int m_resolution = kPhotoCdBase;
    int m_rotation = 0;
    int m_highest = 0;              // attributes bits 2-3: 0 Base, 1 4Base, 2 16Base
    int64_t m_sector16Base = 0;     // first sector of the 16Base component, 0 = none
};

// Reads one resolution of a pack (open, choose, read, close).
int LoadPhotoCdFile(const wchar_t* path, int resolution, CImageBitmap& out);
// The information of a pack: kind Photo CD, the Base size after rotation,
// 24 bits per pixel.
int ReadPhotoCdFileInfo(const wchar_t* path, ImageFileInfo& info);

// True when the path's extension is ".pcd" in any case (discs name their
// files IMG0001.PCD).
bool IsPhotoCdPath(const wchar_t* path);

// The identifier of the Photo CD in the drive ("D:" or "D:\..."): the
// serial number in the disc's information file, trailing blanks and zeros
// removed; empty when there is no such file or it cannot be read.
std::string ReadPhotoCdDiscId(const wchar_t* drive);

// ---- Test writer ---------------------------------------------------------
// Writes an image pack of the picture up to the highest resolution code
// (Base, 4Base or 16Base): each resolution is the picture scaled to its
// size by area averaging (the picture should have the 3:2 shape of the
// bases), 4Base and 16Base coded as differences to the resolution below;
// stored with the rotation given in quarter turns counter-clockwise (the
// picture is stored turned back by it, so a reader that applies the
// rotation shows the picture as given).
int WritePhotoCdFile(const wchar_t* path, const CImageBitmap& picture, int rotation, int highest = kPhotoCdBase);
// Writes a disc information file with the serial number (at most 12
// characters) to PHOTO_CD\INFO.PCD under the root folder.
int WritePhotoCdDiscInfo(const wchar_t* root, const char* serial);

#endif
