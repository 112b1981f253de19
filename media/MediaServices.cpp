// media/MediaServices.cpp
// Hooks and settings of the picture layer; see MediaServices.h.
#include "media/MediaServices.h"

#include "afx/WinApp.h"
#include "ui/MessageBox.h"

namespace {

// Until the locate dialog is installed: the same text in a plain message;
// the retry road offers Retry and Cancel.
int PlainLocateMessage(const LocateRequest& request)
{
    if (request.mode == kLocateModeRetry)
        return ShowMessage(request.message.c_str(), MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY ? kLocateRetry
                                                                                                 : IDCANCEL;
    ShowMessage(request.message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return IDCANCEL;
}

CaptionFontSetting DefaultCaptionFont() { return CaptionFontSetting(); }

LocateFileFn g_locate = PlainLocateMessage;
CaptionFontSettingFn g_captionFont = DefaultCaptionFont;

const wchar_t kSection[] = L"Multimedia";

} // namespace

void SetLocateFileHook(LocateFileFn fn) { g_locate = fn ? fn : PlainLocateMessage; }
int RunLocateFile(const LocateRequest& request) { return g_locate(request); }

void SetCaptionFontSettingHook(CaptionFontSettingFn fn) { g_captionFont = fn ? fn : DefaultCaptionFont; }
CaptionFontSetting GetCaptionFontSetting() { return g_captionFont(); }

int GetMultimediaInt(const wchar_t* key, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt(kSection, key, defaultValue)) : defaultValue;
}

bool WriteMultimediaInt(const wchar_t* key, int value)
{
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileInt(kSection, key, value);
}
