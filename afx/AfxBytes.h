// afx/AfxBytes.h
// The byte-order helpers of afx/ByteOrder.h under their plain names, for
// code that calls them without the le:: / be:: prefix.
#ifndef KYV_AFX_AFXBYTES_H
#define KYV_AFX_AFXBYTES_H

#include "afx/ByteOrder.h"

using le::GetU16LE;
using le::GetU32LE;
using le::GetU64LE;
using le::PutU16LE;
using le::PutU32LE;
using le::PutU64LE;
using be::GetU16BE;
using be::GetU32BE;
using be::PutU16BE;
using be::PutU32BE;

#endif
