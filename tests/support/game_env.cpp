/*
 * Brings the whole game up and down for the fixtures, and reads back what it drew and which event
 * section it is in. The layout functions only set globals, so they belong before GameEnv_Start.
 * GameEnv_End ends the game while its window still exists.
 */
#include "support/game_env.h"

#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/surface.h"
#include "field/eve_reader.h"
#include "game/game_main.h"
#include "support/test_env.h"

void GameEnv_NarrowLayout(int8_t mag) {
    g_magnification = mag;
    g_widescreen = 0;
    g_fullScreen = 0;
    g_mobileUi = 1;
    g_rotated = 0;
}

void GameEnv_DefaultLayout() {
    g_widescreen = 1;
    g_mobileUi = 0;
    g_rotated = 0;
}

bool GameEnv_Start(const char* language) {
    if (!MakeMainWindow()) {
        return false;
    }
    delete g_errorInfo;
    g_errorInfo = nullptr;
    Game_InitSystem();
    if (language) {
        g_langSetting->SetFolder(language);
    }
    MainWindow_CheckLanguageFolder();
    Game_ShowLoading();
    Game_Start();
    MainWindow_ApplyScreenMode(0);
    return true;
}

void GameEnv_End() {
    Game_End();
    FreeMainWindow();
}

uint32_t GameEnv_BackPixel(int32_t x, int32_t y, int32_t mag) {
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurfaceRead(g_backBuffer.get(), &pitch);
    // The pitch counts pixels, not bytes, as the pointer is to uint32_t. The top-left device pixel
    // stands for the whole view pixel: (10, 5) at mag 2 reads (20, 10). The position must lie
    // inside the buffer.
    return p[(size_t)(y * mag) * (size_t)pitch + (size_t)(x * mag)];
}

int32_t GameEnv_SheetMismatches(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                                int32_t y, int32_t mag) {
    PlatSurface* sheet = Surface_SlotSurface(5);
    const uint32_t key = Plat_GetColorKey(sheet);
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurfaceRead(sheet, &pitch);
    int32_t bad = 0, shown = 0;
    for (int32_t dy = 0; dy < height; ++dy) {
        for (int32_t dx = 0; dx < width; ++dx) {
            const uint32_t v = p[(size_t)((top + dy) * mag) * (size_t)pitch + (size_t)((left + dx) * mag)];
            // Key pixels are the see-through part of the sheet, so whatever is behind them may
            // show and they are not compared.
            if (v == key) {
                continue;
            }
            ++shown;
            bad += GameEnv_BackPixel(x + dx, y + dy, mag) != v ? 1 : 0;
        }
    }
    // An empty rectangle would count no mismatches and pass for a perfect match.
    EXPECT_GT(shown, 0) << "the sheet has a picture at " << left << "," << top;
    return bad;
}

std::string GameEnv_RunningSection() {
    int32_t best = -1, bestOffset = -1;
    for (int32_t i = 0; g_eveReader && i < g_eveReader->GetSectionCount(); ++i) {
        const EveSection* s = g_eveReader->GetSection(i);
        // The sections need not be sorted: with offsets 90, 0 and 40 and the position 50, the one
        // at 40 wins. Of equal offsets the first is kept.
        if (s->offset <= g_eveReader->GetPos() && s->offset > bestOffset) {
            best = i;
            bestOffset = s->offset;
        }
    }
    return best < 0 ? "" : g_eveReader->GetSection(best)->name;
}

void GameEnv_ExpectCleanStart() {
    if (g_errorInfo && g_errorInfo->IsSet()) {
        // A reverse search from position 0 can match only at the very start, so this tests for the
        // prefix.
        EXPECT_EQ(std::string(g_errorInfo->GetText()).rfind("load tex: ", 0), 0u) << g_errorInfo->GetText();
        g_errorInfo->Reset();
    }
}
