// stand-in for the scene machine: see scene.h.
#include "game/scene.h"

namespace {

SceneStandInAct g_standInAct = nullptr;

} // namespace

bool Scene_Act(uint8_t rotated) {
    return g_standInAct ? g_standInAct(rotated) : true;
}

void Scene_SetStandInAct(SceneStandInAct act) {
    g_standInAct = act;
}
