/*
 * Offers deletion, folder clearing, age tests, moving and name clean-up on top of the platform
 * file calls. File_IsPlain decides for both folder functions what counts as a file, so hidden
 * files survive a clearing and do not stop a folder from counting as empty.
 */
#include "app/file_utils.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

bool File_Delete(const char* path) {
    return path && Plat_DeleteFile(path);
}

bool File_IsPlain(const PlatFileEntry& entry) {
    return entry.name != "." && entry.name != ".." && !entry.isFolder && !entry.isHidden;
}

void File_ClearFolder(const char* folder) {
    // Refuses very short paths such as "/" or "/tmp", which has 4 characters.
    if (!folder || std::strlen(folder) < 5) {
        return;
    }
    std::vector<PlatFileEntry> entries;
    if (!Plat_ListFolder(folder, "", entries)) {
        return;
    }
    for (const PlatFileEntry& e : entries) {
        if (File_IsPlain(e)) {
            Plat_DeleteFile(std::string(folder) + "/" + e.name);
        }
    }
}

bool File_IsFolderEmpty(const char* folder) {
    std::vector<PlatFileEntry> entries;
    // A folder that cannot be listed also counts as empty, so true does not prove that it exists.
    if (!folder || !Plat_ListFolder(folder, "", entries)) {
        return true;
    }
    for (const PlatFileEntry& e : entries) {
        if (File_IsPlain(e)) {
            return false;
        }
    }
    return true;
}

bool File_IsOlderThan(const char* path, int64_t seconds) {
    FILE* fp = path ? std::fopen(path, "rb") : nullptr;
    if (!fp) {
        return false;
    }
    std::fclose(fp);
    // The creation time where the file system keeps one, else the last change; compared to the fine
    // clock, since file times may be finer than the second.
    struct statx sx {};
    if (statx(AT_FDCWD, path, 0, STATX_BTIME | STATX_MTIME, &sx) != 0) {
        return false;
    }
    const struct statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Whole seconds of age, rounded down: the age reaches `seconds` exactly when they do.
    int64_t age = (int64_t)now.tv_sec - t.tv_sec - ((int64_t)now.tv_nsec < (int64_t)t.tv_nsec ? 1 : 0);
    // From 10.9 s to 15.2 s the seconds differ by 5, less 1 because .2 is below .9: the age is 4
    // and a limit of 5 is not reached. A file time in the future gives a negative age.
    return age >= seconds;
}

bool File_Move(const char* from, const char* to, bool clearAttributes) {
    if (!from || !to) {
        return false;
    }
    if (Plat_RenameFile(from, to)) {
        return true;
    }
    // A rename cannot cross file systems, so copying and deleting takes over there.
    if (!Plat_CopyFile(from, to, true)) {
        return false;
    }
    if (clearAttributes) {
        chmod(from, S_IRUSR | S_IWUSR);
    }
    Plat_DeleteFile(from);
    return true;
}

char* File_SanitizeName(char* text) {
    if (!text) {
        return nullptr;
    }
    for (; *text; ++text) {
        // The loop ends before the terminating zero gets here; strchr would find it in the set's
        // own terminator.
        if (std::strchr("\\/:,;*?\"<>|", *text)) {
            *text = 'x';
        }
    }
    return text;
}
