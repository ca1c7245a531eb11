// Picture, sound and music records: fields per data version and the upgrade of older files.
#include "model/EdMediaEntry.h"

void cEdMediaEntry::RegisterFields(int nVersion)
{
    ClearFields();
    if (nVersion >= VER_SAME_AS_FILE) RegisterInt(&m_bSameAsFile);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

bool cEdMediaEntry::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    if (stream.GetVersion() < VER_SAME_AS_FILE_KEPT) m_bSameAsFile = 0;
    return stream.Good();
}
