// winshim/WideApi.h
// Force-included first in every source file of the program, its libraries
// and its tests, except the layer's own: maps each wide function that the
// code calls onto the layer's entry point of the same name with the prefix
// "Kyv", so call sites keep the wide names (and the UNICODE names such as
// SendMessage, which the system headers turn into the wide ones).
// Invariants:
//  (1) the system headers that declare the mapped functions are read before
//      the names are mapped (WideSystem.h), so no declaration is renamed;
//  (2) every name mapped here has its entry point in WideEntries.h; a wide
//      function left unmapped shows up as an import in the build's import
//      check, which fails unless the function is on its direct list;
//  (3) <shlobj.h> is not read here (it would slow every file down): its
//      functions are mapped by winshim/WideShell.h, which files include in
//      its place.
// Calls: nothing; the entry points live in the kyv_winshim library.
#ifndef KYV_WINSHIM_WIDEAPI_H
#define KYV_WINSHIM_WIDEAPI_H

#include "winshim/WideSystem.h"

#ifdef __cplusplus
extern "C" {
#endif
#define KYV_WIDE(result, name, parameters, arguments) result WINAPI Kyv##name parameters;
#include "winshim/WideEntries.h"
#undef KYV_WIDE
// wsprintfW with the limit of wvsprintfW (1,024 units written at most).
int WINAPIV KyvwsprintfW(LPWSTR buffer, LPCWSTR format, ...);
#ifdef __cplusplus
}
#endif

#define DispatchMessageW KyvDispatchMessageW
#define GetMessageW KyvGetMessageW
#define PeekMessageW KyvPeekMessageW
#define PostMessageW KyvPostMessageW
#define IsDialogMessageW KyvIsDialogMessageW
#define TranslateAcceleratorW KyvTranslateAcceleratorW
#define GetWindowTextLengthW KyvGetWindowTextLengthW
#define GetWindowLongW KyvGetWindowLongW
#define SetWindowLongW KyvSetWindowLongW
#define SetWindowsHookExW KyvSetWindowsHookExW
#define SystemParametersInfoW KyvSystemParametersInfoW
#define lstrcatW KyvlstrcatW
#define lstrcmpW KyvlstrcmpW
#define lstrcmpiW KyvlstrcmpiW
#define lstrcpyW KyvlstrcpyW
#define lstrcpynW KyvlstrcpynW
#define lstrlenW KyvlstrlenW
#define IsCharAlphaW KyvIsCharAlphaW
#define IsCharAlphaNumericW KyvIsCharAlphaNumericW
#define wvsprintfW KyvwvsprintfW
#define CommandLineToArgvW KyvCommandLineToArgvW
#define AppendMenuW KyvAppendMenuW
#define InsertMenuW KyvInsertMenuW
#define ModifyMenuW KyvModifyMenuW
#define CharUpperW KyvCharUpperW
#define CharUpperBuffW KyvCharUpperBuffW
#define CharLowerBuffW KyvCharLowerBuffW
#define CompareStringW KyvCompareStringW
#define CopyFileW KyvCopyFileW
#define MoveFileW KyvMoveFileW
#define CreateDirectoryW KyvCreateDirectoryW
#define CreateFileW KyvCreateFileW
#define DeleteFileW KyvDeleteFileW
#define RemoveDirectoryW KyvRemoveDirectoryW
#define SetCurrentDirectoryW KyvSetCurrentDirectoryW
#define GetFileAttributesW KyvGetFileAttributesW
#define SetFileAttributesW KyvSetFileAttributesW
#define GetFileAttributesExW KyvGetFileAttributesExW
#define GetDriveTypeW KyvGetDriveTypeW
#define CreateFontW KyvCreateFontW
#define DrawTextW KyvDrawTextW
#define TabbedTextOutW KyvTabbedTextOutW
#define FindResourceW KyvFindResourceW
#define FindResourceExW KyvFindResourceExW
#define FindWindowW KyvFindWindowW
#define GetModuleHandleW KyvGetModuleHandleW
#define LoadLibraryW KyvLoadLibraryW
#define LoadLibraryExW KyvLoadLibraryExW
#define LoadAcceleratorsW KyvLoadAcceleratorsW
#define LoadBitmapW KyvLoadBitmapW
#define LoadCursorW KyvLoadCursorW
#define LoadIconW KyvLoadIconW
#define LoadImageW KyvLoadImageW
#define LoadMenuW KyvLoadMenuW
#define LoadStringW KyvLoadStringW
#define PlaySoundW KyvPlaySoundW
#define RegCreateKeyExW KyvRegCreateKeyExW
#define RegOpenKeyExW KyvRegOpenKeyExW
#define RegDeleteKeyW KyvRegDeleteKeyW
#define RegDeleteTreeW KyvRegDeleteTreeW
#define RegDeleteValueW KyvRegDeleteValueW
#define RegisterClipboardFormatW KyvRegisterClipboardFormatW
#define RegisterWindowMessageW KyvRegisterWindowMessageW
#define SetDlgItemTextW KyvSetDlgItemTextW
#define SetWindowTextW KyvSetWindowTextW
#define ShellExecuteW KyvShellExecuteW
#define SHQueryRecycleBinW KyvSHQueryRecycleBinW
#define UnregisterClassW KyvUnregisterClassW
#define GetFileVersionInfoSizeW KyvGetFileVersionInfoSizeW
#define GetFileVersionInfoW KyvGetFileVersionInfoW
#define VerQueryValueW KyvVerQueryValueW
#define GetEnvironmentVariableW KyvGetEnvironmentVariableW
#define CreateEnhMetaFileW KyvCreateEnhMetaFileW
#define GetClassNameW KyvGetClassNameW
#define GetWindowTextW KyvGetWindowTextW
#define GetDlgItemTextW KyvGetDlgItemTextW
#define GetMenuStringW KyvGetMenuStringW
#define GetCurrentDirectoryW KyvGetCurrentDirectoryW
#define GetTempPathW KyvGetTempPathW
#define GetLogicalDriveStringsW KyvGetLogicalDriveStringsW
#define GetModuleFileNameW KyvGetModuleFileNameW
#define GetShortPathNameW KyvGetShortPathNameW
#define GetFullPathNameW KyvGetFullPathNameW
#define GetTempFileNameW KyvGetTempFileNameW
#define FindExecutableW KyvFindExecutableW
#define GetLocaleInfoW KyvGetLocaleInfoW
#define GetNumberFormatW KyvGetNumberFormatW
#define GetTextFaceW KyvGetTextFaceW
#define RegEnumKeyExW KyvRegEnumKeyExW
#define RegQueryInfoKeyW KyvRegQueryInfoKeyW
#define CreateFontIndirectW KyvCreateFontIndirectW
#define GetObjectW KyvGetObjectW
#define GetTextMetricsW KyvGetTextMetricsW
#define GetOutlineTextMetricsW KyvGetOutlineTextMetricsW
#define EnumFontFamiliesExW KyvEnumFontFamiliesExW
#define FindFirstFileW KyvFindFirstFileW
#define FindNextFileW KyvFindNextFileW
#define RegisterClassW KyvRegisterClassW
#define GetClassInfoW KyvGetClassInfoW
#define GetMonitorInfoW KyvGetMonitorInfoW
#define GetVersionExW KyvGetVersionExW
#define RegQueryValueExW KyvRegQueryValueExW
#define RegSetValueExW KyvRegSetValueExW
#define FormatMessageW KyvFormatMessageW
#define PropertySheetW KyvPropertySheetW
#define CreatePropertySheetPageW KyvCreatePropertySheetPageW
#define SHFileOperationW KyvSHFileOperationW
#define ShellExecuteExW KyvShellExecuteExW
#define SHGetFileInfoW KyvSHGetFileInfoW
#define mciSendCommandW KyvmciSendCommandW
#define GetOpenFileNameW KyvGetOpenFileNameW
#define GetSaveFileNameW KyvGetSaveFileNameW
#define ChooseColorW KyvChooseColorW
#define ChooseFontW KyvChooseFontW
#define PrintDlgW KyvPrintDlgW
#define PageSetupDlgW KyvPageSetupDlgW
#define CreateDCW KyvCreateDCW
#define ResetDCW KyvResetDCW
#define StartDocW KyvStartDocW
#define DocumentPropertiesW KyvDocumentPropertiesW
#define SendMessageW KyvSendMessageW
#define SendDlgItemMessageW KyvSendDlgItemMessageW
#define PostThreadMessageW KyvPostThreadMessageW
#define DefWindowProcW KyvDefWindowProcW
#define CallWindowProcW KyvCallWindowProcW
#define GetWindowLongPtrW KyvGetWindowLongPtrW
#define SetWindowLongPtrW KyvSetWindowLongPtrW
#define CreateWindowExW KyvCreateWindowExW
#define CreateDialogIndirectParamW KyvCreateDialogIndirectParamW
#define CreateDialogParamW KyvCreateDialogParamW
#define DialogBoxParamW KyvDialogBoxParamW
#define DialogBoxIndirectParamW KyvDialogBoxIndirectParamW
#define RegCreateKeyW KyvRegCreateKeyW
#define RegQueryValueW KyvRegQueryValueW
#define RegSetValueW KyvRegSetValueW
#define RegEnumKeyW KyvRegEnumKeyW
#define DragQueryFileW KyvDragQueryFileW
#define CreateSymbolicLinkW KyvCreateSymbolicLinkW
#define OpenPrinterW KyvOpenPrinterW
#define GetClassLongPtrW KyvGetClassLongPtrW
#define MoveFileExW KyvMoveFileExW
#define FindWindowExW KyvFindWindowExW
#define RegSetKeyValueW KyvRegSetKeyValueW
#define RegCopyTreeW KyvRegCopyTreeW
#define CreateMutexW KyvCreateMutexW
#define OutputDebugStringW KyvOutputDebugStringW
#define SetEnvironmentVariableW KyvSetEnvironmentVariableW
#define CreateProcessW KyvCreateProcessW
#define GetGlyphIndicesW KyvGetGlyphIndicesW
#define GetLongPathNameW KyvGetLongPathNameW
#define GetUserNameW KyvGetUserNameW
#define GetCommandLineW KyvGetCommandLineW
#define ConvertSidToStringSidW KyvConvertSidToStringSidW
#define RegGetValueW KyvRegGetValueW
#define SendMessageTimeoutW KyvSendMessageTimeoutW
#define DefFrameProcW KyvDefFrameProcW
#define DefMDIChildProcW KyvDefMDIChildProcW
#define wsprintfW KyvwsprintfW

#endif
