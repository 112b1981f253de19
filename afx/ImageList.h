// afx/ImageList.h
// CImageList: owns one image list of the common controls, loaded from a
// bitmap of the resource module (the language library), and destroys it
// with the object.
#ifndef KYV_AFX_IMAGELIST_H
#define KYV_AFX_IMAGELIST_H

#include <windows.h>
#include <commctrl.h>

#include "afx/AfxModule.h"

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Images cx pixels wide cut from the bitmap; pixels of the mask colour
    // are transparent. FALSE when the bitmap is missing.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask)
    {
        DeleteImageList();
        m_hImageList = ::ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId), cx, grow, mask,
                                              IMAGE_BITMAP, LR_CREATEDIBSECTION);
        return m_hImageList != nullptr;
    }
    void DeleteImageList()
    {
        if (m_hImageList)
            ::ImageList_Destroy(m_hImageList);
        m_hImageList = nullptr;
    }
    int GetImageCount() const { return m_hImageList ? ::ImageList_GetImageCount(m_hImageList) : 0; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    HIMAGELIST m_hImageList = nullptr;
};

#endif
