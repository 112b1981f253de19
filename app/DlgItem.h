// app/DlgItem.h
// One message to a dialog's control by id, with the parameters the
// message does not use left out.
#ifndef KYV_APP_DLGITEM_H
#define KYV_APP_DLGITEM_H

#include <windows.h>

inline LRESULT ItemMessage(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendDlgItemMessageW(dialog, id, message, wParam, lParam);
}

#endif
