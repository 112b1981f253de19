// edit/NoteTagList.cpp
// The note tags list and the typed tag names. Invariants: NoteTagList.h.
#include "edit/NoteTagList.h"

#include <algorithm>

#include "db/model/BuiltInTables.h"
#include "text/Unicode.h"
#include "ui/ProfileSettings.h"

namespace {

// Keeps an ordered list of tags in step with numbered profile entries, where the entry number is
// the list index plus one. Filling reads the entries, then marks or appends what the notes
// contain. The editing calls change the vector first and then write back the entries they touched.
// Stored items stay in front of notes-only ones, since the write loops use the stored count as
// their end index. The two free functions at the end prepare typed names and leave the list alone.
const wchar_t kFullWidthColon = 0xFF1A;

} // namespace

void CNoteTagList::Fill(bool hasNotes, const std::vector<std::wstring>& noteTags)
{
    m_items.clear();
    // The first empty value ends the list, so entries behind a gap are not read. WriteStoredFrom
    // therefore blanks whatever falls off the end.
    for (int n = 1;; ++n) {
        const std::wstring value = ReadNoteTag(n);
        if (value.empty())
            break;
        m_items.push_back({value, false, false});
    }
    if (m_items.empty()) {
        const wchar_t* const* names = GetResourceNameList();
        for (int i = 0; names[i]; ++i) {
            m_items.push_back({names[i], false, false});
            WriteNoteTag(i + 1, names[i]);
        }
    }
    if (!m_items.empty())
        m_items[0].marked = hasNotes;
    // An appended tag is seen by the next Find, so a tag that comes twice from the notes is still
    // added once.
    for (const std::wstring& tag : noteTags) {
        const int at = Find(tag, 1);
        if (at >= 0)
            m_items[(size_t)at].marked = true;
        else
            m_items.push_back({tag, true, true});
    }
}

std::wstring CNoteTagList::ItemText(size_t index) const
{
    if (index >= m_items.size())
        return std::wstring();
    return (m_items[index].marked ? L"*\t" : L" \t") + m_items[index].tag;
}

int CNoteTagList::StoredCount() const
{
    return (int)std::count_if(m_items.begin(), m_items.end(), [](const NoteTagItem& i) { return !i.notesOnly; });
}

bool CNoteTagList::CanEdit(int index) const
{
    return index > 0 && index < (int)m_items.size() && !m_items[(size_t)index].notesOnly;
}

// Callers pass 1 as the start, so that the label in item 0 does not count as a tag of the same
// name.
int CNoteTagList::Find(const std::wstring& tag, int from) const
{
    for (size_t i = (size_t)std::max(from, 0); i < m_items.size(); ++i)
        if (m_items[i].tag == tag)
            return (int)i;
    return -1;
}

void CNoteTagList::WriteEntry(int index) const
{
    WriteNoteTag(index + 1, m_items[(size_t)index].tag.c_str());
}

// Keeps (1): entries index+1 .. of the stored items are written again and
// the values the list no longer reaches are cleared.
void CNoteTagList::WriteStoredFrom(int index, int oldStoredCount) const
{
    // Counted after the change, while oldStoredCount is from before it. With five stored items
    // before and four now, the second loop blanks entry 5.
    const int stored = StoredCount();
    for (int i = std::max(index, 0); i < stored; ++i)
        WriteEntry(i);
    for (int i = stored; i < oldStoredCount; ++i)
        WriteNoteTag(i + 1, L"");
}

int CNoteTagList::Add(const std::wstring& name, int selection)
{
    const int existing = Find(name, 1);
    bool marked = false;
    if (existing >= 0) {
        if (!m_items[(size_t)existing].notesOnly)
            return -1;
        marked = true;
        m_items.erase(m_items.begin() + existing);
    }
    const int stored = StoredCount();
    // The clamp keeps the new tag ahead of the notes-only items: with four stored items, selection
    // 6 gives index 4, and no selection (-1) gives index 1, right behind the label.
    const int above = std::min(std::max(selection, 0), stored - 1);
    const int at = above + 1;
    m_items.insert(m_items.begin() + at, NoteTagItem{name, marked, false});
    WriteStoredFrom(at, stored);
    return at;
}

int CNoteTagList::Rename(int index, const std::wstring& name)
{
    if (!CanEdit(index))
        return index;
    NoteTagItem& item = m_items[(size_t)index];
    if (name == item.tag)
        return index;
    const int other = Find(name, 1);
    // Notes-only items lie behind the stored ones, so erasing one leaves index valid. No stored
    // item moves, and one written entry is enough.
    if (other >= 0 && m_items[(size_t)other].notesOnly) {
        // The edited tag takes the place of the notes-only one.
        m_items.erase(m_items.begin() + other);
        NoteTagItem& renamed = m_items[(size_t)index];
        const std::wstring old = renamed.tag;
        const bool wasMarked = renamed.marked;
        renamed.tag = name;
        renamed.marked = true;
        WriteEntry(index);
        if (wasMarked)
            m_items.push_back({old, true, true});
        return index;
    }
    if (other >= 0) {
        // Another stored tag has the name: the edited one leaves the list.
        const NoteTagItem gone = item;
        // The count and the copy are both taken before the erase, because item refers into the
        // vector and the last entry must be blanked afterwards.
        const int stored = StoredCount();
        m_items.erase(m_items.begin() + index);
        WriteStoredFrom(index, stored);
        if (gone.marked)
            m_items.push_back({gone.tag, true, true});
        return -1;
    }
    // The mark is dropped because Find saw no item with the new name, so the list knows of no text
    // under it.
    const NoteTagItem old = item;
    item.tag = name;
    item.marked = false;
    WriteEntry(index);
    // The notes still hold text under the old name (3 keeps it listed once).
    if (old.marked)
        m_items.push_back({old.tag, true, true});
    return index;
}

int CNoteTagList::Delete(int index)
{
    if (!CanEdit(index))
        return index;
    const int stored = StoredCount();
    const NoteTagItem gone = m_items[(size_t)index];
    m_items.erase(m_items.begin() + index);
    if (gone.marked)
        m_items.push_back({gone.tag, true, true});
    // The tag appended above is notes-only and does not count as stored, so the last old entry is
    // cleared.
    WriteStoredFrom(0, stored);
    return std::min(index, (int)m_items.size() - 1);
}

int CNoteTagList::Move(int index, int delta)
{
    if (!CanEdit(index))
        return index;
    // Item 1 cannot go up past the label, and the last stored item cannot go down because CanEdit
    // refuses a notes-only neighbour or the end of the list. In both cases nothing is written.
    int to = index;
    if (delta < 0 && index >= 2)
        to = index - 1;
    else if (delta > 0 && CanEdit(index + 1))
        to = index + 1;
    if (to == index)
        return index;
    std::swap(m_items[(size_t)index], m_items[(size_t)to]);
    WriteEntry(index);
    WriteEntry(to);
    return to;
}

void CNoteTagList::ClearStored()
{
    const int stored = StoredCount();
    for (int i = 0; i < stored; ++i)
        WriteNoteTag(i + 1, L"");
    m_items.clear();
}

TypedTagName ReadTypedTagName(const std::wstring& typed)
{
    TypedTagName out;
    out.name = typed;
    while (!out.name.empty() && UniIsBlank(out.name.back()))
        out.name.pop_back();
    // The name "Work place " becomes "Work place" with "Work" as beforeBlank. A leading blank
    // gives an empty beforeBlank with hasBlank set, and a text of blanks alone gives an empty name
    // without hasBlank.
    const auto blank = std::find_if(out.name.begin(), out.name.end(), [](wchar_t c) { return UniIsBlank(c); });
    if (blank != out.name.end()) {
        out.hasBlank = true;
        out.beforeBlank.assign(out.name.begin(), blank);
    }
    return out;
}

std::wstring WithTagColon(const std::wstring& name)
{
    if (!name.empty() && (name.back() == L':' || name.back() == kFullWidthColon))
        return name;
    return name + L":";
}
