// A running stage for the play engine's tests: a stage of the given size and hit-check level,
// blocks and characters built from records in the test, one input device whose keys the test
// holds, and the sound requests the engine made.
#pragma once
#include "game/play/Interpreter.h"
#include "game/play/StagePlay.h"
#include "tests/support/PlayRecords.h"
#include <deque>
#include <functional>
#include <vector>

class cTestStagePlay final : public cStagePlay {
public:
    void PlaySE(int n) override
    {
        vSystemSounds.push_back(n);
        if (fnOnSound) fnOnSound(n);
    }
    void PlayDatabaseSE(int n) override
    {
        vDatabaseSounds.push_back(n);
        if (fnOnSound) fnOnSound(SYSTEM_SOUND_SLOTS + n);
    }

    void RequestMusic(int nNumber, int nLoop) override { vMusic.push_back({ nNumber, nLoop }); }
    // A command holds the game: the test looks at the world while it is held.
    void HoldGame() override
    {
        if (fnOnHold) fnOnHold(*this);
    }

    std::vector<int> vSystemSounds;
    std::vector<int> vDatabaseSounds;
    std::vector<std::pair<int, int>> vMusic;    // number, loop switch
    // Called at every sound request (a database sound n as SYSTEM_SOUND_SLOTS + n): tests look at
    // the world at the moment a rule makes its sound.
    std::function<void(int)> fnOnSound;
    std::function<void(cTestStagePlay&)> fnOnHold;
    static const int SYSTEM_SOUND_SLOTS = 17;
};

class PlayWorld {
public:
    explicit PlayWorld(int width = 20, int height = 15, int hitLevel = 1, double gravity = 0.4);

    // A block of the given type in a stage cell (graphic 1).
    cEdBlock& AddBlock(int x, int y, int type = 1);
    // A row of solid blocks from x0 to x1 inclusive.
    void AddFloor(int y, int x0, int x1);
    cPlayer& AddPlayer(const cEdChara& def);
    // A computer character and its clones; the last one created.
    cComChara& AddChara(const cEdChara& def, const cItem* lpItem = nullptr);
    // The faction lists, the shots tested in every sub-step, the objects' first set-up.
    void Finish()
    {
        play.BuildFactionLists();
        play.BuildShotPrecision(play.m_vShotHitSteps, play.SubSteps(), 0);
        play.FinishSetup();
    }

    // Holds the given direction bits and buttons for the next frames.
    void Hold(uint16_t directions, uint16_t buttons = 0) { nDirections = directions; nButtons = buttons; }
    // One frame of play with the held keys. The frame's result; Frames stops at the first frame
    // that does not go on.
    FrameResult Frame();
    FrameResult Frames(int n);

    cEdStageSettings    settings;
    cTestStagePlay      play;
    std::deque<cEdBlock> blocks;
    cKeyHistories       keys;
    uint16_t            nDirections = 0;
    uint16_t            nButtons = 0;
};

// A movement command with its record; set the record's fields through the returned command.
cEdCommand MakeMove(int kind, int direction, int speed, int time);
// A key condition with one key wanted pressed (state 1) or released (state 2).
cEdKeyCond MakeKeyCond(int key, int state = 1, int minTime = 1, int maxTime = 9999, bool any = true);
