// afx/AfxModule.h
// The program's module handles: the instance of the executable and the
// resource module (the language library) that strings, dialogs and menus are
// loaded from.
#ifndef KYV_AFX_AFXMODULE_H
#define KYV_AFX_AFXMODULE_H

#include "afx/AfxDefs.h"

// The executable's instance handle (set by the application object's
// start-up; the process module until then).
HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE hInst);
// The module resources come from; the instance handle until one is set.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hRes);

#endif
