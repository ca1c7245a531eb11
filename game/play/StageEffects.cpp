// Sprite effects and pictures of the stage: where they stand, how their frames and their time run,
// and how they are drawn. The play step advances them once per frame and removes those that have
// ended; while a command holds the game only the ones that hold it go on.
#include "game/play/StagePlay.h"
#include "game/play/SpriteSource.h"
#include "game/play/StagePictures.h"
#include "game/data/GameGlobals.h"
#include "game/data/GameRandom.h"
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <algorithm>

namespace {
// The record of an effect id: the low 16 bits; one flagged invalid (bit 0x8000) or outside the
// database is reported and record 0 stands for it.
int EffectRecordIndex(int nId)
{
    int index = nId & 0xFFFF;
    if (!(index & 0x8000) && index < g_Database.m_vEffect.Count()) return index;
    ReportBadIndex('V', index, g_Database.m_vEffect.size(), 100);
    return 0;
}

// The screen position of a stage position this frame.
int ScreenX(double x) { return (int)(x - CurrentStage().m_ScrollX.m_dPos); }
int ScreenY(double y) { return (int)(y - CurrentStage().m_ScrollY.m_dPos); }
} // namespace

// --- Sprite effects ---

cEffect::cEffect(int nId, double x, double y, int nWidth, int nHeight, int bWaiting)
    : m_nId(EffectRecordIndex(nId)), m_dX(x), m_dY(y), m_nWidth(nWidth), m_nHeight(nHeight), m_bWaiting(bWaiting)
{
    m_bStretch = g_Database.m_vEffect[m_nId].m_nWidth != nWidth;
    StartAnime();
}

cEffect::cEffect(int nId, const cRectD& a, const cRectD& b, int nScale) : m_nId(EffectRecordIndex(nId)), m_bWaiting(0)
{
    const cEdEffect& record = g_Database.m_vEffect[m_nId];
    int j = 1;
    m_nWidth = record.m_nWidth;
    m_nHeight = record.m_nHeight;
    if (record.m_bAllowHuge) {
        j = nScale;
        if (nScale > 1) {
            m_bStretch = 1;
            m_nWidth = nScale * record.m_nWidth;
            m_nHeight = nScale * record.m_nHeight;
        }
    }
    double l = 0, t = 0, r = 0, btm = 0;
    if (RectHit(a, b)) {
        l = std::max(a.dLeft, b.dLeft);
        t = std::max(a.dTop, b.dTop);
        r = std::min(a.dRight, b.dRight);
        btm = std::min(a.dBottom, b.dBottom);
    }
    m_dX = l + ((int)(r - l + 1) >> 1) - (m_nWidth >> 1);
    m_dY = t + ((int)(btm - t + 1) >> 1) - (m_nHeight >> 1);
    // Within 4j pixels of the overlap's centre, by the stage's one generator (a replay repeats it).
    int spread = 8 * j + 1;
    m_dX += GameRandom() % spread - 4 * j;
    m_dY += GameRandom() % spread - 4 * j;
    StartAnime();
}

void cEffect::StartAnime()
{
    cVector<cAnime> animes(1);
    animes[0] = g_vEffectFrames.At(m_nId);
    m_Anime.SetAnimes(animes);
}

bool cEffect::Advance(bool bHeld)
{
    if (m_bFinished) return true;
    if (g_Database.m_vEffect[m_nId].m_vFrame.empty()) {
        m_bFinished = 1;
        return true;
    }
    if (bHeld && !m_bWaiting) return false;
    int frame = m_Anime.Step();
    if (frame == ANIME_END) {
        m_bFinished = 1;
        return true;
    }
    m_nFrame = frame;
    return false;
}

void cEffect::Draw(DDSURFACEDATA* lpDst) const
{
    if (m_bFinished || m_nFrame < 0 || m_nId <= 0) return;
    const cEdEffect& record = g_Database.m_vEffect[m_nId];
    int x = ScreenX(m_dX), y = ScreenY(m_dY);
    int plain = 2 * m_nId - 2;
    if (m_bStretch) {
        // DirectDraw stretches from the video surface only when told to; else from the copy.
        int slot = lpDDCon && g_WorkSurfaces.bVideoStretch ? plain : plain + 1;
        DDBlt(lpDst, x, y, m_nWidth, m_nHeight, &g_vEffectSurfaces.At(slot), m_nFrame * record.m_nWidth, 0,
              record.m_nWidth, record.m_nHeight, DDBLT_KEYED);
    } else {
        DDBltFast(lpDst, x, y, m_nWidth, m_nHeight, &g_vEffectSurfaces.At(plain), m_nFrame * m_nWidth, 0, DDBLT_KEYED);
    }
}

int cEffect::TotalTicks() const
{
    int sum = 0;
    for (const cEdEffectFrame& frame : g_Database.m_vEffect[m_nId].m_vFrame) sum += frame.m_nTime;
    return 6 * sum;
}

// --- Pictures ---

void cPicture::Init(const cPictureSpec& spec, DDSURFACEDATA* lpSurface)
{
    m_Spec = spec;
    m_lpSurface = lpSurface;
    m_bStretch = spec.nScale != 100;
    m_nFrames = spec.nFrames;
    m_bLatched = m_nLatchedX = m_nLatchedY = 0;
    m_bFinished = 0;
}

bool cPicture::Advance(bool bHeld)
{
    if (m_bFinished) return true;
    if (m_Spec.nTimeMode == SHOW_FOR_TIME && (m_Spec.bWaiting || !bHeld) && --m_nFrames < 0) m_bFinished = 1;
    return m_bFinished != 0;
}

void cPicture::Draw(DDSURFACEDATA* lpDst)
{
    if (m_bFinished || !m_lpSurface) return;
    const cStagePlay& stage = CurrentStage();
    int x = (int)m_Spec.dX - (int)stage.m_ScrollX.m_dPos, y = (int)m_Spec.dY - (int)stage.m_ScrollY.m_dPos;
    if (m_Spec.bFollowScreen) {
        // Keeps the place on the screen where it first appeared while the stage scrolls.
        if (!m_bLatched) m_nLatchedX = x, m_nLatchedY = y, m_bLatched = 1;
        x = m_nLatchedX;
        y = m_nLatchedY;
    }
    if (m_bStretch)
        DDBlt(lpDst, x, y, m_Spec.nWidth, m_Spec.nHeight, m_lpSurface, 0, 0, m_lpSurface->nWidth, m_lpSurface->nHeight,
              DDBLT_KEYED);
    else DDBltFast(lpDst, x, y, m_Spec.nWidth, m_Spec.nHeight, m_lpSurface, 0, 0, DDBLT_KEYED);
}
