// winshim/WideShell.h
// <shlobj.h> with its wide functions mapped onto the layer's entry points
// (see WideApi.h, which every file reads first). Include this header in
// place of <shlobj.h>; a file that includes <shlobj.h> alone and calls one
// of these functions fails the build's import check.
#ifndef KYV_WINSHIM_WIDESHELL_H
#define KYV_WINSHIM_WIDESHELL_H

#include <shlobj.h>

#ifdef __cplusplus
extern "C" {
#endif
#define KYV_WIDE(result, name, parameters, arguments) result WINAPI Kyv##name parameters;
#include "winshim/WideShellEntries.h"
#undef KYV_WIDE
#ifdef __cplusplus
}
#endif

#define SHGetPathFromIDListW KyvSHGetPathFromIDListW
#define SHBrowseForFolderW KyvSHBrowseForFolderW

#endif
