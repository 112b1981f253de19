// tests/exchange/ImportCrashReplayTest.cpp
// Power cuts at every write of a GEDCOM import: the four-generation GEDCOM
// file imported into a family file held in memory, as the import command
// runs it (batch mode, deferred index, one transaction), while the file
// layer records every change of every file; every cut of those changes
// must open sound with the family as before the import or after it
// (tests/db_engine/CrashReplay.h).
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "exchange/GedcomImportCommand.h"
#include "exchange/GedcomImporter.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/CrashReplay.h"
#include "tests/exchange/FourGenerations.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

TEST(GedcomImportCrash, EveryCutOfAnImportOpensSoundAsBeforeOrAfter)
{
    DateLibraryScope dates;
    rlkit::MessageCapture messages;
    testpaths::ScratchDir dir;
    const std::wstring ged = dir.File(L"family.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, FourGenerations()));
    const std::wstring path = dir.File(L"family.kyv");  // held in memory; the report lies beside it

    crash::RecordingOpener disk;
    CFamilyFile engine;
    engine.SetFileOpener(&disk);
    CFamilyFile* previous = K5_SetEngine(&engine);
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    CIndividual own;
    own.AddName(new CName(L"Ingrid /Åkesson/", kNamePrimary));
    own.GetIndividualSex().SetLetter('F');
    ASSERT_GT(K5_AddRecord(kKindIndividual, 0, &own), 0);  // the file's own person stays
    const crash::Files before = disk.files;

    disk.recording = true;
    CGedcomImporter importer(ged, path, 1, 0);
    EXPECT_EQ(ImportIntoOpenFamilyFile(importer), 1);
    disk.recording = false;
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 97);
    const crash::Files after = disk.files;
    const std::vector<crash::Op> ops = disk.ops;
    K5_CloseFileSimple();
    K5_SetEngine(previous);

    crash::ExpectEveryCutSound(before, after, ops, path.c_str());
}
