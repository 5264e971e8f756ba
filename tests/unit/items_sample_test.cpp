// The sample catalogues and shops: both languages load clean and agree, names fit the shop's column,
// descriptions fit the message window, and every shop item is in the catalogue.
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "game/items.h"
#include "game/list_menu.h"
#include "support/test_env.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Loads the English and Japanese catalogues through one LangSetting and measures their texts with
// one QvDraw, both globals that SetUp creates and TearDown frees. Load switches the folder and
// returns a catalogue of its own, so a test can hold both languages at once and compare them
// record by record.
class ItemsSampleTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        g_langSetting = new LangSetting;
        g_draw = new QvDraw(10, 3);
        g_draw->SetFont(5, 8, 5);
        g_draw->LoadUnicodeMap(1);
    }
    void TearDown() override {
        delete g_draw;
        g_draw = nullptr;
        delete g_langSetting;
        g_langSetting = nullptr;
        HeadlessTest::TearDown();
    }
    // The folder must be set before the ItemMaster is made, because its constructor reads the
    // file. The error record is reset first, so an error found afterwards comes from this load.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<ItemMaster> Load(const char* language) {
        g_langSetting->SetFolder(language);
        g_errorInfo->Reset();
        auto master = std::make_unique<ItemMaster>();
        EXPECT_FALSE(g_errorInfo->IsSet()) << language << ": " << g_errorInfo->GetText();
        return master;
    }
};

TEST_F(ItemsSampleTest, BothCataloguesLoadCleanAndAgree) {
    const std::unique_ptr<ItemMaster> en = Load("text_EN");
    const std::unique_ptr<ItemMaster> jp = Load("text_JP");
    // The loop below indexes both catalogues by the English count, so unequal counts have to end
    // the test here.
    ASSERT_EQ(en->Count(), jp->Count());
    ASSERT_GE(en->Count(), 18);
    bool priceOne = false;
    for (int i = 0; i < en->Count(); ++i) {
        SCOPED_TRACE(i);
        const ItemRecord* a = en->Record(i);
        const ItemRecord* b = jp->Record(i);
        ASSERT_TRUE(a->name && b->name);
        EXPECT_EQ(a->id, i);
        EXPECT_EQ(b->id, i);
        EXPECT_EQ(a->type, b->type);
        EXPECT_EQ(a->price, b->price);
        EXPECT_GE(a->price, 0);
        priceOne = priceOne || a->price == 1;
        // Null means the item has no event, so presence is compared before the text. The event
        // string must be the same in both languages.
        EXPECT_EQ(a->event != nullptr, b->event != nullptr);
        if (a->event && b->event) {
            EXPECT_STREQ(a->event, b->event);
        }
        for (const ItemRecord* r : {a, b}) {
            EXPECT_LE(g_draw->GetTextWidth(r->name), 88) << r->name;
            // At most 3 rows of 36 half-width or 24 full-width glyphs: 216 pixels of glyphs.
            std::string description = r->description;
            // Splits at '>' the way rows are marked in the file. "Food.>Two rows." has 15 bytes:
            // the first row ends at 5, the next starts at 6 and runs to 15, then start is 16 and
            // the loop ends with 2 rows. An empty description counts as one row.
            int rows = 0;
            size_t start = 0;
            while (start <= description.size()) {
                const size_t end = std::min(description.find('>', start), description.size());
                const std::string row = description.substr(start, end - start);
                EXPECT_LE(g_draw->GetTextWidth(row.c_str()), 36 * 6) << row;
                ++rows;
                start = end + 1;
            }
            EXPECT_LE(rows, 3) << r->description;
        }
    }
    EXPECT_TRUE(priceOne);
    const int weapons[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14};
    for (int id : weapons) {
        EXPECT_EQ(en->Type(id), ITEM_TYPE_WEAPON) << id;
    }
    EXPECT_EQ(en->Type(8), ITEM_TYPE_TOGGLE);
    EXPECT_EQ(en->Type(15), ITEM_TYPE_TOGGLE);
    int consumables = 0, keys = 0;
    for (int i = 0; i < en->Count(); ++i) {
        // Consumables and key items must name an event, while other types may leave it out.
        if (en->Type(i) == ITEM_TYPE_CONSUMABLE || en->Type(i) == ITEM_TYPE_KEY) {
            EXPECT_NE(en->Record(i)->event, nullptr) << i;
            consumables += en->Type(i) == ITEM_TYPE_CONSUMABLE;
            keys += en->Type(i) == ITEM_TYPE_KEY;
        }
    }
    EXPECT_GE(consumables, 1);
    EXPECT_GE(keys, 1);
}

TEST_F(ItemsSampleTest, EveryShopItemIsInTheCatalogue) {
    for (const char* language : {"text_EN", "text_JP"}) {
        SCOPED_TRACE(language);
        const std::unique_ptr<ItemMaster> master = Load(language);
        // Declared after the catalogue it points to, so it is destroyed first.
        ItemShop shop(master.get());
        const struct {
            const char* name;
            int items;
        } shops[] = {{"reef", 7}, {"deep", 3}};
        for (const auto& s : shops) {
            g_errorInfo->Reset();
            ASSERT_TRUE(shop.Load(s.name));
            EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
            EXPECT_EQ(shop.Names()->GetItemCount(), s.items);
            EXPECT_GT(std::strlen(shop.Title()), 0u);
            for (int row = 0; row < s.items; ++row) {
                const int id = shop.Names()->KeyAt(row);
                // A stock line without digits loads as item 0 instead of failing, so 0 is ruled
                // out here.
                EXPECT_NE(id, 0);
                EXPECT_TRUE(master->IsKnown(id)) << id;
            }
        }
    }
}

} // namespace
