// The profile slots: a new game, a load or a save into one of the three slots.
#pragma once

#include <cstdint>

// mode: 0 new game, 1 load, 2 save.
void SceneProfile_Enter(int32_t mode);
void SceneProfile_Act();
void SceneProfile_Init();
void SceneProfile_Free();
