/*
 * Hands out a drop's paths by index until Plat_DragFinish deletes it; a null drop counts as empty.
 */
#include "platform/common/drop_model.h"
#include "platform/plat_window.h"

int Plat_DragQueryCount(PlatDrop* drop) {
    return drop ? (int)drop->paths.size() : 0;
}

std::string Plat_DragQueryFile(PlatDrop* drop, int index) {
    if (!drop || index < 0 || index >= (int)drop->paths.size()) {
        return std::string();
    }
    return drop->paths[(size_t)index];
}

void Plat_DragFinish(PlatDrop* drop) {
    delete drop;
}
