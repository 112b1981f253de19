// tests/program/ProgramStartsTest.cpp
// The real Kyvolon.exe on a scratch profile: the settings key and the
// shell registration are saved away before and put back after. It starts
// on the sample family file, registers the file types, shows its main
// window (kept as the artefact main-frame.png), hands a second start's
// file over to itself and writes its Start Up keys when it closes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/sample/SampleFamily.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"

using testpaths::ProgramProcess;
using testpaths::ScratchProfile;
using testpaths::WaitForMainWindow;

namespace {

const std::wstring kProfile = ScratchProfile::Key();

// The title of the main window's (first) MDI child: the family file shown.
std::wstring ChildTitle(HWND main)
{
    HWND client = FindWindowExW(main, nullptr, L"MDIClient", nullptr);
    HWND child = client ? GetWindow(client, GW_CHILD) : nullptr;
    return child ? apptest::WindowTitle(child) : std::wstring();
}

// Waits until the MDI child's title is the text. The limits of the waits in
// this file are generous: on a machine busy with other tests a start-up
// can take many times its usual second, and a wait ends as soon as its
// event comes.
bool WaitForChildTitle(HWND main, const std::wstring& title, DWORD ms)
{
    for (DWORD t = 0; t < ms; t += 100) {
        if (ChildTitle(main) == title)
            return true;
        Sleep(100);
    }
    return false;
}

} // namespace

TEST(ProgramStarts, OnTheSampleFileAndHandsOverASecondStart)
{
    ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring name = apptest::SampleFileName();
    const std::wstring first = dir.File(name);
    const std::wstring second = dir.File(L"second.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), first.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), second.c_str(), FALSE));
    const std::wstring startUp = kProfile + L"\\Start Up";
    ScratchProfile::SetText(startUp, L"FamilyFile", first);
    ScratchProfile::SetInt(startUp, L"Maximized", 0);
    ScratchProfile::SetInt(startUp, L"Window x", 40);
    ScratchProfile::SetInt(startUp, L"Window y", 30);
    ScratchProfile::SetInt(startUp, L"Window cx", 1000);
    ScratchProfile::SetInt(startUp, L"Window cy", 720);

    ProgramProcess program;
    ASSERT_TRUE(program.Start(L"-s"));
    HWND main = WaitForMainWindow(120000, program.Handle());
    ASSERT_NE(main, nullptr) << "the main window appears";
    EXPECT_TRUE(WaitForChildTitle(main, name, 60000)) << ChildTitle(main).c_str();
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right - r.left, 1000);

    // The shell registration, with the program's path quoted.
    const std::wstring exe = testpaths::ProgramFile();
    const std::wstring exeName = exe.substr(exe.find_last_of(L'\\') + 1);
    EXPECT_EQ(ScratchProfile::Text(L"Software\\Classes\\.kyv", nullptr), L"Kyvolon");
    std::wstring command = ScratchProfile::Text(L"Software\\Classes\\Kyvolon\\shell\\open\\command", nullptr);
    EXPECT_EQ(command.substr(0, 1), L"\"");
    EXPECT_NE(command.find(exeName + L"\" \"%1\""), std::wstring::npos) << command.c_str();
    EXPECT_EQ(ScratchProfile::Text(L"Software\\Classes\\.ged", nullptr), L"GEDCOM");
    EXPECT_EQ(ScratchProfile::Int(kProfile + L"\\Settings", L"Migrated"), 1);

    // A second start gives its file to the first and ends.
    ProgramProcess again;
    ASSERT_TRUE(again.Start(L"\"" + second + L"\""));
    EXPECT_TRUE(again.Wait(60000)) << "the second start ends";
    EXPECT_TRUE(WaitForChildTitle(main, L"second.kyv", 60000)) << ChildTitle(main).c_str();
    EXPECT_EQ(testpaths::CountMainWindows(program.Handle()), 1) << "one main window";
    EXPECT_EQ(testpaths::CountMainWindows(again.Handle()), 0) << "the second start made none";

    // Closing writes Start Up.
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.Wait(60000)) << "the program ends after its window closed";
    EXPECT_EQ(ScratchProfile::Text(startUp, L"FamilyFile"), second);
    EXPECT_EQ(ScratchProfile::Int(startUp, L"Maximized"), 0);
    EXPECT_EQ(ScratchProfile::Int(startUp, L"Window cx"), 1000);
    EXPECT_EQ(ScratchProfile::Text(kProfile + L"\\Recent File List", L"File1"), second);
}
