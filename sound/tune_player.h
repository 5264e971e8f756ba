// The streamed-tune player: the game's layer over the music library, with play modes, the return to
// an interrupted looping piece, fades, volume, a quiet switch and a disable switch.
#pragma once

#include <cstdint>

constexpr int TUNE_NAME_MAX = 15;
constexpr int TUNE_EXTENSION_MAX = 11;

// The music library's tune calls (the player's one way to it).
struct TuneLibrary {
    int (*load)(int option1, int option2, const char* path);
    int (*start)(int position, int fadeInMs, float volume);
    int (*stop)();
    int (*fadeout)(int milliseconds);
    int (*setLoop)(int loop);
    int (*setVolume)(float volume);
    int (*isStreaming)();
    int (*getPlayMeas)();
    const char* (*getName)();
    const char* (*getLastError)();
};

extern const TuneLibrary g_vormelTuneLibrary;

class TunePlayer {
public:
    // What the player keeps for returns: the looping piece, where it was left and the return pending.
    struct ReturnState {
        char loopName[TUNE_NAME_MAX + 1] = {};
        int32_t savedPosition = 0;
        uint8_t resume = 0;
    };

    TunePlayer();

    // Mode 1 loop, 2 once, 3 once and then back to the looping piece where it was interrupted.
    bool Play(const char* name, int32_t mode);
    // Play that loads the piece again also when it is the current one, so the mode sets its loop.
    bool PlayAfresh(const char* name, int32_t mode);
    bool Start();
    void Stop();
    void Fade(bool out);
    bool ResumeLooping();
    // Back to the looping piece where it was interrupted, as when a mode-3 piece ends.
    bool ReturnToLooping();
    // Once per game frame.
    void Update();
    void SetVolume(float volume); // 0 to 1, also while disabled
    float GetVolume() const { return m_volume; }
    // Keeps a volume for the next start without telling the library.
    void StoreVolume(float volume) { m_volume = volume; }
    void SetDisabled(bool disabled) { m_disabled = disabled ? 1 : 0; }
    bool IsDisabled() const { return m_disabled != 0; }
    void SetQuiet(bool quiet) { m_quiet = quiet ? 1 : 0; }
    bool IsStopped() const;
    int32_t GetMode() const { return m_mode; }
    const char* GetName() const { return m_name; }
    const char* GetExtension() const { return m_extension; }
    const char* GetLastError() const;
    int32_t GetPlayMeas() const;
    const char* GetTuneName() const;
    const char* GetLoopName() const { return m_loopName; }
    ReturnState GetReturnState() const;
    void SetReturnState(const ReturnState& state);

    // Another library behind the player (tests).
    void UseLibrary(const TuneLibrary* library) { m_library = library ? library : &g_vormelTuneLibrary; }

private:
    bool LoadPiece(const char* name, const char* extension);

    const TuneLibrary* m_library = &g_vormelTuneLibrary;
    int32_t m_mode = 0;
    char m_loopName[TUNE_NAME_MAX + 1] = {};
    char m_name[TUNE_NAME_MAX + 1] = {};
    char m_extension[TUNE_EXTENSION_MAX + 1] = {};
    int32_t m_savedPosition = 0;
    uint8_t m_resume = 0;
    uint8_t m_quiet = 0;
    uint8_t m_disabled = 0;
    float m_volume = 0;
};

extern TunePlayer* g_tunePlayer;
