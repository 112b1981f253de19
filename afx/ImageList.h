// afx/ImageList.h
// CImageList: an owned system image list (comctl32) of equal-sized images,
// made from a bitmap strip with a mask colour. The list is destroyed with
// the object unless it was detached.
// Calls: comctl32.
#ifndef KYV_AFX_IMAGELIST_H
#define KYV_AFX_IMAGELIST_H

#include "afx/AfxModule.h"
#include "afx/AfxObject.h"

#include <commctrl.h>

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }

    // An empty list of cx by cy images (ILC_* flags); FALSE on failure.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A list of images cx wide cut from the bitmap resource, the mask
    // colour transparent; FALSE when the bitmap is missing.
    BOOL Create(HINSTANCE module, UINT bitmapId, int cx, int grow, COLORREF mask);
    // The same from the resource module (the language library).
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask)
    {
        return Create(AfxGetResourceHandle(), bitmapId, cx, grow, mask);
    }
    // Appends the images of a bitmap strip, the mask colour transparent;
    // the index of the first, -1 on failure.
    int Add(HBITMAP bitmap, COLORREF mask);
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    BOOL DeleteImageList();
    HIMAGELIST Detach();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
};

#endif
