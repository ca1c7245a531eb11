// Sword and bitmap effect records: fields per data version, defaults and upgrades.
#include "model/EdSwordType.h"

// Holds the file layouts, defaults and upgrades of sword types and bitmap effects. RegisterFields
// lists a record's stored fields for a given data version, and Read and Write handle those fields
// through the base class. A sword type or effect then reads or writes its list of positions or
// frames, which is not a registered field, so both directions must keep that order.
const ChoiceList SwordDirChoices = { "前", "後", "上", "下" };

void cEdSwordPos::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterInt(&m_nX);
    RegisterInt(&m_nY);
    // Files from before this version hold no flip values, so registering them there would take the
    // direction and what follows for flips.
    if (nVersion >= VER_SWORDPOS_FLIP) {
        RegisterInt(&m_bFlipX);
        RegisterInt(&m_bFlipY);
    }
    RegisterInt(&m_nDirection);
    RegisterInt(&m_nSrcX);
    RegisterInt(&m_nSrcY);
    RegisterInt(&m_nWidth);
    RegisterInt(&m_nHeight);
    RegisterInt(&m_nTime);
}

// A position of a file before the flip switches keeps the flips it had: a fresh one X only.
bool cEdSwordPos::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    Validate();
    return stream.Good();
}

bool cEdSwordPos::Write(cDataStream& stream)
{
    // Corrects the record itself, so the direction in memory can change on a save too.
    Validate();
    return Save(stream);
}

void cEdSwordPos::SetDefault()
{
    Clear();
    m_bFlipX = 1;
}

void cEdSwordPos::Validate()
{
    // A direction outside the choices becomes 0, "前".
    if (!SwordDirChoices.IsValid(m_nDirection)) m_nDirection = 0;
}

void cEdSwordType::RegisterFields(int nVersion)
{
    ClearFields();
    if (nVersion >= VER_SAME_AS_FILE) RegisterInt(&m_bSameAsFile);
    RegisterString(&m_strName);
    RegisterString(&m_strPathLeft);
    RegisterString(&m_strPathRight);
}

bool cEdSwordType::Read(cDataStream& stream)
{
    if (!Load(stream) || !ReadList(m_vPos, stream)) return false;
    // Files before this version lose the flag whatever they stored, so their names stay as saved.
    if (stream.GetVersion() < VER_SAME_AS_FILE_KEPT) m_bSameAsFile = 0;
    return stream.Good();
}

bool cEdSwordType::Write(cDataStream& stream)
{
    Save(stream);
    WriteList(m_vPos, stream);
    return true;
}

void cEdSwordType::SetDefault()
{
    Clear();
    // Makes the one position that the next line indexes; a new swing lasts a tenth of a second.
    m_vPos.Reset(1);
    m_vPos[0].m_nTime = 1;
}

void cEdEffectFrame::RegisterFields(int)
{
    // The layout is the same for every version.
    ClearFields();
    RegisterInt(&m_nFrame);
    RegisterInt(&m_nTime);
}

void cEdEffectFrame::SetDefault()
{
    Clear();
    m_nTime = 1;
}

void cEdEffect::RegisterFields(int nVersion)
{
    ClearFields();
    if (nVersion >= VER_SAME_AS_FILE) RegisterInt(&m_bSameAsFile);
    RegisterInt(&m_nWidth);
    RegisterInt(&m_nHeight);
    RegisterInt(&m_bAllowHuge);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

bool cEdEffect::Read(cDataStream& stream)
{
    if (!Load(stream) || !ReadList(m_vFrame, stream)) return false;
    if (stream.GetVersion() < VER_SAME_AS_FILE_KEPT) m_bSameAsFile = 0;
    return stream.Good();
}

bool cEdEffect::Write(cDataStream& stream)
{
    Save(stream);
    WriteList(m_vFrame, stream);
    return true;
}

void cEdEffect::SetDefault()
{
    Clear();
    m_nWidth = 32;
    m_nHeight = 32;
    m_bAllowHuge = 0;
    // A new effect has no frames, unlike a sword type, which starts with one position.
    m_vFrame.clear();
}
