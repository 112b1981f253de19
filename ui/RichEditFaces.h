// ui/RichEditFaces.h
// Font fallback inside rich-edit fields. Rich edit shapes its text with the
// glyphs of the run's own face, so characters that face lacks (Greek with
// its polytonic letters, Cyrillic, kanji, kana, Hangul in a Latin face) show
// as boxes where a plain edit box takes them from the face's linked
// fallback faces. This gives each run of such characters the first face of
// the field face's font links (the system's list for that face) that has
// them, as the platform's own font linking would.
// Invariants:
//  (1) only the face of a run changes (CFM_FACE and CFM_CHARSET); bold,
//      italic, colour and size of the field's runs stay as they were;
//  (2) a character the field's face has keeps (or gets back) that face; a
//      character no face has keeps the field's face;
//  (3) a field whose runs already have the planned faces is left untouched
//      (no format change, so no undo step and no repaint);
//  (4) the text, the selection and the scroll position are as before.
// Calls: riched20 messages, GDI glyph lookup, the registry (font links).
#ifndef KYV_UI_RICHEDITFACES_H
#define KYV_UI_RICHEDITFACES_H

#include <windows.h>

#include <string>
#include <vector>

// The code page number rich edit takes for UTF-16 text (SETTEXTEX,
// GETTEXTEX, GETTEXTLENGTHEX).
constexpr UINT kRichEditUtf16 = 1200;

// A run of characters drawn in one face: 0 the field's own face, n the
// n-th fallback face.
struct FaceRun {
    int start;    // first character (rich-edit character position)
    int length;   // characters
    int face;     // 0 own face, 1.. fallback face index + 1
};

// Plans the runs of a text: has[f][i] tells whether face f (0 the own
// face, then the fallback faces in order) has a glyph for character i.
// Each character takes the first face that has it, by (2); characters
// below U+0020 join the run before them. Adjacent runs of one face merge.
std::vector<FaceRun> PlanFaceRuns(const std::wstring& text, const std::vector<std::vector<bool>>& has);

// The fallback faces linked to a face (its SystemLink list; for a face
// without one, the list of the message font's face), in order, without
// the face itself.
std::vector<std::wstring> LinkedFaces(const std::wstring& face);

// The face a list of names in many scripts is drawn in: the face itself
// when the system links fallback faces to it, else the message font's face
// when that has links (the face dialogs and their lists draw in), else the
// face itself. Plain GDI output takes characters a face lacks only from
// its linked faces, so a face without links draws Hangul or kanji as boxes.
std::wstring FaceWithFallback(const std::wstring& face);

// Gives the runs of the field's text that its face lacks the linked face
// that has them, by (1) to (4). Nothing happens for a window that is not
// a rich-edit field or a face without links.
void BindRichEditFaces(HWND edit);

#endif
