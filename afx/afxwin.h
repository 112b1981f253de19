// afx/afxwin.h
// The class library's window layer in one include: the core (afx.h), the
// message maps, windows, menus, GDI, dialogs, controls, the GUI thread and
// the document/view classes (frames, MDI, documents, views, templates, the
// recent-file list).
#ifndef KYV_AFX_AFXWIN_H
#define KYV_AFX_AFXWIN_H

#include "afx/afx.h"
#include "afx/WinTypes.h"
#include "afx/CmdTarget.h"
#include "afx/CmdUI.h"
#include "afx/Gdi.h"
#include "afx/Menu.h"
#include "afx/Wnd.h"
#include "afx/Dialog.h"
#include "afx/Controls.h"
#include "afx/WinThread.h"
#include "afx/FrameWnd.h"
#include "afx/MDIWnd.h"
#include "afx/Document.h"
#include "afx/View.h"
#include "afx/DocTemplate.h"
#include "afx/RecentFileList.h"

#endif
