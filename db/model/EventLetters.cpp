// db/model/EventLetters.cpp
// Captions of event letters; see EventLetters.h.
// Calls: the language library, the record protocol for user events.
#include "db/model/EventLetters.h"

#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"

// Turns a letter into a caption in two ways: fixed letters pick a string id that is loaded once
// after the switch, while U and V read the user event's record and return early. The record number
// matters only for those two.
void GetEventLetterText(wchar_t letter, CString& text, int recordNumber)
{
    UINT id = 0;
    switch (letter) {
    case L'I': id = IDS_LETTER_INDIVIDUAL; break;
    case L'B': id = IDS_LETTER_BIRTH; break;
    case L'C': id = IDS_LETTER_CHRISTENING; break;
    case L'D': id = IDS_LETTER_DEATH; break;
    case L'R': id = IDS_LETTER_BURIAL; break;
    case L'A': id = IDS_EVENT_BAPTISM; break;
    case L'E': id = IDS_EVENT_ENDOWMENT; break;
    case L'P': case L'p': id = IDS_LETTER_SEALING_PARENTS; break;
    case L'M': id = IDS_LETTER_MARRIAGE_RECORD; break;
    case L'G': id = IDS_LETTER_MARRIAGE_EVENT; break;
    case L'S': id = IDS_LETTER_SEALING_SPOUSE; break;
    case L'U': case L'V': {
        CUserEvent event;
        // A failed load and a missing type both end as null, so one test covers them; the title
        // goes into text while the local event still exists.
        CEventType* type = event.Load(recordNumber) ? event.GetEventType() : nullptr;
        if (type) text = type->GetTitle();
        else text.LoadString(IDS_UNKNOWN);
        return;
    }
    default:
        return;
    }
    text.LoadString(id);
}
