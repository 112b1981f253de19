// edit/NoteSections.cpp
// Scans a note for tagged sections. Terms and invariants: NoteSections.h.
#include "edit/NoteSections.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "db/engine/K5.h"
#include "text/Unicode.h"

namespace {

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// True when the character at i completes CR LF CR LF.
bool EndsBlankLine(const std::wstring& text, size_t i)
{
    return i >= 3 && text[i - 3] == L'\r' && text[i - 2] == L'\n' && text[i - 1] == L'\r' && text[i] == L'\n';
}

bool EndsWithLineBreak(const std::wstring& text)
{
    const size_t n = text.size();
    return n >= 2 && text[n - 2] == L'\r' && text[n - 1] == L'\n';
}

} // namespace

std::wstring ExtractNoteSection(const std::wstring& note, const std::wstring& tag)
{
    std::wstring out;
    if (tag.empty())
        return out;
    // The first characters of the current section (line breaks left out),
    // never more than the tag holds (1).
    std::wstring window;
    bool copying = false;
    for (size_t i = 0; i < note.size(); ++i) {
        const wchar_t c = note[i];
        bool filled = false;
        if (!IsLineBreak(c) && window.size() < tag.size()) {
            window += c;
            filled = window.size() == tag.size();
        }
        if (copying)
            out += c;
        if (EndsBlankLine(note, i)) {
            window.clear();
            copying = false;
            continue;
        }
        if (filled && !copying && window == tag && i + 1 < note.size()) {
            const wchar_t next = note[i + 1];
            if (next == L'\r') {
                copying = true;          // the copy begins with the line break
            } else if (UniIsBlank(next)) {
                copying = true;
                ++i;                     // the one blank after the tag is skipped
            }
        }
    }
    // (2): the closing blank line of the last section goes again.
    for (int pass = 0; pass < 2 && EndsWithLineBreak(out); ++pass)
        out.resize(out.size() - 2);
    return out;
}

wchar_t* GetNoteSectionByTag(LONG owner, const wchar_t* tag, int chainFlag, RecordKind kind)
{
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> note(K5_GetNoteText(owner, chainFlag, kind, 0, 1, 0), K5_FreeText);
    if (!note)
        return nullptr;   // (3)
    const std::wstring section = ExtractNoteSection(note.get(), tag ? tag : L"");
    wchar_t* result = static_cast<wchar_t*>(std::malloc((section.size() + 1) * sizeof(wchar_t)));
    if (!result)
        return nullptr;
    std::memcpy(result, section.c_str(), (section.size() + 1) * sizeof(wchar_t));
    return result;
}
