// media/SamplePortraits.h
// Portraits for the sample family file: coloured tiles with a person's
// initials, written as PNG and JPEG pictures, one of them stored with a
// crop and a quarter turn, so that every picture road of the program has
// something to show. The sample builder writes the files beside the family
// file and gives each person its item.
#ifndef KYV_MEDIA_SAMPLEPORTRAITS_H
#define KYV_MEDIA_SAMPLEPORTRAITS_H

#include "media/ImageBitmap.h"

#include <cstdint>
#include <string>
#include <vector>

class CMediaItem;

// One written portrait and the item that shows it.
struct SamplePortrait {
    std::wstring initials;
    std::wstring fileName;     // in the folder it was written to
    int32_t width = 0, height = 0;
    uint16_t crop[4] = {};     // top, bottom, left, right, as an item stores them
    int turns = 0;             // quarter turns the item applies
};

// Draws a tile of the size: the colour (0x00RRGGBB) with a lighter head
// and shoulders and the initials across them.
int DrawPortraitTile(const wchar_t* initials, uint32_t colour, int32_t width, int32_t height, CImageBitmap& out);
// Writes one portrait per initials text into the folder (PNG and JPEG in
// turn; the third is stored lying on its side with a border, and its item
// crops the border and turns it upright). 1 when all were written.
int WriteSamplePortraits(const wchar_t* folder, const std::vector<std::wstring>& initials,
                         std::vector<SamplePortrait>& out);
// A new picture item for a portrait: primary, in the slide show and the
// scrapbook, its size, crop and turns; the path as given (relative to the
// family file's folder when the files lie there).
CMediaItem* MakePortraitItem(const SamplePortrait& portrait, const wchar_t* path);

#endif
