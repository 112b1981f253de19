// tests/base/SettingsFilesTest.cpp
// The settings-file header, the naming of new files and the listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/CoreServices.h"
#include "base/SettingsFiles.h"
#include "tests/support/TestPaths.h"

namespace {

// Checks how settings files are written, named and listed, comparing them with headers built byte
// by byte apart from the code under test. This variable holds the path of the open family file,
// and FamilyPath hands it over once installed with SetFamilyFilePathHook. A test that needs a
// family sets the variable, installs the hook and clears it again at the end, because both outlive
// the test. Listings are observed through a subclass that collects the reported names and paths.
std::wstring g_familyPath;
std::wstring FamilyPath() { return g_familyPath; }

// A listing whose folder is a scratch folder and that records what it lists.
template <class Base = CSettingsFileSpec>
struct RecordingKind : Base {
    // The template lets one constructor pass on either a text or a single-character kind, which
    // pick different base constructors. An empty folder keeps the one the base class chose.
    template <class A> RecordingKind(A kind, const std::wstring& folder) : Base(kind)
    { if (!folder.empty()) this->m_strFolder = folder.c_str(); }
    // Returning 1 counts the entry and lets the listing go on, -1 ends it. With stopAfter 1 the
    // second entry gets -1, so two names are recorded but one is counted. With 0 it never stops.
    int OnListEntry(const CString& name, const CString& path) override
    {
        names.push_back(name);
        paths.push_back(path);
        return stopAfter && (int)names.size() > stopAfter ? -1 : 1;
    }
    std::vector<CString> names, paths;
    int stopAfter = 0;
};

// Lays out an optional marker word, the name, then the family file name or a zero word when there
// is none. Passing 0 as the first word leaves the marker out, which gives the older form.
std::string Header(uint16_t first, const std::wstring& name, const std::wstring* family)
{
    std::string b;
    // Low byte first, whatever the byte order of the machine.
    auto word = [&](uint16_t w) { b += (char)(w & 0xFF); b += (char)(w >> 8); };
    auto text = [&](const std::wstring& t) {
        // The length counts bytes and includes the terminator: "Smith" gives 2 * 5 + 2 = 12.
        word((uint16_t)(2 * t.size() + 2));
        for (wchar_t ch : t) word((uint16_t)ch);
        word(0);
    };
    if (first)
        word(first);
    text(name);
    if (family) text(*family); else word(0);
    return b;
}

} // namespace

TEST(SettingsFiles, HeaderBytesAndReadingBack)
{
    testpaths::ScratchDir dir;
    g_familyPath = dir.File(L"Smith.kyv");
    SetFamilyFilePathHook(FamilyPath);

    std::wstring program = dir.File(L"a.fld"), family = dir.File(L"a.kyt");
    ASSERT_EQ(0, WriteSettingsFileHeader(program.c_str(), L"Smith", TRUE));
    ASSERT_EQ(0, WriteSettingsFileHeader(family.c_str(), L"Smith", FALSE));
    // Only the file name is stored, not the folder, although the hook returns a full path.
    std::wstring familyName = L"Smith.kyv";
    EXPECT_EQ(Header(kSettingsMarker, L"Smith", nullptr), testpaths::ReadFileBytes(program));
    EXPECT_EQ(Header(kSettingsMarker, L"Smith", &familyName), testpaths::ReadFileBytes(family));
    EXPECT_EQ('\x32', testpaths::ReadFileBytes(program)[0]);

    // Content after the header stays where the reader leaves the file.
    std::string older = Header(0, std::wstring(7, L'x'), nullptr) + "CONTENT";
    // Without a marker the first word is the name's length: 2 * 7 + 2 = 16, or 0x0010.
    ASSERT_EQ(0x0010, (uint8_t)older[0] | (uint8_t)older[1] << 8);
    std::wstring olderPath = dir.File(L"old.fld");
    ASSERT_TRUE(testpaths::WriteFileBytes(olderPath, older));

    struct { std::wstring path; int kind; const wchar_t* name; } cases[] = {
        { program, kSettingsKindMarked, L"Smith" },
        { family, kSettingsKindMarked, L"Smith" },
        { olderPath, kSettingsKindOlder, L"xxxxxxx" },
    };
    for (const auto& c : cases) {
        CFile file(c.path.c_str(), CFile::modeRead);
        CString name;
        EXPECT_EQ(c.kind, ReadSettingsFileName(file, &name));
        EXPECT_STREQ(c.name, name);
        // The 7 is the length of "CONTENT". The reader has to stop right behind the header, which
        // in the other two files is also the end of the file.
        EXPECT_EQ(file.GetLength() - (c.path == olderPath ? 7 : 0), file.GetPosition());
    }

    // Files that end inside the header read as kind 0.
    std::string whole = Header(kSettingsMarker, L"Smith", &familyName);
    // The whole header is 2 + 14 + 22 = 38 bytes. The cuts leave nothing, half the marker, half
    // the name's length, two letters of the name, and all but the last byte.
    for (size_t cut : { (size_t)0, (size_t)1, (size_t)3, (size_t)8, whole.size() - 1 }) {
        std::wstring path = dir.File(L"short.fld");
        ASSERT_TRUE(testpaths::WriteFileBytes(path, whole.substr(0, cut)));
        CFile file(path.c_str(), CFile::modeRead);
        EXPECT_EQ(0, ReadSettingsFileName(file, nullptr)) << cut;
    }
    SetFamilyFilePathHook(nullptr);
}

TEST(SettingsFiles, NewFileNames)
{
    testpaths::ScratchDir dir;
    RecordingKind<> listing(L"fld", dir.Path());
    EXPECT_STREQ(L"*.fld", listing.m_strPattern);
    // Name and number together fill eight characters: five letters leave three digits, and a
    // longer name is cut to seven to leave one. Characters not allowed in a file name become 0,
    // and a blank name gives digits only. The order matters, as the second Smith needs the file
    // made by the first.
    struct { const wchar_t* name; const wchar_t* file; } cases[] = {
        { L"Smith", L"Smith001.fld" },
        { L"Smith", L"Smith002.fld" },             // the first one exists now
        { L"Abcdefghij", L"Abcdefg1.fld" },
        { L"   ", L"00000001.fld" },
        { L"..\\..\\x", L"..0..0x1.fld" },         // stays inside the folder
        { L"a/b:c*d", L"a0b0c0d1.fld" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(listing.CreateFile(c.name)) << c.name;
        EXPECT_STREQ((dir.Path() + L"\\" + c.file).c_str(), listing.m_strPath);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(listing.m_strPath));
    }
}

TEST(SettingsFiles, ListingOfTheProgramFolderKind)
{
    testpaths::ScratchDir dir;
    RecordingKind<> listing(L".lay", dir.Path());
    const CString longest(L'L', kMaxSettingsName);
    ASSERT_TRUE(listing.CreateFile(L"Short"));
    ASSERT_TRUE(listing.CreateFile(longest));            // 48 characters: saved and listed again
    ASSERT_TRUE(listing.CreateFile(CString(L'M', 60)));  // longer: cut to what the field allows
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"empty.lay"), ""));
    // Overwrites the name's length, normally 2 for an empty name, with 0. The explicit count of 2
    // is needed because the replacement text consists of zero bytes.
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"zero.lay"), Header(kSettingsMarker, L"", nullptr).replace(2, 2, "\0\0", 2)));
    std::string tooLong = Header(kSettingsMarker, std::wstring(49, L'T'), nullptr);
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"toolong.lay"), tooLong));
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"older.lay"), Header(0, L"Older", nullptr)));
    // A folder that matches the pattern must not be reported as a file.
    CreateDirectoryW(dir.File(L"folder.lay").c_str(), nullptr);

    // Short, the two 48-character names and the older file count. The empty file, the zero length,
    // the 49-character name and the folder are passed over.
    EXPECT_EQ(4, listing.ListFiles());
    std::vector<std::wstring> names;
    for (const CString& n : listing.names) names.push_back(n.Str());
    // The order in which files are found depends on the file system, so the names are sorted
    // before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{ longest.Str(), std::wstring(48, L'M'), L"Older", L"Short" }), names);

    RecordingKind<> first(L".lay", dir.Path());
    first.stopAfter = 1;
    EXPECT_EQ(1, first.ListFiles());
    EXPECT_EQ(2u, first.names.size());
}

TEST(SettingsFiles, FamilyFolderKindListsFilesOfTheOpenFamily)
{
    testpaths::ScratchDir dir;
    g_familyPath = dir.File(L"Smithfam.kyv");
    SetFamilyFilePathHook(FamilyPath);
    // With no folder given, the folder and the three-letter start of the pattern both come from
    // the family path.
    RecordingKind<> listing(L't', std::wstring());
    EXPECT_STREQ(L"Smi*.kyt", listing.m_strPattern);
    EXPECT_STREQ(dir.Path().c_str(), listing.m_strFolder);

    ASSERT_TRUE(listing.CreateFile(L"Mine"));
    EXPECT_STREQ(dir.File(L"Smi00001.kyt").c_str(), listing.m_strPath);
    // Smithson also begins with Smi, so its file matches the pattern and only the family name in
    // the header can rule it out. The upper-case name must still match.
    std::wstring other = L"Smithson.kyv", upper = L"SMITHFAM.KYV";
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"Smi00002.kyt"), Header(kSettingsMarker, L"Other", &other)));
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"Smi00003.kyt"), Header(kSettingsMarker, L"Upper", &upper)));
    // A header that names no family is listed for whichever family is open.
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"Smi00004.kyt"), Header(kSettingsMarker, L"Any", nullptr)));
    // A family name this long must make the listing pass over the file, not end it.
    std::wstring longFamily(300, L'f');
    ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(L"Smi00005.kyt"), Header(kSettingsMarker, L"Long", &longFamily)));

    EXPECT_EQ(3, listing.ListFiles());
    std::vector<std::wstring> names;
    for (const CString& n : listing.names) names.push_back(n.Str());
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{ L"Any", L"Mine", L"Upper" }), names);
    SetFamilyFilePathHook(nullptr);

    // Without the hook there is no family path to derive a folder from, so creating fails and
    // listing finds nothing.
    RecordingKind<> closed(L't', std::wstring());   // no family file open
    EXPECT_FALSE(closed.CreateFile(L"Mine"));
    EXPECT_EQ(0, closed.ListFiles());
}
