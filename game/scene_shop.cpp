// The shop: the entrance menu (buy, sell, leave), the stock with its prices, the inventory to sell from,
// and the shop's event sections of the resident script, which say every message and ask every question.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/items.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/status_bar.h"
#include "units/mpc.h"

#include <algorithm>
#include <memory>

// Section names of the event script, indexed by the section numbers given to Start, so the order
// here must match those numbers.
const char* const g_shopSections[SHOP_SECTION_COUNT] = {
    "shopStart", "shopNE",    "shopFull",   "shopBCnfm", "shopExist",  "shopCancel",
    "shopSell",  "shopSCant", "shopSPrice", "shopSFree", "shopSEquip", "shopSLast",
};

namespace {

// The two asking states wait for an event's answer while the list behind them stays drawn. Buying
// and selling themselves happen only in BuyAnswer and SellAnswer.
enum : int32_t { SHOP_ENTRANCE = 0, SHOP_BUY = 1, SHOP_BUY_ASK = 2, SHOP_SELL = 3, SHOP_SELL_ASK = 4 };
enum : int32_t { ENTRANCE_BUY = 0, ENTRANCE_SELL = 1, ENTRANCE_LEAVE = 2 };
constexpr int32_t FLAG_YES = 2;
// Cleared on entering the shop and set after a completed purchase, so it tells whether something
// was bought on this visit.
constexpr int32_t FLAG_BOUGHT = 3;
constexpr int32_t FLAG_LAST_WEAPON_GUARD = 11;

// The pointer alone cannot tell "nothing shown yet" from "an unknown row was shown", since both
// are null. shownAny separates the two.
struct ShopScene {
    int32_t state = SHOP_ENTRANCE;
    const ItemRecord* shown = nullptr;
    bool shownAny = false; // a record, or the no-text of an unknown row, was shown
};
ShopScene g_shop;
std::unique_ptr<ListMenu> g_shopMenu;

// A record the catalogue knows, or null for a row whose item number it does not hold.
const ItemRecord* Known(const ItemRecord* record) {
    return record && record->name ? record : nullptr;
}

void Start(int32_t section) {
    if (!g_eveReader) {
        return;
    }
    // The halted event that opened the shop keeps its priority: start at it, so that nothing is refused.
    const int32_t priority = std::max(1, g_eveReader->GetPriority());
    g_eveReader->StartSection(g_shopSections[section], priority);
}

// A question: only the answer given to it may buy or sell.
void Ask(int32_t section) {
    if (g_gameFlags) {
        // Clearing before the section starts keeps a yes from an earlier question from being taken
        // as the answer to this one.
        g_gameFlags->Clear(FLAG_YES);
    }
    Start(section);
}

bool FlagSet(int32_t n) {
    // Without game flags the result is false, so an unanswered question counts as no.
    return g_gameFlags && g_gameFlags->Test(n);
}

void SetRegT(const char* text) {
    if (g_eveReader) {
        g_eveReader->SetRegT(0, text ? text : "");
    }
}

// Forgets what was shown, so the next ShowRecord displays its text even if the cursor is still on
// the same record.
void NoneShown() {
    g_shop.shown = nullptr;
    g_shop.shownAny = false;
}

// Called every frame while the stock is open, but it touches the event reader only when the record
// changes. Without this test the description would start again each frame, and a message such as
// the one for too little money would be cut off at once.
void ShowRecord(const ItemRecord* record) {
    if (record == g_shop.shown && g_shop.shownAny) {
        return;
    }
    g_shop.shown = record;
    g_shop.shownAny = true;
    if (!g_eveReader) {
        return;
    }
    // Stops the running message first. For a row without a description nothing follows, so the
    // text of the previous row does not stay.
    g_eveReader->Stop();
    if (record && record->description) {
        g_eveReader->ShowText(record->description, true, true);
    }
}

void Leave() {
    if (g_eveReader) {
        // Lets the event that was halted for the shop go on before the scene changes.
        g_eveReader->Resume();
    }
    Scene_Sound(SE_DLG_CANCEL);
    Scene_Change(SCENE_FIELD, 0);
}

// False when the scene was left.
bool Entrance(uint32_t trigger) {
    if (g_shopMenu && g_shopMenu->Update(g_touchPad)) {
        Scene_Sound(SE_DLG_SELECT);
    }
    if (trigger & KEY_SWIM) {
        // Without a menu the key is -1, which matches no entry, so Swim does nothing.
        switch (g_shopMenu ? g_shopMenu->SelectedKey() : -1) {
        case ENTRANCE_BUY:
            g_shop.state = SHOP_BUY;
            Scene_Sound(SE_DLG_OK);
            g_shopMenu->ResetAnim();
            break;
        case ENTRANCE_SELL:
            if (g_itemPlayer && g_itemPlayer->IsEquipped(0)) {
                g_shop.state = SHOP_SELL;
                Start(SHOP_SELL_OPENS);
                Scene_Sound(SE_DLG_OK);
                g_shopMenu->ResetAnim();
            } else {
                Scene_Sound(SE_DLG_ERROR);
            }
            break;
        case ENTRANCE_LEAVE:
            Leave();
            return false;
        default:
            break;
        }
    } else if (trigger & KEY_SHOT) {
        Leave();
        return false;
    }
    return true;
}

// False when the frame ends at once.
bool BuyList(uint32_t trigger) {
    if (!g_itemShop) {
        return true;
    }
    g_itemShop->Update(g_touchPad);
    const ItemRecord* record = Known(g_itemShop->CurrentRecord());
    // The description follows the cursor before Swim is handled, so it belongs to the record that
    // would be bought.
    ShowRecord(record);
    if (trigger & KEY_SWIM) {
        if (!record) {
            ErrorInfo_Set("selected inv-item");
            return false;
        }
        // The refusals are tested in a fixed order: already owned, then no room, then not enough
        // money. A player who owns the item hears that first, even with a full inventory.
        if (g_itemPlayer && g_itemPlayer->HasItem(record->id)) {
            Start(SHOP_EXIST);
        } else if (g_itemPlayer && g_itemPlayer->IsFull()) {
            Start(SHOP_FULL);
        } else if (g_money >= record->price) {
            g_shop.state = SHOP_BUY_ASK;
            // The name goes into the text register before the question starts, so that its script
            // can use it.
            SetRegT(record->name);
            Ask(SHOP_BUY_CONFIRM);
            g_itemShop->ResetCursorAnim();
        } else {
            Start(SHOP_NO_MONEY);
        }
    } else if (trigger & KEY_SHOT) {
        g_shop.state = SHOP_ENTRANCE;
        NoneShown();
        Start(SHOP_OPENS);
        Scene_Sound(SE_DLG_CANCEL);
    }
    return true;
}

bool EventLocked() {
    return g_eveReader && g_eveReader->GetLockMode() != 0;
}

// Waits until the question no longer locks, then acts on the flag. Yes ends in the entrance state
// unless the purchase fails, which returns to the stock. No also returns to the stock. The buttons
// are set again for the menu in every case.
void BuyAnswer() {
    if (EventLocked()) {
        return;
    }
    const ItemRecord* record = g_itemShop ? Known(g_itemShop->CurrentRecord()) : nullptr;
    if (FlagSet(FLAG_YES)) {
        NoneShown();
        g_shop.state = SHOP_ENTRANCE;
        // The question's script may have spent money or filled the list: pay only for what was added.
        if (!record) {
            ErrorInfo_Set("selected inv-item");
        } else if (g_money < record->price) {
            g_shop.state = SHOP_BUY;
            Start(SHOP_NO_MONEY);
        } else if (!g_itemPlayer || !g_itemPlayer->AddItem(record->id)) {
            g_shop.state = SHOP_BUY;
            Start(SHOP_FULL);
        } else {
            g_money -= record->price;
            if (g_gameFlags) {
                g_gameFlags->Set(FLAG_BOUGHT);
            }
        }
    } else {
        // The shown record is not forgotten here, so ShowRecord leaves the cancel message alone
        // until the cursor moves to another record.
        Start(SHOP_CANCEL);
        g_shop.state = SHOP_BUY;
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
}

// Handles one frame of the inventory list. The tests go from an empty row and an unknown record to
// items that may not be sold, and only then is the question asked. It returns false when the frame
// must end without drawing.
bool SellList(uint32_t trigger) {
    if (!g_itemPlayer) {
        return true;
    }
    g_itemPlayer->Update(g_touchPad);
    const int32_t item = g_itemPlayer->ItemAt(g_itemPlayer->CursorRow());
    const ItemRecord* record = Known(g_itemPlayer->CurrentRecord());
    if (trigger & KEY_SWIM) {
        if (item == 0) {
            Scene_Sound(SE_DLG_ERROR);
        } else if (!record) {
            ErrorInfo_Set("selected inv-item");
            return false;
        } else if (record->type == ITEM_TYPE_KEY) {
            Start(SHOP_CANNOT_SELL);
        } else if (record->type == ITEM_TYPE_TOGGLE && g_itemPlayer->IsCurrentMarked()) {
            // A toggle item can be sold only while it is not marked; the other types skip this
            // test.
            Start(SHOP_MARKED);
        } else if (FlagSet(FLAG_LAST_WEAPON_GUARD) && g_itemPlayer->IsLastWeapon()) {
            // The last weapon is refused only while game flag 11 is set, so a script can switch
            // this protection on or off.
            Start(SHOP_LAST_WEAPON);
        } else {
            g_shop.state = SHOP_SELL_ASK;
            const int32_t sale = Shop_SalePrice(record->price);
            SetRegT(record->name);
            g_itemPlayer->ResetCursorAnim();
            // A price of 0 or 1 gives a sale value of 0, and the question for giving the item away
            // is asked instead. Otherwise the amount goes into number register 0 before the price
            // question starts.
            if (sale != 0) {
                if (g_eveReader) {
                    g_eveReader->SetRegN(0, sale);
                }
                Ask(SHOP_SELL_PRICE);
            } else {
                Ask(SHOP_SELL_FREE);
            }
        }
    } else if (trigger & KEY_SHOT) {
        g_shop.state = SHOP_ENTRANCE;
        Scene_Sound(SE_DLG_CANCEL);
        Start(SHOP_OPENS);
    }
    return true;
}

// Waits for the question like BuyAnswer. Yes removes the row and adds the money, then returns to
// the entrance; no goes back to the inventory.
void SellAnswer() {
    if (EventLocked()) {
        return;
    }
    if (FlagSet(FLAG_YES)) {
        if (g_itemPlayer) {
            const ItemRecord* record = Known(g_itemPlayer->CurrentRecord());
            const int32_t row = g_itemPlayer->CursorRow();
            // The row is checked again after the question, so money is paid only for a known item
            // that is still there. Record and row are read before RemoveRow, since the row may
            // hold another item afterwards.
            if (record && g_itemPlayer->ItemAt(row) != 0) {
                g_itemPlayer->RemoveRow(row);
                g_money += Shop_SalePrice(record->price);
            }
        }
        g_shop.state = SHOP_ENTRANCE;
        NoneShown();
    } else {
        Start(SHOP_CANCEL);
        g_shop.state = SHOP_SELL;
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
}

} // namespace

int32_t Shop_SalePrice(int32_t price) {
    // Sixty percent of the price, rounded toward zero for positive prices. The product comes
    // before the division: 125 gives 750 / 10 = 75, and 9 gives 54 / 10 = 5. Dividing first would
    // turn 9 into 0. SellList and SellAnswer both use this, so the amount asked is the amount
    // paid.
    return price * 6 / 10;
}

int32_t SceneShop_GetState() {
    return g_shop.state;
}

void SceneShop_Init() {
    g_shopMenu = std::make_unique<ListMenu>();
    if (!g_shopMenu->LoadFile("shop-ent", true)) {
        ErrorInfo_Set("scene shop init()");
    }
}

void SceneShop_Free() {
    g_shopMenu.reset();
}

// The scene parameter carries a pointer to the name of the stock to load. It must point to a valid
// string during this call.
void SceneShop_Enter(intptr_t name) {
    if (g_itemShop) {
        g_itemShop->Load((const char*)name);
    }
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
    if (g_shopMenu) {
        g_shopMenu->SetCursor(0);
    }
    if (g_eveReader) {
        g_eveReader->ClearRequest();
    }
    // Pending requests are dropped before the opening section starts, so none left by the earlier
    // event is handled here.
    Start(SHOP_OPENS);
    if (g_gameFlags) {
        g_gameFlags->Clear(FLAG_BOUGHT);
    }
    if (g_statusBar && g_itemShop) {
        // The stock must be loaded by now, because the header takes its title.
        g_statusBar->SetHeader(g_itemShop->Title());
    }
    g_shop.state = SHOP_ENTRANCE;
    NoneShown();
}

// Runs one frame: the state handler first, then the event reader, then the drawing. A handler that
// returns false, because the scene was left or the record is unknown, skips the other two.
void SceneShop_Act() {
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    Scene_ClearBack();
    switch (g_shop.state) {
    case SHOP_ENTRANCE:
        if (!Entrance(trigger)) {
            return;
        }
        break;
    case SHOP_BUY:
        if (!BuyList(trigger)) {
            return;
        }
        break;
    case SHOP_BUY_ASK:
        BuyAnswer();
        break;
    case SHOP_SELL:
        if (!SellList(trigger)) {
            return;
        }
        break;
    case SHOP_SELL_ASK:
        SellAnswer();
        break;
    default:
        break;
    }
    if (g_eveReader) {
        // Runs after the handler, so a section started there is updated before this frame is
        // drawn. Its answer is read in a later frame at the earliest.
        g_eveReader->Update();
    }
    // Centers the 320 wide layout: a screen width of 400 gives (400 - 320) / 2 = 40, and a width
    // of 320 gives 0.
    const float x0 = (float)((g_screenWidths[0] - 320) / 2);
    if (g_statusBar) {
        g_statusBar->DrawHeader();
    }
    if (g_shopMenu) {
        g_shopMenu->Draw(x0 + 24, 60);
    }
    // The list stays visible behind its question, so the asking states draw the same list as the
    // choosing ones.
    if (g_shop.state == SHOP_BUY || g_shop.state == SHOP_BUY_ASK) {
        if (g_itemShop) {
            g_itemShop->Draw(x0 + 88, 60);
        }
    } else if (g_shop.state == SHOP_SELL || g_shop.state == SHOP_SELL_ASK) {
        if (g_itemPlayer) {
            g_itemPlayer->DrawList(x0 + 88, 60);
        }
    }
    Scene_Print(x0 + 88, 32, Scene_Word(9));
}
