// app/CommandLine.cpp
// Reads the command line (see CommandLine.h); keeps (1).
#include "app/CommandLine.h"

#include "text/Unicode.h"

namespace {

// The ranges are written out because a general letter test could also accept letters beyond ASCII
// and break (1).
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

} // namespace

bool IsLanguageCode(const std::wstring& code)
{
    return code.size() == 2 && IsAsciiLetter(code[0]) && IsAsciiLetter(code[1]);
}

CommandLine ParseCommandLine(const wchar_t* text)
{
    CommandLine cl;
    if (!text)
        return cl;
    const std::wstring s(text);
    size_t i = 0;
    const size_t n = s.size();
    auto tokenEnd = [&](size_t from) {
        while (from < n && !UniIsSpace(s[from]))
            ++from;
        return from;
    };
    while (i < n) {
        if (UniIsSpace(s[i])) {
            ++i;
            continue;
        }
        if (s[i] == L'-') {
            // A lone "-" at the end gives a null letter, which matches no switch and is skipped.
            wchar_t letter = i + 1 < n ? s[i + 1] : L'\0';
            if (letter >= L'A' && letter <= L'Z')
                letter = (wchar_t)(letter - L'A' + L'a');
            if (letter == L'l') {
                // The matched letter guarantees i + 2 <= n, so substr cannot throw; for "-l" at
                // the very end it gives an empty string. "-lfrench" gives "fr" and the rest is
                // skipped.
                std::wstring code = s.substr(i + 2, 2);
                if (IsLanguageCode(code)) {
                    cl.languageCodes.push_back(code);
                } else if (i + 2 >= n || UniIsSpace(s[i + 2])) {
                    // "-l de": the code is the next token when that is a
                    // code and nothing more.
                    size_t next = i + 2;
                    while (next < n && UniIsSpace(s[next]))
                        ++next;
                    const size_t end = tokenEnd(next);
                    code = s.substr(next, end - next);
                    if (IsLanguageCode(code)) {
                        cl.languageCodes.push_back(code);
                        // Consumes both tokens. With "-l deutsch" this is not reached: only "-l"
                        // is skipped, and "deutsch" is then read as a path.
                        i = end;
                        continue;
                    }
                }
            } else if (letter == L's') {
                cl.noSplash = true;
            } else if (letter == L'v') {
                cl.showHiddenReport = true;
            }
            i = tokenEnd(i + 1);
        } else if (s[i] == L'"') {
            size_t close = s.find(L'"', i + 1);
            // Without a closing quote the path runs to the end of the text.
            size_t end = close == std::wstring::npos ? n : close;
            cl.path = s.substr(i + 1, end - i - 1);
            cl.pathQuoted = true;
            cl.noSplash = true;
            i = close == std::wstring::npos ? n : close + 1;
        } else {
            size_t end = tokenEnd(i);
            cl.path = s.substr(i, end - i);
            // Resets the flag of an earlier quoted path, since the last path counts; noSplash
            // stays set.
            cl.pathQuoted = false;
            i = end;
        }
    }
    return cl;
}
