// tests/media/MediaPlaybackTest.cpp
// Sound and video playback, one at a time: the state after each kind of
// file played with and without waiting (a wave sound on ALSA's null device,
// a small uncompressed AVI, a MIDI file that finds no synthesiser, an MPEG
// file played by the recorder program the test registers for .mpg), what
// a stop leaves behind, the files that never reach a player, and the wait
// for a player the shell started (messages dispatched, a key ends it, the
// player is never ended by us).
#include <gtest/gtest.h>

#include "media/MediaPlayback.h"
#include "tests/app/ShellRecorder.h"
#include "tests/support/TestPaths.h"

#include <mmsystem.h>

#include <cstdint>
#include <string>

namespace {

void Put16(std::string& s, uint32_t v) { s += char(v & 0xFF); s += char(v >> 8 & 0xFF); }
void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF); Put16(s, v >> 16); }
void PutBE32(std::string& s, uint32_t v) { for (int b = 24; b >= 0; b -= 8) s += char(v >> b & 0xFF); }

// A chunk: four-letter id, little-endian size, data, pad byte to even.
std::string Chunk(const char* id, const std::string& data)
{
    std::string s(id, 4);
    Put32(s, (uint32_t)data.size());
    s += data;
    if (data.size() & 1) s += '\0';
    return s;
}
std::string List(const char* type, const std::string& data) { return Chunk("LIST", std::string(type, 4) + data); }

// 0.15 s of a square wave, 8 kHz, 8-bit mono PCM.
std::string WaveFile()
{
    std::string fmt;
    Put16(fmt, 1); Put16(fmt, 1); Put32(fmt, 8000); Put32(fmt, 8000); Put16(fmt, 1); Put16(fmt, 8);
    std::string samples;
    for (int i = 0; i < 1200; ++i) samples += char((i / 10) % 2 ? 0xC0 : 0x40);
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", fmt) + Chunk("data", samples));
}

// Three 16 x 16 frames of uncompressed 24-bit video at 10 frames a second.
std::string AviFile()
{
    const uint32_t w = 16, h = 16, frames = 3, frameBytes = w * h * 3;
    std::string avih;
    Put32(avih, 100000); Put32(avih, frameBytes * 10); Put32(avih, 0); Put32(avih, 0x10);   // AVIF_HASINDEX
    Put32(avih, frames); Put32(avih, 0); Put32(avih, 1); Put32(avih, frameBytes);
    Put32(avih, w); Put32(avih, h);
    for (int i = 0; i < 4; ++i) Put32(avih, 0);
    std::string strh("vidsDIB ", 8);
    Put32(strh, 0); Put16(strh, 0); Put16(strh, 0); Put32(strh, 0);
    Put32(strh, 1); Put32(strh, 10); Put32(strh, 0); Put32(strh, frames);   // scale, rate, start, length
    Put32(strh, frameBytes); Put32(strh, 0xFFFFFFFF); Put32(strh, 0);
    Put16(strh, 0); Put16(strh, 0); Put16(strh, (uint16_t)w); Put16(strh, (uint16_t)h);
    std::string strf;
    Put32(strf, 40); Put32(strf, w); Put32(strf, h); Put16(strf, 1); Put16(strf, 24);
    Put32(strf, 0); Put32(strf, frameBytes); Put32(strf, 0); Put32(strf, 0); Put32(strf, 0); Put32(strf, 0);
    std::string movi, idx;
    uint32_t offset = 4;
    for (uint32_t f = 0; f < frames; ++f) {
        std::string pixels(frameBytes, char(0x30 + 0x40 * f));
        idx += "00db"; Put32(idx, 0x10); Put32(idx, offset); Put32(idx, frameBytes);
        const std::string c = Chunk("00db", pixels);
        movi += c;
        offset += (uint32_t)c.size();
    }
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    return Chunk("RIFF", "AVI " + hdrl + List("movi", movi) + Chunk("idx1", idx));
}

// One note of a format-0 standard MIDI file.
std::string MidiFile()
{
    std::string s("MThd", 4);
    PutBE32(s, 6); s += std::string("\0\0\0\1\0\x60", 6);
    const std::string track("\x00\x90\x3C\x40\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
    s += "MTrk"; PutBE32(s, (uint32_t)track.size());
    return s + track;
}

// The number of MCI devices open in this process.
DWORD OpenMciDevices()
{
    DWORD count = 0;
    MCI_SYSINFO_PARMSW info{};
    info.lpstrReturn = reinterpret_cast<LPWSTR>(&count);
    info.dwRetSize = sizeof count;
    mciSendCommandW(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY | MCI_SYSINFO_OPEN, (DWORD_PTR)&info);
    return count;
}

// The recorder's class name and the mutex it holds while it stays: the
// test programs that run at the same time use their own.
const wchar_t kPlayerClass[] = L"KyvMediaTestPlayer";
const wchar_t kPlayerMutex[] = L"KyvMediaTestPlayerRuns";

// True while a recorder started with KYV_RECORDER_HOLD_MS still runs.
bool RecorderRuns()
{
    HANDLE probe = CreateMutexW(nullptr, FALSE, kPlayerMutex);
    const bool existed = probe && GetLastError() == ERROR_ALREADY_EXISTS;
    if (probe) CloseHandle(probe);
    return existed;
}

// Waits up to ms for the recorders still holding to end.
void WaitForRecorders(DWORD ms)
{
    for (DWORD waited = 0; RecorderRuns() && waited < ms; waited += 100) Sleep(100);
}

struct Media {
    testpaths::ScratchDir dir;
    std::wstring wave, avi, midi, mpeg, folder;
    Media()
    {
        wave = dir.File(L"voix d'Éloïse.wav");
        avi = dir.File(L"clip.avi");
        midi = dir.File(L"song.mid");
        folder = dir.File(L"家族 の 記録");
        CreateDirectoryW(folder.c_str(), nullptr);
        mpeg = folder + L"\\Été à Kyōto 1936.mpg";
        testpaths::WriteFileBytes(wave, WaveFile());
        testpaths::WriteFileBytes(avi, AviFile());
        testpaths::WriteFileBytes(midi, MidiFile());
        testpaths::WriteFileBytes(mpeg, std::string("\0\0\1\xBA", 4));
    }
    ~Media() { StopMediaPlayback(); }
};

} // namespace

// Each kind, with and without waiting: the result, the state it leaves, and
// what a stop leaves (state 0, no MCI device open).
TEST(MediaPlayback, StateTable)
{
    Media m;
    apptest::RecorderAssociations shell(kPlayerClass, {L".mpg"});
    apptest::RecorderLog log(m.dir.File(L"recorder.log"));
    const DWORD devicesBefore = OpenMciDevices();
    struct Case {
        const std::wstring* path;
        int wait;
        int result;        // 1, 0, -2, -3, or 99 for "a device identifier"
        const char* why;
    } const cases[] = {
        {&m.wave, 1, 1, "a wave sound played to its end on the null device"},
        {&m.wave, 0, kPlaybackWave, "a wave sound playing on"},
        {&m.avi, 1, 1, "an AVI played to its end, its device closed"},
        {&m.avi, 0, 99, "an AVI playing on its open device"},
        {&m.midi, 1, 0, "no sequencer: failure, nothing left open"},
        {&m.midi, 0, 99, "without waiting the device opens and stays open until the stop"},
        {&m.mpeg, 0, kPlaybackProgram, "the shell's player started, its handle held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int result = PlayMediaFile(c.path->c_str(), c.wait);
        if (c.result == 99) {
            EXPECT_GT(result, 0);
            EXPECT_EQ(OpenMciDevices(), devicesBefore + 1);
        } else {
            EXPECT_EQ(result, c.result);
        }
        // 1 means "played to its end" only while waiting; else it is device 1.
        EXPECT_EQ(GetMediaPlaybackState(), c.wait && result == 1 ? 0 : result);
        StopMediaPlayback();
        EXPECT_EQ(GetMediaPlaybackState(), kPlaybackIdle);
        EXPECT_EQ(OpenMciDevices(), devicesBefore);
    }
    // The recorder got the path with its blanks and non-Latin letters whole
    // (the association knows no "Play", so "Open" started it).
    const auto starts = log.Starts(1);
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_GE(starts[0].size(), 1u);
    EXPECT_EQ(starts[0][0], m.mpeg);
}

// Starting a second file stops the first: an AVI left playing is closed by
// the wave sound that follows.
TEST(MediaPlayback, OneAtATime)
{
    Media m;
    const DWORD devicesBefore = OpenMciDevices();
    ASSERT_GT(PlayMediaFile(m.avi.c_str(), 0), 0);
    EXPECT_EQ(OpenMciDevices(), devicesBefore + 1);
    EXPECT_EQ(PlayMediaFile(m.wave.c_str(), 0), kPlaybackWave);
    EXPECT_EQ(OpenMciDevices(), devicesBefore);
    EXPECT_EQ(GetMediaPlaybackState(), kPlaybackWave);
}

// Paths from a family file never start programs, scripts, links, folders
// or addresses, with any verb; a missing file plays nothing either.
TEST(MediaPlayback, OnlySoundAndVideoFilesReachAPlayer)
{
    Media m;
    apptest::RecorderAssociations shell(kPlayerClass, {L".bat", L".txt", L".mpg", L".mp3"});
    apptest::RecorderLog log(m.dir.File(L"recorder.log"));
    const std::wstring folderNamedAsVideo = m.dir.File(L"folder.mpg");
    CreateDirectoryW(folderNamedAsVideo.c_str(), nullptr);
    for (const wchar_t* name : {L"tool.exe", L"run.bat", L"shortcut.lnk", L"notes.txt", L"noextension"})
        testpaths::WriteFileBytes(m.dir.File(name), "MZ");
    const std::wstring refused[] = {
        m.dir.File(L"tool.exe"), m.dir.File(L"run.bat"), m.dir.File(L"shortcut.lnk"), m.dir.File(L"notes.txt"),
        m.dir.File(L"noextension"), folderNamedAsVideo, m.dir.File(L"missing.mpg"), m.dir.File(L"missing.wav"),
        L"http://example.invalid/clip.mpg", L"",
    };
    for (const std::wstring& path : refused) {
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_FALSE(IsSoundOrVideoFile(path.c_str()));
        EXPECT_EQ(PlaySoundOrVideoFile(path.c_str()), 0);
        EXPECT_EQ(PlayMediaFile(path.c_str(), 0), 0);
        EXPECT_EQ(GetMediaPlaybackState(), kPlaybackIdle);
    }
    EXPECT_TRUE(log.Starts(1, 1500).empty()) << "nothing was started";
    EXPECT_TRUE(IsSoundOrVideoFile(m.wave.c_str()));
    // A sound of another kind than the ones played here goes to the shell.
    const std::wstring mp3 = m.folder + L"\\Гимн.MP3";
    testpaths::WriteFileBytes(mp3, "ID3");
    EXPECT_EQ(PlaySoundOrVideoFile(mp3.c_str()), kPlaybackProgram);
    const auto starts = log.Starts(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0][0], mp3);
}

// Waiting for the shell's player: messages are dispatched all the while,
// the wait ends when the player ends; a key ends it early and the player
// goes on running; a stop without waiting never ends the player either.
TEST(MediaPlayback, WaitingForTheShellsPlayer)
{
    Media m;
    apptest::RecorderAssociations shell(kPlayerClass, {L".mpg"});
    apptest::RecorderLog log(m.dir.File(L"recorder.log"));
    WaitForRecorders(10000);
    ASSERT_FALSE(RecorderRuns());

    static int ticks = 0;
    static HWND window = nullptr;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_TIMER && w == 1) ++ticks;
        if (msg == WM_TIMER && w == 2) {
            KillTimer(h, 2);
            PostMessageW(h, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        return DefWindowProcW(h, msg, w, l);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KyvPlaybackWaitTest";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);

    // The player ends by itself after 1.5 s; a 100 ms timer goes on ticking.
    SetEnvironmentVariableW(L"KYV_RECORDER_MUTEX", kPlayerMutex);
    SetEnvironmentVariableW(L"KYV_RECORDER_HOLD_MS", L"1500");
    SetTimer(window, 1, 100, nullptr);
    ticks = 0;
    DWORD start = GetTickCount();
    EXPECT_EQ(PlayMediaFile(m.mpeg.c_str(), 1), 1);
    DWORD took = GetTickCount() - start;
    KillTimer(window, 1);
    EXPECT_GE(took, 1300u);
    EXPECT_LT(took, 15000u);
    EXPECT_GE(ticks, 5) << "the timer kept running while waiting";
    EXPECT_EQ(GetMediaPlaybackState(), kPlaybackIdle);

    // A player that stays: a key in the program's window ends the wait; the
    // player is left running.
    SetEnvironmentVariableW(L"KYV_RECORDER_HOLD_MS", L"4000");
    SetTimer(window, 2, 300, nullptr);
    start = GetTickCount();
    EXPECT_EQ(PlayMediaFile(m.mpeg.c_str(), 1), 1);
    took = GetTickCount() - start;
    EXPECT_LT(took, 3500u) << "the key ended the wait";
    // The key may come before the player has started up (it holds for 4 s
    // once running): it is given the time to appear.
    for (int i = 0; i < 50 && !RecorderRuns(); ++i) Sleep(100);
    EXPECT_TRUE(RecorderRuns()) << "the player was not ended";
    WaitForRecorders(10000);

    // Not waiting: a stop lets the handle go and leaves the player running.
    EXPECT_EQ(PlayMediaFile(m.mpeg.c_str(), 0), kPlaybackProgram);
    for (int i = 0; i < 50 && !RecorderRuns(); ++i) Sleep(100);
    StopMediaPlayback();
    EXPECT_EQ(GetMediaPlaybackState(), kPlaybackIdle);
    EXPECT_TRUE(RecorderRuns()) << "the player was not ended";
    WaitForRecorders(10000);

    SetEnvironmentVariableW(L"KYV_RECORDER_HOLD_MS", nullptr);
    SetEnvironmentVariableW(L"KYV_RECORDER_MUTEX", nullptr);
    DestroyWindow(window);
    EXPECT_EQ(log.Starts(3).size(), 3u);
}
