// Events in the game's own frames and scenes on the sample Resource folder: a new game's "Pen1" shows the
// text box at the default place, OK closes it and frees the field; the chest opens once; the sign, touched,
// asks two questions that lead through a fade and a field change into "dmPen1", where the arrival section
// places the player and lets go; the keeper opens the shop, and leaving it goes on behind the command; a
// death goes over to the retry scene; every question of the sample is one row above its choice.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/text_box.h"
#include "support/field_env.h"
#include "support/game_env.h"
#include "support/lang_game_env.h"
#include "support/test_env.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint8_t FRAME_RGB[3] = {0x24, 0x48, 0x70};
constexpr int32_t SWIM_ROW = 4, DOWN_ROW = 1; // virtual-touch rows of the buttons
constexpr int32_t FRAME_LIMIT = 3000;

class EvePlayGameTest : public LangGameEnv {
protected:
    void SetUp() override {
        LangGameEnv::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (int i = 0; i < 3; ++i) { // window boxes in a colour of their own
            g_draw->SetRectColor(0, i, FRAME_RGB[i]);
        }
    }

    // Frames until the reader is in that state (false when it never gets there).
    static bool FramesUntil(int32_t state) {
        for (int32_t i = 0; i < FRAME_LIMIT; ++i) {
            if (g_eveReader->GetState() == state) {
                return true;
            }
            Game_Frame();
        }
        return false;
    }
    static void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            Game_Frame();
        }
    }
    // A button pressed for one frame and let go in the next.
    static void Tap(int32_t row) {
        const VirtualTouch* t = PointerList_GetVirtualTouch(false, row);
        g_pointerList->Press(t->x, t->y);
        Game_Frame();
        g_pointerList->Release(t->x, t->y);
        Game_Frame();
    }
    static uint32_t BackPixel(int x, int y) {
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(g_backBuffer.get(), &pitch);
        return p[(size_t)y * (size_t)pitch + (size_t)x];
    }
    // Pixels of the font cell of the text's first character that do not show at view position (x, y).
    static int FirstGlyphMismatches(const char* text, int x, int y) {
        uint16_t code = 0;
        QvDraw::DecodeUtf8(text, &code);
        const int cell = code < 0x80 ? code - 32 : g_unicodeGlyph[code] + 96;
        PlatSurface* sheet = Surface_SlotSurface(5);
        const uint32_t key = Plat_GetColorKey(sheet);
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(sheet, &pitch);
        int bad = 0, shown = 0;
        for (int dy = 0; dy < 12; ++dy) {
            for (int dx = 0; dx < 8; ++dx) {
                const uint32_t v =
                    p[(size_t)(cell / 32 * 12 + dy) * (size_t)pitch + (size_t)(cell % 32 * 8 + dx)];
                if (v != key) {
                    ++shown;
                    bad += BackPixel(x + dx, y + dy) != v ? 1 : 0;
                }
            }
        }
        EXPECT_GT(shown, 0);
        return bad;
    }
    static uint32_t FrameColour() {
        return (uint32_t)Surface_ColorToPixel(FRAME_RGB[0] | FRAME_RGB[1] << 8 | FRAME_RGB[2] << 16);
    }
    // With BRINNOCK_SHOT set, the back buffer is saved as "<value>_<what>.png" for a look.
    static void SaveShot(const char* what) {
        if (const char* shot = std::getenv("BRINNOCK_SHOT")) {
            Surface_SaveScreenPng((std::string(shot) + "_" + what + "_" + GetParam() + ".png").c_str());
        }
    }
};

TEST_P(EvePlayGameTest, NewGameTextChestSignFieldChangeAndShop) {
    const bool japanese = std::strcmp(GetParam(), "text_JP") == 0;
    // A new game as the profile scene starts it: the first field, then the field scene.
    g_eveReader->End();
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    ASSERT_STREQ(g_field->Name(), "dmPen0");
    EXPECT_EQ(g_eveReader->GetPriority(), 4) << "the field's entry section";

    // "Pen1" runs glyph by glyph with the field locked, then waits for OK.
    ASSERT_TRUE(FramesUntil(EVE_WAIT_KEY_END));
    EXPECT_EQ(g_eveReader->GetLockMode(), 1);
    EXPECT_TRUE(g_eveReader->GetStatus() & EVE_STATUS_BOX_OPEN);
    SaveShot("pen1");
    // The box at its default place (code 164: framed, bottom, left) and Pinky's face beside it.
    EXPECT_EQ(BackPixel(76 + 2, 172 + 2), FrameColour());
    EXPECT_EQ(BackPixel(76 + 228, 172 + 57), FrameColour());
    EXPECT_EQ(BackPixel(12 + 1, 172 + 1), FrameColour()) << "face window";
    EXPECT_EQ(g_eveReader->GetFaceBox()->GetSelected(), 3);
    const GlyphLine* row = g_eveReader->GetTextBox()->GetLine(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetLength(), japanese ? 10 : (int)std::strlen("Welcome to the reef!"));
    EXPECT_EQ(FirstGlyphMismatches(japanese ? "\xE3\x83\xAA" : "W", 84, 176), 0) << "the first glyph";

    // OK, once the wait takes it, ends the event: the box closes and the field is free again.
    Frames(EVE_KEY_WAIT_FRAMES);
    Tap(SWIM_ROW);
    Frames(2);
    EXPECT_EQ(g_eveReader->GetState(), EVE_IDLE);
    EXPECT_EQ(g_eveReader->GetPriority(), 0);
    EXPECT_EQ(g_eveReader->GetLockMode(), 0);
    EXPECT_FALSE(g_eveReader->GetStatus() & EVE_STATUS_BOX_OPEN);
    EXPECT_NE(BackPixel(76 + 2, 172 + 2), FrameColour()) << "the box is gone";

    // The chest opens once: touched, it gives the magnet; touched again after the player left it, it is
    // empty.
    FldUnit* chest = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Chest");
    ASSERT_NE(chest, nullptr);
    const float homeX = g_field->player.x, homeY = g_field->player.y;
    for (const char* expected : {"You found a magnet!", "It is empty."}) {
        SCOPED_TRACE(expected);
        g_field->PlacePlayer(chest->x, chest->y);
        ASSERT_TRUE(FramesUntil(EVE_WAIT_KEY_END));
        EXPECT_TRUE(g_gameFlags->Test(chest->flagNo));
        if (!japanese) {
            EXPECT_EQ(g_eveReader->GetTextBox()->GetLine(0)->GetLength(), (int)std::strlen(expected));
        }
        Frames(EVE_KEY_WAIT_FRAMES);
        g_field->PlacePlayer(homeX, homeY);
        Tap(SWIM_ROW);
        Frames(2);
        ASSERT_EQ(g_eveReader->GetState(), EVE_IDLE);
    }

    // The player swims to the sign, whose touch starts it: "No" to the cave, then "Yes" to the keeper's pen.
    FldUnit* sign = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Sign");
    ASSERT_NE(sign, nullptr);
    g_field->PlacePlayer(sign->x, sign->y);
    ASSERT_TRUE(FramesUntil(EVE_CHOICE));
    EXPECT_EQ(g_eveReader->GetPriority(), 1);
    Frames(EVE_CHOICE_WAIT_FRAMES);
    Tap(DOWN_ROW);
    Tap(SWIM_ROW);
    ASSERT_TRUE(FramesUntil(EVE_CHOICE)) << "the second question";
    EXPECT_STREQ(g_eveReader->GetChoiceSection(), "SignNo");
    Frames(EVE_CHOICE_WAIT_FRAMES);
    Tap(SWIM_ROW);
    // The fade covers the view, then the field changes and the arrival section lets go.
    for (int32_t i = 0; i < FRAME_LIMIT && std::strcmp(g_field->Name(), "dmPen1") != 0; ++i) {
        Game_Frame();
    }
    ASSERT_STREQ(g_field->Name(), "dmPen1");
    EXPECT_STREQ(g_eveReader->GetRequest()->marker, "FromPen0");
    // In the next frame ofsV places the player at the marker, as far above it as the sign was above the
    // old field's marker; the field is still locked.
    Game_Frame();
    EXPECT_EQ(g_eveReader->GetLockMode(), 1);
    const FldUnit* marker = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "FromPen0");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->homeX, marker->x) << "a marker keeps its home";
    EXPECT_EQ(g_field->player.x, marker->homeX);
    EXPECT_EQ(g_field->player.y, marker->homeY - g_eveReader->GetOffsetY());
    ASSERT_TRUE(FramesUntil(EVE_IDLE));
    EXPECT_EQ(g_eveReader->GetLockMode(), 0);
    EXPECT_EQ(g_eveReader->GetPriority(), 0);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    Frames(60); // the fade-in
    SaveShot("pen1_arrived");
    EXPECT_TRUE(g_fade->IsIdle());

    // The keeper: "Trade" opens the shop; leaving it goes on behind the shop command, then OK ends.
    FldUnit* keeper = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Keeper");
    ASSERT_NE(keeper, nullptr);
    g_field->PlacePlayer(keeper->x, keeper->y);
    ASSERT_TRUE(FramesUntil(EVE_CHOICE_CANCEL));
    Frames(EVE_CHOICE_WAIT_FRAMES);
    Tap(SWIM_ROW);
    for (int32_t i = 0; i < FRAME_LIMIT && g_scene != SCENE_SHOP; ++i) {
        Game_Frame();
    }
    ASSERT_EQ(g_scene, SCENE_SHOP);
    EXPECT_STREQ(g_eveReader->GetRequest()->name, "reef");
    Frames(EVE_CHOICE_WAIT_FRAMES);
    const int32_t SHOT_ROW = 5;
    for (int32_t i = 0; i < 20 && g_scene == SCENE_SHOP; ++i) {
        Tap(SHOT_ROW); // leave the shop
    }
    ASSERT_EQ(g_scene, SCENE_FIELD);
    g_field->PlacePlayer(keeper->x + 64, keeper->y);
    ASSERT_TRUE(FramesUntil(EVE_WAIT_KEY_END)) << "the script behind the shop command";
    Frames(EVE_KEY_WAIT_FRAMES);
    Tap(SWIM_ROW);
    Frames(2);
    EXPECT_EQ(g_eveReader->GetState(), EVE_IDLE);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// An emptied chest shows open on every arrival in the first pen: back from the keeper's pen, up from the
// cave, and in a game loaded there.
TEST_P(EvePlayGameTest, AnEmptiedChestShowsOpenOnArrival) {
    g_eveReader->End();
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    ASSERT_TRUE(FramesUntil(EVE_WAIT_KEY_END));
    g_eveReader->End();
    const FldUnit* chest = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Chest");
    ASSERT_NE(chest, nullptr);
    g_gameFlags->Set(chest->flagNo); // emptied
    g_profSlot = 0;
    ASSERT_TRUE(Prof_Save());
    // The lid's picture column: 0 shut, 1 open.
    auto lidOpen = [] {
        const FldUnit* lid = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Lid");
        return lid && lid->parts[0].src.left != (float)lid->sheetX;
    };
    struct Arrival {
        const char* from;
        const char* section; // the question that leads back, answered yes
    } arrivals[] = {{"dmPen1", "KeeperNo"}, {"dmCave0", "CaveUp"}};
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.from);
        ASSERT_TRUE(g_field->Load(a.from, "FromPen0", nullptr));
        ASSERT_TRUE(g_eveReader->StartSection(a.section, 1));
        ASSERT_TRUE(FramesUntil(EVE_CHOICE));
        Frames(EVE_CHOICE_WAIT_FRAMES);
        Tap(SWIM_ROW);
        for (int32_t i = 0; i < FRAME_LIMIT && std::strcmp(g_field->Name(), "dmPen0") != 0; ++i) {
            Game_Frame();
        }
        ASSERT_STREQ(g_field->Name(), "dmPen0");
        ASSERT_TRUE(FramesUntil(EVE_IDLE));
        EXPECT_TRUE(lidOpen());
        Frames(60); // the fade-in
        EXPECT_TRUE(lidOpen());
    }
    ASSERT_TRUE(Game_StartFromFile((std::string(Prof_Prefix()) + "0").c_str()));
    ASSERT_STREQ(g_field->Name(), "dmPen0");
    ASSERT_TRUE(FramesUntil(EVE_IDLE));
    EXPECT_TRUE(lidOpen()) << "a loaded game";
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// The player's death: "Dead" locks everything, goes over to the retry scene, whose "Retry" asks; "No"
// lets go and the scene returns to the title.
TEST_P(EvePlayGameTest, DeadGoesOverToRetryAndNoReturnsToTheTitle) {
    g_eveReader->End();
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    ASSERT_TRUE(g_eveReader->StartSection("Dead", 5));
    for (int32_t i = 0; i < FRAME_LIMIT && g_scene != SCENE_RETRY; ++i) {
        Game_Frame();
    }
    ASSERT_EQ(g_scene, SCENE_RETRY);
    ASSERT_TRUE(FramesUntil(EVE_CHOICE));
    EXPECT_STREQ(g_eveReader->GetChoiceSection(), "RetryNo");
    EXPECT_EQ(g_eveReader->GetPositionCode(), TextBox::PositionCode("Center", "Middle", true));
    Frames(EVE_CHOICE_WAIT_FRAMES);
    Tap(DOWN_ROW);
    Tap(SWIM_ROW);
    for (int32_t i = 0; i < FRAME_LIMIT && g_scene != SCENE_TITLE; ++i) {
        Game_Frame();
    }
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_FALSE(g_gameFlags->Test(2)) << "no is not yes";
}

// The sections of the loaded scripts from `begin` on that ask a question (jmpS or jmpC).
std::vector<std::string> QuestionSections(int32_t begin) {
    std::vector<std::string> names;
    const uint8_t* data = g_eveReader->GetData();
    for (int32_t at = begin; at + 5 <= g_eveReader->GetDataEnd(); ++at) {
        const bool question = data[at] == '<' &&
                              (data[at + 1] == EVE_CMD_JMPS || data[at + 1] == EVE_CMD_JMPC) &&
                              !data[at + 2] && !data[at + 3] && !data[at + 4];
        const EveSection* owner = nullptr;
        for (int32_t i = 0; question && i < g_eveReader->GetSectionCount(); ++i) {
            const EveSection* s = g_eveReader->GetSection(i);
            if (s->offset <= at && (!owner || s->offset > owner->offset)) {
                owner = s;
            }
        }
        if (owner && (names.empty() || names.back() != owner->name)) {
            names.push_back(owner->name);
        }
    }
    return names;
}

// Every question of the sample's scripts, and those their second answers lead to: when the choice opens,
// the question is the box's first row and all of its text, within the box, as the choice covers the rows
// below it.
TEST_P(EvePlayGameTest, EveryQuestionIsTheOnlyRowAboveItsChoice) {
    g_eveReader->End();
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    // The shop's questions with the widest item name and a four-digit price.
    TextBox* box = g_eveReader->GetTextBox();
    GlyphLine measure;
    ASSERT_TRUE(measure.Alloc(box->GetRowGlyphs(), 0));
    const auto width = [&](const GlyphLine* row) {
        measure.CopyFrom(*row);
        return measure.Draw(0, 0, 0, 0, 0, box->GetEncoding());
    };
    std::string widest;
    float widestWidth = 0;
    for (int32_t item = 0; item < g_itemMaster->Count(); ++item) {
        const char* name = g_itemMaster->Name(item);
        if (name) {
            measure.SetText(name, box->GetEncoding());
            const float w = measure.Draw(0, 0, 0, 0, 0, box->GetEncoding());
            if (w > widestWidth) {
                widest = name;
                widestWidth = w;
            }
        }
    }
    ASSERT_FALSE(widest.empty());
    const int32_t SHOT_ROW = 5;
    std::set<std::string> asked;
    bool residentDone = false;
    for (const char* field : {"dmPen0", "dmPen1", "dmCave0", "tsPickup"}) {
        ASSERT_TRUE(g_field->Load(field, nullptr, nullptr)) << field;
        const int32_t begin = residentDone ? g_eveReader->GetResidentEnd() : 0;
        residentDone = true;
        for (const std::string& section : QuestionSections(begin)) {
            // The second answer by Swim, then (for a choice with a cancel) by Shot.
            for (bool cancel : {false, true}) {
                SCOPED_TRACE(std::string(field) + " " + section + (cancel ? " cancelled" : ""));
                g_eveReader->End();
                g_eveReader->SetRegT(0, widest.c_str());
                g_eveReader->SetRegN(0, 4800);
                ASSERT_TRUE(g_eveReader->StartSection(section.c_str(), 1));
                int32_t questions = 0;
                for (int32_t i = 0; i < FRAME_LIMIT && g_eveReader->GetRequest()->code == 0; ++i) {
                    const int32_t state = g_eveReader->GetState();
                    if (state == EVE_WAIT_KEY) {
                        Frames(EVE_KEY_WAIT_FRAMES);
                        Tap(SWIM_ROW);
                    } else if (state == EVE_CHOICE || state == EVE_CHOICE_CANCEL) {
                        SCOPED_TRACE(questions);
                        EXPECT_EQ(box->GetCurrentRow(), 0);
                        EXPECT_FALSE(box->IsFull());
                        EXPECT_GT(box->GetLine(0)->GetLength(), 0);
                        for (int32_t r = 1; r < box->GetRows(); ++r) {
                            EXPECT_EQ(box->GetLine(r)->GetLength(), 0) << "row " << r;
                        }
                        EXPECT_LE(width(box->GetLine(0)), (float)box->GetWidth());
                        Game_Frame();
                        SaveShot(
                            (std::string(field) + "_" + section + "_" + std::to_string(questions)).c_str());
                        ++questions;
                        asked.insert(g_eveReader->GetChoiceSection());
                        Frames(EVE_CHOICE_WAIT_FRAMES);
                        if (cancel && state == EVE_CHOICE_CANCEL) {
                            Tap(SHOT_ROW);
                        } else {
                            Tap(DOWN_ROW);
                            Tap(SWIM_ROW);
                        }
                    } else if (state == EVE_RUN || state == EVE_MESSAGE || state == EVE_FADE_WAIT) {
                        Game_Frame();
                    } else {
                        break; // ended, held or waiting to end
                    }
                }
                EXPECT_GT(questions, 0);
            }
        }
    }
    for (const char* no :
         {"SaveNo", "ProfNo", "RetryNo", "ShopNo", "ItemNo", "SignNo", "KeeperStay", "StreamRight"}) {
        EXPECT_TRUE(asked.count(no)) << "a question answered by " << no;
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

INSTANTIATE_TEST_SUITE_P(Languages, EvePlayGameTest, ::testing::Values("text_EN", "text_JP"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param + 5);
                         });

} // namespace
