// tests/db_model/ModelTestSupport.cpp
// Helpers of the record model's tests; see ModelTestSupport.h.
#include "tests/db_model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"
#include "dates/DateLibrary.h"
#include "base/CoreServices.h"

#include <atomic>
#include <cstdlib>
#include <new>

// ---- counting allocator ----------------------------------------------------
// Every allocation of the test program goes through here, so a test can see
// how many blocks are alive before and after a scenario.

namespace {
// Constant initialization makes the counter ready before any static constructor allocates, and
// being atomic it stays correct when several threads allocate.
std::atomic<long> g_live{0};
}

void* operator new(size_t size)
{
    // A request for 0 bytes is raised to 1, because malloc(0) may return null, which would be
    // taken for a lack of memory. The block is counted only after the allocation has succeeded.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    ++g_live;
    return p;
}

// Forwarding to the single form counts an array once, as one block.
void* operator new[](size_t size) { return operator new(size); }

void operator delete(void* p) noexcept
{
    // Deleting null is legal and matches no allocation, so it must leave the counter alone.
    if (!p) return;
    --g_live;
    std::free(p);
}

// The array and sized forms all end in the one function above, so whichever form is called, the
// block is uncounted once and goes back to free.
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace modeltest {

// The figure covers the whole program, so only the difference between two readings means anything.
long LiveAllocations()
{
    return g_live.load();
}

// ---- date library ----------------------------------------------------------
// Dates of the model's tests are read and shown in English, with the words
// of the English language library, for the whole test program.

namespace {

// The test framework runs SetUp before the first test and TearDown after the last. Registration
// below happens during static initialization, and the framework then owns and deletes the object.
class EnglishDates : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::wstring path = testpaths::BinDir() + L"\\KyvolonEN.dll";
        // Loaded as a data file, the library offers its resources without any of its code being
        // run.
        m_strings = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        InitDateLibrary(TRUE, LANG_ENGLISH, m_strings, nullptr);
    }
    void TearDown() override
    {
        // The date library was given this module's handle, so it is shut down before the module is
        // freed.
        InitDateLibrary(FALSE, 0, nullptr, nullptr);
        if (m_strings) FreeLibrary(m_strings);
    }

private:
    HMODULE m_strings = nullptr;
};

::testing::Environment* const g_englishDates = ::testing::AddGlobalTestEnvironment(new EnglishDates);

} // namespace

// ---- resource module -------------------------------------------------------

ResourceModule::ResourceModule(const wchar_t* dllName)
{
    std::wstring path = testpaths::BinDir() + L"\\" + dllName;
    m_module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // The previous handle is stored even if the load failed, so the destructor can restore it
    // unconditionally. After a failed load the current resource module stays in place and Loaded()
    // returns false.
    m_previous = AfxGetResourceHandle();
    if (m_module) AfxSetResourceHandle(m_module);
}

ResourceModule::~ResourceModule()
{
    // The old handle goes back first, so the program never points at a module that is already
    // freed.
    AfxSetResourceHandle(m_previous);
    if (m_module) FreeLibrary(m_module);
}

// ---- message capture -------------------------------------------------------

namespace {

// One list serves every MessageCapture, because the hook is a plain function without a context.
// Creating a second capture empties what the first one collected.
std::vector<std::wstring> g_messages;

int CaptureBox(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    // A null text is stored as an empty one, since a wstring must not be built from null.
    // Returning IDOK lets the calling code go on as if the user had pressed OK.
    g_messages.push_back(text ? text : L"");
    return IDOK;
}

} // namespace

MessageCapture::MessageCapture()
{
    g_messages.clear();
    SetAppMessageFunction(CaptureBox);
}

MessageCapture::~MessageCapture()
{
    SetAppMessageFunction(nullptr);
    g_messages.clear();
}

const std::vector<std::wstring>& MessageCapture::Texts() const
{
    // This refers to the shared list itself, which Clear and the destructor empty; copy the texts
    // if they are needed for longer.
    return g_messages;
}

void MessageCapture::Clear()
{
    g_messages.clear();
}

// ---- in-memory record store ------------------------------------------------

namespace {

FakeStore* g_activeStore = nullptr;

// The record protocol takes a bare function pointer, so the store is reached through
// g_activeStore. Without an active store the answer is 0, the same as for a record that does not
// exist.
int GetRecordFromActiveStore(LONG number, RecordKind kind, CDataBaseObject* object, int option, Navigation navigation)
{
    return g_activeStore ? g_activeStore->GetRecord(number, kind, object, option, navigation) : 0;
}

} // namespace

FakeStore::FakeStore()
    : m_previous(SetRecordStore(this)), m_previousCalls(GetRecordEngineCalls())
{
    g_activeStore = this;
    // Starting from a copy of the previous calls replaces getRecord alone and leaves the other
    // entries as they were.
    RecordEngineCalls calls = m_previousCalls;
    calls.getRecord = GetRecordFromActiveStore;
    SetRecordEngineCalls(&calls);
}

FakeStore::~FakeStore()
{
    SetRecordEngineCalls(&m_previousCalls);
    SetRecordStore(m_previous);
    g_activeStore = nullptr;
}

CIndividual& FakeStore::AddIndividual(int rin, const wchar_t* name, char sex)
{
    auto& ind = individuals[rin];
    ind.reset(new CIndividual);
    ind->SetRecordNumber(rin);
    ind->SetNameText(name, kNamePrimary, 1);
    ind->GetIndividualSex().SetLetter(sex);
    // AddMarriage does not update this count, so a fixed figure here would go stale; -1 leaves it
    // open.
    ind->m_nMarriageCount = -1;
    return *ind;
}

CMarriage& FakeStore::AddMarriage(int mrin, int husband, int wife)
{
    auto& m = marriages[mrin];
    m.reset(new CMarriage);
    m->SetRecordNumber(mrin);
    m->m_nHusband = husband;
    m->m_nWife = wife;
    // A spouse number of 0 means there is none and gets no entry. Use each marriage number once: a
    // second call replaces the record but appends to these lists again.
    if (husband) marriagesOf[husband].push_back(mrin);
    if (wife) marriagesOf[wife].push_back(mrin);
    return *m;
}

CEventType& FakeStore::AddEventType(int number, const wchar_t* title)
{
    auto& t = eventTypes[number];
    t.reset(new CEventType);
    t->SetRecordNumber(number);
    t->SetTitle(title);
    return *t;
}

CUserEvent& FakeStore::AddUserEvent(int number, int owner, char ownerLetter, int eventType)
{
    auto& e = userEvents[number];
    e.reset(new CUserEvent(owner, ownerLetter, eventType));
    e->SetRecordNumber(number);
    // Events are listed under owner and letter together, so equal numbers with different letters
    // stay apart. GetRinList returns them in the order they were added.
    eventsOf[{owner, ownerLetter}].push_back(number);
    return *e;
}

// Copies the stored record into the caller's object, whose class must match the kind because the
// casts are unchecked. An unknown number or kind returns 0 and leaves both the object and the
// loads counter untouched.
int FakeStore::GetRecord(LONG number, RecordKind kind, CDataBaseObject* object, int, Navigation)
{
    switch (kind) {
    case kKindIndividual: {
        auto it = individuals.find(number);
        if (it == individuals.end()) return 0;
        static_cast<CIndividual*>(object)->CopyFrom(*it->second);
        break;
    }
    case kKindMarriage: {
        auto it = marriages.find(number);
        if (it == marriages.end()) return 0;
        CMarriage* m = static_cast<CMarriage*>(object);
        m->CopyFrom(*it->second);
        auto kids = childrenOf.find(number);
        // The child count comes from childrenOf and overrides whatever the stored marriage holds:
        // three listed children give 3, and no entry gives 0.
        m->m_nChildCount = int16_t(kids == childrenOf.end() ? 0 : kids->second.size());
        break;
    }
    case kKindEvent: {
        auto it = userEvents.find(number);
        if (it == userEvents.end()) return 0;
        static_cast<CUserEvent*>(object)->CopyFrom(*it->second);
        break;
    }
    case kKindEventType: {
        auto it = eventTypes.find(number);
        if (it == eventTypes.end()) return 0;
        static_cast<CEventType*>(object)->CopyFrom(*it->second);
        break;
    }
    case kKindFamilyLink: {
        auto it = familyLinks.find(number);
        if (it == familyLinks.end()) return 0;
        static_cast<CFamilyLink*>(object)->SetParentsMarriage(it->second.marriage);
        break;
    }
    default:
        return 0;
    }
    ++loads;
    return 1;
}

int FakeStore::GetRinList(std::vector<int32_t>& numbers, RecordKind kind, int owner, char ownerLetter)
{
    numbers.clear();
    if (kind != kKindEvent) return 0;
    auto it = eventsOf.find({owner, ownerLetter});
    if (it == eventsOf.end()) return 0;
    numbers = it->second;
    return int(numbers.size());
}

int FakeStore::GetRelationCount(int number, Relation relation, int isIndividual)
{
    std::vector<int32_t> numbers;
    // For an individual, spouses are counted as marriages, and father or mother as the families
    // that hold the individual as a child. GetRelation itself has no table for those relations.
    if (isIndividual && relation == kRelSpouses) relation = kRelMarriages;
    if (isIndividual && (relation == kRelFather || relation == kRelMother)) relation = kRelParents;   // parents' families
    // 1 << 30 stands for "no limit", as no test table comes near it.
    return GetRelation(number, relation, 1 << 30, numbers);
}

int FakeStore::GetRelation(int number, Relation relation, int count, std::vector<int32_t>& numbers)
{
    numbers.clear();
    // No table leads from child to family, so all families are searched. The map yields them in
    // ascending marriage number, and the size check stops adding at count.
    if (relation == kRelParents) {   // the families that hold the individual as a child
        for (const auto& family : childrenOf)
            for (int32_t child : family.second)
                if (child == number && int(numbers.size()) < count) numbers.push_back(family.first);
        return int(numbers.size());
    }
    const std::map<int, std::vector<int32_t>>* table = relation == kRelMarriages ? &marriagesOf
                                                     : relation == kRelChildren ? &childrenOf : nullptr;
    if (!table) return 0;
    auto it = table->find(number);
    if (it == table->end()) return 0;
    for (int32_t n : it->second) {
        if (int(numbers.size()) >= count) break;
        numbers.push_back(n);
    }
    return int(numbers.size());
}

int FakeStore::GetRelationList(std::vector<int32_t>& numbers, Relation relation, int detail, int number, int)
{
    numbers.clear();
    if (relation == kRelChildren) return GetRelation(number, kRelChildren, 1 << 30, numbers);
    // Family links are served only for the parents' side; any other combination returns an empty
    // list and 0.
    if (relation == kRelFamilyLinks && detail == CodeOf(kRelParents)) {
        auto it = linksOf.find(number);
        if (it != linksOf.end()) numbers = it->second;
    }
    return int(numbers.size());
}

// ---- archives in memory ----------------------------------------------------

namespace {

// Runs one store into an archive in memory; the bytes written.
template <class Store> std::vector<BYTE> StoreBytes(Store store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // The archive buffers its output, so it must be closed before the file's length is taken;
        // otherwise the last bytes would be missing.
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    // Writing left the position at the end, and a read from there would return nothing.
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

} // namespace

std::vector<BYTE> StoreObject(const CObject* object)
{
    // WriteObject puts the class information before the fields, which LoadObject needs to create
    // the right object. StoreFields leaves it out, so its bytes suit only Serialize on an existing
    // object.
    return StoreBytes([object](CArchive& ar) { ar.WriteObject(object); });
}

std::vector<BYTE> StoreFields(CObject& object)
{
    return StoreBytes([&object](CArchive& ar) { object.Serialize(ar); });
}

CObject* LoadObject(const std::vector<BYTE>& bytes, CRuntimeClass* expected)
{
    // CMemFile wants a writable buffer, while the caller's bytes are const. The copy is declared
    // before the file and the archive, so it is destroyed after them.
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.empty() ? nullptr : copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    // The caller owns the returned object. Bytes of another class or a cut archive end in an
    // exception, which passes through to the caller.
    return ar.ReadObject(expected);
}

} // namespace modeltest
