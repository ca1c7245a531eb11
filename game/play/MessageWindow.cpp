// Message windows: the text with its variables put in, its size in the message font, its place on
// the screen (centred, by a character, at screen or stage cells, kept on the screen), its countdown
// and refresh, the opening that grows from its centre, and its drawing; the blank window of a game
// wait and the icons that rise above a character.
#include "game/play/StagePlay.h"
#include "game/play/SpriteSource.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Draw.h"
#include "game/engine/Font.h"
#include "core/SjisText.h"
#include <cstdlib>

namespace {
// Turns a message specification into a window that is measured, placed, counted down and drawn.
// Init substitutes the variables and measures the text, Advance then runs the countdown and works
// out the place, and Draw shows what the last Advance left in m_nX and m_nY. Nothing is drawn
// before an Advance has found a place. Measuring and drawing share one font and a one-pixel
// border, which have to stay in step. Rising icons go through the same steps with a fixed size of
// 16 x 16.
const int SCREEN_W = 640, SCREEN_H = 480;
const int STATUS_STRIP_H = 20;          // the status window's strip at the top stays clear
const int ZOOM_FRAMES = 10;
const int ICON_RISE_FRAMES = 30;

Font& MessageFont() { return g_Fonts[FONT_SYSTEM]; }

// One directive from text[p] == '#': its end (one past) and its replacement; false when it stays.
bool ReadDirective(const std::string& text, size_t p, size_t& end, std::string& out)
{
    // Before the underscore, digits and letters may come in any order, so #12C. and #C12. mean the
    // same; after it come the options. #C5_4Z. with variable 5 at 37 gives 0037, and #C5_4. gives
    // two blanks and 37.
    std::string digits;
    bool common = false, stage = false, options = false, plus = false, zeros = false;
    int width = 0;
    size_t q = p + 1;
    for (; q < text.size(); ++q) {
        char c = text[q];
        if (!options) {
            if (c >= '0' && c <= '9') digits += c;
            else if (c == 'C' || c == 'c') common = true;
            else if (c == 'S' || c == 's') stage = true;
            else if (c == '_') options = true;
            else break;
        } else {
            if (c >= '0' && c <= '9') width = c - '0';
            else if (c == 'P' || c == 'p') plus = true;
            else if (c == 'Z' || c == 'z') zeros = true;
            else break;
        }
    }
    // The full stop is taken out with the directive, which lets a digit follow a value: #C1.5
    // shows variable 1 and then a 5.
    if (q < text.size() && text[q] == '.') ++q;
    end = q;
    if ((!common && !stage) || digits.empty()) return false;
    // The number is its value: "0001" is 1. Past three digits it is above 255 whatever they are.
    size_t significant = digits.find_first_not_of('0');
    if (significant != std::string::npos && digits.size() - significant > 3) return false;
    int n = significant == std::string::npos ? 0 : atoi(digits.c_str() + significant);
    if (n < 1 || n > 255) return false;
    const cVector<int32_t>& variables = common ? g_PlayData.m_vVariables : CurrentStage().m_vStageVariables;
    // The stage has no variable 255: such a directive stays as written, told in the report log.
    if (n >= variables.Count()) {
        WriteReport("メッセージ : 変数 #%c%d. はありません", common ? 'C' : 'S', n);
        return false;
    }
    long long v = variables[n];
    // The width counts the digits without the sign: -37 at width 4 becomes a minus, two blanks and
    // 37, or -0037 with Z.
    std::string magnitude = std::to_string(v < 0 ? -v : v);
    if (width != 0 && (size_t)width > magnitude.size()) magnitude.insert(0, width - magnitude.size(), '0');
    if (!zeros)
        for (size_t i = 0; i + 1 < magnitude.size() && magnitude[i] == '0'; ++i) magnitude[i] = ' ';
    out = (v < 0 ? "-" : plus ? "+" : "") + magnitude;
    return true;
}
} // namespace

std::string SubstituteVariables(const std::string& text)
{
    std::string result = text;
    for (size_t p = 0; p < result.size();) {
        // Double-byte characters are stepped over whole, so that the search never stands on the
        // second byte of one.
        if (p + 1 < result.size() && IsDbcsPair(&result[p])) {
            p += 2;
            continue;
        }
        size_t end;
        std::string value;
        if (result[p] != '#' || !ReadDirective(result, p, end, value)) {
            ++p;
            continue;
        }
        result.replace(p, end - p, value);
        p += value.size();
    }
    return result;
}

// The two extra pixels are one on each side; Draw sets the text in by one pixel and takes two off
// the frame's size to match.
void MeasureMessage(const std::string& text, int& width, int& height)
{
    SIZE size = MessageFont().MeasureText(text.c_str());
    width = size.cx + 2;
    height = size.cy + 2;
}

void cMessageWindow::Init(const cMessageSpec& spec)
{
    m_Spec = spec;
    m_strText = spec.bSubstitute ? SubstituteVariables(spec.strText) : spec.strText;
    if (spec.nKind == MESSAGE_TEXT) {
        MeasureMessage(m_strText, m_nWidth, m_nHeight);
    } else {
        m_nWidth = m_nHeight = 16;
    }
    m_nFrames = spec.nFrames;
    m_bLatched = m_bPlaced = m_bFinished = 0;
    m_nZoom = 0;
    // Only an unchained window that waits for a key opens with the zoom; others show their text
    // from the first placed frame.
    m_bZoom = spec.nTimeMode == SHOW_UNTIL_KEY && !spec.bChained;
}

// The icon is an ordinary window anchored to the character. The list is a std::list, so the
// returned iterator stays valid while other windows are added or removed.
std::list<cMessageWindow>::iterator cStagePlay::AddRisingIcon(int nKind, const cChara& chara, int nGraphicKind,
                                                              int nGraphicNo, int nGraphicFrame, int bPause)
{
    cMessageSpec spec;
    spec.nKind = nKind;
    spec.nGraphicKind = nGraphicKind;
    spec.nGraphicNo = nGraphicNo;
    spec.nGraphicFrame = nGraphicFrame;
    spec.nPosition = MSG_ABOVE_PLAYER;
    // Together with a position by a character, this holds the icon where it first appears instead
    // of following the character.
    spec.bFollowScreen = 1;
    spec.nTimeMode = SHOW_FOR_TIME;
    spec.nFrames = ICON_RISE_FRAMES;
    spec.bPause = bPause;
    spec.nAnchorId = chara.m_nId;
    m_lMessages.emplace_back();
    auto it = std::prev(m_lMessages.end());
    it->Init(spec);
    return it;
}

// Gives the place before latching and limits. False means that the anchor character was not found;
// x and y are then not written.
bool cMessageWindow::ComputePosition(int& x, int& y) const
{
    cStagePlay& play = CurrentStage();
    const cMessageSpec& s = m_Spec;
    int W = m_nWidth, H = m_nHeight;
    double scrollX = play.m_ScrollX.m_dPos, scrollY = play.m_ScrollY.m_dPos;
    switch (s.nPosition) {
    case MSG_SCREEN_CENTRE:
        x = s.nOffsetX - (W >> 1) + SCREEN_W / 2;
        y = s.nOffsetY - (H >> 1) + SCREEN_H / 2;
        return true;
    case MSG_SCREEN_CELLS:
        x = s.nOffsetX + CELL_SIZE * s.nCellX;
        y = s.nOffsetY + CELL_SIZE * s.nCellY;
        return true;
    case MSG_STAGE_CELLS:
        x = (int)((s.nCellX + FIELD_MARGIN_CELLS) * CELL_SIZE + s.nOffsetX - scrollX);
        y = (int)((s.nCellY + FIELD_MARGIN_CELLS) * CELL_SIZE + s.nOffsetY - scrollY);
        return true;
    default:
        break;
    }
    const cChara* lpAnchor = FindCharaById(s.nAnchorId);
    if (!lpAnchor) return false;
    int left = (int)(lpAnchor->m_dX - (int)scrollX) - lpAnchor->m_nBoxOffX;
    int top = (int)(lpAnchor->m_dY - (int)scrollY) - lpAnchor->m_nBoxOffY;
    int w = lpAnchor->m_nSpriteW, h = lpAnchor->m_nSpriteH;
    // Centres the window on the sprite: a 32-pixel sprite at 100 and an 80-pixel window give 100 +
    // 16 - 40 = 76.
    x = left + (w >> 1) - (W >> 1) + s.nOffsetX;
    switch (s.nPosition) {
    case MSG_ABOVE_SELF:
    case MSG_ABOVE_PLAYER: y = top - H + s.nOffsetY; break;
    case MSG_BELOW_SELF:
    case MSG_BELOW_PLAYER: y = top + h + 1 + s.nOffsetY; break;
    default:               y = top + (h >> 1) - (H >> 1) + s.nOffsetY; break;
    }
    return true;
}

// Returns true once the window is finished, and on every call after that. The refresh comes before
// the placing because a new text can change the size from which the place is worked out.
bool cMessageWindow::Advance(bool bHeld)
{
    if (m_bFinished) return true;
    const cMessageSpec& s = m_Spec;
    // A hold stops the countdown unless bPause is set. From 30 the count runs from 29 down to 0
    // over 30 calls, and the 31st finishes the window.
    if (s.nTimeMode == SHOW_FOR_TIME && (s.bPause || !bHeld) && --m_nFrames < 0) {
        m_bFinished = 1;
        return true;
    }
    cStagePlay& play = CurrentStage();
    if (s.nKind == MESSAGE_TEXT && s.bAutoUpdate && s.bSubstitute && s.nInterval > 0 &&
        play.m_nFrameCount % s.nInterval == 0) {
        std::string refreshed = SubstituteVariables(s.strText);
        if (refreshed != m_strText) {
            m_strText = refreshed;
            MeasureMessage(m_strText, m_nWidth, m_nHeight);
        }
    }
    int x, y;
    if (!ComputePosition(x, y)) {
        // A character's text goes with its character; an icon stays where it was.
        if (s.nKind == MESSAGE_TEXT) {
            m_bFinished = 1;
            return true;
        }
        x = m_nX;
        y = m_nY;
    }
    bool byCharacter = s.nPosition >= MSG_ABOVE_SELF && s.nPosition <= MSG_CENTRE_PLAYER;
    if (s.bFollowScreen && (byCharacter || s.nPosition == MSG_STAGE_CELLS)) {
        // Stays where it first appeared on the screen.
        if (!m_bLatched) m_nLatchedX = x, m_nLatchedY = y, m_bLatched = 1;
        x = m_nLatchedX;
        y = m_nLatchedY;
    } else if (!s.bFollowScreen && (s.nPosition == MSG_SCREEN_CENTRE || s.nPosition == MSG_SCREEN_CELLS)) {
        // Stays where it first appeared on the stage, scrolling with it.
        if (!m_bLatched) {
            // Kept in stage coordinates: latched at screen 100 with the scroll at 50 it is 150,
            // and with the scroll at 70 it shows at 80.
            m_nLatchedX = (int)(x + play.m_ScrollX.m_dPos);
            m_nLatchedY = (int)(y + play.m_ScrollY.m_dPos);
            m_bLatched = 1;
        }
        x = (int)(m_nLatchedX - play.m_ScrollX.m_dPos);
        y = (int)(m_nLatchedY - play.m_ScrollY.m_dPos);
    }
    if (s.bKeepOnScreen) {
        // A window larger than the screen shows its top-left corner.
        if (x + m_nWidth >= SCREEN_W - 1) x = SCREEN_W - m_nWidth;
        if (x < 0) x = 0;
        if (y + m_nHeight >= SCREEN_H - 1) y = SCREEN_H - m_nHeight;
        if (y < STATUS_STRIP_H) y = STATUS_STRIP_H;
    }
    // An icon from AddRisingIcon starts from its latched place on each call, so the rise does not
    // add up: 0 pixels at first, (30 - 0) >> 2 = 7 at the last frame. It comes after the limits,
    // which do not hold it back.
    if (s.nKind == MESSAGE_GRAPHIC || s.nKind == MESSAGE_SYSTEM_ICON) y -= (ICON_RISE_FRAMES - m_nFrames) >> 2;
    m_nX = x;
    m_nY = y;
    m_bPlaced = 1;
    if (m_bZoom && m_nZoom < ZOOM_FRAMES) ++m_nZoom;
    return false;
}

void cMessageWindow::Draw(DDSURFACEDATA* lpDst)
{
    if (m_bFinished || !m_bPlaced) return;
    switch (m_Spec.nKind) {
    case MESSAGE_TEXT: {
        if (m_strText.empty()) return;
        Font& font = MessageFont();
        if (m_bZoom && m_nZoom < ZOOM_FRAMES) {
            // The opening: the frame grows from the window's centre.
            double f = 0.1 * m_nZoom;
            // At zoom 5 a 200 x 40 window is drawn as 100 x 20, set in by 50 and 10 pixels. The
            // text waits for zoom 10.
            int w = (int)(f * m_nWidth), h = (int)(f * m_nHeight);
            font.DrawWindow(lpDst, (int)(m_nX + m_nWidth / 2 - f * m_nWidth / 2),
                            (int)(m_nY + m_nHeight / 2 - f * m_nHeight / 2), w, h);
            return;
        }
        if (m_Spec.bShowFrame)
            font.DrawTextWindow(lpDst, m_nX + 1, m_nY + 1, m_nWidth - 2, m_nHeight - 2, m_strText.c_str(), 0);
        else font.DrawText(lpDst, m_nX + 1, m_nY + 1, m_strText.c_str());
        return;
    }
    case MESSAGE_GRAPHIC:
        DrawIcon16(lpDst, m_nX, m_nY, m_Spec.nGraphicKind, m_Spec.nGraphicNo, m_Spec.nGraphicFrame);
        return;
    case MESSAGE_SYSTEM_ICON:
        DDBltFast(lpDst, m_nX, m_nY, 16, 16, &g_SystemSurfaces[SYSBMP_ACCESSORY], 0, 48, DDBLT_KEYED);
        return;
    default:
        return;
    }
}
