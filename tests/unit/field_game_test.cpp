// The field in the game itself, on the built sample Resource folder: a game start reads the kind tables,
// every sample pack loads in both languages, frames draw the tileset's cells where the camera puts them
// with the currents moving, the neighbours load by letter, and a save restores field and position.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/surface.h"
#include "field/field.h"
#include "field/field_bg.h"
#include "field/map.h"
#include "game/game_main.h"
#include "support/field_env.h"
#include "support/field_game_env.h"
#include "support/test_env.h"
#include "units/mpc.h"

#include <cmath>
#include <cstring>
#include <set>

namespace {

// Drives the sample packs through the path a running game takes: the fixture supplies the started
// game, Load swaps the field, FieldFrame advances and draws it, and the checks then read units,
// camera and drawn pixels. The tests work on shared globals such as g_field, g_errorInfo and the
// camera focus, so their order of calls matters. CompareWithTileset has to follow a FieldFrame,
// because the camera origin it reads must belong to the picture it compares. The error text is
// checked besides the return values, since a load can succeed and still leave a text.
class FieldGameTest : public FieldGameEnv {
protected:
    // Compares every view pixel that a non-current tile covers with the tileset picture (loaded into a
    // spare surface); key pixels show what lies behind and are skipped. Returns the pixels compared.
    static int32_t CompareWithTileset(const char* tileset) {
        constexpr int32_t SPARE = 40;
        EXPECT_EQ(Surface_LoadBmp(SPARE, "field", tileset), SPARE);
        int32_t pitch = 0;
        const uint32_t* sheet = Plat_LockSurfaceRead(Surface_SlotSurface(SPARE), &pitch);
        const uint32_t key = Plat_GetColorKey(Surface_SlotSurface(SPARE));
        float ox = 0, oy = 0;
        g_camera->GetViewOrigin(&ox, &oy);
        const Map& map = *g_field->map;
        int32_t compared = 0, wrong = 0;
        for (int32_t vy = 0; vy < 240; ++vy) {
            for (int32_t vx = 0; vx < 320; ++vx) {
                // Tile centres lie on multiples of 16, so tile tx covers 16 * tx - 8 to 16 * tx +
                // 7, and adding 8 makes the division give the column. With ox 40, view column 0
                // gives fx 48 and tx 3, whose left edge is 40.
                const int32_t fx = (int32_t)ox + vx + 8, fy = (int32_t)oy + vy + 8;
                // Positions left of or above the map need floor: integer division would round them
                // toward zero into tile 0.
                const int32_t tx = (int32_t)std::floor(fx / 16.0), ty = (int32_t)std::floor(fy / 16.0);
                const uint8_t t = map.GetTile(tx, ty);
                const uint8_t a = map.AttrOf(t);
                // Currents have the attributes 33 to 36; their picture changes between frames, so
                // no fixed cell of the sheet can be expected there.
                if (t == 0 || (a >= 33 && a <= 36)) {
                    continue;
                }
                // The high four bits of the tile number pick the row of cells, the low four the
                // column: tile 0x23 starts at x 48, y 32 of the sheet.
                const uint32_t want = sheet[(size_t)((t >> 4) * 16 + (fy - ty * 16)) * (size_t)pitch +
                                            (size_t)((t & 15) * 16 + (fx - tx * 16))];
                if (want == key) {
                    continue;
                }
                // Callers ask for a minimum count, because a view of nothing but empty tiles and
                // key pixels would otherwise pass without one comparison.
                ++compared;
                wrong += BackPixel(vx, vy) != want;
            }
        }
        EXPECT_EQ(wrong, 0) << tileset;
        return compared;
    }
};

TEST_F(FieldGameTest, AGameStartReadsTheSampleKindTables) {
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
    ASSERT_NE(g_field, nullptr);
    EXPECT_EQ(g_field->npcCount, 65535);
    EXPECT_EQ(g_field->shotCount, 24);
    EXPECT_EQ(g_field->effectCount, 32);
    EXPECT_EQ(FldUnitTable_FindNpc("Coin"), 21);
    EXPECT_EQ(FldUnitTable_FindNpc("Actor"), 77);
    EXPECT_EQ(g_npcTable[21].surface, 2);
    EXPECT_EQ(g_blltTable[13].life, 3);
    EXPECT_EQ(g_srtTable[2].cellW, 16);
    // Collects the distinct lock levels, so that 0, 1 and 255 can each be required in at least one
    // row.
    std::set<uint8_t> eventActs;
    for (const FldUnitTableRow& r : g_npcTable) {
        eventActs.insert(r.lockLevel);
    }
    EXPECT_TRUE(eventActs.count(0) && eventActs.count(1) && eventActs.count(255));
    EXPECT_STREQ(Game_FieldName(), "");
}

TEST_F(FieldGameTest, EverySamplePackLoadsInBothLanguages) {
    struct Case {
        const char* name;
        const char* start;
        const char* section;
        const char* tileset;
    };
    const Case cases[] = {{"dmPen0", "Player", "Pen1", "reef"},
                          {"dmPen1", "FromPen0", nullptr, "reef"},
                          {"dmCave0", "FromPen0", nullptr, "cave"}};
    for (const char* language : {"text_EN", "text_JP"}) {
        g_langSetting->SetFolder(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            // Set before every load, as the load moves the player by messages to whatever routine
            // it has at that moment.
            g_field->player.act = WarpingAct;
            ASSERT_TRUE(g_field->Load(c.name, c.start, c.section)) << g_errorInfo->GetText();
            EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
            EXPECT_STREQ(g_field->map->GetPartsName(), c.tileset);
            // Start names are NPC names: the marker is an ordinary active unit of the loaded list.
            const FldUnit* marker = Field::FindActiveByName(g_field->npcs.data(), g_field->npcCount, c.start);
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(g_field->player.x, marker->x) << "the player stands at the marker";
            EXPECT_EQ(g_field->player.y, marker->y);
            for (int i = 0; i < 3; ++i) {
                FieldFrame();
            }
            EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
        }
    }
}

TEST_F(FieldGameTest, FramesShowTheTilesetUnderTheCameraWithTheCurrentsMoving) {
    // The view is 320 x 240 around the focus, so (200, 330) should give the origin (200 - 160, 330
    // - 120) = (40, 210).
    g_cameraFocusX = 200;
    g_cameraFocusY = 330;
    ASSERT_TRUE(g_field->Load("dmPen0", "Player", "Pen1"));
    for (int i = 0; i < 4; ++i) {
        FieldFrame();
    }
    float ox = 0, oy = 0;
    g_camera->GetViewOrigin(&ox, &oy);
    EXPECT_EQ(ox, 40);
    EXPECT_EQ(oy, 210);
    EXPECT_GT(CompareWithTileset("reef"), 2000);
    // The view spans 20 x 15 tiles; two more each way cover partly visible edges, 374 cells in
    // all.
    EXPECT_EQ(g_field->GetMapDrawnCount(), 22 * 17);

    // The cave's left current runs along row 5 from column 10.
    g_cameraFocusX = 260;
    g_cameraFocusY = 120;
    ASSERT_TRUE(g_field->Load("d", "FromPen0", nullptr));
    EXPECT_STREQ(g_field->Name(), "dmCave0");
    FieldFrame();
    EXPECT_GT(CompareWithTileset("cave"), 2000);
    g_camera->GetViewOrigin(&ox, &oy);
    // Column 12 lies inside the current's run. Its top left corner is 8 before its centre, then
    // shifted by the view origin.
    const int32_t cx = 16 * 12 - 8 - (int32_t)ox, cy = 16 * 5 - 8 - (int32_t)oy;
    auto capture = [&] {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                pixels.push_back(BackPixel(cx + x, cy + y));
            }
        }
        return pixels;
    };
    // The focus stays put between the two captures, so a difference comes from the tile's picture
    // and not from scrolling.
    const std::vector<uint32_t> before = capture();
    FieldFrame();
    EXPECT_NE(capture(), before) << "the current's picture moves";
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

TEST_F(FieldGameTest, NeighboursLoadByLetterAndASaveRestoresFieldAndPosition) {
    g_field->player.act = WarpingAct;
    ASSERT_TRUE(g_field->Load("dmPen0", "Player", "Pen1"));
    ASSERT_TRUE(g_field->Load("r", "FromPen0", nullptr));
    EXPECT_STREQ(g_field->Name(), "dmPen1");
    ASSERT_TRUE(g_field->Load("l", "FromPen1", nullptr));
    EXPECT_STREQ(g_field->Name(), "dmPen0");
    ASSERT_TRUE(g_field->Load("d", "FromPen0", nullptr));
    EXPECT_STREQ(g_field->Name(), "dmCave0");
    EXPECT_FALSE(g_field->Load("l", nullptr, nullptr));
    EXPECT_STREQ(g_errorInfo->GetText(), "field load field(l)-> invalid file");
    // The expected failure left its text behind, and the last check of the test wants none.
    g_errorInfo->Reset();

    g_field->player.x = 200;
    g_field->player.y = 100;
    g_money = 40000;
    g_mealLevel = 2;
    {
        BinaryFile out("profile", "field", "wb");
        ASSERT_TRUE(g_field->WriteSave(out));
        ASSERT_TRUE(out.Close());
    }
    // Leaving the cave first means that only ReadSave can bring its name and the position back.
    ASSERT_TRUE(g_field->Load("u", "FromCave0", nullptr));
    EXPECT_STREQ(g_field->Name(), "dmPen0");
    BinaryFile in("profile", "field", "rb");
    ASSERT_TRUE(g_field->ReadSave(in));
    EXPECT_STREQ(Game_FieldName(), "dmCave0");
    EXPECT_EQ(g_field->player.x, 200);
    EXPECT_EQ(g_field->player.y, 100);
    // The record keeps 16 bits of the money and reads them signed: 40000 - 65536 = -25536.
    EXPECT_EQ(g_money, -25536);
    EXPECT_EQ(g_mealNext, 8);
    FieldFrame();
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

} // namespace
