// The list menu and the event boxes in the game's own frames, from the sample Resource folder, in each
// language, upright, in widescreen and at magnification 2: the "title" menu and the text box (code 164)
// with a face and a dropping item picture are drawn at the scene step, and the back buffer shows them.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/text_box.h"
#include "support/mode_game_env.h"
#include "support/test_env.h"

#include <cstring>
#include <string>
#include <tuple>

namespace {

constexpr uint8_t FRAME_RGB[3] = {0x24, 0x48, 0x70};

// What the test act draws at the scene step: the title menu as the title scene places it, and the boxes in
// the order the event reader draws them, fed one character a frame.
struct BoxScene {
    ListMenu title;
    TextBox box{24, 3};
    FaceBox face{FACE_NAME_COUNT, g_faceNames, FRect{}};
    ItemBox item{ITEM_ICON_NAME_COUNT, g_itemIconNames, FRect{}};
    bool showTitle = true; // the title menu first, then the boxes
    std::string text;
    size_t pos = 0;
    int frames = 0;
};
BoxScene* g_boxScene = nullptr;

int X0() {
    return (g_screenWidths[1] - 320) / 2;
}

bool BoxSceneAct(uint8_t) {
    BoxScene& s = *g_boxScene;
    g_draw->ClearScreen(0, 0, 0);
    ++s.frames;
    if (s.showTitle) {
        s.title.Update(g_touchPad);
        s.title.Draw((float)(X0() + 126), 96);
        return true;
    }
    s.item.Update();
    if (s.pos < s.text.size()) {
        s.pos += (size_t)s.box.PutChar(s.text.data() + s.pos, (int)(s.text.size() - s.pos), false);
    }
    s.box.Update();
    s.box.Draw(TEXT_BOX_DEFAULT_CODE);
    s.face.Draw(TEXT_BOX_DEFAULT_CODE);
    s.item.Draw(TEXT_BOX_DEFAULT_CODE);
    return true;
}

class MenusBoxesGameTest : public ModeGameEnv {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ModeGameEnv::SetUp());
        g_touchPad->SetEnabledButtons(KEY_UP | KEY_DOWN | KEY_SWIM);
        for (int i = 0; i < 3; ++i) { // window boxes in a colour of their own
            g_draw->SetRectColor(0, i, FRAME_RGB[i]);
        }
    }
    void TearDown() override {
        delete g_boxScene;
        g_boxScene = nullptr;
        ModeGameEnv::TearDown();
    }
    static bool Japanese() { return std::strcmp(std::get<0>(GetParam()), "text_JP") == 0; }
};

TEST_P(MenusBoxesGameTest, TitleMenuAndTextBoxWithFaceAndDroppingItemInGameFrames) {
    g_boxScene = new BoxScene;
    BoxScene& s = *g_boxScene;
    ASSERT_TRUE(s.title.LoadFile("title", false));
    s.title.SelectItem(0);
    s.box.SetEncoding(1);
    s.box.SetWaitCursor(true);
    s.text = Japanese() ? "ようこそ、さんごしょうへ！" : "Welcome to the reef!";
    ASSERT_TRUE(s.face.SelectByName("NinG0"));
    Scene_SetTestAct(BoxSceneAct);

    const int x0 = X0();
    while (s.frames < 16) { // the menu cursor is then in its first picture again
        ASSERT_TRUE(Game_Frame());
    }
    // The title menu: the cursor on the first row, and the first glyph of every item.
    const int menuX = x0 + 126;
    EXPECT_EQ(Mismatches(240, 96, 8, 12, menuX, 96), 0) << "cursor";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(s.title.TextAt(i));
        EXPECT_EQ(CellMismatches(FirstCell(s.title.TextAt(i)), menuX + 16, 96 + 20 * i), 0);
    }
    SaveShot("title");

    s.showTitle = false;
    ASSERT_TRUE(s.item.SelectByName("Pendant", true));
    const int itemX = x0 + 130 + 10, itemY = 90 + 10;
    const int pendantLeft = 256 + 40 * 1, pendantTop = 40;
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_TRUE(Game_Frame());
    }
    // Four frames in, the picture is still 12 pixels below its place.
    EXPECT_EQ(Mismatches(pendantLeft, pendantTop, 40, 40, itemX, itemY + 12), 0);
    EXPECT_GT(Mismatches(pendantLeft, pendantTop, 40, 40, itemX, itemY), 0);
    for (int frame = 5; frame <= 30; ++frame) {
        ASSERT_TRUE(Game_Frame());
    }
    ASSERT_EQ(s.pos, s.text.size());
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    SaveShot("boxes");

    // The text box at (76, 172): its body in the frame colour, its top strip, and the text from (84, 176).
    const uint32_t frameColor =
        (uint32_t)Surface_ColorToPixel(FRAME_RGB[0] | FRAME_RGB[1] << 8 | FRAME_RGB[2] << 16);
    EXPECT_EQ(BackPixel(x0 + 76 + 2, 172 + 2), frameColor);
    EXPECT_EQ(BackPixel(x0 + 76 + 228, 172 + 57), frameColor);
    EXPECT_EQ(CellMismatches(FirstCell(s.text.c_str()), x0 + 84, 176), 0) << "first glyph";
    const GlyphLine* row = s.box.GetLine(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetLength(), Japanese() ? 13 : 20);
    // The face at (12, 172) and the risen item picture at (130, 90), each in its framed window.
    EXPECT_EQ(Mismatches(512 + 48 * 1, 0, 48, 48, x0 + 12 + 6, 172 + 6), 0) << "face";
    EXPECT_EQ(BackPixel(x0 + 12 + 1, 172 + 1), frameColor);
    EXPECT_EQ(Mismatches(992, 464, 60, 8, x0 + 12, 172 - 8), 0) << "the face window's top border";
    EXPECT_EQ(Mismatches(pendantLeft, pendantTop, 40, 40, itemX, itemY), 0) << "item picture";
    EXPECT_EQ(BackPixel(x0 + 130 + 1, 90 + 58), frameColor);
}

INSTANTIATE_TEST_SUITE_P(Modes, MenusBoxesGameTest, ModeGameEnv_Modes(), ModeGameEnv_Name);

} // namespace
