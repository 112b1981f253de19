// tests/collect/EntryArtefactTest.cpp
// The sample family's five generations told as person entries, kept for a
// reviewer: the report-mode entries written as an RTF file by the RTF
// writer (build/artefacts/entry-texts.rtf) and the three web-page forms on
// one HTML page (entry-texts.html); entry_check.py then renders both with
// other programs and checks the HTML with tidy.
#include <gtest/gtest.h>

#include "collect/CollectProtocol.h"
#include "collect/EntryText.h"
#include "collect/HtmlEscape.h"
#include "reports/framework/StyleTags.h"
#include "reports/rtf/RTFDocument.h"
#include "reports/rtf/RTFOutputFile.h"
#include "reports/rtf/RTFText.h"
#include "tests/app/AppTestSupport.h"
#include "tests/collect/CollectFamily.h"
#include "tests/collect/EntryTestFamily.h"

#include <deque>
#include <fstream>
#include <set>

using collecttest::CollectFamily;

namespace {

// The sample family from its oldest man down, five generations, each
// person once, in the order a register book tells them.
std::vector<int32_t> FiveGenerations()
{
    // The youngest generation's fourth forefather heads the five (the line
    // goes on above him).
    LONG top = K5_GetHeaderDword730();
    int up = 0;
    for (ParentFamily pf = GetParentFamily(top); pf.father && up < 4; pf = GetParentFamily(top), ++up)
        top = pf.father;
    std::vector<int32_t> order;
    std::set<int32_t> seen;
    std::deque<std::pair<int32_t, int>> queue{{top, 1}};
    while (!queue.empty()) {
        const auto [rin, generation] = queue.front();
        queue.pop_front();
        if (!seen.insert(rin).second)
            continue;
        order.push_back(rin);
        if (generation == 5)
            continue;
        std::vector<int32_t> marriages, children;
        GetMarriages(rin, marriages);
        for (int32_t m : marriages) {
            GetChildren(m, children);
            for (int32_t c : children)
                queue.push_back({c, generation + 1});
        }
    }
    return order;
}

// The runs of a report-mode text: plain, bold and superscript, one per tag.
void AddStyledRuns(CRTFDocument& doc, const std::wstring& text)
{
    int bold = 0, super = 0;
    std::wstring run;
    auto flush = [&] {
        if (!run.empty())
            doc.AddChild(new CRTFText(run.c_str(), 0, 22, bold, 0, 0, 0, super));
        run.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const wchar_t* p = text.c_str() + i;
        const int code = ParseStyleTagAt(p);
        if (code == 2 || code == -2 || code == 4 || code == -4) {
            flush();
            (code == 2 || code == -2 ? bold : super) = code > 0;
            i += code > 0 ? 3 : 4;
            continue;
        }
        run += text[i++];
    }
    flush();
}

std::string Utf8(const std::wstring& w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

TEST(EntryTexts, SampleFamilyEntriesAreKept)
{
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const std::vector<int32_t> people = FiveGenerations();
    ASSERT_GT(people.size(), 15u);

    RegisterRtfClasses();
    CRTFDocument doc;
    doc.AddFont(L"Arial");
    std::wstring page = L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head>"
                        L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                        L"<title>Entry texts</title></head>\r\n<body>\r\n";
    const wchar_t* headings[] = {L"", L"Ancestor pages", L"Descendant pages", L"Custom-list pages"};
    for (int mode = kEntryReport; mode <= kEntryCustomWeb; ++mode) {
        if (mode != kEntryReport)
            page += std::wstring(L"<h2>") + headings[mode] + L"</h2>\r\n";
        int n = 0;
        for (int32_t rin : people) {
            CCollection coll;
            EntryFootnotes notes;
            notes.collection = &coll;
            EntryTextOptions o;
            o.mode = mode;
            o.orv = 1;
            o.otherEvents = 1;
            o.parentsIndicator = 1;
            o.relationshipIndicator = 1;
            o.sourceNotes = 1;
            o.footnotes = &notes;
            std::vector<int32_t> marriages;
            GetMarriages(rin, marriages);
            std::wstring text, spouse;
            std::vector<LineageItem> lineage;
            for (ParentFamily pf = GetParentFamily(rin); pf.father && lineage.size() < 4; pf = GetParentFamily(pf.father))
                lineage.push_back({pf.father, 1});
            BuildBookPersonText(rin, text, ++n, 0, mode == kEntryCustomWeb ? nullptr : &lineage,
                                mode == kEntryCustomWeb ? 2 : 0, lineage.empty() ? 0 : lineage[0].rin, o);
            for (size_t k = 0; k < marriages.size(); ++k) {
                BuildBookSpouseText(rin, spouse, marriages[k], (int)k + 1, o);
                text += L"\r\n" + spouse;
            }
            ASSERT_FALSE(text.empty()) << rin;
            if (mode == kEntryReport) {
                AddStyledRuns(doc, std::to_wstring(n) + L".  ");
                AddStyledRuns(doc, text);
                doc.AddChild(new CRTFText(L"\n", 0, 22, 0, 0, 0, 0, 0));
            } else {
                FillCitationLinkMarkers(text, 1, rin);
                // The three forms share one page here: each keeps its own anchors.
                const std::wstring anchor = L"<a name=\"";
                for (size_t at = text.find(anchor); mode > kEntryAncestorWeb && at != std::wstring::npos;
                     at = text.find(anchor, at + anchor.size()))
                    text.insert(at + anchor.size(), L"m" + std::to_wstring(mode) + L"-");
                std::wstring html;   // the text's CR LF line breaks become <br>
                for (size_t i = 0; i < text.size(); ++i)
                    if (text.compare(i, 2, L"\r\n") == 0)
                        html += L"<br>\r\n", ++i;
                    else
                        html += text[i];
                page += L"<p>" + std::to_wstring(n) + L". " + html + L"</p>\r\n";
            }
        }
    }
    page += L"</body></html>\r\n";

    CMemoryByteSink sink;
    {
        CRTFOutputFile out(&sink);
        ASSERT_EQ(1, doc.Write(out));
    }
    std::ofstream(apptest::Artefact(L"entry-texts.rtf").c_str(), std::ios::binary) << sink.m_bytes;
    std::ofstream(apptest::Artefact(L"entry-texts.html").c_str(), std::ios::binary) << Utf8(page);
    EXPECT_NE(std::string::npos, sink.m_bytes.find("{\\b\\f0")) << "bold names";
    EXPECT_NE(std::wstring::npos, page.find(L"<b><a name=")) << "anchored names";
}

} // namespace
