// afx/afx.h
// The class library's core in one header: strings, objects and run-time
// classes, collections, exceptions, files, archives, times, module handles
// and the application object. The window layer builds on this header.
#ifndef KYV_AFX_AFX_H
#define KYV_AFX_AFX_H

#include "afx/AfxDefs.h"
#include "afx/AfxBytes.h"
#include "afx/AfxString.h"
#include "afx/AfxObject.h"
#include "afx/AfxColl.h"
#include "afx/AfxExcept.h"
#include "afx/AfxTime.h"
#include "afx/AfxFile.h"
#include "afx/AfxArchive.h"
#include "afx/AfxModule.h"
#include "afx/WinApp.h"

#endif
