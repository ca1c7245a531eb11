// The mutation stream, the checked run of one reader and the table of the programs' readers.
#include "tools/MutationCheck.h"
#include "core/DibSurface.h"
#include "core/MidiFile.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/vox/VoxApi.h"
#include "game/app/Input.h"
#include "game/app/SystemIni.h"
#include "game/data/OptionData.h"
#include "game/data/PlayData.h"
#include "game/data/Ranking.h"
#include "game/data/ReplayFile.h"
#include "game/engine/Sound.h"
#include "game/engine/Surface.h"
#include "model/EditConfig.h"
#include "model/EditorGlobals.h"
#include "model/PrjOption.h"
#include <windows.h>
#include <atomic>
#include <cstdio>

namespace {

// Readers that take a path read the mutated bytes from these files of the current folder.
const char MUTATED[] = "mutation\\mutated.bin";
// Kept apart from the mutated file, so that saving what was read does not overwrite the input of
// that read.
const char WRITTEN[] = "mutation\\written.bin";

// Picked for where arithmetic on counts and sizes turns over: the largest signed value, the sign
// bit alone, all ones, a count that wraps to 0 when multiplied by 16 in 32 bits (0x10000000 * 16),
// and the two sides of the 16-bit limit.
const uint32_t HUGE_VALUES[] = { 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000000, 0x0000FFFF, 0x00010000 };
// From the nearest version above the program's own to values that are the largest and, read as
// signed, a negative number (-1).
const uint32_t NEWER_VERSIONS[] = { DATA_VERSION + 1, 700, 0x7FFFFFFF, 0xFFFFFFFF };
// The element type must stay one byte wide, since Next takes sizeof of this table as the number of
// its entries.
const uint8_t  SET_BYTES[] = { 0x00, 0x7F, 0x80, 0xFF };
// Next draws a kind below MUTATION_KIND_COUNT, so a new kind goes before it and needs its own case
// there; without one it would run as an append.
enum MutationKind { FLIP_BIT, SET_BYTE, HUGE_FIELD, VERSION, TRUNCATE, INSERT, APPEND, MUTATION_KIND_COUNT };

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) { return ReadWholeFile(path.c_str(), bytes); }

bool WriteBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    // Opening for writing empties the file, so a short mutation leaves no tail of a longer one
    // read before it.
    FILE* fp = fopen(path, "wb");
    if (!fp) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, because buffered bytes may fail to reach the disk only at that point.
    return fclose(fp) == 0 && ok;
}

// --- Records and lists of the data files, read from memory as from their file. ---

template<class T>
std::vector<uint8_t> WrittenRecord(T& record)
{
    // The version word goes in front of the record because the record's own Write is called after
    // it on the same stream. It is the current version whatever version the record was read from.
    cDataStream stream;
    stream.WriteU32(DATA_VERSION);
    record.Write(stream);
    return stream.Bytes();
}

template<class T>
std::vector<uint8_t> WrittenList(cVector<T>& list)
{
    // The list counterpart of WrittenRecord, with the same version word in front, so that both
    // results can go back through ReadDataBytes.
    cDataStream stream;
    stream.WriteU32(DATA_VERSION);
    list.Write(stream);
    return stream.Bytes();
}

// Read, written, read again and written again: a whole read gives a record whose file is stable.
template<class T, class Load, class Write>
ReadResult ReadStable(const std::vector<uint8_t>& bytes, Load load, Write write)
{
    // The mutated bytes themselves are not compared with the first writing, only the first writing
    // with the second. A file of an older version that is accepted comes back with DATA_VERSION in
    // front, which differs from the input without being a fault.
    T first;
    if (load(first, bytes) != FileLoad::OK) return ReadResult::REFUSED;
    std::vector<uint8_t> once = write(first);
    // A fresh object, so that nothing left over from the first read can hide a value that the
    // writing lost.
    T second;
    if (load(second, once) != FileLoad::OK || write(second) != once) return ReadResult::UNSTABLE;
    return ReadResult::WHOLE;
}

template<class T>
ReadResult ReadRecord(const std::vector<uint8_t>& bytes)
{
    // ReadStable cannot deduce T from the two lambdas, so it is named here; the lambdas supply
    // only how a record is loaded and written.
    return ReadStable<T>(bytes,
                         [](T& record, const std::vector<uint8_t>& b) {
                             return ReadDataBytes(b, "mutated", [&record](cDataStream& s) { return record.Read(s); });
                         },
                         [](T& record) { return WrittenRecord(record); });
}

template<class T>
ReadResult ReadListOf(const std::vector<uint8_t>& bytes)
{
    return ReadStable<cVector<T>>(bytes,
                                  [](cVector<T>& list, const std::vector<uint8_t>& b) {
                                      return ReadDataBytes(b, "mutated", [&list](cDataStream& s) { return list.Read(s); });
                                  },
                                  [](cVector<T>& list) { return WrittenList(list); });
}

// The game reads with carriage returns stripped.
template<class T>
ReadResult ReadGameRecord(const std::vector<uint8_t>& bytes)
{
    // The flag is global and stays set over the whole of ReadStable, so the second read strips as
    // the first did. It is cleared afterwards because the editor's records are read by ReadRecord
    // in the same process without setting it.
    g_bStripCR = true;
    ReadResult result = ReadRecord<T>(bytes);
    g_bStripCR = false;
    return result;
}

MutationReader SampleList(const char* name, const MutationSources& sources, DatabaseList list,
                          ReadResult (*read)(const std::vector<uint8_t>&))
{
    // The file is found through the database's own path table, while the name serves for display
    // and for choosing a reader. The lambda holds its own copy of the path, as the reader outlives
    // this call.
    std::string path = sources.strSample + "\\" + ProjectPaths[cEdDatabase::PathOf(list)];
    return { name, true, false, [path](std::vector<uint8_t>& b) { return ReadBytes(path, b); }, read };
}

MutationReader SampleFile(const char* name, bool versioned, const std::string& path,
                          std::function<ReadResult(const std::vector<uint8_t>&)> read)
{
    // The versioned flag changes only how a mutation is described, not which mutations are drawn:
    // the first word is overwritten in files without a version too.
    return { name, versioned, false, [path](std::vector<uint8_t>& b) { return ReadBytes(path, b); }, read };
}

template<class T>
MutationReader MadeRecord(const char* name, std::function<void(T&)> fill, bool game)
{
    // For files the sample does not supply: a default record is filled with a few values and
    // written to memory by its own Write. The game flag picks the reader that strips carriage
    // returns.
    return { name, true, false,
             [fill](std::vector<uint8_t>& b) {
                 T record;
                 fill(record);
                 b = WrittenRecord(record);
                 return true;
             },
             game ? ReadGameRecord<T> : ReadRecord<T> };
}

// --- Readers that take a path: the bytes go to a file first. ---

ReadResult ReadThroughFile(const std::vector<uint8_t>& bytes, const std::function<bool(const char*)>& read)
{
    // A failed write counts as a refusal. For the valid file, RunMutations reports that as a
    // fault, so an unwritable work folder does not pass unnoticed.
    if (!WriteBytes(MUTATED, bytes)) return ReadResult::REFUSED;
    return read(MUTATED) ? ReadResult::WHOLE : ReadResult::REFUSED;
}

// The stage palette file: loaded, saved, loaded and saved again to the same bytes.
ReadResult ReadStagePalette(const std::vector<uint8_t>& bytes)
{
    cEdStage first, second;
    if (!WriteBytes(MUTATED, bytes) || !first.LoadPalette(MUTATED, false)) return ReadResult::REFUSED;
    std::vector<uint8_t> once, twice;
    // The second save goes over the first in the same file, so the first bytes must be in memory
    // before it. The chain stops at the first step that fails, and such a failure after a good
    // first load means unstable.
    if (!first.SavePalette(WRITTEN) || !ReadWholeFile(WRITTEN, once) || !second.LoadPalette(WRITTEN, false) ||
        !second.SavePalette(WRITTEN) || !ReadWholeFile(WRITTEN, twice) || once != twice)
        return ReadResult::UNSTABLE;
    return ReadResult::WHOLE;
}

// A replay file as the game opens it to view it, then saved and opened again.
ReadResult ReadReplayFile(const std::vector<uint8_t>& bytes)
{
    cReplayData replay;
    cPlayStage loaded, destination;
    cPlayData play;
    g_bStripCR = true;
    // The flag is set before the first load and cleared after the last one, with no return in
    // between, so it cannot stay set for the next reader.
    bool read = WriteBytes(MUTATED, bytes) && LoadReplay(replay, MUTATED, loaded, destination, play);
    std::vector<uint8_t> once, twice;
    // A refused replay skips the whole chain and counts as stable here; the return below tests the
    // refusal first.
    bool stable = !read || (SaveReplay(replay, WRITTEN, loaded, destination, play) && ReadWholeFile(WRITTEN, once) &&
                            LoadReplay(replay, WRITTEN, loaded, destination, play) &&
                            SaveReplay(replay, WRITTEN, loaded, destination, play) && ReadWholeFile(WRITTEN, twice) &&
                            once == twice);
    g_bStripCR = false;
    return !read ? ReadResult::REFUSED : stable ? ReadResult::WHOLE : ReadResult::UNSTABLE;
}

bool MakeReplay(const MutationSources& sources, std::vector<uint8_t>& bytes)
{
    cPlayStage stage;
    // Without the sample stage there is no valid replay, and the caller is told so by false
    // instead of getting an empty file.
    if (!stage.LoadFromFile((sources.strSample + "\\data\\stg4\\Stage1.stg4_616").c_str())) return false;
    cReplayData replay;
    replay.m_nSeed = 12345;
    // The first value steps 0, 1, 2, 3 every 40 frames and starts over at frame 160; the second is
    // 1 on frames 0, 7, 14 and so on. Frame 85 gives 85 / 40 % 4 = 2 and 0. The recording thus
    // holds both long runs and short changes.
    for (int frame = 0; frame < 600; ++frame) RecordReplayFrame(replay, (uint16_t)(frame / 40 % 4), (uint16_t)(frame % 7 == 0));
    cPlayData play;
    play.m_nScore = 1200;
    return SaveReplay(replay, WRITTEN, stage, stage, play) && ReadWholeFile(WRITTEN, bytes);
}

// The OGG player of Vox.dll, loaded from this program's folder as the programs load it, and the
// count of the decoder memory the library holds.
struct VoxLibrary {
    // Stays null when the library or its create export is missing; ReadOgg then refuses every
    // file.
    VoxObject*       lpVox = nullptr;
    VoxHeldBytesProc lpHeldBytes = nullptr;
};

// The library is loaded on the first call and the outcome, good or bad, is kept for the rest of
// the run. All OGG reads therefore share one player object, and the library is not unloaded here.
const VoxLibrary& Vox()
{
    static VoxLibrary s_Vox = [] {
        VoxLibrary vox;
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, sizeof(path));
        GetDirectoryPart(path);
        // The size passed to strncat is the room left less one for the terminator. A full path is
        // used because the current folder is the work folder by the time a read happens.
        strncat(path, VOX_DLL_NAME, sizeof(path) - strlen(path) - 1);
        HMODULE dll = LoadLibraryA(path);
        if (!dll) return vox;
        CreateVoxProc create = (CreateVoxProc)(void*)GetProcAddress(dll, VOX_CREATE_EXPORT);
        vox.lpVox = create ? create() : nullptr;
        // May be null when the export is missing; the held-memory check then reports 0 bytes.
        vox.lpHeldBytes = (VoxHeldBytesProc)(void*)GetProcAddress(dll, VOX_HELD_BYTES_EXPORT);
        return vox;
    }();
    return s_Vox;
}

ReadResult ReadOgg(const std::vector<uint8_t>& bytes)
{
    VoxObject* lpVox = Vox().lpVox;
    if (!lpVox) return ReadResult::REFUSED;
    return ReadThroughFile(bytes, [lpVox](const char* path) {
        bool opened = lpVox->lpOps->lpOpen(lpVox, path) != 0;
        // Closed after a refused open as well, since RunMutations asks for the held bytes right
        // after the read and the same object serves the next one.
        lpVox->lpOps->lpClose(lpVox);
        return opened;
    });
}

MutationReader OggReader(const std::string& path)
{
    MutationReader reader = SampleFile("OGG", false, path, ReadOgg);
    // The count covers the library's memory, which the allocation figures of this program do not
    // have to include. It is asked for only after a read, when ReadOgg has closed the file.
    reader.heldAfterRead = [] { return Vox().lpHeldBytes ? Vox().lpHeldBytes() : 0; };
    return reader;
}

// --- The checked run. ---

std::atomic<int>  s_nProgress{0};
// Set in RunMutations before each read. Watchdog uses it only when a read has stood still past the
// limit.
std::string       s_strCurrent;          // the reader and mutation being read, for a crash report

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* lpInfo)
{
    fprintf(stderr, "mutation check: crash (exception %08lX) reading %s\n",
            lpInfo ? lpInfo->ExceptionRecord->ExceptionCode : 0ul, s_strCurrent.c_str());
    fflush(stderr);
    // This result ends the process without the system's crash dialog, so an unattended run does
    // not stop at a window.
    return EXCEPTION_EXECUTE_HANDLER;
}

// Ends the program, naming the read, when one read has not ended after a long while.
DWORD WINAPI Watchdog(LPVOID lpStop)
{
    const DWORD LIMIT_MS = 120000;
    // Differs from the counter's starting value of 0, so the first pass takes its own starting
    // time.
    int last = -1;
    // Elapsed time is an unsigned difference, which stays right when the tick count wraps: from
    // 0xFFFFFF00 to 0x00000100 it gives 0x200, or 512 ms.
    DWORD since = GetTickCount();
    // The one-second wait is both the polling interval and the way out: once the stop event is
    // set, the wait no longer times out and the loop ends.
    while (WaitForSingleObject((HANDLE)lpStop, 1000) == WAIT_TIMEOUT) {
        int now = s_nProgress;
        if (now != last) {
            last = now;
            since = GetTickCount();
        } else if (GetTickCount() - since > LIMIT_MS) {
            fprintf(stderr, "mutation check: no end reading %s\n", s_strCurrent.c_str());
            fflush(stderr);
            // The reading thread is stuck and cannot be asked to return, so the whole process is
            // ended from here. Code 3 differs from the 0, 1 and 2 that mutationcheck itself
            // returns.
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
    return 0;
}

// Stands in for the main window, which a guarded index closes.
class cFaultProbe {
public:
    cFaultProbe()
    {
        // A message-only window is not shown, yet has a queue that posted messages reach. It
        // belongs to the thread that creates it, so TakeFault must be called on that same thread.
        m_hWnd = CreateWindowExA(0, "STATIC", "mutation", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetMainWindow(m_hWnd, FAULT_POST_CLOSE);
    }
    ~cFaultProbe()
    {
        // Unregistered before it is destroyed, so that no later fault is posted to a dead handle.
        SetMainWindow(nullptr);
        if (m_hWnd) DestroyWindow(m_hWnd);
    }
    bool TakeFault()
    {
        // Takes every waiting close message, so several faults in one read give one report and
        // none is blamed on the next read. The messages are removed without being dispatched,
        // which keeps the window open.
        MSG msg;
        bool fault = false;
        while (PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) fault = true;
        return fault;
    }

private:
    HWND m_hWnd;
};

} // namespace

uint32_t cMutator::Random(uint32_t bound)
{
    // One step of the xorshift64* generator. A state of 0 would stay 0, which is why the
    // constructor adds 1: seed 0 starts from state 1.
    m_nState ^= m_nState >> 12;
    m_nState ^= m_nState << 25;
    m_nState ^= m_nState >> 27;
    uint64_t value = m_nState * 0x2545F4914F6CDD1Dull;
    // Uses the upper half of the product, whose bits are better mixed, and gives 0 to bound - 1. A
    // bound of 0 gives 0 instead of dividing by zero, though the state has moved on.
    return bound ? (uint32_t)((value >> 32) % bound) : 0;
}

// Each mutation is one change to the valid file, not to the previous mutation. What a call yields
// depends on the draws before it, so repeating mutation 57 takes the same seed, the same valid
// file and all the calls that lead up to it.
std::vector<uint8_t> cMutator::Next(const std::vector<uint8_t>& valid, std::string* lpWhat)
{
    std::vector<uint8_t> bytes = valid;
    char what[96];
    uint32_t size = (uint32_t)bytes.size();
    MutationKind kind = (MutationKind)Random(MUTATION_KIND_COUNT);
    // Both kinds overwrite four bytes, which a shorter file does not have.
    if (size < 4 && (kind == HUGE_FIELD || kind == VERSION)) kind = APPEND;
    // An empty file has no byte to flip, set or cut; inserting still works, at position 0.
    if (size == 0 && kind != INSERT) kind = APPEND;
    switch (kind) {
    case FLIP_BIT: {
        // The two draws are separate initialisers and so happen in this order. As arguments of one
        // call their order would be up to the compiler, and a seed would not give the same stream
        // everywhere.
        uint32_t at = Random(size), bit = Random(8);
        bytes[at] ^= (uint8_t)(1 << bit);
        snprintf(what, sizeof(what), "bit %u of byte %u flipped", bit, at);
        break;
    }
    case SET_BYTE: {
        uint32_t at = Random(size);
        // The byte may already hold the drawn value, in which case the file is read unchanged.
        bytes[at] = SET_BYTES[Random(sizeof(SET_BYTES))];
        snprintf(what, sizeof(what), "byte %u set to 0x%02X", at, bytes[at]);
        break;
    }
    case HUGE_FIELD: {
        // The last offset is size - 4: a file of 10 bytes gives 0 to 6, and one of 4 bytes only 0.
        // Offsets are not aligned, so a value can also straddle two fields.
        uint32_t at = Random(size - 3), value = HUGE_VALUES[Random(sizeof(HUGE_VALUES) / sizeof(HUGE_VALUES[0]))];
        // Copied rather than assigned through a pointer, as the offset may be unaligned.
        memcpy(&bytes[at], &value, 4);
        snprintf(what, sizeof(what), "32 bits at %u set to 0x%08X", at, value);
        break;
    }
    case VERSION: {
        // Data files get versions above the program's and older ones; other files the same
        // values in their first word.
        uint32_t value = Random(2) ? NEWER_VERSIONS[Random(sizeof(NEWER_VERSIONS) / sizeof(NEWER_VERSIONS[0]))]
                                   : Random(DATA_VERSION);
        memcpy(&bytes[0], &value, 4);
        // Printed as signed, so 0xFFFFFFFF shows as -1.
        snprintf(what, sizeof(what), "%s set to %d", m_bVersioned ? "version" : "first word", (int)value);
        break;
    }
    case TRUNCATE: {
        // Gives 0 to size - 1, so the file does get shorter and may end up empty.
        uint32_t length = Random(size);
        bytes.resize(length);
        snprintf(what, sizeof(what), "cut to %u bytes", length);
        break;
    }
    case INSERT: {
        // The bound of size + 1 lets the bytes go in behind the last one too; between 1 and 16 are
        // inserted.
        uint32_t at = Random(size + 1), n = 1 + Random(16);
        std::vector<uint8_t> extra(n);
        for (uint8_t& b : extra) b = (uint8_t)Random(256);
        bytes.insert(bytes.begin() + at, extra.begin(), extra.end());
        snprintf(what, sizeof(what), "%u bytes inserted at %u", n, at);
        break;
    }
    // Takes APPEND, including the kinds turned into it above for files too small for them.
    default: {
        uint32_t n = 1 + Random(16);
        for (uint32_t i = 0; i < n; ++i) bytes.push_back((uint8_t)Random(256));
        snprintf(what, sizeof(what), "%u bytes appended", n);
        break;
    }
    }
    if (lpWhat) *lpWhat = what;
    return bytes;
}

// For a file of 10,000 bytes the general part is 67,108,864 + 5,120,000 = 72,228,864 bytes.
// RunMutations passes the size of the mutated bytes, not of the valid file.
size_t MutationAllocationBound(const MutationReader& reader, size_t fileSize)
{
    // Records in memory are larger than in their file, and the editor's stage document holds a
    // grid of every cell of a stage of the size its file names, up to the largest stage.
    size_t bound = (64u << 20) + 512 * fileSize;
    // Matched by the name in the table of MakeMutationReaders; renaming that entry without this
    // string would take the extra room away. The 256 bytes per cell come on top of the three
    // objects.
    if (strcmp(reader.lpName, "stage (editor)") == 0)
        bound += (size_t)STAGE_MAX_SIZE * STAGE_MAX_SIZE * (sizeof(cEdBlock) + sizeof(cEdChara) + sizeof(cEdItem) + 256);
    return bound;
}

MutationFigures RunMutations(const MutationReader& reader, const std::vector<uint8_t>& valid, uint32_t seed, int count)
{
    MutationFigures figures;
    cFaultProbe probe;
    // A manual-reset event, so it stays set however late the watchdog looks at it.
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE watchdog = CreateThread(nullptr, 0, Watchdog, stop, 0, nullptr);
    LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(ReportCrash);
    cMutator mutator(seed, reader.bVersioned);
    // Index -1 is the valid file and draws nothing from the mutator, so mutation i is the same
    // whatever the count.
    for (int i = -1; i < count; ++i) {
        std::string what = "the valid file";
        std::vector<uint8_t> bytes = i < 0 ? valid : mutator.Next(valid, &what);
        // Set before the allocation count is taken, so that the text, like the bytes above, is not
        // charged to the read.
        s_strCurrent = std::string(reader.lpName) + ", mutation " + std::to_string(i) + " of seed " +
                       std::to_string(seed) + ": " + what;
        size_t before = AllocatedBytes();
        ResetPeakAllocatedBytes();
        ReadResult result = reader.read(bytes);
        // Tells the watchdog that this read has ended and restarts its time limit.
        ++s_nProgress;
        size_t peak = PeakAllocatedBytes() - before;
        figures.nPeakBytes = std::max(figures.nPeakBytes, peak);
        // Counts the valid file too, so a run of 3,000 mutations shows 3,001 reads. The line below
        // counts an unstable read among the refused ones.
        ++figures.nReads;
        (result == ReadResult::WHOLE ? figures.nWhole : figures.nRefused) += 1;
        // One read can add several faults, as the checks below do not exclude each other.
        auto fault = [&](const std::string& problem) { figures.vFaults.push_back(MutationFault{ i, what, problem }); };
        if (result == ReadResult::UNSTABLE) fault("read as whole, but written again it reads back otherwise");
        if (i < 0 && result != ReadResult::WHOLE) fault("the valid file is not read whole");
        if (probe.TakeFault()) fault("a guarded index was reached");
        size_t bound = MutationAllocationBound(reader, bytes.size());
        if (peak > bound) fault("allocated " + std::to_string(peak) + " bytes, above the bound of " + std::to_string(bound));
        // Empty for readers without such a library; calling an empty function would throw.
        size_t held = reader.heldAfterRead ? reader.heldAfterRead() : 0;
        if (held) fault(std::to_string(held) + " bytes still held once the file is closed");
    }
    SetUnhandledExceptionFilter(previous);
    SetEvent(stop);
    // The handles may be closed only after the thread has ended, since it still waits on the stop
    // event.
    WaitForSingleObject(watchdog, INFINITE);
    CloseHandle(watchdog);
    CloseHandle(stop);
    return figures;
}

void PrepareMutationChecks(const MutationSources& sources)
{
    // The folder is relative, so the caller must have set the current folder before this and keep
    // it during the reads.
    CreateDirectoryA("mutation", nullptr);
    CreateReport("mutation\\Report.txt");
    _putenv("VORNELDA_BOX_ANSWER=yes");
    // The record checks look references up in the sample's database and common palette.
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
        DatabaseList list = (DatabaseList)i;
        g_Database.LoadListFile(list, (sources.strSample + "\\" + ProjectPaths[cEdDatabase::PathOf(list)]).c_str());
    }
    // Runs after every list is loaded, since it works on the whole database.
    g_Database.FixNoneEntries();
    CommonPalette.LoadFromFile((sources.strSample + "\\" + ProjectPaths[PATH_COMMON_PALETTE]).c_str());
    UseEditorDocuments();
}

std::vector<MutationReader> MakeMutationReaders(const MutationSources& sources)
{
    const std::string& sample = sources.strSample;
    std::string stage = sample + "\\data\\stg4\\Stage1.stg4_616";

    return {
        SampleList("AnimeSet.dat", sources, DB_ANIME_SET, ReadListOf<cEdAnimeSet>),
        SampleList("Anime.dat", sources, DB_ANIME, ReadListOf<cEdAnime>),
        SampleList("Bmp_CharaExc.dat", sources, DB_BMP_CHARA_EXC, ReadListOf<cEdBmpCharaExc>),
        SampleList("SwordType.dat", sources, DB_SWORD_TYPE, ReadListOf<cEdSwordType>),
        SampleList("Effect.dat", sources, DB_EFFECT, ReadListOf<cEdEffect>),
        SampleList("CharaEffect.dat", sources, DB_CHARA_EFFECT, ReadListOf<cEdCharaEffect>),
        SampleList("ScrEffect.dat", sources, DB_SCR_EFFECT, ReadListOf<cEdScrEffect>),
        SampleList("Picture.dat", sources, DB_PICTURE, ReadListOf<cEdPicture>),
        SampleList("Sound.dat", sources, DB_SOUND, ReadListOf<cEdSound>),
        SampleList("Bgm.dat", sources, DB_BGM, ReadListOf<cEdBgm>),
        SampleFile("System.dat", true, sample + "\\" + ProjectPaths[PATH_SYSTEM], ReadRecord<cEdSystem>),
        SampleFile("WorldMap.dat", true, sample + "\\" + ProjectPaths[PATH_WORLD_MAP], ReadRecord<cEdWorldMap>),
        SampleFile("GValInfo.dat", true, sample + "\\" + ProjectPaths[PATH_VAL_INFO], ReadListOf<cEdValInfo>),
        SampleFile("PrjOption.dat", true, sample + "\\" + ProjectPaths[PATH_PRJ_OPTION], ReadRecord<cPrjOption>),
        SampleFile("CommonPalette.cplt4", true, sample + "\\" + ProjectPaths[PATH_COMMON_PALETTE], ReadRecord<cEdCommonPalette>),
        { "stage palette", true, false,
          [stage](std::vector<uint8_t>& b) {
              // The sample's stage holds the palette, so a valid palette file is made by loading
              // the stage and saving that part alone.
              cEdStage source;
              return source.LoadFromFile(stage.c_str()) && source.SavePalette(WRITTEN) && ReadWholeFile(WRITTEN, b);
          },
          ReadStagePalette },
        SampleFile("stage (editor)", true, stage, ReadRecord<cEdStage>),
        SampleFile("stage (game)", true, stage, ReadGameRecord<cPlayStage>),
        MadeRecord<cEditConfig>("EditConfig.dat", [](cEditConfig& c) { c.m_strLastStage = ".\\data\\stg4\\Stage1.stg4_616"; }, false),
        { "replay", true, false, [sources](std::vector<uint8_t>& b) { return MakeReplay(sources, b); }, ReadReplayFile },
        MadeRecord<cRankingSet>("ranking",
                                [](cRankingSet& set) {
                                    // Gives different scores across places and genres: place 3 of
                                    // genre 2 gets 302.
                                    for (int genre = 0; genre < RANKING_GENRE_COUNT; ++genre)
                                        for (int place = 0; place < 6; ++place) set.m_vRankings[genre].Insert("ＡＢＣ", place * 100 + genre);
                                },
                                true),
        MadeRecord<cPlayData>("play data", [](cPlayData& p) { p.m_nScore = 4321; p.m_nLives = 3; }, true),
        MadeRecord<cOptionData>("options", [](cOptionData& o) { o.m_nColor = 5; o.m_strName = "プレイヤー"; }, true),
        MadeRecord<cBootData>("Boot.dat", [](cBootData& b) { b.m_nDirect3D = 1; }, true),
        // The game never writes this file and takes whatever it holds (checked into range).
        { "key configuration", false, true,
          [](std::vector<uint8_t>& b) {
              cKeyConfig config;
              DefaultKeyConfig(config);
              config.bUseConfig = 1;
              // The valid file is the memory image of the structure, so its size follows the
              // structure's layout.
              const uint8_t* p = reinterpret_cast<const uint8_t*>(&config);
              b.assign(p, p + sizeof(config));
              return true;
          },
          [](const std::vector<uint8_t>& b) {
              return ReadThroughFile(b, [](const char* path) { cKeyConfig config; return ReadKeyConfig(path, config); });
          } },
        SampleFile("System.ini", false, sample + "\\System.ini",
                   [](const std::vector<uint8_t>& b) {
                       return ReadThroughFile(b, [](const char* path) {
                           cSystemIni ini;
                           return ReadSystemIni(path, ini, g_System.m_IniEntries);
                       });
                   }),
        SampleFile("bitmap", false, sample + "\\bmp\\Block.bmp",
                   [](const std::vector<uint8_t>& b) {
                       return ReadThroughFile(b, [](const char* path) { BitmapFileInfo info; return CheckBitmapFile(path, &info); });
                   }),
        SampleFile("bitmap palette", false, sample + "\\bmp\\plt\\Palette.bmp",
                   [](const std::vector<uint8_t>& b) {
                       return ReadThroughFile(b, [](const char* path) { uint8_t palette[1024]; return ReadBmpPalette(palette, path) != 0; });
                   }),
        SampleFile("WAVE", false, sample + "\\wave\\Coin.wav",
                   [](const std::vector<uint8_t>& b) {
                       return ReadThroughFile(b, [](const char* path) {
                           WAVEDATA wave = {};
                           bool ok = ReadWaveFile(path, &wave) != 0;
                           // Freed after a failed read too; the structure starts zeroed, so fields
                           // the reader did not reach are null here.
                           FreeWaveFile(&wave);
                           return ok;
                       });
                   }),
        SampleFile("MIDI", false, sample + "\\bgm\\Title.mid",
                   [](const std::vector<uint8_t>& b) {
                       return ReadThroughFile(b, [](const char* path) { return cMidiFile(path).HasImage(); });
                   }),
        OggReader(sources.strOgg),
    };
}
