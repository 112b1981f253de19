// db/engine/FamilyFileIndexEntries.cpp
// Rows of the alphabetical order of individuals as the lists of people see
// them: one row loaded into a person object (its number, primary name and
// position), and the search of a typed name text among the rows.
// Invariants:
//  (1) rows are read through the in-memory order, rebuilt first when stale
//      (FamilyFile.h (1)); the file's index nodes and name records are only
//      read here, never written;
//  (2) an unreadable index node or name record reads as an empty name: a
//      damaged row compares as an empty sort name and never stops a search;
//  (3) the binary search never examines its bounds, so the rows at both
//      ends are compared by the caller, once.
// Calls: the in-memory orders (FamilyFileOrders.cpp), the block store's
// index nodes and name records, the collation.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/TextKeys.h"
#include "db/model/PersonObject.h"

#include "text/Collate.h"

#include <cwchar>

namespace {

constexpr int kNodeName = 12;        // index node: position of the primary name record
constexpr size_t kMaxSortName = 511; // sort names are compared on at most this many units

} // namespace

// The text of the primary name record an individual's index node names;
// empty when the node or the record cannot be read: keeps (2).
static std::wstring IndexEntryText(CFamilyFile& f, int32_t individual)
{
    uint8_t node[kMaxRecordSize];
    if (individual < 1 || !f.ReadRecord(kTypeIndexNode, individual, node)) return std::wstring();
    const int32_t pos = le::GetI32LE(node + kNodeName);
    uint8_t name[namerec::kBufferSize];
    if (pos < 1 || f.ReadNameRecord(pos, name) == 0) return std::wstring();
    return CFamilyFileStore::ReadNameRecordTextOnly(name);
}

// Loads row `position` into the object; with withPosition the person's
// position field takes the row's position.
static int LoadRow(CFamilyFile& f, int32_t position, CDataBaseObject* object, bool withPosition)
{
    const int32_t n = f.EntryAtAlphaPosition(position);
    const std::wstring text = n > 0 ? IndexEntryText(f, n) : std::wstring();
    object->SetRecordNumber(n);
    if (CPersonObject* person = dynamic_cast<CPersonObject*>(object)) {
        if (withPosition) person->SetAlphaPosition(position);
        person->SetNameText(text.c_str(), kNamePrimary, 0);
    }
    return 1;
}

int CFamilyFile::LoadIndexEntry(int32_t position, CDataBaseObject* object)
{
    return object ? LoadRow(*this, position, object, true) : 0;
}

int CFamilyFile::LoadIndexEntryName(int32_t position, CDataBaseObject* object)
{
    return object ? LoadRow(*this, position, object, false) : 0;
}

int CFamilyFile::GetIndexEntry(int32_t n, const wchar_t* name, int kind, CDataBaseObject* object, int nav)
{
    if (!object) return 0;
    int32_t position = 0;
    switch (kind) {
    case CodeOf(kRinByName):
        position = name ? GetRINByName(name, nav) : 0;  // the number cannot carry the text
        break;
    case CodeOf(kRinIndexOfIndividual):
        position = n > 0 ? AlphaPositionOfRin(n) : 0;
        break;
    case CodeOf(kRinAlphaPosition):
    case CodeOf(kRinAlphaName):
        position = GetRIN(n, kind, nav);
        break;
    default:
        return 0;
    }
    if (position < 1) return 0;
    return kind == CodeOf(kRinAlphaName) ? LoadIndexEntryName(position, object) : LoadIndexEntry(position, object);
}

int CFamilyFile::CompareWithIndexEntry(const wchar_t* text, int32_t individual, int prefix)
{
    const std::wstring key = text ? text : L"";
    const std::wstring nameText = IndexEntryText(*this, individual);
    std::wstring sortName = nameText.empty() ? std::wstring() : FormatIndexSortName(nameText);
    if (sortName.size() > kMaxSortName) sortName.resize(kMaxSortName);
    if (prefix && sortName.size() > key.size()) sortName.resize(key.size());
    return CompareCollatedN(key.c_str(), (int)key.size(), sortName.c_str(), (int)sortName.size(), 0);
}

int CFamilyFile::BinarySearchAlpha(const wchar_t* text, int prefix, int low, int high)
{
    const std::vector<int32_t>& order = GetAlphaOrder();
    if (high >= (int)order.size()) high = (int)order.size() - 1;
    while (high - low > 1) {  // keeps (3)
        const int middle = low + (high - low) / 2;
        const int cmp = CompareWithIndexEntry(text, order[(size_t)middle], prefix);
        if (cmp == 0) return middle;
        if (cmp < 0) high = middle;
        else low = middle;
    }
    return -1;
}

int32_t CFamilyFile::FindInAlphaOrder(const wchar_t* text, int prefix, int* outIndex)
{
    const std::vector<int32_t>& order = GetAlphaOrder();
    int index = -1;
    if (!order.empty()) {
        const int last = (int)order.size() - 1;
        const int first = CompareWithIndexEntry(text, order[0], prefix);
        if (first == 0) {
            index = 0;
        } else if (first > 0) {
            const int atLast = last > 0 ? CompareWithIndexEntry(text, order[(size_t)last], prefix) : 1;
            const bool lastEqual = atLast == 0;
            if (lastEqual && !(last > 0 && CompareWithIndexEntry(text, order[(size_t)last - 1], prefix) == 0)) {
                index = last;
            } else if (atLast <= 0) {
                index = BinarySearchAlpha(text, prefix, 0, last);
                if (index < 0 && lastEqual) index = last;
                // Equal rows lie together: search below the one found until
                // the row before it no longer compares equal.
                while (index > 0 && CompareWithIndexEntry(text, order[(size_t)index - 1], prefix) == 0) {
                    const int below = BinarySearchAlpha(text, prefix, 0, index - 1);
                    if (below < 0) {
                        index -= 1;
                        break;
                    }
                    index = below;
                }
            }
        }
    }
    if (outIndex) *outIndex = index;
    return index >= 0 ? order[(size_t)index] : 0;
}
