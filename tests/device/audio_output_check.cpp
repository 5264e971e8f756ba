// audio_output_check <sample Resource folder> <output folder>
//
// Plays a sound effect, then a sequencer piece, through the SDL audio device with SDL's file-writing
// driver, and checks that what reached each file is not silence.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "platform/plat_audio.h"
#include "platform/plat_time.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& text) {
    std::fprintf(stderr, "audio_output_check: %s\n", text.c_str());
    return 1;
}

// Opens the device writing to that file.
bool OpenInto(const std::string& file) {
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    return Plat_AudioOpen();
}

// The loudest sample and the number of samples above a quiet level in a file of 16-bit samples.
bool Measure(const std::string& file, int* peak, long* loud) {
    FILE* fp = std::fopen(file.c_str(), "rb");
    if (!fp) {
        return false;
    }
    *peak = 0;
    *loud = 0;
    uint8_t b[2];
    while (std::fread(b, 1, 2, fp) == 2) {
        int v = std::abs((int)(int16_t)(b[0] | b[1] << 8));
        *peak = std::max(*peak, v);
        *loud += v > 500;
    }
    std::fclose(fp);
    return true;
}

int Check(const std::string& what, const std::string& file) {
    int peak = 0;
    long loud = 0;
    if (!Measure(file, &peak, &loud)) {
        return Fail("no output file for " + what);
    }
    std::printf("%s: peak %d, %ld samples above 500\n", what.c_str(), peak, loud);
    if (peak < 2000 || loud < 1000) {
        return Fail(what + " came out silent");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Fail("usage: audio_output_check <Resource folder> <output folder>");
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    std::string resource = argv[1];
    std::string out = argv[2];
    g_resourceFolder = strdup(resource.c_str());
    g_errorInfo = new ErrorInfo;

    // The bank opens the device through the music library.
    std::string effectFile = out + "/effect.raw";
    std::remove(effectFile.c_str());
    setenv("SDL_DISKAUDIOFILE", effectFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    g_seBank = new SeBank(SE_SLOT_COUNT);
    SeBank_LoadGameEffects(*g_seBank);
    if (!Plat_AudioOpen()) {
        return Fail(std::string("the disk audio device did not open: ") + SDL_GetError());
    }
    if (g_errorInfo->IsSet()) {
        return Fail(std::string("loading the effects reported ") + g_errorInfo->GetText());
    }
    Plat_Sleep(50);
    g_seBank->Play(26); // "dlg_ok"
    g_seBank->Play(56); // "DestEnemy"
    Plat_Sleep(700);
    Plat_AudioClose();
    int failed = Check("effect", effectFile);

    std::string pieceFile = out + "/piece.raw";
    std::remove(pieceFile.c_str());
    if (!OpenInto(pieceFile)) {
        return Fail(std::string("the disk audio device did not open again: ") + SDL_GetError());
    }
    g_bgmPlayer = new BgmPlayer;
    g_bgmPlayer->SetVolume(128);
    if (!g_bgmPlayer->Play("ditty", 1)) {
        return Fail(std::string("the piece did not load: ") + g_errorInfo->GetText());
    }
    for (int frame = 0; frame < 90; ++frame) {
        Plat_Sleep(17);
        g_bgmPlayer->Update();
    }
    g_bgmPlayer->Stop();
    Plat_AudioClose();
    failed |= Check("sequencer piece", pieceFile);

    delete g_bgmPlayer;
    delete g_seBank;
    delete g_errorInfo;
    std::free(g_resourceFolder);
    g_resourceFolder = nullptr;
    SDL_Quit();
    return failed;
}
