// The summon command dialogs.
#include "editor/flow/SummonCmdDlgs.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/EntrySheet.h"
#include "editor/flow/StatusCmdDlgs.h"
#include "model/FlowChoices.h"

namespace {

// Edits summon commands by binding dialog controls straight to fields of the command's shot
// record, with a subclass for each summoned kind. The shared constructor gives a new command its
// common defaults; the subclass constructor adds its own and then calls BindSummon, which fills
// the entry names through the virtual MakeEntryNames. From then on OnDataChange reads the record
// to refresh the entry rows and to enable or disable controls, while a message from the formation
// combo runs ApplyFormation for the parameter edits.
const int SUMMON_ERASE = 1;             // ブロックを消す
const int FACTION_BY_NUMBER = 2;        // 番号で指定

// The rows of a palette's entries of type T (palette 0 common, 1 stage).
template<class T>
bool MakePaletteNames(cVector<std::string>& out, int nPalette)
{
    // PaletteListOf counts palettes one higher than the shot record does: the record's 0 (common)
    // asks for list 1, and its 1 (stage) for list 2. When there is no list, false is returned
    // before the output is touched.
    cVector<T>* lpList = PaletteListOf<T>(nPalette + 1);
    if (!lpList) return false;
    MakeNumberedList(out, *lpList);
    return true;
}

} // namespace

// Binds nothing itself: BindSummon calls MakeEntryNames, which is pure virtual here and cannot be
// reached until a subclass constructor runs. Each subclass must therefore call BindSummon from its
// own constructor.
cSummonCmdDlg::cSummonCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                             cWindowList* lpWindows)
    : cActionCmdDlg(wTemplate, lpParent, context, lpWindows),
      m_cFormation{ { IDC_SHOT_FORM_PARAM1, IDC_SHOT_FORM_PARAM2, IDC_SHOT_FORM_PARAM3 },
                    { IDC_SHOT_FORM_LABEL1, IDC_SHOT_FORM_LABEL2, IDC_SHOT_FORM_LABEL3 }, GetShotPatternSlot }
{
    if (IsNew()) {
        m_cCmd.m_nTime = 1;
        m_cCmd.m_nAnime = 1;
        m_cCmd.m_nSound = 1;
        Shot().m_nSummonNo = 1;
    }
}

void cSummonCmdDlg::BindSummon()
{
    cEdShot& shot = Shot();
    // Filled before the entry combo is bound to the list below, from the palette the record
    // already holds.
    MakeEntryNames(shot.m_nSummonPalette);
    BindTiming();
    Bind(m_vCombo8, IDC_SUMMON_PALETTE, &shot.m_nSummonPalette, &CommandPaletteNames(), 0);
    // The last argument is the value of the first row, so the entries count from 1 and the default
    // of 1 for a new command is the palette's first entry. The palette combo above counts from 0.
    Bind(m_vCombo16, IDC_SUMMON_ENTRY, &shot.m_nSummonNo, &m_vEntryNames, 1);
    Bind(m_vCombo8, IDC_SHOT_FORMATION, &shot.m_nFormation, &ShotPatternNames, 0);
    const WORD spins[] = { IDC_SHOT_FORM_PARAM1_SPIN, IDC_SHOT_FORM_PARAM2_SPIN, IDC_SHOT_FORM_PARAM3_SPIN };
    // The loop runs to SHOT_SLOT_COUNT but the spin ids are listed by hand: a further slot needs a
    // further id in the array.
    for (int i = 0; i < SHOT_SLOT_COUNT; ++i)
        Bind(m_vEdit16, m_cFormation.wEdit[i], &shot.m_nFormParam[i], (int16_t)0, (int16_t)999, spins[i]);
    Bind(m_vEdit8u, IDC_SHOT_COUNT, &shot.m_nCount, (uint8_t)1, (uint8_t)127, IDC_SHOT_COUNT_SPIN);
    Bind(m_vCombo8, IDC_SHOT_DIRECTION, &shot.m_nDirection, &DirectionNames, 0);
    Bind(m_vEdit16, IDC_SHOT_OFFSET_X, &shot.m_nOffsetX, (int16_t)-640, (int16_t)640, IDC_SHOT_OFFSET_X_SPIN);
    Bind(m_vCheck8, IDC_SHOT_FLIP_X, &shot.m_bFlipX);
    Bind(m_vEdit16, IDC_SHOT_OFFSET_Y, &shot.m_nOffsetY, (int16_t)-640, (int16_t)640, IDC_SHOT_OFFSET_Y_SPIN);
    Bind(m_vCheck8, IDC_SHOT_FLIP_Y, &shot.m_bFlipY);
    BindAnimeSound(true);
}

void cSummonCmdDlg::ApplyFormation()
{
    // Takes the formation from the combo and not from the record, so the parameter edits match
    // what is on screen. It runs when the controls are set up and again on each message from the
    // combo.
    ApplySlots(*this, m_vEdit16, m_cFormation, FindCtrl(m_vCombo8, IDC_SHOT_FORMATION)->m_Ctrl.GetCurData());
}

// The entry's choices follow the palette; the stored entry stays chosen.
void cSummonCmdDlg::OnDataChange()
{
    // For a palette number without a list, MakeEntryNames returns false and the combo keeps the
    // rows it has.
    if (MakeEntryNames(Shot().m_nSummonPalette)) SetChoices(FindCtrl(m_vCombo16, IDC_SUMMON_ENTRY)->m_Ctrl, &m_vEntryNames);
}

bool cSummonCmdDlg::OnOwnCommand(WPARAM wParam)
{
    // Only the control id in the low word is tested, so every notification of the formation combo
    // lands here; other controls go on to the base class.
    if (LOWORD(wParam) != IDC_SHOT_FORMATION) return cActionCmdDlg::OnOwnCommand(wParam);
    ApplyFormation();
    return true;
}

cSummonBlockCmdDlg::cSummonBlockCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                       cWindowList* lpWindows)
    : cSummonCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    cEdShot& shot = Shot();
    if (IsNew()) {
        shot.m_bFailOnPlayer = 0;
        shot.m_bFailOnEnemy = 1;
        shot.m_bFlipX = 1;
    }
    // Called after the defaults, from the constructor body, where the call to MakeEntryNames
    // reaches this class's override.
    BindSummon();
    Bind(m_vCombo8, IDC_SUMMON_TYPE, &shot.m_nSummonType, &BlockSummonTypeNames, 0);
    Bind(m_vCheck8, IDC_SUMMON_FAIL_PLAYER, &shot.m_bFailOnPlayer);
    Bind(m_vCheck8, IDC_SUMMON_FAIL_ENEMY, &shot.m_bFailOnEnemy);
}

bool cSummonBlockCmdDlg::MakeEntryNames(int nPalette) { return MakePaletteNames<cEdBlock>(m_vEntryNames, nPalette); }

// Erasing names no block and cannot fail.
void cSummonBlockCmdDlg::OnDataChange()
{
    int type = Shot().m_nSummonType;
    // With a type outside the list, such as none chosen, the four controls keep their state. Type
    // 1 (erase) disables them and every other listed type enables them.
    if (type >= 0 && type < BlockSummonTypeNames.Count())
        for (WORD id : { IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_PLAYER, IDC_SUMMON_FAIL_ENEMY })
            EnableBound(*this, id, type != SUMMON_ERASE);
    cSummonCmdDlg::OnDataChange();
}

cSummonCharaCmdDlg::cSummonCharaCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                       cWindowList* lpWindows)
    : cSummonCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    cEdShot& shot = Shot();
    if (IsNew()) {
        // The summon's life is kept in the shot record's range fields: m_bRange is the switch and
        // m_nRange the amount, so a new command starts with a life of 100.
        shot.m_bNoScore = 1;
        shot.m_bRange = 1;
        shot.m_nRange = 100;
    }
    BindSummon();
    Bind(m_vCheck8, IDC_SUMMON_USE_LIFE, &shot.m_bRange);
    Bind(m_vEdit16, IDC_SUMMON_LIFE, &shot.m_nRange, (int16_t)1, (int16_t)9999, IDC_SUMMON_LIFE_SPIN);
    Bind(m_vCombo8, IDC_SUMMON_TYPE, &shot.m_nFactionMode, &SummonForceNames, 0);
    Bind(m_vEdit8u, IDC_SUMMON_FACTION, &shot.m_nFaction, (uint8_t)0, (uint8_t)8, IDC_SUMMON_FACTION_SPIN);
    Bind(m_vCheck8, IDC_SUMMON_REVERSE, &shot.m_bReverseDir);
    Bind(m_vCheck8, IDC_SUMMON_NO_SCORE, &shot.m_bNoScore);
}

bool cSummonCharaCmdDlg::MakeEntryNames(int nPalette) { return MakePaletteNames<cEdChara>(m_vEntryNames, nPalette); }

void cSummonCharaCmdDlg::OnDataChange()
{
    cSummonCmdDlg::OnDataChange();
    EnableBound(*this, IDC_SUMMON_LIFE, Shot().m_bRange);
    // The faction number counts only in mode 2; in the other modes the edit is disabled but its
    // value stays in the record.
    EnableBound(*this, IDC_SUMMON_FACTION, Shot().m_nFactionMode == FACTION_BY_NUMBER);
}

// An item summon gives no score either, which its dialog does not show.
cSummonItemCmdDlg::cSummonItemCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                     cWindowList* lpWindows)
    : cSummonCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    cEdShot& shot = Shot();
    if (IsNew()) {
        // No control is bound to this field, so only a new command gets the value here; an
        // existing one keeps what it stored.
        shot.m_bNoScore = 1;
        shot.m_bFlipX = 1;
        shot.m_bRange = 1;
        shot.m_nRange = 100;
    }
    BindSummon();
    Bind(m_vCheck8, IDC_SUMMON_USE_LIFE, &shot.m_bRange);
    Bind(m_vEdit16, IDC_SUMMON_LIFE, &shot.m_nRange, (int16_t)1, (int16_t)9999, IDC_SUMMON_LIFE_SPIN);
}

bool cSummonItemCmdDlg::MakeEntryNames(int nPalette) { return MakePaletteNames<cEdItem>(m_vEntryNames, nPalette); }

void cSummonItemCmdDlg::OnDataChange()
{
    cSummonCmdDlg::OnDataChange();
    EnableBound(*this, IDC_SUMMON_LIFE, Shot().m_bRange);
}

COMMAND_DLG_MAKER(SummonBlock) { return NewCommandDlg<cSummonBlockCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(SummonChara) { return NewCommandDlg<cSummonCharaCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(SummonItem) { return NewCommandDlg<cSummonItemCmdDlg>(wTemplate, lpParent, context, lpWindows); }
