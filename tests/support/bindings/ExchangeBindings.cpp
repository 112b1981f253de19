// tests/support/bindings/ExchangeBindings.cpp
// See ExchangeBindings.h.
#include "tests/support/bindings/ExchangeBindings.h"

#include "exchange/ExchangeServices.h"

namespace {
// Answers the exchange layer's calls for version and time from two process-wide values, which a
// FixedHeader sets for as long as it lives.
std::wstring g_version;   // empty: "5.0.0.0" (1)
time_t g_now = 0;         // 0: the system clock (1)
} // namespace

std::wstring GetExchangeProgramVersion() { return g_version.empty() ? L"5.0.0.0" : g_version; }

time_t GetExchangeTime() { return g_now ? g_now : time(nullptr); }

namespace exchangebind {

FixedHeader::FixedHeader(const std::wstring& version, time_t now)
{
    g_version = version;
    g_now = now;
}

// Goes back to the defaults, not to earlier values, so the end of an inner object also ends the
// setting of an outer one.
FixedHeader::~FixedHeader()
{
    g_version.clear();
    g_now = 0;
}

} // namespace exchangebind
