// edit/NameParticles.h
// Typed names into the delimited name form "Given /Surname/ Suffix", and
// the name-format hint that confirms a guessed surname.
//   1. white space trimmed and runs made one blank;
//   2. the first two delimiters kept (blanks inside them dropped), further
//      ones dropped, a lone delimiter closed at the end;
//   3. a blank put before the first and after the second delimiter;
//   4. without any delimiter and with MarkSurname set, the surname guessed
//      by MarkType (0 last words with particles, 1 first word, 2 last two
//      words, 3 none), a known suffix kept behind it;
//   5. with CheckSurname set and a typed text without exactly two
//      delimiters, the hint dialog confirms the guess.
// Invariants:
//  (1) the result never holds more than two delimiters;
//  (2) the work stays within 150 UTF-16 units (longer text is cut).
// Calls: the options record (MarkSurname, MarkType, CheckSurname), the
// name-format hint dialog through a replaceable runner.
#ifndef KYV_EDIT_NAMEPARTICLES_H
#define KYV_EDIT_NAMEPARTICLES_H

#include "afx/afx.h"

struct NameMarkSettings {
    int markSurname = 1;
    int markType = 0;
    int checkSurname = 0;
};

// The settings of the options record.
NameMarkSettings GetNameMarkSettings();

// Steps 1-4 without the dialog; guessed is set when step 4 guessed.
CString NormaliseNameText(const wchar_t* typed, wchar_t delimiter, const NameMarkSettings& settings,
                          bool* guessed = nullptr);
// Steps 1-5 with the options record's settings.
CString SplitNameParticles(const wchar_t* typed, wchar_t delimiter);

// Shows the hint on a name with its prompt; IDOK with the edited name in
// name, anything else leaves name alone. Tests replace it.
using NameHintRunner = INT_PTR (*)(CString& name, const CString& prompt);
NameHintRunner SetNameHintRunner(NameHintRunner runner);

#endif
