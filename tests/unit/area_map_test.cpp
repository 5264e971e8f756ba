// The area map: area sizes and first bits from small packs, the names file, the bit limit, grid loads
// that follow the fields, the cursor, the drawn cells and captions, and the visited bits in a profile.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/word_table.h"
#include "field/area_map.h"
#include "support/field_env.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Small area packs and a names file are written into the test's resource folder, an AreaMap is
// loaded from them, and its results, error text, visited bits and queued sprites are checked. The
// files must be in place before Load; SetField then picks the area and the field's origin cell,
// and SetCursor moves by an offset from that origin and marks the cell it reaches. Drawing is
// checked by reading back the sprites queued in slot 5, so the queues are cleared before a draw.
// The draw object, the error text and the system word table are globals shared with the map.
class AreaMapTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // Slot 5 gets the 8 x 12 glyph cells that TextFrom looks for when it reads text back.
        g_draw->SetGrid(5, 8, 12);
        g_draw->SetFont(5, 8, 5);
        g_errorInfo->Reset();
    }
    void TearDown() override {
        // UseWord7 makes this global table. Setting it to null after the delete keeps the next
        // test from reaching a freed table, and deleting null is harmless for tests that never
        // made one.
        delete g_systemWords;
        g_systemWords = nullptr;
        FieldTest::TearDown();
    }
    // Sizes are in map cells, and the cells run row by row: cell (x, y) is at y * width + x, so
    // index 49 of a 10 x 5 area is (9, 4). The area number goes both into the pack and into its
    // file name, Area02 for 2.
    void WriteArea(int32_t n, uint16_t width, uint16_t height, const std::vector<uint8_t>& cells = {}) {
        PackSource pack;
        pack.tileset = "";
        pack.area = (uint8_t)n;
        pack.width = width;
        pack.height = height;
        pack.tiles = cells;
        pack.npcList = false;
        char name[16];
        std::snprintf(name, sizeof name, "Area%02d", n);
        WritePack(name, pack);
    }
    void RemoveArea(int32_t n) {
        char name[32];
        std::snprintf(name, sizeof name, "field/Area%02d.qvpack", n);
        // The result is ignored on purpose: callers use this to make sure the pack is absent,
        // whether or not it was there.
        std::remove(folder->Resource(name).c_str());
    }
    // Line n of the text, counted from 0, names area n. The text is written raw so that tests can
    // choose line ends and odd bytes.
    void WriteNames(const std::string& text) { folder->WriteResourceText("text_EN/area_name.txt", text); }
    // system.txt with word 7 as given.
    void UseWord7(const std::string& word) {
        std::string text;
        for (int i = 0; i < WORD_COUNT_SYSTEM; ++i) {
            // The other words get fillers such as "w0", so the given word lands at index 7 and a
            // lookup of a wrong index would show.
            text += (i == 7 ? word : "w" + std::to_string(i)) + "^\n";
        }
        folder->WriteResourceText("text_EN/system.txt", text);
        delete g_systemWords;
        // The file is written before the table is made, since no later call here loads it.
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
    }
    // Returning a std::string makes EXPECT_EQ compare the text and not the pointers.
    std::string Error() const { return g_errorInfo->GetText(); }

    // The 8 x 8 and 16 x 16 sprites of slot 5 as (top-left x, top-left y, source left, source top).
    struct Cell {
        int32_t x, y, left, top;
        bool operator==(const Cell& o) const {
            return x == o.x && y == o.y && left == o.left && top == o.top;
        }
        // GoogleTest finds this by argument lookup, so a failed comparison prints cells as
        // (120,100 from 1032,144) and not as raw bytes.
        friend void PrintTo(const Cell& c, std::ostream* os) {
            *os << "(" << c.x << "," << c.y << " from " << c.left << "," << c.top << ")";
        }
    };
    // Queue order is kept, not sorted: the tests also check that the cursor is queued before the
    // cells and so lies under them.
    static std::vector<Cell> MapSprites() {
        std::vector<Cell> cells;
        const Tex* tex = g_draw->GetTexture(5);
        for (int32_t i = 0; i < tex->GetCount(); ++i) {
            const TexItem& t = tex->GetItems()[i];
            const int32_t w = t.right - t.left, h = t.bottom - t.top;
            // The 8 x 8 sprites are map cells and the 16 x 16 one is the cursor; the size test
            // leaves out the 8 x 12 glyphs in the same slot.
            if ((w == 8 && h == 8) || (w == 16 && h == 16)) {
                cells.push_back({(int32_t)t.x, (int32_t)t.y, t.left, t.top});
            }
        }
        return cells;
    }
    // The ASCII glyphs queued on row y from x on, in order.
    static std::string TextFrom(int32_t x, int32_t y) {
        std::vector<std::pair<int32_t, char>> glyphs;
        const Tex* tex = g_draw->GetTexture(5);
        for (int32_t i = 0; i < tex->GetCount(); ++i) {
            const TexItem& t = tex->GetItems()[i];
            // There is no right limit, so text further along the same row is included too.
            if ((int32_t)t.y == y && (int32_t)t.x >= x && t.right - t.left == 8 && t.bottom - t.top == 12 &&
                t.top < 36) {
                // Turns the place on the sheet back into a character, 32 to a row starting at the
                // space. Source (144, 12) is row 1, column 18: 32 + 32 + 18 = 82, "R". The limit
                // of 36 on the top keeps to the three rows of codes 32 to 127.
                glyphs.emplace_back((int32_t)t.x, (char)(32 + t.top / 12 * 32 + t.left / 8));
            }
        }
        // Pairs sort by x first, which gives reading order whatever the order of queueing.
        std::sort(glyphs.begin(), glyphs.end());
        std::string text;
        for (const auto& g : glyphs) {
            text += g.second;
        }
        return text;
    }
};

// Each area's first bit is the sum of the cell counts before it: 10 x 5 = 50 for area 0, nothing
// for the absent area 1, 4 x 4 = 16 for area 2, 66 in all. Entries past the last area hold the
// total.
TEST_F(AreaMapTest, SizesAndFirstBitsOfTheAreas) {
    WriteArea(0, 10, 5);
    WriteArea(2, 4, 4);
    WriteNames("Reef\nGap\nDeep\n");
    AreaMap map;
    ASSERT_TRUE(map.Load()) << Error();
    EXPECT_EQ(map.GetAreaCount(), 3);
    EXPECT_EQ(map.GetEntry(1)->width, 0) << "a missing pack is an empty area";
    EXPECT_EQ(map.GetEntry(1)->firstBit, 50);
    EXPECT_EQ(map.GetEntry(2)->firstBit, 50);
    EXPECT_EQ(map.GetEntry(3)->firstBit, 66);
    EXPECT_EQ(map.GetEntry(255)->firstBit, 66);
    EXPECT_EQ(map.GetBitCount(), 66);
    EXPECT_STREQ(map.GetEntry(2)->name, "Deep");
    EXPECT_EQ(map.GetEntry(3)->name, nullptr);

    ASSERT_TRUE(map.SetField(2, 0, 0));
    ASSERT_TRUE(map.SetCursor(0, 0));
    EXPECT_TRUE(map.GetVisited()->Test(50));
    {
        BinaryFile out("profile", "visits", "wb");
        ASSERT_TRUE(map.WriteVisited(out));
        ASSERT_TRUE(out.Close());
    }
    // A four-byte count with its low byte first, then the bits rounded up to whole bytes: 66 bits
    // need 9.
    std::vector<uint8_t> want(4 + 9, 0);
    want[0] = 9;
    // Bit 50 is 6 * 8 + 2, so it is bit 2 of byte 6, after the four count bytes.
    want[4 + 6] = 1 << 2;
    EXPECT_EQ(folder->ReadResource("profile/visits"), want) << "66 bits in 9 bytes, bit 50 in byte 6";
}

TEST_F(AreaMapTest, TheNamesFile) {
    WriteArea(0, 2, 2);
    // The last byte, 0x95, is also a Shift-JIS lead byte. Pairing it with the next byte would
    // swallow the line break, which must still end the name.
    const std::string utf8Odd = "ab\xE3\x81\x95";        // "ab" and a three-byte character
    const std::string sjis = "\x83\x5C\x83\x69\x82\xA0"; // Shift-JIS with a "\" as a second byte
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        const char* error;
        int32_t count;
        std::string lastName;
    };
    std::string lines257;
    for (int i = 0; i < 257; ++i) {
        lines257 += "A" + std::to_string(i) + "\n";
    }
    const Case cases[] = {
        {"two names", "Reef\r\nDeep", true, "no error.", 2, "Deep"},
        {"a blank line", "Reef\n\nDeep\n", false, "area read(1)", 0, ""},
        {"31 bytes", std::string(31, 'x') + "\n", true, "no error.", 1, std::string(31, 'x')},
        {"32 bytes", "Reef\n" + std::string(32, 'x') + "\n", false, "area read(1)", 0, ""},
        {"a long line", std::string(60, 'x') + "\n", false, "area read(0)", 0, ""},
        {"empty", "", false, "area count", 0, ""},
        {"257 lines", lines257, true, "no error.", 256, "A255"},
        {"Shift-JIS", "Reef\n" + sjis + "\n", true, "no error.", 2, sjis},
        {"UTF-8 of an odd byte count", utf8Odd + "\n", true, "no error.", 1, utf8Odd},
        {"a byte-order mark", "\xEF\xBB\xBFReef\n", true, "no error.", 1, "Reef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_errorInfo->Reset();
        WriteNames(c.text);
        // A new map for each case, so names from the case before cannot make a failed load look
        // right.
        AreaMap map;
        EXPECT_EQ(map.Load(), c.ok);
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(map.GetAreaCount(), c.count);
        if (c.ok) {
            EXPECT_EQ(std::string(map.GetEntry(c.count - 1)->name), c.lastName);
        } else {
            // Area 0's pack does exist here, so the refusal comes from the missing names.
            EXPECT_FALSE(map.SetField(0, 0, 0)) << "no area without names";
        }
    }
    g_errorInfo->Reset();
    // A missing file gives another error than an empty one, which reports "area count".
    std::remove(folder->Resource("text_EN/area_name.txt").c_str());
    AreaMap map;
    EXPECT_FALSE(map.Load());
    EXPECT_EQ(Error(), "area name load");
}

TEST_F(AreaMapTest, TheBitTotalStaysBelow65536) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint16_t>> sizes; // areas 0, 1, ...
        bool ok;
    };
    // 255 * 257 = 65535 is the largest total accepted and 256 * 256 = 65536 is the first refused.
    // The third case passes the limit only in the sum over two areas.
    const Case cases[] = {
        {"65535 in one area", {{255, 257}}, true},
        {"65536 in one area", {{256, 256}}, false},
        {"65535 then one more", {{255, 257}, {1, 1}}, false},
        {"the largest map", {{5376, 4096}}, false},
    };
    WriteNames("A\nB\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_errorInfo->Reset();
        // The folder outlives a case, so a pack left for area 1 would add its cell to the next
        // case's total.
        RemoveArea(1);
        for (size_t n = 0; n < c.sizes.size(); ++n) {
            WriteArea((int32_t)n, c.sizes[n].first, c.sizes[n].second);
        }
        AreaMap map;
        EXPECT_EQ(map.Load(), c.ok);
        EXPECT_EQ(Error(), c.ok ? "no error." : "area.");
        if (c.ok) {
            EXPECT_EQ(map.GetBitCount(), 65535);
            // The origin is the far corner, and offset (0, 0) marks it: 256 * 255 + 254 = 65534.
            ASSERT_TRUE(map.SetField(0, 254, 256));
            ASSERT_TRUE(map.SetCursor(0, 0));
            EXPECT_TRUE(map.GetVisited()->Test(65534)) << "the last cell has the last bit";
        } else {
            // A refused load leaves no bit set at all, so callers must check GetVisited() for
            // null.
            EXPECT_EQ(map.GetVisited(), nullptr);
            EXPECT_FALSE(map.SetCursor(0, 0));
        }
    }
}

// Unlike a missing pack, which counts as an empty area, a pack that is there but cut short makes
// the whole load fail.
TEST_F(AreaMapTest, AShortPackStopsTheLoad) {
    WriteNames("A\n");
    std::vector<uint8_t> pack = BuildPack(PackSource{});
    for (size_t keep : {size_t(0), size_t(5), pack.size() - 4 * 3 - 3}) { // nothing, a cut header, one word
        SCOPED_TRACE(keep);
        g_errorInfo->Reset();
        folder->WriteResource("field/Area00.qvpack", std::vector<uint8_t>(pack.begin(), pack.begin() + keep));
        AreaMap map;
        EXPECT_FALSE(map.Load());
        EXPECT_EQ(Error(), "area.");
    }
}

TEST_F(AreaMapTest, GridLoadsFollowTheFieldsArea) {
    WriteArea(0, 3, 2);
    WriteArea(1, 2, 2);
    WriteArea(2, 2, 2);
    // Two names for three packs: area 2 has a pack but no name, and is refused below.
    WriteNames("Reef\nDeep\n");
    AreaMap map;
    ASSERT_TRUE(map.Load());
    EXPECT_FALSE(map.SetCursor(0, 0)) << "no field yet";
    ASSERT_TRUE(map.SetField(0, 1, 0));
    ASSERT_TRUE(map.SetField(0, 0, 1));
    // Only grid loads made by SetField are counted, not the reads Load does to get the sizes.
    EXPECT_EQ(map.GetPackLoads(), 1) << "one load for the same area";
    EXPECT_EQ(map.GetOriginY(), 1);
    ASSERT_TRUE(map.SetField(1, 0, 0));
    ASSERT_TRUE(map.SetField(0, 0, 0));
    // One grid is held at a time, so going to area 1 and back to area 0 loads twice more.
    EXPECT_EQ(map.GetPackLoads(), 3);

    // An area without a name: refused, the grid stays, and the cursor marks nothing until a field of a
    // named area is set.
    ASSERT_TRUE(map.SetCursor(2, 1));
    EXPECT_FALSE(map.SetField(2, 1, 1));
    EXPECT_EQ(map.GetArea(), 0);
    EXPECT_TRUE(map.IsGridLoaded());
    EXPECT_EQ(map.GetPackLoads(), 3);
    // Offset (0, 0) would be valid in the grid still held, but the current field is not on it, so
    // marking a cell would record a false visit.
    EXPECT_FALSE(map.SetCursor(0, 0));
    EXPECT_FALSE(map.IsVisited(0, 0, 0));
    EXPECT_EQ(map.GetCursorX(), 2);
    EXPECT_STREQ(map.GetAreaName(), "Reef");
    ASSERT_TRUE(map.SetField(0, 0, 0));
    EXPECT_TRUE(map.SetCursor(0, 0));
    EXPECT_TRUE(map.IsVisited(0, 0, 0));
}

TEST_F(AreaMapTest, AFailedPackLoadLeavesNoGrid) {
    WriteArea(0, 3, 2, {1, 2, 3, 4, 5, 6});
    WriteArea(1, 2, 2, {1, 1, 1, 1});
    WriteNames("Reef\nDeep\n");
    AreaMap map;
    ASSERT_TRUE(map.Load());
    ASSERT_TRUE(map.SetField(1, 0, 0));
    ASSERT_TRUE(map.SetCursor(1, 1));

    // Area 0's pack is cut short after the load: its fields are refused, nothing is drawn or marked.
    const std::vector<uint8_t> good = folder->ReadResource("field/Area00.qvpack");
    folder->WriteResource("field/Area00.qvpack", std::vector<uint8_t>(good.begin(), good.end() - 2));
    EXPECT_FALSE(map.SetField(0, 0, 0));
    EXPECT_EQ(Error(), "area no(0)");
    // The grid of area 1 is gone as well: a failed load does not fall back to the area shown
    // before.
    EXPECT_FALSE(map.IsGridLoaded());
    g_draw->ClearQueues();
    map.DrawMap();
    EXPECT_TRUE(MapSprites().empty());
    EXPECT_FALSE(map.SetCursor(0, 0));
    EXPECT_FALSE(map.IsVisited(0, 0, 0));
    EXPECT_FALSE(map.IsVisited(1, 0, 0));

    // The next field of the same area loads the pack again.
    folder->WriteResource("field/Area00.qvpack", good);
    ASSERT_TRUE(map.SetField(0, 0, 0));
    // The failed attempt counts too: area 1, area 0 cut short, then area 0 whole.
    EXPECT_EQ(map.GetPackLoads(), 3);
    ASSERT_TRUE(map.SetCursor(2, 1));
    EXPECT_TRUE(map.IsVisited(0, 2, 1));
    EXPECT_TRUE(map.IsVisited(1, 1, 1)) << "the other area's visit stays";
}

TEST_F(AreaMapTest, TheCursorStaysInTheArea) {
    WriteArea(0, 4, 3);
    WriteNames("Reef\n");
    AreaMap map;
    ASSERT_TRUE(map.Load());
    ASSERT_TRUE(map.SetField(0, 1, 1));
    struct Case {
        int32_t dx, dy;
        bool ok;
    };
    // From origin (1, 1) in a 4 x 3 area, dx may run from -1 to 2 and dy from -1 to 1.
    const Case cases[] = {{0, 0, true},  {2, 1, true},  {-1, 0, true},  {-2, 0, false},
                          {3, 0, false}, {0, 2, false}, {0, -2, false}, {-100000, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // Starting each case from (0, 0) lets the checks below show that a refused move leaves the
        // cursor where it was.
        map.SetCursor(-1, -1); // back to (0, 0)
        EXPECT_EQ(map.SetCursor(c.dx, c.dy), c.ok);
        EXPECT_EQ(map.GetCursorX(), c.ok ? 1 + c.dx : 0);
        EXPECT_EQ(map.GetCursorY(), c.ok ? 1 + c.dy : 0);
    }
    // The bits of the cells reached, at y * 4 + x: (1, 1), (3, 2), (0, 1) and (0, 0). The sum is 4
    // only if all are set.
    EXPECT_EQ(map.GetVisited()->Test(1 * 4 + 1) + map.GetVisited()->Test(2 * 4 + 3) +
                  map.GetVisited()->Test(1 * 4 + 0) + map.GetVisited()->Test(0),
              4);
}

TEST_F(AreaMapTest, TheGridShowsHiddenCellsOnceVisited) {
    // 10 x 5: value 5 at (0, 0), 20 at (1, 0), 17 at (9, 4); the rest empty.
    std::vector<uint8_t> cells(50, 0);
    cells[0] = 5;
    cells[1] = 20;
    cells[49] = 17;
    WriteArea(0, 10, 5, cells);
    WriteNames("Reef\n");
    AreaMap map;
    ASSERT_TRUE(map.Load());
    ASSERT_TRUE(map.SetField(0, 0, 0));
    ASSERT_TRUE(map.SetCursor(0, 0));
    // The grid's top-left cell is centred at (124, 104): its corner at (120, 100). The cursor is centred
    // there too, under the cells.
    g_draw->ClearQueues();
    map.DrawMap();
    // The 80 x 40 pixel grid is centred on (160, 120), so its corner is (120, 100) and cell (9, 4)
    // is at (192, 132). Value 5 shows its own picture from the start, 20 and 17 show the picture
    // at (992, 144) until visited, and cells of value 0 queue nothing.
    EXPECT_EQ(
        MapSprites(),
        (std::vector<Cell>{
            {116, 96, 1296, 8}, {120, 100, 992 + 5 * 8, 144}, {128, 100, 992, 144}, {192, 132, 992, 144}}));
    ASSERT_TRUE(map.SetCursor(1, 0));
    g_draw->ClearQueues();
    map.DrawMap();
    // Now visited, value 20 shows its own picture. The sheet has 16 pictures to a row: 20 = 16 + 4
    // gives left 992 + 4 * 8 = 1024 and top 144 + 8 = 152. The cursor has moved right by one cell,
    // 8 pixels.
    EXPECT_EQ(MapSprites(),
              (std::vector<Cell>{
                  {124, 96, 1296, 8}, {120, 100, 1032, 144}, {128, 100, 1024, 152}, {192, 132, 992, 144}}));

    // The cursor's frame changes every 8 ticks and comes round after 32.
    const int32_t frames[] = {1296, 1296, 1312, 1328, 1344, 1296};
    // Both sides of the first change are checked, at 7 and 8. Tick 24 gives the fourth frame, 1296
    // + 3 * 16 = 1344.
    const int32_t ticks[] = {0, 7, 8, 16, 24, 32};
    AreaMap* m = &map;
    for (int i = 0; i < 6; ++i) {
        // The counter itself must get to 32 for this loop to end; only the frame comes round, not
        // the count.
        while (m->GetBlink() < ticks[i]) {
            m->Tick();
        }
        g_draw->ClearQueues();
        m->DrawMap();
        // The cursor is queued first, so the front sprite is the one that blinks.
        EXPECT_EQ(MapSprites().front().left, frames[i]) << ticks[i];
    }
    ASSERT_TRUE(map.SetField(0, 0, 0));
    EXPECT_EQ(map.GetBlink(), 0) << "a field resets the blink";
}

TEST_F(AreaMapTest, TheCaptionsNameAndPosition) {
    WriteArea(0, 8, 4);
    WriteNames("Reef\n");
    AreaMap map;
    ASSERT_TRUE(map.Load());
    ASSERT_TRUE(map.SetField(0, 2, 1));
    ASSERT_TRUE(map.SetCursor(1, 0));
    struct Case {
        const char* word;
        const char* shown;
    };
    // The position is origin (2, 1) plus offset (1, 0). A word with one or two %d is used as the
    // format, while another conversion or a third %d gives plain "3,1", so a text file cannot make
    // the formatting read arguments that were not passed.
    const Case cases[] = {
        {"Pos %d,%d", "Pos 3,1"}, {"%s", "3,1"}, {"%d%d%d", "3,1"}, {"%n%d", "3,1"}, {"X=%d", "X=3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        UseWord7(c.word);
        g_draw->ClearQueues();
        map.DrawCaption();
        EXPECT_EQ(TextFrom(224, 10), c.shown);
        // Only four characters are compared because TextFrom also picks up the position text
        // further right on this row.
        EXPECT_EQ(TextFrom(24, 10).substr(0, 4), "Reef");
    }
    delete g_systemWords;
    g_systemWords = nullptr;
    g_draw->ClearQueues();
    map.DrawCaption();
    EXPECT_EQ(TextFrom(224, 10), "3,1") << "no word tables";
    EXPECT_EQ(g_draw->GetRectCount(0), 2) << "two window boxes";
}

TEST_F(AreaMapTest, VisitedBitsInAProfile) {
    WriteArea(0, 4, 4);
    WriteNames("Reef\n");
    AreaMap map;
    ASSERT_TRUE(map.Load());
    ASSERT_TRUE(map.SetField(0, 0, 0));
    map.SetCursor(3, 2);
    // Offsets count from the field's origin and not from the last cursor position, so this marks
    // (0, 1).
    map.SetCursor(0, 1);
    {
        BinaryFile out("profile", "visits", "wb");
        ASSERT_TRUE(map.WriteVisited(out));
        ASSERT_TRUE(out.Close());
    }
    // With the bits cleared, the visits found below can only have come from the file.
    map.ClearVisited();
    EXPECT_FALSE(map.IsVisited(0, 3, 2));
    {
        BinaryFile in("profile", "visits", "rb");
        ASSERT_TRUE(map.ReadVisited(in));
    }
    EXPECT_TRUE(map.IsVisited(0, 3, 2));
    EXPECT_TRUE(map.IsVisited(0, 0, 1));
    EXPECT_FALSE(map.IsVisited(0, 1, 1));

    // Other area packs: another byte count, and nothing is read.
    WriteArea(0, 5, 4);
    AreaMap other;
    ASSERT_TRUE(other.Load());
    ASSERT_TRUE(other.SetField(0, 0, 0));
    ASSERT_TRUE(other.SetCursor(4, 3));
    BinaryFile in("profile", "visits", "rb");
    EXPECT_FALSE(other.ReadVisited(in));
    // The refused read must leave the map's own visits as they were.
    EXPECT_TRUE(other.IsVisited(0, 4, 3));
    EXPECT_FALSE(other.IsVisited(0, 3, 2));

    // A map that was never loaded has no bits to read or write, draws nothing, and gives an empty
    // area name and not null.
    AreaMap unloaded;
    BinaryFile again("profile", "visits", "rb");
    EXPECT_FALSE(unloaded.ReadVisited(again)) << "no visited bits";
    BinaryFile out("profile", "none", "wb");
    EXPECT_FALSE(unloaded.WriteVisited(out));
    out.Discard();
    g_draw->ClearQueues();
    unloaded.DrawMap();
    EXPECT_TRUE(MapSprites().empty());
    EXPECT_STREQ(unloaded.GetAreaName(), "");
}

} // namespace
