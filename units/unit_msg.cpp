/*
 * Routes messages to a unit's act routine with a fallback, and supplies the shared reactions for
 * damage, wear, removal, animation and distance tests. A hit enters at FldUnit_OnHit, which
 * settles the struck unit and then hands the attacker to FldUnit_WearOut; a spent attacker leaves
 * through Shot_EndDash or FldUnit_Kill. Effects and drops go out as pushes on ctx->requests and
 * are skipped when that is null. Random numbers are drawn before such null checks, so the shared
 * rand sequence does not depend on them.
 */
#include "units/unit_msg.h"

#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/qv_flag.h"
#include "engine/rand.h"
#include "field/eve_reader.h"
#include "field/gauge.h"
#include "field/req_unit.h"
#include "sound/se_bank.h"
#include "units/mpc.h"
#include "units/shot.h"

#include <algorithm>

namespace {

// Owner links longer than every pool together can only be a loop of reused slots.
constexpr int OWNER_LINKS_MAX = 1024;

// Effect and NPC rows that a hit requests.
constexpr int32_t SRT_PUFF = 0;
constexpr int32_t SRT_BURST = 2;
constexpr int32_t SRT_SPARK = 5;
constexpr int32_t SRT_DEBRIS = 9;
constexpr int32_t NPC_COIN = 21;
constexpr int32_t NPC_DROP_WORM = 38;
constexpr int32_t SE_HIT_WALL = 21;

// Frames a hurt unit blinks (plus the old low bit).
constexpr uint8_t HURT_BLINK = 30;
// How far the player must be outside a touched event unit's box before it can be touched again.
constexpr float TOUCH_LATCH_MARGIN = 12.0f;

// rand() mod n, drawn even when n is 0 (then 0) so that the sequence does not depend on n.
int32_t RandBelow(int32_t n) {
    const int32_t r = Rand_Next();
    return n > 0 ? r % n : 0;
}

bool IsDash(const FldUnit* unit) {
    // The kind is told by the act pointer, so a dash gets its special ending only while act still
    // points to one of these two routines.
    return unit->act == BlltAct_Dash || unit->act == BlltAct_ChargedDash;
}

} // namespace

// Row 3, for example, has hurt slot 18, death slot 14 and 4 debris effects. Row 0 is silent and
// scatters nothing.
const DamageSoundRow g_damageSoundTable[DAMAGE_SOUND_ROW_COUNT] = {
    {0, 0, 0},   {16, 13, 2}, {17, 13, 3}, {18, 14, 4}, {23, 0, 0},
    {19, 15, 6}, {24, 0, 0},  {9, 12, 2},  {21, 13, 3}, {59, 14, 3},
};

void FldUnit_PlaySound(int32_t slot) {
    if (slot != 0 && g_seBank) {
        g_seBank->Play(slot);
    }
}

const DamageSoundRow& FldUnit_DamageSounds(uint8_t soundRow) {
    return g_damageSoundTable[soundRow < DAMAGE_SOUND_ROW_COUNT ? soundRow : 0];
}

bool FldUnit_Send(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    // A routine may do its own work and still return false to have the default handling run after
    // it; true stops the message here.
    if (unit->act && unit->act(unit, message, arg, ctx)) {
        return true;
    }
    return FldUnit_DefaultAct(unit, message, arg, ctx);
}

bool FldUnit_DefaultAct(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    // Counts as handled although nothing is done, unlike the default case, whose false shows that
    // neither side took the message.
    case UNIT_MSG_INIT:
    case UNIT_MSG_HIT:
    case UNIT_MSG_ACT:
    case UNIT_MSG_MODE:
        return true;
    case UNIT_MSG_PLACE:
        if (ctx) {
            unit->x = ctx->x;
            unit->y = ctx->y;
        }
        return true;
    case UNIT_MSG_DRAWPOS:
        if (unit->parts) {
            unit->parts[0].x = unit->x;
            unit->parts[0].y = unit->y;
        }
        return true;
    default:
        return false;
    }
}

FldUnit* FldUnit_RootOwner(FldUnit* unit) {
    // A loop of links ends after 1024 steps at whichever unit was reached. The walk only moves to
    // a non-null owner, so a non-null argument gives a non-null result, which FldUnit_Kill relies
    // on.
    for (int i = 0; i < OWNER_LINKS_MAX && unit && unit->owner; ++i) {
        unit = unit->owner;
    }
    return unit;
}

void FldUnit_Kill(FldUnit* unit) {
    unit->flags = 0;
    FldUnit* root = FldUnit_RootOwner(unit);
    if (root->liveShots > 0) {
        --root->liveShots;
    }
}

void FldUnit_RandomizeAnim(FldUnitPart* part, int32_t frames, int32_t waits) {
    const int32_t frame = RandBelow(frames);
    const int32_t wait = RandBelow(waits);
    if (part) {
        part->frame = (uint8_t)frame;
        part->wait = (uint8_t)wait;
    }
}

void FldUnit_SpawnSpark(FldUnit* unit, FldUnitCtx* ctx) {
    // With hitW 8 the draw is 0 to 15, which puts the spark from x - 8 to x + 7.
    const int32_t dx = RandBelow(2 * unit->hitW);
    const int32_t dy = RandBelow(2 * unit->hitH);
    if (ctx && ctx->requests) {
        ctx->requests->PushFull(UNIT_KIND_SRT, SRT_SPARK, unit->x - unit->hitW + (float)dx,
                                unit->y - unit->hitH + (float)dy, 0, unit->dir == 0 ? 2 : 0, nullptr);
    }
}

void FldUnit_OnHit(FldUnit* unit, FldUnit* attacker, FldUnitCtx* ctx, bool explode) {
    if (!attacker) {
        return;
    }
    ReqUnit* requests = ctx ? ctx->requests : nullptr;
    const bool wears = (unit->contactBits & UNIT_CONTACT_WEARS) != 0;
    // A unit with UNIT_CONTACT_WEARS takes no damage; it only costs the attacker a life, with the
    // wall sound if that was the last one.
    if (!wears) {
        const int32_t d = -(int32_t)attacker->damage;
        // A unit already at 0 may still be active, for example during its death event. Returning
        // here prevents a second burst and drop, and leaves the attacker unworn.
        if (unit->life == 0) {
            return;
        }
        const DamageSoundRow& sounds = FldUnit_DamageSounds(unit->soundRow);
        if (d != 0) {
            // The low bit survives the restart: 0 becomes 30, while 1 or 45 becomes 31.
            unit->invincible = (uint8_t)(HURT_BLINK + (unit->invincible & 1));
            // Hits add up in one number: -3 followed by damage 5 gives -8. The sum is clamped
            // before it is narrowed to 16 bits.
            unit->lifePop = (int16_t)std::clamp(unit->lifePop + d, -32768, 32767);
            unit->lifePopAge = 0;
            if ((unit->stateBits & UNIT_STATE_NUMBERS) && ctx && ctx->numbers) {
                ctx->numbers->Add(unit, 0);
            }
            unit->life = (int16_t)std::clamp(unit->life + d, -32768, 32767);
        }
        // Life 3 hit for 5 reaches -2 and is stored as 0, the value the early return tests. Damage
        // 0 on a living unit changes nothing here, yet the attacker still wears.
        if (unit->life <= 0) {
            unit->life = 0;
            if (requests) {
                requests->Push(UNIT_KIND_SRT, SRT_BURST, unit->x, unit->y);
            }
            FldUnit_PlaySound(sounds.death);
            if (unit->value != 0) {
                // One drop in five is the worm. Either kind carries the unit's value as its
                // parameter.
                const bool worm = Rand_Next() % 5 == 0;
                if (requests) {
                    requests->PushFull(UNIT_KIND_NPC, worm ? NPC_DROP_WORM : NPC_COIN, unit->x, unit->y,
                                       worm ? 0 : 1, unit->value, nullptr);
                }
            }
            if (unit->flagNo != 0 && g_gameFlags) {
                g_gameFlags->Set(unit->flagNo);
            }
            if (unit->flags & UNIT_DEATH_EVENT) {
                if (g_eveReader) {
                    g_eveReader->StartSection(unit->name, 2);
                }
                // The death event takes precedence over `explode`: the unit keeps its active flag,
                // but no longer takes part in contacts.
                unit->contactBits &= (uint8_t)~UNIT_CONTACT_HITS;
                unit->invincible = 0;
            } else if (explode) {
                // Only the active bit goes, and liveShots is untouched, unlike in FldUnit_Kill.
                // Without `explode` the unit stays at life 0 for its own routine to finish.
                unit->flags &= (uint8_t)~UNIT_ACTIVE;
                for (int32_t i = 0; i < sounds.explosions && requests; ++i) {
                    requests->Push(UNIT_KIND_SRT, SRT_DEBRIS, unit->x, unit->y);
                }
            }
        } else if (d != 0) {
            FldUnit_PlaySound(sounds.hurt);
        }
    }
    FldUnit_WearOut(attacker, ctx, wears);
}

void FldUnit_WearOut(FldUnit* attacker, FldUnitCtx* ctx, bool wallSound) {
    ReqUnit* requests = ctx ? ctx->requests : nullptr;
    if (!(attacker->contactBits & UNIT_CONTACT_HITS)) {
        return;
    }
    if (g_mpcState != MPC_DEAD) {
        g_mpcState = MPC_NORMAL;
    }
    // An attacker with life 3 survives two hits and ends on the third.
    --attacker->life;
    if (attacker->life > 0) {
        attacker->hitBits |= attacker->dir == 0 ? HIT_LEFT : HIT_RIGHT;
        return;
    }
    if (wallSound) {
        FldUnit_PlaySound(SE_HIT_WALL);
    }
    if (requests) {
        requests->Push(UNIT_KIND_SRT, SRT_PUFF, attacker->x, attacker->y);
    }
    // A dash carries its owner's picture: its ending gives the owner its own cells back.
    if (IsDash(attacker)) {
        // Shot_EndDash already removes the shot through FldUnit_Kill, so calling that here too
        // would lower liveShots twice.
        Shot_EndDash(attacker);
    } else {
        FldUnit_Kill(attacker);
    }
}

bool FldUnit_PlayerInBox(const FldUnit* unit, float left, float up, float right, float down) {
    return g_mpcX >= unit->x - left && g_mpcX <= unit->x + right && g_mpcY >= unit->y - up &&
           g_mpcY <= unit->y + down;
}

bool FldUnit_OtherInBox(const FldUnit* unit, const FldUnit* other, float left, float up, float right,
                        float down) {
    return other->x >= unit->x - left && other->x <= unit->x + right && other->y >= unit->y - up &&
           other->y <= unit->y + down;
}

bool FldUnit_IsOffView(const FldUnit* unit, float marginX, float marginY) {
    float vx = 0, vy = 0;
    if (g_camera) {
        g_camera->GetViewOrigin(&vx, &vy);
    }
    const float viewWidth = (float)g_screenWidths[2];
    const float hw = (float)(unit->cellW / 2);
    const float hh = (float)(unit->cellH / 2);
    // The comparisons are strict, so a cell that just touches the edge is still in view: with vx
    // 100, a 16-pixel cell and no margin, x 92 is in and 91 is out.
    return vx > unit->x + hw + marginX || unit->x - hw - marginX > vx + viewWidth ||
           vy > unit->y + hh + marginY || unit->y - hh - marginY > vy + 240.0f;
}

void FldUnit_Animate(FldUnit* unit, int32_t mode, int32_t col, int32_t row, int32_t frames, int32_t wait) {
    FldUnitPart* part = unit->parts;
    if (!part) {
        return;
    }
    if (mode == ANIM_RESET) {
        part->frame = 0;
        part->wait = 0;
    } else if (mode != ANIM_HOLD || part->frame < frames) {
        if (++part->wait > wait) {
            part->wait = 0;
            ++part->frame;
            if (part->frame >= frames) {
                if (mode == ANIM_LOOP) {
                    part->frame = 0;
                } else if (mode == ANIM_ONCE) {
                    unit->flags = 0;
                } else if (mode == ANIM_HOLD) {
                    // With 4 frames the cells 0 to 3 play and index 4 is held, so the sheet needs
                    // one more cell below the strip.
                    part->frame = (uint8_t)frames;
                }
            }
        }
    }
    float left = (float)unit->sheetX + (float)(col * unit->cellW);
    // With sheetX 0, cellW 16 and col 2, the left edge is 32 facing left and 48 facing right.
    if (unit->dir != 0 && !(unit->drawBits & UNIT_DRAW_NO_MIRROR)) {
        left += (float)unit->cellW;
    }
    const float top = (float)unit->sheetY + (float)((row + part->frame) * unit->cellH);
    part->src = FRect{left, top, left + (float)unit->cellW, top + (float)unit->cellH};
}

void FldUnit_SetFrame(FldUnit* unit, int32_t col, int32_t row) {
    FldUnit_Animate(unit, ANIM_RESET, col, row, 0, 0);
}

void FldUnit_AnimateStrip(FldUnit* unit, int32_t mode, int32_t frames, int32_t wait) {
    FldUnit_Animate(unit, mode, 0, 0, frames, wait);
}

void FldUnit_UpdateTouchLatch(FldUnit* unit) {
    if (!(unit->stateBits & UNIT_STATE_TOUCH_LATCH)) {
        return;
    }
    const float tw = unit->touchW, th = unit->touchH;
    // One axis is enough to clear the latch. For x 100 and touchW 8, the player must be below 80
    // or above 120; at exactly 120 it holds, so standing at the box edge cannot touch again.
    if (unit->x - tw > g_mpcX + TOUCH_LATCH_MARGIN || g_mpcX - TOUCH_LATCH_MARGIN > unit->x + tw ||
        unit->y - th > g_mpcY + TOUCH_LATCH_MARGIN || g_mpcY - TOUCH_LATCH_MARGIN > unit->y + th) {
        unit->stateBits &= (uint8_t)~UNIT_STATE_TOUCH_LATCH;
    }
}
