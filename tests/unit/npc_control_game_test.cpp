// The lab room of the test start in the game's own frames on the sample Resource folder: "IN" blinks its
// pictures in and out, counts the jewels up, sheds the carrier's five petals, quakes the camera, runs
// the tile changer and the effect source, and removes the humming sound source; a shot at the break
// block clears the chain tile by tile and the keeper remembers it; the urchins wake the life watch's
// trigger. The error record stays clear.
#include "app/win_input.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_flag.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/map.h"
#include "game/game_main.h"
#include "game/profile.h"
#include "game/scene.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "support/field_game_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the game's own frames on the lab room and checks what its script, controllers and units
// leave behind. SetUp puts the game into the state of a test start, and the tests step Game_Frame
// or Frames while watching tiles, unit modes, the event reader and the recorded audio calls.
// Short-lived things, such as a blink or a cleared tile, are collected inside the loop because the
// end state no longer shows them. The error text is read at the end of each test, after SetUp has
// reset it.
constexpr int32_t FLAG_KEEPER = 610;
// Params 2 and 55 plus 7. Slot 62 lies above 59, the last slot an emitter may loop, so that one
// has to stay silent.
constexpr int32_t SLOT_HUM = 9, SLOT_HUM55 = 62;

class NpcControlGameTest : public FieldGameEnv {
protected:
    void SetUp() override {
        FieldGameEnv::SetUp();
        g_errorInfo->Reset();
        g_eveReader->End();
        Headless_ClearAudioCalls();
        Mpc_ResetStats(); // as the title's test start does
        Prof_TestStart();
        // The lab is loaded by the time SetUp returns: the first test reads the field's name and
        // the player's place before it runs a frame.
        Scene_Change(SCENE_FIELD, 0);
    }
    static int32_t CountOf(FldUnitAct act) {
        int32_t n = 0;
        for (int32_t i = 0; i < g_field->npcEnd; ++i) {
            const FldUnit& u = g_field->npcs[(size_t)i];
            // The kind is recognised by its act function. The active flag has to be tested too,
            // because a slot below npcEnd may be free.
            n += (u.flags & UNIT_ACTIVE) && u.act == act;
        }
        return n;
    }
    static bool EventRuns() { return (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) != 0; }
    // The audio calls of a kind for a slot.
    static int32_t Calls(int32_t kind, int32_t slot) {
        int32_t n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n += c.kind == kind && c.slot == slot;
        }
        return n;
    }
    // Order matters here, not number: a loop may start several times, and it has ended if the last
    // call for the slot is a stop. -1 means the slot was not touched.
    static int32_t LastLoopCall(int32_t slot) {
        int32_t last = -1;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            if (c.slot == slot && (c.kind == AUDIO_CALL_PLAY_LOOP || c.kind == AUDIO_CALL_STOP)) {
                last = c.kind;
            }
        }
        return last;
    }
};

TEST_F(NpcControlGameTest, TheLabPlaysItsSceneAndItsControllers) {
    ASSERT_STREQ(g_field->Name(), "rmTest");
    ASSERT_NE(Named("Start"), nullptr);
    EXPECT_EQ(g_field->player.x, 32.0f);
    EXPECT_EQ(g_field->player.y, 192.0f);
    FldUnit* blinkIn = Named("BlinkIn");
    FldUnit* blinkOut = Named("BlinkOut");
    FldUnit* count = Named("Count");
    FldUnit* chest = Named("Chest");
    ASSERT_TRUE(blinkIn && blinkOut && count && chest && Named("Carrier") && Named("Hum") && Named("Hum55"));
    EXPECT_TRUE(blinkIn->drawBits & UNIT_DRAW_HIDDEN);

    std::vector<int32_t> columns; // the jewel count's picture column, when it changes
    FldUnit* quake = Named("Quake");
    FldUnit* quake9 = Named("Quake9");
    ASSERT_TRUE(quake && quake9);
    int32_t blinkInFlips = 0, blinkOutFlips = 0, quakeSteps = 0, quake9Steps = 0, maxDrifters = 0;
    bool tileCleared = false;
    bool inBlinkIn = true, inBlinkOut = true;
    int32_t frames = 0;
    for (; frames < 2000 && EventRuns(); ++frames) {
        Game_Frame();
        const int32_t column = ((int32_t)count->parts[0].src.left - count->sheetX) / 16;
        // Records a column just when it differs from the one before, so the list holds the changes
        // and not one entry a frame. Modes below 20 are left out because the count-up has not
        // begun.
        if (count->mode >= 20 && (columns.empty() || columns.back() != column)) {
            columns.push_back(column);
        }
        const bool b1 = (blinkIn->drawBits & UNIT_DRAW_HIDDEN) != 0;
        const bool b2 = (blinkOut->drawBits & UNIT_DRAW_HIDDEN) != 0;
        blinkInFlips += b1 != inBlinkIn;
        blinkOutFlips += b2 != inBlinkOut;
        inBlinkIn = b1;
        inBlinkOut = b2;
        quakeSteps += quake->mode != 255;
        quake9Steps += quake9->mode != 255;
        maxDrifters = std::max(maxDrifters, CountOf(NpcAct_Drifter));
        // Latched with |= because the tile is empty only for a while: the changer's second change
        // fills it with 0x11 before the checks after the loop.
        tileCleared |= g_field->map->GetTile(30, 13) == 0;
        if (frames == 100) {
            SaveShot("lab_blink");
        } else if (frames == 300) {
            SaveShot("lab_drift");
        }
    }
    ASSERT_LT(frames, 2000) << "IN ends";
    SaveShot("lab_after");
    EXPECT_FALSE(blinkIn->drawBits & UNIT_DRAW_HIDDEN) << "blinked into view";
    EXPECT_GT(blinkInFlips, 20);
    EXPECT_TRUE(blinkOut->drawBits & UNIT_DRAW_HIDDEN) << "blinked out of view";
    EXPECT_GT(blinkOutFlips, 40);
    // Jewels 5: column 3; the count-up flashes 4 on the odd frames from 61 to 119, then holds it.
    ASSERT_EQ(columns.size(), 60u);
    // The 60 entries are the opening 3, a 4 for each of the 30 odd frames from 61 to 119, and a 3
    // for each of the 29 even frames between them.
    EXPECT_EQ(columns.front(), 3);
    EXPECT_EQ(columns.back(), 4);
    EXPECT_EQ(((int32_t)chest->parts[0].src.left - chest->sheetX) / 16, 1) << "the chest's second frame";
    EXPECT_EQ(maxDrifters, 6) << "the listed petal and the carrier's five";
    EXPECT_GE(quakeSteps, 40) << "the param-4 shaker shook between its MODE 1 and MODE 0 (a dely of 40)";
    EXPECT_LE(quakeSteps, 42);
    EXPECT_EQ(quake9Steps, 0) << "the param-9 one never switches on";
    EXPECT_TRUE(tileCleared) << "the tile changer's countdown";
    EXPECT_EQ(g_field->map->GetTile(30, 13), 0x11) << "then its loud change";
    Frames(80);
    EXPECT_EQ(Named("Hum"), nullptr) << "removed by the script";
    EXPECT_GT(Calls(AUDIO_CALL_PLAY_LOOP, SLOT_HUM), 0);
    EXPECT_EQ(LastLoopCall(SLOT_HUM), AUDIO_CALL_STOP) << "its loop stopped with it";
    EXPECT_EQ(Calls(AUDIO_CALL_PLAY_LOOP, SLOT_HUM55), 0);
    EXPECT_NE(Named("Hum55"), nullptr);
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");

    // A shot at the break block: the chain goes tile by tile, ten frames a step.
    FldUnit* block = Named("Chain");
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(g_gameFlags->Test(FLAG_KEEPER));
    // A hand-made shot outside the pool, passed by address as the message's argument. With damage
    // 1 the block may need several hits, and the limit of ten keeps the loop finite if no hit
    // counts.
    FldUnit shot{};
    shot.flags = UNIT_ACTIVE;
    shot.damage = 1;
    shot.life = 1;
    for (int32_t i = 0; i < 10 && block->life > 0; ++i) {
        FldUnit_Send(block, UNIT_MSG_HIT, (intptr_t)&shot, &g_field->ctx);
    }
    ASSERT_EQ(block->life, 0);
    const std::vector<std::array<int32_t, 2>> chain = {{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8},
                                                       {9, 7}, {9, 6}, {9, 5}, {9, 9}, {9, 10}};
    std::map<int32_t, int32_t> brokeAt; // index in the chain -> frame
    int32_t allyArrived = -1;
    for (int32_t n = 1; n <= 120; ++n) {
        Game_Frame();
        // The priority tells who started the running section: 1 is a unit trigger, 3 the field
        // trigger used further down. The section is ended at once, so it does not play on while
        // the chain is being timed.
        if (allyArrived < 0 && EventRuns() && g_eveReader->GetPriority() == 1) {
            allyArrived = n; // the unit trigger at the wall: the ally sent there has reached it
            g_eveReader->End();
        }
        for (size_t i = 0; i < chain.size(); ++i) {
            if (!brokeAt.count((int32_t)i) && g_field->map->GetTile(chain[i][0], chain[i][1]) == 0) {
                brokeAt[(int32_t)i] = n;
            }
        }
        if (n == 35) {
            SaveShot("lab_chain");
        }
    }
    // The block breaks in frame 1, then each spreader needs ten acts, hence 11, 21 and so on. At
    // (9, 8), broken in frame 51, the chain forks: (9, 7) and (9, 9) both go at 61.
    const int32_t want[] = {11, 21, 31, 41, 51, 61, 71, 81, 61, 71};
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        // A tile that did not break has no entry, and operator[] then yields 0, which differs from
        // every expected frame.
        EXPECT_EQ(brokeAt[(int32_t)i], want[i]);
    }
    EXPECT_TRUE(g_gameFlags->Test(FLAG_KEEPER)) << "the keeper remembers the opened chain";
    EXPECT_GT(allyArrived, 0) << "the unit trigger started its section";
    FldUnit* trigger = Named("AllyAtWall");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->owner, Named("Ally"));
    for (int32_t ty = 7; ty <= 10; ++ty) {
        EXPECT_EQ(g_field->map->GetTile(12, ty), 0x01) << "the wall beside the spreader stays";
    }

    // The urchins hurt the player: the life watch goes and its trigger starts "Hurt".
    ASSERT_EQ(CountOf(NpcAct_LifeWatch), 1) << "started anew by the script, once the hero was healed";
    const int16_t startLife = g_mpcLife;
    ASSERT_GT(startLife, 1);
    g_field->PlacePlayer(34 * 16, 12 * 16);
    int32_t hurtAt = -1;
    for (int32_t n = 0; n < 120 && hurtAt < 0; ++n) {
        Game_Frame();
        if (EventRuns() && g_eveReader->GetPriority() == 3) {
            hurtAt = n;
        }
    }
    EXPECT_GE(hurtAt, 0) << "the field trigger ran";
    EXPECT_LT(g_mpcLife, startLife);
    EXPECT_EQ(CountOf(NpcAct_LifeWatch), 0);
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

// The title's fourth entry with Shift held: the test start into the lab, whose "IN" runs.
TEST_F(NpcControlGameTest, TheTitlesTestStartEntersTheLab) {
    constexpr int KEY_DOWN = 40, KEY_SWIM = 90, KEY_SHIFT = 0x10;
    g_eveReader->End();
    // Another field is loaded so that finding rmTest at the end proves that the menu entry loaded
    // it.
    ASSERT_TRUE(g_field->Load("dmPen0", nullptr, nullptr)); // somewhere else first
    Scene_Change(SCENE_TITLE, 0);
    Frames(10);
    ASSERT_EQ(g_scene, SCENE_TITLE);
    // The key is held for three frames and then left up for three, so the game sees a press and a
    // release, and the next tap counts as a new press.
    const auto tap = [](int code) {
        WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)code);
        Frames(3);
        WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)code);
        Frames(3);
    };
    for (int i = 0; i < 3; ++i) {
        tap(KEY_DOWN);
    }
    // Shift goes down before the confirming tap and comes up after it, so it is held in the frame
    // in which the title reads the choice.
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, (uintptr_t)KEY_SHIFT);
    tap(KEY_SWIM);
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, (uintptr_t)KEY_SHIFT);
    Frames(30);
    WinInput_Reset();
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_STREQ(g_field->Name(), "rmTest");
    EXPECT_TRUE(EventRuns()) << "IN plays";
    FldUnit* count = Named("Count");
    ASSERT_NE(count, nullptr);
    Frames(120);
    EXPECT_EQ(count->mode, 31) << "the jewel count counts up";
    EXPECT_EQ(g_jewels, 5);
    SaveShot("lab_title_start");
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

TEST_F(NpcControlGameTest, TheLabLoadsInBothLanguages) {
    for (const char* language : {"text_EN", "text_JP"}) {
        SCOPED_TRACE(language);
        g_langSetting->SetFolder(language);
        // The section started in the previous pass may still be running after 200 frames, so it is
        // ended before the field is loaded again.
        g_eveReader->End();
        ASSERT_TRUE(g_field->Load("rmTest", "Start", "IN")) << g_errorInfo->GetText();
        Frames(200);
        EXPECT_EQ(g_scene, SCENE_FIELD);
        EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
    }
    // The folder is a global setting and would otherwise carry over into later tests.
    g_langSetting->SetFolder("text_EN");
}

TEST_F(NpcControlGameTest, EveryKindOfTheGroupLivesInASamplePack) {
    std::set<FldUnitAct> seen;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BRINNOCK_SOURCE_DIR) + "/content/field")) {
        if (entry.path().extension() != ".field") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The leading newline ties the match to the start of a line, so the words inside another
        // line do not exclude a pack.
        if (text.str().find("\npack area") != std::string::npos) {
            continue;
        }
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        g_eveReader->End();
        ASSERT_TRUE(g_field->Load(name.c_str(), nullptr, nullptr)) << g_errorInfo->GetText();
        // The units are read straight after the load, before any frame runs, so a kind that
        // removes itself in its first act is still recorded. The set merges the packs, so the
        // directory's order does not matter.
        for (int32_t i = 0; i < g_field->npcEnd; ++i) {
            const FldUnit& u = g_field->npcs[(size_t)i];
            if (u.flags & UNIT_ACTIVE) {
                seen.insert(u.act);
            }
        }
    }
    const FldUnitAct group[] = {
        NpcAct_None,      NpcAct_Follower,    NpcAct_CameraAnchor,  NpcAct_TileChanger,
        NpcAct_Sparkler,  NpcAct_BreakBlock,  NpcAct_Shaker,        NpcAct_SoundEmitter,
        NpcAct_LifeWatch, NpcAct_UnitTrigger, NpcAct_EffectEmitter, NpcAct_BreakSpread,
        NpcAct_Static51,  NpcAct_Blinker52,   NpcAct_Emitter53,     NpcAct_Spawner54,
        NpcAct_Blinker55, NpcAct_TwoFrame,    NpcAct_JewelDisplay,  NpcAct_Drifter,
    };
    for (size_t i = 0; i < std::size(group); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen.count(group[i])) << "a kind of this group no sample pack places";
    }
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

} // namespace
