// media/ScrapbookItems.h
// The scrapbook's item list without windows: the chain of multimedia items
// of one individual in list order, the line each item shows, the primary
// picture and primary sound, and the changes the scrapbook makes (add,
// replace, delete, primary toggle, move). The scrapbook dialog shows what
// this holds; it is stored as the individual's items only on OK.
// Invariants:
//  (1) line i of the list box is m_items[i], and m_items is the chain from
//      m_pList along the next-in-memory pointers, in the same order;
//  (2) at most one primary picture and one primary sound: the primary line
//      of a kind is the only item of that kind with flag bit 0 set, or -1;
//  (3) every change sets the modified flag; loading does not;
//  (4) the list is freed once: by this object unless a caller took it.
// Calls: MediaItems.h and PhotoCd.h (path texts, disc identifiers),
// MediaImage.h (picture sizes), the language library (type words).
#ifndef KYV_MEDIA_SCRAPBOOKITEMS_H
#define KYV_MEDIA_SCRAPBOOKITEMS_H

#include "afx/afx.h"
#include "db/model/MediaItem.h"

#include <cstdint>
#include <vector>

// Flag bits of an item beyond the primary bit (db/model/MediaItem.h).
constexpr uint16_t kMediaFlagSlideShow = 0x0002;   // shown in the slide show
constexpr uint16_t kMediaFlagScrapbook = 0x0004;   // shown in the scrapbook view
constexpr uint16_t kMediaFlagFlipMask = 0x0018;    // bits 3-4: mirrors
constexpr uint16_t kMediaFlagTurnMask = 0x0060;    // bits 5-6: quarter turns

// The item dialog's type list: index 0 picture, 1 sound, 2 video; index 3
// (when a language adds one) acts as a picture for crop and size but maps
// to no type.
enum MediaTypeIndex : int { kTypePicture = 0, kTypeSound = 1, kTypeVideo = 2, kTypeOther = 3 };

// The type word of an item's type letter (strings 3321-3323); empty for
// another letter.
CString MediaTypeWord(char type);
// The list line of an item: marker ('*' or a blank), a tab, the type word,
// and a tab and the title when there is one.
CString FormatScrapbookLine(const CMediaItem& item, bool primary);
// Sets the item's type from the type index; adding a picture also puts it
// into the slide show and the scrapbook view (flag bits 1 and 2).
void ApplyMediaType(CMediaItem& item, int typeIndex, bool adding);
// Stores the entered path as the item's path text. A Photo CD file (".pcd"
// in any case) gets a line feed and the first 12 characters of the
// identifier of the disc in its drive, when the drive reports one.
void SetItemPathText(CMediaItem& item, const CString& path);
// Takes a changed file's size into a picture item (width and height of the
// resolved file; 0 when it cannot be read).
void ReadItemPictureSize(CMediaItem& item);
// A path chosen in a file dialog as it is stored: relative to the family
// file's folder when it lies inside it, else whole.
CString StoredMediaPath(const CString& chosen);

class CScrapbookItems {
public:
    CScrapbookItems() = default;
    ~CScrapbookItems() { Free(); }
    CScrapbookItems(const CScrapbookItems&) = delete;
    CScrapbookItems& operator=(const CScrapbookItems&) = delete;

    CMediaItem* m_pList = nullptr;        // head of the chain (owned, keeps (4))
    std::vector<CMediaItem*> m_items;     // line i's item (keeps (1))
    int m_nPrimaryPicture = -1;           // line of the primary picture, -1 none
    int m_nPrimarySound = -1;             // line of the primary sound, -1 none
    int m_bModified = 0;                  // set by every change (keeps (3))

    // Takes the list over and builds the lines; a later primary of a kind
    // wins over an earlier one (keeps (2)). Not a change.
    void Attach(CMediaItem* list);
    // Gives the list to the caller, who frees it; this object holds none.
    CMediaItem* TakeList();
    void Free();

    int Count() const { return (int)m_items.size(); }
    CMediaItem* Item(int line) const { return line >= 0 && line < Count() ? m_items[(size_t)line] : nullptr; }
    bool IsPrimaryLine(int line) const { return line >= 0 && (line == m_nPrimaryPicture || line == m_nPrimarySound); }
    CString LineText(int line) const;
    // True when any item has the flag bit.
    bool AnyHasFlag(uint16_t bit) const;

    // Appends the item (taken over) as the last line; the first picture of
    // an empty list becomes primary. Its line.
    int Append(CMediaItem* item);
    // Deletes line's item; primary lines after it move up, its own
    // becomes -1.
    void Delete(int line);
    // Sets or clears the line's item as the primary of its kind (a picture
    // or a sound; a video never). The earlier primary of the kind loses it.
    void TogglePrimary(int line);
    // Moves the line's item one line up (delta < 0) or down; the new line,
    // or the same one at either end.
    int Move(int line, int delta);
    // Notes a change made to an item in place.
    void Touch() { m_bModified = 1; }

private:
    int& PrimaryLineOf(char type) { return type == 'P' ? m_nPrimaryPicture : m_nPrimarySound; }
    void Relink();
};

#endif
