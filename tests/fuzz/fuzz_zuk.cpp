// Sequencer pieces: loading, then playing a few hundred ticks over a bank of six instruments.
#include "engine/error_info.h"
#include "harness.h"
#include "platform/headless/headless.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    // One bank serves all runs, with triangle waves in slots 1 to 6.
    static SeBank* bank = [] {
        auto* b = new SeBank(SE_SLOT_COUNT);
        for (int32_t slot = 1; slot <= 6; ++slot) {
            b->CreateWave(slot, SE_WAVE_TRIANGLE, 0.5f);
        }
        return b;
    }();
    g_seBank = bank;
    Fuzz_WriteResource("bgm", "fuzz.zuk", data, size);
    // The first half of the same bytes, rounded down: 101 bytes of input give 50 here. It is
    // played first, so another tune precedes "fuzz".
    Fuzz_WriteResource("bgm", "prev.zuk", data, size / 2);
    BgmPlayer player;
    player.SetVolume(100);
    player.Play("prev", 1);
    // Odd sizes pass 3, even sizes 1.
    if (player.Play("fuzz", size & 1 ? 3 : 1)) {
        player.GetInfo(2);
        for (int i = 0; i < 300; ++i) {
            // The clock moves before each update, 300 x 70 = 21000 in total.
            Headless_AdvanceTick(70);
            player.Update();
        }
        player.RestartPrevious();
        player.Fade(true);
        player.Update();
    }
    player.Stop();
    return 0;
}
