// exchange/GedcomExporterTemple.cpp
// Destination 5 of CGedcomExporter, the file for the temple-submission
// program: the need selection (who still needs which ordinance), the
// marking of the families a sealing needs, and the submission log with the
// recording of the submitted ordinances (states and invariants in
// GedcomExporter.h).
//
// Submission log: a UTF-16 text (FF FE) beside the family file, the family
// file's name with the last character of its extension replaced by 'r'. It
// is created anew, so a log of an earlier submission never blocks it; each
// part is written when it is complete.
// Calls: the K5_ interface, the ordinance rules of db/model, CDate.
#include "exchange/GedcomExporter.h"

#include "base/Paths.h"
#include "dates/Date.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "exchange/ExchangeServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/temple.h"
#include "base/CoreServices.h"

#include <algorithm>

namespace {

// Drops the reason code, for callers that need only the status; the submission log calls the same
// rules directly because it prints the reason. The marriage argument is the parents' family for a
// sealing to parents and the couple's own for a sealing to spouse; baptism and endowment pass 0.
int StatusOf(const CIndividual& ind, LONG marriage, int kind)
{
    int code = 0;
    return kind == kOrdinanceSealingToParents ? SealingToParentsStatus(ind, marriage, code)
                                              : GetOrdinanceStatusOfIndividual(ind, marriage, kind, code);
}


// The arguments go on to the variadic CString::FormatMessage, so pass numbers or plain character
// pointers: a std::wstring has to be handed over as c_str().
template <class... A>
std::wstring Formatted(UINT id, const A&... args)
{
    CString s;
    s.FormatMessage(id, args...);
    return std::wstring((const wchar_t*)s);
}

// Pads and never cuts: a name of 50 characters gets 6 blanks at width 56, one of 60 stays 60 and
// pushes the rest of its line to the right.
std::wstring PadTo(std::wstring text, size_t width)
{
    if (text.size() < width) text.append(width - text.size(), L' ');
    return text;
}

// The string id of the reason a class-2 ordinance cannot be submitted.
UINT CannotSubmitReasonId(int code)
{
    // Code 15 has a string of its own; any other code is an offset from the first id, so code 3
    // gives IDS_ORD_CANNOT_FIRST + 3. The string ids must therefore stay in the order of the
    // codes.
    return code == 15 ? IDS_ORD_CANNOT_NO_NAME : IDS_ORD_CANNOT_FIRST + (UINT)code;
}

// The label of an ordinance that is not needed: done, or not to be done
// with its reason.
std::wstring NotNeededText(int status, int code)
{
    if (status == kOrdinanceDoneOrNotNeeded) return LoadStringText(IDS_TEMPLE_DONE);
    return LoadStringText(IDS_TEMPLE_NOT_TO_BE_DONE) + L" " + LoadStringText(CannotSubmitReasonId(code));
}

// The submission log file: parts gathered in memory, written whole.
class CSubmissionLogFile {
public:
    // Opens nothing. Until Create succeeds, Line and EndPart do nothing, which lets
    // WriteSubmissionLog run the same statements when no log is wanted and only the marks are
    // recorded. The host is kept by reference and must outlive this object.
    CSubmissionLogFile(IGedcomExportHost& host, const std::wstring& path) : m_host(host), m_path(path) {}
    // Creates the file anew with its byte-order mark; false after 5024.
    bool Create()
    {
        // CREATE_ALWAYS empties a log that is already there; the share mode lets other programs
        // read the file while it grows, but not write to it.
        m_file.Reset(CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!m_file.Valid()) {
            m_host.Ask(IDS_TEMPLE_LOG_CANNOT_CREATE, Formatted(IDS_TEMPLE_LOG_CANNOT_CREATE, m_path.c_str()),
                       MB_OK | MB_ICONWARNING);
            return false;
        }
        // The byte-order mark only opens the first part here; it reaches the disk with the first
        // EndPart, so nothing may clear m_part in between.
        m_part = L"\xFEFF";
        return true;
    }
    bool IsOpen() const { return m_file.Valid(); }
    void Line(const std::wstring& text) { if (IsOpen()) m_part += text + L"\r\n"; }
    void Separator() { Line(std::wstring(67, L'-')); }
    // Writes the part gathered; a failure closes the log (5025).
    void EndPart()
    {
        // A log that was never opened or has already failed stays silent, so 5025 is shown at most
        // once per log.
        if (!IsOpen()) return;
        const DWORD bytes = (DWORD)(m_part.size() * sizeof(wchar_t));
        DWORD written = 0;
        // WriteFile can report success with fewer bytes than asked, so a short count is treated as
        // a failure too.
        const bool ok = WriteFile(m_file.Get(), m_part.data(), bytes, &written, nullptr) && written == bytes;
        m_part.clear();
        if (!ok) {
            // Closing the handle is also the failure flag: IsOpen turns false, later lines are
            // discarded, and WriteSubmissionLog sees it at its end.
            m_file.Reset();
            m_host.Ask(IDS_TEMPLE_LOG_WRITE_FAILED, Formatted(IDS_TEMPLE_LOG_WRITE_FAILED, m_path.c_str()),
                       MB_OK | MB_ICONWARNING);
        }
    }
    void Close() { m_file.Reset(); }

private:
    IGedcomExportHost& m_host;
    std::wstring m_path;
    std::wstring m_part;
    scoped::File m_file;
};

// Today as " 5 Dec 2026" (English month, day padded to two characters).
std::wstring LogDate(time_t now)
{
    // A fixed table rather than the C library's month names, so the log's date does not change
    // with the locale. tm_mon counts from 0 and tm_year from 1900: tm_mon 11 and tm_year 126 give
    // Dec 2026.
    static const wchar_t* const kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                             L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    struct tm local = {};
    localtime_s(&local, &now);
    wchar_t text[32];
    swprintf(text, 32, L"%2d %ls %04d", local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900);
    return text;
}

// Today with the qualifier submitted, the date an ordinance gets when sent.
CDate SubmittedToday(time_t now)
{
    CDate d;
    d.SetFromTime(now);
    d.Value().SetContext(7);
    d.Value().SetQualifier(QUAL_SUBMITTED);
    return d;
}

} // namespace

// ---- need selection --------------------------------------------------------------------------

LONG CGedcomExporter::GetSealingFamily(LONG rin) const
{
    // Pairs compare by RIN, then MRIN, and each stored MRIN is above 0, so (rin, 0) sorts just
    // before the pair of that RIN. With (3,12) and (7,4) stored, RIN 7 lands on (7,4) and gives 4;
    // RIN 5 lands there too, but the RIN differs, so the answer is 0. The list has to be sorted,
    // which the rising loop of SelectNeeds ensures.
    const auto it = std::lower_bound(m_sealingFamilies.begin(), m_sealingFamilies.end(), std::make_pair(rin, (LONG)0));
    return it != m_sealingFamilies.end() && it->first == rin ? it->second : 0;
}

// Goes through the result set by rising RIN, collects each person's needs as bits and clears the
// entry of anyone left without one. Nothing is marked here; SelectForSubmission reads the sets
// afterwards. m_needs is indexed without a check, so it must be at least as long as m_inResult.
int CGedcomExporter::SelectNeeds()
{
    const int kinds[2] = {kOrdinanceBaptism, kOrdinanceEndowment};
    const uint8_t flags[2] = {kNeedBaptism, kNeedEndowment};
    for (LONG rin = 1; (size_t)rin < m_inResult.size(); ++rin) {
        if (!m_inResult[(size_t)rin]) continue;
        // Cancelling leaves the need sets half filled, so after a 0 they must not be used for
        // marking.
        if (!CheckCancel()) return 0;
        CIndividual ind;
        if (K5_LoadIndividual(rin, &ind, 9) <= 0) {
            m_inResult[(size_t)rin] = 0;
            continue;
        }
        // A reference into the set, not a fresh value: a spouse with a lower RIN may already have
        // put kNeedSealingToSpouse here. Bits are therefore added with |=, and a plain assignment
        // would lose that one.
        uint8_t& needs = m_needs[(size_t)rin];
        for (int k = 0; k < 2; ++k)
            if (StatusOf(ind, 0, kinds[k]) == kOrdinanceMaySubmit) needs |= flags[k];

        // Parents' families: the first that needs a sealing is taken, also
        // when it is the only one of several; two or more are told about.
        std::vector<int32_t> parents;   // MRIN, father, mother, family link
        // The list is flat, four numbers per family: two parents' families give eight, read at i =
        // 0 and i = 4. The loop condition i + 3 < size also covers an empty list. The third
        // argument sets the layout: 1 is read as groups of three, 4 as pairs.
        K5_GetRelationList(parents, kRelParents, 3, rin, 0);
        LONG chosen = 0;
        int candidates = 0;
        for (size_t i = 0; i + 3 < parents.size(); i += 4) {
            CFamilyLink link;
            // With several families, one whose link record cannot be read is passed over. A single
            // family (size 4) is judged without reading its link.
            if (parents.size() > 4 && !K5_GetRecord(parents[i + 3], kKindFamilyLink, &link, 0, kNavExact))
                continue;
            if (StatusOf(ind, parents[i], kOrdinanceSealingToParents) != kOrdinanceMaySubmit) continue;
            // If the second and third of three families qualify, the second is chosen and
            // candidates ends at 2, which brings up the message below. That message only informs:
            // its answer is not used and the choice stands.
            if (++candidates == 1) chosen = parents[i];
        }
        if (candidates >= 2)
            m_pHost->Ask(IDS_TEMPLE_SEVERAL_PARENTS,
                         Formatted(IDS_TEMPLE_SEVERAL_PARENTS, (const wchar_t*)ind.FormatNameAndNumber(1, 0)),
                         MB_OK | MB_ICONINFORMATION);
        if (chosen > 0) {
            needs |= kNeedSealingToParents;
            if ((size_t)chosen < m_familyNeeds.size()) m_familyNeeds[(size_t)chosen] |= kNeedSealingToParents;
            m_sealingFamilies.emplace_back(rin, chosen);   // RIN order: sorted
        }

        std::vector<int32_t> marriages;   // MRIN, spouse
        K5_GetRelationList(marriages, kRelSpouses, 4, rin, 0);
        for (size_t i = 0; i + 1 < marriages.size(); i += 2) {
            const LONG m = marriages[i], spouse = marriages[i + 1];
            // A marriage without a spouse on record has nobody to be sealed to. Whether the spouse
            // belongs to the result set is not asked here; MarkFamiliesForSubmission tests that
            // before it marks the family.
            if (spouse <= 0 || StatusOf(ind, m, kOrdinanceSealingToSpouse) != kOrdinanceMaySubmit) continue;
            if ((size_t)m < m_familyNeeds.size()) m_familyNeeds[(size_t)m] |= kNeedSealingToSpouse;
            needs |= kNeedSealingToSpouse;
            // The spouse gets the bit even when outside the result set, so GetNeeds alone does not
            // show that a person is sent; test IsInResultSet as well, as SelectForSubmission does.
            if ((size_t)spouse < m_needs.size()) m_needs[(size_t)spouse] |= kNeedSealingToSpouse;
        }
        // The loop only moves forward, so clearing the current entry does not disturb it. From
        // here on, IsInResultSet means selected and in need of something.
        if (needs == 0) m_inResult[(size_t)rin] = 0;
    }
    return 1;
}

// ---- marking ----------------------------------------------------------------------------------

int CGedcomExporter::MarkFamiliesForSubmission(LONG rin)
{
    // An unreadable individual returns 1, not 0: it brings in no families, but the run goes on.
    CIndividual ind;
    if (K5_LoadIndividual(rin, &ind, 9) <= 0) return 1;
    LONG parentsFamily = GetSealingFamily(rin);
    // With all ordinances wanted, a person without a chosen sealing family falls back to the
    // parents' family in the individual record. That one has not been tested yet, hence the status
    // check below.
    if (parentsFamily == 0 && m_options.allOrdinances) parentsFamily = ind.m_nParentsMarriage;
    if (parentsFamily > 0 && !GetFamilyMark(parentsFamily) &&
        StatusOf(ind, parentsFamily, kOrdinanceSealingToParents) == kOrdinanceMaySubmit) {
        if (!MarkFamily(parentsFamily)) return 0;
        CMarriage mar;
        // MarkFamily can return 1 and still leave the family out when it could not be read, so the
        // mark is looked up again before the parents are marked. Parents marked here may lie
        // outside the result set; the log then lists them as context only.
        if (GetFamilyMark(parentsFamily) && K5_GetRecord(parentsFamily, kKindMarriage, &mar, 0, kNavExact)) {
            if (mar.m_nHusband > 0) MarkIndividual(mar.m_nHusband, 1);
            if (mar.m_nWife > 0) MarkIndividual(mar.m_nWife, 1);
        }
    }
    std::vector<int32_t> marriages;   // MRIN, spouse
    K5_GetRelationList(marriages, kRelSpouses, 4, rin, 0);
    for (size_t i = 0; i + 1 < marriages.size(); i += 2) {
        const LONG m = marriages[i], spouse = marriages[i + 1];
        // Both partners list the same marriage, so the mark test spares the second a repeat. A
        // spouse outside the result set keeps the marriage from being marked here.
        if (GetFamilyMark(m) || !IsInResultSet(spouse)) continue;
        if (StatusOf(ind, m, kOrdinanceSealingToSpouse) == kOrdinanceMaySubmit && !MarkFamily(m)) return 0;
    }
    return 1;
}

// Turns the result set into marks, which decide what is written. People come first, each with the
// families a sealing needs; the all-ordinances pass follows only when that loop is through,
// because it relies on the individual marks, including those of parents brought in on the way.
int CGedcomExporter::SelectForSubmission()
{
    for (LONG rin = 1; (size_t)rin < m_inResult.size(); ++rin) {
        if (!IsInResultSet(rin) || (!m_options.allOrdinances && GetNeeds(rin) == 0)) continue;
        MarkIndividual(rin, 1);
        if (!MarkFamiliesForSubmission(rin)) return 0;
    }
    if (!m_options.allOrdinances) return 1;
    // Everyone is written: the families between written people go too, so
    // their FAMS and FAMC lines stay.
    for (LONG rin = 1; (size_t)rin < m_individualMarks.size(); ++rin) {
        if (!GetIndividualMark(rin)) continue;
        std::vector<int32_t> marriages;   // MRIN, spouse
        K5_GetRelationList(marriages, kRelSpouses, 4, rin, 0);
        for (size_t i = 0; i + 1 < marriages.size(); i += 2)
            if (!GetFamilyMark(marriages[i]) && GetIndividualMark(marriages[i + 1]) && !MarkFamily(marriages[i]))
                return 0;
        std::vector<int32_t> parents;   // MRIN, father, mother
        K5_GetRelationList(parents, kRelParents, 1, rin, 0);
        // One written parent is enough here: a child with a written father and an unwritten mother
        // still brings in the family. The marriage loop above asks for both partners, the person
        // itself being marked already.
        for (size_t i = 0; i + 2 < parents.size(); i += 3)
            if (!GetFamilyMark(parents[i]) && (GetIndividualMark(parents[i + 1]) || GetIndividualMark(parents[i + 2])) &&
                !MarkFamily(parents[i]))
                return 0;
    }
    return 1;
}

// ---- submission log ----------------------------------------------------------------------------

int CGedcomExporter::WriteSubmissionLog(int markSubmitted)
{
    // Read once, so the date in the heading and the date recorded on the ordinances agree even if
    // the run passes midnight.
    const time_t now = GetExchangeTime();
    CString path(m_familyPath.c_str());
    ReplaceExtensionLastCharString(path, L'r');
    CSubmissionLogFile log(*m_pHost, std::wstring((const wchar_t*)path));
    if (m_options.writeLog) {
        // Leaves before the transaction begins, so a log that cannot be created changes nothing in
        // the family file.
        if (!log.Create()) return 0;   // no log, and nothing marked
        m_logPath = (const wchar_t*)path;
    }
    m_pHost->SetTitle(m_options.writeLog ? IDS_TEMPLE_WRITING_LOG : IDS_TEMPLE_MARKING);
    m_nLogIndividuals = m_nLogFamilies = 0;
    m_pHost->ShowCounts(0, 0);
    const CDate submitted = SubmittedToday(now);
    if (markSubmitted && (K5_GetReadOnlyState() & 1)) {
        // A file open for reading only takes no mark; the log is still written.
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        // Clearing the flag also keeps the transaction from being opened and the failure message
        // at the end from appearing.
        markSubmitted = 0;
    }
    // The marks reach the family file together or not at all: a refused
    // write puts back every record marked before it (reported at the end).
    const int held = markSubmitted ? K5_BeginTransaction() : 0;
    bool marksFailed = false;
    // After the first refused update no further one is tried, since the whole set will be rolled
    // back; the log itself still runs to its end.
    auto mark = [&](LONG number, RecordKind kind, CDataBaseObject* record) {
        if (!marksFailed && K5_UpdateRecord(number, kind, record, 0) != 1) marksFailed = true;
    };

    // 1 to 4: the heading.
    log.Line(L"Tessaly\x2122 Kyvolon");
    log.Line(LoadStringText(IDS_TEMPLE_LOG_TITLE));
    log.Line(LoadStringText(IDS_GEDIMP_REPORT_FILE) + L" " + m_outputPath);
    log.Line(LoadStringText(IDS_TEMPLE_LOG_DATE) + L" " + LogDate(now));
    log.Separator();
    for (UINT id = IDS_TEMPLE_LOG_ABOUT_FIRST; id < IDS_TEMPLE_LOG_ABOUT_FIRST + 4; ++id) log.Line(LoadStringText(id));
    log.Separator();
    log.EndPart();
    if (m_options.submitter) {
        static const int kShown[] = {0, 1, 2, 3, 4, 6};   // name, four address lines, phone
        // Empty texts are skipped, so a missing address line leaves no gap in the block.
        for (int f : kShown)
            if (!m_submitter.texts[f].empty()) log.Line(m_submitter.texts[f]);
        log.Line(L"");
        log.EndPart();
    }
    log.Line(LoadStringText(IDS_TEMPLE_LOG_LEGEND));
    for (UINT id = IDS_TEMPLE_LOG_LEGEND_FIRST; id < IDS_TEMPLE_LOG_LEGEND_FIRST + 4; ++id)
        log.Line(L"    " + LoadStringText(id));
    log.Separator();
    log.EndPart();
    log.Line(LoadStringText(IDS_TEMPLE_LOG_FAMILY_FILE) + L" " + m_familyPath);
    log.Separator();
    log.Line(LoadStringText(IDS_TEMPLE_LOG_INDIVIDUALS));
    log.Separator();
    log.EndPart();

    // 5: the individuals.
    static const UINT kEventLabels[] = {IDS_TEMPLE_EVENT_BIRTH, IDS_TEMPLE_EVENT_CHRISTENING, IDS_TEMPLE_EVENT_DEATH,
                                        IDS_TEMPLE_EVENT_BURIAL};
    long counts[3] = {};   // baptisms, endowments, sealings to parents needed
    // Runs over the marks, not the result set, so parents written only for a sealing are listed
    // too.
    for (LONG rin = 1; (size_t)rin < m_individualMarks.size(); ++rin) {
        if (!m_individualMarks[(size_t)rin]) continue;
        CIndividual ind;
        if (K5_LoadIndividual(rin, &ind, 9) <= 0) continue;
        m_pHost->ShowCounts(++m_nLogIndividuals, 0);
        const bool inResult = IsInResultSet(rin);
        const LONG family = GetSealingFamily(rin) ? GetSealingFamily(rin) : ind.m_nParentsMarriage;
        // People outside the result set keep -1, which makes all three needs false: no label, no
        // count, no date recorded.
        int status[3] = {-1, -1, -1}, code[3] = {};
        if (inResult) {
            status[0] = GetOrdinanceStatusOfIndividual(ind, 0, kOrdinanceBaptism, code[0]);
            status[1] = GetOrdinanceStatusOfIndividual(ind, 0, kOrdinanceEndowment, code[1]);
            status[2] = family > 0 ? SealingToParentsStatus(ind, family, code[2])
                                   : GetOrdinanceStatusOfIndividual(ind, 0, kOrdinanceSealingToParents, code[2]);
        }
        // A sealing to parents also requires a family to be sealed in; without one it is never
        // counted or recorded, whatever the status says.
        const bool need[3] = {status[0] == 0, status[1] == 0, status[2] == 0 && family > 0};
        std::wstring line = PadTo((const wchar_t*)ind.FormatNameAndNumber(1, 0), 56);
        line += L"  " + (need[0] ? LoadStringText(IDS_TEMPLE_LABEL_BAPTISM) : std::wstring(L" "));
        line += L"  " + (need[1] ? LoadStringText(IDS_TEMPLE_LABEL_ENDOWMENT) : std::wstring(L" "));
        line += L"  " + (need[2] ? LoadStringText(IDS_TEMPLE_LABEL_SEAL_PARENTS) : std::wstring(L"  "));
        log.Line(line);
        CString eventText, place;
        const wchar_t letter = GetDisplayEventDate(rin, eventText, &place, 0);
        if (letter) {
            CDate date;
            switch (letter) {
            case L'b': date = ind.GetBirth().GetDate(); break;
            case L'c': date = ind.GetChristening().GetDate(); break;
            case L'd': date = ind.GetDeath().GetDate(); break;
            case L'u': date = ind.GetBurial().GetDate(); break;
            default: break;
            }
            const wchar_t* letters = L"bcdu";
            // The position in "bcdu" picks the label: 'd' is at 2, the death label. Both orders
            // must match. The test for a non-zero letter matters, because wcschr finds the
            // terminating zero as well and would give position 4, past the last label.
            const wchar_t* at = wcschr(letters, letter);
            const std::wstring label = at ? LoadStringText(kEventLabels[at - letters]) : std::wstring(L":");
            log.Line(L" " + label + L" " + (const wchar_t*)date.GetDisplayString() + L"   " + (const wchar_t*)place);
        }
        static const UINT kLabels[3] = {IDS_TEMPLE_LABEL_BAPTISM, IDS_TEMPLE_LABEL_ENDOWMENT,
                                        IDS_TEMPLE_LABEL_SEAL_PARENTS};
        if (inResult) {
            for (int k = 0; k < 3; ++k) {
                if (need[k]) ++counts[k];
                else log.Line(LoadStringText(kLabels[k]) + L": " + NotNeededText(status[k], code[k]));
            }
            if (!need[0] && !need[1] && !need[2]) log.Line(LoadStringText(IDS_TEMPLE_NOTHING_NEEDED));
        } else {
            log.Line(LoadStringText(IDS_TEMPLE_CONTEXT_ONLY));
        }
        log.Line(L"---");
        // The entry goes to the log before its dates are changed, so it shows the status the
        // person had when sent.
        log.EndPart();
        if (!markSubmitted || !inResult) continue;
        // Recorded as submitted today: the individual's own two, and the
        // sealing to parents in the family link of the family sent.
        if (need[0]) ind.GetBaptism().GetDate() = submitted;
        if (need[1]) ind.GetEndowment().GetDate() = submitted;
        // Both dates are set in memory first, so a person needing baptism and endowment costs one
        // record update.
        if (need[0] || need[1]) mark(rin, kKindIndividual, &ind);
        if (need[2]) {
            std::vector<int32_t> parents;   // MRIN, father, mother, family link
            K5_GetRelationList(parents, kRelParents, 3, rin, 0);
            for (size_t i = 0; i + 3 < parents.size(); i += 4) {
                // Only the link to the family listed above gets the date; links to other parents'
                // families keep theirs.
                if (parents[i] != family) continue;
                CFamilyLink link;
                if (K5_GetRecord(parents[i + 3], kKindFamilyLink, &link, 0, kNavExact)) {
                    link.GetSealing().GetDate() = submitted;
                    mark(parents[i + 3], kKindFamilyLink, &link);
                }
            }
        }
    }
    log.Separator();
    // The number strings are temporaries; they live until the whole call has returned, which is
    // long enough for the pointers taken from them.
    log.Line(Formatted(IDS_TEMPLE_TOTAL_INDIVIDUALS, LoadStringText(IDS_TEMPLE_TOTAL_IND_CAPTION).c_str(),
                       std::to_wstring(counts[0]).c_str(), std::to_wstring(counts[1]).c_str(),
                       std::to_wstring(counts[2]).c_str()));
    log.Line(L"");
    log.Line(L"");
    log.Separator();
    log.Line(LoadStringText(IDS_TEMPLE_LOG_FAMILIES));
    log.Separator();
    log.EndPart();

    // 7: the families.
    long sealings = 0;
    for (LONG mrin = 1; (size_t)mrin < m_familyMarks.size(); ++mrin) {
        if (!m_familyMarks[(size_t)mrin]) continue;
        CMarriage mar;
        if (!K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact)) continue;
        m_pHost->ShowCounts(m_nLogIndividuals, ++m_nLogFamilies);
        const LONG husband = mar.m_nHusband, wife = mar.m_nWife;
        auto nameOf = [](LONG rin) {
            CIndividual ind;
            return rin > 0 && K5_LoadIndividual(rin, &ind, 6) > 0 ? std::wstring((const wchar_t*)ind.FormatNameAndNumber(1, 0))
                                                                  : std::wstring();
        };
        const bool bothIn = IsInResultSet(husband) && IsInResultSet(wife);
        int code = 0;
        // The status is asked through the husband, or through the wife when the family has no
        // husband.
        int status = GetOrdinanceStatusByRin(husband > 0 ? husband : wife, mrin, kOrdinanceSealingToSpouse, code);
        // If the sealing may be submitted but only the husband is in the result set, needed is
        // false: the log says the spouse is not sent, and the marriage is neither counted nor
        // given a date.
        const bool needed = status == kOrdinanceMaySubmit && bothIn;
        log.Line(PadTo(nameOf(husband), 56) + (needed ? LoadStringText(IDS_TEMPLE_LABEL_SEAL_SPOUSE) : std::wstring()));
        log.Line(nameOf(wife));
        CDate married = mar.GetMarriageEvent().GetDate();
        wchar_t number[32];
        swprintf(number, 32, L"-MRIN %ld", (long)mrin);
        log.Line(L"   " + LoadStringText(IDS_TEMPLE_MARRIED) + L" " + (const wchar_t*)married.GetDisplayString() + number +
                 L" - " + L"   " + (const wchar_t*)mar.GetMarriageEvent().GetPlace().GetText());
        if (IsInResultSet(husband) || IsInResultSet(wife)) {
            if (needed) {
                ++sealings;
            } else if (status == kOrdinanceMaySubmit) {
                log.Line(LoadStringText(IDS_TEMPLE_LABEL_SEAL_SPOUSE) + L": " + LoadStringText(IDS_TEMPLE_NOT_TO_BE_DONE) +
                         L" " + LoadStringText(IDS_TEMPLE_SPOUSE_NOT_SENT));
            } else {
                log.Line(LoadStringText(IDS_TEMPLE_LABEL_SEAL_SPOUSE) + L": " + NotNeededText(status, code));
            }
        } else {
            log.Line(LoadStringText(IDS_TEMPLE_CONTEXT_ONLY));
        }
        log.Line(L"---");
        log.EndPart();
        if (markSubmitted && needed) {
            mar.GetSealingToSpouse().GetDate() = submitted;
            mark(mrin, kKindMarriage, &mar);
        }
    }
    log.Separator();
    log.Line(Formatted(IDS_TEMPLE_TOTAL_FAMILIES, LoadStringText(IDS_TEMPLE_TOTAL_FAM_CAPTION).c_str(),
                       std::to_wstring(sealings).c_str()));
    log.Line(L"");
    log.Line(L"");
    log.EndPart();
    if (held) {
        // Commits only if each update went through; a failed commit counts as failed marks as
        // well, so both cases end in the same message.
        if (!marksFailed) marksFailed = K5_CommitTransaction() != 1;
        else K5_RollbackTransaction();
    }
    if (markSubmitted && marksFailed) ShowMessageId(IDS_TEMPLE_MARK_FAILED, MB_ICONEXCLAMATION);
    // Must be read before Close, which would make every log look failed. It reflects the log
    // alone: failed marks are reported by message and do not change the return value.
    const bool complete = !m_options.writeLog || log.IsOpen();
    log.Close();
    return complete ? 1 : 0;
}
