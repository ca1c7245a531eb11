// Items taken: the items the player touches, a touched item applied to its taker (its picture
// above the taker, its sound, its effect commands), and the run of an item's effect commands
// through the item-command table.
#include "game/play/StagePlay.h"
#include "game/play/Interpreter.h"
#include <algorithm>

// Tests active items against the player's item rectangle and passes a hit to GiveItem, which has
// TakeItem run the effect commands. A result other than PLAY_CONTINUE ends the pass at once,
// leaving later items untested. TRIG_ITEM_HIT flows start on every overlapping call, even when an
// ITEM_TAKE_ALWAYS item was already touched and gives nothing.
PlayResult cStagePlay::CheckItems(cPlayer& player)
{
    for (auto it = m_lItems.begin(); it != m_lItems.end();) {
        cItem& item = *it;
        int taking = item.m_Def.m_nGetType;
        if (!item.m_bActive || taking == ITEM_TAKE_NEVER) {
            ++it;
            continue;
        }
        if (!RectHit(player.m_ItemRect.rc, item.Rect())) {
            // Once the overlap ends the id is forgotten, so the next touch counts as new.
            if (taking == ITEM_TAKE_ALWAYS) player.ForgetItem(item.m_nId);
            ++it;
            continue;
        }
        player.StartFlows(TRIG_ITEM_HIT);
        if (taking == ITEM_TAKE_ALWAYS) {
            if (!player.IsNewItem(item.m_nId)) {
                ++it;
                continue;
            }
            player.AddTouchedItem(item.m_nId);
        }
        PlayResult result = GiveItem(item, player);
        // Erased only after GiveItem, which still uses the reference, and before the return, so a
        // taken item is gone even when play ends.
        it = taking == ITEM_TAKE_ONCE ? m_lItems.erase(it) : std::next(it);
        if (result != PLAY_CONTINUE) return result;
    }
    return PLAY_CONTINUE;
}

PlayResult cStagePlay::GiveItem(cItem& item, cChara& taker)
{
    const cEdItem& def = item.m_Def;
    if (def.m_nGetType == ITEM_TAKE_NEVER || !item.m_bActive) return PLAY_CONTINUE;
    if (def.m_bShowOverHead) ShowItemMessage(taker, def.m_nGraphicKind, def.m_nGraphic, def.m_nFrame);
    PlayDatabaseSE(def.m_nSound);
    return PlayResultOfTake(TakeItem(taker, def.m_vCommand));
}

TakeItemResult cStagePlay::TakeItem(cChara& taker, const cVector<cEdCommand>& commands)
{
    m_nItemMessageChain = 0;
    for (const cEdCommand& command : commands) {
        TakeItemResult result = ExecItemCommand(taker, command);
        // Tested before the result, so a command that clears the stage but leaves HP below 1
        // counts as taker down.
        if (taker.m_nHP < 1) return TAKE_TAKER_DOWN;
        if (result != TAKE_NOTHING) return result;
    }
    return taker.m_nHP < 1 ? TAKE_TAKER_DOWN : TAKE_NOTHING;
}

void cStagePlay::ShowItemMessage(cChara& chara, int nKind, int nNumber, int nOffset)
{
    AddRisingIcon(MESSAGE_GRAPHIC, chara, nKind, nNumber, nOffset, 0);
}
