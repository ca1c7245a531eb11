// modelbench: times the project files at their largest: the ten databases at their full counts
// and a 512 x 512 stage with every cell holding a block, a character and an item and full stage
// palettes whose characters have flows, each written and read back. Prints the time of each
// save and load and the file sizes, and for the stage the floor: the same bytes written to one
// plain file and read back in the same run, in turns with the stage's save and load over several
// rounds, with the stage's save and load as ratios to it.
#include "core/Path.h"
#include "core/Report.h"
#include "model/EditorGlobals.h"
#include "model/StageFile.h"
#include <windows.h>
#include <cstdio>

namespace {

double NowMs()
{
    static LARGE_INTEGER frequency = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / frequency.QuadPart;
}

long long FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    return (long long)data.nFileSizeHigh << 32 | data.nFileSizeLow;
}

// Every list at the most records the database window allows, each record with some content.
void FillDatabase(cEdDatabase& db)
{
    db.m_vAnimeSet.resize(999);
    for (cEdAnimeSet& set : db.m_vAnimeSet)
        for (cEdAnime& anime : set.m_vAnime) anime.m_vPattern.resize(8);
    db.m_vAnime.resize(1000);
    for (cEdAnime& anime : db.m_vAnime) {
        anime.m_strName = "アニメーションの名前";
        anime.m_vPattern.resize(16);
    }
    db.m_vBmpCharaExc.resize(1000, [] { cEdBmpCharaExc b; b.m_strPath = "bmp\\chara_sp\\character.bmp"; return b; }());
    db.m_vSwordType.resize(99);
    for (cEdSwordType& sword : db.m_vSwordType) sword.m_vPos.resize(16);
    db.m_vEffect.resize(1000);
    for (cEdEffect& effect : db.m_vEffect) effect.m_vFrame.resize(16);
    db.m_vCharaEffect.resize(1000);
    db.m_vScrEffect.resize(1000);
    db.m_vPicture.resize(1000, [] { cEdPicture p; p.m_strPath = "bmp\\picture\\picture.bmp"; return p; }());
    db.m_vSound.resize(1000, [] { cEdSound s; s.m_strPath = "wave\\sound.wav"; return s; }());
    db.m_vBgm.resize(1000, [] { cEdBgm b; b.m_strPath = "bgm\\music.ogg"; return b; }());
}

cEdFlow MakeFlow(int n)
{
    cEdFlow flow;
    flow.m_nId = (uint8_t)(n % 26 + 1);
    flow.m_vKeyCond.resize(1);
    flow.m_vCommand.resize(3);
    cEdCommand& move = flow.m_vCommand[0];
    move.m_nKind = 2;                                   // 直線移動
    move.NewMove();
    cEdCommand& jump = flow.m_vCommand[1];
    jump.m_nKind = 10;                                  // ジャンプ
    jump.m_vParam.assign(5, 3);
    cEdCommand& status = flow.m_vCommand[2];
    status.m_nKind = 22;                                // ステータスの操作
    status.m_vParam.assign(18, 1);
    return flow;
}

// Full stage palettes (999 entries after the blank one), characters with two flows of three
// commands; every cell holds a block, a character and an item placed from the palette. The
// placed characters take every group but their flows from their entry.
void FillStage(cEdStage& stage)
{
    const int ENTRIES = 1000;
    stage.SetSize(512, 512, 0, 0);
    stage.m_vPalBlock.resize(ENTRIES);
    stage.m_vPalChara.resize(ENTRIES);
    stage.m_vPalItem.resize(ENTRIES);
    for (int i = 1; i < ENTRIES; ++i) {
        stage.m_vPalBlock[i].m_nGraphic = (int16_t)(i % 119 + 1);
        stage.m_vPalBlock[i].m_strName = "ブロック";
        cEdChara& chara = stage.m_vPalChara[i];
        chara.m_nGraphic = (int16_t)(i % 119 + 1);
        chara.m_strName = "キャラクター";
        chara.m_vFlow.push_back(MakeFlow(i));
        chara.m_vFlow.push_back(MakeFlow(i + 1));
        stage.m_vPalItem[i].m_nGraphic = (int16_t)(i % 119 + 1);
    }
    cVector<uint8_t> charaFlags(CHARA_INHERIT_COUNT, 1);
    charaFlags[1] = charaFlags[CHARA_INHERIT_FLOWS] = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            int cell = stage.CellIndex(x, y), entry = (x + y * 512) % (ENTRIES - 1) + 1;
            SetDefInherit(stage.m_vBlock[cell], PALETTE_STAGE, entry, cVector<uint8_t>(BLOCK_INHERIT_COUNT, 1));
            SetDefInherit(stage.m_vChara[cell], PALETTE_STAGE, entry, charaFlags);
            stage.m_vChara[cell].m_nControl = 1;
            SetDefInherit(stage.m_vItem[cell], PALETTE_STAGE, entry, cVector<uint8_t>(ITEM_INHERIT_COUNT, 1));
        }
    stage.m_vChara[0].m_nControl = 0;                   // the player
}

// The floor of the stage's file: its bytes written as one plain file (flushed), and read back.
bool WritePlainFile(const char* path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
              written == bytes.size() && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return ok;
}

// The floor of the load: the file read back whole into a buffer of its size made beforehand, so
// that only the read is timed.
bool ReadPlainFile(const char* path, std::vector<uint8_t>& buffer)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD read = 0;
    bool ok = file != INVALID_HANDLE_VALUE && ReadFile(file, buffer.data(), (DWORD)buffer.size(), &read, nullptr) &&
              read == buffer.size();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return ok;
}

// The time of what f does, added to total; false when it failed.
template<class F>
bool Timed(double& total, F&& f)
{
    double start = NowMs();
    bool ok = f();
    total += NowMs() - start;
    return ok;
}

} // namespace

int main()
{
    char temp[MAX_PATH], folder[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    snprintf(folder, sizeof(folder), "%smodelbench_%lu", temp, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    SetCurrentDirectoryA(folder);
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA("data\\database", nullptr);
    CreateDirectoryA("data\\stg4", nullptr);
    CreateDirectoryA("data\\work", nullptr);
    CreateReport("Report_Bench.txt");

    cEdDatabase db;
    FillDatabase(db);
    double start = NowMs();
    bool saved = db.SaveAll();
    double saveMs = NowMs() - start;
    cEdDatabase back;
    start = NowMs();
    bool loaded = back.LoadAll();
    double loadMs = NowMs() - start;
    long long total = 0;
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
        const char* path = ProjectPaths[cEdDatabase::PathOf((DatabaseList)i)];
        printf("  %-32s %10lld bytes\n", path, FileSize(path));
        total += FileSize(path);
        DeleteFileA(path);
    }
    printf("databases: save %.1f ms, load %.1f ms, %lld bytes in ten files%s\n", saveMs, loadMs, total,
           saved && loaded ? "" : " (FAILED)");

    g_Database = back;
    UseEditorDocuments();
    FillStage(Stage);
    // The stage's save, save through the backup, load and threaded load take turns with the
    // floor's write and read over several rounds, so that all of them meet the disk and the
    // machine in the same state; the first round pays for what is done once (the records'
    // registries, the file coming into the cache) and is not counted.
    const int ROUNDS = 4;
    const char* path = "data\\stg4\\bench.stg4_616";
    const char* plain = "data\\stg4\\plain.bin";
    double stageSaveMs = 0, overwriteMs = 0, stageLoadMs = 0, threadedMs = 0, plainWriteMs = 0, plainReadMs = 0;
    bool stageOk = true;
    std::vector<uint8_t> bytes, readBack;
    for (int round = 0; round < ROUNDS; ++round) {
        double unused = 0;
        auto counted = [&](double& total) -> double& { return round == 0 ? unused : total; };
        DeleteFileA(path);
        stageOk = Timed(counted(stageSaveMs), [&] { return Stage.SaveToFile(path); }) && stageOk;
        stageOk = ReadWholeFile(path, bytes) && stageOk;
        stageOk = Timed(counted(plainWriteMs), [&] { return WritePlainFile(plain, bytes); }) && stageOk;
        stageOk = Timed(counted(overwriteMs), [&] { return SaveStageOverwriting(Stage, path); }) && stageOk;
        FileLoad result;
        stageOk = Timed(counted(stageLoadMs), [&] { return Stage.LoadFromFile(path, &result); }) && stageOk;
        readBack.assign(bytes.size(), 0);
        stageOk = Timed(counted(plainReadMs), [&] { return ReadPlainFile(plain, readBack); }) && readBack == bytes && stageOk;
        stageOk = Timed(counted(threadedMs), [&] { return LoadStageThreaded(path, 0, nullptr) == 1; }) && stageOk;
        DeleteFileA(plain);
    }
    const int counted = ROUNDS - 1;
    stageOk = stageOk && Stage.m_nWidth == 512 && Stage.HasPlayer();
    printf("stage 512 x 512, the mean of %d rounds: save %.1f ms, save through the backup %.1f ms, load %.1f ms, "
           "threaded load %.1f ms, %lld bytes%s\n",
           counted, stageSaveMs / counted, overwriteMs / counted, stageLoadMs / counted, threadedMs / counted,
           FileSize(path), stageOk ? "" : " (FAILED)");
    printf("floor, the same bytes as one plain file: write %.1f ms, read %.1f ms\n", plainWriteMs / counted,
           plainReadMs / counted);
    printf("ratios to the floor: save %.2f (aim 1.5 or less), save through the backup %.2f, load %.2f (aim 3 or less), "
           "threaded load %.2f\n", stageSaveMs / plainWriteMs, overwriteMs / plainWriteMs, stageLoadMs / plainReadMs,
           threadedMs / plainReadMs);
    printf("threaded load to the load: %.2f (aim 1.2 or less)\n", threadedMs / stageLoadMs);
    DeleteFileA(path);
    RemoveDirectoryA("data\\work");
    RemoveDirectoryA("data\\stg4");
    DeleteFileA("Report_Bench.txt");
    RemoveDirectoryA("data\\database");
    RemoveDirectoryA("data");
    SetCurrentDirectoryA(temp);
    RemoveDirectoryA(folder);
    return saved && loaded && stageOk ? 0 : 1;
}
