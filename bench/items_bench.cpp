// Item-screen costs:
//   ItemScreenFrame: one frame of the item screen at magnification 2 (the inventory's list with its marks
//                    and picture, both equipment panels, the header, a full text box and the status bar),
//                    queued and flushed, as a share of the 17 ms frame ("frame_share"; goal: at most 0.02)
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/word_table.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/status_bar.h"
#include "game/text_box.h"
#include "platform/headless/headless.h"
#include "units/mpc.h"

#include "bench_env.h"
#include "bench_goal.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

namespace {

void ItemScreenFrame(benchmark::State& state) {
    Headless_Reset();
    // Declared before everything else, so the folder is destroyed last, after the deletes at the
    // end of the function.
    const BenchFolder folder(
        "brinnock-bench", {"img", "text_EN", "profile"},
        {"img/font.bmp", "text_EN/item.master", "text_EN/system.txt", "text_EN/words.txt"});
    Bench_OpenScreen();
    Bench_MakeDraw();
    g_draw->SetGrid(5, 8, 12);
    g_draw->SetFont(5, 8, 5);
    for (int32_t list = 0; list < QVDRAW_RECT_LISTS; ++list) {
        g_draw->CreateRectList(list, 64, 0x24, 0x48, 0x70, 255);
    }
    // The language folder is set before the word tables and the item master are made, and the
    // deletes below run in the opposite order.
    g_langSetting = new LangSetting;
    g_langSetting->SetFolder("text_EN");
    g_words = new WordTable(WORD_TABLE_WORDS);
    g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
    g_draw->LoadTexture(5, 5, "img", "font", false);
    g_draw->LoadUnicodeMap(1);

    g_itemMaster = new ItemMaster;
    g_itemPlayer = new ItemPlayer(g_itemMaster);
    g_statusBar = new StatusBar;
    // Items 10 and 11 are among those added, so the two Equip calls below name items the player
    // already holds.
    for (int id : {8, 1, 2, 3, 16, 10, 11}) {
        g_itemPlayer->AddItem(id);
    }
    g_itemPlayer->Equip(0, 10);
    g_itemPlayer->Equip(1, 11);
    g_itemPlayer->SetPartner(1);
    g_itemPlayer->SetCursor(0);
    g_itemPlayer->ToggleMark();
    // Part-filled values, 2 of 3 for life and 1 of 4 for the meal. Bind is given the addresses of
    // these globals, not the numbers.
    g_mpcLifeMax = 3, g_mpcLife = 2, g_mealNext = 4, g_meal = 1, g_money = 4321;
    g_statusBar->Bind(&g_money, &g_mpcLifeMax, &g_mpcLife, &g_mealNext, &g_meal);
    g_statusBar->SetHeader(g_words->GetWord(0));
    TextBox box(24, 3);
    box.SetEncoding(1);
    const std::string text(36, 'W');
    // NewLine runs only after rows 0 and 1, so the third row stays the last one and no fourth is
    // begun.
    for (int row = 0; row < 3; ++row) {
        for (char c : text) {
            box.PutChar(&c, 1, true);
        }
        if (row < 2) {
            box.NewLine();
        }
    }

    const float x0 = 0;
    // One whole frame. The queues are cleared first, or each call would add to what the call
    // before it queued; the flush comes last, so its cost is measured too.
    auto frame = [&] {
        g_draw->ClearQueues();
        g_itemPlayer->Update(nullptr);
        g_statusBar->Update();
        g_statusBar->DrawHeader();
        g_itemPlayer->DrawEquip(x0 + 18, 46);
        g_itemPlayer->DrawList(x0 + 124, 46);
        g_statusBar->Draw(24, 16, true);
        box.Draw(TEXT_BOX_DEFAULT_CODE);
        Game_FlushQueues();
    };
    // Starts far above any real time, so the first batch replaces it. The smallest result is kept,
    // which leaves out batches slowed by other work on the machine.
    double best = 1e9;
    for (auto _ : state) {
        best = std::min(best, Bench_SecondsPerCall(frame, 20));
    }
    // A best time of 0.17 ms against the 17 ms frame gives 0.01, which meets the goal; the limit
    // of 0.02 is 0.34 ms.
    Bench_Goal(state, "frame_share", best / BENCH_FRAME_SECONDS, 0.02);

    delete g_statusBar;
    g_statusBar = nullptr;
    // The item player was built with a pointer to the item master, so it goes first.
    delete g_itemPlayer;
    g_itemPlayer = nullptr;
    delete g_itemMaster;
    g_itemMaster = nullptr;
    delete g_systemWords;
    g_systemWords = nullptr;
    delete g_words;
    g_words = nullptr;
    delete g_langSetting;
    g_langSetting = nullptr;
    delete g_draw;
    g_draw = nullptr;
    Bench_CloseScreen();
}

} // namespace

BENCHMARK(ItemScreenFrame)->Unit(benchmark::kMicrosecond);
