// Noise designs from text: "se/name.noise" becomes "se/name.vmnoise", or "se/name.wav" rendered from
// the design when the source asks for a WAV file.
//
//   length 250ms            the design's length (or a number of samples at 44100 Hz)
//   wav 22050 8 1           optional: render at that rate, bits and channels into a WAV file
//   unit                    starts a unit (up to four)
//   pan -30                 -100 left to 100 right
//   envelope 0 100 200 0    up to three points: ramp milliseconds, then percent
//   main sine 880 100       oscillators "main", "pitch" and "volume": wave, hertz, percent,
//   pitch saw 5 15 offset 25 reverse      then optional "offset <percent>" and "reverse"
#include "mkres/mkres.h"
#include "mkres/mkres_lines.h"

#include "platform/plat_files.h"
#include "sound/noise_builder.h"
#include "sound/se_bank.h"
#include "sound/vorl_noise.h"
#include "sound/vorl_pcm.h"

#include <memory>

namespace {

// The four file callbacks, in the order in which both the design and the builder constructors take
// them.
#define FILE_IO SeBank::NoiseRead, SeBank::NoiseWrite, SeBank::NoiseSeek, SeBank::NoiseTell

// The position in this table is the waveType stored in the design, so the order is part of the
// output. A new wave type needs a name here as well: a missing entry would be a null pointer,
// which ParseOsc would compare with a string.
const char* const WAVE_NAMES[NOISE_WAVE_TYPES] = {
    "none",   "sine",   "saw",    "square",  "random", "soft_saw", "soft_square", "triangle", "random_hold",
    "pulse3", "pulse4", "pulse8", "pulse16", "steps3", "steps4",   "steps6",      "steps8",
};

// A "wav" statement must give all three numbers, and they are read only when wanted is set, so
// these defaults never reach a rendered file.
struct WavOutput {
    bool wanted = false;
    long rate = 44100;
    long bits = 16;
    long channels = 2;
};

// Fills one oscillator from a "main", "pitch" or "volume" statement: word 0 is the key, 1 the
// wave, 2 the hertz, 3 the percent, and options start at word 4. Options that are not named keep
// the value osc already has, so repeating a statement in a unit does not reset an earlier offset
// or reverse.
bool ParseOsc(const std::string& path, const MkresStatement& s, vorlNoiseOsc& osc) {
    if (s.words.size() < 4) {
        return Mkres_Fail(path, s, "an oscillator needs a wave, a frequency and a volume");
    }
    osc.waveType = -1;
    for (int i = 0; i < NOISE_WAVE_TYPES; ++i) {
        if (s.words[1] == WAVE_NAMES[i]) {
            osc.waveType = i;
        }
    }
    if (osc.waveType < 0) {
        return Mkres_Fail(path, s, "unknown wave \"" + s.words[1] + "\"");
    }
    double hertz = 0;
    double volume = 0;
    if (!Mkres_Real(path, s, 2, 0, 44100, &hertz) || !Mkres_Real(path, s, 3, 0, 200, &volume)) {
        return false;
    }
    osc.frequency = (float)hertz;
    osc.volume = (float)volume;
    for (size_t w = 4; w < s.words.size(); ++w) {
        if (s.words[w] == "reverse") {
            osc.reverse = 1;
        } else if (s.words[w] == "offset") {
            double offset = 0;
            // The increment steps onto the number, so the loop does not take it for an option. If
            // "offset" is the last word, the index is past the end and Mkres_Real reports the
            // missing number.
            if (!Mkres_Real(path, s, ++w, 0, 100, &offset)) {
                return false;
            }
            osc.offset = (float)offset;
        } else {
            return Mkres_Fail(path, s, "unknown word \"" + s.words[w] + "\"");
        }
    }
    return true;
}

// Units are gathered in a local vector first, because the design is allocated with a count that is
// known only after the last statement. "length" and "wav" may stand anywhere, even after a unit,
// while the other settings apply to the unit started last.
bool ParseDesign(const std::string& path, vorlPulse_Noise& design, WavOutput& wav) {
    std::vector<MkresStatement> statements;
    if (!Mkres_ReadStatements(path, statements)) {
        return false;
    }
    std::vector<vorlNoiseUnit> units;
    bool haveLength = false;
    for (const MkresStatement& s : statements) {
        const std::string& key = s.words[0];
        if (key == "length") {
            std::string text = s.words.size() > 1 ? s.words[1] : "";
            // A bare "ms" is too short to count as a suffix, so it stays whole and is refused as a
            // number.
            bool ms = text.size() > 2 && text.ends_with("ms");
            // The suffix is cut from a copy, which keeps the line number for messages. With no
            // word after "length", the copy is unchanged and Mkres_Number reports the gap.
            MkresStatement number = s;
            if (ms) {
                number.words[1] = text.substr(0, text.size() - 2);
            }
            long value = 0;
            if (!Mkres_Number(path, number, 1, 0, NOISE_MAX_SAMPLES, &value)) {
                return false;
            }
            // 44100 Hz is 44.1 samples per millisecond, so 250ms gives 250 * 441 / 10 = 11025.
            // Multiplying first matters: 441 / 10 alone would be cut to 44 and give 11000.
            design.SetSampleCount((int32_t)(ms ? value * 441 / 10 : value));
            haveLength = true;
        } else if (key == "wav") {
            wav.wanted = true;
            if (!Mkres_Number(path, s, 1, 8000, 48000, &wav.rate) ||
                !Mkres_Number(path, s, 2, 8, 16, &wav.bits) ||
                !Mkres_Number(path, s, 3, 1, 2, &wav.channels)) {
                return false;
            }
        } else if (key == "unit") {
            if (units.size() == NOISE_MAX_UNITS) {
                return Mkres_Fail(path, s, "at most four units");
            }
            units.emplace_back();
            units.back().enabled = 1;
        } else if (units.empty()) {
            return Mkres_Fail(path, s, "\"" + key + "\" outside a unit");
        } else if (key == "pan") {
            long pan = 0;
            if (!Mkres_Number(path, s, 1, -100, 100, &pan)) {
                return false;
            }
            units.back().pan = (int32_t)pan;
        } else if (key == "envelope") {
            // The key plus whole pairs makes an odd word count: "envelope 0 100 200 0" has five
            // words and gives the points (0, 100) and (200, 0).
            if (s.words.size() % 2 != 1 || s.words.size() > 1 + 2 * NOISE_MAX_POINTS) {
                return Mkres_Fail(path, s, "an envelope is one to three pairs of milliseconds and percent");
            }
            // A new envelope replaces the points the unit had instead of adding to them.
            units.back().points.clear();
            for (size_t w = 1; w < s.words.size(); w += 2) {
                long ms = 0;
                long percent = 0;
                if (!Mkres_Number(path, s, w, 0, 10000, &ms) ||
                    !Mkres_Number(path, s, w + 1, 0, 100, &percent)) {
                    return false;
                }
                units.back().points.push_back({(int32_t)ms, (int32_t)percent});
            }
        } else if (key == "main" || key == "pitch" || key == "volume") {
            vorlNoiseUnit& u = units.back();
            // The "pitch" oscillator is stored in the unit's frequency member.
            if (!ParseOsc(path, s, key == "main" ? u.main : key == "pitch" ? u.frequency : u.volume)) {
                return false;
            }
        } else {
            return Mkres_Fail(path, s, "unknown statement \"" + key + "\"");
        }
    }
    if (!haveLength) {
        std::fprintf(stderr, "%s: no length\n", path.c_str());
        return false;
    }
    design.Allocate((int32_t)units.size(), 0);
    for (size_t i = 0; i < units.size(); ++i) {
        *design.GetUnit((int32_t)i) = units[i];
    }
    return true;
}

// Writes either the design itself or the sound rendered from it. Commit stands last in both
// chains, so it is reached only after the write before it has succeeded.
bool WriteDesign(vorlPulse_Noise& design, const WavOutput& wav, const std::string& target) {
    PlatSafeWriter writer;
    if (!writer.Open(target)) {
        return false;
    }
    if (!wav.wanted) {
        return design.Write(writer.Fp(), nullptr) && writer.Commit();
    }
    vorlPulse_NoiseBuilder builder(FILE_IO);
    if (!builder.Init()) {
        return false;
    }
    // The pointer takes ownership of what Build returns, and a null result is caught by the test
    // below.
    std::unique_ptr<vorlPulse_PCM> pcm(
        builder.Build(&design, (int32_t)wav.channels, (int32_t)wav.rate, (int32_t)wav.bits));
    return pcm && pcm->WriteWav(writer.Fp(), nullptr) && writer.Commit();
}

bool ConvertNoise(const std::string& sourcePath, const std::string& relative, const std::string& outFolder) {
    vorlPulse_Noise design(FILE_IO);
    WavOutput wav;
    if (!ParseDesign(sourcePath, design, wav)) {
        return false;
    }
    // The extension depends on the "wav" statement, so the target can be named only after parsing.
    std::string target = outFolder + "/" + Mkres_Stem(relative) + (wav.wanted ? ".wav" : ".vmnoise");
    if (!WriteDesign(design, wav, target)) {
        // ParseDesign prints its own errors, but WriteDesign is silent, so its failure is reported
        // here.
        std::fprintf(stderr, "mkres: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

// Constructed before main runs, which is what puts ".noise" in the converter table. Nothing refers
// to this object by name, so a linker may drop it if this code is placed in a static library.
const MkresRegistration registration(".noise", ConvertNoise);

} // namespace
