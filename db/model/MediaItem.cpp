// db/model/MediaItem.cpp
// Multimedia items in memory; see MediaItem.h.
#include "db/model/MediaItem.h"

// Resets an item for refilling and frees whole lists; Clear drops the next pointer without
// following it.
void CMediaItem::Clear()
{
    m_path.Empty();
    m_title.Empty();
    m_note.Empty();
    m_soundFile.Empty();
    m_nFlags &= 0xFF80;
    m_nWidth = m_nHeight = 0;
    for (uint16_t& c : m_crop) c = 0;
    m_nSlideTime = 0;
    m_nOwner = m_nRecord = m_nNext = m_nPrevious = 0;
    m_cType = 0;
    m_nUnchanged = 0;
    m_pNext = nullptr;
}

void DeleteMediaItemList(CMediaItem* first)
{
    while (first) {
        // The successor is read before the delete, as the item's memory is gone afterwards.
        CMediaItem* next = first->m_pNext;
        delete first;
        first = next;
    }
}
