// Stage settings: registered fields per data version, defaults, physics from the hit-check
// level, the settings parts of the stage file and their upgrades.
#include "model/EdStageSettings.h"
#include "model/CellGrid.h"
#include "model/DatabaseRefs.h"
#include <algorithm>

namespace {

// Serves as the default colour and as the replacement for a colour outside the range.
const int DEFAULT_BG_COLOR = 16;

// The lower bound is applied last: Clamp(-3, 0, 10) gives 0, and with low above high the result is
// low.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

} // namespace

void cEdVanishArea::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterInt(&m_bLeft);
    // An older file has a single switch followed directly by the four margins, five values instead
    // of eight.
    if (nVersion >= VER_VANISH_ALL_SIDES) {
        RegisterInt(&m_bRight);
        RegisterInt(&m_bTop);
        RegisterInt(&m_bBottom);
    }
    RegisterInt(&m_nLeftMargin);
    RegisterInt(&m_nRightMargin);
    RegisterInt(&m_nTopMargin);
    RegisterInt(&m_nBottomMargin);
}

void cEdVanishArea::Set(int on, int margin)
{
    // One switch and one margin serve the four sides: Set(1, 10) turns each side on with a margin
    // of 10.
    m_bLeft = m_bRight = m_bTop = m_bBottom = on;
    m_nLeftMargin = m_nRightMargin = m_nTopMargin = m_nBottomMargin = margin;
}

void cEdBgLayer::RegisterFields(int v)
{
    ClearFields();
    // There are three layouts. The newest has the show switch, speeds as doubles and two reserved
    // doubles; the middle one lacks the switch and has two integers in place of the reserved
    // doubles; the oldest has two integers for the speeds and nothing reserved.
    if (v >= VER_BGLAYER_SHOWN) RegisterInt(&m_bShow);
    RegisterInt(&m_bUseColor);
    RegisterInt(&m_nColor);
    RegisterInt(&m_bFront);
    if (v >= VER_BGLAYER_SPEEDS) {
        RegisterDouble(&m_dSpeedX);
        RegisterDouble(&m_dSpeedY);
        RegisterInt(&m_bAutoX);
        RegisterInt(&m_bAutoY);
    } else {
        RegisterInt(&g_nDiscard);           // the speeds of the first layers: read and dropped
        RegisterInt(&g_nDiscard);
    }
    if (v >= VER_BGLAYER_SHOWN) {
        // Registered although reserved, because the picture name after them would otherwise be
        // read from the wrong position.
        RegisterDouble(&m_dReserved1);
        RegisterDouble(&m_dReserved2);
    } else if (v >= VER_BGLAYER_SPEEDS) {
        RegisterInt(&g_nDiscard);
        RegisterInt(&g_nDiscard);
    }
    RegisterString(&m_strPicture);
}

bool cEdBgLayer::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    // The colour is an index from 0 to 255. A value such as -1 or 256 becomes the default 16
    // instead of the nearest valid index.
    if (m_nColor < 0 || m_nColor > 255) m_nColor = DEFAULT_BG_COLOR;
    return stream.Good();
}

void cEdBgLayer::SetDefault()
{
    Clear();
    m_bShow = 1;
    m_nColor = DEFAULT_BG_COLOR;
    m_dSpeedX = 0.1;
    m_dSpeedY = 0.1;
}

void cEdStageSettings::RegisterFields(int v)
{
    ClearFields();
    RegisterString(&m_strName);
    // The order in this list is the order in the file. A new field inserted without a version
    // condition would shift what follows and make existing files unreadable.
    for (int32_t* f : { &m_nWidth, &m_nPitch, &m_nShift, &m_nHeight, &m_bUseLeftLimit, &m_bUseRightLimit,
                        &m_bUseTopLimit, &m_bUseBottomLimit, &m_nLeftLimit, &m_nRightLimit, &m_nTopLimit,
                        &m_nBottomLimit, &m_nFrameRate, &m_bTimeLimit, &m_nTimeLimit, &m_nWarningTime, &m_nScrollX,
                        &m_nScrollY, &m_nAutoSpeedX, &m_nAutoSpeedY })
        RegisterInt(f);
    RegisterDouble(&m_dGravity);
    RegisterInt(&m_nHitLevel);
    RegisterInt(&m_nShotAccuracy);
    RegisterInt(&m_nBgm);
    if (v >= VER_STAGE_MUSIC_LOOP) RegisterInt(&m_bBgmLoop);
    if (v >= VER_STAGE_MUSIC_KEEP) RegisterInt(&m_bBgmKeep);
    RegisterInt(&m_bDepth);
    RegisterInt(&m_bStockIn);
    RegisterInt(&m_bStockOut);
    if (v >= VER_STAGE_STATUS_WINDOW) RegisterInt(&m_bStatusWindow);
    if (v >= VER_STAGE_SKIP_CLEAR_WAIT) RegisterInt(&m_bSkipClearWait);
    RegisterInt(&m_bStageCaption);
    if (v >= VER_STAGE_READY_CAPTION) RegisterInt(&m_bReadyCaption);
    RegisterInt(&m_bClearCaption);
    RegisterInt(&m_bGameOverCaption);

    // These two flags recur below because the later rectangles were put among the old fields, not
    // after them. With both false, the captions are followed by the player's walking character
    // size and then directly by the shot and item sizes.
    bool blocks = v >= VER_STAGE_BLOCK_RECTS, flying = v >= VER_STAGE_FLY_CHARA_RECT;
    if (blocks)
        for (int32_t* f : { &m_nPlayerWalkBlockW, &m_nPlayerWalkBlockH, &m_nPlayerFlyBlockW, &m_nPlayerFlyBlockH })
            RegisterInt(f);
    RegisterInt(&m_nPlayerWalkCharaW);
    RegisterInt(&m_nPlayerWalkCharaH);
    if (flying) {
        RegisterInt(&m_nPlayerFlyCharaW);
        RegisterInt(&m_nPlayerFlyCharaH);
    }
    for (int32_t* f : { &m_nPlayerShotW, &m_nPlayerShotH, &m_nPlayerItemW, &m_nPlayerItemH }) RegisterInt(f);
    if (blocks) {
        RegisterInt(&m_nPlayerWalkBlockPos);
        RegisterInt(&m_nPlayerFlyBlockPos);
    }
    if (flying) {
        RegisterInt(&m_nPlayerWalkCharaPos);
        RegisterInt(&m_nPlayerFlyCharaPos);
    }
    if (blocks) RegisterInt(&m_nPlayerBlockDisplay);
    for (int32_t* f : { &m_nPlayerCharaDisplay, &m_nPlayerShotDisplay, &m_nPlayerItemDisplay }) RegisterInt(f);
    if (blocks) RegisterInt(&m_nPlayerBlockColor);
    for (int32_t* f : { &m_nPlayerCharaColor, &m_nPlayerShotColor, &m_nPlayerItemColor }) RegisterInt(f);
    // The enemy part repeats the player's pattern, but has no item sizes, displays or colours.
    if (blocks)
        for (int32_t* f : { &m_nEnemyWalkBlockW, &m_nEnemyWalkBlockH, &m_nEnemyFlyBlockW, &m_nEnemyFlyBlockH })
            RegisterInt(f);
    RegisterInt(&m_nEnemyWalkCharaW);
    RegisterInt(&m_nEnemyWalkCharaH);
    if (flying) {
        RegisterInt(&m_nEnemyFlyCharaW);
        RegisterInt(&m_nEnemyFlyCharaH);
    }
    RegisterInt(&m_nEnemyShotW);
    RegisterInt(&m_nEnemyShotH);
    if (blocks) {
        RegisterInt(&m_nEnemyWalkBlockPos);
        RegisterInt(&m_nEnemyFlyBlockPos);
    }
    if (flying) {
        RegisterInt(&m_nEnemyWalkCharaPos);
        RegisterInt(&m_nEnemyFlyCharaPos);
    }
    // From here the order mixes settings with derived values such as the pixel size and the
    // sub-steps. They are part of the file form too, so they must stay registered even though they
    // can be recomputed.
    for (int32_t* f : { &m_nItemCharaW, &m_nItemCharaH, &m_nPlayerShotCharaW, &m_nPlayerShotCharaH,
                        &m_nPlayerShotShotW, &m_nPlayerShotShotH, &m_nEnemyShotCharaW, &m_nEnemyShotCharaH,
                        &m_nEnemyShotShotW, &m_nEnemyShotShotH, &m_nUndoDepth, &m_nPixelWidth, &m_nPixelHeight,
                        &m_nSubSteps })
        RegisterInt(f);
    for (double* f : { &m_dSubSteps, &m_dSubSteps2, &m_dSpeedLimit, &m_dStepGravity, &m_dStepSpeedLimit })
        RegisterDouble(f);
    for (int32_t* f : { &m_nSubSteps8, &m_bNoDamageOffScreen, &m_nPlayerImmuneSame, &m_nPlayerImmuneAny,
                        &m_nEnemyImmuneSame, &m_nEnemyImmuneAny })
        RegisterInt(f);
}

void cEdStageSettings::SetDefaultSettings()
{
    // Clear comes first; the lines below then set the defaults over it.
    Clear();
    m_nTimeLimit = 200;
    m_nWarningTime = 20;
    m_dGravity = 0.4;
    m_nFrameRate = 60;
    m_nShotAccuracy = 0;
    m_bDepth = 1;
    m_bNoDamageOffScreen = 1;
    m_bStatusWindow = 1;
    m_bSkipClearWait = 0;
    m_bStageCaption = 0;
    m_bReadyCaption = m_bClearCaption = m_bGameOverCaption = 1;
    m_nPlayerImmuneAny = 0;
    m_nPlayerImmuneSame = 30;
    m_nEnemyImmuneAny = 0;
    m_nEnemyImmuneSame = 30;
    // The list must have its one layer before the next line can address layer 0.
    m_vBgLayer.Reset(1);
    m_vBgLayer[0].m_bUseColor = 1;
    m_nnRanking.assign(STAGE_RANKING_ITEM_COUNT, 1);
    ResetVanishAreas();
    ResetHitRects();
    m_nUndoDepth = 1;
    SetSizeFields(STAGE_MIN_WIDTH, STAGE_MIN_HEIGHT);
    // Has to follow the gravity assignment, which it divides: level 10 gives a step gravity of 0.4
    // / 100 = 0.004.
    SetHitLevel(10);
    m_vValInfo.Reset(STAGE_VARIABLE_COUNT);
}

void cEdStageSettings::ResetVanishAreas()
{
    m_VanishArea[VANISH_ENEMY].Set(0, 0);
    m_VanishArea[VANISH_ENEMY_BLOCK].Set(0, 0);
    m_VanishArea[VANISH_ITEM].Set(0, 0);
    // Shots are removed at the edges by default, enemy shots with a margin of 10; the three areas
    // above start switched off.
    m_VanishArea[VANISH_PLAYER_SHOT].Set(1, 0);
    m_VanishArea[VANISH_ENEMY_SHOT].Set(1, 10);
}

void cEdStageSettings::ResetHitRects()
{
    // Each row pairs the addresses of a width and a height with their defaults, so a new rectangle
    // needs just one more row.
    struct Rect { int32_t* w; int32_t* h; int width; int height; } rects[] = {
        { &m_nPlayerWalkBlockW, &m_nPlayerWalkBlockH, 16, 24 }, { &m_nPlayerFlyBlockW, &m_nPlayerFlyBlockH, 16, 16 },
        { &m_nPlayerWalkCharaW, &m_nPlayerWalkCharaH, 16, 24 }, { &m_nPlayerFlyCharaW, &m_nPlayerFlyCharaH, 16, 16 },
        { &m_nPlayerShotW, &m_nPlayerShotH, 12, 8 },            { &m_nPlayerItemW, &m_nPlayerItemH, 16, 16 },
        { &m_nEnemyWalkBlockW, &m_nEnemyWalkBlockH, 16, 24 },   { &m_nEnemyFlyBlockW, &m_nEnemyFlyBlockH, 16, 16 },
        { &m_nEnemyWalkCharaW, &m_nEnemyWalkCharaH, 12, 24 },   { &m_nEnemyFlyCharaW, &m_nEnemyFlyCharaH, 12, 16 },
        { &m_nEnemyShotW, &m_nEnemyShotH, 30, 30 },             { &m_nItemCharaW, &m_nItemCharaH, 28, 28 },
        { &m_nPlayerShotCharaW, &m_nPlayerShotCharaH, 16, 16 }, { &m_nPlayerShotShotW, &m_nPlayerShotShotH, 16, 16 },
        { &m_nEnemyShotCharaW, &m_nEnemyShotCharaH, 16, 16 },   { &m_nEnemyShotShotW, &m_nEnemyShotShotH, 16, 16 },
    };
    // The const reference protects the row, not the members its pointers lead to, so the writes
    // below are allowed.
    for (const Rect& r : rects) {
        *r.w = r.width;
        *r.h = r.height;
    }
    // The walking rectangles get position 1 and the flying ones 0, for player and enemy alike.
    m_nPlayerWalkBlockPos = m_nPlayerWalkCharaPos = m_nEnemyWalkBlockPos = m_nEnemyWalkCharaPos = 1;
    m_nPlayerFlyBlockPos = m_nPlayerFlyCharaPos = m_nEnemyFlyBlockPos = m_nEnemyFlyCharaPos = 0;
}

// Levels 11..19 are the fast levels 1..9 with the speed limit of level 10.
void cEdStageSettings::SetHitLevel(int level)
{
    // The level is stored as given, while the derived values use b. Level 3 and level 13 both have
    // 3 sub-steps; level 3 has a speed limit of 18 and 6 per step, level 13 one of 60 and 20 per
    // step.
    m_nHitLevel = level;
    bool fast = level >= 11 && level <= 19;
    int b = fast ? level - 10 : level;
    // b is a divisor below, so it must be at least 1. Level 0 stays stored as 0 but is computed
    // like level 1.
    if (b < 1) b = 1;                      // no sub-step count of 0 or below
    m_nSubSteps = b;
    m_dSubSteps = b;
    m_dSubSteps2 = (double)b * b;
    m_nSpeedLimit = 6 * b;
    m_dSpeedLimit = fast ? 60.0 : 6.0 * b;
    m_dStepSpeedLimit = m_dSpeedLimit / b;
    // Divided by b twice: gravity acts in each of the b sub-steps of a frame, and the speed it
    // adds to is itself counted per sub-step.
    m_dStepGravity = m_dGravity / ((double)b * b);
    m_nSubSteps8 = b * 8;
}

void cEdStageSettings::ClampLimits()
{
    // Sets upper bounds only; negative limits are raised to 0 in BoundSettings. The left limit
    // leaves at least the minimum width to its right, and the right limit ends at the last column,
    // 99 for a width of 100. The width must already be valid, or the bound itself would be
    // negative.
    m_nLeftLimit = std::min(m_nLeftLimit, m_nWidth - STAGE_MIN_WIDTH);
    m_nRightLimit = std::min(m_nRightLimit, m_nWidth - 1);
    m_nTopLimit = std::min(m_nTopLimit, m_nHeight - STAGE_MIN_HEIGHT);
    m_nBottomLimit = std::min(m_nBottomLimit, m_nHeight - 1);
}

void cEdStageSettings::CopySettingsFrom(const cEdStageSettings& source)
{
    // Copies the registered fields, including the size. The members below are not registered and
    // need their own lines, as would a new unregistered one. Grids are not resized here;
    // cEdStage::CopySettings does that.
    CopyFields(const_cast<cEdStageSettings&>(source));
    m_vBgLayer = source.m_vBgLayer;
    m_vValInfo = source.m_vValInfo;
    m_nnRanking = source.m_nnRanking;
    for (int i = 0; i < VANISH_AREA_COUNT; ++i) m_VanishArea[i] = source.m_VanishArea[i];
    m_nSpeedLimit = source.m_nSpeedLimit;
}

void cEdStageSettings::SetSizeFields(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    // A cell is 32 pixels wide and high, so a width of 20 gives 640.
    m_nPixelWidth = width * 32;
    m_nPixelHeight = height * 32;
    // CellIndex shifts by m_nShift and IsInside masks with m_nPitch - 1, so both must change
    // together with the width. Assigning m_nWidth alone would break cell addressing.
    CalcPitch(width, &m_nPitch, &m_nShift);
}

bool cEdStageSettings::ReadHead(cDataStream& stream)
{
    // Reads in the order WriteHead writes: fields, ranking, vanish areas. Nothing is upgraded or
    // bounded here, so UpgradeSettings has to run before the size is used.
    if (!cEdData::Load(stream) || !m_nnRanking.Read(stream)) return false;
    for (cEdVanishArea& area : m_VanishArea)
        if (!area.Read(stream)) return false;
    return stream.Good();
}

bool cEdStageSettings::ReadTail(cDataStream& stream)
{
    // The variables are not read when the layers fail, as the stream position is then unknown.
    return ReadList(m_vBgLayer, stream) && ReadList(m_vValInfo, stream);
}

void cEdStageSettings::WriteHead(cDataStream& stream)
{
    // Gives the ranking its fixed length before it is written, whatever length it had in memory.
    m_nnRanking.resize(STAGE_RANKING_ITEM_COUNT);
    Save(stream);
    m_nnRanking.Write(stream);
    for (cEdVanishArea& area : m_VanishArea) area.Write(stream);
}

void cEdStageSettings::WriteTail(cDataStream& stream)
{
    WriteList(m_vBgLayer, stream);
    WriteList(m_vValInfo, stream);
}

// A damaged or hand-made file could ask for grids of any size and for no or millions of
// sub-steps per frame.
void cEdStageSettings::BoundSettings()
{
    m_nnRanking.resize(STAGE_RANKING_ITEM_COUNT);
    // Goes through SetSizeFields so that pitch, shift and pixel size are computed from the bounded
    // size and replace those read from the file.
    SetSizeFields(Clamp(m_nWidth, STAGE_MIN_WIDTH, STAGE_MAX_SIZE), Clamp(m_nHeight, STAGE_MIN_HEIGHT, STAGE_MAX_SIZE));
    // Bounds the level alone; the sub-step values that depend on it are recomputed by SetHitLevel,
    // as Normalize does.
    m_nHitLevel = Clamp(m_nHitLevel, HIT_LEVEL_MIN, HIT_LEVEL_MAX);
    // Only the lower bound; ClampLimits applies the upper one from the stage size.
    for (int32_t* limit : { &m_nLeftLimit, &m_nRightLimit, &m_nTopLimit, &m_nBottomLimit })
        *limit = std::max(0, *limit);
}

// Every setting a file of an older version did not store gets the value of the behaviour it had.
void cEdStageSettings::UpgradeSettings(int v)
{
    if (v < VER_STAGE_FLY_CHARA_RECT) {
        // These files had one character rectangle for walking and flying, so the flying one copies
        // the size just read: 16 x 24 for walking gives 16 x 24 for flying.
        m_nPlayerFlyCharaW = m_nPlayerWalkCharaW;
        m_nPlayerFlyCharaH = m_nPlayerWalkCharaH;
        m_nEnemyFlyCharaW = m_nEnemyWalkCharaW;
        m_nEnemyFlyCharaH = m_nEnemyWalkCharaH;
        m_nPlayerWalkCharaPos = m_nPlayerFlyCharaPos = m_nEnemyWalkCharaPos = m_nEnemyFlyCharaPos = 0;
    }
    if (v < VER_STAGE_MUSIC_LOOP) m_bBgmLoop = 1;
    if (v < VER_STAGE_RANKING_HP_SP) {
        // Makes sure that entries 3 and 4 exist before they are set to 0; the other entries read
        // are kept.
        m_nnRanking.resize(STAGE_RANKING_ITEM_COUNT);
        m_nnRanking[3] = m_nnRanking[4] = 0;
    }
    if (v < VER_STAGE_STATUS_WINDOW) m_bStatusWindow = 1;
    if (v < VER_STAGE_SKIP_CLEAR_WAIT) m_bSkipClearWait = 0;
    if (v < VER_STAGE_MUSIC_KEEP) m_bBgmKeep = 0;
    if (v < VER_STAGE_BLOCK_RECTS) {
        // Not the defaults of ResetHitRects: here enemy block rectangles are 30 high and the
        // flying one has position 1, against 24 and 16 high and position 0 there. Calling that
        // function instead would change how old stages play.
        m_nPlayerWalkBlockW = 16;
        m_nPlayerWalkBlockH = 24;
        m_nPlayerFlyBlockW = 16;
        m_nPlayerFlyBlockH = 16;
        m_nPlayerWalkBlockPos = 1;
        m_nPlayerFlyBlockPos = 0;
        m_nPlayerBlockDisplay = 0;
        m_nPlayerBlockColor = 5;            // "青紫"
        m_nEnemyWalkBlockW = 16;
        m_nEnemyWalkBlockH = 30;
        m_nEnemyFlyBlockW = 16;
        m_nEnemyFlyBlockH = 30;
        m_nEnemyWalkBlockPos = 1;
        m_nEnemyFlyBlockPos = 1;
    }
    if (v < VER_STAGE_WHEEL) m_nWheel = 0;
    // A new stage starts with this caption on, an old one keeps it off.
    if (v < VER_STAGE_READY_CAPTION) m_bReadyCaption = 0;
    // Runs for current files as well, and last, so the upgraded values are bounded too.
    BoundSettings();
}

void cEdStageSettings::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    // The music is the one database reference among the settings; OUTSIDE_ZERO selects 0 for an
    // index outside the database.
    MapDatabaseRef(map, m_nBgm, DB_BGM, OUTSIDE_ZERO, "BGM");
}
