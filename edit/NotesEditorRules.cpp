// edit/NotesEditorRules.cpp
// The notes editor's writes and choices. Invariants: NotesEditorRules.h.
#include "edit/NotesEditorRules.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/UserEvent.h"
#include "edit/NoteSections.h"
#include "text/TextFileCodec.h"
#include "text/Unicode.h"

namespace {


// Turns editor text into stored notes and finds the notes other records can offer. Text typed in
// the editor passes through ToCrLf first, then one of the write functions, where white space alone
// becomes a deletion and anything else is stored. Notes are addressed in two ways, by record
// number or by chain head, and a 0 or 1 flag passed to the engine says which one a number is. The
// relative lookups reduce people without notes to 0, so callers test one value only.
bool IsWhite(wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t' || UniIsSpace(c) || UniIsBlank(c); }

// Folds "no such person" and "person without notes" into 0, the value that greys an insert
// command.
LONG WithNotes(LONG rin) { return rin > 0 && HasNotes(rin) ? rin : 0; }

} // namespace

std::wstring ToCrLf(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only an LF without a CR before it gets one: "a LF b" becomes "a CR LF b", while "a CR LF
        // b" is copied unchanged. Lone CRs are left to NormalizeLineBreaks.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            out += L'\r';
        out += text[i];
    }
    return NormalizeLineBreaks(out);
}

// Empty text gives true as well, which is why clearing the field and pressing OK deletes the
// notes.
bool IsWhiteSpaceOnly(const std::wstring& text)
{
    for (wchar_t c : text)
        if (!IsWhite(c))
            return false;
    return true;
}

LONG WriteIndividualNotes(LONG rin, LONG head, const std::wstring& tag, const std::wstring& text)
{
    if (!tag.empty()) {
        // An empty or blank section removes the section (1).
        const std::wstring body = IsWhiteSpaceOnly(text) ? std::wstring() : text;
        const LONG result = rin > 0 ? K5_SetNoteSection(rin, body.c_str(), tag.c_str(), 0, kKindIndividual)
                                    : K5_SetNoteSection(head, body.c_str(), tag.c_str(), 1, kKindIndividual);
        // Writing a section can change where the chain starts, so a stored person's head is read
        // again from the file; without a record number the call's own result is the head.
        return rin > 0 ? K5_GetNoteChainHead(rin, kKindIndividual) : result;
    }
    if (IsWhiteSpaceOnly(text)) {
        // A stored person's notes are deleted by record. Without a record number the chain can be
        // reached only by its head, so its text is set to null instead.
        if (head != 0 && rin > 0)
            K5_DeleteNote(rin, kKindIndividual);
        else if (head != 0)
            K5_SetNoteText(head, nullptr, 0, 1, kKindIndividual);
        return 0;
    }
    std::wstring trimmed = text;
    // Cannot end up empty, since text of white space alone has returned above. "abc" followed by
    // two line breaks is stored as "abc".
    while (!trimmed.empty() && IsWhite(trimmed.back()))
        trimmed.pop_back();
    // An existing chain is rewritten through its head; without one, the note is created for the
    // record number.
    return head != 0 ? K5_SetNoteText(head, trimmed.c_str(), 0, 1, kKindIndividual)
                     : K5_SetNoteText(rin, trimmed.c_str(), 0, 0, kKindIndividual);
}

LONG WriteMarriageNotes(LONG mrin, LONG head, const std::wstring& text)
{
    if (IsWhiteSpaceOnly(text)) {
        if (head != 0)
            K5_DeleteNote(mrin, kKindMarriage);
        return 0;
    }
    return head != 0 ? K5_SetNoteText(head, text.c_str(), 0, 1, kKindIndividual)
                     : K5_SetNoteText(mrin, text.c_str(), 0, 0, kKindMarriage);
}

LONG DeleteRecordNotes(LONG number, RecordKind kind, const std::wstring& tag)
{
    if (kind == kKindIndividual && !tag.empty()) {
        K5_SetNoteSection(number, L"", tag.c_str(), 0, kKindIndividual);
        // Other sections may remain, so the head is read back, not assumed to be 0.
        return K5_GetNoteChainHead(number, kKindIndividual);
    }
    K5_DeleteNote(number, kind);
    return 0;
}

std::wstring NotesToInsert(LONG number, int chainFlag, const std::wstring& tag)
{
    if (number <= 0)
        return std::wstring();
    if (!tag.empty()) {
        // The two readers allocate differently: section text is released with std::free, whole
        // notes with K5_FreeText. Swapping the deleters would corrupt the heap.
        std::unique_ptr<wchar_t, void (*)(void*)> section(GetNoteSectionByTag(number, tag.c_str(), chainFlag, kKindIndividual),
                                                          std::free);
        return section ? std::wstring(section.get()) : std::wstring();
    }
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> note(K5_GetNoteText(number, chainFlag, kKindIndividual, 0, 1, 0),
                                                      K5_FreeText);
    return note ? std::wstring(note.get()) : std::wstring();
}

bool HasNotes(LONG rin) { return rin > 0 && K5_GetNoteChainHead(rin, kKindIndividual) != 0; }

NoteRelatives FindNoteRelatives(LONG rin, LONG parentsMarriage, LONG chosenParents)
{
    NoteRelatives out;
    if (rin <= 0 || (parentsMarriage == 0 && chosenParents == 0))
        return out;
    // Previous sibling, husband and wife of the parents' marriage; the
    // engine leaves the sibling alone for a first child.
    int32_t found[3] = {0, 0, 0};
    K5_GetRelation(rin, kRelPreviousSibling, 1, found);
    out.previousSibling = WithNotes(found[0]);
    out.father = WithNotes(found[1]);
    out.mother = WithNotes(found[2]);
    return out;
}

NoteRelatives FamilyNoteRelatives(LONG mrin)
{
    NoteRelatives out;
    int32_t couple[2] = {0, 0};
    if (mrin <= 0 || K5_GetRelation(mrin, kRelSpouses, 0, couple) != 1)
        return out;
    out.father = WithNotes(couple[0]);
    out.mother = WithNotes(couple[1]);
    std::vector<int32_t> children;
    // The new child will follow the present last one. With children 12, 15 and 19 only 19 is
    // considered; if it has no notes the result is 0, not 15.
    if (K5_GetRelationList(children, kRelChildren, 0, mrin, 0) > 0)
        out.previousSibling = WithNotes(children.back());
    return out;
}

bool MarriageCitationMark(const CMarriage& marriage, FileKind openFileKind, bool showOrv)
{
    if (openFileKind != kFileCurrent)
        return marriage.m_nFlags != 0;
    if (marriage.GetMarriageEvent().GetReferenceWord() != 0)
        return true;
    if (showOrv && marriage.GetSealingToSpouse().GetReferenceWord() != 0)
        return true;
    const LONG mrin = marriage.GetRecordNumber();
    std::vector<int32_t> events;
    // A marriage without a number can own no stored events, so the lookup is skipped.
    if (mrin <= 0)
        return false;
    K5_GetRinList(events, kKindEvent, mrin, 'M');
    for (int32_t n : events) {
        CUserEvent ev;
        // One event with citations is enough; events that fail to load are passed over.
        if (ev.Load(n) == 1 && ev.GetReferenceWord() != 0)
            return true;
    }
    return false;
}
