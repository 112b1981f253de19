// db/model/EventLetters.h
// Captions of the letters that name a record part (the individual, its
// events and ordinances, the marriage record and its events, user events),
// as citation lists and note sections show them.
#ifndef KYV_DB_MODEL_EVENTLETTERS_H
#define KYV_DB_MODEL_EVENTLETTERS_H

#include "afx/afx.h"

// Puts the caption of the letter into text: I B C D R A E P/p M G S from the
// language library; U and V the title of the type of the user event with
// that record number (the unknown word when its type cannot be read). Other
// letters leave text unchanged.
void GetEventLetterText(wchar_t letter, CString& text, int recordNumber);

#endif
