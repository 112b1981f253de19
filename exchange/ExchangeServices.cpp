// exchange/ExchangeServices.cpp
// The exchange layer's hooks and their defaults (ExchangeServices.h).
#include "exchange/ExchangeServices.h"

namespace {

ProgramVersionFn g_version = nullptr;
ExchangeClockFn g_clock = nullptr;

} // namespace

void SetProgramVersionHook(ProgramVersionFn fn)
{
    g_version = fn;
}

std::wstring GetExchangeProgramVersion()
{
    return g_version ? g_version() : L"5.0.0.0";
}

void SetExchangeClockHook(ExchangeClockFn fn)
{
    g_clock = fn;
}

time_t GetExchangeTime()
{
    return g_clock ? g_clock() : time(nullptr);
}
