// tests/exchange/BuiltInEventTypes.h
// The built-in event types a new family file starts with, loaded once per
// test program as the program loads them at start-up, so the numbers of a
// file's own types never depend on which test ran first.
#ifndef KYV_TESTS_EXCHANGE_BUILTINEVENTTYPES_H
#define KYV_TESTS_EXCHANGE_BUILTINEVENTTYPES_H

#include "db/model/BuiltInTables.h"

inline void UseBuiltInEventTypes()
{
    static const bool loaded = (LoadDefaultEventTypes(), true);
    (void)loaded;
}

#endif
