// media/MediaServices.h
// What the picture layer needs from the layers above it, each behind a
// narrow hook with a least default, and its settings:
//  - the locate-file dialog: until the shell's dialog is installed, each
//    of its roads shows the same text in a plain message (retry mode with
//    Retry and Cancel);
//  - the face name and character set of report picture captions (the
//    options record's primary face and character set);
//  - the keys of section `Multimedia` of the program's profile.
// The family file's folder comes from the core services
// (GetFamilyFilePath of base/CoreServices.h).
// Invariants:
//  (1) every getter works before anything is installed;
//  (2) installing null puts the default back.
#ifndef KYV_MEDIA_MEDIASERVICES_H
#define KYV_MEDIA_MEDIASERVICES_H

#include <windows.h>

#include <cstdint>
#include <string>

// ---- Locate-file dialog ---------------------------------------------------
// The result of the dialog's Retry button.
constexpr int kLocateRetry = 1257;

enum LocateMode : int {
    kLocateModeRetry = 0,        // insert a disc or medium and retry
    kLocateModeLocate = 1,       // point the item at the file's new place
    kLocateModeMessageOnly = 2,  // only the message (no retry, no path)
};

struct LocateRequest {
    int mode = kLocateModeMessageOnly;
    std::wstring message;        // the whole text shown
    std::wstring path;           // the path field's text (empty: no field)
    bool pathField = false;      // path field and Browse offered
    int helpId = 0;              // 0: no help topic
    int32_t item = 0;            // the multimedia item's record number
};

// Shows the dialog; kLocateRetry when the user chose Retry, else another
// value (IDOK, IDCANCEL).
using LocateFileFn = int (*)(const LocateRequest& request);
void SetLocateFileHook(LocateFileFn fn);
int RunLocateFile(const LocateRequest& request);

// ---- Caption font of report pictures ----------------------------------------
struct CaptionFontSetting {
    std::wstring face = L"Arial";
    BYTE charset = DEFAULT_CHARSET;
};
using CaptionFontSettingFn = CaptionFontSetting (*)();
void SetCaptionFontSettingHook(CaptionFontSettingFn fn);
CaptionFontSetting GetCaptionFontSetting();

// ---- Section `Multimedia` of the profile -------------------------------------
// An integer of the section; the default without an application object.
int GetMultimediaInt(const wchar_t* key, int defaultValue);
// Writes an integer of the section; false without an application object.
bool WriteMultimediaInt(const wchar_t* key, int value);
// `ScaleType` (default 1): 0 plain scaling, else area averaging.
inline int GetMultimediaScaleType() { return GetMultimediaInt(L"ScaleType", 1); }
// `PPrevPH` (default 0): print previews draw placeholders for pictures.
inline int GetMultimediaPPrevPH() { return GetMultimediaInt(L"PPrevPH", 0); }

#endif
