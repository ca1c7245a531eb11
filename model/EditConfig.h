// The editor's own settings between runs (e_data\EditConfig.dat): the last stage, bar heights,
// the choices last used in several dialogs and the placements of eleven windows.
#pragma once
#include "model/EdData.h"

// One saved window placement.
class cEdWindowPos final : public cEdData {
public:
    cEdWindowPos() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    void SetDefault() override;
    // Stores a placement and marks it valid; a window calls it when it is destroyed.
    void Set(int x, int y, int width, int height);

    int32_t m_bValid;           // 1 once a placement was stored
    int32_t m_nX;               // screen pixels
    int32_t m_nY;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_bVisible;         // the window is shown (tool windows)
};

// The placements, in file order.
enum WindowPosIndex {
    WINPOS_STAGE, WINPOS_COMMON_BLOCK, WINPOS_STAGE_BLOCK, WINPOS_COMMON_CHARA, WINPOS_STAGE_CHARA,
    WINPOS_COMMON_ITEM, WINPOS_STAGE_ITEM, WINPOS_GROUP_INFO, WINPOS_WORLD_MAP, WINPOS_MAP_CHIP,
    WINPOS_EVENT, WINDOW_POS_COUNT
};

class cEditConfig final : public cEdData {
public:
    cEditConfig() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    std::string  m_strLastStage;            // reopened at start-up
    cEdWindowPos m_WindowPos[WINDOW_POS_COUNT];
    int32_t      m_nStatusBarHeight;        // measured by the stage editor window, pixels
    int32_t      m_nToolBarHeight;
    std::string  m_strNewStageTemplate;     // new stage dialog
    int32_t      m_nNewStagePalette;        // palette choice; 3 takes the palette file below
    std::string  m_strNewStagePaletteFile;
    int32_t      m_nBlockSheetPage;         // last page shown in each entry sheet
    int32_t      m_nCharaSheetPage;
    int32_t      m_nItemSheetPage;
    int32_t      m_nGrowX;                  // stage settings: growth directions of a resize
    int32_t      m_nGrowY;
    int32_t      m_bEditPlacedEvent;        // event palette: "配置済みなら編集"
    int32_t      m_bEditBeforePlacing;      // event palette: "配置直前に編集"
    int32_t      m_bAutoWorldNumber;        // event palette: "ワールド番号を自動で振り分け"
    int32_t      m_bConvClear;              // bitmap converter: pixels of an index become index 0
    int32_t      m_nConvClearIndex;
    int32_t      m_bConvReplace;            // bitmap converter: a line colour is replaced
    int32_t      m_nConvReplaceFrom;
    int32_t      m_nConvReplaceTo;
    int32_t      m_bConvSameFolder;         // bitmap converter: output equals input
    std::string  m_strConvFolder;

private:
    // The palette windows of one kind share the visible flag of the block palette of their side.
    void TieVisibleFlags();
};
