/*
 * Plays music pieces by stepping through a list of small events and turning them into calls on the
 * sound-effect bank. BgmPlayer holds the mode, name, volume and disabled switch, and passes the
 * work to the BgmSequencer it owns. Load fills the event list, Start rewinds it, and repeated
 * calls of Update run the events that are due, then move the fade and count down the notes. Load
 * also remembers the piece it replaces and its position, which the ways back to a previous piece
 * rely on. With g_seBank null a piece still advances, without sound.
 */
#include "sound/bgm_player.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "sound/se_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

BgmPlayer* g_bgmPlayer = nullptr;

namespace {

// The twelfth root of 2: twelve steps in the pitch table double the frequency.
constexpr float SEMITONE = 1.059463f;
constexpr float MASTER_FLOOR = 0.01f;
constexpr float FADE_START = 0.1f;

void CopyName(char* out, const char* name) {
    // The target must hold BGM_NAME_MAX + 1 characters; a longer name is cut and null becomes
    // empty.
    std::snprintf(out, BGM_NAME_MAX + 1, "%s", name ? name : "");
}

bool NameFits(const char* name) {
    return name && std::strlen(name) <= (size_t)BGM_NAME_MAX;
}

} // namespace

BgmSequencer::BgmSequencer() {
    try {
        // Allocated once at full size, so loading never grows it. If memory runs out the list
        // stays empty and PushEvent refuses every event.
        m_events.assign(BGM_MAX_EVENTS, BgmEvent());
    } catch (const std::bad_alloc&) {
        ErrorInfo_Set("qv bgm( mem )");
    }
    // Index 40 is the unchanged rate, and the table is filled outwards from it: index 52 gives
    // about 2.0, index 28 about 0.5.
    m_pitch[40] = 1.0f;
    for (int i = 41; i < BGM_PITCHES; ++i) {
        m_pitch[(size_t)i] = m_pitch[(size_t)i - 1] * SEMITONE;
    }
    for (int i = 39; i >= 0; --i) {
        m_pitch[(size_t)i] = m_pitch[(size_t)i + 1] / SEMITONE;
    }
}

bool BgmSequencer::PushEvent(uint8_t track, uint8_t type, uint16_t value) {
    if (m_eventCount >= (uint32_t)BGM_MAX_EVENTS || m_eventCount >= m_events.size()) {
        return false;
    }
    m_events[m_eventCount++] = BgmEvent{track, type, value};
    return true;
}

bool BgmSequencer::ReadPiece(const char* name) {
    char file[BGM_NAME_MAX + 5];
    std::snprintf(file, sizeof file, "%s.zuk", name);
    InputFile in("bgm", file, "rb");
    uint8_t tempo = 0;
    uint8_t steps = 0;
    // A zero tempo or step count is refused because the tick length below divides by their
    // product.
    if (!in.IsOpen() || in.GetSize() <= 0 || !in.Read(&tempo, 1, 1) || !in.Read(&steps, 1, 1) || !tempo ||
        !steps) {
        return false;
    }
    m_tempo = tempo;
    m_steps = steps;
    // Seconds per tick: tempo 120 with 4 steps a beat gives 60 / 480 = 0.125.
    m_tick = 60.0f / (float)(tempo * steps);
    for (int t = 0; t < BGM_TRACKS; ++t) {
        m_tracks[(size_t)t].slot = (uint8_t)(t + 1);
        m_tracks[(size_t)t].flags = (uint8_t)((m_tracks[(size_t)t].flags & ~BGM_TRACK_HELD) |
                                              (t < BGM_HELD_TRACKS ? BGM_TRACK_HELD : 0));
    }
    uint8_t e[3];
    // Three bytes make one event: track, type, value. One or two bytes left over at the end are
    // ignored, while more events than the list holds fail the whole load.
    while (in.Read(&e[0], 1, 1) && in.Read(&e[1], 1, 1) && in.Read(&e[2], 1, 1)) {
        if (!PushEvent(e[0], e[1], e[2])) {
            return false;
        }
    }
    return true;
}

bool BgmSequencer::Load(const char* name, bool resumePrevious, bool quiet) {
    if (!name) {
        return false;
    }
    // Returns before Stop, so asking for the current piece again neither interrupts it nor changes
    // the pending return.
    if (std::strcmp(name, m_name) == 0) {
        return true;
    }
    Stop();
    // The piece being replaced stays whole until the new one has been read.
    std::vector<BgmEvent> events = m_events;
    uint32_t count = m_eventCount;
    uint8_t tempo = m_tempo;
    uint8_t steps = m_steps;
    float tick = m_tick;
    m_eventCount = 0;
    // ReadPiece overwrites the event list, tempo, steps and tick in place and may fail halfway, so
    // all of them are put back together.
    if (!NameFits(name) || !ReadPiece(name)) {
        m_events = std::move(events);
        m_eventCount = count;
        m_tempo = tempo;
        m_steps = steps;
        m_tick = tick;
        if (!quiet) {
            ErrorInfo_Set("qv bgm load(%s)", name);
        }
        return false;
    }
    // While a return is pending the saved piece is kept. If A is interrupted by B with a return,
    // and B is then replaced by C, the previous piece is still A and not B.
    if (!m_resume) {
        CopyName(m_previousName, m_name);
        m_savedPosition = m_position;
        m_savedLoopPosition = m_loopPosition;
    }
    CopyName(m_name, name);
    m_resume = resumePrevious ? 1 : 0;
    return true;
}

BgmSequencer::ReturnState BgmSequencer::GetReturnState() const {
    ReturnState state;
    CopyName(state.previousName, m_previousName);
    state.savedPosition = m_savedPosition;
    state.savedLoopPosition = m_savedLoopPosition;
    state.resume = m_resume;
    return state;
}

void BgmSequencer::SetReturnState(const ReturnState& state) {
    CopyName(m_previousName, state.previousName);
    m_savedPosition = state.savedPosition;
    m_savedLoopPosition = state.savedLoopPosition;
    m_resume = state.resume;
}

bool BgmSequencer::ReloadPrevious() {
    if (!m_previousName[0]) {
        return true;
    }
    // Load must not be given m_previousName itself: it overwrites that field with the current name
    // before it copies the new name, and would end up with the wrong one.
    char previous[BGM_NAME_MAX + 1];
    CopyName(previous, m_previousName);
    return Load(previous, false, false);
}

bool BgmSequencer::ReturnToPrevious() {
    char previous[BGM_NAME_MAX + 1];
    CopyName(previous, m_previousName);
    // Taken before Load, which may replace the saved positions with those of the piece now being
    // left.
    const int32_t position = m_savedPosition;
    const int32_t loopPosition = m_savedLoopPosition;
    if (!Load(previous, false, false)) {
        return false;
    }
    m_resume = 0; // also when the previous piece was still the current one
    // Start refuses a piece that is still playing, so Stop comes first. Start also rewinds to 0,
    // so the saved positions can only be put in afterwards.
    Stop();
    Start();
    m_position = position;
    m_loopPosition = loopPosition;
    return true;
}

void BgmSequencer::StopTrack(BgmTrack& track) {
    // Only held tracks loop their slot and need stopping in the bank; the other tracks were
    // started as single sounds, and just lose their flag.
    if ((track.flags & BGM_TRACK_HELD) && g_seBank) {
        g_seBank->StopLoop(track.slot);
    }
    track.flags &= (uint8_t)~BGM_TRACK_SOUNDING;
}

bool BgmSequencer::Start() {
    // A piece that ran to its end still has the playing bit set, so the ended bit is what allows
    // it to start again.
    if ((m_state & BGM_STATE_PLAYING) && !(m_state & BGM_STATE_ENDED)) {
        return false;
    }
    m_position = 0;
    m_loopPosition = 0;
    m_wait = 0;
    m_accumulator = 0;
    // This reading is thrown away; the accumulator begins with the next one, in Update.
    m_timer.Elapsed();
    m_state = BGM_STATE_PLAYING;
    for (BgmTrack& track : m_tracks) {
        if (track.flags & BGM_TRACK_SOUNDING) {
            StopTrack(track); // a note held over from the last run would sound on forever
        }
        track.volume = 1.0f;
        if (g_seBank) {
            g_seBank->SetVolumeNow(track.slot, 1.0f * m_master);
        }
    }
    return true;
}

void BgmSequencer::Stop() {
    m_state &= (uint8_t)~BGM_STATE_PLAYING;
    for (BgmTrack& track : m_tracks) {
        if (track.flags & BGM_TRACK_SOUNDING) {
            StopTrack(track);
        }
    }
}

bool BgmSequencer::IsStopped() const {
    return !(m_state & BGM_STATE_PLAYING) || (m_state & BGM_STATE_ENDED);
}

void BgmSequencer::ExecEvent(const BgmEvent& event) {
    if (event.track >= BGM_TRACKS) {
        return;
    }
    BgmTrack& track = m_tracks[event.track];
    switch (event.type) {
    case BGM_EVENT_WAIT:
        m_wait = (uint8_t)event.value;
        break;
    case BGM_EVENT_NOTE:
        // A note on a track that still sounds only sets a new length. Events run before the
        // countdown in Update, so a note placed exactly where the last one ends continues it
        // without a new attack.
        if (!(track.flags & BGM_TRACK_SOUNDING)) {
            track.flags |= BGM_TRACK_SOUNDING;
            if (g_seBank) {
                if (event.track < BGM_HELD_TRACKS) {
                    g_seBank->LoopNow(track.slot);
                } else {
                    g_seBank->PlayNow(track.slot);
                }
            }
        }
        track.remaining = (uint8_t)event.value;
        break;
    case BGM_EVENT_VOLUME:
        // 128 is full volume and 255 about 1.99. Update passes it to the bank in the same tick if
        // the track is sounding.
        track.volume = (float)event.value / 128.0f;
        break;
    case BGM_EVENT_PITCH:
        if (event.value < BGM_PITCHES && g_seBank) {
            g_seBank->SetFrequencyNow(track.slot, m_pitch[event.value]);
        }
        break;
    case BGM_EVENT_LOOP_MARK:
        // Stores the index of the mark itself. Update adds one after each event, so a jump back to
        // a mark at 3 goes on at event 4 and the mark's own wait is not repeated.
        m_loopPosition = m_position;
        m_wait = (uint8_t)event.value;
        break;
    case BGM_EVENT_LOOP_BACK:
        m_position = m_loopPosition;
        m_wait = (uint8_t)event.value;
        break;
    default:
        break;
    }
}

void BgmSequencer::Update() {
    if (!(m_state & BGM_STATE_PLAYING)) {
        return;
    }
    m_accumulator += m_timer.Elapsed();
    // A tick may run up to 8 ms early. With a tick of 0.125 s, 0.118 s is enough and leaves -0.007
    // in the accumulator, so the early start is made up for later.
    if (!(m_accumulator > m_tick - 0.008f)) {
        return;
    }
    m_accumulator -= m_tick;
    if (m_accumulator > m_tick) {
        m_accumulator = 0; // time that fell behind is dropped
    }
    if (m_wait == 0) {
        int executed = 0;
        // Events run in one go until one sets a wait, so everything between two waits falls on the
        // same tick.
        while (m_position < (int32_t)m_eventCount) {
            ExecEvent(m_events[(size_t)m_position]);
            ++m_position;
            if (m_wait != 0) {
                break;
            }
            if (++executed >= BGM_MAX_EVENTS) {
                m_wait = 1; // a loop that never waits goes on at the next tick
                break;
            }
        }
        if (m_position >= (int32_t)m_eventCount) {
            // The playing bit stays set, so later ticks still count down the notes that are
            // sounding.
            m_state |= BGM_STATE_ENDED;
            // A return that fails to load leaves the sequencer stopped (the load stops it first), and no
            // later tick runs to try again: a script that waits for the music to end goes on.
            if (m_resume) {
                ReturnToPrevious();
            }
        }
    }
    // The tick that sets a wait counts as its first: after a wait of 4, the next events run four
    // ticks later.
    if (m_wait > 0) {
        --m_wait;
    }
    // The step is limited at the target, so a fade cannot overshoot. From 1 to 0 in 5 seconds the
    // speed is 0.2, which at 0.125 s a tick takes off 0.025 each time, over 40 ticks.
    if (m_master != m_target && m_fadeSpeed > 0) {
        float step = m_fadeSpeed * m_tick;
        m_master =
            m_target > m_master ? std::min(m_target, m_master + step) : std::max(m_target, m_master - step);
    }
    for (BgmTrack& track : m_tracks) {
        if (!(track.flags & BGM_TRACK_SOUNDING)) {
            continue;
        }
        if (g_seBank) {
            g_seBank->SetVolumeNow(track.slot, track.volume * m_master);
        }
        if (track.remaining > 0) {
            --track.remaining;
        } else {
            StopTrack(track);
        }
    }
    // Comes after the volumes were sent, so the floor first counts in the next tick.
    if (m_master <= MASTER_FLOOR) {
        m_master = MASTER_FLOOR;
    }
}

void BgmSequencer::SetVolume(float volume) {
    m_master = m_target = volume / 128.0f;
    m_fadeSpeed = 0;
    for (BgmTrack& track : m_tracks) {
        if ((track.flags & BGM_TRACK_SOUNDING) && g_seBank) {
            g_seBank->SetVolumeNow(track.slot, track.volume * m_master);
        }
    }
}

void BgmSequencer::FadeTo(float target, float seconds) {
    m_target = std::clamp(target, 0.0f, 128.0f) / 128.0f;
    // A fade upwards begins at 0.1, whatever the volume was. To reach 1.0 in 2 seconds the speed
    // is then 0.9 / 2 = 0.45.
    if (m_target > m_master) {
        m_master = FADE_START;
    }
    if (seconds > 0) {
        m_fadeSpeed = std::fabs(m_target - m_master) / seconds;
    }
}

uint8_t BgmSequencer::CountMeasures() const {
    if (m_eventCount == 0 || m_steps == 0) {
        return 0;
    }
    uint32_t ticks = 0;
    bool loops = false;
    for (uint32_t i = 0; i < m_eventCount; ++i) {
        const BgmEvent& e = m_events[i];
        if (e.type == BGM_EVENT_WAIT || e.type == BGM_EVENT_LOOP_MARK || e.type == BGM_EVENT_LOOP_BACK) {
            ticks += e.value;
        }
        loops = loops || e.type == BGM_EVENT_LOOP_BACK;
    }
    // Four beats make a measure. With 4 steps a beat that is 16 ticks, so 40 ticks count as 3
    // measures, or as 2 when the piece loops, since a remainder is then not rounded up.
    uint32_t measure = (uint32_t)m_steps * 4;
    uint32_t measures = ticks / measure + (ticks % measure && !loops ? 1 : 0);
    return (uint8_t)std::min<uint32_t>(measures, 255);
}

// --- BgmPlayer ------------------------------------------------------------------------------------------

BgmPlayer::BgmPlayer() : m_sequencer(new BgmSequencer) {}

bool BgmPlayer::Play(const char* name, int32_t mode) {
    if (m_disabled || !name) {
        return false;
    }
    // A mode 3 piece is not recorded, so the name stays that of the piece it interrupts.
    if ((mode == 1 || mode == 2) && NameFits(name)) {
        CopyName(m_name, name);
    }
    if (!m_sequencer->Load(name, mode == 3, m_quiet != 0)) {
        return false;
    }
    m_mode = mode;
    // The result is ignored on purpose of the flow: if the same piece is already playing, Load
    // answers true, Start refuses, and the music runs on unbroken.
    Start();
    return true;
}

bool BgmPlayer::Start() {
    return !m_disabled && m_sequencer->Start();
}

void BgmPlayer::Stop() {
    if (!m_disabled) {
        m_sequencer->Stop();
    }
}

void BgmPlayer::Update() {
    if (!m_disabled) {
        m_sequencer->Update();
    }
}

bool BgmPlayer::RestartPrevious() {
    // Without a previous piece the reload answers true and the current one is started. Otherwise
    // the two change places unless a return was pending, so a second call goes back again.
    if (m_disabled || !m_sequencer->ReloadPrevious()) {
        return false;
    }
    m_sequencer->Start();
    return true;
}

bool BgmPlayer::ReturnToPrevious() {
    if (m_disabled || !m_sequencer->ReturnToPrevious()) {
        return false;
    }
    m_mode = 1;
    CopyName(m_name, m_sequencer->GetName());
    return true;
}

void BgmPlayer::Fade(bool out) {
    if (m_disabled) {
        return;
    }
    if (out) {
        m_sequencer->FadeTo(0, 5);
    } else {
        m_sequencer->FadeTo(m_volume, 2);
    }
}

void BgmPlayer::SetVolume(float volume) {
    // Works while disabled too, and the value kept here is the level a later fade in rises to.
    m_volume = volume;
    m_sequencer->SetVolume(volume);
}

bool BgmPlayer::IsStopped() const {
    return m_sequencer->IsStopped();
}

const char* BgmPlayer::GetFileName() {
    if (!m_name[0]) {
        return nullptr;
    }
    // The text lives in a member buffer that the next call overwrites.
    std::snprintf(m_fileName, sizeof m_fileName, "%s.zuk", m_name);
    return m_fileName;
}

uint8_t BgmPlayer::GetInfo(int32_t kind) const {
    switch (kind) {
    case 0:
        return m_sequencer->GetTempo();
    case 1:
        return m_sequencer->GetSteps();
    case 2:
        return m_sequencer->CountMeasures();
    default:
        return 0;
    }
}
