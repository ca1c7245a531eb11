// The options scene.
#include "game/app/OptionScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/app/Input.h"
#include "game/app/Rankings.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "game/engine/Draw.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "core/Cursor.h"
#include "core/Report.h"
#include "core/SjisText.h"

namespace {

// Enter creates these surfaces and the destructor releases them. Enter passes their count as a
// literal 2, so a slot added here needs that number changed too.
const int OPTION_SLOTS[] = { SYSBMP_ACCESSORY, SYSBMP_WINDOW };
const int TITLE_OPTIONS_ITEM = 5;       // the heading is the title menu's options item
// Both the text rows of DrawPage and the cursor steps of Choose use this height, which keeps the
// hand level with its item.
const int ROW = 16;
const int ITEM_TEXT_X = 64, VALUE_TEXT_X = 208;

DDSURFACEDATA* Accessory() { return &g_SystemSurfaces[SYSBMP_ACCESSORY]; }

// sourceX picks a 16 x 16 cell of the accessory picture: 64 is the hand that moves now, 80 the one
// left on the list item while its value is edited.
void DrawHand(int x, int y, int sourceX)
{
    DDBltFast(&BackBuffer, x, y, 16, 16, Accessory(), sourceX, 0, DDBLT_KEYED);
}

} // namespace

// Called after each step of a value and again when an edit is cancelled, so it must work from
// g_Option alone. The music switch is not applied here but when the scene is left.
void ApplyOption(int id)
{
    switch (id) {
    case OPTION_COLOR:
        LoadGamePalette(g_Option.m_nColor);
        break;
    case OPTION_SE_VOLUME: {
        LONG volume = SoundVolumeOfOption(g_Option.m_nSeVolume);
        for (DSSOUNDDATA& sound : g_vSoundData)
            for (DWORD b = 0; b < sound.dwCount; ++b) DS_SetVolume(&sound, (int)b, volume, FALSE);
        break;
    }
    default:
        break;
    }
}

void ApplyMusicSwitch()
{
    // The release comes first in both cases; with the music switched off the manager simply stays
    // released.
    g_BgmManager.Release();
    if (g_Option.m_bBgm) g_BgmManager.Init(1, "bgm\\Title.ogg", "bgm\\Title.mid", 5);
}

cOptionScene::cOptionScene()
{
    // The order follows m_nSubState: FadeIn sets 1 for the menu, and leaving the menu sets 2.
    m_vHandlers = { cScene::FadeInState, MenuState, cScene::LeaveState };
    m_nButtonMask = 3;
}

cOptionScene::~cOptionScene()
{
    DDReleaseSurfaceVector(m_vSurfaces);
    for (int slot : OPTION_SLOTS) DDReleaseSurface(&g_SystemSurfaces[slot]);
}

std::string cOptionScene::ValueText(int id)
{
    switch (id) {
    case OPTION_COLOR:       return FormatText("%d", g_Option.m_nColor);
    case OPTION_MUSIC:       return g_Option.m_bBgm ? "ON" : "OFF";
    case OPTION_SE_VOLUME:   return FormatText("%d", g_Option.m_nSeVolume);
    case OPTION_RANKING_REG: return RankingRegModeNames.Text(g_Option.m_nRankingReg);
    case OPTION_NAME:        return g_Option.m_strName;
    default:                 return "";
    }
}

void cOptionScene::Enter()
{
    SendMessageA(GetMainWindow(), REQUEST_MUSIC, 3, 0);
    if (!DDCreateTableSurfaces(g_SystemSurfaces, OPTION_SLOTS, 2)) PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
    g_CursorStack.Reset();
    m_nItems = 0;
    const cVector<cEdSysMenuItem>& menu = g_System.m_OptionMenu;
    // An item's id is its index in the system menu, while its row counts enabled items: with id 1
    // disabled, rows 0, 1 and 2 hold ids 0, 2 and 3.
    for (int id = 0; id < menu.Count() && m_nItems < OPTION_ITEM_COUNT; ++id)
        if (menu[id].m_bEnabled) m_nItemIds[m_nItems++] = id;
    // The list is never empty, so the row clamp in Choose has an upper bound of at least 0.
    if (m_nItems == 0) m_nItemIds[m_nItems++] = 0;
    cVector<DDBITMAPDATA> records;
    if (!DDCreateSurfaceInVector(m_vSurfaces, records, 640, 480, 1, 0, 0, nullptr)) {
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        throw SceneFailure{ "options page" };
    }
    DrawPage(&m_vSurfaces[0]);
    m_nSubSubState = 0;
}

// The page is a finished picture of the current values that Draw only copies, so whatever changes
// a value must call this again.
void cOptionScene::DrawPage(DDSURFACEDATA* lpSurface)
{
    DDClear(lpSurface, 0);
    Font& font = g_Fonts[FONT_SYSTEM];
    font.DrawWindow(lpSurface, 1, 1, 638, 478);
    const std::string& heading = g_System.m_TitleMenu.At(TITLE_OPTIONS_ITEM).m_strText;
    // The start moves 16 pixels left of the centre for each character: a heading of five begins at
    // 240.
    g_Fonts[FONT_LARGE].DrawText(lpSurface, 320 - 16 * CountChars(heading.c_str()), 32, heading.c_str());
    for (int i = 0; i < m_nItems; ++i) {
        int y = LIST_TOP + ROW * i;
        font.DrawText(lpSurface, ITEM_TEXT_X, y, g_System.m_OptionMenu.At(m_nItemIds[i]).m_strText.c_str());
        font.DrawText(lpSurface, VALUE_TEXT_X, y, ValueText(m_nItemIds[i]).c_str());
    }
}

void cOptionScene::Draw()
{
    if (m_vSurfaces.Count()) {
        DDSURFACEDATA& page = m_vSurfaces[0];
        if (page.bLost) {
            DrawPage(&page);
            page.bLost = 0;
        }
        DDBltFast(&BackBuffer, 0, 0, 640, 480, &page, 0, 0, DDBLT_KEYED);
    }
    CyclePalette();
}

void cOptionScene::FadeIn()
{
    if (g_Display.nBpp == 8 && m_vSurfaces.Count()) DrawPage(&m_vSurfaces[0]);
    Draw();
    if (StepFadeIn()) m_nSubState = 1;
}

// The pointer leads into g_Option itself, so a write through it changes the option at once. Both
// limits are inclusive. Null means that the item has no value to step, which is how Choose tells
// the name and the way back from the rest.
int32_t* cOptionScene::EditedValue(int id, int& nMin, int& nMax)
{
    nMin = 0;
    switch (id) {
    case OPTION_COLOR:       nMax = OPTION_COLOR_COUNT - 1;     return &g_Option.m_nColor;
    case OPTION_MUSIC:       nMax = 1;                          return &g_Option.m_bBgm;
    case OPTION_SE_VOLUME:   nMax = OPTION_SE_VOLUME_MAX;       return &g_Option.m_nSeVolume;
    case OPTION_RANKING_REG: nMax = RANKING_REG_MODE_COUNT - 1; return &g_Option.m_nRankingReg;
    default:                 nMax = 0;                          return nullptr;
    }
}

void cOptionScene::Menu()
{
    // 0 resets the cursor, 1 chooses an item, 2 edits its value. The reset runs on into Choose in
    // the same frame.
    if (m_nSubSubState == 0) {
        *g_CursorStack.Top() = CursorEntry{};
        m_nSubSubState = 1;
    }
    if (m_nSubSubState == 1) Choose();
    else Edit();
}

void cOptionScene::Choose()
{
    cInput& input = g_vInput.At(0);
    g_CursorStack.MoveGrid(input.m_wDirection, LIST_LEFT, LIST_TOP, 0, ROW, 1, m_nItems);
    if (input.m_wDirection & (DIR_UP | DIR_DOWN)) PlaySE(0);
    CursorEntry* lpCursor = g_CursorStack.Top();
    auto leave = [this] {
        g_SceneManager.m_nNext = SCENE_TITLE;
        // Back to 0, so that the menu would start with a fresh cursor.
        m_nSubSubState = 0;
        m_nSubState = 2;
    };
    if (input.m_wButton & 1) {
        PlaySE(1);
        int id = GetItemId(std::min(std::max(lpCursor->nRow, 0), m_nItems - 1));
        int low, high;
        if (int32_t* lpValue = EditedValue(id, low, high)) {
            m_nEdited = id;
            // Edit writes straight into the option, so the old value is kept here for a cancel.
            m_nBefore = *lpValue;
            // The list's cursor stays beneath the copy, where Edit finds the row for its two
            // hands.
            g_CursorStack.Push(cCursorStack::PUSH_COPY_BELOW);
            m_nSubSubState = 2;
        } else if (id == OPTION_NAME) {
            AskRankingName();
            // The name is part of the page picture, which is drawn again to show what the dialog
            // left.
            if (m_vSurfaces.Count()) DrawPage(&m_vSurfaces[0]);
        } else if (id == OPTION_BACK) {
            leave();
        }
        return;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        leave();
        return;
    }
    Draw();
    DrawHand(lpCursor->nX, lpCursor->nY, 64);
}

void cOptionScene::Edit()
{
    cInput& input = g_vInput.At(0);
    int low, high;
    int32_t* lpValue = EditedValue(m_nEdited, low, high);
    if (!lpValue) {
        m_nSubSubState = 1;
        return;
    }
    // Up wins when both bits are set.
    int step = (input.m_wDirection & DIR_UP) ? 1 : (input.m_wDirection & DIR_DOWN) ? -1 : 0;
    if (step) {
        PlaySE(0);
        // Stepping past either end wraps round: with the music's range 0 to 1, up from 1 gives 2
        // and becomes 0, and down from 0 gives -1 and becomes 1.
        int value = *lpValue + step;
        *lpValue = value > high ? low : value < low ? high : value;
        ApplyOption(m_nEdited);
        if (IsInputReported()) WriteReport("Option : %d %d", m_nEdited, (int)*lpValue);
        if (m_vSurfaces.Count()) DrawPage(&m_vSurfaces[0]);
    }
    // The value is already stored and applied, so confirming just returns to the list.
    if (input.m_wButton & 1) {
        PlaySE(1);
        g_CursorStack.Pop(cCursorStack::POP_KEEP);
        m_nSubSubState = 1;
        return;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        *lpValue = m_nBefore;
        // The steps had already taken effect, so restoring the number is not enough: the old
        // colour or volume must be applied again.
        ApplyOption(m_nEdited);
        g_CursorStack.Pop(cCursorStack::POP_KEEP);
        m_nSubSubState = 1;
        if (m_vSurfaces.Count()) DrawPage(&m_vSurfaces[0]);
        return;
    }
    Draw();
    CursorEntry* lpList = g_CursorStack.Below();
    if (!lpList) return;
    DrawHand(lpList->nX, lpList->nY, 80);
    DrawHand(VALUE_CURSOR_X, lpList->nY, 64);
}

void cOptionScene::Leave()
{
    // Runs once per frame until the fade has ended; the music switch, the saving and the change of
    // scene wait for that.
    if (!StepFadeOut()) return;
    ApplyMusicSwitch();
    // A failure keeps the values for this run; the player is not interrupted for it.
    if (!g_Option.SaveToFile(ProjectPaths[PATH_OPTION])) ReportWriteFailure(ProjectPaths[PATH_OPTION]);
    FinishLeaving(true);
}
