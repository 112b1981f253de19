// db/model/TextCheck.h
// The check of typed names and places, and the width of a whole text for
// the fitting of names and places (text/TextWidth.h).
#ifndef KYV_DB_MODEL_TEXTCHECK_H
#define KYV_DB_MODEL_TEXTCHECK_H

#include "afx/afx.h"
#include "text/TextWidth.h"

enum class TypedTextKind { Name, Place };

// 0 when the text is acceptable; else the string id of the message: a
// character other than a letter, white space, ( ) " ' . - , (and / for
// names), or one of the words that stand for an unknown name or place
// (whole words, case ignored).
UINT CheckTypedText(const wchar_t* text, TypedTextKind kind);

// Width of a whole text by the caller's measure; 0 without one.
inline int MeasureTextWidth(const ITextWidth* measure, const CString& text)
{
    return MeasureTextWidth(measure, text, text.GetLength());
}

#endif
