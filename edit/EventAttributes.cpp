// edit/EventAttributes.cpp
// Date, place, ordinance-place and temple fields of an event, the lines a
// custom event shares with them, and the custom-event base
// (EventAttributes.h).
#include "edit/EventAttributes.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/KyvEvent.h"
#include "db/model/Place.h"
#include "db/model/Temple.h"
#include "db/model/UserEvent.h"
#include "edit/AttributeFields.h"
#include "edit/DittoList.h"
#include "edit/PersonObject.h"
#include "lang/KyvRes.h"
#include "ui/Options.h"

// Lets the lines of an event screen show and store the date, place and temple of one shared event
// record. A line reaches the record by casting its bound part, so a line with nothing bound shows
// empty text and its store changes nothing. Typed text runs from SetValue into a store function,
// which writes the record, feeds a ditto list for dates and places, and sets the changed flag.
// Storing a place clears the temple and storing a temple empties the place, so the two stores must
// be kept in step.
IMPLEMENT_SERIAL(CEventAttribute, CAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CDateAttribute, CEventAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(COrdinanceDateAttribute, CDateAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CPlaceAttribute, CEventAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(COrdinancePlaceAttribute, CPlaceAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CTempleAttribute, CEventAttribute, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CUserEventAttribute, CEventAttribute, VERSIONABLE_SCHEMA | 2)

// ---- CEventAttribute ----------------------------------------------------

CEventAttribute::CEventAttribute(int instance, int typeKey, const wchar_t* eventName, int readOnly, int alwaysPrefix)
    : CAttribute(instance, typeKey), m_eventName(eventName ? eventName : L""), m_bAlwaysPrefix(alwaysPrefix)
{
    // The flag is an inherited member, so it can't stand in the initialiser list and is set once
    // the base is built.
    m_bReadOnly = readOnly;
}

// Clone copies through this constructor. A field added to the class must be added here too, or
// clones get its default value instead.
CEventAttribute::CEventAttribute(const CEventAttribute& other)
    : CAttribute(other), m_eventName(other.m_eventName), m_bAlwaysPrefix(other.m_bAlwaysPrefix),
      m_bShowEventName(other.m_bShowEventName)
{
}

// The archive holds bare values without names, so both branches must handle the same fields in the
// same order, after the base's part.
void CEventAttribute::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << m_eventName << m_bAlwaysPrefix << m_bShowEventName;
    } else {
        ar >> m_eventName >> m_bAlwaysPrefix >> m_bShowEventName;
    }
}

// Gives null when no part is bound or the part is not an event; callers test for that before use.
CKyvEvent* CEventAttribute::GetRecordPart() const { return dynamic_cast<CKyvEvent*>(m_pPart); }

// With event name "Birth" and caption "Place" the label is "Birth - Place" if either flag is set,
// otherwise "Place". A place or temple put under a date gets the short form, because AddChild
// switches its name flag off.
CString CEventAttribute::GetLabel() const
{
    if (m_bAlwaysPrefix || GetShowEventName()) {
        CString label;
        label.Format(L"%s - ", m_eventName.GetString());
        return label + GetCaption();
    }
    return GetCaption();
}

CAttributeField* CEventAttribute::MakeComboField(DWORD extraStyle, int completion)
{
    return AddComboField(this, IsReadOnly(), CBS_AUTOHSCROLL | extraStyle, completion, 1);
}

CAttributeField* CEventAttribute::CreateValueField() { return MakeComboField(0, 1); }

void CEventAttribute::CollectKeys(AttributeKeyMap& map)
{
    map.emplace(GetKey(), this);
    CAttribute::CollectKeys(map);
}

// A reference word of 0 means the event has no citations.
BOOL CEventAttribute::HasCitations() const
{
    const CKyvEvent* event = GetRecordPart();
    return event && event->GetReferenceWord() != 0;
}

// Runs the person's citation editor on the event's current word and keeps the word it returns, so
// a returned 0 makes HasCitations false again. The result is 0 without a person or a bound event.
LONG CEventAttribute::EditCitations(CUIPersonObject* person)
{
    CKyvEvent* event = GetRecordPart();
    if (!person || !event)
        return 0;
    // For an ordinary event the citations go under the person's record number and owner stays 0.
    // For the sealing to parents, number becomes the parent link and the person becomes the owner.
    LONG number = person->m_nRecordNumber, owner = 0;
    if (m_nTypeKey == kKeySealingParents) {
        // The sealing's citations belong to the family link; a person
        // without one gets it now, shared with the screen's copy.
        number = person->EnsureParentLink();
        owner = person->m_nRecordNumber;
    }
    const LONG word = person->EditCitations(event->GetReferenceWord(), number, event->GetLetter(), owner,
                                            event->GetName());
    event->SetReferenceWord(word);
    return word;
}

// ---- CUserEventAttribute -------------------------------------------------

CUserEvent* CUserEventAttribute::GetUserEvent() const { return dynamic_cast<CUserEvent*>(m_pPart); }

// Unlike the base version, this can start from a line with no event: one is bound first so that
// the citations have a record to belong to. They go under the event's own record number, with the
// person as owner.
LONG CUserEventAttribute::EditCitations(CUIPersonObject* person)
{
    if (!person)
        return 0;
    // Remembered before binding, because afterwards a new event looks the same as one that was
    // there already, and only a new one may be dropped again.
    const bool madeHere = !GetUserEvent();
    if (madeHere) {
        person->BindNewPart(this, L" ");
        SetValue(L"", 1, nullptr);
    }
    // Fetched again because the binding above may have given the line its event; if there is still
    // none, nothing is edited.
    CUserEvent* event = GetUserEvent();
    if (!event)
        return 0;
    const LONG word = person->EditCitations(event->GetReferenceWord(), event->GetRecordNumber(), event->GetLetter(),
                                            person->m_nRecordNumber, event->GetName());
    if (madeHere && word == 0) {
        // Made only to hold citations, and none were made: the empty line
        // goes back to having no event.
        person->DropNewUserEvent(this);
        return 0;
    }
    event->SetReferenceWord(word);
    return word;
}

// ---- Date lines -----------------------------------------------------------

template <class EventBase>
CUIObject* CDateLine<EventBase>::AddChild(CUIObject* child)
{
    CUIObject* added = CUIObject::AddChild(child);
    if (CAttribute* a = dynamic_cast<CAttribute*>(added))
        a->SetShowEventName(0);
    return added;
}

// Accepts a node only if it is an attribute with this date's type key that also fits under a date.
// A null or non-attribute node fails the cast and is refused.
template <class EventBase>
BOOL CDateLine<EventBase>::CanContain(CUIObject* node)
{
    CAttribute* a = dynamic_cast<CAttribute*>(node);
    return a && a->m_nTypeKey == this->m_nTypeKey && a->FitsUnderDate();
}

// For caption "Birth", a date with children and no always-prefix flag is labelled "Birth"; without
// children, or with the flag set, the " - " tail is added.
template <class EventBase>
CString CDateLine<EventBase>::DateLabel(const CString& caption) const
{
    if (!this->m_bAlwaysPrefix && this->GetChildCount() > 0)
        return caption;
    CString tail;
    tail.Format(L" - %s", LoadStringText(IDS_DATE_ALONE).c_str());
    return caption + tail;
}

template <class EventBase>
CString CDateLine<EventBase>::GetValueText() const
{
    CKyvEvent* event = this->GetRecordPart();
    return event ? event->GetDate().GetDisplayString() : CString();
}

template <class EventBase>
CStringListIter* CDateLine<EventBase>::GetChoiceList() const { return &GetDatesDitto(); }

UINT CDateAttribute::GetCaptionId() const { return EventNameIdOfKey(m_nTypeKey); }

// Returns 1 in every case, so the outcome of the parse travels in understood, which stays 1 when
// no event is bound. Text that fails to parse still enters the ditto list and still counts as a
// change; report decides only whether the message is shown.
int CDateAttribute::StoreDate(const wchar_t* text, int report, int* changed, int& understood)
{
    understood = 1;
    CKyvEvent* event = GetRecordPart();
    if (!event)
        return 1;
    CString message;
    understood = event->GetDate().ParseText(text, message) ? 1 : 0;
    if (!understood && report)
        ShowMessage(message, MB_ICONEXCLAMATION);
    GetDatesDitto().Add(text);
    if (changed)
        *changed = 1;
    return 1;
}

int CDateAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    int understood = 1;
    return StoreDate(text, report, changed, understood);
}

// ---- Places -------------------------------------------------------------

template <class EventBase>
UINT CPlaceLine<EventBase>::GetCaptionId() const { return IDS_FIELD_PLACE; }
UINT COrdinancePlaceAttribute::GetCaptionId() const { return IDS_FIELD_ORDINANCE_PLACE; }

template <class EventBase>
CString CPlaceLine<EventBase>::GetValueText() const
{
    CKyvEvent* event = this->GetRecordPart();
    return event ? event->GetPlace().GetText() : CString();
}

template <class EventBase>
CStringListIter* CPlaceLine<EventBase>::GetChoiceList() const { return &GetPlacesDitto(); }

namespace {

// The place parts of a typed text the family file does not know yet.
std::vector<CString> UnknownPlaceParts(const wchar_t* text)
{
    std::vector<CString> unknown;
    CString parts[4];
    SplitCommaParts(text, parts);
    for (const CString& part : parts)
        if (!part.IsEmpty() && K5_FindString(part, 2, nullptr) == 0)
            unknown.push_back(part);
    return unknown;
}

// TempleValueText shows the code without looking at the has-temple flag, so the code must be
// blanked as well as the flag dropped.
void ClearTemple(CKyvEvent* event)
{
    if (event->GetHasTemple()) {
        // Starts from the old temple so that whatever else it holds is kept and just the code is
        // emptied.
        CTemple empty;
        if (const CTemple* old = event->GetTemple())
            empty = *old;
        empty.SetCode(L"");
        event->SetTemple(empty);
    }
    event->SetHasTemple(0);
}

} // namespace

// Returns 0 in one case, when the user declines the new parts; a missing event gives 1. The
// question comes before any store, so a refusal leaves the place, the ditto list, the temple and
// the changed flag as they were.
int StorePlaceValue(CKyvEvent* event, const wchar_t* text, int report, int* changed)
{
    if (!event)
        return 1;
    // The question is skipped when the option is off or the low bit of the read-only state is set.
    // The text is then stored without its parts being added to the string list here.
    if (GetOptions().m_nVerifyNew && !(K5_GetReadOnlyState() & 1)) {
        std::vector<CString> unknown = UnknownPlaceParts(text);
        if (!unknown.empty()) {
            CString question(text);
            question += L"\n\n";
            question += LoadStringText(IDS_PLACE_NEW_PARTS).c_str();
            if (ShowMessage(question, MB_YESNO) != IDYES)
                return 0;   // nothing stored, the temple stays (2)
            for (const CString& part : unknown)
                K5_AddString(part, 2);
        }
    }
    CString message;
    // A failed SetText does not stop the store: the message appears if there is one and report is
    // set, and the steps below run regardless.
    if (!event->GetPlace().SetText(text, 1, &message) && !message.IsEmpty() && report)
        ShowMessage(message, MB_ICONEXCLAMATION);
    GetPlacesDitto().Add(text);
    ClearTemple(event);
    if (changed)
        *changed = 1;
    return 1;
}

template <class EventBase>
int CPlaceLine<EventBase>::SetValue(const wchar_t* text, int report, int* changed)
{
    return StorePlaceValue(this->GetRecordPart(), text, report, changed);
}

int COrdinancePlaceAttribute::SetValue(const wchar_t* text, int report, int* changed)
{
    const int result = CPlaceAttribute::SetValue(text, report, changed);
    // A result of 0 means the place was declined, so the temple must stay.
    if (result)
        if (CKyvEvent* event = GetRecordPart())
            ClearTemple(event);
    return result;
}

// ---- Temples ------------------------------------------------------------

template <class EventBase>
UINT CTempleLine<EventBase>::GetCaptionId() const { return IDS_FIELD_TEMPLE; }

template <class EventBase>
CStringListIter* CTempleLine<EventBase>::GetChoiceList() const { return &GetTempleChoices(); }

// Compares the start of each line, case included, with the code plus " - ". The separator keeps
// code "ABCD" from matching a line that begins "ABCDE - ". An empty code is turned away first, and
// the first match wins.
CString FindTempleChoiceLine(const CStringListIter* list, const CString& code)
{
    if (!list || code.IsEmpty())
        return CString();
    CString prefix = code;
    prefix += L" - ";
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CString& line = static_cast<const CStringList*>(list)->GetNext(pos);
        if (line.Left(prefix.GetLength()) == prefix)
            return line;
    }
    return CString();
}

CString TempleValueText(const CKyvEvent* event)
{
    const CTemple* temple = event ? event->GetTemple() : nullptr;
    if (!temple)
        return CString();
    const CString code = temple->GetCode();
    // Codes of up to three characters are shown bare, so "ABC" stays "ABC". A four-character
    // "ABCD" is looked up and shows its whole choice line, or just the code if no line fits.
    if (code.GetLength() > 3) {
        CString line = FindTempleChoiceLine(&GetTempleChoices(), code);
        if (!line.IsEmpty())
            return line;
    }
    return code;
}

// An event that has no temple object is left untouched and the result is still 1.
int StoreTempleValue(CKyvEvent* event, const wchar_t* text, int* changed)
{
    if (!event || !event->GetTemple())
        return 1;
    // Works on a copy, so the event keeps its old code until SetTemple hands over the new one.
    CTemple temple = *event->GetTemple();
    temple.SetCode(text);
    event->SetTemple(temple);
    CStringArray lines;
    CStringListIter& choices = GetTempleChoices();
    for (POSITION pos = choices.GetHeadPosition(); pos;)
        lines.Add(static_cast<CStringList&>(choices).GetNext(pos));
    // The code is already stored at this point, so an unmatched text is kept and the message only
    // informs. An empty choice list counts as no match.
    if (choices.IsEmpty() || !MatchTempleCode(&temple, lines)) {
        CString message;
        AfxFormatString1(message, IDS_TEMPLE_UNKNOWN, text);
        ShowMessage(message, MB_ICONEXCLAMATION);
    }
    // The counterpart of ClearTemple: emptying the place and raising the flag makes the temple the
    // one that counts.
    event->GetPlace().SetText(L"");
    event->SetHasTemple(1);
    if (changed)
        *changed = 1;
    return 1;
}

template <class EventBase>
CString CTempleLine<EventBase>::GetValueText() const { return TempleValueText(this->GetRecordPart()); }

template <class EventBase>
int CTempleLine<EventBase>::SetValue(const wchar_t* text, int report, int* changed)
{
    return StoreTempleValue(this->GetRecordPart(), text, changed);
}

// The shared lines, once for each base.
template class CDateLine<CEventAttribute>;
// The template bodies stand in this file and the header declares these instances extern, so other
// files link against the ones made here. Another base class would need its lines in both places.
template class CDateLine<CUserEventAttribute>;
template class CPlaceLine<CEventAttribute>;
template class CPlaceLine<CUserEventAttribute>;
template class CTempleLine<CEventAttribute>;
template class CTempleLine<CUserEventAttribute>;
