// app/JXMDIChildWnd.h
// CJXMDIChildWnd: the child frame of every view. It always shows
// maximised, draws a client edge, and can exchange its view for a view of
// another class while keeping the document.
// Calls: the class library's MDI child, views and documents.
#ifndef KYV_APP_JXMDICHILDWND_H
#define KYV_APP_JXMDICHILDWND_H

#include "afx/MDIWnd.h"

class CJXMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CJXMDIChildWnd)
public:
    CJXMDIChildWnd() = default;
    // Always maximised, whatever was asked.
    void ActivateFrame(int nCmdShow = -1) override;
    // A new view of the class in place of the active one; 1 on success (also
    // when keepIfSame and the view is of the class already), 0 on failure.
    int ReplaceView(CRuntimeClass* pViewClass, BOOL keepIfSame);

protected:
    BOOL OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext) override;
};

#endif
