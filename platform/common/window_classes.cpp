/*
 * Maps class names to window procedures for the whole process. Registering a name again replaces
 * its procedure, and a null name is looked up as the empty one.
 */
#include "platform/common/window_classes.h"

#include <map>
#include <string>

namespace {

std::map<std::string, PlatWndProc>& Classes() {
    static std::map<std::string, PlatWndProc> classes;
    return classes;
}

} // namespace

bool Plat_RegisterClass(const char* className, PlatWndProc procedure) {
    if (!className || !procedure) {
        return false;
    }
    Classes()[className] = procedure;
    return true;
}

PlatWndProc PlatClasses_Find(const char* className) {
    auto it = Classes().find(className ? className : "");
    return it == Classes().end() ? nullptr : it->second;
}

void PlatClasses_Clear() {
    Classes().clear();
}
