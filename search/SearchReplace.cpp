// search/SearchReplace.cpp
// Search and replace (SearchReplace.h): the text replacement, the six
// passes and their report.
#include "search/SearchReplace.h"

#include "text/Unicode.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"
#include "ui/TextReportFile.h"

#include <functional>

namespace {

using texthelp::Lower;
using texthelp::Number;
using texthelp::Upper;

// Run checks the request, sizes the progress range, opens the report and hands over to one pass. A
// pass walks record numbers from 1 upwards and replaces text in a copy held in memory. Changes
// gather in m_pending and m_pendingLines until Commit moves them to the outcome according to the
// result of the write, so both must be empty again before the next record is touched. Visited is
// called once per record number, also where nothing could be loaded, and its false answer ends the
// pass.
const int kPumpEvery = 100;   // records between two moves of the display

struct PassTexts {
    UINT progress, title, count;
};
// Indexed by ReplaceKind, so the rows must stay in the order of that enum.
const PassTexts kPassTexts[kReplaceKindCount] = {
    {IDS_REPLACE_MEDIA_PROGRESS, IDS_REPLACE_MEDIA_TITLE, IDS_REPLACE_MEDIA_COUNT},
    {IDS_REPLACE_PLACE_PROGRESS, IDS_REPLACE_PLACE_TITLE, IDS_REPLACE_PLACE_COUNT},
    {IDS_REPLACE_DATE_PROGRESS, IDS_REPLACE_DATE_TITLE, IDS_REPLACE_DATE_COUNT},
    {IDS_REPLACE_NAME_PROGRESS, IDS_REPLACE_NAME_TITLE, IDS_REPLACE_NAME_COUNT},
    {IDS_REPLACE_NOTE_PROGRESS, IDS_REPLACE_NOTE_TITLE, IDS_REPLACE_NOTE_COUNT},
    {IDS_REPLACE_TEMPLE_PROGRESS, IDS_REPLACE_TEMPLE_TITLE, IDS_REPLACE_TEMPLE_COUNT},
};

// The record kinds each pass visits, in order (kind 148 multimedia items).
const std::vector<RecordKind> kPassRecords[kReplaceKindCount] = {
    {kKindMedia},
    {kKindIndividual, kKindMarriage, kKindEvent},
    {kKindIndividual, kKindMarriage, kKindEvent, kKindFamilyLink},
    {kKindIndividual},
    {kKindIndividual, kKindMarriage},
    {kKindIndividual, kKindMarriage, kKindFamilyLink},
};

// The pointers are used only during the call, so callers may pass temporaries such as Number(n).
CString Format(UINT id, std::initializer_list<const wchar_t*> args)
{
    CString pattern, out;
    pattern.LoadString(id);
    std::vector<const wchar_t*> list(args);
    AfxFormatStrings(out, pattern, list.data(), (int)list.size());
    return out;
}

// The kind name and number a user event's lines carry: its owner's.
UINT OwnerKindName(const CUserEvent& event) { return event.GetOwnerLetter() == 'M' ? IDS_RECNUM_MRIN : IDS_RECNUM_RIN; }

} // namespace

// Searches in work, which is lowered when case is ignored, but cuts the pieces from src so that
// the source keeps its own capitals. This relies on Lower leaving positions unchanged. An empty
// replacement removes the occurrence.
int ReplaceText(const wchar_t* source, const wchar_t* find, const wchar_t* replacement, int matchCase,
                int everyOccurrence, CString& out)
{
    const CString src(source ? source : L"");
    const CString repl(replacement ? replacement : L"");
    const CString work = matchCase ? src : Lower(src);
    const CString what = matchCase ? CString(find ? find : L"") : Lower(find);
    const CString replWork = matchCase ? repl : Lower(repl);
    out = src;
    // The search moves on by the length of the find text, so an empty one could keep the loop in
    // place. out already holds the source here.
    if (what.IsEmpty()) return 0;

    CString result;
    int count = 0, last = 0, pos = 0;
    for (;;) {
        const int at = work.Find(what, pos);
        if (at < 0) break;
        // Keeps a second run from extending a text again. With find "Salt Lake" and replacement
        // "Salt Lake City", the source "Salt Lake City, Utah" matches at 0, its first 14
        // characters equal the replacement, and 0 is returned.
        if (repl.GetLength() > what.GetLength() && work.Mid(at, repl.GetLength()) == replWork) {
            if (!everyOccurrence) break;
            // Only pos moves past a skipped occurrence; last stays, so the skipped text is copied
            // with the next piece. Replacing every "a" by "ab" in "abca" skips position 0,
            // replaces at 3 and gives "abcab" with a count of 1.
            pos = at + what.GetLength();
            continue;
        }
        result += src.Mid(last, at - last);
        result += repl;
        ++count;
        last = pos = at + what.GetLength();
        if (!everyOccurrence) break;
    }
    if (count == 0) return 0;
    result += src.Mid(last);
    out = result;
    return count;
}

// The text passes when ParseCode gives its capitals back unchanged; one that ParseCode shortens or
// alters is refused.
UINT CheckTempleReplacement(const wchar_t* replacement)
{
    const CString code = Upper(replacement);
    return CTemple::ParseCode(code) == code ? 0 : IDS_REPLACE_TEMPLE_TOO_LONG;
}

CSearchReplaceJob::CSearchReplaceJob(int kind, const wchar_t* find, const wchar_t* replacement, int matchCase,
                                     int report)
    : m_nKind(kind), m_find(find ? find : L""), m_replacement(replacement ? replacement : L""),
      m_bMatchCase(matchCase), m_bReport(report)
{
}

// Defined here because the header only declares CTextReportFile, and the unique_ptr needs the
// complete class to delete it.
CSearchReplaceJob::~CSearchReplaceJob() = default;

// The order matters: the checks come before the progress display and the report are opened, so a
// refused run starts neither. The outcome is a member that the passes fill in, and the caller gets
// a copy.
ReplaceOutcome CSearchReplaceJob::Run(IProgress* progress)
{
    m_outcome = ReplaceOutcome();
    // A bad kind or an empty find text gives an outcome of zeros with an empty message; refused
    // stays 0.
    if (m_nKind < 0 || m_nKind >= kReplaceKindCount || m_find.IsEmpty()) return m_outcome;
    if (K5_GetReadOnlyState() & 1) {   // keeps (1)
        m_outcome.refused = 1;
        m_outcome.message.LoadString(IDS_REPLACE_READ_ONLY);
        return m_outcome;
    }
    if (m_nKind == kReplaceTemples) {
        // ReplaceTemple compares m_find with the capitals of the stored code, so the find text has
        // to be in capitals too. The match-case choice plays no part in this pass.
        m_find = Upper(m_find);
        m_replacement = Upper(m_replacement);
        if (UINT refused = CheckTempleReplacement(m_replacement)) {   // keeps (4)
            m_outcome.refused = 1;
            m_outcome.message = Format(refused, {L"6"});
            return m_outcome;
        }
    }
    m_progress = progress;
    m_visited = 0;
    const PassTexts& texts = kPassTexts[m_nKind];
    long total = 0;
    // Adds up highest record numbers, not records, because the passes visit gaps as well.
    // kPassRecords must therefore list the kinds the pass really walks. For notes, 300 individuals
    // and 120 marriages give a range of 420, and the display moves at 100, 200, 300 and 400.
    for (RecordKind kind : kPassRecords[m_nKind]) total += K5_GetHighestRecordNumber(kind);
    if (m_progress) {
        m_progress->Begin(IDS_APP_TITLE);
        m_progress->SetStatusId(texts.progress);
        m_progress->SetRange(0, (int)total);
        m_progress->SetPosition(0);
    }
    // Drops the report of an earlier run, so that ShowReport cannot show it after a run without
    // one. From here on the code tests m_report, not m_bReport.
    m_report.reset();
    if (m_bReport) {
        m_report.reset(new CTextReportFile(texts.title, Format(IDS_REPLACE_SUBTITLE, {m_find, m_replacement})));
        if (!m_report->IsOpen()) m_report.reset();   // told already; the run goes on (5)
    }

    switch (m_nKind) {
    case kReplaceMediaPaths: ReplaceInMediaPaths(); break;
    case kReplacePlaces: ReplaceInPlaces(); break;
    case kReplaceDates: ReplaceInDates(); break;
    case kReplaceNames: ReplaceInNames(); break;
    case kReplaceNotes: ReplaceInNotes(); break;
    case kReplaceTemples: ReplaceInTemples(); break;
    }
    if (m_progress) m_progress->End();
    m_progress = nullptr;

    // A run the user stopped also gets here. What was written before the stop remains and is
    // counted.
    m_outcome.message = Format(texts.count, {Number(m_outcome.changes)});
    if (m_outcome.notDone) m_outcome.message += L"\r\n" + Format(IDS_REPLACE_NOT_DONE_COUNT, {Number(m_outcome.notDone)});
    if (m_report) {
        m_report->NewLine();
        m_report->WriteLine(m_outcome.message);
    }
    return m_outcome;
}

// The report is given up whether or not Close succeeds, so a second call answers false.
bool CSearchReplaceJob::ShowReport()
{
    const bool shown = m_report && m_report->Close();
    m_report.reset();
    return shown;
}

// m_visited runs on across the record kinds of a pass, as the progress range does. Since the
// user's stop is asked for only at every 100th record, up to 99 more may be handled after it.
// Without a progress object the run cannot be stopped.
bool CSearchReplaceJob::Visited()
{
    ++m_visited;
    if (m_visited % kPumpEvery != 0 || !m_progress) return !m_outcome.cancelled;
    m_progress->SetPosition(m_visited);
    if (m_progress->IsCancelled()) m_outcome.cancelled = 1;
    return !m_outcome.cancelled;
}

void CSearchReplaceJob::LogChange(UINT kindName, long number, const wchar_t* oldText, const wchar_t* newText)
{
    // Counted before the test for a report, because Commit needs the number in runs without one
    // too.
    ++m_pending;
    if (!m_report) return;
    CString kind;
    kind.LoadString(kindName);
    m_pendingLines.push_back(Format(IDS_REPLACE_LINE, {kind, Number(number), oldText, newText}));
}

// One write decides over all pending changes of the record. If three places were replaced and the
// write fails, notDone grows by 3, but the report gets a single failure line and the three change
// lines are dropped.
void CSearchReplaceJob::Commit(bool written, UINT kindName, long number)
{
    if (written) {   // keeps (2)
        m_outcome.changes += m_pending;
        if (m_report)
            for (const CString& line : m_pendingLines) m_report->WriteLine(line);
    } else if (m_pending) {
        m_outcome.notDone += m_pending;
        if (m_report) {
            CString kind;
            kind.LoadString(kindName);
            m_report->WriteLine(Format(IDS_REPLACE_WRITE_FAILED, {kind, Number(number)}));
        }
    }
    m_pending = 0;
    m_pendingLines.clear();
}

// Replaces the first occurrence only, so a place counts as one change at most.
bool CSearchReplaceJob::ReplacePlace(CPlace& place, UINT kindName, long number)
{
    const CString old = place.GetText();
    CString now;
    if (!ReplaceText(old, m_find, m_replacement, m_bMatchCase, 0, now)) return false;
    place.SetText(now);
    LogChange(kindName, number, old, now);
    return true;
}

// Works on the date as displayed and reads the new text back in. If the display is "12 Mar 1850",
// replacing "1850" by "1851" has ParseText read "12 Mar 1851".
bool CSearchReplaceJob::ReplaceDate(CDate& date, UINT kindName, long number)
{
    const CString old = date.GetDisplayString();
    CString now;
    if (!ReplaceText(old, m_find, m_replacement, m_bMatchCase, 0, now)) return false;
    // Parsing goes into a copy, so a text that cannot be read leaves the record's date untouched.
    CDate trial(date);
    CString problem;
    if (!trial.ParseText(now, problem)) {   // keeps (3)
        // Goes straight to notDone, not to m_pending: a record in which only this failed is not
        // written, and Commit does not count it again. The report line is also written at once,
        // ahead of the lines for the record's other changes.
        ++m_outcome.notDone;
        if (m_report) {
            CString kind;
            kind.LoadString(kindName);
            m_report->WriteLine(Format(IDS_REPLACE_DATE_KEPT, {kind, Number(number), old, now}));
        }
        return false;
    }
    date = trial;
    LogChange(kindName, number, old, now);
    return true;
}

bool CSearchReplaceJob::ReplaceTemple(CTemple& temple, UINT kindName, long number)
{
    const CString old = temple.GetCode();
    if (old.IsEmpty() || Upper(old) != m_find) return false;
    temple.SetCode(m_replacement);
    // Reports the code read back from the temple, not the text handed in.
    LogChange(kindName, number, old, temple.GetCode());
    return true;
}

// ---- The six passes -------------------------------------------------------------

void CSearchReplaceJob::ReplaceInMediaPaths()
{
    const long highest = K5_GetHighestRecordNumber(kKindMedia);
    for (long n = 1; n <= highest; ++n) {
        std::wstring path;
        if (K5_GetMultimediaText(n, path) == 1) {
            CString now;
            if (ReplaceText(path.c_str(), m_find, m_replacement, m_bMatchCase, 0, now)) {
                // Fills the pending pair itself instead of calling LogChange, because the media
                // line carries the old and new path and no record number.
                ++m_pending;
                if (m_report) m_pendingLines.push_back(Format(IDS_REPLACE_MEDIA_LINE, {path.c_str(), now}));
                // The write runs while the arguments are evaluated, so Commit already knows its
                // result.
                Commit(K5_SetMultimediaText(n, now) == 1, IDS_RECNUM_RIN, n);
            }
        }
        if (!Visited()) return;
    }
}

// ---- Visiting the records of a kind ---------------------------------------------

namespace {

// Loads record n of a kind: individuals at the level that holds every field
// a pass replaces and every field their write keeps.
bool LoadForReplace(long n, CIndividual& ind) { return K5_LoadIndividual(n, &ind, 9) == 1; }
// Serves marriages, user events and family links; for CIndividual the plain overload above is
// preferred.
template <class T>
bool LoadForReplace(long n, T& record)
{
    return K5_GetRecord(n, record.GetRecordKind(), &record, 0, kNavExact) == 1;
}

// The kind name and number of a record's report lines: a user event's are
// its owner's, a family link's its child's.
void LineOwner(long n, const CIndividual&, UINT& name, long& number) { name = IDS_RECNUM_RIN, number = n; }
void LineOwner(long n, const CMarriage&, UINT& name, long& number) { name = IDS_RECNUM_MRIN, number = n; }
// The event's own number is not used: event 57 of marriage 12 is listed under MRIN 12.
void LineOwner(long, const CUserEvent& ev, UINT& name, long& number)
{
    name = OwnerKindName(ev), number = ev.GetOwnerNumber();
}
void LineOwner(long, const CFamilyLink& link, UINT& name, long& number) { name = IDS_RECNUM_RIN, number = link.GetChild(); }

} // namespace

// Shared loop of the place, date, name and temple passes. The callback changes the record and logs
// through LogChange; its effect is seen in m_pending alone. Two changed places in one individual
// thus give two report lines, one write and two counted changes.
template <class T>
bool CSearchReplaceJob::ForEachRecord(const std::function<void(T&, UINT, long)>& fields)
{
    // Exists only to ask the class for its record kind.
    T probe;
    const RecordKind kind = probe.GetRecordKind();
    const long highest = K5_GetHighestRecordNumber(kind);
    for (long n = 1; n <= highest; ++n) {
        // A new object for each number, so that no field of the previous record can be carried
        // into this one.
        T record;
        if (LoadForReplace(n, record)) {
            UINT name = 0;
            long number = 0;
            LineOwner(n, record, name, number);
            fields(record, name, number);
            // The write uses the record's own number n, while name and number serve the report
            // only and may belong to an owner or child.
            if (m_pending) Commit(K5_UpdateRecord(n, kind, &record, 0) == 1, name, number);
        }
        if (!Visited()) return false;
    }
    return true;
}

// ---- The passes over records -----------------------------------------------------

void CSearchReplaceJob::ReplaceInPlaces()
{
    // The && chain stops as soon as one visit returns false, so a stop by the user also skips the
    // remaining record kinds.
    ForEachRecord<CIndividual>([this](CIndividual& ind, UINT name, long number) {
        // The casts give the braced list one element type, so that a single loop can handle all
        // five events.
        for (CKyvEvent* e : {(CKyvEvent*)&ind.GetBirth(), (CKyvEvent*)&ind.GetChristening(),
                             (CKyvEvent*)&ind.GetDeath(), (CKyvEvent*)&ind.GetBurial(), (CKyvEvent*)&ind.GetBaptism()})
            ReplacePlace(e->GetPlace(), name, number);
    }) && ForEachRecord<CMarriage>([this](CMarriage& mar, UINT name, long number) {
        ReplacePlace(mar.GetMarriageEvent().GetPlace(), name, number);
    }) && ForEachRecord<CUserEvent>([this](CUserEvent& ev, UINT name, long number) {
        ReplacePlace(ev.GetPlace(), name, number);
    });
}

void CSearchReplaceJob::ReplaceInDates()
{
    ForEachRecord<CIndividual>([this](CIndividual& ind, UINT name, long number) {
        for (CKyvEvent* e : {(CKyvEvent*)&ind.GetBirth(), (CKyvEvent*)&ind.GetChristening(),
                             (CKyvEvent*)&ind.GetDeath(), (CKyvEvent*)&ind.GetBurial(),
                             (CKyvEvent*)&ind.GetBaptism(), (CKyvEvent*)&ind.GetEndowment()})
            ReplaceDate(e->GetDate(), name, number);
    }) && ForEachRecord<CMarriage>([this](CMarriage& mar, UINT name, long number) {
        // Both dates belong to the same marriage record and are saved by one write.
        ReplaceDate(mar.GetMarriageEvent().GetDate(), name, number);
        ReplaceDate(mar.GetSealingToSpouse().GetDate(), name, number);
    }) && ForEachRecord<CUserEvent>([this](CUserEvent& ev, UINT name, long number) {
        ReplaceDate(ev.GetDate(), name, number);
    }) && ForEachRecord<CFamilyLink>([this](CFamilyLink& link, UINT name, long number) {
        ReplaceDate(link.GetSealing().GetDate(), name, number);
    });
}

void CSearchReplaceJob::ReplaceInNames()
{
    ForEachRecord<CIndividual>([this](CIndividual& ind, UINT name, long number) {
        const CString old = ind.GetNameText(kNamePrimary);
        CString now;
        // Leaving without LogChange keeps m_pending at 0, so ForEachRecord does not write the
        // record.
        if (!ReplaceText(old, m_find, m_replacement, m_bMatchCase, 0, now)) return;
        ind.SetFullNameText(now);
        LogChange(name, number, old, now);
    });
}

// Has its own loop because notes are read and written by record number through separate calls,
// without loading the record.
void CSearchReplaceJob::ReplaceInNotes()
{
    for (RecordKind kind : {kKindIndividual, kKindMarriage}) {
        const UINT kindName = kind == kKindIndividual ? IDS_RECNUM_RIN : IDS_RECNUM_MRIN;
        const long highest = K5_GetHighestRecordNumber(kind);
        for (long n = 1; n <= highest; ++n) {
            if (wchar_t* note = K5_GetNoteText(n, 0, kind, 0, 1, 0)) {
                CString now;
                const int count = ReplaceText(note, m_find, m_replacement, m_bMatchCase, 1, now);
                // The text must be freed whether or not anything matched. now is a separate string
                // and stays usable for the write.
                K5_FreeText(note);
                if (count) {
                    // A note is one change however many occurrences it had. Three matches add 1 to
                    // the changes, while the report line shows 3.
                    ++m_pending;
                    if (m_report) {
                        CString word, name;
                        word.LoadString(IDS_NOTES);
                        name.LoadString(kindName);
                        m_pendingLines.push_back(Format(IDS_REPLACE_NOTE_LINE, {Number(count), word, name, Number(n)}));
                    }
                    // Success is any value above 0 here, not exactly 1 as in the other writes.
                    Commit(K5_SetNoteText(n, now, 0, 0, kind) > 0, kindName, n);
                }
            }
            // Leaves both loops, so a stop among the individuals also skips the marriages.
            if (!Visited()) return;
        }
    }
}

void CSearchReplaceJob::ReplaceInTemples()
{
    // Each temple is compared separately, so an individual can have one, both or neither replaced,
    // still with a single write.
    ForEachRecord<CIndividual>([this](CIndividual& ind, UINT name, long number) {
        ReplaceTemple(ind.GetBaptism().GetTempleRef(), name, number);
        ReplaceTemple(ind.GetEndowment().GetTempleRef(), name, number);
    }) && ForEachRecord<CMarriage>([this](CMarriage& mar, UINT name, long number) {
        ReplaceTemple(mar.GetSealingToSpouse().GetTempleRef(), name, number);
    }) && ForEachRecord<CFamilyLink>([this](CFamilyLink& link, UINT name, long number) {
        ReplaceTemple(link.GetSealing().GetTempleRef(), name, number);
    });
}
