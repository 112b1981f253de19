// winshim/AnsiText.h
// Text conversion between UTF-16 and the system's ANSI code page, shared by
// every 8-bit path of the layer.
// Invariants:
//  (1) an argument of n units gets 2n + 1 bytes (the worst case of a
//      double-byte code page), so a conversion never truncates; texts up to
//      kStackBytes live on the stack, longer ones on the heap;
//  (2) a name (file, folder, registry key or value, class, device, shell
//      or multimedia name) converts exactly or not at all: no best-fit
//      substitute and no default character; an inexact name makes the
//      entry point fail with ERROR_NO_UNICODE_TRANSLATION before any 8-bit
//      function is called. Display texts (window, menu and list texts) take
//      the code page's default character for what it lacks;
//  (3) a null text stays null (rule T); a value below 0x10000 where an
//      identifier is allowed passes unchanged (rule I);
//  (4) converting back never writes past the caller's capacity and always
//      terminates when the capacity is at least 1.
// Calls: WideCharToMultiByte, MultiByteToWideChar.
#ifndef KYV_WINSHIM_ANSITEXT_H
#define KYV_WINSHIM_ANSITEXT_H

#include <windows.h>
#include <cstddef>
#include <memory>

namespace winshim {

const size_t kStackBytes = 520;   // room for a MAX_PATH name in a double-byte code page

// A scratch buffer of n elements: on the stack up to kStackBytes, else on the heap.
template <class T>
class Scratch {
public:
    explicit Scratch(size_t n) { Reset(n); }
    // Makes room for n elements (the old contents are dropped).
    void Reset(size_t n)
    {
        m_n = n ? n : 1;
        m_heap.reset();
        m_p = m_small;
        if (m_n * sizeof(T) > sizeof m_small) {
            m_heap.reset(new (std::nothrow) T[m_n]);
            m_p = m_heap.get();
            if (!m_p) m_n = 0;
        }
        if (m_p) m_p[0] = T();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* get() const { return m_p; }
    size_t size() const { return m_n; }   // 0 when the heap refused
    bool ok() const { return m_p != nullptr; }

private:
    T m_small[kStackBytes / sizeof(T)];
    std::unique_ptr<T[]> m_heap;
    T* m_p = m_small;
    size_t m_n = 1;
};

// What a text is (2).
enum class TextKind { Display, Name };
// The kind most conversions of the entry points name: a file, class or
// other name.
constexpr TextKind kName = TextKind::Name;

// Tag for rule I: a value below 0x10000 is an identifier.
struct IdOrText {};

// One text argument in the ANSI code page for the duration of a call.
class AnsiArg {
public:
    // Rule T; count < 0 converts through the terminator, count >= 0 exactly
    // that many units (no terminator added to the count, one written after).
    explicit AnsiArg(LPCWSTR text, TextKind kind = TextKind::Display, int count = -1, UINT cp = CP_ACP);
    // Rule I.
    AnsiArg(IdOrText, LPCWSTR textOrId, TextKind kind = TextKind::Display, UINT cp = CP_ACP);
    AnsiArg(const AnsiArg&) = delete;
    AnsiArg& operator=(const AnsiArg&) = delete;

    // The converted text, null for a null text, the identifier for an id.
    LPSTR get() const { return m_p; }
    // Bytes of the converted text without its terminator.
    int bytes() const { return m_bytes; }
    // False when a name lacked an exact 8-bit form (2), or memory ran out.
    bool ok() const { return m_ok; }

private:
    void Convert(LPCWSTR text, TextKind kind, int count, UINT cp);
    Scratch<char> m_buf{0};
    LPSTR m_p = nullptr;
    int m_bytes = 0;
    bool m_ok = true;
};

// True when every argument converted (2); otherwise sets
// ERROR_NO_UNICODE_TRANSLATION as the last error.
template <class... A>
bool AllExact(const A&... args)
{
    if ((args.ok() && ...))
        return true;
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
}

// Converts `count` units (through the terminator when count < 0) into at
// most dstSize bytes. Returns the bytes written (terminator included when
// it was converted), 0 on failure. *exact (optional) turns false when a
// character took the default character or a best-fit substitute; `name`
// asks for the exact conversion of (2).
int WideToAnsi(LPCWSTR src, int count, char* dst, int dstSize, bool name, bool* exact, UINT cp = CP_ACP);

// Converts `bytes` bytes (through the terminator when bytes < 0) into the
// caller's buffer of `cap` units (4): at most cap - 1 units and a
// terminator. Returns the units written without the terminator; *needed
// (optional) receives the units the whole text needs with a terminator.
int AnsiToWide(const char* src, int bytes, LPWSTR dst, int cap, int* needed = nullptr, UINT cp = CP_ACP);

// Units of the 8-bit text (through the terminator when bytes < 0) once
// converted, terminator not counted.
int AnsiUnits(const char* src, int bytes, UINT cp = CP_ACP);

// A list of texts ended by an empty text (filters, file lists): its length
// in units including every terminator and the closing one.
size_t MultiTextUnits(LPCWSTR list);
size_t MultiTextBytes(const char* list);

// Sets the last error and returns `result`: the failure of a call that
// did nothing.
template <class R>
R Fail(R result, DWORD error)
{
    SetLastError(error);
    return result;
}

} // namespace winshim

#endif
