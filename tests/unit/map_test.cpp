// The tile map: map blocks and their limits, tileset attributes, collision answers, the animated
// currents and the tiles queued for a view.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "field/map.h"
#include "support/field_env.h"

#include <cstring>
#include <filesystem>

namespace {

// Writes tile blocks and tilesets into the fixture's resource folder, loads them into a Map and
// checks sizes, attributes, collision answers, scrolling and queued tiles. Both files must be in
// place before LoadBlock, because Map::Load takes an open block file but finds its tileset by
// name. Some state outlives or lies outside the map under test: the tileset picture sits in
// texture 4 of g_draw, and the divider behind the current frames is shared between maps. Tests
// that depend on either first bring it to a known point.
class MapTest : public FieldTest {
protected:
    // A map block file (width, height, tiles) in Resource/field/<name>.
    void WriteBlock(const std::string& name, uint16_t w, uint16_t h, size_t tileBytes, uint8_t fill = 1) {
        // The two sizes are stored low byte first: a width of 5376 (0x1500) becomes 0x00, 0x15.
        std::vector<uint8_t> bytes = {(uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)(h >> 8)};
        // tileBytes is separate from w * h so that a case can write a file too short for its
        // header. resize fills only the added bytes, so the four header bytes stay.
        bytes.resize(4 + tileBytes, fill);
        folder->WriteResource("field/" + name, bytes);
    }
    bool LoadBlock(Map& map, const std::string& name, const char* tileset) {
        // The file is open only for this call. A null tileset loads the tiles alone, which suits
        // tests that don't need attributes.
        InputFile in("field", name.c_str(), "rb");
        return map.Load(in, tileset);
    }
    // Attributes 0 to 255 in order: attribute index t for tile t.
    static std::vector<uint8_t> Identity() {
        std::vector<uint8_t> v(256);
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        for (int i = 0; i < 256; ++i) {
            v[i] = (uint8_t)i;
        }
        return v;
    }
    Map map;
};

TEST_F(MapTest, MapBlocksUpToTheLargestSizeLoad) {
    struct Case {
        uint16_t w, h;
        size_t bytes;
        bool loads;
    };
    // 5376 columns and 4096 rows are the last sizes accepted. One more is refused even though the
    // file holds every tile. 4 x 3 needs 12 tiles, so 11 fail, while 0 x 0 needs none and loads.
    const Case cases[] = {
        {5376, 1, 5376, true},  {5377, 1, 5377, false}, {1, 4096, 4096, true},
        {1, 4097, 4097, false}, {4, 3, 11, false},      {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.bytes));
        // One map serves all the cases, so 5377 x 1 comes straight after a good 5376 x 1 and has
        // to clear the sizes which that load left behind.
        WriteBlock("block", c.w, c.h, c.bytes);
        EXPECT_EQ(LoadBlock(map, "block", nullptr), c.loads);
        EXPECT_EQ(map.GetWidth(), c.loads ? c.w : 0) << "a failed load empties the map";
        EXPECT_EQ(map.GetHeight(), c.loads ? c.h : 0);
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << "the caller reports";
}

TEST_F(MapTest, HitAnswersByPositionMaskAndAttribute) {
    // Tiles 0 to 7 and 33 in a row: attribute = tile byte.
    WriteTileset("t", 16, 16, Identity());
    std::vector<uint8_t> bytes = {9, 0, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 33};
    folder->WriteResource("field/block", bytes);
    ASSERT_TRUE(LoadBlock(map, "block", "t"));
    struct Case {
        int32_t tx, ty, mask, answer;
    };
    // Mask bits 1 and 2 choose who is asking. Attribute 1 stops either bit, 2 only bit 2, 3 only
    // bit 1, and all three answer 1; mask 0 passes through attribute 1. Attribute 5 answers even
    // for mask 0, but 6 needs a bit. Outside the map the answer is 1 whatever the mask. 0x10000
    // cut to 16 bits is column 0, which is empty, so it answers 0.
    const Case cases[] = {
        {-1, 0, 0, 1}, {9, 0, 0, 1},  {0, -1, 1, 1}, {0, 1, 2, 1}, {0x10000, 0, 1, 0}, // outside; 16 bits
        {0, 0, 3, 0},  {1, 0, 1, 1},  {1, 0, 2, 1},  {1, 0, 0, 0},                     // empty, solid
        {2, 0, 2, 1},  {2, 0, 1, 0},  {3, 0, 1, 1},  {3, 0, 2, 0},                     // NPC / player walls
        {4, 0, 1, 4},  {5, 0, 0, 5},  {6, 0, 1, 6},  {6, 0, 2, 6}, {6, 0, 0, 0},       // air, damage, block
        {7, 0, 1, 7},  {8, 0, 2, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tx) + "," + std::to_string(c.ty) + " mask " + std::to_string(c.mask));
        EXPECT_EQ(map.Hit(c.tx, c.ty, c.mask), c.answer);
    }
}

TEST_F(MapTest, TheAttributeIndexRunsOnIntoLaterRows) {
    // A 4 x 4 table: tile 0x05 (column 5 of row 0) reads entry 5, which is row 1's second cell.
    std::vector<uint8_t> attrs(16, 0);
    // The index is the tile's high digit times the table width plus its low digit. 0x05 gives 0 *
    // 4 + 5 = 5, and 0x31 gives 3 * 4 + 1 = 13.
    attrs[5] = 1;
    WriteTileset("small", 4, 4, attrs);
    std::vector<uint8_t> bytes = {2, 0, 1, 0, 0x05, 0x31};
    folder->WriteResource("field/block", bytes);
    ASSERT_TRUE(LoadBlock(map, "block", "small"));
    EXPECT_EQ(map.AttrOf(0x05), 1);
    EXPECT_EQ(map.Hit(0, 0, 1), 1);
    EXPECT_EQ(map.AttrOf(0x31), 0) << "entry 13";
}

TEST_F(MapTest, ATilesetIsReadOnceForTwoMapsAndSmallTablesHaveNoLeftovers) {
    WriteTileset("full", 16, 16, std::vector<uint8_t>(256, 1));
    WriteBlock("block", 2, 2, 4);
    ASSERT_TRUE(LoadBlock(map, "block", "full"));
    EXPECT_STREQ(map.GetPartsName(), "full");
    EXPECT_STREQ(g_draw->GetLoadedName(4), "full");
    EXPECT_EQ(map.AttrOf(0xF0), 1);

    // With both files gone a fresh read would fail, so a load that succeeds must be using what the
    // first one left.
    std::filesystem::remove(folder->Resource("field/full.qvattr"));
    std::filesystem::remove(folder->Resource("field/full.bmp"));
    EXPECT_TRUE(LoadBlock(map, "block", "full")) << "the same tileset is not read again";
    EXPECT_EQ(map.AttrOf(0xF0), 1);

    WriteTileset("small", 2, 2, {7, 7, 7, 7});
    ASSERT_TRUE(LoadBlock(map, "block", "small"));
    EXPECT_EQ(map.AttrOf(0x01), 7);
    EXPECT_EQ(map.AttrOf(0x10), 7) << "entry 2";
    // 0xF0 gives 15 * 2 + 0 = 30, past the four entries of this table. The old tileset had 1
    // there, so a leftover would show.
    EXPECT_EQ(map.AttrOf(0xF0), 0) << "entries past a small table are empty, not the old tileset's";
}

TEST_F(MapTest, AFailedAttributeLoadKeepsTableSizesAndName) {
    // The bad tables below are filled with 2, a value absent here, so a partly copied one would
    // change the 6 read back for tile 0x01.
    WriteTileset("good", 2, 1, {1, 6});
    WriteBlock("block", 2, 2, 4);
    ASSERT_TRUE(LoadBlock(map, "block", "good"));
    const std::vector<std::vector<uint8_t>> bad = {
        {},                                            // missing
        BuildAttr(17, 1, std::vector<uint8_t>(17, 2)), // too wide
        BuildAttr(1, 17, std::vector<uint8_t>(17, 2)), // too high
        BuildAttr(4, 4, std::vector<uint8_t>(15, 2)),  // short
        {2, 0},                                        // no height
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        // The empty case writes nothing and has to come first: later rounds create bad.qvattr, and
        // the file would then exist.
        if (!bad[i].empty()) {
            folder->WriteResource("field/bad.qvattr", bad[i]);
        }
        EXPECT_FALSE(map.LoadAttr("bad"));
        EXPECT_STREQ(map.GetPartsName(), "good");
        EXPECT_EQ(map.GetAttrWidth(), 2);
        EXPECT_EQ(map.GetAttrHeight(), 1);
        EXPECT_EQ(map.AttrOf(0x01), 6);
    }
    EXPECT_FALSE(map.LoadAttr(""));
    EXPECT_FALSE(map.LoadAttr(nullptr));

    // A good set replaces the attributes and the name; the picture stays.
    folder->WriteResource("field/other.qvattr", BuildAttr(1, 1, {5}));
    ASSERT_TRUE(map.LoadAttr("other"));
    EXPECT_STREQ(map.GetPartsName(), "other");
    EXPECT_EQ(map.AttrOf(0x00), 5);
    // Entry 1 is past the new one-entry table, so 0 shows that the 6 from the old table was
    // cleared.
    EXPECT_EQ(map.AttrOf(0x01), 0);
    EXPECT_STREQ(g_draw->GetLoadedName(4), "good");
}

TEST_F(MapTest, ATilesetThatFailsEmptiesTheMap) {
    WriteBlock("block", 2, 2, 4);
    for (const char* missing : {"qvattr", "bmp"}) {
        SCOPED_TRACE(missing);
        // Both files are written anew each round, as the round before removed one of them. The
        // block itself is good, so the empty map can only come from the tileset.
        WriteTileset("part", 1, 1, {1});
        std::filesystem::remove(folder->Resource(std::string("field/part.") + missing));
        EXPECT_FALSE(LoadBlock(map, "block", "part"));
        EXPECT_EQ(map.GetWidth(), 0);
        EXPECT_STREQ(map.GetPartsName(), "");
        EXPECT_EQ(map.Hit(0, 0, 0), 1) << "an empty map is solid everywhere";
    }
}

TEST_F(MapTest, TilesChangeOnlyInsideTheMap) {
    WriteBlock("block", 3, 2, 6, 4);
    ASSERT_TRUE(LoadBlock(map, "block", nullptr));
    map.SetTile(2, 1, 9);
    map.DecTile(2, 1);
    // Column 3 of row 0 would be index 3 in the row-by-row buffer, which is really cell (0, 1). x
    // therefore needs its own check, and comparing the whole buffer below would reveal the stray
    // write.
    map.SetTile(3, 0, 9);
    map.SetTile(-1, 0, 9);
    map.DecTile(0, 2);
    EXPECT_EQ(map.GetTile(2, 1), 8);
    const uint8_t* t = map.TileBuffer().data;
    EXPECT_EQ(std::vector<uint8_t>(t, t + 6), (std::vector<uint8_t>{4, 4, 4, 4, 4, 8}));
    float w = 0, h = 0;
    map.Extent(&w, &h);
    // The extent runs to the start of the last cell: (3 - 1) * 16 = 32 and (2 - 1) * 16 = 16.
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
}

TEST_F(MapTest, CurrentsAnimateInTheirCycles) {
    // The divider is shared by every map: find the call that advances the frames.
    int32_t calls = 0;
    // Other tests may have left the divider at any phase, but a frame lasts six calls, so frame 1
    // must appear within six. The loop ends right on a change, which fixes the phase for the list
    // below.
    while (map.GetAnimFrame(0) == 0) {
        map.Animate();
        ASSERT_LT(++calls, 7);
    }
    std::vector<int32_t> frames;
    for (int i = 0; i < 24; ++i) {
        map.Animate();
        frames.push_back(map.GetAnimFrame(2));
    }
    // Frame 1 holds for five more calls, then 2, 3, 0 for six calls each.
    const std::vector<int32_t> expected = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3,
                                           3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(frames, expected);

    // Scroll offsets belong to each map, unlike the divider, so a new map starts from known
    // values. They also move on every call.
    Map fresh;
    std::vector<int32_t> up, down;
    for (int i = 0; i < 10; ++i) {
        fresh.Animate();
        up.push_back(fresh.GetScroll(0));
        down.push_back(fresh.GetScroll(1));
    }
    // Offsets stay within -16 to 0, and a step of 2 that leaves the range comes back by 17: -1 + 2
    // = 1 becomes -16, and below, -16 - 2 = -18 becomes -1.
    EXPECT_EQ(up, (std::vector<int32_t>{-15, -13, -11, -9, -7, -5, -3, -1, -16, -14}));
    EXPECT_EQ(down, (std::vector<int32_t>{-2, -4, -6, -8, -10, -12, -14, -16, -1, -3}));
    EXPECT_EQ(fresh.GetScroll(2), up.back());
    EXPECT_EQ(fresh.GetScroll(3), down.back());
}

TEST_F(MapTest, DrawQueuesTheCellsUnderTheCamera) {
    // Row 0: rock, empty, currents 33 to 36; row 1: tile 0x12 everywhere.
    std::vector<uint8_t> attrs = Identity();
    attrs[0x21] = 33;
    attrs[0x22] = 34;
    attrs[0x23] = 35;
    attrs[0x24] = 36;
    WriteTileset("t", 16, 16, attrs);
    std::vector<uint8_t> bytes = {6, 0, 2, 0, 0x01, 0x00, 0x21, 0x22, 0x23, 0x24};
    bytes.insert(bytes.end(), 6, 0x12);
    folder->WriteResource("field/block", bytes);
    ASSERT_TRUE(LoadBlock(map, "block", "t"));
    map.SetView(64, 16); // 6 columns, 3 rows
    // Six calls advance the frame exactly once at any divider phase, so Draw sees frame 1 with
    // scrolls of -5 and -12, not the resting values.
    for (int i = 0; i < 6; ++i) {
        map.Animate();
    }

    // Empties the queues so that the counts below come from this Draw alone.
    g_draw->ClearQueues();
    map.Draw(20, 4);
    const Tex* tex = g_draw->GetTexture(4);
    ASSERT_NE(tex, nullptr);
    // Camera (20, 4): first column 1, first row 0, remainders 4 and 4. Rows 0 and 1 of the map are inside.
    EXPECT_EQ(map.GetDrawnCount(), 10) << "columns 1 to 5 of rows 0 and 1";
    ASSERT_EQ(tex->GetCount(), 9) << "the empty tile is visited but not drawn";
    const TexItem* items = tex->GetItems();
    struct Want {
        float x, y;
        int32_t left, top, right, bottom;
    };
    const int32_t f = map.GetAnimFrame(0);
    const int32_t s0 = map.GetScroll(0), s1 = map.GetScroll(1), s2 = map.GetScroll(2), s3 = map.GetScroll(3);
    // Tiles are centred on their coordinates: column 2 lands at 32 - 20 - 8 = 4. For 33 and 34 the
    // frame picks the picture's row and the scroll shifts it sideways; for 35 and 36 the frame
    // picks the column and the scroll shifts it vertically. With f = 1 and s0 = -5 the first
    // source runs from 267 to 288, and the item is cut to 16 pixels, ending at 283.
    const Want want[] = {
        // row 0: columns 2 to 5 (column 1 is empty)
        {4, -12, 17 * 16 + s0, 16 * f, 18 * 16, 16 * f + 16},
        {20, -12, 19 * 16 + s1, 16 * f, 20 * 16, 16 * f + 16},
        {36, -12, (16 + f) * 16, 5 * 16 + s2, (16 + f) * 16 + 16, 6 * 16},
        {52, -12, (16 + f) * 16, 7 * 16 + s3, (16 + f) * 16 + 16, 8 * 16},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].x, want[i].x);
        EXPECT_EQ(items[i].y, want[i].y);
        EXPECT_EQ(items[i].left, want[i].left);
        EXPECT_EQ(items[i].top, want[i].top);
        EXPECT_EQ(items[i].right, std::min(want[i].left + 16, want[i].right));
        EXPECT_EQ(items[i].bottom, std::min(want[i].top + 16, want[i].bottom));
    }
    // Row 1 follows row 0 in the queue. Tile 0x12 is cut from column 2, row 1 of the picture,
    // hence left 32 and top 16.
    for (int i = 4; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].x, -12 + 16 * (i - 4));
        EXPECT_EQ(items[i].y, 4);
        EXPECT_EQ(items[i].left, 2 * 16);
        EXPECT_EQ(items[i].top, 16);
    }
}

TEST_F(MapTest, TheTilesetPictureIsLoadedAgainByName) {
    WriteTileset("t", 1, 1, {1});
    WriteBlock("block", 1, 1, 1);
    EXPECT_FALSE(map.ReloadPartsImage()) << "no tileset yet";
    ASSERT_TRUE(LoadBlock(map, "block", "t"));
    // A texture made anew no longer knows its picture, but the map still holds the tileset name,
    // which is all the reload needs.
    g_draw->CreateTexture(4, 16, 320, 240); // the textures are made anew
    EXPECT_EQ(g_draw->GetLoadedName(4), nullptr);
    EXPECT_TRUE(map.ReloadPartsImage());
    EXPECT_STREQ(g_draw->GetLoadedName(4), "t");
}

} // namespace
