// Choice lists of conditions, flows, key conditions, commands, movement and shot records, and the
// parameter slots of the shot formations and trajectories. A choice member stores the index of
// its text, so the order of every list is stored data.
#pragma once
#include "model/ChoiceList.h"
#include <cstdint>

// Conditions
extern const ChoiceList CondKindNames;              // "" and the seven condition kinds
extern const ChoiceList CondCombineNames;           // how a condition list combines
extern const ChoiceList CompareNames;               // である … より下
extern const ChoiceList IfNames;                    // なら / でないなら
extern const ChoiceList DistanceRangeNames;         // 以内 / 外
extern const ChoiceList DistanceAxisNames;          // 横 … 円
extern const ChoiceList CharaStateNames;            // the states of condition kind 6
extern const ChoiceList CharaVarNames;              // character variables 1 .. 8 at index 0 .. 7

// Flows and key conditions
extern const ChoiceList FlowIdNames;                // "-", "A" … "Z"
extern const ChoiceList FlowGroupNames;             // "-", "a" … "z"
extern const ChoiceList FlowTriggerNames;
extern const ChoiceList FlowOperationNames;
extern const ChoiceList FlowTargetNames;
extern const ChoiceList FlowChangeNames;            // 追加, 変更, 削除 of an item's flow change
extern const ChoiceList FlowChangeIdNames;          // "全て削除", "A" … "Z"
extern const ChoiceList KeyCombineNames;
extern const ChoiceList KeyStateNames;              // "--", "押", "離"

// Subjects and operands of conditions and status commands
extern const ChoiceList SubjectSelfTargetNames;
extern const ChoiceList SubjectSelfTargetSystemNames;
extern const ChoiceList SubjectPlayerTargetNames;
extern const ChoiceList SubjectPlayerTargetSystemNames;
extern const ChoiceList OperandKindNames;
extern const ChoiceList ValueSourceNames;
extern const ChoiceList VariableScopeNames;
extern const ChoiceList CalculationNames;
extern const ChoiceList OnOnlyNames;
extern const ChoiceList OperationNames;             // ＝ … X ％ of the status operation

// Command parameters
extern const ChoiceList StageClearNames;
extern const ChoiceList MessagePositionNames;
extern const ChoiceList MessageDurationNames;
extern const ChoiceList TargetChoiceNames;
extern const ChoiceList TargetRangeNames;
extern const ChoiceList PaletteBothNames;
extern const ChoiceList PaletteCommonNames;
extern const ChoiceList DisplayPositionNames;
extern const ChoiceList PictureDurationNames;
extern const ChoiceList PlayModeNames;              // also the character's effect modes
extern const ChoiceList VisibilityNames;
extern const ChoiceList ScrollModeNames;            // choices of the two system flag rows

// Movement records
extern const ChoiceList StraightSettingNames;
extern const ChoiceList WarpSettingNames;
extern const ChoiceList DirectionNames;
extern const ChoiceList TargetTypeNames;
extern const ChoiceList WarpTargetTypeNames;
extern const ChoiceList RotationNames;
extern const ChoiceList FacingChangeNames;
extern const ChoiceList TimeSettingNames;
extern const ChoiceList CircleTimeSettingNames;
extern const ChoiceList JumpHeightNames;
extern const ChoiceList DistanceUnitNames;

// Shot records
extern const ChoiceList ShotPatternNames;
extern const ChoiceList ShotOrbitNames;
extern const ChoiceList BlockSummonTypeNames;
extern const ChoiceList SummonPaletteBothNames;
extern const ChoiceList SummonPaletteCommonNames;
extern const ChoiceList SummonForceNames;

// One value field of a formation or trajectory; an empty caption means the slot is unused.
struct cShotSlot {
    const char* lpCaption;
    int16_t     nMin, nMax, nDefault;
};

const int SHOT_PATTERN_COUNT = 6;
const int SHOT_ORBIT_COUNT   = 10;
const int SHOT_SLOT_COUNT    = 3;
const int SHOT_ORBIT_HOMING_FIRST = 4;              // trajectories 4 to 7 home on a target
const int SHOT_ORBIT_HOMING_LAST  = 7;

extern const cShotSlot ShotPatternTable[SHOT_PATTERN_COUNT][SHOT_SLOT_COUNT];
extern const cShotSlot ShotOrbitTable[SHOT_ORBIT_COUNT][SHOT_SLOT_COUNT];

// Checked accessors: an unknown pattern, trajectory or slot gives an unused slot.
const cShotSlot& GetShotPatternSlot(int nPattern, int nSlot);
const cShotSlot& GetShotOrbitSlot(int nOrbit, int nSlot);
