// tests/db_model/ModelTestSupport.h
// Helpers of the record model's tests: the language library (or the test
// strings library) as resource module, captured message boxes, an in-memory
// record store that stands in for the family file, and archive round trips.
#ifndef KYV_TESTS_DB_MODEL_MODELTESTSUPPORT_H
#define KYV_TESTS_DB_MODEL_MODELTESTSUPPORT_H

#include "afx/afx.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "db/model/RecordAccess.h"
#include "text/TextWidth.h"

#include <cwchar>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace modeltest {

// Makes a resource library of the build's bin folder the resource module
// while the object lives.
class ResourceModule {
public:
    explicit ResourceModule(const wchar_t* dllName);
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;
    bool Loaded() const { return m_module != nullptr; }

private:
    HMODULE m_module = nullptr;
    HINSTANCE m_previous = nullptr;
};

// The English language library as resource module.
struct EnglishStrings : ResourceModule {
    EnglishStrings() : ResourceModule(L"KyvolonEN.dll") {}
};

// Collects the texts of the program's message boxes while it lives; no box
// is shown.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    const std::vector<std::wstring>& Texts() const;
    void Clear();
};

// The family file in memory: records by kind and number, and the chains and
// relations the model asks for. Installed as the record protocol's record
// calls and as the relation store while it lives.
class FakeStore : public CRecordStore {
public:
    FakeStore();
    ~FakeStore() override;

    std::map<int, std::unique_ptr<CIndividual>> individuals;
    std::map<int, std::unique_ptr<CMarriage>> marriages;
    std::map<int, std::unique_ptr<CEventType>> eventTypes;
    std::map<int, std::unique_ptr<CUserEvent>> userEvents;
    struct Link { int marriage; };
    std::map<int, Link> familyLinks;                      // link number -> parents' marriage
    std::map<int, std::vector<int32_t>> marriagesOf;      // RIN -> MRINs in file order
    std::map<int, std::vector<int32_t>> childrenOf;       // MRIN -> RINs
    std::map<int, std::vector<int32_t>> linksOf;          // RIN -> family links as a child
    std::map<std::pair<int, char>, std::vector<int32_t>> eventsOf;   // owner -> user events
    int loads = 0;                                        // GetRecord calls that found a record

    CIndividual& AddIndividual(int rin, const wchar_t* name, char sex);
    CMarriage& AddMarriage(int mrin, int husband, int wife);
    CEventType& AddEventType(int number, const wchar_t* title);
    CUserEvent& AddUserEvent(int number, int owner, char ownerLetter, int eventType);

    // K5_GetRecord on the records above.
    int GetRecord(LONG number, RecordKind kind, CDataBaseObject* object, int option, Navigation navigation);
    int GetRinList(std::vector<int32_t>& numbers, RecordKind kind, int owner, char ownerLetter) override;
    int GetRelationCount(int number, Relation relation, int isIndividual) override;
    int GetRelation(int number, Relation relation, int count, std::vector<int32_t>& numbers) override;
    int GetRelationList(std::vector<int32_t>& numbers, Relation relation, int detail, int number,
                        int filter) override;

private:
    CRecordStore* m_previous;
    RecordEngineCalls m_previousCalls;
};

// Stores the object into an archive in memory and returns the bytes: as an
// archived object (class tag first), or its fields alone.
std::vector<BYTE> StoreObject(const CObject* object);
std::vector<BYTE> StoreFields(CObject& object);
// Reads one object of the class back from the bytes (throws as the archive does).
CObject* LoadObject(const std::vector<BYTE>& bytes, CRuntimeClass* expected);

// Counts live heap blocks of the test program (every operator new and
// delete); used to show that cached families are freed exactly once.
long LiveAllocations();

// Widths of a proportional face without a device: narrow letters and
// punctuation 3 units, capitals 9, everything else 6.
class CProportionalWidth : public ITextWidth {
public:
    int Measure(const wchar_t* text, int len) const override
    {
        int width = 0;
        for (int i = 0; i < len; ++i) {
            const wchar_t c = text[i];
            width += wcschr(L"iljtf ,.'-", c) ? 3 : (c >= L'A' && c <= L'Z') ? 9 : 6;
        }
        return width;
    }
};

} // namespace modeltest

#endif
