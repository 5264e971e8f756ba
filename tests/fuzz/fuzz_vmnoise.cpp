// Noise designs: the reader, the writer on what was read, and the builder on a short render.
#include "harness.h"
#include "sound/noise_builder.h"
#include "sound/se_bank.h"
#include "sound/vorl_noise.h"
#include "sound/vorl_pcm.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#define FILE_IO SeBank::NoiseRead, SeBank::NoiseWrite, SeBank::NoiseSeek, SeBank::NoiseTell

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vorlPulse_NoiseBuilder* builder = [] {
        auto* b = new vorlPulse_NoiseBuilder(FILE_IO);
        b->Init();
        return b;
    }();
    Fuzz_WriteResource("se", "fuzz.vmnoise", data, size);
    std::string path = Fuzz_ResourceFolder() + "/se/fuzz.vmnoise";
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        return 0;
    }
    vorlPulse_Noise design(FILE_IO);
    int code = design.Read(fp);
    std::fclose(fp);
    if (code != VORL_OK) {
        return 0;
    }
    FILE* out = std::tmpfile();
    if (out) {
        int32_t written = 0;
        design.Write(out, &written);
        std::rewind(out);
        vorlPulse_Noise again(FILE_IO);
        if (again.Read(out) != VORL_OK) {
            __builtin_trap(); // what the writer writes, the reader reads
        }
        std::fclose(out);
    }
    design.SetSampleCount(std::min(design.GetSampleCount(), (int32_t)2000)); // keeps each run short
    for (int32_t bits : {8, 16}) {
        std::unique_ptr<vorlPulse_PCM> pcm(
            builder->Build(&design, bits == 8 ? 1 : 2, bits == 8 ? 22050 : 44100, bits));
    }
    return 0;
}
