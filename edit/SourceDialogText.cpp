// edit/SourceDialogText.cpp
// Text helpers of the source dialogs (SourceDialogText.h).
#include "edit/SourceDialogText.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "text/TextFileCodec.h"
#include "text/Utf8.h"

// Moves text between dialog controls and fields that have a UTF-8 byte limit. FitItemText reads a
// control and cuts its text with FitToBytes; after a cut it writes the text back, calls SayTextCut
// and returns false. A missing or empty control reads as an empty text.
CString GetItemText(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    const int n = item ? ::GetWindowTextLengthW(item) : 0;
    if (n <= 0) return CString();
    std::wstring text((size_t)n + 1, L'\0');
    const int got = ::GetWindowTextW(item, &text[0], n + 1);
    text.resize((size_t)(got > 0 ? got : 0));
    return CString(text);
}

void LimitItemText(HWND dialog, int id, int bytes)
{
    ::SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, (WPARAM)bytes, 0);
}

bool FitToBytes(CString& text, int bytes)
{
    // Bytes count, not characters: ten letters é take 20 bytes, so a limit of 15 leaves seven of
    // them, 14 bytes.
    if (Utf8Length(text.Str()) <= bytes) return false;
    text = CString(FitUtf8(text.Str(), bytes));
    return true;
}

void SayTextCut(HWND dialog, int id)
{
    // GW_HWNDPREV goes by the order of the controls in the dialog, so a label must stand directly
    // before its field.
    HWND label = ::GetWindow(::GetDlgItem(dialog, id), GW_HWNDPREV);
    wchar_t text[128] = L"";
    if (label) ::GetWindowTextW(label, text, 128);
    CString name(text);
    // The label "&Title:" becomes "Title" in the message.
    name.Remove(L'&');
    name.TrimRight(L": \u00A0\uFF1A");   // the colon of any language
    CString message;
    message.Format(IDS_SRC_TEXT_CUT, (LPCWSTR)name);
    ShowMessage(message, MB_ICONINFORMATION);
    ::SetFocus(::GetDlgItem(dialog, id));
}

bool FitItemText(HWND dialog, int id, int bytes, CString& out)
{
    out = GetItemText(dialog, id);
    if (!FitToBytes(out, bytes)) return true;
    ::SetDlgItemTextW(dialog, id, out);
    SayTextCut(dialog, id);
    return false;
}

CString GetItemTextCrLf(HWND dialog, int id)
{
    return CString(NormalizeLineBreaks(GetItemText(dialog, id).Str()));
}

bool FamilyFileReadOnly() { return (K5_GetReadOnlyState() & 1) != 0; }

void ShowAsManager(HWND dialog, int defaultId)
{
    // A hidden button still answers its access key while it is enabled, so it is disabled too.
    HWND select = ::GetDlgItem(dialog, IDOK);
    ::EnableWindow(select, FALSE);
    ::ShowWindow(select, SW_HIDE);
    ::SendMessageW(dialog, DM_SETDEFID, defaultId, 0);
    ::SetDlgItemTextW(dialog, IDCANCEL, LoadStringText(IDS_ET_CLOSE).c_str());
}
