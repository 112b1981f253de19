// tests/ui/AppServicesTest.cpp
// Application services of the dialogs: texts with defaults, the remembered
// folder and the Enter-as-Tab setting without an application.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/TestPaths.h"
#include "ui/AppServices.h"

// Checks the helpers against the process's real current directory, where the scope of a guard
// object decides when the old folder comes back. The starting folder is read first, because later
// checks compare with it and the last step returns to it.
TEST(AppServices, TextOrDefaultAndTheRememberedFolder)
{
    EXPECT_EQ(GetTextOrDefault({L"Arial", L"Courier New"}), L"Arial");
    EXPECT_EQ(GetTextOrDefault({L"", L"Courier New"}), L"Courier New");
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    testpaths::ScratchDir dir;
    {
        RestoreCurrentDirectory restore;
        SetCurrentDirectoryW(dir.Path().c_str());
    }
    wchar_t after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(after, before) << "the remembered folder is current again";
    {
        RestoreCurrentDirectory nothing(L"");
        SetCurrentDirectoryW(dir.Path().c_str());
    }
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_EQ(_wcsicmp(after, dir.Path().c_str()), 0) << "an empty folder text restores nothing";
    // The current directory belongs to the whole process, so later tests would otherwise start in
    // the scratch folder.
    SetCurrentDirectoryW(before);
    EXPECT_EQ(GetReturnAsTabSetting(), -1) << "default without an application";
}
