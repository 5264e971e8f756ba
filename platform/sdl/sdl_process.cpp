/*
 * Looks up programs, starts them, and remembers their process ids until they end. SdlProcess_Spawn
 * adds each child to one shared list, which SdlProcess_Reap polls without blocking and shortens. A
 * spawn reaps first, so repeated launches clear ended children even if nobody else polls.
 */
#include "platform/sdl/sdl_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string SdlProcess_Find(const std::string& program, const char* searchPath) {
    if (program.empty()) {
        return std::string();
    }
    if (program.find('/') != std::string::npos) {
        return IsExecutableFile(program) ? program : std::string();
    }
    std::string path = searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        // In "/bin::/opt" the second pass has start 5 and end 5, so the folder is empty and
        // "./program" is tried.
        size_t end = path.find(':', start);
        std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
        if (end == std::string::npos) {
            return std::string();
        }
        start = end + 1;
    }
}

pid_t SdlProcess_Spawn(const std::vector<std::string>& argv) {
    SdlProcess_Reap();
    if (argv.empty() || argv[0].empty()) {
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // The exec family needs a null-terminated array. The pointers borrow from argv, which outlives
    // the spawn call.
    args.push_back(nullptr);

    // The child starts with every signal at its default and none blocked, whatever this program set.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        return -1;
    }
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // The error comes back as the return value, not through errno; pid counts only when it is 0.
    int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        return -1;
    }
    Children().push_back(pid);
    return pid;
}

int SdlProcess_Reap() {
    std::vector<pid_t>& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running, so the id stays. ECHILD means there is nothing left
        // to wait for; keeping such an id would count it as running forever.
        return r == pid || (r < 0 && errno == ECHILD);
    });
    return (int)children.size();
}
