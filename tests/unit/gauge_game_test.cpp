// The damage numbers in the game, on the built sample Resource folder: a coin's money and a heal taken by
// the player pop up over the player in the field's frames, and the back buffer shows them.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "field/gauge.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "support/field_game_env.h"
#include "support/test_env.h"
#include "units/mpc.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the field inside the game's own frames and follows a number from the player's gain to the
// pixels on screen. This function is installed as the scene's act, so each Game_Frame updates the
// field, then the camera, then draws with the camera's new position. A coin or heal creates an
// entry in the field's numbers, drawing queues its glyphs in slot 5, and the helpers read that
// queue and compare the font cells with the back buffer.
bool FieldSceneAct(uint8_t) {
    g_field->Update(g_touchPad);
    g_camera->Update();
    g_field->Draw();
    return true;
}

class GaugeGameTest : public FieldGameEnv {
protected:
    // The installed act uses the field, camera and touch pad globals, so it is taken out before
    // the environment is torn down.
    void TearDown() override {
        Scene_SetTestAct(nullptr);
        FieldGameEnv::TearDown();
    }
    // The glyphs queued in slot 5, left to right: (x, y, character).
    static std::vector<std::pair<std::pair<int32_t, int32_t>, char>> Glyphs() {
        std::vector<std::pair<std::pair<int32_t, int32_t>, char>> glyphs;
        const Tex* tex = g_draw->GetTexture(5);
        for (int32_t i = 0; i < tex->GetCount(); ++i) {
            const TexItem& t = tex->GetItems()[i];
            // Keeps only 8 by 12 cells from the sheet's top 36 pixels: three rows of 32
            // characters, codes 32 to 127. A cell at left 168, top 0 gives 32 + 0 + 21 = 53, the
            // character '5'.
            if (t.right - t.left == 8 && t.bottom - t.top == 12 && t.top < 36) {
                glyphs.push_back({{(int32_t)t.x, (int32_t)t.y}, (char)(32 + t.top / 12 * 32 + t.left / 8)});
            }
        }
        std::sort(glyphs.begin(), glyphs.end());
        return glyphs;
    }
    // Pixels of the glyph's font cell that are not the key and do not show at (x, y).
    static int32_t GlyphMismatches(char c, int32_t x, int32_t y) {
        // The reverse of the step in Glyphs: '5' is cell 21, so its left edge is 168 and its top
        // 0.
        const int32_t cell = c - 32, left = cell % 32 * 8, top = cell / 32 * 12;
        PlatSurface* sheet = Surface_SlotSurface(5);
        const uint32_t key = Plat_GetColorKey(sheet);
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(sheet, &pitch);
        int32_t bad = 0;
        for (int32_t dy = 0; dy < 12; ++dy) {
            for (int32_t dx = 0; dx < 8; ++dx) {
                // The pitch counts pixels here, not bytes, because it indexes 32-bit values.
                const uint32_t v = p[(size_t)(top + dy) * (size_t)pitch + (size_t)(left + dx)];
                const bool inView = x + dx >= 0 && x + dx < 320 && y + dy >= 0 && y + dy < 240;
                // Pixels in the key colour are skipped because they are transparent. A glyph pixel
                // outside the 320 by 240 view counts as a mismatch, and testing the view first
                // keeps BackPixel from being asked for it.
                bad += v != key && (!inView || BackPixel(x + dx, y + dy) != v) ? 1 : 0;
            }
        }
        return bad;
    }
};

TEST_F(GaugeGameTest, ACoinAndAHealPopUpOverThePlayer) {
    g_field->player.act = Mpc_Act; // as a new game makes the player
    g_field->player.flags |= UNIT_ACTIVE;
    ASSERT_TRUE(g_field->Load("dmPen0", "Player", nullptr)) << g_errorInfo->GetText();
    Scene_SetTestAct(FieldSceneAct);
    ASSERT_TRUE(Game_Frame());
    Mpc_AddMoney(&g_field->player, &g_field->ctx, 5);
    ASSERT_TRUE(Game_Frame());

    // The pointer leads to the live entry, not a copy, so it can be read again after later frames.
    const GaugeEntry* coin = g_field->numbers->GetEntry(0);
    ASSERT_TRUE(coin->active);
    EXPECT_EQ(coin->kind, GAUGE_KIND_MONEY);
    EXPECT_EQ(coin->x, g_field->player.x + 16);
    EXPECT_EQ(coin->y, g_field->player.y - 8);
    float ox = 0, oy = 0;
    g_camera->GetViewOrigin(&ox, &oy);
    // Both values are cut to whole numbers before subtracting: 100.6 and 50.9 give 50, while
    // subtracting first would give 49.
    const int32_t x = (int32_t)coin->x - (int32_t)ox, y = (int32_t)coin->y - (int32_t)oy;
    auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0], (std::pair<std::pair<int32_t, int32_t>, char>{{x, y}, '$'}));
    EXPECT_EQ(glyphs[1].second, '5');
    EXPECT_EQ(GlyphMismatches('5', glyphs[1].first.first, y), 0) << "the number in the back buffer";

    g_mpcLife = 1;
    Mpc_AddLife(&g_field->player, &g_field->ctx, 2);
    ASSERT_TRUE(Game_Frame());
    const GaugeEntry* heal = g_field->numbers->GetEntry(1);
    ASSERT_TRUE(heal->active);
    // The heal sits 12 pixels above the coin's number, one glyph height, so the two do not
    // overlap.
    EXPECT_EQ(heal->y, g_field->player.y - 20);
    glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    // Uses the view origin read after the coin's frame, so it holds while the camera has not moved
    // vertically since then.
    const int32_t hy = (int32_t)heal->y - (int32_t)oy;
    std::string shown;
    int32_t lastX = 0;
    for (const auto& g : glyphs) {
        // The glyphs are sorted by x, which mixes the two numbers; the y picks out the heal's, and
        // the last match is its digit.
        if (g.first.second == hy) {
            shown += g.second;
            lastX = g.first.first;
        }
    }
    EXPECT_EQ(shown, "+2");
    EXPECT_EQ(GlyphMismatches('2', lastX, hy), 0);
    // The picture is written only when the environment variable is set, as a file name prefix, and
    // no check depends on it.
    if (const char* shot = std::getenv("BRINNOCK_SHOT")) {
        Surface_SaveScreenPng((std::string(shot) + "_numbers.png").c_str());
    }
    // The coin's entry has already been through two frames, so these 61 take it past its limit.
    for (int i = 0; i < 61; ++i) {
        ASSERT_TRUE(Game_Frame());
    }
    EXPECT_FALSE(coin->active) << "gone 61 frames after the coin";
    EXPECT_GT(GlyphMismatches('5', glyphs[1].first.first, y), 0) << "and off the screen";
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

} // namespace
