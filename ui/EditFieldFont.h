// ui/EditFieldFont.h
// The face of a plain edit field chosen from the text it holds. A field in
// the dialog face (Tahoma under the Western code page) takes the
// characters that face lacks from the system's fallback faces, whose
// shared Chinese, Japanese and Korean characters have one language's forms
// (Wine's fallback draws 七 in its Chinese form, without the hook a
// Japanese reader expects). A field whose text is Japanese, Chinese or
// Korean therefore gets a face whose names are written for that language
// (FontFaces.h (4)), at the dialog font's size; any other text keeps the
// dialog face.
// Invariants:
//  (1) kana makes a text Japanese and Hangul makes it Korean, kana first;
//      Han characters alone take the interface's language, else the user's
//      language, when that is one of the three; no language otherwise;
//  (2) a face is chosen once per character set per run of the program
//      (the enumeration is slow) and only among the installed faces;
//  (3) only a field that has the dialog font, or a font this choice gave
//      it, is changed: a field a dialog gave its own font keeps it;
//  (4) a field's digits and Latin letters are drawn in the same face as
//      its CJK characters, so they share its baseline (the dialog face's
//      digits beside a linked face's characters sit higher than them);
//  (5) a combo box's edit field is a field as a plain one is, its text
//      being what it shows or the item just chosen in its list.
// Calls: FontFaces (face choice by character set).
#ifndef KYV_UI_EDITFIELDFONT_H
#define KYV_UI_EDITFIELDFONT_H

#include <windows.h>

#include <string>

// The character set of the text's CJK language by (1): SHIFTJIS_CHARSET,
// HANGUL_CHARSET, CHINESEBIG5_CHARSET or GB2312_CHARSET; 0 for none.
// `interfaceCharset` is the character set of the interface's language
// (GetCharsetForUILanguage), `userLanguage` the user's language id.
BYTE CjkCharsetOfText(const wchar_t* text, BYTE interfaceCharset, LANGID userLanguage);

// The face for a field of that character set by (2); empty when no
// installed face suits.
const std::wstring& CjkFieldFace(BYTE charset);

// True for the notifications, of a plain field or a combo box, after which
// its text may be in another language: the dialog then calls Fit.
bool ChangesFieldText(UINT notification);

// The fonts a dialog or property page gives its plain edit fields: one per
// CJK character set, made at the dialog font's size when first needed and
// owned until the holder goes, so they outlast the fields.
class CEditFieldFonts {
public:
    CEditFieldFonts() = default;
    CEditFieldFonts(const CEditFieldFonts&) = delete;
    CEditFieldFonts& operator=(const CEditFieldFonts&) = delete;
    ~CEditFieldFonts();

    // Gives `field`, a plain edit field or a combo box with an edit field,
    // a child of `owner`, the font of its text's language by (1) to (5),
    // or `dialogFont` back for other text; other controls are left alone.
    // `interfaceCharset` as for CjkCharsetOfText; `notification` the one
    // that led here, if any (on CBN_SELCHANGE a combo's text is its chosen
    // item, not yet in its field).
    void Fit(HWND owner, HWND field, HFONT dialogFont, BYTE interfaceCharset, UINT notification = 0);
    // Fit for every field of `owner`: the fields filled before the dialog
    // font was set.
    void FitAll(HWND owner, HFONT dialogFont, BYTE interfaceCharset);

private:
    HFONT m_fonts[4] = {};   // Japanese, Korean, traditional and simplified Chinese
};

#endif
