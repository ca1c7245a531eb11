// The running stage: its construction, the layout of a stage (scroll axes and block grid), the
// creation of the player, the computer characters and the items from their placed records, the
// stage's clocks, and lookups.
#include "game/play/StagePlay.h"
#include "core/Report.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <new>

// Builds a stage run from its placed records and keeps its clocks. SetupRun drives the
// construction: LayoutStage empties the old run and makes the grid, then blocks, player, computer
// characters and loose items are placed, and the faction lists are filled last. FinishSetup works
// on those finished objects, running their before-start flows and removing the ones that did not
// survive. The grid and the faction lists hold plain pointers, so the placed stage must outlive
// the run and ClearRun has to empty the lists before the objects.
cStagePlay* g_lpStagePlay = nullptr;

cStagePlay::cStagePlay()
{
    g_lpStagePlay = this;
    m_vFactionCharas.Reset(FACTION_COUNT);
    m_vShotFactions.Reset(FACTION_COUNT);
    m_vStageVariables.Reset(STAGE_VARIABLE_SLOTS);
    m_vGroupTable.Reset(ACTIVITY_GROUP_COUNT);
}

// The global pointer is cleared only if it still names this stage, since a stage constructed later
// has already put itself there.
cStagePlay::~cStagePlay()
{
    // The characters and shots point at one another and at the grid: they go before the rest.
    ClearRun();
    ClearPictureAssets();
    ClearMessageAssets();
    if (g_lpStagePlay == this) g_lpStagePlay = nullptr;
}

// The lists of pointers are emptied before the lists that own the shots and characters. Only the
// inner faction lists are cleared; the outer tables keep their FACTION_COUNT entries, which
// BuildFactionLists indexes.
void cStagePlay::ClearRun()
{
    for (cVector<cShot*>& list : m_vShotFactions) list.clear();
    m_lShots.clear();
    for (cVector<cChara*>& list : m_vFactionCharas) list.clear();
    m_vBlockCharas.clear();
    m_vGrouped.clear();
    m_vMoving.clear();
    m_lCharas.clear();
    m_lItems.clear();
    m_vPlayers.clear();
}

// Returns false only when the grid cannot be allocated; SetupRun then stops before it places
// anything.
bool cStagePlay::LayoutStage(cEdStageSettings& stage)
{
    m_lpStage = &stage;
    stage.SetHitLevel(stage.m_nHitLevel);
    ClearRun();
    m_lpCurChara = nullptr;
    m_lpCurFlow = nullptr;
    m_lpCurCommand = nullptr;
    m_nCharaIdCounter = m_nItemIdCounter = m_nShotIdCounter = 0;
    m_nPendingEnd = m_bCommandDeath = 0;
    m_nSubStep = m_nSubStepTotal = m_nFrameCount = 0;
    m_nTimeTick = m_nPlayFrames = m_nPlayTime = 0;
    m_nNextArea = 0;
    m_nPlayerCount = 1;
    m_lpDeathReason = nullptr;
    m_vStageVariables.Reset(STAGE_VARIABLE_SLOTS);
    m_vGroupTable.Reset(ACTIVITY_GROUP_COUNT);
    m_bNoTimeLimit = stage.m_bTimeLimit ? 0 : 1;
    m_nRemainingTime = stage.m_bTimeLimit ? stage.m_nTimeLimit : 999;
    m_bAutoVanish[0] = m_bAutoVanish[1] = m_bAutoVanish[2] = 0;
    for (int i = 0; i < 3; ++i) {
        const cEdVanishArea& area = stage.m_VanishArea[i];
        m_bAutoVanish[i] = area.m_bLeft || area.m_bRight || area.m_bTop || area.m_bBottom;
    }

    double b = stage.m_dSubSteps;
    m_ScrollX.Layout(0, stage.m_nWidth, 0, stage.m_nScrollX, stage.m_nAutoSpeedX, b, stage.m_nLeftLimit,
                     stage.m_nRightLimit, stage.m_bUseLeftLimit, stage.m_bUseRightLimit);
    m_ScrollY.Layout(1, stage.m_nHeight, 0, stage.m_nScrollY, stage.m_nAutoSpeedY, b, stage.m_nTopLimit,
                     stage.m_nBottomLimit, stage.m_bUseTopLimit, stage.m_bUseBottomLimit);
    try {
        // A row is a power of two cells long, so the row count is shifted instead of multiplied:
        // 20 rows with a shift of 7 make 2560 cells. Both axes must be laid out first.
        size_t cells = (size_t)m_ScrollY.m_nCells << m_ScrollX.m_nShift;
        // Clearing before the resize makes every cell new; resize alone would keep the old stage's
        // cells.
        m_vMap.clear();
        m_vMap.resize(cells);
        // Every cell starts with the shared empty block, so the pointer is not null where no block
        // is placed.
        m_vCellBlocks.assign(cells, &cMapCell::EmptyBlock());
    } catch (const std::bad_alloc&) {
        m_vMap.clear();
        m_vCellBlocks.clear();
        ErrorBoxF("メモリ不足により、ステージの初期設定に失敗しました！");
        CloseMainWindowOnFault();
        return false;
    }
    return true;
}

void cStagePlay::PlaceBlock(const cEdBlock& block)
{
    SetCell(CellIndex(block.m_nX + FIELD_MARGIN_CELLS, block.m_nY + FIELD_MARGIN_CELLS), block);
}

void cStagePlay::SetCell(int index, const cEdBlock& block)
{
    CellAt(index).Set(block);
    // The address is kept, not a copy, so the block record must stay in place while the grid is
    // used.
    m_vCellBlocks.At(index) = &block;
}

namespace {
// The field pixel at the centre of a stage cell.
double CellCentre(int cell)
{
    // The shift leaves the low bits clear, so the OR adds 16, half a cell.
    return ((cell + FIELD_MARGIN_CELLS) << CELL_SHIFT) | 16;
}

// The clone's origin offset moves the whole rectangle.
void ShiftByOrigin(cChara& c, const cEdChara& def, int clone)
{
    double dx = GetOriginX(def, clone, def.m_bFaceRight);
    double dy = GetOriginY(def, clone, def.m_bFaceRight);
    c.m_dX += dx;
    c.m_dRight += dx;
    c.m_dY += dy;
    c.m_dBottom += dy;
}
} // namespace

cPlayer& cStagePlay::CreatePlayer(const cEdChara& placed)
{
    m_vPlayers.Reset(1);
    cPlayer& player = m_vPlayers[0];
    player.SetupPlayer(m_nCharaIdCounter++, placed, CellCentre(placed.m_nX), CellCentre(placed.m_nY));
    player.PlaceAtCell(placed.m_nX, placed.m_nY);
    ShiftByOrigin(player, placed, 0);
    player.m_Anime.Change(player.BasicAnimation(), 1);
    // Puts the middle of the player's box in the middle of the screen. The clamp may then move the
    // view, so the player's screen rectangle is worked out after it.
    m_ScrollX.m_dPos = player.m_dX - SCREEN_WIDTH / 2 + player.m_nBoxW / 2;
    m_ScrollY.m_dPos = player.m_dY - SCREEN_HEIGHT / 2 + player.m_nBoxH / 2;
    m_ScrollX.Clamp();
    m_ScrollY.Clamp();
    player.UpdatePlayerScreenRect();
    return player;
}

// Makes the character itself and its clones: m_nClones = 2 gives three, numbered 0 to 2 for their
// origin offsets. One that fails the inside test is deleted again and uses up no id.
void cStagePlay::PlaceChara(int x, int y, const cEdChara& placed, const cItem* lpItem)
{
    for (int i = 0; i <= placed.m_nClones; ++i) {
        m_lCharas.emplace_back();
        cComChara& chara = m_lCharas.back();
        chara.SetupComChara(m_nCharaIdCounter, placed, lpItem, CellCentre(x), CellCentre(y), i);
        chara.PlaceAtCell(x, y);
        ShiftByOrigin(chara, placed, i);
        // Tested before the KeepInField calls, which might otherwise bring an outside character
        // back in.
        if (!chara.IsInside(0)) {
            DeleteCharaObject(std::prev(m_lCharas.end()));
            continue;
        }
        chara.KeepInFieldX();
        chara.KeepInFieldY();
        chara.UpdateScreenRect();
        ++m_nCharaIdCounter;
    }
}

bool cStagePlay::SetupRun(cPlayStage& stage, const cPlayStage& placed)
{
    if (!LayoutStage(stage)) return false;
    m_lpPlaced = &placed;
    for (const cEdBlock& block : placed.m_vPlacedBlocks) PlaceBlock(block);
    int player = placed.FindPlayer();
    if (player >= 0) CreatePlayer(placed.m_vPlacedCharas.At(player));
    else m_vPlayers.Reset(1);                       // a stage without a player has an idle one
    cVector<int> taken;
    // Has to run before the items are placed, because it marks in taken those that characters
    // hold; they must not lie on the map as well.
    PlaceStageCharas(placed, player, taken);
    const cVector<cEdItem>& items = placed.m_vPlacedItems;
    for (int i = 0; i < items.Count(); ++i)             // graphic 0 is an empty cell
        if (!taken[i] && items[i].m_nGraphic != 0) PlaceItem(items[i].m_nX, items[i].m_nY, items[i]);
    BuildFactionLists();
    m_lMessages.clear();
    m_lEffects.clear();
    m_cScreenEffect.Reset();
    m_cScreenColor = cScreenColor();
    ClearPictureAssets();
    ClearMessageAssets();
    BuildShotPrecision(m_vShotHitSteps, stage.m_nSubSteps, stage.m_nShotAccuracy);
    return true;
}

void cStagePlay::BuildShotPrecision(cVector<int>& steps, int nSubSteps, int nPrecision)
{
    steps.Reset(nSubSteps > 0 ? nSubSteps : 0);
    // As many tests as sub-steps or more is every sub-step; a negative precision (only a damaged
    // file holds one) would spread them before the frame, so it counts as the finest too.
    if (nPrecision <= 0 || nPrecision >= nSubSteps) {
        // Zero or fewer sub-steps also end here with an empty table, so the code below never
        // divides by a precision of 0 or indexes an empty table.
        steps.Fill(1);
        return;
    }
    // The tests are spread evenly from sub-step 0: 10 sub-steps with precision 4 give a spacing of
    // 2.5 and mark 0, 2, 5 and 7. The spacing is above 1, so no two tests fall on the same
    // sub-step.
    double s = (double)nSubSteps / nPrecision;
    int set = 0;
    for (int k = 0; (int)(k * s) < nSubSteps; ++k) {
        steps[(int)(k * s)] = 1;
        ++set;
    }
    if (set < nPrecision) steps[nSubSteps - 1] = 1;
}

void cStagePlay::PlaceItem(int x, int y, const cEdItem& record)
{
    cItem item;
    item.Setup(m_nItemIdCounter, record, 0);
    item.SetMapPosition(x, y);
    item.m_dX += record.m_nOffsetX;
    item.m_dRight += record.m_nOffsetX;
    item.m_dY += record.m_nOffsetY;
    item.m_dBottom += record.m_nOffsetY;
    if (!item.IsInside(0)) return;
    item.ClampX(2);
    item.ClampY(2);
    m_lItems.push_back(item);
    // The rectangle is updated on the stored copy, after the offsets and clamps have settled its
    // position.
    m_lItems.back().UpdateScreenRect();
    ++m_nItemIdCounter;
}

// Each picture points at one of these surfaces, so the pictures go together with them.
void cStagePlay::ClearPictureAssets()
{
    ReleasePictureSurfaces();
    m_lPictures.clear();
}

void cStagePlay::ClearMessageAssets()
{
    ReleaseMessageSurfaces();
}

// Sixty calls make one unit of time. The step is signed and the time is held between 0 and 999;
// true comes on the call that finds it used up, so from 1 with a step of -1 on the sixtieth call.
bool cStagePlay::CountDownTime(int nStep)
{
    if (m_bNoTimeLimit) return false;
    if (++m_nTimeTick < 60) return false;
    m_nTimeTick = 0;
    m_nRemainingTime += nStep;
    if (m_nRemainingTime >= 1000) m_nRemainingTime = 999;
    if (m_nRemainingTime > 0) return false;
    m_nRemainingTime = 0;
    return true;
}

void cStagePlay::CountPlayTime()
{
    if (m_nPlayTime > 599998) return;
    ++m_nPlayFrames;
    // Hundredths of a second at 60 frames a second: 90 frames give 150. Working from the total
    // frame count keeps the rounding from adding up. At the cap the frame count stops too.
    m_nPlayTime = std::min(599999, (int)((long long)m_nPlayFrames * 100 / 60));
}

void cStagePlay::PlaceStageCharas(const cPlayStage& stage, int player, cVector<int>& taken)
{
    const cVector<cEdItem>& items = stage.m_vPlacedItems;
    taken.Reset(items.size());
    for (int i = 0; i < stage.m_vPlacedCharas.Count(); ++i) {
        const cEdChara& chara = stage.m_vPlacedCharas[i];
        if (i == player || chara.m_nControl != 1 || chara.m_nGraphic == 0) continue;
        cItem item;
        // An index outside the item list means empty hands. Two characters naming the same item
        // each get one of their own, with its own id.
        bool holds = chara.m_nHoldItem >= 0 && chara.m_nHoldItem < items.Count();
        if (holds) {
            item.Setup(m_nItemIdCounter++, items[chara.m_nHoldItem], 1);
            taken[chara.m_nHoldItem] = 1;
        }
        PlaceChara(chara.m_nX, chara.m_nY, chara, holds ? &item : nullptr);
    }
}

// Takes pointers to the player and to the characters in the list, so it must run after they are
// all created. The player comes first on its side.
void cStagePlay::BuildFactionLists()
{
    for (cVector<cChara*>& list : m_vFactionCharas) list.clear();
    if (!m_vPlayers.empty()) m_vFactionCharas.At(Player().m_nSide).push_back(&Player());
    for (cComChara& chara : m_lCharas) m_vFactionCharas.At(chara.m_nSide).push_back(&chara);
}

void cStagePlay::FinishSetup()
{
    if (!m_vPlayers.empty()) Player().StartFlows(TRIG_BEFORE_START);
    for (auto it = m_lCharas.begin(); it != m_lCharas.end();) {
        it->StartFlows(TRIG_BEFORE_START);
        if (!it->m_bVanish && it->m_nHP < 1) {
            // Killed before the start: its death counts (death flows, score, the item it holds),
            // and it goes at once. A death that ends the stage ends it with the first frame.
            PlayResult result = KillOnHit(*it);
            // If several deaths ask for an end, the last one's result stands.
            if (result != PLAY_CONTINUE) m_nPendingEnd = result;
        }
        // The health is read again because the death handling may have changed it; a character
        // with at least 1 left stays. Deleting gives the next position, so the loop does not step
        // past anyone.
        it = it->m_bVanish || it->m_nHP < 1 ? DeleteCharaObject(it) : std::next(it);
    }
    UpdateActiveObjects();
}

// An unknown player or an empty slot gives a shared empty history, so the caller always gets a
// valid reference.
const cKeyHistories& cStagePlay::KeyHistoriesOf(int player) const
{
    static const cKeyHistories s_None;
    if (player < 0 || player >= m_vKeyHistories.Count() || !m_vKeyHistories[player]) return s_None;
    return *m_vKeyHistories[player];
}

// Palette 1 is the common one and 2 the placed stage's; other palettes, a stage not yet set up or
// a number out of range give null.
const cEdItem* cStagePlay::ItemEntry(int palette, int number) const
{
    const cVector<cEdItem>* lpList = palette == 1 ? &CommonPalette.m_vItem
                                     : palette == 2 && m_lpPlaced ? &m_lpPlaced->m_vItems
                                                                  : nullptr;
    if (!lpList || number < 0 || number >= lpList->Count()) return nullptr;
    return &(*lpList)[number];
}

// Searches the computer characters only, so the player's id finds nothing here; the caller must
// expect null, also for a character already deleted.
cComChara* cStagePlay::FindComCharaById(int id)
{
    for (cComChara& chara : m_lCharas)
        if (chara.m_nId == id) return &chara;
    return nullptr;
}
