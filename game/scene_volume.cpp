// The volume page: the switches and volumes of the streamed tunes, the sequencer and the sound effects.
// Volumes of 0 to 1 are counted in hundredths, so that every step shows its own number.
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/settings.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"

#include <cmath>
#include <cstdio>

namespace {

// The order is the order on the screen: a row's number times 34 gives its height on the page, and
// ROWS is the modulus for wrapping the cursor.
enum : int8_t { ROW_TUNES = 0, ROW_SEQ = 1, ROW_EFFECTS = 2, ROW_BACK = 3, ROWS = 4 };
// The sequencer counts in its own units. 29 is shown as 1 and 128 as 100; 28, one below SEQ_LOW,
// is the 0 at which it is switched off.
constexpr int32_t SEQ_LOW = 29, SEQ_HIGH = 128;
// Both ends are included, which makes 53 slots.
constexpr int32_t FIRST_EFFECT_SLOT = 7, LAST_EFFECT_SLOT = 59;

struct VolumeScene {
    int8_t cursor = 0;
    // Counts the frames for which left or right is held; see SceneVolume_Act for the repeat.
    uint8_t repeat = 0;
    int32_t cursorX = 4;
    // Wraps from 255 to 0. As 256 is a multiple of the 16-frame blink cycle, the blinking runs on
    // without a jump.
    uint8_t frames = 0;
};
VolumeScene g_volume;

int32_t Hundredths(float volume) {
    // Rounded, not truncated: a hundredth seldom has an exact float, and a product just below a
    // whole number would otherwise read back as the step before.
    return (int32_t)std::lround(volume * 100.0f);
}

bool TuneOn() {
    return g_tunePlayer && !g_tunePlayer->IsDisabled();
}

bool SeqOn() {
    return g_bgmPlayer && !g_bgmPlayer->IsDisabled();
}

// Needs g_seBank; Adjust tests it before the only path that leads here. The volume goes to the
// bank and then to each effect slot.
void SetEffectVolume(float volume) {
    g_seBank->SetEffectVolume(volume);
    for (int32_t slot = FIRST_EFFECT_SLOT; slot <= LAST_EFFECT_SLOT; ++slot) {
        g_seBank->SetVolume(slot, volume);
    }
}

// The tune value +- 1 hundredth; true when it switched the player.
bool AdjustTune(bool left) {
    // Needs g_tunePlayer, which Adjust tests first.
    int32_t h = Hundredths(g_tunePlayer->GetVolume());
    if (left && h >= 1) {
        g_tunePlayer->SetVolume((float)--h / 100.0f);
        // SceneVolume_ToggleTune reverses whatever the switch is, so it may be called only when
        // the player is still on. From 1 hundredth, a step left sets 0 and switches it off; a
        // further step left does nothing.
        if (h < 1 && TuneOn()) {
            SceneVolume_ToggleTune();
            return true;
        }
    } else if (!left && h < 100) {
        g_tunePlayer->SetVolume((float)++h / 100.0f);
        // Only the step from 0 to 1 switches the player on. One that was switched off by hand at
        // 50 stays off when raised to 51.
        if (h == 1 && !TuneOn()) {
            SceneVolume_ToggleTune();
            return true;
        }
    }
    return false;
}

// Works like AdjustTune, but in whole sequencer units: 29 to 28 switches off, 28 to 29 switches
// on.
bool AdjustSeq(bool left) {
    int32_t v = (int32_t)g_bgmPlayer->GetVolume();
    if (left && v >= SEQ_LOW) {
        g_bgmPlayer->SetVolume((float)--v);
        if (v < SEQ_LOW && SeqOn()) {
            SceneVolume_ToggleSeq();
            return true;
        }
    } else if (!left && v < SEQ_HIGH) {
        g_bgmPlayer->SetVolume((float)++v);
        if (v == SEQ_LOW && !SeqOn()) {
            SceneVolume_ToggleSeq();
            return true;
        }
    }
    return false;
}

void AdjustEffects(bool left) {
    int32_t h = Hundredths(g_seBank->GetEffectVolume());
    if (left && h >= 1) {
        --h;
        if (h < 1) {
            // The mute is set outright and not toggled, so it does not matter whether the bank was
            // muted already.
            g_seBank->SetMute(true);
        }
    } else if (!left && h < 100) {
        ++h;
        if (h == 1) {
            g_seBank->SetMute(false);
        }
    }
    // Also runs at the limits, where h is unchanged and the same volume is written again.
    SetEffectVolume((float)h / 100.0f);
}

void Adjust(uint32_t held) {
    // Left wins when both directions are down; anything else counts as right.
    const bool left = (held & KEY_LEFT) != 0;
    bool toggled = false;
    switch (g_volume.cursor) {
    case ROW_TUNES:
        toggled = g_tunePlayer && AdjustTune(left);
        break;
    case ROW_SEQ:
        toggled = g_bgmPlayer && AdjustSeq(left);
        break;
    case ROW_EFFECTS:
        if (g_seBank) {
            AdjustEffects(left);
        }
        break;
    default:
        break;
    }
    // The value sound also plays when nothing changed, as on the "back" row or at a limit.
    Scene_Sound(toggled ? SE_DLG_OK : SE_VALUE);
}

// The value shown on a row: 0 to 100.
int32_t RowValue(int32_t row) {
    switch (row) {
    case ROW_TUNES:
        return g_tunePlayer ? Hundredths(g_tunePlayer->GetVolume()) : 0;
    case ROW_SEQ:
        // Maps 28 to 128 onto 0 to 100; the default of 113 shows as 85.
        return g_bgmPlayer ? (int32_t)g_bgmPlayer->GetVolume() - 28 : 0;
    case ROW_EFFECTS:
        return g_seBank ? Hundredths(g_seBank->GetEffectVolume()) : 0;
    default:
        return 0;
    }
}

bool RowOn(int32_t row) {
    switch (row) {
    case ROW_TUNES:
        return TuneOn();
    case ROW_SEQ:
        return SeqOn();
    case ROW_EFFECTS:
        return g_seBank && !g_seBank->IsMuted();
    default:
        return false;
    }
}

} // namespace

// Switching on starts music only if the sequencer is stopped or absent, so that the two do not
// play over each other. A looping tune is resumed if there is one, else the opening is played.
void SceneVolume_ToggleTune() {
    if (!g_tunePlayer) {
        return;
    }
    if (TuneOn()) {
        g_tunePlayer->Stop();
        g_tunePlayer->SetDisabled(true);
        return;
    }
    g_tunePlayer->SetDisabled(false);
    if (!g_bgmPlayer || g_bgmPlayer->IsStopped()) {
        if (!g_tunePlayer->ResumeLooping()) {
            g_tunePlayer->Play("opening", 1);
        }
    }
}

// The counterpart for the sequencer: it restarts its previous piece only when the tune player is
// silent or absent.
void SceneVolume_ToggleSeq() {
    if (!g_bgmPlayer) {
        return;
    }
    if (SeqOn()) {
        g_bgmPlayer->Stop();
        g_bgmPlayer->SetDisabled(true);
        return;
    }
    g_bgmPlayer->SetDisabled(false);
    if (!g_tunePlayer || g_tunePlayer->IsStopped()) {
        g_bgmPlayer->RestartPrevious();
    }
}

void SceneVolume_Init() {}

void SceneVolume_Free() {}

void SceneVolume_Enter(intptr_t) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_OPTION);
    }
}

void SceneVolume_Leave() {
    Scene_Sound(SE_DLG_CANCEL);
    // The cursor is reset on leaving, not on entering, so the next visit starts on the first row.
    g_volume.cursor = 0;
    // Settings_Save reads the volumes and switches from the players themselves, so nothing has to
    // be passed on from this page.
    Settings_Save();
    Scene_Change(SCENE_OPTIONS, 1);
}

int32_t SceneVolume_GetCursor() {
    return g_volume.cursor;
}

// The branches form one chain, so a frame carries out at most one action, with up and down ahead
// of the other keys. Leaving returns before the drawing.
void SceneVolume_Act() {
    Scene_ClearBack();
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    if (trigger & KEY_DOWN) {
        Scene_Sound(SE_DLG_SELECT);
        g_volume.cursor = (int8_t)((g_volume.cursor + 1) % ROWS);
    } else if (trigger & KEY_UP) {
        Scene_Sound(SE_DLG_SELECT);
        // Adding ROWS first keeps the remainder from going negative: from row 0, (0 + 4 - 1) % 4
        // is 3, the last row.
        g_volume.cursor = (int8_t)((g_volume.cursor + ROWS - 1) % ROWS);
    } else if (trigger & KEY_SWIM) {
        switch (g_volume.cursor) {
        case ROW_TUNES:
            SceneVolume_ToggleTune();
            break;
        case ROW_SEQ:
            SceneVolume_ToggleSeq();
            break;
        case ROW_EFFECTS:
            if (g_seBank) {
                g_seBank->SetMute(!g_seBank->IsMuted());
            }
            break;
        default:
            SceneVolume_Leave();
            return;
        }
        Scene_Sound(SE_DLG_OK);
    } else if (trigger & KEY_SHOT) {
        SceneVolume_Leave();
        return;
    } else if (trigger & (KEY_LEFT | KEY_RIGHT)) {
        Adjust(trigger);
    } else if (held & (KEY_LEFT | KEY_RIGHT)) {
        // The press itself has already made one step. The 20th held frame makes the next, and
        // going back to 18 then gives one every second frame.
        if (++g_volume.repeat >= 20) {
            g_volume.repeat = 18;
            Adjust(held);
        }
    } else {
        g_volume.repeat = 0;
    }
    g_volume.cursorX = g_volume.cursor == ROW_BACK ? 52 : 4;
    SceneVolume_Draw();
}

void SceneVolume_Draw() {
    ++g_volume.frames;
    // Bit 3 changes every 8 calls, so this has to be called once a frame for an even blink.
    const bool blink = (g_volume.frames & 0x08) != 0;
    const float x0 = (float)Scene_X0();
    Scene_PageTitle(x0, Scene_Word(11));
    if (g_draw) {
        g_draw->PutFrame(FRect{x0 + 64, 60, x0 + 264, 168});
    }
    Scene_Cursor(x0 + 72 + (float)g_volume.cursorX, 80 + 34.0f * (float)g_volume.cursor, blink);
    static const int32_t LABELS[ROWS] = {3, 4, 5, 1};
    for (int32_t row = 0; row < ROWS; ++row) {
        const float y = 34.0f * (float)row;
        if (row == ROW_BACK) {
            Scene_Print(x0 + 136, 74 + y, Scene_OptionWord(LABELS[row]));
            continue;
        }
        Scene_Print(x0 + 132, 62 + y, Scene_OptionWord(LABELS[row]));
        // The labels go through Scene_Print and appear even without g_draw; only the graphics and
        // the number are left out.
        if (!g_draw) {
            continue;
        }
        g_draw->PutSprite(7, x0 + 247, 90 + y, blink ? FRect{72, 32, 92, 40} : FRect{72, 24, 92, 32});
        g_draw->PutSprite(7, x0 + 100, 82 + y, RowOn(row) ? FRect{0, 24, 32, 40} : FRect{32, 24, 64, 40});
        g_draw->PutSprite(7, x0 + 180, 84 + y, FRect{0, 0, 104, 16});
        const int32_t v = RowValue(row);
        if (v > 0) {
            // Sprites are placed by their centre, so half the width is added to keep the left end
            // at x0 + 130. A value of 85 is centred at x0 + 172.5 and ends at x0 + 215, where the
            // knob is drawn.
            g_draw->PutSprite(7, x0 + 130 + (float)v / 2, 80 + y, FRect{0, 16, (float)v, 24});
        }
        g_draw->PutSprite(7, x0 + 130 + (float)v, 80 + y, FRect{64, 24, 72, 40});
        char number[8];
        std::snprintf(number, sizeof number, "%d", v);
        Scene_PrintRight(x0 + 256, 74 + y, number);
    }
}
