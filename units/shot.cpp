/*
 * Runs a weapon as field units: a gun that charges while its owner keeps shooting, then the shots,
 * missiles, blasts and dashes that follow its release. The BlltAct_ functions are driven by
 * messages: INIT sets speed and damage, ACT advances the unit, PLACE deals with walls through
 * hitBits, and VANISH, where handled, removes it. Units are made by pushing requests, so a shot
 * gets position, direction and owner from the gun but no link to the gun itself. The gun's shots
 * are reserved in liveShots of the owner's root before they are requested. The counters and mode
 * are reused with another meaning per kind.
 */
#include "units/shot.h"

#include "engine/camera.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "field/req_unit.h"
#include "sound/se_bank.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

namespace {

// Sound slots handed to Play.
enum : int32_t {
    SE_BUBBLE = 9,
    SE_CHARGE = 10,
    SE_CHARGE_ON = 11,
    SE_DESTROY0 = 12,
    SE_DESTROY1 = 13,
    SE_DESTROY2 = 14,
    SE_HIT_WALL = 21,
    SE_QUAKE = 31,
    SE_ENE_SHOT2 = 36,
    SE_LASER1 = 37,
    SE_LASER2 = 38,
    SE_MISSILE = 47,
};

// Rows requested under UNIT_KIND_SRT. They are a separate numbering from the ROW_ values, which go
// with UNIT_KIND_BLLT.
enum : int32_t {
    SRT_PUFF = 0,
    SRT_POP = 1,
    SRT_BURST = 2,
    SRT_SPARK = 5,
    SRT_DEBRIS = 9,
    SRT_GUN_FLASH = 13,
    SRT_SPARKLE = 14,
    SRT_EXPLOSION = 17,
};

// Rows requested under UNIT_KIND_BLLT. The numbers have gaps and are passed on as they are, so an
// entry can't be renumbered to close one.
enum : int32_t {
    ROW_SPREAD3 = 0,
    ROW_STONE = 1,
    ROW_STRAIGHT = 3,
    ROW_SPREAD5 = 4,
    ROW_BLAST = 5,
    ROW_ACCEL = 6,
    ROW_ACCEL2 = 7,
    ROW_DIAGONAL = 8,
    ROW_DIRECTIONAL = 10,
    ROW_SPREAD3B = 11,
    ROW_BOMB = 12,
    ROW_DASH = 13,
    ROW_CHARGED_DASH = 14,
};

constexpr uint8_t WALL_BITS = HIT_CEILING | HIT_LEFT | HIT_RIGHT | HIT_FLOOR;
// The gun's count2 reaches this value when the charge becomes full and stops one above it, which
// lets the charge sound play exactly once.
constexpr int16_t CHARGE_FRAMES = 40;

void Play(int32_t slot) {
    if (g_seBank) {
        g_seBank->Play(slot);
    }
}

// Effects are requested with a null owner, so they don't touch the reservation count. Without a
// context or request stack the effect is dropped silently.
void Effect(FldUnitCtx* ctx, int32_t row, float x, float y, int32_t dir = 0, int32_t param = 0) {
    if (ctx && ctx->requests) {
        ctx->requests->PushFull(UNIT_KIND_SRT, row, x, y, dir, param, nullptr);
    }
}

// A shot request without owner: blasts, clouds and bursts count against nobody.
void Unowned(FldUnitCtx* ctx, int32_t row, float x, float y, int32_t dir, int32_t param) {
    if (ctx && ctx->requests) {
        ctx->requests->PushFull(UNIT_KIND_BLLT, row, x, y, dir, param, nullptr);
    }
}

void Move(FldUnit* shot) {
    shot->x += shot->vx;
    shot->y += shot->vy;
}

// Copies the position carried by the context. Callers do this before HitWall so that the puff
// appears at the place where the shot ended up.
void Take(FldUnit* shot, const FldUnitCtx* ctx) {
    if (ctx) {
        shot->x = ctx->x;
        shot->y = ctx->y;
    }
}

// The puff and the knock of a shot that meets a wall.
void HitWall(FldUnit* shot, FldUnitCtx* ctx) {
    Effect(ctx, SRT_PUFF, shot->x, shot->y);
    Play(SE_HIT_WALL);
}

// The trail sparks are requested with dir 0, so the facing travels in the parameter instead: 2 for
// dir 0, 0 otherwise.
int32_t SparkParam(const FldUnit* shot) {
    return shot->dir == 0 ? 2 : 0;
}

// The player is recognised by its act function. A dead player fails the test, which keeps the dash
// code from overwriting MPC_DEAD with another state.
bool IsLivingPlayer(const FldUnit* unit) {
    return unit && unit->act == Mpc_Act && g_mpcState != MPC_DEAD;
}

// Accepts null because ChargedDashAct and the charged dash's wall case pass the owner on
// unchecked.
void SetSpeed(FldUnit* unit, float vx, float vy) {
    if (unit) {
        unit->vx = vx;
        unit->vy = vy;
    }
}

bool SwimPressed() {
    return g_touchPad && (g_touchPad->GetTrigger() & KEY_SWIM);
}

// --- Reservations on the owner's live shots -----------------------------------------------------------

FldUnit* Counter(FldUnit* gun) {
    // The count lives on the root of the owner chain, so guns whose owners share a root also share
    // one count. A gun without an owner has no counter, and reserving or giving back then does
    // nothing.
    return gun->owner ? FldUnit_RootOwner(gun->owner) : nullptr;
}

void Reserve(FldUnit* gun, int32_t n) {
    if (FldUnit* c = Counter(gun)) {
        // The sum is made in 32 bits and held at 255, since liveShots is stored as a byte and
        // would otherwise wrap to a small number.
        const int32_t v = c->liveShots + n;
        c->liveShots = (uint8_t)(v > 255 ? 255 : v);
    }
}

void GiveBack(FldUnit* gun) {
    // Stops at zero, because one more decrement would wrap the byte to 255.
    if (FldUnit* c = Counter(gun); c && c->liveShots > 0) {
        --c->liveShots;
    }
}

// A shot the gun has reserved: a request refused by the full stack gives its reservation back.
void FireReserved(FldUnit* gun, int32_t row, int32_t param, FldUnitCtx* ctx) {
    // The reservation must already have been made by the caller. A missing context counts as a
    // refusal too, so the reservation is returned in that case as well.
    if (!ctx || !Shot_Fire(gun, row, param, ctx->requests)) {
        GiveBack(gun);
    }
}

// A stream shot that reserves itself as it is made.
void FireCounted(FldUnit* gun, int32_t row, int32_t param, FldUnitCtx* ctx) {
    // Reserving comes first because FireReserved gives one back on refusal. In the other order a
    // refused request would take away a reservation belonging to another shot.
    Reserve(gun, 1);
    FireReserved(gun, row, param, ctx);
}

// --- The gun ----------------------------------------------------------------------------------------------

void Release(FldUnit* gun, FldUnitCtx* ctx) {
    // Called once, on the act where the owner stops shooting. Parameters 7, 9 and 10 fire a single
    // unit here and clear the gun's flags, and the caller reads those flags to decide whether a
    // stream follows. Parameters 3 to 6 and 8 reserve their whole stream now, so the count covers
    // it before the later volleys are requested. Parameters 1 and 2 reserve shot by shot in
    // Volley.
    const bool charged = gun->value != 0;
    // The two totals have to equal what STREAMS and Volley will really fire. For parameter 3,
    // uncharged volleys fall on counts 1 and 3 with two lasers apiece, giving 4; charged ones fall
    // on 1, 3, 5 and 7, giving 8.
    auto laser = [&](int32_t uncharged, int32_t full) {
        Reserve(gun, charged ? full : uncharged);
        Play(charged ? SE_LASER2 : SE_LASER1);
        Effect(ctx, SRT_GUN_FLASH, gun->x, gun->y);
    };
    switch (gun->param) {
    case 3:
        laser(4, 8);
        break;
    case 4:
        // Charged volleys fall on counts 1, 5 and 9 and alternate three and two shots: 3 + 2 + 3 =
        // 8. Uncharged there is just the first volley of 3.
        Reserve(gun, charged ? 8 : 3);
        break;
    case 5:
        laser(2, 4);
        break;
    case 6:
        // Here the alternation is two shots and one: 2 + 1 + 2 = 5 when charged, 2 for the single
        // uncharged volley.
        Reserve(gun, charged ? 5 : 2);
        break;
    case 7:
        Play(SE_MISSILE);
        FireCounted(gun, charged ? ROW_ACCEL2 : ROW_ACCEL, 0, ctx);
        gun->flags = 0;
        break;
    case 8:
        laser(1, 3);
        break;
    case 9:
        Play(charged ? SE_MISSILE : SE_BUBBLE);
        FireCounted(gun, charged ? ROW_BOMB : ROW_DIRECTIONAL, 0, ctx);
        gun->flags = 0;
        break;
    case 10:
        if (charged) {
            Play(SE_DESTROY1);
            for (int32_t i = 0; i < 5; ++i) {
                Effect(ctx, SRT_DEBRIS, gun->x, gun->y);
            }
            FireCounted(gun, ROW_CHARGED_DASH, 0, ctx);
        } else {
            Play(SE_DESTROY0);
            Effect(ctx, SRT_GUN_FLASH, gun->x, gun->y);
            // For this weapon moneyPopAge holds the number of charge steps, 0 to 3, and
            // BlltAct_Dash turns it into the length of the dash.
            FireCounted(gun, ROW_DASH, gun->moneyPopAge, ctx);
        }
        gun->flags = 0;
        break;
    default:
        break;
    }
}

// Timing of a stream, counted in acts since release. A volley is fired on count 1 and then once
// per period; the gun ends on the first count above the limit. Changing a row changes the number
// of volleys, so the reservations in Release must change with it.
struct StreamRow {
    int16_t period;
    int16_t limit, chargedLimit;
};

// By the gun's parameter; a period of 0 has no stream.
constexpr StreamRow STREAMS[11] = {
    {0, 0, 0}, {4, 1, 9}, {4, 1, 12}, {2, 2, 6}, {4, 1, 9}, {2, 2, 6},
    {4, 1, 9}, {0, 0, 0}, {3, 1, 6},  {0, 0, 0}, {0, 0, 0},
};

// Parameters 1 and 2 use FireCounted since nothing was reserved for them at release; the others
// spend reservations made there. count1 numbers the volleys, so it picks the table entry for
// parameter 1 and the alternating pattern for 4 and 6.
void Volley(FldUnit* gun, FldUnitCtx* ctx) {
    const bool charged = gun->value != 0;
    switch (gun->param) {
    case 1:
        Play(SE_BUBBLE);
        FireCounted(gun, ROW_SPREAD3, gun->count1, ctx);
        ++gun->count1;
        break;
    case 2:
        Play(SE_ENE_SHOT2);
        FireCounted(gun, ROW_STONE, gun->count1, ctx);
        ++gun->count1;
        break;
    case 3:
        FireReserved(gun, ROW_STRAIGHT, 1, ctx);
        FireReserved(gun, ROW_STRAIGHT, 2, ctx);
        break;
    case 4:
        Play(SE_BUBBLE);
        // Even volleys send the level shot and the wide pair of SPREAD5, odd ones the narrow pair.
        if (gun->count1 % 2 == 0) {
            for (int32_t p : {0, 1, 2}) {
                FireReserved(gun, ROW_SPREAD5, p, ctx);
            }
        } else {
            for (int32_t p : {3, 4}) {
                FireReserved(gun, ROW_SPREAD5, p, ctx);
            }
        }
        ++gun->count1;
        break;
    case 5:
        FireReserved(gun, ROW_STRAIGHT, charged ? 3 : 0, ctx);
        break;
    case 6:
        Play(SE_BUBBLE);
        if (gun->count1 % 2 == 0) {
            for (int32_t p : {3, 4}) {
                FireReserved(gun, ROW_SPREAD5, p, ctx);
            }
        } else {
            FireReserved(gun, ROW_SPREAD5, 0, ctx);
        }
        ++gun->count1;
        break;
    case 8:
        FireReserved(gun, ROW_DIAGONAL, charged ? 3 : 0, ctx);
        break;
    default:
        break;
    }
}

void Stream(FldUnit* gun, FldUnitCtx* ctx) {
    // A parameter beyond the table gets an empty row, whose period of 0 ends the gun at once.
    const StreamRow row = gun->param < 11 ? STREAMS[gun->param] : StreamRow{};
    if (row.period == 0) {
        gun->flags = 0;
        return;
    }
    ++gun->count2;
    // A remainder of 1 makes the first act fire immediately. The period must be at least 2,
    // because a remainder by 1 is never 1.
    if (gun->count2 % row.period == 1) {
        Volley(gun, ctx);
    }
    // Tested after the volley, so a volley on the last count still goes out. With period 3 and a
    // charged limit of 6, volleys fall on 1, 4 and 7, and the gun ends on 7.
    if (gun->count2 > (gun->value ? row.chargedLimit : row.limit)) {
        gun->flags = 0;
    }
}

void ChargeBar(FldUnit* gun) {
    // count1 grows while count2 runs from 1 to 39, so it stops at 39. Less the 3 below, that is
    // 36, the exact width of the bar. It is advanced before the g_draw test, so the count doesn't
    // depend on drawing.
    if (gun->count2 > 0 && gun->count2 < CHARGE_FRAMES) {
        ++gun->count1;
    }
    if (!g_draw) {
        return;
    }
    const float bx = gun->dir == 0 ? gun->x + 5 : gun->x - 5;
    const float by = gun->y - 14;
    const int32_t e = gun->count1 - 3;
    g_draw->PutSprite(3, bx, by, FRect{172, 96, 208, 104});
    if (e > 0) {
        // The width grows by 1 and x by a half, so the piece extends in one direction: at e = 10
        // it sits at bx - 13, at e = 36 at bx, in line with the frame drawn above.
        g_draw->PutSprite(3, bx - 18 + (float)e / 2, by, FRect{172, 104, 172 + (float)e, 112});
    }
    if (gun->value) {
        // Four-step blink at full charge: the bright bar shows on steps 2 and 3 and is left out on
        // 0 and 1.
        if (++gun->aux >= 4) {
            gun->aux = 0;
        }
        if (gun->aux == 2 || gun->aux == 3) {
            g_draw->PutSprite(3, bx, by, FRect{172, 112, 208, 120});
        }
    }
}

// Mode 0 is charging, mode 1 is streaming. In mode 0 the gun is set beside its owner on every act;
// in mode 1 this code leaves the position alone but still copies the direction. A stream therefore
// leaves from the place of release and turns with the owner.
void GunAct(FldUnit* gun, FldUnitCtx* ctx) {
    FldUnit* owner = gun->owner;
    if (!owner) {
        gun->flags = 0;
        return;
    }
    gun->dir = owner->dir;
    if (gun->mode == 0) {
        gun->x = gun->dir ? owner->x + 5 : owner->x - 5;
        gun->y = owner->y + 2;
        if (owner->stateBits & UNIT_STATE_SHOOTING) {
            if (gun->count2 <= CHARGE_FRAMES) {
                // Counting stops at 41, so the sound plays once however long the charge is held.
                // The charge itself counts as full from 40, one act earlier.
                if (++gun->count2 == CHARGE_FRAMES + 1) {
                    Play(SE_CHARGE_ON);
                }
                // Steps come at 10, 20 and 30 acts of charging. Holding for 25 acts gives 2 steps,
                // and so a dash counter of 20.
                if (gun->param == 10 && (gun->count2 == 10 || gun->count2 == 20 || gun->count2 == 30)) {
                    ++gun->moneyPopAge;
                }
            }
            gun->value = gun->count2 >= CHARGE_FRAMES ? 1 : 0;
        } else {
            Release(gun, ctx);
            // Still active means that Release chose a stream. count2 changes here from charge time
            // to stream time, so it is cleared before Stream, which fires the first volley in this
            // same act.
            if (gun->flags & UNIT_ACTIVE) {
                gun->mode = 1;
                gun->count2 = 0;
                Stream(gun, ctx);
            }
        }
    } else {
        Stream(gun, ctx);
    }
    // Release or Stream may have ended the gun above, and an ended gun must not be drawn.
    if (!(gun->flags & UNIT_ACTIVE)) {
        return;
    }
    if (gun->param == 10) {
        ChargeBar(gun);
    } else {
        FldUnit_Animate(gun, 2, 0, gun->value ? 4 : 0, 2, 1);
    }
}

// --- Simple shots
// -------------------------------------------------------------------------------------------

struct Velocity {
    float vx, vy;
};

// Table speeds are written for a shot going right; dir 0 flips x only. A parameter past the end of
// the table falls back to entry 0, the level shot. The unit's value becomes its damage and has to
// fit a signed byte.
void SimpleInit(FldUnit* shot, const Velocity* table, int32_t count) {
    shot->damage = (int8_t)shot->value;
    shot->contactBits |= UNIT_CONTACT_HITS;
    shot->drawBits |= UNIT_DRAW_NO_MIRROR;
    const Velocity v = table[shot->param < count ? shot->param : 0];
    shot->vx = shot->dir == 0 ? -v.vx : v.vx;
    shot->vy = v.vy;
}

void SimpleAct(FldUnit* shot, FldUnitCtx* ctx) {
    // The shot moves on 30 acts and pops on the 31st, so the level shot at speed 4 travels 120.
    if (++shot->count2 <= 30) {
        Move(shot);
        FldUnit_AnimateStrip(shot, 2, 2, 1);
    } else {
        Effect(ctx, SRT_POP, shot->x, shot->y);
        FldUnit_Kill(shot);
    }
}

// Shared handler of the spread shots. With anyWall, touching one wall bit ends the shot. Without
// it, only a side wall or being squeezed between ceiling and floor does, and the shot takes the
// context's position even when it goes on, so it can slide along a floor or ceiling.
bool Simple(FldUnit* shot, int32_t message, FldUnitCtx* ctx, const Velocity* table, int32_t count,
            bool anyWall) {
    switch (message) {
    case UNIT_MSG_INIT:
        SimpleInit(shot, table, count);
        if (anyWall && shot->parts) {
            FldUnit_RandomizeAnim(&shot->parts[0], 2, 1);
        }
        return true;
    case UNIT_MSG_ACT:
        SimpleAct(shot, ctx);
        return true;
    case UNIT_MSG_PLACE: {
        const uint8_t b = shot->hitBits;
        const bool ends = anyWall ? (b & WALL_BITS) != 0
                                  : (b & (HIT_LEFT | HIT_RIGHT)) || ((b & HIT_CEILING) && (b & HIT_FLOOR));
        if (!anyWall || ends) {
            Take(shot, ctx);
        }
        if (ends) {
            HitWall(shot, ctx);
            FldUnit_Kill(shot);
        }
        return true;
    }
    case UNIT_MSG_VANISH:
        FldUnit_Kill(shot);
        return true;
    default:
        return false;
    }
}

constexpr Velocity SPREAD3[] = {{4, 0}, {3.8f, -1.1f}, {3.8f, 1.1f}};
constexpr Velocity SPREAD5[] = {{4, 0}, {3.5f, -1.3f}, {3.5f, 1.3f}, {3.7f, -0.7f}, {3.7f, 0.7f}};
constexpr Velocity SPREAD3B[] = {{4, 0}, {3.5f, -1.5f}, {3.5f, 1.5f}};

// --- Stone
// ----------------------------------------------------------------------------------------------------

void StoneAct(FldUnit* stone) {
    FldUnit* owner = stone->owner;
    // Modes: 0 held at the owner's side, 1 launched, 2 has bounced and may still touch the wall, 3
    // clear of walls after a bounce. A missing owner launches the stone just as the end of
    // shooting does. The launch act runs on into the flight code below.
    if (stone->mode == 0) {
        if (owner && (owner->stateBits & UNIT_STATE_SHOOTING)) {
            stone->dir = owner->dir;
            stone->x = owner->dir ? owner->x + 5 : owner->x - 5;
            stone->y = owner->y + 2;
        } else {
            stone->mode = 1;
            stone->damage = (int8_t)stone->value;
            stone->contactBits |= UNIT_CONTACT_HITS | UNIT_CONTACT_BREAKER;
            stone->vx = stone->dir ? 2.0f : -2.0f;
            stone->vy = -1;
        }
    }
    if (stone->mode >= 1) {
        // Drag takes 0.005 per act and snaps to 0 inside that band, so the sign can't flicker.
        // From 2.0 it would need about 400 acts to stop.
        if (stone->vx > 0.005f) {
            stone->vx -= 0.005f;
        } else if (stone->vx < -0.005f) {
            stone->vx += 0.005f;
        } else {
            stone->vx = 0;
        }
        stone->vy += 0.04f;
        if (stone->vy > 3) {
            stone->vy = 3;
        }
        Move(stone);
        // Leaving the wall is what arms the stone: without this step the contact that caused the
        // bounce could be counted as the next landing and end it.
        if (stone->mode == 2 && !(stone->hitBits & WALL_BITS)) {
            stone->mode = 3;
        }
        // The stone has no time limit; it goes when the player is no longer in the box around it.
        if (!FldUnit_PlayerInBox(stone, 320, 320, 320, 320)) {
            FldUnit_Kill(stone);
            return;
        }
    }
    if (stone->mode == 0) {
        FldUnit_AnimateStrip(stone, 0, 3, -1);
    } else {
        FldUnit_AnimateStrip(stone, 2, 3, stone->mode == 1 ? 1 : 3);
    }
}

void StonePlace(FldUnit* stone, FldUnitCtx* ctx) {
    // A held stone accepts only the height; its x stays at the owner's side as StoneAct set it.
    if (stone->mode == 0) {
        if (ctx) {
            stone->y = ctx->y;
        }
        return;
    }
    const uint8_t b = stone->hitBits;
    if ((b & HIT_CEILING) && stone->vy < 0) {
        stone->vy = 0;
    }
    if (b & HIT_FLOOR) {
        // First floor contact throws the stone up again at -1 and sets mode 2. After it has been
        // clear of walls, the next floor contact ends it, before Take is reached.
        if (stone->mode == 3) {
            HitWall(stone, ctx);
            FldUnit_Kill(stone);
            return;
        }
        stone->vy = -1;
        stone->mode = 2;
        Play(SE_HIT_WALL);
    }
    Take(stone, ctx);
    // Only a wall in the direction of travel reflects, so a stone already moving away isn't turned
    // back into it. Speed 2 becomes -0.6. Mode 2 is set again even from mode 3, which grants
    // another bounce off the floor.
    if (((b & HIT_LEFT) && stone->vx < 0) || ((b & HIT_RIGHT) && stone->vx > 0)) {
        stone->vx = -0.3f * stone->vx;
        stone->mode = 2;
        Play(SE_HIT_WALL);
    }
}

// --- Lasers
// -----------------------------------------------------------------------------------------------------

void StraightAct(FldUnit* laser, FldUnitCtx* ctx) {
    // Parameters 1 and 2 start in mode 1 and fan out before levelling; the rest start in mode 4.
    // Facing right, parameter 1 makes three moves of (6, -3), one of 6 along x, then 27 of 8: 18 +
    // 6 + 216 = 240. A laser starting in mode 4 makes 30 moves of 8, also 240, so both kinds have
    // the same reach.
    switch (laser->mode) {
    case 1:
        if (++laser->count2 <= 2) {
            Move(laser);
            FldUnit_SetFrame(laser, 0, laser->param == 1 ? 1 : 3);
            return;
        }
        laser->mode = 2;
        [[fallthrough]];
    case 2:
        Move(laser);
        FldUnit_SetFrame(laser, 0, laser->param == 1 ? 2 : 4);
        laser->mode = 3;
        break;
    case 3:
        laser->x += laser->vx;
        FldUnit_SetFrame(laser, 0, 0);
        laser->mode = 4;
        break;
    case 4:
        if (++laser->count2 > 30) {
            Effect(ctx, SRT_POP, laser->x, laser->y);
            FldUnit_Kill(laser);
            return;
        }
        laser->vy = 0;
        laser->vx = laser->dir ? 8.0f : -8.0f;
        Move(laser);
        FldUnit_SetFrame(laser, 0, laser->param == 3 ? 5 : 0);
        break;
    default:
        break;
    }
}

// The hit effects come after Take, so they appear at the context's position. The answer is true
// whether or not a wall was met.
bool LaserPlace(FldUnit* laser, FldUnitCtx* ctx) {
    if (laser->mode != 0 && (laser->hitBits & WALL_BITS)) {
        Take(laser, ctx);
        HitWall(laser, ctx);
        FldUnit_Kill(laser);
    }
    return true;
}

void DiagonalAct(FldUnit* laser, FldUnitCtx* ctx) {
    if (laser->mode == 1) {
        if (++laser->count2 <= 2) {
            Move(laser);
            // Up while going right and down while going left have the same slope and share frame
            // 1; the other two combinations share frame 2.
            const bool first = laser->param == 1 ? laser->vx > 0 : laser->vx < 0;
            FldUnit_SetFrame(laser, 0, first ? 1 : 2);
            return;
        }
        // The third act halves the climb, raises x speed from 6 to 8 and goes straight on into
        // mode 2, so count2 advances twice in it. Parameter 1 thus rises 4 + 4 + 2 = 10 and then
        // flies level, as vy is cleared after that move.
        laser->vy = laser->vy / 2;
        laser->vx = laser->vx * 4 / 3;
        laser->mode = 2;
    }
    if (laser->mode == 2) {
        if (++laser->count2 <= 30) {
            Move(laser);
            laser->vy = 0;
            FldUnit_SetFrame(laser, laser->param == 3 ? 1 : 0, 0);
        } else {
            Effect(ctx, SRT_POP, laser->x, laser->y);
            FldUnit_Kill(laser);
        }
    }
}

// --- Missiles, blasts and clouds --------------------------------------------------------------------------

void MissileAct(FldUnit* missile, FldUnitCtx* ctx, bool second) {
    // Flies for at most 120 acts and then ends in a puff, without a blast.
    if (++missile->count2 > 120) {
        Effect(ctx, SRT_PUFF, missile->x, missile->y);
        FldUnit_Kill(missile);
        return;
    }
    // INIT sets no speed, so the missile builds it up here: 0.1 per act reaches the cap of 4 after
    // 40 acts from rest.
    if (missile->dir) {
        missile->vx += 0.1f;
        if (missile->vx > 4) {
            missile->vx = 4;
        }
    } else {
        missile->vx -= 0.1f;
        if (missile->vx < -4) {
            missile->vx = -4;
        }
    }
    // Only the wall ahead sets it off; floor, ceiling and the wall behind are ignored. The test
    // precedes Move, so the blast appears at the last position and not one step inside the wall.
    // Blast parameters 1 and 2 select half sizes 16 and 32.
    if (missile->hitBits & (missile->dir ? HIT_RIGHT : HIT_LEFT)) {
        Play(SE_DESTROY2);
        Unowned(ctx, ROW_BLAST, missile->x, missile->y, 0, second ? 2 : 1);
        Effect(ctx, SRT_EXPLOSION, missile->x, missile->y, 0, second ? 4 : 2);
        FldUnit_Kill(missile);
        return;
    }
    Move(missile);
    if (missile->count2 % 4 == 0) {
        Effect(ctx, SRT_SPARK, missile->x, missile->y, 0, SparkParam(missile));
    }
    if (second) {
        FldUnit_Animate(missile, 2, 0, 1, 4, 2);
    } else {
        FldUnit_SetFrame(missile, 0, 1);
    }
}

bool Missile(FldUnit* missile, int32_t message, FldUnitCtx* ctx, bool second) {
    switch (message) {
    case UNIT_MSG_INIT:
        missile->damage = (int8_t)missile->value;
        missile->contactBits |= UNIT_CONTACT_HITS;
        return true;
    case UNIT_MSG_PLACE:
        Take(missile, ctx);
        return true;
    case UNIT_MSG_ACT:
        MissileAct(missile, ctx, second);
        return true;
    case UNIT_MSG_VANISH:
        FldUnit_Kill(missile);
        return true;
    default:
        return false;
    }
}

// Blasts and clouds hurt on their first act only.
void FirstActDamage(FldUnit* shot) {
    // count2 has to be 0 on the first act. Later acts write 0 to damage while the animation
    // continues, so a lingering blast doesn't hurt again.
    shot->damage = shot->count2 == 0 ? (int8_t)shot->value : 0;
    ++shot->count2;
}

// --- Poison and bomb ---------------------------------------------------------------------------------------

bool FindNpc(const FldUnit* shot, float* x, float* y) {
    return g_field && g_field->NpcAtUnit(shot, x, y);
}

void PoisonBurst(FldUnit* poison, FldUnitCtx* ctx) {
    // Pairs of direction and parameter. Entries 1 and 2 of SPREAD3B are the rising and falling
    // shots, so both directions together give four diagonals.
    const int32_t shots[4][2] = {{0, 1}, {1, 1}, {0, 2}, {1, 2}};
    for (const auto& s : shots) {
        Unowned(ctx, ROW_SPREAD3B, poison->x, poison->y, s[0], s[1]);
    }
    FldUnit_Kill(poison);
}

void PoisonAct(FldUnit* poison, FldUnitCtx* ctx) {
    float nx = 0, ny = 0;
    if (FindNpc(poison, &nx, &ny)) {
        poison->x = nx;
        poison->y = ny;
        // 50 marks a shot that has caught an NPC. Free flight ends at 26, so it can't reach this
        // number by counting.
        poison->count2 = 50;
        if (poison->aux == 0) {
            Effect(ctx, SRT_POP, poison->x, poison->y);
            poison->drawBits |= UNIT_DRAW_HIDDEN;
        }
        // Four pulses of damage are dealt and the act after the fourth removes the shot.
        if (poison->aux >= 4) {
            FldUnit_Kill(poison);
            return;
        }
        // INIT sets count1 to 28, so the first act on an NPC hurts at once and also raises aux,
        // which keeps the pop above to a single one. Later pulses are 29 acts apart: acts 1, 30,
        // 59 and 88. Damage is cleared on the acts between them.
        if (++poison->count1 > 28) {
            poison->count1 = 0;
            poison->damage = (int8_t)poison->value;
            poison->aux += 1;
            Effect(ctx, SRT_SPARKLE, poison->x, poison->y - 4, 1);
        } else {
            poison->damage = 0;
        }
        return;
    }
    // The NPC it held is gone, so the shot ends here instead of flying on or bursting.
    if (poison->count2 == 50) {
        FldUnit_Kill(poison);
        return;
    }
    if (++poison->count2 > 25) {
        Effect(ctx, SRT_POP, poison->x, poison->y);
        PoisonBurst(poison, ctx);
        return;
    }
    Move(poison);
    FldUnit_AnimateStrip(poison, 2, 2, 1);
}

void BombAct(FldUnit* bomb, FldUnitCtx* ctx) {
    float nx = 0, ny = 0;
    // Found an NPC, reached the 36th act or touched a wall: whichever comes first ends the flight.
    // Walls are read here because the bomb has no PLACE case.
    if (!FindNpc(bomb, &nx, &ny) && ++bomb->count2 <= 35 && !(bomb->hitBits & WALL_BITS)) {
        Move(bomb);
        FldUnit_AnimateStrip(bomb, 2, 2, 1);
        return;
    }
    Effect(ctx, SRT_BURST, bomb->x, bomb->y);
    // Parameters 1 to 4 are the fixed directions left, up, right and down. These units may burst
    // into four diagonal shots themselves, and all of it is unowned, so a bomb costs its owner one
    // reservation.
    for (int32_t p = 1; p <= 4; ++p) {
        Unowned(ctx, ROW_DIRECTIONAL, bomb->x, bomb->y, 0, p);
    }
    FldUnit_Kill(bomb);
}

// --- Dashes
// ----------------------------------------------------------------------------------------------------

void TakeOwner(FldUnit* dash) {
    FldUnit* owner = dash->owner;
    if (!owner) {
        return;
    }
    // The player is switched to its dash state. Another owner instead gets the no-mirror bit and,
    // for a dash with dir not 0, a sheet position one cell further on; Shot_EndDash reverses both.
    if (IsLivingPlayer(owner)) {
        SetSpeed(owner, 0, 0);
        g_mpcState = MPC_DASH;
    } else {
        SetSpeed(owner, 0, 0);
        owner->drawBits |= UNIT_DRAW_NO_MIRROR;
        if (dash->dir != 0) {
            owner->sheetX = (int16_t)(owner->sheetX + owner->cellW);
        }
    }
}

// The dash leads in x and the owner leads in y: the owner is pulled along to the dash's new x,
// while the dash takes over the owner's height.
void Carry(FldUnit* dash) {
    dash->x += dash->vx;
    if (FldUnit* owner = dash->owner) {
        dash->y = owner->y;
        owner->x = dash->x;
        owner->y = dash->y;
    }
}

// A timed dash. For the player, death ends it without touching g_mpcState, and pressing swim ends
// it early with the same forward speed of 2 as running out of time. Other owners only have the
// time limit.
void DashAct(FldUnit* dash, FldUnitCtx* ctx) {
    FldUnit* owner = dash->owner;
    const float away = dash->dir ? 2.0f : -2.0f;
    const float back = dash->dir ? -1.5f : 1.5f;
    if (owner && owner->act == Mpc_Act) {
        if (g_mpcState == MPC_DEAD) {
            Shot_EndDash(dash);
            return;
        }
        const bool swim = SwimPressed();
        // count2 is lowered before the test, so a counter of 10 carries the owner on 9 acts and
        // ends on the tenth.
        if (swim || --dash->count2 <= 0) {
            SetSpeed(owner, away, 0);
            g_mpcState = MPC_NORMAL;
            Shot_EndDash(dash);
            return;
        }
        SetSpeed(owner, back, -0.2f);
    } else {
        if (--dash->count2 <= 0) {
            SetSpeed(owner, away, 0);
            Shot_EndDash(dash);
            return;
        }
        SetSpeed(owner, back, -0.2f);
    }
    Carry(dash);
    if (dash->count2 % 5 == 0) {
        Effect(ctx, SRT_SPARK, dash->x, dash->y, 0, SparkParam(dash));
    }
}

// Has no time limit: it runs until the player dies or presses swim, the dash leaves the view by
// the given margins, or PLACE reports a wall.
void ChargedDashAct(FldUnit* dash, FldUnitCtx* ctx) {
    FldUnit* owner = dash->owner;
    if (owner && owner->act == Mpc_Act) {
        if (g_mpcState == MPC_DEAD) {
            Shot_EndDash(dash);
            return;
        }
        if (SwimPressed()) {
            g_mpcState = MPC_NORMAL;
            Shot_EndDash(dash);
            return;
        }
    }
    if (FldUnit_IsOffView(dash, 64, 32)) {
        Shot_EndDash(dash);
        return;
    }
    Carry(dash);
    SetSpeed(owner, dash->dir ? 2.0f : -2.0f, 0);
    if (++dash->count2 % 6 == 0) {
        Effect(ctx, SRT_SPARK, dash->x, dash->y, 0, SparkParam(dash));
    }
}

} // namespace

bool Shot_Fire(FldUnit* unit, int32_t row, int32_t param, ReqUnit* requests) {
    // The new unit gets the gun's owner, not the gun, as its owner, so it doesn't depend on the
    // gun, which may end in the same act. False means that there was no stack or that it refused.
    return requests &&
           requests->PushFull(UNIT_KIND_BLLT, row, unit->x, unit->y, unit->dir, param, unit->owner);
}

bool BlltAct_Spread3(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    return Simple(unit, message, ctx, SPREAD3, 3, false);
}

bool BlltAct_Stone(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->drawBits |= UNIT_DRAW_NO_MIRROR;
        return true;
    case UNIT_MSG_ACT:
        StoneAct(unit);
        return true;
    case UNIT_MSG_PLACE:
        StonePlace(unit, ctx);
        return true;
    case UNIT_MSG_VANISH:
        FldUnit_Kill(unit);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Gun(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        Play(SE_CHARGE);
        unit->drawBits |= UNIT_DRAW_NO_MIRROR;
        if (unit->owner) {
            unit->dir = unit->owner->dir;
        }
        // In the gun, value is the charge flag and not damage, so it must start at 0 whatever the
        // unit was created with.
        unit->value = 0;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        GunAct(unit, ctx);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Straight(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->mode = 1;
        unit->damage = (int8_t)unit->value;
        unit->contactBits |= UNIT_CONTACT_HITS | UNIT_CONTACT_BREAKER;
        if (unit->param == 1) {
            unit->vx = 6;
            unit->vy = -3;
        } else if (unit->param == 2) {
            unit->vx = 6;
            unit->vy = 3;
        } else {
            unit->vx = 8;
            unit->vy = 0;
            unit->mode = 4;
        }
        if (unit->dir == 0) {
            unit->vx = -unit->vx;
        }
        return true;
    case UNIT_MSG_ACT:
        StraightAct(unit, ctx);
        return true;
    case UNIT_MSG_PLACE:
        return LaserPlace(unit, ctx);
    case UNIT_MSG_VANISH:
        FldUnit_Kill(unit);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Spread5(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    return Simple(unit, message, ctx, SPREAD5, 5, true);
}

bool BlltAct_Blast(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->contactBits |= UNIT_CONTACT_HITS | UNIT_CONTACT_BREAKER;
        // Other parameters, such as the 0 sent by the charged dash, keep the size the unit already
        // has.
        if (unit->param == 1 || unit->param == 2) {
            const uint8_t half = unit->param == 1 ? 16 : 32;
            unit->touchW = unit->touchH = unit->hitW = unit->hitH = half;
        }
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        FirstActDamage(unit);
        FldUnit_AnimateStrip(unit, 3, 5, 2);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Accel(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    return Missile(unit, message, ctx, false);
}

bool BlltAct_Accel2(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    return Missile(unit, message, ctx, true);
}

bool BlltAct_Diagonal(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->mode = 1;
        unit->damage = (int8_t)unit->value;
        unit->contactBits |= UNIT_CONTACT_HITS | UNIT_CONTACT_BREAKER;
        unit->drawBits |= UNIT_DRAW_NO_MIRROR;
        unit->vx = unit->dir ? 6.0f : -6.0f;
        if (unit->param == 1) {
            unit->vy = -4;
        } else if (unit->param == 2) {
            unit->vy = 4;
        } else {
            unit->vy = 0;
            unit->vx = unit->vx * 4 / 3;
            unit->mode = 2;
        }
        return true;
    case UNIT_MSG_ACT:
        DiagonalAct(unit, ctx);
        return true;
    case UNIT_MSG_PLACE:
        return LaserPlace(unit, ctx);
    case UNIT_MSG_VANISH:
        FldUnit_Kill(unit);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Cloud(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->contactBits |= UNIT_CONTACT_HITS | UNIT_CONTACT_BREAKER;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        FirstActDamage(unit);
        // count2 has just been raised, so bursts come on acts 4, 8, 12 and so on, at a random
        // offset of -16 to 15 on both axes.
        if (unit->count2 % 4 == 0) {
            const float x = unit->x - 16 + (float)(Rand_Next() % 32);
            const float y = unit->y - 16 + (float)(Rand_Next() % 32);
            Effect(ctx, SRT_BURST, x, y);
        }
        FldUnit_AnimateStrip(unit, 3, 5, 2);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Directional(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT: {
        unit->aux = 0;
        // One below the pulse threshold in PoisonAct, so the first contact deals damage without
        // waiting.
        unit->count1 = 28;
        unit->drawBits |= UNIT_DRAW_NO_MIRROR;
        const Velocity table[5] = {{4, 0}, {-4, 0}, {0, -4}, {4, 0}, {0, 4}};
        const Velocity v = table[unit->param < 5 ? unit->param : 0];
        // Only parameter 0 follows the unit's facing; 1 to 4 are absolute directions and ignore
        // dir.
        unit->vx = unit->param == 0 && unit->dir == 0 ? -v.vx : v.vx;
        unit->vy = v.vy;
        return true;
    }
    case UNIT_MSG_ACT:
        PoisonAct(unit, ctx);
        return true;
    case UNIT_MSG_PLACE:
        if (unit->hitBits & WALL_BITS) {
            HitWall(unit, ctx);
            PoisonBurst(unit, ctx);
        } else {
            FldUnit_Kill(unit);
        }
        return true;
    case UNIT_MSG_VANISH:
        FldUnit_Kill(unit);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Spread3b(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    return Simple(unit, message, ctx, SPREAD3B, 3, false);
}

bool BlltAct_Bomb(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->damage = (int8_t)unit->value;
        unit->contactBits |= UNIT_CONTACT_HITS;
        unit->drawBits |= UNIT_DRAW_NO_MIRROR;
        unit->vy = 0;
        unit->vx = unit->dir ? 3.7f : -3.7f;
        return true;
    case UNIT_MSG_ACT:
        BombAct(unit, ctx);
        return true;
    case UNIT_MSG_VANISH:
        FldUnit_Kill(unit);
        return true;
    default:
        return false;
    }
}

bool BlltAct_Dash(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->vx = unit->dir ? 3.141f : -3.141f;
        unit->contactBits |= UNIT_CONTACT_HITS | UNIT_CONTACT_BREAKER;
        unit->damage = (int8_t)unit->value;
        // Length of the dash: 10 plus 5 per charge step, so 3 steps give 25. A parameter above 3
        // falls back to 10.
        unit->count2 = (int16_t)(10 + 5 * (unit->param <= 3 ? unit->param : 0));
        TakeOwner(unit);
        return true;
    case UNIT_MSG_ACT:
        DashAct(unit, ctx);
        return true;
    case UNIT_MSG_PLACE:
        if (unit->hitBits & WALL_BITS) {
            if (IsLivingPlayer(unit->owner)) {
                g_mpcState = MPC_NORMAL;
            }
            if (g_camera) {
                g_camera->SetShake(5);
            }
            Play(SE_QUAKE);
            Shot_EndDash(unit);
        }
        return true;
    case UNIT_MSG_VANISH:
        // Ended through Shot_EndDash and not a plain kill, because the owner's sprite changes have
        // to be undone.
        Shot_EndDash(unit);
        return true;
    default:
        return false;
    }
}

bool BlltAct_ChargedDash(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->vx = unit->dir ? 4.5f : -4.5f;
        unit->damage = (int8_t)unit->value;
        TakeOwner(unit);
        return true;
    case UNIT_MSG_ACT:
        ChargedDashAct(unit, ctx);
        return true;
    case UNIT_MSG_PLACE:
        if (unit->hitBits & WALL_BITS) {
            if (IsLivingPlayer(unit->owner)) {
                g_mpcState = MPC_NORMAL;
            }
            // Throws the owner back against the direction of the dash and slightly up. This is
            // done before Shot_EndDash, while the dash unit is still in use.
            SetSpeed(unit->owner, unit->dir == 0 ? 1.5f : -1.5f, -0.5f);
            if (g_camera) {
                g_camera->SetShake(10);
            }
            Play(SE_QUAKE);
            Unowned(ctx, ROW_BLAST, unit->x, unit->y, 0, 0);
            Shot_EndDash(unit);
        }
        return true;
    case UNIT_MSG_VANISH:
        Shot_EndDash(unit);
        return true;
    default:
        return false;
    }
}

void Shot_EndDash(FldUnit* dash) {
    if (FldUnit* owner = dash->owner) {
        // The no-mirror bit tells whether TakeOwner moved the sheet position, so it has to be read
        // before it is cleared below. The dash must keep its dir throughout: a sheetX of 32 with
        // cells 16 wide went to 48 and returns to 32 only if dir is still not 0.
        if ((owner->drawBits & UNIT_DRAW_NO_MIRROR) && dash->dir != 0) {
            owner->sheetX = (int16_t)(owner->sheetX - owner->cellW);
        }
        owner->drawBits &= (uint8_t)~UNIT_DRAW_NO_MIRROR;
    }
    FldUnit_Kill(dash);
}
