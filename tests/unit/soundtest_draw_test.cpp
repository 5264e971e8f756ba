// The sound test as its frames draw it, in each language, upright, in widescreen and at magnification 2:
// the selector's boxes in the sheet's panel colours, the text canvas of slot 9 cleared, queued and written
// (Japanese from the font picture's glyphs), the playing marker, the lit play button and the volume bar.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "platform/common/plat_font.h"
#include "sound/bgm_player.h"
#include "support/mode_game_env.h"
#include "support/pad_script.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GREEN = 0x00F080; // red 0, green 240, blue 128 as a raw pixel

class SoundTestDrawTest : public ModeGameEnv {
protected:
    void SetUp() override {
        ModeGameEnv::SetUp();
        PadScript_Reset();
        Scene_Change(SCENE_SOUNDTEST, 0);
        Frame();
    }
    void TearDown() override {
        PadScript_Reset();
        g_dropImportMode = 0;
        ModeGameEnv::TearDown();
    }
    static void Frame(uint32_t held = 0) {
        PadScript_Hold(held);
        Game_Frame();
    }
    static void Press(uint32_t mask) {
        Frame(mask);
        Frame(0);
    }
    static float A() { return (float)((g_screenWidths[1] - 320) / 2); }
    static float ViewW() { return (float)g_screenWidths[2]; }
    // The raw pixel of the option sheet's row 0 at column x.
    static uint32_t SheetColour(int x) {
        return (uint32_t)Surface_ReadPixel(g_draw->GetTexture(7)->GetSurface(), x);
    }
    static PlatSurface* Canvas() { return Surface_SlotSurface(g_draw->GetTexture(9)->GetSurface()); }
    static uint32_t CanvasPixel(int x, int y) {
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(Canvas(), &pitch);
        return p[(size_t)(y * Mag()) * (size_t)pitch + (size_t)(x * Mag())];
    }
    // Pixels of the colour in the canvas rectangle.
    static int CanvasCount(int left, int top, int right, int bottom, uint32_t colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                n += CanvasPixel(x, y) == colour;
            }
        }
        return n;
    }
    // Pixels of the text's glyphs missing from the canvas when written from (*x, y) in the colour: ASCII
    // from the bitmap font, every other character from the ink of its font-picture cell. *x ends after
    // the text; *nonAscii counts the characters of the second kind.
    static int CanvasGlyphMismatches(const char* text, uint32_t colour, int y, int* x, int* nonAscii) {
        const int32_t encoding = QvDraw::IsUtf8(text, (int32_t)std::strlen(text));
        PlatSurface* sheet = Surface_SlotSurface(5);
        const uint32_t sheetKey = Plat_GetColorKey(sheet);
        int32_t pitch = 0;
        const uint32_t* sp = Plat_LockSurfaceRead(sheet, &pitch);
        int wrong = 0;
        for (const char* p = text; *p;) {
            uint16_t code = 0;
            const int32_t n = encoding == 1 ? QvDraw::DecodeUtf8(p, &code) : QvDraw::DecodeSjis(p, &code);
            EXPECT_GT(n, 0);
            if (n <= 0) {
                return wrong + 1;
            }
            p += n;
            bool full = false;
            const int32_t cell = QvDraw::FontCell(code, encoding, &full);
            const bool ascii = code >= 0x20 && code < 0x7F;
            *nonAscii += !ascii;
            for (int row = 0; row < 12; ++row) {
                for (int col = 0; col < 8; ++col) {
                    bool ink = false;
                    if (ascii) {
                        ink = col < 6 && (PlatFont_Glyph((unsigned char)code)[row] >> col & 1);
                    } else {
                        const uint32_t v = sp[(size_t)((cell / 32 * 12 + row) * Mag()) * (size_t)pitch +
                                              (size_t)((cell % 32 * 8 + col) * Mag())];
                        ink = v != sheetKey &&
                              ((v >> 16 & 0xFF) >= 0x80 || (v >> 8 & 0xFF) >= 0x80 || (v & 0xFF) >= 0x80);
                    }
                    if (ink) {
                        wrong += CanvasPixel(*x + col, y + row) != colour;
                    }
                }
            }
            *x += ascii ? 6 : g_draw->GetAdvance(full) + 1;
        }
        return wrong;
    }
    // The slot-7 sprite queued with its top-left at (x, y), or null.
    static const TexItem* SheetSpriteAt(float x, float y) {
        const Tex* tex = g_draw->GetTexture(7);
        for (int32_t i = 0; i < tex->GetCount(); ++i) {
            const TexItem& it = tex->GetItems()[i];
            if (it.x == x && it.y == y) {
                return &it;
            }
        }
        return nullptr;
    }
    static void ExpectSource(const TexItem* it, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             const char* what = "") {
        SCOPED_TRACE(what);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->left, left);
        EXPECT_EQ(it->top, top);
        EXPECT_EQ(it->right, right);
        EXPECT_EQ(it->bottom, bottom);
    }
};

TEST_P(SoundTestDrawTest, TheSelectorsNineBoxesInTheSheetsPanelColours) {
    ASSERT_EQ(SceneSouTest_GetMode(), 1);
    const RectList* list = g_draw->GetRectList(2);
    ASSERT_EQ(list->GetCount(), 9) << "the selector's boxes only, the panel is hidden";
    struct Want {
        int32_t left, top, right, bottom, colour;
    } const want[9] = {
        {16, 55, 288, 96, 2}, {17, 56, 287, 95, 5},  {18, 57, 286, 94, 2},
        {19, 58, 270, 70, 4}, {271, 56, 287, 72, 5}, {272, 55, 288, 71, 2},
        {24, 75, 225, 88, 1}, {25, 76, 226, 89, 3},  {25, 76, 225, 88, 0},
    };
    const int32_t a = (int32_t)A();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const RectItem& r = list->GetItems()[i];
        EXPECT_EQ(r.left, a + want[i].left);
        EXPECT_EQ(r.top, want[i].top);
        EXPECT_EQ(r.right, a + want[i].right);
        EXPECT_EQ(r.bottom, want[i].bottom);
        const uint32_t c = SheetColour(104 + want[i].colour);
        EXPECT_EQ(r.red, (uint8_t)(c >> 16));
        EXPECT_EQ(r.green, (uint8_t)(c >> 8));
        EXPECT_EQ(r.blue, (uint8_t)c);
        EXPECT_EQ(r.amount, 255);
    }
    // The sheet's colours reach the screen: the band in colour 4, the row behind the titles in colour 0.
    EXPECT_EQ(SheetColour(104 + 4), 0x2A4A6Au);
    EXPECT_EQ(BackPixel(a + 100, 59), SheetColour(104 + 4));
    EXPECT_EQ(BackPixel(a + 200, 87), SheetColour(104 + 0));
    EXPECT_EQ(BackPixel(a + 225, 88), SheetColour(104 + 3)) << "the dark edge at the bottom right";
    // The titles start right of the blinking arrow.
    EXPECT_EQ(CellMismatches(FirstCell(SceneSouTest_GetTitle(0)), a + 29 + 16, 76), 0);
    SaveShot("soundtest_selector");
}

TEST_P(SoundTestDrawTest, TheCanvasIsClearedQueuedAndWrittenEachFrame) {
    const int a = (int)A();
    EXPECT_STREQ(g_draw->GetLoadedName(9), "font");
    const Tex* canvas = g_draw->GetTexture(9);
    ASSERT_EQ(canvas->GetCount(), 1);
    EXPECT_EQ(canvas->GetItems()[0].x, 0.0f);
    EXPECT_EQ(canvas->GetItems()[0].y, 0.0f);
    EXPECT_EQ(canvas->GetItems()[0].right, (int32_t)ViewW());
    EXPECT_EQ(canvas->GetItems()[0].bottom, 240);
    ASSERT_NE(g_font, nullptr);
    EXPECT_EQ(g_font->width, 6);
    EXPECT_EQ(g_font->height, 12 * Mag());
    const uint32_t key = Plat_GetColorKey(Canvas());
    EXPECT_EQ(CanvasPixel(0, 0), key);
    EXPECT_EQ(CanvasPixel((int)ViewW() - 1, 239), key) << "the whole view-sized rectangle";

    // A piece playing: its file name in white after the label; gone again once it stops.
    const char* label = g_optionWords->GetOptionWord(48);
    const int nameX = a + g_draw->GetTextWidth(label) + 12;
    Press(KEY_SWIM);
    ASSERT_FALSE(g_bgmPlayer->IsStopped());
    EXPECT_GT(CanvasCount(nameX, 40, nameX + 6 * 9, 52, WHITE), 20) << "ditty.zuk";
    EXPECT_EQ(CanvasCount(0, 0, nameX, 240, WHITE), 0);
    int shown = 0;
    for (int x = nameX; x < nameX + 6; ++x) {
        for (int y = 40; y < 52; ++y) {
            shown += CanvasPixel(x, y) == WHITE && BackPixel(x, y) == WHITE;
        }
    }
    EXPECT_GT(shown, 0) << "the canvas reaches the screen";
    Press(KEY_SWIM);
    ASSERT_TRUE(g_bgmPlayer->IsStopped());
    EXPECT_EQ(CanvasCount(nameX, 40, nameX + 6 * 9, 52, WHITE), 0) << "cleared";

    // Shift-JIS text takes the same glyphs: hiragana a and the kanji of "yen" after an ASCII letter.
    Surface_TextOut(a + 20, 200, "A\x82\xA0\x89\x7E", WHITE, 9);
    int x = a + 20, nonAscii = 0;
    EXPECT_EQ(CanvasGlyphMismatches("A\x82\xA0\x89\x7E", WHITE, 200, &x, &nonAscii), 0);
    EXPECT_EQ(nonAscii, 2);
    EXPECT_EQ(x, a + 20 + 6 + 9 + 9);

    // A screen-mode change re-makes the slot without a picture: the next frame loads the font again.
    MainWindow_ApplyScreenMode(0);
    EXPECT_EQ(g_draw->GetLoadedName(9), nullptr);
    Frame();
    EXPECT_STREQ(g_draw->GetLoadedName(9), "font");
    EXPECT_EQ(g_draw->GetTexture(9)->GetCount(), 1);
    Press(KEY_MENU);
    EXPECT_EQ(g_font, nullptr) << "the font goes with the scene";
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

TEST_P(SoundTestDrawTest, TheNameLineIsDrawnFromTheGlyphsInGreen) {
    Press(KEY_SHOT); // mode 2: the panel
    const int x0 = (int)A() + 85, y0 = 125;
    const char* name = g_optionWords->GetOptionWord(0);
    ASSERT_NE(name, nullptr);
    int x = x0, nonAscii = 0;
    const int wrong = CanvasGlyphMismatches(name, GREEN, y0, &x, &nonAscii);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(CanvasCount(x0, y0, x, y0 + 12, GREEN), 20);
    EXPECT_EQ(CanvasCount(x, y0, x + 40, y0 + 12, GREEN), 0) << "nothing after the name";
    if (std::string(std::get<0>(GetParam())) == "text_JP") {
        EXPECT_GT(nonAscii, 4) << "the Japanese word";
        // Not one '?' of the bitmap font in its place.
        const uint8_t* question = PlatFont_Glyph('?');
        for (int cx = x0; cx < x; ++cx) {
            int same = 0;
            for (int row = 0; row < 12; ++row) {
                uint8_t bits = 0;
                for (int col = 0; col < 6; ++col) {
                    bits = (uint8_t)(bits | (CanvasPixel(cx + col, y0 + row) == GREEN) << col);
                }
                same += bits == question[row];
            }
            EXPECT_LT(same, 12) << "a '?' at " << cx;
        }
    }
    SaveShot("soundtest_panel");
}

TEST_P(SoundTestDrawTest, TheMarkerThePlayButtonAndTheVolumeBar) {
    const float a = A();
    // Marker 12 x 12 centred on (a + 267, 83): empty, lit on the entry playing, empty on another entry.
    ExpectSource(SheetSpriteAt(a + 261, 77), 24, 40, 36, 52);
    const TexItem* button = SheetSpriteAt(a + 273, 56);
    ExpectSource(button, 88, 108, 102, 122);
    Press(KEY_SWIM);
    ExpectSource(SheetSpriteAt(a + 261, 77), 36, 40, 48, 52);
    ExpectSource(SheetSpriteAt(a + 273, 56), 102, 108, 116, 122, "lit after Swim");
    Press(KEY_DOWN);
    ExpectSource(SheetSpriteAt(a + 261, 77), 24, 40, 36, 52);
    Press(KEY_UP);
    ExpectSource(SheetSpriteAt(a + 261, 77), 36, 40, 48, 52);
    for (int i = 0; i < 12; ++i) {
        Frame();
    }
    ExpectSource(SheetSpriteAt(a + 273, 56), 102, 108, 116, 122, "17 frames after");
    Frame();
    ExpectSource(SheetSpriteAt(a + 273, 56), 102, 108, 116, 122, "18 frames after");
    Frame();
    ExpectSource(SheetSpriteAt(a + 273, 56), 88, 108, 102, 122, "19 frames after");

    // The bar from a + 132, w = volume / 1.25 wide, the knob centred on its right end.
    Press(KEY_SHOT);
    ASSERT_EQ(SceneSouTest_GetVolume(), 100.0f);
    ExpectSource(SheetSpriteAt(a + 132, 169), 48, 72, 128, 80);
    ExpectSource(SheetSpriteAt(a + 132 + 80 - 4, 165), 64, 24, 72, 40);
    const uint32_t bar = (uint32_t)BackPixel((int)a + 140, 173);
    EXPECT_EQ(bar, 0x3A8AD8u);
    EXPECT_EQ(BackPixel((int)a + 132, 173), bar);
    EXPECT_NE(BackPixel((int)a + 131, 173), bar);
    for (int i = 0; i < 150; ++i) {
        Frame(KEY_LEFT);
    }
    Frame();
    ASSERT_EQ(SceneSouTest_GetVolume(), 4.0f);
    ExpectSource(SheetSpriteAt(a + 132, 169), 48, 72, 51, 80); // 3.2 pixels
    ExpectSource(SheetSpriteAt(a + 132 + 3.2f - 4, 165), 64, 24, 72, 40);
    EXPECT_NE(BackPixel((int)a + 140, 173), bar);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

INSTANTIATE_TEST_SUITE_P(Modes, SoundTestDrawTest, ModeGameEnv_Modes(), ModeGameEnv_Name);

} // namespace
