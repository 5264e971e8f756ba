/*
 * Uses a lock on one file to tell whether another copy runs, and a small mapped file to publish
 * that copy's process id. Register takes the lock before it writes the record and keeps both until
 * Release or destruction. ActivateRunning probes the same lock and reads the record only if the
 * lock is held, so both must be given the same names.
 */
#include "app/single_instance.h"

#include "engine/data_file.h"
#include "platform/plat_files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t RECORD_SIZE = sizeof(uint32_t);

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && Plat_FolderExists(runtime)) {
        return runtime;
    }
    return g_tempFolder ? g_tempFolder : "";
}

// The path of a named file of the guard, or an empty string.
std::string GuardPath(const char* name, const char* extension) {
    std::string folder = RuntimeFolder();
    // An empty path tells the callers that no folder or no usable name was found.
    if (folder.empty() || !Plat_IsPlainName(name)) {
        return std::string();
    }
    return folder + "/" + name + extension;
}

} // namespace

SingleInstance::~SingleInstance() {
    Release();
}

void SingleInstance::Release() {
    if (m_lockFd >= 0) {
        flock(m_lockFd, LOCK_UN);
        close(m_lockFd);
        m_lockFd = -1;
    }
    if (m_view) {
        munmap(m_view, RECORD_SIZE);
        m_view = nullptr;
    }
    if (m_recordFd >= 0) {
        close(m_recordFd);
        m_recordFd = -1;
    }
}

bool SingleInstance::Register(PlatWindow*, const char* lockName, const char* recordName) {
    // A flock belongs to one open of the file, so a lock left from an earlier call would refuse
    // the new one even within this process.
    Release();
    std::string lockPath = GuardPath(lockName, ".lock");
    std::string recordPath = GuardPath(recordName, ".map");
    if (lockPath.empty() || recordPath.empty()) {
        return true;
    }
    m_lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. The result is true here
    // too, so only IsRegistered shows the difference.
    if (m_lockFd < 0 || flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        Release();
        return true;
    }
    m_recordFd = open(recordPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A new file is empty, and touching a mapping beyond the end of its file raises SIGBUS; the
    // size is therefore set before mapping.
    if (m_recordFd < 0 || ftruncate(m_recordFd, (off_t)RECORD_SIZE) != 0) {
        Release();
        return true;
    }
    void* view = mmap(nullptr, RECORD_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, m_recordFd, 0);
    if (view == MAP_FAILED) {
        Release();
        return true;
    }
    m_view = static_cast<uint32_t*>(view);
    *m_view = (uint32_t)getpid();
    return true;
}

bool SingleInstance::ActivateRunning(const char* lockName, const char* recordName, uint32_t* runningId) {
    if (runningId) {
        *runningId = 0;
    }
    std::string lockPath = GuardPath(lockName, ".lock");
    if (lockPath.empty()) {
        return false;
    }
    // Without O_CREAT, a missing lock file fails here and counts as no running copy.
    int fd = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Only EWOULDBLOCK means that someone holds the lock; other errors count as not held.
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!held) {
        flock(fd, LOCK_UN);
    }
    close(fd);
    if (!held) {
        return false;
    }
    std::string recordPath = GuardPath(recordName, ".map");
    int record = recordPath.empty() ? -1 : open(recordPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (record >= 0) {
        uint32_t id = 0;
        if (pread(record, &id, RECORD_SIZE, 0) == (ssize_t)RECORD_SIZE && runningId) {
            *runningId = id;
        }
        close(record);
    }
    return true;
}
