// render/CollectingReport.h
// CCollectingReport: the start and end of a run that every collecting
// report shares. The report owns a collection of its own from its making
// on (reports/framework/CollectRun.h) and hands it to its collector and its
// pages; each begin of printing lets the report set up what it reads afresh
// for every run (BeginRun) and, on the first begin with a context, makes the report's
// fonts, pens and geometry (CreateResources), once per report. The end of
// the output frees what was collected and writes the RTF file when one was
// asked for.
// Invariants:
//  (1) CreateResources runs once per report, on a begin of printing that
//      has a device context;
//  (2) BeginRun runs on every begin of printing, before CreateResources.
// Calls: the report base, the run's collection of collect/.
#ifndef KYV_RENDER_COLLECTINGREPORT_H
#define KYV_RENDER_COLLECTINGREPORT_H

#include "reports/framework/Report.h"

class CCollection;

class CCollectingReport : public CReport {
public:
    // Keeps (1) and (2).
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) final;
    // Frees the collection (FreeData) and writes the RTF file when one was
    // asked for. Not called when a preview closes for a print started in
    // it (the report state keeps the collection for that print).
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    CCollectingReport();
    // The run's collection, which the collector fills and the pages read.
    CCollection& Collected() const;
    // What the report reads afresh for every run.
    virtual void BeginRun(CDC* pDC, CPrintInfo* pInfo) {}
    // The fonts, pens and page geometry the pages draw with.
    virtual void CreateResources(CDC* pDC, CPrintInfo* pInfo) = 0;
};

#endif
