// db/engine/DateCodec.cpp
// The 12-byte stored date. Layout and invariants: DateCodec.h.
#include "db/engine/DateCodec.h"

#include "db/engine/ByteOrder.h"

#include <cstring>

namespace {

// Packs a date value into its fixed 12 bytes and unpacks it again. EncodeDateValue tries the forms
// in order: empty, status word, text, then numeric with an optional second date. DecodeDateValue
// picks the form from byte 0 and feeds the value's setters or its parser. The small helpers come
// in pairs, so a change to one side's bit layout needs the same change in the other.
constexpr uint32_t kPartFlags = DATE_NO_DAY | DATE_NO_MONTH | DATE_NO_YEAR;

// Keeps the low 24 bits only, and Get24 does not extend a sign, so values must lie in 0..16777215.
// Day 2451545 (0x256859) is stored as 59 68 25.
void Put24(uint8_t* p, int32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
}
int32_t Get24(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }

// Calendar code (12 bits) and the no-day/month/year bits into two bytes.
void PutCalendar(uint8_t* p, int32_t code, uint32_t flags)
{
    // Code 258 (0x102) gives bytes 02 01, and with no day 02 21. The second byte is assigned
    // whole, so the extra flag has to be added after this call.
    p[0] = (uint8_t)code;
    p[1] = (uint8_t)((code >> 8) & 0x0F);
    if (flags & DATE_NO_DAY) p[1] |= 0x20;
    if (flags & DATE_NO_MONTH) p[1] |= 0x40;
    if (flags & DATE_NO_YEAR) p[1] |= 0x80;
}
int32_t GetCalendar(const uint8_t* p) { return p[0] + 256 * (p[1] & 0x0F); }
uint32_t GetPartFlags(uint8_t b)
{
    uint32_t f = 0;
    if (b & 0x20) f |= DATE_NO_DAY;
    if (b & 0x40) f |= DATE_NO_MONTH;
    if (b & 0x80) f |= DATE_NO_YEAR;
    return f;
}

} // namespace

void EncodeDateValue(const CDateValue* value, uint8_t* out, const DateTextWriter& addText)
{
    if (!value || value->IsEmpty()) {
        out[0] = 0;  // keeps (1)
        return;
    }
    std::memset(out, 0, kStoredDateSize);
    if (value->Status >= 1 && value->Status <= 19) {
        out[0] = 1;
        out[1] = (uint8_t)value->Status;
        return;
    }
    const CDatePart& a = value->First;
    const CDatePart& b = value->Second;
    // One unknown flag in either part sends the whole date to text, even when both day numbers are
    // known.
    if (a.DayNumber == 0 || (a.Flags & ~kPartFlags) || (b.Flags & ~kPartFlags)) {  // (2)
        std::wstring text(value->GetTextBuffer(), value->GetTextLength());
        if (text.empty()) return;  // byte 0 stays 0: nothing to keep
        out[0] = 0x22;
        // Position 0 reads back as an empty date, since decoding looks up only positions above 0.
        le::PutI32LE(out + 2, addText ? addText(text) : 0);
        return;
    }
    out[0] = 0x12;
    out[1] = (uint8_t)value->Qualifier;
    PutCalendar(out + 2, a.CalendarType, a.Flags);
    if (value->ExtraFlag) out[3] |= 0x10;
    Put24(out + 4, a.DayNumber);
    if (b.DayNumber != 0) {
        // Keeps the numeric form bits and replaces the kind: 0x12 becomes 0x54 for "from" and 0x53
        // for other qualifiers.
        out[0] = (uint8_t)((out[0] & 0x30) | (value->Qualifier == QUAL_FROM ? 4 : 3) | 0x40);
        PutCalendar(out + 7, b.CalendarType, b.Flags);
        Put24(out + 9, b.DayNumber);
    }
}

void DecodeDateValue(const uint8_t* in, CDateValue& value, int context, const DateTextReader& readText)
{
    value.Clear();
    int kind = in[0] & 0x0F;
    if (kind < 1 || kind > 4) {
        value.SetContext(context);
        return;
    }
    if (kind == 1) {
        value.SetStatus(in[1]);
    } else {
        int form = (in[0] >> 4) & 3;
        // Both the marker bits and a range kind are required, so bytes 7 to 11 are ignored for a
        // single date.
        bool second = (in[0] >> 6) == 1 && (kind == 3 || kind == 4);
        if (form == 1) {
            value.SetCalendarType(GetCalendar(in + 2));
            value.SetDayNumber(Get24(in + 4));
            if (second) {
                value.SetCalendarType2(GetCalendar(in + 7));
                if (int32_t n = Get24(in + 9)) value.SetDayNumber2(n);
            }
            // Needed before the qualifier; the call at the end repeats it for every form, also
            // after Parse.
            value.SetContext(context);
            value.SetQualifier(in[1]);  // checked against the context
            if (in[3] & 0x10) value.SetExtraFlag(TRUE);
            if (uint32_t f = GetPartFlags(in[3])) value.SetFlags(f);
            if (second) {
                if (uint32_t f = GetPartFlags(in[8])) value.SetFlags2(f);
            }
        } else if (form == 2) {
            int32_t pos = le::GetI32LE(in + 2);
            std::wstring text = pos > 0 && readText ? readText(pos) : std::wstring();
            if (!text.empty()) Parse(value, text.c_str());
        }
    }
    value.SetContext(context);  // keeps (3)
}
