// tests/collect/CollectFamily.h
// The program started as users start it, on the sample family or on a
// small family file made for one case: people and couples are added through
// the K5_ functions while the program holds the file open. Messages are
// captured; the scratch profile is the program's settings.
#ifndef KYV_TESTS_COLLECT_COLLECTFAMILY_H
#define KYV_TESTS_COLLECT_COLLECTFAMILY_H

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

class CCollection;

namespace collecttest {

class CollectFamily {
public:
    // sample: the sample family file; else a new empty family file.
    explicit CollectFamily(bool sample);
    ~CollectFamily();
    CollectFamily(const CollectFamily&) = delete;
    CollectFamily& operator=(const CollectFamily&) = delete;

    bool Started() const { return m_app && m_app->started; }
    // A person with a name in slash form and a sex letter.
    LONG Person(const wchar_t* name, char sex);
    // A couple (a missing spouse is 0) with its children in order; the MRIN.
    LONG Couple(LONG husband, LONG wife, std::initializer_list<LONG> children = {});
    void Child(LONG marriage, LONG child);
    // The files of a folder whose names begin with the prefix.
    static std::vector<std::wstring> FilesLike(const std::wstring& folder, const wchar_t* prefix);

    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    uitest::MessageBoxCapture boxes{IDOK};
    std::wstring path;

private:
    std::unique_ptr<apptest::StartedApp> m_app;
};

// Presses Cancel in the collection's progress dialog once its counter has
// reached `pressAt`, as a user would while the work goes on: looked at with
// every message the thread takes off its queue (the dialog's servicing
// while the work runs, and the work's continuation after every slice; a
// timer on each progress dialog shown keeps messages coming); with a name,
// the dialog is kept as a screenshot artefact first. One at a time.
// With a condition, the press also waits until it holds (a phase of the
// collection).
class CancelPress {
public:
    CancelPress(int pressAt, const wchar_t* screenshot, std::function<bool()> when = {});
    ~CancelPress();
    int pressAt;
    const wchar_t* screenshot;
    std::function<bool()> when;
    bool pressed = false;
    bool shot = false;
    int pagesWhenPressed = 0;                  // page entries the collection below held at the press
    const CCollection* collection = nullptr;   // the run's collection counted at the press
};

// A printer-like context: 0.001 inch units, the body font selected. With
// printer, the default printer's own context (the PDF printer of the test
// runs), as a report collects against it; dc is null when there is none.
class MeasureDC {
public:
    explicit MeasureDC(bool printer = false)
    {
        dc = printer ? DefaultPrinterDC() : CreateCompatibleDC(nullptr);
        if (!dc)
            return;
        SetMapMode(dc, MM_HIENGLISH);
        font = CreateFontW(-120, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        previous = SelectObject(dc, font);
    }
    ~MeasureDC()
    {
        if (!dc)
            return;
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;

private:
    static HDC DefaultPrinterDC()
    {
        wchar_t name[256] = L"";
        DWORD size = 256;
        return GetDefaultPrinterW(name, &size) ? CreateDCW(L"WINSPOOL", name, nullptr, nullptr) : nullptr;
    }
};

// The system temp folder with its backslash.
std::wstring TempFolder();

// While it lives, the collectors' temp files go to `folder` with `free`
// bytes said to be free there (a full or a missing folder); the previous
// chooser comes back after.
class ChosenTempFolder {
public:
    ChosenTempFolder(const std::wstring& folder, DWORD free);
    ~ChosenTempFolder();
    ChosenTempFolder(const ChosenTempFolder&) = delete;
    ChosenTempFolder& operator=(const ChosenTempFolder&) = delete;
    static std::wstring folder;
    static DWORD free;

private:
    DWORD (*m_previous)(wchar_t*, int, DWORD);
};

} // namespace collecttest

#endif
