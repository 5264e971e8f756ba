// The software mixer: play cursors, loops, rates, gains and the headless call record.
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

#include <cmath>
#include <vector>

namespace {

// Drives voices through the PlatAudio calls, pulls mixed output on demand with Headless_PullAudio
// and compares it with values worked out by hand. Playback moves on by the number of frames
// pulled, so positions can be checked exactly. Output is interleaved stereo, frame k at indexes 2k
// (left) and 2k + 1 (right), which is why the checks index in twos. MakeMono has to fill a slot
// before it is played, and the tests that loop over playback cases call Headless_Reset so that one
// case leaves nothing to the next.
class MixerTest : public HeadlessTest {
protected:
    // A mono 16-bit buffer whose sample i is values[i].
    void MakeMono(int slot, const std::vector<int16_t>& values, int rate = PLAT_AUDIO_RATE) {
        // The size is passed in bytes, two for each 16-bit sample. A failed assertion here ends
        // this helper only, and the calling test runs on.
        ASSERT_TRUE(PlatAudio_CreateBuffer(slot, values.data(), (uint32_t)(values.size() * 2), 1, rate, 16));
    }
    static std::vector<int16_t> Ramp(int n) {
        std::vector<int16_t> v((size_t)n);
        for (int i = 0; i < n; ++i) {
            // Starts at -8000 and climbs by 300, so neighbours differ and a wrong position shows
            // in the value. The result fits int16_t up to i = 135 (32500), so n must not exceed
            // 136.
            v[(size_t)i] = (int16_t)(i * 300 - 8000);
        }
        return v;
    }
};

TEST_F(MixerTest, LoopAtAnyRatioIsSeamlessAcrossBlocksAndWraps) {
    struct Case {
        int32_t hertz;
        double ratio;
    };
    // The ratio is source samples per output frame, hertz / 44100: 30870 gives 0.7.
    const Case cases[] = {{88200, 2.0}, {66150, 1.5}, {44100, 1.0}, {30870, 0.7}};
    std::vector<int16_t> src = Ramp(56);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        Headless_Reset();
        MakeMono(3, src);
        PlatAudio_SetFrequency(3, c.hertz);
        PlatAudio_PlayLoop(3);
        std::vector<int16_t> out = Headless_PullAudio(3000); // crosses several mix blocks
        for (int k = 0; k < 3000; ++k) {
            double pos = std::fmod(k * c.ratio, 56.0);
            int i = (int)pos;
            double frac = pos - i;
            // The neighbour index wraps, so the last sample blends into the first. At ratio 1.5,
            // frame 37 stands at 55.5, half way between src[55] = 8500 and src[0] = -8000, which
            // gives 250.
            double want = src[(size_t)i] + (src[(size_t)((i + 1) % 56)] - src[(size_t)i]) * frac;
            ASSERT_NEAR(out[(size_t)(2 * k)], want, 1.5) << "frame " << k;
            ASSERT_EQ(out[(size_t)(2 * k)], out[(size_t)(2 * k + 1)]);
        }
    }
}

TEST_F(MixerTest, RatioTwoGivesExactTwentyEightFramePeriod) {
    MakeMono(5, Ramp(56));
    PlatAudio_SetFrequency(5, 88200);
    PlatAudio_PlayLoop(5);
    std::vector<int16_t> out = Headless_PullAudio(2100);
    // At two samples per frame the 56-sample loop repeats after 28 frames. No position falls
    // between samples, so equality can be exact.
    for (size_t k = 28; k < 2100; ++k) {
        ASSERT_EQ(out[2 * k], out[2 * (k - 28)]) << k;
    }
    EXPECT_EQ(out[0], Ramp(56)[0]);
    EXPECT_EQ(out[2], Ramp(56)[2]);
}

TEST_F(MixerTest, StopKeepsThePositionAndLoopGoesOnFromThere) {
    std::vector<int16_t> src = Ramp(100);
    MakeMono(1, src);
    PlatAudio_PlayLoop(1);
    Headless_PullAudio(10);
    PlatAudio_Stop(1);
    // Ten frames at ratio 1 move the cursor by ten samples, and the silent pull below must not
    // move it further.
    EXPECT_DOUBLE_EQ(AudioMixer_GetVoice(1).position, 10.0);
    std::vector<int16_t> silent = Headless_PullAudio(20);
    EXPECT_EQ(silent, std::vector<int16_t>(40, 0));
    EXPECT_DOUBLE_EQ(AudioMixer_GetVoice(1).position, 10.0);
    PlatAudio_PlayLoop(1);
    std::vector<int16_t> out = Headless_PullAudio(1);
    EXPECT_EQ(out[0], src[10]);
}

TEST_F(MixerTest, PlayOnceRewindsEndsAtZeroAndTurnsIntoALoopWithoutRestarting) {
    std::vector<int16_t> src = Ramp(50);
    MakeMono(2, src);
    PlatAudio_PlayLoop(2);
    Headless_PullAudio(20);
    PlatAudio_PlayOnce(2); // rewinds
    std::vector<int16_t> out = Headless_PullAudio(60);
    EXPECT_EQ(out[0], src[0]);
    EXPECT_EQ(out[2 * 49], src[49]);
    EXPECT_EQ(out[2 * 50], 0);
    AudioVoiceState v = AudioMixer_GetVoice(2);
    EXPECT_FALSE(v.playing);
    EXPECT_EQ(v.position, 0.0);

    PlatAudio_PlayOnce(2);
    Headless_PullAudio(30);
    PlatAudio_PlayLoop(2); // a running one-shot becomes a loop where it stands
    out = Headless_PullAudio(40);
    EXPECT_EQ(out[0], src[30]);
    // 30 samples were played before the switch, so the wrap to src[0] comes 20 frames later.
    EXPECT_EQ(out[2 * 20], src[0]);
    EXPECT_TRUE(AudioMixer_GetVoice(2).playing);
}

TEST_F(MixerTest, AttenuationAndPanFollowTheDecibelScale) {
    struct Case {
        int32_t attenuation, pan;
        double left, right;
    };
    // Gain is 10^(v / 2000), with v in hundredths of a decibel: -500 gives 0.562. Positive pan
    // lowers the left side, negative pan the right, and attenuation above 0 counts as 0. The last
    // row adds -1000 and a pan limited to 10000: 10^(-11000 / 2000) = 3.16e-6.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},
        {-1000, 0, 0.316228, 0.316228},
        {-500, 0, 0.562341, 0.562341},
        {-20000, 0, 1e-5, 1e-5},
        {500, 0, 1.0, 1.0},
        {0, 2000, 0.1, 1.0},
        {0, -1000, 1.0, 0.316228},
        {-1000, 20000, 3.16e-6, 0.316228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attenuation << " " << c.pan);
        Headless_Reset();
        MakeMono(7, std::vector<int16_t>(64, 20000));
        PlatAudio_SetAttenuation(7, c.attenuation);
        PlatAudio_SetPan(7, c.pan);
        PlatAudio_PlayLoop(7);
        std::vector<int16_t> out = Headless_PullAudio(4);
        EXPECT_NEAR(out[2], 20000 * c.left, 1.0);
        EXPECT_NEAR(out[3], 20000 * c.right, 1.0);
    }
}

TEST_F(MixerTest, VoicesAreSummedAndClipped) {
    MakeMono(1, std::vector<int16_t>(8, 30000));
    MakeMono(2, std::vector<int16_t>(8, 30000));
    MakeMono(3, std::vector<int16_t>(8, -20000));
    PlatAudio_PlayLoop(1);
    PlatAudio_PlayLoop(3);
    EXPECT_EQ(Headless_PullAudio(1)[0], 10000);
    PlatAudio_PlayLoop(2);
    // 30000 + 30000 - 20000 = 40000, which is cut to the 16-bit maximum instead of wrapping to a
    // negative value.
    EXPECT_EQ(Headless_PullAudio(1)[0], 32767);
    PlatAudio_Stop(1);
    PlatAudio_Stop(2);
    PlatAudio_SetAttenuation(3, 0);
    MakeMono(4, std::vector<int16_t>(8, -20000));
    PlatAudio_PlayLoop(4);
    EXPECT_EQ(Headless_PullAudio(1)[0], -32768);
}

TEST_F(MixerTest, FormatsAndBadBuffers) {
    // 8-bit unsigned stereo at 22050 Hz: each frame is played twice (interpolated) at 44100.
    const uint8_t stereo8[] = {128, 255, 0, 128, 64, 192, 7}; // the last byte is half a frame
    ASSERT_TRUE(PlatAudio_CreateBuffer(9, stereo8, sizeof stereo8, 2, 22050, 8));
    EXPECT_EQ(AudioMixer_GetVoice(9).frames, 3u);
    PlatAudio_PlayOnce(9);
    std::vector<int16_t> out = Headless_PullAudio(8);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 127 * 256);
    EXPECT_EQ(out[4], -128 * 256);
    EXPECT_EQ(out[5], 0);
    EXPECT_EQ(out[2], -64 * 256); // half way between frames 0 and 1
    EXPECT_FALSE(AudioMixer_GetVoice(9).playing);

    const int16_t mono[] = {1, 2, 3};
    EXPECT_FALSE(PlatAudio_CreateBuffer(9, mono, 6, 1, 44100, 24));
    EXPECT_FALSE(AudioMixer_GetVoice(9).exists); // a failed creation empties the slot
    EXPECT_FALSE(PlatAudio_CreateBuffer(9, mono, 6, 3, 44100, 16));
    EXPECT_FALSE(PlatAudio_CreateBuffer(9, mono, 6, 1, 0, 16));
    EXPECT_FALSE(PlatAudio_CreateBuffer(64, mono, 6, 1, 44100, 16));
    EXPECT_FALSE(PlatAudio_CreateBuffer(-1, mono, 6, 1, 44100, 16));
    ASSERT_TRUE(PlatAudio_CreateBuffer(10, mono, 5, 1, 44100, 16));
    // Five bytes hold two whole 16-bit samples, and the odd byte is dropped.
    EXPECT_EQ(AudioMixer_GetVoice(10).frames, 2u);
    // Calls on empty or out-of-range slots do nothing.
    PlatAudio_PlayLoop(11);
    PlatAudio_PlayLoop(70);
    PlatAudio_SetFrequency(10, -5);
    EXPECT_EQ(AudioMixer_GetVoice(10).frequency, 0);
    EXPECT_EQ(Headless_PullAudio(2), std::vector<int16_t>(4, 0));
}

TEST_F(MixerTest, ChangesReachTheNextBlockAndCallsAreRecordedInOrder) {
    MakeMono(4, std::vector<int16_t>(4096, 10000));
    Headless_ClearAudioCalls();
    PlatAudio_PlayLoop(4);
    Headless_PullAudio(512);
    PlatAudio_SetAttenuation(4, -2000);
    std::vector<int16_t> out = Headless_PullAudio(512);
    // -2000 is a gain of 0.1, so 10000 becomes 1000 from the first frame of this pull.
    EXPECT_EQ(out[0], 1000);
    PlatAudio_Stop(4);
    EXPECT_EQ(Headless_PullAudio(1)[0], 0);
    // The clock counts every frame pulled, the silent one too: 512 + 512 + 1.
    EXPECT_EQ(PlatAudio_GetClock(), 1025u);
    const auto& calls = Headless_AudioCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, AUDIO_CALL_PLAY_LOOP);
    EXPECT_EQ(calls[1].kind, AUDIO_CALL_ATTENUATION);
    EXPECT_EQ(calls[1].value, -2000);
    EXPECT_EQ(calls[2].kind, AUDIO_CALL_STOP);
}

} // namespace
