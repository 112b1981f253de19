// afx/afxwin.h
// The class library's window layer in one include: the core (afx.h), the
// message maps, windows, GDI, dialogs, controls and the GUI thread.
#ifndef KYV_AFX_AFXWIN_H
#define KYV_AFX_AFXWIN_H

#include "afx/afx.h"
#include "afx/WinTypes.h"
#include "afx/CmdTarget.h"
#include "afx/Gdi.h"
#include "afx/Wnd.h"
#include "afx/Dialog.h"
#include "afx/Controls.h"
#include "afx/WinThread.h"

#endif
