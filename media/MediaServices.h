// media/MediaServices.h
// What the picture layer needs beside the picture code, and its settings:
//  - the locate-file dialog behind a hook: until start-up installs the
//    dialog (RunLocateFileDialog), each of its roads shows the same text in
//    a plain message (retry mode with Retry and Cancel);
//  - the face name and character set of report picture captions (the
//    options record's primary face, the code page's character set);
//  - the keys of section `Multimedia` of the program's profile, read through
//    accessors that keep each value in the range its users can take.
// The family file's folder comes from the core services
// (GetFamilyFilePath of base/CoreServices.h).
// Invariants:
//  (1) every getter works before anything is installed;
//  (2) installing null puts the default back.
#ifndef KYV_MEDIA_MEDIASERVICES_H
#define KYV_MEDIA_MEDIASERVICES_H

#include <windows.h>

#include "afx/afx.h"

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
LocateFileFn SetLocateFileHook(LocateFileFn fn);   // returns the previous one
int RunLocateFile(const LocateRequest& request);

// ---- Caption font of report pictures ----------------------------------------
struct CaptionFontSetting {
    std::wstring face = L"Arial";
    BYTE charset = DEFAULT_CHARSET;
};
CaptionFontSetting GetCaptionFontSetting();

// ---- Section `Multimedia` of the profile -------------------------------------
// An integer of the section; the default without an application object.
int GetMultimediaInt(const wchar_t* key, int defaultValue);
// Writes an integer of the section; false without an application object.
bool WriteMultimediaInt(const wchar_t* key, int value);
// `ScaleType` (default 1): 0 plain scaling, else area averaging.
inline int GetMultimediaScaleType() { return GetMultimediaInt(L"ScaleType", 1); }
// `PPrevPH` (default 0): print previews draw placeholders for pictures.
inline int GetMultimediaPreviewPlaceholders() { return GetMultimediaInt(L"PPrevPH", 0); }
// A text of the section; the default without an application object.
CString GetMultimediaText(const wchar_t* key, const wchar_t* defaultValue);
bool WriteMultimediaText(const wchar_t* key, const wchar_t* value);
// `SlideTime` (default 20): tenths of a second a slide stays when its item
// names no time of its own; kept to 1..590 so the slide timer never fires
// at 0 ms nor waits past the item's own limit.
int GetMultimediaSlideTime();
// `SlideSize` (default 0): 1 when slides are fitted to the slide rectangle.
int GetMultimediaSlideSize();
// `SlideRatio` (default 50): percent of the screen the slide rectangle
// takes, kept to 10..100 so no slide is ever sized to nothing.
int GetMultimediaSlideRatio();
// `PrevState1` (default 1): the scrapbook's preview check box.
int GetMultimediaPreviewState();
// `SlideColor` (default black) and `ScrapColor` (default white): written
// as "0X%lX"; read as a number whose base follows its prefix.
COLORREF GetMultimediaSlideColor();
COLORREF GetMultimediaScrapColor();
// `ItemPath` (default empty): the folder of the last chosen multimedia file.
CString GetMultimediaItemPath();
// `PhFileExt` (default 1): the filter index last used by the file chooser.
inline int GetMultimediaFileFilter() { return GetMultimediaInt(L"PhFileExt", 1); }

#endif
