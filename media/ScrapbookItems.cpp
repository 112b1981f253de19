// media/ScrapbookItems.cpp
// The scrapbook's item list; see ScrapbookItems.h.
#include "media/ScrapbookItems.h"

#include "base/CoreServices.h"
#include "base/Paths.h"
#include "lang/KyvRes.h"
#include "media/MediaImage.h"
#include "media/MediaItems.h"
#include "media/PhotoCd.h"

#include <algorithm>

// Holds the media list and the rules for changing it, apart from the windows that show it. The
// free functions shape a single item: its list text, type, stored path and picture size.
// CScrapbookItems keeps the same items twice, as an array for access by line and as a linked chain
// for handing over, and edits the array first and then lets Relink rebuild the chain. The two
// primary lines are plain indexes, so each operation that shifts or swaps items must correct them
// as well.
CString MediaTypeWord(char type)
{
    const UINT id = type == 'P' ? IDS_MEDIA_PICTURE : type == 'S' ? IDS_MEDIA_SOUND : type == 'V' ? IDS_MEDIA_VIDEO : 0;
    return id ? CString(LoadStringText(id).c_str()) : CString();
}

CString FormatScrapbookLine(const CMediaItem& item, bool primary)
{
    CString line;
    line += primary ? L'*' : L' ';
    line += L'\t';
    line += MediaTypeWord(item.m_cType);
    // The second tab depends on the title: a primary picture titled Wedding gives '*', tab, type
    // word, tab, Wedding, while an untitled one ends after the type word.
    if (!item.m_title.IsEmpty()) {
        line += L'\t';
        line += item.m_title;
    }
    return line;
}

void ApplyMediaType(CMediaItem& item, int typeIndex, bool adding)
{
    switch (typeIndex) {
    case kTypePicture:
        item.m_cType = 'P';
        // The bits are added to those already there, so mirrors and turns set earlier survive.
        if (adding) item.m_nFlags |= kMediaFlagSlideShow | kMediaFlagScrapbook;
        break;
    case kTypeSound: item.m_cType = 'S'; break;
    case kTypeVideo: item.m_cType = 'V'; break;
    default: break;   // no type of its own
    }
}

void SetItemPathText(CMediaItem& item, const CString& path)
{
    // The path is replaced before it is resolved, because ResolveMediaPath works on the item. An
    // old disc suffix goes with it, so repeated edits never add a second one.
    item.m_path = path;
    if (!IsPhotoCdPath(path)) return;
    const CString resolved = ResolveMediaPath(item);
    // A disc can only be asked for when the path starts with a drive letter; a network path such
    // as \\server\share keeps its text without an identifier.
    if (resolved.GetLength() < 2 || resolved[1] != L':') return;
    const std::string id = ReadPhotoCdDiscId(resolved);
    if (id.empty()) return;
    item.m_path += L'\n';
    item.m_path += CString(std::wstring(id.begin(), id.begin() + (ptrdiff_t)std::min<size_t>(id.size(), 12)).c_str());
}

void ReadItemPictureSize(CMediaItem& item)
{
    const CString path = ResolveMediaPath(item);
    // The fields hold 16 bits: a width of 70000 is stored as 65535 and a negative result as 0.
    item.m_nWidth = (uint16_t)std::clamp<int32_t>(CMediaImage::GetImageFileWidth(path), 0, 0xFFFF);
    item.m_nHeight = (uint16_t)std::clamp<int32_t>(CMediaImage::GetImageFileHeight(path), 0, 0xFFFF);
}

CString StoredMediaPath(const CString& chosen)
{
    const std::wstring family = GetFamilyFilePath();
    const size_t slash = family.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return chosen;
    const std::wstring folder = family.substr(0, slash + 1);
    const int n = GetFolderPrefixLength(folder.c_str(), chosen);
    return n > 0 && n < chosen.GetLength() ? chosen.Mid(n) : chosen;
}

// ---- The list ------------------------------------------------------------------

void CScrapbookItems::Attach(CMediaItem* list)
{
    Free();
    m_pList = list;
    for (CMediaItem* item = list; item; item = item->m_pNext) {
        const int line = (int)m_items.size();
        m_items.push_back(item);
        // The primary bit on a video is passed over, as there is no primary line for that kind.
        if (!(item->m_nFlags & kMediaFlagPrimary) || (item->m_cType != 'P' && item->m_cType != 'S')) continue;
        int& primary = PrimaryLineOf(item->m_cType);
        if (primary >= 0) m_items[(size_t)primary]->m_nFlags &= ~kMediaFlagPrimary;   // keeps (2)
        primary = line;
    }
}

CMediaItem* CScrapbookItems::TakeList()
{
    CMediaItem* list = m_pList;
    m_pList = nullptr;
    m_items.clear();
    m_nPrimaryPicture = m_nPrimarySound = -1;
    return list;
}

// TakeList empties the members before the chain is deleted, so no pointer to a freed item remains
// and a second call finds nothing.
void CScrapbookItems::Free() { DeleteMediaItemList(TakeList()); }

CString CScrapbookItems::LineText(int line) const
{
    const CMediaItem* item = Item(line);
    return item ? FormatScrapbookLine(*item, IsPrimaryLine(line)) : CString();
}

bool CScrapbookItems::AnyHasFlag(uint16_t bit) const
{
    return std::any_of(m_items.begin(), m_items.end(), [bit](const CMediaItem* i) { return (i->m_nFlags & bit) != 0; });
}

// Rewires the chain from the array: keeps (1).
void CScrapbookItems::Relink()
{
    m_pList = m_items.empty() ? nullptr : m_items.front();
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->m_pNext = i + 1 < m_items.size() ? m_items[i + 1] : nullptr;
}

int CScrapbookItems::Append(CMediaItem* item)
{
    item->m_pNext = nullptr;
    // An incoming primary bit is dropped, since it could make a second primary of the kind;
    // TogglePrimary below sets it again where it is due.
    item->m_nFlags &= ~kMediaFlagPrimary;
    m_items.push_back(item);
    Relink();
    m_bModified = 1;
    const int line = Count() - 1;
    if (line == 0 && item->m_cType == 'P') TogglePrimary(0);
    return line;
}

void CScrapbookItems::Delete(int line)
{
    CMediaItem* item = Item(line);
    if (!item) return;
    for (int* primary : {&m_nPrimaryPicture, &m_nPrimarySound}) {
        if (*primary == line) *primary = -1;
        else if (*primary > line) --*primary;
    }
    m_items.erase(m_items.begin() + line);
    item->m_pNext = nullptr;
    delete item;
    // The item before the deleted one still points to it until the links are rebuilt from the
    // array.
    Relink();
    m_bModified = 1;
}

void CScrapbookItems::TogglePrimary(int line)
{
    CMediaItem* item = Item(line);
    if (!item || (item->m_cType != 'P' && item->m_cType != 'S')) return;
    // A reference to the member itself, so the assignments below change m_nPrimaryPicture or
    // m_nPrimarySound directly.
    int& primary = PrimaryLineOf(item->m_cType);
    if (primary == line) {
        item->m_nFlags &= ~kMediaFlagPrimary;
        primary = -1;
    } else {
        if (CMediaItem* before = Item(primary)) before->m_nFlags &= ~kMediaFlagPrimary;   // keeps (2)
        item->m_nFlags |= kMediaFlagPrimary;
        primary = line;
    }
    m_bModified = 1;
}

int CScrapbookItems::Move(int line, int delta)
{
    const int other = delta < 0 ? line - 1 : line + 1;
    if (!Item(line) || !Item(other)) return line;
    std::swap(m_items[(size_t)line], m_items[(size_t)other]);
    for (int* primary : {&m_nPrimaryPicture, &m_nPrimarySound}) {
        if (*primary == line) *primary = other;
        else if (*primary == other) *primary = line;
    }
    Relink();
    m_bModified = 1;
    return other;
}
