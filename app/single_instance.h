// Keeps a second copy of the program from running beside the first: the first copy holds a lock file
// and a small shared record with an identifier of its window (its process id) in the runtime folder
// ($XDG_RUNTIME_DIR, else the temp folder).
#pragma once

#include "platform/plat_window.h"

#include <cstdint>

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock "<lockName>.lock" and writes the record "<recordName>.map". The names must be plain.
    // When a step fails, the steps made are undone. Returns true in every case.
    bool Register(PlatWindow* window, const char* lockName, const char* recordName);
    // True when another instance holds the lock; `runningId` (when given) receives the identifier in its
    // record, 0 when there is none.
    bool ActivateRunning(const char* lockName, const char* recordName, uint32_t* runningId = nullptr);
    bool IsRegistered() const { return m_lockFd >= 0; }

private:
    void Release();

    int m_lockFd = -1;
    int m_recordFd = -1;
    uint32_t* m_view = nullptr;
};
