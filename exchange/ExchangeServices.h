// exchange/ExchangeServices.h
// What the exchange layer needs from the program above it: the program's
// version text for the GEDCOM header and the clock of the header's date and
// time. Bound at link time: each program that links this layer defines both
// once (the program in app/main/AppBindings.cpp: its file version and the
// system clock; the test and benchmark programs in their bindings files,
// where tests fix them so that exported files compare byte for byte). A
// program without them does not link.
#ifndef KYV_EXCHANGE_EXCHANGESERVICES_H
#define KYV_EXCHANGE_EXCHANGESERVICES_H

#include <ctime>
#include <string>

// The program file's version "%d.%d.%d.%d".
std::wstring GetExchangeProgramVersion();

// The current time (seconds since 1 January 1970).
time_t GetExchangeTime();

#endif
