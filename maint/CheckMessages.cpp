// maint/CheckMessages.cpp
// Formatting of check and repair's lines (rules in CheckMessages.h).
#include "maint/CheckMessages.h"

#include "lang/KyvRes.h"
#include "ui/AppServices.h"

#include <cwchar>

namespace {

// A string id with its own text is formatted with that text as the single argument. This inner
// argument is plain text, so the recursion ends after one level.
std::wstring ArgText(const CheckArg& a)
{
    switch (a.kind) {
    case CheckArg::kNumber: return std::to_wstring(a.number);
    case CheckArg::kText: return a.text;
    case CheckArg::kStringId: {
        const std::wstring text = LoadStringText((UINT)a.number);
        if (a.text.empty()) return text;
        return FormatMessageText(text, {CheckArg::Text(a.text)});
    }
    }
    return std::wstring();
}

// A number through a printf form such as "ld" or "5lu".
std::wstring NumberWithForm(const CheckArg& a, const std::wstring& form)
{
    if (a.kind != CheckArg::kNumber) return ArgText(a);
    wchar_t format[16], out[64];
    // The sign is read from the last letter before the length and type letters are stripped. The
    // form "5lu" gives type u and the rest "5", which builds "%5llu", matching the 64-bit value
    // passed.
    std::wstring f = form;
    // The form names a long; the value is formatted as a 64-bit one.
    const wchar_t type = f.empty() ? L'd' : f.back();
    while (!f.empty() && (f.back() == L'l' || f.back() == L'd' || f.back() == L'u' || f.back() == L'i'))
        f.pop_back();
    std::swprintf(format, 16, L"%%%lsll%lc", f.c_str(), type == L'u' ? L'u' : L'd');
    std::swprintf(out, 64, format, (long long)a.number);
    return out;
}

} // namespace

// One scan serves both styles, and the style is chosen once for the whole pattern. A placeholder
// whose argument is absent puts out nothing.
std::wstring FormatMessageText(const std::wstring& pattern, const std::vector<CheckArg>& args)
{
    std::wstring out;
    const bool numbered = pattern.find(L"%1") != std::wstring::npos;
    size_t next = 0;  // printf-style: the next argument
    for (size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        // A percent sign at the very end has nothing after it and is copied as it is.
        if (c != L'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const wchar_t d = pattern[i + 1];
        if (d == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        if (numbered) {
            // Only the percent sign is copied here; the character after it is read as plain text
            // on the next pass.
            if (d < L'1' || d > L'9') {
                out += c;
                continue;
            }
            const size_t n = (size_t)(d - L'1');
            ++i;
            std::wstring form;
            if (i + 1 < pattern.size() && pattern[i + 1] == L'!') {
                // Without a closing "!" the form stays empty and the "!" appears as ordinary text.
                const size_t end = pattern.find(L'!', i + 2);
                if (end != std::wstring::npos) {
                    form = pattern.substr(i + 2, end - i - 2);
                    i = end;
                }
            }
            // A single digit is read, so "%10" is insert 1 followed by a 0.
            if (n < args.size()) out += form.empty() ? ArgText(args[n]) : NumberWithForm(args[n], form);
            continue;
        }
        // printf-style: flags and width, then the conversion.
        size_t j = i + 1;
        std::wstring form;
        while (j < pattern.size() && std::wcschr(L"-+ 0123456789l", pattern[j])) form += pattern[j++];
        // An unknown conversion copies just the percent sign and uses up no argument, so later
        // placeholders keep their arguments.
        if (j >= pattern.size() || !std::wcschr(L"dusci", pattern[j])) {
            out += c;
            continue;
        }
        const wchar_t conv = pattern[j];
        if (next < args.size()) {
            // For "%5lu" and the number 42 the form is "5l" plus "u", which yields 42 padded to
            // five places. Flags and width have no effect on text arguments.
            const CheckArg& a = args[next++];
            if (conv == L'c' && a.kind == CheckArg::kNumber)
                out += (wchar_t)a.number;
            else if (conv == L's' || conv == L'c')
                out += ArgText(a);
            else
                out += NumberWithForm(a, form + conv);
        }
        i = j;
    }
    return out;
}

std::wstring FormatCheckMessage(const CheckMessage& message)
{
    std::wstring text = FormatMessageText(LoadStringText(message.id), message.args);
    if (message.repaired) text += L" " + LoadStringText(IDS_CR_REPAIRED_MARK);
    return text;
}
