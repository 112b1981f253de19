// db/model/TextCheck.h
// The check of typed names and places, and text measuring for the fitting
// of names and places.
#ifndef KYV_DB_MODEL_TEXTCHECK_H
#define KYV_DB_MODEL_TEXTCHECK_H

#include "afx/afx.h"

enum class TypedTextKind { Name, Place };

// 0 when the text is acceptable; else the string id of the message: a
// character other than a letter, white space, ( ) " ' . - , (and / for
// names), or one of the words that stand for an unknown name or place
// (whole words, case ignored).
UINT CheckTypedText(const wchar_t* text, TypedTextKind kind);

// Width in pixels of the first len characters of text on the device
// context (complex scripts included); 0 without a device context.
int MeasureTextWidth(HDC dc, const wchar_t* text, int len);
inline int MeasureTextWidth(HDC dc, const CString& text)
{
    return MeasureTextWidth(dc, text, text.GetLength());
}

#endif
