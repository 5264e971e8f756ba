#include "platform/common/vormel.h"

#include <string>

namespace {

struct Library {
    bool ready = false;
    std::string lastError = "no error";
};

Library& L() {
    static Library library;
    return library;
}

} // namespace

int vormel_Ready(PlatWindow*, int, int, int, float, int, int) {
    if (!L().ready) {
        Plat_AudioOpen();
        L().ready = true;
    }
    return 1;
}

PlatAudioDevice* vormel_GetDirectSound() {
    return L().ready ? Plat_AudioDevice() : nullptr;
}

const char* vormel_GetLastError() {
    return L().lastError.c_str();
}

void vormel_Reset() {
    L() = Library();
}
