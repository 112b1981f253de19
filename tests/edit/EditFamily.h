// tests/edit/EditFamily.h
// A family file on disk for the person-object, rule and field tests, made
// through the K5_ functions: people with names, sex and dated events,
// couples with children in order, custom event types and events,
// citations. The record classes load and store through the engine while it
// lives.
#ifndef KYV_TESTS_EDIT_EDITFAMILY_H
#define KYV_TESTS_EDIT_EDITFAMILY_H

#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "tests/search/SearchTestFamily.h"

// The record classes load and store through the engine while it lives
// (also for a family file that SearchTestFamily keeps in memory).
struct RecordStoreScope {
    RecordStoreScope()
    {
        K5_InstallRecordCalls();
        K5_InstallRecordStore(1);
    }
    ~RecordStoreScope() { K5_InstallRecordStore(0); }
    RecordStoreScope(const RecordStoreScope&) = delete;
    RecordStoreScope& operator=(const RecordStoreScope&) = delete;
};

class EditFamily : public SearchTestFamily {
public:
    // On disk, or in memory where writes can be made to fail.
    explicit EditFamily(bool inMemory = false) : SearchTestFamily(inMemory) {}
    RecordStoreScope store;

    // A person with dates given as typed texts (null: none).
    LONG Person(const wchar_t* name, char sex, const wchar_t* birth = nullptr, const wchar_t* death = nullptr,
                const wchar_t* birthPlace = nullptr)
    {
        CIndividual p;
        p.AddName(new CName(name, kNamePrimary));
        p.GetIndividualSex().SetLetter(sex);
        CString message;
        if (birth)
            p.GetBirth().GetDate().ParseText(birth, message);
        if (birthPlace)
            p.GetBirth().GetPlace().SetText(birthPlace);
        if (death)
            p.GetDeath().GetDate().ParseText(death, message);
        const LONG n = K5_AddRecord(kKindIndividual, 0, &p);
        EXPECT_GT(n, 0);
        return n;
    }
    // An event type with its four field flags (date, description, place,
    // confidential).
    LONG EventType(const wchar_t* title, int date, int description, int place, int confidential)
    {
        CEventType type;
        type.SetTitle(title);
        type.SetFlag(0, (uint8_t)date);
        type.SetFlag(1, (uint8_t)description);
        type.SetFlag(2, (uint8_t)place);
        type.SetFlag(3, (uint8_t)confidential);
        const LONG n = K5_AddRecord(kKindEventType, 0, &type);
        EXPECT_GT(n, 0);
        return n;
    }
    LONG UserEvent(LONG owner, LONG type, const wchar_t* date, const wchar_t* place)
    {
        CUserEvent ev(owner, 'I', type);
        CString message;
        if (date)
            ev.GetDate().ParseText(date, message);
        if (place)
            ev.GetPlace().SetText(place);
        const LONG n = K5_AddRecord(kKindEvent, 0, &ev);
        EXPECT_GT(n, 0);
        EXPECT_EQ(K5_LinkRecord(n, kKindEvent, owner, 'I', 0, 0), 1);
        return n;
    }
    // A citation of a source on a record part (its owner and part letter).
    LONG Cite(LONG source, LONG owner, char letter, const wchar_t* page)
    {
        CitationRecord c;
        c.m_nSource = source;
        c.m_nOwner = owner;
        c.m_cOwner = letter;
        c.m_text = page;
        const LONG n = K5_AddRecord(kKindCitation, 0, RecordRef(&c));
        EXPECT_GT(n, 0);
        return n;
    }
    // Closes the file and opens it again (everything read from disk).
    void Reopen()
    {
        K5_CloseFile(path.c_str());
        ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    }
};

#endif
