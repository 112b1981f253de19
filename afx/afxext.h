// afx/afxext.h
// The class library's extensions of frames in one include: the window layer
// (afxwin.h) and the control bars (toolbar, status bar, rebar).
#ifndef KYV_AFX_AFXEXT_H
#define KYV_AFX_AFXEXT_H

#include "afx/afxwin.h"
#include "afx/ControlBar.h"

#endif
