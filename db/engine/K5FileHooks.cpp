// db/engine/K5FileHooks.cpp
// The open family file's path and read-only flag for the lower layers (see
// the header).
#include "db/engine/K5FileHooks.h"

#include "base/CoreServices.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"

namespace {

std::wstring FamilyFilePath()
{
    const wchar_t* name = K5_GetFileName();
    return name ? std::wstring(name) : std::wstring();
}

int FamilyFileReadOnly() { return K5_GetEngine()->IsReadOnly() ? 1 : 0; }

} // namespace

void K5_InstallFileHooks()
{
    SetFamilyFilePathHook(FamilyFilePath);
    SetFamilyFileReadOnlyHook(FamilyFileReadOnly);
}
