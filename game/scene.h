// The scene machine's frame step.
//
// stand-in: the scenes are not built yet. Scene_Act runs the act a caller set (the headless checks draw
// their boxes here, at the scene step of the frame) and otherwise does nothing; the scene machine
// replaces this file.
#pragma once

#include <cstdint>

// One frame of the current scene; false when the player quits.
bool Scene_Act(uint8_t rotated);

using SceneStandInAct = bool (*)(uint8_t rotated);
void Scene_SetStandInAct(SceneStandInAct act);
