// db/model/MediaItem.h
// CMediaItem: one multimedia item (picture, sound or video) of a record, in
// memory. Items of one owner form a list through their next pointers; the
// item's record links (own, owner, next and previous numbers) are those of
// the family file's multimedia chain.
#ifndef KYV_DB_MODEL_MEDIAITEM_H
#define KYV_DB_MODEL_MEDIAITEM_H

#include "afx/afx.h"

#include <cstdint>

// Bit of m_nFlags: the owner's primary item of its type.
constexpr uint16_t kMediaFlagPrimary = 0x0001;

class CMediaItem {
public:
    CMediaItem() { Clear(); }
    // Releases the texts; does not follow the next pointer.
    ~CMediaItem() = default;
    CMediaItem(const CMediaItem&) = delete;
    CMediaItem& operator=(const CMediaItem&) = delete;

    // Empties the texts, clears flag bits 0 to 6 (the editor's bits 7 to 15
    // stay), zeroes sizes, crop, slide time and record links, type letter and
    // unchanged mark 0, next pointer none; frees nothing; owner kind stays.
    void Clear();

    int32_t m_nRecord = 0;          // own record number
    int32_t m_nOwner = 0;           // owner's record number
    uint8_t m_nOwnerKind = 0;       // 100, 102, 130 or 132
    int32_t m_nNext = 0;            // next item number, 0 none
    int32_t m_nPrevious = 0;        // previous item number
    CString m_path;                 // file path
    CString m_title;
    CString m_note;
    CString m_soundFile;            // attached sound file
    char m_cType = 0;               // 'P' picture, 'S' sound, 'V' video
    uint16_t m_nFlags = 0;          // bits 0..6 stored, 7..15 the editor's
    uint16_t m_nWidth = 0;
    uint16_t m_nHeight = 0;
    uint16_t m_crop[4] = {};        // crop margins
    uint16_t m_nSlideTime = 0;      // tenths of a second
    CMediaItem* m_pNext = nullptr;  // next item of an in-memory list
    uint32_t m_nUnchanged = 0;      // not 0 on a list's first item: saving writes nothing
};

// Deletes a list of items along their next pointers.
void DeleteMediaItemList(CMediaItem* first);

#endif
