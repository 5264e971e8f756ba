// Collision in the game itself, on the built sample Resource folder: the sample tilesets hold every
// attribute the driver knows and a breakable run; in the first pen a sinking player comes to stand on
// the sand, and shots with the breaker bit crumble a block in two steps and then pass.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/surface.h"
#include "field/field.h"
#include "field/fld_unit_driver.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "support/field_game_env.h"
#include "support/test_env.h"
#include "units/mpc.h"
#include "units/unit_msg.h"

#include <set>

namespace {

// Sinks while nothing is below it, stands while the map pass found a floor.
bool SinkingAct(FldUnit* u, int32_t message, intptr_t, FldUnitCtx* ctx) {
    switch (message) {
    case UNIT_MSG_ACT:
        if (u->hitBits & HIT_FLOOR) {
            u->vy = 0;
        } else if (u->vy < 2.0f) {
            u->vy += 0.25f;
        }
        u->y += u->vy;
        return true;
    case UNIT_MSG_WARP:
        u->x = ctx->x;
        u->y = ctx->y;
        return true;
    default:
        return false;
    }
}

// Runs to the right and is gone when it breaks something.
bool BreakerAct(FldUnit* u, int32_t message, intptr_t, FldUnitCtx*) {
    switch (message) {
    case UNIT_MSG_ACT:
        u->x += 4.0f;
        return true;
    case UNIT_MSG_VANISH:
        FldUnit_Kill(u);
        return true;
    default:
        return false;
    }
}

class DriverGameTest : public FieldGameEnv {
protected:
    static int32_t ActiveShots() {
        int32_t n = 0;
        for (const FldUnit& s : g_field->shots) {
            n += (s.flags & UNIT_ACTIVE) != 0;
        }
        return n;
    }
    // Pixels of tile (tx, ty) on the view that differ from its tileset cell (key pixels skipped).
    static int32_t WrongPixelsOfTile(int32_t tx, int32_t ty) {
        constexpr int32_t SPARE = 40;
        EXPECT_EQ(Surface_LoadBmp(SPARE, "field", "reef"), SPARE);
        int32_t pitch = 0;
        const uint32_t* sheet = Plat_LockSurfaceRead(Surface_SlotSurface(SPARE), &pitch);
        const uint32_t key = Plat_GetColorKey(Surface_SlotSurface(SPARE));
        int32_t bufferPitch = 0;
        const uint32_t* view = Plat_LockSurfaceRead(g_backBuffer.get(), &bufferPitch);
        float ox = 0, oy = 0;
        g_camera->GetViewOrigin(&ox, &oy);
        const uint8_t t = g_field->map->GetTile(tx, ty);
        int32_t wrong = 0;
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                const uint32_t want =
                    sheet[(size_t)((t >> 4) * 16 + y) * (size_t)pitch + (size_t)((t & 15) * 16 + x)];
                const int32_t vx = tx * 16 - 8 + x - (int32_t)ox, vy = ty * 16 - 8 + y - (int32_t)oy;
                if (want != key && view[(size_t)vy * (size_t)bufferPitch + (size_t)vx] != want) {
                    ++wrong;
                }
            }
        }
        return wrong;
    }
};

TEST_F(DriverGameTest, TheSampleTilesetsHoldEveryAttributeAndABreakableRun) {
    std::set<int32_t> known;
    for (int32_t a = 0; a <= 22; ++a) {
        known.insert(a);
    }
    for (int32_t a : {33, 34, 35, 36, 40, 41, 42, 43}) {
        known.insert(a);
    }
    for (const char* tileset : {"reef", "cave"}) {
        SCOPED_TRACE(tileset);
        ASSERT_TRUE(g_field->map->LoadAttr(tileset));
        std::set<int32_t> held;
        bool run = false;
        for (int32_t t = 0; t < 256; ++t) {
            held.insert(g_field->map->AttrOf((uint8_t)t));
            run = run || (t >= 2 && g_field->map->AttrOf((uint8_t)t) == MAP_ATTR_BREAKABLE &&
                          g_field->map->AttrOf((uint8_t)(t - 1)) == MAP_ATTR_BREAKABLE &&
                          !FldUnitDriver_IsSolidAttr(g_field->map->AttrOf((uint8_t)(t - 2))));
        }
        for (int32_t a : known) {
            EXPECT_TRUE(held.count(a)) << "attribute " << a;
        }
        EXPECT_TRUE(run);
    }
}

TEST_F(DriverGameTest, ThePlayerStandsOnTheSandAndShotsCrumbleABlock) {
    g_cameraFocusX = 400;
    g_cameraFocusY = 330;
    g_field->player.act = SinkingAct;
    ASSERT_TRUE(g_field->Load("dmPen0", "Player", "Pen1"));
    FldUnit& player = g_field->player;
    player.flags = UNIT_ACTIVE;
    player.mapMask = 1;
    player.hitW = player.hitH = 6;
    ASSERT_EQ(player.x, 8 * 16);
    ASSERT_EQ(player.y, 23 * 16);
    for (int32_t i = 0; i < 90; ++i) {
        FieldFrame();
    }
    // The sand of row 26 begins at y 408: the box's bottom rests there, frame after frame.
    for (int32_t i = 0; i < 10; ++i) {
        FieldFrame();
        EXPECT_EQ(player.y, 26 * 16 - 8 - 6);
        EXPECT_EQ(player.x, 8 * 16);
    }
    EXPECT_TRUE((player.hitBits | player.hitBitsPrev) & HIT_FLOOR);

    // The block of column 26, row 20 (tile 0x1a) goes to its cracked cell, then to rubble.
    ASSERT_EQ(g_field->map->GetTile(26, 20), 0x1a);
    ASSERT_TRUE(g_seBank && g_seBank->GetSlot(13));
    const uint8_t steps[] = {0x19, 0x18, 0x18};
    for (size_t shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(g_field->requests->PushFull(UNIT_KIND_BLLT, 3, 26 * 16 - 40, 20 * 16, 1, 0, &player));
        FieldFrame();
        ASSERT_EQ(ActiveShots(), 1);
        FldUnit& s = g_field->shots[0];
        s.act = BreakerAct;
        s.contactBits |= UNIT_CONTACT_BREAKER;
        Headless_ClearAudioCalls();
        int32_t frames = 0;
        while (ActiveShots() == 1 && s.x < 27 * 16 + 8 && frames < 40) {
            FieldFrame();
            ++frames;
        }
        EXPECT_EQ(g_field->map->GetTile(26, 20), steps[shot]);
        EXPECT_EQ(g_field->map->GetTile(26, 21), 0x1a) << "the block below stays whole";
        int32_t crumbles = 0;
        for (FldUnit& e : g_field->effects) {
            if (e.flags & UNIT_ACTIVE) {
                ++crumbles;
                EXPECT_EQ(e.x, 26 * 16);
                EXPECT_EQ(e.y, 20 * 16);
                e.flags = 0;
            }
        }
        int32_t sounds = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            sounds += c.kind == AUDIO_CALL_PLAY_ONCE && c.slot == 13;
        }
        if (shot < 2) {
            EXPECT_EQ(ActiveShots(), 0) << "the shot vanished at the block";
            EXPECT_EQ(crumbles, 1);
            EXPECT_EQ(sounds, 1);
        } else {
            EXPECT_EQ(ActiveShots(), 1) << "rubble lets the shot through";
            EXPECT_EQ(crumbles, 0);
            EXPECT_EQ(sounds, 0);
            s.flags = 0;
        }
        FieldFrame();
        EXPECT_EQ(WrongPixelsOfTile(26, 20), 0) << "the view shows the tile's new cell";
    }
    EXPECT_EQ(player.y, 26 * 16 - 8 - 6);
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

} // namespace
