// The common palette: its file, the fix-up around every read and write, and the padding of
// short palette lists that stage palettes share.
#include "model/EdCommonPalette.h"
#include "model/PrjOption.h"

namespace {

template<class T>
bool Pad(cVector<T>& list, const T* lpProjectDefault)
{
    // A list that already has two entries is left as it is. A list of 0 or 1 grows to 2, and only
    // entry 1 takes the project's record, so entry 0 stays as it was.
    if (list.size() >= 2) return false;
    list.resize(2);
    if (lpProjectDefault) list[1] = *lpProjectDefault;
    return true;
}

template<class T>
void CheckAll(cVector<T>& list, bool bPaletteRefs)
{
    // Every entry of the list goes through Validate before the first palette reference is checked,
    // which needs a second loop.
    for (T& entry : list) entry.Validate();
    if (bPaletteRefs)
        for (T& entry : list) entry.ValidatePaletteRefs();
}

} // namespace

bool PadPaletteList(cVector<cEdBlock>& list) { return Pad(list, g_lpPrjOption ? &g_lpPrjOption->m_DefaultBlock : nullptr); }
bool PadPaletteList(cVector<cEdChara>& list) { return Pad(list, g_lpPrjOption ? &g_lpPrjOption->m_DefaultChara : nullptr); }
bool PadPaletteList(cVector<cEdItem>& list)  { return Pad(list, g_lpPrjOption ? &g_lpPrjOption->m_DefaultItem : nullptr); }

bool cEdCommonPalette::Read(cDataStream& stream)
{
    if (!Load(stream) || !ReadList(m_vBlock, stream) || !ReadList(m_vChara, stream) || !ReadList(m_vItem, stream))
        return false;
    // Whatever the file stored in entry 0 is replaced by defaults. The lists are tested because a
    // stored count may be 0, and the padding in Fix comes later.
    if (!m_vBlock.empty()) m_vBlock[0].SetDefault();
    if (!m_vChara.empty()) m_vChara[0].SetDefault();
    if (!m_vItem.empty()) m_vItem[0].SetDefault();
    // Inheritance is switched off before Fix, so the checks there already see records that take
    // nothing from another entry.
    for (cEdBlock& block : m_vBlock) block.m_bbInherit.Fill(0);
    for (cEdChara& chara : m_vChara) chara.m_bbInherit.Fill(0);
    for (cEdItem& item : m_vItem) item.m_bbInherit.Fill(0);
    Fix();
    return stream.Good();
}

bool cEdCommonPalette::Write(cDataStream& stream)
{
    Fix();
    Save(stream);
    WriteList(m_vBlock, stream);
    WriteList(m_vChara, stream);
    WriteList(m_vItem, stream);
    return true;
}

void cEdCommonPalette::SetDefault()
{
    Clear();
    m_vBlock.Reset(1);
    m_vChara.Reset(1);
    m_vItem.Reset(1);
}

void cEdCommonPalette::Fix()
{
    // Padding goes first so that the entries it adds are checked with the rest.
    PadPaletteList(m_vBlock);
    PadPaletteList(m_vChara);
    PadPaletteList(m_vItem);
    ValidateAll(true);
}

void cEdCommonPalette::ValidateAll(bool bPaletteRefs)
{
    CheckAll(m_vBlock, bPaletteRefs);
    CheckAll(m_vChara, bPaletteRefs);
    CheckAll(m_vItem, bPaletteRefs);
}
