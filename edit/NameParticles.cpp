// edit/NameParticles.cpp
// The delimited name form and the surname guess (NameParticles.h).
#include "edit/NameParticles.h"

#include <vector>

#include "base/CoreServices.h"
#include "edit/NameHintDlg.h"
#include "lang/KyvRes.h"
#include "text/Unicode.h"
#include "ui/Options.h"

namespace {

// Brings a typed name to a form with single blanks and at most one marked surname, guessing the
// surname when no delimiter was typed. NormaliseNameText runs the steps in order: blanks,
// delimiters, then either spacing or the guess. SplitNameParticles wraps it with the options and
// the hint dialog, sending wrongly marked edits back through the same steps. The dialog is reached
// through g_runner, which SetNameHintRunner replaces for later calls. CollapseBlanks stops reading
// once this many units are out.
const int kBufferUnits = 149;   // (2)

const wchar_t* const kSuffixes[] = {
    L"Jr.", L"Sr.", L"Jr", L"Sr", L"II", L"III", L"IV", L"V", L"VI", L"PhD", L"MD", L"M.D.",
    L"DDS", L"D.D.S.", L"Esq", L"Esq.", L"Esquire", L"Second", L"Third",
};

bool IsSpace(wchar_t c) { return c != 0 && UniIsSpace(c); }

bool SameNoCase(const CString& a, const wchar_t* b) { return a.CompareNoCase(b) == 0; }

bool IsSuffix(const CString& word)
{
    for (const wchar_t* s : kSuffixes)
        if (SameNoCase(word, s))
            return true;
    return false;
}

int CountOf(const CString& text, wchar_t c)
{
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        n += text[i] == c;
    return n;
}

// A blank is held back until another character follows, so leading and trailing blanks vanish.
// Every kind of space becomes L' ', which Words relies on when it splits.
std::wstring CollapseBlanks(const wchar_t* typed)
{
    std::wstring out;
    bool pendingBlank = false;
    for (const wchar_t* p = typed ? typed : L""; *p && (int)out.size() < kBufferUnits; ++p) {
        if (IsSpace(*p)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank)
            out += L' ';
        pendingBlank = false;
        out += *p;
    }
    return out;
}

// Step 2: keeps the first two delimiters, closes a lone one.
std::wstring FixDelimiters(const std::wstring& in, wchar_t d, int& found)
{
    std::wstring out;
    // found counts dropped delimiters as well: "John / Smith /Jr/" gives 3 and "John /Smith/Jr",
    // while "John /Smith" gives 1 and is closed to "John /Smith/".
    found = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        wchar_t c = in[i];
        if (c == d) {
            ++found;
            if (found == 1) {
                out += c;
                while (i + 1 < in.size() && IsSpace(in[i + 1]))
                    ++i;
            } else if (found == 2) {
                while (out.size() > 1 && IsSpace(out.back()))
                    out.pop_back();
                out += c;
            }
            continue;
        }
        out += c;
    }
    if (found == 1)
        out += d;
    return out;
}

// Step 3: blanks around the marked surname.
std::wstring SpaceDelimiters(const std::wstring& in, wchar_t d)
{
    size_t first = in.find(d);
    if (first == std::wstring::npos)
        return in;
    std::wstring out = in;
    if (first > 0 && !IsSpace(out[first - 1])) {
        out.insert(first, 1, L' ');
        // Keeps first on the delimiter after the insertion; otherwise the search below would find
        // the same one again and take it for the second.
        ++first;
    }
    size_t second = out.find(d, first + 1);
    if (second != std::wstring::npos && second + 1 < out.size() && !IsSpace(out[second + 1]))
        out.insert(second + 1, 1, L' ');
    return out;
}

std::vector<CString> Words(const std::wstring& text)
{
    std::vector<CString> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L' ', start);
        if (end == std::wstring::npos)
            end = text.size();
        if (end > start)
            words.emplace_back(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    return words;
}

CString GuessSurname(const std::wstring& text, wchar_t d, int markType)
{
    const CString dd = CString(d) + CString(d);
    std::vector<CString> w = Words(text);
    if (w.empty())
        return CString();
    // A single word counts as a given name: "Anna" becomes "Anna //".
    if (w.size() == 1)
        return w[0] + L" " + dd;
    const bool hasSuffix = IsSuffix(w.back());
    CString out;
    // Type 3 picks no surname: an empty pair goes after the words but before a suffix.
    if (markType == 3) {
        const size_t n = w.size() - (hasSuffix ? 1 : 0);
        for (size_t i = 0; i < n; ++i)
            out += CString(L" ") + w[i];
        out += CString(L" ") + dd;
        if (hasSuffix)
            out += CString(L" ") + w.back();
        return out;
    }
    // Type 1 takes the first word as the surname: "Smith John" becomes "/Smith/ John".
    if (markType == 1) {
        out = CString(d) + w[0] + CString(d);
        for (size_t i = 1; i < w.size(); ++i)
            out += CString(L" ") + w[i];
        return out;
    }
    const int last = (int)w.size() - 1 - (hasSuffix ? 1 : 0);
    int first = last;
    // Type 2 takes the last two words, "Juan Garcia Lopez" giving "Juan /Garcia Lopez/"; with only
    // two words the first stays a given name.
    if (markType == 2 && first > 1)
        first = last - 1;
    // Particles join the surname: "Maria de la Cruz" starts with first = 3, drops to 1 and gives
    // "Maria /de la Cruz/". The limits 2 and 1 leave at least one word in front, so "van Berg"
    // becomes "van /Berg/".
    if (first > 2 && ((SameNoCase(w[first - 2], L"de") && SameNoCase(w[first - 1], L"la")) ||
                      (SameNoCase(w[first - 2], L"van") && SameNoCase(w[first - 1], L"der"))))
        first -= 2;
    else if (first > 1)
        for (const wchar_t* particle : {L"de", L"von", L"van", L"Mac", L"Mc"})
            if (SameNoCase(w[first - 1], particle)) {
                --first;
                break;
            }
    for (int i = 0; i < first; ++i)
        out += w[i] + L" ";
    out += CString(d);
    for (int i = first; i <= last; ++i) {
        if (i > first)
            out += L" ";
        out += w[i];
    }
    out += CString(d);
    if (hasSuffix)
        out += CString(L" ") + w.back();
    return out;
}

INT_PTR RunHintDialog(CString& name, const CString& prompt)
{
    CNameHintDlg dlg(nullptr);
    dlg.m_strName = name;
    dlg.m_strPrompt = prompt;
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK)
        name = dlg.m_strName;
    return result;
}

NameHintRunner g_runner = RunHintDialog;

} // namespace

NameHintRunner SetNameHintRunner(NameHintRunner runner)
{
    NameHintRunner old = g_runner;
    // Null restores the dialog, so g_runner can always be called; the old runner is returned for
    // the caller to put back.
    g_runner = runner ? runner : RunHintDialog;
    return old;
}

NameMarkSettings GetNameMarkSettings()
{
    const COptions& o = GetOptions();
    NameMarkSettings s;
    s.markSurname = o.m_nMarkSurname;
    s.markType = o.m_nMarkType;
    s.checkSurname = o.m_nCheckSurname;
    return s;
}

CString NormaliseNameText(const wchar_t* typed, wchar_t d, const NameMarkSettings& settings, bool* guessed)
{
    if (guessed)
        *guessed = false;
    std::wstring text = CollapseBlanks(typed);
    int found = 0;
    text = FixDelimiters(text, d, found);
    if (found)
        return CString(SpaceDelimiters(text, d).c_str());
    if (!settings.markSurname || text.empty())
        return CString(text.c_str());
    if (guessed)
        *guessed = true;
    return GuessSurname(text, d, settings.markType);
}

CString SplitNameParticles(const wchar_t* typed, wchar_t d)
{
    const NameMarkSettings settings = GetNameMarkSettings();
    CString result = NormaliseNameText(typed, d, settings);
    // Counts the text as typed, not the result, because normalising closes a lone delimiter: "John
    // /Smith" still brings up the hint.
    if (!settings.checkSurname || CountOf(CString(typed ? typed : L""), d) == 2)
        return result;
    const CString delimiter(d);
    CString how;
    // The mask keeps the string number within four consecutive ids, whatever the option holds.
    how.Format(LoadStringText(IDS_NAME_HINT_MARK0 + (settings.markType & 3)).c_str(), delimiter.GetString(),
               delimiter.GetString());
    CString prompt;
    AfxFormatString1(prompt, IDS_NAME_HINT_PROMPT, how);
    for (int round = 0; round < 10; ++round) {
        CString edited = result;
        // Anything but OK returns the last normalised text and drops the edits of this round.
        if (g_runner(edited, prompt) != IDOK)
            return result;
        const int n = CountOf(edited, d);
        // An edit without delimiters is accepted as a name with no marked surname; one delimiter
        // or more than two are normalised and shown again, for at most 10 rounds.
        if (edited.IsEmpty() || n == 0 || n == 2)
            return edited;
        result = NormaliseNameText(edited, d, settings);
    }
    return result;
}
