// collect/FamilyGroupSettings.cpp
// The family group record's options as the Reports dialog stored them:
// every field of FgrSettings read through its report-settings getter (a
// damaged value reads as the key's default), and whether ordinances are
// shown from the program's preference for reports.
#include "collect/FamilyGroupCollect.h"

#include "reports/framework/ReportSettings.h"
#include "ui/Options.h"

FgrSettings ReadFgrSettings()
{
    FgrSettings s;
    s.layout = GetFgrRptLayout();
    s.photoOpt = GetFgrRptPhotoOpt();
    s.photoY = GetFgrRptPhotoY();
    s.photoRsrv = GetFgrRptPhotoRsrv();
    s.includeSubmit = GetFgrRptIncludeSubmit();
    s.relInd = GetFgrRptRelInd();
    s.parInd = GetFgrRptParInd();
    s.reserveStd = GetFgrRptReserveStd();
    s.otherEvents = GetFgrRptOtherEvents();
    s.confident = GetFgrRptConfident();
    s.sourceNotes = GetFgrRptSourceNotes();
    s.comments = GetFgrRptComments();
    s.actText = GetFgrRptActText();
    s.titleOnly = GetFgrRptTitleOnly();
    s.markedOnly = GetFgrRptMarkedOnly();
    s.notePar = GetFgrRptNotePar();
    s.start1st = GetFgrRptStart1st();
    s.showOrv = GetOptions().m_nShowOrvRpt ? 1 : 0;
    return s;
}
