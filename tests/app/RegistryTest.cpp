// tests/app/RegistryTest.cpp
// File-type registration and the one-time settings migration, read back
// from a scratch registry key.
#include <gtest/gtest.h>

#include "app/FileRegistration.h"
#include "app/SettingsMigration.h"
#include "tests/app/AppTestSupport.h"

// Both functions under test take the registry root as a parameter, so each test passes a scratch
// key, sets up the starting state under it and reads the outcome back through the same key. The
// registration test runs a table of cases, while the first migration test calls the migration
// twice on one key, so its steps depend on their order.
TEST(FileRegistration, KyvAndGedWithAForeignOwnerKept)
{
    const std::wstring exe = L"C:\\Program Files\\Kyvolon\\Kyvolon.exe";
    // The program path and %1 are quoted separately, so a path with spaces, like this one, stays a
    // single argument.
    EXPECT_EQ(MakeOpenCommand(exe), L"\"C:\\Program Files\\Kyvolon\\Kyvolon.exe\" \"%1\"");
    const struct { const wchar_t* gedOwner; bool withGedcom; const wchar_t* gedAfter; const char* why; } cases[] = {
        {nullptr, true, L"GEDCOM", "unassociated .ged is taken"},
        {L"Kyvolon", true, L"GEDCOM", "our old association"},
        {L"GEDCOM", true, L"GEDCOM", "our association"},
        {L"OtherGenealogy.File", true, L"OtherGenealogy.File", "another program's stays"},
        {nullptr, false, L"", "RegFileTypes 0: only .kyv"},
    };
    for (const auto& c : cases) {
        // A fresh key for each row, so an owner or class left by one row cannot satisfy the next.
        apptest::ScratchKey classes;
        if (c.gedOwner)
            classes.SetText(L".ged", nullptr, c.gedOwner);
        ASSERT_EQ(RegisterFileTypes(c.withGedcom, exe, classes.Get()), 1) << c.why;
        EXPECT_EQ(classes.Text(L".kyv"), L"Kyvolon") << c.why;
        EXPECT_EQ(classes.Text(L"Kyvolon"), L"Kyvolon 5");
        EXPECT_EQ(classes.Text(L"Kyvolon\\shell\\open\\command"), MakeOpenCommand(exe));
        EXPECT_EQ(classes.Text(L"Kyvolon\\DefaultIcon"), exe + L",0");
        EXPECT_EQ(classes.Text(L".ged"), c.gedAfter) << c.why;
        const bool ours = std::wstring(c.gedAfter) == L"GEDCOM";
        // An absent value reads as empty text, so the last two rows also prove that no GEDCOM icon
        // is registered when .ged is not taken.
        EXPECT_EQ(classes.Text(L"GEDCOM\\DefaultIcon"), ours ? exe + L",1" : L"") << c.why;
    }
}

TEST(SettingsMigration, CopiesOnceAndNeverChangesTheOldKey)
{
    apptest::ScratchKey software;
    const wchar_t* old = L"Orvane\\Tessaly\\Kyvolon\\Folders";
    software.SetText(old, L"Data", L"D:\\Généalogie");
    software.SetText(old, L"Backup", L"E:\\Sauvegardes");
    software.SetText(old, L"Web", L"D:\\Web");
    software.SetText(L"Orvane\\Tessaly\\Kyvolon\\Start Up", L"FamilyFile", L"D:\\Généalogie\\Famille.kyv");
    // A value this version already holds is kept.
    software.SetText(L"Orvane\\Tessaly\\Kyvolon 5\\Folders", L"Web", L"F:\\Newer");

    // Four old values are set, but Web already exists under the new key, so only Data, Backup and
    // FamilyFile count: 4 - 1 = 3.
    EXPECT_EQ(MigratePreviousSettings(software.Get()), 3);
    const wchar_t* now = L"Orvane\\Tessaly\\Kyvolon 5\\Folders";
    EXPECT_EQ(software.Text(now, L"Data"), L"D:\\Généalogie");
    EXPECT_EQ(software.Text(now, L"Backup"), L"E:\\Sauvegardes");
    EXPECT_EQ(software.Text(now, L"Web"), L"F:\\Newer");
    EXPECT_EQ(software.Text(L"Orvane\\Tessaly\\Kyvolon 5\\Start Up", L"FamilyFile"), L"D:\\Généalogie\\Famille.kyv");
    EXPECT_FALSE(software.Exists(L"Orvane\\Tessaly\\Kyvolon\\Folders\\Export")) << "nothing created";

    // The marker stops a second run from overwriting newer values.
    software.SetText(now, L"Data", L"G:\\Changed");
    EXPECT_EQ(MigratePreviousSettings(software.Get()), 0);
    EXPECT_EQ(software.Text(now, L"Data"), L"G:\\Changed");
}

TEST(SettingsMigration, NoPreviousVersionLeavesOnlyTheMarker)
{
    apptest::ScratchKey software;
    EXPECT_EQ(MigratePreviousSettings(software.Get()), 0);
    EXPECT_FALSE(software.Exists(L"Orvane\\Tessaly\\Kyvolon")) << "the old key is not created";
    // The marker's key must exist even after a run that copied nothing and returned 0.
    EXPECT_TRUE(software.Exists(L"Orvane\\Tessaly\\Kyvolon 5\\Settings"));
}
