// reports/framework/ReportSettingKeys.h
// The catalogue of the report settings: every key of the report sections,
// one line each, read by ReportSettings.h/.cpp to make one getter per key
// and the table the tests walk.
//
//   KYV_RS_INT(section, key, default, lowest, highest)
//       an integer; a stored value outside lowest..highest (damaged
//       settings) reads as the default.
//   KYV_RS_TEXT(section, key)            a text, empty by default.
//   KYV_RS_TITLE(section, key, stringId, trim)
//       a title text whose default is a language string: trim 1 removes a
//       prefix's leading blanks, 2 a suffix's trailing blanks, 3 keeps the
//       text with one blank appended (the descendancy prefix).
//   KYV_RS_COLOR(section, key, default colour reference)
//       a colour stored as "0X%lX"; unreadable text reads as the default.
//   KYV_RS_FONT(key)                      a font description of "Font".
//   KYV_RS_MARGINS(section, prefix, left, right, top, bottom)
//       the four page margins prefix+PageLM, PageRM, PageTM, PageBM,
//       each 0-20000 with its own default.
//   KYV_RS_PICTURES(section, width, height, place, reserve)
//       PhotoX and PhotoY (0-20000), PhotoPlace (0-4) and PhotoRsrv (0-1)
//       with their defaults.
// Lengths are in 0.001 inch.
// This file is included several times on purpose: no include guard.

#define KYV_RS_MARGINS(S, PRE, L, R, T, B) \
    KYV_RS_INT(S, PRE##PageLM, L, 0, 20000) \
    KYV_RS_INT(S, PRE##PageRM, R, 0, 20000) \
    KYV_RS_INT(S, PRE##PageTM, T, 0, 20000) \
    KYV_RS_INT(S, PRE##PageBM, B, 0, 20000)
#define KYV_RS_PICTURES(S, X, Y, PLACE, RSRV) \
    KYV_RS_INT(S, PhotoX, X, 0, 20000) \
    KYV_RS_INT(S, PhotoY, Y, 0, 20000) \
    KYV_RS_INT(S, PhotoPlace, PLACE, 0, 4) \
    KYV_RS_INT(S, PhotoRsrv, RSRV, 0, 1)

// ---- Reports ----
KYV_RS_INT(Reports, PrintToFile, 0, 0, 1)
KYV_RS_COLOR(Reports, ShadeColor, 0xF6F6F6)
KYV_RS_COLOR(Reports, WallShadeColor, 0xF0F0F0)
KYV_RS_COLOR(Reports, WallShadowColor, 0xD8D8D8)
KYV_RS_INT(Reports, AllowRawPrintToFile, 0, 0, 1)

// ---- PedRpt ---- (ChartType 3 only with -v: see GetPedRptChartType)
KYV_RS_INT(PedRpt, IndexType, 0, 0, 2)
KYV_RS_INT(PedRpt, ChartNumType, 1, 0, 1)
KYV_RS_INT(PedRpt, GensPerPage, 5, 4, 6)
KYV_RS_INT(PedRpt, TotGens, 999, 1, 999)
KYV_RS_INT(PedRpt, IncludeSubmit, 1, 0, 1)
KYV_RS_INT(PedRpt, PhotoOpt, 0, 0, 1)
KYV_RS_INT(PedRpt, SuppressRIN, 0, 0, 1)
KYV_RS_INT(PedRpt, RelInd, 0, 0, 1)
KYV_RS_INT(PedRpt, ParInd, 0, 0, 1)
KYV_RS_INT(PedRpt, Split, 0, 0, 1)
KYV_RS_INT(PedRpt, VIP, 0, 0, 1)
KYV_RS_MARGINS(PedRpt, , 700, 300, 300, 300)
KYV_RS_PICTURES(PedRpt, 1000, 1000, 3, 1)

// ---- FgrRpt ----
KYV_RS_INT(FgrRpt, Type, 0, 0, 2)
KYV_RS_INT(FgrRpt, Layout, 0, 0, 2)
KYV_RS_INT(FgrRpt, TotGens, 999, 1, 999)
KYV_RS_INT(FgrRpt, CascType, 0, 0, 1)
KYV_RS_INT(FgrRpt, SourceNotes, 0, 0, 3)
KYV_RS_INT(FgrRpt, TitleOnly, 0, 0, 1)
KYV_RS_INT(FgrRpt, ActText, 1, 0, 1)
KYV_RS_INT(FgrRpt, Comments, 1, 0, 1)
KYV_RS_INT(FgrRpt, MarkedOnly, 0, 0, 1)
KYV_RS_INT(FgrRpt, Confident, 0, 0, 1)
KYV_RS_INT(FgrRpt, NotePar, 0, 0, 1)
KYV_RS_INT(FgrRpt, Start1st, 0, 0, 1)
KYV_RS_INT(FgrRpt, ListOpt, 0, 0, 1)
KYV_RS_INT(FgrRpt, IncludeSubmit, 1, 0, 1)
KYV_RS_INT(FgrRpt, PhotoOpt, 0, 0, 1)
KYV_RS_INT(FgrRpt, OtherEvents, 0, 0, 1)
KYV_RS_INT(FgrRpt, RelInd, 0, 0, 1)
KYV_RS_INT(FgrRpt, ReserveStd, 1, 0, 1)
KYV_RS_INT(FgrRpt, OtherMarr, 0, 0, 1)
KYV_RS_INT(FgrRpt, SuppressRIN, 0, 0, 1)
KYV_RS_INT(FgrRpt, ParInd, 0, 0, 1)
KYV_RS_INT(FgrRpt, MarkDirect, 0, 0, 1)
KYV_RS_TEXT(FgrRpt, ListText)
KYV_RS_MARGINS(FgrRpt, , 700, 300, 300, 300)
KYV_RS_PICTURES(FgrRpt, 0, 0, 2, 1)

// ---- AncRpt and DescRpt ---- (the chart keys both sections share)
#define KYV_RS_CHART(S, PRINTGENS, NAMEM, LPT, PREFIX_ID, PREFIX_TRIM, SUFFIX_ID) \
    KYV_RS_INT(S, Type, 0, 0, 1) \
    KYV_RS_INT(S, Gens, 999, 1, 999) \
    KYV_RS_INT(S, Indent, 250, 98, 1000) \
    KYV_RS_INT(S, Title, 1, 0, 1) \
    KYV_RS_INT(S, PrintGens, PRINTGENS, 0, 1) \
    KYV_RS_INT(S, DateType, 1, 0, 2) \
    KYV_RS_INT(S, StdBirthPl, 0, 0, 1) \
    KYV_RS_INT(S, StdDeathPl, 0, 0, 1) \
    KYV_RS_INT(S, SuppressRIN, 0, 0, 1) \
    KYV_RS_INT(S, RelInd, 0, 0, 1) \
    KYV_RS_INT(S, ParInd, 0, 0, 1) \
    KYV_RS_INT(S, GensPg, 3, 1, 99) \
    KYV_RS_INT(S, PhotoOpt, 0, 0, 1) \
    KYV_RS_INT(S, Box, 0, 0, 1) \
    KYV_RS_INT(S, BoxCorner, 0, 0, 2) \
    KYV_RS_INT(S, BoxLine, 0, 0, 2) \
    KYV_RS_INT(S, BoxShade, 0, 0, 1) \
    KYV_RS_INT(S, BoxShadow, 0, 0, 1) \
    KYV_RS_INT(S, WCNameB, 1, 0, 1) \
    KYV_RS_INT(S, WCNameM, NAMEM, 0, 1) \
    KYV_RS_INT(S, WCNameD, 1, 0, 1) \
    KYV_RS_INT(S, WCTagNm, 1, 0, 1) \
    KYV_RS_INT(S, WCLpt, LPT, 0, 2) \
    KYV_RS_INT(S, WCBirth, 0, 0, 1) \
    KYV_RS_INT(S, WCChr, 0, 0, 1) \
    KYV_RS_INT(S, WCBorC, 0, 0, 1) \
    KYV_RS_INT(S, WCDeath, 0, 0, 1) \
    KYV_RS_INT(S, WCBurial, 0, 0, 1) \
    KYV_RS_INT(S, WCDorBu, 0, 0, 1) \
    KYV_RS_INT(S, WCMar, 0, 0, 1) \
    KYV_RS_INT(S, WCDate, 0, 0, 1) \
    KYV_RS_INT(S, WCPlace, 0, 0, 1) \
    KYV_RS_INT(S, WCDNP, 0, 0, 1) \
    KYV_RS_INT(S, WCDescr, 0, 0, 1) \
    KYV_RS_INT(S, WCID, 0, 0, 1) \
    KYV_RS_INT(S, WCDthCs, 0, 0, 1) \
    KYV_RS_INT(S, WCCVN, 0, 0, 1) \
    KYV_RS_INT(S, WCORV, 0, 0, 1) \
    KYV_RS_TEXT(S, WCNote1) \
    KYV_RS_TEXT(S, WCNote2) \
    KYV_RS_TEXT(S, WCEvent1) \
    KYV_RS_TEXT(S, WCEvent2) \
    KYV_RS_PICTURES(S, 1000, 1000, 3, 1) \
    KYV_RS_INT(S, UseName, 1, 0, 1) \
    KYV_RS_TITLE(S, TitlePrefix, PREFIX_ID, PREFIX_TRIM) \
    KYV_RS_TITLE(S, TitleSuffix, SUFFIX_ID, 2)
KYV_RS_CHART(AncRpt, 0, 0, 0, 3533, 1, 3534)
KYV_RS_CHART(DescRpt, 1, 1, 1, 5465, 3, 5466)
#undef KYV_RS_CHART
// Standard-chart margins of both charts live in AncRpt, wall-chart margins in DescRpt.
KYV_RS_MARGINS(AncRpt, Std, 500, 300, 300, 300)
KYV_RS_MARGINS(DescRpt, WC, 0, 0, 0, 0)

// ---- IndRpt ----
KYV_RS_INT(IndRpt, Notes, 1, 0, 1)
KYV_RS_INT(IndRpt, MarkedOnly, 0, 0, 1)
KYV_RS_INT(IndRpt, Source, 1, 0, 1)
KYV_RS_INT(IndRpt, TitleOnly, 0, 0, 1)
KYV_RS_INT(IndRpt, ActText, 1, 0, 1)
KYV_RS_INT(IndRpt, Comments, 1, 0, 1)
KYV_RS_INT(IndRpt, Confident, 0, 0, 1)
KYV_RS_INT(IndRpt, ParInd, 0, 0, 1)
KYV_RS_INT(IndRpt, RelInd, 0, 0, 1)
KYV_RS_INT(IndRpt, Contact, 0, 0, 1)
KYV_RS_INT(IndRpt, SuppressRIN, 0, 0, 1)
KYV_RS_INT(IndRpt, PhotoOpt, 0, 0, 1)
KYV_RS_INT(IndRpt, ListOpt, 0, 0, 1)
KYV_RS_MARGINS(IndRpt, , 600, 300, 300, 300)
KYV_RS_PICTURES(IndRpt, 2000, 2000, 2, 1)
KYV_RS_INT(IndRpt, UseName, 1, 0, 1)
KYV_RS_TITLE(IndRpt, TitlePrefix, 3225, 1)
KYV_RS_TITLE(IndRpt, TitleSuffix, 3226, 2)

// ---- BkRpt ----
KYV_RS_INT(BkRpt, Type, 0, 0, 1)
KYV_RS_INT(BkRpt, Gens, 32, 1, 999)
KYV_RS_INT(BkRpt, SuppressRIN, 0, 0, 1)
KYV_RS_INT(BkRpt, EmbedNotes, 1, 0, 1)
KYV_RS_INT(BkRpt, EndChap, 1, 0, 1)
KYV_RS_INT(BkRpt, SourceNotes, 1, 0, 1)
KYV_RS_INT(BkRpt, OtherNotes, 1, 0, 1)
KYV_RS_INT(BkRpt, MarkedOnly, 0, 0, 1)
KYV_RS_INT(BkRpt, TitleOnly, 0, 0, 1)
KYV_RS_INT(BkRpt, ActText, 1, 0, 1)
KYV_RS_INT(BkRpt, Comments, 1, 0, 1)
KYV_RS_INT(BkRpt, Confident, 0, 0, 1)
KYV_RS_INT(BkRpt, ParInd, 0, 0, 1)
KYV_RS_INT(BkRpt, RelInd, 0, 0, 1)
KYV_RS_INT(BkRpt, OtherEvents, 0, 0, 1)
KYV_RS_INT(BkRpt, Index, 1, 0, 1)
KYV_RS_INT(BkRpt, NewPg, 0, 0, 1)
KYV_RS_INT(BkRpt, Repeat, 0, 0, 2)
KYV_RS_INT(BkRpt, ORV, 0, 0, 1)
KYV_RS_INT(BkRpt, PhotoOpt, 0, 0, 1)
KYV_RS_MARGINS(BkRpt, , 1000, 1000, 1000, 1000)
KYV_RS_PICTURES(BkRpt, 750, 750, 2, 0)

// ---- AhnRpt and MRRpt (book titles) ----
KYV_RS_INT(AhnRpt, UseName, 1, 0, 1)
KYV_RS_TITLE(AhnRpt, TitlePrefix, 3312, 1)
KYV_RS_TITLE(AhnRpt, TitleSuffix, 3313, 2)
KYV_RS_INT(MRRpt, UseName, 1, 0, 1)
KYV_RS_TITLE(MRRpt, TitlePrefix, 3531, 1)
KYV_RS_TITLE(MRRpt, TitleSuffix, 3532, 2)

// ---- ScrapRpt ----
KYV_RS_INT(ScrapRpt, ListOpt, 0, 0, 1)
KYV_RS_INT(ScrapRpt, Across, 2, 1, 99)
KYV_RS_INT(ScrapRpt, Down, 3, 1, 99)
KYV_RS_INT(ScrapRpt, Caption, 1, 0, 1)
KYV_RS_INT(ScrapRpt, CapPos, 1, 0, 3)
KYV_RS_INT(ScrapRpt, FN, 0, 0, 1)
KYV_RS_INT(ScrapRpt, Descr, 1, 0, 1)
KYV_RS_INT(ScrapRpt, Box, 1, 0, 1)
KYV_RS_INT(ScrapRpt, BoxCorner, 0, 0, 2)
KYV_RS_INT(ScrapRpt, BoxLine, 0, 0, 2)
KYV_RS_INT(ScrapRpt, BoxShade, 0, 0, 1)
KYV_RS_INT(ScrapRpt, BoxShadow, 0, 0, 1)
KYV_RS_INT(ScrapRpt, PhotoUse, 1, 0, 3)
KYV_RS_INT(ScrapRpt, SuppressRIN, 1, 0, 1)
KYV_RS_MARGINS(ScrapRpt, , 700, 300, 300, 300)
KYV_RS_INT(ScrapRpt, PhotoX, 1000, 0, 20000)
KYV_RS_INT(ScrapRpt, PhotoY, 1000, 0, 20000)
KYV_RS_INT(ScrapRpt, UseName, 1, 0, 1)
KYV_RS_TITLE(ScrapRpt, TitlePrefix, 3403, 1)
KYV_RS_TITLE(ScrapRpt, TitleSuffix, 3404, 2)

// ---- CalendarRpt ---- (Year: 0 = this year, else 100-2100: see GetCalendarRptYear)
KYV_RS_INT(CalendarRpt, Month, 0, 0, 11)
KYV_RS_INT(CalendarRpt, StartDayOfWeek, 0, 0, 6)
KYV_RS_INT(CalendarRpt, Living, 1, 0, 1)
KYV_RS_INT(CalendarRpt, Birthday, 1, 0, 1)
KYV_RS_INT(CalendarRpt, Anniversary, 1, 0, 1)
KYV_RS_INT(CalendarRpt, Age, 1, 0, 1)
KYV_RS_INT(CalendarRpt, AgeUnder, 999, 0, 999)
KYV_RS_INT(CalendarRpt, WomenName, 1, 0, 1)
KYV_RS_INT(CalendarRpt, DivorceStat, 0, 0, 1)
KYV_RS_INT(CalendarRpt, BoxCorner, 0, 0, 2)
KYV_RS_INT(CalendarRpt, BoxLine, 0, 0, 2)
KYV_RS_INT(CalendarRpt, BoxShade, 0, 0, 1)
KYV_RS_COLOR(CalendarRpt, ShadeColor, 0xF0F0F0)
KYV_RS_COLOR(CalendarRpt, BorderLineColor, 0x0)
KYV_RS_COLOR(CalendarRpt, LineColor, 0x0)
KYV_RS_COLOR(CalendarRpt, BackColor, 0xFFFFFF)
KYV_RS_MARGINS(CalendarRpt, , 300, 300, 300, 300)
KYV_RS_INT(CalendarRpt, UseName, 1, 0, 1)
KYV_RS_TEXT(CalendarRpt, TitlePrefix)
KYV_RS_TEXT(CalendarRpt, TitleSuffix)

// ---- FOSRpt and FamOrdSumRpt (the family ordinance summary) ----
KYV_RS_INT(FOSRpt, Generations, 4, 1, 999)
KYV_RS_TEXT(FamOrdSumRpt, TitlePrefix)
KYV_RS_TEXT(FamOrdSumRpt, TitleSuffix)

// ---- PrRpt ----
KYV_RS_INT(PrRpt, MoLowest, 16, 0, 999)
KYV_RS_INT(PrRpt, MoHighest, 45, 0, 999)
KYV_RS_INT(PrRpt, FaLowest, 16, 0, 999)
KYV_RS_INT(PrRpt, FaHighest, 45, 0, 999)
KYV_RS_INT(PrRpt, HWSpan, 15, 0, 999)
KYV_RS_INT(PrRpt, CheckORV, 1, 0, 1)
KYV_RS_INT(PrRpt, CheckMCOrder, 1, 0, 1)
KYV_RS_INT(PrRpt, Sort, 0, 0, 1)

// ---- ORVRpt ----
KYV_RS_INT(ORVRpt, Deceased, 1, 0, 1)
KYV_RS_INT(ORVRpt, EOL, 1, 0, 1)
KYV_RS_INT(ORVRpt, Sub, 1, 0, 1)
KYV_RS_INT(ORVRpt, Complete, 0, 0, 1)
KYV_RS_INT(ORVRpt, Temple, 2, 0, 3)
KYV_RS_INT(ORVRpt, StartYr, 0, 0, 2047)
KYV_RS_INT(ORVRpt, EndYr, 2047, 0, 2047)
KYV_RS_TEXT(ORVRpt, StartNm)
KYV_RS_TEXT(ORVRpt, EndNm)
KYV_RS_INT(ORVRpt, StartId, 0, 0, 0x7FFFFFFF)
KYV_RS_INT(ORVRpt, EndId, 0, 0, 0x7FFFFFFF)

// ---- LstRpt: the list margins ----
KYV_RS_MARGINS(LstRpt, , 400, 400, 500, 500)

// ---- MarLst and EOLRpt ----
KYV_RS_INT(MarLst, Sort, 1, 0, 2)
KYV_RS_INT(EOLRpt, Type, 1, 0, 1)

// ---- Font ----
KYV_RS_FONT(ListTitle)
KYV_RS_FONT(ListHead)
KYV_RS_FONT(ListBody)
KYV_RS_FONT(ListIndex)
KYV_RS_FONT(FosTitle)
KYV_RS_FONT(FosHead)
KYV_RS_FONT(FosBody)
KYV_RS_FONT(FosIndex)
KYV_RS_FONT(CalTitle)
KYV_RS_FONT(CalDays)
KYV_RS_FONT(CalDate)
KYV_RS_FONT(CalText)

#undef KYV_RS_MARGINS
#undef KYV_RS_PICTURES
