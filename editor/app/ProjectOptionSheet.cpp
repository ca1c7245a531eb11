// The project options sheet and its two pages.
#include "editor/app/ProjectOptionSheet.h"
#include "editor/shared/AppState.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/PaletteKinds.h"
#include "editor/shared/SettingsSheet.h"
#include "editor/shared/StageEdit.h"
#include "editor/app/StageWnd.h"
#include "editor/app/TestPlay.h"
#include "editor/shared/UnfinishedPaletteSave.h"
#include "editor/controls/Combo.h"
#include "model/CommonPaletteSave.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/ProjectPaths.h"

namespace {

// Edits the project options on a working copy and writes them to disk. Both pages bind their
// controls to the sheet's m_Work; OnApply of the general page reaches the sheet through s_lpSheet,
// whose Apply gathers the controls, copies the choices into the global PrjOption and saves. The
// default block, character and item take another path: EditDefault opens an entry sheet directly
// on the global record, past the working copy. Both save functions and the saved check use
// WriteOptionsHeld, so they agree on what the file should contain.
const ChoiceList OldVerStageChoices = {
    "旧バージョンのステージファイルを「old_ver」フォルダへ移動(推奨)",
    "旧バージョンのステージファイルをそのまま残す",
    "旧バージョンのステージファイルを削除",
};
const ChoiceList ParentChoicesCommon = { "継承しない", "コモンパレット" };
const ChoiceList ParentChoicesStage = { "継承しない", "ステージパレット" };

// The three rows of defaults: a new stage palette entry ("ステージ"), a common palette entry
// placed ("コモン→配置"), a stage palette entry placed ("ステージ→配置").
enum InheritRow { ROW_NEW, ROW_COMMON_PLACE, ROW_STAGE_PLACE, INHERIT_ROW_COUNT };

// The parent combo of each kind and row.
const WORD ParentComboIds[ENTRY_KIND_COUNT][INHERIT_ROW_COUNT] = {
    { 1255, 1304, 1256 },
    { 1266, 1305, 1267 },
    { 1230, 1306, 1254 },
};

// The check box of every inherit flag: kind by kind, row by row, flag 0 first.
const WORD InheritCheckIds[] = {
    // block
    1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264, 1265, 11301, 1366,
    1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1367,
    1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 11300, 1365,
    // character
    1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281, 1282, 1283,
    1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299,
    1301, 1303, 1369, 1371, 1375,
    1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345,
    1346, 1347, 1348, 1349, 1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327,
    1329, 1370, 1373, 1374, 1376,
    1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212,
    1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1224, 1225, 1226, 1227, 1228,
    1300, 1302, 1368, 1372, 1377,
    // item
    1229, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1253, 1363,
    1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361, 1364,
    1242, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1362,
};
// With 11 block, 37 character and 13 item flags the table needs 3 * 61 = 183 ids. Only the total
// is checked: two swapped ids still compile and tie a check box to the wrong flag.
static_assert(sizeof(InheritCheckIds) / sizeof(InheritCheckIds[0]) ==
              INHERIT_ROW_COUNT * (BLOCK_INHERIT_COUNT + CHARA_INHERIT_COUNT + ITEM_INHERIT_COUNT),
              "one check box per inherit flag");

class cProjectOptionSheet;
// Lets a page reach the sheet it belongs to; OnApply counts a null pointer as success.
cProjectOptionSheet* s_lpSheet;

class cProjectOptionSheet final : public cSettingsSheet {
public:
    explicit cProjectOptionSheet(cWindow* lpOwner);

    // The pages' controls into the working copy, its choices into the project options, and the
    // options written; false when they were not.
    bool Apply();

    // The pages bind addresses inside this copy, its flag vectors included, so it must outlive
    // their controls and the vectors must not be resized while the sheet exists.
    cPrjOption m_Work;
};

class cProjectGeneralPage final : public cSettingsPage {
public:
    cProjectGeneralPage(cWindow* lpOwner, cPrjOption& work) : cSettingsPage(IDD_PRJ_GENERAL, lpOwner)
    {
        Bind(m_vCombo, IDC_PO_OLD_VER_STAGE, &work.m_nOldVerStage, &OldVerStageChoices, 0);
        Bind(m_vCheck, IDC_PO_AUTO_PROGRAM, &work.m_bAutoGameProgram);
        Bind(m_vEdit, IDC_PO_PROGRAM, &work.m_strGameProgram, MAX_PATH, 0);
    }

private:
    // The program path can be typed only while the automatic choice is unchecked; the disabled
    // edit keeps its text.
    void UpdateEnables() override       { EnableId(IDC_PO_PROGRAM, !IsChecked(IDC_PO_AUTO_PROGRAM)); }
    void OnPageCommand(WPARAM wParam) override;
    // Answers for both pages, because Apply gathers every page that has a window; the inherit page
    // therefore has no OnApply of its own.
    bool OnApply() override             { return !s_lpSheet || s_lpSheet->Apply(); }
    void OnPageDestroyed() override     { if (g_lpStageWnd) g_lpStageWnd->OnProjectOptionsClosed(); }
    void EditDefault(int kind);

    cVector<cgCombo<int32_t>> m_vCombo;
    cVector<cgCheck<int32_t>> m_vCheck;
    cVector<cgEdit>           m_vEdit;
};

class cInheritDefaultPage final : public cSettingsPage {
public:
    cInheritDefaultPage(cWindow* lpOwner, cPrjOption& work) : cSettingsPage(IDD_PRJ_INHERIT, lpOwner)
    {
        // Pairs the rows of ParentChoicesStage with palette values: the first with PALETTE_NONE,
        // the second with PALETTE_STAGE. It is a member because its address goes to Bind; the two
        // common palette combos pass no table.
        m_vStagePlaceTable.push_back(PALETTE_NONE);
        m_vStagePlaceTable.push_back(PALETTE_STAGE);
        for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind) {
            const WORD* ids = ParentComboIds[kind];
            Bind(m_vCombo, ids[ROW_NEW], &work.m_nNewParent[kind], &ParentChoicesCommon, 0);
            Bind(m_vCombo, ids[ROW_COMMON_PLACE], &work.m_nCommonPlaceParent[kind], &ParentChoicesCommon, 0);
            Bind(m_vCombo, ids[ROW_STAGE_PLACE], &work.m_nStagePlaceParent[kind], &ParentChoicesStage, &m_vStagePlaceTable);
        }
        // One pointer runs through the whole id table, so these loops must keep its order: kind,
        // then new, common placed, stage placed, then flag. For blocks, ids 0 to 10 serve the new
        // entry row, and flag 0 of the common row takes index 11, which is 1307. Each flag vector
        // must already hold InheritGroupCount entries, since At(i) is bound without resizing.
        const WORD* id = InheritCheckIds;
        for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind)
            for (cVector<uint8_t>* flags : { work.m_bbNewInherit, work.m_bbCommonPlaceInherit, work.m_bbStagePlaceInherit })
                for (int i = 0; i < InheritGroupCount((EntryKind)kind); ++i) Bind(m_vCheck, *id++, &flags[kind].At(i));
    }

private:
    cVector<int32_t>          m_vStagePlaceTable;
    cVector<cgCombo<int32_t>> m_vCombo;
    cVector<cgCheck<uint8_t>> m_vCheck;
};

cProjectOptionSheet::cProjectOptionSheet(cWindow* lpOwner) : cSettingsSheet(lpOwner, "プロジェクトオプション"), m_Work(PrjOption)
{
    // m_Work is already a copy of PrjOption here, as the pages take the addresses of its fields
    // while they are constructed.
    AddPage(new cProjectGeneralPage(lpOwner, m_Work));
    AddPage(new cInheritDefaultPage(lpOwner, m_Work));
}

bool cProjectOptionSheet::Apply()
{
    // A page without a window has no controls to read; its part of m_Work still holds the values
    // copied when the sheet was constructed.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPageObject(i)->GetHandle()) GetPageObject(i)->CtrlsToData();
    // The default records are edited in their own sheets and stay as they are.
    for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind) {
        // The choices are copied one by one because assigning m_Work whole would bring back the
        // default records as they were when the sheet opened, undoing edits made since through
        // EditDefault. A new option bound on a page needs its own line here, or it is lost on
        // applying.
        PrjOption.m_nNewParent[kind] = m_Work.m_nNewParent[kind];
        PrjOption.m_nCommonPlaceParent[kind] = m_Work.m_nCommonPlaceParent[kind];
        PrjOption.m_nStagePlaceParent[kind] = m_Work.m_nStagePlaceParent[kind];
        PrjOption.m_bbNewInherit[kind] = m_Work.m_bbNewInherit[kind];
        PrjOption.m_bbCommonPlaceInherit[kind] = m_Work.m_bbCommonPlaceInherit[kind];
        PrjOption.m_bbStagePlaceInherit[kind] = m_Work.m_bbStagePlaceInherit[kind];
    }
    PrjOption.m_bAutoGameProgram = m_Work.m_bAutoGameProgram;
    PrjOption.m_strGameProgram = m_Work.m_strGameProgram;
    PrjOption.m_nOldVerStage = m_Work.m_nOldVerStage;
    // PrjOption has the new choices before the write starts, so a false result means they are held
    // in memory but not in the file.
    return SaveProjectOptionsAsking(GetHandle());
}

void cProjectGeneralPage::OnPageCommand(WPARAM wParam)
{
    if (!IsClick(wParam)) return;
    switch (LOWORD(wParam)) {
    case IDC_PO_DEFAULT_BLOCK: EditDefault(KIND_BLOCK); break;
    case IDC_PO_DEFAULT_CHARA: EditDefault(KIND_CHARA); break;
    case IDC_PO_DEFAULT_ITEM:  EditDefault(KIND_ITEM); break;
    case IDC_PO_BROWSE: {
        std::string path;
        // A cancelled choice leaves both the remembered program and the edit as they were.
        if (!ChooseRelativeFile(m_hWnd, path, ".\\", "ゲームプログラムの選択", "ExeFile ( *.exe )\0*.exe\0", "exe")) break;
        // The author's choice is the consent to start a program outside the project.
        g_strChosenGameProgram = path;
        // Only the edit changes here; the path reaches m_Work when Apply reads the controls.
        SetDlgItemTextA(m_hWnd, IDC_PO_PROGRAM, path.c_str());
        break;
    }
    }
}

// The entry sheet of a kind over the project's default record; the stage editor window enables
// the windows again when it closes.
void cProjectGeneralPage::EditDefault(int kind)
{
    g_nEditTarget = EDIT_PROJECT_DEFAULT;
    // ForKind passes a tag of the kind's record type, so one lambda serves all three kinds. The
    // edited pointer is set to the project's own record, not to a copy in m_Work, which is why
    // Apply must leave these records alone.
    ForKind(kind, [](auto* tag) { EditedOf(tag) = const_cast<RecordOf<decltype(tag)>*>(&DefaultOf(tag)); });
    g_WindowList.EnableAll(0);
    // A sheet of this kind that is still open is closed before the new request, so the one opened
    // next starts on the record chosen above.
    CloseEditorWindow(SheetOf(kind));
    WindowOpenRequest request;
    request.lpStageWnd = g_lpStageWnd;
    request.lpOwner = this;
    request.nKind = kind;
    // When no sheet opened, none will close later to enable the windows again, so it is done here.
    if (!OpenEditorWindow(SheetOf(kind), request)) g_WindowList.EnableAll(1);
}

// What data\PrjOption.dat gets from the options held.
bool WriteOptionsHeld(cDataStream& stream) { return WriteProjectOptions(StageEdit.m_CommonChanges, stream); }

} // namespace

bool SaveProjectOptionsAsking(HWND owner)
{
    const char* path = ProjectPaths[PATH_PRJ_OPTION];
    for (;;) {
        // Checked anew on every pass: answering yes to the retry question runs this test again
        // before the next write. A false result ends the function without a second question.
        if (!FreeOfUnfinishedPaletteSave(owner, path, true, WriteOptionsHeld)) return false;
        if (SaveProjectOptions(StageEdit.m_CommonChanges)) return true;
        ReportWriteFailure(path);
        std::string text = SaveFailedText(path) + "\n" + SaveFailedReason(path) + "\n\n「はい」：もう一度保存します。\n「いいえ」：保存しません（変更はエディタに残ります）。";
        if (MessageBoxOwned(owner, text.c_str(), "プロジェクトオプションの保存", MB_YESNO | MB_ICONWARNING) != IDYES) return false;
    }
}

void SaveProjectOptionsQuietly(HWND owner)
{
    const char* path = ProjectPaths[PATH_PRJ_OPTION];
    // The order matters: if the file is not free, the write is skipped and nothing is logged here;
    // only a write that was tried and failed reaches the log.
    if (FreeOfUnfinishedPaletteSave(owner, path, true, WriteOptionsHeld) && !SaveProjectOptions(StageEdit.m_CommonChanges))
        ReportWriteFailure(path);
}

// Compares contents instead of keeping a changed flag, so an option that is changed and then
// changed back counts as saved.
bool ProjectOptionsSaved() { return FileHoldsData(ProjectPaths[PATH_PRJ_OPTION], WriteOptionsHeld); }

void RegisterProjectOptionSheet()
{
    // The pointer is handed over as a template argument, which ties this window's registration to
    // the s_lpSheet that OnApply reads.
    RegisterSheetWindow<cProjectOptionSheet, s_lpSheet>(EW_PROJECT_OPTIONS);
}
