/*
 * Builds paths beside the program file and hands them out as heap strings owned by the caller's
 * pointer. Both path functions share one helper that replaces the old string.
 */
#include "app/program_folders.h"

#include "platform/plat_files.h"

#include <cstring>
#include <new>
#include <string>

namespace {

std::string ProgramPath(const char* name) {
    return Plat_GetProgramFolder() + "/" + (name ? name : "");
}

bool Store(char** out, const std::string& path) {
    if (!out) {
        return false;
    }
    char* copy = new (std::nothrow) char[path.size() + 1];
    if (!copy) {
        return false;
    }
    std::memcpy(copy, path.c_str(), path.size() + 1);
    // The old string goes only once its replacement exists, so a failed allocation leaves *out
    // intact. *out must start as null or a new[] string.
    delete[] * out;
    *out = copy;
    return true;
}

} // namespace

bool Path_GetProgramFolder(char** out, const char* name) {
    std::string path = ProgramPath(name);
    return Plat_FolderExists(path) && Store(out, path);
}

bool Path_CreateProgramFolder(char** out, const char* name) {
    std::string path = ProgramPath(name);
    Plat_CreateFolder(path);
    return Store(out, path);
}

void Path_Free(char** holder) {
    if (holder) {
        delete[] * holder;
        *holder = nullptr;
    }
}
