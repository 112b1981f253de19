// db/engine/EngineServices.cpp
// Default services of the storage engine and the hook that replaces them
// (see EngineServices.h).
#include "db/engine/EngineServices.h"

#include "base/CoreServices.h"

#include <windows.h>

namespace {

// The lower layers' one message function, strings by id and message pump
// (base/CoreServices.h) are the defaults.
int DefaultMessageBox(const wchar_t* text, const wchar_t* caption, unsigned type)
{
    return ShowAppMessage(GetMessageBoxOwner(), text, caption, type);
}

std::wstring DefaultLoadString(unsigned id) { return LoadStringText(id); }

void DefaultPumpMessages() { PumpMessages(); }

void DefaultLocalTime(SYSTEMTIME* out) { GetLocalTime(out); }

// Seconds since 1970-01-01 UTC from the system clock. Not the C library's
// time(), which looks up the time zone on every call: a system call or
// more for each record stamped.
uint32_t DefaultSeconds()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const uint64_t ticks = (uint64_t)ft.dwHighDateTime << 32 | ft.dwLowDateTime;  // 100 ns since 1601
    return (uint32_t)((ticks - 116444736000000000ull) / 10000000ull);
}

const EngineServices kDefaults = {DefaultMessageBox, DefaultLoadString, DefaultPumpMessages,
                                  DefaultLocalTime, DefaultSeconds};

EngineServices& Current()
{
    static EngineServices services = kDefaults;
    return services;
}

} // namespace

void SetEngineServices(const EngineServices& s)
{
    EngineServices& c = Current();
    c.MessageBox = s.MessageBox ? s.MessageBox : kDefaults.MessageBox;
    c.LoadString = s.LoadString ? s.LoadString : kDefaults.LoadString;
    c.PumpMessages = s.PumpMessages ? s.PumpMessages : kDefaults.PumpMessages;
    c.LocalTime = s.LocalTime ? s.LocalTime : kDefaults.LocalTime;
    c.Seconds = s.Seconds ? s.Seconds : kDefaults.Seconds;
}

int EngineMessageBox(const wchar_t* text, const wchar_t* caption, unsigned type)
{
    return Current().MessageBox(text, caption, type);
}
std::wstring EngineLoadString(unsigned id) { return Current().LoadString(id); }
void EnginePumpMessages() { Current().PumpMessages(); }
void EngineLocalTime(SYSTEMTIME* out) { Current().LocalTime(out); }
uint32_t EngineSeconds() { return Current().Seconds(); }
