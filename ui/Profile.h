// ui/Profile.h
// The program's settings store: one section per area, one value per key,
// integers as registry numbers and texts as registry strings, under the
// application's profile key (Software\Orvane\Tessaly\Kyvolon 5 of the
// current user once the application has set its registry key).
// Every reader and writer of a settings key goes through an IProfileStore,
// so tests can hand in a store in memory that records the order of reads
// and writes, while the program uses the application object's profile.
// Invariants:
//  (1) a read of a missing value, or of a value of the other type, gives
//      the default; no read or write failure is ever reported to the user;
//  (2) writing a null text removes the value;
//  (3) every write through any store, and every change of the store the
//      getters use, advances the write count (ProfileWriteCount), so a
//      reader that keeps settings for a long run sees a value written
//      meanwhile by comparing counts.
// Calls: the class library's application profile.
#ifndef KYV_UI_PROFILE_H
#define KYV_UI_PROFILE_H

#include <windows.h>
#include <string>

class IProfileStore {
public:
    virtual ~IProfileStore() = default;
    virtual int GetInt(const wchar_t* section, const wchar_t* key, int def) = 0;
    virtual std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) = 0;
    // Both writes advance the write count (3), then store.
    bool WriteInt(const wchar_t* section, const wchar_t* key, int value);
    // A null value removes the key (2).
    bool WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value);

protected:
    virtual bool StoreInt(const wchar_t* section, const wchar_t* key, int value) = 0;
    virtual bool StoreString(const wchar_t* section, const wchar_t* key, const wchar_t* value) = 0;
};

// The application object's profile; reads give the defaults and writes
// fail while no application object or no registry key exists.
class CAppProfileStore : public IProfileStore {
public:
    int GetInt(const wchar_t* section, const wchar_t* key, int def) override;
    std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) override;

protected:
    bool StoreInt(const wchar_t* section, const wchar_t* key, int value) override;
    bool StoreString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override;
};

// How many settings writes and store changes there have been (3).
unsigned long ProfileWriteCount();

// The store every settings getter uses: the application's profile unless a
// test installed another (null puts the application's back). Returns the
// previous one.
IProfileStore* SetProfileStore(IProfileStore* store);
IProfileStore& Profile();

// An integer setting read and clamped into lo..hi (a stored value outside
// the range is treated as the nearest bound).
int GetProfileIntClamped(const wchar_t* section, const wchar_t* key, int def, int lo, int hi);
int ClampInt(int value, int lo, int hi);

#endif
