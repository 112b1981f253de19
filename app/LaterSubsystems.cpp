// app/LaterSubsystems.cpp
// See LaterSubsystems.h.
#include "app/LaterSubsystems.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "app/JXApp.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

// Tells the user that a command is not built yet, and takes a command's name from its prompt
// string.
void ShowNotBuiltYet(const wchar_t* what)
{
    CString text;
    text.Format(IDS_NOT_BUILT_YET, what);
    ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

std::wstring CommandName(unsigned id)
{
    CString prompt;
    if (!prompt.LoadString(id) || prompt.IsEmpty())
        return L"This command";
    std::wstring text((const wchar_t*)prompt, prompt.GetLength());
    size_t lf = text.find(L'\n');
    // "Open a file\nOpen" gives "Open"; a line feed at the very end has no tip after it, so the
    // text before it is used.
    if (lf != std::wstring::npos && lf + 1 < text.size())
        return text.substr(lf + 1);
    return lf == std::wstring::npos ? text : text.substr(0, lf);
}

