// The sound-effect bank over the headless buffer layer, and the WAV reader.
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "sound/snd_buf.h"
#include "support/sound_util.h"
#include "support/test_env.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Runs a real SeBank over the headless buffers. A slot number in the bank is also the voice number
// in the mixer, so tests can look at either end: the recorded calls show what the bank passed on,
// and the voices show what was loaded and whether it plays.
class BankTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        bank = std::make_unique<SeBank>(SE_SLOT_COUNT);
    }
    void TearDown() override {
        // The bank goes first, while the headless layer holding its buffers is still up: the
        // reverse of SetUp.
        bank.reset();
        HeadlessTest::TearDown();
    }
    // Every slot but 0 gets a short pulse cycle; the call record starts empty.
    void FillAll() {
        for (int32_t slot = 1; slot < (int32_t)SE_SLOT_COUNT; ++slot) {
            // A failed ASSERT returns from this helper alone; the calling test would go on.
            ASSERT_TRUE(bank->CreateWave(slot, SE_WAVE_PULSE, 0.5f));
        }
        Headless_ClearAudioCalls();
    }
    // Reduces the record to kind and slot. Tests that care about the value passed read the record
    // themselves.
    static std::vector<std::pair<int, int>> Calls() {
        std::vector<std::pair<int, int>> out;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            out.push_back({c.kind, c.slot});
        }
        return out;
    }
    std::unique_ptr<SeBank> bank;
};

using CallList = std::vector<std::pair<int, int>>;

TEST_F(BankTest, MuteBlocksPlayLoopVolumeAndFrequencyButNotStopOrTheSequencerCalls) {
    FillAll();
    bank->SetMute(true);
    bank->Play(9);
    bank->Loop(10);
    bank->SetVolume(11, 0.5f);
    bank->SetFrequency(12, 2.0f);
    EXPECT_TRUE(Calls().empty());
    bank->SetMute(false);
    // The loop has to start while unmuted, since a muted Loop is dropped and StopLoop would then
    // have nothing to stop.
    bank->Loop(13);
    bank->SetMute(true);
    bank->StopLoop(13);
    // The calls ending in Now are the sequencer's and go past the mute.
    bank->PlayNow(5);
    bank->LoopNow(1);
    bank->SetVolumeNow(1, 0.5f);
    bank->SetFrequencyNow(1, 2.0f);
    EXPECT_EQ(Calls(), (CallList{{AUDIO_CALL_PLAY_LOOP, 13},
                                 {AUDIO_CALL_STOP, 13},
                                 {AUDIO_CALL_PLAY_ONCE, 5},
                                 {AUDIO_CALL_PLAY_LOOP, 1},
                                 {AUDIO_CALL_ATTENUATION, 1},
                                 {AUDIO_CALL_FREQUENCY, 1}}));
}

TEST_F(BankTest, LoopTwiceStartsOnceAndPlayOnALoopKeepsTheFlag) {
    FillAll();
    bank->Loop(20);
    bank->Loop(20);
    EXPECT_EQ(Calls(), (CallList{{AUDIO_CALL_PLAY_LOOP, 20}}));
    Headless_ClearAudioCalls();
    bank->Play(20); // once from the start; the slot still counts as looping
    // Dropped because the looping flag is still set, even though the buffer now plays just once. A
    // StopLoop is needed before the slot can loop again.
    bank->Loop(20);
    EXPECT_EQ(Calls(), (CallList{{AUDIO_CALL_PLAY_ONCE, 20}}));
    EXPECT_EQ(bank->GetSlot(20)->looping, 1);
    bank->StopLoop(20);
    // The first stop cleared the flag, so the second makes no call.
    bank->StopLoop(20);
    bank->Loop(20);
    EXPECT_EQ(Calls(),
              (CallList{{AUDIO_CALL_PLAY_ONCE, 20}, {AUDIO_CALL_STOP, 20}, {AUDIO_CALL_PLAY_LOOP, 20}}));
}

TEST_F(BankTest, StopAllLoopsLeavesTheInstruments) {
    FillAll();
    // Slots 1 to 6 belong to the instruments, so 6 and 7 test both sides of the border.
    for (int32_t slot : {1, 3, 6, 7, 30, 59}) {
        bank->Loop(slot);
    }
    Headless_ClearAudioCalls();
    bank->StopAllLoops();
    EXPECT_EQ(Calls(), (CallList{{AUDIO_CALL_STOP, 7}, {AUDIO_CALL_STOP, 30}, {AUDIO_CALL_STOP, 59}}));
    for (int32_t slot : {1, 3, 6}) {
        EXPECT_EQ(bank->GetSlot(slot)->looping, 1) << slot;
        EXPECT_TRUE(AudioMixer_GetVoice(slot).playing) << slot;
    }
    EXPECT_FALSE(AudioMixer_GetVoice(7).playing);
}

TEST_F(BankTest, SlotsOutsideTheBankAreIgnored) {
    FillAll();
    // 59 is the last slot, so 60 is the first one outside. 262 is 256 + 6 and would turn into the
    // valid slot 6 if it were cut to a byte.
    for (int32_t slot : {60, 63, 262, -1}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(bank->Load("bd2", slot, false));
        EXPECT_FALSE(bank->CreateWave(slot, SE_WAVE_PULSE, 0.5f));
        bank->Play(slot);
        bank->Loop(slot);
        bank->LoopNow(slot);
        bank->StopLoop(slot);
        bank->Stop(slot);
        bank->SetVolume(slot, 0.3f);
        bank->SetFrequencyNow(slot, 1.5f);
        EXPECT_EQ(bank->GetSlot(slot), nullptr);
    }
    EXPECT_TRUE(Calls().empty());
    // The loads above were not quiet, yet a slot outside the bank leaves no report either.
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(BankTest, VolumeAndFrequencyReachTheBufferOnlyWhenTheyChange) {
    FillAll();
    bank->SetVolume(8, 0.0f); // the remembered volume starts at 0: nothing happens
    bank->SetVolume(8, 0.5f);
    bank->SetVolume(8, 0.5f);
    bank->SetVolume(8, 0.0f);
    bank->SetVolume(8, 7.0f);
    bank->SetFrequency(8, 1.0f);
    bank->SetFrequency(8, 1.0f);
    bank->SetFrequency(8, 1.9999983f);
    bank->SetVolume(8, NAN);
    std::vector<int32_t> values;
    for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
        values.push_back(c.value);
    }
    // Nine calls leave six values. Volume v becomes (v - 1) * 1000, so 0.5 gives -500 and 0 gives
    // -1000, while 7 is held to 1 and gives 0. Frequency multiplies 44100 and drops the fraction:
    // 1.9999983 gives 88199.9 and so 88199. A NaN volume ends at -10000.
    EXPECT_EQ(values, (std::vector<int32_t>{-500, -1000, 0, 44100, 88199, -10000}));
}

TEST_F(BankTest, CreateWaveDrawsOneCycleOfEachShape) {
    struct Case {
        int32_t kind;
        float shape;
        std::vector<std::pair<int, int>> samples; // index, value
    };
    // A cycle is 56 samples and the shape sets where it turns. A pulse of 0.25 is high for 56 *
    // 0.25 = 14 samples, 0 to 13. A triangle of 0.5 crosses zero at 28 and peaks halfway there, at
    // 14. A ramp of 0.5 reaches zero at 28. With a NaN shape the ramp spends the whole cycle on
    // its lower half, from 0 downwards.
    const Case cases[] = {
        {SE_WAVE_TRIANGLE,
         0.5f,
         {{0, 0}, {7, 2000}, {14, 4000}, {21, 2000}, {28, 0}, {35, -2000}, {42, -4000}, {55, -286}}},
        {SE_WAVE_PULSE, 0.25f, {{0, 4000}, {13, 4000}, {14, -4000}, {55, -4000}}},
        {SE_WAVE_RAMP, 0.5f, {{0, 4000}, {14, 2000}, {27, 143}, {28, 0}, {55, -3857}}},
        {SE_WAVE_PULSE, -3.0f, {{0, -4000}, {55, -4000}}}, // the shape is clamped to 0 to 1
        {SE_WAVE_PULSE, 9.0f, {{0, 4000}, {55, 4000}}},
        {SE_WAVE_TRIANGLE, 1.0f, {{0, 0}, {28, 2000}, {55, 3928}}},
        {SE_WAVE_RAMP, NAN, {{0, 0}, {55, -3928}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.shape);
        // Slot 4 is made anew for each case, so this also covers replacing a wave that has already
        // been played.
        ASSERT_TRUE(bank->CreateWave(4, c.kind, c.shape));
        bank->PlayNow(4);
        std::vector<int16_t> out = Headless_PullAudio(56);
        for (auto [index, value] : c.samples) {
            // The output interleaves two channels, so the left sample of frame n is at 2 * n.
            EXPECT_EQ(out[(size_t)(2 * index)], value) << "sample " << index;
        }
    }
    EXPECT_EQ(AudioMixer_GetVoice(4).frames, 56u);
}

// --- Loading from the "se" folder -------------------------------------------------------------------------

TEST_F(BankTest, WavFilesLoadAndBadOnesFallBackToTheDesign) {
    std::vector<uint8_t> pcm = Pcm16({1000, 2000, 3000, 4000});
    ByteWriter list;
    list.Tag("LIST").U32(4).Tag("INFO");
    ByteWriter odd;
    // RIFF pads chunks to an even length without counting the pad in the size. A reader that
    // stepped by 3 would look for the next chunk one byte early.
    odd.Tag("junk").U32(3).U8(1).U8(2).U8(3).U8(0); // odd size, then its pad byte
    folder->WriteResource("se/plain.wav", MakeWav(1, 1, 44100, 16, pcm));
    folder->WriteResource("se/listed.wav", MakeWav(1, 2, 22050, 16, pcm, list.bytes));
    folder->WriteResource("se/padded.wav", MakeWav(1, 1, 8000, 8, {1, 2, 3}, odd.bytes));
    // Format 3 is floating point, which the reader does not take. Load then tries the design of
    // the same name, and the report names that file, not the WAV.
    folder->WriteResource("se/float.wav", MakeWav(3, 1, 44100, 32, pcm));
    EXPECT_TRUE(bank->Load("plain", 7, false));
    EXPECT_TRUE(bank->Load("listed", 8, false));
    EXPECT_TRUE(bank->Load("padded", 9, false));
    // Frames are bytes divided by channels and sample size: 8 / 2 = 4, 8 / 4 = 2 for the stereo
    // file, and 3 / 1 = 3.
    EXPECT_EQ(AudioMixer_GetVoice(7).frames, 4u);
    EXPECT_EQ(AudioMixer_GetVoice(8).frames, 2u);
    EXPECT_EQ(AudioMixer_GetVoice(9).frames, 3u);
    EXPECT_FALSE(g_errorInfo->IsSet());
    EXPECT_FALSE(bank->Load("float", 10, false));
    EXPECT_EQ(std::string(g_errorInfo->GetText()),
              "qvm sound ld VMN(" + folder->Resource("se/float.vmnoise") + ")");
    EXPECT_FALSE(AudioMixer_GetVoice(10).exists);
}

TEST_F(BankTest, AWavShorterThanAFrameGivesWayToTheDesignOfItsName) {
    ByteWriter design;
    design.Tag("VMNOISE-").U32(20120418).VarInt(441).U8(1).VarInt(0x04).VarInt(0);
    // A 16-bit stereo frame needs 4 bytes, so 3 bytes hold no whole frame and the WAV counts as
    // unusable.
    folder->WriteResource("se/blip.wav", MakeWav(1, 2, 44100, 16, {1, 2, 3}));
    folder->WriteResource("se/blip.vmnoise", design.bytes);
    ASSERT_TRUE(bank->Load("blip", 7, false));
    // The length of 441 comes from the design, which proves that it was the one loaded.
    EXPECT_EQ(AudioMixer_GetVoice(7).frames, 441u);
    EXPECT_STREQ(bank->GetSlot(7)->name, "blip");
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(BankTest, QuietLoadsReportNothingAndMissingInstrumentsBecomeTriangles) {
    EXPECT_FALSE(bank->Load("nothing", 12, true));
    EXPECT_FALSE(g_errorInfo->IsSet());
    SeBank_LoadGameEffects(*bank); // an empty "se" folder
    EXPECT_EQ(std::string(g_errorInfo->GetText()),
              "qvm sound ld VMN(" + folder->Resource("se/saw784.vmnoise") + ")");
    // Slots 1 and 2 fall back to a one-cycle triangle of 56 frames; slot 3 has no such fallback
    // and stays empty.
    for (int32_t slot : {1, 2}) {
        EXPECT_EQ(AudioMixer_GetVoice(slot).frames, 56u);
    }
    EXPECT_FALSE(AudioMixer_GetVoice(3).exists);
    bank->LoopNow(1);
    std::vector<int16_t> out = Headless_PullAudio(80);
    EXPECT_EQ(out[2 * 14], 4000);
    // Frame 70 is the peak of the second cycle, so the sound went on past its end without a gap.
    EXPECT_EQ(out[2 * (56 + 14)], 4000); // it loops as a tone
}

TEST_F(BankTest, OnlyDesignMadeSlotsAnswerToTheirNames) {
    // A design with one silent unit: any valid design will do.
    ByteWriter design;
    design.Tag("VMNOISE-").U32(20120418).VarInt(441).U8(1).VarInt(0x04).VarInt(0);
    folder->WriteResource("se/whoosh.vmnoise", design.bytes);
    folder->WriteResource("se/bd2.wav", MakeWav(1, 1, 44100, 16, Pcm16({5, 6})));
    ASSERT_TRUE(bank->Load("bd2", 7, false));
    ASSERT_TRUE(bank->Load("whoosh", 8, false));
    EXPECT_EQ(AudioMixer_GetVoice(8).frames, 441u);
    EXPECT_STREQ(bank->GetSlot(8)->name, "whoosh");
    // A slot filled from a WAV keeps an empty name, so PlayByName cannot find it and reports the
    // name, although the slot itself plays by number.
    EXPECT_STREQ(bank->GetSlot(7)->name, "");
    Headless_ClearAudioCalls();
    bank->PlayByName("whoosh");
    EXPECT_EQ(Calls(), (CallList{{AUDIO_CALL_PLAY_ONCE, 8}}));
    EXPECT_FALSE(g_errorInfo->IsSet());
    bank->PlayByName("bd2");
    EXPECT_STREQ(g_errorInfo->GetText(), "inv-se:bd2");
    EXPECT_EQ(bank->FindSlot("nope"), -1);
}

TEST_F(BankTest, NamesThatAreNotPlainLoadNothing) {
    // The file really exists one folder above "se", so joining the name to the path unchecked
    // would find and load it.
    folder->WriteResource("bd2.wav", MakeWav(1, 1, 44100, 16, Pcm16({5, 6})));
    EXPECT_FALSE(bank->Load("../bd2", 7, true));
    EXPECT_FALSE(AudioMixer_GetVoice(7).exists);
}

// --- The sample resources -----------------------------------------------------------------------------

class SampleBankTest : public HeadlessTest {
protected:
    // Asks the base fixture for the sample resources, which the tests above do without.
    bool WantsSampleResources() const override { return true; }
};

TEST_F(SampleBankTest, EveryGameEffectLoadsWithoutAReport) {
    SeBank bank(SE_SLOT_COUNT);
    SeBank_LoadGameEffects(bank);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    for (int32_t slot = 1; slot < (int32_t)SE_SLOT_COUNT; ++slot) {
        EXPECT_TRUE(AudioMixer_GetVoice(slot).exists) << g_seSlotNames[slot];
        EXPECT_GT(AudioMixer_GetVoice(slot).frames, 0u) << g_seSlotNames[slot];
    }
    // Slot 0 stays empty, which is why the loops here start at 1.
    EXPECT_FALSE(AudioMixer_GetVoice(0).exists);
    // At least one effect comes from a design, so playing by name works.
    int named = 0;
    for (int32_t slot = 1; slot < (int32_t)SE_SLOT_COUNT; ++slot) {
        named += bank.GetSlot(slot)->name[0] != 0;
    }
    EXPECT_GT(named, 0);
}

} // namespace
