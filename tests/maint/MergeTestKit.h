// tests/maint/MergeTestKit.h
// A family file of the merge and duplicate-scan tests, made through the K5_
// functions and open as the engine's while the object lives: in memory
// (its bytes can be compared) or on disk (the scan's work file lies beside
// it). People with names, sex and dates, couples and children; engine
// messages captured, the engine's clock fixed, dates in English.
#ifndef KYV_TESTS_MAINT_MERGETESTKIT_H
#define KYV_TESTS_MAINT_MERGETESTKIT_H

#include "base/MessageCapture.h"
#include "db/engine/EngineServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/EngineTestKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace mkit {

class Family {
public:
    explicit Family(bool inMemory = true) : m_inMemory(inMemory)
    {
        EngineServices s = {};
        m_previousMessage = SetAppMessageCapture([](HWND, const wchar_t* text, const wchar_t*, UINT) {
            Messages().push_back(text ? text : L"");
            return IDOK;
        });
        s.Seconds = []() -> uint32_t { return 1015319250; };
        SetEngineServices(s);
        Messages().clear();
        path = inMemory ? L"family.kyv" : dir.File(L"family.kyv");
        if (inMemory) m_engine.SetFileOpener(&files);
        EXPECT_EQ(m_engine.Create(path), 1);
        EXPECT_EQ(m_engine.Open(path, kFileCurrent, 0), 1);
        m_previous = K5_SetEngine(&m_engine);
    }
    ~Family()
    {
        m_engine.Close();
        K5_SetEngine(m_previous == &m_engine ? nullptr : m_previous);
        SetEngineServices(EngineServices{});
        SetAppMessageCapture(m_previousMessage);
    }
    AppMessageFn m_previousMessage = nullptr;   // restored at the end
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    // A person with a primary name (slash form), sex, and optional birth
    // and christening dates.
    LONG Person(const wchar_t* name, char sex, const wchar_t* birth = L"", const wchar_t* christening = L"")
    {
        CIndividual ind;
        ind.AddName(new CName(name, kNamePrimary));
        ind.GetIndividualSex().SetLetter(sex);
        ind.GetBirth().GetDate().SetText(birth);
        ind.GetChristening().GetDate().SetText(christening);
        const LONG n = K5_AddRecord(kKindIndividual, 0, &ind);
        EXPECT_GT(n, 0);
        return n;
    }
    // A marriage of husband and wife (either 0: none) with its children.
    LONG Couple(LONG husband, LONG wife, std::initializer_list<LONG> children = {})
    {
        const LONG m = husband > 0 ? K5_SetRelation(husband, wife, kRelHusband, 0) : K5_SetRelation(wife, 0, kRelWife, 0);
        EXPECT_GT(m, 0);
        for (LONG c : children) EXPECT_GT(K5_SetRelation(c, 0, kRelFather, m), 0);
        return m;
    }
    // The engine's file reopened for reading only.
    void ReopenReadOnly()
    {
        m_engine.Close();
        ASSERT_EQ(m_engine.OpenForCheck(path, 1), 1);
    }
    std::string Bytes() const { return files.Get(path); }
    CFamilyFile& Engine() { return m_engine; }

    static std::vector<std::wstring>& Messages()
    {
        static std::vector<std::wstring> list;
        return list;
    }

    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    kit::MemoryOpener files;
    std::wstring path;

private:
    bool m_inMemory;
    CFamilyFile m_engine;
    CFamilyFile* m_previous = nullptr;
};

} // namespace mkit

#endif
