// "settings.bin": the reader and both applies, over players, effect bank and touch pad made once. Whatever
// the bytes, every applied value lies in its range and the language folder is a plain short name.
#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/lang_setting.h"
#include "engine/touch_pad.h"
#include "game/settings.h"
#include "harness.h"
#include "platform/plat_files.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The engine objects are built by the first input and live on for the rest of the run, so
    // values applied by one input are still in them when the next begins.
    static bool made = [] {
        Fuzz_ResourceFolder();
        g_langSetting = new LangSetting;
        g_tunePlayer = new TunePlayer;
        g_bgmPlayer = new BgmPlayer;
        g_seBank = new SeBank(SE_SLOT_COUNT);
        g_touchPad = new TouchPad(320.0f, 480.0f, 0);
        return true;
    }();
    (void)made;
    Fuzz_WriteResource("profile", "settings.bin", data, size);
    // Back to an in-range value first, so that the magnification checked below is not one left by
    // an earlier input.
    g_magnification = 2;
    // Bytes the reader turns down are replaced by the defaults, so both applies run for every
    // input.
    if (!Settings_Load(&g_settings)) {
        Settings_Defaults(&g_settings);
    }
    Settings_ApplyScreen(&g_settings);
    Settings_ApplySound(&g_settings);

    const char* folder = g_langSetting->GetFolder();
    // The volume of g_bgmPlayer has its own scale, 28 to 128, while the other two run from 0 to 1.
    // The frame interval must be exactly 17 or 20, so 18 fails.
    const bool ok = g_magnification >= 1 && g_magnification <= 4 && g_fullScreen >= 0 && g_fullScreen <= 1 &&
                    Plat_IsPlainName(folder) && std::strlen(folder) <= 15 && g_textSpeed >= 1 &&
                    g_textSpeed <= 9 && (g_frameInterval == 17 || g_frameInterval == 20) &&
                    g_tunePlayer->GetVolume() >= 0.0f && g_tunePlayer->GetVolume() <= 1.0f &&
                    g_bgmPlayer->GetVolume() >= 28.0f && g_bgmPlayer->GetVolume() <= 128.0f &&
                    g_seBank->GetEffectVolume() >= 0.0f && g_seBank->GetEffectVolume() <= 1.0f &&
                    g_touchPad->GetStyle() <= 3 && g_touchPad->GetLayout() <= 2;
    if (!ok) {
        __builtin_trap();
    }
    return 0;
}
