// The palette editors' test fixture.
#include "tests/editor/palette/PaletteTest.h"
#include "model/EditorGlobals.h"

// PeekMessage returns at once on an empty queue, so this drains what is pending and never waits
// for more.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) g_WindowList.HandleMessage(&msg);
    // A sheet closed by a message sent straight to it, outside the loop.
    while (g_WindowList.DisposeClosedSheet()) {}
}

namespace {

// The count includes entry 0, which gets no name or graphic here: a count of 4 names entries 1 to
// 3, "common block 1" to "common block 3".
template<class T>
void FillList(cVector<T>& list, int count, const char* lpPrefix)
{
    list.Reset((size_t)count);
    for (int i = 1; i < count; ++i) {
        list[(size_t)i].m_strName = FormatText("%s%d", lpPrefix, i);
        list[(size_t)i].m_nGraphic = (int16_t)i;
    }
}

// A database list of at least the count given, the entries added named by their index.
template<class T>
void GrowTo(cVector<T>& list, int count, const char* lpPrefix)
{
    // Entries already in the list keep their names. The index is taken after the append, so a list
    // grown from 2 to 3 entries names the new one with 2.
    while (list.Count() < count) {
        list.emplace_back();
        list.back().m_strName = FormatText("%s%d", lpPrefix, list.Count() - 1);
    }
}

} // namespace

// The documents are globals shared by the tests, so each test rebuilds them here before it opens a
// sheet.
void PaletteTest::SetUp()
{
    g_Database.SetDefault();
    GrowTo(g_Database.m_vAnimeSet, 3, "anime set ");
    GrowTo(g_Database.m_vCharaEffect, 3, "chara effect ");
    GrowTo(g_Database.m_vEffect, 3, "effect ");
    GrowTo(g_Database.m_vSound, 3, "sound ");
    SetCheckDatabase(&g_Database);
    CommonPalette.SetDefault();
    Stage.SetDefault();
    Stage.SetSize(20, 15, 0, 0);
    FillList(CommonPalette.m_vBlock, COMMON_COUNT, "common block ");
    FillList(CommonPalette.m_vChara, COMMON_COUNT, "common chara ");
    FillList(CommonPalette.m_vItem, COMMON_COUNT, "common item ");
    FillList(Stage.m_vPalBlock, STAGE_COUNT, "stage block ");
    FillList(Stage.m_vPalChara, STAGE_COUNT, "stage chara ");
    FillList(Stage.m_vPalItem, STAGE_COUNT, "stage item ");
    // Each common character gets its own HP (100, 200, 300), so a test can tell which parent a
    // value came from.
    for (int i = 1; i < COMMON_COUNT; ++i) CommonPalette.m_vChara[(size_t)i].m_nHP = 100 * i;
    SetCheckPalettes(CommonPalette.Lists(), Stage.PaletteLists());
    StageEdit.Reset();
    EditConfig.m_nBlockSheetPage = EditConfig.m_nCharaSheetPage = EditConfig.m_nItemSheetPage = 0;
    g_lpStageWnd = nullptr;
}

// Closes a sheet that a test left open, and pumps its messages while the check palettes and
// database are still set.
void PaletteTest::TearDown()
{
    for (int kind : { KIND_BLOCK, KIND_CHARA, KIND_ITEM }) CloseEntrySheet(kind);
    Pump();
    ClearCheckPalettes();
    SetCheckDatabase(nullptr);
}

void PaletteTest::Open(int nKind, unsigned nTarget, int nIndex)
{
    g_nEditTarget = nTarget;
    StageEdit.m_nPaletteKind = nKind;
    StageEdit.m_nSelIndex = nIndex;
    ForKind(nKind, [&](auto* tag) {
        using T = RecordOf<decltype(tag)>;
        // A reference to the kind's edited-record pointer, so the assignments below change the
        // pointer itself.
        T*& lpEdited = EditedOf(tag);
        switch (nTarget) {
        case EDIT_PLACED:          lpEdited = &palette_edit_detail::StageGrid(Stage, tag).At(nIndex); break;
        case EDIT_STAGE_ENTRY:     lpEdited = &EntryTraits<T>::StageList().At(nIndex); break;
        case EDIT_COMMON_ENTRY:    lpEdited = &EntryTraits<T>::CommonList().At(nIndex); break;
        case EDIT_PROJECT_DEFAULT: lpEdited = (T*)&DefaultOf(tag); break;
        }
    });
    // A failed assertion returns from Open only; the calling test runs on.
    ASSERT_TRUE(OpenEntrySheet(nKind, nullptr));
}

// With no sheet open this ends in a null item sheet, which SheetHandle turns into a null handle.
cEntrySheetBase* PaletteTest::Sheet()
{
    if (OpenBlockSheet) return OpenBlockSheet;
    if (OpenCharaSheet) return OpenCharaSheet;
    return OpenItemSheet;
}

HWND PaletteTest::ShowPage(int nPage)
{
    // A property sheet normally creates a page's window when it is first shown, so the handle is
    // read afterwards.
    Sheet()->SetPage(nPage);
    return Sheet()->Page(nPage)->GetHandle();
}

void PaletteTest::Apply() { SendMessageA(SheetHandle(), PSM_APPLY, 0, 0); }

void PaletteTest::PressOK()
{
    SendMessageA(SheetHandle(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    Pump();
}

void PaletteTest::PressCancel()
{
    SendMessageA(SheetHandle(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    Pump();
}

void PaletteTest::NameVariables(int nCommon, const char* lpCommon, int nStage, const char* lpStage)
{
    GValInfo.Reset(256);
    GValInfo[nCommon].m_strName = lpCommon;
    Stage.m_vValInfo.Reset(255);
    Stage.m_vValInfo[nStage].m_strName = lpStage;
}
