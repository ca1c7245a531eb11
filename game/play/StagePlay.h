// cStagePlay: the stage world, a running stage as the play engine sees it: the playing stage's
// settings, the two scroll axes, the block grid, the players and the other characters, the items,
// shots, message windows, sprite effects and pictures, the screen effect and colour, the stage
// variables, the clocks, and the interpreter's current character, flow and command. Every rule of
// play acts on it. The stage scene derives from it and adds what a scene needs (sub-states,
// banners, drawing, rankings, the pause thread); tests and the benchmark run it without a scene.
// While it exists, g_lpStagePlay points at it: every object of the stage reaches it through
// CurrentStage().
//
// Sections: set-up (StagePlay.cpp), conditions and value sources (Conditions.cpp,
// ValueSource.cpp), block collision (BlockCollision.cpp, BlockCharas.cpp), items taken
// (ItemRules.cpp), the play step (StagePlay_step.cpp).
#pragma once
#include "game/play/ComChara.h"
#include "game/play/HitGrid.h"
#include "game/play/KeyHistory.h"
#include "game/play/MapCell.h"
#include "game/play/Player.h"
#include "game/play/Scroll.h"
#include "game/play/Shot.h"
#include "game/play/StageObjects.h"
#include "game/data/GameGlobals.h"
#include "model/EdStageSettings.h"
#include <list>

const int FACTION_COUNT       = 8;
const int STAGE_VARIABLE_SLOTS = 255;
const int ACTIVITY_GROUP_COUNT = 60;

// Results of the play rules: go on, stage cleared, player lost; and for a sub-step, that the frame
// ends at once without being drawn.
enum PlayResult { PLAY_END_FRAME = -1, PLAY_CONTINUE, PLAY_CLEAR, PLAY_MISS };
// Results of the block and screen-edge tests: nothing, or the tested character is killed (the
// value the stored rules use, 2, which is not a PlayResult).
enum CollisionResult { COLLISION_NONE = 0, COLLISION_KILLED = 2 };
// How a frame of play ended: it goes on and is drawn; the stage was cleared, or the player was
// lost (its death starts), and the frame is not drawn; it ended at once, not drawn; or the dead
// player's death effect is over and the miss takes its course (the frame is drawn).
enum FrameResult { FRAME_GOES_ON, FRAME_CLEARED, FRAME_MISSED, FRAME_ENDED, FRAME_PLAYER_GONE };
// Results of an item's effect commands: nothing more, the stage is cleared, the taker's HP ran out.
enum TakeItemResult { TAKE_NOTHING, TAKE_CLEARED, TAKE_TAKER_DOWN };
// The play result of an item the player took: its clear, or its taker's loss as a miss.
inline PlayResult PlayResultOfTake(TakeItemResult r)
{
    return r == TAKE_CLEARED ? PLAY_CLEAR : r == TAKE_TAKER_DOWN ? PLAY_MISS : PLAY_CONTINUE;
}

// System sounds the play engine asks for.
enum { SE_PAUSE = 4, SE_HIT = 7, SE_MISS = 8, SE_CHARA_DEATH = 9, SE_JUMP_BLOCK = 10, SE_STAGE_CLEAR = 14,
       SE_EXTRA_LIFE = 15 };

class cPlayStage;

class cStagePlay {
public:
    cStagePlay();
    virtual ~cStagePlay();
    cStagePlay(const cStagePlay&) = delete;
    cStagePlay& operator=(const cStagePlay&) = delete;

    // What the world asks of the program around it; the stage scene serves it, the engine alone
    // (tests, the benchmark) stays silent and does not wait.
    // Sound requests.
    virtual void PlaySE(int n)                              {}
    virtual void PlayDatabaseSE(int n)                      {}
    // The stage's music (number, loop switch).
    virtual void RequestMusic(int nNumber, int nLoop)       {}
    // A command, or an extra life at the clear, holds the game until the wait record's wait is
    // over (the pause thread draws).
    virtual void HoldGame()                                 {}
    // The stage was cleared: the program notes the ranks its result reaches.
    virtual void OnStageCleared()                           {}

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
    // A placed item at its cell, moved by its offsets; one outside the stage is dropped.
    void PlaceItem(int x, int y, const cEdItem& record);
    // Every object of the last run goes: shots, characters, items.
    void ClearRun();
    // The run of a stage: the settings of stage, the placed objects of placed (the loaded stage;
    // the same record in tests). Its layout, then the placed blocks, the player, the computer
    // characters (a character standing on an item carries it), the other items, the faction
    // lists, the stage's objects emptied and its sub-steps where characters and shots meet. The
    // placed stage must outlive the run: the grid refers to its blocks. False when the grid
    // cannot be made.
    bool SetupRun(cPlayStage& stage, const cPlayStage& placed);
    bool SetupRun(cPlayStage& stage)        { return SetupRun(stage, stage); }
    // The sub-steps of a frame in which characters and shots meet: every one for precision 0,
    // else precision of them spread over the frame from the first.
    static void BuildShotPrecision(cVector<int>& steps, int nSubSteps, int nPrecision);
    // Every character in the list of its faction, the player first.
    void BuildFactionLists();
    // The last of the set-up: the flows that run before the stage starts, the first activity.
    void FinishSetup();

    // --- The play step (StagePlay_step.cpp) ---
    // One frame of play with player 1's input: the frame count, the input into the key histories,
    // the clocks, every sub-step, then the frame's end. A clear or a miss stops the sub-steps and
    // takes its course (the stage-clear rule, the player's death).
    FrameResult PlayFrame(uint16_t wDirections, uint16_t wButtons);
    // Once per frame before the sub-steps: per-frame flow flags.
    void BeginFrame();
    // One sub-step (index j from 0), in the rules' order; the death reason of a miss goes to the
    // debug log.
    PlayResult RunSubStep(int j);
    // The end of a frame: animations and effects advance once, finished characters, effects,
    // messages and pictures go; FRAME_PLAYER_GONE when the dead player's death effect is over.
    FrameResult FinishFrame();
    // A frame while a command holds the game: what lives on while it is held (the windows that
    // hold it count down, the others keep their place). Finished objects go with the next frame.
    void AdvanceHeld();
    // Sub-step operations, in their order. The first tests which objects take part and counts the
    // lives and timers down; UpdateActiveObjects alone tests which take part (at set-up), in three
    // steps: before, for each character, after.
    void UpdateActiveObjectsAndCountDown();
    void UpdateActiveObjects();
    void BeginActivity();
    void UpdateCharaActivity(cComChara& chara);
    void FinishActivity();
    PlayResult RunBlockCharas();
    PlayResult RunPlayer();
    PlayResult RunComCharas();
    void MoveShots();
    void RemoveVanished();
    cList<cShot>::iterator RemoveShot(cList<cShot>::iterator it);
    // Removes a computer character from the stage; the next node.
    cCharaList::iterator DeleteCharaObject(cCharaList::iterator it);
    void DeleteChara(cComChara& chara);
    // A character is gone from the others' sight: who targets it, its own target, the shots aimed
    // at it.
    void Unlink(cChara& chara);

    // --- Summons (Summons.cpp) ---
    // A summoned character and its clones with the sprite's top-left corner at (x, y) (field
    // pixels); one inside a block or outside the field does not appear.
    void SummonCharaAt(int x, int y, int faction, int facing, const cEdShot& params, const cEdChara& def);
    void SummonItemAt(int x, int y, const cEdShot& params, const cEdItem& def);
    // Places, removes or toggles the block of the cell at (x, y).
    void SummonBlockAt(int x, int y, const cEdShot& params, const cEdBlock& block);
    // True when a new block in the cell must not be placed; flags the characters inside it.
    bool BlockSummonBlocked(int index, int column, int row, const cEdShot& params);

    // --- Hits (Hits.cpp) ---
    // Shots against characters, characters against characters, shots against shots.
    PlayResult CheckHits();
    // A lethal hit: the player is lost; a computer character dies (a clear when that ends the stage).
    PlayResult KillOnHit(cChara& chara);
    void RemoveShotObject(cShot* lpShot);
    // The item entry a shot or a block carries: palette 1 common, 2 the stage's; null for none.
    const cEdItem* ItemEntry(int palette, int number) const;
    // The stage's clocks: the time limit once a second (true when it has just run out), the play
    // time in hundredths of a second.
    bool CountDownTime(int nStep);
    void CountPlayTime();
    // The first of the 60 frames of a second of the time limit.
    bool AtSecondStart() const              { return m_nTimeTick == 0; }

    // --- Items taken (ItemRules.cpp) ---
    // The player touches items: taken, their effects applied.
    PlayResult CheckItems(cPlayer& player);
    // A touched item applied to a character: shown, heard, its effect commands run.
    PlayResult GiveItem(cItem& item, cChara& taker);
    // The item-message chain and the item's effect commands on the taker.
    TakeItemResult TakeItem(cChara& taker, const cVector<cEdCommand>& commands);
    // The item's picture rising above the character.
    void ShowItemMessage(cChara& chara, int nKind, int nNumber, int nOffset);
    // An icon window (kind MESSAGE_GRAPHIC with its graphic, or MESSAGE_SYSTEM_ICON) that rises
    // above the character for half a second from where it first appeared on the screen; bPause:
    // it counts down while the game is held.
    std::list<cMessageWindow>::iterator AddRisingIcon(int nKind, const cChara& chara, int nGraphicKind,
                                                      int nGraphicNo, int nGraphicFrame, int bPause);
    // The stage's screen colour takes a screen-colour command's values.
    void SetScreenColor(const int* p)       { m_cScreenColor.Set(p); }
    // The surfaces of the pictures and message windows go, and the pictures with them.
    void ClearPictureAssets();
    std::list<cPicture>::iterator RemovePicture(std::list<cPicture>::iterator it);
    void ClearMessageAssets();

    // --- Conditions and value sources (Conditions.cpp, ValueSource.cpp) ---
    bool CheckConditions(const cVector<cEdCondition>& list, int mode, cChara& subject);
    bool CheckCondition(const cEdCondition& cond, cChara& subject);
    bool CheckCellConditions(cMapCell& cell);
    bool CheckCharaAppearance(cChara& chara);
    bool CheckItemAppearance(cItem& item);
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
    cCharaList              m_lCharas;                  // every other character, block characters too
    cVector<cVector<cChara*>> m_vFactionCharas;         // FACTION_COUNT lists, the player included
    cVector<cChara*>        m_vBlockCharas;             // the active, living block characters
    cVector<cComChara*>     m_vGrouped;                 // active characters of an activity group
    cVector<cChara*>        m_vMoving;                  // the block characters moving now
    cVector<cCharaList::iterator> m_vExpired;           // the characters whose life ran out in this sub-step
    cChara*                 m_lpCurChara = nullptr;     // the interpreter's context, valid during
    cFlow*                  m_lpCurFlow = nullptr;      // one character's update
    cCommand*               m_lpCurCommand = nullptr;
    int32_t                 m_nPendingEnd = 0;          // PlayResult asked for by a rule or command
    int32_t                 m_bCommandDeath = 0;        // a command killed a character
    int32_t                 m_bSightChanged = 0;        // the player's sight range changed: a new sight mask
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
    int32_t                 m_nTimeTick = 0;            // frames into the second of the time limit
    int32_t                 m_nPlayFrames = 0;
    int32_t                 m_nPlayTime = 0;            // hundredths of a second
    int32_t                 m_nNextArea = 0;            // the area a clear leads to, 0 = none
    int32_t                 m_nPlayerCount = 1;
    cVector<int>            m_vShotHitSteps;            // 1: characters and shots meet in this sub-step
    const cPlayStage*       m_lpPlaced = nullptr;       // the placed stage and its palettes
    cVector<cVector<cChara*>> m_vHittable;              // per faction: the characters hits look at now
    cVector<int>            m_vHittableStart;           // per faction and one more: the number of its first
    int32_t                 m_nHitCellShift = cHitGrid::DEFAULT_CELL_SHIFT;  // the hit grids' cells, log2 of pixels

    // The stage's objects besides the characters.
    cList<cShot>            m_lShots;
    cVector<cVector<cShot*>> m_vShotFactions;           // FACTION_COUNT lists
    cList<cItem>            m_lItems;
    std::list<cMessageWindow> m_lMessages;
    std::list<cEffect>      m_lEffects;
    std::list<cPicture>     m_lPictures;
    cEffectState            m_cScreenEffect;
    cScreenColor            m_cScreenColor;
    cVector<int>            m_vToggledCells;            // cells the current block summon toggled
    cPauseWait              m_cWait;                    // what a command that holds the game waits for
    int32_t                 m_nItemMessageChain = 0;    // an item's message after its first
    volatile LONG           m_bClose = 0;               // the window asked to close while the game waited

    // The key histories of the input devices, by player number; the stage scene points them at
    // its devices. PlayFrame records player 1's input into the first.
    cVector<cKeyHistories*> m_vKeyHistories;

private:
    PlayResult  MovePlayer();
    bool        IsCrushedByContacts(const cChara& c) const;
    FrameResult ClearFrame();
    FrameResult MissFrame();
    FrameResult AdvancePlayer();
    void        RemoveFinishedCharas();
    void        GatherHittable();
    void        FillCharaGrid(cHitGrid& grid, cHitRect cChara::*lpRect, bool bBodies);
    size_t      NextCandidate(size_t ci, int n, cHitGrid& grid, cHitRect cChara::*lpRect, bool bBodies, const cRectD& rc);
    PlayResult  HitShotOnChara(cShot& shot, cChara& k);
    PlayResult  HitShotsOnCharas();
    PlayResult  HitCharaOnChara(cChara& a, cChara& b);
    PlayResult  HitCharasOnCharas();
    void        HitShotsOnShots();
    void        RemoveFinishedPictures();

    // The hit passes' grids and their working lists.
    cHitGrid                m_ShotTargets;              // hittable characters by their shot rectangles
    cHitGrid                m_Bodies;                   // and by their bodies
    cHitGrid                m_Clashes;                  // the shots of one faction
    std::vector<int>        m_vCandidates;
    std::vector<cShot*>     m_vClashing;                // the shots m_Clashes numbers
    std::vector<uint8_t>    m_vClashGone;               // which of them are gone
    bool                    m_bHitGridsStale = false;   // a hit ran commands: the grids may be out of date
};

extern cStagePlay* g_lpStagePlay;
inline cStagePlay& CurrentStage() { return *g_lpStagePlay; }
