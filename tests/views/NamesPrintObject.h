// tests/views/NamesPrintObject.h
// A two-page print object of names in many scripts, printed by the real
// printing test and shown in the started program's print preview: a bold
// title, four names a page and a footer "Page n of 2" near the page's foot.
#ifndef KYV_TESTS_VIEWS_NAMESPRINTOBJECT_H
#define KYV_TESTS_VIEWS_NAMESPRINTOBJECT_H

#include <cwchar>

#include "afx/Print.h"
#include "views/PrintObject.h"

namespace viewtest {

// Names of a family in several scripts; CJK runs are drawn in a CJK face,
// since the printer path links no fonts.
struct Name {
    const wchar_t* text;
    bool cjk;
};
const Name kNames[] = {
    {L"François Lefèvre (1872–1931)", false},   {L"Zoë Müller-Łukasiewicz", false},
    {L"Åsa Lindqvist", false},                  {L"Γεώργιος Παπαδόπουλος", false},
    {L"Анна Кузнецова", false},                 {L"王秀英", true},
    {L"山田 花子 (明治12年)", true},              {L"김민준", true},
};
const UINT kNamesPerPage = 4;

class NamesObject : public CPrintObject {
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(2);
        return TRUE;
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        ::SetMapMode(pDC->m_hDC, MM_LOENGLISH);   // 0.01 inch, y up
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= 2;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        const UINT page = pInfo->m_nCurPage;
        Text(pDC, 100, -100, L"Nachkommen von Jean Lefèvre", false, 24, FW_BOLD);
        for (UINT i = 0; i < kNamesPerPage; ++i) {
            const Name& n = kNames[(page - 1) * kNamesPerPage + i];
            Text(pDC, 100, -200 - 40 * (int)i, n.text, n.cjk, 16, FW_NORMAL);
        }
        wchar_t footer[32];
        swprintf(footer, 32, L"Page %u of 2", page);
        Text(pDC, 100, -1000, footer, false, 12, FW_NORMAL);
    }

private:
    static void Text(CDC* pDC, int x, int y, const wchar_t* text, bool cjk, int points, int weight)
    {
        // Points to 0.01 inch: 100 / 72.
        HFONT font = ::CreateFontW(-points * 100 / 72, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                   cjk ? L"WenQuanYi Zen Hei" : L"Arial");
        HGDIOBJ old = ::SelectObject(pDC->m_hDC, font);
        ::SetBkMode(pDC->m_hDC, TRANSPARENT);
        ::TextOutW(pDC->m_hDC, x, y, text, (int)wcslen(text));
        ::SelectObject(pDC->m_hDC, old);
        ::DeleteObject(font);
    }
};

} // namespace viewtest

#endif
