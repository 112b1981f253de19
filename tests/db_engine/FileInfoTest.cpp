// tests/db_engine/FileInfoTest.cpp
// A family file probed without opening it, an event type found by its
// title, and check and repair: a plain failure while no check run is
// installed, the run's own result once one is, the file reopened after.
#include "afx/afx.h"
#include "db/model/BuiltInTables.h"
#include "db/model/UserEvent.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/support/TestPaths.h"

#include <cwctype>

namespace {

// A header image of 1685 bytes with the given text at 0 and two words.
std::string Version4Header(int32_t individuals, int32_t marriages)
{
    std::string h(1685, '\0');
    // The length is given because the text contains a zero byte, at which a plain character
    // pointer would stop.
    h.replace(0, 4, std::string("KYV\0", 4));
    // The counts lie at 14 and 30, which are not multiples of four, so they are copied bytewise
    // and not stored through an int32_t pointer.
    std::memcpy(&h[14], &individuals, 4);
    std::memcpy(&h[30], &marriages, 4);
    return h;
}

TEST(FamilyFileInfo, CurrentOlderAndOtherFiles)
{
    rlkit::MessageCapture messages;
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    K5_SetEngine(&engine);
    const std::wstring current = dir.File(L"current.kyv");
    ASSERT_EQ(K5_CreateFile(current.c_str()), 1);
    ASSERT_EQ(K5_OpenFileDefault(current.c_str()), 1);
    for (int i = 0; i < 3; ++i) ASSERT_GT(K5_AddRecord(kKindIndividual, 0, nullptr), 0);
    for (int i = 0; i < 2; ++i) ASSERT_GT(K5_AddRecord(kKindMarriage, 0, nullptr), 0);
    // The file is closed and the engine taken away first, so the probe has to get its counts of 3
    // and 2 from the file alone.
    ASSERT_EQ(K5_CloseFile(nullptr), 1);
    K5_SetEngine(nullptr);

    const std::wstring older = dir.File(L"older.kyv"), gedcom = dir.File(L"tree.ged"), shortFile = dir.File(L"short.kyv");
    ASSERT_TRUE(testpaths::WriteFileBytes(older, Version4Header(12, 5)));
    ASSERT_TRUE(testpaths::WriteFileBytes(gedcom, "0 HEAD\r\n1 CHAR UTF-8\r\n" + std::string(2000, ' ')));
    // The first 100 bytes still hold the opening text and both counts, the last of which ends at
    // 34. Only the length can make the probe refuse this file.
    ASSERT_TRUE(testpaths::WriteFileBytes(shortFile, Version4Header(12, 5).substr(0, 100)));
    std::string badFormat = testpaths::ReadFileBytes(current);
    // Changes one byte of a file that is otherwise recognised, so the refusal rests on the format
    // number alone.
    badFormat[12] = 3;
    const std::wstring unknown = dir.File(L"format3.kyv");
    ASSERT_TRUE(testpaths::WriteFileBytes(unknown, badFormat));

    // Kind 104 stands for a current file, 103 for an older one and 0 for anything else. With 0,
    // the counts are expected to keep the -1 set by the caller.
    struct Case {
        std::wstring path;
        int kind;
        int32_t individuals, marriages;
    } cases[] = {
        {current, 104, 3, 2}, {older, 103, 12, 5}, {gedcom, 0, -1, -1}, {shortFile, 0, -1, -1}, {unknown, 0, -1, -1},
    };
    for (const Case& c : cases) {
        int32_t individuals = -1, marriages = -1;
        int64_t size = -1;
        std::wstring modified;
        CFileException error;
        EXPECT_EQ(GetFamilyFileInfo(c.path.c_str(), &individuals, &marriages, &modified, &size, &error), c.kind);
        EXPECT_EQ(individuals, c.individuals);
        EXPECT_EQ(marriages, c.marriages);
        if (!c.kind) continue;
        EXPECT_EQ(size, (int64_t)testpaths::ReadFileBytes(c.path).size());
        // The date text (empty while the date library is not started), then " hh:mm:ss".
        ASSERT_GE(modified.size(), 9u);
        // The nine characters are the blank and hh:mm:ss. The length is asserted first because
        // size() is unsigned, and subtracting 9 from a shorter text would wrap round.
        const std::wstring time = modified.substr(modified.size() - 9);
        EXPECT_TRUE(time[0] == L' ' && time[3] == L':' && time[6] == L':' && iswdigit(time[1]) && iswdigit(time[8]))
            << modified;
    }

    CFileException error;
    // The four results may be null when the caller wants only the kind and the cause of a failure.
    EXPECT_EQ(GetFamilyFileInfo(dir.File(L"missing.kyv").c_str(), nullptr, nullptr, nullptr, nullptr, &error), 0);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_TRUE(messages.Take().empty()) << "the probe shows nothing";
}

TEST(FamilyFileInfo, EventTypeByTitle)
{
    rlkit::K5FamilyFile f;
    // An event type keeps the position of its title string in word 0, so the text is added first
    // and its position stored. Checks inside use EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    auto titled = [&](const wchar_t* title) {
        const int32_t n = f.file.AddRecord(CodeOf(kKindEventType), 0, nullptr);
        EXPECT_EQ(f.file.SetRecordWord(kTypeEventType, n, 0, f.file.AddString(title, 4)), 1);
        return n;
    };
    const int32_t graduation = titled(L"Graduation");
    const int32_t military = titled(L"Military service");
    // The second type is looked up first, so a search that merely returned the first record would
    // fail here.
    EXPECT_EQ(K5_FindEventTypeByTitle(L"Military service", nullptr), military);
    EXPECT_EQ(K5_FindEventTypeByTitle(L"Graduation", nullptr), graduation);
    EXPECT_EQ(K5_FindEventTypeByTitle(L"graduation", nullptr), 0) << "the title is compared exactly";
    EXPECT_EQ(K5_FindEventTypeByTitle(L"Gradu", nullptr), 0);
    ASSERT_EQ(K5_DeleteRecord(graduation, kKindEventType), 1);
    EXPECT_EQ(K5_FindEventTypeByTitle(L"Graduation", nullptr), 0) << "a deleted type is not found";
}

TEST(FamilyFileInfo, BuiltInEventTypesOnOpen)
{
    rlkit::MessageCapture messages;
    testpaths::ScratchDir dir;
    // The built-in types of the English language library.
    HMODULE strings = LoadLibraryExW((testpaths::BinDir() + L"\\KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(strings, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    // The default types are loaded while this library is the resource source, so the handle must
    // be set before the call below.
    AfxSetResourceHandle(strings);
    LoadDefaultEventTypes();
    const int builtIn = GetDefaultEventTypeCount();
    ASSERT_GT(builtIn, 0);

    CFamilyFile engine;
    K5_SetEngine(&engine);
    const std::wstring path = dir.File(L"types.kyv");
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    // Opening through the engine itself adds no event types; only K5_OpenFile, used further down,
    // puts the built-in ones into an empty list.
    ASSERT_EQ(engine.Open(path, kFileCurrent, 0), 1);
    EXPECT_EQ(engine.LoadEventTypeList().size(), 0u) << "not asked for";
    K5_CloseFile(nullptr);
    ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    EXPECT_EQ(engine.LoadEventTypeList().size(), (size_t)builtIn);
    CEventType first;
    // Passing an object makes the search load the record it finds; the other searches pass null
    // and use only the number.
    const LONG n = K5_FindEventTypeByTitle(GetDefaultEventType(0)->GetTitle(), &first);
    EXPECT_GT(n, 0);
    EXPECT_STREQ(first.GetTitle(), GetDefaultEventType(0)->GetTitle()) << "loaded into the object";
    EXPECT_EQ(first.GetRecordNumber(), n);
    K5_CloseFile(nullptr);
    ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    // A second open must not add the types again, or the count would be twice builtIn.
    EXPECT_EQ(engine.LoadEventTypeList().size(), (size_t)builtIn) << "a file that has types keeps its own";
    EXPECT_TRUE(messages.Take().empty());
    K5_CloseFile(nullptr);
    K5_SetEngine(nullptr);
    FreeDefaultEventTypes();
    // The earlier handle goes back before the library is freed, so the framework never holds a
    // handle to an unloaded module.
    AfxSetResourceHandle(previous);
    FreeLibrary(strings);
}

// What the installed check run saw.
struct RunLog {
    // The check run is installed as a plain function pointer with no room for an object, so what
    // it sees is kept in function-local statics. They outlast a test, which is why the counter is
    // set to 0 before use.
    static int& Calls() { static int n = 0; return n; }
    static int& Result() { static int r = 0; return r; }
    static std::wstring& Path() { static std::wstring p; return p; }
    static int Run(const wchar_t* checkPath, const wchar_t*, CFamilyFile* engine, int fix)
    {
        ++Calls();
        // The path is kept only when an engine was passed, its file is open and fix is set.
        // Comparing it with the expected path therefore checks all of these at once.
        Path() = engine && engine->IsOpen() && fix ? checkPath : L"";
        return Result();
    }
};

TEST(CheckAndRepair, FailsPlainlyWithoutACheckAndReopens)
{
    rlkit::MessageCapture messages;
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    K5_SetEngine(&engine);
    const std::wstring a = dir.File(L"a.kyv"), b = dir.File(L"b.kyv"), ged = dir.File(L"c.ged");
    ASSERT_EQ(K5_CreateFile(b.c_str()), 1);
    ASSERT_EQ(K5_CreateFile(a.c_str()), 1);
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, "0 HEAD\r\n"));
    ASSERT_EQ(K5_OpenFileDefault(a.c_str()), 1);

    RunLog::Calls() = 0;
    // With no run installed the result is 0 and nothing is shown, yet the file that was open
    // before has to be open again afterwards.
    EXPECT_EQ(K5_CheckAndRepair(a.c_str(), b.c_str(), nullptr, 1), 0) << "nothing was checked";
    EXPECT_TRUE(messages.Take().empty());
    EXPECT_TRUE(engine.IsOpen());
    EXPECT_EQ(std::wstring(K5_GetFileName()), a) << "the file is reopened";

    K5_SetCheckRepairRun(&RunLog::Run);
    // Both results are tried because 0 is also the answer when no run is installed; here the path
    // and the call count show that the run really took place.
    for (int result : {1, 0}) {
        RunLog::Result() = result;
        EXPECT_EQ(K5_CheckAndRepair(a.c_str(), b.c_str(), nullptr, 1), result);
        EXPECT_EQ(RunLog::Path(), b) << "the run works on the file to check, opened";
        EXPECT_EQ(std::wstring(K5_GetFileName()), a);
    }
    EXPECT_EQ(RunLog::Calls(), 2);

    // The file is refused before the run is reached, so the count stays at 2, and the file open
    // before is still reopened.
    EXPECT_EQ(K5_CheckAndRepair(a.c_str(), ged.c_str(), nullptr, 1), 0);
    EXPECT_EQ(messages.Take().size(), 1u) << "not a current family file";
    EXPECT_EQ(RunLog::Calls(), 2);
    EXPECT_TRUE(engine.IsOpen());

    EXPECT_EQ(K5_CheckAndRepair(L"", b.c_str(), nullptr, 0), 0);
    EXPECT_FALSE(engine.IsOpen()) << "nothing to reopen";
    // The installed pointer is not tied to this engine, so it is taken out again to keep it from
    // later tests.
    K5_SetCheckRepairRun(nullptr);
    K5_SetEngine(nullptr);
}

} // namespace
