/*
 * Runs the slot screen as a small state machine: choosing a slot, asking for confirmation, and
 * waiting for the closing message after a save or a cleared slot. Messages and questions are
 * sections of the event script; the script answers through a game flag, and its lock mode tells
 * when it has finished. SceneProfile_Enter must run first, because it reads the slot summaries
 * that the cursor, the choice of question and the drawing depend on. Each frame, SceneProfile_Act
 * handles the state, then updates the event reader, then draws.
 */
#include "game/scene_profile.h"

#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_draw.h"

int32_t g_profMode = PROF_MODE_NEW;
int32_t g_profState = PROF_STATE_CHOOSING;
int32_t g_slotCursor = 0;
// Frame counter for the slot cursor's blink. It runs while a slot is being chosen and is held at 0
// while a question is open.
int32_t g_profBlink = 0;

namespace {

constexpr int32_t FLAG_YES = 2;
constexpr int32_t SECTION_PRIORITY = 1;
constexpr int32_t LOADED_PRIORITY = 4;

void EndEvent() {
    if (g_eveReader) {
        g_eveReader->End();
    }
}

void StartSection(const char* name, int32_t priority) {
    if (g_eveReader) {
        g_eveReader->StartSection(name, priority);
    }
}

// A question's answer is game flag 2: cleared before it is asked, so an earlier yes never answers it.
void Ask(const char* section) {
    if (g_gameFlags) {
        g_gameFlags->Clear(FLAG_YES);
    }
    g_profState = PROF_STATE_ASKING;
    StartSection(section, SECTION_PRIORITY);
}

// Without an event reader this reports 0, meaning finished, so the waiting states cannot hang.
int32_t LockMode() {
    return g_eveReader ? g_eveReader->GetLockMode() : 0;
}

void EnableButtons() {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
    }
}

// A summary with picture 0 marks an empty slot. The slot is not range checked here, so callers
// pass 0 to PROF_SLOT_COUNT - 1.
bool SlotUsed(int32_t slot) {
    return g_slotSummaries[slot].picture != 0;
}

// The loaded game goes on in the field, from its "IN" section.
bool LoadCursorSlot() {
    Prof_SetSlot(g_slotCursor);
    if (!Prof_LoadCurrent()) {
        return false;
    }
    Prof_SetSlot(g_slotCursor);
    // The running event ends before "IN" is started; the other order would end the section just
    // begun.
    EndEvent();
    StartSection("IN", LOADED_PRIORITY);
    Scene_Change(SCENE_FIELD, 0);
    return true;
}

// A save or a clear that failed: one error sound, the answer taken back, the slots chosen again.
void AnswerFailed() {
    Scene_Sound(SE_DLG_ERROR);
    if (g_gameFlags) {
        g_gameFlags->Clear(FLAG_YES);
    }
    g_profState = PROF_STATE_CHOOSING;
    EnableButtons();
}

// Handles one frame of slot choice. One key acts per frame, in the order down, up, Swim, Shot. The
// cursor wraps at both ends.
void ActChoosing(uint32_t trigger) {
    ++g_profBlink;
    if (trigger & KEY_DOWN) {
        Scene_Sound(SE_DLG_SELECT);
        g_slotCursor = g_slotCursor >= PROF_SLOT_COUNT - 1 ? 0 : g_slotCursor + 1;
    } else if (trigger & KEY_UP) {
        Scene_Sound(SE_DLG_SELECT);
        g_slotCursor = g_slotCursor <= 0 ? PROF_SLOT_COUNT - 1 : g_slotCursor - 1;
    } else if (trigger & KEY_SWIM) {
        if (g_profMode == PROF_MODE_LOAD) {
            // A load needs no question. If it fails, the scene and the state stay as they are, so
            // another slot can be tried.
            if (LoadCursorSlot()) {
                Scene_Sound(SE_DLG_OK);
            } else {
                Scene_Sound(SE_DLG_ERROR);
            }
        } else if (g_profMode == PROF_MODE_SAVE) {
            // Saving asks for every slot, even an empty one. A new game asks only when the slot
            // under the cursor is used.
            Ask("SvCnfrm");
        } else if (!SlotUsed(g_slotCursor)) {
            Scene_Sound(SE_DLG_OK);
            SceneProfile_StartNew();
        } else {
            Ask("NwCnfrm");
        }
    } else if (trigger & KEY_SHOT) {
        Scene_Sound(SE_DLG_CANCEL);
        EndEvent();
        // Saving is cancelled back to the field, the other modes back to the title.
        Scene_Change(g_profMode == PROF_MODE_SAVE ? SCENE_FIELD : SCENE_TITLE, 0);
    }
}

// Polls the question once a frame. A yes is acted on as soon as the flag is set. If the flag is
// clear and the event no longer locks, the answer was no, and the slots can be chosen again. While
// the event still locks, nothing changes.
void ActAsking() {
    g_profBlink = 0;
    if (g_gameFlags && g_gameFlags->Test(FLAG_YES)) {
        if (g_profMode == PROF_MODE_SAVE) {
            Prof_SetSlot(g_slotCursor);
            if (Prof_Save()) {
                // Reads the slot back, so that the row behind the "SvSaved" message shows the new
                // save.
                SceneProfile_MakeSummary(g_slotCursor);
                StartSection("SvSaved", SECTION_PRIORITY);
                g_profState = PROF_STATE_SAVED;
            } else {
                AnswerFailed();
            }
        } else if (g_profMode == PROF_MODE_NEW) {
            Prof_SetSlot(g_slotCursor);
            // The slot is only emptied here. The new game itself starts from PROF_STATE_NEWED,
            // after the "NwNewed" message has ended.
            if (Prof_WriteEmpty()) {
                SceneProfile_MakeSummary(g_slotCursor);
                StartSection("NwNewed", SECTION_PRIORITY);
                g_profState = PROF_STATE_NEWED;
            } else {
                AnswerFailed();
            }
        }
    } else if (LockMode() == 0) {
        g_profState = PROF_STATE_CHOOSING;
        EnableButtons();
    }
}

void DrawScene() {
    if (!g_draw) {
        return;
    }
    g_draw->ResetOffsets();
    Scene_ClearBack();
    const float x0 = (float)Scene_X0();
    static const int32_t HEADER_WORDS[3] = {6, 8, 7};
    g_draw->PutFrame(FRect{x0 + 16, 8, x0 + 200, 24});
    // Modes 0, 1 and 2 use words 6, 8 and 7. A mode outside that range falls back to the first
    // entry instead of reading past the table.
    Scene_Print(x0 + 24, 10, Scene_Word(HEADER_WORDS[g_profMode >= 0 && g_profMode <= 2 ? g_profMode : 0]));
    for (int32_t i = 0; i < PROF_SLOT_COUNT; ++i) {
        const SlotSummary& s = g_slotSummaries[i];
        const float x = x0 + 64;
        const float y = (float)(32 + 40 * i);
        // The pictures lie four to a row in cells of 24 by 24, starting at 48, 32. Picture 5 is
        // column 1 of row 1, so its corner is 72, 56.
        const float cx = (float)(48 + 24 * (s.picture % 4));
        const float cy = (float)(32 + 24 * (s.picture / 4));
        g_draw->PutSprite(2, x + 28, y + 20, FRect{cx, cy, cx + 24, cy + 24});
        g_draw->PrintText(x + 48, y + 8, 0, "%s", s.dateText);
        g_draw->PrintText(x + 168, y + 8, 0, "%s", s.timeText);
        Scene_Print(x + 48, y + 20, s.caption);
    }
    // While choosing, the cursor alternates between two images every 8 frames. During a question
    // the counter is 0, which holds it on the image at 240.
    const float left = (g_profBlink & 8) ? 248.0f : 240.0f;
    g_draw->PutSprite(5, x0 + 72, (float)(50 + 40 * g_slotCursor), FRect{left, 96, left + 8, 108});
}

} // namespace

void SceneProfile_Init() {}

void SceneProfile_Free() {}

// Refreshes the shown summary of one slot from its stored data. A slot outside the range is
// ignored. If the read fails, Prof_FillSummary is given null, so the half-filled thumb is never
// used.
void SceneProfile_MakeSummary(int32_t slot) {
    if (slot < 0 || slot >= PROF_SLOT_COUNT) {
        return;
    }
    ProfThumb thumb;
    Prof_FillSummary(Prof_ReadSummary(slot, &thumb) ? &thumb : nullptr, &g_slotSummaries[slot]);
}

void SceneProfile_Enter(int32_t mode) {
    g_profMode = mode;
    for (int32_t i = 0; i < PROF_SLOT_COUNT; ++i) {
        // The summaries must be read before the cursor is placed below, because SlotUsed looks at
        // them.
        SceneProfile_MakeSummary(i);
    }
    static const char* const START_SECTIONS[3] = {"NwStart", "LdStart", "SvStart"};
    if (g_eveReader) {
        // Ends the old event and drops its pending request before the opening section of this mode
        // is started.
        g_eveReader->End();
        g_eveReader->ClearRequest();
    }
    if (g_profMode >= 0 && g_profMode <= 2) {
        StartSection(START_SECTIONS[g_profMode], SECTION_PRIORITY);
    }
    EnableButtons();
    g_profState = PROF_STATE_CHOOSING;

    int32_t firstUsed = -1, firstEmpty = -1;
    // Going from the last slot down to the first lets the lowest match win. With slot 0 used and
    // slots 1 and 2 empty, firstUsed ends as 0 and firstEmpty as 1.
    for (int32_t i = PROF_SLOT_COUNT - 1; i >= 0; --i) {
        (SlotUsed(i) ? firstUsed : firstEmpty) = i;
    }
    if (g_profMode == PROF_MODE_NEW) {
        // If every slot is used, the cursor stays where it was last.
        if (firstEmpty >= 0) {
            g_slotCursor = firstEmpty;
        }
    } else if (g_profSlot >= 0 && g_profSlot < PROF_SLOT_COUNT && SlotUsed(g_profSlot)) {
        // Load and save prefer the slot of the current game if it is used, then the first used
        // slot, then slot 0.
        g_slotCursor = g_profSlot;
    } else {
        g_slotCursor = firstUsed >= 0 ? firstUsed : 0;
    }
}

void SceneProfile_Act() {
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    switch (g_profState) {
    case PROF_STATE_CHOOSING:
        ActChoosing(trigger);
        break;
    case PROF_STATE_ASKING:
        ActAsking();
        break;
    case PROF_STATE_SAVED:
        // Waits until the message no longer locks before going back to the field.
        if (LockMode() == 0) {
            EndEvent();
            Scene_Change(SCENE_FIELD, 0);
        }
        break;
    case PROF_STATE_NEWED:
        if (LockMode() == 0) {
            SceneProfile_StartNew();
        }
        break;
    default:
        break;
    }
    if (g_eveReader) {
        // Updated after the state was handled, so a section started in this frame gets its first
        // update at once.
        g_eveReader->Update();
    }
    DrawScene();
}

// Reached directly for an empty slot, or through PROF_STATE_NEWED once a used one has been
// emptied.
void SceneProfile_StartNew() {
    EndEvent();
    Prof_NewGame();
    Prof_SetSlot(g_slotCursor);
    Scene_Change(SCENE_FIELD, 0);
}

void SceneProfile_Continue() {
    if (!LoadCursorSlot()) {
        Scene_Sound(SE_DLG_ERROR);
        // Records the prefix and the slot number, so the report names the save that did not load.
        ErrorInfo_Set("prof load: %s%d", Prof_Prefix(), (int)g_slotCursor);
    }
}
