// tests/ui/ProfileTestSupport.h
// A settings store held in memory for tests: it records every read and
// write in order ("section/key") and installs itself as the store of the
// settings getters while it lives.
#ifndef KYV_TESTS_UI_PROFILETESTSUPPORT_H
#define KYV_TESTS_UI_PROFILETESTSUPPORT_H

#include <map>
#include <string>
#include <vector>

#include "ui/Profile.h"

// Stands in for the settings store during a test. The constructor swaps it in and keeps the store
// it replaced, which the destructor puts back, so nested instances must end in reverse order.
// Reads are logged even when the key is missing, and numbers and texts live in separate maps that
// a test may fill or inspect directly.
class MemoryProfile : public IProfileStore {
public:
    MemoryProfile() { m_previous = SetProfileStore(this); }
    ~MemoryProfile() override { SetProfileStore(m_previous); }
    // A copy would put the previous store back a second time when destroyed.
    MemoryProfile(const MemoryProfile&) = delete;
    MemoryProfile& operator=(const MemoryProfile&) = delete;

    int GetInt(const wchar_t* section, const wchar_t* key, int def) override
    {
        reads.push_back(Name(section, key));
        auto it = ints.find(Name(section, key));
        // The default is returned but not stored, so a read never makes a key exist.
        return it == ints.end() ? def : it->second;
    }
    std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) override
    {
        reads.push_back(Name(section, key));
        auto it = texts.find(Name(section, key));
        // A null default becomes empty text, because a wstring cannot be built from a null
        // pointer.
        return it == texts.end() ? (def ? def : L"") : it->second;
    }

protected:
    bool StoreInt(const wchar_t* section, const wchar_t* key, int value) override
    {
        writes.push_back(Name(section, key));
        ints[Name(section, key)] = value;
        return true;
    }
    bool StoreString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override
    {
        writes.push_back(Name(section, key));
        // Null means delete. The key goes from both maps, since it may have been stored as a
        // number, and the deletion is logged as a write.
        if (value)
            texts[Name(section, key)] = value;
        else {
            texts.erase(Name(section, key));
            ints.erase(Name(section, key));
        }
        return true;
    }

public:
    static std::wstring Name(const wchar_t* section, const wchar_t* key)
    {
        return std::wstring(section) + L"/" + key;
    }

    std::map<std::wstring, int> ints;            // "section/key" -> value
    std::map<std::wstring, std::wstring> texts;
    std::vector<std::wstring> reads;             // in order
    std::vector<std::wstring> writes;            // in order

private:
    IProfileStore* m_previous = nullptr;
};

#endif
