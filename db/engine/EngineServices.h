// db/engine/EngineServices.h
// The few application services the storage engine needs, behind one narrow
// hook: the program's message box, strings by id, the message pump and the
// clock. The defaults are the lower layers' own services (ShowAppMessage,
// LoadStringText and PumpMessages of base/CoreServices.h) and the system
// clock; tests install captures and a fixed clock.
// The engine itself reports by return values; it shows a message only
// through EngineMessageBox.
#ifndef KYV_DB_ENGINE_ENGINESERVICES_H
#define KYV_DB_ENGINE_ENGINESERVICES_H

#include <windows.h>
#include <cstdint>
#include <string>

struct EngineServices {
    // Shows a message box; returns the button pressed (IDOK ...), -1 when
    // no box could be shown.
    int (*MessageBox)(const wchar_t* text, const wchar_t* caption, unsigned type);
    // The string of the language library with this id, empty when missing.
    std::wstring (*LoadString)(unsigned id);
    // Dispatches the window messages waiting for the thread.
    void (*PumpMessages)();
    // The current local time (change log, save time of the header).
    void (*LocalTime)(SYSTEMTIME* out);
    // Seconds since 1 January 1970 (record time stamps): stored unsigned,
    // so they run until 2106 instead of ending in 2038.
    uint32_t (*Seconds)();
};

// Replaces the services; a null member keeps (or restores) its default.
void SetEngineServices(const EngineServices& services);

int EngineMessageBox(const wchar_t* text, const wchar_t* caption, unsigned type);
std::wstring EngineLoadString(unsigned id);
void EnginePumpMessages();
void EngineLocalTime(SYSTEMTIME* out);
uint32_t EngineSeconds();

#endif
