/*
 * Drives the player's unit by messages. Mpc_Act hands each message to Handle and, if it was
 * handled, publishes the unit's position in g_mpcX and g_mpcY. An ACT message runs the normal,
 * dash or dead routine according to g_mpcState, while PLACE and HIT can deal damage that switches
 * the state to dead. Life, money and the state are globals, not fields of the unit, so the code
 * serves one player at a time. INIT has to come first, since it sets the state, the life and the
 * contact bits that the other messages test.
 */
#include "units/mpc.h"

#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field_bg.h"
#include "field/gauge.h"
#include "field/req_unit.h"
#include "field/trail.h"
#include "game/items.h"
#include "sound/se_bank.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

float g_mpcX = 0, g_mpcY = 0;
float g_cameraFocusX = 0, g_cameraFocusY = 0;
int32_t g_money = 0;
int16_t g_mpcLifeMax = 0;
int16_t g_mpcLife = 0;
int16_t g_mealNext = 0;
int16_t g_meal = 0;
uint8_t g_mealLevel = 0;
uint8_t g_jewels = 0;
uint8_t g_partner = 0;
uint8_t g_mpcState = 0;
uint8_t g_thumb = 0;
// Set by the dash routine and cleared by the normal one, not by the change of state itself. While
// it is 1, OnHit deals no contact damage.
uint8_t g_mpcDashing = 0;
// Entry 1 is the shield: Mpc_Damage spends it instead of life, and it decides whether part 1 is
// drawn.
uint8_t g_toggleFlags[TOGGLE_COUNT] = {};
uint8_t g_mpcStrokeHold = 0;
uint8_t g_mpcTailCounter = 0;
uint8_t g_mpcDeadEventStarted = 0;

// Indexed by the weapon number in unit->value, so the order of the rows matters. Row 0 means no
// weapon.
const WeaponRow g_weaponTable[WEAPON_COUNT] = {
    {0, 0, ""},     {1, 2, "Bbl1"}, {2, 3, "Stn1"}, {3, 5, "Lsr2"}, {4, 4, "BblW"},  {5, 4, "Lsr1"},
    {6, 3, "Bbl2"}, {7, 2, "Msl1"}, {8, 2, "Lsr3"}, {9, 2, "Psn1"}, {10, 1, "Dsh1"},
};

const int16_t g_mealTable[MEAL_LEVEL_COUNT] = {4, 6, 8, 12};

int32_t Mpc_WeaponOf(intptr_t number) {
    // Compared at full width before the cast, so a large value cannot be cut down to a valid row.
    // Row 0 is the fallback.
    return number >= 0 && number < WEAPON_COUNT ? (int32_t)number : 0;
}

int16_t Mpc_MealThreshold(int32_t level) {
    return level >= 0 && level < MEAL_LEVEL_COUNT ? g_mealTable[level] : 0;
}

namespace {

constexpr int32_t SE_BUBBLE_DLG_ERROR = 29;
constexpr int32_t SE_HIT_MPC = 20;
constexpr int32_t SE_GET_WORM = 23;
constexpr int32_t SE_GET_MONEY = 24;
constexpr int32_t SE_FLIP2 = 25;
constexpr int32_t SE_SPLASH = 32;
constexpr int32_t SE_TAIL = 33;
constexpr int32_t SE_DEAD_MPC = 34;

constexpr int32_t SRT_BURST = 2;
constexpr int32_t SRT_STROKE_BUBBLE = 6;
constexpr int32_t SRT_TAIL_BUBBLE = 7;
constexpr int32_t SRT_DEBRIS = 9;
constexpr int32_t SRT_SPARKLE = 14;
constexpr int32_t BLLT_GUN = 2;

constexpr int32_t SHIELD_ITEM = 15;

constexpr MpcPartCell Cell(float l, float t, float r, float b, float dx, float dy) {
    return MpcPartCell{{l, t, r, b}, dx, dy};
}

constexpr MpcPartCell Body(float f) {
    // Body cells are 24 pixels square and stacked downwards: frame 3 covers y 72 to 96.
    return Cell(0, 24 * f, 24, 24 * f + 24, 1, 0);
}

void Play(int32_t slot) {
    if (g_seBank) {
        g_seBank->Play(slot);
    }
}

void Effect(FldUnitCtx* ctx, int32_t row, float x, float y, int32_t dir) {
    if (ctx && ctx->requests) {
        ctx->requests->PushFull(UNIT_KIND_SRT, row, x, y, dir, 0, nullptr);
    }
}

bool StartSection(const char* name, int32_t priority) {
    // True just when the reader took the section; callers clear the low bit of invincible on that
    // answer alone.
    return g_eveReader && g_eveReader->StartSection(name, priority);
}

void SetFlag(uint16_t flagNo) {
    // Flag number 0 stands for no flag.
    if (flagNo != 0 && g_gameFlags) {
        g_gameFlags->Set(flagNo);
    }
}

// The flag, the section and the removal that every pick-up ends with.
void FinishPickUp(FldUnit* unit, FldUnit* other, bool flag) {
    if (flag) {
        SetFlag(other->flagNo);
    }
    // The low bit of invincible is kept apart from the hit timer, and starting an event clears it:
    // 1 becomes 0, 121 becomes 120.
    if ((other->flags & UNIT_DEATH_EVENT) && StartSection(other->name, 1) && (unit->invincible & 1)) {
        --unit->invincible;
    }
    // Comes last, because the death event bit tested above is part of flags.
    other->flags = 0;
}

FldUnitPart* Part(FldUnit* unit, int32_t i) {
    return unit->parts && i < unit->partCount ? &unit->parts[i] : nullptr;
}

void SetPartFrame(FldUnit* unit, int32_t i, uint8_t frame) {
    if (FldUnitPart* p = Part(unit, i)) {
        p->frame = frame;
    }
}

// Restarts the part's animation, whereas SetPartFrame changes the picture and leaves the running
// counters alone.
void SetPart(FldUnit* unit, int32_t i, uint8_t state, uint8_t frame) {
    if (FldUnitPart* p = Part(unit, i)) {
        p->state = state;
        p->frame = frame;
        p->wait = 0;
        p->cycle = 0;
    }
}

bool Held(const FldInput* input, uint32_t key) {
    // A null input reads as no key held, so the unit can act without a player at the controls.
    return input && (input->held & key);
}

bool Pressed(const FldInput* input, uint32_t key) {
    return input && (input->trigger & key);
}

bool InStream() {
    return g_bgMode == BG_MODE_STREAM_L || g_bgMode == BG_MODE_STREAM_R;
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Crossing the water's surface: a splash.
void Splash(FldUnit* unit, FldUnitCtx* ctx) {
    // The exclusive or is set when the air bit differs from the previous one, so both leaving and
    // entering the water splash.
    if ((unit->hitBits ^ unit->hitBitsPrev) & HIT_AIR) {
        Effect(ctx, SRT_BURST, unit->x, unit->y, 1);
        Play(SE_SPLASH);
    }
}

// How a stroke and the floor change the vertical speed.
void VerticalResponse(FldUnit* unit, bool stroke) {
    // Strokes have no effect in air. In open water a stroke takes 1.0 off a sinking speed, or adds
    // 0.5 to a rise still slower than 2: 0.6 becomes -0.4, then -0.9. On the floor a sinking unit
    // is kicked straight to -0.8.
    if (unit->hitBits & HIT_AIR) {
        if ((unit->hitBits & HIT_FLOOR) && unit->vy > 0.5f) {
            unit->vy = 0.5f;
        }
    } else if ((unit->hitBits & HIT_FLOOR) && unit->vy > 0) {
        if (stroke) {
            unit->vy = -0.8f;
        } else if (unit->vy > 0.5f) {
            unit->vy = 0.5f;
        }
    } else if (stroke) {
        if (unit->vy > 0) {
            unit->vy -= 1.0f;
        } else if (unit->vy > -2) {
            unit->vy -= 0.5f;
        }
    }
}

void WallBounce(FldUnit* unit) {
    // Tests the direction as well as the wall; otherwise a unit already moving away would be
    // turned back into the wall while the hit bit is still set.
    if (((unit->hitBits & HIT_LEFT) && unit->vx < 0) || ((unit->hitBits & HIT_RIGHT) && unit->vx > 0)) {
        unit->vx = -0.5f * unit->vx;
    }
}

void Friction(FldUnit* unit, float friction) {
    // Speeds within one step of zero become exactly 0 instead of swinging around it, and the dash
    // relies on that to notice a stop. A friction of 0 leaves the speed unchanged.
    if (unit->vx < -friction) {
        unit->vx += friction;
    } else if (unit->vx > friction) {
        unit->vx -= friction;
    } else {
        unit->vx = 0;
    }
}

// Stream drift, the ceiling stop, gravity, the limits and the move.
void Move(FldUnit* unit) {
    if (g_bgMode == BG_MODE_STREAM_L) {
        unit->vx -= 0.13f;
        // The drift never falls below 1. Holding right in a left stream adds 0.15 against 0.13, so
        // vx creeps up by 0.02 an act but stops at -1.
        if (unit->vx > -1) {
            unit->vx = -1;
        }
    } else if (g_bgMode == BG_MODE_STREAM_R) {
        unit->vx += 0.13f;
        if (unit->vx < 1) {
            unit->vx = 1;
        }
    }
    const bool air = (unit->hitBits & HIT_AIR) != 0;
    // Done before gravity, so a unit stopped by the ceiling starts to sink in the same act.
    if ((unit->hitBits & HIT_CEILING) && unit->vy < 0) {
        unit->vy = 0;
    }
    unit->vy += air ? 0.05f : 0.02f;
    unit->vx = Clamp(unit->vx, -6, 6);
    // Water holds the vertical speed to 2 and air to 6, so a fall at 5 is cut to 2 on the first
    // act in water.
    unit->vy = air ? Clamp(unit->vy, -6, 6) : Clamp(unit->vy, -2, 2);
    unit->x += unit->vx;
    unit->y += unit->vy;
}

void FollowWithCamera(FldUnit* unit, float step) {
    if (g_bgMode == BG_MODE_STREAM_L) {
        g_cameraFocusX = unit->x - 64;
    } else if (g_bgMode == BG_MODE_STREAM_R) {
        g_cameraFocusX = unit->x + 64;
    } else {
        const float target = unit->dir == 0 ? unit->x - 50 : unit->x + 50;
        // The view glides to a point 50 pixels ahead of the player. The margin of 2 on each side
        // keeps a 3 pixel step from shaking: 2.5 short becomes 0.5 past and rests there. In a
        // stream the view is locked 64 ahead instead.
        if (g_cameraFocusX < target - 2) {
            g_cameraFocusX += step;
        } else if (g_cameraFocusX > target + 2) {
            g_cameraFocusX -= step;
        }
    }
    g_cameraFocusY = unit->y;
}

// The trail point and the values the partner, NPCs and shots read this frame.
void Publish(FldUnit* unit, FldUnitCtx* ctx) {
    if (!ctx) {
        return;
    }
    if (ctx->trail) {
        ctx->trail->Record(unit->x, unit->y);
    }
    ctx->playerWeapon = unit->value;
    ctx->playerX = unit->x;
    ctx->playerY = unit->y;
    ctx->playerDir = unit->dir;
}

void NormalParts(FldUnit* unit, const FldInput* input, bool stroke, bool steering) {
    if (FldUnitPart* body = Part(unit, 0)) {
        if (body->state == 0) {
            body->frame = 0;
        } else if (++body->wait > (body->state == 1 ? 12 : 8)) {
            body->state = 0;
            body->frame = 0;
        }
    }
    SetPartFrame(unit, 1, g_toggleFlags[1] ? 1 : 0);
    if (FldUnitPart* fins = Part(unit, 2)) {
        // A stroke starts a flap at frame 2. Frames 2 and 3 last five acts each, then the fins
        // rest at frame 1 until the next stroke.
        if (fins->state == 0) {
            if (stroke) {
                SetPart(unit, 2, 1, 2);
            } else {
                fins->frame = 1;
            }
        }
        if (fins->state == 1) {
            if (Pressed(input, KEY_SWIM)) {
                fins->cycle = 0;
            }
            if (++fins->wait > 4) {
                fins->wait = 0;
                if (++fins->frame > 3) {
                    fins->frame = 1;
                    ++fins->cycle;
                    fins->state = 0;
                }
            }
        }
    }
    if (FldUnitPart* tail = Part(unit, 3)) {
        if (tail->state == 0) {
            if (steering) {
                SetPart(unit, 3, 1, 1);
            } else {
                tail->frame = 1;
            }
        }
        if (tail->state == 1) {
            // Steering keeps resetting the cycle count, so after the key is let go the tail
            // finishes its wag, up to the second wrap, before it rests.
            if (steering) {
                tail->cycle = 0;
            }
            if (++tail->wait > 2) {
                tail->wait = 0;
                if (++tail->frame > 2) {
                    tail->frame = 1;
                    ++tail->cycle;
                }
            }
            if (tail->cycle > 1) {
                tail->state = 0;
            }
        }
    }
}

} // namespace

// Indexed by part and frame, drawn for a unit facing left. Frame 0 of parts 1 to 3 is an empty
// cell, which is how the code hides them. Body frames 4 and 5 belong to death and 6 and 7 to the
// dash; the dash also uses frame 2 of the shield and frames 3 and 4 of the tail.
const MpcPartCell g_mpcPartCells[MPC_PART_COUNT][MPC_PART_FRAMES] = {
    {Body(0), Body(1), Body(2), Body(3), Body(4), Body(5), Body(6), Body(7)},
    {Cell(0, 0, 0, 0, 1, 0), Cell(0, 192, 24, 216, 1, 0), Cell(0, 216, 24, 240, 1, 0)},
    {Cell(0, 0, 0, 0, 1, 5), Cell(48, 0, 72, 8, 1, 5), Cell(48, 8, 72, 16, 1, 5), Cell(48, 16, 72, 24, 1, 5)},
    {Cell(0, 0, 0, 0, 11, 0), Cell(48, 24, 56, 32, 11, 0), Cell(56, 24, 64, 32, 11, 0),
     Cell(96, 24, 104, 32, 11, 0), Cell(104, 24, 112, 32, 11, 0)},
};

// Leaves life alone, as INIT sets that. The meal count starts at 1 with the first threshold, 4,
// ahead of it.
void Mpc_ResetStats() {
    g_money = 0;
    g_jewels = 0;
    g_mealLevel = 0;
    g_meal = 1;
    g_mealNext = Mpc_MealThreshold(0);
    g_partner = 0;
    g_mpcDeadEventStarted = 0;
    g_mpcStrokeHold = 0;
}

uint8_t Mpc_IsDeadEventStarted() {
    return g_mpcDeadEventStarted;
}

void Mpc_PlaceDrawRect(const MpcPartCell (*table)[MPC_PART_FRAMES], int32_t part, FldUnit* unit) {
    FldUnitPart* p = Part(unit, part);
    if (!p || part < 0 || part >= MPC_PART_COUNT) {
        return;
    }
    // Frames past the table show nothing.
    const MpcPartCell cell = p->frame < MPC_PART_FRAMES ? table[part][p->frame] : MpcPartCell{};
    p->src = cell.src;
    p->y = unit->y + cell.dy;
    if (unit->dir == 0) {
        p->x = unit->x + cell.dx;
    } else {
        p->x = unit->x - cell.dx;
        // The right-facing pictures lie 24 pixels further right in the sheet, so body x 0 to 24
        // becomes 24 to 48. An empty cell stays all zero.
        if (cell.src.right > cell.src.left) {
            p->src.left += 24;
            p->src.right += 24;
        }
    }
}

void Mpc_AddLife(FldUnit* unit, FldUnitCtx* ctx, int16_t n) {
    g_mpcLife = (int16_t)(g_mpcLife + n);
    if (g_mpcLife > g_mpcLifeMax) {
        g_mpcLife = g_mpcLifeMax;
    }
    // The number shown adds up until it is reset elsewhere, and it counts all of n even when the
    // life is capped: 7 of 8 plus 3 gives 8 and shows 3.
    unit->lifePop = (int16_t)(unit->lifePop + n);
    unit->lifePopAge = 0;
    if (ctx && ctx->numbers) {
        ctx->numbers->Add(unit, 0);
    }
    Effect(ctx, SRT_SPARKLE, unit->x, unit->y - 4, 1);
}

// Coins and the MONEY message both come through here, so a negative n lowers the money by the same
// path, sound and sparkle included.
void Mpc_AddMoney(FldUnit* unit, FldUnitCtx* ctx, int16_t n) {
    g_money += n;
    unit->moneyPop = (int16_t)(unit->moneyPop + n);
    unit->moneyPopAge = 0;
    if (ctx && ctx->numbers) {
        ctx->numbers->Add(unit, 1);
    }
    Play(SE_GET_MONEY);
    Effect(ctx, SRT_SPARKLE, unit->x, unit->y - 4, 0);
}

void Mpc_Damage(FldUnit* unit, int32_t n, FldUnitCtx* ctx) {
    // 120 is even, so the new timer leaves the separate low bit as it was.
    unit->invincible = (uint8_t)(120 + (unit->invincible & 1));
    // The shield takes the whole hit, however large, and is used up. Its item and toggle mark go
    // with it, so that the inventory agrees with the flag.
    if (g_toggleFlags[1]) {
        g_toggleFlags[1] = 0;
        if (ctx && ctx->requests) {
            ctx->requests->Push(UNIT_KIND_SRT, SRT_BURST, unit->x, unit->y);
            ctx->requests->Push(UNIT_KIND_SRT, SRT_DEBRIS, unit->x, unit->y);
        }
        if (g_itemPlayer && g_itemPlayer->HasItem(SHIELD_ITEM)) {
            g_itemPlayer->SetToggleMarks(1, false);
            g_itemPlayer->RemoveItem(SHIELD_ITEM);
        }
    } else {
        g_mpcLife = (int16_t)(g_mpcLife - n);
        unit->lifePop = (int16_t)(unit->lifePop - n);
        if (ctx && ctx->numbers) {
            ctx->numbers->Add(unit, 0);
        }
    }
    if (g_mpcLife <= 0) {
        g_mpcLife = 0;
        g_mpcState = MPC_DEAD;
        // Mpc_ActDead counts its phases from 0 in count2, which the dash uses for its animation.
        unit->count2 = 0;
        unit->stateBits = (uint8_t)((unit->stateBits | 0x02) & ~UNIT_STATE_SHOOTING);
        // Without this bit PLACE deals no more map damage to the dead unit.
        unit->contactBits &= (uint8_t)~UNIT_CONTACT_HITS;
        if (g_seBank) {
            // The dead routine does not touch the tail sound, so the loop has to be stopped here.
            g_seBank->StopLoop(SE_TAIL);
        }
    }
    // A hit takes nearly all the speed away, on the shield as well as on life.
    unit->vx = Clamp(unit->vx, -0.5f, 0.5f);
    unit->vy = Clamp(unit->vy, -0.5f, 0.5f);
    unit->lifePopAge = 0;
    Play(g_mpcLife > 0 ? SE_HIT_MPC : SE_DEAD_MPC);
}

void Mpc_TouchHealer(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx) {
    // A healer carries its gift as negative damage: -3 gives 3 life.
    Mpc_AddLife(unit, ctx, (int16_t)-other->damage);
    Play(SE_GET_WORM);
    FinishPickUp(unit, other, true);
}

void Mpc_TouchCoin(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx) {
    Mpc_AddMoney(unit, ctx, other->value);
    FinishPickUp(unit, other, true);
}

void Mpc_TouchWorm(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx) {
    Effect(ctx, SRT_SPARKLE, unit->x, unit->y - 4, 0);
    SetFlag(other->flagNo);
    Mpc_AddLife(unit, ctx, other->value);
    Play(SE_GET_WORM);
    // Passes false because the flag was already set above.
    FinishPickUp(unit, other, false);
}

// Settles the speed first, from the stroke, the walls and the steering, then moves. The shot, the
// bubbles, the camera and the trail come after Move so that they use the new position.
void Mpc_ActNormal(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx) {
    g_mpcDashing = 0;
    unit->count1 = 0;
    Splash(unit, ctx);

    bool stroke = false;
    if (Pressed(input, KEY_SWIM)) {
        stroke = true;
        // Just a fresh press records the height; the repeats of a held key leave homeY alone.
        unit->homeY = unit->y;
    } else if (Held(input, KEY_SWIM)) {
        // A held key strokes again on its 20th act and, as the count goes back to 11, every 9 acts
        // after that.
        if (++g_mpcStrokeHold == 20) {
            g_mpcStrokeHold = 11;
            stroke = true;
        }
    } else {
        g_mpcStrokeHold = 0;
    }
    if (stroke) {
        Play(SE_FLIP2);
        Effect(ctx, SRT_STROKE_BUBBLE, unit->x, unit->y + 4, 0);
    }
    VerticalResponse(unit, stroke);
    WallBounce(unit);

    float accel = 0.15f, friction = 0.05f, top = 2;
    if (!InStream()) {
        // Touching the floor or ceiling outranks being in air, so a unit on dry ground gets the
        // strong friction. In a stream the open water values hold throughout.
        if (unit->hitBits & (HIT_CEILING | HIT_FLOOR)) {
            accel = 0.1f;
            friction = 0.4f;
            top = 1;
        } else if (unit->hitBits & HIT_AIR) {
            accel = 0.08f;
            friction = 0;
        }
    }
    const bool left = Held(input, KEY_LEFT), right = Held(input, KEY_RIGHT);
    // top limits the steering, not the speed itself. At -1.95 a left key still gives -2.1, and
    // beyond the limit friction takes over until the speed is back under 2. With both keys held,
    // left is tried first.
    if (left && unit->vx > -top) {
        unit->vx -= accel;
    } else if (right && unit->vx < top) {
        unit->vx += accel;
    } else {
        Friction(unit, friction);
    }
    Move(unit);

    const WeaponRow& weapon = g_weaponTable[Mpc_WeaponOf(unit->value)];
    if (Pressed(input, KEY_SHOT)) {
        if (Mpc_WeaponOf(unit->value) == 0) {
            // With no weapon the key just plays the error sound, and the row is not used for a
            // shot.
            Play(SE_BUBBLE_DLG_ERROR);
        } else if (unit->liveShots < weapon.maxShots && ctx && ctx->requests &&
                   ctx->requests->PushFull(UNIT_KIND_BLLT, BLLT_GUN,
                                           unit->dir == 0 ? unit->x - 4 : unit->x + 4, unit->y, 0,
                                           weapon.shotType, unit)) {
            // Set only if the request was accepted, so a refused shot gives no pose when the key
            // is released.
            unit->stateBits |= UNIT_STATE_SHOOTING;
        }
    } else if (!Held(input, KEY_SHOT) && (unit->stateBits & UNIT_STATE_SHOOTING)) {
        unit->stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
        SetPart(unit, 0, 2, 3);
    }

    // Turned after the shot, so a shot fired in the act of turning starts on the old side.
    if (left) {
        unit->dir = 0;
    } else if (right) {
        unit->dir = 1;
    }
    NormalParts(unit, input, stroke, left || right);

    if (left || right) {
        // A bubble on the first of every four steering acts. The counter wraps at 256, a multiple
        // of four, so the rhythm holds.
        if (++g_mpcTailCounter % 4 == 1) {
            Effect(ctx, SRT_TAIL_BUBBLE, unit->dir == 0 ? unit->x + 8 : unit->x - 8, unit->y, unit->dir);
        }
        if (g_seBank) {
            g_seBank->Loop(SE_TAIL);
        }
    } else if (g_seBank) {
        g_seBank->StopLoop(SE_TAIL);
    }
    // Above the steering limit of 2 the view takes steps of 6, which matches the top speed Move
    // allows.
    FollowWithCamera(unit, unit->vx < -2 || unit->vx > 2 ? 6.0f : 3.0f);
    Publish(unit, ctx);
}

// Glides without steering or shooting until a stroke, a fall or a stop ends it. g_mpcDashing stays
// 1 for the rest of the act that ends the dash, and the next normal act clears it.
void Mpc_ActDash(FldUnit* unit, const FldInput* input, FldUnitCtx* ctx) {
    g_mpcDashing = 1;
    Splash(unit, ctx);
    if (g_seBank) {
        g_seBank->StopLoop(SE_TAIL);
    }
    bool stroke = false;
    if (Pressed(input, KEY_SWIM)) {
        g_mpcState = MPC_NORMAL;
        unit->homeY = unit->y;
        Effect(ctx, SRT_STROKE_BUBBLE, unit->x, unit->y + 4, 0);
        Play(SE_FLIP2);
        stroke = true;
    }
    VerticalResponse(unit, stroke);
    WallBounce(unit);
    float friction = 0.05f;
    if (unit->hitBits & (HIT_CEILING | HIT_FLOOR)) {
        friction = 0.4f;
    } else if (unit->hitBits & HIT_AIR) {
        friction = 0;
    }
    Friction(unit, friction);
    Move(unit);
    FollowWithCamera(unit, 3);
    Publish(unit, ctx);

    SetPartFrame(unit, 1, g_toggleFlags[1] ? 2 : 0);
    SetPartFrame(unit, 2, 0);
    // A loop of five acts: frame 6 for three, frame 7 for two. The tests are for equality, so
    // count2 has to be below 5 when a dash begins.
    if (++unit->count2 == 2) {
        SetPartFrame(unit, 0, 6);
        SetPartFrame(unit, 3, 3);
    } else if (unit->count2 == 5) {
        SetPartFrame(unit, 0, 7);
        SetPartFrame(unit, 3, 4);
        unit->count2 = 0;
    }
    // On the floor under water the speed is cut to 0.5 and gravity makes it 0.52, which does not
    // pass this test, so a dash along the bottom goes on. In air gravity makes it 0.55 and ends
    // the dash.
    if (unit->vy > 0.52f) {
        g_mpcState = MPC_NORMAL;
    } else if (unit->vx == 0 && (unit->hitBits & HIT_FLOOR) && ++unit->count1 >= 2) {
        g_mpcState = MPC_NORMAL;
    }
}

void Mpc_ActDead(FldUnit* unit) {
    if (!g_mpcDeadEventStarted) {
        StartSection("Dead", 5);
        // Set whether or not the section started, so the event is tried once per life.
        g_mpcDeadEventStarted = 1;
    }
    if (unit->count2 < 240) {
        ++unit->count2;
    }
    // Lies still for 59 acts with just the body shown, then floats up, reaching 0.25 pixels an act
    // after 25 acts. From 240 on count2 stands still and the unit keeps rising at its last speed.
    if (unit->count2 < 60) {
        unit->vx = unit->vy = 0;
        SetPartFrame(unit, 0, 4);
        for (int32_t i = 1; i < MPC_PART_COUNT; ++i) {
            SetPartFrame(unit, i, 0);
        }
    } else if (unit->count2 < 240) {
        unit->vy -= 0.01f;
        if (unit->vy < -0.25f) {
            unit->vy = -0.25f;
        }
        unit->y += unit->vy;
        SetPartFrame(unit, 0, 5);
    } else {
        unit->y += unit->vy;
    }
}

namespace {

void OnHit(FldUnit* unit, FldUnit* other, FldUnitCtx* ctx) {
    if (!other) {
        return;
    }
    if (other->act == NpcAct_Coin) {
        Mpc_TouchCoin(unit, other, ctx);
    } else if (other->act == NpcAct_Worm) {
        Mpc_TouchWorm(unit, other, ctx);
    }
    // A coin or worm has had its flags cleared by now, so it cannot start a touch event below,
    // though its damage field still counts.
    const int32_t d = other->damage;
    // An invincible player ignores harmful units entirely, their events included, but can still
    // touch healers and harmless event units.
    if (d > 0 && unit->invincible != 0) {
        return;
    }
    if (other->flags & UNIT_EVENT) {
        // The latch lets a touch start its section once rather than on every act of contact. It is
        // set even if the reader refuses.
        if (!(other->stateBits & UNIT_STATE_TOUCH_LATCH)) {
            other->stateBits |= UNIT_STATE_TOUCH_LATCH;
            if (StartSection(other->name, 1) && (unit->invincible & 1)) {
                --unit->invincible;
            }
        }
        // An event unit does its work through the section, so it neither hurts nor heals by touch.
        return;
    }
    if (d > 0 && g_mpcDashing == 0) {
        Mpc_Damage(unit, d, ctx);
    } else if (d < 0) {
        Mpc_TouchHealer(unit, other, ctx);
    }
}

// arg changes its meaning with the message: a unit for HIT, the input for ACT, a number for EQUIP
// and MONEY.
bool Handle(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->flags = UNIT_ACTIVE;
        unit->contactBits = UNIT_CONTACT_HITS;
        unit->mapMask = 1;
        unit->stateBits = 0;
        unit->touchW = unit->touchH = unit->hitW = unit->hitH = 6;
        unit->liveShots = 0;
        unit->serial = 0;
        unit->surface = 2;
        g_mpcState = MPC_NORMAL;
        // The player starts with 1 life out of 8.
        g_mpcLife = 1;
        g_mpcLifeMax = 8;
        g_cameraFocusX = unit->x;
        g_cameraFocusY = unit->y;
        g_mpcStrokeHold = 0;
        g_mpcDeadEventStarted = 0;
        return true;
    case UNIT_MSG_PLACE:
        if (ctx) {
            unit->x = ctx->x;
            unit->y = ctx->y;
        }
        // Harmful map cells cost 3 life. The dash does not protect from them, but a running
        // invincibility does.
        if ((unit->contactBits & UNIT_CONTACT_HITS) && unit->invincible == 0 &&
            (unit->hitBits & HIT_DAMAGE)) {
            Mpc_Damage(unit, 3, ctx);
        }
        if (FldUnitPart* body = Part(unit, 0)) {
            if (body->state == 0 && unit->vy < -2 && (unit->hitBits & HIT_CEILING)) {
                SetPart(unit, 0, 1, 2);
            }
        }
        return true;
    case UNIT_MSG_HIT:
        OnHit(unit, (FldUnit*)arg, ctx);
        return true;
    case UNIT_MSG_ACT: {
        const FldInput* input = (const FldInput*)arg;
        switch (g_mpcState) {
        case MPC_NORMAL:
            Mpc_ActNormal(unit, input, ctx);
            break;
        case MPC_DASH:
            Mpc_ActDash(unit, input, ctx);
            break;
        case MPC_DEAD:
            Mpc_ActDead(unit);
            break;
        default:
            break;
        }
        return true;
    }
    case UNIT_MSG_DRAWPOS:
        for (int32_t i = 0; i < MPC_PART_COUNT; ++i) {
            Mpc_PlaceDrawRect(g_mpcPartCells, i, unit);
        }
        return true;
    case UNIT_MSG_WARP:
        if (ctx) {
            unit->x = ctx->x;
            unit->y = ctx->y;
        }
        // The view jumps along with the unit instead of gliding across the field.
        g_cameraFocusX = unit->x;
        g_cameraFocusY = unit->y;
        return true;
    case UNIT_MSG_RESET:
        unit->liveShots = 0;
        unit->lifePop = 0;
        unit->lifePopAge = 0;
        unit->moneyPop = 0;
        unit->moneyPopAge = 0;
        // Clears the low bit too, not just the hit timer.
        unit->invincible = 0;
        return true;
    case UNIT_MSG_EQUIP:
        // A weapon number from a profile or a script outside the table equips none.
        unit->value = (uint8_t)Mpc_WeaponOf(arg);
        // Shots of the previous weapon no longer count against the new one's limit.
        unit->liveShots = 0;
        return true;
    case UNIT_MSG_MONEY:
        Mpc_AddMoney(unit, ctx, (int16_t)arg);
        return true;
    default:
        return false;
    }
}

} // namespace

// An unknown message returns false and leaves the published position alone. Every handled one
// refreshes it, so effects that follow the player see a move, placement or warp at once.
bool Mpc_Act(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    if (!Handle(unit, message, arg, ctx)) {
        return false;
    }
    g_mpcX = unit->x;
    g_mpcY = unit->y;
    return true;
}
