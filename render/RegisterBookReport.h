// render/RegisterBookReport.h
// CModifiedRegisterBookReport: the descendants of the start person as a
// book in modified register form on paper, in the print preview and as an
// RTF file. Every descendant with children of his or her own gets a
// numbered entry: the person's text, then each marriage with the spouse's
// paragraph (numbered from two marriages on), the children heading and the
// children, each on a line with its register number, sex letter and a
// Roman numeral counted over all marriages of the entry; a child with an
// entry of its own is marked "+" and gets its short details, a child
// without one gets its whole text, picture, notes and marriages at the
// child column; a person reached twice is a cross reference.
// Page entries (collect/RegisterCollect.h): part low bits 0 entries, 1
// notes section, 2 index, 3 source notes; + 4 the section's first page; +
// 8 embedded notes of the item; page in record = marriage, start item = 0
// person, 1 spouse, 2 children heading, 3 + j child j, 259 + j + 256 m
// child j's marriage m; pages of record = child lines before.
// Calls: the book base (render/BookReport.h), the register collector and
// its node file readers.
#ifndef KYV_RENDER_REGISTERBOOKREPORT_H
#define KYV_RENDER_REGISTERBOOKREPORT_H

#include "render/BookReport.h"

struct RegisterEntry;

class CModifiedRegisterBookReport : public CBookReport {
public:
    CModifiedRegisterBookReport();

protected:
    bool GetIndexRow(int n, IndexRow& row) override;
    // The part's low bits; 4 marks a section's first page.
    int PagePart(const ReportPageEntry& e) const override { return e.part & 3; }
    bool FirstIndexPage(const ReportPageEntry& e) const override { return (e.part & 4) != 0; }
    void RenderNotesSection(CDC* pDC, const ReportPageEntry& e) override;

private:
    // Where the page resumes inside its first entry; inactive once reached.
    struct Resume {
        bool active = false;
        int k = 0, item = 0, offset = 0, pos = 0;
        bool notes = false;
    };
    // Whether the text (k, item, notes) is drawn and from where: -1 while
    // it lies before the resume point, else its first offset.
    int Enter(int k, int item, bool notes, bool& resumed);
    bool StopsAt(int i, int k, int item) const;
    bool NextStartsEntry(int i) const override;
    int EntryGeneration(int i) const override;
    bool BeginEntries(CDC* pDC, const ReportPageEntry& e, int generation) override;
    bool RenderRunEntry(CDC* pDC, int i, bool afterHeading) override;
    int EntryGap() const override { return 3; }
    // Entry i; false when the next page begins inside it.
    bool RenderEntry(CDC* pDC, int i, bool afterHeading);
    // One text of the entry at column x with the picture of `photoRin`
    // (0 none); lead: the items before its first line. false: the page ends.
    struct Text {
        int i = 0, k = 0, item = 0;
        int x = 0, indent = 0;
        int32_t photoRin = 0;
        bool photoArea = false;
        std::wstring text;
    };
    bool RenderText(CDC* pDC, const Text& t, const std::function<void()>& lead, bool& photo, int& startLeft);
    // The embedded notes of a person of the entry; F: notes were measured.
    bool RenderItemNotes(CDC* pDC, int i, int k, int item, int32_t rin, int x, bool* photo, int startLeft,
                         int indent, bool& measured);
    void EndPhoto(bool photo, int startLeft, int extra);
    // The child columns: "+", number, sex letter, numeral.
    void ChildColumns(CDC* pDC, bool plus, uint32_t number, int32_t rin, int ordinal);
    // A line pointing to the place a person is told.
    CString ReferenceText(int32_t rin);

    Resume m_resume;
    int m_pos = 0;   // child lines of the entry so far (the Roman numerals)
};

#endif
