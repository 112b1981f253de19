// collect/HtmlEscape.h
// Text made safe for the web pages: the angle brackets of a text replaced by
// the language library's entity texts (strings 3606 "<" and 3605 ">"), the
// ampersand and the double quote by their entities, and the control
// characters that HTML does not allow removed; and the two markers the
// entry texts leave in citation links for the page writer to fill.
// Invariants:
//  (1) an escaped text holds no C0 control character but tab, CR and LF:
//      so it can never hold a citation-link marker (2);
//  (2) the markers kCitePageMarker and kCiteRinMarker appear only where the
//      entry builders wrote them; FillCitationLinkMarkers replaces nothing
//      else (a "%1" typed into a name or note stays as typed);
//  (3) with kept tags, a closing tag is kept only when it closes the
//      innermost open one, and tags still open at the end are closed, so
//      an escaped paragraph never leaves markup open.
// Calls: the language library.
#ifndef KYV_COLLECT_HTMLESCAPE_H
#define KYV_COLLECT_HTMLESCAPE_H

#include "afx/afx.h"

#include <string>

// The citation page number and the RIN of a citation link not known when
// the entry text is built (C0 controls, never left in escaped text).
const wchar_t kCitePageMarker = 0x1E;
const wchar_t kCiteRinMarker = 0x1F;

// Whether one of the kept tags starts at p: <B> <I> <U> <S> </B> </I> </U>
// </S> <SUB> <SUP> </SUB> </SUP>, letters in either case.
bool IsKeptHtmlTag(const wchar_t* p);

// Escapes text in place: every "<", ">", "&" and '"' is replaced by its
// entity, so a text shows as typed in a page and in a quoted attribute.
// keepTags: the kept tags pass (upper-cased; notes and citations, whose
// tags the user wrote), balanced within the text, keeps (3).
void EscapeHtml(CString& text, bool keepTags);
void EscapeHtml(std::wstring& text, bool keepTags);

// Fills the markers of an entry text's citation links: the citation page
// as "%2.2d" and the RIN as "%ld".
void FillCitationLinkMarkers(std::wstring& text, int citationPage, long rin);

#endif
