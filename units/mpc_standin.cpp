// stand-in: the player's new-game values, until the player lands.
#include "units/mpc.h"

void Mpc_ResetStats() {}
