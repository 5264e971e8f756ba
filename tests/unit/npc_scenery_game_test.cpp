// The allies and the scenery NPCs in the game itself, on the built sample Resource folder: every kind of
// the group stands in a sample pack; in the first pen a talker talks once per approach, the two lamps
// fire the field trigger once, and the rock the diver blew up is still broken after a visit next door;
// in the cave the mate arms itself and the pod.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/scene.h"
#include "support/field_env.h"
#include "support/game_env.h"
#include "support/lang_game_env.h"
#include "support/test_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"

#include <set>
#include <string>

namespace {

constexpr int32_t SWIM_ROW = 4;
constexpr int32_t ROWS[] = {6,  7,  8,  10, 11, 12, 15, 16, 17, 19, 20, 25,
                            29, 30, 32, 49, 50, 60, 65, 66, 68, 76, 77};

bool FieldSceneAct(uint8_t) {
    g_draw->ClearScreen(0, 0, 0);
    if (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) {
        EveRequest* request = g_eveReader->Update();
        if (request->code == EVE_REQ_TRANSFER) {
            g_eveReader->ClearRequest();
            g_field->Load(request->name, request->marker, request->section);
        }
    }
    g_field->Update(g_touchPad);
    g_camera->Update();
    g_field->Draw();
    g_fade->Update();
    g_fade->Draw();
    g_eveReader->Draw();
    return true;
}

class NpcSceneryGameTest : public LangGameEnv {
protected:
    void SetUp() override {
        LangGameEnv::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Scene_SetTestAct(FieldSceneAct);
        g_touchPad->SetEnabledButtons(EVE_BUTTONS_FIELD_MAP);
        g_field->Reset(); // a new game's player
        g_mpcLife = g_mpcLifeMax = 8;
    }
    void TearDown() override {
        Scene_SetTestAct(nullptr);
        LangGameEnv::TearDown();
    }
    // A frame with the player held at a tile (its centre), counting the events that start in it.
    void FrameAt(float x, float y) {
        g_field->PlacePlayer(x, y);
        const bool idle = !(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
        Game_Frame();
        starts += idle && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
    }
    void FramesAt(int32_t n, float x, float y) {
        for (int32_t i = 0; i < n; ++i) {
            FrameAt(x, y);
        }
    }
    // Swim tapped until the running event is over.
    void FinishEvent(float x, float y) {
        for (int32_t i = 0; i < 200 && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE); ++i) {
            const VirtualTouch* t = PointerList_GetVirtualTouch(false, SWIM_ROW);
            g_pointerList->Press(t->x, t->y);
            FrameAt(x, y);
            g_pointerList->Release(t->x, t->y);
            FramesAt(20, x, y);
        }
        EXPECT_FALSE(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) << "the event ends";
    }
    static FldUnit* Npc(const char* name) {
        return Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, name);
    }
    int32_t starts = 0;
};

TEST_P(NpcSceneryGameTest, EveryKindOfTheGroupStandsInASamplePack) {
    std::set<FldUnitAct> seen;
    for (const char* name : {"dmPen0", "dmPen1", "dmCave0"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(g_field->Load(name, nullptr, nullptr)) << g_errorInfo->GetText();
        for (int32_t i = 0; i < 3; ++i) {
            Game_Frame();
        }
        for (int32_t i = 0; i < g_field->npcEnd; ++i) {
            if (g_field->npcs[(size_t)i].flags & UNIT_ACTIVE) {
                seen.insert(g_field->npcs[(size_t)i].act);
            }
        }
        EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
    }
    for (int32_t row : ROWS) {
        EXPECT_TRUE(seen.count(g_npcTable[row].act)) << "row " << row;
    }
}

TEST_P(NpcSceneryGameTest, FirstPenTalksLampsAndTheBrokenRock) {
    ASSERT_TRUE(g_field->Load("dmPen0", "Player", nullptr)) << g_errorInfo->GetText();
    FldUnit* diver = Npc("Diver");
    FldUnit* boulder = Npc("Boulder");
    ASSERT_TRUE(diver && boulder);
    const float dx = diver->x, dy = diver->y;
    FramesAt(10, dx - 80, dy);
    EXPECT_EQ(starts, 0);

    // One talk per approach: staying on the diver starts nothing more.
    FramesAt(5, dx, dy);
    EXPECT_EQ(starts, 1);
    FinishEvent(dx, dy);
    FramesAt(120, dx, dy);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(g_gameFlags->Test(600)) << "the boulder's flag";
    EXPECT_EQ(boulder->mode, 100);
    FramesAt(10, dx - 80, dy);
    FramesAt(5, dx, dy);
    EXPECT_EQ(starts, 2) << "a new approach, a new talk";
    FinishEvent(dx, dy);

    // The lamps: the first lights itself, the second leaves none unlit and the trigger runs once.
    FldUnit* lampA = Npc("LampA");
    FldUnit* lampB = Npc("LampB");
    FldUnit* buoy = Npc("Buoy");
    FldUnit* door = Npc("Door");
    ASSERT_TRUE(lampA && lampB && buoy && door);
    EXPECT_TRUE(door->flags & UNIT_EVENT);
    FramesAt(5, lampA->x, lampA->y);
    FramesAt(30, lampA->x - 40, lampA->y - 40);
    EXPECT_EQ(lampA->mode, 20);
    EXPECT_FALSE(g_gameFlags->Test(601));
    const float buoyHome = buoy->homeY;
    FramesAt(5, lampB->x, lampB->y);
    FramesAt(10, lampB->x + 40, lampB->y - 40);
    EXPECT_EQ(lampB->mode, 20);
    FinishEvent(lampB->x + 40, lampB->y - 40);
    FramesAt(60, lampB->x + 40, lampB->y - 40);
    EXPECT_TRUE(g_gameFlags->Test(601)) << "the trigger's section ran";
    const float lifted = buoy->homeY;
    EXPECT_LT(lifted, buoyHome - 30) << "lifted by 32 from where it bobbed";
    EXPECT_GT(lifted, buoyHome - 34);
    FramesAt(300, lampB->x + 40, lampB->y - 40);
    EXPECT_EQ(buoy->homeY, lifted) << "the trigger ran once";
    EXPECT_FALSE(door->flags & UNIT_EVENT) << "the door is open";

    // Next door and back: the boulder is still broken from its first frame.
    ASSERT_TRUE(g_field->Load("dmPen1", "FromPen0", nullptr));
    Game_Frame();
    ASSERT_TRUE(g_field->Load("dmPen0", "FromPen1", nullptr));
    boulder = Npc("Boulder");
    ASSERT_NE(boulder, nullptr);
    EXPECT_EQ(boulder->mode, 100);
    Game_Frame();
    EXPECT_EQ(boulder->parts[0].src.top, (float)(boulder->sheetY + 2 * boulder->cellH)) << "the broken look";
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

// The chest opens on a touch and gives the magnet; staying on it starts nothing more, and a new approach
// finds it empty.
TEST_P(NpcSceneryGameTest, TheChestGivesItsMagnetOnceAndIsEmptyOnTheNextTouch) {
    ASSERT_TRUE(g_field->Load("dmPen0", "Player", nullptr)) << g_errorInfo->GetText();
    FldUnit* chest = Npc("Chest");
    FldUnit* lid = Npc("Lid");
    ASSERT_TRUE(chest && lid);
    ASSERT_NE(chest->flagNo, 0);
    const float cx = chest->x, cy = chest->y;
    FramesAt(10, cx - 80, cy);
    EXPECT_EQ(lid->parts[0].src.left, (float)lid->sheetX) << "shut";
    FramesAt(5, cx, cy);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(g_gameFlags->Test(chest->flagNo));
    FinishEvent(cx, cy);
    EXPECT_TRUE(g_itemPlayer->HasItem(8)) << "the magnet";
    EXPECT_NE(lid->parts[0].src.left, (float)lid->sheetX) << "open";
    FramesAt(60, cx, cy);
    EXPECT_EQ(starts, 1);

    const int32_t index = g_eveReader->FindSection("Empty");
    ASSERT_GE(index, 0);
    ASSERT_LT(index + 1, g_eveReader->GetResidentSectionCount())
        << "a section follows in the resident script";
    const int32_t from = g_eveReader->GetSection(index)->offset,
                  to = g_eveReader->GetSection(index + 1)->offset;
    FramesAt(10, cx - 80, cy);
    FramesAt(5, cx, cy);
    EXPECT_EQ(starts, 2) << "a new approach, a new touch";
    EXPECT_GE(g_eveReader->GetPos(), from) << "in \"Empty\"";
    EXPECT_LT(g_eveReader->GetPos(), to);
    FinishEvent(cx, cy);
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

TEST_P(NpcSceneryGameTest, TheMateArmsItselfAndThePod) {
    ASSERT_TRUE(g_field->Load("dmCave0", "Player", nullptr)) << g_errorInfo->GetText();
    FldUnit* mate = Npc("Mate");
    FldUnit* pod = Npc("Pod");
    ASSERT_TRUE(mate && pod);
    EXPECT_EQ(pod->value, 0);
    FramesAt(5, mate->x, mate->y);
    EXPECT_EQ(starts, 1);
    FinishEvent(mate->x, mate->y);
    EXPECT_EQ(mate->parts[1].frame, 4) << "armed";
    EXPECT_EQ(pod->value, 6) << "item 10 gives weapon 6";
    EXPECT_STREQ(g_errorInfo->GetText(), "no error.");
}

INSTANTIATE_TEST_SUITE_P(Languages, NpcSceneryGameTest, ::testing::Values("text_EN", "text_JP"));

} // namespace
