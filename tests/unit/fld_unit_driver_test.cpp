// The unit driver: the map pass (walls, then each edge tile on the position corrected so far), the tile
// tests of every attribute, a breakable block struck, contacts between units, drawing and the parts it
// owns.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "field/fld_unit_driver.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "support/field_env.h"
#include "units/unit_msg.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Puts one unit at a time under a FldUnitDriver and checks what the driver does to the unit, to
// the shared context field->ctx and to the request queue. The usual order is: build the driver on
// a zeroed unit, call Ready, set boxes and motion, then call HitMap, HitUnits or Draw. The driver
// puts its result in the context and sends UNIT_MSG_PLACE; a routine that does not handle the
// message lets the position pass to the unit. The small map spans -8 to 88 pixels each way, as
// tile centres lie on multiples of 16.
constexpr int32_t MAP_SIZE = 6;

class DriverTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        LoadIdentityMap(MAP_SIZE);
    }
    void TearDown() override {
        // Only one test makes a sound bank; deleting null does nothing for the others. The pointer
        // is cleared so that no later test meets a dead bank.
        delete g_seBank;
        g_seBank = nullptr;
        FieldTest::TearDown();
    }
    // The field owns the map; the pointer is good only until the field loads another.
    Map* map() { return field->map.get(); }
    // Every tile empty, then the given (tx, ty, attribute) tiles.
    void SetTiles(const std::vector<std::array<int32_t, 3>>& tiles) {
        for (int32_t ty = 0; ty < MAP_SIZE; ++ty) {
            for (int32_t tx = 0; tx < MAP_SIZE; ++tx) {
                map()->SetTile(tx, ty, 0);
            }
        }
        // On the identity map a tile's number is also its attribute, so the attribute can be
        // written straight in as the tile.
        for (const auto& t : tiles) {
            map()->SetTile(t[0], t[1], t[2]);
        }
    }
    // An active unit with the recording routine, driven by `driver`.
    static void Ready(FldUnit& u) {
        u.flags = UNIT_ACTIVE;
        u.act = RecordingAct;
        // Counting starts here, so call Ready after the driver is built and again before a second
        // pass that counts calls.
        g_actCalls.clear();
    }
};

TEST_F(DriverTest, TheMapPassByAttributeBoxAndMotion) {
    struct Case {
        const char* what;
        // Tile (tx, ty) has its centre at (16 * tx, 16 * ty) and reaches 8 pixels to each side.
        std::vector<std::array<int32_t, 3>> tiles;
        // Half sizes, measured from the unit's position. Up to 8 the box looks at two columns or
        // rows of tiles, from 9 on at three.
        uint8_t hitW, hitH;
        float x, y, vx, vy;
        // contact goes to contactBits, where 0x10 turns off the wall step; prev is last frame's
        // hit bits, where 0x08 means standing on a floor; mask says who the unit is to the tiles:
        // 1 for the player, 2 for an NPC, 0 for an effect.
        uint8_t contact, prev, mask;
        // Compared exactly, so results that are not whole are written as the same float sums, for
        // example 4.2f + 0.2f; a rounded literal could miss by the last bit.
        float wantX, wantY, wantVx, wantVy;
        // The bits name the side on which the obstacle lies: 0x01 above, 0x02 left, 0x04 right,
        // 0x08 below. 0x10 stands for air and 0x20 for damage.
        uint8_t bits;
        // In all these cases the message comes exactly when a bit is set; a current alone changes
        // the speed and sends none.
        bool place;
    };
    // Kept as a float difference for the same exact comparison; ramp 40 then expects about 30.2 +
    // 12 = 42.2.
    const float ramp = 32.0f - 1.8f; // b - 1.8 for the tile row 2
    // Two traces help to read the table. Tile (3, 3) has its centre at (48, 48): from (38, 39) dx
    // is 10 and dy 9, so dx * 0.9 equals dy and the unit goes up to 48 - 8 - 8 = 32; at y 39.01 it
    // goes sideways. With the wall step off at (36, 40), tile (2, 2) first pushes down to 46, then
    // tile (2, 3) sees dx 4 and dy 2 and pushes right to 46, giving 0x03.
    const Case cases[] = {
        {"nothing", {}, 6, 6, 40, 40, 1, 1, 0, 0, 1, 40, 40, 1, 1, 0, false},
        {"dx*0.9 = dy: vertical", {{3, 3, 1}}, 8, 8, 38, 39, 0, 0, 0, 0, 1, 38, 32, 0, 0, 0x08, true},
        {"dx*0.9 > dy: sideways", {{3, 3, 1}}, 8, 8, 38, 39.01f, 0, 0, 0, 0, 1, 32, 39.01f, 0, 0, 0x04, true},
        {"solid above", {{2, 2, 17}}, 6, 6, 34, 40, 0, 0, 0, 0, 1, 34, 46, 0, 0, 0x01, true},
        {"solid to the right", {{3, 2, 20}}, 6, 6, 38, 34, 0, 0, 0, 0, 1, 34, 34, 0, 0, 0x04, true},
        {"hitW 8: two columns", {{4, 2, 4}}, 8, 6, 40, 40, 0, 0, 0, 0, 1, 40, 40, 0, 0, 0, false},
        {"hitW 9: three columns", {{4, 2, 4}}, 9, 6, 40, 40, 0, 0, 0, 0, 1, 40, 40, 0, 0, 0x10, true},
        {"hitH 9: three rows", {{2, 4, 4}}, 6, 9, 40, 40, 0, 0, 0, 0, 1, 40, 40, 0, 0, 0x10, true},
        {"left wall", {{2, 2, 1}, {2, 3, 22}}, 6, 6, 36, 40, 0, 0, 0, 0, 1, 46, 40, 0, 0, 0x02, true},
        {"0x10: no wall, the tiles still stop it",
         {{2, 2, 1}, {2, 3, 22}},
         6,
         6,
         36,
         40,
         0,
         0,
         0x10,
         0,
         1,
         46,
         46,
         0,
         0,
         0x03,
         true},
        {"floor wall", {{2, 3, 1}, {3, 3, 16}}, 6, 6, 40, 40, 0, 0, 0, 0, 1, 40, 34, 0, 0, 0x08, true},
        {"one floor tile is no wall", {{2, 3, 1}}, 6, 6, 44, 40, 0, 0, 0, 0, 1, 46, 40, 0, 0, 0x02, true},
        {"NPC wall, player", {{2, 3, 2}}, 6, 6, 34, 40, 0, 0, 0, 0, 1, 34, 40, 0, 0, 0, false},
        {"NPC wall, NPC", {{2, 3, 2}}, 6, 6, 34, 40, 0, 0, 0, 0, 2, 34, 34, 0, 0, 0x08, true},
        {"block, player", {{2, 3, 6}}, 6, 6, 34, 40, 0, 0, 0, 0, 1, 34, 34, 0, 0, 0x08, true},
        {"block, effect", {{2, 3, 6}}, 6, 6, 34, 40, 0, 0, 0, 0, 0, 34, 40, 0, 0, 0, false},
        {"one-way floor, down", {{2, 3, 7}}, 6, 6, 34, 36, 0, 0, 0, 0, 1, 34, 34, 0, 0, 0x08, true},
        {"one-way floor, up", {{2, 3, 7}}, 6, 6, 34, 36, 0, -1, 0, 0, 1, 34, 36, 0, -1, 0, false},
        {"air alone", {{2, 2, 4}}, 6, 6, 36, 36, 0, 0, 0, 0, 1, 36, 36, 0, 0, 0x10, true},
        {"damage, middle touched", {{3, 3, 5}}, 6, 6, 40, 40, 0, 0, 0, 0, 1, 40, 40, 0, 0, 0x20, true},
        {"damage, middle missed", {{3, 3, 5}}, 6, 6, 38, 38, 0, 0, 0, 0, 1, 38, 38, 0, 0, 0, false},
        {"slope 8", {{2, 2, 8}}, 6, 6, 34, 40, 0, 0, 0, 0, 1, 35.5f, 44, 0, 0, 0x01, true},
        {"slope 9", {{2, 2, 9}}, 6, 6, 34, 32, 0, 0, 0, 0, 1, 35.5f, 36, 0, 0, 0x01, true},
        {"slope 9 above its reach", {{2, 2, 9}}, 6, 6, 34, 29, 0, 0, 0, 0, 1, 34, 29, 0, 0, 0, false},
        {"slope 10", {{2, 2, 10}}, 6, 6, 30, 32, 0, 0, 0, 0, 1, 28.5f, 36, 0, 0, 0x01, true},
        {"slope 11", {{2, 2, 11}}, 6, 6, 30, 40, 0, 0, 0, 0, 1, 28.5f, 44, 0, 0, 0x01, true},
        {"slope 12", {{2, 2, 12}}, 6, 6, 34, 24, 0, 0, 0, 0, 1, 34, 20, 0, 0, 0x08, true},
        {"slope 13", {{2, 2, 13}}, 6, 6, 34, 32, 0, 0, 0, 0, 1, 34, 28, 0, 0, 0x08, true},
        {"slope 13 below its reach", {{2, 2, 13}}, 6, 6, 34, 35, 0, 0, 0, 0, 1, 34, 35, 0, 0, 0, false},
        {"slope 14", {{2, 2, 14}}, 6, 6, 30, 32, 0, 0, 0, 0, 1, 30, 28, 0, 0, 0x08, true},
        {"slope 15", {{2, 2, 15}}, 6, 6, 30, 24, 0, 0, 0, 0, 1, 30, 20, 0, 0, 0x08, true},
        {"ramp 40", {{2, 2, 40}}, 6, 6, 34, 40, 0, 0, 0, 0, 1, 35.5f, ramp + 12.0f, 0, 0, 0x01, true},
        {"ramp 41", {{2, 2, 41}}, 6, 6, 30, 40, 0, 0, 0, 0, 1, 28.5f, ramp + 11.0f, 0, 0, 0x01, true},
        {"ramp 40 past its end", {{2, 2, 40}}, 6, 6, 29, 40, 0, 0, 0, 0, 1, 29, 40, 0, 0, 0, false},
        {"ramp 42", {{2, 2, 42}}, 6, 6, 34, 24, 1, 0, 0, 0, 1, 34, 32.0f - 14.2f + 4.0f, 1, 0.1f, 0x08, true},
        {"ramp 43",
         {{2, 2, 43}},
         6,
         6,
         30,
         24,
         -1,
         0,
         0,
         0,
         1,
         30,
         32.0f + 1.8f - 12.0f,
         -1,
         0.1f,
         0x08,
         true},
        {"two currents right",
         {{2, 2, 34}, {3, 2, 34}},
         6,
         6,
         40,
         40,
         0,
         0,
         0,
         0x08,
         1,
         40,
         40,
         0.2f + 0.2f,
         -0.05f - 0.05f,
         0,
         false},
        {"currents right up to 4.3",
         {{2, 2, 34}, {3, 2, 34}},
         6,
         6,
         40,
         40,
         4.2f,
         0,
         0,
         0,
         1,
         40,
         40,
         4.2f + 0.2f,
         0,
         0,
         false},
        {"current left", {{2, 2, 33}}, 6, 6, 40, 40, 0, 1, 0, 0, 1, 40, 40, -0.2f, 1, 0, false},
        {"current up", {{2, 2, 35}}, 6, 6, 40, 40, 0, -4.3f, 0, 0, 1, 40, 40, 0, -4.3f, 0, false},
        {"current down", {{2, 2, 36}}, 6, 6, 40, 40, 0, 1, 0, 0, 1, 40, 40, 0, 1.0f + 0.2f, 0, false},
        {"a 3 x 3 box meets a corner current once",
         {{1, 1, 36}},
         9,
         9,
         24,
         24,
         0,
         0,
         0,
         0,
         1,
         24,
         24,
         0,
         0.2f,
         0,
         false},
        {"hitW 9 at x 4 starts at column 0", {}, 9, 6, 4, 40, 0, 0, 0, 0, 0, 4, 40, 0, 0, 0, false},
        {"outside on the left is solid", {}, 6, 6, -4, 40, 0, 0, 0, 0, 0, -2, 40, 0, 0, 0x02, true},
        {"outside on the right is solid", {}, 6, 6, 92, 40, 0, 0, 0, 0, 0, 82, 40, 0, 0, 0x04, true},
        {"outside below is solid", {}, 6, 6, 40, 90, 0, 0, 0, 0, 0, 40, 82, 0, 0, 0x08, true},
    };
    // What the table also shows: air counts as soon as its tile is among those looked at, even if
    // the box ends at 49 and the tile begins at 56, while damage needs the unit's middle on the
    // tile. Slopes 8 to 11 push down and 1.5 sideways; 12 to 15 push up and keep x. A current adds
    // 0.2 a tile and tests its limit before adding, so 4.2 becomes 4.4 and the second tile adds
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTiles(c.tiles);
        FldUnit u{};
        FldUnitDriver driver(&u, 1, &field->ctx);
        Ready(u);
        u.hitW = c.hitW;
        u.hitH = c.hitH;
        u.x = c.x;
        u.y = c.y;
        u.vx = c.vx;
        u.vy = c.vy;
        u.contactBits = c.contact;
        u.hitBitsPrev = c.prev;
        u.mapMask = c.mask;
        driver.HitMap(map());
        EXPECT_EQ(u.x, c.wantX);
        EXPECT_EQ(u.y, c.wantY);
        EXPECT_EQ(u.vx, c.wantVx);
        EXPECT_EQ(u.vy, c.wantVy);
        EXPECT_EQ(u.hitBits, c.bits);
        EXPECT_EQ(CountCalls(&u, UNIT_MSG_PLACE), c.place ? 1 : 0);
        // Holds without a hit as well: the context then carries the unchanged position.
        EXPECT_EQ(field->ctx.x, c.wantX) << "the context holds the corrected position";
        EXPECT_EQ(field->ctx.y, c.wantY);
    }
}

TEST_F(DriverTest, TheBitsAddToThoseOfTheFrameAndTheRoutineMayKeepItsPlace) {
    SetTiles({{2, 2, 4}});
    FldUnit u{};
    FldUnitDriver driver(&u, 1, &field->ctx);
    Ready(u);
    // Returns true for the place message alone, which tells the driver that the routine has dealt
    // with the position.
    u.act = [](FldUnit*, int32_t message, intptr_t, FldUnitCtx*) { return message == UNIT_MSG_PLACE; };
    u.x = u.y = 36;
    u.hitW = u.hitH = 6;
    u.mapMask = 1;
    u.hitBits = 0x08;
    driver.HitMap(map());
    // 0x08 was there before the pass and 0x10 comes from the air tile; HitMap adds bits and clears
    // none.
    EXPECT_EQ(u.hitBits, 0x18);
    SetTiles({{2, 3, 1}});
    u.y = 40;
    driver.HitMap(map());
    EXPECT_EQ(u.y, 40) << "a routine that handles the place keeps its own position";
    // The push was worked out all the same: 48 - 8 - 6 = 34 stands in the context while the unit
    // stays at 40.
    EXPECT_EQ(field->ctx.y, 36 - 2);
}

TEST_F(DriverTest, ABreakerStrikingABlockBreaksItAndTheMapPassEndsThere) {
    g_seBank = new SeBank(SE_SLOT_COUNT);
    // Slot 13 is the sound of a breaking block; it must hold a wave for the play call to be seen.
    ASSERT_TRUE(g_seBank->CreateWave(13, SE_WAVE_PULSE, 0.5f));
    // Drops the calls made while the bank was set up, so the count below covers only the strike.
    Headless_ClearAudioCalls();
    // Tested in order: (2,2) current, (2,3) the block, (3,2) a current never reached.
    SetTiles({{2, 2, 34}, {2, 3, 6}, {3, 2, 34}, {3, 3, 1}});
    FldUnit u{};
    FldUnitDriver driver(&u, 1, &field->ctx);
    Ready(u);
    // At (40, 40) the box meets all four tiles. They are taken column by column, top to bottom.
    u.x = u.y = 40;
    u.hitW = u.hitH = 6;
    u.mapMask = 1;
    // This bit also keeps the block out of the wall step; otherwise (2, 3) and (3, 3) would form a
    // floor and push the unit up before the block was struck.
    u.contactBits = UNIT_CONTACT_BREAKER;
    u.hitBits = 0x02;
    // A marker value: it is still there afterwards, which shows that the pass ended before writing
    // the context.
    field->ctx.x = field->ctx.y = 777;
    driver.HitMap(map());
    EXPECT_EQ(map()->GetTile(2, 3), 5) << "the tile byte goes down by one";
    EXPECT_EQ(map()->GetTile(3, 3), 1);
    UnitRequest r{};
    ASSERT_EQ(field->requests->GetCount(), 1u);
    ASSERT_TRUE(field->requests->Pop(&r));
    // The break asks for an effect of row 2 at the centre of the struck tile, (2 * 16, 3 * 16).
    EXPECT_EQ(r.pool, UNIT_KIND_SRT);
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(r.x, 32);
    EXPECT_EQ(r.y, 48);
    int32_t plays = 0;
    for (const HeadlessAudioCall& call : Headless_AudioCalls()) {
        plays += call.kind == AUDIO_CALL_PLAY_ONCE && call.slot == 13;
    }
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(CountCalls(&u, UNIT_MSG_VANISH), 1);
    EXPECT_EQ(CountCalls(&u, UNIT_MSG_PLACE), 0);
    EXPECT_EQ(u.hitBits, 0x02) << "bits, position and context stay";
    EXPECT_EQ(u.x, 40);
    EXPECT_EQ(u.y, 40);
    EXPECT_EQ(field->ctx.x, 777);
    EXPECT_EQ(u.vx, 0.2f) << "the current before the block pushed, the one after did not";

    // Without the breaker bit, blocks are walls.
    SetTiles({{2, 3, 6}, {3, 3, 6}});
    u.contactBits = 0;
    driver.HitMap(map());
    // Two blocks side by side now act as a floor: 48 - 8 - 6 = 34.
    EXPECT_EQ(u.y, 34);
    EXPECT_EQ(map()->GetTile(2, 3), 6);
}

TEST_F(DriverTest, ContactsHitPushAndCarryTheCorrectedPosition) {
    FldUnit a{};
    FldUnitDriver driver(&a, 1, &field->ctx);
    // The array must stay in place for the whole test, as the hit message passes the address of
    // the unit met.
    FldUnit others[5] = {};
    // A solid unit to the right, one inactive, one that only touches, then a narrow solid one below that
    // the first push brings into reach.
    auto set = [](FldUnit& o, float x, float y, uint8_t w, uint8_t h, uint8_t contact) {
        o.flags = UNIT_ACTIVE;
        o.x = x;
        o.y = y;
        o.touchW = w;
        o.touchH = h;
        o.contactBits = contact;
    };
    set(others[0], 112, 100, 8, 8, UNIT_CONTACT_SOLID);
    set(others[1], 100, 100, 8, 8, UNIT_CONTACT_SOLID);
    // It stands right on the tested unit, so only the missing active bit keeps it out.
    others[1].flags = 0;
    set(others[2], 100, 106, 8, 8, UNIT_CONTACT_HITS);
    set(others[3], 87, 112, 4, 8, UNIT_CONTACT_SOLID);
    set(others[4], 200, 200, 8, 8, UNIT_CONTACT_SOLID);
    Ready(a);
    a.x = a.y = 100;
    a.touchW = a.touchH = 8;
    a.contactBits = UNIT_CONTACT_HITS;
    // Units are met in array order, each against the position corrected so far. The first pushes x
    // to 112 - 16 = 96. The fourth reaches 4 + 8 = 12 pixels sideways: from x 100 it is 13 away
    // and would be missed, from 96 it is 9 away and pushes y to 112 - 16 = 96.
    driver.HitUnits(others, 5);
    std::vector<std::pair<int32_t, intptr_t>> calls;
    for (const ActCall& c : g_actCalls) {
        calls.push_back({c.message, c.arg});
    }
    // Each hit comes before the place message it causes. The third unit is not solid, so it is
    // reported and moves nothing.
    const std::vector<std::pair<int32_t, intptr_t>> want = {{UNIT_MSG_HIT, (intptr_t)&others[0]},
                                                            {UNIT_MSG_PLACE, 0},
                                                            {UNIT_MSG_HIT, (intptr_t)&others[2]},
                                                            {UNIT_MSG_HIT, (intptr_t)&others[3]},
                                                            {UNIT_MSG_PLACE, 0}};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(a.hitBits, 0x04 | 0x08) << "both pushes' bits";
    EXPECT_EQ(a.x, 96);
    EXPECT_EQ(a.y, 96);

    // Without 0x02 the unit meets nobody; an inactive unit meets nobody.
    for (uint8_t flags : {(uint8_t)UNIT_ACTIVE, (uint8_t)0}) {
        Ready(a);
        a.flags = flags;
        a.x = a.y = 100;
        a.hitBits = 0;
        a.contactBits = flags ? 0 : UNIT_CONTACT_HITS;
        driver.HitUnits(others, 5);
        EXPECT_TRUE(g_actCalls.empty());
        EXPECT_EQ(a.x, 100);
    }
}

TEST_F(DriverTest, ASolidUnitPushesSidewaysVerticallyOrNotAtAll) {
    struct Case {
        float ox, oy;
        float wantX, wantY;
        uint8_t bits;
    };
    // A 8 x 8 unit at (100, 100) against a solid 8 x 8 unit.
    const Case cases[] = {
        {112, 100, 96, 100, 0x04}, {88, 100, 104, 100, 0x02}, {100, 112, 100, 96, 0x08},
        {100, 88, 100, 104, 0x01}, {113, 113, 100, 100, 0},   {100, 100, 84, 100, 0x04},
    };
    // Two 8 x 8 boxes are kept 16 apart, hence 112 - 16 = 96 and 88 + 16 = 104. At (113, 113) the
    // boxes overlap by 3 on both axes and neither direction wins, so the unit stays put. At the
    // very same position the push goes left, to 100 - 16 = 84, with the bit for the right side.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ox) + "," + std::to_string(c.oy));
        FldUnit a{};
        FldUnitDriver driver(&a, 1, &field->ctx);
        FldUnit o{};
        o.flags = UNIT_ACTIVE;
        o.contactBits = UNIT_CONTACT_SOLID;
        o.x = c.ox;
        o.y = c.oy;
        o.touchW = o.touchH = 8;
        Ready(a);
        a.x = a.y = 100;
        a.touchW = a.touchH = 8;
        a.contactBits = UNIT_CONTACT_HITS;
        driver.HitUnits(&o, 1);
        EXPECT_EQ(a.x, c.wantX);
        EXPECT_EQ(a.y, c.wantY);
        EXPECT_EQ(a.hitBits, c.bits);
        EXPECT_EQ(CountCalls(&a, UNIT_MSG_PLACE), 1) << "a solid unit touched always places";
    }
}

TEST_F(DriverTest, DrawSkipsHiddenBlinkingAndOffViewUnits) {
    struct Case {
        const char* what;
        uint8_t flags, drawBits, invincible;
        float x;
        bool drawn;
    };
    // An odd invincible count hides the unit and an even one shows it, which makes it blink as the
    // count runs; UNIT_DRAW_STEADY overrides that.
    const Case cases[] = {
        {"plain", UNIT_ACTIVE, 0, 0, 100, true},
        {"inactive", 0, 0, 0, 100, false},
        {"hidden", UNIT_ACTIVE, UNIT_DRAW_HIDDEN, 0, 100, false},
        {"blinking", UNIT_ACTIVE, 0, 3, 100, false},
        {"invincible, even frame", UNIT_ACTIVE, 0, 2, 100, true},
        {"blinking but steady", UNIT_ACTIVE, UNIT_DRAW_STEADY, 3, 100, true},
        {"off view", UNIT_ACTIVE, 0, 0, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FldUnit u{};
        FldUnitDriver driver(&u, 2, &field->ctx);
        Ready(u);
        u.flags = c.flags;
        u.drawBits = c.drawBits;
        u.invincible = c.invincible;
        u.x = c.x;
        u.y = 100;
        u.cellW = u.cellH = 16;
        u.surface = 2;
        // Each part is queued as a draw of its own, under the number of the unit's surface, so a
        // drawn unit adds two entries to queue 2.
        u.partCount = 2;
        g_draw->ClearQueues();
        driver.Draw();
        EXPECT_EQ(g_draw->GetQueuedCount(2), c.drawn ? 2 : 0);
        // The routine is asked for a draw position only once the unit is known to be drawn.
        EXPECT_EQ(CountCalls(&u, UNIT_MSG_DRAWPOS), c.drawn ? 1 : 0);
        if (c.drawn) {
            EXPECT_EQ(u.parts[0].x, c.x) << "the default draw position is the unit's";
        }
    }
}

TEST_F(DriverTest, TheDriverKeepsThePartsItReallyMade) {
    struct Case {
        int32_t asked, capacity;
        bool reported;
    };
    // The capacity is held within 0 to 255: 300 gives 255 without a report, while a negative
    // number gives no parts and an error text.
    const Case cases[] = {{4, 4, false}, {0, 0, false}, {-1, 0, true}, {300, 255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        g_errorInfo->Reset();
        FldUnit u{};
        // A leftover count, to show that the constructor overwrites it.
        u.partCount = 9;
        FldUnitDriver driver(&u, c.asked, &field->ctx);
        EXPECT_EQ(driver.GetPartCapacity(), c.capacity);
        EXPECT_EQ(u.partCount, c.capacity) << "the count starts at what was made";
        EXPECT_EQ(u.parts != nullptr, c.capacity > 0);
        EXPECT_STREQ(g_errorInfo->GetText(), c.reported ? "fldunit(mem)" : "no error.");

        // A routine asks for more parts than there are: at most the capacity is queued.
        UnitRequest r{};
        r.pool = UNIT_KIND_SRT;
        r.x = r.y = 100;
        ASSERT_TRUE(driver.Spawn(r));
        // Spawn starts a unit with one part, or with none if the driver has none; a count of 1
        // without parts would point at nothing.
        EXPECT_EQ(u.partCount, c.capacity > 0 ? 1 : 0);
        u.act = [](FldUnit* unit, int32_t message, intptr_t, FldUnitCtx*) {
            // Raises the count at every message, also while Draw is running, so the limit has to
            // be applied after the routine has been called.
            unit->partCount = 200;
            return message == UNIT_MSG_DRAWPOS;
        };
        u.cellW = u.cellH = 16;
        g_draw->ClearQueues();
        driver.Draw();
        // The smaller of the wish and the capacity: 4 for 4, 0 for 0, and 200 for 255.
        EXPECT_EQ(g_draw->GetQueuedCount(0), c.capacity < 200 ? c.capacity : 200);
        // A unit without a routine must still draw, with the driver placing the parts itself.
        u.act = nullptr;
        g_draw->ClearQueues();
        driver.Draw(); // the default draw position, with or without parts
        EXPECT_EQ(g_draw->GetQueuedCount(0), c.capacity < 200 ? c.capacity : 200);
    }
}

TEST_F(DriverTest, SwitchBreakTileAndTheSolidAttributes) {
    FldUnit u{};
    FldUnitDriver driver(&u, 1, &field->ctx);
    Ready(u);
    driver.Switch(0x18000);
    driver.Switch(-2);
    ASSERT_EQ(g_actCalls.size(), 2u);
    EXPECT_EQ(g_actCalls[0].message, UNIT_MSG_MODE);
    // The argument is cut to 16 bits and read signed: 0x18000 leaves 0x8000, which is -32768.
    // Values in range, such as -2, pass unchanged.
    EXPECT_EQ(g_actCalls[0].arg, -32768);
    EXPECT_EQ(g_actCalls[1].arg, -2);

    // Outside the map nothing is lowered; the effect and the message come all the same.
    g_actCalls.clear();
    driver.BreakTile(map(), 1, 2, -1, 0);
    EXPECT_EQ(field->requests->GetCount(), 1u);
    EXPECT_EQ(CountCalls(&u, UNIT_MSG_VANISH), 1);

    std::string solid;
    // Going through every byte value fixes the complete set. NPC walls (2) and one-way floors (7)
    // are not in it, as they stop only some units or some motions.
    for (int32_t a = 0; a < 256; ++a) {
        if (FldUnitDriver_IsSolidAttr(a)) {
            solid += std::to_string(a) + " ";
        }
    }
    EXPECT_EQ(solid, "1 6 16 17 18 19 20 21 22 ");
    // An attribute below the byte range must be answered with no as well.
    EXPECT_FALSE(FldUnitDriver_IsSolidAttr(-1));
}

} // namespace
