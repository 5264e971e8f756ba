// The controllers, emitters, breakable tiles and scene props from arbitrary bytes: a 6 x 6 map whose tile
// bytes are their own attributes, up to 16 units of these kinds with their params, spawn flags, flag
// numbers and places, then frames with MODE messages between them. Emitters loop and stop only slots 8
// to 59 (the bank here is larger, so that any other slot would be heard), the camera's shake never goes
// negative, and the break rows change only tiles of attribute 0 and 16 to 29.
#include "field_fixture.h"
#include "harness.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <cstdlib>
#include <cstring>

namespace {

// Runs a small field under units chosen by the input and aborts when a frame breaks one of its
// limits. The input is read in order: 36 tile bytes, four bytes of player state, a unit count, six
// bytes per unit, then control bytes that each run 1 to 16 frames. Frame compares the tiles before
// and after the units act, and checks the shake and the recorded audio calls. The field is built
// once and shared by all inputs, so its state is reset before each one is applied.
constexpr int32_t SIDE = 6;
constexpr int32_t BANK_SLOTS = 300;
constexpr int32_t FRAMES_MAX = 600;
constexpr int32_t UNITS_MAX = 16;
constexpr size_t UNIT_BYTES = 6;
constexpr uint8_t ROWS[] = {1, 3, 4, 5, 22, 34, 69, 70, 71, 72, 73, 74, 51, 52, 53, 54, 55, 56, 57, 58};
// Besides small values, the list holds -1 and both ends of the int16_t range, to reach the range
// checks of the MODE handlers.
constexpr int16_t MODES[] = {0, 1, 2, 3, 4, 5, 9, 10, 20, 30, 99, 255, -1, 32767, -32768, 4096};

Field* Pool() {
    static Field* field = [] {
        auto* f = FuzzField_MakeOpen("Lab", "lab", SIDE, SIDE, "Gate", 64, 4, 16);
        g_seBank = new SeBank(BANK_SLOTS);
        for (int32_t slot = 1; slot < BANK_SLOTS; ++slot) {
            g_seBank->CreateWave(slot, SE_WAVE_PULSE, 0.5f);
        }
        return f;
    }();
    g_field = field;
    return field;
}

bool Breaks(int32_t attr) {
    return attr == 0 || (attr >= 16 && attr <= 29);
}

// Tiles that the tile changers and block keepers may change this frame.
void MarkChangers(const Field& f, bool changers[SIDE][SIDE]) {
    std::memset(changers, 0, sizeof(bool) * SIDE * SIDE);
    for (int32_t i = 0; i < f.npcEnd; ++i) {
        const FldUnit& u = f.npcs[(size_t)i];
        // Only active units with one of these two routines excuse a tile change; a tile under any
        // other unit is still checked.
        if (!(u.flags & UNIT_ACTIVE) || (u.act != NpcAct_TileChanger && u.act != NpcAct_Follower)) {
            continue;
        }
        for (int32_t tx : {(int32_t)u.x / 16, (int32_t)(u.x / 16)}) {
            const int32_t ty = (int32_t)u.y / 16;
            if (tx >= 0 && ty >= 0 && tx < SIDE && ty < SIDE) {
                changers[ty][tx] = true;
            }
        }
    }
}

void Frame(Field* f) {
    uint8_t before[SIDE][SIDE];
    for (int32_t ty = 0; ty < SIDE; ++ty) {
        for (int32_t tx = 0; tx < SIDE; ++tx) {
            before[ty][tx] = f->map->GetTile(tx, ty);
        }
    }
    bool changers[SIDE][SIDE];
    // Taken before any unit acts, because a unit may move or go inactive during the frame and its
    // tile would then be missed.
    MarkChangers(*f, changers);
    const FldInput in{0, 0};
    for (int32_t i = 0; i < f->npcEnd; ++i) {
        f->npcDrivers[(size_t)i].Act(&in);
    }
    for (FldUnitDriver& d : f->effectDrivers) {
        d.Act(&in);
    }
    UnitRequest r;
    // Requests are drained after both loops, so a unit made here acts in the next frame at the
    // earliest. Requests for other pools are popped and dropped.
    while (f->requests->Pop(&r)) {
        if (r.pool == UNIT_KIND_NPC) {
            FldUnitDriver_SpawnFirstFree(f->npcDrivers.data(), f->npcCount, r);
        } else if (r.pool == UNIT_KIND_SRT) {
            FldUnitDriver_SpawnFirstFree(f->effectDrivers.data(), f->effectCount, r);
        }
    }
    for (int32_t ty = 0; ty < SIDE; ++ty) {
        for (int32_t tx = 0; tx < SIDE; ++tx) {
            const uint8_t old = before[ty][tx];
            // The attribute of the old tile decides, whatever the new one is: a tile of attribute
            // 29 may change, one of attribute 30 may not unless a changer stands on it.
            if (f->map->GetTile(tx, ty) != old && !changers[ty][tx] && !Breaks(f->map->AttrOf(old))) {
                std::abort();
            }
        }
    }
    if (g_camera->GetShake() < 0) {
        std::abort();
    }
    for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
        if ((c.kind == AUDIO_CALL_PLAY_LOOP || c.kind == AUDIO_CALL_STOP) && (c.slot < 8 || c.slot > 59)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Field* f = Pool();
    // Needs the 36 tiles and the four player bytes; anything shorter than 40 bytes is skipped.
    if (size < SIDE * SIDE + 4) {
        return 0;
    }
    FldUnitDriver_DeactivateAll(f->npcDrivers.data(), f->npcCount);
    FldUnitDriver_DeactivateAll(f->effectDrivers.data(), f->effectCount);
    f->npcEnd = 0;
    f->requests->Clear();
    g_seBank->StopAllLoops();
    g_camera->SetShake(0);
    g_gameFlags->ClearAll();
    for (int32_t i = 0; i < SIDE * SIDE; ++i) {
        f->map->SetTile(i % SIDE, i / SIDE, data[i]);
    }
    const uint8_t* head = data + SIDE * SIDE;
    // The map is 96 pixels wide, so 0 to 111 also places the player just past its edge.
    g_mpcX = (float)(head[0] % 112);
    g_mpcY = (float)(head[1] % 112);
    g_mpcLifeMax = 20;
    g_mpcLife = (int16_t)(head[2] % 21);
    g_jewels = head[3];
    size_t at = SIDE * SIDE + 4;
    const int32_t units = at < size ? data[at++] % (UNITS_MAX + 1) : 0;
    for (int32_t i = 0; i < units && at + UNIT_BYTES <= size; ++i, at += UNIT_BYTES) {
        const uint8_t* p = data + at;
        UnitRequest r{};
        r.pool = UNIT_KIND_NPC;
        // sizeof equals the number of rows only because the elements are single bytes; a wider
        // type would need a division.
        r.row = ROWS[p[0] % sizeof ROWS];
        r.param = p[1];
        r.spawnFlags = p[2] & (uint8_t)~UNIT_ACTIVE;
        r.flagNo = p[3] & 7; // a few flags, 0 (none) among them
        // Gives -16 to 99, so units can start outside the map on either side. A byte of 199 gives
        // 7 * 16 - 16 + 3 = 99.
        r.x = (float)((int32_t)(p[4] % 8) * 16 - 16 + (p[4] >> 6));
        r.y = (float)((int32_t)(p[5] % 8) * 16 - 16 + (p[5] >> 6));
        if (p[5] & 0x40) {
            std::strcpy(r.name, "Gate");
        }
        FldUnitDriver_SpawnFirstFree(f->npcDrivers.data(), f->npcCount, r);
    }
    // The limit counts control bytes, not frames: 600 of them can run up to 9600 frames.
    for (int32_t n = 0; n < FRAMES_MAX && at < size; ++n) {
        const uint8_t b = data[at++];
        // The message takes two more bytes, which are consumed even if the chosen slot is inactive
        // and nothing is sent.
        if ((b & 0x80) && at + 1 < size) {
            FldUnit& u = f->npcs[(size_t)(data[at] % UNITS_MAX)];
            const int16_t mode = MODES[data[at + 1] % (sizeof MODES / sizeof MODES[0])];
            at += 2;
            if (u.flags & UNIT_ACTIVE) {
                FldUnit_Send(&u, UNIT_MSG_MODE, (intptr_t)mode, nullptr);
            }
        }
        if (b & 0x40) {
            g_gameFlags->Toggle(b & 7);
        }
        if (b & 0x20) {
            g_mpcLife = (int16_t)(b % 21);
        }
        // The low bits are shared between uses: 0x65 toggles flag 5, sets life to 101 % 21 = 17
        // and runs six frames.
        const int32_t repeat = 1 + (b & 15);
        for (int32_t k = 0; k < repeat; ++k) {
            Frame(f);
        }
    }
    return 0;
}
