// afx/ImageList.cpp
// See ImageList.h.
#include "afx/ImageList.h"

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::Create(HINSTANCE module, UINT bitmapId, int cx, int grow, COLORREF mask)
{
    // The strip is loaded as a bitmap and cut into the list, which keeps
    // the load on the one wide entry point every bitmap passes.
    DeleteImageList();
    HBITMAP strip = (HBITMAP)LoadImageW(module, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!strip)
        return FALSE;
    BITMAP info = {};
    GetObjectW(strip, sizeof info, &info);
    const int count = cx > 0 ? info.bmWidth / cx : 0;
    const UINT flags = ILC_COLOR24 | (mask != CLR_NONE ? ILC_MASK : 0);
    if (count > 0 && Create(cx, info.bmHeight, flags, count, grow))
        Add(strip, mask);
    DeleteObject(strip);
    return m_hImageList != nullptr;
}

int CImageList::Add(HBITMAP bitmap, COLORREF mask)
{
    return m_hImageList && bitmap ? ImageList_AddMasked(m_hImageList, bitmap, mask) : -1;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}
