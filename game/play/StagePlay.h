// cStagePlay: a running stage as the play engine sees it: the playing stage's settings, the two
// scroll axes, the block grid, the players and the other characters, the stage variables and the
// interpreter's current character, flow and command. The stage scene derives from it, so the
// rules of play are the scene's operations; tests and the benchmark run it without a scene.
// While it exists, g_lpStagePlay points at it: every object of the stage reaches it through
// CurrentStage().
//
// Sections: set-up (StagePlay.cpp), conditions and value sources (Conditions.cpp,
// ValueSource.cpp), block collision (BlockCollision.cpp, BlockCharas.cpp), the play step
// (StagePlay_step.cpp).
#pragma once
#include "game/play/ComChara.h"
#include "game/play/KeyHistory.h"
#include "game/play/MapCell.h"
#include "game/play/Player.h"
#include "game/play/Scroll.h"
#include "game/data/GameGlobals.h"
#include "model/EdStageSettings.h"

const int FACTION_COUNT       = 8;
const int STAGE_VARIABLE_SLOTS = 255;
const int ACTIVITY_GROUP_COUNT = 60;

// Results of the play rules: go on, stage cleared, player lost; and for a sub-step, that the frame
// ends at once without being drawn.
enum PlayResult { PLAY_END_FRAME = -1, PLAY_CONTINUE, PLAY_CLEAR, PLAY_MISS };
// Results of the block and screen-edge tests: nothing, or the tested character is killed (the
// value the stored rules use, 2, which is not a PlayResult).
enum CollisionResult { COLLISION_NONE = 0, COLLISION_KILLED = 2 };

// System sounds the play engine asks for.
enum { SE_MISS = 8, SE_CHARA_DEATH = 9, SE_JUMP_BLOCK = 10 };

class cStagePlay {
public:
    cStagePlay();
    virtual ~cStagePlay();
    cStagePlay(const cStagePlay&) = delete;
    cStagePlay& operator=(const cStagePlay&) = delete;

    // Sound requests; the stage scene plays them, the engine alone stays silent.
    virtual void PlaySE(int n)                              {}
    virtual void PlayDatabaseSE(int n)                      {}
    // Applies an item to the player (a block's item under its feet): 0, or 1 when the item
    // cleared the stage, 2 when it lost the player. Items take effect with the item rules.
    virtual PlayResult GiveItem(cPlayer& player, const cEdItem& item) { return PLAY_CONTINUE; }

    // --- Set-up (StagePlay.cpp) ---
    // The playing stage: sub-steps, scroll axes from its size, limits and automatic scroll, and an
    // empty grid. False when the grid cannot be made (too little memory).
    bool LayoutStage(cEdStageSettings& stage);
    // A block placed at its cell (stage cells); the record must live as long as the run.
    void PlaceBlock(const cEdBlock& block);
    // The player from its placed record, at the centre of its cell, and the view on it.
    cPlayer& CreatePlayer(const cEdChara& placed);
    // A placed computer character and its clones; those outside the stage are dropped.
    void PlaceChara(int x, int y, const cEdChara& placed, const cItem* lpItem);
    // The computer characters among a stage's placed characters (player: the player's index),
    // each carrying the placed item it stands on; taken gets a flag for each item carried.
    void PlaceStageCharas(const cPlayStage& stage, int player, cVector<int>& taken);
    // The run of a stage: its layout, then its placed blocks, the player and the computer
    // characters (a character standing on an item carries it), and the faction lists. The stage
    // must outlive the run: the grid refers to its blocks. False when the grid cannot be made.
    bool SetupRun(cPlayStage& stage);
    // Every character in the list of its faction, the player first.
    void BuildFactionLists();
    // The last of the set-up: the flows that run before the stage starts, the first activity.
    void FinishSetup();

    // --- The play step (StagePlay_step.cpp) ---
    // Once per frame before the sub-steps: per-frame flow flags.
    void BeginFrame();
    // One sub-step (index j from 0): activity, timers, scroll, block characters, the player,
    // the other characters. PlayResult; the death reason of a miss goes to the debug log.
    int  RunSubStep(int j);
    // BeginFrame and every sub-step of a frame; stops at a clear or a miss.
    int  RunFrame();
    void UpdateActiveObjects();
    // Removes a computer character from the stage; the next node.
    cList<cComChara>::iterator DeleteCharaObject(cList<cComChara>::iterator it);
    void DeleteChara(cComChara& chara);
    // A character killed by a block or a crush.
    void KillChara(cChara& chara);

    // --- Conditions and value sources (Conditions.cpp, ValueSource.cpp) ---
    bool CheckConditions(const cVector<cEdCondition>& list, int mode, cChara& subject);
    bool CheckCondition(const cEdCondition& cond, cChara& subject);
    bool CheckCellConditions(cMapCell& cell);
    bool CheckCharaAppearance(cChara& chara);
    bool CheckFlowConditions(cFlow& flow, cChara& chara);
    bool CheckStatusCondition(const cEdCondition& cond, cChara& subject);

    // --- Block collision (BlockCollision.cpp, BlockCharas.cpp) ---
    cMapCell& CellAt(int index)             { return m_vMap.At(index); }
    // The block placed in a cell of the grid (the empty block for none).
    const cEdBlock& BlockOf(const cMapCell& cell) const { return *m_vCellBlocks.At((int)(&cell - m_vMap.data())); }
    // Places a block record in a cell; the record must live as long as the run.
    void SetCell(int index, const cEdBlock& block);
    int  CellIndex(int column, int row) const { return column + (row << m_ScrollX.m_nShift); }
    int  CellIndexAt(double x, double y) const { return CellIndex((int)x >> CELL_SHIFT, (int)y >> CELL_SHIFT); }
    // The probes give the best cell's index, and its kind through lpKind.
    int  ProbeEdge(cChara& c, double x0, double y0, double x1, double y1, int* lpKind = nullptr);
    int  ProbeFeet(cChara& c);
    int  ProbeCorners(int left, int top, int right, int bottom, int faction);
    CollisionResult CheckBlocksX(cChara& c);
    CollisionResult RecheckBlocksX(cChara& c);
    CollisionResult CheckLeftWall(cChara& c);
    CollisionResult CheckRightWall(cChara& c);
    CollisionResult CheckBlocksY(cChara& c);
    CollisionResult RecheckBlocksY(cChara& c);
    CollisionResult CheckGround(cChara& c);
    CollisionResult CheckCeiling(cChara& c);
    CollisionResult KeepInScreenX(cPlayer& player);
    CollisionResult KeepInScreenY(cPlayer& player);
    CollisionResult CheckCharaBlocks(cChara& c);
    PlayResult BlockAction(cPlayer& player);
    PlayResult TakeBlockItem(cPlayer& player);
    int  CarryRider(cChara& c);
    bool OverlapsBlock(cChara& c);
    bool IsCrushed(cChara& c, const cRectD& before);

    cPlayer& Player()                       { return m_vPlayers.At(0); }
    const cKeyHistories& KeyHistoriesOf(int player) const;
    cComChara* FindComCharaById(int id);
    int  SubSteps() const                   { return m_lpStage->m_nSubSteps; }
    double TimeBase() const                 { return m_lpStage->m_dSubSteps; }
    double Gravity() const                  { return m_lpStage->m_dStepGravity; }
    double SpeedLimit() const               { return m_lpStage->m_dStepSpeedLimit; }
    int32_t& CommonVariable(int index)      { return g_PlayData.m_vVariables.At(index); }

    cEdStageSettings*       m_lpStage = nullptr;        // the playing stage
    cScroll                 m_ScrollX;
    cScroll                 m_ScrollY;
    cVector<cMapCell>       m_vMap;
    cVector<const cEdBlock*> m_vCellBlocks;             // beside the grid: the block of each cell
    cVector<cPlayer>        m_vPlayers;                 // element 0 is the player; sized at set-up only
    cList<cComChara>        m_lCharas;                  // every other character, block characters too
    cVector<cVector<cChara*>> m_vFactionCharas;         // FACTION_COUNT lists, the player included
    cVector<cChara*>        m_vBlockCharas;             // the active, living block characters
    cVector<cComChara*>     m_vGrouped;                 // active characters of an activity group
    cVector<cChara*>        m_vMoving;                  // the block characters moving now
    cChara*                 m_lpCurChara = nullptr;     // the interpreter's context, valid during
    cFlow*                  m_lpCurFlow = nullptr;      // one character's update
    cCommand*               m_lpCurCommand = nullptr;
    int32_t                 m_nPendingEnd = 0;          // PlayResult asked for by a rule or command
    int32_t                 m_bCommandDeath = 0;        // a command killed a character
    int32_t                 m_nSubStep = 0;             // 1-based, within the frame
    int32_t                 m_nSubStepTotal = 0;
    int32_t                 m_nFrameCount = 0;
    int32_t                 m_nRemainingTime = 999;
    int32_t                 m_bNoTimeLimit = 1;
    cVector<int32_t>        m_vStageVariables;          // STAGE_VARIABLE_SLOTS
    cVector<uint8_t>        m_vGroupTable;              // ACTIVITY_GROUP_COUNT
    int32_t                 m_nCharaIdCounter = 0;
    int32_t                 m_nItemIdCounter = 0;
    int32_t                 m_nShotIdCounter = 0;
    int32_t                 m_bAutoVanish[3] = {};      // characters, block characters, items
    const char*             m_lpDeathReason = nullptr;  // why the last miss happened ("Dead 1" ...)

    // The key histories of the input devices, by player number; the stage scene points them at
    // its devices.
    cVector<const cKeyHistories*>  m_vKeyHistories;

private:
    void PrepareCharas(bool bSubStep);
    int  RunBlockCharas();
    int  RunPlayer();
    int  MovePlayer();
    int  RunComCharas();
    bool IsCrushedByContacts(const cChara& c) const;
};

extern cStagePlay* g_lpStagePlay;
inline cStagePlay& CurrentStage() { return *g_lpStagePlay; }
