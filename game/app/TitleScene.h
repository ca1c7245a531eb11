// The title scene: the title picture with the game-mode menu (new story, continue, challenge,
// free play of a chosen stage file, replay, options, quit), and the play-data resets every way
// into a play starts with.
#pragma once
#include "game/app/Scene.h"
#include "game/engine/Surface.h"

class cPlayData;

class cTitleScene final : public cScene {
public:
    cTitleScene();
    ~cTitleScene() override;

    void Enter() override;
    void FadeIn() override;
    void Leave() override;
    void Menu();
    void SaveSlotList();
    void Draw();

    static const int MENU_TOP = 240;
    int GetMenuLeft() const             { return m_nMenuLeft; }
    int GetItemCount() const            { return m_nItems; }
    int GetItemId(int i) const          { return m_nItemIds[i]; }

private:
    static void MenuState(cScene* s)    { static_cast<cTitleScene*>(s)->Menu(); }
    static void SlotState(cScene* s)    { static_cast<cTitleScene*>(s)->SaveSlotList(); }
    void MakeMenuSurface();
    void DrawMenu(DDSURFACEDATA* lpSurface);
    bool PictureMenu() const;

    int            m_nItems = 0;
    int            m_nItemIds[7] = {};
    int            m_nSlotScroll = 0;
    int            m_nVisibleSlots = 0;
    int            m_nMenuLeft = 192;
    cSurfaceVector m_vSurfaces;         // the menu
};

// Request 1026 and wait: true when a stage file was chosen and started.
bool SelectStageFile();
// Starts the free play (or test play) of a stage file: fresh play data, the stage loaded, one
// world and area, the lives of free play (unlimited in a test play of one stage).
bool StartStagePlay(const char* lpPath, int bSearch);
void NewStory();
