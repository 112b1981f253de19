// app/InfoTexts.h
// The window-free rules of the About box, the family-file information and
// the start-up dialog: where the About picture goes, how free space and
// sizes are written, the facts of the open family file, and the enlarged
// bold title font the About and start-up dialogs share.
// Calls: the K5_ interface, the locale's number format, the string table.
#ifndef KYV_APP_INFOTEXTS_H
#define KYV_APP_INFOTEXTS_H

#include <windows.h>
#include <cstdint>
#include <string>

// The rectangle of the About box's picture, in client pixels, keeping the
// bitmap's width-to-height ratio: the area left of the title is
// (titleLeft - pictureLeft - 14) wide and (okBottom - titleTop + 7) high;
// a picture narrower than that area at its full height is centred in it
// from y = 7, else it spans x = 7 to the area's width from y = 20. An empty
// rectangle for a bitmap without size or an area without room.
RECT FitAboutPicture(int bitmapWidth, int bitmapHeight, int titleLeft, int pictureLeft, int titleTop,
                     int okBottom);

// Free space on a drive as the information dialog writes it: kilobytes
// (string 3587) below 10,241 KB, megabytes (string 5269) from there on; a
// count of 0 is written as 1.
std::wstring FreeSpaceText(uint64_t freeBytes);
// A count in the user's locale (thousands separators, no decimals).
std::wstring LocaleCount(uint64_t n);

// What the information dialog shows of the open family file.
struct FamilyFileFacts {
    std::wstring path;
    std::wstring saved;          // "%c" of the save time; empty when unknown
    std::wstring freeSpace;      // FreeSpaceText of the family file's drive
    uint64_t size = 0;           // bytes, in full also from 4 GB on
    bool found = false;          // the file is on disk
    long individuals = 0, marriages = 0, sources = 0, citations = 0;   // highest record numbers
    long repositories = 0, notes = 0, events = 0, media = 0;
    long deletedIndividuals = 0, deletedMarriages = 0;                 // highest - live
};
// Reads the facts of `path` (the open family file) through the engine: the
// save time is now while the engine holds unsaved changes, else the
// header's.
FamilyFileFacts ReadFamilyFileFacts(const std::wstring& path);

// An enlarged bold font for a dialog's title control: the title's own font
// with its height moved `grow` units away from zero and weight 700. Restore
// puts the control's previous font back and deletes the bold one; the
// destructor restores too.
class CTitleFont {
public:
    CTitleFont() = default;
    ~CTitleFont() { Restore(); }
    CTitleFont(const CTitleFont&) = delete;
    CTitleFont& operator=(const CTitleFont&) = delete;
    void Apply(HWND control, int grow);
    void Restore();

private:
    HWND m_control = nullptr;
    HFONT m_previous = nullptr;   // not owned
    HFONT m_bold = nullptr;       // owned
};

#endif
