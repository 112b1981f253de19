// tests/db_engine/EngineTestKit.h
// Shared helpers of the storage-engine tests: an in-memory file opener with
// fault injection (failed writes, a full disk, short reads), a fixed clock,
// and little-endian reads of file images.
#ifndef KYV_TESTS_DB_ENGINE_ENGINETESTKIT_H
#define KYV_TESTS_DB_ENGINE_ENGINETESTKIT_H

#include "db/engine/EngineServices.h"
#include "db/engine/FamilyFileStore.h"
#include "db/engine/FileAccess.h"

#include "afx/AfxExcept.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace kit {

inline int32_t Word(const std::string& bytes, size_t at)
{
    if (at + 4 > bytes.size()) return 0;
    const uint8_t* p = (const uint8_t*)bytes.data() + at;
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}
inline int Short(const std::string& bytes, size_t at)
{
    if (at + 2 > bytes.size()) return 0;
    const uint8_t* p = (const uint8_t*)bytes.data() + at;
    return p[0] | p[1] << 8;
}
inline int32_t Word(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}
inline void PutWord(uint8_t* p, int32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = (uint8_t)((uint32_t)v >> (8 * i));
}
inline void PutWord(std::string& bytes, size_t at, int32_t v) { PutWord((uint8_t*)&bytes[at], v); }

// Files held in memory, keyed by path. Faults:
//  writesLeft   >= 0: that many more writes succeed, then every write (and
//               every removal or cut of a file) fails;
//  failOnce     >= 0: that many more writes succeed, then one write fails and
//               the later ones succeed again (a passing fault);
//  onRemove     called after each removal of a file (a test arms a fault
//               there, e.g. once a commit has removed its journal);
//  sizeLimit    >= 0: a write that would end beyond it fails (a full disk);
//  readLimit    >= 0: reads see at most that many bytes of the file;
//  readThrows   1: every read throws std::bad_alloc, 2: a CMemoryException
//               of the class library (as memory running out would).
class MemoryOpener : public IFileOpener {
public:
    using Bytes = std::vector<uint8_t>;
    int writesLeft = -1;
    int failOnce = -1;
    std::function<void()> onRemove;
    int64_t sizeLimit = -1;
    int64_t readLimit = -1;
    int readThrows = 0;
    int writes = 0;  // writes that succeeded

    std::unique_ptr<IFileAccess> Open(const std::wstring& path, FileOpenMode mode) override
    {
        auto it = m_files.find(path);
        if (mode == FileOpenMode::CreateAlways) {
            m_files[path] = std::make_shared<Bytes>();
        } else if (it == m_files.end()) {
            if (mode != FileOpenMode::OpenAlways) return nullptr;
            m_files[path] = std::make_shared<Bytes>();
        }
        return std::unique_ptr<IFileAccess>(new File(*this, m_files[path], mode == FileOpenMode::ReadOnly || mode == FileOpenMode::Probe));
    }

    bool Remove(const std::wstring& path) override
    {
        if (writesLeft == 0) return false;  // a disk that refuses changes
        m_files.erase(path);
        if (onRemove) onRemove();
        return true;
    }
    bool Exists(const std::wstring& path) override { return m_files.count(path) != 0; }

    std::string Get(const std::wstring& path) const
    {
        auto it = m_files.find(path);
        return it == m_files.end() ? std::string() : std::string(it->second->begin(), it->second->end());
    }
    void Set(const std::wstring& path, const std::string& bytes)
    {
        m_files[path] = std::make_shared<Bytes>(bytes.begin(), bytes.end());
    }

private:
    class File : public IFileAccess {
    public:
        File(MemoryOpener& o, std::shared_ptr<Bytes> b, bool ro) : m_o(o), m_b(std::move(b)), m_ro(ro) {}
        uint32_t ReadAt(int64_t pos, void* buf, uint32_t len) override
        {
            if (m_o.readThrows == 1) throw std::bad_alloc();
            if (m_o.readThrows == 2) throw new CMemoryException;
            int64_t end = (int64_t)m_b->size();
            if (m_o.readLimit >= 0 && m_o.readLimit < end) end = m_o.readLimit;
            if (pos < 0 || pos >= end) return 0;
            uint32_t n = (uint32_t)std::min<int64_t>(len, end - pos);
            memcpy(buf, m_b->data() + pos, n);
            return n;
        }
        bool WriteAt(int64_t pos, const void* buf, uint32_t len) override
        {
            if (m_ro || pos < 0) return false;
            if (m_o.writesLeft == 0) return false;
            if (m_o.failOnce >= 0 && m_o.failOnce-- == 0) return false;
            if (m_o.sizeLimit >= 0 && pos + (int64_t)len > m_o.sizeLimit) return false;
            if (m_o.writesLeft > 0) --m_o.writesLeft;
            if ((int64_t)m_b->size() < pos + (int64_t)len) m_b->resize((size_t)(pos + len), 0);
            memcpy(m_b->data() + pos, buf, len);
            ++m_o.writes;
            return true;
        }
        bool Flush() override { return true; }
        int64_t Size() override { return (int64_t)m_b->size(); }
        bool Truncate(int64_t size) override
        {
            if (m_ro || size < 0 || m_o.writesLeft == 0) return false;
            if ((int64_t)m_b->size() > size) m_b->resize((size_t)size);
            return true;
        }

    private:
        MemoryOpener& m_o;
        std::shared_ptr<Bytes> m_b;
        bool m_ro;
    };
    std::map<std::wstring, std::shared_ptr<Bytes>> m_files;
};

// Installs a fixed clock (5 March 2002, 09:07:30, a Tuesday) for the life
// of the object.
class FixedClock {
public:
    static constexpr int32_t kSeconds = 1015319250;
    FixedClock()
    {
        EngineServices s = {};
        s.LocalTime = [](SYSTEMTIME* t) {
            *t = SYSTEMTIME{2002, 3, 2, 5, 9, 7, 30, 0};
        };
        s.Seconds = []() -> uint32_t { return (uint32_t)kSeconds; };
        SetEngineServices(s);
    }
    ~FixedClock() { SetEngineServices(EngineServices{}); }
};

// A new family file in memory, open in a store, with helpers that build
// families through the engine's own operations.
struct MemStore {
    MemoryOpener files;
    CFamilyFileStore store;
    const std::wstring path = L"m.kyv";
    MemStore()
    {
        store.SetFileOpener(&files);
        store.CreateNew(path);
        store.OpenStore(path, 0);
    }
    std::string Bytes() const { return files.Get(path); }

    // A live individual of the given sex.
    int32_t Person(char sex = 'M')
    {
        uint8_t rec[221];
        const int32_t n = store.NewIndividualNumber(0, rec, nullptr);
        rec[202] = (uint8_t)sex;
        store.WriteRecord(kTypeIndividual, n, rec);
        return n;
    }
    // A marriage linked into both spouses' chains (0 = no such spouse).
    int32_t Marriage(int32_t husband, int32_t wife)
    {
        uint8_t rec[106];
        const int32_t m = store.NewMarriageNumber(0, rec, husband, wife);
        store.WriteRecord(kTypeMarriage, m, rec);
        if (husband) store.AppendHusbandMarriage(husband, m, 0);
        if (wife) store.AppendWifeMarriage(wife, m, 0);
        return m;
    }
    // A family link of child in marriage m, appended to both rings; the
    // sealing byte 36 and date byte 16 are set when asked.
    int32_t Child(int32_t m, int32_t child, bool temple = false, bool dated = false)
    {
        uint8_t link[46];
        const int32_t l = store.NewRecordNumber(kTypeFamilyLink, 0, link);
        PutWord(link + 12, child);
        if (temple) link[36] = 1;
        if (dated) link[16] = 7;
        store.WriteRecord(kTypeFamilyLink, l, link);
        // A parentless link first, then moved into the family.
        uint8_t ind[221];
        store.ReadRecord(kTypeIndividual, child, ind);
        if (Word(ind + 8) == 0) {
            PutWord(ind + 8, l);
            store.WriteRecord(kTypeIndividual, child, ind);
        } else {
            // Into the child's ring after its first link.
            uint8_t first[46];
            const int32_t f = Word(ind + 8);
            store.ReadRecord(kTypeFamilyLink, f, first);
            PutWord(link + 8, Word(first + 8));
            store.WriteRecord(kTypeFamilyLink, l, link);
            PutWord(first + 8, l);
            store.WriteRecord(kTypeFamilyLink, f, first);
        }
        store.MoveChildToMarriage(child, 0, m, 0);
        return l;
    }
    // An event appended to its owner's chain ('I' individual, 'M' marriage).
    int32_t Event(int32_t owner, char letter)
    {
        uint8_t ev[59];
        const int32_t e = store.NewRecordNumber(kTypeEvent, 0, ev);
        ev[44] = (uint8_t)letter;
        store.WriteRecord(kTypeEvent, e, ev);
        store.AppendEvent(e, owner, letter);
        return e;
    }
    // A live citation linked to an owner's chain for a letter.
    int32_t Citation(int32_t owner, char letter)
    {
        uint8_t cit[145];
        const int32_t c = store.NewRecordNumber(kTypeCitation, 0, cit);
        cit[132] = (uint8_t)letter;
        store.WriteRecord(kTypeCitation, c, cit);
        store.LinkCitation(c, owner, letter);
        return c;
    }
    int32_t WordOf(int type, int32_t n, int offset)
    {
        uint8_t rec[kMaxRecordSize];
        store.ReadRecord(type, n, rec);
        return Word(rec + offset);
    }
    int ByteOf(int type, int32_t n, int offset)
    {
        uint8_t rec[kMaxRecordSize];
        store.ReadRecord(type, n, rec);
        return rec[offset];
    }
    void SetWordOf(int type, int32_t n, int offset, int32_t v) { store.SetRecordWord(type, n, offset, v); }
    int State(int type, int32_t n)
    {
        uint8_t rec[kMaxRecordSize];
        return store.GetRecordState(type, n, rec);
    }
};

} // namespace kit

#endif
