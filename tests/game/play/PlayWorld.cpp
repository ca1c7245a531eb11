// The running stage of the play engine's tests.
#include "tests/game/play/PlayWorld.h"
#include "game/data/GameDatabase.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"

// Builds a small stage from test records and steps it frame by frame. The constructor lays the
// stage out from its settings, gives the engine a pointer to this object's own key histories,
// resets the global play data and rebuilds the animation tables from the database. Blocks and
// characters are added next, then Finish prepares the lists, and only then do frames run with the
// held keys.
PlayWorld::PlayWorld(int width, int height, int hitLevel, double gravity)
{
    settings.SetDefaultSettings();
    settings.m_nWidth = width;
    settings.m_nHeight = height;
    settings.m_dGravity = gravity;
    settings.m_nHitLevel = hitLevel;
    play.LayoutStage(settings);
    play.m_vKeyHistories.push_back(&keys);
    g_PlayData.SetDefault();
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
}

cEdBlock& PlayWorld::AddBlock(int x, int y, int type)
{
    // A deque does not move its elements when it grows at the end, so references returned for
    // earlier blocks stay valid.
    blocks.emplace_back();
    cEdBlock& block = blocks.back();
    block.m_nX = (int16_t)x;
    block.m_nY = (int16_t)y;
    block.m_nGraphic = 1;
    block.m_nBlockType = (uint8_t)type;
    play.PlaceBlock(block);
    return block;
}

void PlayWorld::AddFloor(int y, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x) AddBlock(x, y);
}

cPlayer& PlayWorld::AddPlayer(const cEdChara& def)
{
    return play.CreatePlayer(def);
}

cComChara& PlayWorld::AddChara(const cEdChara& def, const cItem* lpItem)
{
    play.PlaceChara(def.m_nX, def.m_nY, def, lpItem);
    return play.m_lCharas.back();
}

FrameResult PlayWorld::Frame()
{
    return play.PlayFrame(nDirections, nButtons);
}

FrameResult PlayWorld::Frames(int n)
{
    for (int i = 0; i < n; ++i) {
        FrameResult result = Frame();
        // Fewer than n frames may run: the first result other than FRAME_GOES_ON ends the loop and
        // is returned. With n at 0 no frame runs.
        if (result != FRAME_GOES_ON) return result;
    }
    return FRAME_GOES_ON;
}

cEdCommand MakeMove(int kind, int direction, int speed, int time)
{
    cEdCommand command = MakeCommand(kind, time);
    // The movement record has to exist before its fields are set through m_spMove.
    command.NewMove();
    command.m_spMove->m_nDirection = (uint8_t)direction;
    command.m_spMove->m_nSpeed = (int16_t)speed;
    return command;
}

cEdKeyCond MakeKeyCond(int key, int state, int minTime, int maxTime, bool any)
{
    cEdKeyCond cond;
    cond.m_vKeyState.At(key) = (uint8_t)state;
    cond.m_nTimeMin = (int16_t)minTime;
    cond.m_nTimeMax = (int16_t)maxTime;
    cond.m_bTimeAny = any ? 1 : 0;
    return cond;
}
