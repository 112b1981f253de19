// dates/DateServices.h
// The few application services the date library uses: the user-interface
// language code, the program-wide date-order setting, the user's date
// display pattern and the program's message box. This is their least form
// (fixed defaults, no message shown); the application shell sets the values
// at start-up and whenever the options change, and installs the function.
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
// yyyy/yyy2>>> aaa").
std::wstring GetDateDisplayPattern();
void SetDateDisplayPattern(const wchar_t* pattern);

// The program's message box (text, MB_ type bits; IDOK..IDNO). Without an
// installed function nothing is shown and the answer is IDNO.
using DateMessageFn = int (*)(const wchar_t* text, UINT type);
DateMessageFn SetDateMessageFunction(DateMessageFn fn);  // returns the previous one
int ShowDateMessage(const wchar_t* text, UINT type);

#endif
