// Effects in the game itself, on the built sample Resource folder: requested effects become units of the
// field, play their strips from the particle sheet on screen and are gone when they end.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/surface.h"
#include "field/field.h"
#include "field/req_unit.h"
#include "platform/plat_surface.h"
#include "support/field_game_env.h"
#include "support/test_env.h"
#include "units/effect.h"
#include "units/mpc.h"

#include <algorithm>

namespace {

// Requests effects in the running game and checks them twice over, as active units in the field's
// effect pool and as pixels in the back buffer. The fixture loads a map and runs a few frames, and
// from then on each FieldFrame call is one step of game time. A request becomes a unit at the end
// of a frame's update and acts from the next frame on, so the frame counts in the test depend on
// that order.
class EffectGameTest : public FieldGameEnv {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns here, before g_field is used.
        ASSERT_NO_FATAL_FAILURE(FieldGameEnv::SetUp());
        g_cameraFocusX = 200;
        g_cameraFocusY = 330;
        ASSERT_TRUE(g_field->Load("dmPen0", "Player", "Pen1"));
        for (int i = 0; i < 4; ++i) {
            FieldFrame();
        }
    }
    static uint32_t SheetPixel(int32_t x, int32_t y) {
        int32_t pitch = 0;
        // The particle sheet is in surface slot 3. The pitch counts pixels, not bytes, as it
        // indexes 32-bit values directly.
        const uint32_t* p = Plat_LockSurfaceRead(Surface_SlotSurface(3), &pitch);
        return p[(size_t)y * (size_t)pitch + (size_t)x];
    }
    static int32_t ActiveEffects(FldUnitAct act) {
        int32_t n = 0;
        for (const FldUnit& e : g_field->effects) {
            // Effects share one pool, so the act function tells a burst from an explosion. The
            // flag is tested as well because a slot that has ended may still hold its old act.
            n += (e.flags & UNIT_ACTIVE) && e.act == act;
        }
        return n;
    }
};

TEST_F(EffectGameTest, ABurstPlaysOnScreenAndAnExplosionScattersThem) {
    float ox = 0, oy = 0;
    g_camera->GetViewOrigin(&ox, &oy);
    // Adding the view origin puts the effect at screen position (100, 120), the pixel read before,
    // during and after it plays.
    const float x = ox + 100, y = oy + 120;
    const uint32_t before = BackPixel(100, 120);
    ASSERT_TRUE(g_field->requests->Push(UNIT_KIND_SRT, 2, x, y));
    FieldFrame(); // made at the end of this frame's update
    EXPECT_EQ(ActiveEffects(SrtAct_Burst), 1);
    FieldFrame(); // its first act: cell 0
    const FldUnitTableRow& burst = g_srtTable[2];
    const uint32_t centre = SheetPixel(burst.sheetX + burst.cellW / 2, burst.sheetY + burst.cellH / 2);
    // If the cell's centre had the background's colour, the comparison below would pass with
    // nothing drawn.
    EXPECT_NE(centre, before);
    EXPECT_EQ(BackPixel(100, 120), centre) << "the sheet's first burst cell, centred on the effect";
    for (int i = 0; i < 14; ++i) {
        FieldFrame();
    }
    EXPECT_EQ(ActiveEffects(SrtAct_Burst), 0) << "gone after its fifteenth act";
    EXPECT_EQ(BackPixel(100, 120), before);

    // Parameter 4 gives six bursts. The last comes 20 frames after the first and lives 15 more,
    // which the 40 frames cover. Bursts made at frames 0, 4, 8 and 12 are all alive at frame 12,
    // so at least four overlap.
    ASSERT_TRUE(g_field->requests->PushFull(UNIT_KIND_SRT, 17, x, y, 0, 4, nullptr));
    int32_t most = 0;
    for (int i = 0; i < 40; ++i) {
        FieldFrame();
        most = std::max(most, ActiveEffects(SrtAct_Burst));
    }
    EXPECT_EQ(ActiveEffects(SrtAct_Explosion), 0);
    EXPECT_EQ(ActiveEffects(SrtAct_Burst), 0);
    EXPECT_GE(most, 4) << "bursts four frames apart, each living fifteen";
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

} // namespace
