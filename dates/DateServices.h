// dates/DateServices.h
// The few application settings the date library reads: the user-interface
// language code, the program-wide date-order setting and the user's date
// display pattern. This is their least form (fixed defaults the caller may
// replace); the application shell sets them at start-up and whenever the
// options change.
#ifndef KYV_DATES_DATESERVICES_H
#define KYV_DATES_DATESERVICES_H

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

#endif
