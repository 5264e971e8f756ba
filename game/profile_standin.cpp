// stand-in: see profile.h.
#include "game/profile.h"

bool Prof_Save() {
    return false;
}

void SceneProfile_Continue() {}
