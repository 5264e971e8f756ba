// The scene machine: the current scene, scene changes, the init and free of every scene, one frame of the
// current scene, and the system-menu overlay that the Menu button opens over any scene.
#pragma once

#include <cstdint>

enum SceneId : int32_t {
    SCENE_NONE = 0,
    SCENE_MAP = 1,
    SCENE_TITLE = 2,
    SCENE_FIELD = 3,
    SCENE_ITEM = 4,
    SCENE_RETRY = 5,
    SCENE_DEBUG = 6,
    SCENE_SHOP = 7,
    SCENE_PROFILE = 8,
    SCENE_OPTIONS = 9, // ids from here on are the options and its sub-scenes
    SCENE_VOLUME = 10,
    SCENE_BUTTONS = 11,
    SCENE_SCREEN = 12,
    SCENE_LANGUAGE = 13,
    SCENE_SOUNDTEST = 14,
    SCENE_COLOR = 15,
};
constexpr int32_t SCENE_LAST = SCENE_COLOR;

// The buttons each scene enables (the pad adds Rotate and Menu).
constexpr uint32_t SCENE_BUTTONS_CHOICE = 0x1A;  // Up, Down, Swim: the title, a choice without cancel
constexpr uint32_t SCENE_BUTTONS_MENU = 0x3A;    // Up, Down, Swim, Shot: menus and lists
constexpr uint32_t SCENE_BUTTONS_CONFIRM = 0x30; // Swim, Shot: area map, retry, the empty scenes
constexpr uint32_t SCENE_BUTTONS_OPTION = 0x3F;  // the four directions, Swim, Shot
constexpr uint32_t SCENE_BUTTONS_FIELD = 0x75;   // Left, Right, Swim, Shot, Item
constexpr uint32_t SCENE_BUTTONS_FIELD_MAP = 0x4075;
// Game flag 10 takes the Map button away in the field.
constexpr int32_t GAME_FLAG_NO_MAP = 10;

extern int32_t g_scene;
extern int32_t g_sceneMain;         // the last scene changed to with an id below SCENE_OPTIONS
extern intptr_t g_sceneMainParam;   // and its parameter
extern uint8_t g_sysMenuOpen;       // the overlay runs instead of the scene
extern uint8_t g_sysMenuRequest;    // open the overlay in the next frame
extern uint8_t g_sysMenuLock;       // the Menu button does not open the overlay
extern uint32_t g_sysMenuSavedMask; // the scene's buttons while the overlay is open

// Runs the enter of scene `id` while g_scene still names the old one, remembers main scenes, then stores
// the id. Any id is stored; outside 1 to 15 no enter runs (0 ends the game in the next frame).
bool Scene_Change(int32_t id, intptr_t param);
// One frame: the overlay, or the current scene's act and then the status bar, fade and event box. False
// when the game is to end.
bool Scene_Act(uint8_t rotated);
void Scene_InitAll();
void Scene_FreeAll();
int32_t Scene_GetMainScene();
intptr_t Scene_GetMainParam();
void Scene_RequestSysMenu();
void Scene_SetSysMenuLock(bool on);
// The field's buttons: Map only while game flag 10 is clear.
uint32_t Scene_FieldButtons();
// Closes the overlay without restoring the scene's buttons, drops a pending request and clears the
// lock (a new game was started over whatever ran).
void Scene_ResetSysMenu();

void SysMenu_Init();
void SysMenu_Free();
void SysMenu_Enter(intptr_t ignored);
// One frame of the overlay; true while it stays open.
bool SysMenu_Act(bool* backToTitle, bool* quit);
// The overlay's state: 0 the main list, 1 the yes/no question; the question: 0 back to title, 1 quit.
int32_t SysMenu_GetState();
int32_t SysMenu_GetQuestion();

// For checks: an act run in place of the current scene's (null: the scenes' own acts).
using SceneTestAct = bool (*)(uint8_t rotated);
void Scene_SetTestAct(SceneTestAct act);
// For checks of what asks for scene changes: while off, a change stores and remembers the scene but runs
// no enter.
void Scene_SetTestEnters(bool on);
