// The event reader: loads and runs the event scripts, and holds the event locks the field obeys.
//
// Stand-in: only what the field calls. A script loads when its file opens; a section starts when its
// header is in a loaded script; the reader never locks the field.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t EVE_STATUS_ACTIVE = 0x1;

class EveReader {
public:
    EveReader(int32_t columns, int32_t rows, int32_t bufferBytes);
    EveReader(const EveReader&) = delete;
    EveReader& operator=(const EveReader&) = delete;

    // The script "<name>.qveve" of the language folder; resident replaces both scripts, otherwise the
    // field script after the resident one. False ("eveLoad open file (%s)") when it does not open.
    bool Load(const char* name, bool resident);
    // Starts a section of a loaded script with a priority (-1: a jump); refused below the running one.
    bool StartSection(const char* name, int32_t priority);
    // Ends the event: idle, priority 0.
    void End();
    // Bit EVE_STATUS_ACTIVE while an event runs.
    int32_t GetStatus() const { return m_active ? EVE_STATUS_ACTIVE : 0; }
    int32_t GetLockMode() const { return 0; }
    bool IsKeyLocked() const { return false; }

private:
    std::string m_resident;
    std::string m_field;
    bool m_active = false;
    int32_t m_priority = 0;
};

extern EveReader* g_eveReader;
