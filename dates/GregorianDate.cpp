// dates/GregorianDate.cpp
// See GregorianDate.h. Keeps its invariants (1)-(3).
#include "dates/GregorianDate.h"

#include "dates/Calendar.h"
#include "dates/Date.h"
#include "dates/DateLibrary.h"

// Converts a date's first part through its day number, which does not depend on the calendar it
// was entered in. The typed parts are stored first, so the later early returns still give them.
GregorianDay ToGregorianDay(const CDate& date)
{
    GregorianDay out;
    const CDateValue& v = date.Value();
    const CDatePart& p = v.First;
    if (v.GetStatus() > 0 || p.DayNumber == 0)
        return out;   // keeps (3)
    const int year = v.GetYear();
    out.day = p.Day;
    out.month = p.Month;
    out.year = year;
    const int kind = p.Calendar ? p.Calendar->GetKind() : kCalendarGregorian;
    if (kind == kCalendarGregorian || year == 0 || p.DayNumber < 1000)
        return out;   // keeps (1): nothing to convert
    CCalendar* gregorian = GetDateCalendar(kCalendarGregorian);
    if (!gregorian)
        return out;
    int d = 0, m = 0, y = 0;
    gregorian->FromDayNumber(p.DayNumber, &d, &m, &y, kCalTypeGregorian);   // keeps (2)
    out.year = y;
    // FromDayNumber returns a full date; the typed parts decide which of its values are real.
    out.month = p.Month ? m : 0;
    out.day = p.Day ? d : 0;
    return out;
}
