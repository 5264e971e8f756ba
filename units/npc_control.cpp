// Controllers, emitters and breakable tiles: the field designer's invisible helpers (followers, camera
// anchors, tile changers, spark, effect and sound emitters, camera shakers, life watches, unit triggers)
// and the blocks whose breaking spreads from tile to tile.
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "engine/rand.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/fld_unit_driver.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "sound/se_bank.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

#include <algorithm>

namespace {

constexpr uint8_t NPC_WALLS = 0x02; // the mapMask bit of NPC walls
// Matches no mode that the tile changer, shaker or effect emitter handles, so their acts do
// nothing until a MODE message sets another one.
constexpr uint8_t MODE_IDLE = 255;
constexpr int32_t SE_DESTROY = 14, SE_QUAKE = 31;
constexpr int32_t SRT_CRUMBLE = 2, SRT_SPARK = 5, SRT_COUNTDOWN = 8, SRT_DEBRIS = 9;
constexpr int32_t ROW_SPREADER = 74;
// Counted in acts of the breaking unit, so the break travels one tile per ten acts.
constexpr int16_t BREAK_DELAY = 10;
constexpr float FOLLOW_STEP = 3;

// Sound emitter: params 1 to 52 name the bank's slots 8 to 59.
constexpr int32_t EMITTER_FIRST_SLOT = 7;
constexpr uint8_t EMITTER_PARAM_MAX = 52;
enum : uint8_t { EMITTER_OFF = 0, EMITTER_ON = 10 };

// Effect emitter modes.
enum : uint8_t { EFFECT_ONCE = 0, EFFECT_PERIODIC = 1, EFFECT_RANDOM = 2 };
constexpr int32_t EFFECT_ROW_MAX = 18;

// Life watch modes.
enum : uint8_t { WATCH_DROP = 0, WATCH_LOW = 10, WATCH_HURT = 20, WATCH_MET = 30 };

// Tile changer modes.
enum : uint8_t { CHANGER_COUNTDOWN = 0, CHANGER_LOUD = 9, CHANGER_SILENT = 10 };

// Neighbour switches of the break patterns, in the order left, up, right, down.
constexpr int32_t BREAK_DX[4] = {-1, 0, 1, 0};
constexpr int32_t BREAK_DY[4] = {0, -1, 0, 1};
// Indexed by BreakPattern: each row switches the four directions on or off. Row 3, {1, 1, 0, 0},
// spreads left and up only.
constexpr uint8_t BREAK_PATTERNS[7][4] = {
    {1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1},
};
// Attributes read with both wall classes, so walls and blocks never count as broken ground.
constexpr int32_t BREAK_MASK = 3;

int32_t TileX(const FldUnit* unit) {
    return (int32_t)unit->x / MAP_TILE_SIZE;
}

int32_t TileY(const FldUnit* unit) {
    return (int32_t)unit->y / MAP_TILE_SIZE;
}

bool FlagIsSet(const FldUnit* unit) {
    return unit->flagNo != 0 && g_gameFlags && g_gameFlags->Test(unit->flagNo);
}

// Marks a touch as already under way. In UnitTriggerAct a set latch holds back a new event until
// the two units have parted.
void SetLatch(FldUnit* unit) {
    unit->stateBits |= UNIT_STATE_TOUCH_LATCH;
}

void FreeOfNpcWalls(FldUnit* unit) {
    unit->mapMask &= (uint8_t)~NPC_WALLS;
}

// The step is always 3 and is not shortened near the target, so a follower hovers around it: with
// the target at 10, 9 goes to 12 and then back to 9.
float StepToward(float from, float to) {
    return from + (from < to ? FOLLOW_STEP : -FOLLOW_STEP);
}

// The break pattern of an attribute; -1 when it does not break.
int32_t BreakPattern(int32_t attr) {
    // A break that starts on an empty cell looks in all four directions, though it only enters
    // neighbours whose attribute is 16 to 29.
    if (attr == MAP_ATTR_EMPTY) {
        return 0;
    }
    if (attr >= 16 && attr <= 22) {
        return attr - 16;
    }
    // Both attribute ranges share the seven patterns: 19 and 26 both give row 3.
    if (attr >= 23 && attr <= 29) {
        return attr - 23;
    }
    return -1;
}

// --- Follower ---------------------------------------------------------------------------------------------

void FollowerInit(FldUnit* unit) {
    unit->homeX = unit->x;
    unit->homeY = unit->y;
    SetLatch(unit);
    unit->dir = unit->param;
    // Params 3 and 4 jump straight to the player's coordinate and 0 stays put, so these drop the
    // NPC wall bit; the stepping params 1 and 2 keep it.
    if (unit->param == 0 || unit->param == 3 || unit->param == 4) {
        FreeOfNpcWalls(unit);
    }
}

// The keeper of an opened block: with its flag set the block under it is worn away tile by tile; once the
// cell no longer blocks, the flag remembers it. Without a flag number it keeps nothing.
void KeeperAct(FldUnit* unit, Map* map) {
    if (!map || unit->flagNo == 0 || !g_gameFlags) {
        return;
    }
    const int32_t tx = TileX(unit), ty = TileY(unit);
    const bool blocks = FldUnitDriver_IsSolidAttr(map->Hit(tx, ty, 1));
    if (FlagIsSet(unit)) {
        // One DecTile per act, so the block wears down over as many acts as it needs. With the
        // flag set and the cell open, neither branch does anything.
        if (blocks) {
            map->DecTile(tx, ty);
        }
    } else if (!blocks) {
        g_gameFlags->Set(unit->flagNo);
    }
}

void FollowerAct(FldUnit* unit, FldUnitCtx* ctx) {
    switch (unit->param) {
    case 1:
        unit->x = StepToward(unit->x, g_mpcX);
        break;
    case 2:
        unit->y = StepToward(unit->y, g_mpcY);
        break;
    case 3:
        unit->x = g_mpcX;
        break;
    case 4:
        unit->y = g_mpcY;
        break;
    case 10:
        KeeperAct(unit, ctx ? ctx->map : nullptr);
        break;
    default:
        break;
    }
    // Runs after the move, so the latch is judged at the position the unit has now.
    FldUnit_UpdateTouchLatch(unit);
}

// --- Tile changer -----------------------------------------------------------------------------------------

void TileChangerAct(FldUnit* unit, FldUnitCtx* ctx) {
    Map* map = ctx ? ctx->map : nullptr;
    const int32_t tx = (int32_t)(unit->x / MAP_TILE_SIZE), ty = (int32_t)(unit->y / MAP_TILE_SIZE);
    switch (unit->mode) {
    case CHANGER_COUNTDOWN:
        ++unit->count2;
        // The effect shows at counts 30, 60, 90 and 120, the last one together with the crumble.
        if (unit->count2 % 30 == 0) {
            Npc_Effect(ctx, SRT_COUNTDOWN, unit->x, unit->y);
        }
        if (unit->count2 >= 120) {
            FldUnit_PlaySound(SE_QUAKE);
            Npc_Effect(ctx, SRT_CRUMBLE, unit->x, unit->y);
            if (map) {
                // The countdown clears the cell to tile 0; the silent and loud modes write the
                // tile given by param instead.
                map->SetTile(tx, ty, 0);
            }
            // Going idle makes the change happen once. It goes idle without a map too, so the
            // change is not tried again later.
            unit->mode = MODE_IDLE;
        }
        break;
    case CHANGER_SILENT:
        if (map) {
            map->SetTile(tx, ty, unit->param);
        }
        unit->mode = MODE_IDLE;
        break;
    case CHANGER_LOUD:
        FldUnit_PlaySound(SE_QUAKE);
        Npc_Effect(ctx, SRT_CRUMBLE, unit->x, unit->y);
        if (map) {
            map->SetTile(tx, ty, unit->param);
        }
        unit->mode = MODE_IDLE;
        break;
    default:
        break;
    }
    FldUnit_UpdateTouchLatch(unit);
}

// Only the countdown needs count2 reset, since the other two modes finish on their next act.
// Sending 0 during a countdown starts it over, and values other than 0, 1 and 2 are ignored.
void TileChangerMode(FldUnit* unit, intptr_t arg) {
    if (arg == 0) {
        unit->mode = CHANGER_COUNTDOWN;
        unit->count2 = 0;
    } else if (arg == 1) {
        unit->mode = CHANGER_SILENT;
    } else if (arg == 2) {
        unit->mode = CHANGER_LOUD;
    }
}

// --- Sparkler ---------------------------------------------------------------------------------------------

void SparklerAct(FldUnit* unit, FldUnitCtx* ctx) {
    --unit->count2;
    if (unit->count2 < 0) {
        // A draw of n puts the next spark n + 1 acts away, because the count must fall below 0: 0
        // sparks again on the next act, 29 after thirty.
        unit->count2 = (int16_t)(Rand_Next() % 30);
        // The offset runs from -8 to +7, which scatters the sparks over a 16 by 16 square around
        // the unit.
        const float x = unit->x - 8 + (float)(Rand_Next() % 16);
        const float y = unit->y - 8 + (float)(Rand_Next() % 16);
        if (ctx && ctx->requests) {
            // The spark's direction argument tells whether the unit's flag is set; param is passed
            // on as the effect's own parameter.
            ctx->requests->PushFull(UNIT_KIND_SRT, SRT_SPARK, x, y, FlagIsSet(unit) ? 1 : 0, unit->param,
                                    nullptr);
        }
    }
    FldUnit_UpdateTouchLatch(unit);
}

// --- Shaker -----------------------------------------------------------------------------------------------

void ShakerAct(FldUnit* unit) {
    // A higher param gives a shorter shake: 0 gives 5 frames, 3 gives 2 and 4 gives 1. From 5 up
    // nothing would be left, so NpcAct_Shaker does not let such units start.
    const int32_t frames = 5 - unit->param;
    if (unit->mode == 0) {
        if (g_camera) {
            g_camera->SetShake(frames);
        }
        unit->mode = 1;
    } else if (unit->mode == 1) {
        ++unit->count2;
        // Back in mode 0 the shake is renewed on the following act, so with param 3 (2 frames)
        // SetShake is called every third act.
        if (unit->count2 >= frames) {
            unit->count2 = 0;
            unit->mode = 0;
        }
    }
}

// --- Sound emitter ----------------------------------------------------------------------------------------

bool EmitterHasSlot(const FldUnit* unit) {
    return unit->param >= 1 && unit->param <= EMITTER_PARAM_MAX;
}

void SoundEmitterAct(FldUnit* unit) {
    // Without a valid slot the mode is not looked at, so a param outside 1 to 52 never reaches the
    // bank.
    if (!g_seBank || !EmitterHasSlot(unit)) {
        return;
    }
    // The mode is applied again on every act, so a MODE message only has to store it and the next
    // act starts or stops the loop.
    if (unit->mode == EMITTER_OFF) {
        g_seBank->StopLoop(unit->param + EMITTER_FIRST_SLOT);
    } else if (unit->mode == EMITTER_ON) {
        g_seBank->Loop(unit->param + EMITTER_FIRST_SLOT);
    }
}

// --- Life watch -------------------------------------------------------------------------------------------

void LifeWatchCheck(FldUnit* unit) {
    bool met = false;
    switch (unit->mode) {
    case WATCH_DROP:
        // aux holds the life read at INIT and is not raised by healing: starting at 3, going up to
        // 5 and back to 3 does not count as a drop.
        met = g_mpcLife < unit->aux;
        break;
    case WATCH_LOW:
        met = g_mpcLife <= 1;
        break;
    case WATCH_HURT:
        met = g_mpcLife < g_mpcLifeMax;
        break;
    default:
        break;
    }
    if (met) {
        unit->mode = WATCH_MET;
    }
    // Tested apart from `met`, so a met watch is switched off in the same check, and WATCH_MET
    // stays in the mode even if life recovers.
    if (unit->mode == WATCH_MET) {
        unit->flags = 0;
    }
}

// --- Unit trigger -----------------------------------------------------------------------------------------
// The target is the unit at `owner` while it is active with the serial kept in count1; aux is 1 once the
// trigger has acted (the missing target is reported only by its first act).

FldUnit* TriggerTarget(FldUnit* unit) {
    FldUnit* target = unit->owner;
    // The slot behind the pointer may have been taken by another unit that is active as well, so
    // the serial must match too. A count1 of 0 means no target is remembered.
    if (target && unit->count1 != 0 && (target->flags & UNIT_ACTIVE) && target->serial == unit->count1) {
        return target;
    }
    // The old link is dropped before the search, so a failed search leaves no stale pointer for
    // the next act.
    unit->owner = nullptr;
    unit->count1 = 0;
    target = g_field ? g_field->FindNpcByKind(unit->param, false) : nullptr;
    if (target) {
        unit->owner = target;
        unit->count1 = target->serial;
    } else if (unit->aux == 0) {
        // The search is repeated on each act while no target exists, but aux limits the report to
        // the first. A target that is found and lost later is not reported.
        ErrorInfo_Set("nfound npc:%d", (int)unit->param);
    }
    unit->aux = 1;
    return target;
}

void UnitTriggerAct(FldUnit* unit) {
    const FldUnit* target = TriggerTarget(unit);
    // Without a target the unit neither moves nor changes its latch.
    if (!target) {
        return;
    }
    switch (unit->mode) {
    case 1:
        unit->x = StepToward(unit->x, target->x);
        break;
    case 2:
        unit->y = StepToward(unit->y, target->y);
        break;
    case 3:
        unit->x = target->x;
        break;
    case 4:
        unit->y = target->y;
        break;
    default:
        break;
    }
    // Tested after the move. The event starts on entry only: staying inside does nothing more, and
    // leaving the box clears the latch for the next entry.
    if (FldUnit_OtherInBox(unit, target, unit->touchW, unit->touchH, unit->hitW, unit->hitH)) {
        if (!(unit->stateBits & UNIT_STATE_TOUCH_LATCH)) {
            SetLatch(unit);
            if (g_eveReader) {
                g_eveReader->StartSection(unit->name, 1);
            }
        }
    } else {
        unit->stateBits &= (uint8_t)~UNIT_STATE_TOUCH_LATCH;
    }
}

// --- Effect emitter ---------------------------------------------------------------------------------------

void EffectEmitterAct(FldUnit* unit, FldUnitCtx* ctx) {
    bool emit = false;
    switch (unit->mode) {
    case EFFECT_ONCE:
        // INIT sets count2 to 30 and runs one act, giving 31, so in this mode the effect comes on
        // the first ACT after it. Putting 30 back lets a later MODE 1 fire on its second act.
        ++unit->count2;
        if (unit->count2 >= 32) {
            emit = true;
            unit->count2 = 30;
            unit->mode = MODE_IDLE;
        }
        break;
    case EFFECT_PERIODIC:
        ++unit->count2;
        // Strictly greater, so the period is count1 + 1: MODE 2 sets count1 to 16 and the effect
        // comes every 17 acts.
        if (unit->count2 > unit->count1) {
            emit = true;
            unit->count2 = 0;
        }
        break;
    case EFFECT_RANDOM:
        ++unit->count2;
        // A new number from 0 to 479 is drawn on each act, so the chance grows with the wait: at
        // count 1 only a draw of 0 emits, at 240 half the draws do, and at 480 all of them.
        if (unit->count2 - Rand_Next() % 480 > 0) {
            emit = true;
            unit->count2 = 0;
        }
        break;
    default:
        break;
    }
    if (emit) {
        Npc_Effect(ctx, unit->param, unit->x, unit->y);
    }
}

void EffectEmitterMode(FldUnit* unit, int32_t n) {
    unit->count1 = 8;
    if (n == 0) {
        unit->mode = MODE_IDLE;
    } else if (n == 1) {
        unit->mode = EFFECT_ONCE;
    } else if (n == 99) {
        unit->mode = EFFECT_RANDOM;
    } else {
        // count1 has 16 bits, so the product is clamped: 5 gives 40, while 5000 would give 40000
        // and becomes 32767. A negative n leaves a negative limit, which emits on every act.
        unit->count1 = (int16_t)std::clamp(8 * n, -32768, 32767);
        unit->mode = EFFECT_PERIODIC;
    }
}

// --- Break blocks -----------------------------------------------------------------------------------------

enum : uint8_t { BLOCK_STANDING = 0, BLOCK_BREAKING = 10 };

} // namespace

// The spreading break of rows 34 and 74.
void NpcAct_BreakTile(FldUnit* unit, FldUnitCtx* ctx) {
    ++unit->count2;
    // A unit starting at 0 breaks its tile on its tenth call; BreakBlock sets count2 to
    // BREAK_DELAY beforehand to break at once.
    if (unit->count2 < BREAK_DELAY) {
        return;
    }
    Map* map = ctx ? ctx->map : nullptr;
    // Without a map the unit stays active and tries again on its next act.
    if (!map) {
        return;
    }
    const int32_t tx = TileX(unit), ty = TileY(unit);
    const int32_t pattern = BreakPattern(map->Hit(tx, ty, BREAK_MASK));
    // The cell was changed during the delay or never was breakable: the unit ends without debris,
    // sound or spread.
    if (pattern < 0) {
        unit->flags = 0;
        return;
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (!BREAK_PATTERNS[pattern][i]) {
            continue;
        }
        const int32_t nx = tx + BREAK_DX[i], ny = ty + BREAK_DY[i];
        const int32_t attr = map->Hit(nx, ny, BREAK_MASK);
        // ctx needs no test here because `map` came from it. The neighbour is only read now; the
        // spreader pushed there breaks it after its own delay.
        if (attr >= 16 && attr <= 29 && ctx->requests) {
            ctx->requests->PushFull(UNIT_KIND_NPC, ROW_SPREADER, (float)(nx * MAP_TILE_SIZE),
                                    (float)(ny * MAP_TILE_SIZE), 0, 2, nullptr);
        }
    }
    Npc_Effect(ctx, SRT_DEBRIS, unit->x, unit->y);
    Npc_Effect(ctx, SRT_CRUMBLE, unit->x, unit->y);
    FldUnit_PlaySound(SE_DESTROY);
    // Tile 0 has to read outside 16 to 29, or the neighbours' breaks would send spreaders back to
    // this cell.
    map->SetTile(tx, ty, 0);
    unit->flags = 0;
}

void SoundEmitter_StopLoop(const FldUnit* unit) {
    // Checking `act` first matters because mode and param mean something else in other kinds of
    // unit. The mode is left on, so an emitter that acts again restarts its loop.
    if (unit && (unit->flags & UNIT_ACTIVE) && unit->act == NpcAct_SoundEmitter && unit->mode == EMITTER_ON &&
        EmitterHasSlot(unit) && g_seBank) {
        g_seBank->StopLoop(unit->param + EMITTER_FIRST_SLOT);
    }
}

// Returning true marks every message as handled, which keeps the default handling from running.
bool NpcAct_None(FldUnit*, int32_t, intptr_t, FldUnitCtx*) {
    return true;
}

bool NpcAct_Follower(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        FollowerInit(unit);
        return true;
    case UNIT_MSG_ACT:
        FollowerAct(unit, ctx);
        return true;
    default:
        return false;
    }
}

bool NpcAct_CameraAnchor(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        FreeOfNpcWalls(unit);
        return true;
    // Handled but empty: the anchor does nothing of its own, and the default act is kept off it.
    case UNIT_MSG_ACT:
        return true;
    default:
        return false;
    }
}

bool NpcAct_TileChanger(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        SetLatch(unit);
        // Mode 0 is the countdown, so without this the tile would start counting down as soon as
        // the unit acts.
        unit->mode = MODE_IDLE;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        TileChangerAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        TileChangerMode(unit, arg);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Sparkler(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        SetLatch(unit);
        FreeOfNpcWalls(unit);
        // A random first wait keeps sparklers placed together from sparking in step.
        unit->count2 = (int16_t)(Rand_Next() % 30);
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_ACT:
        SparklerAct(unit, ctx);
        return true;
    default:
        return false;
    }
}

bool NpcAct_BreakBlock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // Starts in the breaking state with count2 left alone, so from 0 the block waits the full
        // delay, unlike one whose life has run out.
        if (unit->param == 2) {
            unit->mode = BLOCK_BREAKING;
        }
        unit->contactBits &= (uint8_t)~UNIT_CONTACT_SOLID;
        return true;
    case UNIT_MSG_PLACE:
        return true;
    case UNIT_MSG_HIT:
        // Enemies pass true here for a hit with debris; the block passes false and pushes its
        // debris when it breaks.
        FldUnit_OnHit(unit, (FldUnit*)arg, ctx, false);
        return true;
    case UNIT_MSG_ACT:
        if (unit->mode == BLOCK_STANDING) {
            if (unit->life > 0) {
                FldUnit_SetFrame(unit, 0, 0);
            } else {
                unit->mode = BLOCK_BREAKING;
                // Fills the delay in advance, so the call below breaks the tile in this same act.
                // If there is no map yet, the breaking mode tries again on later acts.
                unit->count2 = BREAK_DELAY;
                NpcAct_BreakTile(unit, ctx);
            }
        } else if (unit->mode == BLOCK_BREAKING) {
            NpcAct_BreakTile(unit, ctx);
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Shaker(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        // Param 4 starts idle although it has a valid length, and shakes only after MODE 1. Params
        // 0 to 3 already shake during INIT through the call below.
        if (unit->param > 3) {
            unit->mode = MODE_IDLE;
        }
        ShakerAct(unit);
        return true;
    case UNIT_MSG_ACT:
        ShakerAct(unit);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 0) {
            unit->mode = MODE_IDLE;
        } else if (arg == 1 && unit->param <= 4) {
            unit->mode = 0;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_SoundEmitter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->mode = EmitterHasSlot(unit) ? EMITTER_ON : EMITTER_OFF;
        SoundEmitterAct(unit);
        return true;
    case UNIT_MSG_ACT:
        SoundEmitterAct(unit);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 0) {
            unit->mode = EMITTER_OFF;
        } else if (arg == 1 && EmitterHasSlot(unit)) {
            // Turning on needs a valid slot, just as at INIT; without one the emitter stays as it
            // is.
            unit->mode = EMITTER_ON;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_LifeWatch(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        // Saved before the check, because the default mode compares the current life with it.
        // Params other than 1 and 2 keep that mode.
        unit->aux = g_mpcLife;
        if (unit->param == 1) {
            unit->mode = WATCH_LOW;
        } else if (unit->param == 2) {
            unit->mode = WATCH_HURT;
        }
        // Checking at once means a watch whose condition already holds, such as param 2 with the
        // player below full life, ends during INIT.
        LifeWatchCheck(unit);
        return true;
    case UNIT_MSG_ACT:
        LifeWatchCheck(unit);
        return true;
    default:
        return false;
    }
}

bool NpcAct_UnitTrigger(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->homeX = unit->x;
        unit->homeY = unit->y;
        unit->contactBits |= UNIT_CONTACT_HITS;
        // Clearing the link and its serial makes the first act search for the target by kind,
        // whatever `owner` held before.
        unit->owner = nullptr;
        unit->count1 = 0;
        unit->aux = 0;
        return true;
    case UNIT_MSG_ACT:
        UnitTriggerAct(unit);
        return true;
    case UNIT_MSG_MODE:
        if (arg >= 0 && arg <= 4) {
            unit->mode = (uint8_t)arg;
            // The fixed and jumping modes drop the NPC wall bit. Nothing here sets it again, so a
            // later change to stepping mode 1 or 2 leaves it off.
            if (arg == 0 || arg == 3 || arg == 4) {
                FreeOfNpcWalls(unit);
            }
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_EffectEmitter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // The param is used as the effect row, so values above 18 fall back to row 0.
        if (unit->param > EFFECT_ROW_MAX) {
            unit->param = 0;
        }
        unit->count2 = 30;
        EffectEmitterAct(unit, ctx);
        return true;
    case UNIT_MSG_ACT:
        EffectEmitterAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        EffectEmitterMode(unit, (int32_t)arg);
        return true;
    default:
        return false;
    }
}

bool NpcAct_BreakSpread(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_PLACE:
    // Claimed without any reaction, so a hit does not disturb a spreader that is waiting out its
    // delay.
    case UNIT_MSG_HIT:
        return true;
    case UNIT_MSG_ACT:
        NpcAct_BreakTile(unit, ctx);
        return true;
    default:
        return false;
    }
}
