// Tune headers: the header reader on a block and on a file, and the music library playing the tune.
#include "harness.h"
#include "platform/common/vormel.h"
#include "platform/headless/headless.h"
#include "sound/tune_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TuneTiming timing;
    TuneInfo_ReadBlock(data, size, true, &timing);
    TuneInfo_ReadBlock(data, size, false, &timing);

    Fuzz_WriteResource("bgm", "fuzz.vmgdp", data, size);
    TuneInfo info;
    info.Read("fuzz", "vmgdp");

    vormel_Ready(nullptr, 2, 44100, 16, 0.1f, 1, 0);
    std::string path = Fuzz_ResourceFolder() + "/bgm/fuzz.vmgdp";
    if (vormel_Tune_Load(0, 0, path.c_str())) {
        vormel_Tune_SetLoop(size & 1);
        vormel_Tune_Start((int)(size * 37), 0, 1.0f);
        Headless_PullAudio(4410);
        vormel_Tune_GetPlayMeas();
        vormel_Tune_Fadeout(50);
        Headless_PullAudio(4410);
        vormel_Tune_IsStreaming();
        vormel_Tune_Stop();
    }
    return 0;
}
