// The command kinds of the play engine: one row per kind with the facts the interpreter, the flow
// runtime and the animations ask of a kind, and the handlers of every family. The interpreter
// (Interpreter.cpp) holds the two tables and says which file holds which kinds.
#pragma once
#include "game/play/StagePlay.h"
#include "model/CodeExpression.h"

// A step of a running command of a character.
typedef void (*CommandHandler)(cChara& chara, cCommand& command);
// The one-time set-up of a command when its character's flows are built.
typedef void (*CommandSetup)(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
// The body that kinds 17 to 36 share with the item effects: the character (the taker of an item),
// the command's record and the chain of key-wait messages a message continues.
typedef void (*CommandBody)(cChara& chara, const cEdCommand& def, int nMessageChain);

struct cCommandKindRow {
    CommandHandler lpHandler;       // every step; null: the body runs
    CommandSetup   lpSetup;         // null: none beyond the common one
    CommandBody    lpBody;          // kinds shared with the item effects
    uint8_t        bInstant;        // stored without a time: acts once and never holds its flow
    uint8_t        bFirstStepOnly;  // acts on its first step, then only counts its steps
    uint8_t        bClearsStage;    // ends the stage as cleared
    uint8_t        bMessage;        // a message: consecutive key-wait messages chain
    uint8_t        bHoldsPattern;   // its lead-in animation keeps the command's pattern while it runs
};
// The row of a stored kind; an unknown kind gets the empty row, which does nothing.
const cCommandKindRow& GetCommandKindRow(int kind);

// An item effect: its own handler (row 1), or the character kind whose body it runs.
typedef void (*ItemHandler)(cChara& taker, const cEdCommand& def);
struct cItemCommandRow {
    ItemHandler lpHandler;
    int         nCharaKind;         // CMD_NONE for an item effect of its own
};
const cItemCommandRow& GetItemCommandRow(int kind);

// --- Movement (MoveCommands.cpp): kinds 2 to 10 ---
void CmdStraightMove(cChara& chara, cCommand& command);
void CmdGroundTurnMove(cChara& chara, cCommand& command);
void CmdCircleMove(cChara& chara, cCommand& command);
void CmdChargeMove(cChara& chara, cCommand& command);
void CmdHomingMove(cChara& chara, cCommand& command);
void CmdAvoidOffscreenMove(cChara& chara, cCommand& command);
void CmdDisableMove(cChara& chara, cCommand& command);
void CmdTurn(cChara& chara, cCommand& command);
void CmdJump(cChara& chara, cCommand& command);
void SetupStraightMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupCircleMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupHomingMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupTimedMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupJump(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);

// --- Shots, swords and summons (ShotCommands.cpp): kinds 11 to 15, on their first step ---
void CmdShot(cChara& chara, cCommand& command);
void CmdSword(cChara& chara, cCommand& command);
void CmdSummonBlock(cChara& chara, cCommand& command);
void CmdSummonChara(cChara& chara, cCommand& command);
void CmdSummonItem(cChara& chara, cCommand& command);

// --- Flow operations (FlowCommands.cpp): kind 16 and the item's flow change ---
void CmdFlowOperation(cChara& chara, cCommand& command);
// An item's flow change: one taken by the player while its own flows run waits for its next update.
void ItemChangeFlow(cChara& taker, const cEdCommand& def);
// The change made: flows added, replacing those of an ID, or only removed.
void ApplyItemFlowChange(cChara& taker, const cEdCommand& def);

// --- The stage (StageCommands.cpp): kinds 17, 18 and 24 ---
void CmdStageClear(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdGameWait(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdGetItem(cChara& chara, const cEdCommand& def, int nMessageChain);

// --- Messages, effects, pictures and the screen (DisplayCommands.cpp): kinds 19, 28 to 33 ---
void CmdMessage(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdEffect(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdCharaEffect(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdScrEffect(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdPicture(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdScreenColor(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdBackground(cChara& chara, const cEdCommand& def, int nMessageChain);
// Where an effect or a picture of the given size goes (its top-left corner on the stage): the
// screen's centre, the character's or the player's centre, screen cells or stage cells, each moved
// by the offsets.
enum EffectPlace { EFFECT_AT_SCREEN_CENTRE, EFFECT_AT_CHARA, EFFECT_AT_PLAYER, EFFECT_AT_SCREEN_CELLS, EFFECT_AT_STAGE_CELLS };
void EffectPosition(double& x, double& y, int w, int h, cChara& chara, int type, int cx, int cy, int ox, int oy);

// --- Warps and targets (WarpCommands.cpp): kinds 20 and 21 ---
void CmdWarp(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdSetTarget(cChara& chara, const cEdCommand& def, int nMessageChain);

// --- Statuses and values, graphics and animations (StatusCommands.cpp): kinds 22, 23, 25 to 27 ---
void CmdStatus(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdStatus2(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdChangeGraphic(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdChangeAnimeSet(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdAnime(cChara& chara, const cEdCommand& def, int nMessageChain);

// --- Sound and music (SoundCommands.cpp): kinds 34 and 35 ---
void CmdSound(cChara& chara, const cEdCommand& def, int nMessageChain);
void CmdBgm(cChara& chara, const cEdCommand& def, int nMessageChain);

// --- Code (CodeCommands.cpp): kind 36 ---
void CmdCode(cChara& chara, const cEdCommand& def, int nMessageChain);
// Runs a line of code on the character: its value, or an error (shown unless the evaluation only
// stopped for a missing target). The HP and SP gauges show what the line changed.
cCodeResult RunCode(cChara& chara, const std::string& text);
