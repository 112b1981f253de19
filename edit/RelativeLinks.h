// edit/RelativeLinks.h
// Choosing an individual already in the family file as a father, mother,
// spouse or child of a person, and the checks that such a link makes sense.
// CheckRelativeLink holds the rules; SelectIndividualForLink runs the
// record-number chooser and then the rules; ChooseExistingIndividual builds
// the chooser's search text from the person's name first.
// Invariants:
//  (1) CheckRelativeLink changes nothing in the family file; its one
//      question (a second marriage of two spouses) is asked only for a
//      spouse link, and answering it sets the answered flag;
//  (2) a code other than 0 means the caller must not link: the choosers
//      return the chosen number whatever the code, callers test the code.
// Calls: the K5_ interface, the record classes, the record-number dialog,
// the program's message box.
#ifndef KYV_EDIT_RELATIVELINKS_H
#define KYV_EDIT_RELATIVELINKS_H

#include <windows.h>

#include "afx/afx.h"
#include "afx/Gdi.h"

class CIndividual;
class CWnd;

// What the chosen individual becomes.
enum RelativeLinkType {
    kLinkParent = 1,   // a parent of the person in a given parents' marriage
    kLinkChild = 2,    // a child of a given marriage of the person
    kLinkSpouse = 3,   // a spouse of the person
};

// The rules, in order: the required sex ('M', 'F'; a blank when the person
// whose partner is sought has no sex; 0 none), the person himself, a second
// marriage of two spouses (asked), the marriage's own spouses, the person's
// parents, then by type his children (parent link) or the spouse's parents
// and the marriage's children (child link). Result: 0 when the link is
// allowed, else the string id of the reason (keeps (1)).
UINT CheckRelativeLink(LONG person, LONG chosen, char requiredSex, int* answered, int linkType, LONG marriage);

// Runs the record-number chooser on individuals (prompt as its title, value
// as its start number, the list positioned on the search text when one is
// given), then the rules. Result: the chosen record number (0 when the
// chooser was cancelled); *code holds the rules' answer, shown when
// showMessage is set and no question was answered inside (keeps (2)).
LONG SelectIndividualForLink(LONG person, const wchar_t* searchText, const wchar_t* prompt, char requiredSex,
                             UINT* code, int showMessage, LONG value, int linkType, LONG marriage,
                             CWnd* pParent = nullptr);

// The same with the search text "surname, given names" (the suffix when
// there are no given names) of the person's primary name; 0 at once
// without a person.
LONG ChooseExistingIndividual(const CIndividual* person, const wchar_t* prompt, char requiredSex, UINT* code,
                              int showMessage, LONG value, int linkType, LONG marriage, CWnd* pParent = nullptr);

// A person's display name for the questions and titles: the options'
// number form, at most 60 characters and 480 pixels of the screen font.
CString RelativeDisplayName(const CIndividual& person);
CString RelativeDisplayName(LONG rin);

// Gives a list of names the program's primary face at the list's own
// height (the dialog font may be a bitmap face that cannot fall back to
// other scripts), or the linked face dialogs use when the primary face has
// no fallback faces (FaceWithFallback); `italic` asks for the italic form. The font is kept in
// `font`; null when it could not be made.
HFONT SetNameListFont(CWnd& list, CFont& font, bool italic = false);

// The string with "%1" replaced by the text (and "%2" by the second).
CString FormatWithNames(UINT id, const wchar_t* first, const wchar_t* second = nullptr);

#endif
