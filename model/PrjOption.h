// The project options (data\PrjOption.dat): the project's default block, character and item for
// new entries, the parent palette and inherit flags a record gets by default when it is created
// in the stage palette ("ステージ") or placed from the common or the stage palette
// ("コモン→配置", "ステージ→配置"), the test-play program and the handling of stages of an
// older data version. SetDefInherit gives a record its default inheritance.
#pragma once
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include "model/PaletteInherit.h"

// What saving a stage of an older data version does with its old file.
enum OldVerStage { OLD_VER_MOVE, OLD_VER_KEEP, OLD_VER_DELETE, OLD_VER_STAGE_COUNT };

class cPrjOption final : public cEdData {
public:
    cPrjOption() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    cEdBlock         m_DefaultBlock;
    cEdChara         m_DefaultChara;
    cEdItem          m_DefaultItem;
    int32_t          m_nNewParent[ENTRY_KIND_COUNT];            // "ステージ": parent palette number
    int32_t          m_nCommonPlaceParent[ENTRY_KIND_COUNT];    // "コモン→配置"
    int32_t          m_nStagePlaceParent[ENTRY_KIND_COUNT];     // "ステージ→配置"
    cVector<uint8_t> m_bbNewInherit[ENTRY_KIND_COUNT];          // inherit flags per group of the kind
    cVector<uint8_t> m_bbCommonPlaceInherit[ENTRY_KIND_COUNT];
    cVector<uint8_t> m_bbStagePlaceInherit[ENTRY_KIND_COUNT];
    int32_t          m_bAutoGameProgram;                        // find the game program by itself
    std::string      m_strGameProgram;
    int32_t          m_nOldVerStage;                            // OldVerStage

private:
    void InsertGroup(EntryKind kind, int nGroup);
    void FitFlagSets();
};

// The project options of the editor; none in the game, whose palettes pad short lists with
// default records only.
extern cPrjOption* g_lpPrjOption;

int InheritGroupCount(EntryKind kind);

// Gives a record its parent reference and inherit flags and resolves it. A parent index outside
// the named palette's list of the record's kind clears the reference and every flag instead.
template<class T>
void SetDefInherit(T& record, int nParentPalette, int nParentNo, const cVector<uint8_t>& flags)
{
    if (IsOutsidePalette<T>(nParentPalette, (int16_t)nParentNo)) {
        record.m_nParentPalette = PALETTE_NONE;
        record.m_nParentNo = 0;
        record.m_bbInherit.Fill(0);
    } else {
        record.m_nParentPalette = (uint8_t)nParentPalette;
        record.m_nParentNo = (int16_t)nParentNo;
        if (record.m_bbInherit.size() != flags.size())
            ErrorBoxECF("lpData->m_bbInherit.size() != DefInheritCheck.size()\nデフォルトの継承設定がおかしい？");
        record.m_bbInherit = flags;
    }
    record.ApplyInherit();
}
