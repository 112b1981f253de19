// db/model/SourceRecords.h
// The in-memory source, citation and repository records that the record
// codecs fill and store. This is their least form: the fields the codecs
// read and write and the operations that reset them; the editing subsystem
// builds its screens on them.
#ifndef KYV_DB_MODEL_SOURCERECORDS_H
#define KYV_DB_MODEL_SOURCERECORDS_H

#include "afx/afx.h"
#include "dates/Date.h"
#include "db/model/MediaItem.h"

#include <cstdint>

// Bytes of UTF-8 each fixed text keeps in the family file; the record codec
// cuts a longer text at a character boundary, and the dialogs limit typing
// to the same figures.
constexpr int kSourceTitleBytes = 121;
constexpr int kSourceAuthorBytes = 124;
constexpr int kSourcePublicationBytes = 124;
constexpr int kSourceCallNumberBytes = 92;
constexpr int kCitationPageBytes = 92;
constexpr int kRepositoryNameBytes = 83;
constexpr int kRepositoryAddressBytes = 84;
constexpr int kRepositoryPhoneBytes = 52;
constexpr int kRepositoryAddressLines = 4;

// Frees an owned multimedia list and takes another (SetMediaItems).
class CMediaItemOwner {
public:
    ~CMediaItemOwner() { DeleteMediaItemList(m_pMedia); }
    // With free set, the list held so far is destroyed first; then the item
    // (the first of a list) is held.
    void SetMediaItems(CMediaItem* first, int free);
    CMediaItem* GetMediaItems() const { return m_pMedia; }

protected:
    void FreeMediaItems() { DeleteMediaItemList(m_pMedia); m_pMedia = nullptr; }

    CMediaItem* m_pMedia = nullptr;   // owned; none when empty
};

class SourceRecord : public CMediaItemOwner {
public:
    SourceRecord() { Clear(); }
    void Clear();
    void SetNotes(const wchar_t* text) { m_notes = text; }
    void SetText(const wchar_t* text) { m_text = text; }

    int32_t m_nRecord = 0;       // record number
    int32_t m_nKind = 0;         // kind word, stored as the record's kind byte
    uint8_t m_bFirstFlag = 1;    // the first of the three flag bytes
    uint8_t m_bItalic = 0;       // 1 = title in italics
    uint8_t m_bParentheses = 0;  // 1 = facts in parentheses
    CString m_author;
    CString m_title;
    CString m_callNumber;
    CString m_publication;
    CString m_other;             // other information: in memory only, the family file has no field for it
    CString m_notes;             // empty when none
    CString m_text;              // source text, empty when none
    int32_t m_nRepository = 0;   // 0 = none
    int32_t m_nWord1 = 0;
    int32_t m_nWord2 = 0;
};

class CitationRecord : public CMediaItemOwner {
public:
    CitationRecord() { Clear(); }
    void Clear();
    void SetComments(const wchar_t* text) { m_comments = text; }
    void SetActualText(const wchar_t* text) { m_actualText = text; }

    CString m_text;              // the page: where in the source
    CString m_reference;         // reference text; held in memory only (no field in the family file)
    CDate m_date;
    CString m_comments;          // empty when none
    CString m_actualText;        // empty when none
    int32_t m_nSource = 0;
    int32_t m_nRecord = 0;       // the citation's own number
    int32_t m_nRecord2 = 0;      // second copy of it
    int32_t m_nPrevious = 0;
    int32_t m_nNext = 0;
    int32_t m_nOwner = 0;
    int32_t m_nOwner2 = 0;       // stored when the owner letter is 'P'
    char m_cOwner = ' ';         // owner letter
    int32_t m_nState = 2;        // applies to: 0 date, 1 place, 2 date and place (GEDCOM
                                 // _APPLIES_TO DATE, PLACE, DATE_AND_PLACE), 3 the whole
                                 // fact; 2 after Clear, 3 after loading
};

class RepositoryRecord {
public:
    RepositoryRecord() { Clear(); }
    void Clear();

    int32_t m_nRecord = 0;
    CString m_name;
    CString m_address[kRepositoryAddressLines];
    CString m_phone;
    CString m_noteText;
    int32_t m_nLink1 = 0;
    int32_t m_nLink2 = 0;
};

#endif
