// The world-map menu: saving the story into a slot, autosave on or off, back to the map, back to
// the title. The world map's music goes on while the player moves between the map and this menu.
#pragma once
#include "game/app/Scene.h"

// Sub-states of the menu after the fade-in: the menu, then one per item (item id + 2), then leaving.
enum MapMenuState { MAPMENU_MENU = 1, MAPMENU_SAVE, MAPMENU_AUTOSAVE, MAPMENU_BACK, MAPMENU_TITLE, MAPMENU_LEAVE };

class cWorldMapMenuScene final : public cScene {
public:
    cWorldMapMenuScene();
    ~cWorldMapMenuScene() override;

    void Enter() override;
    void FadeIn() override;
    void Leave() override;
    void Menu();
    void Save();
    void AutoSave();
    void BackToMap();
    void TitleConfirm();
    void Draw();

    static const int MENU_X = 264, MENU_Y = 192;
    int GetItemCount() const            { return m_vItemIds.Count(); }
    int GetItemId(int row) const        { return row >= 0 && row < m_vItemIds.Count() ? m_vItemIds[row] : -1; }

private:
    static void MenuState(cScene* s)      { static_cast<cWorldMapMenuScene*>(s)->Menu(); }
    static void SaveState(cScene* s)      { static_cast<cWorldMapMenuScene*>(s)->Save(); }
    static void AutoSaveState(cScene* s)  { static_cast<cWorldMapMenuScene*>(s)->AutoSave(); }
    static void BackState(cScene* s)      { static_cast<cWorldMapMenuScene*>(s)->BackToMap(); }
    static void TitleState(cScene* s)     { static_cast<cWorldMapMenuScene*>(s)->TitleConfirm(); }
    void BackToMenu();
    void DrawMenuWindow();
    void DrawTotalScore();
    void DrawSlotList();

    int          m_nSlotScroll = 0;
    int          m_nVisibleSlots = 0;
    cVector<int> m_vItemIds;
};

// Saves the play data into a story slot and makes it the slot autosave writes to; a failure is
// shown with its message. False when the slot could not be written.
bool SaveStoryInto(int slot);
