// Editor settings record and its window placements.
#include "model/EditConfig.h"
#include "model/ProjectPaths.h"
#include <windows.h>
#include <algorithm>

// Registers, loads and saves the editor settings and window placements. Each RegisterFields starts
// a fresh list and adds the fields that the given file version holds, so the order of its calls
// matters as much as the conditions. The placements are not in the settings' own list: they follow
// it in the stream, one record each, in array order. After loading, settings that older files lack
// get fixed values, and the visible flags are tied both after reading and before writing.
void cEdWindowPos::RegisterFields(int nVersion)
{
    ClearFields();
    if (nVersion >= VER_WINDOWPOS_VALID) RegisterInt(&m_bValid);
    RegisterInt(&m_nX);
    RegisterInt(&m_nY);
    RegisterInt(&m_nWidth);
    RegisterInt(&m_nHeight);
    if (nVersion >= VER_WINDOWPOS_VISIBLE) RegisterInt(&m_bVisible);
}

// A placement that lies off the screen comes back inside the full-screen area.
bool cEdWindowPos::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    // The lower bound is applied last, so a negative position, such as one on a monitor left of
    // the primary, becomes 0. With a full-screen width of 1920, x = 2500 becomes 1920 and x = -300
    // becomes 0. Width and height stay as loaded.
    m_nX = std::max(0, std::min(m_nX, GetSystemMetrics(SM_CXFULLSCREEN)));
    m_nY = std::max(0, std::min(m_nY, GetSystemMetrics(SM_CYFULLSCREEN)));
    return stream.Good();
}

void cEdWindowPos::SetDefault()
{
    Clear();
    m_bVisible = 1;
}

void cEdWindowPos::Set(int x, int y, int width, int height)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_bValid = 1;
}

void cEditConfig::RegisterFields(int nVersion)
{
    ClearFields();
    if (nVersion < VER_EDITCONFIG_NO_LEGACY) RegisterString(&g_strDiscard);
    if (nVersion >= VER_EDITCONFIG_LAST_STAGE) RegisterString(&m_strLastStage);
    if (nVersion >= VER_EDITCONFIG_BAR_HEIGHTS) {
        RegisterInt(&m_nStatusBarHeight);
        RegisterInt(&m_nToolBarHeight);
    }
    if (nVersion >= VER_EDITCONFIG_PLACEMENTS) {
        RegisterString(&m_strNewStageTemplate);
        RegisterInt(&m_nNewStagePalette);
        RegisterString(&m_strNewStagePaletteFile);
    }
    if (nVersion >= VER_EDITCONFIG_SHEET_PAGES) {
        RegisterInt(&m_nBlockSheetPage);
        RegisterInt(&m_nCharaSheetPage);
        RegisterInt(&m_nItemSheetPage);
    }
    if (nVersion >= VER_EDITCONFIG_GROWTH) {
        RegisterInt(&m_nGrowX);
        RegisterInt(&m_nGrowY);
    }
    // Files of exactly this version hold one more string here. It has to be consumed, or the
    // fields after it would be read from the wrong place.
    if (nVersion == VER_EDITCONFIG_PLACEMENTS) RegisterString(&g_strDiscard);
    RegisterInt(&m_bEditPlacedEvent);
    RegisterInt(&m_bEditBeforePlacing);
    RegisterInt(&m_bAutoWorldNumber);
    RegisterInt(&m_bConvClear);
    RegisterInt(&m_nConvClearIndex);
    if (nVersion >= VER_EDITCONFIG_REPLACE) {
        RegisterInt(&m_bConvReplace);
        RegisterInt(&m_nConvReplaceFrom);
        RegisterInt(&m_nConvReplaceTo);
    }
    RegisterInt(&m_bConvSameFolder);
    RegisterString(&m_strConvFolder);
}

bool cEditConfig::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    int version = stream.GetVersion();
    if (version >= VER_EDITCONFIG_PLACEMENTS) {
        for (cEdWindowPos& pos : m_WindowPos)
            if (!pos.Read(stream)) return false;
    }
    if (version < VER_EDITCONFIG_GROWTH) {
        m_nGrowX = 0;
        m_nGrowY = 0;
    }
    if (version < VER_EDITCONFIG_BAR_HEIGHTS) {
        m_nStatusBarHeight = 20;
        m_nToolBarHeight = 28;
    }
    TieVisibleFlags();
    return stream.Good();
}

bool cEditConfig::Write(cDataStream& stream)
{
    TieVisibleFlags();
    Save(stream);
    for (cEdWindowPos& pos : m_WindowPos) pos.Write(stream);
    return true;
}

void cEditConfig::SetDefault()
{
    Clear();
    for (cEdWindowPos& pos : m_WindowPos) pos.SetDefault();
    m_nStatusBarHeight = 20;
    m_nToolBarHeight = 28;
    // The constructor runs this, so ProjectPaths must be initialised before the first cEditConfig,
    // the global one included.
    m_strNewStageTemplate = ProjectPaths[PATH_STAGE_TEMPLATE];
    m_nNewStagePalette = 1;
    m_bEditPlacedEvent = 0;
    m_bEditBeforePlacing = 1;
    m_bAutoWorldNumber = 1;
    m_bConvClear = 1;
    m_nConvClearIndex = 0;
    m_bConvReplace = 0;
    m_nConvReplaceFrom = 1;
    m_nConvReplaceTo = 15;
    m_bConvSameFolder = 0;
    m_strConvFolder = "bmp\\convert";
}

void cEditConfig::TieVisibleFlags()
{
    // The order matters: each item line reads the chara flag set just above it. With block 1,
    // chara 0 and item 0, chara becomes 1 and then item 1; with the lines swapped, item would stay
    // 0.
    m_WindowPos[WINPOS_COMMON_CHARA].m_bVisible = m_WindowPos[WINPOS_COMMON_BLOCK].m_bVisible;
    m_WindowPos[WINPOS_COMMON_ITEM].m_bVisible  = m_WindowPos[WINPOS_COMMON_CHARA].m_bVisible;
    m_WindowPos[WINPOS_STAGE_CHARA].m_bVisible  = m_WindowPos[WINPOS_STAGE_BLOCK].m_bVisible;
    m_WindowPos[WINPOS_STAGE_ITEM].m_bVisible   = m_WindowPos[WINPOS_STAGE_CHARA].m_bVisible;
}
