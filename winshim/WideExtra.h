// winshim/WideExtra.h
// <shlwapi.h>, <wininet.h> and <ws2tcpip.h> with the wide functions the
// program calls from them (and FindFirstFileExW) mapped onto the layer's
// entry points (see WideApi.h, which every file reads first). Include this
// header in place of those three; a file that calls one of these functions
// without it fails the build's import check.
#ifndef KYV_WINSHIM_WIDEEXTRA_H
#define KYV_WINSHIM_WIDEEXTRA_H

#include <winsock2.h>
#include <ws2tcpip.h>
#include <shlwapi.h>
#include <wininet.h>

#ifdef __cplusplus
extern "C" {
#endif
#define KYV_WIDE(result, name, parameters, arguments) result WINAPI Kyv##name parameters;
#include "winshim/WideExtraEntries.h"
#undef KYV_WIDE
#ifdef __cplusplus
}
#endif

#define PathFindExtensionW KyvPathFindExtensionW
#define PathIsRelativeW KyvPathIsRelativeW
#define StrStrIW KyvStrStrIW
#define InternetConnectW KyvInternetConnectW
#define HttpOpenRequestW KyvHttpOpenRequestW
#define HttpSendRequestW KyvHttpSendRequestW
#define InternetSetOptionW KyvInternetSetOptionW
#define HttpQueryInfoW KyvHttpQueryInfoW
#define FindFirstFileExW KyvFindFirstFileExW
#define GetAddrInfoW KyvGetAddrInfoW
#define FreeAddrInfoW KyvFreeAddrInfoW

#endif
