/*
 * Queues the held error and one page of measurements as text through g_draw. DebugOverlay_Draw
 * moves g_debugMode on at each new press of F1 and calls the page for that mode. The pages keep
 * running values in the file's static variables, which move on only while their page is shown.
 * They use g_draw unchecked, relying on the test at the top of DebugOverlay_Draw.
 */
#include "game/debug_overlay.h"

#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/timing.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "platform/plat_time.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int8_t g_debugMode = 0;

namespace {

constexpr int VK_F1 = 0x70;
constexpr int8_t DEBUG_PAGE_LAST = 6;
constexpr int32_t FRAME_RING = 10;

uint8_t s_f1WasDown = 0;
float s_frameTimes[FRAME_RING] = {};
int32_t s_frameIndex = 0;
bool s_secondFirstUse = true;
uint32_t s_secondStart = 0;
uint16_t s_secondFrames = 0;
uint16_t s_secondShown = 0;
double s_angle = 0;
const float s_frequency = 1.0f;

void PageFrameTimes(float viewWidth) {
    const float ms = (g_tickTimer ? g_tickTimer->Elapsed() : 0.0f) * 1000.0f;
    g_draw->PrintText(viewWidth - 80, 8, 0, "%0.1fms", ms);
    // The index moves before the write, so after a reset the first sample lands in entry 1.
    s_frameIndex = s_frameIndex + 1 >= FRAME_RING ? 0 : s_frameIndex + 1;
    s_frameTimes[s_frameIndex] = ms;
    float sum = 0;
    for (float t : s_frameTimes) {
        sum += t;
    }
    // The sum is divided by 10 even while entries are still zero: after a reset, a first sample of
    // 20 ms shows as 2.0ms and the average climbs as the ring fills.
    g_draw->PrintText(viewWidth - 40, 8, 0, "%0.1fms", sum / FRAME_RING);
}

void PageFramesPerSecond(float viewWidth) {
    const uint32_t now = Plat_GetTickCount();
    if (s_secondFirstUse) {
        s_secondFirstUse = false;
        s_secondStart = now;
    }
    ++s_secondFrames;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000300 is
    // 1024 ms.
    if ((uint32_t)(now - s_secondStart) >= 1000) {
        // Moving on by 1000 instead of to now keeps the remainder: when 1024 ms have passed, 24 of
        // them count towards the next second.
        s_secondStart += 1000;
        s_secondShown = s_secondFrames;
        s_secondFrames = 0;
    }
    g_draw->PrintText(viewWidth - 20, 224, 0, "%d", s_secondShown > 999 ? 999 : (int)s_secondShown);
}

void PageAngle() {
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    if (held & KEY_UP) {
        s_angle += 0.1;
    }
    if (held & KEY_DOWN) {
        s_angle -= 0.1;
    }
    g_draw->PutCharSjis(160, 120, 0x30);
    // The second mark circles the first at a radius of 64; angle 0 puts it at (224, 120).
    g_draw->PutCharSjis((float)(std::cos(s_angle) * 64 + 160), (float)(std::sin(s_angle) * 64 + 120), 0x30);
    g_draw->PrintText(160, 132, 0, "%0.1frad", s_angle);
}

void PageQueues() {
    // SLOTS and FORMATS are paired by index, so an entry must be added or moved in both.
    static const int32_t SLOTS[7] = {2, 3, 0, 4, 5, 7, 8};
    static const char* const FORMATS[7] = {"FC: %d", "FP: %d",  "VS: %d", "MP: %d",
                                           "Fo: %d", "Opt: %d", "KC: %d"};
    for (int32_t i = 0; i < 7; ++i) {
        g_draw->PrintText(8, (float)(32 + 12 * i), 0, FORMATS[i], (int)g_draw->GetQueuedCount(SLOTS[i]));
    }
}

void PageField() {
    const int npcs = g_field ? g_field->CountActiveNpcs() : 0;
    const int parts = g_field ? g_field->GetMapDrawnCount() : 0;
    g_draw->PrintText(64, 8, 0, "NPC:%d mParts: %d, freq: %0.2f", npcs, parts, (double)s_frequency);
}

void PageTouch() {
    g_draw->PrintText(16, 16, 0, "Touch:");
    for (int32_t i = 0; i <= 5; ++i) {
        const PointerEntry* p = g_pointerList ? g_pointerList->GetPoint(i) : nullptr;
        // A missing point leaves its line blank, so the height of a line tells its index: point 2
        // is at y 64.
        if (p) {
            g_draw->PrintText(24, (float)(32 + 16 * i), 0, "%0.2f, %0.2f, %d", (double)p->x, (double)p->y,
                              (int)p->id);
        }
    }
}

} // namespace

void DebugOverlay_Reset() {
    g_debugMode = 0;
    s_f1WasDown = 0;
    std::fill(std::begin(s_frameTimes), std::end(s_frameTimes), 0.0f);
    s_frameIndex = 0;
    s_secondFirstUse = true;
    s_secondStart = 0;
    s_secondFrames = 0;
    s_secondShown = 0;
    s_angle = 0;
}

void DebugOverlay_Draw() {
    if (!g_draw) {
        return;
    }
    if (g_errorInfo && g_errorInfo->IsSet()) {
        const char* text = g_errorInfo->GetText();
        g_draw->PrintText(8, 136, 0, "%s", g_errorInfo->GetTimeText());
        // The message is passed as an argument, not as the format, so a percent sign in it is
        // printed as it is.
        g_draw->PrintText(8, 148, QvDraw::IsUtf8(text, (int32_t)std::strlen(text)), "%s", text);
    }
    const bool f1 = WinInput_IsKeyDown(VK_F1);
    // Only the change from up to down counts; holding F1 moves on by one page, and page 6 is
    // followed by 0.
    if (f1 && !s_f1WasDown) {
        g_debugMode = g_debugMode >= DEBUG_PAGE_LAST ? 0 : (int8_t)(g_debugMode + 1);
    }
    s_f1WasDown = f1 ? 1 : 0;
    const float viewWidth = (float)g_screenWidths[2];
    switch (g_debugMode) {
    case 1:
        PageFrameTimes(viewWidth);
        break;
    case 2:
        PageFramesPerSecond(viewWidth);
        break;
    case 3:
        PageAngle();
        break;
    case 4:
        PageQueues();
        break;
    case 5:
        PageField();
        break;
    case 6:
        PageTouch();
        break;
    default:
        break;
    }
}
