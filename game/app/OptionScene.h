// The options scene: the player's settings of user_data\Option.dat (the 8-bit palette, music on or
// off, the sound-effect volume, how results enter the rankings and the registration name), each
// edited in place in a list. Palette and volume act at once, the music switch when the scene is
// left; leaving saves the record.
#pragma once
#include "game/app/Scene.h"
#include "game/engine/Surface.h"

// Items of the options list, in the order of the system settings' option menu.
enum OptionItem { OPTION_COLOR, OPTION_MUSIC, OPTION_SE_VOLUME, OPTION_RANKING_REG, OPTION_NAME, OPTION_BACK,
                  OPTION_ITEM_COUNT };

class cOptionScene final : public cScene {
public:
    cOptionScene();
    ~cOptionScene() override;

    void Enter() override;
    void FadeIn() override;
    void Leave() override;
    void Menu();
    void Draw();

    static const int LIST_LEFT = 48, LIST_TOP = 96, VALUE_CURSOR_X = 192;
    int GetItemCount() const            { return m_nItems; }
    int GetItemId(int row) const        { return row >= 0 && row < m_nItems ? m_nItemIds[row] : -1; }
    bool IsEditing() const              { return m_nSubSubState == 2; }
    // The value text of an item as the list shows it.
    static std::string ValueText(int id);

private:
    static void MenuState(cScene* s)    { static_cast<cOptionScene*>(s)->Menu(); }
    void Choose();
    void Edit();
    void DrawPage(DDSURFACEDATA* lpSurface);
    int32_t* EditedValue(int id, int& nMin, int& nMax);

    int            m_nItems = 0;
    int            m_nItemIds[OPTION_ITEM_COUNT] = {};
    int            m_nEdited = -1;
    int            m_nBefore = 0;
    cSurfaceVector m_vSurfaces;         // the page
};

// What an option does at once: the palette of the 8-bit display, the volume of every sound effect.
void ApplyOption(int id);
// The music manager again after the music switch: started with the title's default files when on.
void ApplyMusicSwitch();
