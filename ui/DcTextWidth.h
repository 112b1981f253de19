// ui/DcTextWidth.h
// The text width of a device context, for the record model's and the date
// library's fitting of names, places and dates (text/TextWidth.h): measured
// by the program's one text path (text/ScriptText.h) in the font selected
// into the context.
// Invariants:
//  (1) Get() is null for a null context, so a fitting without a context
//      counts characters only, as it always has;
//  (2) the object only borrows the context: it lives no longer than the
//      caller's drawing and releases nothing.
// Calls: text/ScriptText.h.
#ifndef KYV_UI_DCTEXTWIDTH_H
#define KYV_UI_DCTEXTWIDTH_H

#include "text/ScriptText.h"
#include "text/TextWidth.h"

class CDcTextWidth : public ITextWidth {
public:
    explicit CDcTextWidth(HDC dc) : m_dc(dc) {}
    int Measure(const wchar_t* text, int len) const override
    {
        SIZE size = {};
        return GetTextExtentScript(m_dc, text, len, &size) ? size.cx : 0;
    }
    // This measure, or null without a context (keeps (1)).
    const ITextWidth* Get() const { return m_dc ? this : nullptr; }

private:
    HDC m_dc;   // borrowed (2)
};

#endif
