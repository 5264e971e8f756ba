// The resource builder's field converters: kind tables, tileset attributes and field packs from their text
// sources, and the sources they refuse.
#include "support/field_env.h"
#include "support/test_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Runs the resource builder as a separate process on small text sources and compares the binary
// files it makes with bytes put together by the support helpers. Write lays out the content
// folder, Build runs the builder and turns its exit status into true or false, and Output reads a
// result, so they have to be called in that order. Write clears the folder each time; sources that
// must survive, such as the kinds file that field sources refer to, go into m_keep first. SetUp
// and TearDown give each test its own directory.
class MkresFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char templ[] = "/tmp/brinnock-mkres-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        m_root = templ;
        fs::create_directories(m_root / "content" / "field");
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so cleaning up
        // can't fail the test.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        // Starts from an empty content folder, so a refused source from an earlier case can't make
        // the next build fail as well.
        fs::remove_all(m_root / "content");
        fs::create_directories(m_root / "content" / "field");
        for (const auto& [name, body] : m_keep) {
            std::ofstream(m_root / "content" / name) << body;
        }
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the builder starts. Coming after the kept files, it also replaces one of the same name.
        std::ofstream(m_root / "content" / relative) << text;
    }
    // Runs the builder; true when it made the Resource folder without complaint.
    bool Build() {
        // Without this, Output could return a file from an earlier build.
        fs::remove_all(m_root / "Resource");
        const std::string command = std::string(BRINNOCK_MKRES) + " " + (m_root / "content").string() + " " +
                                    (m_root / "Resource").string() + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    std::vector<uint8_t> Output(const std::string& relative) {
        return ReadFileBytes((m_root / "Resource" / relative).string());
    }
    // Rows 0 to count - 1 of a kinds file, each with the given name pattern and numbers.
    static std::string Kinds(int count, bool named,
                             const std::string& numbers = "2 0 16 16 16 1 255 6 6 6 6 4 1") {
        std::string s = "# a comment\n";
        for (int i = 0; i < count; ++i) {
            // Row 3 becomes "3 K3 2 0 16 ..." when named and "3 - 2 0 16 ..." when not.
            s += std::to_string(i) + " " + (named ? "K" + std::to_string(i) : "-") + " " + numbers + "\n";
        }
        return s;
    }

    fs::path m_root;
    std::vector<std::pair<std::string, std::string>> m_keep;
};

TEST_F(MkresFieldTest, KindsBecomeTables) {
    Write("field/npc.kinds", Kinds(78, true, DISTINCT_RECORD_COLUMNS));
    ASSERT_TRUE(Build());
    // Only the name differs between rows, so one record is reused and its bytes are appended in
    // row order.
    TblRecord r = DistinctRecord();
    std::vector<uint8_t> want;
    for (int i = 0; i < 78; ++i) {
        r.name = "K" + std::to_string(i);
        const std::vector<uint8_t> bytes = BuildTblRecord(r, true);
        want.insert(want.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(Output("field/npc.tbl"), want);

    Write("field/bllt.kinds", Kinds(15, false));
    ASSERT_TRUE(Build());
    // A bllt table holds 15 rows of 17 bytes with no names, 255 bytes in all.
    EXPECT_EQ(Output("field/bllt.tbl").size(), 15u * 17u);
}

TEST_F(MkresFieldTest, KindsThatAreRefused) {
    const std::string tooLong = std::string(32, 'n');
    // In order: a row short of 78, row 5 given twice, a name of 32 bytes, a first number of 10, a
    // 256 among the numbers, a row number past 77, a number missing, names in the bllt table, and
    // a kinds file of unknown name.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"field/npc.kinds", Kinds(77, true)},
        {"field/npc.kinds", Kinds(78, true) + "5 Again 2 0 16 16 16 1 255 6 6 6 6 4 1\n"},
        {"field/npc.kinds", Kinds(77, true) + "77 " + tooLong + " 2 0 16 16 16 1 255 6 6 6 6 4 1\n"},
        {"field/npc.kinds", Kinds(77, true) + "77 Last 10 0 16 16 16 1 255 6 6 6 6 4 1\n"},
        {"field/npc.kinds", Kinds(77, true) + "77 Last 2 0 16 256 16 1 255 6 6 6 6 4 1\n"},
        {"field/npc.kinds", Kinds(77, true) + "78 Last 2 0 16 16 16 1 255 6 6 6 6 4 1\n"},
        {"field/npc.kinds", Kinds(77, true) + "77 Last 2 0 16 16 16 1 255 6 6 6 6 4\n"},
        {"field/bllt.kinds", Kinds(15, true)},
        {"field/other.kinds", Kinds(15, false)},
    };
    for (const auto& [file, text] : bad) {
        // The fault is mostly in the last line, so the trace shows the last 60 characters. The
        // size test keeps the unsigned subtraction from wrapping on shorter texts.
        SCOPED_TRACE(text.substr(text.size() > 60 ? text.size() - 60 : 0));
        Write(file, text);
        EXPECT_FALSE(Build());
    }
    // The same row with a name one byte shorter is accepted, which pins the refusal above on the
    // length.
    Write("field/npc.kinds",
          Kinds(77, true) + "77 " + std::string(31, 'n') + " 2 0 16 16 16 1 255 6 6 6 6 4 1\n");
    EXPECT_TRUE(Build()) << "31 bytes fit";
}

TEST_F(MkresFieldTest, AttributesAndTheirLimits) {
    Write("field/t.attr", "size 3 2\n1 2 3\n4 5 36\n");
    ASSERT_TRUE(Build());
    EXPECT_EQ(Output("field/t.qvattr"), BuildAttr(3, 2, {1, 2, 3, 4, 5, 36}));
    // The first two literals join into one source, 17 columns wide. The others lack a row, hold a
    // value too large for a byte, have three values in a row of two, and lack the size line.
    for (const char* bad : {"size 17 1\n"
                            "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
                            "size 2 2\n1 2\n", "size 2 1\n1 256\n", "size 2 1\n1 2 3\n", "1 2\n"}) {
        SCOPED_TRACE(bad);
        Write("field/t.attr", bad);
        EXPECT_FALSE(Build());
    }
}

TEST_F(MkresFieldTest, FieldSourcesBecomePacks) {
    // The npc line below names its kind K21, which the builder can only turn into row 21 with this
    // table present.
    m_keep = {{"field/npc.kinds", Kinds(78, true)}};
    const std::string head =
        "title A Test\ntileset tiles\nleft -\nright east\nup -\ndown -\ngrid 3 4\narea 2\n"
        "colour 1 2 3\ntile . 0\ntile R 0x01\ntile c 18\nmap 4 2\nrow R..c\nrow RRRR\n";
    Write("field/f.field",
          head + "npc K21 3 1 2 100 clear right touch+death Coin1\nnpc 4 0 0 0 0 - left - -\n");
    ASSERT_TRUE(Build());
    PackSource p;
    p.title = "A Test";
    // Of the four directions only "right" names a field; those given as "-" stay at their
    // defaults.
    p.neighbours[1] = "east";
    p.gridX = 3;
    p.gridY = 4;
    p.area = 2;
    p.colour[0] = 1;
    p.colour[1] = 2;
    p.colour[2] = 3;
    p.width = 4;
    p.height = 2;
    // The legend turns "R..c" into 1, 0, 0, 18. Its values may be hexadecimal, as 0x01 is, or
    // decimal.
    p.tiles = {1, 0, 0, 18, 1, 1, 1, 1};
    PackNpc coin;
    // The words clear, right, touch and death each set one bit, 0x5C together. The numbers before
    // them are x, y, param and flag, so "3 1 2 100" puts 2 in param.
    coin.spawnFlags = 0x40 | 0x10 | 0x04 | 0x08;
    coin.row = 21;
    coin.param = 2;
    coin.x = 3;
    coin.y = 1;
    coin.flagNo = 100;
    coin.name = "Coin1";
    PackNpc anchor;
    // A kind can also be given by its row number, here 4.
    anchor.row = 4;
    p.npcs = {coin, anchor};
    EXPECT_EQ(Output("field/f.qvpack"), BuildPack(p));

    Write("field/Area01.field", "pack area\ntitle Deep\ntileset -\ngrid 0 0\narea 1\ncolour 0 0 0\ntile . 0\n"
                                "tile A 17\nmap 2 1\nrow A.\n");
    ASSERT_TRUE(Build());
    PackSource area;
    area.title = "Deep";
    area.tileset = "";
    area.area = 1;
    area.width = 2;
    area.height = 1;
    area.tiles = {17, 0};
    // An area pack has no NPC list, in keeping with the refusal of npc lines in such a pack below.
    area.npcList = false;
    EXPECT_EQ(Output("field/Area01.qvpack"), BuildPack(area));
}

TEST_F(MkresFieldTest, FieldSourcesThatAreRefused) {
    // The kinds table is valid and present, so K1 resolves and a refusal comes from the field
    // source itself.
    m_keep = {{"field/npc.kinds", Kinds(78, true)}};
    const std::string legend = "tile . 0\ntile R 1\n";
    // Several cases sit just past a limit: x = 2 on a map with columns 0 and 1, row 78 in a table
    // that ends at 77, a title of 32 characters, and a width of 5377, which Map refuses too.
    const std::vector<std::string> bad = {
        legend + "map 2 1\nrow R.\nnpc Nobody 0 0 0 0 - left - -\n",            // unknown kind
        legend + "map 2 1\nrow R.\nnpc K1 2 0 0 0 - left - -\n",                // off the map
        legend + "map 2 1\nrow R.\nnpc K1 0 0 0 0 - left - TwelveBytes!\n",     // name too long
        legend + "map 2 1\nrow R.\nnpc K1 0 0 0 0 set left - -\n",              // a condition without a flag
        legend + "map 2 1\nrow R.\nnpc K1 0 0 0 3200 - left - -\n",             // no such game flag
        legend + "map 2 1\nrow R.\nnpc 78 0 0 0 0 - left - -\n",                // no such row
        legend + "map 2 1\nrow R.\nnpc K1 0 0 0 0 - up - -\n",                  // facing
        legend + "map 2 1\nrow R..\n",                                          // row length
        legend + "map 2 2\nrow R.\n",                                           // rows missing
        legend + "map 2 1\nrow Rx\n",                                           // not in the legend
        legend + "tile . 2\nmap 1 1\nrow .\n",                                  // a character twice
        legend + "map 5377 1\n",                                                // too wide
        "title " + std::string(32, 't') + "\n" + legend + "map 1 1\nrow .\n",   // title too long
        "right ../up\n" + legend + "map 1 1\nrow .\n",                          // not a plain name
        "pack area\n" + legend + "map 1 1\nrow .\nnpc K1 0 0 0 0 - left - -\n", // NPCs in an area pack
        legend,                                                                 // no map
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        Write("field/f.field", text);
        EXPECT_FALSE(Build());
    }
}

} // namespace
