// reports/framework/ReportDispatch.cpp
// The dispatch table of the Reports sheet and the report factories
// (ReportDispatch.h).
#include "reports/framework/ReportDispatch.h"

#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "reports/framework/Report.h"

namespace {

// Indexed by ReportClassKey. A null slot means that no factory is registered for the key, and slot
// 0 stays null because RegisterReportFactory refuses kReportNone.
ReportFactory g_factories[kReportClassCount] = {};   // keeps (4)

// The entries must stand in the order of ReportClassKey, since the key is the index. A key added
// to the enum without a name here would leave a null pointer at the end of the array.
const wchar_t* const kClassNames[kReportClassCount] = {
    L"This report",
    L"The pedigree chart",
    L"The family group record",
    L"The ancestry chart",
    L"The descendancy chart",
    L"The Ahnentafel book",
    L"The modified register book",
    L"The individual summary",
    L"The scrapbook report",
    L"The custom report",
    L"The event calendar",
    L"The unlinked individuals list",
    L"The duplicates list",
    L"The sorted list",
    L"The marriage list",
    L"The possible problems list",
    L"The tabbed entry list",
    L"The individual notes list",
    L"The source list",
    L"The citation list",
    L"The incomplete ordinances list",
    L"The incomplete sealings list",
    L"The family ordinance summary",
};

// A name range as the list collectors read it, keeps (2).
void SetNameRange(ReportRunParams& g, const ReportTabValues& v, bool toIsPrefix)
{
    g.fromName = v.nameFirst;
    g.toName = v.nameLast;
    g.toNameIsPrefix = toIsPrefix ? 1 : 0;
}

void SetNumberRange(ReportRunParams& g, const ReportTabValues& v)
{
    // Copied unchecked, so the -1 defaults of ReportTabValues reach the run when no range was set.
    g.startRIN = v.rangeFirst;
    g.endRIN = v.rangeLast;
}

// Tab 9: the list of the chosen kind.
DispatchPlan PlanList(const ReportTabValues& v, ReportRunParams& g, ReportNameLookup lookup)
{
    // The plan starts with goAhead true and objectMode 0, so a kind that needs neither changed
    // sets only its key.
    DispatchPlan p;
    switch (v.listKind) {
    case 0: p.key = kReportUnlinkedList; break;
    case 1: p.key = kReportDuplicatesList; break;
    case 2:
        SetNumberRange(g, v);
        p.key = kReportSortedList;
        // Kinds 2, 3 and 6 share one report class; the object mode handed to the factory is what
        // tells them apart.
        p.objectMode = 102;
        break;
    case 3:
        SetNameRange(g, v, true);
        p.key = kReportSortedList;
        p.objectMode = 103;
        break;
    case 4:
        g.mode = v.marriageSort;
        // The sort also decides the range: 0 takes record numbers, any other value takes names.
        if (v.marriageSort == 0)
            SetNumberRange(g, v);
        else
            SetNameRange(g, v, true);
        p.key = kReportMarriageList;
        break;
    case 5:
        p.key = kReportPossibleProblems;
        if (!v.byName) {
            SetNumberRange(g, v);
            break;
        }
        // This report is given record numbers even when chosen by name, so both names are looked
        // up here. A null lookup counts as no match, and the else branch then keeps the second
        // call from being reached.
        g.startRIN = lookup ? lookup(v.nameFirst.c_str(), false) : 0;
        if (g.startRIN > 0) {
            g.endRIN = lookup(v.nameLast.c_str(), true);
        } else {
            // Nobody at or after the first name: said, and nothing made.
            p.key = kReportNone;
            p.goAhead = false;
            p.messageId = IDS_RPT_NO_NAME_MATCH;
        }
        break;
    case 6:
        g.mode = v.endOfLineType;
        // Type 0 clears the start record, so a number left on the sheet has no effect on that run.
        g.startRIN = g.mode ? v.startRIN : 0;
        p.key = kReportSortedList;
        p.objectMode = 106;
        break;
    case 7:
        p.goAhead = false;   // exported as text by OK, keeps (3)
        break;
    case 8: p.key = kReportTabbedEntryList; break;
    case 9: p.key = kReportIndivNotes; break;
    case 10: p.key = kReportSourceList; break;
    case 11:
        p.key = kReportCitationList;
        p.chooseSource = true;
        break;
    case 12:
        // For kinds 12 and 13 mode and limit carry the first and last year, not a sort or a
        // generation count.
        g.mode = v.yearFirst;
        g.limit = v.yearLast;
        SetNameRange(g, v, false);
        p.key = kReportIncompleteOrdinances;
        break;
    case 13:
        g.mode = v.yearFirst;
        g.limit = v.yearLast;
        SetNumberRange(g, v);
        p.key = kReportIncompleteSealings;
        break;
    case 14:
        g.startRIN = v.startRIN;
        p.key = kReportFamilyOrdinanceSummary;
        break;
    default:
        p.goAhead = false;
        break;
    }
    return p;
}

} // namespace

const wchar_t* ReportClassName(ReportClassKey key)
{
    return key > kReportNone && key < kReportClassCount ? kClassNames[key] : kClassNames[0];
}

int32_t LookupReportName(const wchar_t* name, bool last)
{
    if (!name)
        return 0;
    if (!last)
        return K5_GetRIN(name, kRinByName, kNavThisOrNext);
    // The last entry that still begins with the name: the entry before the
    // first one after every such name (the highest code unit sorts last).
    std::wstring past = name;
    // For "Smith" the search key becomes "Smith" plus U+FFFF, which sorts after "Smithson", so
    // stepping back from it lands on the last such name.
    past += L'\xFFFF';
    return K5_GetRIN(past.c_str(), kRinByName, kNavThisOrPrevious);
}

DispatchPlan PlanReportDispatch(const ReportTabValues& v, ReportRunParams& g, ReportNameLookup lookup)
{
    DispatchPlan p;
    switch (v.tab) {
    case 1: {
        // Chart types 2 and 3 take no start marriage, so a value left from another type is
        // cleared.
        g.marriage = v.pedChartType >= 2 ? 0 : v.pedMarriage;
        static const int kModes[4] = {1, 2, 0, 3};
        // Types 0, 1, 2 and 3 become modes 1, 2, 0 and 3; a type outside that range is treated as
        // type 0.
        g.mode = kModes[v.pedChartType >= 0 && v.pedChartType <= 3 ? v.pedChartType : 0];
        g.startRIN = v.startRIN;
        g.pedigree.gensPerPage = v.pedGensPerPage;
        // Mode 1 is limited to the generations of one chart: with type 0 and 5 per page the limit
        // is 5, even if the total is 999.
        g.limit = g.mode == 1 ? g.pedigree.gensPerPage : v.pedTotalGens;
        g.pedigree.chartNumber = v.pedNumbers[0];
        g.pedigree.prevChart = v.pedNumbers[1];
        g.pedigree.prevPosition = v.pedNumbers[2];
        g.pedigree.nextChart = v.pedNumbers[3];
        g.pedigree.makeIndex = v.pedIndexType >= 1 ? 1 : 0;
        // Index type 2 sets both flags, type 1 only makeIndex, and type 0 neither.
        g.pedigree.indexOnly = v.pedIndexType >= 2 ? 1 : 0;
        p.key = kReportPedigreeChart;
        break;
    }
    case 2:
        g.mode = v.fgrType;
        // For other types limit keeps whatever the run already held.
        if (v.fgrType == 1)
            g.limit = v.fgrTotalGens;
        // With the list option the start person and marriage are zeroed, so fgrRecordList, copied
        // below, is what names the families.
        if (v.fgrListOpt) {
            g.startRIN = 0;
            g.marriage = 0;
        } else {
            g.startRIN = v.fgrStartIndividual > 0 ? v.fgrStartIndividual : 0;
            g.marriage = v.fgrFamily;
        }
        g.familyGroup.asChild = v.fgrAsChild;
        g.familyGroup.sourceNotes = v.fgrSourceNotes;
        g.familyGroup.otherMarriages = v.fgrOtherMarr;
        g.familyGroup.recordList = v.fgrRecordList;
        p.key = kReportFamilyGroup;
        break;
    case 3:
    case 4:
        g.startRIN = v.startRIN;
        g.chart.title = v.chartTitle;
        g.limit = v.chartGens;
        p.key = v.tab == 3 ? kReportAncestryChart : kReportDescendancyChart;
        break;
    case 5:
        g.startRIN = v.startRIN;
        p.key = v.booksType ? kReportModifiedRegisterBook : kReportAhnentafelBook;
        break;
    case 6:
    case 7:
        g.startRIN = v.startRIN;
        p.key = v.tab == 6 ? kReportIndividualSummary : kReportScrapbook;
        break;
    case 8: p.key = kReportCustom; break;
    // The list's own plan is returned whole, including its goAhead, message and source choice.
    case 9: return PlanList(v, g, lookup);
    case 10: p.key = kReportCalendar; break;
    default: p.goAhead = false; break;
    }
    return p;
}

bool IsTextExportChoice(int tab, int listKind) { return tab == 9 && listKind == 7; }

ReportFactory RegisterReportFactory(ReportClassKey key, ReportFactory factory)
{
    // Null is returned for a refused key as well as for a slot that was empty, so the result alone
    // doesn't show that the factory was stored.
    if (key <= kReportNone || key >= kReportClassCount)
        return nullptr;
    ReportFactory previous = g_factories[key];
    g_factories[key] = factory;
    return previous;
}

bool HasReportFactory(ReportClassKey key)
{
    // The range tests come first and guard the array index.
    return key > kReportNone && key < kReportClassCount && g_factories[key];
}

CPrintObject* CreateReportObject(const DispatchPlan& plan, const ReportRunParams& run, ICollectHost& host)
{
    CPrintObject* object = HasReportFactory(plan.key) ? g_factories[plan.key](run, plan.objectMode) : nullptr;
    // The cast gives null for a null object and for one that is not a CReport; the latter is still
    // returned, just without a host.
    if (CReport* report = dynamic_cast<CReport*>(object))
        report->SetCollectHost(&host);
    return object;
}
