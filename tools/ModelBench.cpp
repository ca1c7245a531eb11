// modelbench: times the project files at their largest: the ten databases at their full counts,
// written and read back. Prints the time of each save and load and the file sizes.
#include "core/Path.h"
#include "core/Report.h"
#include "model/EdDatabase.h"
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
    RemoveDirectoryA("data\\database");
    RemoveDirectoryA("data");
    SetCurrentDirectoryA(temp);
    RemoveDirectoryA(folder);
    return saved && loaded ? 0 : 1;
}
