// render/AhnentafelBookReport.h
// CAhnentafelBookReport: the ancestors of the start person as a book on
// paper, in the print preview and as an RTF file. Number 1 is the start
// person, the father of n is 2n and the mother 2n + 1; entries follow in
// that order, each generation under its heading; an ancestor met again
// gets a one-line cross reference (or the entry again with Repeat 2); the
// start person's spouse gets a paragraph of his or her own. The book may
// end with a notes section, the source notes and a name index.
// Page entries (collect/AhnentafelCollect.h): part 0 entries (start item 0
// person text, 1 embedded notes, 2 spouse paragraph), 1 notes section, 2
// index, 3 source notes.
// Calls: the book base (render/BookReport.h), the Ahnentafel collector.
#ifndef KYV_RENDER_AHNENTAFELBOOKREPORT_H
#define KYV_RENDER_AHNENTAFELBOOKREPORT_H

#include "render/BookReport.h"

class CAhnentafelBookReport : public CBookReport {
public:
    CAhnentafelBookReport();

protected:
    bool GetIndexRow(int n, IndexRow& row) override;
    int PagePart(const ReportPageEntry& e) const override { return e.part; }
    bool FirstIndexPage(const ReportPageEntry& e) const override { return e.highlight == 0; }
    void RenderNotesSection(CDC* pDC, const ReportPageEntry& e) override;

private:
    // Entry i from item `item` at `offset` (item 0 offset 0: the whole
    // entry). false when the next page begins inside it.
    bool RenderEntry(CDC* pDC, int i, int item, int offset);
    int EntryGeneration(int i) const override;
    bool BeginEntries(CDC* pDC, const ReportPageEntry& e, int generation) override;
    bool RenderRunEntry(CDC* pDC, int i, bool afterHeading) override;
    bool NextStartsEntry(int i) const override;
    int EntryGap() const override { return 5; }
    // The overflow of the last full entry's number, for cross references.
    int m_extra = 0;
    // Where the page's first entry resumes (item, offset); 0, 0 after it.
    int m_startItem = 0, m_startOffset = 0;
};

#endif
