// winshim/TextMessages.cpp
// Senders of the private text messages (see TextMessages.h, (1) to (3)).
#include "winshim/TextMessages.h"

int GetWindowTextLengthU(HWND hwnd)
{
    return (int)SendMessageW(hwnd, WM_GETTEXTLENGTHU, 0, 0);
}

int GetWindowTextU(HWND hwnd, wchar_t* buffer, int size)
{
    return (int)SendMessageW(hwnd, WM_GETTEXTU, (WPARAM)size, (LPARAM)buffer);
}

int SetWindowTextU(HWND hwnd, const wchar_t* text)
{
    return (int)SendMessageW(hwnd, WM_SETTEXTU, 0, (LPARAM)text);
}
