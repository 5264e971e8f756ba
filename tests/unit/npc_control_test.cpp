// Controllers, emitters and breakable tiles: the break patterns and their spreading, the tile changer,
// followers and the block keeper, sparklers, shakers, sound emitters and their removal, life watches,
// unit triggers and effect emitters.
#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "field/eve_reader.h"
#include "field/map.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "support/units_env.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/unit_msg.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Spawns controller units on a 6 by 6 tile map and compares the tiles, requests and audio calls
// they produce with exact frame numbers. A test sets tiles, spawns a unit from its table row,
// steps frames, and reads the list of made units, whose frame numbers count from 0. Some tests
// call a unit's driver directly for one act, which leaves its requests on the stack until
// MakeRequested runs. Several tests free units by clearing flags, so that one case does not act in
// the next.
constexpr int32_t MAP_SIZE = 6;
constexpr int32_t BANK_SLOTS = 300;
constexpr int32_t ROW_NONE = 1, ROW_FOLLOWER = 3, ROW_ANCHOR = 4, ROW_CHANGER = 5, ROW_SPARKLER = 22,
                  ROW_BLOCK = 34, ROW_SHAKER = 69, ROW_SOUND = 70, ROW_WATCH = 71, ROW_TRIGGER = 72,
                  ROW_EFFECTS = 73, ROW_SPREADER = 74;

class NpcControlTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        MakeField(32, 4, 8);
        // A bank larger than the game's, so that a loop of a slot past 59 would be heard.
        delete g_seBank;
        // g_seBank is an owning raw pointer, so the old bank is deleted before the new one takes
        // its place.
        g_seBank = new SeBank(BANK_SLOTS);
        for (int32_t slot = 1; slot < BANK_SLOTS; ++slot) {
            g_seBank->CreateWave(slot, SE_WAVE_PULSE, 0.5f);
        }
        // Comes after the waves are made, so that nothing recorded during the set-up is counted as
        // a sound of the unit under test.
        ClearSounds();
        field->playerDriver->InitPlayer();
        field->partnerDriver->InitPartner();
        // The partner is initialised and then switched off, which leaves it out of the frames.
        field->partner.flags = 0;
        LoadIdentityMap(MAP_SIZE);
        for (int32_t row : {ROW_TRIGGER, ROW_SOUND, ROW_ANCHOR}) {
            // The table row keeps a pointer to the name, so the text goes into the global
            // g_npcNames and not into a local buffer. These names let a kind be looked up by text,
            // as "kind4" is for the anchor.
            std::snprintf(g_npcNames[row], NPC_NAME_SIZE, "kind%d", row);
            g_npcTable[row].name = g_npcNames[row];
        }
        g_mpcX = g_mpcY = 5000; // far from everything unless a test brings it close
        player().x = player().y = 5000;
    }
    Map* map() { return field->map.get(); }
    // Every tile empty, then the given (tx, ty, tile) tiles.
    void SetTiles(const std::vector<std::array<int32_t, 3>>& tiles) {
        // Clears the whole map first, so no tile of an earlier case is left. With the identity map
        // a tile number is its own attribute, which lets the tests write attributes straight into
        // SetTile.
        for (int32_t ty = 0; ty < MAP_SIZE; ++ty) {
            for (int32_t tx = 0; tx < MAP_SIZE; ++tx) {
                map()->SetTile(tx, ty, 0);
            }
        }
        for (const auto& t : tiles) {
            map()->SetTile(t[0], t[1], t[2]);
        }
    }
    FldUnit* Npc(int32_t row, int32_t param = 0, float x = 32, float y = 32) {
        // The default place 32, 32 is tile (2, 2), since a tile is 16 pixels wide; most cases put
        // their main tile there.
        FldUnit* u = Spawn(UNIT_KIND_NPC, row, x, y, 0, param);
        EXPECT_NE(u, nullptr);
        return u;
    }
    // NPC frames: the player keeps still at g_mpcX, g_mpcY.
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            Frame(0, 0, false);
        }
    }
    // The requests made in a frame, of a pool.
    std::vector<UnitRequest> MadeIn(int32_t frame, int32_t pool) const {
        std::vector<UnitRequest> out;
        for (const Made& m : made) {
            // Frames are counted from 0 here, so the requests of a unit's tenth act after a reset
            // of frameNo are those of frame 9.
            if (m.frame == frame && m.request.pool == pool) {
                out.push_back(m.request);
            }
        }
        return out;
    }
    int32_t LoopCalls(int32_t kind, int32_t slot) const {
        int32_t n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n += c.kind == kind && c.slot == slot;
        }
        return n;
    }
    int32_t BankCalls() const {
        // Counts loop starts, stops and single plays together, so a total of 0 proves that the
        // emitter left the bank alone.
        int32_t n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n +=
                c.kind == AUDIO_CALL_PLAY_LOOP || c.kind == AUDIO_CALL_STOP || c.kind == AUDIO_CALL_PLAY_ONCE;
        }
        return n;
    }
};

// --- Breaking ---------------------------------------------------------------------------------------------

TEST_F(NpcControlTest, TheSevenPatternsSpreadOnlyToBreakableNeighbours) {
    struct Case {
        int32_t attr;
        std::array<bool, 4> spreads; // left, up, right, down
    };
    // The shapes repeat after seven: 16 to 22 and 23 to 29 spread alike, so 17 and 24 both go left
    // and right. An empty tile under the spreader, attribute 0, spreads to all four sides like 16.
    const Case cases[] = {
        {0, {1, 1, 1, 1}},  {16, {1, 1, 1, 1}}, {17, {1, 0, 1, 0}}, {18, {0, 1, 0, 1}}, {19, {1, 1, 0, 0}},
        {20, {0, 1, 1, 0}}, {21, {0, 0, 1, 1}}, {22, {1, 0, 0, 1}}, {23, {1, 1, 1, 1}}, {24, {1, 0, 1, 0}},
        {25, {0, 1, 0, 1}}, {26, {1, 1, 0, 0}}, {27, {0, 1, 1, 0}}, {28, {0, 0, 1, 1}}, {29, {1, 0, 0, 1}},
    };
    const int32_t nx[4] = {1, 2, 3, 2}, ny[4] = {2, 1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attr);
        // The four neighbours breakable; a wall and an empty tile farther out are never asked.
        SetTiles({{2, 2, c.attr}, {1, 2, 29}, {2, 1, 16}, {3, 2, 23}, {2, 3, 20}, {0, 2, 1}});
        // The list and the frame number start afresh in each case, because the expected frame 9 is
        // counted from the spawn of this case's spreader.
        made.clear();
        frameNo = 0;
        ClearSounds();
        FldUnit* spreader = Npc(ROW_SPREADER, 2);
        Frames(9);
        EXPECT_EQ(map()->GetTile(2, 2), c.attr) << "nothing before the 10th act";
        EXPECT_TRUE(spreader->flags & UNIT_ACTIVE);
        // The tenth act is run through the driver alone, not through a whole frame, so the moment
        // between the spreader's removal and the making of its requests can be seen. The pointer
        // difference is the unit's slot, which also selects its driver.
        field->npcDrivers[(size_t)(spreader - field->npcs.data())].Act(nullptr);
        EXPECT_EQ(spreader->flags, 0) << "removed before its requests are made";
        MakeRequested();
        EXPECT_EQ(map()->GetTile(2, 2), 0);
        std::vector<UnitRequest> want;
        for (int32_t i = 0; i < 4; ++i) {
            if (c.spreads[(size_t)i]) {
                UnitRequest r{};
                r.pool = UNIT_KIND_NPC;
                r.x = (float)(nx[i] * 16);
                r.y = (float)(ny[i] * 16);
                r.row = 74;
                r.param = 2;
                want.push_back(r);
            }
        }
        const std::vector<UnitRequest> got = MadeIn(9, UNIT_KIND_NPC);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) { // made last pushed first
            // Requests come off a stack, so the expected list is read backwards. With all four
            // sides open, the first one made is the lower neighbour and the last one the left.
            const UnitRequest& w = want[want.size() - 1 - i];
            EXPECT_EQ(got[i].row, 74);
            EXPECT_EQ(got[i].x, w.x);
            EXPECT_EQ(got[i].y, w.y);
            EXPECT_EQ(got[i].param, 2);
            EXPECT_EQ(got[i].dir, 0);
            EXPECT_EQ(got[i].owner, nullptr);
        }
        const std::vector<UnitRequest> fx = MadeIn(9, UNIT_KIND_SRT);
        ASSERT_EQ(fx.size(), 2u);
        EXPECT_EQ(fx[0].row, 2) << "the crumble pushed last";
        EXPECT_EQ(fx[1].row, 9);
        EXPECT_EQ(fx[1].x, 32.0f);
        EXPECT_EQ(Played(), (std::vector<int32_t>{14}));
        // Frees the spreaders just made; left alive, they would break tiles of the next case ten
        // frames later.
        for (FldUnit& u : field->npcs) {
            u.flags = 0;
        }
    }
}

TEST_F(NpcControlTest, WallsBlocksAndTheMapsEdgeNeverBreak) {
    struct Case {
        const char* what;
        int32_t tile;
        float x, y;
    };
    const Case cases[] = {
        {"wall", 1, 32, 32},          {"NPC wall", 2, 32, 32},      {"player wall", 3, 32, 32},
        {"block", 6, 32, 32},         {"air", 4, 32, 32},           {"current", 33, 32, 32},
        {"outside left", 0, -16, 32}, {"outside below", 0, 32, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The four neighbours are breakable on purpose: a spreader that passed its break on from
        // an unbreakable tile would show up as a made unit or a changed tile. The two outside
        // cases stand at column -1 and row 6 of a map whose indices run from 0 to 5.
        SetTiles({{2, 2, c.tile}, {1, 2, 16}, {3, 2, 16}, {2, 1, 16}, {2, 3, 16}, {0, 5, 16}, {1, 5, 16}});
        made.clear();
        ClearSounds();
        FldUnit* spreader = Npc(ROW_SPREADER, 2, c.x, c.y);
        Frames(10);
        EXPECT_EQ(spreader->flags, 0) << "removed";
        EXPECT_TRUE(made.empty()) << "no spreader, no effect";
        EXPECT_TRUE(Played().empty());
        EXPECT_EQ(map()->GetTile(2, 2), c.tile);
        EXPECT_EQ(map()->GetTile(1, 2), 16);
        EXPECT_EQ(map()->GetTile(0, 5), 16);
    }
}

TEST_F(NpcControlTest, ABlockOnAWallWithASpreaderBesideItStaysWhole) {
    // A wall (1) with a block unit on it, a spreader on broken ground beside it.
    SetTiles({{2, 2, 1}, {3, 2, 0}, {4, 2, 16}});
    FldUnit* block = Npc(ROW_BLOCK, 2, 32, 32);
    Npc(ROW_SPREADER, 2, 48, 32);
    // 40 frames are enough for the block's own timer, the spreader at (3, 2) and the one it makes
    // at (4, 2), with room for a further step that must not come.
    Frames(40);
    EXPECT_EQ(block->flags, 0);
    EXPECT_EQ(map()->GetTile(2, 2), 1) << "the wall stays";
    EXPECT_EQ(map()->GetTile(4, 2), 0) << "the breakable neighbour broke";
    // The spreader at (4, 2) has pattern 16 and so looks back at the cleared (3, 2). A count of 2
    // shows that an emptied tile gets no new spreader, which keeps two tiles from setting each
    // other off for ever.
    EXPECT_EQ(PlayedCount(14), 2) << "the spreader and the one it made; never the wall";
}

TEST_F(NpcControlTest, AChainOfFiveBreaksOneTileEveryTenFrames) {
    SetTiles({{0, 2, 17}, {1, 2, 17}, {2, 2, 17}, {3, 2, 17}, {4, 2, 17}, {2, 1, 17}, {2, 3, 17}});
    Npc(ROW_SPREADER, 2, 0, 32);
    std::vector<int32_t> brokeAt(5, -1);
    for (int32_t n = 1; n <= 60; ++n) {
        Frames(1);
        for (int32_t tx = 0; tx < 5; ++tx) {
            // Keeps the first frame in which the tile is empty. The -1 start value marks a tile
            // that has not broken yet.
            if (brokeAt[(size_t)tx] < 0 && map()->GetTile(tx, 2) == 0) {
                brokeAt[(size_t)tx] = n;
            }
        }
    }
    EXPECT_EQ(brokeAt, (std::vector<int32_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(map()->GetTile(2, 1), 17) << "pattern 1: never up or down";
    EXPECT_EQ(map()->GetTile(2, 3), 17);
}

TEST_F(NpcControlTest, ABreakBlockBreaksInTheFrameOfItsLastHitOrTenFramesAfterAParam2Spawn) {
    SetTiles({{2, 2, 16}, {4, 2, 16}});
    FldUnit* shotDown = Npc(ROW_BLOCK, 0, 32, 32);
    // Param 2 starts the block in mode 10, where it counts its acts and needs no hit.
    FldUnit* timed = Npc(ROW_BLOCK, 2, 64, 32);
    EXPECT_EQ(shotDown->contactBits & UNIT_CONTACT_SOLID, 0);
    EXPECT_EQ(timed->mode, 10);
    shotDown->life = 1;
    Frames(5);
    EXPECT_EQ(map()->GetTile(2, 2), 16);
    // Frame 6 for both blocks: the shot one breaks now, and the timed one has four acts left. The
    // three frames below bring it to nine.
    shotDown->life = 0;
    Frames(1);
    EXPECT_EQ(map()->GetTile(2, 2), 0) << "the frame it reached 0";
    EXPECT_EQ(shotDown->flags, 0);
    EXPECT_EQ(map()->GetTile(4, 2), 16);
    Frames(3);
    EXPECT_EQ(map()->GetTile(4, 2), 16) << "9 acts";
    Frames(1);
    EXPECT_EQ(map()->GetTile(4, 2), 0) << "the 10th act";
}

TEST_F(NpcControlTest, AFullRequestStackStopsTheSpreadButTheOwnTileBreaks) {
    SetTiles({{2, 2, 0}, {1, 2, 16}, {3, 2, 16}});
    FldUnit* spreader = Npc(ROW_SPREADER, 2);
    // Nine acts are written in, so the single act below is the one that breaks the tile.
    spreader->count2 = 9;
    // Fills the stack until a push is refused. The spreader's own pushes then fail as well, so
    // neither a neighbour nor an effect gets in, while its sound, which needs no request, still
    // plays.
    while (field->requests->PushFull(UNIT_KIND_SRT, 0, 0, 0, 0, 0, nullptr)) {
    }
    field->npcDrivers[(size_t)(spreader - field->npcs.data())].Act(nullptr);
    EXPECT_EQ(spreader->flags, 0);
    EXPECT_EQ(map()->GetTile(1, 2), 16);
    EXPECT_EQ(field->requests->GetCount(), field->requests->GetCapacity());
    UnitRequest r;
    // Empties the stack to look at each entry, since the number alone would not show whether a
    // filler had been replaced.
    while (field->requests->Pop(&r)) {
        EXPECT_NE(r.row, 74) << "no spreader got in";
    }
    EXPECT_EQ(PlayedCount(14), 1) << "the own tile's break goes on";
}

// --- Tile changer -----------------------------------------------------------------------------------------

TEST_F(NpcControlTest, TheTileChangerByMode) {
    SetTiles({{2, 2, 16}});
    // The param is the tile that MODE 1 and MODE 2 write. MODE 0 clears the tile instead.
    FldUnit* changer = Npc(ROW_CHANGER, 40);
    EXPECT_EQ(changer->mode, 255);
    EXPECT_TRUE(changer->stateBits & UNIT_STATE_TOUCH_LATCH);
    Frames(200);
    EXPECT_TRUE(made.empty()) << "idle until an event";
    EXPECT_EQ(map()->GetTile(2, 2), 16);

    // MODE 0: a countdown with effect row 8 every 30 frames, the tile cleared at 120.
    changer->count2 = 77;
    FldUnit_Send(changer, UNIT_MSG_MODE, 0, nullptr);
    made.clear();
    // With the frame number back at 0, frame + 1 is the number of frames since the message, which
    // is how the countdown list is built.
    frameNo = 0;
    Frames(119);
    EXPECT_EQ(map()->GetTile(2, 2), 16);
    // Runs far past the 120th frame to show that the countdown ends there: no effect comes at 150,
    // and the changer is back in its idle mode 255.
    Frames(200);
    std::vector<int32_t> countdown;
    for (const Made& m : made) {
        if (m.request.row == 8) {
            countdown.push_back(m.frame + 1);
        }
    }
    EXPECT_EQ(countdown, (std::vector<int32_t>{30, 60, 90, 120}));
    EXPECT_EQ(MadeIn(119, UNIT_KIND_SRT).size(), 2u) << "row 8 and the crumble at 120";
    EXPECT_EQ(map()->GetTile(2, 2), 0);
    EXPECT_EQ(PlayedCount(31), 1);
    EXPECT_EQ(changer->mode, 255);

    // MODE 1: the param at once, silently, once.
    ClearSounds();
    made.clear();
    FldUnit_Send(changer, UNIT_MSG_MODE, 1, nullptr);
    EXPECT_EQ(map()->GetTile(2, 2), 0) << "MODE carries no map: the next act sets it";
    Frames(1);
    EXPECT_EQ(map()->GetTile(2, 2), 40);
    EXPECT_EQ(changer->mode, 255);
    // The old tile is put back by hand, so that a changer which kept writing would be seen to
    // overwrite it.
    map()->SetTile(2, 2, 16);
    Frames(50);
    EXPECT_EQ(map()->GetTile(2, 2), 16) << "once only";
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(made.empty());

    // MODE 2: sound 31 once and the crumble, then the param.
    FldUnit_Send(changer, UNIT_MSG_MODE, 2, nullptr);
    Frames(60);
    EXPECT_EQ(map()->GetTile(2, 2), 40);
    EXPECT_EQ(PlayedCount(31), 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].request.row, 2);

    // Other arguments change nothing.
    FldUnit_Send(changer, UNIT_MSG_MODE, 3, nullptr);
    EXPECT_EQ(changer->mode, 255);
}

// --- Followers, anchors, None -----------------------------------------------------------------------------

TEST_F(NpcControlTest, FollowersByParam) {
    struct Case {
        int32_t param;
        bool free; // the NPC walls no longer block it
        float x, y;
    };
    g_mpcX = 100;
    g_mpcY = 10;
    // The player is at 100, 10. Params 1 and 2 step 3 pixels toward it on one axis, 32 to 35 and
    // 32 to 29, while 3 and 4 take its coordinate outright. The two that step are still held by
    // NPC walls; the others are not.
    const Case cases[] = {
        {0, true, 32, 32}, {1, false, 35, 32}, {2, false, 32, 29}, {3, true, 100, 32}, {4, true, 32, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        FldUnit* f = Npc(ROW_FOLLOWER, c.param);
        // The param is copied into dir at INIT, where a follower keeps its way of moving.
        EXPECT_EQ(f->dir, c.param);
        EXPECT_EQ(f->homeX, 32.0f);
        EXPECT_EQ((f->mapMask & 0x02) == 0, c.free);
        EXPECT_TRUE(f->stateBits & UNIT_STATE_TOUCH_LATCH) << "set at INIT";
        // One act without the rest of a frame, so the position read back is the follower's own
        // step.
        field->npcDrivers[(size_t)(f - field->npcs.data())].Act(nullptr);
        EXPECT_EQ(f->x, c.x);
        EXPECT_EQ(f->y, c.y);
        f->flags = 0;
    }
    // Param 1 passes and turns back: +3 while left of the player, else -3.
    FldUnit* f = Npc(ROW_FOLLOWER, 1, 98);
    Frames(1);
    EXPECT_EQ(f->x, 101.0f);
    Frames(1);
    EXPECT_EQ(f->x, 98.0f);
}

TEST_F(NpcControlTest, TheKeeperWearsAwayItsBlockAndRemembersIt) {
    // Tile 19 is solid (16 to 22); lowered by one it is 18 ... 16, then 15: no longer solid.
    SetTiles({{2, 2, 19}});
    FldUnit* keeper = Npc(ROW_FOLLOWER, 10);
    // The flag and the cell work both ways: a set flag wears down a blocking cell, and an open
    // cell sets the flag. With the flag clear and the cell blocking, as here, the keeper waits.
    keeper->flagNo = 300;
    Frames(5);
    EXPECT_EQ(map()->GetTile(2, 2), 19) << "flag clear, cell blocks: nothing";
    EXPECT_FALSE(g_gameFlags->Test(300));
    // The flag set from outside stands for a way already opened: the keeper lowers the tile by one
    // an act, 19 to 16 in three frames.
    g_gameFlags->Set(300);
    Frames(3);
    EXPECT_EQ(map()->GetTile(2, 2), 16);
    Frames(1);
    EXPECT_EQ(map()->GetTile(2, 2), 15);
    Frames(10);
    EXPECT_EQ(map()->GetTile(2, 2), 15) << "no longer blocks: it stops";
    // An open cell with the flag clear sets the flag.
    g_gameFlags->Clear(300);
    Frames(1);
    EXPECT_TRUE(g_gameFlags->Test(300));
}

TEST_F(NpcControlTest, AKeeperWithoutAFlagNumberSetsNoFlag) {
    // One keeper for each way flag 0 could be misused: the open cell at (2, 2) would set it, and
    // the blocking cell at (3, 2) would wear down if it counted as set.
    SetTiles({{2, 2, 0}, {3, 2, 19}});
    Npc(ROW_FOLLOWER, 10);
    Npc(ROW_FOLLOWER, 10, 48, 32);
    Frames(20);
    EXPECT_FALSE(g_gameFlags->Test(0)) << "flag number 0 is none";
    EXPECT_EQ(map()->GetTile(3, 2), 19);
}

TEST_F(NpcControlTest, AnchorsAndNone) {
    FldUnit* anchor = Npc(ROW_ANCHOR);
    EXPECT_EQ(anchor->mapMask & 0x02, 0);
    FldUnit* none = Npc(ROW_NONE);
    none->parts[0].x = 7;
    field->ctx.x = 200;
    field->ctx.y = 300;
    // Goes through the message numbers from INIT to MONEY one by one. The unit answers true to
    // each, and the context's 200, 300 and the part's 7 show that saying yes changes neither
    // place.
    for (int32_t m = UNIT_MSG_INIT; m <= UNIT_MSG_MONEY; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(FldUnit_Send(none, m, 0, &field->ctx));
    }
    EXPECT_EQ(none->x, 32.0f) << "never takes the corrected position";
    EXPECT_EQ(none->parts[0].x, 7.0f) << "nor its draw position";
}

// --- Sparkler ---------------------------------------------------------------------------------------------

TEST_F(NpcControlTest, SparksNearTheSparklerWithTheFlagAsDirection) {
    FldUnit* s = Npc(ROW_SPARKLER, 7);
    EXPECT_EQ(s->mapMask & 0x02, 0);
    s->flagNo = 301;
    // The longest gap is 30 frames, so 300 frames give at least ten sparks whatever the random
    // numbers are.
    Frames(300);
    std::vector<UnitRequest> sparks;
    // The requests of the flag-clear stretch are copied out before the list is cleared, so the two
    // directions can be checked apart.
    for (const Made& m : made) {
        sparks.push_back(m.request);
    }
    ASSERT_GE(sparks.size(), 10u) << "one every 1 to 30 frames";
    g_gameFlags->Set(301);
    made.clear();
    Frames(100);
    ASSERT_FALSE(made.empty());
    for (const UnitRequest& r : sparks) {
        EXPECT_EQ(r.pool, UNIT_KIND_SRT);
        EXPECT_EQ(r.row, 5);
        EXPECT_EQ(r.param, 7);
        EXPECT_EQ(r.dir, 0);
        // The offset runs from -8 to 7 around the sparkler's 32, sixteen places on each axis.
        EXPECT_GE(r.x, 24.0f);
        EXPECT_LE(r.x, 39.0f);
        EXPECT_GE(r.y, 24.0f);
        EXPECT_LE(r.y, 39.0f);
    }
    for (const Made& m : made) {
        EXPECT_EQ(m.request.dir, 1);
    }
}

// --- Shaker -----------------------------------------------------------------------------------------------

TEST_F(NpcControlTest, ShakersByParam) {
    struct Case {
        int32_t param;
        bool onAtSpawn;
        bool onByMode;
        int32_t shake, period;
    };
    // The strength is 5 minus the param (5, 2, 1) and the period one frame more than the strength.
    // Param 5 comes to 0 and param 9 would come to -4, so from 5 up the shaker has to stay off
    // even after MODE 1.
    const Case cases[] = {{0, true, true, 5, 6},   {3, true, true, 2, 3},   {4, false, true, 1, 2},
                          {5, false, false, 0, 0}, {9, false, false, 0, 0}, {255, false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        g_camera->SetShake(0);
        // Params 0 and 3 shake the camera while being spawned, before the first frame; param 4
        // waits for MODE 1.
        FldUnit* s = Npc(ROW_SHAKER, c.param);
        EXPECT_EQ(g_camera->GetShake(), c.onAtSpawn ? c.shake : 0);
        FldUnit_Send(s, UNIT_MSG_MODE, 1, nullptr);
        std::vector<int32_t> starts;
        // 13 frames are enough for two starts even at the longest period of 6, so the distance
        // between them can be measured.
        for (int32_t n = 1; n <= 13; ++n) {
            // The shake is cleared before each frame, so a value found afterwards was started in
            // that frame and is not the rest of an earlier one.
            g_camera->SetShake(0);
            Frames(1);
            EXPECT_GE(g_camera->GetShake(), 0);
            if (g_camera->GetShake() != 0) {
                EXPECT_EQ(g_camera->GetShake(), c.shake);
                starts.push_back(n);
            }
        }
        if (c.onByMode) {
            ASSERT_GE(starts.size(), 2u);
            EXPECT_EQ(starts[1] - starts[0], c.period);
        } else {
            EXPECT_TRUE(starts.empty()) << "never on";
        }
        FldUnit_Send(s, UNIT_MSG_MODE, 0, nullptr);
        g_camera->SetShake(0);
        Frames(10);
        EXPECT_EQ(g_camera->GetShake(), 0) << "off";
        // Frees the shaker, which would otherwise still be in the field when the next case reads
        // the camera.
        s->flags = 0;
    }
}

// --- Sound emitter ----------------------------------------------------------------------------------------

TEST_F(NpcControlTest, SoundEmittersLoopOnlyTheirSlotsFrom8To59) {
    struct Case {
        int32_t param;
        int32_t slot; // 0: never calls the bank
    };
    // The slot is the param plus 7, so 1 to 52 give 8 to 59. Param 53 would reach slot 60, and
    // although this bank has a wave there, the emitter must leave it alone.
    const Case cases[] = {{1, 8}, {5, 12}, {52, 59}, {0, 0}, {53, 0}, {55, 0}, {59, 0}, {255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        ClearSounds();
        FldUnit* e = Npc(ROW_SOUND, c.param);
        Frames(5);
        FldUnit_Send(e, UNIT_MSG_MODE, 0, nullptr);
        Frames(5);
        FldUnit_Send(e, UNIT_MSG_MODE, 1, nullptr);
        Frames(5);
        if (c.slot == 0) {
            EXPECT_EQ(BankCalls(), 0);
            EXPECT_EQ(e->mode, 0);
        } else {
            EXPECT_EQ(LoopCalls(AUDIO_CALL_PLAY_LOOP, c.slot), 2) << "from the spawn, and again after MODE 1";
            EXPECT_EQ(LoopCalls(AUDIO_CALL_STOP, c.slot), 1) << "MODE 0 stops it";
            // Two starts and one stop over fifteen frames: the loop is started when the emitter
            // comes on, not again in each act.
            EXPECT_EQ(BankCalls(), 3);
        }
        // Switched off first, because clearing flags by hand sends the unit no message and so
        // could not stop its loop.
        FldUnit_Send(e, UNIT_MSG_MODE, 0, nullptr);
        Frames(1);
        e->flags = 0;
    }
}

TEST_F(NpcControlTest, RemovingOrChangingAnEmitterThatIsOnStopsItsLoop) {
    struct Case {
        const char* what;
        void (*end)(Field* f);
    };
    const Case cases[] = {
        {"rmvN", [](Field* f) { f->RemoveNpc("Hum"); }},
        {"rmvA", [](Field* f) { f->RemoveNpcs("Hum"); }},
        {"chgN", [](Field* f) { f->ChangeNpcKind("Hum", "kind4"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Param 2 loops slot 9 and param 3 slot 10. Both units bear the name the calls look for,
        // but the second is off, so a stop for slot 10 would be a call without a loop behind it.
        FldUnit* on = Npc(ROW_SOUND, 2);
        std::strcpy(on->name, "Hum");
        FldUnit* off = Npc(ROW_SOUND, 3);
        std::strcpy(off->name, "Hum");
        FldUnit_Send(off, UNIT_MSG_MODE, 0, nullptr);
        Frames(2);
        ClearSounds();
        c.end(field);
        EXPECT_EQ(LoopCalls(AUDIO_CALL_STOP, 9), 1);
        EXPECT_EQ(LoopCalls(AUDIO_CALL_STOP, 10), 0) << "an emitter that is off has nothing to stop";
        // Further frames show that no act of a removed or changed unit brings the loop back.
        Frames(3);
        EXPECT_EQ(LoopCalls(AUDIO_CALL_PLAY_LOOP, 9), 0) << "and nothing starts it again";
        for (FldUnit& u : field->npcs) {
            u.flags = 0;
        }
    }
}

TEST_F(NpcControlTest, AFieldLoadStopsTheLoopsOfItsEmitters) {
    WriteTileset("tiles", 16, 16, std::vector<uint8_t>(256, 0));
    PackSource first;
    // The emitter comes from the pack here, not from Spawn, so the load of the next field has to
    // find it and end its loop. No script command or message asks for it.
    first.npcs.push_back(PackNpc{0, (uint8_t)ROW_SOUND, 2, 1, 1, 0, "Hum"});
    WritePack("first", first);
    WritePack("second", PackSource{});
    WriteScript("first", {"x"});
    WriteScript("second", {"x"});
    ASSERT_TRUE(field->Load("first", nullptr, nullptr));
    Frames(2);
    EXPECT_EQ(LoopCalls(AUDIO_CALL_PLAY_LOOP, 9), 1);
    ClearSounds();
    ASSERT_TRUE(field->Load("second", nullptr, nullptr));
    EXPECT_EQ(LoopCalls(AUDIO_CALL_STOP, 9), 1);
}

// --- Life watch -------------------------------------------------------------------------------------------

TEST_F(NpcControlTest, LifeWatchesByParam) {
    struct Case {
        int32_t param;
        int16_t lifeAtSpawn, lifeMax;
        std::vector<int16_t> lives; // per frame
        int32_t goneAt;             // frame, 0 at its spawn, -1 never
    };
    // Param 0 goes when the life falls, as from 12 to 9, and lets rises pass. Param 1 goes at a
    // life of 1, and param 2 once the life is below the maximum. Where that already holds at the
    // spawn, the watch is gone before the first frame, which is written as 0.
    const Case cases[] = {
        {0, 10, 20, {10, 11, 12, 9, 12}, 4},
        {0, 10, 20, {10, 10, 15}, -1},
        {1, 10, 20, {5, 2, 1, 0}, 3},
        {1, 1, 20, {}, 0},
        {2, 20, 20, {20, 20, 19}, 3},
        {2, 19, 20, {}, 0},
        {3, 10, 20, {10, 9}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        g_mpcLife = c.lifeAtSpawn;
        g_mpcLifeMax = c.lifeMax;
        FldUnit* w = Npc(ROW_WATCH, c.param);
        // A watch that removed itself during its INIT has no flags by now, and the frame loop
        // below is then skipped.
        int32_t goneAt = w->flags ? -1 : 0;
        for (size_t i = 0; i < c.lives.size() && goneAt < 0; ++i) {
            g_mpcLife = c.lives[i];
            Frames(1);
            if (!w->flags) {
                goneAt = (int32_t)i + 1;
            }
        }
        EXPECT_EQ(goneAt, c.goneAt);
        w->flags = 0;
    }
}

// --- Unit trigger -----------------------------------------------------------------------------------------

class UnitTriggerTest : public NpcControlTest {
protected:
    void SetUp() override {
        NpcControlTest::SetUp();
        // The script's one section has the same name as the unit made in Trigger, because a unit
        // trigger starts the section named like itself.
        LoadScript({"Gate"});
    }
    // Frames in which the trigger started its section.
    int32_t Starts(int32_t frames) {
        int32_t n = 0;
        for (int32_t i = 0; i < frames; ++i) {
            Frames(1);
            // The section is ended as soon as it is seen. Left running, it would keep priority 1
            // and be counted again in the next frame without a new start.
            if (g_eveReader->GetPriority() == 1) {
                ++n;
                g_eveReader->End();
            }
        }
        return n;
    }
    FldUnit* Trigger(int32_t mode) {
        // The param is the kind to look for, here the anchor's row number, and not a way of
        // moving; that comes with the MODE message.
        FldUnit* t = Npc(ROW_TRIGGER, ROW_ANCHOR, 32, 32);
        std::strcpy(t->name, "Gate");
        // The boxes reach 4 pixels to each side, so at x 32 the trigger covers 28 to 36, and both
        // edge values are used as entry points below.
        t->touchW = t->touchH = t->hitW = t->hitH = 4;
        FldUnit_Send(t, UNIT_MSG_MODE, mode, nullptr);
        return t;
    }
};

TEST_F(UnitTriggerTest, ListedBeforeItsTargetItFindsItOnItsFirstAct) {
    // No anchor exists when the trigger is spawned, so its INIT cannot find one and the search has
    // to be made again in an act.
    FldUnit* t = Trigger(0);
    EXPECT_EQ(t->contactBits & UNIT_CONTACT_HITS, UNIT_CONTACT_HITS);
    FldUnit* target = Npc(ROW_ANCHOR, 0, 100, 32);
    g_errorInfo->Reset();
    const std::string quiet = g_errorInfo->GetText();
    Frames(1);
    EXPECT_EQ(t->owner, target);
    // The owner pointer names a pool slot, which can be refilled, so the serial is kept beside it
    // to recognise the unit itself.
    EXPECT_EQ(t->count1, target->serial);
    EXPECT_EQ(std::string(g_errorInfo->GetText()), quiet);
}

TEST_F(UnitTriggerTest, ItFollowsByModeAndFiresOncePerEntry) {
    struct Case {
        int32_t mode;
        float x, y; // after one act with the target at (40, 50)
        bool freed; // the NPC walls no longer block it
    };
    // The modes move like the follower's params, but toward the target at 40, 50: modes 1 and 2
    // step 3 pixels, 3 and 4 take its x or y. Mode 5 stays put and, unlike mode 0, is still held
    // by NPC walls.
    const Case cases[] = {{0, 32, 32, true}, {1, 35, 32, false}, {2, 32, 35, false},
                          {3, 40, 32, true}, {4, 32, 50, true},  {5, 32, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FldUnit* target = Npc(ROW_ANCHOR, 0, 40, 50);
        FldUnit* t = Trigger(c.mode);
        field->npcDrivers[(size_t)(t - field->npcs.data())].Act(nullptr);
        EXPECT_EQ(t->x, c.x);
        EXPECT_EQ(t->y, c.y);
        EXPECT_EQ((t->mapMask & 0x02) == 0, c.freed);
        target->flags = t->flags = 0;
    }
    // Entry, stay, leave, enter again: two starts.
    FldUnit* target = Npc(ROW_ANCHOR, 0, 100, 32);
    Trigger(0);
    EXPECT_EQ(Starts(3), 0);
    target->x = 36; // the right edge counts
    // The target stays inside for ten frames and each started section is ended, yet one start is
    // counted: entering counts, being inside does not.
    EXPECT_EQ(Starts(10), 1);
    target->x = 37;
    EXPECT_EQ(Starts(2), 0);
    target->x = 28;
    EXPECT_EQ(Starts(5), 1);
}

TEST_F(UnitTriggerTest, WithoutATargetItOnlyLooksAndReportsOnce) {
    FldUnit* t = Trigger(1);
    FldUnit* other = Npc(ROW_SOUND, 0, 32, 32); // not of the kind: never followed
    (void)other;
    g_errorInfo->Reset();
    const std::string quiet = g_errorInfo->GetText();
    Frames(1);
    EXPECT_STREQ(g_errorInfo->GetText(), "nfound npc:4");
    g_errorInfo->Reset();
    // The latch is set by hand; a trigger that ran its touch test without a target would clear it.
    t->stateBits |= UNIT_STATE_TOUCH_LATCH;
    Frames(20);
    EXPECT_EQ(std::string(g_errorInfo->GetText()), quiet) << "reported once";
    EXPECT_EQ(t->x, 32.0f) << "no move";
    EXPECT_TRUE(t->stateBits & UNIT_STATE_TOUCH_LATCH) << "the latch untouched";
    // A target that appears later is taken.
    FldUnit* target = Npc(ROW_ANCHOR, 0, 50, 32);
    Frames(1);
    EXPECT_EQ(t->owner, target);
    // Found and followed in the same act: one step of 3 from 32.
    EXPECT_EQ(t->x, 35.0f);
}

TEST_F(UnitTriggerTest, ARemovedTargetIsNeverFollowedInItsRefilledSlot) {
    FldUnit* t = Trigger(3);
    FldUnit* first = Npc(ROW_ANCHOR, 0, 60, 32);
    Frames(1);
    EXPECT_EQ(t->x, 60.0f);
    // The target goes; its slot is refilled by a unit of another kind; a second anchor lies farther on.
    first->flags = 0;
    FldUnit* refill = Npc(ROW_SOUND, 0, 200, 32);
    ASSERT_EQ(refill, first);
    FldUnit* second = Npc(ROW_ANCHOR, 0, 80, 32);
    Frames(1);
    EXPECT_EQ(t->owner, second);
    EXPECT_EQ(t->x, 80.0f);
    // Its slot refilled by the same kind: a new serial, taken anew.
    const uint8_t oldSerial = second->serial;
    second->flags = 0;
    FldUnit* again = Npc(ROW_ANCHOR, 0, 120, 32);
    ASSERT_EQ(again, second);
    ASSERT_NE(again->serial, oldSerial);
    Frames(1);
    EXPECT_EQ(t->owner, again);
    EXPECT_EQ(t->count1, again->serial);
    EXPECT_EQ(t->x, 120.0f);
}

TEST_F(UnitTriggerTest, FindNpcByKindSeesOnlyActiveUnits) {
    FldUnit* gone = Npc(ROW_ANCHOR, 0);
    FldUnit* live = Npc(ROW_ANCHOR, 0);
    gone->flags = 0;
    EXPECT_EQ(field->FindNpcByKind(ROW_ANCHOR), live);
    live->flags = 0;
    g_errorInfo->Reset();
    const std::string quiet = g_errorInfo->GetText();
    // The second argument switches the error report off; the call further down leaves it at its
    // default and gets the text.
    EXPECT_EQ(field->FindNpcByKind(ROW_ANCHOR, false), nullptr);
    EXPECT_EQ(std::string(g_errorInfo->GetText()), quiet);
    EXPECT_EQ(field->FindNpcByKind(ROW_ANCHOR), nullptr);
    EXPECT_STREQ(g_errorInfo->GetText(), "nfound npc:4");
}

// --- Effect emitter ---------------------------------------------------------------------------------------

TEST_F(NpcControlTest, EffectEmittersByMode) {
    struct Case {
        const char* what;
        int32_t param;
        int32_t mode;                // -1: none sent
        std::vector<int32_t> frames; // frames (1-based) with an effect, within 120
        int32_t row;
    };
    // The periods can be checked within 120 frames: 25 fits four times, as a fifth would need 125,
    // and 17 fits seven times, ending at 119. Param 19 falls back to effect row 0.
    const Case cases[] = {
        {"at spawn: its INIT counts", 4, -1, {1}, 4},
        {"a large param is row 0", 19, -1, {1}, 0},
        {"MODE 0 off", 4, 0, {}, 4},
        {"MODE 1 once after 32", 4, 1, {2}, 4},
        {"MODE 3 every 25", 4, 3, {25, 50, 75, 100}, 4},
        {"MODE 2 every 17", 4, 2, {17, 34, 51, 68, 85, 102, 119}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FldUnit* e = Npc(ROW_EFFECTS, c.param);
        if (c.mode >= 0) {
            FldUnit_Send(e, UNIT_MSG_MODE, c.mode, nullptr);
            // A new emitter starts at 30 and fires at 32. Its INIT takes one count, so an
            // untouched one fires in frame 1; with the 30 written back after the message, MODE 1
            // needs two frames.
            e->count2 = c.mode == 1 ? 30 : 0; // as at its spawn, or fresh
        }
        made.clear();
        frameNo = 0;
        Frames(120);
        std::vector<int32_t> frames;
        for (const Made& m : made) {
            frames.push_back(m.frame + 1);
            EXPECT_EQ(m.request.row, c.row);
            EXPECT_EQ(m.request.x, 32.0f);
        }
        EXPECT_EQ(frames, c.frames);
        e->flags = 0;
    }
}

TEST_F(NpcControlTest, TheRandomEffectEmitterEmitsNowAndThen) {
    FldUnit* e = Npc(ROW_EFFECTS, 6);
    // The message value is not the state number: 99 leads to state 2, the random one, whereas MODE
    // 2 above gives a steady effect every 17 frames.
    FldUnit_Send(e, UNIT_MSG_MODE, 99, nullptr);
    EXPECT_EQ(e->mode, 2);
    Frames(3000);
    // The limits are wide because the gaps are random: 5 to 300 effects in 3000 frames allow an
    // average gap of 10 to 600 frames.
    EXPECT_GE(made.size(), 5u);
    EXPECT_LE(made.size(), 300u);
}

} // namespace
