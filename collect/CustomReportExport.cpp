// collect/CustomReportExport.cpp
// See CustomReportExport.h. Keeps its invariants (1)-(3).
#include "collect/CustomReportExport.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "base/CoreServices.h"
#include "base/SafeReplace.h"
#include "base/TempFiles.h"
#include "collect/CustomReportCollect.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "search/MarkRelationshipsDlg.h"

#include <vector>

namespace {

// Collects the rows of a selection and writes them as text in slices of twenty, so that the
// progress dialog can update and take a Cancel in between. CustomReportTextExport fills its own
// collection, opens the file, writes the mark and captions and then runs ExportWorker. For each
// row record the worker has WriteRow load the individual and marriage and build the fields, which
// WriteLine encodes. They share one ExportRun, which carries the read position from slice to
// slice. Collecting comes before the file is opened, so an empty selection creates none.
const int kRowsPerPump = 20;

struct ExportRun {
    CCollection* collection = nullptr;   // the export's own, which holds the rows
    const CCustomReportLayout* layout = nullptr;
    CReplacementFile* file = nullptr;
    int64_t offset = 0;
    int32_t written = 0;
    // Set by WriteLine; it lets the end of the export tell a write error from a Cancel.
    bool failed = false;
};

bool WriteLine(ExportRun& run, const std::vector<std::wstring>& fields)
{
    std::wstring line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += L',';
        line += QuoteExportField(fields[i]);
    }
    line += L"\r\n";
    std::vector<uint8_t> bytes(line.size() * 2);
    // Low byte first, to agree with the mark FF FE at the start of the file.
    for (size_t i = 0; i < line.size(); ++i)
        PutU16LE(bytes.data() + 2 * i, (uint16_t)line[i]);
    if (!run.file->Sink().Write(bytes.data(), bytes.size())) {
        run.failed = true;
        return false;
    }
    return true;
}

// The line of one row; false when the export must end.
bool WriteRow(CCollection& coll, ExportRun& run, const uint8_t* row)
{
    const int32_t rin = (int32_t)GetU32LE(row);
    const int32_t code = (int32_t)GetU32LE(row + 4);
    if (!LoadCustomRowIndividual(coll, rin))
        return true;   // gone since it was collected: no line
    // The marriage number is the code without its last two decimal digits: 1234502 gives marriage
    // 12345. A code of 0 or less means a row without a marriage.
    const bool haveMarriage = code > 0 && LoadCustomRowMarriage(coll, code / 100);
    std::vector<std::wstring> fields;
    for (const CustomReportColumn& c : run.layout->columns) {
        // The empty field keeps later columns in place, and the test stops a marriage still held
        // from an earlier row from showing here.
        if (IsMarriageField(c.fieldId) && !haveMarriage)
            fields.emplace_back();
        else
            fields.push_back(BuildCustomReportColumns(coll, CustomFieldRef::Of(c), false, rin));
    }
    return WriteLine(run, fields);
}

class ExportWorker : public ICollectWorker {
public:
    explicit ExportWorker(ExportRun& run) : m_run(run) {}
    bool Start(ICollectProgress* progress) override { return Continue(progress); }
    // True means there is nothing more to do, either because the rows ran out or because a write
    // failed; false means rows remain.
    bool Continue(ICollectProgress* progress) override
    {
        CCollection& coll = *m_run.collection;
        const int size = GetCustomReportRowSize(coll);
        uint8_t row[kCustomRowMax];
        for (int n = 0; n < kRowsPerPump; ++n) {
            int64_t at = m_run.offset;
            if (!ReadCustomReportRecord(coll, 0, &at, row))
                return true;
            if (!WriteRow(coll, m_run, row))
                return true;
            // Moves on after a skipped row too, or the same missing person would be read again
            // without end.
            m_run.offset += size;
            ++m_run.written;
        }
        SetCollectCounter(progress, m_run.written);
        ServiceProgress(progress);
        // After Cancel no further slice is requested, and the false below still says the work is
        // unfinished.
        if (!CollectCancelled(progress))
            RequestCollectContinue(progress);
        return false;
    }

private:
    ExportRun& m_run;
};

bool AnyPerson(const CBitArray* selection)
{
    if (!selection)
        return false;
    // Starts at 1 because record numbers do; bit 0 stands for no person.
    for (int32_t r = 1; r < selection->GetBitCount(); ++r)
        if (selection->GetBit(r))
            return true;
    return false;
}

// Offers the relationship-marking dialog once when a column shows the
// relationship and no root person is marked (3).
void AskForRelationshipRoot(const CCustomReportLayout& layout)
{
    for (const CustomReportColumn& c : layout.columns) {
        if (c.fieldId != kFieldRelationship)
            continue;
        if (K5_GetHeaderOption(1) != 0)
            return;
        CMarkRelationshipsDlg dlg;
        dlg.m_nRoot = K5_GetHeaderOption(1);
        dlg.m_bMarking = TRUE;
        // A root is stored only after OK with a real person; otherwise the export goes on without
        // one.
        if (dlg.DoModal() == IDOK && dlg.m_nResultRoot > 0)
            K5_SetHeaderOption(1, dlg.m_nResultRoot);
        return;
    }
}

} // namespace

// The field say "hi" becomes "say ""hi""", and an empty field becomes a bare pair of quotation
// marks.
std::wstring QuoteExportField(const std::wstring& text)
{
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        out += c;
        if (c == L'"')
            out += L'"';
    }
    return out + L"\"";
}

int CustomReportTextExport(const wchar_t* path, const CBitArray* selection, const CCustomReportLayout& layout)
{
    CCollection coll;
    // The order of the tests matters: AnyPerson turns a null selection away before it is
    // dereferenced for the collection.
    if (!AnyPerson(selection) || layout.columns.empty() || CollectCustomReport(coll, *selection, layout, 0) == 0) {
        FreeCustomReportCollection(coll);
        ShowMessageId(IDS_PRINT_REFUSED, MB_ICONEXCLAMATION);
        return 0;
    }
    AskForRelationshipRoot(layout);
    CReplacementFile file;
    if (!CreateExportFile(file, path, IDS_CUSTOM_REPORT, IDS_CUSTOM_EXPORT_ROLE)) {
        FreeCustomReportCollection(coll);
        return 0;
    }
    ExportRun run;
    run.collection = &coll;
    run.layout = &layout;
    run.file = &file;
    const uint8_t bom[2] = {0xFF, 0xFE};
    std::vector<std::wstring> captions;
    for (const CustomReportColumn& c : layout.columns)
        captions.emplace_back(c.caption.GetString(), (size_t)c.caption.GetLength());
    bool complete = file.Sink().Write(bom, 2) && WriteLine(run, captions);
    if (complete) {
        ExportWorker worker(run);
        // The worker also reports itself done after a failed write, so the flag must be checked as
        // well.
        complete = RunCollection(nullptr, worker, IDS_CUSTOM_EXPORTING, 0, true) && !run.failed;
    }
    FreeCustomReportCollection(coll);
    if (complete && file.Commit() == 0)
        return 1;
    file.Discard();   // keeps (2)
    // If complete is still true here, the lines were written but Commit failed, which counts as a
    // write failure; with neither flag set, the user cancelled.
    ShowMessageId(run.failed || complete ? IDS_CUSTOM_WRITE_FAILED : IDS_CUSTOM_EXPORT_CANCELLED, MB_ICONEXCLAMATION);
    return 0;
}
