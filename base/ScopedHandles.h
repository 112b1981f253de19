// base/ScopedHandles.h
// One small owner for each kind of system handle the program holds, so no
// code outside this file closes, releases or deletes a handle itself: a file
// or find handle, a registry key, a device context from GetDC or CreateDC, a
// GDI object and the guard that puts back what a SelectObject replaced, the
// guard of a mapping mode, a loaded module. Each owner is move-only and lets its handle go once.
// Calls: kernel32, advapi32, gdi32, user32.
#ifndef KYV_BASE_SCOPEDHANDLES_H
#define KYV_BASE_SCOPEDHANDLES_H

#include <windows.h>

#include <utility>

namespace scoped {

// A handle with a value that means "none" and a function that lets it go.
template <typename H, typename Traits>
class Owner {
public:
    Owner() = default;
    explicit Owner(H h) : m_h(h) {}
    ~Owner() { Reset(); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    Owner(Owner&& other) noexcept : m_h(other.Release()) {}
    Owner& operator=(Owner&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    H Get() const { return m_h; }
    bool Valid() const { return m_h != Traits::None(); }
    explicit operator bool() const { return Valid(); }
    // Lets the held handle go and takes h.
    void Reset(H h = Traits::None())
    {
        if (m_h != Traits::None()) Traits::Close(m_h);
        m_h = h;
    }
    // Gives the handle up without closing it.
    H Release() { return std::exchange(m_h, Traits::None()); }
    // Address to receive a handle from a call (the one held is let go first).
    H* Receive()
    {
        Reset();
        return &m_h;
    }

private:
    H m_h = Traits::None();
};

struct FileTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct FindTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::FindClose(h); }
};
struct KeyTraits {
    static HKEY None() { return nullptr; }
    static void Close(HKEY h) { ::RegCloseKey(h); }
};
struct CreatedDcTraits {
    static HDC None() { return nullptr; }
    static void Close(HDC h) { ::DeleteDC(h); }
};
struct ModuleTraits {
    static HMODULE None() { return nullptr; }
    static void Close(HMODULE h) { ::FreeLibrary(h); }
};
template <typename G>
struct GdiTraits {
    static G None() { return nullptr; }
    static void Close(G h) { ::DeleteObject(h); }
};

using File = Owner<HANDLE, FileTraits>;          // CreateFileW
using Find = Owner<HANDLE, FindTraits>;          // FindFirstFileW
using Key = Owner<HKEY, KeyTraits>;              // RegOpenKeyExW, RegCreateKeyExW
using CreatedDc = Owner<HDC, CreatedDcTraits>;   // CreateDCW, CreateCompatibleDC
using Module = Owner<HMODULE, ModuleTraits>;     // LoadLibraryExW
using Font = Owner<HFONT, GdiTraits<HFONT>>;
using Pen = Owner<HPEN, GdiTraits<HPEN>>;
using Brush = Owner<HBRUSH, GdiTraits<HBRUSH>>;
using Bitmap = Owner<HBITMAP, GdiTraits<HBITMAP>>;
using Region = Owner<HRGN, GdiTraits<HRGN>>;

// The device context of a window from GetDC, released with its window.
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetDC(hwnd)) {}
    ~WindowDc()
    {
        if (m_dc) ::ReleaseDC(m_hwnd, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// Selects an object into a device context and puts the previous one back.
class Select {
public:
    Select(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~Select()
    {
        if (m_dc && m_old) ::SelectObject(m_dc, m_old);
    }
    Select(const Select&) = delete;
    Select& operator=(const Select&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Sets a device context's mapping mode and puts the previous one back.
class MapMode {
public:
    MapMode(HDC dc, int mode) : m_dc(dc), m_old(dc ? ::SetMapMode(dc, mode) : 0) {}
    ~MapMode()
    {
        if (m_dc && m_old) ::SetMapMode(m_dc, m_old);
    }
    MapMode(const MapMode&) = delete;
    MapMode& operator=(const MapMode&) = delete;

private:
    HDC m_dc;
    int m_old;   // 0 when the mode was not set
};

} // namespace scoped

#endif
