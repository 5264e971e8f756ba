// The profile scene: the three save slots, for a new game, a load or a save.
#pragma once

#include <cstdint>

enum ProfMode : int32_t {
    PROF_MODE_NEW = 0,
    PROF_MODE_LOAD = 1,
    PROF_MODE_SAVE = 2,
};

enum ProfState : int32_t {
    PROF_STATE_CHOOSING = 0,
    PROF_STATE_ASKING = 1,
    PROF_STATE_SAVED = 2,
    PROF_STATE_NEWED = 3,
};

extern int32_t g_profMode;
extern int32_t g_profState;
extern int32_t g_slotCursor;
extern int32_t g_profBlink;

void SceneProfile_Init();
void SceneProfile_Free();
// mode: 0 new game, 1 load, 2 save.
void SceneProfile_Enter(int32_t mode);
void SceneProfile_Act();
// The event command that loads the slot under the cursor.
void SceneProfile_Continue();
void SceneProfile_MakeSummary(int32_t slot);
void SceneProfile_StartNew();
