// collect/HtmlEscape.cpp
// See HtmlEscape.h. Keeps its invariants (1) and (2).
#include "collect/HtmlEscape.h"

#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

#include <cwctype>
#include <vector>

namespace {

// Escapes text for HTML in one pass that drops control characters, lets balanced kept tags through
// and replaces the other special characters by entities. Dropping U+001E and U+001F here is what
// reserves them for FillCitationLinkMarkers, so names and notes must be escaped before they are
// joined to a link that holds markers.
bool IsDroppedControl(wchar_t c)
{
    return c < 0x20 && c != L'\t' && c != L'\r' && c != L'\n';
}

// The length of the kept tag at p, 0 when none starts there.
int KeptTagLength(const wchar_t* p)
{
    static const wchar_t* const kTags[] = {L"<B>",  L"<I>",  L"<U>",   L"<S>",   L"</B>",  L"</I>",
                                           L"</U>", L"</S>", L"<SUB>", L"<SUP>", L"</SUB>", L"</SUP>"};
    for (const wchar_t* tag : kTags) {
        int i = 0;
        // A text that ends early stops the comparison at its terminating zero. The table entries
        // include the ">", so "<SUB>" cannot pass for "<S>".
        while (tag[i] && p[i] && std::towupper(p[i]) == tag[i])
            ++i;
        if (!tag[i])
            return i;
    }
    return 0;
}

} // namespace

bool IsKeptHtmlTag(const wchar_t* p)
{
    return p && KeptTagLength(p) > 0;
}

void EscapeHtml(std::wstring& text, bool keepTags)
{
    static const std::wstring lt = texthelp::Str(IDS_HTML_LT).GetString();
    static const std::wstring gt = texthelp::Str(IDS_HTML_GT).GetString();
    std::wstring out;
    out.reserve(text.size() + 16);
    std::vector<std::wstring> open;   // kept tags not closed yet, innermost last (keeps (3))
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsDroppedControl(c))
            continue;   // keeps (1)
        if (c == L'<' && keepTags) {
            if (const int n = KeptTagLength(text.c_str() + i)) {
                std::wstring tag = text.substr(i, (size_t)n);
                for (wchar_t& t : tag)
                    t = (wchar_t)std::towupper(t);
                const bool closing = tag[1] == L'/';
                // Bare tag name: "</SUB>" gives 6 - 3 = 3 units from position 2, "<B>" gives 3 - 2
                // = 1 from position 1.
                const std::wstring name = tag.substr(closing ? 2 : 1, tag.size() - (closing ? 3 : 2));
                if (!closing || (!open.empty() && open.back() == name)) {
                    if (closing)
                        open.pop_back();
                    else
                        open.push_back(name);
                    out += tag;
                    // One less than the tag's length, as the loop itself steps over the last unit.
                    i += (size_t)n - 1;
                    continue;
                }
                // A closing tag that closes nothing open is shown as typed.
            }
        }
        if (c == L'<')
            out += lt.empty() ? L"&lt;" : lt;
        else if (c == L'>')
            out += gt.empty() ? L"&gt;" : gt;
        else if (c == L'&')
            out += L"&amp;";
        else if (c == L'"')
            out += L"&quot;";
        else
            out += c;
    }
    while (!open.empty()) {
        out += L"</" + open.back() + L">";
        open.pop_back();
    }
    text.swap(out);
}

void EscapeHtml(CString& text, bool keepTags)
{
    std::wstring s(text.GetString());
    EscapeHtml(s, keepTags);
    text = s.c_str();
}

void FillCitationLinkMarkers(std::wstring& text, int citationPage, long rin)
{
    wchar_t page[16], number[24];
    // At least two digits: page 7 becomes "07", page 123 stays "123".
    swprintf(page, 16, L"%2.2d", citationPage);
    swprintf(number, 24, L"%ld", rin);
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == kCitePageMarker)
            out += page;
        else if (c == kCiteRinMarker)
            out += number;
        else
            out += c;
    }
    text.swap(out);
}
