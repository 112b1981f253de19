// tests/support/bindings/ExchangeBindings.h
// The exchange layer's bound functions (exchange/ExchangeServices.h) for test
// and benchmark programs without the application shell: the version text
// and clock the exports write, which a test may fix so that its files
// compare byte for byte.
// Invariants:
//  (1) an empty version means "5.0.0.0", a zero clock the system clock.
#ifndef KYV_TESTS_SUPPORT_BINDINGS_EXCHANGEBINDINGS_H
#define KYV_TESTS_SUPPORT_BINDINGS_EXCHANGEBINDINGS_H

#include <ctime>
#include <string>

namespace exchangebind {

// Sets the version and clock the exports write while the object lives.
class FixedHeader {
public:
    FixedHeader(const std::wstring& version, time_t now);
    ~FixedHeader();
    FixedHeader(const FixedHeader&) = delete;
    FixedHeader& operator=(const FixedHeader&) = delete;
};

} // namespace exchangebind

#endif
