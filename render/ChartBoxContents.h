// render/ChartBoxContents.h
// The lines below the name in the boxed entries of the ancestry and
// descendancy wall charts: a standard event (date line, place line, or
// both on one line), a custom event with its description, a tagged note
// section, and the ordinance letters on their own line or at the end of
// another. Each routine draws through the report's text slot from the
// line's top y (logical units, y upward) and moves it down by the line
// height for every line it draws; the chart decides the order of the
// routines and which marriage belongs to the box.
// Invariants:
//  (1) the label and the event of one letter always belong together: the
//      first letter whose event has a date, else the first with a place,
//      else the first letter;
//  (2) places are fitted within the place formatter's limit (80
//      characters) and the room left on the line;
//  (3) a routine that places the pending ordinance letters clears the
//      caller's flag, so they are drawn once per box.
// Calls: the report's text slot and measuring, the record model (events,
// places, dates, ordinances), the note sections, the styled-text wrapper.
#ifndef KYV_RENDER_CHARTBOXCONTENTS_H
#define KYV_RENDER_CHARTBOXCONTENTS_H

#include <windows.h>

#include <functional>

class CReport;
class CDC;
class CIndividual;
class CMarriage;
class CEventType;
class CUserEvent;

class CKyvEvent;

// The standard event of a letter: B birth, C christening, D death, U
// burial, M the marriage's event (none without a marriage); null for any
// other letter. Shared with the pedigree chart's event lines.
const CKyvEvent* ChartEventOf(const CIndividual& ind, const CMarriage* marriage, wchar_t letter);
// The abbreviated label of an event letter ("B", "C", "D", "Bur", else
// the marriage's).
UINT ChartEventLabelId(wchar_t letter);

// What the routines share of one box.
struct ChartBoxLineContext {
    CReport* report = nullptr;
    CDC* pDC = nullptr;
    bool descendancy = false;   // the DescRpt keys instead of AncRpt
    RECT text{};                // the box's text rectangle (y upward)
    int lineHeight = 0;         // the other-text line pitch
    int lowRes = 0;             // hundredths
    bool* orvPending = nullptr; // the box still owes the ordinance letters
    std::function<int(const wchar_t*)> setting;   // the chart's settings (the report's run's when empty)
};

// The lines of one standard event: letters B, C, BC, M, D, U or DU (any
// case). marriage: the box's marriage, or null.
void DrawChartBoxEventLines(const ChartBoxLineContext& c, int& lineY, const wchar_t* letters, const CIndividual& ind,
                            const CMarriage* marriage);
// The lines of one custom event of the type (null event: the label only).
void DrawChartBoxUserEventLines(const ChartBoxLineContext& c, int& lineY, const CEventType& type,
                                const CUserEvent* event, const CIndividual& ind, const CMarriage* marriage);
// The lines of the individual's note section that begins with the tag.
void DrawChartBoxNoteLines(const ChartBoxLineContext& c, int& lineY, const wchar_t* tag, const CIndividual& ind);
// The ordinance letters: mode 0 their own line ("ORV: " and the letters),
// mode 1 at the right end of the line at lineY.
void DrawChartBoxOrdinanceLetters(const ChartBoxLineContext& c, int lineY, int mode, const CIndividual& ind,
                                  const CMarriage* marriage);

// The chosen letter of an event list, keeps (1): index into the upper-cased
// letters; the events' dates and places are given per letter.
int ChooseEventLetter(int count, const bool* hasDate, const bool* hasPlace);

#endif
