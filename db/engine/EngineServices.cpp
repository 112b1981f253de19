// db/engine/EngineServices.cpp
// Default services of the storage engine and the hook that replaces them
// (see EngineServices.h).
#include "db/engine/EngineServices.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"

#include <windows.h>

namespace {

// The lower layers' strings by id (base/CoreServices.h) are the default.
std::wstring DefaultLoadString(unsigned id) { return LoadStringText(id); }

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

const EngineServices kDefaults = {DefaultLoadString, DefaultLocalTime, DefaultSeconds};

EngineServices& Current()
{
    static EngineServices services = kDefaults;
    return services;
}

} // namespace

void SetEngineServices(const EngineServices& s)
{
    EngineServices& c = Current();
    c.LoadString = s.LoadString ? s.LoadString : kDefaults.LoadString;
    c.LocalTime = s.LocalTime ? s.LocalTime : kDefaults.LocalTime;
    c.Seconds = s.Seconds ? s.Seconds : kDefaults.Seconds;
}

int EngineMessageText(const std::wstring& text, unsigned captionId, unsigned type)
{
    const std::wstring caption = EngineLoadString(captionId ? captionId : IDS_APP_TITLE);
    return ShowAppMessage(GetMessageBoxOwner(), text.c_str(), caption.c_str(), type);
}
int EngineMessage(unsigned textId, unsigned captionId, unsigned type)
{
    return EngineMessageText(EngineLoadString(textId), captionId, type);
}
std::wstring EngineLoadString(unsigned id) { return Current().LoadString(id); }
void EngineLocalTime(SYSTEMTIME* out) { Current().LocalTime(out); }
uint32_t EngineSeconds() { return Current().Seconds(); }
