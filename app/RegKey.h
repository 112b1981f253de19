// app/RegKey.h
// An open registry key owned by one object: closed when the object goes.
#ifndef KYV_APP_REGKEY_H
#define KYV_APP_REGKEY_H

#include <windows.h>

class CRegKeyOwner {
public:
    CRegKeyOwner() = default;
    explicit CRegKeyOwner(HKEY h) : m_h(h) {}
    ~CRegKeyOwner() { Close(); }
    CRegKeyOwner(const CRegKeyOwner&) = delete;
    CRegKeyOwner& operator=(const CRegKeyOwner&) = delete;
    CRegKeyOwner(CRegKeyOwner&& o) noexcept : m_h(o.m_h) { o.m_h = nullptr; }
    HKEY Get() const { return m_h; }
    HKEY* Out() { Close(); return &m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    void Close()
    {
        if (m_h) ::RegCloseKey(m_h);
        m_h = nullptr;
    }
    // Opens (creating when missing) parent\sub with the given rights; false
    // on failure.
    bool Create(HKEY parent, const wchar_t* sub, REGSAM rights = KEY_READ | KEY_WRITE)
    {
        return ::RegCreateKeyExW(parent, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr, Out(),
                                 nullptr) == ERROR_SUCCESS;
    }
    // Opens an existing key; false when it is missing or cannot be opened.
    bool Open(HKEY parent, const wchar_t* sub, REGSAM rights = KEY_READ)
    {
        return ::RegOpenKeyExW(parent, sub, 0, rights, Out()) == ERROR_SUCCESS;
    }

private:
    HKEY m_h = nullptr;
};

#endif
