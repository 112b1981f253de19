// tests/exchange/ImportedFile.h
// A GEDCOM text imported into a new family file of a scratch folder, the
// file left open for the checks: people by name, notes, the log's messages.
#ifndef KYV_TESTS_EXCHANGE_IMPORTEDFILE_H
#define KYV_TESTS_EXCHANGE_IMPORTEDFILE_H

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "tests/exchange/BuiltInEventTypes.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/GedcomRoundTrip.h"

#include <gtest/gtest.h>

#include <string>

// Imports text into a new family file in dir and opens it for the checks.
class ImportedFile {
public:
    explicit ImportedFile(const std::string& gedcom)
    {
        UseBuiltInEventTypes();
        const std::wstring ged = m_dir.File(L"in.ged");
        EXPECT_TRUE(testpaths::WriteFileBytes(ged, gedcom));
        path = m_dir.File(L"in.kyv");
        outcome = ImportIntoNewFamilyFile(ged, path);
        EXPECT_EQ(outcome.created, 1);
        EXPECT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    }
    ~ImportedFile() { K5_CloseFile(path.c_str()); }

    // The individual whose primary name is exactly name (0 none).
    LONG Person(const std::wstring& name) const
    {
        for (LONG n = 1; n <= K5_GetHighestRecordNumber(kKindIndividual); ++n) {
            CIndividual ind;
            if (K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) &&
                std::wstring((const wchar_t*)ind.GetNameText(kNamePrimary)) == name)
                return n;
        }
        return 0;
    }
    std::wstring NoteOf(LONG n, RecordKind kind) const
    {
        wchar_t* t = K5_GetNoteText(n, 0, kind, 0, 1, 0);
        std::wstring s = t ? t : L"";
        K5_FreeText(t);
        return s;
    }
    bool Logged(UINT id) const { return outcome.messages.count(id) != 0; }

    GedcomImportOutcome outcome;
    std::wstring path;

private:
    testpaths::ScratchDir m_dir;
};

#endif
