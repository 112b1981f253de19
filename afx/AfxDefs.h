// afx/AfxDefs.h
// Basic definitions of the class library shared by all its headers: the
// Windows headers, the position handle of lists and maps, schema flags and
// forward declarations.
#ifndef KYV_AFX_AFXDEFS_H
#define KYV_AFX_AFXDEFS_H

#include <windows.h>
#include <cassert>
#include <cstddef>

#ifndef ASSERT
#define ASSERT(f) assert(f)
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif

// Opaque iteration handle of lists and maps; null ends an iteration.
struct __POSITION {};
typedef __POSITION* POSITION;

// Schema flag of IMPLEMENT_SERIAL: a loader of such a class accepts any
// schema number and reads it with CArchive::GetObjectSchema.
#define VERSIONABLE_SCHEMA  (0x80000000)

// Block size default of the lists.
#define AFX_DEFAULT_BLOCK_SIZE 10

class CObject;
class CArchive;
class CString;
class CException;
struct CRuntimeClass;

#endif
