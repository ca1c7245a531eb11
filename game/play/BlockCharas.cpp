// Characters against block characters: standing on them and riding along, being pushed sideways
// or from above and below, being crushed between them, and the tests of whether a place is free.
#include "game/play/StagePlay.h"

namespace {
// Overlap of two rectangles along one axis, as the block rules measure it (plus 1), 0 when apart.
double OverlapSpan(double aLo, double aHi, double bLo, double bHi)
{
    // Measures from the start of the later rectangle to the end of the other: 0 to 31 against 20
    // to 51 gives 31 - 20 + 1 = 12. It expects rectangles that meet, which Overlap checks first.
    return (aHi >= bLo && bLo > aLo ? aHi - bLo : bHi - aLo) + 1;
}

void Overlap(const cRectD& a, const cRectD& b, double& w, double& h)
{
    // A width of 0 is what the callers take to mean that the two don't meet.
    if (!RectHit(a, b)) {
        w = h = 0;
        return;
    }
    w = OverlapSpan(a.dLeft, a.dRight, b.dLeft, b.dRight);
    h = OverlapSpan(a.dTop, a.dBottom, b.dTop, b.dBottom);
}

bool Meets(double x0, double y0, double x1, double y1, const cRectD& r)
{
    // The callers pass a rectangle with no thickness, a single edge of the character, to learn
    // which side is touched.
    return RectHit({ x0, y0, x1, y1 }, r);
}

cRectD SavedRect(const cChara& c)
{
    // Set against present rectangles, this tells from which direction two characters came
    // together.
    return { c.m_dSavedX, c.m_dSavedY, c.m_dSavedRight, c.m_dSavedBottom };
}

// One push candidate: the extreme value so far and the block character that gave it.
struct cPush {
    bool    bSet = false;
    double  dValue = 0;
    cChara* lpBy = nullptr;

    void Offer(double value, cChara* lpBy_, bool larger)
    {
        // The first offer is taken whatever its value, later ones only if strictly better, so on a
        // tie the earlier block character stays. Offers of 40, 50 and 50 with larger set keep 50
        // from the second.
        if (bSet && (larger ? value <= dValue : value >= dValue)) return;
        bSet = true;
        dValue = value;
        lpBy = lpBy_;
    }
};

bool IsOtherLiveBlockChara(const cChara* lpX, const cChara& c)
{
    // Doesn't ask whether lpX is a block character; callers take it from m_vBlockCharas or test
    // that themselves.
    return !lpX->m_bDead && lpX->m_bActive && lpX->m_nId != c.m_nId;
}
} // namespace

// The block characters (other than c) whose rectangle meets r.
template<class Fn>
static void ForBlockCharasMeeting(cStagePlay& stage, const cChara& c, const cRectD& r, Fn fn)
{
    // r stays fixed for the whole walk, even if fn moves c. fn must not change the list of block
    // characters it is called from.
    for (cChara* lpX : stage.m_vBlockCharas)
        if (IsOtherLiveBlockChara(lpX, c) && RectHit(r, lpX->Rect())) fn(*lpX);
}

static bool TouchesOtherBlockChara(cStagePlay& stage, const cChara& c, const cRectD& r, const cChara* lpExclude)
{
    bool found = false;
    ForBlockCharasMeeting(stage, c, r, [&](cChara& x) { if (&x != lpExclude) found = true; });
    return found;
}

int cStagePlay::CarryRider(cChara& c)
{
    if (c.IsFlying()) return 0;
    cComChara* lpX = FindComCharaById(c.m_nRiddenId);
    if (!lpX) return 0;
    // m_rcContact is where the ridden character stood when it was last recorded, so the difference
    // is how far it has moved since: from 100 to 103 adds 3. Sideways this adds to the rider's own
    // walking, while vertically it replaces the speed so the rider keeps to the floor.
    c.m_dVX += lpX->m_dX - c.m_rcContact.dLeft;
    c.m_dVY = lpX->m_dY - c.m_rcContact.dTop;
    if (c.IsPlayer()) lpX->StartFlows(TRIG_RIDDEN_BY_PLAYER);
    lpX->StartFlows(TRIG_RIDDEN);
    return 0;
}

bool cStagePlay::OverlapsBlock(cChara& c)
{
    if (c.IsFlying() && c.m_nFlightMode == FLIGHT_THROUGH) return false;
    // Uses the cell fields of c, which must already match its position; the block characters below
    // are tested by rectangle instead.
    int index = ProbeCorners(c.m_nCellLeft, c.m_nCellTop, c.m_nCellRight, c.m_nCellBottom, c.m_nSide);
    if (CellAt(index).HitKind(c.m_nSide) != 0) return true;
    for (cComChara& x : m_lCharas)
        if (x.IsBlockChara() && IsOtherLiveBlockChara(&x, c) && RectHit(c.Rect(), x.Rect())) return true;
    return false;
}

// c is crushed when block characters cover all four of its corners, each either at the present
// place or at the one in before. A corner free at both places saves it. Different block characters
// may cover different corners.
bool cStagePlay::IsCrushed(cChara& c, const cRectD& before)
{
    if (c.IsFlying() && c.m_nFlightMode == FLIGHT_THROUGH) return false;
    const cRectD now = c.Rect();
    auto covered = [&](double x, double y) {
        bool inside = false;
        for (cChara* lpX : m_vBlockCharas) {
            if (!IsOtherLiveBlockChara(lpX, c)) continue;
            cRectD r = lpX->Rect();
            if (r.dLeft <= x && x <= r.dRight && r.dTop <= y && y <= r.dBottom) inside = true;
        }
        return inside;
    };
    // The lower corners are taken one pixel up, so that standing with the bottom edge just on a
    // block character's top doesn't count as covered.
    const double corners[4][2][2] = {
        { { now.dLeft, now.dTop }, { before.dLeft, before.dTop } },
        { { now.dRight, now.dTop }, { before.dRight, before.dTop } },
        { { now.dLeft, now.dBottom - 1 }, { before.dLeft, before.dBottom - 1 } },
        { { now.dRight, now.dBottom - 1 }, { before.dRight, before.dBottom - 1 } },
    };
    for (const auto& corner : corners)
        if (!covered(corner[0][0], corner[0][1]) && !covered(corner[1][0], corner[1][1])) return false;
    return true;
}

namespace {
// The edge tests of one axis of c against block character x: its top and bottom edges
// (vertical), or its left and right edges, each setting its contact and offering a push out.
void TestEdges(cChara& c, cChara& x, bool vertical, cPush& first, cPush& second)
{
    cRectD r = x.Rect();
    if (vertical) {
        // The edge is shortened by a pixel at both ends, so a block character that merely touches
        // the corner from the side isn't taken for one above or below.
        if (Meets(c.m_dX + 1, c.m_dY, c.m_dRight - 1, c.m_dY, r)) {
            c.m_bContactTop = 1;
            // Of several above, the lowest bottom wins, so that c clears them all; from below it
            // is the highest top, hence the smaller value.
            first.Offer(r.dBottom + 1, &x, true);
        }
        if (Meets(c.m_dX + 1, c.m_dBottom, c.m_dRight - 1, c.m_dBottom, r)) {
            c.m_bContactBottom = 1;
            second.Offer(r.dTop - c.m_nBoxH, &x, false);
        }
    } else {
        if (Meets(c.m_dX, c.m_dY + 1, c.m_dX, c.m_dBottom - 1, r)) {
            c.m_bContactLeft = 1;
            first.Offer(r.dRight + 1, &x, true);
        }
        if (Meets(c.m_dRight, c.m_dY + 1, c.m_dRight, c.m_dBottom - 1, r)) {
            c.m_bContactRight = 1;
            second.Offer(r.dLeft - c.m_nBoxW, &x, false);
        }
    }
}

// The edge tests of one axis for every overlapping block character, without the comparison of
// overlap sizes, and the move to the candidates they give.
void PushByBlockCharas(cStagePlay& stage, cChara& c, bool vertical)
{
    cPush first, second;
    ForBlockCharasMeeting(stage, c, c.Rect(), [&](cChara& x) { TestEdges(c, x, vertical, first, second); });
    // Applied in this order, the second candidate overwrites the first when both are set: the
    // bottom or right push decides.
    for (const cPush* lpPush : { &first, &second }) {
        if (!lpPush->bSet) continue;
        if (vertical) {
            c.m_dY = lpPush->dValue;
            c.KeepInFieldY();
        } else {
            // The block character being ridden may move its rider without that counting as a push.
            if (lpPush->lpBy->m_nId != c.m_nRiddenId || !c.m_bRiding) c.m_bPushed = 1;
            c.m_dX = lpPush->dValue;
            c.KeepInFieldX();
        }
    }
}

// A flying character that hits block characters: pushed out of them, or killed (flight mode 2).
CollisionResult FlyingCharaBlocks(cStagePlay& stage, cChara& c)
{
    if (c.m_nFlightMode == FLIGHT_THROUGH) return COLLISION_NONE;
    cPush left, right, top, bottom;
    bool touched = false;
    ForBlockCharasMeeting(stage, c, c.Rect(), [&](cChara& x) {
        touched = true;
        double w, h;
        Overlap(c.Rect(), x.Rect(), w, h);
        // A wide overlap is met from above or below, a tall one from the side.
        if (w > h) TestEdges(c, x, true, top, bottom);
        else TestEdges(c, x, false, left, right);
    });
    if (touched) c.StartFlows(TRIG_BLOCK_CHARA_HIT);
    // In this mode c isn't moved; it dies once an edge test has found a contact.
    if (c.m_nFlightMode == FLIGHT_DIE) return left.bSet || right.bSet || top.bSet || bottom.bSet ? COLLISION_KILLED : COLLISION_NONE;
    if (left.bSet) {
        c.m_dInertiaX = 0;
        // c is put to the right unless the block character is moving left, away from it, while c
        // isn't moving left itself. In that case the contact is dropped and the vertical edges are
        // tried instead.
        if (left.lpBy->m_dVX >= 0 || c.m_dVX < 0) {
            c.m_dX = left.dValue;
            c.m_bPushed = 1;
            c.KeepInFieldX();
        } else {
            c.m_bContactLeft = 0;
            PushByBlockCharas(stage, c, true);
        }
    }
    if (right.bSet) {
        c.m_dInertiaX = 0;
        // The mirror case: a block character on the right that moves away to the right doesn't
        // push a character that isn't moving right.
        if (right.lpBy->m_dVX > 0 && c.m_dVX <= 0) {
            c.m_bContactRight = 0;
            PushByBlockCharas(stage, c, true);
        } else {
            c.m_dX = right.dValue;
            c.m_bPushed = 1;
            c.KeepInFieldX();
        }
    }
    if (top.bSet) {
        c.m_dInertiaY = 0;
        // The same rule on the other axis, where a positive speed is downward: a block character
        // above that rises away from c gives way to a sideways test.
        if (top.lpBy->m_dVY >= 0 || c.m_dVY < 0) {
            c.m_dY = top.dValue;
            c.KeepInFieldY();
        } else {
            c.m_bContactTop = 0;
            PushByBlockCharas(stage, c, false);
        }
    }
    if (bottom.bSet) {
        c.m_dInertiaY = 0;
        if (bottom.lpBy->m_dVY > 0 && c.m_dVY <= 0) {
            c.m_bContactBottom = 0;
            PushByBlockCharas(stage, c, false);
            return COLLISION_NONE;
        }
        c.m_dY = bottom.dValue;
        c.KeepInFieldY();
    }
    return COLLISION_NONE;
}

// c goes just under the first block character over its upper half.
bool PutUnder(cStagePlay& stage, cChara& c, const cRectD& upper, bool ceilingWhenDescending)
{
    // Takes the first match in list order, not the nearest. c takes over its vertical speed and
    // loses its jump, so it moves along beneath it instead of rising back into it.
    for (cChara* lpX : stage.m_vBlockCharas) {
        if (!IsOtherLiveBlockChara(lpX, c)) continue;
        double w, h;
        Overlap(upper, lpX->Rect(), w, h);
        if (w == 0) continue;
        c.m_dInertiaY = 0;
        c.m_bJumpCut = c.m_bJumped = c.m_bAscentBlocked = 1;
        c.m_dVY = lpX->m_dVY;
        // With a bottom contact already set, this top contact makes the caller's squeeze test kill
        // c.
        if (ceilingWhenDescending && lpX->m_dVY > 0) c.m_bContactTop = 1;
        c.m_dY = lpX->m_dBottom + 1;
        c.KeepInFieldY();
        return true;
    }
    return false;
}

// Out of any map block the contacts pushed it into, a tenth of a pixel at a time.
void Unstick(cChara& c)
{
    // The steps go back toward the side of the contact: a push from the left moved c right into
    // the map, so it returns left.
    struct { int32_t cChara::*lpContact; double dX, dY; } unstick[] = {
        { &cChara::m_bContactLeft, -0.1, 0 }, { &cChara::m_bContactRight, 0.1, 0 },
        { &cChara::m_bContactTop, 0, -0.1 }, { &cChara::m_bContactBottom, 0, 0.1 },
    };
    for (const auto& step : unstick) {
        if (!(c.*step.lpContact)) continue;
        // At most 15 steps, 1.5 pixels in all per contact; deeper in, c stays where the last step
        // left it.
        for (int n = 0; n < 15 && c.TouchesSolidCell(); ++n) {
            c.m_dX += step.dX;
            c.m_dY += step.dY;
            if (step.dX != 0) c.KeepInFieldX();
            else c.KeepInFieldY();
        }
    }
}

bool IsBlockCharaBelow(cStagePlay& stage, const cChara& c)
{
    // Looks at a strip reaching 5 pixels below the feet, so a small gap doesn't end a ride.
    return TouchesOtherBlockChara(stage, c, { c.m_dX, c.m_dBottom, c.m_dRight, c.m_dBottom + 5 }, nullptr);
}

// A walking character among block characters: it lands on them, bumps its head, is pushed
// sideways, is squeezed, and rides along.
CollisionResult WalkingCharaBlocks(cStagePlay& stage, cChara& c)
{
    // A rider has to go the long way even when the list is empty, because the end of the function
    // is what stops its ride.
    if (stage.m_vBlockCharas.empty() && !c.m_bRiding) {
        // Nothing to stand on or be pushed by: only the contacts with the map blocks count.
        if ((c.m_bContactLeft && c.m_bContactRight) || (c.m_bContactTop && c.m_bContactBottom)) return COLLISION_KILLED;
        Unstick(c);
        return COLLISION_NONE;
    }
    int halfH = c.m_nBoxH / 2;
    const cRectD upper = { c.m_dX, c.m_dY, c.m_dRight, c.m_dY + halfH };
    // The lowest third of the box, a pixel in from both sides: with a height of 48 the feet zone
    // is 16 high, while upper takes 24.
    const cRectD landing = { c.m_dX + 1, c.m_dBottom - c.m_nBoxH / 3, c.m_dRight - 1, c.m_dBottom };
    // Both limits shrink as the time base grows, like distances per step: at a time base of 2 they
    // are 1 and 0.2.
    double fall = 2 / stage.TimeBase(), flat = 0.4 / stage.TimeBase();
    // The place before any push, kept for the crush test and for taking back a sideways move.
    const cRectD before = c.Rect();
    const double beforeX = c.m_dX;
    cPush left, right, land, ceiling;
    bool touched = false;

    auto offerLanding = [&](cChara& x) {
        // A rising floor sets the bottom contact, so that a ceiling or map block above at the same
        // time squeezes c to death.
        if (x.m_dVY < 0) c.m_bContactBottom = 1;
        // The smallest value wins, so c stands on the highest floor: tops at 200 and 190 with a
        // height of 48 give 152 and 142, and 142 is kept.
        double y = x.m_dY - c.m_nBoxH;
        if (land.bSet && land.dValue <= y) return;
        land.Offer(y, &x, false);
    };
    auto offerSide = [&](cChara& x, bool rightEdge) {
        if (rightEdge) {
            c.m_bContactRight = 1;
            // Leaves a gap of half a pixel so the two no longer touch: a block character starting
            // at 200 puts a box 32 wide at 167.5.
            right.Offer(x.m_dX - c.m_nBoxW - 0.5, &x, false);
        } else {
            c.m_bContactLeft = 1;
            left.Offer(x.m_dRight + 1.5, &x, true);
        }
    };
    ForBlockCharasMeeting(stage, c, before, [&](cChara& x) {
        touched = true;
        cRectD r = x.Rect();
        double w1, h1;
        Overlap(upper, r, w1, h1);
        if (w1 == 0) {
            // Only the lower part touches it: a tall, narrow overlap is a side, else a floor.
            double w, h;
            Overlap(c.Rect(), r, w, h);
            if (w < h) {
                if (Meets(c.m_dRight, c.m_dY, c.m_dRight, c.m_dBottom, r)) offerSide(x, true);
                if (Meets(c.m_dX, c.m_dY, c.m_dX, c.m_dBottom, r)) offerSide(x, false);
            } else if (RectHit(landing, r)) {
                offerLanding(x);
            }
            return;
        }
        double wP, hP, w2, h2;
        Overlap(SavedRect(c), r, wP, hP);
        // Takes c at its old columns but present height against the old place of x. If they meet,
        // the vertical movement of c brought them together, not a sideways one.
        Overlap({ c.m_dSavedX, c.m_dY, c.m_dSavedRight, c.m_dBottom }, SavedRect(x), w2, h2);
        // A landing needs a real fall, old columns that met, and a start above x; otherwise an
        // overlap of the upper half is a ceiling or a side.
        if (c.m_dVY > fall && w2 != 0 && c.m_dSavedY < x.m_dSavedY) {
            offerLanding(x);
        } else if ((w1 - h1 > flat && c.m_dBottom > x.m_dBottom) ||
                   (w2 != 0 && c.m_dSavedY > x.m_dSavedY && wP == 0)) {
            if (x.m_dVY > 0) c.m_bContactTop = 1;
            ceiling.Offer(x.m_dBottom + 1, &x, true);
            // A rider carried upward into this ceiling has a floor pressing from below, so the
            // bottom contact is set for the squeeze test.
            if (c.m_bRiding && c.m_dVY < 0) c.m_bContactBottom = 1;
        } else {
            double mid = c.m_dY + halfH;
            bool rightHit = Meets(c.m_dRight, c.m_dY, c.m_dRight, mid, r);
            bool leftHit = Meets(c.m_dX, c.m_dY, c.m_dX, mid, r);
            // The side c is moving toward is tried first and the other only if that misses.
            // Standing still counts as moving right.
            if (c.m_dVX >= 0) {
                if (rightHit) offerSide(x, true);
                else if (leftHit) offerSide(x, false);
            } else {
                if (leftHit) offerSide(x, false);
                else if (rightHit) offerSide(x, true);
            }
        }
    });

    bool landed = false, skipSides = false;
    bool bothPushes = left.bSet && right.bSet;
    // A landing outranks a ceiling, and a ceiling outranks being held from both sides.
    if (ceiling.bSet && !land.bSet) {
        cChara& x = *ceiling.lpBy;
        // Carried up by a rising block character only where there is room for it.
        bool blocked = x.m_dVY < 0 &&
                       (c.TouchesSolidCell() ||
                        TouchesOtherBlockChara(stage, c, { c.m_dX, ceiling.dValue, c.m_dRight, c.m_dBottom }, &x));
        if (!blocked) {
            c.m_dY = ceiling.dValue;
            c.m_bJumpCut = c.m_bJumped = c.m_bAscentBlocked = 1;
            c.m_dInertiaY = 0;
            c.m_dVY = x.m_dVY;
            c.KeepInFieldY();
            stage.RecheckBlocksY(c);
        }
    } else if (bothPushes && !land.bSet) {
        PutUnder(stage, c, upper, false);
        // Cleared so that the squeeze test further down doesn't kill c for being held from both
        // sides; skipSides also keeps the pushes from being applied.
        c.m_bContactLeft = c.m_bContactRight = 0;
        skipSides = true;
    } else if (land.bSet) {
        cChara& x = *land.lpBy;
        if (!bothPushes && x.m_dVY > 0 && c.TouchesSolidCell()) {
            c.StopRiding(0);                // a descending floor would pull it into the blocks
        } else {
            c.m_dInertiaY = 0;
            // The flows start when the ride begins, not at every landing on the same floor; during
            // the ride CarryRider starts them.
            if (!c.m_bRiding) {
                c.m_bRiding = 1;
                if (c.IsPlayer()) x.StartFlows(TRIG_RIDDEN_BY_PLAYER);
                x.StartFlows(TRIG_RIDDEN);
            }
            c.m_nRiddenId = x.m_nId;
            // The reference for the next CarryRider, which measures the floor's movement from this
            // rectangle.
            c.m_rcContact = x.Rect();
            c.m_dY = land.dValue;
            c.KeepInFieldY();
            c.m_dVY = 0;
            c.m_nAirCount = c.m_bJumpCut = c.m_bJumped = c.m_bInAir = c.m_bImpactActive = 0;
            if (c.IsPlayer()) static_cast<cPlayer&>(c).m_bNoJump = 0;
            else c.m_bAscentBlocked = 0;
            landed = true;
        }
    }
    if (!skipSides) {
        // With both set, the right push is applied last and its position stands.
        for (const cPush* lpPush : { &left, &right }) {
            if (!lpPush->bSet) continue;
            c.m_dInertiaX = 0;
            if (lpPush->lpBy->m_nId != c.m_nRiddenId || !c.m_bRiding) c.m_bPushed = 1;
            c.m_dX = lpPush->dValue;
            c.KeepInFieldX();
        }
        // Reached with both pushes only when a ceiling was offered too, since otherwise skipSides
        // is set. The sideways moves are taken back and c goes under what is above it.
        if (bothPushes && !land.bSet) {
            c.m_dX = beforeX;
            c.KeepInFieldX();
            PutUnder(stage, c, upper, true);
        }
    }
    // The flows start before the crush test, so a character about to be killed still sets them
    // off.
    if (touched || c.m_bRiding) {
        c.StartFlows(TRIG_BLOCK_CHARA_HIT);
        if (c.m_bRiding) c.StartFlows(TRIG_ON_BLOCK_CHARA);
    }
    // Opposite contacts mean c is held between two things; a contact may come from a map block as
    // well as from a block character.
    if ((c.m_bContactLeft && c.m_bContactRight) || (c.m_bContactTop && c.m_bContactBottom) ||
        stage.IsCrushed(c, before))
        return COLLISION_KILLED;

    // Comes after the squeeze test, so that only a surviving character is eased out of the map.
    Unstick(c);

    // c rides but didn't land in this pass. If a block character is still close beneath and c
    // isn't being thrown upward, the ride goes on and the contact rectangle is renewed, or
    // CarryRider would count the same movement twice. Otherwise the ride ends.
    if (c.m_bRiding && !landed) {
        if (c.m_dImpactY >= 0 && IsBlockCharaBelow(stage, c)) {
            if (cComChara* lpRidden = stage.FindComCharaById(c.m_nRiddenId)) {
                c.m_nAirCount = c.m_bImpactActive = 0;
                c.m_rcContact = lpRidden->Rect();
            }
        } else {
            c.StopRiding(1);
        }
    }
    return COLLISION_NONE;
}
} // namespace

CollisionResult cStagePlay::CheckCharaBlocks(cChara& c)
{
    // Flying characters take no landings or rides from block characters; they are pushed out or
    // killed according to their flight mode.
    return c.IsFlying() ? FlyingCharaBlocks(*this, c) : WalkingCharaBlocks(*this, c);
}
