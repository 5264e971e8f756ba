// The scene machine's frame step.
//
// stand-in: the scenes are not built yet. Scene_Act runs the act a caller set (the headless checks draw
// their boxes here, at the scene step of the frame) and otherwise does nothing; the scene machine
// replaces this file.
#pragma once

#include <cstdint>

enum SceneId : int32_t {
    SCENE_MAP = 1,
    SCENE_TITLE = 2,
    SCENE_FIELD = 3,
    SCENE_ITEM = 4,
    SCENE_RETRY = 5,
    SCENE_DEBUG = 6,
    SCENE_SHOP = 7,
    SCENE_PROFILE = 8,
    SCENE_OPTIONS = 9,
    SCENE_VOLUME = 10,
    SCENE_BUTTONS = 11,
    SCENE_SCREEN = 12,
    SCENE_LANGUAGE = 13,
    SCENE_SOUNDTEST = 14,
    SCENE_COLOR = 15,
};

// Enters a scene with its parameter (the shop: a pointer to its name). stand-in: only remembers a main
// scene (ids below 9) and its parameter; no scene is entered.
bool Scene_Change(int32_t id, intptr_t parameter);
int32_t Scene_GetMainScene();
intptr_t Scene_GetMainParam();

// One frame of the current scene; false when the player quits.
bool Scene_Act(uint8_t rotated);

using SceneStandInAct = bool (*)(uint8_t rotated);
void Scene_SetStandInAct(SceneStandInAct act);
