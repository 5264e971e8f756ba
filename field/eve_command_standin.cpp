// stand-in: the event commands replace this file.
#include "field/eve_reader.h"

bool EveCommand_Run(EveReader& reader, int32_t id) {
    reader.Yield();
    return id >= 0 && id < EVE_COMMAND_COUNT;
}
