#include "core/BgmManager.h"
#include "core/DataStream.h"
#include "core/Report.h"
#include "tests/core/SmfBuilder.h"
#include "tests/support/MainWindowProbe.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Each test gets a project folder with bgm\ holding the generated tone and a short MIDI song,
// and Vox.dll writes its calls into vox.log there.
class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryA("bgm", nullptr);
        ASSERT_TRUE(CopyFileA((ProgramFolder() + "tone.ogg").c_str(), "bgm\\Tone.ogg", FALSE));
        SmfBuilder smf(0, 96);
        smf.Track().Ev(0, { 0x90, 60, 100 }).End(96);
        ASSERT_TRUE(smf.SaveTo("bgm\\Song.mid"));
        ASSERT_TRUE(CreateReport("Report.txt"));
        m_strLog = m_cFolder.Path() + "\\vox.log";
        SetEnvironmentVariableA(VOX_LOG_VARIABLE, m_strLog.c_str());
        _putenv("VORNELDA_BOX_ANSWER=yes");
    }
    void TearDown() override
    {
        SetEnvironmentVariableA(VOX_LOG_VARIABLE, nullptr);
        _putenv("VORNELDA_BOX_ANSWER=");
    }
    std::vector<std::string> VoxLog()
    {
        std::vector<std::string> lines;
        std::string text = ReadFileText(m_strLog.c_str()), line;
        for (char c : text) {
            if (c == '\r') continue;
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        return lines;
    }
    // The lines Vox.dll logged so far, and forgets them.
    std::vector<std::string> TakeVoxLog()
    {
        std::vector<std::string> lines = VoxLog();
        DeleteFileA(m_strLog.c_str());
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Bounded generously: on a loaded machine the library's playing thread may wait seconds for its turn.
    bool WaitForVoxLine(const std::string& line, DWORD timeoutMs = 60000)
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            if (Has(VoxLog(), line)) return true;
            Sleep(10);
        }
        return false;
    }

    TestFolder  m_cFolder;
    std::string m_strLog;
};

} // namespace

TEST_F(Music, VoxDllDecodesOggAndRepeatsAsAsked)
{
    HMODULE module = LoadLibraryA((ProgramFolder() + VOX_DLL_NAME).c_str());
    ASSERT_NE(module, nullptr);
    CreateVoxProc create = reinterpret_cast<CreateVoxProc>(reinterpret_cast<void*>(GetProcAddress(module, VOX_CREATE_EXPORT)));
    ASSERT_NE(create, nullptr);
    VoxObject* vox = create();
    ASSERT_NE(vox, nullptr);
    EXPECT_EQ(vox->lpOps->lpOpen(vox, "bgm\\Song.mid"), 0);      // not an OGG file
    EXPECT_EQ(vox->lpOps->lpOpen(vox, "bgm\\Missing.ogg"), 0);
    ASSERT_NE(vox->lpOps->lpOpen(vox, "bgm\\Tone.ogg"), 0);
    vox->lpOps->lpSetLoop(vox, 1);
    vox->lpOps->lpPlay(vox);
    ASSERT_TRUE(WaitForVoxLine("End")) << ReadFileText(m_strLog.c_str());
    std::vector<std::string> log = TakeVoxLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("Loop")), 1);
    EXPECT_TRUE(Has(log, "Play"));

    vox->lpOps->lpSetLoop(vox, VOX_LOOP_ENDLESS);
    vox->lpOps->lpPlay(vox);
    EXPECT_TRUE(WaitForVoxLine("Loop")) << ReadFileText(m_strLog.c_str());
    vox->lpOps->lpStop(vox);
    log = TakeVoxLog();
    EXPECT_GE(std::count(log.begin(), log.end(), std::string("Loop")), 1);
    EXPECT_FALSE(Has(log, "End"));                               // stopped, never ended
    vox->lpOps->lpRelease(vox);
    FreeLibrary(module);
}

// Every byte of the tone's header pages set to 0xFF in turn (counts, lengths and flags at their
// largest): whether Vox.dll refuses the file or opens it, once it is closed the library holds no
// decoder memory. A damaged codebook fails the decoder's set-up part-way, where it used to leave
// its working tables behind.
TEST_F(Music, VoxDllHoldsNoDecoderMemoryOfAFileItRefusedOrClosed)
{
    SetEnvironmentVariableA(VOX_LOG_VARIABLE, nullptr);          // thousands of opens: no log
    HMODULE module = LoadLibraryA((ProgramFolder() + VOX_DLL_NAME).c_str());
    ASSERT_NE(module, nullptr);
    // Unloaded however the test ends: the next test runs without the library.
    std::unique_ptr<HINSTANCE__, BOOL (WINAPI*)(HMODULE)> loaded(module, FreeLibrary);
    auto create = reinterpret_cast<CreateVoxProc>(reinterpret_cast<void*>(GetProcAddress(module, VOX_CREATE_EXPORT)));
    auto held = reinterpret_cast<VoxHeldBytesProc>(reinterpret_cast<void*>(GetProcAddress(module, VOX_HELD_BYTES_EXPORT)));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(held, nullptr);
    VoxObject* vox = create();
    ASSERT_NE(vox, nullptr);
    ASSERT_NE(vox->lpOps->lpOpen(vox, "bgm\\Tone.ogg"), 0);
    EXPECT_GT(held(), 0u);
    vox->lpOps->lpClose(vox);
    EXPECT_EQ(held(), 0u);

    std::vector<uint8_t> tone;
    ASSERT_TRUE(ReadWholeFile("bgm\\Tone.ogg", tone));
    // The header pages are those before the first page with a granule position.
    size_t headers = 0;
    while (headers + 27 <= tone.size() && memcmp(&tone[headers], "OggS", 4) == 0) {
        uint64_t granule = 0;
        memcpy(&granule, &tone[headers + 6], 8);
        if (granule != 0) break;
        size_t body = headers + 27 + tone[headers + 26];
        for (size_t s = 0; s < tone[headers + 26]; ++s) body += tone[headers + 27 + s];
        headers = body;
    }
    ASSERT_GT(headers, 0u);
    int refused = 0;
    for (size_t at = 0; at < headers; ++at) {
        std::vector<uint8_t> damaged = tone;
        damaged[at] = 0xFF;
        FILE* fp = fopen("bgm\\Damaged.ogg", "wb");
        ASSERT_NE(fp, nullptr);
        fwrite(damaged.data(), 1, damaged.size(), fp);
        fclose(fp);
        refused += vox->lpOps->lpOpen(vox, "bgm\\Damaged.ogg") == 0;
        vox->lpOps->lpClose(vox);
        ASSERT_EQ(held(), 0u) << "byte " << at;
    }
    EXPECT_GT(refused, 0);
    vox->lpOps->lpRelease(vox);
}

TEST_F(Music, SetFileChoosesThePlayerByExactExtension)
{
    cBgmManager bgm;
    ASSERT_EQ(bgm.Init(1, "bgm\\Free.ogg", "bgm\\Free.mid", 1), 1);
    struct Case { const char* path; int result; const char* ogg; const char* midi; int kind; } cases[] = {
        { "bgm\\A.MID", 1, "bgm\\Free.ogg", "bgm\\A.mid", BGM_KIND_MIDI },
        { "bgm\\B.ogg", 1, "bgm\\B.ogg", "bgm\\A.mid", BGM_KIND_OGG },
        { "bgm\\C.OGG", 1, "bgm\\C.OGG", "bgm\\A.mid", BGM_KIND_OGG },
        { "bgm\\D.Mid", 0, "bgm\\D.Mid", "bgm\\D.Mid", BGM_KIND_UNDECIDED },
        { "bgm\\E", 0, "", "", BGM_KIND_UNDECIDED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(bgm.SetFile(0, c.path), c.result);
        EXPECT_EQ(bgm.GetOggName(0), c.ogg);
        EXPECT_EQ(bgm.GetMidiName(0), c.midi);
        EXPECT_EQ(bgm.GetSlotKind(0), c.kind);
    }
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 0);                       // a slot without a file fails
    EXPECT_EQ(bgm.GetCurrentSlot(), -1);
    EXPECT_EQ(bgm.GetChannelState(0), BGM_SILENT);
}

TEST_F(Music, ThePlayingSlotIsNotRestartedUnlessForced)
{
    cBgmManager bgm;
    ASSERT_EQ(bgm.Init(1, "bgm\\Free.ogg", "bgm\\Free.mid", 2), 1);
    bgm.SetFile(0, "bgm\\Tone.ogg");
    bgm.SetFile(1, "bgm\\Song.mid");
    TakeVoxLog();
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(bgm.GetChannelState(0), BGM_PLAYING_OGG);
    EXPECT_EQ(bgm.GetVox().GetCurrentChannel(), 0);
    std::vector<std::string> log = TakeVoxLog();
    EXPECT_TRUE(Has(log, "Open bgm\\Tone.ogg 1"));
    EXPECT_TRUE(Has(log, "SetLoop 2147483647"));
    EXPECT_TRUE(Has(log, "Play"));

    bgm.SetFile(0, "bgm\\Other.ogg");                            // only heard when forced
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 0), 1);
    EXPECT_TRUE(TakeVoxLog().empty());
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 0);                       // forced: the new file is missing
    EXPECT_EQ(bgm.GetCurrentSlot(), -1);

    EXPECT_EQ(bgm.Play(0, 1, 0, 0, 0), 1);                       // MIDI stops the OGG player
    EXPECT_EQ(bgm.GetChannelState(0), BGM_PLAYING_MIDI);
    EXPECT_EQ(bgm.GetVox().GetCurrentChannel(), -1);
    ASSERT_NE(bgm.GetMidiPlayer().GetStream(0), nullptr);
    EXPECT_EQ(bgm.GetMidiPlayer().GetStream(0)->GetState(), MIDI_PLAYING);
    bgm.Stop();
    EXPECT_EQ(bgm.GetMidiPlayer().GetStream(0)->GetState(), MIDI_STOPPED);
}

TEST_F(Music, AnUndecidedSlotFallsBackFromOggToMidi)
{
    cBgmManager bgm;
    ASSERT_EQ(bgm.Init(1, "bgm\\Song.ogg", "bgm\\Song.mid", 1), 1);
    EXPECT_EQ(bgm.GetSlotKind(0), BGM_KIND_UNDECIDED);
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_EQ(bgm.GetChannelState(0), BGM_PLAYING_MIDI);
    EXPECT_TRUE(Has(TakeVoxLog(), "Open bgm\\Song.ogg 0"));
}

TEST_F(Music, NothingHappensBeforeInitOrAfterRelease)
{
    cBgmManager bgm;
    EXPECT_EQ(bgm.SetFile(0, "bgm\\Tone.ogg"), 1);
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    bgm.Stop();
    EXPECT_EQ(bgm.GetCurrentSlot(), -1);
    ASSERT_EQ(bgm.Init(1, "bgm\\Tone.ogg", "bgm\\Song.mid", 1), 1);
    bgm.Release();
    EXPECT_FALSE(bgm.IsInitialised());
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_FALSE(Has(TakeVoxLog(), "Play"));
}

TEST_F(Music, WithoutVoxDllOnlyMidiPlaysAndTheProgramGoesOn)
{
    std::string dll = ProgramFolder() + VOX_DLL_NAME, aside = dll + ".aside";
    ASSERT_TRUE(MoveFileA(dll.c_str(), aside.c_str()));
    struct Restore {
        std::string from, to;
        ~Restore() { MoveFileA(from.c_str(), to.c_str()); }
    } restore{ aside, dll };

    // A Vox.dll in the project folder is never taken: only the program's own folder counts.
    ASSERT_TRUE(CopyFileA(aside.c_str(), VOX_DLL_NAME, FALSE));
    MainWindowProbe probe;
    cBgmManager bgm;
    EXPECT_EQ(bgm.Init(1, "bgm\\Tone.ogg", "bgm\\Song.mid", 2), 0);
    EXPECT_TRUE(bgm.IsInitialised());
    EXPECT_NE(ReadFileText("Report.txt").find("MessageBox [エラー] oggの初期化に失敗！"), std::string::npos);
    bgm.SetFile(1, "bgm\\Tone.ogg");
    EXPECT_EQ(bgm.Play(0, 1, 1, 0, 1), 0);                       // OGG: silent, reported by the result
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);                       // undecided: the MIDI file plays
    EXPECT_EQ(bgm.GetChannelState(0), BGM_PLAYING_MIDI);
    EXPECT_FALSE(probe.TakeClose());
}
