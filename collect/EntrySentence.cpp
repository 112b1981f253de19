// collect/EntrySentence.cpp
// See EntrySentence.h. Keeps (1) and (2) of EntryText.h.
#include "collect/EntrySentence.h"

#include "afx/AfxModule.h"
#include "collect/Footnotes.h"
#include "collect/HtmlEscape.h"
#include "dates/DateServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "edit/EventTypeRules.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

#include <unordered_map>

// Fills sentence templates of the language library and prepares the escaped names, dates, places
// and footnote marks that go into them. A caller sets up a SentenceInserts, and FillSentence
// fetches the template through LibraryString and hands it to FillTemplate, which drops a known
// subject, escapes the template and substitutes last. Inserts are not escaped on that path, so
// they have to be ready for the mode when they are set. The known flag is carried from one
// sentence to the next and decides whether a Japanese template may lose its subject.
void SentenceInserts::ClearFact()
{
    for (int n : {3, 4, 5, 6, 8})
        (*this)[n].Empty();
}

void SentenceInserts::AfterSentence(const CString& givenForm)
{
    (*this)[1] = LibraryString(IDS_ENTRY_HE);
    (*this)[2] = LibraryString(IDS_ENTRY_SHE);
    (*this)[7] = givenForm;
    known = true;
}

void SentenceInserts::Subject(const CString& text)
{
    (*this)[1] = (*this)[2] = (*this)[7] = text;
    known = false;
}

CString OmitKnownSubject(const CString& text, const SentenceInserts& inserts)
{
    if (!inserts.known || GetLanguageUI() != L"JA")
        return text;
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        // The test needs one more character after the digit, because that character decides the
        // case. An insert at the very end of the template is copied unchanged.
        const bool subject = text[i] == L'%' && i + 2 < n &&
                             (text[i + 1] == L'1' || text[i + 1] == L'2' || text[i + 1] == L'7');
        if (!subject) {
            out += text[i];
            continue;
        }
        const wchar_t particle = text[i + 2];
        if (particle == L'\x306F' || particle == L'\x304C' || particle == L'\x306E') {   // は が の
            // Worked on "%1は、X": i moves from the percent sign to は, then over 、, and the loop's
            // own step lands on X.
            i += 2;
            if (i + 1 < n && text[i + 1] == L'\x3001') ++i;   // 、
        } else if (particle == L'\x3068') {   // と
            // Only the digit is skipped here, so と itself is copied in the next round: "%2と"
            // becomes "%7と".
            out += L"%7";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

CString FillTemplate(const CString& text, const SentenceInserts& inserts, int mode)
{
    CString t = OmitKnownSubject(text, inserts);
    // Escaping has to come before the substitution, since inserts may hold markup such as links or
    // <SUP> marks that would otherwise be turned into visible text.
    if (mode != kEntryReport)
        EscapeHtml(t, false);   // keeps (2): the template before the inserts
    return SubstituteSentencePlaceholders(t, inserts.v);   // keeps (1)
}

const CString& LibraryString(unsigned id)
{
    // Read once from the language library; a library loaded in its place
    // (the program started again in the same process) starts afresh. The
    // language code is compared too: another library may be loaded at the
    // address the one before it had.
    static std::unordered_map<unsigned, CString> strings;
    static HINSTANCE library = nullptr;
    static std::wstring language;
    if (AfxGetResourceHandle() != library || GetLanguageUI() != language) {
        strings.clear();
        library = AfxGetResourceHandle();
        language = GetLanguageUI();
    }
    auto it = strings.find(id);
    if (it == strings.end())
        it = strings.emplace(id, texthelp::Str(id)).first;
    // The reference survives later insertions, because an unordered_map does not move its
    // elements, but it ends when the map is cleared for another library or language. Copy the
    // string if it must outlast that.
    return it->second;
}

CString FillSentence(unsigned id, const SentenceInserts& inserts, int mode)
{
    return FillTemplate(LibraryString(id), inserts, mode);
}

void AppendSentence(std::wstring& out, unsigned id, const SentenceInserts& inserts, int mode)
{
    out += FillSentence(id, inserts, mode).GetString();
    out += L' ';
}

CString Escaped(const CString& text, int mode)
{
    CString t = text;
    if (mode != kEntryReport)
        EscapeHtml(t, false);
    return t;
}

CString EscapedString(unsigned id, int mode)
{
    return Escaped(LibraryString(id), mode);
}

CString GivenNameForm(const CIndividual& person, int capitalise, int mode)
{
    CString first = person.GetFirstGivenName();
    // "J" and "J." fall back to the full name, while "Jo" is kept. An empty given name also takes
    // the fallback.
    if (first.GetLength() < 2 || (first.GetLength() == 2 && first[1] == L'.'))
        first = person.GetNameAndNumber(0, capitalise);
    return Escaped(first, mode);
}

CString FirstGivenName(const CIndividual& person, int mode)
{
    return Escaped(person.GetFirstGivenName(), mode);
}

CString SentenceDate(const CDate& date, int mode)
{
    CDate copy(date);
    return Escaped(copy.FormatLocalized(true, 4), mode);
}

CString SentencePlace(const CPlace& place, int mode)
{
    return Escaped(place.GetText(), mode);
}

int SexColumn(char sex)
{
    return sex == 'M' ? 0 : sex == 'F' ? 1 : 2;
}

void CollectFactCitations(long owner, char letter, long citationWord, const EntryTextOptions& options,
                          std::vector<int32_t>& list)
{
    if (!options.sourceNotes || !options.footnotes || citationWord == 0 || owner <= 0)
        return;
    std::vector<int32_t> found;
    K5_GetRinList(found, kKindCitation, owner, letter);
    // Appending lets a caller gather the citations of several facts into one mark, as
    // MarriageMarks does.
    list.insert(list.end(), found.begin(), found.end());
}

CString FactMarks(const std::vector<int32_t>& citations, const EntryTextOptions& options)
{
    // FormatCitationMarks dereferences options.footnotes, so a null pointer has to be turned away
    // here.
    if (citations.empty() || !options.footnotes)
        return CString();
    std::wstring marks;
    FormatCitationMarks(citations, marks, options);
    return CString(marks.c_str());
}
