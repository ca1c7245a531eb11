// The world map of the made game (data\WorldMap.dat): a grid of map chips, a start cell, a
// background, events placed on cells (each with pages that say what the cell is and when it
// appears) and the event templates of the editor's event palette.
#pragma once
#include "model/CellGrid.h"
#include "model/ChoiceList.h"
#include "model/EdData.h"

// Event page choices: "ワールド", "道", "壁" and "しない", "2周目へ突入", "タイトルへ戻る".
extern const ChoiceList EventTypeNames;
extern const ChoiceList AfterClearNames;
enum WorldEventType { WORLD_EVENT_WORLD, WORLD_EVENT_ROAD, WORLD_EVENT_WALL };

const int WORLD_MAP_MAX_WIDTH    = 200;    // the largest map the editor makes
const int WORLD_MAP_MAX_HEIGHT   = 150;
const int WORLD_NUMBER_MAX       = 999;
const int WORLD_COMPARE_COUNT    = 6;      // "である" … "より下"

class cEdMapChip final : public cEdData {
public:
    cEdMapChip() { SetDefault(); }
    void RegisterFields(int nVersion) override;

    int32_t     m_nReserved;
    int32_t     m_bNoPass;              // 1: "通行不可"
    int32_t     m_nGraphic;             // tile (n mod 5, n div 5) of bmp\WorldMapChip.bmp
    std::string m_strReserved;
    std::string m_strName;
};

class cEdWorldEventPage final : public cEdData {
public:
    cEdWorldEventPage() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void Validate();

    int32_t     m_nType;                // WorldEventType
    int32_t     m_nGraphic;             // row of bmp\WorldEvent.bmp
    int32_t     m_nWorldNo;             // 0: no number, cleared from the start
    int32_t     m_bPassNoClear;
    int32_t     m_bPlayAfterClear;
    int32_t     m_nAfterGameClear;      // AfterClearNames
    int32_t     m_nCondWorld;           // appears once this world is cleared; 0 always
    int32_t     m_nCondVar;             // common variable tested; 0 none
    int32_t     m_nCondValue;
    int32_t     m_nCondCompare;         // "である" … "より下"
    int32_t     m_nCondScore;           // appears at this total score
    std::string m_strWorldName;
    std::string m_strStartStage;        // stage file path relative to the project folder
};

class cEdWorldEvent final : public cEdData {
public:
    cEdWorldEvent() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate();

    int32_t                    m_nX;
    int32_t                    m_nY;
    std::string                m_strName;
    cVector<cEdWorldEventPage> m_Pages;     // at least one
};

class cEdWorldMap final : public cEdData {
public:
    cEdWorldMap() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    // Keeps the start cell and the placed events inside the map.
    void Validate();
    // Resizes the cell grid, keeping the overlapping cells; 0 when a size is 0.
    int SetSize(int width, int height);

    int CellIndex(int x, int y) const   { return x + (y << m_nPitch_Shift); }
    BOOL IsEventAt(int x, int y) const;
    cEdWorldEvent* FindEvent(int x, int y);
    BOOL RemoveEventsAt(int x, int y);
    BOOL RemoveEvent(const cEdWorldEvent* lpEvent);
    void PlaceEvent(const cEdWorldEvent& event, int x, int y);
    // The lowest world number 1..999 that no world page of a placed event other than except uses.
    int NextFreeWorldNumber(const cEdWorldEvent* lpExcept) const;
    void AssignWorldNumbers(cEdWorldEvent& event, const cEdWorldEvent* lpExcept) const;
    void ClearCells();

    int32_t     m_nWidth;               // cells
    int32_t     m_nHeight;
    int32_t     m_nPitch;               // smallest power of two not below the width
    int32_t     m_nPitch_Shift;
    int32_t     m_nStartX;
    int32_t     m_nStartY;
    int32_t     m_nBgColor;             // palette index
    int32_t     m_bBgImage;
    std::string m_strName;
    std::string m_strBgImage;
    cVector<cEdMapChip>    m_Chips;
    cVector<int32_t>       m_Cells;     // chip numbers, pitch x height
    cVector<cEdWorldEvent> m_Events;
    cVector<cEdWorldEvent> m_Templates;

private:
    GridShape Shape() const             { return GridShape{ m_nWidth, m_nHeight, m_nPitch_Shift }; }
    void FitCellsAfterReading();
};
