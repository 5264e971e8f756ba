// The step sequencer and its player: pieces (".zuk" files in "bgm") of events over six tracks, each
// sounding one slot of the sound-effect bank (track 0 slot 1 to track 5 slot 6).
#pragma once

#include "engine/timing.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int BGM_MAX_EVENTS = 2048;
constexpr int BGM_TRACKS = 6;
constexpr int BGM_HELD_TRACKS = 4; // tracks 0 to 3 loop their slot while a note lasts
constexpr int BGM_PITCHES = 81;
constexpr int BGM_NAME_MAX = 15;

enum : uint8_t {
    BGM_EVENT_WAIT = 1,
    BGM_EVENT_NOTE = 2,
    BGM_EVENT_VOLUME = 3,
    BGM_EVENT_PITCH = 4,
    BGM_EVENT_LOOP_MARK = 5,
    BGM_EVENT_LOOP_BACK = 6,
};

enum : uint8_t {
    BGM_STATE_PLAYING = 0x01,
    BGM_STATE_ENDED = 0x02,
    BGM_TRACK_SOUNDING = 0x01,
    BGM_TRACK_HELD = 0x10,
};

struct BgmEvent {
    uint8_t track = 0;
    uint8_t type = 0;
    uint16_t value = 0;
};

struct BgmTrack {
    uint8_t slot = 0;
    uint8_t flags = 0;
    uint8_t remaining = 0; // ticks left of the current note
    float volume = 0;      // 0 to about 2
};

class BgmSequencer {
public:
    // What the sequencer keeps for returns: the previous piece, where it was left and the return pending.
    struct ReturnState {
        char previousName[BGM_NAME_MAX + 1] = {};
        int32_t savedPosition = 0;
        int32_t savedLoopPosition = 0;
        uint8_t resume = 0;
    };

    BgmSequencer();

    // Reads "name.zuk" from "bgm"; a name equal to the current one answers true at once. A failed
    // load leaves the current piece as it was (stopped).
    bool Load(const char* name, bool resumePrevious, bool quiet);
    bool ReloadPrevious();
    // Back to the previous piece at its saved position, as when a mode-3 piece ends.
    bool ReturnToPrevious();
    bool Start();
    void Stop();
    // Once per game frame: at most one tick.
    void Update();
    void SetVolume(float volume); // 0 to 128
    void FadeTo(float target, float seconds);
    bool IsStopped() const;
    uint8_t GetTempo() const { return m_tempo; }
    uint8_t GetSteps() const { return m_steps; }
    uint8_t CountMeasures() const;
    void ExecEvent(const BgmEvent& event);
    bool PushEvent(uint8_t track, uint8_t type, uint16_t value);

    const char* GetName() const { return m_name; }
    const char* GetPreviousName() const { return m_previousName; }
    ReturnState GetReturnState() const;
    void SetReturnState(const ReturnState& state);
    uint8_t GetState() const { return m_state; }
    int32_t GetPosition() const { return m_position; }
    uint32_t GetEventCount() const { return m_eventCount; }
    float GetMasterVolume() const { return m_master; }
    float GetPitch(int index) const { return m_pitch[(size_t)index]; }
    const BgmTrack& GetTrack(int track) const { return m_tracks[(size_t)track]; }

private:
    bool ReadPiece(const char* name);
    void StopTrack(BgmTrack& track);

    uint8_t m_state = 0;
    uint8_t m_wait = 0;
    float m_tick = 0;
    float m_accumulator = 0;
    uint32_t m_eventCount = 0;
    int32_t m_position = 0;
    int32_t m_loopPosition = 0;
    std::vector<BgmEvent> m_events;
    std::array<BgmTrack, BGM_TRACKS> m_tracks{};
    TickTimer m_timer;
    char m_name[BGM_NAME_MAX + 1] = {};
    uint8_t m_resume = 0;
    char m_previousName[BGM_NAME_MAX + 1] = {};
    int32_t m_savedPosition = 0;
    int32_t m_savedLoopPosition = 0;
    std::array<float, BGM_PITCHES> m_pitch{};
    float m_master = 0;
    float m_target = 0;
    float m_fadeSpeed = 0;
    uint8_t m_tempo = 0;
    uint8_t m_steps = 0;
};

class BgmPlayer {
public:
    BgmPlayer();

    // Mode 1 loop, 2 once (a piece repeats only by its own loop-back event), 3 once and then back to
    // the previous piece where it was.
    bool Play(const char* name, int32_t mode);
    bool Start();
    void Stop();
    void Update();
    bool RestartPrevious();
    // The sequencer's return to its previous piece, which then plays as the looping piece (mode 1).
    bool ReturnToPrevious();
    void Fade(bool out);
    void SetVolume(float volume); // 0 to 128
    float GetVolume() const { return m_volume; }
    void SetDisabled(bool disabled) { m_disabled = disabled ? 1 : 0; }
    bool IsDisabled() const { return m_disabled != 0; }
    void SetQuiet(bool quiet) { m_quiet = quiet ? 1 : 0; }
    bool IsStopped() const;
    int32_t GetMode() const { return m_mode; }
    const char* GetName() const { return m_name; }
    // "name.zuk", or null before a piece was played in mode 1 or 2.
    const char* GetFileName();
    // 0 tempo, 1 steps per beat, 2 measures.
    uint8_t GetInfo(int32_t kind) const;
    BgmSequencer& GetSequencer() { return *m_sequencer; }

private:
    int32_t m_mode = 0;
    char m_name[BGM_NAME_MAX + 1] = {};
    char m_fileName[BGM_NAME_MAX + 5] = {};
    std::unique_ptr<BgmSequencer> m_sequencer;
    uint8_t m_quiet = 0;
    uint8_t m_disabled = 0;
    float m_volume = 0;
};

extern BgmPlayer* g_bgmPlayer;
