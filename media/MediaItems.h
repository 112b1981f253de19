// media/MediaItems.h
// The multimedia items of a record as other parts use them: the stored
// path text (path, and for a Photo CD a line feed and the disc identifier)
// taken apart and resolved, an owner's primary picture and sound, the size
// of the primary picture, drawing it on a report or screen, the report
// picture mode with its caption font, and the copies of an item's files
// for web pages. Owners are individuals, marriages, sources and citations
// (their RecordKind); items are records of kind kKindMedia read through the
// storage engine.
// Invariants:
//  (1) resolving a path never changes the process's current folder: a
//      relative path is joined with the family file's folder;
//  (2) every walk along an item chain is guarded: a chain whose links loop
//      or leave the file ends the walk;
//  (3) while a report prints, a picture's messages appear at most once per
//      owner, counted apart for each owner kind;
//  (4) picture rectangles keep 32-bit device coordinates throughout (wall
//      charts reach far beyond 32,767 device units).
// Calls: the K5_ interface and the engine object, CMediaImage,
// MediaServices.h, base/TempFiles.h (file copies), base/CoreServices.h.
#ifndef KYV_MEDIA_MEDIAITEMS_H
#define KYV_MEDIA_MEDIAITEMS_H

#include "afx/afxwin.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"

#include <cstdint>

class CMediaImage;

// ---- Path texts -----------------------------------------------------------
// The text before the first line feed (the whole text without one).
CString GetMediaPathPart(const CString& text);
// The text after the last line feed (empty without one).
CString GetMediaVolumeId(const CString& text);
// The whole stored text (whole != 0) or its path part.
CString GetMediaPathText(const CMediaItem& item, int whole);
// The full path of the item's file: an absolute path part as it is
// (normalised), a relative one joined with the family file's folder (the
// current folder when no family file is open); empty for an empty path
// part. The sound path of an item resolves the same way.
CString ResolveMediaPath(const CMediaItem& item);
CString ResolveMediaFile(const CString& pathPart);

// Copies an item's crop words (top, bottom, left, right), turns (flag bits
// 5-6) and flip mode (flag bits 3-4) into a picture object.
void SetTransformsFromItem(CMediaImage& image, const CMediaItem& item);
// The item's size after its crop and turns (0 x 0 when it stores none).
SIZE GetItemDisplaySize(const CMediaItem& item);

// ---- Lists and records ---------------------------------------------------------
// The item the owner's record links to; -1 when none can be read or the
// kind holds no items.
int32_t GetMediaItemLink(int32_t owner, RecordKind kind);
// The first item of the chain holding the item; 0 when one can't be read.
int32_t FindMediaChainHead(int32_t item);
// The primary picture followed by the primary sound (either alone, or
// null); count (when given) 0-2. Freed with FreeMediaItemList.
CMediaItem* GetPrimaryMediaItems(int32_t owner, RecordKind kind, int* count);
void FreeMediaItemList(CMediaItem* list);
// Stores the owner's items (null: none); 1 done, 0 refused (a file that can
// only be read, a damaged file, a failed write).
int SetMediaItems(int32_t owner, CMediaItem* list, RecordKind kind);
// 1 when the owner has a primary picture; size (when given) its cropped,
// turned size from the item, 0 x 0 when the item stores none.
int GetPrimaryPictureSize(int32_t owner, RecordKind kind, SIZE* size);

// ---- Drawing --------------------------------------------------------------------
enum DrawPictureResult : int {
    kDrawnPicture = 0,
    kNoPrimaryPicture = 1,
    kPictureMissing = 2,     // the placeholder text was drawn
    kPicturePaintFailed = 3,
};
// Draws the owner's primary picture (from the list when given) fitted
// into the rectangle (logical units; on return the rectangle the picture
// occupies). screen != 0 for screen output (no messages; placeholders in
// print previews when `PPrevPH` is set).
int DrawPrimaryPicture(int32_t owner, RecordKind kind, CDC* pDC, RECT& rect, int screen, int alignment,
                       CMediaItem* list = nullptr);
// The owner's primary picture as DrawPrimaryPicture would print it
// (cropped, mirrored, turned, fitted into the rectangle at the device's
// resolution), written as a PNG file instead of drawn; the rectangle
// receives the place it takes. The same results; a failure to load is
// told as when printing.
int RenderPrimaryPicture(int32_t owner, RecordKind kind, CDC* pDC, RECT& rect, int alignment, CMediaItem* list,
                         const wchar_t* outputPath);
// Begins (on != 0) or ends the picture output of a report.
void SetReportPictureMode(int on);
// Creates (create != 0) or deletes the caption font of report pictures.
void CreatePictureCaptionFont(int create, int points);
// The caption font while it exists, else null.
HFONT GetPictureCaptionFont();

// ---- Web copies --------------------------------------------------------------
// Writes the item's picture (transformed when it has a crop, flip or turn,
// else copied byte for byte; a picture of a kind browsers do not all show,
// not PNG, JPEG or GIF, is written anew as PNG with the extension ".png")
// as folder\<owner hex><sequence, 2 digits><ext>
// and its sound as the next sequence number; the name goes into fileName.
// width and height (when given) the copy's size. 1 written, else 0.
int ExportMediaImageForWeb(int32_t owner, RecordKind kind, const wchar_t* folder, CString& fileName, CMediaItem* item,
                           int sequence, int32_t* width, int32_t* height);

#endif
