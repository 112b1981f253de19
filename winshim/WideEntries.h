// winshim/WideEntries.h
// The list of the layer's entry points, one line each: result, the wide
// function's name, its parameters and the argument list that passes them on.
// Included several times with KYV_WIDE defined differently (declarations,
// the dispatch bodies, the 8-bit paths' declarations); no include guard.
// Every entry has the wide function's exact name, parameters and result;
// callers reach it under the wide name through WideApi.h. The comment
// before each block names the group of its 8-bit path:
//   1 same arguments            5 text results
//   2 same arguments, rare      6 structures
//   3 run-time library          7 messages and window procedures
//   4 text arguments            8 no 8-bit implementation
// wsprintfW takes a variable argument list and is declared in WideApi.h;
// the functions declared by <shlobj.h> are listed in WideShellEntries.h.
#ifndef KYV_WIDE
#error "define KYV_WIDE(result, name, parameters, arguments) before including WideEntries.h"
#endif

// ---- 1 same arguments ---------------------------------------------------
KYV_WIDE(LRESULT, DispatchMessageW, (const MSG* lpMsg), (lpMsg))
KYV_WIDE(WINBOOL, GetMessageW, (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax),
         (lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax))
KYV_WIDE(WINBOOL, PeekMessageW, (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg),
         (lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg))
KYV_WIDE(WINBOOL, IsDialogMessageW, (HWND hDlg, LPMSG lpMsg), (hDlg, lpMsg))
KYV_WIDE(int, TranslateAcceleratorW, (HWND hWnd, HACCEL hAccTable, LPMSG lpMsg), (hWnd, hAccTable, lpMsg))
KYV_WIDE(int, GetWindowTextLengthW, (HWND hWnd), (hWnd))
KYV_WIDE(LONG, GetWindowLongW, (HWND hWnd, int nIndex), (hWnd, nIndex))
KYV_WIDE(LONG, SetWindowLongW, (HWND hWnd, int nIndex, LONG dwNewLong), (hWnd, nIndex, dwNewLong))
KYV_WIDE(ULONG_PTR, GetClassLongPtrW, (HWND hWnd, int nIndex), (hWnd, nIndex))
KYV_WIDE(HHOOK, SetWindowsHookExW, (int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId),
         (idHook, lpfn, hmod, dwThreadId))
KYV_WIDE(WINBOOL, SystemParametersInfoW, (UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni),
         (uiAction, uiParam, pvParam, fWinIni))

// ---- 3 run-time library -------------------------------------------------
KYV_WIDE(LPWSTR, lstrcatW, (LPWSTR lpString1, LPCWSTR lpString2), (lpString1, lpString2))
KYV_WIDE(int, lstrcmpW, (LPCWSTR lpString1, LPCWSTR lpString2), (lpString1, lpString2))
KYV_WIDE(int, lstrcmpiW, (LPCWSTR lpString1, LPCWSTR lpString2), (lpString1, lpString2))
KYV_WIDE(LPWSTR, lstrcpyW, (LPWSTR lpString1, LPCWSTR lpString2), (lpString1, lpString2))
KYV_WIDE(LPWSTR, lstrcpynW, (LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength), (lpString1, lpString2, iMaxLength))
KYV_WIDE(int, lstrlenW, (LPCWSTR lpString), (lpString))
KYV_WIDE(WINBOOL, IsCharAlphaW, (WCHAR ch), (ch))
KYV_WIDE(WINBOOL, IsCharAlphaNumericW, (WCHAR ch), (ch))
KYV_WIDE(int, wvsprintfW, (LPWSTR buffer, LPCWSTR format, va_list arglist), (buffer, format, arglist))
// The layer's own parse of the command line (the text is wide already).
KYV_WIDE(LPWSTR*, CommandLineToArgvW, (LPCWSTR lpCmdLine, int* pNumArgs), (lpCmdLine, pNumArgs))

// ---- 4 text arguments ---------------------------------------------------
KYV_WIDE(WINBOOL, AppendMenuW, (HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem),
         (hMenu, uFlags, uIDNewItem, lpNewItem))
KYV_WIDE(WINBOOL, InsertMenuW, (HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem),
         (hMenu, uPosition, uFlags, uIDNewItem, lpNewItem))
KYV_WIDE(WINBOOL, ModifyMenuW, (HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem),
         (hMnu, uPosition, uFlags, uIDNewItem, lpNewItem))
KYV_WIDE(LPWSTR, CharUpperW, (LPWSTR lpsz), (lpsz))
KYV_WIDE(DWORD, CharUpperBuffW, (LPWSTR lpsz, DWORD cchLength), (lpsz, cchLength))
KYV_WIDE(DWORD, CharLowerBuffW, (LPWSTR lpsz, DWORD cchLength), (lpsz, cchLength))
KYV_WIDE(int, CompareStringW,
         (LCID Locale, DWORD dwCmpFlags, PCNZWCH lpString1, int cchCount1, PCNZWCH lpString2, int cchCount2),
         (Locale, dwCmpFlags, lpString1, cchCount1, lpString2, cchCount2))
KYV_WIDE(WINBOOL, CopyFileW, (LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, WINBOOL bFailIfExists),
         (lpExistingFileName, lpNewFileName, bFailIfExists))
KYV_WIDE(WINBOOL, MoveFileW, (LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName), (lpExistingFileName, lpNewFileName))
KYV_WIDE(WINBOOL, MoveFileExW, (LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags),
         (lpExistingFileName, lpNewFileName, dwFlags))
KYV_WIDE(WINBOOL, CreateDirectoryW, (LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes),
         (lpPathName, lpSecurityAttributes))
KYV_WIDE(HANDLE, CreateFileW,
         (LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES lpSecurityAttributes,
          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile),
         (lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes, dwCreationDisposition,
          dwFlagsAndAttributes, hTemplateFile))
KYV_WIDE(WINBOOL, DeleteFileW, (LPCWSTR lpFileName), (lpFileName))
KYV_WIDE(WINBOOL, RemoveDirectoryW, (LPCWSTR lpPathName), (lpPathName))
KYV_WIDE(WINBOOL, SetCurrentDirectoryW, (LPCWSTR lpPathName), (lpPathName))
KYV_WIDE(DWORD, GetFileAttributesW, (LPCWSTR lpFileName), (lpFileName))
KYV_WIDE(WINBOOL, SetFileAttributesW, (LPCWSTR lpFileName, DWORD dwFileAttributes), (lpFileName, dwFileAttributes))
KYV_WIDE(WINBOOL, GetFileAttributesExW,
         (LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation),
         (lpFileName, fInfoLevelId, lpFileInformation))
KYV_WIDE(UINT, GetDriveTypeW, (LPCWSTR lpRootPathName), (lpRootPathName))
KYV_WIDE(HFONT, CreateFontW,
         (int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic, DWORD bUnderline,
          DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
          DWORD iPitchAndFamily, LPCWSTR pszFaceName),
         (cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline, bStrikeOut, iCharSet,
          iOutPrecision, iClipPrecision, iQuality, iPitchAndFamily, pszFaceName))
KYV_WIDE(int, DrawTextW, (HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format),
         (hdc, lpchText, cchText, lprc, format))
KYV_WIDE(LONG, TabbedTextOutW,
         (HDC hdc, int x, int y, LPCWSTR lpString, int chCount, int nTabPositions, const INT* lpnTabStopPositions,
          int nTabOrigin),
         (hdc, x, y, lpString, chCount, nTabPositions, lpnTabStopPositions, nTabOrigin))
KYV_WIDE(HRSRC, FindResourceW, (HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType), (hModule, lpName, lpType))
KYV_WIDE(HRSRC, FindResourceExW, (HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage),
         (hModule, lpType, lpName, wLanguage))
KYV_WIDE(HWND, FindWindowW, (LPCWSTR lpClassName, LPCWSTR lpWindowName), (lpClassName, lpWindowName))
KYV_WIDE(HWND, FindWindowExW, (HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow),
         (hWndParent, hWndChildAfter, lpszClass, lpszWindow))
KYV_WIDE(HMODULE, GetModuleHandleW, (LPCWSTR lpModuleName), (lpModuleName))
KYV_WIDE(HMODULE, LoadLibraryW, (LPCWSTR lpLibFileName), (lpLibFileName))
KYV_WIDE(HMODULE, LoadLibraryExW, (LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags), (lpLibFileName, hFile, dwFlags))
KYV_WIDE(HACCEL, LoadAcceleratorsW, (HINSTANCE hInstance, LPCWSTR lpTableName), (hInstance, lpTableName))
KYV_WIDE(HBITMAP, LoadBitmapW, (HINSTANCE hInstance, LPCWSTR lpBitmapName), (hInstance, lpBitmapName))
KYV_WIDE(HCURSOR, LoadCursorW, (HINSTANCE hInstance, LPCWSTR lpCursorName), (hInstance, lpCursorName))
KYV_WIDE(HICON, LoadIconW, (HINSTANCE hInstance, LPCWSTR lpIconName), (hInstance, lpIconName))
KYV_WIDE(HANDLE, LoadImageW, (HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad),
         (hInst, name, type, cx, cy, fuLoad))
KYV_WIDE(HMENU, LoadMenuW, (HINSTANCE hInstance, LPCWSTR lpMenuName), (hInstance, lpMenuName))
KYV_WIDE(int, LoadStringW, (HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax),
         (hInstance, uID, lpBuffer, cchBufferMax))
KYV_WIDE(WINBOOL, PlaySoundW, (LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound), (pszSound, hmod, fdwSound))
KYV_WIDE(LONG, RegCreateKeyExW,
         (HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions, REGSAM samDesired,
          LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition),
         (hKey, lpSubKey, Reserved, lpClass, dwOptions, samDesired, lpSecurityAttributes, phkResult, lpdwDisposition))
KYV_WIDE(LONG, RegOpenKeyExW, (HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult),
         (hKey, lpSubKey, ulOptions, samDesired, phkResult))
KYV_WIDE(LONG, RegDeleteKeyW, (HKEY hKey, LPCWSTR lpSubKey), (hKey, lpSubKey))
KYV_WIDE(LONG, RegDeleteTreeW, (HKEY hKey, LPCWSTR lpSubKey), (hKey, lpSubKey))
KYV_WIDE(LONG, RegDeleteValueW, (HKEY hKey, LPCWSTR lpValueName), (hKey, lpValueName))
KYV_WIDE(LONG, RegSetKeyValueW,
         (HKEY hKey, LPCWSTR lpSubKey, LPCWSTR lpValueName, DWORD dwType, LPCVOID lpData, DWORD cbData),
         (hKey, lpSubKey, lpValueName, dwType, lpData, cbData))
KYV_WIDE(LONG, RegCopyTreeW, (HKEY hKeySrc, LPCWSTR lpSubKey, HKEY hKeyDest), (hKeySrc, lpSubKey, hKeyDest))
KYV_WIDE(UINT, RegisterClipboardFormatW, (LPCWSTR lpszFormat), (lpszFormat))
KYV_WIDE(UINT, RegisterWindowMessageW, (LPCWSTR lpString), (lpString))
KYV_WIDE(WINBOOL, SetDlgItemTextW, (HWND hDlg, int nIDDlgItem, LPCWSTR lpString), (hDlg, nIDDlgItem, lpString))
KYV_WIDE(WINBOOL, SetWindowTextW, (HWND hWnd, LPCWSTR lpString), (hWnd, lpString))
KYV_WIDE(HINSTANCE, ShellExecuteW,
         (HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory, INT nShowCmd),
         (hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd))
KYV_WIDE(HRESULT, SHQueryRecycleBinW, (LPCWSTR pszRootPath, LPSHQUERYRBINFO pSHQueryRBInfo),
         (pszRootPath, pSHQueryRBInfo))
KYV_WIDE(WINBOOL, UnregisterClassW, (LPCWSTR lpClassName, HINSTANCE hInstance), (lpClassName, hInstance))
KYV_WIDE(DWORD, GetFileVersionInfoSizeW, (LPCWSTR lptstrFilename, LPDWORD lpdwHandle), (lptstrFilename, lpdwHandle))
KYV_WIDE(WINBOOL, GetFileVersionInfoW, (LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData),
         (lptstrFilename, dwHandle, dwLen, lpData))
KYV_WIDE(WINBOOL, VerQueryValueW, (LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen),
         (pBlock, lpSubBlock, lplpBuffer, puLen))
KYV_WIDE(DWORD, GetEnvironmentVariableW, (LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize), (lpName, lpBuffer, nSize))
KYV_WIDE(HANDLE, CreateMutexW, (LPSECURITY_ATTRIBUTES lpMutexAttributes, WINBOOL bInitialOwner, LPCWSTR lpName),
         (lpMutexAttributes, bInitialOwner, lpName))
KYV_WIDE(void, OutputDebugStringW, (LPCWSTR lpOutputString), (lpOutputString))
KYV_WIDE(WINBOOL, SetEnvironmentVariableW, (LPCWSTR lpName, LPCWSTR lpValue), (lpName, lpValue))
KYV_WIDE(WINBOOL, CreateProcessW,
         (LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
          LPSECURITY_ATTRIBUTES lpThreadAttributes, WINBOOL bInheritHandles, DWORD dwCreationFlags,
          LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
          LPPROCESS_INFORMATION lpProcessInformation),
         (lpApplicationName, lpCommandLine, lpProcessAttributes, lpThreadAttributes, bInheritHandles, dwCreationFlags,
          lpEnvironment, lpCurrentDirectory, lpStartupInfo, lpProcessInformation))
KYV_WIDE(DWORD, GetGlyphIndicesW, (HDC hdc, LPCWSTR lpstr, int c, LPWORD pgi, DWORD fl), (hdc, lpstr, c, pgi, fl))
KYV_WIDE(HDC, CreateEnhMetaFileW, (HDC hdc, LPCWSTR lpFilename, const RECT* lprc, LPCWSTR lpDesc),
         (hdc, lpFilename, lprc, lpDesc))

// ---- 5 text results -----------------------------------------------------
KYV_WIDE(int, GetClassNameW, (HWND hWnd, LPWSTR lpClassName, int nMaxCount), (hWnd, lpClassName, nMaxCount))
KYV_WIDE(int, GetWindowTextW, (HWND hWnd, LPWSTR lpString, int nMaxCount), (hWnd, lpString, nMaxCount))
KYV_WIDE(UINT, GetDlgItemTextW, (HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax),
         (hDlg, nIDDlgItem, lpString, cchMax))
KYV_WIDE(int, GetMenuStringW, (HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags),
         (hMenu, uIDItem, lpString, cchMax, flags))
KYV_WIDE(DWORD, GetCurrentDirectoryW, (DWORD nBufferLength, LPWSTR lpBuffer), (nBufferLength, lpBuffer))
KYV_WIDE(DWORD, GetTempPathW, (DWORD nBufferLength, LPWSTR lpBuffer), (nBufferLength, lpBuffer))
KYV_WIDE(DWORD, GetLogicalDriveStringsW, (DWORD nBufferLength, LPWSTR lpBuffer), (nBufferLength, lpBuffer))
KYV_WIDE(DWORD, GetModuleFileNameW, (HMODULE hModule, LPWSTR lpFilename, DWORD nSize), (hModule, lpFilename, nSize))
KYV_WIDE(DWORD, GetLongPathNameW, (LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer),
         (lpszShortPath, lpszLongPath, cchBuffer))
KYV_WIDE(WINBOOL, GetUserNameW, (LPWSTR lpBuffer, LPDWORD pcbBuffer), (lpBuffer, pcbBuffer))
KYV_WIDE(LPWSTR, GetCommandLineW, (void), ())
KYV_WIDE(WINBOOL, ConvertSidToStringSidW, (PSID Sid, LPWSTR* StringSid), (Sid, StringSid))
KYV_WIDE(DWORD, GetShortPathNameW, (LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer),
         (lpszLongPath, lpszShortPath, cchBuffer))
KYV_WIDE(DWORD, GetFullPathNameW, (LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart),
         (lpFileName, nBufferLength, lpBuffer, lpFilePart))
KYV_WIDE(UINT, GetTempFileNameW, (LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName),
         (lpPathName, lpPrefixString, uUnique, lpTempFileName))
KYV_WIDE(HINSTANCE, FindExecutableW, (LPCWSTR lpFile, LPCWSTR lpDirectory, LPWSTR lpResult),
         (lpFile, lpDirectory, lpResult))
KYV_WIDE(int, GetLocaleInfoW, (LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData),
         (Locale, LCType, lpLCData, cchData))
KYV_WIDE(int, GetNumberFormatW,
         (LCID Locale, DWORD dwFlags, LPCWSTR lpValue, const NUMBERFMTW* lpFormat, LPWSTR lpNumberStr, int cchNumber),
         (Locale, dwFlags, lpValue, lpFormat, lpNumberStr, cchNumber))
KYV_WIDE(int, GetTextFaceW, (HDC hdc, int c, LPWSTR lpName), (hdc, c, lpName))
KYV_WIDE(LONG, RegEnumKeyExW,
         (HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPWSTR lpClass,
          LPDWORD lpcchClass, PFILETIME lpftLastWriteTime),
         (hKey, dwIndex, lpName, lpcchName, lpReserved, lpClass, lpcchClass, lpftLastWriteTime))
KYV_WIDE(LONG, RegQueryInfoKeyW,
         (HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
          LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
          LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime),
         (hKey, lpClass, lpcchClass, lpReserved, lpcSubKeys, lpcbMaxSubKeyLen, lpcbMaxClassLen, lpcValues,
          lpcbMaxValueNameLen, lpcbMaxValueLen, lpcbSecurityDescriptor, lpftLastWriteTime))

// ---- 6 structures -------------------------------------------------------
KYV_WIDE(HFONT, CreateFontIndirectW, (const LOGFONTW* lplf), (lplf))
KYV_WIDE(int, GetObjectW, (HANDLE h, int c, LPVOID pv), (h, c, pv))
KYV_WIDE(WINBOOL, GetTextMetricsW, (HDC hdc, LPTEXTMETRICW lptm), (hdc, lptm))
KYV_WIDE(UINT, GetOutlineTextMetricsW, (HDC hdc, UINT cjCopy, LPOUTLINETEXTMETRICW potm), (hdc, cjCopy, potm))
KYV_WIDE(int, EnumFontFamiliesExW, (HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD dwFlags),
         (hdc, lpLogfont, lpProc, lParam, dwFlags))
KYV_WIDE(HANDLE, FindFirstFileW, (LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData), (lpFileName, lpFindFileData))
KYV_WIDE(WINBOOL, FindNextFileW, (HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData), (hFindFile, lpFindFileData))
KYV_WIDE(ATOM, RegisterClassW, (const WNDCLASSW* lpWndClass), (lpWndClass))
KYV_WIDE(WINBOOL, GetClassInfoW, (HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass),
         (hInstance, lpClassName, lpWndClass))
KYV_WIDE(WINBOOL, GetMonitorInfoW, (HMONITOR hMonitor, LPMONITORINFO lpmi), (hMonitor, lpmi))
KYV_WIDE(WINBOOL, GetVersionExW, (LPOSVERSIONINFOW lpVersionInformation), (lpVersionInformation))
KYV_WIDE(LONG, RegQueryValueExW,
         (HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData),
         (hKey, lpValueName, lpReserved, lpType, lpData, lpcbData))
KYV_WIDE(LONG, RegGetValueW,
         (HKEY hkey, LPCWSTR lpSubKey, LPCWSTR lpValue, DWORD dwFlags, LPDWORD pdwType, PVOID pvData, LPDWORD pcbData),
         (hkey, lpSubKey, lpValue, dwFlags, pdwType, pvData, pcbData))
KYV_WIDE(LONG, RegSetValueExW,
         (HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData),
         (hKey, lpValueName, Reserved, dwType, lpData, cbData))
KYV_WIDE(DWORD, FormatMessageW,
         (DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer, DWORD nSize,
          va_list* Arguments),
         (dwFlags, lpSource, dwMessageId, dwLanguageId, lpBuffer, nSize, Arguments))
KYV_WIDE(INT_PTR, PropertySheetW, (LPCPROPSHEETHEADERW lppsph), (lppsph))
KYV_WIDE(HPROPSHEETPAGE, CreatePropertySheetPageW, (LPCPROPSHEETPAGEW constPropSheetPagePointer),
         (constPropSheetPagePointer))
KYV_WIDE(int, SHFileOperationW, (LPSHFILEOPSTRUCTW lpFileOp), (lpFileOp))
KYV_WIDE(WINBOOL, ShellExecuteExW, (SHELLEXECUTEINFOW* pExecInfo), (pExecInfo))
KYV_WIDE(DWORD_PTR, SHGetFileInfoW,
         (LPCWSTR pszPath, DWORD dwFileAttributes, SHFILEINFOW* psfi, UINT cbFileInfo, UINT uFlags),
         (pszPath, dwFileAttributes, psfi, cbFileInfo, uFlags))
KYV_WIDE(MCIERROR, mciSendCommandW, (MCIDEVICEID mciId, UINT uMsg, DWORD_PTR dwParam1, DWORD_PTR dwParam2),
         (mciId, uMsg, dwParam1, dwParam2))
KYV_WIDE(WINBOOL, GetOpenFileNameW, (LPOPENFILENAMEW lpofn), (lpofn))
KYV_WIDE(WINBOOL, GetSaveFileNameW, (LPOPENFILENAMEW lpofn), (lpofn))
KYV_WIDE(WINBOOL, ChooseColorW, (LPCHOOSECOLORW lpcc), (lpcc))
KYV_WIDE(WINBOOL, ChooseFontW, (LPCHOOSEFONTW lpcf), (lpcf))
KYV_WIDE(WINBOOL, PrintDlgW, (LPPRINTDLGW lppd), (lppd))
KYV_WIDE(WINBOOL, PageSetupDlgW, (LPPAGESETUPDLGW lppsd), (lppsd))
KYV_WIDE(HDC, CreateDCW, (LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR pszPort, const DEVMODEW* pdm),
         (pwszDriver, pwszDevice, pszPort, pdm))
KYV_WIDE(HDC, ResetDCW, (HDC hdc, const DEVMODEW* lpdm), (hdc, lpdm))
KYV_WIDE(int, StartDocW, (HDC hdc, const DOCINFOW* lpdi), (hdc, lpdi))
KYV_WIDE(LONG, DocumentPropertiesW,
         (HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput, PDEVMODEW pDevModeInput,
          DWORD fMode),
         (hWnd, hPrinter, pDeviceName, pDevModeOutput, pDevModeInput, fMode))

// ---- 7 messages and window procedures -----------------------------------
KYV_WIDE(LRESULT, SendMessageW, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam), (hWnd, Msg, wParam, lParam))
KYV_WIDE(LRESULT, SendDlgItemMessageW, (HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam),
         (hDlg, nIDDlgItem, Msg, wParam, lParam))
KYV_WIDE(WINBOOL, PostMessageW, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam), (hWnd, Msg, wParam, lParam))
KYV_WIDE(WINBOOL, PostThreadMessageW, (DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam),
         (idThread, Msg, wParam, lParam))
KYV_WIDE(LRESULT, SendMessageTimeoutW,
         (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout, PDWORD_PTR lpdwResult),
         (hWnd, Msg, wParam, lParam, fuFlags, uTimeout, lpdwResult))
KYV_WIDE(LRESULT, DefFrameProcW, (HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam),
         (hWnd, hWndMDIClient, uMsg, wParam, lParam))
KYV_WIDE(LRESULT, DefMDIChildProcW, (HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam), (hWnd, uMsg, wParam, lParam))
KYV_WIDE(LRESULT, DefWindowProcW, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam), (hWnd, Msg, wParam, lParam))
KYV_WIDE(LRESULT, CallWindowProcW, (WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam),
         (lpPrevWndFunc, hWnd, Msg, wParam, lParam))
KYV_WIDE(LONG_PTR, GetWindowLongPtrW, (HWND hWnd, int nIndex), (hWnd, nIndex))
KYV_WIDE(LONG_PTR, SetWindowLongPtrW, (HWND hWnd, int nIndex, LONG_PTR dwNewLong), (hWnd, nIndex, dwNewLong))
KYV_WIDE(HWND, CreateWindowExW,
         (DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
          int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam),
         (dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam))
KYV_WIDE(HWND, CreateDialogIndirectParamW,
         (HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam),
         (hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam))
KYV_WIDE(HWND, CreateDialogParamW,
         (HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam),
         (hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam))
KYV_WIDE(INT_PTR, DialogBoxParamW,
         (HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam),
         (hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam))
KYV_WIDE(INT_PTR, DialogBoxIndirectParamW,
         (HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
          LPARAM dwInitParam),
         (hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam))

// ---- 8 no 8-bit implementation ------------------------------------------
KYV_WIDE(LONG, RegCreateKeyW, (HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult), (hKey, lpSubKey, phkResult))
KYV_WIDE(LONG, RegQueryValueW, (HKEY hKey, LPCWSTR lpSubKey, LPWSTR lpData, PLONG lpcbData),
         (hKey, lpSubKey, lpData, lpcbData))
KYV_WIDE(LONG, RegSetValueW, (HKEY hKey, LPCWSTR lpSubKey, DWORD dwType, LPCWSTR lpData, DWORD cbData),
         (hKey, lpSubKey, dwType, lpData, cbData))
KYV_WIDE(LONG, RegEnumKeyW, (HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName), (hKey, dwIndex, lpName, cchName))
KYV_WIDE(UINT, DragQueryFileW, (HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch), (hDrop, iFile, lpszFile, cch))
KYV_WIDE(BOOLEAN, CreateSymbolicLinkW, (LPCWSTR lpSymlinkFileName, LPCWSTR lpTargetFileName, DWORD dwFlags),
         (lpSymlinkFileName, lpTargetFileName, dwFlags))
KYV_WIDE(WINBOOL, OpenPrinterW, (LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault),
         (pPrinterName, phPrinter, pDefault))
