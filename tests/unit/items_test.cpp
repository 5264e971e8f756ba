// The item catalogue, the inventory (rows, marks, equipment, profile bytes, drawing, the last-weapon
// guard) and the shop stock.
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/word_table.h"
#include "field/field.h"
#include "game/items.h"
#include "game/list_menu.h"
#include "game/status_bar.h"
#include "support/input_env.h"
#include "support/test_env.h"
#include "units/mpc.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A catalogue of every kind: weapons 1-5 and 10-14, the jewel 7, the toggles 8 and 15.
const char* const CATALOGUE = "16\n"
                              "no^type^price^name^description^event\n"
                              "0^v^0^-^Nothing.\n"
                              "1^a^10^Bubble^A bubble.\n"
                              "2^a^20^Stone^A stone.\n"
                              "3^a^30^Twin^Two beams.\n"
                              "4^a^40^Wide^A fan.\n"
                              "5^a^50^Laser^A beam.\n"
                              "6^m^1^Snack^Food.>Two rows.^ItmSnack\n"
                              "7^u^0^Pendant^Jewels.^ItmJewel\n"
                              "8^e^80^Magnet^Pulls.\n"
                              "9^n^9^Worm^A worm.\n"
                              "10^a^100^Double^Splits.\n"
                              "11^a^110^Missile^Seeks.\n"
                              "12^a^120^Harpoon^Pierces.\n"
                              "13^a^130^Trident^Poison.\n"
                              "14^a^140^Shell^Dashes.\n"
                              "15^e^150^Shield^Guards.\n";

// "system.txt" with `mark` as word 17 (null: the line is missing).
std::string SystemWords(const char* mark) {
    // The fillers w0 to w16 make exactly 17 lines, so the mark line follows them with its own
    // number, 17. With a null mark the text ends at w16.
    std::string text;
    for (int i = 0; i < 17; ++i) {
        text += "w" + std::to_string(i) + "^\n";
    }
    if (mark) {
        text += std::string(mark) + "^17\n";
    }
    return text;
}

// Three characters of three bytes each. A mark of 9 bytes is accepted in UTF-8, while the
// Shift-JIS mark of 7 bytes further down is refused.
const char* const MARK_JP = "\xE3\x81\x9D\xE3\x81\x86\xE3\x81\xB3"; // 9 bytes of UTF-8

// Holds a catalogue and an inventory built by Make from files that the test writes first. Tests
// that draw also call QueueDraw and then read the queued sprites back instead of looking at
// pixels. TearDown frees whatever the test created.
class ItemsTest : public HeadlessLangTest {
protected:
    void SetUp() override {
        HeadlessLangTest::SetUp();
        // The toggle flags and the jewel count are globals, so values from an earlier test would
        // otherwise show up in this one.
        std::memset(g_toggleFlags, 0, sizeof g_toggleFlags);
        g_jewels = 0;
    }
    void TearDown() override {
        // The inventory was built on the catalogue, so it goes first. Deleting null does nothing,
        // which covers tests that never called Make or QueueDraw.
        delete player;
        player = nullptr;
        delete master;
        master = nullptr;
        delete g_systemWords;
        g_systemWords = nullptr;
        delete g_draw;
        g_draw = nullptr;
        HeadlessLangTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        folder->WriteResourceText("text_EN/" + name, text);
    }
    // The catalogue and an inventory whose mark is `mark`; the error record is then cleared.
    void Make(const char* mark = "ON", const std::string& catalogue = CATALOGUE) {
        // Both files must be on disk before the objects are made, since the constructors read
        // them. The word table comes before the inventory, which takes its mark from it. The
        // pointers are overwritten without being freed, so a test that calls Make again has to
        // delete the old objects first.
        Write("item.master", catalogue);
        Write("system.txt", SystemWords(mark));
        g_errorInfo->Reset();
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
        master = new ItemMaster;
        player = new ItemPlayer(master);
        // Compares the text, not the address. A test that passes its own catalogue may break it on
        // purpose, so only the standard one must load without an error.
        if (catalogue == CATALOGUE) {
            ASSERT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
        }
        g_errorInfo->Reset();
    }
    // Items are added in the order given, so list positions become row numbers when the inventory
    // is empty. A failed ASSERT leaves only this function, and the calling test goes on.
    void Fill(std::initializer_list<int> items) {
        for (int id : items) {
            ASSERT_TRUE(player->AddItem(id)) << id;
        }
    }
    // Stops at the first row that holds 0, the value of a free row. An item left behind a gap
    // would therefore be missing from the result and fail the comparison. ITEM_ROWS ends the loop
    // when the list is full.
    std::vector<int> Rows() const {
        std::vector<int> rows;
        for (int r = 0; r < ITEM_ROWS && player->ItemAt(r) != 0; ++r) {
            rows.push_back(player->ItemAt(r));
        }
        return rows;
    }
    // An unset record reads as an empty string, so a table of cases can use "" for no error.
    std::string Error() const { return g_errorInfo->IsSet() ? g_errorInfo->GetText() : ""; }
    // Texture 5 collects the sprites and rectangle list 0 the frames. Sprites and GetRectCount(0)
    // read these same two, so the numbers must stay in step.
    void QueueDraw() {
        g_draw = new QvDraw(10, 3);
        g_draw->CreateTexture(5, 4095, 320, 240);
        g_draw->SetGrid(5, 8, 12);
        g_draw->SetFont(5, 8, 5);
        g_draw->CreateRectList(0, 10, 0, 0, 0, 255);
    }
    // Returns a copy, so the sprites stay readable after ClearQueues.
    static std::vector<TexItem> Sprites() {
        const Tex* tex = g_draw->GetTexture(5);
        return std::vector<TexItem>(tex->GetItems(), tex->GetItems() + tex->GetCount());
    }
    // The queued sprite whose source starts at (left, top); null when there is none.
    static const TexItem* FindSource(const std::vector<TexItem>& sprites, int left, int top) {
        // Only the corner is compared and the first match wins, so a caller that cares about the
        // size checks it separately. The result points into the given vector and is no longer
        // valid once that vector is assigned again.
        for (const TexItem& s : sprites) {
            if (s.left == left && s.top == top) {
                return &s;
            }
        }
        return nullptr;
    }
    ItemMaster* master = nullptr;
    ItemPlayer* player = nullptr;
};

TEST_F(ItemsTest, CatalogueFieldsAndLookups) {
    Make();
    ASSERT_EQ(master->Count(), 16);
    const ItemRecord* snack = master->Record(6);
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->id, 6);
    EXPECT_EQ(snack->type, ITEM_TYPE_CONSUMABLE);
    EXPECT_EQ(snack->price, 1);
    EXPECT_STREQ(snack->name, "Snack");
    // The '>' stays in the stored text: loading does not split the description into rows.
    EXPECT_STREQ(snack->description, "Food.>Two rows.");
    EXPECT_STREQ(snack->event, "ItmSnack");
    EXPECT_EQ(master->Record(9)->event, nullptr) << "no event section";
    // The letter in the file selects the type: e is a toggle, u a key item, n plain, v inert, and
    // m the consumable checked above.
    EXPECT_EQ(master->Type(8), ITEM_TYPE_TOGGLE);
    EXPECT_EQ(master->Type(7), ITEM_TYPE_KEY);
    EXPECT_EQ(master->Type(9), ITEM_TYPE_PLAIN);
    EXPECT_EQ(master->Type(0), ITEM_TYPE_INERT);
    EXPECT_EQ(master->Price(14), 140);
    // The ids run from 0 to 15, so -1 and 16 are the nearest ones outside. Name and Record answer
    // null there and must be tested by the caller, while Type and Price answer 0.
    for (int outside : {-1, 16, 1000}) {
        EXPECT_EQ(master->Name(outside), nullptr);
        EXPECT_EQ(master->Record(outside), nullptr);
        EXPECT_EQ(master->Type(outside), 0);
        EXPECT_EQ(master->Price(outside), 0);
    }
}

TEST_F(ItemsTest, BrokenCataloguesFailAndKeepWhatWasRead) {
    // The second line is skipped whatever it says: another test in this file uses just "h".
    const std::string header = "no^type^price^name^description^event\n";
    const std::string sjis39(39, 'n'), sjis40(40, 'n');
    // Shift-JIS names: a pair of 0x82 0xA0 makes the line no UTF-8.
    const std::string name39 = "\x82\xA0" + std::string(37, 'n');
    // The pair takes 2 bytes, so 37 letters make 39, the longest Shift-JIS name accepted, and 38
    // make 40, which is refused.
    const std::string name40 = "\x82\xA0" + std::string(38, 'n');
    struct Case {
        const char* title;
        std::string file;
        bool ok;
        int count;    // records after the load
        int readable; // records with a name
    };
    // The count comes from the first line and stays when a later line fails. With N = 3 and two
    // lines, the count is 3 but only 2 records have a name. A count of 0, a negative or huge one,
    // or one that is no number leaves no records at all. A text that is too long makes the load
    // fail; it is not shortened.
    const Case cases[] = {
        {"the letter b", "2\n" + header + "0^v^0^-^x\n1^b^5^Odd^x\n", false, 2, 1},
        {"a trailing ^ is an empty event section", "1\n" + header + "0^v^0^-^x^\n", false, 1, 0},
        {"N = 3 with two lines", "3\n" + header + "0^v^0^-^x\n1^a^5^Gun^y\n", false, 3, 2},
        {"N = 0", "0\n" + header + "0^v^0^-^x\n", false, 0, 0},
        {"N = -1", "-1\n" + header + "0^v^0^-^x\n", false, 0, 0},
        {"N = 99999999", "99999999\n" + header + "0^v^0^-^x\n", false, 0, 0},
        {"N not a number", "x\n" + header, false, 0, 0},
        {"no header line", "1\n", false, 1, 0},
        {"a Shift-JIS name of 39 bytes", "1\n" + header + "0^v^0^" + name39 + "^x\n", true, 1, 1},
        {"a Shift-JIS name of 40 bytes", "1\n" + header + "0^v^0^" + name40 + "^x\n", false, 1, 0},
        {"a UTF-8 name of 40 bytes has no limit", "1\n" + header + "0^v^0^" + sjis40 + "^x\n", true, 1, 1},
        {"a Shift-JIS event section of 12 bytes",
         "1\n" + header + "0^v^0^\x82\xA0^x^" + std::string(12, 'e') + "\n", false, 1, 0},
        {"a number of 4 digits", "1\n" + header + "0000^v^0^-^x\n", false, 1, 0},
        {"a price of 6 digits", "1\n" + header + "0^v^123456^-^x\n", false, 1, 0},
        {"no separator before the description", "1\n" + header + "0^v^0^-\n", false, 1, 0},
        {"an empty name", "1\n" + header + "0^v^0^^x\n", false, 1, 0},
        {"a missing type separator", "1\n" + header + "0^vv^0^-^x\n", false, 1, 0},
        {"a line cut at its limit", "1\n" + header + "0^v^0^-^" + std::string(300, 'd') + "\n", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Write("item.master", c.file);
        g_errorInfo->Reset();
        // The constructor does the loading, so the file and the cleared error record have to be in
        // place before this line.
        ItemMaster m;
        EXPECT_EQ(Error(), c.ok ? "" : "item(ld mas)");
        EXPECT_EQ(m.Count(), c.count);
        int readable = 0;
        for (int i = 0; i < m.Count(); ++i) {
            // A record that was not read has a null name, which is how the records before the
            // failure are told from the rest.
            readable += m.Name(i) ? 1 : 0;
        }
        EXPECT_EQ(readable, c.readable);
    }
    g_errorInfo->Reset();
    // The file of the last case is still there and would be loaded again. Without a file the count
    // is 0, unlike a file that breaks off after its first line.
    std::filesystem::remove(folder->Resource("text_EN/item.master"));
    ItemMaster missing;
    EXPECT_EQ(Error(), "item(ld mas)");
    EXPECT_EQ(missing.Count(), 0);
}

TEST_F(ItemsTest, EquippingSwapsWithTheRowOrRemovesIt) {
    Make();
    Fill({1, 2, 4, 5, 10, 9});
    ASSERT_TRUE(player->EquipFromRow(0, 0)); // item 1 into the empty slot: the row goes
    EXPECT_EQ(Rows(), (std::vector<int>{2, 4, 5, 10, 9}));
    // Item 3 is appended as row 5. Equipping it by item number finds that row, and the slot's item
    // 1 takes its place there.
    Fill({3});
    ASSERT_TRUE(player->Equip(0, 3)); // item 1 back into the row that held 3
    EXPECT_EQ(Rows(), (std::vector<int>{2, 4, 5, 10, 9, 1}));
    EXPECT_EQ(player->EquippedItem(0), 3);
    ASSERT_EQ(player->ItemAt(3), 10);
    EXPECT_EQ(player->SlotBlink(0), 8);

    ASSERT_TRUE(player->EquipFromRow(0, 3)); // item 10 from row 3 while slot 0 holds 3
    EXPECT_EQ(player->ItemAt(3), 3);
    EXPECT_EQ(player->EquippedItem(0), 10);
    // Item numbers and weapon numbers differ: item 10 is weapon 6. An empty slot gives weapon 0.
    EXPECT_EQ(player->WeaponOf(0), 6);
    EXPECT_EQ(player->WeaponOf(1), 0);
    // After the swap the rows are 2, 4, 5, 3, 9, 1, so row 4 holds item 9. Only slots 0 and 1
    // exist.
    EXPECT_FALSE(player->EquipFromRow(1, 4)) << "item 9 is no weapon";
    EXPECT_FALSE(player->EquipFromRow(2, 0)) << "no third slot";
    EXPECT_FALSE(player->Equip(1, 11)) << "not held";

    ASSERT_TRUE(player->Unequip(0));
    EXPECT_EQ(player->EquippedItem(0), 0);
    // An item taken out of a slot goes to the end of the list, not to the row it came from.
    EXPECT_EQ(Rows().back(), 10);
    EXPECT_FALSE(player->Unequip(0)) << "an empty slot maps to weapon 0";
}

TEST_F(ItemsTest, RowsStayPackedAndAFullListKeepsTheEquippedItem) {
    Make();
    // Item 0 stands for an empty place, and both free rows and empty slots count. That is why the
    // answer is still true below with all rows taken.
    EXPECT_TRUE(player->HasItem(0));
    // Even rows get item 2 and odd rows item 9, so row 0 holds the first item 2 that Equip will
    // find.
    for (int i = 0; i < ITEM_ROWS; ++i) {
        ASSERT_TRUE(player->AddItem(i % 2 ? 9 : 2));
    }
    EXPECT_TRUE(player->IsFull());
    EXPECT_TRUE(player->HasItem(0)) << "the slots are empty";
    EXPECT_FALSE(player->AddItem(2));
    EXPECT_TRUE(player->Equip(0, 2)); // row 0 removed: room for one
    EXPECT_TRUE(player->HasItem(0));
    EXPECT_TRUE(player->AddItem(9));
    EXPECT_FALSE(player->Unequip(0)) << "no room: the item stays in its slot";
    EXPECT_EQ(player->EquippedItem(0), 2);
    // The blink still reads 8, as after Equip: the refused Unequip does not clear it.
    EXPECT_EQ(player->SlotBlink(0), 8);
    // Row 31 is the last of the 32 rows, so no other row moves and the unequipped item lands
    // exactly there.
    player->RemoveRow(31);
    EXPECT_TRUE(player->Unequip(0));
    EXPECT_EQ(player->EquippedItem(0), 0);
    EXPECT_EQ(player->ItemAt(31), 2);

    player->Reset();
    Fill({2, 9, 4, 9});
    player->SetCursor(3);
    // Of the two rows with item 9, the first one goes, which is row 1. The cursor was on row 3 and
    // has to follow.
    EXPECT_TRUE(player->RemoveItem(9));
    EXPECT_EQ(player->CursorRow(), 1) << "the cursor goes to the removed row";
    EXPECT_EQ(Rows(), (std::vector<int>{2, 4, 9}));
    EXPECT_STREQ(player->List()->TextAt(3), "-") << "the emptied row shows the empty item";
    EXPECT_FALSE(player->RemoveItem(11));
    // Row 2 is now the last row in use. After its removal the cursor goes to row 0, not to the
    // neighbouring row 1.
    player->SetCursor(2);
    player->RemoveCurrent();
    EXPECT_EQ(Rows(), (std::vector<int>{2, 4}));
    EXPECT_EQ(player->CursorRow(), 0);
    ASSERT_NE(player->CurrentRecord(), nullptr);
    EXPECT_EQ(player->CurrentRecord()->id, 2);
}

TEST_F(ItemsTest, ProfileBytesSaveAndLoadBack) {
    Make();
    Fill({3, 7, 8, 10});
    ASSERT_TRUE(player->Equip(0, 10));
    {
        // The block ends the writing file's life before the bytes are read back.
        BinaryFile file("profile", "inv", "wb");
        ASSERT_TRUE(player->Save(file));
        ASSERT_TRUE(file.Close());
    }
    // All values are 16-bit with the low byte first: the count of rows, the rows, then the two
    // slots. Item 10 moved to slot 0, so 3 rows remain: 3, 7 and 8, followed by 10 and 0 for the
    // slots.
    const std::vector<uint8_t> bytes{3, 0, 3, 0, 7, 0, 8, 0, 0x0A, 0, 0, 0};
    EXPECT_EQ(folder->ReadResource("profile/inv"), bytes);

    // Emptied first, so that what is compared below can only come from the file.
    player->Reset();
    BinaryFile file("profile", "inv", "rb");
    ASSERT_TRUE(player->Load(file));
    EXPECT_EQ(Rows(), (std::vector<int>{3, 7, 8}));
    EXPECT_EQ(player->EquippedItem(0), 10);
    EXPECT_EQ(player->EquippedItem(1), 0);
    EXPECT_FALSE(g_errorInfo->IsSet());

    struct Case {
        const char* title;
        std::vector<uint8_t> bytes;
        bool ok;
        std::vector<int> rows;
        int slot0, slot1;
        const char* error;
    };
    // An unknown item does not fail the load: it is reported by number and the rows behind it move
    // up. Item 16 is the first number past the catalogue. A file that ends too soon returns false
    // without setting an error, and the rows read so far stay.
    const Case cases[] = {
        {"short: the slots are missing", {2, 0, 3, 0, 7, 0}, false, {3, 7}, 0, 0, ""},
        {"an unknown row is refused",
         {3, 0, 3, 0, 99, 0, 7, 0, 1, 0, 2, 0},
         true,
         {3, 7},
         1,
         2,
         "inv-item:99"},
        {"an unknown slot loads empty", {1, 0, 3, 0, 16, 0, 2, 0}, true, {3}, 0, 2, "inv-item:16"},
        {"empty", {}, false, {}, 0, 0, ""},
    };
    // There is no Reset between the cases, so Load itself must clear old rows and slots. The empty
    // file shows it: the case before leaves a row and a slot filled, and both must be gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        folder->WriteResource("profile/case", c.bytes);
        g_errorInfo->Reset();
        BinaryFile in("profile", "case", "rb");
        EXPECT_EQ(player->Load(in), c.ok);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(player->EquippedItem(0), c.slot0);
        EXPECT_EQ(player->EquippedItem(1), c.slot1);
        EXPECT_EQ(Error(), c.error);
    }
    // More than 32 rows: the rest is dropped, the slots are read where they stand.
    std::vector<uint8_t> many{40, 0};
    for (int i = 0; i < 40; ++i) {
        many.insert(many.end(), {9, 0});
    }
    // If reading stopped after 32 rows, the slots would be taken from the remaining rows and both
    // would be 9. Getting 11 and 1 shows that the 8 surplus rows were read past.
    many.insert(many.end(), {11, 0, 1, 0});
    folder->WriteResource("profile/many", many);
    BinaryFile in("profile", "many", "rb");
    EXPECT_TRUE(player->Load(in));
    EXPECT_TRUE(player->IsFull());
    EXPECT_EQ(player->EquippedItem(0), 11);
    EXPECT_EQ(player->EquippedItem(1), 1);
}

TEST_F(ItemsTest, ItemsOutsideTheCatalogueAreRefused) {
    // Records 3 and 4 have no name: the load stopped at record 3.
    Make("ON", "5\nh\n0^v^0^-^x\n1^a^5^Gun^y\n2^n^5^Rock^z\n3^q^5^Bad^z\n");
    g_errorInfo->Reset();
    // Numbers 3 and 4 are within the count of 5 but have no name, 5 is the first past the count,
    // and the others are far outside. All are refused alike.
    for (int id : {3, 4, 5, -1, 65535}) {
        SCOPED_TRACE(id);
        g_errorInfo->Reset();
        EXPECT_FALSE(player->AddItem(id));
        EXPECT_EQ(Error(), "inv-item:" + std::to_string(id));
    }
    EXPECT_TRUE(player->AddItem(2));
    EXPECT_TRUE(player->AddItem(1));
    EXPECT_EQ(Rows(), (std::vector<int>{2, 1})) << "no row is hidden behind a refused one";
}

TEST_F(ItemsTest, MarksToggleOnlyItems8And15) {
    // The mark is tried in plain letters and in multi-byte text, to show that neither storing nor
    // comparing it stops partway.
    for (const char* mark : {"ON", MARK_JP}) {
        SCOPED_TRACE(mark);
        Make(mark);
        EXPECT_STREQ(player->MarkText(), mark);
        EXPECT_STREQ(g_noMarkText, "");
        Fill({8, 15, 9});
        player->SetCursor(0);
        EXPECT_TRUE(player->ToggleMark());
        // Flag 0 belongs to item 8 and flag 1 to item 15, whichever rows they are in.
        EXPECT_EQ(g_toggleFlags[0], 1);
        EXPECT_TRUE(player->IsCurrentMarked());
        EXPECT_STREQ(player->MarkAt(0), mark) << "the whole mark is stored";
        EXPECT_TRUE(player->ToggleMark());
        EXPECT_EQ(g_toggleFlags[0], 0);
        EXPECT_FALSE(player->IsCurrentMarked());
        player->SetCursor(1);
        EXPECT_TRUE(player->ToggleMark());
        EXPECT_EQ(g_toggleFlags[1], 1);
        player->SetCursor(2);
        EXPECT_FALSE(player->ToggleMark());
        EXPECT_FALSE(player->IsCurrentMarked());
        // A marked row moves with its item.
        player->RemoveRow(0);
        EXPECT_STREQ(player->MarkAt(0), mark);
        EXPECT_EQ(player->ItemAt(0), 15);
        player->SetToggleMarks(1, false);
        EXPECT_STREQ(player->MarkAt(0), "");
        // Item 8 has left the list and toggle 5 does not exist, so neither call may put a mark on
        // the row of item 15.
        player->SetToggleMarks(0, true);
        player->SetToggleMarks(5, true);
        EXPECT_STREQ(player->MarkAt(0), "");
        // Make overwrites these pointers in the next round, so the objects are freed here, the
        // inventory before its catalogue. The flags are cleared too, because the next inventory
        // starts without marks.
        delete player;
        player = nullptr;
        delete master;
        master = nullptr;
        delete g_systemWords;
        g_systemWords = nullptr;
        std::memset(g_toggleFlags, 0, sizeof g_toggleFlags);
    }
}

TEST_F(ItemsTest, AMissingOrRefusedMarkIsReportedAndAStarTakesItsPlace) {
    // The three cases are a missing line, 13 plain letters, and 7 Shift-JIS bytes that end in the
    // middle of a pair.
    const char* const refused[] = {nullptr, "ABCDEFGHIJKLM", "\x82\xA0\x82\xA0\x82\xA0\x82"};
    for (const char* mark : refused) {
        SCOPED_TRACE(mark ? mark : "(missing)");
        // The files and objects are set up by hand because Make clears the error record at its
        // end, and that record is what this test reads.
        Write("item.master", CATALOGUE);
        Write("system.txt", SystemWords(mark));
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
        // Cleared after the word table is made, so the error seen below comes from the catalogue
        // or the inventory.
        g_errorInfo->Reset();
        ItemMaster m;
        ItemPlayer p(&m);
        EXPECT_EQ(Error(), "item player()");
        EXPECT_STREQ(p.MarkText(), "*");
        ASSERT_TRUE(p.AddItem(8));
        EXPECT_TRUE(p.ToggleMark());
        EXPECT_STREQ(p.MarkAt(0), "*");
        EXPECT_TRUE(p.ToggleMark());
        EXPECT_STREQ(p.MarkAt(0), "");
        delete g_systemWords;
        g_systemWords = nullptr;
    }
    // A Shift-JIS mark of 6 bytes is taken; the rows without it hold the byte 0x80.
    Make("\x82\xA0\x82\xA0\x82\xA0");
    EXPECT_STREQ(g_noMarkText, "\x80");
    EXPECT_STREQ(player->MarkAt(5), "\x80");
}

TEST_F(ItemsTest, LastWeaponGuard) {
    Make();
    struct Case {
        const char* title;
        std::vector<int> rows;
        int cursor;
        int fieldWeapon; // -1: no field
        bool last;
    };
    // Every case starts with item 10 in slot 0, and that alone does not prevent a true result.
    // Item 12 helps when it is in another row, but not under the cursor. Item 10 is weapon 6, so
    // the final case has the equipped weapon as the current one and the guard still holds, while
    // current weapon 3 lifts it.
    const Case cases[] = {
        {"item 10 in slot 0 and only item 7", {7}, 0, -1, true},
        {"the cursor item is one of 1, 4, 10, 13", {13, 9}, 0, -1, false},
        {"another row holds item 12", {9, 12}, 0, -1, false},
        {"the cursor row's own item 12 does not count", {12, 9}, 0, -1, true},
        {"the current weapon passes", {7}, 0, 3, false},
        {"a current weapon that is not listed", {7}, 0, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        player->Reset();
        // Equipping removes the row again, so the rows of the case start at row 0 and its cursor
        // number fits them.
        Fill({10});
        ASSERT_TRUE(player->Equip(0, 10));
        for (int id : c.rows) {
            ASSERT_TRUE(player->AddItem(id));
        }
        player->SetCursor(c.cursor);
        std::unique_ptr<StatusBar> bar;
        std::unique_ptr<Field> field;
        if (c.fieldWeapon >= 0) {
            // Declared before the field, the bar is destroyed after it at the end of the round.
            bar.reset(new StatusBar);
            g_statusBar = bar.get();
            field.reset(new Field(4, 4, 4));
            g_field = field.get();
            g_field->player.value = (uint8_t)c.fieldWeapon;
        }
        EXPECT_EQ(player->IsLastWeapon(), c.last);
        // Both globals are cleared before the objects they point to are destroyed, so the next
        // round starts without a field.
        g_field = nullptr;
        g_statusBar = nullptr;
    }
}

TEST_F(ItemsTest, DrawingTheListMarksAndPanels) {
    QueueDraw();
    Make(MARK_JP);
    Fill({8, 7, 10, 9});
    player->SetCursor(0);
    ASSERT_TRUE(player->ToggleMark());
    player->DrawList(100, 40);
    // The marks end 24 pixels right of x.
    const int markWidth = g_draw->GetTextWidth(MARK_JP);
    // A mark without width would queue no glyph to look for.
    EXPECT_GT(markWidth, 0);
    std::vector<TexItem> sprites = Sprites();
    // The mark is aligned to the right: it ends at 100 + 24 = 124, so it starts at 124 less its
    // width.
    const float markX = 100.0f + 24 - (float)markWidth;
    bool markFound = false;
    for (const TexItem& s : sprites) {
        markFound = markFound || (s.x == markX && s.y == 44);
    }
    EXPECT_TRUE(markFound);
    // The picture of item 8 centred at (244, 90).
    const TexItem* icon = FindSource(sprites, 256 + 40 * 2, 40);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->x, 244 - 20);
    EXPECT_EQ(icon->y, 90 - 20);

    // The jewel shows the jewel count's picture, the last one past eleven.
    for (int jewels : {0, 3, 11, 40}) {
        SCOPED_TRACE(jewels);
        g_jewels = (uint8_t)jewels;
        // Without this the picture from the round before would still be in the queue and could be
        // found instead.
        g_draw->ClearQueues();
        player->SetCursor(1);
        player->DrawList(100, 40);
        // The pictures stand side by side from x = 992: 3 jewels give 1112, while 11 and 40 both
        // give 1432.
        const int left = 992 + 40 * (jewels < 12 ? jewels : 11);
        const std::vector<TexItem> queued = Sprites();
        const TexItem* jewel = FindSource(queued, left, 72);
        ASSERT_NE(jewel, nullptr);
        EXPECT_EQ(jewel->right - jewel->left, 40);
        EXPECT_EQ(jewel->bottom - jewel->top, 72);
    }

    // Panels: the player's slot with item 10, the partner's empty; the label moves while chosen.
    ASSERT_TRUE(player->Equip(0, 10));
    player->SetPartner(1);
    // Slot 1 is now being chosen, which moves its label 8 pixels right, from 26 to 34. The label
    // of slot 0 stays at 26.
    player->SetEquipMode(1);
    const int32_t saved = g_screenWidths[1];
    // DrawEquip shifts by half the width beyond 320, so this value means no shift. The old width
    // is kept because the global is shared with other tests.
    g_screenWidths[1] = 320;
    g_draw->ClearQueues();
    player->DrawEquip(18, 46);
    sprites = Sprites();
    EXPECT_EQ(g_draw->GetRectCount(0), 2) << "two panels";
    const TexItem* label0 = FindSource(sprites, 992, 24);
    const TexItem* label1 = FindSource(sprites, 992, 48);
    ASSERT_TRUE(label0 && label1);
    EXPECT_EQ(label0->x, 18 + 26 - 12);
    EXPECT_EQ(label1->x, 18 + 34 - 12) << "slot 1 is being chosen";
    // The second panel is 63 pixels below the first.
    EXPECT_EQ(label1->y, 46 + 63 + 22 - 12);
    EXPECT_NE(FindSource(sprites, 240, 96), nullptr) << "the arrow";
    const TexItem* weapon = FindSource(sprites, 256 + 40 * 4, 40);
    ASSERT_NE(weapon, nullptr);
    // The picture is drawn 8 pixels right of its resting place because no Update has run since
    // Equip.
    EXPECT_EQ(weapon->x, 18 + 74 + 8 - 20) << "still blinking";

    // In widescreen the panels move 80 pixels right by themselves.
    g_screenWidths[1] = 480;
    g_draw->ClearQueues();
    player->DrawEquip(18, 46);
    sprites = Sprites();
    g_screenWidths[1] = saved;
    // The earlier pointers went with the old contents of the vector, so the label is looked up
    // again. With a width of 480 the shift is (480 - 320) / 2 = 80, which puts it at 112.
    label0 = FindSource(sprites, 992, 24);
    ASSERT_NE(label0, nullptr);
    EXPECT_EQ(label0->x, 80 + 18 + 26 - 12);
}

// The inventory under the real touch pad: the marks keep to their rows while the list scrolls.
class ItemsInputTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        g_langSetting = new LangSetting;
        // The folder has to be chosen before the word table and, later in the test, the catalogue
        // are read.
        g_langSetting->SetFolder("text_EN");
        folder->WriteResourceText("text_EN/item.master", CATALOGUE);
        folder->WriteResourceText("text_EN/system.txt", SystemWords("ON"));
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
        g_touchPad->SetEnabledButtons(KEY_UP | KEY_DOWN);
        // The place of the Down button is taken from the pad, so the test does not depend on the
        // layout. The mask check makes sure button 1 really is Down.
        const TouchButton* down = g_touchPad->FindButton(1);
        ASSERT_TRUE(down && down->mask == KEY_DOWN);
        downX = down->x, downY = down->y;
    }
    void TearDown() override {
        delete g_systemWords;
        g_systemWords = nullptr;
        delete g_langSetting;
        g_langSetting = nullptr;
        InputTest::TearDown();
    }
    float downX = 0, downY = 0;
};

TEST_F(ItemsInputTest, TheMarksFollowTheListAndTheIconSlidesIn) {
    ItemMaster m;
    ItemPlayer p(&m);
    // Five rows are visible, so the sixth item, the toggle, starts below the window. Moving the
    // cursor from row 4 to row 5 forces the list to scroll by one.
    for (int id : {9, 9, 9, 9, 9, 8}) {
        ASSERT_TRUE(p.AddItem(id));
    }
    p.SetCursor(5);
    ASSERT_TRUE(p.ToggleMark());
    p.SetCursor(4);
    // Frame has to run before Update, so that the pad has taken in the press. The release is
    // queued before the next Frame, so Down is held for one frame and the cursor moves one row.
    g_pointerList->Press(downX, downY);
    Frame();
    p.Update(g_touchPad);
    g_pointerList->Release(downX, downY);
    EXPECT_EQ(p.CursorRow(), 5);
    EXPECT_EQ(p.IconSlide(), -9.0f);
    EXPECT_EQ(p.List()->GetTop(), 1);
    // Names and marks are separate lists. Both the top row and the scroll offset must agree in
    // every frame, or a mark would slide beside the wrong item. Each Update also moves the picture
    // by 1, so six of them take it from -9 to -3.
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(p.Marks()->GetTop(), p.List()->GetTop());
        EXPECT_EQ(p.Marks()->GetScroll(), p.List()->GetScroll());
        Frame();
        p.Update(g_touchPad);
    }
    EXPECT_EQ(p.IconSlide(), -3.0f);
    // The marked row is the fifth visible row of both columns.
    EXPECT_EQ(p.Marks()->GetLine(4)->CodeAt(0), 'O');
    EXPECT_EQ(p.Marks()->GetLine(3)->GetLength(), 0);

    p.SetEquipMode(0);
    Frame();
    p.Update(g_touchPad);
    EXPECT_EQ(p.CursorRow(), 5) << "the list ignores input while a slot is chosen";
    p.CancelEquipMode();
    EXPECT_EQ(p.GetEquipMode(), 0);
}

// --- Shop -------------------------------------------------------------------------------------------------

TEST_F(ItemsTest, ShopStockFromFile) {
    Make();
    ItemShop shop(master);
    // The first line is the title and each further line is one item number. The blank line keeps
    // its place in the stock, so the file gives four rows.
    Write("reef.shop", "Reef shop\n1\n14\n\n8\n");
    ASSERT_TRUE(shop.Load("reef"));
    EXPECT_STREQ(shop.Title(), "Reef shop");
    const ListMenu* names = shop.Names();
    const ListMenu* prices = shop.Prices();
    EXPECT_EQ(names->GetItemCount(), 4);
    EXPECT_EQ(prices->GetItemCount(), 4);
    const int keys[] = {1, 14, 0, 8};
    // Prices are padded with spaces to five characters, so their digits line up on the right.
    const char* texts[] = {"   10", "  140", "    0", "   80"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(names->KeyAt(i), keys[i]);
        EXPECT_STREQ(prices->TextAt(i), texts[i]);
        // A key in the price column is a price, so an item number must be taken from the name
        // column.
        EXPECT_EQ(prices->KeyAt(i), master->Price(keys[i])) << "prices are keyed by price";
    }
    EXPECT_STREQ(names->TextAt(2), "-") << "a line without digits is item 0";
    EXPECT_EQ(shop.CurrentRecord()->id, 1);
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(ItemsTest, BadShopsAreReportedAndKeepTheirCounts) {
    Make();
    ItemShop shop(master);
    // A valid shop is loaded first, so that the failing loads below have a count of 2 to preserve.
    Write("good.shop", "Good\n1\n2\n");
    ASSERT_TRUE(shop.Load("good"));
    std::string lines33 = "Big\n", lines32 = "Big\n";
    for (int i = 0; i < 33; ++i) {
        lines33 += "2\n";
    }
    for (int i = 0; i < 32; ++i) {
        // This makes 33 lines of which 32 are known items, just within the limit, while the other
        // text has 33 known items and exceeds it.
        lines32 += i == 5 ? "77\n2\n" : "2\n"; // an unknown line does not count
    }
    struct Case {
        const char* name;
        std::string file; // empty: no file
        bool ok;
        const char* error;
        int count;
    };
    // The order matters, since a refused load keeps the count of the last good one: "big" still
    // shows 2, and "notitle" the 32 of "ok32". The limits are tried on both sides: titles of 31
    // and 32 bytes, lines of 39 and 40. An unknown item is left out and reported, but the load
    // succeeds, so 3, 99, 5 gives 2 rows.
    const Case cases[] = {
        {"big", lines33, false, "invalid shop:big", 2},
        {"ok32", lines32, true, "inv-item:77", 32},
        {"notitle", "\n1\n", false, "invalid shop:notitle", 32},
        {"longtitle", std::string(32, 't') + "\n1\n", false, "invalid shop:longtitle", 32},
        {"title31", std::string(31, 't') + "\n1\n", true, "", 1},
        {"line39", "T\n" + std::string(38, '0') + "2\n", true, "", 1},
        {"line40", "T\n" + std::string(39, '0') + "2\n", false, "invalid shop:line40", 1},
        {"missing", "", false, "invalid shop:missing", 1},
        {"sixteenletters16", "T\n1\n", false, "invalid shop:sixteenletters16", 1},
        {"..", "T\n1\n", false, "invalid shop:..", 1},
        {"", "T\n1\n", false, "invalid shop:", 1},
        {"unknown", "T\n3\n99\n5\n", true, "inv-item:99", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No file is written for the name of 16 letters, for ".." or for the empty name. These
        // cases check that the name is reported as an invalid shop.
        if (!c.file.empty() && std::strlen(c.name) <= 15 && std::strcmp(c.name, "..") != 0 && c.name[0]) {
            Write(std::string(c.name) + ".shop", c.file);
        }
        g_errorInfo->Reset();
        EXPECT_EQ(shop.Load(c.name), c.ok);
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(shop.Names()->GetItemCount(), c.count);
        EXPECT_EQ(shop.Prices()->GetItemCount(), c.count);
    }
    // A null name is refused as well.
    EXPECT_FALSE(shop.Load(nullptr));
}

TEST_F(ItemsTest, ShopDrawsNamesPricesAndThePicture) {
    QueueDraw();
    Make();
    ItemShop shop(master);
    Write("s.shop", "S\n11\n");
    ASSERT_TRUE(shop.Load("s"));
    shop.Draw(88, 60);
    const std::vector<TexItem> sprites = Sprites();
    // Item 11 is in column 5 of row 1 of the picture sheet, so its source is (456, 40). Its centre
    // on screen is 172 right of and 72 below the shop's corner, which puts the sprite at (240,
    // 112).
    const TexItem* icon = FindSource(sprites, 256 + 40 * 5, 40);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->x, 88 + 172 - 20);
    EXPECT_EQ(icon->y, 60 + 72 - 20);
    EXPECT_EQ(g_draw->GetRectCount(0), 1) << "the names are framed, the prices not";
    // After Clear the title is empty and the first row holds item 0.
    shop.Clear();
    EXPECT_STREQ(shop.Title(), "");
    EXPECT_EQ(shop.Names()->KeyAt(0), 0);
}

} // namespace
