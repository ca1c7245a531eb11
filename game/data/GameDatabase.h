// The game's side of the project database: the ten lists read from data\database\ only (no
// fallback, nothing written back), and the run-time tables built from them once at start-up:
// the frame steps of every animation and bitmap effect, and the prepared character-effect and
// screen-effect states in a normal and a reversed form.
#pragma once
#include "core/AnimePlayer.h"
#include "model/EdDatabase.h"
#include "model/ProjectGlobals.h"

// True when all ten files were read; the first that cannot be read is named in an error box. The
// database read is then the one the record checks look references up in.
bool LoadGameDatabase(cEdDatabase& database);
// One entry per cEdAnime record: its patterns as steps (time x 6 frames), holding from the
// first pattern that runs a command, ended by ANIME_END; entry 0 ("none") holds on its steps
// and ends with ANIME_RESTART.
void BuildAnimeFrameTables(cVector<cAnime>& tables, const cEdDatabase& database);
// The same over the cEdEffect records and their frames, which never hold.
void BuildEffectFrameTables(cVector<cAnime>& tables, const cEdDatabase& database);

// Prepared effect states, one per record: setup(state, record, reversed) fills each.
template<class State, class Setup>
void BuildEffectStateTables(cVector<State>& normal, cVector<State>& reversed, int count, Setup setup)
{
    normal.Reset(count);
    reversed.Reset(count);
    for (int i = 0; i < count; ++i) {
        setup(normal[i], i, 0);
        setup(reversed[i], i, 1);
    }
}

// The play engine's effect state type and its SetupCharaEffect and SetupScrEffect (found by
// argument-dependent lookup) prepare the states of the character and screen effect records.
template<class State>
void BuildCharaEffectTables(cVector<State>& normal, cVector<State>& reversed)
{
    BuildEffectStateTables(normal, reversed, g_Database.m_vCharaEffect.Count(),
                           [](State& state, int record, int bReversed) { SetupCharaEffect(state, record, bReversed); });
}

template<class State>
void BuildScrEffectTables(cVector<State>& normal, cVector<State>& reversed)
{
    BuildEffectStateTables(normal, reversed, g_Database.m_vScrEffect.Count(),
                           [](State& state, int record, int bReversed) { SetupScrEffect(state, record, bReversed); });
}
