// tests/db_engine/RecordLayerKit.h
// Helpers of the record-layer tests: a capture of the engine's message
// boxes (no box ever appears in a test run) and an open record layer over
// a family file held in memory.
#ifndef KYV_TESTS_DB_ENGINE_RECORDLAYERKIT_H
#define KYV_TESTS_DB_ENGINE_RECORDLAYERKIT_H

#include "base/MessageCapture.h"
#include "tests/support/LanguageLibraryScope.h"
#include "db/engine/EngineServices.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace rlkit {

// Every message the engine shows while the object lives: "caption|text",
// worded by the English language library as in the program.
class MessageCapture {
public:
    MessageCapture()
    {
        Messages().clear();
        EngineServices s = {};
        m_previousMessage = SetAppMessageCapture([](HWND, const wchar_t* text, const wchar_t* caption, UINT) {
            Messages().push_back(std::wstring(caption ? caption : L"") + L"|" + (text ? text : L""));
            return IDOK;
        });
        SetEngineServices(s);
    }
    ~MessageCapture()
    {
        SetEngineServices(EngineServices{});
        SetAppMessageCapture(m_previousMessage);
    }
    AppMessageFn m_previousMessage = nullptr;
    LanguageLibraryScope m_language;   // the engine's texts are strings of the library
    static std::vector<std::wstring>& Messages()
    {
        static std::vector<std::wstring> list;
        return list;
    }
    std::vector<std::wstring> Take()
    {
        std::vector<std::wstring> out;
        out.swap(Messages());
        return out;
    }
};

// A record layer with a new family file open, held in memory.
struct MemFamilyFile {
    MessageCapture messages;
    kit::MemoryOpener files;
    CFamilyFile file;
    const std::wstring path = L"mem.kyv";
    MemFamilyFile()
    {
        file.SetFileOpener(&files);
        EXPECT_EQ(file.Create(path), 1);
        EXPECT_EQ(file.Open(path, kFileCurrent, 0), 1);
    }
    // Adds n live individuals of the given sex; their numbers.
    std::vector<int32_t> AddIndividuals(int n, char sex = 'M')
    {
        std::vector<int32_t> out;
        uint8_t rec[kMaxRecordSize];
        for (int i = 0; i < n; ++i) {
            int32_t k = file.NewIndividualNumber(0, rec, nullptr);
            rec[202] = (uint8_t)sex;
            EXPECT_EQ(file.WriteRecord(kTypeIndividual, k, rec), 1);
            out.push_back(k);
        }
        return out;
    }
};

// The same file as the one the K5_ functions work on while it lives, with
// people made in one call.
struct K5FamilyFile : MemFamilyFile {
    K5FamilyFile() { K5_SetEngine(&file); }
    ~K5FamilyFile() { K5_SetEngine(nullptr); }
    int32_t Person(char sex = 'M') { return AddIndividuals(1, sex)[0]; }
    // A person whose primary name record holds the UTF-8 text, placed in
    // the alphabetical index.
    int32_t Named(const char* name, char sex = 'M')
    {
        const int32_t n = Person(sex);
        std::vector<uint8_t> rec(namerec::kBufferSize, 0);
        std::memcpy(rec.data() + namerec::kText, name, std::strlen(name));
        const int32_t pos = file.AppendNameRecord(rec.data(), 1, n, 0, 0);
        EXPECT_EQ(file.SetRecordWord(kTypeIndividual, n, 0, pos), 1);
        file.InsertIndexNode(n, pos);
        file.SetAlphaStale();
        return n;
    }
};

} // namespace rlkit

#endif
