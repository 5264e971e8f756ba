// stand-in for the scene machine's changes: see scene.h.
#include "game/scene.h"

namespace {

int32_t g_standInMain = 0;
intptr_t g_standInMainParam = 0;

} // namespace

bool Scene_Change(int32_t id, intptr_t parameter) {
    if (id < SCENE_OPTIONS) {
        g_standInMain = id;
        g_standInMainParam = parameter;
    }
    return true;
}

int32_t Scene_GetMainScene() {
    return g_standInMain;
}

intptr_t Scene_GetMainParam() {
    return g_standInMainParam;
}
