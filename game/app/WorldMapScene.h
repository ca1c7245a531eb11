// The world map of story mode: the player walks a cursor character over the map's chips and
// events, sees each world's name and best score (and, when the story keeps rankings, its
// ranking), confirms a world's stage to play it, and opens the world-map menu with button 2.
// Coming back from a stage with autosave on saves the story slot first. Also here: the rules of
// the map that the stage end uses (the world page a stage was started from, what clearing it
// leads to).
#pragma once
#include "game/app/Scene.h"
#include "game/engine/Surface.h"
#include "model/EdWorldMap.h"

class cPlayData;

// Facings of the walker.
enum MapFacing { FACING_DOWN, FACING_UP, FACING_LEFT, FACING_RIGHT };

class cWorldMapScene final : public cScene {
public:
    cWorldMapScene();
    ~cWorldMapScene() override;

    void Enter() override;
    void FadeIn() override;
    void Leave() override;
    void MapCursor();
    void StageConfirm();
    void Draw(bool bInfo);

    static const int WALKER_X = 288, WALKER_Y = 224;
    static const int CONFIRM_Y = 260;
    int  CursorX() const                { return m_nX; }
    int  CursorY() const                { return m_nY; }
    int  Facing() const                 { return m_nFacing; }
    int  ViewX() const                  { return m_nViewX; }
    int  ViewY() const                  { return m_nViewY; }
    const cEdWorldEventPage* CurrentPage() const { return m_lpPage; }

private:
    static void MapState(cScene* s)     { static_cast<cWorldMapScene*>(s)->MapCursor(); }
    static void ConfirmState(cScene* s) { static_cast<cWorldMapScene*>(s)->StageConfirm(); }
    void MoveMapCursor(int directions);
    void SetCursor(int x, int y);
    void LookAtCursor();
    void NoteWorld();
    bool RankingButtons(int buttons);
    void OpenConfirmation();
    void CancelConfirmation();
    bool LoadWorldStage();
    void StartStage();
    void DrawMap(DDSURFACEDATA* lpSurface);
    void DrawWalker();
    void DrawLives();
    void DrawRankingSurface();
    DDSURFACEDATA* MapSurface()         { return m_vSurfaces.Count() > 0 ? &m_vSurfaces[0] : nullptr; }
    DDSURFACEDATA* RankingSurface()     { return m_vSurfaces.Count() > 1 ? &m_vSurfaces[1] : nullptr; }

    int m_nX = 0, m_nY = 0;                 // the cursor cell
    int m_nViewX = 0, m_nViewY = 0;         // top-left cell of the 20 x 15 view
    cEdWorldEvent* m_lpEvent = nullptr;
    const cEdWorldEventPage* m_lpPage = nullptr;
    int m_nFacing = FACING_DOWN;
    int m_nNotedX = -1, m_nNotedY = -1;
    int m_nBestScore = 0;
    cSurfaceVector m_vSurfaces;             // 0 the map, 1 the ranking
};

// The first page of the event whose conditions the play data meets: the world cleared before it,
// the common variable compared, the total score reached; null when none (the event is then
// neither drawn nor in the way). Numbers outside the play data's lists never hold.
const cEdWorldEventPage* ActivePage(const cEdWorldEvent* lpEvent, const cPlayData& play);
bool IsWorldCleared(const cEdWorldEventPage& page, const cPlayData& play);
bool IsPassableOrCleared(const cEdWorldEventPage& page, const cPlayData& play);
// The cell index of the map with the column and row kept on the map (a negative row: the column alone).
int  WorldCellIndex(int x, int y);
// A chip the walker cannot enter (a chip number outside the chip types can be entered).
bool IsImpassableChip(int x, int y);
// The play data of a stage started from a world page: the stage name of the file the loader
// read, the world, area 1, the lives of the stage, the event and page the stage belongs to.
void StartWorldStage(cPlayData& play, int nEvent, int nPage);
// The world page the running story stage was started from; null outside the map's events.
const cEdWorldEventPage* CurrentWorldPage(const cPlayData& play);
// The story's side of a cleared world at the stage end: its clear flag, the stage's result, and
// what the page asks for after it (a new lap, or the title). The scene that follows.
int  NextSceneAfterWorldClear(cPlayData& play);
// Resets what the map keeps between its scene objects (the last facing, the cell before the
// last move, the view last drawn), as at a new start of the program.
void ResetWorldMapMemory();
