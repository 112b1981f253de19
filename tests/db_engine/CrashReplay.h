// tests/db_engine/CrashReplay.h
// A file layer for power-cut tests: files held in memory whose every
// change (create, write, cut short, flush, remove) is recorded in order,
// and the files a power cut leaves when it strikes after the first k
// recorded changes.
// The disk model: a create or a remove reaches the disk at once (the file
// system journals its own names); the writes and cuts of a file since its
// last flush may be lost, and what survives of them need not be what came
// first. Three outcomes of a cut are built: every unflushed change lost,
// every one kept (the program stopped, the system went on), and every
// other one kept (the first lost, the second kept, ...: later writes on
// the disk without earlier ones).
#ifndef KYV_TESTS_DB_ENGINE_CRASHREPLAY_H
#define KYV_TESTS_DB_ENGINE_CRASHREPLAY_H

#include "db/engine/CheckRepair.h"
#include "db/engine/FileAccess.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "tests/db_engine/RecordLayerKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace crash {

using Files = std::map<std::wstring, std::string>;

struct Op {
    enum Kind { kCreate, kWrite, kTruncate, kFlush, kRemove } kind;
    std::wstring path;
    int64_t pos = 0;    // kWrite: where; kTruncate: the new size
    std::string bytes;  // kWrite: what
};

// Files in memory; while `recording` is set every change is appended to ops.
class RecordingOpener : public IFileOpener {
public:
    Files files;
    std::vector<Op> ops;
    bool recording = false;

    std::unique_ptr<IFileAccess> Open(const std::wstring& path, FileOpenMode mode) override
    {
        const bool exists = files.count(path) != 0;
        if (mode == FileOpenMode::CreateAlways || (!exists && mode == FileOpenMode::OpenAlways)) {
            files[path].clear();
            Note({Op::kCreate, path});
        } else if (!exists) {
            return nullptr;
        }
        const bool readOnly = mode == FileOpenMode::ReadOnly || mode == FileOpenMode::Probe;
        return std::unique_ptr<IFileAccess>(new File(*this, path, readOnly));
    }
    bool Remove(const std::wstring& path) override
    {
        if (files.erase(path)) Note({Op::kRemove, path});
        return true;
    }
    bool Exists(const std::wstring& path) override { return files.count(path) != 0; }

private:
    void Note(Op op)
    {
        if (recording) ops.push_back(std::move(op));
    }

    class File : public IFileAccess {
    public:
        File(RecordingOpener& o, std::wstring path, bool readOnly) : m_o(o), m_path(std::move(path)), m_ro(readOnly) {}
        uint32_t ReadAt(int64_t pos, void* buf, uint32_t len) override
        {
            const std::string* b = Bytes();
            if (!b || pos < 0 || pos >= (int64_t)b->size()) return 0;
            const uint32_t n = (uint32_t)std::min<int64_t>(len, (int64_t)b->size() - pos);
            memcpy(buf, b->data() + pos, n);
            return n;
        }
        bool WriteAt(int64_t pos, const void* buf, uint32_t len) override
        {
            std::string* b = Bytes();
            if (!b || m_ro || pos < 0) return false;
            if ((int64_t)b->size() < pos + (int64_t)len) b->resize((size_t)(pos + len), '\0');
            memcpy(&(*b)[(size_t)pos], buf, len);
            m_o.Note({Op::kWrite, m_path, pos, std::string((const char*)buf, len)});
            return true;
        }
        bool Flush() override
        {
            if (!Bytes()) return false;
            if (!m_ro) m_o.Note({Op::kFlush, m_path});
            return true;
        }
        int64_t Size() override
        {
            const std::string* b = Bytes();
            return b ? (int64_t)b->size() : -1;
        }
        bool Truncate(int64_t size) override
        {
            std::string* b = Bytes();
            if (!b || m_ro || size < 0) return false;
            if ((int64_t)b->size() > size) {
                b->resize((size_t)size);
                m_o.Note({Op::kTruncate, m_path, size});
            }
            return true;
        }

    private:
        std::string* Bytes()
        {
            auto it = m_o.files.find(m_path);
            return it == m_o.files.end() ? nullptr : &it->second;
        }
        RecordingOpener& m_o;
        std::wstring m_path;
        bool m_ro;
    };
};

// What survives of the changes a file had not flushed when the power went.
enum class Cut { kLoseUnflushed, kKeepAll, kKeepEveryOther };

inline void Apply(std::string& bytes, const Op& op)
{
    if (op.kind == Op::kWrite) {
        if ((int64_t)bytes.size() < op.pos + (int64_t)op.bytes.size())
            bytes.resize((size_t)op.pos + op.bytes.size(), '\0');
        memcpy(&bytes[(size_t)op.pos], op.bytes.data(), op.bytes.size());
    } else if (op.kind == Op::kTruncate && (int64_t)bytes.size() > op.pos) {
        bytes.resize((size_t)op.pos);
    }
}

// The files on the disk when the power goes after the first k of ops,
// which were recorded from the state `before` on.
inline Files AfterCut(const Files& before, const std::vector<Op>& ops, size_t k, Cut cut)
{
    struct Disk {
        std::string durable;
        std::vector<const Op*> pending;
    };
    std::map<std::wstring, Disk> disk;
    for (const auto& f : before) disk[f.first].durable = f.second;
    for (size_t i = 0; i < k && i < ops.size(); ++i) {
        const Op& op = ops[i];
        switch (op.kind) {
        case Op::kCreate: disk[op.path] = Disk(); break;
        case Op::kRemove: disk.erase(op.path); break;
        case Op::kWrite:
        case Op::kTruncate: disk[op.path].pending.push_back(&op); break;
        case Op::kFlush: {
            Disk& d = disk[op.path];
            for (const Op* p : d.pending) Apply(d.durable, *p);
            d.pending.clear();
            break;
        }
        }
    }
    Files out;
    for (auto& f : disk) {
        std::string bytes = f.second.durable;
        for (size_t i = 0; i < f.second.pending.size(); ++i)
            if (cut == Cut::kKeepAll || (cut == Cut::kKeepEveryOther && i % 2 == 1)) Apply(bytes, *f.second.pending[i]);
        out[f.first] = std::move(bytes);
    }
    return out;
}


// ---- Reopening what a cut left ----------------------------------------------------

// The check's sink: counts nothing itself; the run counts the findings.
class QuietSink : public ICheckRepairSink {
public:
    int Progress(unsigned, int64_t, int64_t, int) override { return 1; }
    int WriteLine(const CheckMessage&, int64_t) override { return 1; }
    void ShowMessage(const CheckMessage& m) override { shown.push_back(m.id); }
    std::vector<unsigned> shown;
};

inline std::wstring NoteOf(LONG n, RecordKind kind)
{
    wchar_t* text = K5_GetNoteText(n, 0, kind, 0, 1, 0);
    std::wstring out = text ? text : L"";
    K5_FreeText(text);
    return out;
}

// What the open file holds, read through the K5_ functions: counts, every
// individual and marriage with its state, name, sex, note and relations,
// and the alphabetical order.
inline std::wstring Dump()
{
    std::wostringstream out;
    for (RecordKind kind : {kKindIndividual, kKindMarriage, kKindNote, kKindEvent, kKindFamilyLink, kKindCitation})
        out << L"kind " << (int)CodeOf(kind) << L": highest " << K5_GetHighestRecordNumber(kind) << L", live "
            << K5_GetActiveRecordCount(kind) << L"\n";
    std::vector<int32_t> list;
    for (LONG n = 1; n <= K5_GetHighestRecordNumber(kKindIndividual); ++n) {
        out << L"I" << n;
        CIndividual ind;
        if (K5_IsRecordDeleted(kKindIndividual, n) || K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) != 1) {
            out << L" gone\n";
            continue;
        }
        out << L" " << (const wchar_t*)ind.GetNameText(kNamePrimary) << L" " << (wchar_t)ind.GetSexLetter()
            << L" note[" << NoteOf(n, kKindIndividual) << L"] parents " << ind.m_nParentsMarriage;
        K5_GetRelationList(list, kRelMarriages, 0, n, 0);
        out << L" marriages";
        for (int32_t m : list) out << L" " << m;
        out << L"\n";
    }
    for (LONG m = 1; m <= K5_GetHighestRecordNumber(kKindMarriage); ++m) {
        out << L"M" << m;
        CMarriage mar;
        if (K5_IsRecordDeleted(kKindMarriage, m) || K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact) != 1) {
            out << L" gone\n";
            continue;
        }
        out << L" " << mar.m_nHusband << L"+" << mar.m_nWife << L" children";
        K5_GetRelationList(list, kRelChildren, 0, m, 0);
        for (int32_t c : list) out << L" " << c;
        out << L"\n";
    }
    out << L"alphabetical";
    for (int32_t n : K5_GetAlphaOrder()) out << L" " << n;
    return out.str();
}

// The files opened in a fresh engine as the program opens them. Empty when
// they open sound; else what was wrong. state receives the Dump.
inline std::string OpenSound(const Files& files, const wchar_t* path, std::wstring& state)
{
    RecordingOpener disk;
    disk.files = files;
    CFamilyFile engine;
    engine.SetFileOpener(&disk);
    CFamilyFile* previous = K5_SetEngine(&engine);
    rlkit::MessageCapture::Messages().clear();
    std::string wrong;
    const int opened = K5_OpenFile(path, kFileCurrent);
    if (opened != 1) wrong += "opened " + std::to_string(opened) + "; ";
    if (K5_GetReadOnlyState() & 1) wrong += "read-only; ";
    if (!rlkit::MessageCapture::Messages().empty()) wrong += "a message; ";
    if (opened >= 1) {
        QuietSink sink;
        CCheckRepair check(engine, path, 0, sink);
        if (check.Run() != 1 || check.Findings() != 0)
            wrong += "check: " + std::to_string(check.Findings()) + " findings; ";
        state = Dump();
    }
    K5_CloseFileSimple();
    K5_SetEngine(previous);
    return wrong;
}

// Every cut of the recorded changes ops, made from the files before on
// (after: the files once they were all made), opens sound and holds the
// state before or the state after; after the last change, the state after.
inline void ExpectEveryCutSound(const Files& before, const Files& after, const std::vector<Op>& ops,
                                const wchar_t* path)
{
    std::wstring oldState, newState;
    ASSERT_EQ(OpenSound(before, path, oldState), "");
    ASSERT_EQ(OpenSound(after, path, newState), "");
    ASSERT_NE(oldState, newState);
    ASSERT_GT(ops.size(), 2u);
    size_t flushes = 0;
    for (const Op& op : ops) flushes += op.kind == Op::kFlush;
    EXPECT_GE(flushes, 2u);  // the journal's, the family file's

    for (size_t k = 0; k <= ops.size(); ++k) {
        for (Cut cut : {Cut::kLoseUnflushed, Cut::kKeepAll, Cut::kKeepEveryOther}) {
            SCOPED_TRACE("cut after " + std::to_string(k) + " of " + std::to_string(ops.size()) +
                         " changes, outcome " + std::to_string((int)cut));
            std::wstring state;
            EXPECT_EQ(OpenSound(AfterCut(before, ops, k, cut), path, state), "");
            if (k == ops.size()) EXPECT_TRUE(state == newState) << "the commit did not reach the disk";
            else EXPECT_TRUE(state == oldState || state == newState) << "a state between the two";
        }
    }
}

} // namespace crash

#endif
