/*
 * Keeps a table of numbered sound slots and drives the buffer with the same number in the SndBuf
 * layer. Load tries a WAV file first and then a noise design, which the noise library reads
 * through the static Noise callbacks and renders to samples; CreateWave fills a slot with a
 * computed cycle instead. The constructor readies the audio library and lends its device to
 * SndBuf, so it must run before anything is loaded. Play, Loop, SetVolume and SetFrequency do
 * nothing while muted, whereas their Now forms and the stop calls ignore the mute.
 */
#include "sound/se_bank.h"

#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "platform/common/vormel.h"
#include "sound/snd_buf.h"
#include "sound/vormel_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

SeBank* g_seBank = nullptr;

// The position in this table is the slot number, so inserting a name in the middle shifts every
// later effect to another slot.
const char* const g_seSlotNames[SE_SLOT_COUNT] = {
    "",          "tria7840",  "tria7841",  "saw784",     "rect784",   "hatc",      "bd6",        "bd2",
    "beem",      "bubble",    "charge",    "charge_on",  "destroy0",  "destroy1",  "destroy2",   "destroy3",
    "hit_ene0",  "hit_ene1",  "hit_ene2",  "hit_ene3",   "hit_mpc",   "hit_wall",  "hit_kiss",   "get_worm",
    "get_money", "flip2",     "dlg_ok",    "dlg_cancel", "dlg_quest", "dlg_error", "dlg_select", "quake",
    "splash",    "tail",      "dead_mpc",  "ene_shot1",  "ene_shot2", "laser1",    "laser2",     "chest",
    "stream",    "trans",     "swell",     "boss_land",  "boss_jump", "oct_land",  "oct_jump",   "missile",
    "shrimp",    "crab_land", "crab_jump", "appear",     "disappear", "z",         "coin_hit1",  "coin_hit2",
    "DestEnemy", "flip",      "hit_mpc2",  "ene_dmg",
};

// Each number from 1 to 59 stands here once; a slot dropped from the list would not be filled by
// SeBank_LoadGameEffects.
const uint8_t g_seLoadOrder[SE_SLOT_COUNT - 1] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 39, 12, 13, 14, 15, 34, 35, 36, 25,
    23, 24, 16, 17, 18, 19, 20, 21, 22, 37, 38, 26, 28, 30, 27, 29, 31, 32, 33, 40,
    41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
};

namespace {

// At the 44100 Hz used by CreateWave, a looped cycle of 56 samples repeats 787.5 times a second.
constexpr int WAVE_SAMPLES = 56;
constexpr int WAVE_AMPLITUDE = 4000;

FILE* Fp(void* stream) {
    return static_cast<FILE*>(stream);
}

// One synthetic cycle (see SeBank::CreateWave); b is the shape's split point.
int16_t WaveSample(int32_t kind, int i, int p, int b, int c) {
    const int a = WAVE_AMPLITUDE;
    switch (kind) {
    case SE_WAVE_PULSE:
        return (int16_t)(i < b ? a : -a);
    // Four straight pieces: up to the peak at p, down to zero at b, down to the trough at c, then
    // back towards zero. With shape 0.5 the points are p = 14, b = 28 and c = 42, giving 4000 at i
    // = 14, 0 at 28, -4000 at 42 and -286 at 55. An empty piece is never entered, so its zero
    // width is never a divisor.
    case SE_WAVE_TRIANGLE:
        if (i < p) {
            return (int16_t)(i * a / p);
        }
        if (i < b) {
            return (int16_t)(a - (i - p) * a / (b - p));
        }
        if (i < c) {
            return (int16_t)(-(i - b) * a / (c - b));
        }
        return (int16_t)((i - c) * a / (WAVE_SAMPLES - c) - a);
    // Falls from 4000 to zero at b and on towards -4000, with the jump back up where the cycle
    // repeats. With b = 28, sample 27 is 143, sample 28 is 0 and sample 55 is -3857.
    case SE_WAVE_RAMP:
        if (i < b) {
            return (int16_t)(a - i * a / b);
        }
        return (int16_t)(-(i - b) * a / (WAVE_SAMPLES - b));
    default:
        return 0;
    }
}

// "name.ext" in the folder "se"; false when the name cannot make a path.
bool EffectPath(char* path, const char* name, const char* extension) {
    char file[DATA_PATH_MAX];
    int n = std::snprintf(file, sizeof file, "%s.%s", name, extension);
    return n > 0 && n < (int)sizeof file && DataFile_BuildPath(path, "se", file);
}

} // namespace

SeBank::SeBank(uint32_t slotCount) {
    try {
        m_slots.assign(slotCount, SeSlot());
        // Set only after the allocation succeeded; otherwise the count stays 0 and SlotAt refuses
        // every slot.
        m_slotCount = slotCount;
    } catch (const std::bad_alloc&) {
        ErrorInfo_Set("qvm sound( mem )");
    }
    vormel_Ready(g_hwnd, 2, 44100, 16, 0.1f, 1, 0);
    // The device is borrowed, so SndBuf_ReleaseAll in the destructor frees the buffers but leaves
    // the device open.
    SndBuf_UseDevice(vormel_GetDirectSound());
    m_noise.reset(new (std::nothrow) vormelNoise(NoiseRead, NoiseWrite, NoiseSeek, NoiseTell));
    if (!m_noise || !m_noise->Init()) {
        ErrorInfo_Set("qvm sound( noise init )");
    }
}

SeBank::~SeBank() {
    SndBuf_ReleaseAll();
}

SeSlot* SeBank::SlotAt(int32_t slot) {
    return slot >= 0 && (uint32_t)slot < m_slotCount ? &m_slots[(size_t)slot] : nullptr;
}

const SeSlot* SeBank::GetSlot(int32_t slot) const {
    return slot >= 0 && (uint32_t)slot < m_slotCount ? &m_slots[(size_t)slot] : nullptr;
}

bool SeBank::Load(const char* name, int32_t slot, bool quiet) {
    if (!name || !SlotAt(slot)) {
        return false;
    }
    char path[DATA_PATH_MAX];
    if (EffectPath(path, name, "wav") && SndBuf_CreateFromWav(path, nullptr, slot)) {
        return true;
    }
    // Also reached when there is no audio device, because SndBuf_CreateFromWav then fails before
    // it opens the file.
    return LoadNoise(name, slot, quiet);
}

bool SeBank::LoadNoise(const char* name, int32_t slot, bool quiet) {
    char shown[DATA_PATH_MAX * 2];
    // This text is only for the console and the error message; the file is opened through the path
    // from EffectPath. A null folder is replaced because printing a null string with %s is
    // undefined.
    std::snprintf(shown, sizeof shown, "%s/%s/%s.vmnoise", g_resourceFolder ? g_resourceFolder : "", "se",
                  name);
    std::printf("%s\n", shown);
    char path[DATA_PATH_MAX];
    FILE* fp = EffectPath(path, name, "vmnoise") ? std::fopen(path, "rb") : nullptr;
    void* samples = nullptr;
    uint32_t size = 0;
    bool done = false;
    bool refused = false;
    if (fp && m_noise && m_noise->Generate(fp, &samples, &size)) {
        if (!SndBuf_CreateFromPcm(samples, size, 2, 44100, 16, slot)) {
            // In quiet mode a refused buffer makes the load return false without an error, so the
            // caller can put a substitute in the slot.
            if (quiet) {
                refused = true;
            } else {
                ErrorInfo_Set("vmn create(%d)", slot);
            }
        }
        if (!refused) {
            // The slot is not checked here; Load has already rejected numbers outside the table.
            SeSlot& s = *SlotAt(slot);
            std::snprintf(s.name, sizeof s.name, "%s", name);
            done = true;
        }
    }
    if (fp) {
        std::fclose(fp);
    }
    // Still null when nothing was generated, which free accepts.
    std::free(samples);
    if (!quiet && !done) {
        ErrorInfo_Set("qvm sound ld VMN(%s)", shown);
    }
    return done;
}

bool SeBank::CreateWave(int32_t slot, int32_t kind, float shape) {
    if (!SlotAt(slot)) {
        return false;
    }
    shape = shape > 0 ? std::min(shape, 1.0f) : 0.0f; // NaN too
    // b splits the cycle in two, p lies within the first part and c within the second, so 0 <= p
    // <= b <= c <= 56 holds for any clamped shape.
    int b = (int)(WAVE_SAMPLES * shape);
    int p = (int)(WAVE_SAMPLES * shape * shape);
    int c = b + (int)((WAVE_SAMPLES - b) * shape);
    auto* bytes = new (std::nothrow) uint8_t[WAVE_SAMPLES * 2];
    if (!bytes) {
        ErrorInfo_Set("qvm sound create wave(%d)", slot);
        return false;
    }
    for (int i = 0; i < WAVE_SAMPLES; ++i) {
        int16_t v = WaveSample(kind, i, p, b, c);
        // Low byte first, as 16-bit PCM expects: 4000 is 0x0FA0 and is stored as A0 0F, -4000 as
        // 60 F0.
        bytes[2 * i] = (uint8_t)(v & 0xFF);
        bytes[2 * i + 1] = (uint8_t)((v >> 8) & 0xFF);
    }
    if (!SndBuf_CreateFromPcm(bytes, WAVE_SAMPLES * 2, 1, 44100, 16, slot)) {
        ErrorInfo_Set("vmn create(%d)", slot);
    }
    delete[] bytes;
    return true;
}

void SeBank::Play(int32_t slot) {
    if (!m_mute) {
        PlayNow(slot);
    }
}

void SeBank::PlayNow(int32_t slot) {
    if (SlotAt(slot)) {
        SndBuf_PlayOnce(slot);
    }
}

void SeBank::Loop(int32_t slot) {
    if (!m_mute) {
        LoopNow(slot);
    }
}

void SeBank::LoopNow(int32_t slot) {
    SeSlot* s = SlotAt(slot);
    // The flag lets callers ask for the loop repeatedly without restarting the sound.
    if (s && !s->looping) {
        s->looping = 1;
        SndBuf_PlayLoop(slot);
    }
}

void SeBank::StopLoop(int32_t slot) {
    SeSlot* s = SlotAt(slot);
    // A slot that is only playing once is left alone; Stop cuts that off too.
    if (s && s->looping) {
        s->looping = 0;
        SndBuf_Stop(slot);
    }
}

void SeBank::StopAllLoops() {
    // Starts above the sequencer's instruments, whose loops keep running.
    for (int32_t slot = SE_FIRST_EFFECT; (uint32_t)slot < m_slotCount; ++slot) {
        StopLoop(slot);
    }
}

void SeBank::Stop(int32_t slot) {
    SeSlot* s = SlotAt(slot);
    if (s) {
        s->looping = 0;
        SndBuf_Stop(slot);
    }
}

void SeBank::SetVolume(int32_t slot, float volume) {
    if (!m_mute) {
        SetVolumeNow(slot, volume);
    }
}

void SeBank::SetVolumeNow(int32_t slot, float volume) {
    SeSlot* s = SlotAt(slot);
    // Passes on changes only, so setting the same volume again costs no device call.
    if (s && volume != s->lastVolume) {
        SndBuf_SetVolume(slot, volume);
        s->lastVolume = volume;
    }
}

void SeBank::SetFrequency(int32_t slot, float ratio) {
    if (!m_mute) {
        SetFrequencyNow(slot, ratio);
    }
}

void SeBank::SetFrequencyNow(int32_t slot, float ratio) {
    SeSlot* s = SlotAt(slot);
    if (s && ratio != s->lastRatio) {
        SndBuf_SetFrequency(slot, ratio);
        s->lastRatio = ratio;
    }
}

int32_t SeBank::FindSlot(const char* name) {
    if (!name) {
        return -1;
    }
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        // An exact, case-sensitive match in which the lowest slot wins if two share a name. A miss
        // is recorded as an error, and the ByName calls then do nothing.
        if (std::strcmp(m_slots[i].name, name) == 0) {
            return (int32_t)i;
        }
    }
    ErrorInfo_Set("inv-se:%s", name);
    return -1;
}

void SeBank::PlayByName(const char* name) {
    int32_t slot = FindSlot(name);
    if (slot >= 0) {
        Play(slot);
    }
}

void SeBank::LoopByName(const char* name) {
    int32_t slot = FindSlot(name);
    if (slot >= 0) {
        Loop(slot);
    }
}

void SeBank::StopLoopByName(const char* name) {
    int32_t slot = FindSlot(name);
    if (slot >= 0) {
        StopLoop(slot);
    }
}

bool SeBank::NoiseRead(void* stream, void* buffer, size_t size, size_t count) {
    // A short read counts as failure, even if some of the items arrived.
    return stream && std::fread(buffer, size, count, Fp(stream)) == count;
}

bool SeBank::NoiseWrite(void* stream, const void* buffer, size_t size, size_t count) {
    return stream && std::fwrite(buffer, size, count, Fp(stream)) == count;
}

bool SeBank::NoiseSeek(void* stream, int origin, int32_t offset) {
    // Maps the library's origins 0, 1 and 2 to the C constants, whose values the standard leaves
    // open.
    static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return stream && origin >= 0 && origin <= 2 && std::fseek(Fp(stream), offset, whence[origin]) == 0;
}

bool SeBank::NoiseTell(void* stream, int32_t* position) {
    long here = stream ? std::ftell(Fp(stream)) : -1;
    // Covers a null stream, a failed ftell and, where long has 64 bits, a position too large for
    // the 32-bit result.
    if (here < 0 || here > INT32_MAX || !position) {
        return false;
    }
    *position = (int32_t)here;
    return true;
}

void SeBank_LoadGameEffects(SeBank& bank) {
    for (uint8_t slot : g_seLoadOrder) {
        bool quiet = slot <= 2;
        // The result of the other slots is not needed here, since a load that is not quiet records
        // its own error.
        if (!bank.Load(g_seSlotNames[slot], slot, quiet) && quiet) {
            bank.CreateWave(slot, SE_WAVE_TRIANGLE, 0.5f);
        }
    }
}
