// collect/FamilyGroupSettings.cpp
// The family group record's options as the Reports dialog stored them:
// every field of FgrSettings taken from the run's settings (a
// damaged value reads as the key's default), and whether ordinances are
// shown from the program's preference for reports.
#include "collect/FamilyGroupCollect.h"

#include "reports/framework/ReportSettingsSnapshot.h"
#include "ui/Options.h"

FgrSettings ReadFgrSettings(const ReportSettingsSnapshot& run)
{
    FgrSettings s;
    s.layout = run.FgrRptLayout;
    s.photoOpt = run.FgrRptPhotoOpt;
    s.photoY = run.FgrRptPhotoY;
    s.photoRsrv = run.FgrRptPhotoRsrv;
    s.includeSubmit = run.FgrRptIncludeSubmit;
    s.relInd = run.FgrRptRelInd;
    s.parInd = run.FgrRptParInd;
    s.reserveStd = run.FgrRptReserveStd;
    s.otherEvents = run.FgrRptOtherEvents;
    s.confident = run.FgrRptConfident;
    s.sourceNotes = run.FgrRptSourceNotes;
    s.comments = run.FgrRptComments;
    s.actText = run.FgrRptActText;
    s.titleOnly = run.FgrRptTitleOnly;
    s.markedOnly = run.FgrRptMarkedOnly;
    s.notePar = run.FgrRptNotePar;
    s.start1st = run.FgrRptStart1st;
    s.showOrv = run.Options.m_nShowOrvRpt ? 1 : 0;
    return s;
}
