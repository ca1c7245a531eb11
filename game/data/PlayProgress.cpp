// The rules that carry a game from one stage to the next: stage names, best stage scores, the
// stock of player values between stages, the common variables' snapshot, deaths and new laps.
#include "game/data/PlayData.h"
#include "game/data/Ranking.h"
#include "model/ProjectGlobals.h"
#include <array>
#include <cstring>

namespace {

// One stock item's copy of character values, from the character at a stage end and back into
// it at the next stage start. Items whose values the caller hands in copy nothing here.
typedef void (*CopyCharaItem)(const cEdChara& from, cEdChara& to);

// Stands in the table for items that arrive as arguments of RecordStageEnd instead of as character
// fields, so the table can be called for every item without a null check.
void CopyNothing(const cEdChara&, cEdChara&) {}

// Indexed by stock item number, so a row's position is its meaning: a new item needs its row at
// the same place as its constant. RecordStageEnd calls a row with the live character as source and
// the save as target, RestorePlayer the other way round. Maximum HP and SP are character fields
// and copied here; the remaining HP and SP are separate numbers in cPlayerSave.
const CopyCharaItem StockCopyTable[] = {
    [](const cEdChara& f, cEdChara& t) { t.m_nGraphicKind = f.m_nGraphicKind; t.m_nGraphic = f.m_nGraphic; t.m_nGraphicOffset = f.m_nGraphicOffset; },   // グラフィック
    [](const cEdChara& f, cEdChara& t) { t.m_nAnimeSet = f.m_nAnimeSet; },                   // 基本アニメセット
    [](const cEdChara& f, cEdChara& t) { t.m_nZ = f.m_nZ; },                                 // Z座標
    [](const cEdChara& f, cEdChara& t) { t.m_bTransparent = f.m_bTransparent; },             // 透明
    [](const cEdChara& f, cEdChara& t) { t.m_nStartEffect = f.m_nStartEffect; t.m_nStartEffectMode = f.m_nStartEffectMode; t.m_bStartEffectLoop = f.m_bStartEffectLoop; },   // キャラエフェクト
    [](const cEdChara& f, cEdChara& t) { t.m_bFixDir = f.m_bFixDir; },                       // 向き固定
    [](const cEdChara& f, cEdChara& t) { t.m_nFly = f.m_nFly; },                             // 飛行
    [](const cEdChara& f, cEdChara& t) { t.m_nInvincible = f.m_nInvincible; },               // 無敵
    [](const cEdChara& f, cEdChara& t) { t.m_nGiant = f.m_nGiant; },                         // 巨大化
    [](const cEdChara& f, cEdChara& t) { t.m_bAutoScrollSync = f.m_bAutoScrollSync; },       // オートスクロールとシンクロ
    [](const cEdChara& f, cEdChara& t) { t.m_nSight = f.m_nSight; t.m_nSightRange = f.m_nSightRange; },   // 視界
    CopyNothing,                                                                             // 残りHP
    CopyNothing,                                                                             // 残りSP
    [](const cEdChara& f, cEdChara& t) { t.m_nHP = f.m_nHP; },                               // 最大HP
    [](const cEdChara& f, cEdChara& t) { t.m_nSP = f.m_nSP; },                               // 最大SP
    [](const cEdChara& f, cEdChara& t) { t.m_nBodyHitArea = f.m_nBodyHitArea; },             // 体当たりの当たり判定範囲
    [](const cEdChara& f, cEdChara& t) { t.m_nBodyPower = f.m_nBodyPower; },                 // 体当たりの威力
    [](const cEdChara& f, cEdChara& t) { t.m_nBodyImpact = f.m_nBodyImpact; },               // 体当たりの衝撃
    [](const cEdChara& f, cEdChara& t) { t.m_nDefence = f.m_nDefence; },                     // 防御力
    [](const cEdChara& f, cEdChara& t) { t.m_nImpactResist = f.m_nImpactResist; },           // 衝撃耐性
    [](const cEdChara& f, cEdChara& t) { t.m_nBrake = f.m_nBrake; },                         // 慣性移動時の止まりやすさ
    [](const cEdChara& f, cEdChara& t) { t.m_vFlow = f.m_vFlow; },                           // 行動
    CopyNothing,                                                                             // 残り時間
    CopyNothing,                                                                             // 人数
    CopyNothing,                                                                             // BGM
};
// Catches a missing or surplus row, but not two rows that changed places.
static_assert(sizeof(StockCopyTable) / sizeof(StockCopyTable[0]) == STOCK_ITEM_COUNT, "one row per stock item");

// The running totals of a play data, in the rankings' genre order.
std::array<int32_t*, RUN_TOTAL_COUNT> RunTotals(cPlayData& play)
{
    // Pointers into the play data itself, so writing through them changes the totals. The snapshot
    // array uses the same indexes; both must keep one order.
    return { &play.m_nTotalScore, &play.m_nTotalTime, &play.m_nTotalClearTime, &play.m_nTotalHP, &play.m_nTotalSP };
}

// Asks the project's setting. m_vCarryOver is the other half: it tells which items this play has
// really recorded.
bool IsStocked(int item) { return g_System.m_bbStock.At(item) != 0; }

// The system option "死亡したらコモン変数をステージ開始前の状態に戻す" of the mode.
bool RestoresVariablesOnDeath(int gameMode, int bTestPlay)
{
    // A test play has its own option, which wins over the game mode's.
    if (bTestPlay) return g_System.m_bTestResetVars != 0;
    switch (gameMode) {
    case MODE_STORY:     return g_System.m_bStoryResetVars != 0;
    case MODE_CHALLENGE: return g_System.m_bChallengeResetVars != 0;
    case MODE_FREE:      return g_System.m_bFreeResetVars != 0;
    // A mode without an option of its own restores.
    default:             return true;
    }
}

} // namespace

// Reduces a file name to the base name that results and ranking files are kept under, with the
// final dot left on. "castle-1.stg" gives "castle." and sets m_bFirstArea; "castle-2.stg" gives
// "castle-2." and leaves it 0. A null name counts as empty.
void cPlayData::SetStageName(const char* name)
{
    m_strStageName = name ? name : "";
    m_bFirstArea = 0;
    // The first area of a chain (castle-1...) names the whole chain: "castle."
    for (size_t i = m_strStageName.size(); i-- > 1;) {
        // The scan runs from the end, so the last "-1" in the name decides. Here i is at the '1',
        // and substr(0, i - 1) drops the hyphen too: in "castle-1.stg" i is 7 and six characters
        // stay.
        if (m_strStageName[i - 1] == '-' && m_strStageName[i] == '1') {
            m_bFirstArea = 1;
            m_strStageName = m_strStageName.substr(0, i - 1) + ".";
            return;
        }
    }
    size_t dot = m_strStageName.rfind('.');
    // The dot is kept because MakeRankingPath appends the extension straight after the name. A
    // name without a dot becomes empty.
    m_strStageName = dot == std::string::npos ? "" : m_strStageName.substr(0, dot + 1);
}

// Keeps one best score per stage and m_nWorldScore in step with them. A first result of 300 adds
// 300, a later 500 adds only the 200 gained, and a 400 after that changes nothing.
void cPlayData::AddStageResult(const char* name, int score)
{
    std::string stage = name ? name : "";
    for (cStageResult& result : m_vResults) {
        if (result.m_strStage != stage) continue;
        if (result.m_nScore < score) {
            m_nWorldScore += score - result.m_nScore;
            result.m_nScore = score;
        }
        return;
    }
    // The stage's first result is entered whatever its score, even 0.
    cStageResult result;
    result.m_strStage = stage;
    result.m_nScore = score;
    m_vResults.push_back(result);
    m_nWorldScore += score;
}

// 0 stands both for a stage without a result and for a stored score of 0; callers cannot tell them
// apart.
int cPlayData::FindStageResult(const char* name) const
{
    for (const cStageResult& result : m_vResults)
        if (result.m_strStage == (name ? name : "")) return result.m_nScore;
    return 0;
}

// Sets the point that RestoreVariables and RestoreRunTotals go back to. Each call replaces the one
// before, so it has to come before the play changes any of these values.
void cPlayData::SnapshotVariables()
{
    m_vVariableSnapshot = m_vVariables;
    m_nLivesSnapshot = m_nLives;
    for (int i = 0; i < RUN_TOTAL_COUNT; ++i) m_nnTotalsSnapshot[i] = *RunTotals(*this)[i];
}

// Goes back to the last snapshot. With bAll the variables and lives return regardless of the
// options; otherwise the variables follow the mode's option. The run totals return in either case,
// and the restored total score is handed back.
int cPlayData::RestoreVariables(int bAll, int gameMode, int bTestPlay)
{
    if (bAll || RestoresVariablesOnDeath(gameMode, bTestPlay)) {
        m_vVariables = m_vVariableSnapshot;
        // Brings the list to its full length even if the snapshot is shorter, for instance because
        // none was taken yet.
        m_vVariables.resize(COMMON_VARIABLE_COUNT);
    }
    // Without bAll the current number of lives stays, even where the variables go back.
    if (bAll) m_nLives = m_nLivesSnapshot;
    RestoreRunTotals();
    return m_nTotalScore;
}

// Leaves the snapshot untouched, so calling it again for further retries gives the same totals.
void cPlayData::RestoreRunTotals()
{
    // A cleared stage has added its tallies to every total, not only to the score's: a retry
    // from its results screen counts each of them once again.
    for (int i = 0; i < RUN_TOTAL_COUNT; ++i) *RunTotals(*this)[i] = m_nnTotalsSnapshot[i];
}

// The snapshot keeps its old totals: a RestoreRunTotals before the next SnapshotVariables would
// bring them back.
void cPlayData::ClearRunTotals()
{
    for (int32_t* lpTotal : RunTotals(*this)) *lpTotal = 0;
}

// Stores what the project stocks for one player, growing the list when the index is new. Items
// that are not stocked keep both their earlier saved value and their earlier carry-over flag.
void cPlayData::RecordStageEnd(int player, const cEdChara& chara, int hp, int sp, int effect, int effectMode,
                               int effectLoop, int time, int lives, int bgm)
{
    if (player < 0) return;
    if (player >= m_vPlayers.Count()) m_vPlayers.resize(player + 1);
    m_bPlayerSaved = 1;
    cPlayerSave& save = m_vPlayers[player];
    for (int item = 0; item < STOCK_ITEM_COUNT; ++item) {
        if (!IsStocked(item)) continue;
        // The copy must come before the switch. For the character effect the table stores the
        // effect the character starts with, and the switch then replaces it with the one handed in
        // by the caller.
        StockCopyTable[item](chara, save.m_cChara);
        switch (item) {
        case STOCK_CHARA_EFFECT:
            save.m_cChara.m_nStartEffect = (int16_t)effect;
            save.m_cChara.m_nStartEffectMode = (uint8_t)effectMode;
            save.m_cChara.m_bStartEffectLoop = (uint8_t)effectLoop;
            break;
        case STOCK_HP:    save.m_nHP = hp; break;
        case STOCK_SP:    save.m_nSP = sp; break;
        case STOCK_TIME:  save.m_nTime = time; break;
        case STOCK_LIVES: save.m_nLives = lives; break;
        case STOCK_BGM:   save.m_nBgm = bgm; break;
        default:          break;
        }
        // One flag per item for all players, not one per player.
        m_vCarryOver[item] = 1;
    }
}

// Puts the recorded items into the character of the new stage. Time limit and BGM go into the
// loaded stage and lives into the play data, so with several players the last one restored decides
// these three.
void cPlayData::RestorePlayer(int player, cEdChara& chara, cEdStageSettings& loadedStage)
{
    if (!m_bPlayerSaved || player < 0 || player >= m_vPlayers.Count()) return;
    const cPlayerSave& save = m_vPlayers[player];
    for (int item = 0; item < STOCK_ITEM_COUNT; ++item) {
        // Remaining HP and SP are left to RestorePlayerValues, which hands them out as plain
        // numbers.
        if (!m_vCarryOver.At(item) || item == STOCK_HP || item == STOCK_SP) continue;
        StockCopyTable[item](save.m_cChara, chara);
        switch (item) {
        case STOCK_GRAPHIC:
            // Graphic 0 means no graphic, and cPlayStage::FindPlayer passes over such a character;
            // a stocked 0 therefore becomes 1.
            if (chara.m_nGraphic == 0) chara.m_nGraphic = 1;
            break;
        case STOCK_TIME:  loadedStage.m_nTimeLimit = save.m_nTime; break;
        case STOCK_LIVES: m_nLives = save.m_nLives; break;
        case STOCK_BGM:   loadedStage.m_nBgm = save.m_nBgm; break;
        default:          break;
        }
    }
}

// hp and sp are changed only where a value was carried over, so the caller fills in its defaults
// first.
void cPlayData::RestorePlayerValues(int player, int& hp, int& sp) const
{
    if (!m_bPlayerSaved || player < 0 || player >= m_vPlayers.Count()) return;
    // The project must still stock the value: a flag left from an earlier setting is not enough.
    if (IsStocked(STOCK_HP) && m_vCarryOver.At(STOCK_HP)) hp = m_vPlayers[player].m_nHP;
    if (IsStocked(STOCK_SP) && m_vCarryOver.At(STOCK_SP)) sp = m_vPlayers[player].m_nSP;
}

// Drops only the flags; the saved values remain but RestorePlayer skips them, so the character
// keeps what its stage gave it. The next RecordStageEnd sets the flags of stocked items again.
void cPlayData::ResetAfterDeath()
{
    for (int item = 0; item < STOCK_ITEM_COUNT; ++item)
        if (g_System.m_bbStockReset.At(item)) m_vCarryOver.At(item) = 0;
}

// Stage results and world score are not reset here, so a new lap still has to beat the best scores
// of earlier laps.
void cPlayData::StartNewLap()
{
    ++m_nLap;
    m_vClearFlags.Fill(0);
    m_nMapX = g_WorldMap.m_nStartX;
    m_nMapY = g_WorldMap.m_nStartY;
}

void cPlayData::StepRankingGenre(int gameMode, int steps)
{
    // With no genre shown the loop below would never end.
    if (CountEnabledItems(gameMode) == 0) return;
    auto step = [this, gameMode](int direction) {
        // Moves at least once, wrapping at both ends. With genres 0 and 2 shown, a step forward
        // from 2 passes 3 and 4 and lands on 0; with a single genre shown it comes round to
        // itself.
        do {
            m_nRankingGenre += direction;
            if (m_nRankingGenre >= RANKING_GENRE_COUNT) m_nRankingGenre = 0;
            if (m_nRankingGenre < 0) m_nRankingGenre = RANKING_GENRE_COUNT - 1;
        } while (!IsRankingGenreShown(gameMode, m_nRankingGenre));
    };
    // A genre out of range is brought back to 0 before any step is counted.
    if (m_nRankingGenre < 0 || m_nRankingGenre >= RANKING_GENRE_COUNT) m_nRankingGenre = 0;
    // Zero steps keeps a genre that is shown and otherwise moves on to the next one that is.
    if (steps > 0)
        for (int i = 0; i < steps; ++i) step(1);
    else if (steps < 0)
        for (int i = 0; i < -steps; ++i) step(-1);
    else if (!IsRankingGenreShown(gameMode, m_nRankingGenre))
        step(1);
}
