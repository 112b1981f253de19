// app/LaterSubsystems.h
// The services of subsystems that are not built yet, as the shell calls
// them. Each answers through its interface: a command a user chose shows a
// plain "not built yet" message.
// Calls: the program's message box.
#ifndef KYV_APP_LATERSUBSYSTEMS_H
#define KYV_APP_LATERSUBSYSTEMS_H

#include <string>

// The message IDS_NOT_BUILT_YET with `what` inserted.
void ShowNotBuiltYet(const wchar_t* what);
// The name of a command for that message: the tip of its prompt string (the
// text after the line feed), else the prompt, else "This command".
std::wstring CommandName(unsigned id);

#endif
