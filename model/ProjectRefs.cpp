// The registered database and palettes that the record checks consult.
#include "model/ProjectRefs.h"

namespace {
// Keeps the registered database and the common and stage palette lists, and answers the lookups
// that record checks make in them. Only pointers are stored, so an owner must clear its
// registration before its lists go away. The scope classes save a registration when built and put
// it back when destroyed, so nested ones must end in reverse order.
const cEdDatabase* s_lpDatabase = nullptr;
cPaletteLists          s_Common;
cPaletteLists          s_Stage;

const cPaletteLists* FindPalette(int nPalette)
{
    if (nPalette == PALETTE_COMMON) return &s_Common;
    if (nPalette == PALETTE_STAGE) return &s_Stage;
    return nullptr;
}
} // namespace

void SetCheckDatabase(const cEdDatabase* lpDatabase) { s_lpDatabase = lpDatabase; }
const cEdDatabase* GetCheckDatabase()                { return s_lpDatabase; }

bool IsOutsideDatabase(int nIndex, DatabaseList list)
{
    if (!s_lpDatabase) return false;
    // The unsigned comparison covers both ends: with 10 entries, 9 is inside, 10 is outside, and
    // -1 becomes 4294967295 and is outside too.
    return (uint32_t)nIndex >= (uint32_t)s_lpDatabase->GetListCount(list);
}

void SetCheckPalettes(const cPaletteLists& common, const cPaletteLists& stage)
{
    s_Common = common;
    s_Stage = stage;
}

void ClearCheckPalettes()
{
    // Empty structures hold null lists, for which IsOutsidePalette answers false whatever the
    // index.
    s_Common = cPaletteLists();
    s_Stage = cPaletteLists();
}

cOwnStagePalette::cOwnStagePalette(const cPaletteLists& stage) : m_cBefore(s_Stage)
{
    // The flag means that this object made the switch; when all three lists already match, neither
    // constructor nor destructor writes s_Stage.
    m_bRegistered = stage.lpBlocks != s_Stage.lpBlocks || stage.lpCharas != s_Stage.lpCharas || stage.lpItems != s_Stage.lpItems;
    if (m_bRegistered) s_Stage = stage;
}

cOwnStagePalette::~cOwnStagePalette()
{
    if (m_bRegistered) s_Stage = m_cBefore;
}

cCommonPaletteAside::cCommonPaletteAside(const cPaletteLists& instead) : m_cCommon(s_Common) { s_Common = instead; }
cCommonPaletteAside::~cCommonPaletteAside()                        { s_Common = m_cCommon; }

template<> cVector<cEdBlock>* GetPaletteList<cEdBlock>(int nPalette)
{
    const cPaletteLists* lpPalette = FindPalette(nPalette);
    return lpPalette ? lpPalette->lpBlocks : nullptr;
}

template<> cVector<cEdChara>* GetPaletteList<cEdChara>(int nPalette)
{
    const cPaletteLists* lpPalette = FindPalette(nPalette);
    return lpPalette ? lpPalette->lpCharas : nullptr;
}

template<> cVector<cEdItem>* GetPaletteList<cEdItem>(int nPalette)
{
    const cPaletteLists* lpPalette = FindPalette(nPalette);
    return lpPalette ? lpPalette->lpItems : nullptr;
}
