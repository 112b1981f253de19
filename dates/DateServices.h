// dates/DateServices.h
// The few application services the date library uses: the user-interface
// language code, the program-wide date-order setting, the user's date
// display pattern and the program's message box. The settings hold fixed
// defaults until the application shell sets them at start-up and whenever
// the options change; messages go through the lower layers' one message
// function.
#ifndef KYV_DATES_DATESERVICES_H
#define KYV_DATES_DATESERVICES_H

#include <windows.h>
#include <stdint.h>
#include <string>

// User-interface language code in capitals ("EN" by default or when set
// empty).
std::wstring GetLanguageUI();
void SetLanguageUI(const wchar_t* code);

// Date-order setting: 0 month-day-year, 1 day-month-year, 2 year-month-day;
// -1 (the least form's start value) means "the library's default order".
extern int32_t g_nDateOrder;
int32_t GetDateOrderSetting();

// The user's date display pattern (default "aaa <<<d/d2 Mmm/Mmm2
// yyyy/yyy2>>> aaa"), valid until the next SetDateDisplayPattern: every
// new or cleared date reads it, so it is not copied.
const std::wstring& GetDateDisplayPattern();
void SetDateDisplayPattern(const wchar_t* pattern);

// A question of the date library (text, MB_ type bits) through the
// program's one message function (ShowMessage of base/CoreServices.h);
// the button pressed, -1 when no box could be shown.
int ShowDateMessage(const wchar_t* text, UINT type);

#endif
