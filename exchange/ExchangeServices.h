// exchange/ExchangeServices.h
// What the exchange layer needs from the application shell above it, each
// behind a hook with a least default: the program's version text for the
// GEDCOM header and the clock of the header's date and time. The shell
// installs its own at start-up; tests install fixed ones so that exported
// files compare byte for byte.
// Invariants:
//  (1) every getter works before anything is installed;
//  (2) installing null puts the default back.
#ifndef KYV_EXCHANGE_EXCHANGESERVICES_H
#define KYV_EXCHANGE_EXCHANGESERVICES_H

#include <ctime>
#include <string>

// The program file's version "%d.%d.%d.%d"; default "5.0.0.0".
using ProgramVersionFn = std::wstring (*)();
void SetProgramVersionHook(ProgramVersionFn fn);
std::wstring GetExchangeProgramVersion();

// The current time; default time().
using ExchangeClockFn = time_t (*)();
void SetExchangeClockHook(ExchangeClockFn fn);
time_t GetExchangeTime();

#endif
