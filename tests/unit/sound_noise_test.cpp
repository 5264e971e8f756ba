// The noise library: variable-length integers, the design format, the builder, the PCM buffer.
#include "sound/noise_builder.h"
#include "sound/vorl_noise.h"
#include "sound/vorl_pcm.h"
#include "sound/vormel_noise.h"
#include "support/sound_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The stream callbacks in the order the constructors take them: read, write, seek, tell. The noise
// and PCM objects here are made with this set, so the handle passed later to Read, Write, ReadWav
// or WriteWav has to be a MemStream.
#define MEM_IO MemStream_Read, MemStream_Write, MemStream_Seek, MemStream_Tell

// The cases sit on both sides of each change of length. A byte carries seven bits, lowest first,
// and its top bit says that more follow: 300 is 2 * 128 + 44, so it becomes 0x2C | 0x80 = 0xAC and
// then 0x02.
TEST(VarInt, EncodesAndDecodesEveryLength) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x80, 0x80, 0x01}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x80, 0x80, 0x80, 0x01}},
        {0xFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0x10000000, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t out[VORL_VARINT_MAX];
        int n = vorlData_EncodeVarInt(c.value, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes);
        EXPECT_EQ(vorlData::VarIntSize(c.value), n);
        // Starts at 1 so that the case for 0 shows that the decoder really stores its result.
        uint32_t value = 1;
        int used = 0;
        ASSERT_TRUE(vorlData_DecodeVarInt(c.bytes.data(), (int)c.bytes.size(), &value, &used));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(used, n);
    }
    // Five bytes is the limit: the sixth would end the number, but the decoder has to give up
    // before it.
    const uint8_t endless[] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x00};
    EXPECT_FALSE(vorlData_DecodeVarInt(endless, 6, nullptr, nullptr));
    // Both bytes announce another one, and the data ends there.
    const uint8_t cut[] = {0x80, 0x80};
    EXPECT_FALSE(vorlData_DecodeVarInt(cut, 2, nullptr, nullptr));
    const uint8_t highFifth[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}; // only the low 4 bits of the fifth count
    uint32_t value = 0;
    // Four bytes give 28 bits and the fifth gives the last 4, so 0x7F counts as 0x0F; the upper
    // three bits are dropped, not refused.
    ASSERT_TRUE(vorlData_DecodeVarInt(highFifth, 5, &value, nullptr));
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

// A design file: header, then units given as raw bytes.
std::vector<uint8_t> DesignFile(uint32_t samples, const std::vector<std::vector<uint8_t>>& units,
                                uint32_t version = NOISE_VERSION, int unitCount = -1) {
    // The tag of 8 bytes and the version of 4 make a fixed start; the sample count after it varies
    // in length. A unitCount of 0 or more replaces the real count, which lets a case announce
    // units that the file does not hold.
    ByteWriter w;
    w.Tag("VMNOISE-")
        .U32(version)
        .VarInt(samples)
        .U8(unitCount < 0 ? (uint32_t)units.size() : (uint32_t)unitCount);
    for (const auto& u : units) {
        w.Bytes(u);
    }
    return w.bytes;
}

// One unit: envelope points (ms, percent), a pan, and a main oscillator (type, tenths of Hz, tenths of
// percent).
std::vector<uint8_t> Unit(std::vector<std::pair<uint32_t, uint32_t>> points, int pan, uint32_t type,
                          uint32_t freqTenths, uint32_t volTenths, uint32_t offsetTenths = 0) {
    ByteWriter w;
    // The flag word names the sections that follow: 0x04 for the envelope, 0x08 for the pan, 0x10
    // for the main oscillator. The pan byte may be written only when its flag is set, or the
    // reader would take the oscillator from the wrong place.
    w.VarInt(0x04 | (pan ? 0x08 : 0) | 0x10).VarInt((uint32_t)points.size());
    for (auto [ms, vol] : points) {
        w.VarInt(ms).VarInt(vol);
    }
    if (pan) {
        // One signed byte: -30 is stored as 0xE2. A pan of 0 has no byte at all.
        w.U8((uint8_t)(int8_t)pan);
    }
    w.VarInt(type).VarInt(0).VarInt(freqTenths).VarInt(volTenths).VarInt(offsetTenths);
    return w.bytes;
}

int ReadDesign(vorlPulse_Noise& design, const std::vector<uint8_t>& bytes) {
    MemStream s{bytes};
    return design.Read(&s);
}

TEST(NoiseDesign, ReaderCodesTable) {
    // A unit that is nothing but its flag word, for the flags the reader must refuse.
    auto flags = [](uint32_t f) { return ByteWriter().VarInt(f).bytes; };
    ByteWriter fourPoints;
    // Only the count is written, with no points after it. The expected code is the range error and
    // not the read error, so the count has to be checked before the first point is read.
    fourPoints.VarInt(0x04).VarInt(4);
    ByteWriter hugePoints;
    // Taken as a signed number this count would be -1 and slip under an upper limit; the same
    // holds for the wave type below.
    hugePoints.VarInt(0x04).VarInt(0xFFFFFFFF);
    ByteWriter type17;
    type17.VarInt(0x10).VarInt(17);
    ByteWriter negativeType;
    negativeType.VarInt(0x10).VarInt(0xFFFFFFFF);
    std::vector<uint8_t> badMagic = DesignFile(10, {});
    badMagic[0] = 'W';
    std::vector<uint8_t> shortOsc = Unit({{0, 100}}, 0, 1, 1000, 1000);
    // The last byte is the whole offset value, so the oscillator ends after four of its five
    // numbers.
    shortOsc.pop_back();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int code;
    };
    // The unit count byte is judged in steps: 0x81 gets its own code because of the high bit, 5 is
    // out of range although no unit follows, and 1 passes but then finds no data. An older version
    // is accepted, a newer one is not.
    const Case cases[] = {
        {"noUnits", DesignFile(100, {}), VORL_OK},
        {"envelopeWithoutPoints", DesignFile(100, {ByteWriter().VarInt(0x04).VarInt(0).bytes}), VORL_OK},
        {"fullUnit", DesignFile(100, {Unit({{0, 100}, {50, 20}}, -30, 7, 4410, 1000, 500)}), VORL_OK},
        {"olderVersion", DesignFile(100, {}, 20000101), VORL_OK},
        {"newerVersion", DesignFile(100, {}, 20120419), VORL_ERR_VERSION},
        {"badMagic", badMagic, VORL_ERR_MAGIC},
        {"empty", {}, VORL_ERR_IO},
        {"flag01", DesignFile(100, {flags(0x01)}), VORL_ERR_RANGE},
        {"flag80", DesignFile(100, {flags(0x80)}), VORL_ERR_RANGE},
        {"fourPoints", DesignFile(100, {fourPoints.bytes}), VORL_ERR_RANGE},
        {"hugePointCount", DesignFile(100, {hugePoints.bytes}), VORL_ERR_RANGE},
        {"waveType17", DesignFile(100, {type17.bytes}), VORL_ERR_RANGE},
        {"negativeWaveType", DesignFile(100, {negativeType.bytes}), VORL_ERR_RANGE},
        {"fiveUnits", DesignFile(100, {}, NOISE_VERSION, 5), VORL_ERR_RANGE},
        {"unitByteHighBit", DesignFile(100, {}, NOISE_VERSION, 0x81), VORL_ERR_UNITS},
        {"missingUnit", DesignFile(100, {}, NOISE_VERSION, 1), VORL_ERR_IO},
        {"cutOscillator", DesignFile(100, {shortOsc}), VORL_ERR_IO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorlPulse_Noise design(MEM_IO);
        EXPECT_EQ(ReadDesign(design, c.bytes), c.code);
        if (c.code != VORL_OK) {
            // In a case such as cutOscillator the reader is already inside a unit when it fails;
            // even then no unit may stay behind.
            EXPECT_EQ(design.GetUnitCount(), 0);
        }
    }
}

TEST(NoiseDesign, ValuesAreReadInTenthsAndClampedOnlyByClamp) {
    vorlPulse_Noise design(MEM_IO);
    // The sample count, the envelope point, the pan and the offset all lie beyond their limits,
    // and the read must still succeed.
    ASSERT_EQ(ReadDesign(design, DesignFile(900000, {Unit({{20000, 150}}, -120, 7, 4410, 1000, 2500)})),
              VORL_OK);
    const vorlNoiseUnit* u = design.GetUnit(0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(design.GetUnit(1), nullptr);
    EXPECT_EQ(u->enabled, 1);
    EXPECT_FLOAT_EQ(u->main.frequency, 441.0f);
    EXPECT_FLOAT_EQ(u->main.volume, 100.0f);
    EXPECT_FLOAT_EQ(u->main.offset, 250.0f);
    EXPECT_EQ(u->pan, -120);
    // The flags of this unit name no frequency oscillator, so its type stays none.
    EXPECT_EQ(u->frequency.waveType, NOISE_WAVE_NONE);
    // Clamp works on the units in place, so u shows the new values: 20000 ms becomes 10000, 150
    // percent becomes 100, a pan of -120 becomes -100 and an offset of 250 becomes 100.
    design.Clamp();
    EXPECT_EQ(design.GetSampleCount(), NOISE_MAX_SAMPLES);
    EXPECT_EQ(u->points[0].duration, 10000);
    EXPECT_EQ(u->points[0].volume, 100);
    EXPECT_EQ(u->pan, -100);
    EXPECT_FLOAT_EQ(u->main.offset, 100.0f);
    design.SetSampleCount(-5);
    design.Clamp();
    EXPECT_EQ(design.GetSampleCount(), 0);
}

TEST(NoiseDesign, WriteSkipsDisabledUnitsAndPatchesTheCount) {
    vorlPulse_Noise design(MEM_IO);
    // Three units with two points each; the assignments to points[0] and points[1] below need both
    // to be there.
    ASSERT_TRUE(design.Allocate(3, 2));
    // 12345 takes two variable-length bytes, 0xB9 0x60, which puts the unit count at offset 14.
    design.SetSampleCount(12345);
    for (int i = 0; i < 3; ++i) {
        vorlNoiseUnit& u = *design.GetUnit(i);
        // Unit 0 is off and is left out of the file, so units 1 and 2 come back as 0 and 1. That
        // is why the pan of -40 is looked for in unit 1 of the read design.
        u.enabled = i != 0;
        u.pan = i == 2 ? -40 : 0;
        u.points[0] = {10 * i, 100};
        u.points[1] = {300, 0};
        u.main = {NOISE_WAVE_SQUARE, 440.5f, 80.0f, 12.5f, 1};
        u.volume = {NOISE_WAVE_SINE, 3.0f, 50.0f, 0.0f, 0};
    }
    MemStream out;
    // Write adds its length to the number already there, so the 100 must survive.
    int32_t size = 100;
    ASSERT_TRUE(design.Write(&out, &size));
    EXPECT_EQ(size, 100 + (int32_t)out.bytes.size());
    // Patching the unit count takes the stream back; the position must end behind the last byte
    // again, or the next write would land on the units.
    EXPECT_EQ(out.position, out.bytes.size());
    EXPECT_EQ(out.bytes[14], 2); // 12 header bytes, 2 of sample count, then the unit count

    vorlPulse_Noise back(MEM_IO);
    ASSERT_EQ(ReadDesign(back, out.bytes), VORL_OK);
    ASSERT_EQ(back.GetUnitCount(), 2);
    vorlPulse_Noise expected(MEM_IO);
    ASSERT_TRUE(expected.Copy(design));
    // Compare gives 0 for equal designs, 1 for different ones and -1 when there is nothing to
    // compare with.
    EXPECT_EQ(expected.Compare(&design), 0);
    EXPECT_EQ(expected.Compare(nullptr), -1);
    EXPECT_EQ(back.GetUnit(1)->pan, -40);
    EXPECT_FLOAT_EQ(back.GetUnit(0)->main.frequency, 440.5f);
    EXPECT_EQ(back.GetUnit(0)->main.reverse, 1);
    EXPECT_EQ(back.GetUnit(0)->volume.waveType, NOISE_WAVE_SINE);

    // Writing the read design again gives the same bytes.
    MemStream again;
    ASSERT_TRUE(back.Write(&again, nullptr));
    EXPECT_EQ(again.bytes, out.bytes);
    back.GetUnit(1)->pan = 3;
    EXPECT_EQ(back.Compare(&expected), 1);

    MemStream failing;
    failing.failWrites = true;
    EXPECT_FALSE(design.Write(&failing, nullptr));
}

// --- The builder ------------------------------------------------------------------------------------------

class BuilderTest : public ::testing::Test {
protected:
    // Build returns null on a builder without Init, so a failure here ends the test before its
    // body runs.
    void SetUp() override { ASSERT_TRUE(builder.Init()); }
    // A design of one unit with the given main oscillator and a constant envelope.
    std::unique_ptr<vorlPulse_Noise> OneUnit(int32_t samples, vorlNoiseOsc main, int32_t pan = 0) {
        auto d = std::make_unique<vorlPulse_Noise>(MEM_IO);
        // The unit and its one point must exist before they are filled in. The point is reached
        // after 0 ms and its level then holds, which makes the envelope constant.
        d->Allocate(1, 1);
        d->SetSampleCount(samples);
        vorlNoiseUnit& u = *d->GetUnit(0);
        u.enabled = 1;
        u.points[0] = {0, 100};
        u.pan = pan;
        u.main = main;
        return d;
    }
    static int16_t Sample(const vorlPulse_PCM& pcm, int frame, int channel) {
        const auto* b = static_cast<const uint8_t*>(pcm.GetSamples());
        // Samples lie frame by frame, two bytes each, low byte first: frame 10, channel 1 of a
        // stereo buffer starts at byte 2 * (10 * 2 + 1) = 42. This holds for 16-bit buffers only.
        size_t i = 2 * ((size_t)frame * (size_t)pcm.GetChannels() + (size_t)channel);
        return (int16_t)(b[i] | b[i + 1] << 8);
    }
    vorlPulse_NoiseBuilder builder{MEM_IO};
};

TEST_F(BuilderTest, TablesHoldTheirShapes) {
    const int16_t* sine = builder.GetWaveTable(NOISE_WAVE_SINE);
    EXPECT_EQ(sine[0], 0);
    // A cycle has 441 entries, so its quarter and three-quarter points fall at 110.25 and 330.75,
    // between two entries; hence the tolerance.
    EXPECT_NEAR(sine[110], 32767, 2);
    EXPECT_NEAR(sine[331], -32767, 2);
    const int16_t* saw = builder.GetWaveTable(NOISE_WAVE_SAW);
    EXPECT_EQ(saw[0], 32767);
    // The ramp drops by 65534 / 441, about 148.6, per entry and ends one step short of the bottom:
    // entry 440 is -32618.
    EXPECT_EQ(saw[440], (int16_t)(32767.0 - 440 * 65534.0 / 441));
    // Half a cycle is 220.5 entries, cut to 220, so entries 0 to 219 are high. The narrow pulse
    // below follows the same rule, with 441 / 16 cut to 27.
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_SQUARE)[219], 32767);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_SQUARE)[220], -32767);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_TRIANGLE)[110], 32767);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_TRIANGLE)[220], 0);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_TRIANGLE)[330], -32767);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_PULSE_16)[26], 32767);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_PULSE_16)[27], -32767);
    // With n steps, each is 441 / n entries wide, cut to a whole number, and the levels fall
    // evenly from 32767 to -32767. For 8 steps the width is 55, so entry 164 is the last of the
    // third step: 32767 - 2 * 65534 / 7 = 14043. For 6 steps the width is 73, and the last step
    // begins at 365.
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_STEPS_3)[200], 0);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_STEPS_4)[150], 10922);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_STEPS_6)[367], -32767);
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_STEPS_8)[164], 14043);
    // This type has no table, so code that asks for one must expect null.
    EXPECT_EQ(builder.GetWaveTable(NOISE_WAVE_RANDOM_HOLD), nullptr);
    for (int type : {NOISE_WAVE_SAW_SOFT, NOISE_WAVE_SQUARE_SOFT}) {
        const int16_t* t = builder.GetWaveTable(type);
        int high = *std::max_element(t, t + NOISE_CYCLE);
        EXPECT_GT(high, 20000) << type;
        EXPECT_LE(high, 32767) << type;
    }
    // The random table is the same for every builder.
    vorlPulse_NoiseBuilder other(MEM_IO);
    ASSERT_TRUE(other.Init());
    EXPECT_EQ(std::memcmp(other.GetWaveTable(NOISE_WAVE_RANDOM), builder.GetWaveTable(NOISE_WAVE_RANDOM),
                          NOISE_RANDOM_SIZE * sizeof(int16_t)),
              0);
}

TEST_F(BuilderTest, PitchRatiosCoverSixteenOctaves) {
    // The argument counts 1/3072 of an octave, while the table has one entry for each 1/192, so 16
    // units make one step. Ratio 1 sits eight octaves, or 1536 entries, above the start.
    const vorlPulse_Frequency& f = *builder.GetFrequency();
    EXPECT_FLOAT_EQ(f.GetRatio(0), 1.0f);
    EXPECT_FLOAT_EQ(f.GetRatio(3072), 2.0f);
    EXPECT_FLOAT_EQ(f.GetRatio(-3072), 0.5f);
    EXPECT_FLOAT_EQ(f.GetRatio(16), (float)std::pow(2.0, 1.0 / 192));
    // Arguments beyond the table are held at its ends. The last entry, number 3071, is one step
    // short of eight octaves up: about 255.1 and not 256.
    EXPECT_FLOAT_EQ(f.GetRatio(-1000000), 1.0f / 256);
    EXPECT_FLOAT_EQ(f.GetRatio(1000000), (float)std::pow(2.0, 3071.0 / 192 - 8));
    EXPECT_DOUBLE_EQ(vorlPulse_Frequency::FindRoot(192), std::pow(2.0, 1.0 / 192));
    int32_t count = 0;
    EXPECT_NE(f.GetTable(&count), nullptr);
    EXPECT_EQ(count, NOISE_RATIO_STEPS);
}

TEST_F(BuilderTest, A100HertzSineHasPeriod441AtHalfScale) {
    auto design = OneUnit(44100, {NOISE_WAVE_SINE, 100.0f, 100.0f, 0.0f, 0});
    std::unique_ptr<vorlPulse_PCM> pcm(builder.Build(design.get(), 2, 44100, 16));
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->GetBody(), 44100);
    ASSERT_EQ(pcm->GetByteSize(), 44100 * 4);
    // One period is 441 frames and the table moves on one entry per frame, so the match is exact.
    // Seven divides 441, so the loop visits 63 places of the cycle, the same ones in every period.
    for (int f = 0; f + 441 < 44100; f += 7) {
        ASSERT_EQ(Sample(*pcm, f, 0), Sample(*pcm, f + 441, 0)) << f;
        ASSERT_EQ(Sample(*pcm, f, 0), Sample(*pcm, f, 1));
    }
    // One unit at full volume and envelope reaches half of the 16-bit range: 32767 / 2, cut to
    // 16383.
    EXPECT_NEAR(Sample(*pcm, 110, 0), 16383, 2);
    EXPECT_NEAR(Sample(*pcm, 331, 0), -16383, 2);
}

TEST_F(BuilderTest, TwoBuildsAreByteIdentical) {
    // Each build gets its own design, because Build clamps the one it is given in place. Both
    // random wave types take part, where state carried over from one build to the next would show.
    auto make = [&] {
        auto d = OneUnit(20000, {NOISE_WAVE_RANDOM, 700.0f, 90.0f, 33.0f, 0});
        vorlNoiseUnit& u = *d->GetUnit(0);
        u.frequency = {NOISE_WAVE_TRIANGLE, 3.0f, 60.0f, 0.0f, 1};
        u.volume = {NOISE_WAVE_RANDOM_HOLD, 40.0f, 100.0f, 10.0f, 0};
        // Replaces the single point from OneUnit: up to 100 percent in 5 ms, down to 30 in 200 ms
        // and to 0 in another 200. The envelope is over after 405 ms, within the 453 ms of the
        // sound.
        u.points = {{5, 100}, {200, 30}, {200, 0}};
        return d;
    };
    auto a = make();
    auto b = make();
    std::unique_ptr<vorlPulse_PCM> first(builder.Build(a.get(), 2, 44100, 16));
    std::unique_ptr<vorlPulse_PCM> second(builder.Build(b.get(), 2, 44100, 16));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->GetByteSize(), second->GetByteSize());
    EXPECT_EQ(std::memcmp(first->GetSamples(), second->GetSamples(), (size_t)first->GetByteSize()), 0);
    // Two silent buffers would be equal too, so some sound is asked for. The sum stays below 20000
    // * 32768, which fits 32 bits.
    uint32_t energy = 0;
    for (int f = 0; f < first->GetBody(); ++f) {
        energy += (uint32_t)std::abs(Sample(*first, f, 0));
    }
    EXPECT_GT(energy, 0u);
}

TEST_F(BuilderTest, PanEnvelopeLengthAndBend) {
    // Pan -100 silences channel 1, pan 50 halves channel 0.
    auto left = OneUnit(441, {NOISE_WAVE_SQUARE, 100.0f, 100.0f, 0.0f, 0}, -100);
    std::unique_ptr<vorlPulse_PCM> l(builder.Build(left.get(), 2, 44100, 16));
    EXPECT_EQ(Sample(*l, 10, 0), 16383);
    EXPECT_EQ(Sample(*l, 10, 1), 0);
    auto half = OneUnit(441, {NOISE_WAVE_SQUARE, 100.0f, 100.0f, 0.0f, 0}, 50);
    std::unique_ptr<vorlPulse_PCM> h(builder.Build(half.get(), 2, 44100, 16));
    // Half of 16383.5, cut to a whole number.
    EXPECT_EQ(Sample(*h, 10, 0), 8191);
    EXPECT_EQ(Sample(*h, 10, 1), 16383);

    // No envelope points: silent.
    auto quiet = OneUnit(441, {NOISE_WAVE_SQUARE, 100.0f, 100.0f, 0.0f, 0});
    quiet->GetUnit(0)->points.clear();
    std::unique_ptr<vorlPulse_PCM> q(builder.Build(quiet.get(), 1, 44100, 8));
    for (int f = 0; f < 441; ++f) {
        // 8-bit samples are unsigned, with silence at 128.
        ASSERT_EQ(static_cast<const uint8_t*>(q->GetSamples())[f], 128);
    }

    // 22050 samples rendered at 22050 Hz: 11025 frames.
    auto lower = OneUnit(22050, {NOISE_WAVE_SINE, 100.0f, 100.0f, 0.0f, 0});
    // A design counts its length at 44100 Hz, so 22050 samples are half a second at this lower
    // output rate too.
    std::unique_ptr<vorlPulse_PCM> r(builder.Build(lower.get(), 1, 22050, 16));
    EXPECT_EQ(r->GetBody(), 11025);

    // A ramp envelope: up from 0 to 100 percent over 10 ms.
    auto ramp = OneUnit(882, {NOISE_WAVE_SQUARE, 100.0f, 100.0f, 0.0f, 0});
    ramp->GetUnit(0)->points = {{10, 100}};
    std::unique_ptr<vorlPulse_PCM> e(builder.Build(ramp.get(), 1, 44100, 16));
    EXPECT_EQ(Sample(*e, 0, 0), 0);
    // 10 ms are 441 frames, so frame 200 has 200 / 441 of the level, which is cut to 7430. Frames
    // 200 and 500 both fall in the high half of the square wave, so only the envelope sets them
    // apart.
    EXPECT_EQ(Sample(*e, 200, 0), (int16_t)(200.0 / 441 * 16383.5));
    EXPECT_EQ(Sample(*e, 500, 0), 16383);

    // A frequency oscillator of type 0 bends nothing; a sine at 1 Hz raises the pitch at first.
    auto plain = OneUnit(2000, {NOISE_WAVE_SAW, 100.0f, 100.0f, 0.0f, 0});
    auto bent = OneUnit(2000, {NOISE_WAVE_SAW, 100.0f, 100.0f, 0.0f, 0});
    bent->GetUnit(0)->frequency = {NOISE_WAVE_SINE, 1.0f, 100.0f, 25.0f, 0}; // starts at the top of its swing
    std::unique_ptr<vorlPulse_PCM> p(builder.Build(plain.get(), 1, 44100, 16));
    std::unique_ptr<vorlPulse_PCM> b(builder.Build(bent.get(), 1, 44100, 16));
    int wrapsPlain = 0;
    int wrapsBent = 0;
    for (int f = 1; f < 2000; ++f) {
        // The saw falls within a cycle, so a frame higher than the one before it marks the start
        // of a new cycle.
        wrapsPlain += Sample(*p, f, 0) > Sample(*p, f - 1, 0);
        wrapsBent += Sample(*b, f, 0) > Sample(*b, f - 1, 0);
    }
    EXPECT_EQ(wrapsPlain, 4);     // 2000 samples of a 441-sample ramp
    // 800 / 192 is about 4.17 octaves, a factor of nearly 18. The limit of 16 leaves room for the
    // sine sinking from its top during the 2000 frames.
    EXPECT_GT(wrapsBent, 4 * 16); // 800 steps of 1/192 octave up: more than 16 times the pitch
}

TEST_F(BuilderTest, ClampBringsDisabledUnitsIntoRangeToo) {
    auto d = OneUnit(441, {NOISE_WAVE_SINE, 100.0f, 100.0f, 0.0f, 0});
    std::vector<vorlNoiseUnit> units(2, *d->GetUnit(0));
    vorlNoiseUnit& off = units[1];
    off.enabled = 0;
    off.main = {99, 50000.0f, 900.0f, -500.0f, 0};                // no such table, a start before the cycle
    off.frequency = {NOISE_WAVE_RANDOM, 3.0f, 50.0f, -300.0f, 0}; // a start before the random table
    off.pan = 400;
    off.points = {{-20, 500}};
    // Both units are assigned after this call, so the test does not depend on what Allocate does
    // with the old ones.
    d->Allocate(2, 1);
    *d->GetUnit(0) = units[0];
    *d->GetUnit(1) = units[1];
    // Build clamps the caller's own design, so the checks below read d itself.
    std::unique_ptr<vorlPulse_PCM> pcm(builder.Build(d.get(), 2, 44100, 16));
    ASSERT_TRUE(pcm);
    const vorlNoiseUnit& u = *d->GetUnit(1);
    // An unknown type turns into none, while the numbers move to their nearest limit.
    EXPECT_EQ(u.main.waveType, NOISE_WAVE_NONE);
    EXPECT_FLOAT_EQ(u.main.frequency, 44100.0f);
    EXPECT_FLOAT_EQ(u.main.volume, 200.0f);
    EXPECT_FLOAT_EQ(u.main.offset, 0.0f);
    EXPECT_FLOAT_EQ(u.frequency.offset, 0.0f);
    EXPECT_EQ(u.pan, 100);
    EXPECT_EQ(u.points[0].duration, 0);
    EXPECT_EQ(u.points[0].volume, 100);
    EXPECT_NEAR(Sample(*pcm, 110, 0), 16383, 2) << "the disabled unit adds nothing";
}

TEST_F(BuilderTest, RefusesWhatItCannotRender) {
    auto d = OneUnit(100, {NOISE_WAVE_SINE, 100.0f, 100.0f, 0.0f, 0});
    // Each of these calls has one bad argument among good ones, so each limit is tested by itself;
    // the last call has good arguments but a builder without Init.
    EXPECT_EQ(builder.Build(d.get(), 2, 44100, 24), nullptr);
    EXPECT_EQ(builder.Build(d.get(), 3, 44100, 16), nullptr);
    EXPECT_EQ(builder.Build(d.get(), 2, 0, 16), nullptr);
    EXPECT_EQ(builder.Build(nullptr, 2, 44100, 16), nullptr);
    vorlPulse_NoiseBuilder fresh(MEM_IO);
    EXPECT_EQ(fresh.Build(d.get(), 2, 44100, 16), nullptr);
}

// --- The PCM buffer ---------------------------------------------------------------------------------------

TEST(PcmBuffer, CreateFillsWithSilenceAndRefusesBadFormats) {
    vorlPulse_PCM pcm(MEM_IO);
    ASSERT_EQ(pcm.Create(2, 44100, 16, 100), VORL_OK);
    EXPECT_EQ(pcm.GetByteSize(), 400);
    const auto* b = static_cast<const uint8_t*>(pcm.GetSamples());
    EXPECT_EQ(std::count(b, b + 400, 0), 400);
    // Create replaces the samples of the same object, so b has to be fetched again.
    ASSERT_EQ(pcm.Create(1, 44100, 8, 100), VORL_OK);
    b = static_cast<const uint8_t*>(pcm.GetSamples());
    EXPECT_EQ(std::count(b, b + 100, 128), 100);
    // A refused format also drops the earlier samples: a failed Create leaves an empty buffer and
    // not the old sound.
    EXPECT_EQ(pcm.Create(2, 44100, 24, 100), VORL_ERR_FORMAT);
    EXPECT_EQ(pcm.GetSamples(), nullptr);
    EXPECT_EQ(pcm.GetByteSize(), 0);
    EXPECT_EQ(pcm.Create(2, 44100, 16, -1), VORL_ERR_RANGE);
    // INT32_MAX * 4 is about 8.6 billion bytes; in 32 bits it would wrap to -4.
    EXPECT_EQ(pcm.Create(2, 44100, 16, INT32_MAX), VORL_ERR_MEMORY); // 64-bit size, too large for one block
    ASSERT_EQ(pcm.Create(2, 44100, 16, 10), VORL_OK);
    // Detach gives the block to the caller, who has to release it with free. From then on the byte
    // size no longer tells whether the object holds samples.
    void* block = pcm.Detach();
    EXPECT_EQ(pcm.GetSamples(), nullptr);
    EXPECT_EQ(pcm.GetByteSize(), 40); // the counts stay
    std::free(block);
}

TEST(PcmBuffer, WavWriteAndReadRoundTrip) {
    vorlPulse_PCM pcm(MEM_IO);
    ASSERT_EQ(pcm.Create(2, 44100, 16, 44100), VORL_OK);
    auto* b = static_cast<uint8_t*>(pcm.GetData());
    for (int i = 0; i < 176400; ++i) {
        // 7 is odd, so each run of 256 bytes holds every byte value once, and a shift by a few
        // bytes would be noticed.
        b[i] = (uint8_t)(i * 7);
    }
    MemStream out;
    ASSERT_TRUE(pcm.WriteWav(&out, "abc"));
    // Without a text the file is 58 bytes longer than the samples; the three letters add another
    // 23.
    EXPECT_EQ(out.bytes.size(), 176481u);
    MemStream plain;
    ASSERT_TRUE(pcm.WriteWav(&plain, nullptr));
    EXPECT_EQ(plain.bytes.size(), 176458u);

    vorlPulse_PCM back(MEM_IO);
    // Writing left the position at the end. The file with the text is the one read back, so the
    // extra bytes must not disturb the reader.
    out.position = 0;
    ASSERT_EQ(back.ReadWav(&out), VORL_OK);
    EXPECT_EQ(back.GetChannels(), 2);
    EXPECT_EQ(back.GetRate(), 44100);
    EXPECT_EQ(back.GetBits(), 16);
    ASSERT_EQ(back.GetByteSize(), 176400);
    EXPECT_EQ(std::memcmp(back.GetSamples(), pcm.GetSamples(), 176400), 0);
    EXPECT_FLOAT_EQ(back.GetSeconds(), 1.0f);
}

TEST(PcmBuffer, ConversionsAndCopies) {
    vorlPulse_PCM pcm(MEM_IO);
    EXPECT_FALSE(pcm.ConvertChannels(2));
    ASSERT_EQ(pcm.Create(1, 22050, 16, 4), VORL_OK);
    auto* b = static_cast<uint8_t*>(pcm.GetData());
    const int16_t values[4] = {1000, -1001, 30000, -32768};
    std::memcpy(b, values, sizeof values);
    // Going to stereo doubles each sample and going back averages the pair, so the values return
    // exactly. The pair for -32768 sums to -65536, which needs more than 16 bits.
    ASSERT_TRUE(pcm.ConvertChannels(2));
    ASSERT_TRUE(pcm.ConvertChannels(1)); // pairs averaged back
    EXPECT_EQ(std::memcmp(pcm.GetSamples(), values, sizeof values), 0);
    // Each value is divided by 256, cut toward zero and moved up by 128: -1001 gives -3 and so
    // 125, where a plain shift would give 124.
    ASSERT_TRUE(pcm.ConvertBits(8));
    const auto* bytes = static_cast<const uint8_t*>(pcm.GetSamples());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{131, 125, 245, 0}));
    // The refused depth leaves the samples alone; the next conversion goes on from the same
    // values.
    EXPECT_FALSE(pcm.ConvertBits(12));
    // Doubling the rate repeats each frame and does not blend neighbours.
    ASSERT_TRUE(pcm.ConvertRate(44100));
    EXPECT_EQ(pcm.GetBody(), 8);
    bytes = static_cast<const uint8_t*>(pcm.GetSamples());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8),
              (std::vector<uint8_t>{131, 131, 125, 125, 245, 245, 0, 0}));
    // 8-bit samples are scaled around 128: 131 becomes 3 * 3 + 128 = 137, while 245 would become
    // 479 and is held at 255.
    ASSERT_TRUE(pcm.ScaleVolume(3.0));
    bytes = static_cast<const uint8_t*>(pcm.GetSamples());
    EXPECT_EQ(bytes[0], 137);
    EXPECT_EQ(bytes[4], 255); // clipped
    EXPECT_EQ(bytes[6], 0);

    vorlPulse_PCM part(MEM_IO);
    // The end is not included, so this takes frames 2, 3 and 4. A range that reaches past the 8
    // frames is refused, not shortened.
    ASSERT_TRUE(pcm.CopyRange(part, 2, 5));
    EXPECT_EQ(part.GetBody(), 3);
    EXPECT_EQ(static_cast<const uint8_t*>(part.GetSamples())[0], bytes[2]);
    EXPECT_FALSE(pcm.CopyRange(part, 6, 9));
    EXPECT_FALSE(pcm.CopyRange(part, -1, 2));
    vorlPulse_PCM copy(MEM_IO);
    ASSERT_TRUE(copy.CopyFrom(pcm));
    ASSERT_EQ(copy.GetByteSize(), pcm.GetByteSize());
    EXPECT_EQ(std::memcmp(copy.GetSamples(), pcm.GetSamples(), 8), 0);
    // A quarter of the rate leaves 2 of the 8 frames.
    ASSERT_TRUE(copy.Convert(2, 11025, 16));
    EXPECT_EQ(copy.GetChannels(), 2);
    EXPECT_EQ(copy.GetBits(), 16);
    EXPECT_EQ(copy.GetBody(), 2);
}

TEST(NoiseFacade, GeneratesFromAStreamAndRefusesBadOnes) {
    vormelNoise noise(MEM_IO);
    MemStream s{DesignFile(441, {Unit({{0, 100}}, 0, 1, 1000, 1000)})};
    void* samples = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(noise.Generate(&s, &samples, &size)); // not initialised
    ASSERT_TRUE(noise.Init());
    // The refused call may have moved the stream, so the design is read from its start.
    s.position = 0;
    ASSERT_TRUE(noise.Generate(&s, &samples, &size));
    EXPECT_EQ(size, 441u * 4);
    EXPECT_NE(samples, nullptr);
    // The samples belong to the caller, who releases them with free.
    std::free(samples);

    std::vector<uint8_t> bad = DesignFile(441, {});
    bad[3] = 'x';
    MemStream b{bad};
    // The old pointer is already freed, and the 7 is a marker: a failed call must leave both
    // outputs untouched.
    samples = nullptr;
    size = 7;
    EXPECT_FALSE(noise.Generate(&b, &samples, &size));
    EXPECT_EQ(samples, nullptr);
    EXPECT_EQ(size, 7u);

    EXPECT_TRUE(noise.SetQuality(1, 22050, 8));
    // The refused rate changes nothing; the quality accepted before stays in force.
    EXPECT_FALSE(noise.SetQuality(1, 32000, 8));
    int32_t channels = 0, rate = 0, bits = 0;
    noise.GetQuality(&channels, &rate, &bits);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(bits, 8);
}

} // namespace
