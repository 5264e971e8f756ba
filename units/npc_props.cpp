// Scripted scene props: pictures that an event blinks in or out, switches to a second frame or fills with
// the jewel count, a bubbling prop, and a carrier that drifts off releasing five drifting pieces.
#include "engine/rand.h"
#include "field/req_unit.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/npc_common.h"
#include "units/unit_msg.h"

#include <algorithm>

namespace {

constexpr int32_t SE_TRANS = 41;
constexpr int32_t SRT_BUBBLE = 11;
constexpr int32_t ROW_DRIFTER = 58;

// Touches just the hidden bit, so other draw bits survive.
void Hide(FldUnit* unit, bool hidden) {
    if (hidden) {
        unit->drawBits |= UNIT_DRAW_HIDDEN;
    } else {
        unit->drawBits &= (uint8_t)~UNIT_DRAW_HIDDEN;
    }
}

// Two frames on, two frames off.
void Blink(FldUnit* unit, int32_t counter) {
    // Counts 0 and 1 show the unit, 2 and 3 hide it, 4 and 5 show it again.
    Hide(unit, (counter / 2) % 2 != 0);
}

// The blink counters of rows 52 and 55: mode 10 starts one with sound 41, mode 11 runs it.
enum : uint8_t { BLINK_START = 10, BLINK_RUN = 11, BLINK_DONE = 12 };

// Acts only in mode 10, so a blink already running is not restarted by later acts. The callers
// test for mode 11 straight afterwards, which lets the first counted step happen in the same act.
void StartBlink(FldUnit* unit) {
    if (unit->mode == BLINK_START) {
        unit->count2 = 0;
        unit->mode = BLINK_RUN;
        FldUnit_PlaySound(SE_TRANS);
    }
}

// --- Carrier ----------------------------------------------------------------------------------------------

enum : uint8_t {
    CARRIER_FLICKER = 10,
    CARRIER_FLICKERING = 11,
    CARRIER_LANDED = 12,
    CARRIER_RELEASE = 20,
    CARRIER_HOLDING = 21,
    CARRIER_DRIFTING = 22,
};
// Flickering ends when the count reaches 60, and the pieces leave when the hold count reaches 30.
constexpr int16_t CARRIER_FLICKER_FRAMES = 60, CARRIER_RELEASE_AT = 30;
constexpr float CARRIER_DRIFT_X = -0.5f, CARRIER_DRIFT_Y = 0.25f;

// The five pieces (direction, param), in the order they are pushed.
constexpr int32_t DRIFTERS[5][2] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 4}};

void ReleaseDrifters(FldUnit* unit, FldUnitCtx* ctx) {
    // Without a request queue no pieces appear, yet the carrier still moves on to drifting and
    // does not try again.
    if (!ctx || !ctx->requests) {
        return;
    }
    for (const auto& d : DRIFTERS) {
        // All five start at one point; the param passed along is what can tell them apart, and
        // DrifterInit uses it to pick a velocity.
        ctx->requests->PushFull(UNIT_KIND_NPC, ROW_DRIFTER, unit->x - 1, unit->y + 11, d[0], d[1], nullptr);
    }
}

// Each mode picks a column and the frame is set once at the end. Modes without a case, such as 0,
// show column 0.
void CarrierAct(FldUnit* unit, FldUnitCtx* ctx) {
    int32_t column = 0;
    switch (unit->mode) {
    case CARRIER_FLICKER:
        // The counter is reset here rather than when the MODE message arrives, and control falls
        // through so that this act is already counted.
        unit->count2 = 0;
        unit->mode = CARRIER_FLICKERING;
        [[fallthrough]];
    case CARRIER_FLICKERING:
        ++unit->count2;
        if (unit->count2 < CARRIER_FLICKER_FRAMES) {
            // Odd counts show column 1 and even counts column 0. Count 59 shows 1, count 60 shows
            // 0 while the mode changes, and from the next act on column 1 stays.
            column = unit->count2 & 1;
        } else {
            unit->mode = CARRIER_LANDED;
        }
        break;
    case CARRIER_LANDED:
        column = 1;
        break;
    case CARRIER_RELEASE:
        unit->count2 = 0;
        unit->mode = CARRIER_HOLDING;
        [[fallthrough]];
    case CARRIER_HOLDING:
        ++unit->count2;
        // Acts 1 to 29 hold column 1; act 30 releases the pieces and already takes the first
        // drifting step.
        if (unit->count2 < CARRIER_RELEASE_AT) {
            column = 1;
            break;
        }
        // The mode changes before the fall-through, so later acts enter at the drifting case and
        // the pieces are released once per MODE 2.
        unit->mode = CARRIER_DRIFTING;
        ReleaseDrifters(unit, ctx);
        [[fallthrough]];
    case CARRIER_DRIFTING:
        // The position is changed directly, not through vx and vy. The carrier goes two units left
        // for each one down, until another MODE message changes its mode.
        unit->x += CARRIER_DRIFT_X;
        unit->y += CARRIER_DRIFT_Y;
        column = 2;
        break;
    default:
        break;
    }
    FldUnit_SetFrame(unit, column, 0);
}

// --- Drifter ----------------------------------------------------------------------------------------------

struct DrifterStart {
    float vx, vy;
    // Where the first part's animation begins; differing values keep the pieces from all changing
    // frame together.
    uint8_t frame, wait;
};
constexpr DrifterStart DRIFTER_STARTS[5] = {
    {0.24f, -0.3f, 0, 0}, {0.1f, 0.2f, 0, 0},    {0.35f, 0.4f, 1, 3},
    {0.52f, -0.1f, 0, 8}, {-0.1f, -0.08f, 1, 6},
};

void DrifterInit(FldUnit* unit) {
    // The table has five rows, so a larger param keeps its velocity and animation as they are.
    if (unit->param >= 5) {
        return;
    }
    const DrifterStart& s = DRIFTER_STARTS[unit->param];
    unit->vx = s.vx;
    unit->vy = s.vy;
    // The animation start is stored in the first part, so it is skipped for a unit that has none;
    // the velocity is still set.
    if (unit->parts && unit->partCount > 0) {
        unit->parts[0].frame = s.frame;
        unit->parts[0].wait = s.wait;
    }
}

// --- Jewel display ----------------------------------------------------------------------------------------

enum : uint8_t {
    JEWEL_BLANK = 0,
    JEWEL_LABEL = 10,
    JEWEL_COUNT = 20,
    JEWEL_COUNT_UP = 30,
    JEWEL_COUNTING = 31,
};
constexpr int16_t JEWEL_FLASH_FROM = 60, JEWEL_FLASH_TO = 120;

void JewelMode(FldUnit* unit, intptr_t arg) {
    if (arg == 1) {
        unit->mode = JEWEL_LABEL;
    } else if (arg == 2) {
        unit->mode = JEWEL_COUNT;
        // The column of the count before the last two jewels; below two it is column 0.
        unit->param = (uint8_t)std::max(0, (int32_t)g_jewels - 2);
    } else if (arg == 3) {
        // This leaves param alone: the column counted up from is the one arg 2 stored. With five
        // jewels arg 2 stores column 3, and the count-up ends on column 4.
        unit->mode = JEWEL_COUNT_UP;
    }
}

void JewelAct(FldUnit* unit) {
    switch (unit->mode) {
    case JEWEL_BLANK:
        FldUnit_SetFrame(unit, 5, 0);
        break;
    case JEWEL_LABEL:
        FldUnit_SetFrame(unit, 5, 1);
        break;
    case JEWEL_COUNT:
        FldUnit_SetFrame(unit, unit->param, 0);
        break;
    case JEWEL_COUNT_UP:
        unit->count2 = 0;
        unit->mode = JEWEL_COUNTING;
        [[fallthrough]];
    case JEWEL_COUNTING: {
        // The count stops at 120, so it cannot overflow, and it passes 60 once per count-up, which
        // plays the sound once.
        if (unit->count2 < JEWEL_FLASH_TO) {
            ++unit->count2;
        }
        const int32_t n = unit->count2;
        if (n == JEWEL_FLASH_FROM) {
            FldUnit_PlaySound(SE_TRANS);
        }
        // Below 60 the old column shows. From 60 to 119 odd counts show the next one, so 61 is new
        // and 62 is old; from 120 the new column stays.
        const bool next = n >= JEWEL_FLASH_TO || (n >= JEWEL_FLASH_FROM && (n & 1));
        FldUnit_SetFrame(unit, unit->param + (next ? 1 : 0), 0);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool NpcAct_Static51(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
    if (message != UNIT_MSG_ACT) {
        return false;
    }
    FldUnit_SetFrame(unit, 0, 0);
    return true;
}

// Starts hidden and waits for MODE 1. It then blinks for 59 acts, and the sixtieth leaves it
// visible in mode 12, where only a new MODE 1 starts it again.
bool NpcAct_Blinker52(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        Hide(unit, true);
        return true;
    case UNIT_MSG_ACT:
        StartBlink(unit);
        if (unit->mode == BLINK_RUN) {
            ++unit->count2;
            if (unit->count2 > 59) {
                Hide(unit, false);
                unit->mode = BLINK_DONE;
            } else {
                Blink(unit, unit->count2);
            }
        }
        FldUnit_SetFrame(unit, 0, 0);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = BLINK_START;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Emitter53(FldUnit* unit, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_INIT:
        // A random start puts several emitters out of step. A start of 100 gives its first bubble
        // on act 21; after that there is one every 121 acts.
        unit->count2 = (int16_t)(Rand_Next() % 120);
        return true;
    case UNIT_MSG_ACT:
        ++unit->count2;
        if (unit->count2 > 120) {
            unit->count2 = 0;
            Npc_Effect(ctx, SRT_BUBBLE, unit->x, unit->y);
        }
        FldUnit_SetFrame(unit, 0, 0);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Spawner54(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_ACT:
        CarrierAct(unit, ctx);
        return true;
    case UNIT_MSG_MODE:
        // The message only selects a mode. Counter resets and the release itself wait for the next
        // ACT.
        if (arg == 1) {
            unit->mode = CARRIER_FLICKER;
        } else if (arg == 2) {
            unit->mode = CARRIER_RELEASE;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_Blinker55(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        Hide(unit, true);
        unit->y += 16;
        return true;
    case UNIT_MSG_ACT:
        StartBlink(unit);
        if (unit->mode == BLINK_RUN) {
            ++unit->count2;
            // The opposite ending to Blinker52: 179 acts of blinking, then the unit is hidden and
            // returns to mode 0.
            if (unit->count2 >= 180) {
                Hide(unit, true);
                unit->mode = 0;
            } else {
                Blink(unit, unit->count2);
            }
        }
        FldUnit_SetFrame(unit, 0, 0);
        return true;
    case UNIT_MSG_MODE:
        // Args 0 and 2 change visibility without touching the mode, so during a running blink the
        // next ACT decides visibility again.
        if (arg == 0) {
            Hide(unit, false);
        } else if (arg == 1) {
            unit->mode = BLINK_START;
        } else if (arg == 2) {
            Hide(unit, true);
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_TwoFrame(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        return true;
    case UNIT_MSG_ACT:
        if (unit->mode == 0) {
            FldUnit_SetFrame(unit, 0, 0);
        } else if (unit->mode == 10) {
            FldUnit_SetFrame(unit, 1, 0);
        }
        return true;
    case UNIT_MSG_MODE:
        // A one-way switch: no message handled here brings back mode 0 and the first picture.
        if (arg == 1) {
            unit->mode = 10;
        }
        return true;
    default:
        return false;
    }
}

bool NpcAct_JewelDisplay(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        unit->y += 6;
        return true;
    case UNIT_MSG_ACT:
        JewelAct(unit);
        return true;
    case UNIT_MSG_MODE:
        // Changes only the mode and, for arg 2, the column; the picture follows on the next ACT.
        JewelMode(unit, arg);
        return true;
    default:
        return false;
    }
}

bool NpcAct_Drifter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_INIT:
        DrifterInit(unit);
        return true;
    case UNIT_MSG_ACT:
        // ACT does not set a velocity itself, so the piece relies on the one chosen from its param
        // at INIT.
        Npc_Move(unit);
        FldUnit_Animate(unit, ANIM_LOOP, 0, 0, 2, 10);
        return true;
    case UNIT_MSG_MODE:
        if (arg == 1) {
            unit->mode = 10;
        }
        return true;
    default:
        return false;
    }
}
