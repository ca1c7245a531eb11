// The stage's own pictures from the databases and the spaced shot sheets.
#include "game/play/StagePictures.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Draw.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"

// Loads the pictures named by three database tables into flat surface vectors and draws the two
// shot sheets again with space round each cell. Each loader empties its pair of vectors through
// Rebuild, describes the forms of one record with MakeEntry and hands them to LoadRecord, so a
// surface and its entry share one index. That index follows from the record number and the form,
// so the order of forms within a record is a rule that LoadRecord relies on too.
cSurfaceVector        g_vExclusiveSurfaces;
cVector<DDBITMAPDATA> g_vExclusiveEntries;
cSurfaceVector        g_vSwordSurfaces;
cVector<DDBITMAPDATA> g_vSwordEntries;
cSurfaceVector        g_vEffectSurfaces;
cVector<DDBITMAPDATA> g_vEffectEntries;

namespace {

// The surface forms a record is loaded in.
enum SurfaceForm { FORM_PLAIN, FORM_MIRRORED, FORM_COPY, FORM_COPY_MIRRORED };

// The mirror width counts only for the two mirrored forms; the others store 0, so a caller can
// pass one width for all the forms of a record.
DDBITMAPDATA MakeEntry(const std::string& file, SurfaceForm form, int nMirrorWidth, int bMayFail)
{
    DDBITMAPDATA entry = {};
    snprintf(entry.szFileName, sizeof(entry.szFileName), "%s", file.c_str());
    entry.bColorKey = 1;
    entry.bSystemMemory = form == FORM_COPY || form == FORM_COPY_MIRRORED;
    entry.nMirrorWidth = (form == FORM_MIRRORED || form == FORM_COPY_MIRRORED) ? nMirrorWidth : 0;
    entry.bOptional = bMayFail;
    return entry;
}

// Appends the surfaces of one record and creates them from their entries, the last one first;
// a picture that cannot be loaded leaves its surface blank. Each system-memory copy is then linked
// to its partner (under Direct3D it draws from the partner's texture).
void LoadRecord(cSurfaceVector& surfaces, cVector<DDBITMAPDATA>& entries, const DDBITMAPDATA* lpRecord, int nCount,
                const char* lpFailure)
{
    size_t first = surfaces.size();
    for (int i = 0; i < nCount; ++i) {
        surfaces.push_back(DDSURFACEDATA{});
        entries.push_back(lpRecord[i]);
    }
    // The first half of a record holds the ordinary surfaces, the second half their system-memory
    // copies in the same order. A copy's partner therefore lies nPlain places before it: of four
    // surfaces 2 goes with 0 and 3 with 1.
    int nPlain = nCount / 2;
    for (int i = nCount - 1; i >= 0; --i) {
        DDSURFACEDATA& sd = surfaces[first + i];
        const DDBITMAPDATA& e = lpRecord[i];
        // Going backwards, a copy is created while its partner is still blank, so only the
        // partner's address counts here.
        DDSURFACEDATA* lpPartner = e.bSystemMemory && (lpDTCon != nullptr) ? &surfaces[first + i - nPlain] : nullptr;
        int nResult = DDCreateSurfaceFromFile(&sd, e.szFileName, e.bColorKey, g_Display.nBpp, e.bSystemMemory, 0,
                                              lpPartner, 0, e.nMirrorWidth, 0, FALSE);
        if (!DDSurfaceResult(nResult)) WriteECF(lpFailure, e.szFileName);
    }
    for (int i = nPlain; i < nCount; ++i) surfaces[first + i].lpAlias = (lpDTCon != nullptr) ? &surfaces[first + i - nPlain] : nullptr;
}

void Rebuild(cSurfaceVector& surfaces, cVector<DDBITMAPDATA>& entries, int nRecords, int nFirst, int nPer)
{
    DDReleaseSurfaceVector(surfaces);
    surfaces.clear();
    entries.clear();
    // Without the test an empty table read from record 1 would give -1, which becomes a huge
    // size_t.
    if (nRecords > nFirst) entries.reserve((size_t)(nRecords - nFirst) * nPer);
}

} // namespace

void LoadExclusiveBitmaps()
{
    cVector<cEdBmpCharaExc>& records = g_Database.m_vBmpCharaExc;
    Rebuild(g_vExclusiveSurfaces, g_vExclusiveEntries, records.Count(), 1, 4);
    // Record 0 is left out, so form f of record k is surface 4 * (k - 1) + f: the mirrored picture
    // of record 3 is surface 9.
    for (int k = 1; k < records.Count(); ++k) {
        const cEdBmpCharaExc& r = records[k];
        int mirror = r.m_bHuge ? 32 * r.m_nHugeSize : 32;
        DDBITMAPDATA record[4] = { MakeEntry(r.m_strPath, FORM_PLAIN, mirror, 0), MakeEntry(r.m_strPath, FORM_MIRRORED, mirror, 0),
                                   MakeEntry(r.m_strPath, FORM_COPY, mirror, 0), MakeEntry(r.m_strPath, FORM_COPY_MIRRORED, mirror, 0) };
        LoadRecord(g_vExclusiveSurfaces, g_vExclusiveEntries, record, 4, "専用bmp %s 読み込み失敗！");
    }
}

void LoadSwordBitmaps()
{
    cVector<cEdSwordType>& records = g_Database.m_vSwordType;
    Rebuild(g_vSwordSurfaces, g_vSwordEntries, records.Count(), 0, 4);
    for (int k = 0; k < records.Count(); ++k) {
        const cEdSwordType& r = records[k];
        // Left and right come from files of their own, so no mirror width is needed. Record 0
        // counts here: sword type 2 starts at surface 8.
        DDBITMAPDATA record[4] = { MakeEntry(r.m_strPathLeft, FORM_PLAIN, 0, 0), MakeEntry(r.m_strPathRight, FORM_PLAIN, 0, 0),
                                   MakeEntry(r.m_strPathLeft, FORM_COPY, 0, 0), MakeEntry(r.m_strPathRight, FORM_COPY, 0, 0) };
        LoadRecord(g_vSwordSurfaces, g_vSwordEntries, record, 4, "ソード %s 読み込み失敗！");
    }
}

void LoadEffectBitmaps()
{
    cVector<cEdEffect>& records = g_Database.m_vEffect;
    Rebuild(g_vEffectSurfaces, g_vEffectEntries, records.Count(), 1, 2);
    for (int k = 1; k < records.Count(); ++k) {
        const cEdEffect& r = records[k];
        DDBITMAPDATA record[2] = { MakeEntry(r.m_strPath, FORM_PLAIN, 0, 1), MakeEntry(r.m_strPath, FORM_COPY, 0, 1) };
        LoadRecord(g_vEffectSurfaces, g_vEffectEntries, record, 2, "エフェクト %s 読み込み失敗！");
    }
}

void ReleaseStageBitmaps()
{
    for (cSurfaceVector* lpVector : { &g_vExclusiveSurfaces, &g_vSwordSurfaces, &g_vEffectSurfaces }) {
        DDReleaseSurfaceVector(*lpVector);
        lpVector->clear();
    }
    g_vExclusiveEntries.clear();
    g_vSwordEntries.clear();
    g_vEffectEntries.clear();
}

void BuildShotCellSheets()
{
    DDSURFACEDATA* lpSheets[2] = { &g_SystemSurfaces[63], &g_SystemSurfaces[64] };
    DDSURFACEDATA* lpShots[2] = { &g_SystemSurfaces[SYSBMP_SHOT], &g_SystemSurfaces[SYSBMP_SHOT + 1] };
    for (int s = 0; s < 2; ++s) {
        DDClear(lpSheets[s], 0);
        DDBeginBatch(FALSE);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 4; ++c) {
                // Each pass moves two neighbouring cells. For c = 1 and r = 2 the cells at (32,
                // 32) and (48, 32) go to (72, 72) and (104, 72), eight pixels inside the 32-pixel
                // cells at (64, 64) and (96, 64).
                DDBltFast(lpSheets[s], 8 + 64 * c, 8 + 32 * r, 16, 16, lpShots[s], 32 * c, 16 * r, DDBLT_KEYED);
                DDBltFast(lpSheets[s], 40 + 64 * c, 8 + 32 * r, 16, 16, lpShots[s], 32 * c + 16, 16 * r, DDBLT_KEYED);
            }
        DDFlushBatch();
    }
}
