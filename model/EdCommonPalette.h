// The common palette (data\CommonPalette.cplt4): the blocks, characters and items that every
// stage of the project can use and inherit from. Entry 0 of each list is the blank entry and
// entry 1 starts as the project's default record; common entries never inherit.
#pragma once
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include "model/ProjectRefs.h"

class cEdCommonPalette final : public cEdData {
public:
    cEdCommonPalette() { SetDefault(); }
    // The palette stores no fields of its own, only its three lists.
    void RegisterFields(int) override { ClearFields(); }
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    // One default entry per list.
    void SetDefault() override;
    // Lists grown to two entries (entry 1 the project's default record), every entry checked.
    void Fix();
    void ValidateAll(bool bPaletteRefs);
    cPaletteLists Lists()               { return cPaletteLists{ &m_vBlock, &m_vChara, &m_vItem }; }

    cVector<cEdBlock> m_vBlock;
    cVector<cEdChara> m_vChara;
    cVector<cEdItem>  m_vItem;
};

// Pads a palette list to its blank entry and the project's default record of its kind (a default
// record in the game, which has no project options). True when the list was padded.
bool PadPaletteList(cVector<cEdBlock>& list);
bool PadPaletteList(cVector<cEdChara>& list);
bool PadPaletteList(cVector<cEdItem>& list);
