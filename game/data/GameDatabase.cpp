// Loading the game database and building its frame-step tables.
#include "game/data/GameDatabase.h"
#include "core/Report.h"
#include "model/ProjectRefs.h"
#include <climits>

namespace {

template<class T>
bool LoadGameList(cVector<T>& list, DatabaseList which)
{
    const char* path = ProjectPaths[cEdDatabase::PathOf(which)];
    list.clear();
    FileLoad status;
    if (LoadList(list, path, &status)) return true;
    ReportError("%s", LoadFailureText(path, status, FormatText("%s のロードに失敗！", path)).c_str());
    return false;
}

// Tenths of a second to frames at 60 frames per second.
int32_t TenthsToFrames(int32_t tenths)
{
    long long frames = (long long)tenths * 6;
    return frames > INT_MAX ? INT_MAX : frames < INT_MIN ? INT_MIN : (int32_t)frames;
}

// Steps of one animation or effect. The "none" entry holds on every step and loops.
template<class Pattern, class HoldFn>
void BuildSteps(cAnime& steps, const cVector<Pattern>& patterns, bool none, HoldFn holdFrom)
{
    steps.clear();
    int32_t hold = 0;
    for (const Pattern& p : patterns) {
        if (none) {
            steps.push_back(cAnimeStep{ p.m_nFrame, 0, 1 });
            continue;
        }
        if (holdFrom(p)) hold = 1;
        steps.push_back(cAnimeStep{ p.m_nFrame, TenthsToFrames(p.m_nTime), hold });
    }
    steps.push_back(none ? cAnimeStep{ ANIME_RESTART, 0, 1 } : cAnimeStep{ ANIME_END, 0, 0 });
}

} // namespace

bool LoadGameDatabase(cEdDatabase& database)
{
    bool ok = LoadGameList(database.m_vAnimeSet, DB_ANIME_SET) && LoadGameList(database.m_vAnime, DB_ANIME) &&
              LoadGameList(database.m_vBmpCharaExc, DB_BMP_CHARA_EXC) && LoadGameList(database.m_vSwordType, DB_SWORD_TYPE) &&
              LoadGameList(database.m_vEffect, DB_EFFECT) && LoadGameList(database.m_vCharaEffect, DB_CHARA_EFFECT) &&
              LoadGameList(database.m_vScrEffect, DB_SCR_EFFECT) && LoadGameList(database.m_vPicture, DB_PICTURE) &&
              LoadGameList(database.m_vSound, DB_SOUND) && LoadGameList(database.m_vBgm, DB_BGM);
    if (!ok) return false;
    database.FixNoneEntries();
    // What the game reads from now on (system settings, common palette, stages) names records
    // of this database: the record checks reset what lies outside it.
    SetCheckDatabase(&database);
    return true;
}

void BuildAnimeFrameTables(cVector<cAnime>& tables, const cEdDatabase& database)
{
    tables.Reset(database.m_vAnime.size());
    for (size_t i = 0; i < tables.size(); ++i)
        BuildSteps(tables[i], database.m_vAnime[i].m_vPattern, i == 0, [](const cEdAnimePattern& p) { return p.m_bCommand != 0; });
}

void BuildEffectFrameTables(cVector<cAnime>& tables, const cEdDatabase& database)
{
    tables.Reset(database.m_vEffect.size());
    for (size_t i = 0; i < tables.size(); ++i)
        BuildSteps(tables[i], database.m_vEffect[i].m_vFrame, i == 0, [](const cEdEffectFrame&) { return false; });
}
