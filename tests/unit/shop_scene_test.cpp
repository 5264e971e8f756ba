// The shop scene in the game's own frames on the sample Resource folder: the entrance, buying and selling
// through the resident script's questions, the refusals, and the sections started behind a halted event of
// any priority.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/status_bar.h"
#include "support/game_env.h"
#include "support/scene_game_env.h"
#include "units/mpc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Upper bound for waiting loops. A script that never gets to the awaited state then ends in a
// failed check and not in an endless test.
constexpr int32_t FRAME_LIMIT = 600;
// Rows of "reef.shop": 1, 2, 4, 6, 8, 16, 10.
constexpr int32_t ROW_BUBBLE = 0, ROW_STONE = 1;

// Each test starts in the field with no event running, no error and no money. The scene's states
// as used here are 0 for the entrance, 1 for the buy list, 2 for the buy question, 3 for the sell
// list and 4 for the sell question. An `ASSERT` that fails inside a helper leaves just that
// helper; the test itself runs on.
class ShopSceneTest : public SceneGameEnv {
protected:
    void SetUp() override {
        SceneGameEnv::SetUp();
        // A failed `ASSERT` in the base class returns from its own `SetUp` but not from this one,
        // so without the check the lines below would use a game that was not built.
        if (HasFatalFailure()) {
            return;
        }
        Prof_NewGame();
        Scene_Change(SCENE_FIELD, 0);
        // One frame lets the field scene begin. Whatever event or error its arrival causes is
        // cleared afterwards, so the order of these lines matters.
        Frame();
        g_eveReader->End();
        g_errorInfo->Reset();
        g_money = 0;
    }
    // The item into the list and from there into slot 0.
    static void EquipSlot0(int32_t id) {
        // A slot is filled from the list, so the item has to be in there first. Equipping takes it
        // out again: tests that add another item afterwards find that one in row 0.
        ASSERT_TRUE(g_itemPlayer->AddItem(id));
        ASSERT_TRUE(g_itemPlayer->Equip(0, id));
    }
    static std::string Running() { return GameEnv_RunningSection(); }
    static void Open(const char* name) {
        // The name travels as a bare pointer in the scene's number argument, so the string must
        // still exist when the scene reads it. The literals passed here do.
        Scene_Change(SCENE_SHOP, (intptr_t)name);
        Frame();
        ASSERT_EQ(g_scene, SCENE_SHOP);
    }
    // From the entrance into the buy list, the cursor on the row.
    static void ToBuyRow(int32_t row) {
        // Buying is the first item of the entrance, so the confirm key alone is enough. The shop
        // must be in state 0 when this is called.
        Press(KEY_SWIM);
        ASSERT_EQ(SceneShop_GetState(), 1);
        g_itemShop->SetCursor(row);
        Frame();
    }
    // Answers the question that is running: yes is its first item.
    static void Answer(bool yes) {
        for (int32_t i = 0; i < FRAME_LIMIT && g_eveReader->GetState() != EVE_CHOICE; ++i) {
            Frame();
        }
        ASSERT_EQ(g_eveReader->GetState(), EVE_CHOICE);
        // The key is held back until the waiting time of a freshly opened choice is over, with two
        // frames to spare.
        for (int32_t i = 0; i < EVE_CHOICE_WAIT_FRAMES + 2; ++i) {
            Frame();
        }
        if (!yes) {
            Press(KEY_DOWN);
        }
        Press(KEY_SWIM);
        // Taken after the key, to wait for the shop to act on the answer. Running into the limit
        // is not reported here, so the caller has to check what came of it.
        const int32_t asked = SceneShop_GetState();
        for (int32_t i = 0; i < FRAME_LIMIT && SceneShop_GetState() == asked; ++i) {
            Frame();
        }
    }
};

// Walks all the ways out of the entrance. Selling is refused as long as slot 0 is empty, and the
// cancel key goes back one level at a time: from the sell list to the entrance, from there to the
// field.
TEST_F(ShopSceneTest, EntranceSellNeedsSlotZeroAndShotLeavesResumingTheScript) {
    Open("reef");
    EXPECT_EQ(std::string(g_statusBar->GetHeader()), "Reef shop");
    EXPECT_EQ(Running(), "shopStart");
    // Looks at the low six button bits: 0x3A is 111010 in binary, so bits 0 and 2 are off and the
    // other four on.
    EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0x3F, 0x3Au);
    // Called to drop the sounds recorded so far, so that the last one read below belongs to the
    // refusal.
    Played();
    Press(KEY_DOWN);
    Press(KEY_SWIM); // sell, with slot 0 empty
    EXPECT_EQ(SceneShop_GetState(), 0);
    std::vector<int> played = Played();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), 29);

    EquipSlot0(1);
    // The refusal has left the cursor on "sell", so no second press of the down key is needed.
    Press(KEY_SWIM);
    EXPECT_EQ(SceneShop_GetState(), 3);
    EXPECT_EQ(Running(), "shopSell");
    Press(KEY_SHOT);
    EXPECT_EQ(SceneShop_GetState(), 0);
    EXPECT_EQ(Running(), "shopStart");

    // As if the shop command stood at the start of "shopCancel".
    g_eveReader->SetResumePos(g_eveReader->GetSection(g_eveReader->FindSection("shopCancel"))->offset);
    // Leaving does not end the event: the reader picks up at the resume position, which is why the
    // section set above is the one that runs in the field.
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_NE(g_eveReader->GetState(), EVE_IDLE) << "the script behind the shop command goes on";
    EXPECT_EQ(Running(), "shopCancel");
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// A refusal starts its own section and stays in the buy list, while a permitted purchase moves on
// to the question. The stone costs 300, so 299 and 300 lie on the two sides of the limit.
TEST_F(ShopSceneTest, BuyRefusalsAndExactMoney) {
    struct Case {
        const char* what;
        int32_t money;
        bool equipBubble; // item 1 in slot 0
        bool fill;        // every inventory row taken
        int32_t row;
        const char* section;
        int32_t state;
    } cases[] = {
        {"owned in a slot", 1000, true, false, ROW_BUBBLE, "shopExist", 1},
        {"full", 1000, false, true, ROW_STONE, "shopFull", 1},
        {"one short", 299, false, false, ROW_STONE, "shopNE", 1},
        {"exact", 300, false, false, ROW_STONE, "shopBCnfm", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties list and slots, or the item equipped in the first case would still be there in
        // the next ones.
        g_itemPlayer->Reset();
        if (c.equipBubble) {
            EquipSlot0(1);
        }
        // The same item may fill several rows, so one id is enough to use up the list.
        for (int32_t i = 0; c.fill && i < ITEM_ROWS; ++i) {
            g_itemPlayer->AddItem(16);
        }
        g_money = c.money;
        // From the second case on, the shop is still open from the one before; opening it again
        // must lead back to a fresh entrance.
        Open("reef");
        ToBuyRow(c.row);
        Press(KEY_SWIM);
        EXPECT_EQ(Running(), c.section);
        EXPECT_EQ(SceneShop_GetState(), c.state);
        // Asking costs nothing yet; the money is taken after the yes.
        EXPECT_EQ(g_money, c.money);
    }
    // The exact price: yes takes all the money, adds the stone and sets flag 3.
    Answer(true);
    EXPECT_EQ(SceneShop_GetState(), 0);
    EXPECT_EQ(g_money, 0);
    EXPECT_TRUE(g_itemPlayer->HasItem(2));
    EXPECT_TRUE(g_gameFlags->Test(3));
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// A no returns to the list without moving the cursor, so the same row can be asked about again.
// The second half covers the flag through which the script reports a yes, game flag 2.
TEST_F(ShopSceneTest, NoKeepsTheCursorAndAnEarlierYesBuysNothing) {
    g_money = 1000;
    Open("reef");
    ToBuyRow(ROW_STONE);
    Press(KEY_SWIM);
    Answer(false);
    EXPECT_EQ(SceneShop_GetState(), 1);
    EXPECT_EQ(Running(), "shopCancel");
    EXPECT_EQ(g_itemShop->CurrentRecord()->id, 2) << "the same cursor";
    EXPECT_EQ(g_money, 1000);
    EXPECT_FALSE(g_itemPlayer->HasItem(2));
    EXPECT_FALSE(g_gameFlags->Test(3));

    // A yes left in flag 2 from elsewhere: the question is asked again all the same.
    g_gameFlags->Set(2);
    Press(KEY_SWIM);
    EXPECT_EQ(SceneShop_GetState(), 2);
    // Asking clears the flag. If the old yes stayed, the shop would find its answer at once and
    // sell the stone without the player having chosen.
    EXPECT_FALSE(g_gameFlags->Test(2));
    // A few frames without a key, because a leftover yes would take effect in one of them.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(SceneShop_GetState(), 2) << "waits for the answer";
    EXPECT_EQ(g_money, 1000);
}

// The conditions are checked twice, before the question and again after the yes. The question is a
// script and can hand out items or take money in between, so the first check may no longer hold.
TEST_F(ShopSceneTest, TheQuestionsScriptFillingTheListOrSpendingBuysNothing) {
    struct Case {
        const char* what;
        bool fill;
        int32_t spend;
        const char* section;
    } cases[] = {
        {"list filled", true, 0, "shopFull"},
        {"money spent", false, 500, "shopNE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_itemPlayer->Reset();
        // Enough to be asked, since 600 covers the 300. After 500 are spent, 100 remain and the
        // purchase must fail.
        g_money = 600;
        Open("reef");
        ToBuyRow(ROW_STONE);
        Press(KEY_SWIM);
        ASSERT_EQ(SceneShop_GetState(), 2);
        // Done while the question is open, in place of a script that would do it.
        for (int32_t i = 0; c.fill && i < ITEM_ROWS; ++i) {
            g_itemPlayer->AddItem(16);
        }
        g_money -= c.spend;
        // Read after the spending, so the comparison below shows just whether the shop itself took
        // something.
        const int32_t before = g_money;
        Answer(true);
        EXPECT_EQ(g_money, before);
        EXPECT_FALSE(g_itemPlayer->HasItem(2));
        EXPECT_FALSE(g_gameFlags->Test(3));
        // The late refusal uses the same section as the one before the question.
        EXPECT_EQ(Running(), c.section);
    }
}

// Covers the price formula, the reasons for refusing a sale, and one sale answered first with no
// and then with yes.
TEST_F(ShopSceneTest, SalesAndTheirRefusals) {
    EXPECT_EQ(Shop_SalePrice(1), 0);
    // The shop pays 60 percent, rounded down: 5 gives 3, 99 gives 59 from 59.4, and 1 gives 0 from
    // 0.6. With 32767 the product before the division no longer fits into 16 bits.
    EXPECT_EQ(Shop_SalePrice(5), 3);
    EXPECT_EQ(Shop_SalePrice(99), 59);
    EXPECT_EQ(Shop_SalePrice(32767), 19660);

    struct Case {
        const char* what;
        int32_t item;
        bool mark;  // the row's toggle mark
        bool guard; // game flag 11
        const char* section;
        int32_t state;
        // The amount as text, as the script prints it; null where the case does not look at it.
        const char* regN;
    } cases[] = {
        {"empty row", 0, false, false, "shopSell", 3, nullptr},
        {"key item", 17, false, false, "shopSCant", 3, nullptr},
        {"marked magnet", 8, true, false, "shopSEquip", 3, nullptr},
        {"unmarked magnet", 8, false, false, "shopSPrice", 4, "480"},
        {"price 1", 6, false, false, "shopSFree", 4, nullptr},
        {"price 5", 9, false, false, "shopSPrice", 4, "3"},
        {"last weapon, guard off", 2, false, false, "shopSPrice", 4, "180"},
    };
    // A refusal stays in state 3 and a question leads to state 4. An item priced 1 brings 0, but
    // it can still be sold: it gets its own question and no refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_itemPlayer->Reset();
        // Without something in slot 0 the entrance would refuse the sell list, and no case would
        // get as far as its row.
        EquipSlot0(1);
        if (c.item) {
            g_itemPlayer->AddItem(c.item);
        }
        if (c.mark) {
            // The mark goes on the row under the cursor, so the cursor comes first.
            g_itemPlayer->SetCursor(0);
            ASSERT_TRUE(g_itemPlayer->ToggleMark());
        }
        if (c.guard) {
            g_gameFlags->Set(11);
        } else {
            g_gameFlags->Clear(11);
        }
        Open("reef");
        Press(KEY_DOWN);
        Press(KEY_SWIM);
        ASSERT_EQ(SceneShop_GetState(), 3);
        g_itemPlayer->SetCursor(0);
        Frame();
        // Drops the sounds of the menu, leaving just those of the next key.
        Played();
        Press(KEY_SWIM);
        EXPECT_EQ(Running(), c.section);
        EXPECT_EQ(SceneShop_GetState(), c.state);
        if (c.item == 0) {
            std::vector<int> played = Played();
            ASSERT_FALSE(played.empty());
            EXPECT_EQ(played.back(), 29);
        }
        if (c.regN) {
            // Checked for null first, because building a string from a null pointer is undefined.
            ASSERT_NE(g_eveReader->GetRegN(0), nullptr);
            EXPECT_EQ(std::string(g_eveReader->GetRegN(0)), c.regN);
        }
    }
    // The price-5 worm, answered no and then yes.
    g_itemPlayer->Reset();
    EquipSlot0(1);
    g_itemPlayer->AddItem(9);
    // Not zero, so that adding the 3 can be told from setting the money to 3: 10 + 3 = 13.
    g_money = 10;
    Open("reef");
    Press(KEY_DOWN);
    Press(KEY_SWIM);
    g_itemPlayer->SetCursor(0);
    Press(KEY_SWIM);
    Answer(false);
    EXPECT_EQ(SceneShop_GetState(), 3);
    EXPECT_TRUE(g_itemPlayer->HasItem(9));
    // After the no, list and cursor are unchanged, so one key asks the same question again.
    Press(KEY_SWIM);
    Answer(true);
    // A completed sale goes back to the entrance and not to the sell list, as a purchase does.
    EXPECT_EQ(SceneShop_GetState(), 0);
    EXPECT_FALSE(g_itemPlayer->HasItem(9));
    EXPECT_EQ(g_money, 13);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// The shop is opened by a script command, so an event is always halted behind it. The shop's own
// sections must start all the same, whatever priority that event has; otherwise the shop would
// open without its text and questions.
TEST_F(ShopSceneTest, SectionsStartBehindAHaltedEventOfAnyPriority) {
    for (int32_t priority : {1, 3, 4}) {
        SCOPED_TRACE(priority);
        ASSERT_TRUE(g_eveReader->StartSection("shopSell", priority));
        g_eveReader->Halt(); // as the shop command leaves it
        // Money and items are set in each round, as the one before leaves 100 and item 3, and an
        // owned item would be refused.
        g_money = 1000;
        g_itemPlayer->Reset();
        Open("deep");
        EXPECT_EQ(Running(), "shopStart");
        EXPECT_EQ(std::string(g_statusBar->GetHeader()), "Deep shop");
        Press(KEY_SWIM);
        g_itemShop->SetCursor(0); // item 3, 900
        Frame();
        Press(KEY_SWIM);
        ASSERT_EQ(SceneShop_GetState(), 2);
        EXPECT_EQ(Running(), "shopBCnfm");
        Answer(true);
        EXPECT_TRUE(g_itemPlayer->HasItem(3));
        // 1000 minus the price of 900.
        EXPECT_EQ(g_money, 100);
        // Ends what is still running, so the next priority starts on a free reader.
        g_eveReader->End();
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace

namespace {

// The keeper's touch event opens "reef": a purchase, a refusal, a sale and leaving, after which the script
// goes on behind its shop command and the purchase arms the field trigger that opens "deep".
TEST_F(ShopSceneTest, ReefFromTheKeeperThenDeepFromTheFieldTrigger) {
    ASSERT_TRUE(g_field->Load("dmPen1", "FromPen0", "FromPen0"));
    // Runs frames until the condition holds, for at most 1800. The condition is asked once more
    // for the result, so it must not change anything; reaching the limit gives false.
    auto until = [](auto done) {
        for (int32_t i = 0; i < FRAME_LIMIT * 3 && !done(); ++i) {
            Frame();
        }
        return done();
    };
    // The event of the arrival has to finish first, since the next one is to come from touching
    // the keeper.
    ASSERT_TRUE(until([] { return g_eveReader->GetState() == EVE_IDLE; }));
    g_errorInfo->Reset(); // the arrival measures from the marker of a field change that did not happen
    g_money = 1000;
    FldUnit* keeper = Field::FindActiveByName(g_field->npcs.data(), g_field->npcEnd, "Keeper");
    ASSERT_NE(keeper, nullptr);
    // Placed right on the keeper, which sets off his touch event in one of the next frames.
    g_field->PlacePlayer(keeper->x, keeper->y);
    // This choice can be cancelled and so has another state than the shop's questions. `Answer`
    // would wait for the wrong one, which is why the waiting and the key follow by hand.
    ASSERT_TRUE(until([] { return g_eveReader->GetState() == EVE_CHOICE_CANCEL; }));
    for (int32_t i = 0; i < EVE_CHOICE_WAIT_FRAMES + 2; ++i) {
        Frame();
    }
    Press(KEY_SWIM); // "Trade"
    ASSERT_TRUE(until([] { return g_scene == SCENE_SHOP; }));
    EXPECT_EQ(std::string(g_statusBar->GetHeader()), "Reef shop");
    // Moves the player off the keeper, so that returning to the field does not touch him again and
    // reopen the talk.
    g_field->PlacePlayer(keeper->x + 64, keeper->y);

    ToBuyRow(ROW_STONE);
    Press(KEY_SWIM);
    Answer(true);
    EXPECT_EQ(g_money, 700);
    // The purchase has led back to the entrance, the state that this helper needs.
    ToBuyRow(ROW_STONE);
    Press(KEY_SWIM);
    // Here the stone is in the list and not in a slot; owning it in either place blocks a second
    // one.
    EXPECT_EQ(Running(), "shopExist") << "the refusal";
    Press(KEY_SHOT);
    ASSERT_EQ(SceneShop_GetState(), 0);

    // The sell list needs slot 0 filled. The stone keeps row 0, because the new item comes in
    // behind it and leaves for the slot.
    EquipSlot0(1);
    Press(KEY_DOWN);
    Press(KEY_SWIM);
    ASSERT_EQ(SceneShop_GetState(), 3);
    g_itemPlayer->SetCursor(0); // the stone
    Frame();
    Press(KEY_SWIM);
    Answer(true);
    // The stone brings 60 percent of 300, so 700 + 180 = 880.
    EXPECT_EQ(g_money, 880);
    EXPECT_FALSE(g_itemPlayer->HasItem(2));

    Press(KEY_SHOT);
    ASSERT_EQ(g_scene, SCENE_FIELD);
    // The rest of the keeper's script waits for a key before it ends; the waiting frames below
    // have to pass before that key is pressed.
    ASSERT_TRUE(until([] { return g_eveReader->GetState() == EVE_WAIT_KEY_END; }))
        << "the script behind the shop command";
    for (int32_t i = 0; i < EVE_KEY_WAIT_FRAMES + 1; ++i) {
        Frame();
    }
    Press(KEY_SWIM);
    ASSERT_TRUE(until([] { return g_eveReader->GetState() == EVE_WAIT_KEY; })) << "the trigger's text";
    EXPECT_EQ(g_eveReader->GetPriority(), 3);
    for (int32_t i = 0; i < EVE_KEY_WAIT_FRAMES + 1; ++i) {
        Frame();
    }
    Press(KEY_SWIM);
    // Confirming the trigger's text lets its script reach its own shop command. The reader then
    // holds an event of priority 3, the case that the test before this one builds by hand.
    ASSERT_TRUE(until([] { return g_scene == SCENE_SHOP; }));
    EXPECT_EQ(std::string(g_statusBar->GetHeader()), "Deep shop");
    EXPECT_EQ(Running(), "shopStart") << "started behind the trigger's priority";
    Press(KEY_SWIM);
    // 880 is left, well below the price, so the shop must refuse without asking.
    g_itemShop->SetCursor(2); // item 11, 3200: too dear
    Frame();
    Press(KEY_SWIM);
    EXPECT_EQ(Running(), "shopNE");
    // The first press leaves the buy list for the entrance, the second leaves the shop.
    Press(KEY_SHOT);
    Press(KEY_SHOT);
    ASSERT_EQ(g_scene, SCENE_FIELD);
    ASSERT_TRUE(until([] { return g_eveReader->GetState() == EVE_WAIT_KEY_END; }));
    for (int32_t i = 0; i < EVE_KEY_WAIT_FRAMES + 1; ++i) {
        Frame();
    }
    Press(KEY_SWIM);
    Frame();
    // Both scripts have run to their end behind their shop commands, and nothing is left halted.
    EXPECT_EQ(g_eveReader->GetState(), EVE_IDLE);
    EXPECT_FALSE(g_gameFlags->Test(121));
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace
