// media/MediaServices.cpp
// Hooks and settings of the picture layer; see MediaServices.h.
#include "media/MediaServices.h"

#include "afx/WinApp.h"
#include "ui/FontDescription.h"
#include "ui/KyvDialog.h"
#include "ui/MessageBox.h"

#include <cwchar>

namespace {

// Until the locate dialog is installed: the same text in a plain message;
// the retry road offers Retry and Cancel.
int PlainLocateMessage(const LocateRequest& request)
{
    // The box's IDRETRY becomes kLocateRetry, the hook's own code for Retry; Cancel or a box that
    // fails comes back as IDCANCEL.
    if (request.mode == kLocateModeRetry)
        return ShowMessage(request.message.c_str(), MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY ? kLocateRetry
                                                                                                 : IDCANCEL;
    ShowMessage(request.message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    // OK also counts as IDCANCEL: the plain message cannot offer a new path, so it must not look
    // like a choice.
    return IDCANCEL;
}

// Never null, so RunLocateFile can call it unchecked; SetLocateFileHook keeps it so.
LocateFileFn g_locate = PlainLocateMessage;

const wchar_t kSection[] = L"Multimedia";

} // namespace

LocateFileFn SetLocateFileHook(LocateFileFn fn)
{
    LocateFileFn previous = g_locate;
    g_locate = fn ? fn : PlainLocateMessage;
    return previous;
}
int RunLocateFile(const LocateRequest& request) { return g_locate(request); }

CaptionFontSetting GetCaptionFontSetting()
{
    CaptionFontSetting setting;
    const CString face = GetDefaultFontFace();
    // Replaces the struct's Arial whatever the face is, even when it is empty.
    setting.face.assign((const wchar_t*)face, face.GetLength());
    setting.charset = GetCharsetForCodePage();
    return setting;
}

int GetMultimediaInt(const wchar_t* key, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt(kSection, key, defaultValue)) : defaultValue;
}

bool WriteMultimediaInt(const wchar_t* key, int value)
{
    CWinApp* app = AfxGetApp();
    // False also when the profile write itself fails.
    return app && app->WriteProfileInt(kSection, key, value);
}

CString GetMultimediaText(const wchar_t* key, const wchar_t* defaultValue)
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(kSection, key, defaultValue) : CString(defaultValue);
}

bool WriteMultimediaText(const wchar_t* key, const wchar_t* value)
{
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileString(kSection, key, value);
}

namespace {

// Limits what is read, not what is stored: with 1 to 590 a stored 0 gives 1 and 900 gives 590. The
// default passes through the same limits.
int Clamped(const wchar_t* key, int defaultValue, int low, int high)
{
    const int v = GetMultimediaInt(key, defaultValue);
    return v < low ? low : v > high ? high : v;
}

COLORREF ColourText(const wchar_t* key, COLORREF defaultValue)
{
    wchar_t fallback[16];
    // COLORREF keeps red in the low byte, so RGB(255, 0, 0) becomes 0XFF and white 0XFFFFFF. The
    // longest 32-bit value takes 10 characters and the terminator.
    swprintf(fallback, 16, L"0X%lX", (unsigned long)defaultValue);
    const CString text = GetMultimediaText(key, fallback);
    // Base 0 reads 0XFF as 255, 255 as decimal and 010 as octal 8. Text that is no number gives 0,
    // black, not the default.
    return COLORREF(wcstoul(text, nullptr, 0));
}

} // namespace

int GetMultimediaSlideTime() { return Clamped(L"SlideTime", 20, 1, 590); }
// Any stored value but 0, even a negative one, counts as 1.
int GetMultimediaSlideSize() { return GetMultimediaInt(L"SlideSize", 0) != 0 ? 1 : 0; }
int GetMultimediaSlideRatio() { return Clamped(L"SlideRatio", 50, 10, 100); }
int GetMultimediaPreviewState() { return GetMultimediaInt(L"PrevState1", 1); }
COLORREF GetMultimediaSlideColor() { return ColourText(L"SlideColor", RGB(0, 0, 0)); }
COLORREF GetMultimediaScrapColor() { return ColourText(L"ScrapColor", RGB(255, 255, 255)); }
CString GetMultimediaItemPath() { return GetMultimediaText(L"ItemPath", L""); }
