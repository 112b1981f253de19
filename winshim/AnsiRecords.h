// winshim/AnsiRecords.h
// Field-by-field conversion of the records that exist in a wide and an
// 8-bit form and are shared by several 8-bit paths: font descriptions,
// text metrics, device modes and device names.
// Invariants:
//  (1) every conversion goes field by field between the platform's A and W
//      types; no record is copied as a block of bytes of a fixed size;
//  (2) a face or device name converts as a whole field, at most the field's
//      characters, always terminated inside the field;
//  (3) each form's size field holds that form's own size; the driver's
//      private bytes follow each form's public fields unchanged.
// Calls: AnsiText, GlobalAlloc and friends for the movable printer blocks.
#ifndef KYV_WINSHIM_ANSIRECORDS_H
#define KYV_WINSHIM_ANSIRECORDS_H

#include <windows.h>
#include <commdlg.h>

namespace winshim {

void LogFontToAnsi(const LOGFONTW& w, LOGFONTA& a);
void LogFontToWide(const LOGFONTA& a, LOGFONTW& w);
void TextMetricToWide(const TEXTMETRICA& a, TEXTMETRICW& w);

// Bytes the other form of a device mode takes: its public part plus the
// driver's bytes.
size_t DevModeBytesAsAnsi(const DEVMODEW& w);
size_t DevModeBytesAsWide(const DEVMODEA& a);
// Converts into a destination of at least the other form's size (3).
void DevModeToAnsi(const DEVMODEW& w, DEVMODEA& a);
void DevModeToWide(const DEVMODEA& a, DEVMODEW& w);

// New movable global blocks converted from the other form; null when the
// source is null or memory runs out (then *failed is set when given).
HGLOBAL DevModeBlockToAnsi(HGLOBAL wide, bool* failed);
HGLOBAL DevNamesBlockToAnsi(HGLOBAL wide, bool* failed);
// Puts the 8-bit block's contents, converted, into the caller's wide block
// (reallocated to fit, or allocated when `wide` is null). Returns the wide
// block, or null when memory ran out (the caller's block is then kept).
HGLOBAL DevModeBlockToWide(HGLOBAL ansi, HGLOBAL wide);
HGLOBAL DevNamesBlockToWide(HGLOBAL ansi, HGLOBAL wide);

} // namespace winshim

#endif
