// ui/AppServices.cpp
// Least defaults of the application-service hooks (AppServices.h, (1), (2)).
#include "ui/AppServices.h"

#include "afx/afx.h"

namespace {

void DefaultDialogFont(std::wstring& face, unsigned short& points)
{
    face = L"MS Shell Dlg";
    points = 8;
}

std::wstring DefaultFamilyFilePath() { return std::wstring(); }

DialogFontSettingFn g_dialogFont = DefaultDialogFont;
FamilyFilePathFn g_familyPath = DefaultFamilyFilePath;
BYTE g_dialogCharset = DEFAULT_CHARSET;

} // namespace

void SetDialogFontSettingHook(DialogFontSettingFn fn) { g_dialogFont = fn ? fn : DefaultDialogFont; }
void GetDialogFontSetting(std::wstring& face, unsigned short& points) { g_dialogFont(face, points); }

BYTE GetDialogCharset() { return g_dialogCharset; }
void SetDialogCharset(BYTE charset) { g_dialogCharset = charset; }


void SetFamilyFilePathHook(FamilyFilePathFn fn) { g_familyPath = fn ? fn : DefaultFamilyFilePath; }
std::wstring GetFamilyFilePath() { return g_familyPath(); }

std::wstring LoadStringText(UINT id)
{
    CString s;
    s.LoadString(id);
    return std::wstring((const wchar_t*)s, s.GetLength());
}
