// reports/framework/EntryListKinds.h
// The entry lists 8 to 11 of the Lists tab and their line objects: the
// place list (one line per event with a place, under a heading per place,
// sorted by place, name and date), the individuals with notes, the source
// list (sorted by title) and the citations of one source (the source block,
// then each citation numbered from 1).
// Flat file records of the line objects, after the class tag (texts are a
// 32-bit count and that many UTF-16 units, numbers 32-bit LE):
//   CIndivNotesObject   text
//   CPlaceNameObject    name, label, date (texts), date context, place (text)
//   CRSCitationObject   text
//   CRSourceObject      nine texts: source line, text, notes, repository
//                       name, four address lines, last address text
//   CSourceObject       source number, title
// Invariants:
//  (1) places are listed with their levels reversed (country first); a place
//      of blanks and commas is no place;
//  (2) a marriage is listed once, however many of its spouses are walked;
//  (3) equal place-list entries compare equal (0) both ways;
//  (4) citations carry consecutive numbers from 1 in collection order.
// Calls: the entry list reports, the K5_ functions and record classes, the
// collation, the options record.
#ifndef KYV_REPORTS_FRAMEWORK_ENTRYLISTKINDS_H
#define KYV_REPORTS_FRAMEWORK_ENTRYLISTKINDS_H

#include "reports/framework/EntryListReport.h"

#include <map>

class CIndividual;
class CKyvEvent;
class SourceRecord;

// A place text with its levels reversed, (1).
CString ReversePlaceLevels(const CString& place);

// ---- Line objects ----------------------------------------------------------------------

class CIndivNotesObject : public CKyvListReportObject {
    DECLARE_SERIAL(CIndivNotesObject)
public:
    CIndivNotesObject() = default;
    explicit CIndivNotesObject(const CString& text) : m_text(text) {}
    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    int Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container, int measureOnly) override;
    CString m_text;
};

class CRSCitationObject : public CIndivNotesObject {
    DECLARE_SERIAL(CRSCitationObject)
public:
    CRSCitationObject() = default;
    // "%d. %s (%s). %s": number, name, label, the citation's text.
    CRSCitationObject(int number, const CString& name, const CString& label, const CString& citation);
    int Compare(const CPersistentObject* other) const override { return -1; }
};

class CPlaceNameObject : public CKyvListReportObject {
    DECLARE_SERIAL(CPlaceNameObject)
public:
    CPlaceNameObject() = default;
    CPlaceNameObject(const CString& name, const CString& label, const CString& date, int dateContext,
                     const CString& place)
        : m_name(name), m_label(label), m_date(date), m_nDateContext(dateContext), m_place(place)
    {
    }
    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    int Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container, int measureOnly) override;
    CString m_name, m_label, m_date;
    LONG m_nDateContext = 0;
    CString m_place;
};

class CRSourceObject : public CKyvListReportObject {
    DECLARE_SERIAL(CRSourceObject)
public:
    CRSourceObject() = default;
    explicit CRSourceObject(const SourceRecord& source);
    int Compare(const CPersistentObject* other) const override { return -1; }
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    int Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container, int measureOnly) override;
    CString m_texts[9];   // source line, text, notes, repository name, four addresses, last address
};

// The source list's line: the source's title.
class CSourceObject : public CKyvListReportObject {
    DECLARE_SERIAL(CSourceObject)
public:
    CSourceObject() = default;
    CSourceObject(LONG number, const CString& title) : m_nSource(number), m_title(title) {}
    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    int Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container, int measureOnly) override;
    LONG m_nSource = 0;
    CString m_title;
};

// ---- The four lists ----------------------------------------------------------------------

// List kind 8: the place list.
class CTabbedEntryListReport : public CPagedEntryListReport {
public:
    CTabbedEntryListReport() : CPagedEntryListReport(nullptr) {}
    void SetupColumns(CPrintInfo* pInfo) override;
    int CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel) override;
    UINT GetTitleId() override;
    CString GetTabStops() override { return L"360 2880 5040"; }
    virtual void AddIndividualEntries(CDC* pDC, CPrintInfo* pInfo, CIndividual& individual);

    CString m_lastPlace;                  // place of the entry last printed or measured
    std::map<LONG, WORD> m_seenMarriages; // (2)

private:
    void AddEventEntry(const CString& name, UINT labelId, const CKyvEvent& event, int context);
    void AddUserEventEntries(const CString& name, LONG owner, char ownerLetter);
};

// List kind 9: the individuals with notes.
class CIndivNotesReport : public CEntryListReport {
public:
    CIndivNotesReport() : CEntryListReport(nullptr) {}
    void SetupColumns(CPrintInfo* pInfo) override;
    int CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel) override;
    UINT GetTitleId() override;
    CString GetTabStops() override { return L"720"; }
};

// List kind 10: the sources.
class CSourceListReport : public CPagedEntryListReport {
public:
    CSourceListReport() : CPagedEntryListReport(nullptr) {}
    void SetupColumns(CPrintInfo* pInfo) override;
    int CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel) override;
    UINT GetTitleId() override;
};

// List kind 11: the citations of one source.
class CCitationListReport : public CEntryListReport {
public:
    explicit CCitationListReport(LONG source) : CEntryListReport(nullptr), m_nSource(source) {}
    void SetupColumns(CPrintInfo* pInfo) override;
    int CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel) override;
    UINT GetTitleId() override;

    LONG m_nSource;
    int m_nCitationCounter = 1;           // (4)
    std::map<LONG, WORD> m_seenMarriages;

private:
    void AddCitations(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pages, const CString& name,
                      const CString& label, LONG owner, char code);
    void AddIndividualCitations(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pages, LONG rin);
};

#endif
