// db/model/SourceRecords.cpp
// Source, citation and repository records in memory; see SourceRecords.h.
#include "db/model/SourceRecords.h"

void CMediaItemOwner::SetMediaItems(CMediaItem* first, int free)
{
    if (free && first != m_pMedia) FreeMediaItems();
    m_pMedia = first;
}

void SourceRecord::Clear()
{
    m_nRecord = 0;
    m_nKind = 0;
    m_bFirstFlag = 1;
    m_bItalic = 0;
    m_bParentheses = 0;
    m_author.Empty();
    m_title.Empty();
    m_callNumber.Empty();
    m_publication.Empty();
    m_other.Empty();
    m_notes.Empty();
    m_text.Empty();
    m_nRepository = m_nWord1 = m_nWord2 = 0;
    FreeMediaItems();
}

void CitationRecord::Clear()
{
    m_comments.Empty();
    m_actualText.Empty();
    FreeMediaItems();
    m_nSource = m_nRecord = m_nRecord2 = m_nPrevious = m_nNext = m_nOwner = m_nOwner2 = 0;
    m_cOwner = ' ';
    m_nState = 2;
    m_text.Empty();
    m_reference.Empty();
    // A new empty date, not an emptied one: an emptied date keeps the
    // calendar it had, and a long-lived record (the remembered citation)
    // must not keep one of an earlier date library.
    m_date = CDate();
}

void RepositoryRecord::Clear()
{
    m_name.Empty();
    for (CString& a : m_address) a.Empty();
    m_phone.Empty();
    m_noteText.Empty();
    m_nLink1 = m_nLink2 = 0;
}
