// bench/BenchSampler.h
// A processor-time sampler for the benches: while a Profile object lives
// and the environment variable KYV_PROFILE names a file stem, a timer
// thread stops the measured thread about every millisecond, and when that
// thread has used processor time since the last look, walks its stack
// (the unwind tables of the program) and notes the return addresses that
// lie in the program's own module, as offsets from its base. At the end
// the stacks go to "<stem>-<name>.txt", one sample a line, innermost frame
// first; scripts/bench_profile.py names the functions (with the program's
// symbols) and prints where the time went, by function itself and by
// function with its callees. Without KYV_PROFILE the object does nothing.
#ifndef KYV_BENCH_BENCHSAMPLER_H
#define KYV_BENCH_BENCHSAMPLER_H

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchsampler {

class Profile {
public:
    explicit Profile(const char* name)
    {
        const char* stem = getenv("KYV_PROFILE");
        if (!stem || !*stem)
            return;
        m_path = std::string(stem) + "-" + name + ".txt";
        m_base = (DWORD64)GetModuleHandleW(nullptr);
        IMAGE_DOS_HEADER* dos = (IMAGE_DOS_HEADER*)m_base;
        IMAGE_NT_HEADERS* nt = (IMAGE_NT_HEADERS*)(m_base + dos->e_lfanew);
        m_end = m_base + nt->OptionalHeader.SizeOfImage;
        ReadModules();
        m_samples.reserve(1 << 16);
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &m_target, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        m_thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        SetThreadPriority(m_thread, THREAD_PRIORITY_TIME_CRITICAL);
    }
    ~Profile()
    {
        if (!m_thread)
            return;
        m_stop = true;
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_target);
        FILE* out = fopen(m_path.c_str(), "w");
        if (!out)
            return;
        fprintf(out, "# samples %zu\n", m_samples.size());
        for (const std::vector<DWORD64>& stack : m_samples) {
            for (size_t i = 0; i < stack.size(); ++i)
                fprintf(out, i ? " %llx" : "%llx", (unsigned long long)stack[i]);
            fputc('\n', out);
        }
        fclose(out);
        printf("profile: %zu samples in %s\n", m_samples.size(), m_path.c_str());
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

private:
    static ULONGLONG ThreadTicks(HANDLE thread)
    {
        FILETIME created, ended, kernel, user;
        if (!GetThreadTimes(thread, &created, &ended, &kernel, &user))
            return 0;
        const auto t = [](const FILETIME& f) { return (ULONGLONG)f.dwHighDateTime << 32 | f.dwLowDateTime; };
        return t(kernel) + t(user);
    }
    static DWORD WINAPI Run(void* self)
    {
        static_cast<Profile*>(self)->Loop();
        return 0;
    }
    void Loop()
    {
        ULONGLONG last = ThreadTicks(m_target);
        while (!m_stop) {
            Sleep(1);
            const ULONGLONG now = ThreadTicks(m_target);
            if (now == last)
                continue;  // the thread waited: no processor time to place
            last = now;
            if (SuspendThread(m_target) == (DWORD)-1)
                continue;
            // Nothing that takes a lock (the heap's, the loader's) while the
            // thread stands: it may hold one.
            CONTEXT context = {};
            context.ContextFlags = CONTEXT_FULL;
            DWORD64 frames[kDepth];
            int depth = 0;
            if (GetThreadContext(m_target, &context))
                depth = Walk(context, frames);
            ResumeThread(m_target);
            m_samples.emplace_back(frames, frames + depth);
        }
    }
    static constexpr int kDepth = 96;
    // The unwind tables of every module loaded now, read without the
    // loader's lock later.
    struct Module {
        DWORD64 base, end;
        const RUNTIME_FUNCTION* table;
        size_t count;
    };
    void ReadModules()
    {
        HMODULE modules[1024];
        DWORD needed = 0;
        if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &needed))
            return;
        for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 1024; ++i) {
            const DWORD64 base = (DWORD64)modules[i];
            const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
            const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION];
            if (!dir.VirtualAddress || !dir.Size)
                continue;
            m_modules.push_back({base, base + nt->OptionalHeader.SizeOfImage,
                                 (const RUNTIME_FUNCTION*)(base + dir.VirtualAddress),
                                 dir.Size / sizeof(RUNTIME_FUNCTION)});
        }
    }
    const RUNTIME_FUNCTION* Lookup(DWORD64 pc, DWORD64& base) const
    {
        for (const Module& m : m_modules) {
            if (pc < m.base || pc >= m.end)
                continue;
            base = m.base;
            const DWORD rva = (DWORD)(pc - m.base);
            size_t lo = 0, hi = m.count;
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                if (rva < m.table[mid].BeginAddress)
                    hi = mid;
                else if (rva >= m.table[mid].EndAddress)
                    lo = mid + 1;
                else
                    return &m.table[mid];
            }
            return nullptr;
        }
        return nullptr;
    }
    // The return addresses of the program's module, innermost first; the
    // walk ends at a frame outside every known module.
    int Walk(CONTEXT context, DWORD64* frames)
    {
        int n = 0;
        for (int step = 0; step < kDepth && context.Rip && n < kDepth; ++step) {
            if (context.Rip >= m_base && context.Rip < m_end)
                frames[n++] = context.Rip - m_base;
            DWORD64 imageBase = 0;
            const RUNTIME_FUNCTION* entry = Lookup(context.Rip, imageBase);
            if (!entry) {
                if (!imageBase)
                    break;  // not in a module we know
                // A leaf function: the return address is on top of the stack.
                context.Rip = *(DWORD64*)context.Rsp;
                context.Rsp += 8;
                continue;
            }
            void* handlerData = nullptr;
            DWORD64 frame = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, (PRUNTIME_FUNCTION)entry, &context,
                             &handlerData, &frame, nullptr);
        }
        return n;
    }

    std::string m_path;
    DWORD64 m_base = 0, m_end = 0;
    HANDLE m_target = nullptr, m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::vector<Module> m_modules;
    std::vector<std::vector<DWORD64>> m_samples;
};

} // namespace benchsampler

#endif
