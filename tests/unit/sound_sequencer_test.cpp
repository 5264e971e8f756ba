// The step sequencer and its player on the headless clock, over a bank of six instruments.
#include "engine/error_info.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "support/test_env.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// One event as it stands in a piece file: three bytes in this order.
struct Ev {
    uint8_t track, type, value;
};

constexpr uint8_t W = BGM_EVENT_WAIT, N = BGM_EVENT_NOTE, V = BGM_EVENT_VOLUME, P = BGM_EVENT_PITCH,
                  MARK = BGM_EVENT_LOOP_MARK, BACK = BGM_EVENT_LOOP_BACK;

// The bank has instruments in slots 1 to 6, and track n sounds through slot n + 1: a note on track
// 5 shows up as a call on slot 6. The player reaches the instruments through g_seBank, so the bank
// is made before it and deleted after it.
class SequencerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_seBank = new SeBank(SE_SLOT_COUNT);
        for (int32_t slot = 1; slot <= 6; ++slot) {
            g_seBank->CreateWave(slot, SE_WAVE_TRIANGLE, 0.5f);
        }
        player = std::make_unique<BgmPlayer>();
        // 128 is full volume, a master volume of 1.0.
        player->SetVolume(128);
        // Drops the calls from making the instruments, so that the tests count only what the
        // player does.
        Headless_ClearAudioCalls();
    }
    void TearDown() override {
        player.reset();
        delete g_seBank;
        g_seBank = nullptr;
        HeadlessTest::TearDown();
    }
    void WritePiece(const std::string& name, uint8_t tempo, uint8_t steps, const std::vector<Ev>& events,
                    size_t extraBytes = 0) {
        // A piece is a tempo byte, a steps byte and then the events. The extra bytes are zeros
        // after the last event.
        std::vector<uint8_t> bytes = {tempo, steps};
        for (const Ev& e : events) {
            bytes.insert(bytes.end(), {e.track, e.type, e.value});
        }
        bytes.resize(bytes.size() + extraBytes, 0);
        folder->WriteResource("bgm/" + name + ".zuk", bytes);
    }
    // One game frame of 17 ms.
    void Frame(uint32_t ms = 17) {
        // The clock has to move first, because Update acts on the time that has passed.
        Headless_AdvanceTick(ms);
        player->Update();
    }
    // Exactly one tick of the current piece.
    void Tick() {
        const BgmSequencer& s = player->GetSequencer();
        // A tick lasts 60000 / (tempo * steps) ms, and the added 1 makes up for the cut fraction:
        // 240 * 4 gives 62.5, so the frame is 63 ms long. One Update runs at most one tick,
        // however late it comes. A piece must be loaded, since a tempo or steps of 0 would divide
        // by zero.
        Frame(60000u / ((uint32_t)s.GetTempo() * s.GetSteps()) + 1);
    }
    // The looping piece "a", played three ticks, with the two short pieces "b" and "c" beside it; the
    // position reached.
    int32_t LoopThreeTicks() {
        WritePiece("a", 240, 4,
                   {{0, MARK, 0}, {0, W, 1}, {0, W, 1}, {0, W, 1}, {0, W, 1}, {0, W, 1}, {0, BACK, 0}});
        WritePiece("b", 240, 4, {{0, W, 1}, {0, W, 1}});
        WritePiece("c", 240, 4, {{0, W, 1}});
        // The -1 fails the callers' check, which asks for more than 1 so that a return to the
        // start cannot pass for a return to the old place.
        if (!player->Play("a", 1)) {
            return -1;
        }
        Tick();
        Tick();
        Tick();
        return player->GetSequencer().GetPosition();
    }
    int CountCalls(int kind, int slot) {
        int n = 0;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            n += c.kind == kind && c.slot == slot;
        }
        return n;
    }
    std::unique_ptr<BgmPlayer> player;
};

// Each beat is two events, a note of length 0 on track 5 and a wait of one tick, so Drumbeats(3)
// has 6 events.
std::vector<Ev> Drumbeats(int count) {
    std::vector<Ev> ev;
    for (int i = 0; i < count; ++i) {
        ev.push_back({5, N, 0});
        ev.push_back({0, W, 1});
    }
    return ev;
}

TEST_F(SequencerTest, TicksFollowTheClockAndLostTimeIsDropped) {
    WritePiece("beat", 120, 4, Drumbeats(40)); // ticks of 0.125 s
    ASSERT_TRUE(player->Play("beat", 1));
    int firstFrame = 0;
    for (int frame = 1; frame <= 10 && !firstFrame; ++frame) {
        Frame();
        if (CountCalls(AUDIO_CALL_PLAY_ONCE, 6) > 0) {
            firstFrame = frame;
        }
    }
    // Six frames make only 102 ms and seven make 119; the tick comes a little before its full 125
    // ms.
    EXPECT_EQ(firstFrame, 7); // 7 * 17 ms is the first total above 0.117 s

    Headless_ClearAudioCalls();
    Frame(2000); // a long pause: one tick, the rest dropped
    EXPECT_EQ(CountCalls(AUDIO_CALL_PLAY_ONCE, 6), 1);
    // The rest of the pause is gone, so the time counts from zero again: six frames are too short
    // and the seventh brings the next beat.
    for (int i = 0; i < 6; ++i) {
        Frame();
    }
    EXPECT_EQ(CountCalls(AUDIO_CALL_PLAY_ONCE, 6), 1);
    Frame();
    EXPECT_EQ(CountCalls(AUDIO_CALL_PLAY_ONCE, 6), 2);
}

TEST_F(SequencerTest, EventsDriveTheInstruments) {
    WritePiece("tune", 120, 4,
               {{0, V, 64},
                {0, P, 52},
                {0, N, 0},
                {2, P, 40},
                {2, N, 2},
                {2, N, 9},
                {7, N, 1},
                {1, P, 99},
                {0, W, 1},
                {0, W, 5}});
    ASSERT_TRUE(player->Play("tune", 1));
    // Only the calls made by the tick are compared, not those from Play.
    Headless_ClearAudioCalls();
    Tick();
    const auto& calls = Headless_AudioCalls();
    std::vector<std::pair<int, int>> got;
    for (const HeadlessAudioCall& c : calls) {
        got.push_back({c.kind, c.slot});
    }
    // Track 0: pitch, loop, then stopped at once by its zero-length note; track 2 keeps sounding.
    // Track 7 and pitch 99 are skipped.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{AUDIO_CALL_FREQUENCY, 1},
                                                     {AUDIO_CALL_PLAY_LOOP, 1},
                                                     {AUDIO_CALL_FREQUENCY, 3},
                                                     {AUDIO_CALL_PLAY_LOOP, 3},
                                                     {AUDIO_CALL_ATTENUATION, 1},
                                                     {AUDIO_CALL_STOP, 1}}));
    // Pitch 40 is the natural rate and 12 steps double it. 52 therefore asks for twice 44100; the
    // computed value falls just short of 88200 and is cut.
    EXPECT_EQ(calls[0].value, 88199);
    EXPECT_EQ(calls[2].value, 44100);
    EXPECT_EQ(calls[4].value, -500); // volume 64 / 128
    const BgmTrack& bass = player->GetSequencer().GetTrack(2);
    // The length of 9 less the tick just run.
    EXPECT_EQ(bass.remaining, 8); // the second note only set the remaining ticks
    EXPECT_TRUE(bass.flags & BGM_TRACK_SOUNDING);
    EXPECT_FLOAT_EQ(player->GetSequencer().GetPitch(40), 1.0f);
    // 40 steps down is 2^(-40 / 12), about 0.0992; pitch 80 lies as far up.
    EXPECT_NEAR(player->GetSequencer().GetPitch(0), 0.09921, 1e-4);
    EXPECT_NEAR(player->GetSequencer().GetPitch(80), 10.079, 1e-3);
}

TEST_F(SequencerTest, ModeThreeReturnsToThePreviousPieceWhereItStopped) {
    const int32_t where = LoopThreeTicks();
    ASSERT_GT(where, 1);
    ASSERT_TRUE(player->Play("b", 3));
    // If "b" were remembered here, the end of "c" would lead back to "b" and not to "a".
    ASSERT_TRUE(player->Play("c", 3)); // played while another mode-3 piece plays
    EXPECT_STREQ(player->GetSequencer().GetPreviousName(), "a");
    // The count ends the loop when the return does not come, and the checks below then fail.
    for (int i = 0; i < 5 && std::string(player->GetSequencer().GetName()) != "a"; ++i) {
        Tick();
    }
    EXPECT_STREQ(player->GetSequencer().GetName(), "a");
    EXPECT_EQ(player->GetSequencer().GetPosition(), where);
    EXPECT_FALSE(player->IsStopped());
    EXPECT_FALSE(g_errorInfo->IsSet());
}

// The return asked for by a scene that stopped the once-played piece, played pieces of its own and put
// back what the sequencer kept: the previous piece at its saved place, as the player's looping piece.
TEST_F(SequencerTest, AReturnAskedForGoesBackWhereThePieceWasLeft) {
    const int32_t where = LoopThreeTicks();
    ASSERT_GT(where, 1);
    ASSERT_TRUE(player->Play("b", 3));
    // A copy taken while "b" plays. The pieces played in between can change the sequencer's own
    // record, so the copy is put back before the return is asked for.
    const BgmSequencer::ReturnState kept = player->GetSequencer().GetReturnState();
    player->Stop();
    ASSERT_TRUE(player->Play("c", 1));
    player->Stop();
    player->GetSequencer().SetReturnState(kept);
    ASSERT_TRUE(player->ReturnToPrevious());
    EXPECT_STREQ(player->GetSequencer().GetName(), "a");
    // The sequencer and the player each keep a name, and both must have changed. The mode must be
    // 1 again, or "a" would count as a once-played piece.
    EXPECT_STREQ(player->GetName(), "a");
    EXPECT_EQ(player->GetMode(), 1);
    EXPECT_EQ(player->GetSequencer().GetPosition(), where);
    // The return uses up the saved place.
    EXPECT_EQ(player->GetSequencer().GetReturnState().resume, 0);
    EXPECT_FALSE(player->IsStopped());
    Tick();
    // The events of "a" after the mark are waits of one tick, so here a tick moves the position by
    // one.
    EXPECT_EQ(player->GetSequencer().GetPosition(), where + 1) << "on from there";
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(SequencerTest, ModeThreeWithoutAPreviousPieceEndsInSilence) {
    WritePiece("b", 240, 4, {{5, N, 0}, {0, W, 1}});
    ASSERT_TRUE(player->Play("b", 3));
    for (int i = 0; i < 10; ++i) {
        Tick();
    }
    EXPECT_TRUE(player->IsStopped());
    // Ten ticks are far more than the piece lasts, so a single drum call shows that it did not
    // start again.
    EXPECT_EQ(CountCalls(AUDIO_CALL_PLAY_ONCE, 6), 1);
    EXPECT_STREQ(g_errorInfo->GetText(), "qv bgm load()");
}

// Where the return to the previous piece fails to load, the sequencer stops for good instead of trying
// again on every tick: a script that waits for the music to end goes on.
TEST_F(SequencerTest, AFailedReturnToThePreviousPieceStopsForGood) {
    WritePiece("a", 240, 4, {{0, MARK, 0}, {0, W, 1}, {0, BACK, 0}});
    WritePiece("jingle", 240, 4, {{5, N, 0}, {0, W, 1}});
    ASSERT_TRUE(player->Play("a", 1));
    Tick();
    ASSERT_TRUE(player->Play("jingle", 3));
    // The return loads the piece from its file again, so removing the file makes it fail.
    std::filesystem::remove(folder->Resource("bgm/a.zuk"));
    for (int i = 0; i < 4; ++i) {
        Tick();
    }
    EXPECT_TRUE(player->IsStopped());
    EXPECT_STREQ(g_errorInfo->GetText(), "qv bgm load(a)");
    // Once stopped, nothing is tried again, even when the piece is back.
    WritePiece("a", 240, 4, {{0, MARK, 0}, {0, W, 1}, {0, BACK, 0}});
    Headless_ClearAudioCalls();
    for (int i = 0; i < 6; ++i) {
        Tick();
    }
    EXPECT_TRUE(player->IsStopped());
    // The failed load leaves the name of the piece that had ended.
    EXPECT_STREQ(player->GetSequencer().GetName(), "jingle");
    EXPECT_TRUE(Headless_AudioCalls().empty());
}

TEST_F(SequencerTest, SamePieceRestartsOnlyAfterItEnded) {
    // The wait of 2 keeps the piece in its middle after one tick, so a restart would show as a
    // changed position.
    WritePiece("once", 240, 4, {{5, N, 0}, {0, W, 2}, {5, N, 0}, {0, W, 1}});
    ASSERT_TRUE(player->Play("once", 1));
    Tick();
    int32_t position = player->GetSequencer().GetPosition();
    EXPECT_TRUE(player->Play("once", 1));
    EXPECT_EQ(player->GetSequencer().GetPosition(), position);
    for (int i = 0; i < 6; ++i) {
        Tick();
    }
    ASSERT_TRUE(player->IsStopped());
    // Once the piece has ended, the same name starts it from the first event, and the new mode
    // takes effect.
    EXPECT_TRUE(player->Play("once", 2));
    EXPECT_FALSE(player->IsStopped());
    EXPECT_EQ(player->GetSequencer().GetPosition(), 0);
    EXPECT_EQ(player->GetMode(), 2);
    EXPECT_STREQ(player->GetFileName(), "once.zuk");
}

TEST_F(SequencerTest, RestartPreviousSwapsBetweenTwoPieces) {
    WritePiece("x", 120, 4, {{0, W, 9}});
    WritePiece("y", 120, 4, {{0, W, 9}});
    ASSERT_TRUE(player->Play("x", 1));
    ASSERT_TRUE(player->Play("y", 1));
    // The piece that is left becomes the previous one, so each call swaps the two.
    ASSERT_TRUE(player->RestartPrevious());
    EXPECT_STREQ(player->GetSequencer().GetName(), "x");
    ASSERT_TRUE(player->RestartPrevious());
    EXPECT_STREQ(player->GetSequencer().GetName(), "y");
    EXPECT_FALSE(player->IsStopped());
}

TEST_F(SequencerTest, BadPiecesAreRefusedAndTheCurrentOneStaysWhole) {
    WritePiece("good", 120, 4, Drumbeats(3));
    WritePiece("zero", 0, 4, Drumbeats(3));
    WritePiece("nosteps", 120, 0, Drumbeats(3));
    // One event more than a piece may have; with the last one removed, the list is exactly at the
    // limit of 2048.
    std::vector<Ev> many(2049, Ev{0, V, 1});
    WritePiece("big", 120, 4, many);
    many.pop_back();
    WritePiece("full", 120, 4, many, 2); // 2048 events and two spare bytes
    // This file exists and is well formed, so it is the name of 16 characters that gets it
    // refused.
    WritePiece("sixteen_letters1", 120, 4, Drumbeats(3));
    // A tempo byte alone, without the steps.
    folder->WriteResource("bgm/short.zuk", {120});
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"zero", false},    {"nosteps", false},          {"big", false}, {"short", false}, {"missing", false},
        {"../good", false}, {"sixteen_letters1", false}, {"full", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(player->Play("good", 1));
        // Cleared so that the text compared below comes from this case.
        g_errorInfo->Reset();
        EXPECT_EQ(player->Play(c.name, 1), c.ok);
        if (!c.ok) {
            EXPECT_EQ(std::string(g_errorInfo->GetText()), std::string("qv bgm load(") + c.name + ")");
            // A refused piece must not overwrite any part of the current one: name, event count
            // and tempo are still those of "good".
            EXPECT_STREQ(player->GetSequencer().GetName(), "good");
            EXPECT_EQ(player->GetSequencer().GetEventCount(), 6u);
            EXPECT_EQ(player->GetInfo(0), 120);
            EXPECT_TRUE(player->Start()); // the kept piece plays again
            Tick();
            EXPECT_GT(CountCalls(AUDIO_CALL_PLAY_ONCE, 6), 0);
        } else {
            EXPECT_EQ(player->GetSequencer().GetEventCount(), 2048u);
        }
        Headless_ClearAudioCalls();
    }
    // Quiet holds back the report, while the failure is still returned.
    player->SetQuiet(true);
    g_errorInfo->Reset();
    EXPECT_FALSE(player->Play("missing", 1));
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(SequencerTest, ALoopThatNeverWaitsRunsOneBatchPerTick) {
    // No event here waits, so the jump back has to end the batch of the tick; otherwise Update
    // would never return.
    WritePiece("spin", 120, 4, {{0, MARK, 0}, {0, V, 100}, {0, BACK, 0}});
    ASSERT_TRUE(player->Play("spin", 1));
    Tick();
    EXPECT_FALSE(player->IsStopped());
    int32_t position = player->GetSequencer().GetPosition();
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 2);
    // 130 ms is longer than the tick of 125 ms at this tempo, so each of the two frames runs
    // another batch.
    Frame(130);
    Frame(130);
    EXPECT_FALSE(player->IsStopped());
}

TEST_F(SequencerTest, StartStopsANoteHeldOverFromTheLastRun) {
    // The note lasts 200 ticks and the piece only one, so the end of the piece comes long before
    // the end of the note.
    WritePiece("held", 240, 4, {{1, N, 200}, {0, W, 1}});
    ASSERT_TRUE(player->Play("held", 1));
    Tick();
    Tick();
    ASSERT_TRUE(player->IsStopped()); // ended, with track 1 still sounding
    ASSERT_TRUE(AudioMixer_GetVoice(2).playing);
    Headless_ClearAudioCalls();
    // Start has to silence slot 2, the instrument of track 1, or the old note would sound on into
    // the new run.
    ASSERT_TRUE(player->Start());
    EXPECT_EQ(CountCalls(AUDIO_CALL_STOP, 2), 1);
    EXPECT_FALSE(AudioMixer_GetVoice(2).playing);
}

TEST_F(SequencerTest, FadesVolumeAndTheFloor) {
    // The wait of 250 ticks outlasts the 140 ticks run below, so the piece cannot end during a
    // fade.
    WritePiece("long", 240, 4, {{0, W, 250}});
    ASSERT_TRUE(player->Play("long", 1));
    player->SetVolume(64);
    EXPECT_FLOAT_EQ(player->GetSequencer().GetMasterVolume(), 0.5f);
    // The target is on the scale of 128 and the master volume on the scale of 1, so 102.4 stands
    // for 0.8.
    player->GetSequencer().FadeTo(0.8f * 128, 2);
    EXPECT_FLOAT_EQ(player->GetSequencer().GetMasterVolume(), 0.1f); // a rising fade starts from 0.1
    for (int i = 0; i < 40; ++i) {
        Tick();
    }
    EXPECT_FLOAT_EQ(player->GetSequencer().GetMasterVolume(), 0.8f);
    player->Fade(true);
    for (int i = 0; i < 100; ++i) {
        Tick();
    }
    // A falling fade stops at 0.01 and does not reach 0.
    EXPECT_FLOAT_EQ(player->GetSequencer().GetMasterVolume(), 0.01f);
}

TEST_F(SequencerTest, MeasuresAndInfo) {
    WritePiece("seventy", 100, 4, {{0, W, 30}, {0, MARK, 20}, {0, W, 20}});
    WritePiece("looped", 100, 4, {{0, W, 30}, {0, MARK, 20}, {0, BACK, 20}});
    std::vector<Ev> longWaits(40, Ev{0, W, 255});
    WritePiece("longest", 100, 1, longWaits);
    WritePiece("fine", 100, 64, {{0, W, 255}, {0, W, 255}, {0, W, 2}});
    struct Case {
        const char* name;
        uint8_t measures;
    };
    // A measure is four times the steps, and a part of one counts as whole. "seventy" has 30 + 20
    // + 20 = 70 ticks at 16 each, so 5; the value of the mark counts as time. The value of the
    // jump back does not: "looped" has 50 ticks, so 4. "longest" has 10200 / 4 = 2550, held at
    // 255. For "fine" the measure is 256 ticks, too large for one byte, and 512 / 256 is exactly
    // 2.
    const Case cases[] = {{"seventy", 5}, {"looped", 4}, {"longest", 255}, {"fine", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(player->Play(c.name, 1));
        EXPECT_EQ(player->GetInfo(2), c.measures);
    }
    // The loop ended with "fine", so these are its tempo and steps. An index without a meaning
    // gives 0.
    EXPECT_EQ(player->GetInfo(0), 100);
    EXPECT_EQ(player->GetInfo(1), 64);
    EXPECT_EQ(player->GetInfo(7), 0);
}

TEST_F(SequencerTest, TheDisableSwitchStopsEverythingButTheVolume) {
    WritePiece("p", 120, 4, Drumbeats(4));
    player->SetDisabled(true);
    EXPECT_FALSE(player->Play("p", 1));
    EXPECT_FALSE(player->Start());
    EXPECT_FALSE(player->RestartPrevious());
    // While the player is disabled the volume still reaches the sequencer: 32 / 128 = 0.25.
    player->SetVolume(32);
    EXPECT_FLOAT_EQ(player->GetVolume(), 32.0f);
    EXPECT_FLOAT_EQ(player->GetSequencer().GetMasterVolume(), 0.25f);
    EXPECT_EQ(player->GetFileName(), nullptr);
    EXPECT_TRUE(player->IsStopped());
    // A call refused because of the switch is not reported as an error.
    EXPECT_FALSE(g_errorInfo->IsSet());
}

// --- The sample pieces -------------------------------------------------------------------------------------

class SamplePieceTest : public SequencerTest {
protected:
    bool WantsSampleResources() const override { return true; }
};

TEST_F(SamplePieceTest, EverySamplePieceLoadsAndSounds) {
    for (const char* name : {"ditty", "fanfare", "lullaby"}) {
        SCOPED_TRACE(name);
        Headless_ClearAudioCalls();
        ASSERT_TRUE(player->Play(name, 2));
        // 200 frames of 17 ms play 3.4 seconds of each piece.
        for (int i = 0; i < 200; ++i) {
            Frame();
        }
        EXPECT_GT(Headless_AudioCalls().size(), 5u);
        // Stopped here so that the next piece does not start on top of this one.
        player->Stop();
    }
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace
