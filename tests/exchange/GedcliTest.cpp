// tests/exchange/GedcliTest.cpp
// The test tool gedcli exports a family file without a window: it prints
// the counts, the written file passes the structural checker, and a file
// that cannot be opened gives a non-zero exit code.
#include "db/model/UserEvent.h"
#include "tests/exchange/ExportFamily.h"
#include "tests/exchange/ExportTestKit.h"
#include "tests/exchange/ImportedFile.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

// Runs gedcli with the arguments; its exit code, its output in out.
DWORD RunTool(const std::wstring& arguments, std::string& out)
{
    const std::wstring exe = testpaths::BinDir() + L"\\gedcli.exe";
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return 99;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    const BOOL started = CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &si, &pi);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return 98;
    }
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 97;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

// The events of the open family file's first individual, each as its
// type's tag, title and twelve sentences; unsaid gets the built-in types
// (those with a tag) without a first sentence.
std::vector<std::wstring> EventTypesOfFirstPerson(std::vector<std::wstring>* unsaid = nullptr)
{
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, 1, 'I');
    std::vector<std::wstring> out;
    for (int32_t e : events) {
        CUserEvent ev;
        CEventType type;
        if (!K5_GetRecord(e, kKindEvent, &ev, 0, kNavExact) ||
            !K5_GetRecord(ev.GetEventTypeNumber(), kKindEventType, &type, 0, kNavExact)) {
            out.push_back(L"unreadable event " + std::to_wstring(e));
            continue;
        }
        std::wstring text = (const wchar_t*)type.GetGedcomTag() + std::wstring(L" ") + (const wchar_t*)type.GetTitle();
        for (int i = 0; i < kEventTypeSentences; ++i) text += L" | " + std::wstring((const wchar_t*)type.GetSentence(i));
        out.push_back(text);
        if (unsaid && !type.GetGedcomTag().IsEmpty() && type.GetSentence(0).IsEmpty())
            unsaid->push_back((const wchar_t*)type.GetGedcomTag());
    }
    return out;
}

} // namespace

TEST(Gedcli, ExportsAFamilyFileWithoutAWindow)
{
    ExportFamily family;
    K5_CloseFile(family.path.c_str());   // the tool opens it itself
    const std::wstring out = family.dir.File(L"tool.ged");
    std::string printed;
    ASSERT_EQ(RunTool(L"export \"" + family.path + L"\" \"" + out + L"\" --charset ansel --version 40", printed), 0u)
        << printed;
    EXPECT_NE(printed.find("individuals 11"), std::string::npos) << printed;
    EXPECT_NE(printed.find("families 5"), std::string::npos) << printed;
    EXPECT_TRUE(CheckGedcomFiles({out}).empty());
    printed.clear();
    EXPECT_EQ(RunTool(L"check \"" + out + L"\"", printed), 0u) << printed;

    printed.clear();
    EXPECT_NE(RunTool(L"export \"" + family.dir.File(L"none.kyv") + L"\" \"" + out + L"\"", printed), 0u);
    EXPECT_NE(RunTool(L"frobnicate", printed), 0u);
}

TEST(Gedcli, ImportsAndRunsTheRoundTrip)
{
    ExportFamily family;
    K5_CloseFile(family.path.c_str());
    const std::wstring ged = family.dir.File(L"tool.ged");
    std::string printed;
    ASSERT_EQ(RunTool(L"export \"" + family.path + L"\" \"" + ged + L"\"", printed), 0u) << printed;
    printed.clear();
    ASSERT_EQ(RunTool(L"import \"" + ged + L"\" \"" + family.dir.File(L"back.kyv") + L"\"", printed), 0u) << printed;
    EXPECT_NE(printed.find("individuals 11"), std::string::npos) << printed;
    EXPECT_NE(printed.find("marriages 5"), std::string::npos) << printed;
    printed.clear();
    EXPECT_EQ(RunTool(L"roundtrip \"" + ged + L"\" \"" + family.dir.Path() + L"\"", printed), 0u) << printed;
    EXPECT_EQ(RunTool(L"import \"" + family.dir.File(L"none.ged") + L"\" \"" + family.dir.File(L"x.kyv") + L"\"", printed),
              1u) << "a file that cannot be read";
}

TEST(Gedcli, EchoesTheReportWithItsAccentedAndCyrillicLetters)
{
    testpaths::ScratchDir dir;
    const std::wstring ged = dir.File(L"accents.ged");
    // "Généalogie" and "Тверь" in UTF-8, in the report's writer and submitter lines.
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, "0 HEAD\n1 SOUR G\xC3\xA9n\xC3\xA9alogie\n1 SUBM @U1@\n1 CHAR UTF-8\n"
                                               "0 @U1@ SUBM\n1 NAME \xD0\xA2\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C\n0 TRLR\n"));
    std::string printed;
    ASSERT_EQ(RunTool(L"import \"" + ged + L"\" \"" + dir.File(L"accents.kyv") + L"\"", printed), 0u) << printed;
    EXPECT_NE(printed.find("G\xC3\xA9n\xC3\xA9alogie"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\xD0\xA2\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C"), std::string::npos) << printed;
}

// gedcli's import is the program's: the events it makes have the program's
// event types with their sentences (a book leaves out an event whose type
// has none).
TEST(Gedcli, ImportsWithTheProgramsEventTypesAndSentences)
{
    LanguageLibraryScope strings;
    testpaths::ScratchDir dir;
    const std::wstring ged = testpaths::DataDir() + L"\\gedcom\\faults\\tool-event-types.ged";
    const std::wstring kyv = dir.File(L"tool.kyv");
    std::string printed;
    ASSERT_EQ(RunTool(L"import \"" + ged + L"\" \"" + kyv + L"\"", printed), 0u) << printed;
    ASSERT_EQ(K5_OpenFile(kyv.c_str(), kFileCurrent), 1);
    std::vector<std::wstring> unsaid;
    const std::vector<std::wstring> tool = EventTypesOfFirstPerson(&unsaid);
    K5_CloseFile(kyv.c_str());
    ImportedFile command(testpaths::ReadFileBytes(ged));
    ASSERT_EQ(command.Person(L"Ada /Tool/"), 1);
    const std::vector<std::wstring> program = EventTypesOfFirstPerson();
    ASSERT_EQ(program.size(), 4u) << "OCCU, EMIG, RESI and the EVEN are events of their types";
    EXPECT_EQ(tool, program);
    EXPECT_TRUE(unsaid.empty()) << "a type without its sentence: " << testing::PrintToString(unsaid);
}
