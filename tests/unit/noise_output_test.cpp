// The noise builder's output pinned by hashes: every sample design's render, and a fixed set of made-up
// designs that reach every wave type, oscillator mode, envelope and pan. An intended change of the
// output renews the values (the failure prints them); any other change of the arithmetic fails here.
#include "engine/rand.h"
#include "sound/noise_builder.h"
#include "sound/se_bank.h"
#include "sound/vorl_noise.h"
#include "sound/vorl_pcm.h"
#include "sound/vormel_noise.h"
#include "support/sound_util.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// Designs are rendered to PCM and the bytes are reduced to 64-bit hashes, so a change of a single
// sample shows up. One test renders the sample files through the sound bank's stream callbacks and
// compares a hash per file. The other draws forty designs from a fixed random seed, feeds them to
// the builder directly and chains all output into one hash. That second value therefore also
// depends on the number and order of the random draws, not just on the builder. This macro
// supplies the four memory stream callbacks its constructors take.
#define MEM_IO MemStream_Read, MemStream_Write, MemStream_Seek, MemStream_Tell

// FNV-1a: each byte is XORed in, then the hash is multiplied, wrapping at 64 bits. Passing an
// earlier result as the hash continues it over the next block.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

// The render of each sample design as the bank makes it (2 channels, 44100 Hz, 16 bits).
const std::map<std::string, uint64_t> SAMPLE_RENDERS = {
    {"DestEnemy", 0xa98d1b071274b53cull}, {"appear", 0x7b5101eaa41be845ull},
    {"bd6", 0xdcff274ab28e6295ull},       {"beem", 0xed8c5f41d23dbdd5ull},
    {"boss_jump", 0x3732fbf40eb37225ull}, {"boss_land", 0xf3bf0121197eb375ull},
    {"bubble", 0x618d4fd8a9700f71ull},    {"charge", 0x61bb6dc41b527f75ull},
    {"charge_on", 0x5a3c54c182015d95ull}, {"chest", 0xcf5d1a1467431b8eull},
    {"coin_hit2", 0x9051a68ca0dafdc5ull}, {"crab_jump", 0xedbc811d6edda8c1ull},
    {"crab_land", 0xa47b255a0a4b4151ull}, {"dead_mpc", 0x31da400e9dd56861ull},
    {"destroy0", 0x05bb45bf8c54e26dull},  {"destroy1", 0x68a0cbe1a5f66d9dull},
    {"destroy2", 0xa03e17b33c85df89ull},  {"destroy3", 0x1df8fc7e780b53c2ull},
    {"disappear", 0x098a726a7ab95c71ull}, {"dlg_cancel", 0xd72f548954c9fb6dull},
    {"dlg_error", 0xdfbc897510870b31ull}, {"dlg_ok", 0x309e01f2f6531265ull},
    {"dlg_quest", 0x64d53d8776ad527dull}, {"ene_dmg", 0x6054a68eb1c7fee1ull},
    {"ene_shot1", 0xcacf357b2b5f5a99ull}, {"ene_shot2", 0x55fa5e9247adc971ull},
    {"flip", 0x5aa12c08d9a401f9ull},      {"flip2", 0x629ffa1b86e034c1ull},
    {"get_money", 0x8848ea57fd92426dull}, {"get_worm", 0xf436b832e192eec9ull},
    {"hatc", 0x1ce4e0532532c425ull},      {"hit_ene0", 0xbe5ecc89f387c6f1ull},
    {"hit_ene1", 0xf3f7217007368c09ull},  {"hit_ene2", 0x2b39c3eb78bc106dull},
    {"hit_ene3", 0x209e3c351d654251ull},  {"hit_kiss", 0x7f2a10d6a59e2e0dull},
    {"hit_mpc", 0x68d9a4003471f249ull},   {"hit_mpc2", 0x5be06de23e160cb1ull},
    {"hit_wall", 0xaee6f2eaf4831d7dull},  {"laser1", 0xae24d2f2ab2862d5ull},
    {"laser2", 0xcaa1a2fa90ada91dull},    {"missile", 0x0b692176902c6555ull},
    {"oct_jump", 0x128ef8acaa4c3275ull},  {"oct_land", 0xaa1614c8aa0401c5ull},
    {"quake", 0xad08042c1c901719ull},     {"rect784", 0xda227e59288496a5ull},
    {"saw784", 0x2f30ac972fd23925ull},    {"shrimp", 0x6a457d3689cb7215ull},
    {"splash", 0x89c423cc35eeae9dull},    {"stream", 0xe79f28ce459d79d9ull},
    {"swell", 0x9b8da53b37b2f7b1ull},     {"tail", 0x08ab46f04a66e73dull},
    {"trans", 0x7b737c285a8ddb91ull},     {"tria7840", 0xdb34f3cbb6323c85ull},
    {"tria7841", 0x68d7ad0d647a4325ull},  {"z", 0xda96252900c6ce1dull},
};

TEST(NoiseOutput, EverySampleDesignRendersAsPinned) {
    vormelNoise noise(SeBank::NoiseRead, SeBank::NoiseWrite, SeBank::NoiseSeek, SeBank::NoiseTell);
    ASSERT_TRUE(noise.Init());
    std::map<std::string, uint64_t> renders;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BRINNOCK_SAMPLE_RESOURCE) + "/se")) {
        if (entry.path().extension() != ".vmnoise") {
            continue;
        }
        FILE* fp = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(fp, nullptr);
        void* samples = nullptr;
        uint32_t size = 0;
        EXPECT_TRUE(noise.Generate(fp, &samples, &size)) << entry.path();
        std::fclose(fp);
        // Files arrive in no fixed order, but the map sorts them by stem, so the comparison does
        // not depend on the file system.
        renders[entry.path().stem().string()] = Fnv1a(samples, size);
        // The sample buffer belongs to the caller and is released with free, not delete.
        std::free(samples);
    }
    // The lines have the form of the entries in SAMPLE_RENDERS, so they can be pasted there after
    // an intended change.
    std::string table;
    for (const auto& [name, hash] : renders) {
        char line[96];
        std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxull},\n", name.c_str(),
                      (unsigned long long)hash);
        table += line;
    }
    // Whole maps are compared, so a design file added or removed fails as well as a changed
    // render.
    EXPECT_EQ(renders, SAMPLE_RENDERS) << "the renders now:\n" << table;
}

// A made-up oscillator: any wave type, frequency, volume, start and direction.
vorlNoiseOsc RandomOsc(float maxFrequency) {
    // Each field takes one draw in its own statement. Reordering these statements would hand the
    // values to other fields and change the pinned hash.
    vorlNoiseOsc o;
    o.waveType = Rand_Next() % NOISE_WAVE_TYPES;
    // The frequency runs from 0 to just below the maximum in 10000 steps: with 3000 a draw of 5000
    // gives 1500. Volume ends at 199.9 and offset at 99.9.
    o.frequency = (float)(Rand_Next() % 10000) / 10000.0f * maxFrequency;
    o.volume = (float)(Rand_Next() % 2000) / 10.0f;
    o.offset = (float)(Rand_Next() % 1000) / 10.0f;
    o.reverse = (uint8_t)(Rand_Next() % 4 == 0);
    return o;
}

TEST(NoiseOutput, MadeUpDesignsRenderAsPinned) {
    vorlPulse_NoiseBuilder builder(MEM_IO);
    ASSERT_TRUE(builder.Init());
    // Seeding right before the first draw makes the designs the same whatever ran earlier.
    Rand_Seed(1);
    // Hashing no bytes gives the plain starting value for the chain.
    uint64_t hash = Fnv1a(nullptr, 0);
    int sounding = 0;
    for (int d = 0; d < 40; ++d) {
        vorlPulse_Noise design(MEM_IO);
        const int32_t units = 1 + Rand_Next() % 4;
        ASSERT_TRUE(design.Allocate(units, 0));
        design.SetSampleCount(1000 + Rand_Next() % 5000);
        for (int32_t i = 0; i < units; ++i) {
            vorlNoiseUnit& u = *design.GetUnit(i);
            u.enabled = (uint8_t)(Rand_Next() % 8 != 0);
            u.pan = Rand_Next() % 201 - 100;
            u.points.resize((size_t)(Rand_Next() % 4));
            for (vorlEnvPoint& p : u.points) {
                // Values in braces are evaluated left to right, so the two draws have a fixed
                // order, which function arguments would not guarantee.
                p = {Rand_Next() % 80, Rand_Next() % 101};
            }
            u.main = RandomOsc(3000.0f);
            u.frequency = RandomOsc(40.0f);
            u.volume = RandomOsc(40.0f);
        }
        // Mostly the bank's format; every fourth design also at the others the builder takes.
        const int32_t channels = d % 4 == 3 ? 1 : 2;
        // Design 3 is mono at 22050 Hz with 16 bits, design 7 the same with 8 bits. Of the forty,
        // thirty use the bank's format and five use each of the others.
        const int32_t rate = d % 4 == 3 ? 22050 : 44100;
        const int32_t bits = d % 8 == 7 ? 8 : 16;
        std::unique_ptr<vorlPulse_PCM> pcm(builder.Build(&design, channels, rate, bits));
        ASSERT_TRUE(pcm) << d;
        // The hash runs on from design to design, so a mismatch at the end does not tell which one
        // changed.
        hash = Fnv1a(pcm->GetSamples(), (size_t)pcm->GetByteSize(), hash);
        const auto* bytes = static_cast<const uint8_t*>(pcm->GetSamples());
        // 8-bit PCM is unsigned with its middle at 128, while silent 16-bit samples are zero in
        // both bytes.
        const uint8_t silence = bits == 8 ? 128 : 0;
        sounding += std::any_of(bytes, bytes + pcm->GetByteSize(), [&](uint8_t b) { return b != silence; });
    }
    // The generator is put back to a known seed, so later draws do not depend on how many were
    // made here.
    Rand_Seed(1);
    // This keeps the pinned hash from standing for mostly silent output; up to ten of the forty
    // may be silent.
    EXPECT_GE(sounding, 30) << "most of the made-up designs make a sound";
    EXPECT_EQ(hash, 0xa13c5f538fdc61b3ull) << std::hex << "the renders now hash to 0x" << hash;
}

} // namespace
