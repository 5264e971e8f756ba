// Effects in the game itself, on the built sample Resource folder: requested effects become units of the
// field, play their strips from the particle sheet on screen and are gone when they end.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "field/req_unit.h"
#include "game/game_main.h"
#include "platform/plat_surface.h"
#include "support/field_env.h"
#include "support/game_env.h"
#include "support/test_env.h"
#include "units/effect.h"
#include "units/mpc.h"

#include <algorithm>

namespace {

class EffectGameTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetPlayerBlock();
        g_magnification = 1;
        g_widescreen = 0;
        g_fullScreen = 0;
        g_mobileUi = 0;
        g_rotated = 0;
        ASSERT_TRUE(GameEnv_Start("text_EN"));
        g_cameraFocusX = 200;
        g_cameraFocusY = 330;
        ASSERT_TRUE(g_field->Load("dmPen0", "Player", "Pen1"));
        for (int i = 0; i < 4; ++i) {
            FieldFrame();
        }
    }
    void TearDown() override {
        GameEnv_End();
        g_widescreen = 1;
        ResetKindTables();
        ResetPlayerBlock();
        HeadlessTest::TearDown();
    }
    static void FieldFrame() {
        g_pointerList->EmulateKeys(false);
        g_draw->ClearQueues();
        g_touchPad->Update(g_pointerList, false);
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
        g_field->Update(g_touchPad);
        g_camera->Update();
        g_field->Draw();
        Game_FlushQueues();
    }
    static uint32_t BufferPixel(int32_t x, int32_t y) {
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(g_backBuffer.get(), &pitch);
        return p[(size_t)y * (size_t)pitch + (size_t)x];
    }
    static uint32_t SheetPixel(int32_t x, int32_t y) {
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(Surface_SlotSurface(3), &pitch);
        return p[(size_t)y * (size_t)pitch + (size_t)x];
    }
    static int32_t ActiveEffects(FldUnitAct act) {
        int32_t n = 0;
        for (const FldUnit& e : g_field->effects) {
            n += (e.flags & UNIT_ACTIVE) && e.act == act;
        }
        return n;
    }
};

TEST_F(EffectGameTest, ABurstPlaysOnScreenAndAnExplosionScattersThem) {
    float ox = 0, oy = 0;
    g_camera->GetViewOrigin(&ox, &oy);
    const float x = ox + 100, y = oy + 120;
    const uint32_t before = BufferPixel(100, 120);
    ASSERT_TRUE(g_field->requests->Push(UNIT_KIND_SRT, 2, x, y));
    FieldFrame(); // made at the end of this frame's update
    EXPECT_EQ(ActiveEffects(SrtAct_Burst), 1);
    FieldFrame(); // its first act: cell 0
    const FldUnitTableRow& burst = g_srtTable[2];
    const uint32_t centre = SheetPixel(burst.sheetX + burst.cellW / 2, burst.sheetY + burst.cellH / 2);
    EXPECT_NE(centre, before);
    EXPECT_EQ(BufferPixel(100, 120), centre) << "the sheet's first burst cell, centred on the effect";
    for (int i = 0; i < 14; ++i) {
        FieldFrame();
    }
    EXPECT_EQ(ActiveEffects(SrtAct_Burst), 0) << "gone after its fifteenth act";
    EXPECT_EQ(BufferPixel(100, 120), before);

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
