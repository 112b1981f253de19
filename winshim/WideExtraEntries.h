// winshim/WideExtraEntries.h
// The entry points of wide functions that only a few files call and whose
// headers (<shlwapi.h>, <wininet.h>, <ws2tcpip.h>) are slow or intrusive to
// read everywhere, in the form of WideEntries.h: only the files that
// include winshim/WideExtra.h read them. The disk search's
// FindFirstFileExW is kept here with them for the same reason.
#ifndef KYV_WIDE
#error "define KYV_WIDE(result, name, parameters, arguments) before including WideExtraEntries.h"
#endif

// ---- 3 run-time library -------------------------------------------------
KYV_WIDE(LPWSTR, PathFindExtensionW, (LPCWSTR pszPath), (pszPath))
KYV_WIDE(WINBOOL, PathIsRelativeW, (LPCWSTR pszPath), (pszPath))
KYV_WIDE(LPWSTR, StrStrIW, (LPCWSTR lpFirst, LPCWSTR lpSrch), (lpFirst, lpSrch))

// ---- 4 text arguments ---------------------------------------------------
KYV_WIDE(HINTERNET, InternetConnectW,
         (HINTERNET hInternet, LPCWSTR lpszServerName, INTERNET_PORT nServerPort, LPCWSTR lpszUserName,
          LPCWSTR lpszPassword, DWORD dwService, DWORD dwFlags, DWORD_PTR dwContext),
         (hInternet, lpszServerName, nServerPort, lpszUserName, lpszPassword, dwService, dwFlags, dwContext))
KYV_WIDE(HINTERNET, HttpOpenRequestW,
         (HINTERNET hConnect, LPCWSTR lpszVerb, LPCWSTR lpszObjectName, LPCWSTR lpszVersion, LPCWSTR lpszReferrer,
          LPCWSTR* lplpszAcceptTypes, DWORD dwFlags, DWORD_PTR dwContext),
         (hConnect, lpszVerb, lpszObjectName, lpszVersion, lpszReferrer, lplpszAcceptTypes, dwFlags, dwContext))
KYV_WIDE(WINBOOL, HttpSendRequestW,
         (HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional, DWORD dwOptionalLength),
         (hRequest, lpszHeaders, dwHeadersLength, lpOptional, dwOptionalLength))
KYV_WIDE(WINBOOL, InternetSetOptionW, (HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength),
         (hInternet, dwOption, lpBuffer, dwBufferLength))

// ---- 5 text results -----------------------------------------------------
KYV_WIDE(WINBOOL, HttpQueryInfoW,
         (HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex),
         (hRequest, dwInfoLevel, lpBuffer, lpdwBufferLength, lpdwIndex))

// ---- 6 structures -------------------------------------------------------
KYV_WIDE(HANDLE, FindFirstFileExW,
         (LPCWSTR lpFileName, FINDEX_INFO_LEVELS fInfoLevelId, LPVOID lpFindFileData, FINDEX_SEARCH_OPS fSearchOp,
          LPVOID lpSearchFilter, DWORD dwAdditionalFlags),
         (lpFileName, fInfoLevelId, lpFindFileData, fSearchOp, lpSearchFilter, dwAdditionalFlags))

// ---- 8 no 8-bit implementation ------------------------------------------
KYV_WIDE(INT, GetAddrInfoW, (PCWSTR pNodeName, PCWSTR pServiceName, const ADDRINFOW* pHints, PADDRINFOW* ppResult),
         (pNodeName, pServiceName, pHints, ppResult))
KYV_WIDE(VOID, FreeAddrInfoW, (PADDRINFOW pAddrInfo), (pAddrInfo))
