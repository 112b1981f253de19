// tests/search/SearchTestFamily.h
// A family file of the search tests, made through the K5_ functions and
// open while the object lives: on disk in a scratch folder, or in memory
// where writes can be made to fail. People with names and sex, couples
// (either spouse may be missing) and children in order. Engine messages are
// captured, so no box ever appears; the engine's clock stands still, so a
// record written again keeps its time stamp; the date library runs in
// English.
#ifndef KYV_TESTS_SEARCH_SEARCHTESTFAMILY_H
#define KYV_TESTS_SEARCH_SEARCHTESTFAMILY_H

#include "base/CoreServices.h"
#include "base/MessageCapture.h"
#include "db/engine/EngineServices.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/EngineTestKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class SearchTestFamily {
public:
    static constexpr uint32_t kClock = 1015319250;   // the engine's fixed time

    explicit SearchTestFamily(bool inMemory = false) : m_inMemory(inMemory)
    {
        EngineServices s = {};
        m_previousMessage = SetAppMessageCapture([](HWND, const wchar_t* text, const wchar_t* caption, UINT) {
            EngineMessages().push_back(std::wstring(caption ? caption : L"") + L"|" + (text ? text : L""));
            return IDOK;
        });
        s.Seconds = []() -> uint32_t { return kClock; };
        SetEngineServices(s);
        EngineMessages().clear();
        if (inMemory) {
            path = dir.File(L"family.kyv");   // only its name is in memory; files beside it are on disk
            m_memory.SetFileOpener(&files);
            EXPECT_EQ(m_memory.Create(path), 1);
            EXPECT_EQ(m_memory.Open(path, kFileCurrent, 0), 1);
            K5_SetEngine(&m_memory);
        } else {
            path = dir.File(L"family.kyv");
            EXPECT_EQ(K5_CreateFile(path.c_str()), 1);
            EXPECT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
        }
    }
    ~SearchTestFamily()
    {
        if (m_inMemory) {
            K5_SetEngine(nullptr);
        } else {
            K5_CloseFile(path.c_str());
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        SetEngineServices(EngineServices{});
        SetAppMessageCapture(m_previousMessage);
    }
    SearchTestFamily(const SearchTestFamily&) = delete;
    SearchTestFamily& operator=(const SearchTestFamily&) = delete;
    AppMessageFn m_previousMessage = nullptr;   // restored at the end

    // Closes the file on disk and opens it again for reading only.
    void ReopenReadOnly()
    {
        ASSERT_FALSE(m_inMemory);
        K5_CloseFile(path.c_str());
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    }

    // A new individual with a primary name (slash form) and a sex letter.
    LONG Person(const wchar_t* name, char sex)
    {
        CIndividual ind;
        ind.AddName(new CName(name, kNamePrimary));
        ind.GetIndividualSex().SetLetter(sex);
        const LONG n = K5_AddRecord(kKindIndividual, 0, &ind);
        EXPECT_GT(n, 0) << "person added";
        return n;
    }
    // A marriage of husband and wife (0: none) with its children in order.
    LONG Couple(LONG husband, LONG wife, std::initializer_list<LONG> children = {})
    {
        const LONG m = husband > 0 ? K5_SetRelation(husband, wife, kRelHusband, 0) : K5_SetRelation(wife, 0, kRelWife, 0);
        EXPECT_GT(m, 0) << "marriage made";
        for (LONG c : children) Child(m, c);
        return m;
    }
    void Child(LONG marriage, LONG child) { EXPECT_GT(K5_SetRelation(child, 0, kRelFather, marriage), 0) << "child linked"; }

    // Two people related in 256 disjoint ways: a couple (its marriage in
    // *couple) has 32 children; the first 16 marry among themselves and
    // their descendants narrow to the first person four generations down,
    // the other 16 to the second person.
    std::pair<LONG, LONG> ManyPairings(LONG* couple)
    {
        const LONG x = Person(L"Adam /Stone/", 'M'), y = Person(L"Eva /Stone/", 'F');
        std::vector<LONG> children;
        for (int i = 0; i < 32; ++i) children.push_back(Person(L"Child /Stone/", i % 2 ? 'F' : 'M'));
        *couple = Couple(x, y);
        for (LONG c : children) Child(*couple, c);
        auto narrow = [this](std::vector<LONG> level) {
            while (level.size() > 1) {
                std::vector<LONG> next;
                for (size_t i = 0; i < level.size(); i += 2) {
                    const LONG child = Person(L"Heir /Stone/", next.size() % 2 ? 'F' : 'M');
                    Couple(level[i], level[i + 1], {child});
                    next.push_back(child);
                }
                level = next;
            }
            return level[0];
        };
        const LONG first = narrow(std::vector<LONG>(children.begin(), children.begin() + 16));
        return {first, narrow(std::vector<LONG>(children.begin() + 16, children.end()))};
    }

    static std::vector<std::wstring>& EngineMessages()
    {
        static std::vector<std::wstring> list;
        return list;
    }
    // True when a captured message shows the string of id.
    static bool Shown(UINT id)
    {
        const std::wstring text = LoadStringText(id);
        for (const std::wstring& m : EngineMessages())
            if (m.find(text) != std::wstring::npos) return true;
        return false;
    }

    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    kit::MemoryOpener files;   // the file in memory (writes can be made to fail)
    std::wstring path;

private:
    bool m_inMemory;
    CFamilyFile m_memory;
};

#endif
