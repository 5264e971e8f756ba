/*
 * Plays one streamed piece at a time through a table of library calls and remembers a looping
 * piece to go back to. Play stops the running piece, loads the new one, sets its loop and leaves
 * the start position to Start. When a mode-3 piece interrupts a looping one, the stop position
 * goes into m_savedPosition; Update later finds the stream ended and calls ReturnToLooping, which
 * sets m_resume so that Start begins there. Without regular calls of Update that return does not
 * happen.
 */
#include "sound/tune_player.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "platform/common/vormel.h"
#include "platform/plat_files.h"
#include "platform/plat_time.h"

#include <cstdio>
#include <cstring>

TunePlayer* g_tunePlayer = nullptr;

const TuneLibrary g_vormelTuneLibrary = {
    vormel_Tune_Load,    vormel_Tune_Start,     vormel_Tune_Stop,        vormel_Tune_Fadeout,
    vormel_Tune_SetLoop, vormel_Tune_SetVolume, vormel_Tune_IsStreaming, vormel_Tune_GetPlayMeas,
    vormel_Tune_GetName, vormel_GetLastError,
};

namespace {

// The folder and the two extensions of a piece.
const char* const TUNE_FILES[3] = {"bgm", "vmtune", "vmgdp"};
// Play uses this both as milliseconds and as the highest number of polls.
constexpr uint32_t STOP_WAIT_MS = 2000;

// Text that is too long is cut but still ends with a zero; null becomes an empty string.
void Copy(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

} // namespace

TunePlayer::TunePlayer() = default;

// Sets m_extension before the load is tried, so Play has to put the old one back when both
// extensions fail.
bool TunePlayer::LoadPiece(const char* name, const char* extension) {
    Copy(m_extension, sizeof m_extension, extension);
    char file[DATA_PATH_MAX];
    char path[DATA_PATH_MAX];
    std::snprintf(file, sizeof file, "%s.%s", name, extension);
    return DataFile_BuildPath(path, TUNE_FILES[0], file) && m_library->load(0, 0, path) != 0;
}

bool TunePlayer::Play(const char* name, int32_t mode) {
    if (m_disabled) {
        return false;
    }
    if (!name || std::strlen(name) > (size_t)TUNE_NAME_MAX || !Plat_IsPlainName(name)) {
        if (!m_quiet) {
            ErrorInfo_Set("%s (%s)", "not a tune name", name ? name : "");
        }
        return false;
    }
    // The current name skips load and setLoop: the mode changes, and Start leaves a piece that is
    // already streaming alone.
    if (std::strcmp(name, m_name) == 0) {
        m_mode = mode;
        Start();
        return true;
    }
    int32_t position = m_library->stop();
    // If the looping piece stops at 5000, that is kept here and Start gets 5000 again on the
    // return.
    if (m_mode == 1 && mode == 3) {
        m_savedPosition = position;
    }
    uint32_t since = Plat_GetTickCount();
    // The poll count ends the wait even if the tick count stands still; the unsigned difference
    // stays right when the ticks wrap.
    for (int polls = 0; m_library->isStreaming() && polls < (int)STOP_WAIT_MS; ++polls) {
        if (Plat_GetTickCount() - since >= STOP_WAIT_MS) {
            break;
        }
        Plat_Sleep(1);
    }
    char previousExtension[TUNE_EXTENSION_MAX + 1];
    Copy(previousExtension, sizeof previousExtension, m_extension);
    bool ok = LoadPiece(name, TUNE_FILES[1]) || LoadPiece(name, TUNE_FILES[2]);
    if (ok) {
        Copy(m_name, sizeof m_name, name);
        if (mode == 1) {
            m_library->setLoop(1);
            Copy(m_loopName, sizeof m_loopName, name);
        } else if (mode == 2 || mode == 3) {
            m_library->setLoop(0);
        }
        m_mode = mode;
        Start();
    } else {
        Copy(m_extension, sizeof m_extension, previousExtension);
        if (!m_quiet) {
            ErrorInfo_Set("%s (%s)", m_library->getLastError(), name);
        }
    }
    return ok;
}

bool TunePlayer::PlayAfresh(const char* name, int32_t mode) {
    if (m_disabled) {
        return false;
    }
    // With no current name Play cannot take its shortcut for the same piece.
    m_name[0] = 0;
    return Play(name, mode);
}

bool TunePlayer::Start() {
    if (m_disabled) {
        return false;
    }
    if (m_library->isStreaming()) {
        return true;
    }
    int32_t position = 0;
    // The saved position serves one start; later starts begin at 0 again.
    if (m_resume) {
        position = m_savedPosition;
        m_resume = 0;
    }
    return m_library->start(position, 0, m_volume) != 0;
}

void TunePlayer::Stop() {
    if (m_disabled) {
        return;
    }
    // Mode 0 keeps Update from taking the silence for the end of a mode-3 piece.
    m_mode = 0;
    m_resume = 0;
    m_savedPosition = m_library->stop();
}

void TunePlayer::Fade(bool out) {
    if (m_disabled) {
        return;
    }
    if (out) {
        m_library->fadeout(4000);
        m_mode = 0;
        m_resume = 0;
    } else {
        m_library->start(0, 2000, m_volume);
    }
}

TunePlayer::ReturnState TunePlayer::GetReturnState() const {
    ReturnState state;
    Copy(state.loopName, sizeof state.loopName, m_loopName);
    state.savedPosition = m_savedPosition;
    state.resume = m_resume;
    return state;
}

void TunePlayer::SetReturnState(const ReturnState& state) {
    Copy(m_loopName, sizeof m_loopName, state.loopName);
    m_savedPosition = state.savedPosition;
    m_resume = state.resume;
}

bool TunePlayer::ResumeLooping() {
    if (m_disabled || !m_loopName[0]) {
        return false;
    }
    // The position returned here is dropped, so m_savedPosition still holds the interruption
    // point.
    m_library->stop();
    // Play writes m_loopName from its argument, and copying a buffer onto itself with snprintf is
    // undefined.
    char loopName[TUNE_NAME_MAX + 1];
    Copy(loopName, sizeof loopName, m_loopName);
    return Play(loopName, 1);
}

bool TunePlayer::ReturnToLooping() {
    if (m_disabled) {
        return false;
    }
    // Must be set before the call, since Start reads it on the way. If the load fails it stays set
    // for the next start.
    m_resume = 1;
    if (ResumeLooping()) {
        return true;
    }
    if (!m_loopName[0]) {
        m_resume = 0; // there is no piece to go back to
    }
    return false;
}

void TunePlayer::Update() {
    if (m_disabled || m_mode != 3 || m_library->isStreaming()) {
        return;
    }
    ReturnToLooping();
}

void TunePlayer::SetVolume(float volume) {
    m_volume = volume;
    m_library->setVolume(volume);
}

bool TunePlayer::IsStopped() const {
    return m_library->isStreaming() == 0;
}
const char* TunePlayer::GetLastError() const {
    return m_library->getLastError();
}
int32_t TunePlayer::GetPlayMeas() const {
    return m_library->getPlayMeas();
}
const char* TunePlayer::GetTuneName() const {
    return m_library->getName();
}
