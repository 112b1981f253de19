// edit/EventTypeRules.cpp
// See EventTypeRules.h.
#include "edit/EventTypeRules.h"

#include <cwctype>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/BuiltInTables.h"
#include "lang/KyvRes.h"
#include "text/KoreanParticles.h"

// Supplies the checks and text work behind the event-type dialogs without touching a window.
// Lower-case keys fill EventTypeNameSets, which CheckEventTypeEntry consults together with the
// texts the fields started with. A sentence template has to pass ValidateSentencePlaceholders
// before SubstituteSentencePlaceholders fills it in, and BuildSentenceSample runs the two in that
// order. The functions that load types and count events read the open family file afresh on each
// call and keep nothing in between.
CString EventTypeNameKey(const wchar_t* text)
{
    CString key(text ? text : L"");
    key.MakeLower();
    return key;
}

void EventTypeNameSets::Add(const CEventType& type)
{
    titles.insert(EventTypeNameKey(type.GetTitle()));
    abbreviations.insert(EventTypeNameKey(AbbreviationOrTitle(type)));
}

CString AbbreviationOrTitle(const CEventType& type)
{
    return type.GetAbbreviation().IsEmpty() ? type.GetTitle() : type.GetAbbreviation();
}

namespace {

// The length check of one field (3): a changed text over the limit.
bool TooLong(const CString& text, const CString& start, int limit)
{
    // A 35-character title read from the file passes while untouched, but changing one letter of
    // it brings the limit of 30 into force.
    return text.GetLength() > limit && text != start;
}

EventTypeRefusal Refuse(UINT id, int field, const CString& argument = CString(), int limit = 0)
{
    EventTypeRefusal r;
    r.messageId = id;
    r.field = field;
    r.argument = argument;
    r.limit = limit;
    return r;
}

} // namespace

EventTypeRefusal CheckEventTypeEntry(const EventTypeEntry& entry, const EventTypeEntry& start,
                                     const EventTypeNameSets* names, bool titleEditable)
{
    if (titleEditable && TooLong(entry.title, start.title, kEventTypeTitleLimit))
        return Refuse(IDS_ET_TOO_LONG, kEntryTitle, CString(), kEventTypeTitleLimit);
    if (TooLong(entry.abbreviation, start.abbreviation, kEventTypeAbbreviationLimit))
        return Refuse(IDS_ET_TOO_LONG, kEntryAbbreviation, CString(), kEventTypeAbbreviationLimit);
    if (TooLong(entry.shortForm, start.shortForm, kEventTypeShortFormLimit))
        return Refuse(IDS_ET_TOO_LONG, kEntryShortForm, CString(), kEventTypeShortFormLimit);
    for (int i = 0; i < kEventTypeSentences; ++i)
        if (TooLong(entry.sentences[i], start.sentences[i], kEventTypeSentenceLimit))
            return Refuse(IDS_ET_TOO_LONG, kEntrySentence + i, CString(), kEventTypeSentenceLimit);

    const CString titleKey = EventTypeNameKey(entry.title);
    // The type being edited has its own key in the set, so an unchanged key must not count as a
    // duplicate. A null names skips the check.
    if (titleEditable && names && titleKey != EventTypeNameKey(start.title) && names->titles.count(titleKey))
        return Refuse(IDS_ET_TITLE_EXISTS, kEntryTitle, entry.title);
    if (entry.title.IsEmpty())
        return Refuse(IDS_ET_NEED_TITLE, kEntryTitle);
    if (entry.abbreviation.IsEmpty())
        return Refuse(IDS_ET_NEED_ABBREVIATION, kEntryAbbreviation);
    if (entry.shortForm.IsEmpty())
        return Refuse(IDS_ET_NEED_SHORT_FORM, kEntryShortForm);
    const CString abbreviationKey = EventTypeNameKey(entry.abbreviation);
    if (names && abbreviationKey != EventTypeNameKey(start.abbreviation) && names->abbreviations.count(abbreviationKey))
        return Refuse(IDS_ET_ABBREVIATION_EXISTS, kEntryAbbreviation, entry.abbreviation);
    return EventTypeRefusal();
}

bool ValidateSentencePlaceholders(CString& text, int count)
{
    CString out;
    bool valid = false;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const wchar_t ch = text.GetAt(i);
        if (ch != L'%') {
            out += ch;
            continue;
        }
        int digits = 0, number = 0;
        // At most four digits are read, so number stays below 10000 and cannot overflow. In
        // "%12345" the number is 1234 and the 5 is handled as ordinary text.
        while (i + 1 + digits < n && iswdigit(text.GetAt(i + 1 + digits)) && digits < 4)
            number = number * 10 + (text.GetAt(i + 1 + digits++) - L'0');
        if (digits == 0) {
            out += ch;   // a % before no digit is text
            continue;
        }
        // With count 9, "%3 in %12" becomes "%3 in ": the first is copied as typed, the second is
        // dropped with both digits so that no stray 2 remains.
        if (number >= 1 && number <= count) {
            out += text.Mid(i, digits + 1);
            valid = true;
        }
        // Skips the digits; the loop's own step passes the % sign.
        i += digits;   // an invalid placeholder goes whole
    }
    // The caller's text is replaced even when the answer is false.
    text = out;
    return valid && !text.IsEmpty();
}

CString SubstituteSentencePlaceholders(const wchar_t* sentence, const CString (&values)[kSentencePlaceholders])
{
    CString out;
    for (const wchar_t* p = sentence ? sentence : L""; *p; ++p) {
        // Only one digit is read here, so an unvalidated "%12" would give the first value followed
        // by a 2.
        if (p[0] == L'%' && p[1] >= L'1' && p[1] <= L'9') {
            const CString& value = values[p[1] - L'1'];
            // The value goes straight to the output and is not scanned again, so a "%2" inside it
            // stays as text.
            out += value;
            ++p;
            // The particle depends on the value just inserted, so its marker is consumed here.
            // Adding marker leaves p on the marker's last character, and the loop steps past it.
            if (const size_t marker = KoreanParticleMarkerLength(p + 1)) {
                out += KoreanParticleAfter(value.GetString(), (size_t)value.GetLength(), p + 1, marker).c_str();
                p += marker;
            }
        } else {
            out += *p;
        }
    }
    return out;
}

CString BuildSentenceSample(const wchar_t* sentence)
{
    CString text(sentence ? sentence : L"");
    if (!ValidateSentencePlaceholders(text, kSentencePlaceholders))
        return CString();
    static const UINT ids[kSentencePlaceholders] = {IDS_SAMPLE_MAN,   IDS_SAMPLE_WOMAN,      0,
                                                    IDS_SAMPLE_DATE,  IDS_SAMPLE_PLACE,      IDS_SAMPLE_DESCRIPTION,
                                                    IDS_SAMPLE_PERSON, IDS_SAMPLE_SPOUSE_1, IDS_SAMPLE_SPOUSE_2};
    CString values[kSentencePlaceholders];
    // An id of 0 means there is no sample string to load: %3 shows the fixed text "(1)".
    for (int i = 0; i < kSentencePlaceholders; ++i)
        values[i] = ids[i] ? CString(LoadStringText(ids[i]).c_str()) : CString(L"(1)");
    return SubstituteSentencePlaceholders(text, values);
}

const CEventType* FindBuiltInEventType(const wchar_t* tag, const wchar_t* title, char owner)
{
    for (int i = 0; i < GetDefaultEventTypeCount(); ++i) {
        const CEventType* b = GetDefaultEventType(i);
        // Tag and title are compared exactly, case included, so a type that has been renamed is
        // found only when the caller passes the built-in title.
        if (b && b->GetHasTag() && b->GetGedcomTag() == tag && b->GetTitle() == title && b->GetOwnerLetter() == owner)
            return b;
    }
    return nullptr;
}

std::vector<std::unique_ptr<CEventType>> LoadEventTypesOf(char owner)
{
    std::vector<std::unique_ptr<CEventType>> types;
    std::vector<int32_t> numbers;
    if (!K5_GetRecord(1, kKindEventTypeList, RecordRef(&numbers)))
        return types;
    for (int32_t n : numbers) {
        std::unique_ptr<CEventType> type(new CEventType);
        // Numbers whose record does not load are passed over, so the result can be shorter than
        // the stored list.
        if (type->Load(n) && type->GetOwnerLetter() == owner && type->GetGedcomTag() != L"WAC")
            types.push_back(std::move(type));
    }
    return types;
}

int CountEventsOfType(LONG typeNumber)
{
    if (typeNumber <= 0)
        return 0;
    int count = 0;
    const LONG highest = K5_GetHighestRecordNumber(kKindEvent);
    // The count loads each number up to the highest and skips those that fail, so its cost grows
    // with the custom events of the whole file, not with those of this type.
    for (LONG n = 1; n <= highest; ++n) {
        CUserEvent event;
        if (event.Load(n) && event.GetEventTypeNumber() == typeNumber)
            ++count;
    }
    return count;
}
