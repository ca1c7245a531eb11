// The stage settings sheet and its pages "高度な設定" and "高度な設定2".
#include "editor/app/StageSettingsSheet.h"
#include "editor/shared/DialogIds.h"
#include "model/EditorGlobals.h"

// The stage settings sheet edits a working copy of the stage's settings, so the stage changes only
// on apply. Each advanced page binds its controls straight to fields of that copy, the second page
// from tables with one row per hit range or display setting. Applying stores the controls of each
// created page in the copy, refreshes the fields the stage keeps for itself, assigns the whole
// copy to the stage and then has the basic page resize it. The copy must exist before the pages,
// since they hold pointers into it.
cStageSettingsSheet* OpenStageSettings;

namespace {

// The order carries the value. The first ten entries raise the speed limit by 60 a level, as level
// 3 gives 180; the next nine repeat levels 1 to 9 at a fixed 600. Level 10 has 600 already, so it
// isn't repeated.
const ChoiceList HitLevelChoices = {
    "レベル1 (速度制限=60)", "レベル2 (速度制限=120)", "レベル3 (速度制限=180)", "レベル4 (速度制限=240)",
    "レベル5 (速度制限=300)", "レベル6 (速度制限=360)", "レベル7 (速度制限=420)", "レベル8 (速度制限=480)",
    "レベル9 (速度制限=540)", "レベル10 (速度制限=600)",
    "レベル1 (速度制限=600)", "レベル2 (速度制限=600)", "レベル3 (速度制限=600)", "レベル4 (速度制限=600)",
    "レベル5 (速度制限=600)", "レベル6 (速度制限=600)", "レベル7 (速度制限=600)", "レベル8 (速度制限=600)",
    "レベル9 (速度制限=600)",
};
// Entry 0 follows the hit level; after it the position equals the precision number and the speed
// is 60 times it, as 4 gives 240.
const ChoiceList ShotPrecisionChoices = {
    "最大 (当たり判定レベルと同じ)", "1 (対応速度=60)", "2 (対応速度=最大120)", "3 (対応速度=最大180)",
    "4 (対応速度=最大240)", "5 (対応速度=最大300)",
};
const ChoiceList HitRectPosChoices = { "中央", "下" };
const ChoiceList HitRectShowChoices = { "表示しない", "表示する", "枠のみ表示" };
const ChoiceList HitRectColourChoices = { "赤", "緑", "青", "黄", "赤紫", "青紫", "黒", "虹" };
// Short forms for the row labels, in the same order as HitRectPosChoices, so one position number
// fits both lists.
const ChoiceList HitRectPosShortChoices = { "中", "下" };

// The vanish areas' edges in item order: left, right, top, bottom.
int32_t cEdVanishArea::* const EdgeOn[4] = { &cEdVanishArea::m_bLeft, &cEdVanishArea::m_bRight, &cEdVanishArea::m_bTop,
                                             &cEdVanishArea::m_bBottom };
// Must keep the edge order of EdgeOn: one index picks both the margin and the check that enables
// it.
int32_t cEdVanishArea::* const EdgeMargin[4] = { &cEdVanishArea::m_nLeftMargin, &cEdVanishArea::m_nRightMargin,
                                                 &cEdVanishArea::m_nTopMargin, &cEdVanishArea::m_nBottomMargin };
// One running number covers each edge of each area: number / 4 is the area, number % 4 the edge.
// Number 6 is area 1, top. The edit, spin and check ids must therefore each run without gaps in
// this order.
const int VANISH_EDGE_COUNT = VANISH_AREA_COUNT * 4;

class cStageAdvancedPage final : public cSettingsPage {
public:
    cStageAdvancedPage(cWindow* lpOwner, cEdStageSettings& work) : cSettingsPage(IDD_STAGE_ADVANCED, lpOwner)
    {
        Bind(m_vValue, IDC_SA_FRAME_RATE, &work.m_nFrameRate, 30, 120, (WORD)11167, 1);
        for (int i = 0; i < VANISH_EDGE_COUNT; ++i)
            Bind(m_vValue, (WORD)(IDC_SA_VANISH_EDIT0 + i), &(work.m_VanishArea[i / 4].*EdgeMargin[i % 4]), 0, 99,
                 (WORD)(IDC_SA_VANISH_SPIN0 + i), 1);
        // HitRanges uses 1272 and 1273 too, but for controls of the other page's dialog; an id
        // need only be unique within its own dialog.
        Bind(m_vCheck, (WORD)1272, &work.m_bDepth);
        Bind(m_vCheck, (WORD)1273, &work.m_bNoDamageOffScreen);
        for (int i = 0; i < VANISH_EDGE_COUNT; ++i)
            Bind(m_vCheck, (WORD)(IDC_SA_VANISH_CHECK0 + i), &(work.m_VanishArea[i / 4].*EdgeOn[i % 4]));
        Bind(m_vCombo, IDC_SA_HIT_LEVEL, &work.m_nHitLevel, &HitLevelChoices, HIT_LEVEL_MIN);
        Bind(m_vCombo, IDC_SA_SHOT_PRECISION, &work.m_nShotAccuracy, &ShotPrecisionChoices, 0);
    }

private:
    void UpdateEnables() override
    {
        // A margin can be typed only while its edge is checked; disabling the edit leaves its
        // number in place.
        for (int i = 0; i < VANISH_EDGE_COUNT; ++i)
            EnableId((WORD)(IDC_SA_VANISH_EDIT0 + i), IsChecked((WORD)(IDC_SA_VANISH_CHECK0 + i)));
    }

    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgCheck<int32_t>>   m_vCheck;
    cVector<cgCombo<int32_t>>   m_vCombo;
};

// One hit range: its row label, width and height edits with their up-downs, position combo (0:
// none), fields, largest side, and the default shown as a hint (position -1: none).
struct HitRange {
    // A wPos of 0 goes together with a null lpPos. The page tests only wPos, so a row with a
    // position combo must name its field as well.
    WORD wLabel, wWidth, wWidthSpin, wHeight, wHeightSpin, wPos;
    int32_t cEdStageSettings::*lpWidth;
    int32_t cEdStageSettings::*lpHeight;
    int32_t cEdStageSettings::*lpPos;
    int nMax;
    int nHintWidth, nHintHeight, nHintPos;
};
using S = cEdStageSettings;
// The ids follow no pattern from row to row, so none can be derived from a neighbour. The last
// three numbers only make the label's hint: the first row shows " (16,24,下)". Changing them
// changes no setting.
const HitRange HitRanges[] = {
    { 12862, 1312, 1313, 11232, 11177, 1314, &S::m_nPlayerWalkBlockW, &S::m_nPlayerWalkBlockH, &S::m_nPlayerWalkBlockPos, 32, 16, 24, 1 },
    { 12863, 1315, 1316, 11237, 11182, 1317, &S::m_nPlayerFlyBlockW, &S::m_nPlayerFlyBlockH, &S::m_nPlayerFlyBlockPos, 32, 16, 16, 0 },
    { 12860, 1270, 1271, 11224, 11169, 1286, &S::m_nPlayerWalkCharaW, &S::m_nPlayerWalkCharaH, &S::m_nPlayerWalkCharaPos, 32, 16, 24, 1 },
    { 12861, 1304, 1305, 11230, 11175, 1306, &S::m_nPlayerFlyCharaW, &S::m_nPlayerFlyCharaH, &S::m_nPlayerFlyCharaPos, 32, 16, 16, 0 },
    { 1287, 1272, 1273, 11225, 11170, 0, &S::m_nPlayerItemW, &S::m_nPlayerItemH, nullptr, 32, 16, 16, -1 },
    { 1290, 1276, 1277, 11226, 11171, 0, &S::m_nPlayerShotW, &S::m_nPlayerShotH, nullptr, 32, 12, 8, -1 },
    { 1326, 1320, 1321, 11238, 11183, 1322, &S::m_nEnemyWalkBlockW, &S::m_nEnemyWalkBlockH, &S::m_nEnemyWalkBlockPos, 32, 16, 24, 1 },
    { 1327, 1323, 1324, 11239, 11184, 1325, &S::m_nEnemyFlyBlockW, &S::m_nEnemyFlyBlockH, &S::m_nEnemyFlyBlockPos, 32, 16, 16, 0 },
    { 1291, 1280, 1281, 11227, 11172, 1310, &S::m_nEnemyWalkCharaW, &S::m_nEnemyWalkCharaH, &S::m_nEnemyWalkCharaPos, 32, 12, 24, 1 },
    { 1308, 1307, 1309, 11231, 11176, 1311, &S::m_nEnemyFlyCharaW, &S::m_nEnemyFlyCharaH, &S::m_nEnemyFlyCharaPos, 32, 12, 16, 0 },
    { 1292, 1288, 1289, 11229, 11174, 0, &S::m_nEnemyShotW, &S::m_nEnemyShotH, nullptr, 32, 30, 30, -1 },
    { 1293, 1282, 1283, 11228, 11173, 0, &S::m_nItemCharaW, &S::m_nItemCharaH, nullptr, 32, 28, 28, -1 },
    { 1300, 1284, 1285, 11233, 11178, 0, &S::m_nPlayerShotCharaW, &S::m_nPlayerShotCharaH, nullptr, 16, 16, 16, -1 },
    { 1301, 1294, 1295, 11234, 11179, 0, &S::m_nPlayerShotShotW, &S::m_nPlayerShotShotH, nullptr, 16, 16, 16, -1 },
    { 1302, 1296, 1297, 11235, 11180, 0, &S::m_nEnemyShotCharaW, &S::m_nEnemyShotCharaH, nullptr, 16, 16, 16, -1 },
    { 1303, 1298, 1299, 11236, 11181, 0, &S::m_nEnemyShotShotW, &S::m_nEnemyShotShotH, nullptr, 16, 16, 16, -1 },
};

// How the game shows the hero's ranges of one kind: the display combo and its colour combo.
struct HitDisplay {
    WORD wShow, wColour;
    int32_t cEdStageSettings::*lpShow;
    int32_t cEdStageSettings::*lpColour;
};
const HitDisplay HitDisplays[] = {
    { 1318, 1319, &S::m_nPlayerBlockDisplay, &S::m_nPlayerBlockColor },
    { 1268, 1269, &S::m_nPlayerCharaDisplay, &S::m_nPlayerCharaColor },
    { 1274, 1275, &S::m_nPlayerItemDisplay, &S::m_nPlayerItemColor },
    { 1278, 1279, &S::m_nPlayerShotDisplay, &S::m_nPlayerShotColor },
};

class cStageAdvancedPage2 final : public cSettingsPage {
public:
    cStageAdvancedPage2(cWindow* lpOwner, cEdStageSettings& work) : cSettingsPage(IDD_STAGE_ADVANCED2, lpOwner)
    {
        for (const HitRange& r : HitRanges) {
            Bind(m_vValue, r.wWidth, &(work.*r.lpWidth), 1, r.nMax, r.wWidthSpin, 1);
            Bind(m_vValue, r.wHeight, &(work.*r.lpHeight), 1, r.nMax, r.wHeightSpin, 1);
            // Rows without a position have a null member pointer, which must not be applied to the
            // copy.
            if (r.wPos) Bind(m_vCombo, r.wPos, &(work.*r.lpPos), &HitRectPosChoices, 0);
        }
        for (const HitDisplay& d : HitDisplays) {
            Bind(m_vCombo, d.wShow, &(work.*d.lpShow), &HitRectShowChoices, 0);
            Bind(m_vCombo, d.wColour, &(work.*d.lpColour), &HitRectColourChoices, 0);
        }
    }

private:
    // Each row label ends with the range's default.
    void InitPage() override
    {
        // The hint is appended to the text the label has now, so running this twice on one dialog
        // would show it twice.
        for (const HitRange& r : HitRanges) {
            char label[128] = {};
            GetDlgItemTextA(m_hWnd, r.wLabel, label, sizeof(label));
            // The test for a negative position comes first, so -1 is never looked up in the choice
            // list.
            std::string hint = r.nHintPos < 0 ? FormatText(" (%d,%d)", r.nHintWidth, r.nHintHeight)
                                              : FormatText(" (%d,%d,%s)", r.nHintWidth, r.nHintHeight, HitRectPosShortChoices.Text(r.nHintPos));
            SetDlgItemTextA(m_hWnd, r.wLabel, (label + hint).c_str());
        }
    }
    void UpdateEnables() override
    {
        // Entry 0 is "表示しない", where a colour has no use. A combo with no selection answers CB_ERR,
        // which is not 0, and so leaves the colour enabled.
        for (const HitDisplay& d : HitDisplays)
            EnableId(d.wColour, SendDlgItemMessageA(m_hWnd, d.wShow, CB_GETCURSEL, 0, 0) != 0);
    }

    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgCombo<int32_t>>   m_vCombo;
};

} // namespace

cStageSettingsSheet::cStageSettingsSheet(cWindow* lpOwner) : cSettingsSheet(lpOwner, "ステージの設定"), m_Work(Stage)
{
    // Kept apart from the other pages because Apply calls its ApplySize.
    m_lpBasic = new cStageBasicPage(lpOwner, m_Work);
    AddPage(m_lpBasic);
    AddPage(new cStageAdvancedPage(lpOwner, m_Work));
    AddPage(new cStageAdvancedPage2(lpOwner, m_Work));
}

void cStageSettingsSheet::Apply()
{
    // A page never shown has no controls: its part of the copy is the stage's still.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPageObject(i)->GetHandle()) GetPageObject(i)->CtrlsToData();
    // A reference to the settings part of the stage, so the assignment below replaces the settings
    // and nothing else the stage holds.
    cEdStageSettings& stage = Stage;
    // The copy dates from the sheet's opening or an earlier apply. Taking these fields from the
    // stage each time keeps the assignment from putting back old ones, such as the size from
    // before a resize.
    m_Work.m_nWidth = stage.m_nWidth;
    m_Work.m_nPitch = stage.m_nPitch;
    m_Work.m_nShift = stage.m_nShift;
    m_Work.m_nHeight = stage.m_nHeight;
    m_Work.m_nPixelWidth = stage.m_nPixelWidth;
    m_Work.m_nPixelHeight = stage.m_nPixelHeight;
    m_Work.m_nUndoDepth = stage.m_nUndoDepth;
    m_Work.m_nWheel = stage.m_nWheel;
    m_Work.m_strPath = stage.m_strPath;
    m_Work.m_bNewest = stage.m_bNewest;
    m_Work.m_vValInfo = stage.m_vValInfo;
    stage = m_Work;
    // The assignment copied the level as a bare number; passing it through the setter lets the
    // stage take it up as a level change.
    stage.SetHitLevel(stage.m_nHitLevel);
    m_lpBasic->ApplySize();
    // The limits entered with a new size hold at that size, and at the old one when the stage
    // kept it (a size refused for memory).
    stage.ClampLimits();
}

void RegisterStageSettingsSheet()
{
    // The pointer is a template argument, which is why it is a global object and not a member or a
    // local.
    RegisterSheetWindow<cStageSettingsSheet, OpenStageSettings>(EW_STAGE_SETTINGS);
}
