// tests/ui/DcTextWidthTest.cpp
// Names and places fitted to a width in a device context: the record model
// measures through the context's text width, and what it returns fits when
// the same context measures it; without a context only characters count.
// The options record installed at start-up is the one the record model reads.
#include <gtest/gtest.h>

#include "db/model/Individual.h"
#include "db/model/ModelSettings.h"
#include "db/model/Place.h"
#include "text/ScriptText.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"

namespace {

int WidthIn(HDC dc, const CString& text) { return GetTextExtentScriptString(dc, text).cx; }

class DcTextWidth : public ::testing::Test {
protected:
    void SetUp() override
    {
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    }
    void TearDown() override
    {
        SelectObject(dc, oldFont);
        DeleteDC(dc);
    }
    HDC dc = nullptr;
    HGDIOBJ oldFont = nullptr;
};

TEST_F(DcTextWidth, NullContextMeansCharactersOnly)
{
    EXPECT_EQ(CDcTextWidth(nullptr).Get(), nullptr);
    const CDcTextWidth width(dc);
    EXPECT_EQ(width.Get(), &width);
    EXPECT_GT(width.Measure(L"Smith", 5), width.Measure(L"Smi", 3));
}

TEST_F(DcTextWidth, NamesAndPlacesFitTheContext)
{
    const CDcTextWidth width(dc);
    CIndividual ind;
    ind.SetRecordNumber(27);
    ind.SetNameText(L"Alexander Benjamin Charles /Smith/ Jr", kNamePrimary, 1);
    const int full = WidthIn(dc, ind.FormatDisplayName(1, 100, 2000, width.Get()));
    for (int limit : {full, full * 3 / 4, full / 2}) {
        const CString out = ind.FormatDisplayName(1, 100, limit, width.Get());
        EXPECT_LE(WidthIn(dc, out), limit) << limit << " " << out.GetString();
        EXPECT_EQ(out.Right(3), L"-27");
    }
    const CPlace place(L"Boston, Suffolk, Massachusetts, USA");
    const int whole = WidthIn(dc, place.GetText());
    for (int limit : {whole / 2, whole / 4}) {
        const CString out = FormatPlaceFitted(place, 81, L", ", width.Get(), limit);
        EXPECT_LE(WidthIn(dc, out), limit) << limit;
        EXPECT_EQ(out.Left(3), L"Bos") << limit;
    }
}

TEST(ModelSettings, TheInstalledOptionsRecordIsWhatTheModelReads)
{
    COptions options;
    SetOptionsRecord(&options);
    EXPECT_EQ(&ModelSettings(), static_cast<CModelSettings*>(&options));
    options.m_nCapSurname = 1;
    CIndividual ind;
    ind.SetNameText(L"John /Smith/", kNamePrimary, 1);
    EXPECT_STREQ(ind.FormatDisplayName(0, 100, 0, nullptr), L"John SMITH");
    options.m_nCapSurname = 0;
    EXPECT_STREQ(ind.FormatDisplayName(0, 100, 0, nullptr), L"John Smith");
    SetOptionsRecord(nullptr);
    EXPECT_NE(&ModelSettings(), static_cast<CModelSettings*>(&options));
}

} // namespace
