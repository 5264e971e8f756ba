// WAV files: the sound buffers' reader (memory and file) and the PCM buffer's reader.
#include "engine/data_file.h"
#include "harness.h"
#include "platform/plat_audio.h"
#include "sound/se_bank.h"
#include "sound/snd_buf.h"
#include "sound/vorl_pcm.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Registered and then opened under the same name and type, so the parser gets the bytes
    // without going through a file.
    DataSource_AddProgramResource("fuzz", "WAVE", data, (int32_t)size);
    DataSource source;
    if (DataSource_Open(nullptr, "fuzz", "WAVE", &source)) {
        SndWav wav;
        SndBuf_ParseWav(&source, &wav);
        DataSource_Close(&source);
    }

    Fuzz_WriteResource("se", "fuzz.wav", data, size);
    SndBuf_UseDevice(Plat_AudioDevice());
    std::string path = Fuzz_ResourceFolder() + "/se/fuzz.wav";
    // Number 3 is released only when the create succeeded, so the next input in this process can
    // use it again.
    if (SndBuf_CreateFromWav(path.c_str(), nullptr, 3)) {
        SndBuf_Release(3);
    }

    FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp) {
        vorlPulse_PCM pcm(SeBank::NoiseRead, SeBank::NoiseWrite, SeBank::NoiseSeek, SeBank::NoiseTell);
        if (pcm.ReadWav(fp) == VORL_OK) {
            // Runs only on a fully accepted file; the bit conversion then works on the two-channel
            // result.
            pcm.ConvertChannels(2);
            pcm.ConvertBits(8);
        }
        std::fclose(fp);
    }
    return 0;
}
