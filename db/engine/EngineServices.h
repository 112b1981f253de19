// db/engine/EngineServices.h
// The few application services the storage engine needs: strings by id and
// the clock behind one narrow hook, and its messages. The defaults are the
// lower layers' strings (LoadStringText of base/CoreServices.h) and the
// system clock; tests install a fixed clock.
// Invariants:
//  (1) the engine reports by return values; where it must show a message it
//      calls EngineMessage / EngineMessageText, which go through the
//      program's one message function (ShowAppMessage), so one capture sees
//      them; every text and caption is a string of the language library;
//  (2) the engine sets no cursor and dispatches no window messages: callers
//      that wait show the cursor and pump through IProgress.
#ifndef KYV_DB_ENGINE_ENGINESERVICES_H
#define KYV_DB_ENGINE_ENGINESERVICES_H

#include <windows.h>
#include <cstdint>
#include <string>

struct EngineServices {
    // The string of the language library with this id, empty when missing.
    std::wstring (*LoadString)(unsigned id);
    // The current local time (change log, save time of the header).
    void (*LocalTime)(SYSTEMTIME* out);
    // Seconds since 1 January 1970 (record time stamps): stored unsigned,
    // so they run until 2106 instead of ending in 2038.
    uint32_t (*Seconds)();
};

// Replaces the services; a null member keeps (or restores) its default.
void SetEngineServices(const EngineServices& services);

// Shows the string textId with the string captionId as caption (0: the
// application title) through ShowAppMessage (keeps (1)); returns the button
// pressed, -1 when no box could be shown.
int EngineMessage(unsigned textId, unsigned captionId, unsigned type);
// The same for a text the engine made from strings of the language library
// (a path or number put in) or the system's error text.
int EngineMessageText(const std::wstring& text, unsigned captionId, unsigned type);
std::wstring EngineLoadString(unsigned id);
void EngineLocalTime(SYSTEMTIME* out);
uint32_t EngineSeconds();

#endif
