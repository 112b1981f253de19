// edit/NoteTagList.h
// The list behind the note tags dialog: the tags the user keeps in the
// profile (section "Note Tags", values Tag1, Tag2, ...) followed by the
// tags found only in one individual's notes, each marked when the notes
// have text under it, and the rules for typed tag names. No window here:
// the dialog shows the items and asks the questions.
// Item 0 is the label of the whole notes (entry 1); items 1.. are tags.
// Invariants:
//  (1) the stored items come first and item i of them is profile entry
//      i + 1; every change rewrites the entries it moved, and an entry past
//      the stored items is empty, so the profile list ends there;
//  (2) a notes-only item is always marked and never renamed, deleted or
//      moved; item 0 never moves;
//  (3) a tag appears at most once.
// Calls: the profile's note tag values (ReadNoteTag, WriteNoteTag), the
// start-up name list, the Unicode character classes.
#ifndef KYV_EDIT_NOTETAGLIST_H
#define KYV_EDIT_NOTETAGLIST_H

#include <string>
#include <vector>

struct NoteTagItem {
    std::wstring tag;
    bool marked = false;      // the notes have text under it ("*")
    bool notesOnly = false;   // found in the notes, not stored (item data 1)
};

class CNoteTagList {
public:
    std::vector<NoteTagItem> m_items;

    // Fills the list from the profile (or, when nothing is stored, from the
    // start-up name list, which is then written as entries 1, 2, ...), then
    // marks or appends the tags of the notes. hasNotes marks item 0.
    void Fill(bool hasNotes, const std::vector<std::wstring>& noteTags);
    // "*\t" or " \t", then the tag: the text of the list box item.
    std::wstring ItemText(size_t index) const;
    int StoredCount() const;
    // A stored tag other than item 0: may be renamed, deleted and moved (2).
    bool CanEdit(int index) const;

    // Adds a stored tag after the nearest stored item at or above the
    // selection; its index, or -1 when a stored tag has that name. A
    // notes-only item of that name goes (the new one carries its mark).
    int Add(const std::wstring& name, int selection);
    // Renames a stored tag; the index of the renamed item, -1 when it left
    // the stored list because another stored tag has the name. The caller
    // deletes for an empty name.
    int Rename(int index, const std::wstring& name);
    // Removes a stored tag; a marked one comes back at the end as
    // notes-only. The index to select afterwards.
    int Delete(int index);
    // Moves a stored tag one place up (delta < 0) or down; its new index.
    int Move(int index, int delta);
    // Clears every stored value; Fill then starts again from the start-up
    // list.
    void ClearStored();

private:
    int Find(const std::wstring& tag, int from) const;
    void WriteEntry(int index) const;
    void WriteStoredFrom(int index, int oldStoredCount) const;
};

// What a typed tag name holds: without trailing blanks, and the part
// before its first blank when it has one.
struct TypedTagName {
    std::wstring name;          // trailing blanks removed
    bool hasBlank = false;
    std::wstring beforeBlank;   // valid when hasBlank
};
TypedTagName ReadTypedTagName(const std::wstring& typed);
// The name with ":" appended unless it already ends in a colon, the ASCII
// one or the fullwidth U+FF1A (both end a tag in the notes).
std::wstring WithTagColon(const std::wstring& name);

#endif
