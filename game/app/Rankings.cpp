// Ranking windows, the stage-end results, the registration of a finished run and the ranking view.
#include "game/app/Rankings.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/app/Scene.h"
#include "game/app/StageScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "game/engine/Draw.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include "core/SjisText.h"
#include <algorithm>
#include <set>

namespace {

const int FIRST_KIND_TERM = 5;          // system terms 5 to 9 name the kinds
const int GENRE_SWITCH_TERM = 24;       // "Vキーでジャンルの切り替え"
const int ROW = 16;
// What the player may do about a ranking file that does not read, and what became of a result.
const char DAMAGED_RANKING_HINT[] = "このステージのランキングに登録すると、破損したファイルは別の名前で残し、新しいランキングを作ります。";
const char UNREGISTERED_TEXT[]    = "この結果はランキングに登録できません。";
const char NO_REGISTRATION_TEXT[] = "このプレイの結果はランキングに登録されません。";

int CountDigits(int value)
{
    return (int)FormatText("%d", value).size();
}

DDSURFACEDATA* AccessorySheet() { return &g_SystemSurfaces[SYSBMP_ACCESSORY]; }

// The rank mark: the 16 x 16 symbol at (16, 48) of the accessory sheet.
void DrawRankMark(DDSURFACEDATA* lpSurface, int x, int y)
{
    DDBltFast(lpSurface, x, y, 16, 16, AccessorySheet(), 16, 48, DDBLT_KEYED);
}

const std::string& KindTerm(int kind) { return g_System.m_strTerms.At(FIRST_KIND_TERM + kind); }

// A result kind the stage-end window shows: the stage keeps it and, but in a test play of one
// stage, the game type's ranking list enables it.
bool IsResultShown(int kind)
{
    if (!g_PlayingStage.m_nnRanking.At(kind)) return false;
    return g_bSingleStageTest || IsRankingGenreShown(g_SceneManager.m_nGameType, kind);
}

} // namespace

std::string FormatRankValue(int hundredths)
{
    int t = std::max(0, hundredths);
    return FormatText("%02d:%02d.%02d", t / 6000, (t / 100) % 60, t % 100);
}

void DrawRanking(const cRanking& ranking, DDSURFACEDATA* lpSurface, int x, int y, int kind, int highlighted)
{
    Font& font = g_Fonts[FONT_SYSTEM];
    font.DrawWindow(lpSurface, x + 1, y + 1, RANKING_VIEW_WIDTH - 2, RANKING_VIEW_HEIGHT - 2);
    font.DrawTextF(lpSurface, x, y, "ランキング    %s", KindTerm(kind).c_str());
    const cVector<cRankingEntry>& entries = ranking.m_vEntries;
    int width = kind == RANKING_CLEAR_TIME ? 8 : (entries.empty() ? 1 : CountDigits(entries[0].m_nValue));
    for (int i = 0; i < entries.Count(); ++i) {
        const cRankingEntry& entry = entries[i];
        if (!entry.m_bUsed) continue;
        int line = y + ROW * (i + 1);
        font.DrawTextF(lpSurface, x + 16, line, "%d", i + 1);
        font.DrawTextF(lpSurface, x + 64, line, "%s", entry.m_strName.c_str());
        if (kind == RANKING_CLEAR_TIME)
            font.DrawText(lpSurface, x + 144, line, FormatRankValue(entry.m_nValue).c_str());
        else
            font.DrawTextF(lpSurface, x + (width - CountDigits(entry.m_nValue) + 9) * ROW, line, "%d", entry.m_nValue);
    }
    if (CountEnabledItems(g_SceneManager.m_nGameType) > 1) {
        const std::string& hint = g_System.m_strTerms.At(GENRE_SWITCH_TERM);
        font.DrawText(lpSurface, x + 136 - CountChars(hint.c_str()) * 8, y + ROW * (entries.Count() + 1), hint.c_str());
    }
    if (highlighted != -1) DrawRankMark(lpSurface, x, y + ROW * highlighted + ROW);
}

void DrawRankingOfSet(const cRankingSet& set, DDSURFACEDATA* lpSurface, int x, int y, int kind, int highlighted)
{
    if (kind >= 0 && kind < set.m_vRankings.Count()) DrawRanking(set.m_vRankings[kind], lpSurface, x, y, kind, highlighted);
}

void DrawStageResults(DDSURFACEDATA* lpSurface, int x, int y, const cVector<int>& ranks)
{
    cVector<int> values;
    RunResults(values);
    int shown = 0, labelWidth = 0, numberWidth = 0;
    for (int kind = 0; kind < RANKING_GENRE_COUNT; ++kind) {
        if (!IsResultShown(kind)) continue;
        ++shown;
        labelWidth = std::max(labelWidth, CountChars(KindTerm(kind).c_str()));
        numberWidth = std::max(numberWidth, kind == RANKING_CLEAR_TIME ? 8 : CountDigits(values[kind]));
    }
    if (!shown) return;
    Font& font = g_Fonts[FONT_SYSTEM];
    font.DrawWindow(lpSurface, x, y, (numberWidth + labelWidth + 3) * ROW, shown * ROW);
    int line = y;
    for (int kind = 0; kind < RANKING_GENRE_COUNT; ++kind) {
        if (!IsResultShown(kind)) continue;
        font.DrawText(lpSurface, x + 16, line, KindTerm(kind).c_str());
        int valueX = x + (labelWidth + 2) * ROW;
        if (kind == RANKING_CLEAR_TIME) font.DrawText(lpSurface, valueX, line, FormatRankValue(values[kind]).c_str());
        else font.DrawTextF(lpSurface, valueX, line, "%d", values[kind]);
        if (kind < ranks.Count() && ranks[kind] != -1) DrawRankMark(lpSurface, x, line);
        line += ROW;
    }
}

void DrawStageResults(int x, int y)
{
    static const cVector<int> none;
    DrawStageResults(&BackBuffer, x, y, g_lpCurrentStage ? g_lpCurrentStage->m_vRanksReached : none);
}

void RunResults(cVector<int>& values)
{
    values = { g_PlayData.m_nTotalScore, g_PlayData.m_nTotalTime, g_PlayData.m_nTotalClearTime, g_PlayData.m_nTotalHP,
               g_PlayData.m_nTotalSP };
}

bool FindRanksReached(const cRankingSet& set, const cVector<int>& values, cVector<int>& ranks)
{
    ranks.assign(RANKING_GENRE_COUNT, -1);
    if (g_bTestPlay) return false;
    bool reached = false;
    for (int kind = 0; kind < RANKING_GENRE_COUNT && kind < set.m_vRankings.Count() && kind < values.Count(); ++kind) {
        if (!IsRankingGenreShown(g_SceneManager.m_nGameType, kind) || !g_PlayingStage.m_nnRanking.At(kind)) continue;
        ranks[kind] = set.m_vRankings[kind].FindRank(values[kind]);
        reached |= ranks[kind] != -1;
    }
    // A file that cannot be saved over (written by a newer program, or not to be opened) takes no
    // result: no place is promised and no registration offered (the file's message came as the
    // stage was entered). A damaged one is kept aside at the registration.
    if (!CanSaveOver(set.m_eFile)) {
        ranks.assign(RANKING_GENRE_COUNT, -1);
        return false;
    }
    return reached;
}

void EnterRanks(cRankingSet& set, const char* name, const cVector<int>& values, const cVector<int>& ranks)
{
    for (int kind = 0; kind < set.m_vRankings.Count() && kind < ranks.Count() && kind < values.Count(); ++kind)
        if (ranks[kind] != -1) set.m_vRankings[kind].Insert(name, values[kind]);
}

void AskRankingName()
{
    InterlockedExchange(&g_nNameDialogDone, 0);
    HWND hMain = GetMainWindow();
    SendMessageA(hMain, REQUEST_NAME_DIALOG, 0, 0);
    while (!g_nNameDialogDone && IsWindow(hMain)) Sleep(1);
}

void RegisterStageRanking(cStageScene& stage)
{
    if (!g_SceneManager.m_bRankings || !stage.m_bRankReached || stage.m_bRankingRegistered) return;
    std::string path;
    MakeRankingPath(path, g_SceneManager.m_nGameType, g_PlayData.m_strStageName.c_str());
    int mode = g_Option.m_nRankingReg;
    std::string name;
    if (mode == RANKING_REG_HAND_ASK || mode == RANKING_REG_AUTO_ASK) {
        stage.m_strRegName = g_PlayData.m_strRegName;
        AskRankingName();
        g_PlayData.m_strRegName = stage.m_strRegName;
        name = stage.m_strRegName;
    } else {
        name = g_Option.m_strName;
    }
    PlaySE(16);
    EnterRanks(g_Rankings, name.c_str(), stage.m_vRankingValues, stage.m_vRanksReached);
    stage.m_bRankingRegistered = 1;
    PlayerFileSave save;
    if (!SaveRanking(g_Rankings, g_SceneManager.m_nGameType, g_PlayData.m_strStageName.c_str(), &save)) {
        std::string why = save.eRefused == FileLoad::OK ? SaveFailedText(path)
                                                         : LoadFailureText(path, save.eRefused, DamagedFileText(path));
        ReportError("%s\n%s", why.c_str(), UNREGISTERED_TEXT);
        // The file there stays as it was, and so does every ranking shown from now on: no view
        // shows a result that was never stored.
        LoadRanking(g_Rankings, g_SceneManager.m_nGameType, g_PlayData.m_strStageName.c_str());
        return;
    }
    if (!save.strKeptAs.empty())
        ReportNotice("%s\n新しいランキングに登録しました。", KeptAsideText(path, save.strKeptAs).c_str());
    if (!g_thRanking.Start(RankingLoop, &stage)) return;
    while (!PostThreadMessageA(g_thRanking.GetId(), WM_APP, 0, 0) && g_thRanking.IsRunning()) Sleep(0);
    g_thRanking.Join();
}

unsigned __stdcall RankingLoop(void* lpArg)
{
    cStageScene* lpStage = (cStageScene*)lpArg;
    if (!lpStage) return 1;
    int type = g_SceneManager.m_nGameType;
    g_PlayData.StepRankingGenre(type, 0);
    WriteReport("Stage : rankings");
    bool decided = false;
    MSG msg;
    while (!decided) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            continue;
        }
        if (!g_bAppActive) {
            Sleep(1);
            continue;
        }
        WaitFrame();
        if (!RestoreLostSurfaces()) PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        PollInput(g_vInput);
        cInput& input = g_vInput.At(0);
        input.AutoRepeat();
        input.PressEdge(15);
        if (input.m_wButton & 1) {
            decided = true;
        } else if ((input.m_wButton & 8) && CountEnabledItems(type) > 1) {
            PlaySE(6);
            g_PlayData.StepRankingGenre(type, 1);
        }
        int kind = std::clamp((int)g_PlayData.m_nRankingGenre, 0, RANKING_GENRE_COUNT - 1);
        lpStage->Draw(0, 1, 0, cStageScene::FOOTER_NO_PAUSE_KEY);
        DrawRankingOfSet(g_Rankings, &BackBuffer, 184, 64, kind, lpStage->m_vRanksReached.At(kind));
        FlipScreen();
    }
    if (decided) PlaySE(1);
    return 1;
}

bool LoadStageRankings(int gameType, const char* stageName, bool bPlayStarts)
{
    FileLoad status = FileLoad::MISSING;
    if (LoadRanking(g_Rankings, gameType, stageName, &status)) return true;
    std::string path;
    if (status == FileLoad::MISSING || !MakeRankingPath(path, gameType, stageName)) return false;
    // A damaged file is kept aside at a registration; one that cannot be saved over takes none, which
    // only a play's start can say: a view's reading says nothing of a play, whose start reads the file
    // again (one held by another program only for a moment then reads).
    std::string text = CanSaveOver(status) ? DamagedFileText(path) + "\n" + DAMAGED_RANKING_HINT
                                           : FileLoadText(path, status);
    if (bPlayStarts && !CanSaveOver(status)) text += std::string("\n") + NO_REGISTRATION_TEXT;
    static std::set<std::string> s_Reported;        // each message once a run
    if (s_Reported.insert(text).second) ReportError("%s", text.c_str());
    return false;
}
