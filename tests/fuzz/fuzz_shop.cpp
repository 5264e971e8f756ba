// A ".shop" file from arbitrary bytes over a small catalogue: the stock's reader, its frame and drawing.
#include "game/items.h"
#include "game/list_menu.h"
#include "harness.h"
#include "items_fixture.h"

#include <cstring>

namespace {

const char CATALOGUE[] = "4\nh\n0^v^0^-^x\n1^a^5^Gun^y\n2^n^32767^Rock^z\n3^e^-5^Toggle^w\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ItemMaster* master = FuzzItems_Master(CATALOGUE);
    Fuzz_WriteResource("text_EN", "fuzz.shop", data, size);
    ItemShop shop(master);
    const bool loaded = shop.Load("fuzz");
    if (std::strlen(shop.Title()) >= ITEM_SHOP_TITLE_SIZE || (loaded && shop.Title()[0] == 0)) {
        __builtin_trap();
    }
    const ListMenu* names = shop.Names();
    const ListMenu* prices = shop.Prices();
    if (names->GetItemCount() != prices->GetItemCount() || names->GetItemCount() > ITEM_ROWS) {
        __builtin_trap();
    }
    for (int32_t row = 0; row < names->GetItemCount(); ++row) {
        const int32_t id = names->KeyAt(row);
        if (!master->IsKnown(id) || !names->TextAt(row) ||
            std::strlen(prices->TextAt(row)) >= (size_t)prices->GetItemBytes()) {
            __builtin_trap(); // every row has a record, a name and a whole price
        }
    }
    for (int32_t frame = 0; frame < 3; ++frame) {
        shop.Update(nullptr);
        shop.Draw(88, 60);
        shop.CurrentRecord();
    }
    return 0;
}
