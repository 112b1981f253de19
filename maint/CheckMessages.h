// maint/CheckMessages.h
// Texts of check and repair's findings and lines: a message of the
// language library by id, formatted with its arguments, and the repaired
// mark appended to a finding the repair changed something for.
//
// Formats: a text that holds "%1" takes numbered inserts (%1 .. %9, each
// optionally followed by a "!printf form!" that is read for numbers only);
// any other text takes printf-style placeholders in argument order (%ld,
// %lu, %d, %u, %s, %c; "%%" is a percent sign). An argument that is a
// string id is that string's text, formatted with its own text argument
// when it has one.
#ifndef KYV_MAINT_CHECKMESSAGES_H
#define KYV_MAINT_CHECKMESSAGES_H

#include "db/engine/CheckRepair.h"

#include <string>

// The text of a string id with the arguments put in.
std::wstring FormatMessageText(const std::wstring& pattern, const std::vector<CheckArg>& args);
// The line of a finding or summary line; the repaired mark (string 4522,
// after a blank) when the message says it was repaired.
std::wstring FormatCheckMessage(const CheckMessage& message);

#endif
