// db/engine/RecordTypes.cpp
// The table of fixed-size record types (layout in RecordTypes.h).
#include "db/engine/RecordTypes.h"

#include "db/engine/ByteOrder.h"

namespace {

//  type               kind            size per  slot mark  form              deleted blank link selfA selfB
const RecordTypeInfo kTypes[] = {
    {kTypeIndividual, CodeOf(kKindIndividual), 221, 37, 22, 202, MarkForm::SexByte, 'D', 'U', 0, -1, -1},
    {kTypeIndexNode, 0, 16, 512, 42, 8, MarkForm::Word, -1, -1, 0, 0, 4},
    {kTypeMarriage, CodeOf(kKindMarriage), 106, 77, 130, 97, MarkForm::Byte, 'D', 'N', 0, -1, -1},
    {kTypeNote, CodeOf(kKindNote), 256, 32, 150, 8, MarkForm::Word, 0, -1, 0, -1, -1},
    {kTypeFamilyLink, CodeOf(kKindFamilyLink), 46, 178, 230, 37, MarkForm::Byte, 'D', 'b', 0, -1, -1},
    {kTypeCitation, CodeOf(kKindCitation), 145, 56, 170, 132, MarkForm::Byte, 'Z', -1, 0, -1, -1},
    {kTypeSource, CodeOf(kKindSource), 507, 16, 190, 492, MarkForm::Byte, 'D', -1, 464, 468, 472},
    {kTypeRepository, CodeOf(kKindRepository), 497, 16, 210, 484, MarkForm::Byte, 'Y', 'N', 472, 472, 476},
    {kTypeEvent, CodeOf(kKindEvent), 59, 138, 290, 44, MarkForm::Byte, 'D', -1, 0, -1, -1},
    {kTypeEventType, CodeOf(kKindEventType), 143, 57, 250, 84, MarkForm::Byte, 'D', -1, 4, 4, 8},
    {kTypeContact, CodeOf(kKindContact), 57, 143, 310, 44, MarkForm::Byte, 'Y', 'N', 4, -1, -1},
    {kTypeMedia, CodeOf(kKindMedia), 62, 132, 270, 29, MarkForm::Byte, 0, -1, 0, -1, -1},
};

} // namespace

const RecordTypeInfo* FindRecordType(int type)
{
    // The result points into the constant table and stays valid; an unknown type gives null, which
    // callers must expect.
    for (const RecordTypeInfo& t : kTypes)
        if (t.type == type) return &t;
    return nullptr;
}

const RecordTypeInfo* FindRecordTypeOfKind(int kind)
{
    // Index nodes carry kind 0 in the table because they have no kind; without this test a lookup
    // of 0 would return their row.
    if (kind == 0) return nullptr;
    for (const RecordTypeInfo& t : kTypes)
        if (t.kind == kind) return &t;
    return nullptr;
}

// rec must reach past the mark: for an index node the word at 8 takes bytes 8 to 11.
bool IsDeletedImage(const RecordTypeInfo& info, const uint8_t* rec)
{
    switch (info.markForm) {
    case MarkForm::SexByte: {
        uint8_t c = rec[info.markOffset];
        // The 'D' in the table is not consulted here: any letter other than the three sexes counts
        // as deleted, a zero byte included.
        return c != 'M' && c != 'F' && c != 'U';
    }
    case MarkForm::Word:
        // The mark is compared as a signed word, so the -1 of index nodes matches four bytes of
        // 0xFF, and a note is deleted when its word is 0.
        return le::GetI32LE(rec + info.markOffset) == info.deletedMark;
    case MarkForm::Byte:
    default:
        // For media the mark is 0, so an image of zero bytes reads as deleted.
        return rec[info.markOffset] == (uint8_t)info.deletedMark;
    }
}
