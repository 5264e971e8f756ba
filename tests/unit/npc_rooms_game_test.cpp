// The test rooms of the swimmers, the hazards and the bosses in the game's own frames on the sample
// Resource folder: each loads in both languages and plays; each boss, picked by its flag, plays its
// entrance under the lock, fights with the gauge bound, and dies through its own section.
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/lang_setting.h"
#include "engine/qv_flag.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/status_bar.h"
#include "support/field_game_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Loads whole rooms and runs the game's own frames, with scripts, fades and the status bar taking
// part, instead of stepping single units. A test ends any running section, loads a room or starts
// a section by name, then runs frames until a state is reached or a limit runs out. Which boss
// stands in the boss room depends on these three flags, so they are set before the load. Field,
// script reader, flags, language and error text are globals shared by the tests, and the error
// text is compared at the end of the longer runs to catch failures that nothing else shows.
constexpr int32_t FLAG_FISH = 1500, FLAG_SHELL = 1501, FLAG_OCTO = 1502;

class NpcRoomsGameTest : public FieldGameEnv {
protected:
    void SetUp() override {
        FieldGameEnv::SetUp();
        g_errorInfo->Reset();
        // The reader is global, so a section still running from an earlier test would otherwise
        // play on into this one.
        g_eveReader->End();
        Prof_NewGame();
        Scene_Change(SCENE_FIELD, 0);
        // Reset once more after the scene change, so that messages from the setup do not reach the
        // later checks for "no error.".
        g_errorInfo->Reset();
    }
    // The player kept out of harm while a boss plays.
    static void Shelter() {
        // The long loops call this before each Game_Frame, which keeps life and invincibility
        // topped up for the whole run.
        g_mpcLife = g_mpcLifeMax = 999;
        g_field->player.invincible = 255;
    }
    // A shot of the player that takes the boss's last life.
    static void FinalBlow(FldUnit* boss) {
        // A local unit outside the field's pools; it only has to live as long as the messages that
        // carry its address.
        FldUnit shot{};
        shot.flags = UNIT_ACTIVE;
        // damage is an int8_t, so it is capped at 127 and a larger life takes several hits: 300
        // would need three at full damage.
        shot.damage = (int8_t)std::min<int32_t>(boss->life, 127);
        shot.life = 1;
        for (int32_t i = 0; i < 10 && boss->life > 0; ++i) {
            FldUnit_Send(boss, UNIT_MSG_HIT, (intptr_t)&shot, &g_field->ctx);
        }
        // Exactly 0 is expected even if the last hit is larger than what was left. ASSERT leaves
        // this helper only, not the test that called it.
        ASSERT_EQ(boss->life, 0);
    }
    void EnterBoss(int32_t flag, const char* section) {
        // Sets the chosen flag and clears the other two, so that one boss at most is picked by the
        // load that follows.
        for (int32_t f : {FLAG_FISH, FLAG_SHELL, FLAG_OCTO}) {
            f == flag ? g_gameFlags->Set(f) : g_gameFlags->Clear(f);
        }
        g_eveReader->End();
        // A failed load leaves only this helper; the caller notices when it looks the boss up by
        // name.
        ASSERT_TRUE(g_field->Load("tsBoss", "Start", section)) << g_errorInfo->GetText();
        Shelter();
    }
};

TEST_F(NpcRoomsGameTest, TheTestRoomsLoadAndPlayInBothLanguages) {
    for (const char* language : {"text_EN", "text_JP"}) {
        g_langSetting->SetFolder(language);
        for (const char* room : {"tsSwim", "tsHazard", "tsBoss", "tsPickup", "tsGround"}) {
            SCOPED_TRACE(std::string(language) + " " + room);
            g_eveReader->End();
            // The reader's error text is added to the failure, since the false result alone does
            // not say what went wrong.
            ASSERT_TRUE(g_field->Load(room, "Start", "IN")) << g_errorInfo->GetText();
            ASSERT_NE(Named("Start"), nullptr);
            Shelter();
            Frames(300);
            SaveShot(std::string(room) + "_" + language);
            EXPECT_EQ(g_scene, SCENE_FIELD);
            EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
        }
    }
    // The language setting outlives the test, so it is put back to English.
    g_langSetting->SetFolder("text_EN");
    // With no boss flag set, no boss is placed.
    int32_t bosses = 0;
    for (int32_t i = 0; i < g_field->npcCount; ++i) {
        const FldUnit& u = g_field->npcs[(size_t)i];
        bosses += (u.flags & UNIT_ACTIVE) &&
                  (u.act == NpcAct_Boss44 || u.act == NpcAct_Boss40 || u.act == NpcAct_Boss39);
    }
    EXPECT_EQ(bosses, 0);
}

TEST_F(NpcRoomsGameTest, DoorsFromTheLabAndBack) {
    for (const char* language : {"text_EN", "text_JP"}) {
        g_langSetting->SetFolder(language);
        // Pairs the door's section in the lab with the name of the room it should lead to.
        for (const auto& [door, room] :
             {std::pair{"ToSwim", "tsSwim"}, std::pair{"ToHazard", "tsHazard"}, std::pair{"ToBoss", "tsBoss"},
              std::pair{"ToPickup", "tsPickup"}, std::pair{"ToGround", "tsGround"}}) {
            SCOPED_TRACE(std::string(language) + " " + room);
            g_eveReader->End();
            ASSERT_TRUE(g_field->Load("rmTest", "Start", nullptr)) << g_errorInfo->GetText();
            g_eveReader->End();
            ASSERT_TRUE(g_eveReader->StartSection(door, 4)) << "the door's section, above the lab's trigger";
            int32_t frames = 0;
            // The room's name changes while the section and the fade may still be running, so the
            // loop waits for all three conditions: name, idle reader, idle fade.
            for (; frames < 600 && (std::strcmp(g_field->Name(), room) != 0 ||
                                    g_eveReader->GetState() != EVE_IDLE || !g_fade->IsIdle());
                 ++frames) {
                Shelter();
                Game_Frame();
            }
            // Reaching 600 means the door did not finish; the message tells the room, reader state
            // and scene it was stuck in.
            EXPECT_LT(frames, 600) << g_field->Name() << " " << g_eveReader->GetState() << " " << g_scene;
            EXPECT_EQ(g_fade->GetState(), FADE_IDLE) << "faded in";
            const FldUnit* start = Named("Start");
            ASSERT_NE(start, nullptr);
            g_eveReader->End();
            ASSERT_TRUE(g_eveReader->StartSection("ToLab", 4)) << "and back";
            // The way back waits for the room's name alone. The next round ends the reader before
            // it loads the lab afresh.
            for (frames = 0; frames < 600 && std::strcmp(g_field->Name(), "rmTest") != 0; ++frames) {
                Shelter();
                Game_Frame();
            }
            EXPECT_STREQ(g_field->Name(), "rmTest");
            EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
        }
    }
    g_langSetting->SetFolder("text_EN");
}

TEST_F(NpcRoomsGameTest, ThePickupRoomsCoinAndStars) {
    g_eveReader->End();
    ASSERT_TRUE(g_field->Load("tsPickup", "Start", "FromLab")) << g_errorInfo->GetText();
    Frames(60);
    // A lying coin of size 3 is worth 10.
    FldUnit* coin = nullptr;
    for (int32_t i = 0; i < g_field->npcCount && !coin; ++i) {
        FldUnit& u = g_field->npcs[(size_t)i];
        // Mode 0 is the lying coin, and param 3 the one worth 10; a bouncing coin of the same size
        // is passed over.
        if ((u.flags & UNIT_ACTIVE) && u.act == NpcAct_Coin && u.param == 3 && u.mode == 0) {
            coin = &u;
        }
    }
    ASSERT_NE(coin, nullptr);
    // Money is compared with this starting amount, so what the new game begins with does not
    // matter.
    const int32_t money = g_money;
    g_field->player.x = coin->x;
    g_field->player.y = coin->y;
    Frames(2);
    EXPECT_EQ(g_money, money + 10);
    EXPECT_EQ(coin->flags & UNIT_ACTIVE, 0) << "taken";
    // The three stars, touched one after another, set off the kind trigger's reward.
    std::vector<FldUnit*> stars;
    // The stars are gathered before any is touched, so the count of three is checked on an
    // untouched room.
    for (int32_t i = 0; i < g_field->npcCount; ++i) {
        FldUnit& u = g_field->npcs[(size_t)i];
        if ((u.flags & UNIT_ACTIVE) && u.act == NpcAct_Collectible) {
            stars.push_back(&u);
        }
    }
    ASSERT_EQ(stars.size(), 3u);
    for (FldUnit* star : stars) {
        g_field->player.x = star->x;
        g_field->player.y = star->y;
        Frames(2);
        // Mode 10 is the state a touched collectible ends in.
        EXPECT_EQ(star->mode, 10);
    }
    Frames(200); // the reward comes after its text
    // 10 from the coin and 10 from the reward.
    EXPECT_EQ(g_money, money + 20) << "every star taken";
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

TEST_F(NpcRoomsGameTest, TheHazardRoomsBlockAndBolts) {
    g_eveReader->End();
    // The bolt takes its aim during Load: its speed is checked below before a single frame has
    // run. The position therefore has to be set first.
    g_mpcX = 16;
    g_mpcY = 112; // where the player stood in the last field
    ASSERT_TRUE(g_field->Load("tsHazard", "Start", "IN"));
    std::vector<FldUnit*> bolts;
    for (int32_t i = 0; i < g_field->npcCount; ++i) {
        FldUnit& u = g_field->npcs[(size_t)i];
        if ((u.flags & UNIT_ACTIVE) && u.act == NpcAct_AimedBolt) {
            bolts.push_back(&u);
        }
    }
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->vx, -1.0f) << "straight at the last field's place, left of it";
    EXPECT_NEAR(bolts[0]->vy, 0.0f, 1e-6f);
    g_eveReader->End();
    ASSERT_TRUE(g_eveReader->StartSection("Bolts", 1));
    Frames(5);
    int32_t added = 0;
    for (int32_t i = 0; i < g_field->npcCount; ++i) {
        const FldUnit& u = g_field->npcs[(size_t)i];
        // The first bolt is told apart by its address, so only the new ones are counted.
        added += (u.flags & UNIT_ACTIVE) && u.act == NpcAct_AimedBolt && &u != bolts[0];
    }
    EXPECT_EQ(added, 3) << "the switch adds three";

    FldUnit* held = Named("Held");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->act, NpcAct_PushBlock);
    EXPECT_NE(held->flags & UNIT_EVENT, 0);
    // Switched directly rather than through a section; the UNIT_EVENT bit is what holds the block
    // until then.
    g_field->SwitchNpcs("Held", 1);
    EXPECT_EQ(held->flags & UNIT_EVENT, 0) << "the switch of its section lets it go";
}

TEST_F(NpcRoomsGameTest, EachBossFromEntranceToDeath) {
    struct Case {
        int32_t flag;
        const char* enter;
        const char* name;
        FldUnitAct act;
        // Frames to run before the gauge is checked, long enough for that boss's entrance to be
        // over.
        int32_t entranceFrames;
        bool stays;
    };
    const Case cases[] = {
        {FLAG_FISH, "Enter44", "Fish", NpcAct_Boss44, 260, false},
        {FLAG_SHELL, "Enter40", "Shell", NpcAct_Boss40, 120, true},
        {FLAG_OCTO, "Enter39", "Octo", NpcAct_Boss39, 340, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterBoss(c.flag, c.enter);
        FldUnit* boss = Named(c.name);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->act, c.act);
        EXPECT_EQ(g_statusBar->GetBossLife(), nullptr);
        for (int32_t i = 0; i < c.entranceFrames; ++i) {
            Shelter();
            Game_Frame();
        }
        // The gauge holds the address of the boss's life, not a copy, so later hits show without
        // another call.
        EXPECT_EQ(g_statusBar->GetBossLife(), &boss->life) << "the fight binds the gauge";
        Frames(30);
        SaveShot(std::string(c.name) + "_fight");
        EXPECT_EQ(g_eveReader->GetState(), EVE_IDLE) << "the entrance let go";
        FinalBlow(boss);
        // No frame has run since the blow, so the death section is started while the hit itself is
        // handled.
        ASSERT_EQ(g_eveReader->GetPriority(), 2) << "its death section";
        int32_t frames = 0;
        // At least 10 frames run whatever the reader says, so an idle state right at the start
        // does not end the wait.
        for (; frames < 1200 && (g_eveReader->GetState() != EVE_IDLE || frames < 10); ++frames) {
            Shelter();
            Game_Frame();
        }
        EXPECT_LT(frames, 1200);
        EXPECT_EQ(g_statusBar->GetBossLife(), nullptr) << "its death unbinds the gauge";
        EXPECT_FALSE(g_gameFlags->Test(c.flag)) << "the section clears its flag";
        // The section may end before the boss has finished dying, so 400 more frames pass before
        // its remains are checked.
        for (int32_t i = 0; i < 400; ++i) {
            Shelter();
            Game_Frame();
        }
        SaveShot(std::string(c.name) + "_after");
        if (c.stays) {
            ASSERT_NE(boss->flags & UNIT_ACTIVE, 0);
            EXPECT_EQ(boss->mode, 100);
            // The remains show the cell one to the right and one down from the corner of the
            // boss's sheet.
            EXPECT_EQ((int32_t)boss->parts[0].src.left, boss->sheetX + boss->cellW);
            EXPECT_EQ((int32_t)boss->parts[0].src.top, boss->sheetY + boss->cellH);
        } else {
            EXPECT_EQ(boss->flags & UNIT_ACTIVE, 0) << "gone";
        }
        EXPECT_EQ(g_scene, SCENE_FIELD);
        EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
    }
}

} // namespace
