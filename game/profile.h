// Save profiles and the profile scene.
//
// Stand-in: the two calls of the event commands save and load, until the profiles land.
#pragma once

// Writes the current slot's profile.
bool Prof_Save();
// Reloads the current slot and enters its field (event command load).
void SceneProfile_Continue();
