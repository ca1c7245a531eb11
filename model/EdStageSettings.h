// The settings of a stage document: everything a stage file stores besides its palette and its
// placed objects: size and scrolling, time, physics derived from the hit-check level, music,
// captions, hit rectangles, automatic-vanish areas, background layers and the stage variable
// names. The editor's stage document and the game's stage object read the same file around it.
#pragma once
#include "model/EdValInfo.h"

class cDatabaseRefMap;

class cEdVanishArea final : public cEdData {
public:
    cEdVanishArea() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    void Set(int on, int margin);

    int32_t m_bLeft;            // vanish beyond the left edge of the screen plus the margin
    int32_t m_bRight;
    int32_t m_bTop;
    int32_t m_bBottom;
    int32_t m_nLeftMargin;      // blocks
    int32_t m_nRightMargin;
    int32_t m_nTopMargin;
    int32_t m_nBottomMargin;
};

class cEdBgLayer final : public cEdData {
public:
    cEdBgLayer() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    void SetDefault() override;

    int32_t     m_bShow;        // "最初から表示"
    int32_t     m_bUseColor;    // "色で指定"
    int32_t     m_nColor;       // palette colour 16..207
    int32_t     m_bFront;       // drawn in front of the characters
    double      m_dSpeedX;      // 1.00 moves with the player
    double      m_dSpeedY;
    int32_t     m_bAutoX;       // auto-scroll
    int32_t     m_bAutoY;
    std::string m_strPicture;
    double      m_dReserved1;   // stored, not edited
    double      m_dReserved2;
};

// Vanish areas: enemies (not blocks), enemies (blocks), items, the player's shots, enemy shots.
enum VanishAreaIndex { VANISH_ENEMY, VANISH_ENEMY_BLOCK, VANISH_ITEM, VANISH_PLAYER_SHOT, VANISH_ENEMY_SHOT, VANISH_AREA_COUNT };
// Ranking items: score, time left, clear time, HP left, SP left.
const int STAGE_RANKING_ITEM_COUNT = 5;
const int STAGE_MIN_WIDTH  = 20;      // one screen
const int STAGE_MIN_HEIGHT = 15;
const int STAGE_MAX_SIZE   = 512;
const int HIT_LEVEL_MIN    = 1;
const int HIT_LEVEL_MAX    = 19;

class cEdStageSettings : public cEdData {
public:
    cEdStageSettings() { SetDefaultSettings(); }
    void RegisterFields(int nVersion) override;
    // The settings of a new stage, with its size fields at 20 x 15.
    void SetDefaultSettings();
    void ResetVanishAreas();
    void ResetHitRects();
    // Sub-steps and the physics values that follow from the hit-check level.
    void SetHitLevel(int level);
    // Scroll limits within the stage (upper bounds) and the physics of the stored level.
    void ClampLimits();
    // Copies the registered settings, name, layers, variable names, vanish areas and ranking items.
    void CopySettingsFrom(const cEdStageSettings& source);
    // Maps the settings' database reference, the music (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);

    // The file parts before the palette (base part, ranking items, vanish areas) and after the
    // placed objects (background layers, variable names).
    bool ReadHead(cDataStream& stream);
    bool ReadTail(cDataStream& stream);
    void WriteHead(cDataStream& stream);
    void WriteTail(cDataStream& stream);
    // Sizes, the hit level and the scroll limits of a file brought into the ranges the editor
    // offers, and the ranking items to their fixed length. A reader that sizes grids from the
    // head runs it right after the head.
    void BoundSettings();
    // Fills what files before a version lacked, then bounds the settings as BoundSettings does.
    void UpgradeSettings(int nVersion);

    std::string            m_strName;
    cVector<cEdBgLayer>    m_vBgLayer;
    cVector<cEdValInfo>    m_vValInfo;                  // stage variable names
    cVector<int32_t>       m_nnRanking;                 // STAGE_RANKING_ITEM_COUNT flags
    cEdVanishArea          m_VanishArea[VANISH_AREA_COUNT];

    int32_t m_nWidth;                                   // cells
    int32_t m_nPitch;                                   // row pitch of the grids
    int32_t m_nShift;                                   // log2 of the pitch
    int32_t m_nHeight;
    int32_t m_bUseLeftLimit, m_bUseRightLimit, m_bUseTopLimit, m_bUseBottomLimit;
    int32_t m_nLeftLimit, m_nRightLimit, m_nTopLimit, m_nBottomLimit;      // cells
    int32_t m_nFrameRate;
    int32_t m_bTimeLimit;
    int32_t m_nTimeLimit;
    int32_t m_nWarningTime;
    int32_t m_nScrollX, m_nScrollY;                     // 0 follow the player, 1 auto-scroll
    int32_t m_nAutoSpeedX, m_nAutoSpeedY;
    double  m_dGravity;
    int32_t m_nHitLevel;
    int32_t m_nShotAccuracy;
    int32_t m_nBgm;                                     // music database entry
    int32_t m_bBgmLoop;
    int32_t m_bBgmKeep;                                 // keep unchanged music playing
    int32_t m_bDepth;                                   // Z coordinates on
    int32_t m_bStockIn, m_bStockOut;
    int32_t m_bStatusWindow;
    int32_t m_bSkipClearWait;
    int32_t m_bStageCaption, m_bReadyCaption, m_bClearCaption, m_bGameOverCaption;

    // Hit rectangles, width x height in pixels; positions 0 centred, 1 bottom-aligned.
    int32_t m_nPlayerWalkBlockW, m_nPlayerWalkBlockH, m_nPlayerFlyBlockW, m_nPlayerFlyBlockH;
    int32_t m_nPlayerWalkCharaW, m_nPlayerWalkCharaH, m_nPlayerFlyCharaW, m_nPlayerFlyCharaH;
    int32_t m_nPlayerShotW, m_nPlayerShotH, m_nPlayerItemW, m_nPlayerItemH;
    int32_t m_nPlayerWalkBlockPos, m_nPlayerFlyBlockPos, m_nPlayerWalkCharaPos, m_nPlayerFlyCharaPos;
    int32_t m_nPlayerBlockDisplay, m_nPlayerCharaDisplay, m_nPlayerShotDisplay, m_nPlayerItemDisplay;
    int32_t m_nPlayerBlockColor, m_nPlayerCharaColor, m_nPlayerShotColor, m_nPlayerItemColor;
    int32_t m_nEnemyWalkBlockW, m_nEnemyWalkBlockH, m_nEnemyFlyBlockW, m_nEnemyFlyBlockH;
    int32_t m_nEnemyWalkCharaW, m_nEnemyWalkCharaH, m_nEnemyFlyCharaW, m_nEnemyFlyCharaH;
    int32_t m_nEnemyShotW, m_nEnemyShotH;
    int32_t m_nEnemyWalkBlockPos, m_nEnemyFlyBlockPos, m_nEnemyWalkCharaPos, m_nEnemyFlyCharaPos;
    int32_t m_nItemCharaW, m_nItemCharaH;
    int32_t m_nPlayerShotCharaW, m_nPlayerShotCharaH, m_nPlayerShotShotW, m_nPlayerShotShotH;
    int32_t m_nEnemyShotCharaW, m_nEnemyShotCharaH, m_nEnemyShotShotW, m_nEnemyShotShotH;

    int32_t m_nUndoDepth;                               // steps the stage editor can undo
    int32_t m_nPixelWidth, m_nPixelHeight;
    int32_t m_nSubSteps;                                // sub-steps per frame
    double  m_dSubSteps, m_dSubSteps2;                  // and its square
    double  m_dSpeedLimit;
    double  m_dStepGravity, m_dStepSpeedLimit;          // per sub-step
    int32_t m_nSubSteps8;                               // eight times the sub-steps
    int32_t m_bNoDamageOffScreen;
    int32_t m_nPlayerImmuneSame, m_nPlayerImmuneAny;    // 1/60 s
    int32_t m_nEnemyImmuneSame, m_nEnemyImmuneAny;

    int32_t     m_nSpeedLimit;                          // 6 x sub-steps; not stored
    // The wheel direction (0 horizontal, 1 vertical) is the editor's while it runs: not stored,
    // kept by SetDefault, reset only by reading a file from before VER_STAGE_WHEEL.
    int32_t     m_nWheel = 0;
    std::string m_strPath;                              // the file; not stored
    int32_t     m_bNewest;                              // found as the newest numbered version

protected:
    void SetSizeFields(int width, int height);
};
