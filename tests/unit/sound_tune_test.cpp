// Tune headers, the music library on the sound output's clock, and the tune player's calls to it.
#include "engine/error_info.h"
#include "platform/common/vormel.h"
#include "platform/headless/headless.h"
#include "sound/tune_info.h"
#include "sound/tune_player.h"
#include "support/sound_util.h"
#include "support/test_env.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A tune head: magic, the two skipped values when the magic has them, then a chunk tag and body.
std::vector<uint8_t> Head(const std::string& magic, const std::string& tag,
                          const std::vector<uint8_t>& body) {
    // The three magics named in the condition go straight from the magic to the chunk tag; the
    // others get two 16-bit zeros between, so the tag starts at byte 16 or at byte 20. An unknown
    // magic gets the zeros too.
    ByteWriter w;
    w.Tag(magic);
    if (magic != "VMGRANDEL-050227" && magic != "VMGRANDEL-050608" && magic != "VMTUNE--20050608") {
        w.U16(0).U16(0);
    }
    return w.Tag(tag).Bytes(body).bytes;
}

std::vector<uint8_t> MasterV5(uint32_t clocks, uint32_t beats, float tempo, int32_t repeat, int32_t last,
                              uint32_t size = 15) {
    // The default size of 15 is what follows the size field: 2 + 1 + 4 + 4 + 4 bytes. A caller
    // that passes another size changes only that field and not the body, so the "masterSize14"
    // head still carries all 15 bytes and must fail on the number alone.
    return ByteWriter()
        .U32(size)
        .U16(clocks)
        .U8(beats)
        .F32(tempo)
        .U32((uint32_t)repeat)
        .U32((uint32_t)last)
        .bytes;
}

uint32_t Bits(float f) {
    uint32_t b;
    // Copies the bit pattern instead of converting the value, so that a tempo can travel through
    // an integer field. NAN and INFINITY come through as they are.
    std::memcpy(&b, &f, 4);
    return b;
}

// "evenMAST" with events of (kind, clock step, value).
std::vector<uint8_t> OldEvents(const std::vector<std::array<uint32_t, 3>>& events) {
    // The count must match the number of triples that follow. The middle value of a triple is a
    // step from the event before, not an absolute clock, so events at 960 and 2880 are written as
    // 960 and 1920.
    ByteWriter w;
    w.U32(0).U16(3).U16(0).U32((uint32_t)events.size());
    for (const auto& e : events) {
        w.VarInt(e[0]).VarInt(e[1]).VarInt(e[2]);
    }
    return w.bytes;
}

std::vector<uint8_t> Project(float tempo, uint8_t beats) {
    // Filling the record with 0xEE makes a read at a wrong offset show up as a wrong value; zeros
    // could pass for a missing tempo or beat count.
    std::vector<uint8_t> record(36, 0xEE);
    uint32_t b = Bits(tempo);
    // The tempo goes in with its lowest byte first, at bytes 16 to 19. Bytes 20 and 21 keep the
    // filler, and the beats follow at 22. The record has no clock rate that a reader could rely
    // on.
    for (int i = 0; i < 4; ++i) {
        record[(size_t)(16 + i)] = (uint8_t)(b >> (8 * i));
    }
    record[22] = beats;
    return ByteWriter().U32(36).Bytes(record).bytes;
}

TEST(TuneHeader, ReadsEveryKnownLayout) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool isTune;
        bool ok;
        uint8_t beats;
        float tempo;
    };
    // One event of each kind from 7 to 11: clock rate, tempo, beats, repeat point and end. The
    // first three sit at clock 0, and only the last two move the clock.
    const std::vector<std::array<uint32_t, 3>> goodEvents = {
        {7, 0, 480}, {8, 0, Bits(132.5f)}, {9, 0, 3}, {10, 960, 0}, {11, 1920, 0}};
    // Fields run name, bytes, isTune, ok, beats, tempo. The same bytes appear with isTune both
    // true and false where the kind of file decides: 96 clocks a beat is good for a tune and
    // refused for a project. Beats and tempo are zero in refused cases and not compared there.
    const Case cases[] = {
        {"masterTune", Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, 140.0f, 0, 960)), true, true, 3,
         140.0f},
        {"masterProject96", Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, 140.0f, 0, 960)), false,
         false, 0, 0},
        {"masterProject480", Head("VMGRANDEL-071119", "MasterV5", MasterV5(480, 6, 90.0f, 0, 960)), false,
         true, 6, 90.0f},
        {"masterSize14", Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, 140.0f, 0, 960, 14)), true,
         false, 0, 0},
        {"oldMagicNoSkip", Head("VMGRANDEL-050608", "PROJECT=", Project(77.0f, 5)), false, true, 5, 77.0f},
        {"oldEvents", Head("VMTUNE--20060930", "evenMAST", OldEvents(goodEvents)), false, true, 3, 132.5f},
        {"tempoLate", Head("VMTUNE--20060930", "evenMAST", OldEvents({{9, 0, 4}, {8, 10, Bits(100.0f)}})),
         true, false, 0, 0},
        {"repeatWithValue", Head("VMTUNE--20060930", "evenMAST", OldEvents({{10, 5, 1}})), true, false, 0, 0},
        {"unknownKind", Head("VMTUNE--20060930", "evenMAST", OldEvents({{12, 0, 0}})), true, false, 0, 0},
        {"eventsWithoutTempo", Head("VMTUNE--20060930", "evenMAST", OldEvents({{9, 0, 2}})), true, true, 2,
         0.0f},
        {"eventV5First", Head("VMTUNE--20071119", "Event V5", MasterV5(96, 3, 140.0f, 0, 960)), true, false,
         0, 0},
        {"unknownMagic", Head("VMTUNE--20991231", "MasterV5", MasterV5(96, 3, 140.0f, 0, 960)), true, false,
         0, 0},
        {"nanTempo", Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, NAN, 0, 960)), true, false, 0, 0},
        {"hugeTempo", Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, 1000.0f, 0, 960)), true, false, 0,
         0},
        {"negativeTempo", Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, -1.0f, 0, 960)), true, false,
         0, 0},
        {"infiniteProject", Head("VMGRANDEL-050227", "PROJECT=", Project(INFINITY, 4)), false, false, 0, 0},
        {"cut", std::vector<uint8_t>(20, 'V'), true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuneTiming timing;
        EXPECT_EQ(TuneInfo_ReadBlock(c.bytes.data(), c.bytes.size(), c.isTune, &timing), c.ok);
        if (c.ok) {
            EXPECT_EQ(timing.beatsPerMeasure, c.beats);
            EXPECT_FLOAT_EQ(timing.tempo, c.tempo);
        }
        // Every prefix of a good head fails without reading past it.
        if (c.ok) {
            // The copy holds exactly n bytes, so a read beyond them leaves the vector's elements
            // instead of landing in the rest of the good head. It also shows that the last byte of
            // each good head is needed: a reader that stops early would accept the prefix one byte
            // short.
            for (size_t n = 0; n < c.bytes.size(); ++n) {
                std::vector<uint8_t> prefix(c.bytes.begin(), c.bytes.begin() + (long)n);
                ASSERT_FALSE(TuneInfo_ReadBlock(prefix.data(), prefix.size(), c.isTune, &timing)) << n;
            }
        }
    }
    // The table compares only beats and tempo, so the clock fields get their own check here.
    TuneTiming timing;
    std::vector<uint8_t> events = Head("VMTUNE--20060930", "evenMAST", OldEvents(goodEvents));
    ASSERT_TRUE(TuneInfo_ReadBlock(events.data(), events.size(), true, &timing));
    EXPECT_EQ(timing.clocksPerBeat, 480);
    EXPECT_EQ(timing.repeatClock, 960);
    // Steps add up: the repeat event lands at 0 + 0 + 0 + 960 = 960 and the end event at 960 +
    // 1920 = 2880.
    EXPECT_EQ(timing.lastClock, 2880);
    // Eight characters with no terminating zero, as a tag stands in a file; the tag must be read
    // by length, not as a C string.
    const uint8_t end[8] = {'E', 'N', 'D', '=', '=', '=', '=', '='};
    EXPECT_EQ(TuneInfo_TagCode(end), 8);
}

class TuneFileTest : public HeadlessTest {};

TEST_F(TuneFileTest, ReadKeepsTheOldValuesOnFailure) {
    // Both files hold the same bytes, so the extension alone decides which of the two reads
    // succeeds.
    folder->WriteResource("bgm/town.vmtune",
                          Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, 140.0f, 0, 960)));
    folder->WriteResource("bgm/town.vmgdp",
                          Head("VMTUNE--20071119", "MasterV5", MasterV5(96, 3, 140.0f, 0, 960)));
    TuneInfo info;
    ASSERT_TRUE(info.Read("town", "vmtune"));
    EXPECT_EQ(info.isTune, 1);
    EXPECT_EQ(info.beatsPerMeasure, 3);
    EXPECT_FLOAT_EQ(info.tempo, 140.0f);
    EXPECT_FALSE(info.Read("town", "vmgdp")); // a project needs 480 clocks a beat
    EXPECT_FALSE(info.Read("nowhere", "vmtune"));
    EXPECT_FALSE(info.Read("../town", "vmtune"));
    // Three reads have failed by now, one on content, one on a missing file and one on the name;
    // each must have left the values of the first read in place.
    EXPECT_EQ(info.beatsPerMeasure, 3);
    EXPECT_FLOAT_EQ(info.tempo, 140.0f);
}

// --- The music library on the sound output's clock ---------------------------------------------------------

class LibraryTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The rate of 44100 has to match the factor in Seconds, otherwise the times in these tests
        // no longer fit the tune's clock.
        vormel_Ready(nullptr, 2, 44100, 16, 0.1f, 1, 0);
        // 120 beats a minute, 480 clocks a beat, 4 beats: a measure lasts 2 s; the tune 4 measures.
        folder->WriteResource("bgm/song.vmtune",
                              Head("VMTUNE--20071119", "MasterV5", MasterV5(480, 4, 120.0f, 1920, 7680)));
        path = folder->Resource("bgm/song.vmtune");
    }
    // Time passes for the library only as audio is pulled, so a test covers a minute without
    // waiting. The cast drops part of a frame, which is why the checks around an end stay 0.1 s
    // away from it.
    static void Seconds(double s) { Headless_PullAudio((int)(s * 44100)); }
    std::string path;
};

TEST_F(LibraryTest, AOncePlayedTuneEndsAndALoopedOneGoesBackToItsRepeatClock) {
    ASSERT_TRUE(vormel_Tune_Load(0, 0, path.c_str()));
    vormel_Tune_SetLoop(0);
    ASSERT_TRUE(vormel_Tune_Start(0, 0, 1.0f));
    // Measures count from 1 and last 2 s each, so 2.5 s falls in the second.
    Seconds(2.5);
    EXPECT_EQ(vormel_Tune_GetPlayMeas(), 2);
    // 2.5 + 5.4 = 7.9 s, just before the end at 7680 clocks, which is 16 beats of half a second or
    // 8 s. The next 0.2 s crosses it.
    Seconds(5.4);
    EXPECT_TRUE(vormel_Tune_IsStreaming());
    EXPECT_EQ(vormel_Tune_GetPlayMeas(), 4);
    Seconds(0.2);
    EXPECT_FALSE(vormel_Tune_IsStreaming());

    vormel_Tune_SetLoop(1);
    ASSERT_TRUE(vormel_Tune_Start(0, 0, 1.0f));
    // The end comes at 8 s and the repeat clock 1920 lies 2 s into the tune, so the remaining half
    // second leads to 2.5 s, in measure 2. Going back to the start would give measure 1.
    Seconds(8.5); // past the end: back to the second measure
    EXPECT_TRUE(vormel_Tune_IsStreaming());
    EXPECT_EQ(vormel_Tune_GetPlayMeas(), 2);
    Seconds(60);
    EXPECT_TRUE(vormel_Tune_IsStreaming());
}

TEST_F(LibraryTest, StopIsAtOnceAndStartTakesThePositionBack) {
    ASSERT_TRUE(vormel_Tune_Load(0, 0, path.c_str()));
    vormel_Tune_SetLoop(1);
    ASSERT_TRUE(vormel_Tune_Start(0, 0, 1.0f));
    Seconds(5);
    int position = vormel_Tune_Stop();
    EXPECT_FALSE(vormel_Tune_IsStreaming());
    // 120 beats a minute at 480 clocks a beat make 960 clocks a second, so 5 s is clock 4800; one
    // clock of rounding is allowed.
    EXPECT_NEAR(position, 4800, 1);
    Seconds(3); // stopped: the position stays
    EXPECT_EQ(vormel_Tune_Stop(), position);
    ASSERT_TRUE(vormel_Tune_Start(position, 0, 1.0f));
    // 4800 / 1920 clocks a measure = 2.5, so play goes on in the third measure.
    EXPECT_EQ(vormel_Tune_GetPlayMeas(), 3);
    ASSERT_TRUE(vormel_Tune_Start(0, 0, 1.0f)); // restarts a tune that streams
    EXPECT_EQ(vormel_Tune_GetPlayMeas(), 1);
}

TEST_F(LibraryTest, FadeOutEndsStreamingAndVolumeLeavesTheFadeAlone) {
    ASSERT_TRUE(vormel_Tune_Load(0, 0, path.c_str()));
    // The loop rules out the tune's own end, so only the fade can stop the stream.
    vormel_Tune_SetLoop(1);
    // The 2000 ms fade-in is only half done when the fade-out is asked for a second later; the
    // fade-out has to take over from it.
    ASSERT_TRUE(vormel_Tune_Start(0, 2000, 1.0f));
    Seconds(1);
    ASSERT_TRUE(vormel_Tune_Fadeout(4000));
    Seconds(2);
    // Set 2 s into a 4 s fade. The stream must still run at 3.9 s and be over at 4.1 s, so a new
    // volume neither cancels the fade nor starts it again.
    vormel_Tune_SetVolume(0.3f);
    Seconds(1.9);
    EXPECT_TRUE(vormel_Tune_IsStreaming());
    Seconds(0.2);
    EXPECT_FALSE(vormel_Tune_IsStreaming());
    EXPECT_EQ(vormel_Tune_GetName(), nullptr);
}

TEST_F(LibraryTest, ATuneWithoutAClockRateIsTimedAtTheDefaultRate) {
    // An editor project gives a tempo and beats but no clocks: 480 clocks a beat, so at 60 beats a minute
    // and 3 beats its one measure lasts 3 s. Without tempo or beats: 120 and 4, a 2 s measure.
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        double seconds;
    };
    // Zero tempo and zero beats in a project count as not given. The last case does give a clock
    // rate, 96, but neither tempo nor beats, and still lasts 4 beats of half a second. None of the
    // three names an end, so each runs for one measure.
    const Case cases[] = {
        {"project.vmgdp", Head("VMGRANDEL-071119", "PROJECT=", Project(60.0f, 3)), 3.0},
        {"bare.vmgdp", Head("VMGRANDEL-071119", "PROJECT=", Project(0.0f, 0)), 2.0},
        {"no_tempo.vmtune", Head("VMTUNE--20071119", "evenMAST", OldEvents({{7, 0, 96}})), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder->WriteResource(std::string("bgm/") + c.file, c.bytes);
        ASSERT_TRUE(vormel_Tune_Load(0, 0, folder->Resource(std::string("bgm/") + c.file).c_str()));
        vormel_Tune_SetLoop(0);
        ASSERT_TRUE(vormel_Tune_Start(0, 0, 1.0f));
        // One check 0.1 s before the expected end and one 0.1 s after it pin the length down from
        // both sides.
        Seconds(c.seconds - 0.1);
        EXPECT_TRUE(vormel_Tune_IsStreaming());
        EXPECT_EQ(vormel_Tune_GetPlayMeas(), 1);
        Seconds(0.2);
        EXPECT_FALSE(vormel_Tune_IsStreaming()) << "a once-played tune ends";
    }
}

TEST_F(LibraryTest, AFailedLoadKeepsTheTuneLoadedBefore) {
    ASSERT_TRUE(vormel_Tune_Load(0, 0, path.c_str()));
    // Three bytes are too short even for the magic, so this load fails on content, while the next
    // two fail on a missing file and a null path.
    folder->WriteResource("bgm/junk.vmtune", {1, 2, 3});
    EXPECT_FALSE(vormel_Tune_Load(0, 0, folder->Resource("bgm/junk.vmtune").c_str()));
    EXPECT_NE(std::string(vormel_GetLastError()).find("not a tune"), std::string::npos);
    EXPECT_FALSE(vormel_Tune_Load(0, 0, folder->Resource("bgm/none.vmtune").c_str()));
    EXPECT_FALSE(vormel_Tune_Load(0, 0, nullptr));
    vormel_Tune_SetLoop(0);
    ASSERT_TRUE(vormel_Tune_Start(0, 0, 1.0f));
    // Almost the whole song is played, so a tune left at the default single measure of 2 s would
    // be caught as well.
    Seconds(7.9);
    EXPECT_TRUE(vormel_Tune_IsStreaming()); // still the 8-second song
}

TEST(LibraryBeforeReady, CallsAreHarmless) {
    // This is a plain TEST and not a LibraryTest because that fixture's SetUp calls vormel_Ready,
    // which must not have happened here.
    Headless_Reset();
    // The error text must be a valid pointer before anything has failed; after the refused calls
    // below it must also be non-empty.
    EXPECT_NE(vormel_GetLastError(), nullptr);
    EXPECT_EQ(vormel_GetDirectSound(), nullptr);
    EXPECT_FALSE(vormel_Tune_Load(0, 0, "/nowhere.vmtune"));
    EXPECT_FALSE(vormel_Tune_Start(0, 0, 1.0f));
    EXPECT_FALSE(vormel_Tune_IsStreaming());
    EXPECT_EQ(vormel_Tune_Stop(), 0);
    EXPECT_FALSE(vormel_Tune_Fadeout(100));
    EXPECT_EQ(vormel_Tune_GetPlayMeas(), 0);
    EXPECT_STRNE(vormel_GetLastError(), "");
}

// --- The tune player over a recording library --------------------------------------------------------------

struct FakeLibrary {
    // Load, start, stop, fadeout, loop and volume add a line in the order they are called. The
    // queries for streaming, measure, tune name and error text add none, so however often the
    // player polls, the expected lists stay the same.
    std::vector<std::string> calls;
    std::vector<std::string> loadable; // file names below "bgm" that load
    // Start sets it and stop clears it. Tests set it to 0 by hand to act out a piece that ends by
    // itself.
    int streaming = 0;
    // Makes stop leave streaming at 1, so a player that waits for the stream to end waits in vain.
    bool streamsForever = false;
    int stopPosition = 0;
    int loadFails = 0;
};
// The lambdas in the table are plain function pointers and cannot capture, so they reach the
// current test's fake through this pointer. It is set only between SetUp and TearDown; a call
// through the table outside that span would dereference null.
FakeLibrary* g_fake = nullptr;

std::string FileOf(const char* path) {
    std::string p = path;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is kept.
    return p.substr(p.rfind('/') + 1);
}

// Filled by position, so the order must follow the members of TuneLibrary. Several entries share a
// signature, such as fadeout and loop, and swapping those would still compile.
const TuneLibrary FAKE_LIBRARY = {
    [](int a, int b, const char* path) {
        // Logged before the lookup, so that attempts that fail show up in the expected lists too.
        g_fake->calls.push_back("load " + FileOf(path));
        for (const std::string& f : g_fake->loadable) {
            if (f == FileOf(path)) {
                return 1;
            }
        }
        return 0;
    },
    [](int position, int fade, float volume) {
        // Logged as position, fade in milliseconds and volume in percent. Rounding keeps a float
        // such as 0.8f at 80 whichever side of the exact value it falls on.
        g_fake->calls.push_back("start " + std::to_string(position) + " " + std::to_string(fade) + " " +
                                std::to_string((int)std::lround(volume * 100)));
        g_fake->streaming = 1;
        return 1;
    },
    [] {
        g_fake->calls.push_back("stop");
        if (!g_fake->streamsForever) {
            g_fake->streaming = 0;
        }
        return g_fake->stopPosition;
    },
    [](int ms) {
        g_fake->calls.push_back("fadeout " + std::to_string(ms));
        return 1;
    },
    [](int loop) {
        g_fake->calls.push_back("loop " + std::to_string(loop));
        return 1;
    },
    [](float volume) {
        g_fake->calls.push_back("volume " + std::to_string((int)std::lround(volume * 100)));
        return 1;
    },
    [] { return g_fake->streaming; },
    [] { return 7; },
    []() -> const char* { return "Theme"; },
    [] { return "file not found"; },
};

class TunePlayerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_fake = &fake;
        player.UseLibrary(&FAKE_LIBRARY);
        // Stores the volume without a library call: the first expected list begins with "stop",
        // not with a volume line, and 0.8 appears later as the 80 in each start.
        player.StoreVolume(0.8f);
        // "c" exists only as a project, which forces the player to try its second extension.
        fake.loadable = {"a.vmtune", "b.vmtune", "c.vmgdp"};
    }
    void TearDown() override {
        g_fake = nullptr;
        HeadlessTest::TearDown();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping empties the log as it hands it over, so each check sees only the calls made
        // since the one before.
        out.swap(fake.calls);
        return out;
    }
    // A scene's visit: b interrupts the looping a at 1234, the visit loops these pieces and stops;
    // what the player kept at the visit's start.
    TunePlayer::ReturnState VisitOverAReturn(std::initializer_list<const char*> looped) {
        EXPECT_TRUE(player.Play("a", 1));
        fake.stopPosition = 1234;
        EXPECT_TRUE(player.Play("b", 3));
        // Read while b plays, before the stops below can change what the player remembers.
        const TunePlayer::ReturnState kept = player.GetReturnState();
        // From here on each stop reports 99. A later start at 99 would show that the visit's stops
        // had replaced the 1234 where a was interrupted.
        fake.stopPosition = 99;
        player.Stop();
        for (const char* name : looped) {
            EXPECT_TRUE(player.Play(name, 1));
        }
        player.Stop();
        Take();
        return kept;
    }
    FakeLibrary fake;
    TunePlayer player;
};

using Calls = std::vector<std::string>;

TEST_F(TunePlayerTest, PlayStopsLoadsSetsTheLoopAndStarts) {
    ASSERT_TRUE(player.Play("a", 1));
    EXPECT_EQ(Take(), (Calls{"stop", "load a.vmtune", "loop 1", "start 0 0 80"}));
    EXPECT_STREQ(player.GetExtension(), "vmtune");
    ASSERT_TRUE(player.Play("c", 2)); // found only as a project
    EXPECT_EQ(Take(), (Calls{"stop", "load c.vmtune", "load c.vmgdp", "loop 0", "start 0 0 80"}));
    EXPECT_STREQ(player.GetExtension(), "vmgdp");
    EXPECT_EQ(player.GetMode(), 2);
    // With the name already loaded, Play neither loads nor sets the loop again: the switch from
    // mode 2 to 1 leaves the library's loop as it was. PlayAfresh is the call that loads again.
    ASSERT_TRUE(player.Play("c", 1)); // the same name: only the mode, and a start when it ended
    EXPECT_EQ(Take(), Calls{});
    fake.streaming = 0;
    ASSERT_TRUE(player.Play("c", 1));
    EXPECT_EQ(Take(), (Calls{"start 0 0 80"}));
    EXPECT_EQ(player.GetMode(), 1);
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(TunePlayerTest, AFailedLoadKeepsNameAndExtensionAndIsReported) {
    ASSERT_TRUE(player.Play("a", 1));
    Take();
    EXPECT_FALSE(player.Play("zz", 1));
    // The old piece is stopped before the new one is tried, so after a failure nothing plays
    // although the name still reads "a". No loop or start follows a failed load.
    EXPECT_EQ(Take(), (Calls{"stop", "load zz.vmtune", "load zz.vmgdp"}));
    EXPECT_STREQ(player.GetName(), "a");
    EXPECT_STREQ(player.GetExtension(), "vmtune");
    EXPECT_STREQ(g_errorInfo->GetText(), "file not found (zz)");
    // Cleared so that the last check sees only what the quiet attempt leaves behind.
    g_errorInfo->Reset();
    player.SetQuiet(true);
    EXPECT_FALSE(player.Play("zz", 1));
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(TunePlayerTest, NamesThatCannotBeFilesAreRefused) {
    player.SetQuiet(true);
    // The first name has 16 characters, one too many or more; the others hold a path separator or
    // are empty.
    for (const char* name : {"sixteen_letters1", "../a", "a/b", "a\\b", ""}) {
        EXPECT_FALSE(player.Play(name, 1)) << name;
    }
    // Refusal comes before any library call, even the stop, so a bad name does not silence a piece
    // that is playing.
    EXPECT_EQ(Take(), Calls{});
    player.SetQuiet(false);
    EXPECT_FALSE(player.Play("../a", 1));
    EXPECT_TRUE(g_errorInfo->IsSet());
}

TEST_F(TunePlayerTest, ModeThreeGoesBackToTheLoopingPieceWhereItStopped) {
    ASSERT_TRUE(player.Play("a", 1));
    fake.stopPosition = 1234;
    ASSERT_TRUE(player.Play("b", 3));
    Take();
    // Going back happens only in Update, which has to be called regularly; while the once-played
    // piece streams it does nothing.
    player.Update(); // b still streams
    EXPECT_EQ(Take(), Calls{});
    fake.streaming = 0; // b has ended
    player.Update();
    EXPECT_EQ(Take(), (Calls{"stop", "stop", "load a.vmtune", "loop 1", "start 1234 0 80"}));
    EXPECT_EQ(player.GetMode(), 1);
    EXPECT_STREQ(player.GetName(), "a");
    // Going back directly starts the looping piece from its beginning.
    ASSERT_TRUE(player.Play("b", 3));
    Take();
    ASSERT_TRUE(player.ResumeLooping());
    // The stop of b reports 1234 here as well, yet the start is at 0: ResumeLooping ignores saved
    // positions, unlike the return made by Update.
    EXPECT_EQ(Take(), (Calls{"stop", "stop", "load a.vmtune", "loop 1", "start 0 0 80"}));
}

// The return asked for by a scene that stopped the once-played piece and put back what the player kept.
TEST_F(TunePlayerTest, AReturnAskedForGoesBackToTheLoopWhereItWasLeft) {
    const TunePlayer::ReturnState kept = VisitOverAReturn({"c"});
    player.SetReturnState(kept);
    ASSERT_TRUE(player.ReturnToLooping());
    // Both stops report 99 by now, so 1234 can only come from the state put back before the call.
    EXPECT_EQ(Take(), (Calls{"stop", "stop", "load a.vmtune", "loop 1", "start 1234 0 80"}));
    EXPECT_EQ(player.GetMode(), 1);
    // The flag is used up by the return, so it cannot trigger a second one.
    EXPECT_EQ(player.GetReturnState().resume, 0);
}

// A once-played piece played afresh after a scene looped it: loaded again without its loop, and when it
// ends the looping piece goes on where the piece first interrupted it.
TEST_F(TunePlayerTest, APiecePlayedAfreshTakesItsModesLoopAndStillGoesBack) {
    const TunePlayer::ReturnState kept = VisitOverAReturn({"c", "b"}); // b last, loaded looping
    player.SetReturnState(kept);
    // Play would not do here: b is already the loaded name, so it would only start it again with
    // the loop the scene had set.
    ASSERT_TRUE(player.PlayAfresh("b", 3));
    EXPECT_EQ(Take(), (Calls{"stop", "load b.vmtune", "loop 0", "start 0 0 80"}));
    player.SetReturnState(kept);
    // Putting the state back leaves the mode alone, so Update still treats b as a piece to return
    // from.
    EXPECT_EQ(player.GetMode(), 3);
    fake.streaming = 0;
    player.Update();
    EXPECT_EQ(Take(), (Calls{"stop", "stop", "load a.vmtune", "loop 1", "start 1234 0 80"}));
    EXPECT_STREQ(player.GetName(), "a");
    player.SetDisabled(true);
    EXPECT_FALSE(player.PlayAfresh("b", 3));
    EXPECT_STREQ(player.GetName(), "a") << "disabled: nothing changes";
}

TEST_F(TunePlayerTest, WithoutALoopingPieceTheResumeFlagIsCleared) {
    // 555 is a recognisable position: if the resume flag outlived the Update below, the last start
    // would read "start 555" instead of "start 0".
    fake.stopPosition = 555;
    player.Stop(); // a saved position that a later start must not take
    ASSERT_TRUE(player.Play("b", 3));
    fake.streaming = 0;
    player.Update();
    // With no looping piece to go back to, Update leaves the mode at 3 and clears only the flag.
    EXPECT_EQ(player.GetMode(), 3);
    Take();
    ASSERT_TRUE(player.Play("a", 2));
    EXPECT_EQ(Take(), (Calls{"stop", "load a.vmtune", "loop 0", "start 0 0 80"}));
}

TEST_F(TunePlayerTest, TheWaitAfterAStopGivesUp) {
    ASSERT_TRUE(player.Play("a", 1));
    fake.streamsForever = true;
    uint32_t before = Plat_GetTickCount();
    // Stop never ends the stream here, so Play waits about 2000 ms, then goes on to load and start
    // and still succeeds.
    ASSERT_TRUE(player.Play("b", 1));
    uint32_t waited = Plat_GetTickCount() - before;
    EXPECT_GE(waited, 1990u);
    EXPECT_LE(waited, 2010u);
}

TEST_F(TunePlayerTest, FadesStopAndTheDisableSwitch) {
    ASSERT_TRUE(player.Play("a", 1));
    Take();
    // False fades in through a start with 2000 ms; true fades out over 4000 ms and sets the mode
    // to 0.
    player.Fade(false);
    player.Fade(true);
    EXPECT_EQ(player.GetMode(), 0);
    player.Stop();
    player.SetVolume(0.5f);
    EXPECT_EQ(Take(), (Calls{"start 0 2000 80", "fadeout 4000", "stop", "volume 50"}));
    EXPECT_EQ(player.GetPlayMeas(), 7);
    EXPECT_STREQ(player.GetTuneName(), "Theme");
    EXPECT_STREQ(player.GetLastError(), "file not found");

    player.SetDisabled(true);
    EXPECT_FALSE(player.Play("b", 1));
    EXPECT_FALSE(player.Start());
    EXPECT_FALSE(player.ResumeLooping());
    player.Stop();
    player.Fade(true);
    player.Update();
    player.SetVolume(0.25f);
    // Of all the calls made while disabled only the volume reaches the library. Play, Start and
    // ResumeLooping return false, and none of it is reported as an error.
    EXPECT_EQ(Take(), (Calls{"volume 25"}));
    EXPECT_FALSE(g_errorInfo->IsSet());
}

// --- The player over the music library and the sample tune ------------------------------------------------

class SampleTuneTest : public HeadlessTest {
protected:
    // The "opening" tune played below comes from the sample resources, so this suite asks for
    // them.
    bool WantsSampleResources() const override { return true; }
};

TEST_F(SampleTuneTest, TheTitleTuneLoopsAndAOnceTuneReturnsToIt) {
    vormel_Ready(nullptr, 2, 44100, 16, 0.1f, 1, 0);
    // 1920 clocks are 4 beats, and at 240 beats a minute they last one second.
    folder->WriteResource("bgm/jingle.vmtune",
                          Head("VMTUNE--20071119", "MasterV5", MasterV5(480, 4, 240.0f, 0, 1920)));
    TunePlayer player;
    player.SetVolume(1.0f);
    ASSERT_TRUE(player.Play("opening", 1));
    Headless_PullAudio(44100 * 3);
    ASSERT_TRUE(player.Play("jingle", 3)); // one second long
    // Half way through the jingle, so this Update must change nothing. After the next pull 1.5 s
    // have passed and the jingle is over.
    Headless_PullAudio(44100 / 2);
    player.Update();
    EXPECT_STREQ(player.GetName(), "jingle");
    Headless_PullAudio(44100);
    player.Update();
    EXPECT_STREQ(player.GetName(), "opening");
    EXPECT_EQ(player.GetMode(), 1);
    // No audio is pulled between the return and this check, so the tune stands where it was
    // interrupted. At 96 beats a minute a beat lasts 0.625 s and a measure of four 2.5 s.
    EXPECT_EQ(player.GetPlayMeas(), 2); // 3 s into 2.5-second measures
    Headless_PullAudio(44100 * 60);
    EXPECT_FALSE(player.IsStopped());
    TuneInfo info;
    ASSERT_TRUE(info.Read(player.GetName(), player.GetExtension()));
    EXPECT_EQ(info.beatsPerMeasure, 4);
    EXPECT_FLOAT_EQ(info.tempo, 96.0f);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace
