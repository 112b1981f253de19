// winshim/WideSystem.h
// The system headers that declare the wide functions of the layer's entry
// points (but <shlobj.h>, see WideShell.h). WideApi.h includes them before
// it maps the wide names, so every later include of them finds them already
// read.
#ifndef KYV_WINSHIM_WIDESYSTEM_H
#define KYV_WINSHIM_WIDESYSTEM_H

#include <windows.h>
#include <stdarg.h>
#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <winspool.h>
#include <winver.h>
#include <lmcons.h>
#include <sddl.h>

#endif
