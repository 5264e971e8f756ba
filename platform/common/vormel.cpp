/*
 * Tracks the playing position of a single tune by turning frames elapsed on the sound output's
 * clock into the tune's own clocks. All state sits in one Library object reached through L(). The
 * order of use is vormel_Ready, then load, then start. There is no timer: position, fades and the
 * tune's end are worked out in Advance, which runs when one of the calls needs them.
 */
#include "platform/common/vormel.h"

#include "sound/tune_info.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 64 MiB, checked before the read buffer is sized.
constexpr long MAX_TUNE_BYTES = 64L << 20;
constexpr double FRAMES_PER_MS = PLAT_AUDIO_RATE / 1000.0;
// A tune whose first chunk gives no clock rate (an editor project gives only its tempo and beats) is
// timed at these: 480 clocks a beat (the editor's own), 120 beats a minute and 4 beats a measure, each
// only where the chunk gives none. So every tune moves on, and one played once ends.
constexpr uint16_t DEFAULT_CLOCKS_PER_BEAT = 480;
constexpr float DEFAULT_TEMPO = 120.0f;
constexpr uint8_t DEFAULT_BEATS_PER_MEASURE = 4;

enum Fade { FADE_NONE, FADE_IN, FADE_OUT };

// The position is in tune clocks and keeps its value after the tune stops. The gain runs from 0 to
// 1; gainPerFrame is not negative in either direction, and fade decides whether it is added or
// subtracted.
struct Tune {
    bool loaded = false;
    TuneTiming timing;
    bool streaming = false;
    bool loop = false;
    double clock = 0;
    float volume = 1.0f;
    Fade fade = FADE_NONE;
    double gain = 1.0;
    double gainPerFrame = 0;
};

struct Library {
    bool ready = false;
    std::string lastError = "no error";
    Tune tune;
    uint64_t lastFrame = 0; // the sound output's clock at the last look
};

Library& L() {
    static Library library;
    return library;
}

// Always returns false, so callers that return int can pass it on as 0.
bool Fail(const std::string& text) {
    L().lastError = text;
    return false;
}

// The clock at which a tune ends; without clock values from its header, after its first measure.
double EndClock(const TuneTiming& t) {
    if (t.hasClocks && t.lastClock > 0) {
        return t.lastClock;
    }
    // With the default timing this is 480 x 4 = 1920 clocks.
    return (double)t.clocksPerBeat * t.beatsPerMeasure;
}

// Brings the tune up to the sound output's clock.
void Advance() {
    Library& lib = L();
    uint64_t now = PlatAudio_GetClock();
    // A sound clock that went backwards counts as no time passed, where the unsigned subtraction
    // would give a huge step.
    double frames = now >= lib.lastFrame ? (double)(now - lib.lastFrame) : 0.0;
    // Moved on even when nothing streams, so that idle time is not charged to a tune started
    // later.
    lib.lastFrame = now;
    Tune& t = lib.tune;
    if (!t.streaming || frames <= 0) {
        return;
    }
    if (t.fade == FADE_IN) {
        t.gain = std::min(1.0, t.gain + frames * t.gainPerFrame);
        t.fade = t.gain >= 1.0 ? FADE_NONE : FADE_IN;
    } else if (t.fade == FADE_OUT) {
        t.gain -= frames * t.gainPerFrame;
        if (t.gain <= 0) {
            t.gain = 0;
            t.fade = FADE_NONE;
            // The position still moves on below for this last stretch, although the tune has now
            // stopped.
            t.streaming = false;
        }
    }
    // Beats a minute times clocks a beat, brought down to one output frame. Tempo 120 with 480
    // clocks a beat makes 960 clocks a second.
    double clocksPerFrame = (double)t.timing.tempo * t.timing.clocksPerBeat / 60.0 / PLAT_AUDIO_RATE;
    t.clock += frames * clocksPerFrame;
    double end = EndClock(t.timing);
    if (end <= 0 || t.clock < end) {
        return;
    }
    if (!t.loop) {
        t.clock = end;
        t.streaming = false;
        return;
    }
    // The end is above 0 here, so the clamp's bounds are in order. A repeat clock at or past the
    // end leaves no span, and the next line then repeats the whole tune.
    double repeat = t.timing.hasClocks ? std::clamp((double)t.timing.repeatClock, 0.0, end) : 0.0;
    double span = end - repeat > 0 ? end - repeat : end;
    // With end 1920 and repeat 480 the span is 1440, so clock 2000 becomes 560. The remainder also
    // covers several repeats passing between two looks: 5000 becomes 680.
    t.clock = end - span + std::fmod(t.clock - end, span);
}

TuneTiming WithDefaults(TuneTiming t) {
    if (t.clocksPerBeat == 0) {
        t.clocksPerBeat = DEFAULT_CLOCKS_PER_BEAT;
    }
    // Written as a negation so that NaN gets the default as well as zero and negative tempos.
    if (!(t.tempo > 0)) {
        t.tempo = DEFAULT_TEMPO;
    }
    if (t.beatsPerMeasure == 0) {
        t.beatsPerMeasure = DEFAULT_BEATS_PER_MEASURE;
    }
    return t;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    FILE* fp = path ? std::fopen(path, "rb") : nullptr;
    if (!fp) {
        return Fail(std::string("cannot open ") + (path ? path : "(no path)"));
    }
    bool ok = std::fseek(fp, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(fp) : -1;
    ok = ok && size >= 0 && size <= MAX_TUNE_BYTES && std::fseek(fp, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize((size_t)size);
        // An empty file passes as read; whether it is a tune is left to TuneInfo_ReadBlock.
        ok = size == 0 || std::fread(bytes.data(), 1, (size_t)size, fp) == (size_t)size;
    }
    std::fclose(fp);
    return ok || Fail(std::string("cannot read ") + path);
}

// Case matters in this comparison.
bool EndsWith(const char* text, const char* suffix) {
    size_t n = std::strlen(text);
    size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

} // namespace

int vormel_Ready(PlatWindow*, int, int, int, float, int, int) {
    if (!L().ready) {
        Plat_AudioOpen();
        L().ready = true;
        // Starts counting from now, so that time the output ran before this call is left out.
        L().lastFrame = PlatAudio_GetClock();
    }
    return 1;
}

PlatAudioDevice* vormel_GetDirectSound() {
    return L().ready ? Plat_AudioDevice() : nullptr;
}

const char* vormel_GetLastError() {
    // The pointer leads into the stored text, so copy it if it must outlast the next failure or
    // reset.
    return L().lastError.c_str();
}

int vormel_Tune_Load(int, int, const char* path) {
    if (!L().ready) {
        return Fail("the library is not ready");
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        return 0;
    }
    TuneTiming timing;
    // The path cannot be null here, because ReadWholeFile has already failed for a null one.
    if (!TuneInfo_ReadBlock(bytes.data(), bytes.size(), EndsWith(path, ".vmtune"), &timing)) {
        return Fail(std::string("not a tune: ") + path);
    }
    Advance();
    Tune& t = L().tune;
    // Only the loop setting survives a load, so it may be set beforehand. The fresh Tune is not
    // streaming and has volume 1, which means that loading ends whatever played.
    bool loop = t.loop;
    t = Tune();
    t.loaded = true;
    t.loop = loop;
    t.timing = WithDefaults(timing);
    return 1;
}

int vormel_Tune_Start(int position, int fadeInMs, float volume) {
    Tune& t = L().tune;
    if (!t.loaded) {
        return Fail("no tune loaded");
    }
    // Settles the time up to now before the position is replaced; otherwise the next look would
    // add frames from before the start to the new position.
    Advance();
    // Negative positions start at 0. One past the end is accepted here and is ended or wrapped by
    // a later Advance.
    t.clock = std::max(0, position);
    t.streaming = true;
    t.volume = std::clamp(volume, 0.0f, 1.0f);
    t.fade = fadeInMs > 0 ? FADE_IN : FADE_NONE;
    t.gain = fadeInMs > 0 ? 0.0 : 1.0;
    // The gain climbs from 0 to 1 over exactly the frames that fadeInMs covers.
    t.gainPerFrame = fadeInMs > 0 ? 1.0 / (fadeInMs * FRAMES_PER_MS) : 0.0;
    return 1;
}

int vormel_Tune_Stop() {
    Advance();
    Tune& t = L().tune;
    t.streaming = false;
    t.fade = FADE_NONE;
    // The fraction of a clock is cut off. Passing the result to vormel_Tune_Start resumes from
    // there.
    return (int)t.clock;
}

int vormel_Tune_Fadeout(int milliseconds) {
    Advance();
    Tune& t = L().tune;
    if (!t.streaming) {
        return 0;
    }
    if (milliseconds <= 0) {
        t.streaming = false;
        return 1;
    }
    t.fade = FADE_OUT;
    // Measured from the present gain, so a fade-out begun halfway through a fade-in starts at 0.5
    // and still takes the full time.
    t.gainPerFrame = t.gain / (milliseconds * FRAMES_PER_MS);
    return 1;
}

int vormel_Tune_SetLoop(int loop) {
    L().tune.loop = loop != 0;
    return 1;
}

int vormel_Tune_SetVolume(float volume) {
    // std::clamp lets NaN through, hence the separate test; infinities become 0 as well.
    L().tune.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return 1;
}

int vormel_Tune_IsStreaming() {
    Advance();
    return L().tune.streaming ? 1 : 0;
}

int vormel_Tune_GetPlayMeas() {
    Advance();
    const Tune& t = L().tune;
    double measure = (double)t.timing.clocksPerBeat * t.timing.beatsPerMeasure;
    if (!t.loaded) {
        return 0;
    }
    // With 1920 clocks a measure, clock 1919 is in measure 1 and clock 1920 in measure 2.
    return measure > 0 ? (int)(t.clock / measure) + 1 : 1;
}

const char* vormel_Tune_GetName() {
    return nullptr;
}

void vormel_Reset() {
    // The sound output is not closed here. The next vormel_Ready calls Plat_AudioOpen again and
    // takes a new starting frame.
    L() = Library();
}
