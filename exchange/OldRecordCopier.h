// exchange/OldRecordCopier.h
// The record-level work of an older-file conversion: reading old records
// and their chains (notes, citations, events, multimedia items, contacts)
// and writing their new forms through the K5_ functions and the record
// classes. Whatever cannot be carried is counted in the conversion's
// losses, never dropped silently.
// Invariants:
//  (1) every chain is walked under a CChainGuard (Walk): a record met twice
//      ends the walk and counts as a cut chain;
//  (2) texts are decoded within their fields and cut to the new fields'
//      UTF-8 limits at whole characters (OldTexts.h).
#ifndef KYV_EXCHANGE_OLDRECORDCOPIER_H
#define KYV_EXCHANGE_OLDRECORDCOPIER_H

#include "db/engine/ChainGuard.h"
#include "db/model/RecordKinds.h"
#include "exchange/OldDates.h"
#include "exchange/OldFileConverter.h"
#include "exchange/OldFileReader.h"

#include <cstdint>
#include <string>
#include <vector>

class CKyvEvent;
class COrdinance;
class CMediaItem;

// The order in which sorted entries are inserted into an unbalanced
// binary tree so that it comes out balanced: the median first, then the
// medians of the two halves, level by level.
std::vector<int32_t> MedianFirstOrder(const std::vector<int32_t>& sorted);

class COldRecordCopier {
public:
    // liveSources: 1 for each source number live in the new file;
    // eventTypes: the new number of each old event type, 0 none.
    COldRecordCopier(COldFileReader& reader, OldConversionLosses& losses, const std::vector<uint8_t>& liveSources,
                     const std::vector<int32_t>& eventTypes)
        : m_r(reader), m_loss(losses), m_liveSources(liveSources), m_eventTypes(eventTypes)
    {
    }

    std::wstring String(int32_t pos);
    OldStringReader Reader();
    void Date(const uint8_t* old, char letter, CDate& out);
    std::wstring Place(const uint8_t* area);
    void Event(CKyvEvent& ev, const uint8_t* area, char letter);
    void Ordinance(COrdinance& ord, const uint8_t* area, char letter);
    // The note text of an old chain, its lone carriage returns mended.
    std::wstring Note(int32_t first);
    // The old citation chain from first, each citation added to the owner's
    // chain under the letter.
    void Citations(int32_t first, int32_t owner, char letter);
    // The old multimedia chain from first as an in-memory list (the caller
    // owns it); null when there is none.
    CMediaItem* Media(int32_t first);
    void SaveMedia(int32_t first, int32_t owner, RecordKind kind);
    // The old event chain from first, each event added to the owner's
    // chain ('I' an individual, 'M' a marriage).
    void Events(int32_t first, int32_t owner, char ownerLetter);
    void MarkEventType(int32_t type);
    // The contents of individual n (its old record rec, its name in slash
    // form) into the blank record of that number, which already holds its
    // marriages and family links: names, events, ordinances, contact,
    // notes, citations, events and multimedia items of its chains, time
    // stamp. linkChild: the child of each family link made (0 none). False
    // when the record could not be written (counted).
    bool Individual(int32_t n, const uint8_t* rec, const std::wstring& name, const std::vector<int32_t>& linkChild);

    // Walks an old chain of a type from first, the next number at
    // nextOffset of each record; body(n, rec) returns false to stop. A
    // record met twice ends the walk as a cut chain, an unreadable one as a
    // lost record.
    template <class F>
    void Walk(int type, int32_t first, int nextOffset, F body)
    {
        const int32_t highest = m_r.Highest(type);
        CChainGuard guard(1, highest);
        uint8_t rec[kOldMaxRecord];
        for (int32_t n = first; n >= 1 && n <= highest; n = OldDword(rec + nextOffset)) {
            if (!guard.Visit(n)) {
                m_loss.chains++;
                break;
            }
            if (!m_r.ReadRecord(type, n, rec)) {
                m_loss.records++;
                break;
            }
            if (!body(n, rec)) break;
        }
    }

private:
    COldFileReader& m_r;
    OldConversionLosses& m_loss;
    const std::vector<uint8_t>& m_liveSources;
    const std::vector<int32_t>& m_eventTypes;
};

#endif
