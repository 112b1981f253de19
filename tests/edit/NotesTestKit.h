// tests/edit/NotesTestKit.h
// Driving the notes editor and its companions on real windows: the text
// field read and typed over, and the newest dialog of a caption waited for
// (bounded, so a missing dialog fails instead of hanging).
#ifndef KYV_TESTS_EDIT_NOTESTESTKIT_H
#define KYV_TESTS_EDIT_NOTESTESTKIT_H

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "edit/NoteSections.h"
#include "edit/NotesEditorRules.h"
#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"

namespace notestest {

// The editor field's text with CR LF line breaks.
inline std::wstring FieldText(HWND dialog)
{
    HWND field = GetDlgItem(dialog, IDC_NOTES_TEXT);
    std::wstring text((size_t)GetWindowTextLengthW(field) + 1, L'\0');
    text.resize((size_t)GetWindowTextW(field, &text[0], (int)text.size()));
    return ToCrLf(text);
}

// Types over the whole editor field (the field reports a modification).
inline void Type(HWND dialog, const wchar_t* text)
{
    HWND field = GetDlgItem(dialog, IDC_NOTES_TEXT);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, EM_REPLACESEL, TRUE, (LPARAM)text);
}

// The newest dialog of this thread with that caption, waited for up to
// five seconds; null when none came.
inline HWND WaitForDialog(const wchar_t* caption)
{
    for (int i = 0; i < 250; ++i) {
        for (HWND h : uitest::ThreadDialogs()) {
            wchar_t text[128] = L"";
            GetWindowTextW(h, text, 128);
            if (wcscmp(text, caption) == 0)
                return h;
        }
        uitest::Pump(20);
    }
    return nullptr;
}

// The section of a tag in an individual's notes ("<null>" without one).
inline std::wstring Section(LONG rin, const wchar_t* tag)
{
    std::unique_ptr<wchar_t, void (*)(void*)> text(GetNoteSectionByTag(rin, tag, 0, kKindIndividual), std::free);
    return text ? text.get() : L"<null>";
}

} // namespace notestest

#endif
