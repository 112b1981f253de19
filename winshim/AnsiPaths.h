// winshim/AnsiPaths.h
// The 8-bit paths of the entry points (used inside the layer only): one
// function per entry, in namespace ansi, with the wide function's name,
// parameters and result. Each group's file defines its paths.
// Invariants:
//  (1) an 8-bit path runs only when the platform word announces Windows
//      95/98/Me (Platform.h);
//  (2) inside namespace ansi every system function is called with its
//      global name (::SendMessageA), never the bare wide name, which would
//      name the 8-bit path itself.
#ifndef KYV_WINSHIM_ANSIPATHS_H
#define KYV_WINSHIM_ANSIPATHS_H

#include "winshim/WideSystem.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wininet.h>
#include "winshim/Platform.h"

extern "C" {
#define KYV_WIDE(result, name, parameters, arguments) result WINAPI Kyv##name parameters;
#include "winshim/WideEntries.h"
#include "winshim/WideShellEntries.h"
#include "winshim/WideExtraEntries.h"
#undef KYV_WIDE
int WINAPIV KyvwsprintfW(LPWSTR buffer, LPCWSTR format, ...);
}

namespace ansi {
#define KYV_WIDE(result, name, parameters, arguments) result WINAPI name parameters;
#include "winshim/WideEntries.h"
#include "winshim/WideShellEntries.h"
#include "winshim/WideExtraEntries.h"
#undef KYV_WIDE
} // namespace ansi

#endif
