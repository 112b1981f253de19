// tests/edit/EditTestKit.h
// Shared pieces of the edit layer's tests: the English strings, a scratch
// template folder and binary profile in memory behind the edit hooks, the
// settings in memory, the choice lists, and archive bytes as text.
#ifndef KYV_TESTS_EDIT_EDITTESTKIT_H
#define KYV_TESTS_EDIT_EDITTESTKIT_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "edit/DittoList.h"
#include "edit/EditServices.h"
#include "db/model/Temple.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/ProfileTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"

namespace edittest {

// Binary profile values of the hooks, by "section/entry".
inline std::map<std::wstring, std::vector<BYTE>>& BinaryProfile()
{
    static std::map<std::wstring, std::vector<BYTE>> values;
    return values;
}

inline std::wstring& TemplateFolder()
{
    static std::wstring folder;
    return folder;
}

// The hooks, the strings and the settings of one test; everything is put
// back when it goes.
class EditScope {
public:
    explicit EditScope(bool showOrv = false)
        : m_savedOptions(GetOptions())
    {
        uitest::UseEnglishLibrary();
        TemplateFolder() = m_dir.Path() + L"\\";
        BinaryProfile().clear();
        EditHooks hooks;
        hooks.templateFolder = []() { return TemplateFolder(); };
        hooks.readProfileBinary = [](const wchar_t* s, const wchar_t* e, std::vector<BYTE>& out) {
            auto it = BinaryProfile().find(std::wstring(s) + L"/" + e);
            if (it == BinaryProfile().end())
                return false;
            out = it->second;
            return true;
        };
        hooks.writeProfileBinary = [](const wchar_t* s, const wchar_t* e, const BYTE* d, UINT n) {
            BinaryProfile()[std::wstring(s) + L"/" + e].assign(d, d + n);
            return true;
        };
        hooks.returnAsTab = []() { return ReturnAsTab(); };
        // The program's question, answered with AskAnswer and kept as it keeps it.
        hooks.askReturnAsTab = []() {
            ++Asked();
            if (AskAnswer() >= 0)
                ReturnAsTab() = AskAnswer();
            return AskAnswer();
        };
        SetEditHooks(hooks);
        ReturnAsTab() = 0;
        AskAnswer() = 0;
        Asked() = 0;
        GetOptions().m_nShowORV = showOrv;
        GetOptions().m_nVerifyNew = 0;
        GetOptions().m_nMarkSurname = 1;
        GetOptions().m_nMarkType = 0;
        GetOptions().m_nCheckSurname = 0;
        LoadTempleTable();
        BuildFixedChoiceLists();
        GetPlacesDitto().RemoveAll();
        GetDatesDitto().RemoveAll();
    }
    ~EditScope()
    {
        SetEditHooks(EditHooks());
        GetOptions() = m_savedOptions;
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

    static int& ReturnAsTab()   // 1, 0, or -1 not chosen yet
    {
        static int value = 0;
        return value;
    }
    static int& AskAnswer()   // the answer to the question: 1, 0, -1 none
    {
        static int value = 0;
        return value;
    }
    static int& Asked()   // how often the question was asked
    {
        static int value = 0;
        return value;
    }
    std::wstring File(const wchar_t* name) const { return m_dir.File(name); }

    MemoryProfile profile;

private:
    testpaths::ScratchDir m_dir;
    COptions m_savedOptions;
};

// Bytes as "FF FE 00 ..." for readable comparisons.
inline std::string Hex(const BYTE* data, size_t size)
{
    std::string out;
    char buffer[4];
    for (size_t i = 0; i < size; ++i) {
        snprintf(buffer, sizeof buffer, "%02X", data[i]);
        if (i)
            out += ' ';
        out += buffer;
    }
    return out;
}
inline std::string Hex(const std::vector<BYTE>& bytes) { return Hex(bytes.data(), bytes.size()); }

inline std::vector<BYTE> ReadFileBytes(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(h, nullptr), got = 0;
    bytes.resize(size);
    if (size)
        ReadFile(h, bytes.data(), size, &got, nullptr);
    CloseHandle(h);
    return bytes;
}

} // namespace edittest

#endif
