/*
 * Turns a noise design into PCM samples by mixing its units; a unit is a main oscillator whose
 * pitch and volume two further oscillators can vary and whose loudness follows an envelope. Init
 * comes first: it fills the wave tables and the pitch-ratio table, and Build returns null without
 * it. Build converts the design's units into work units that carry the running state, RenderUnit
 * adds them block by block into sums of doubles, and the sums are clamped and packed into bytes.
 * The tables are just read during a render, while positions and envelope progress move on in the
 * work units.
 */
#include "sound/noise_builder.h"

#include "engine/timing.h"
#include "sound/vorl_pcm.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int16_t HIGH = 32767;
// Mirrors the high level, so that the waves are symmetrical about 0 and a reversed one keeps the
// same range.
constexpr int16_t LOW = -32767;
constexpr double TWO_PI = 6.283185307179586;

struct vorlEnvStep {
    int32_t length = 0; // samples
    double volume = 0;
};

// Running state of one oscillator. In mode 0 position is an index into table; in modes 1 and 2 it
// measures the way to the next random value, and table goes unread.
struct vorlOscState {
    double increment = 0; // table samples per output sample
    double position = 0;
    double volume = 0;
    const int16_t* table = nullptr;
    uint8_t reverse = 0;
    int mode = 0; // 0 table, 1 random joined, 2 random held
    int32_t randomValue = 0;
    int32_t randomDifference = 0;
    int32_t randomIndex = 0;
};

// Holds a unit's settings in render form together with its progress. RenderUnit leaves off at the
// end of a block and picks up from these fields in the next, so they must not be reset in between.
struct vorlNoiseWorkUnit {
    uint8_t enabled = 0;
    uint8_t sounds = 0;    // the main oscillator has a wave
    uint8_t bends = 0;     // the frequency oscillator has a wave
    uint8_t modulates = 0; // the volume oscillator has a wave
    double pan[2] = {1.0, 1.0};
    std::vector<vorlEnvStep> steps;
    size_t stepIndex = 0;
    int32_t stepLength = 0; // of the step at stepIndex; 0 after the last step
    int32_t counter = 0;
    // Volume at the start of the current step, with difference as the way to the step's own
    // volume. It begins at 0, so a first point that has a length fades in from silence.
    double current = 0;
    double difference = 0;
    vorlOscState main;
    vorlOscState frequency;
    vorlOscState volume;
};

// Steps over zero-length envelope points: each sets its volume at once.
void SettleEnvelope(vorlNoiseWorkUnit& u) {
    // Stays 0 when no step with a length is left; EnvelopeFactor then returns current, which holds
    // the last volume to the end of the render.
    u.stepLength = 0;
    while (u.stepIndex < u.steps.size()) {
        const vorlEnvStep& step = u.steps[u.stepIndex];
        // Skipped points change current, so the difference is taken anew for each point: (0 ms,
        // 100) followed by (500 ms, 0) starts at 1.0 with a difference of -1.0.
        u.difference = step.volume - u.current;
        if (step.length != 0) {
            u.stepLength = step.length;
            break;
        }
        u.current = step.volume;
        ++u.stepIndex;
    }
}

// The envelope's factor at the current sample (a flat step needs no division: 0 / length is 0).
double EnvelopeFactor(const vorlNoiseWorkUnit& u) {
    if (u.stepLength && u.difference != 0) {
        // A straight line through the step: from 0.2 with difference 0.6 and length 100, sample 50
        // gives 0.3 + 0.2 = 0.5.
        return (double)u.counter * u.difference / u.stepLength + u.current;
    }
    return u.current;
}

void AdvanceEnvelope(vorlNoiseWorkUnit& u) {
    if (!u.stepLength) {
        return;
    }
    if (++u.counter >= u.stepLength) {
        u.counter = 0;
        // Takes the step's exact volume as the new start, so rounding does not build up from step
        // to step.
        u.current = u.steps[u.stepIndex].volume;
        u.difference = 0;
        ++u.stepIndex;
        SettleEnvelope(u);
    }
}

// The oscillator's value before its volume: a table sample or a random value.
int32_t OscRaw(const vorlOscState& o) {
    switch (o.mode) {
    case 0: {
        if (o.position < 0) {
            return 0;
        }
        int i = (int)o.position;
        // The advance wraps positions above NOISE_CYCLE but lets one equal to it through, and an
        // offset of 100 starts there. That index would be one past the table, so entry 0 is read
        // instead.
        return o.table[i < NOISE_CYCLE ? i : 0];
    }
    case 1:
        // At a full cycle this reaches the next random value, so the segments join without a jump.
        return (int32_t)o.position * o.randomDifference / NOISE_CYCLE + o.randomValue;
    default:
        return o.randomValue;
    }
}

double OscValue(const vorlOscState& o) {
    double v = (double)OscRaw(o);
    return (o.reverse ? -v : v) * o.volume;
}

// The pitch bend of the frequency oscillator, in 1/16 steps of 1/192 octave.
int32_t BendValue(const vorlOscState& o) {
    int32_t raw = OscRaw(o);
    // Brings a table wave's peak from 32767 to 12800, while random values keep their range. At
    // volume 100 that peak moves RatioIndex by 800 entries, a little over four octaves.
    if (o.mode == 0) {
        raw = raw * 12800 / 32767;
    }
    double v = (double)(o.reverse ? -raw : raw) * o.volume;
    return (int32_t)v;
}

// The pitch table's entry for a bend value: 16 units a step, 0 at entry 1536 (ratio 1).
size_t RatioIndex(int32_t value) {
    // For example, 3072 gives 27648 * 16 / 256 = 1728, which is 192 entries above the middle and
    // so one octave up. The 64-bit type keeps the product from overflowing, and values out of
    // range take the first or last entry.
    int64_t index = ((int64_t)value + 24576) * 16 / 256;
    return (size_t)std::clamp<int64_t>(index, 0, NOISE_RATIO_STEPS - 1);
}

// The last level whose start has been reached wins, so levels must be listed by rising start;
// samples before the first one are 0.
void DrawSteps(int16_t* table, std::initializer_list<std::pair<int, int16_t>> levels) {
    for (int q = 0; q < NOISE_CYCLE; ++q) {
        int16_t v = 0;
        for (const auto& level : levels) {
            if (q >= level.first) {
                v = level.second;
            }
        }
        table[q] = v;
    }
}

int16_t Scaled(double v) {
    // The clamp must come before the cast, which is undefined for values that do not fit. The 16
    // overtones of the soft saw do add up to more than 1 in places and are cut flat there.
    return (int16_t)(std::clamp(v, -1.0, 1.0) * 32767.0);
}

void DrawOvertones(int16_t* table, std::initializer_list<int> harmonics) {
    std::vector<vorlPoint> points;
    for (int h : harmonics) {
        // 128 is full strength, and GetOvertone divides by the overtone's number, so overtone h
        // comes in at 1 / h.
        points.push_back({h, 128});
    }
    vorlPulse_Oscillator osc;
    osc.SetUp(points.data(), (int32_t)points.size(), 128, NOISE_CYCLE, NOISE_CYCLE);
    for (int q = 0; q < NOISE_CYCLE; ++q) {
        table[q] = Scaled(osc.GetOvertone(q));
    }
}

void vorlPulse_NoiseBuilder_SetUpOsc(vorlOscState& state, const vorlNoiseOsc& osc, int32_t rate,
                                     int16_t* const* tables) {
    state = vorlOscState();
    state.mode = osc.waveType == NOISE_WAVE_RANDOM ? 1 : osc.waveType == NOISE_WAVE_RANDOM_HOLD ? 2 : 0;
    // Makes the pitch independent of the output rate: frequency 100 moves 1 table sample per
    // output sample at 44100 and 2 at 22050.
    state.increment = (44100.0 / rate) * (osc.frequency / 100.0);
    // For table waves the offset is a percentage of the cycle. Random waves begin their cycle at 0
    // and use it to choose their first random entry.
    state.position = state.mode == 0 ? osc.offset / 100.0 * NOISE_CYCLE : 0;
    state.volume = osc.volume / 100.0;
    state.table = tables[osc.waveType];
    state.reverse = osc.reverse;
    state.randomIndex = (int32_t)(osc.offset / 100.0 * NOISE_RANDOM_SIZE);
    // An offset of 100 lands one past the last entry.
    if (state.randomIndex >= NOISE_RANDOM_SIZE) {
        state.randomIndex = 0;
    }
    // randomValue is still 0, so a joined random wave first runs from 0 to its first entry, and a
    // held one is silent for its first cycle.
    state.randomDifference = tables[NOISE_WAVE_RANDOM][state.randomIndex];
}

void vorlPulse_NoiseBuilder_AdvanceOsc(vorlOscState& state, double amount, const int16_t* random) {
    state.position += amount;
    if (state.position > NOISE_CYCLE) {
        state.position -= NOISE_CYCLE;
        // A step longer than a cycle can leave the position past the end even now; it then
        // restarts at 0 and the rest is dropped.
        if (state.position >= NOISE_CYCLE) {
            state.position = 0;
        }
        if (state.mode != 0) {
            // The entry the last cycle was heading for becomes the new start, and the difference
            // leads to the entry after it, so the index has to move between the two reads.
            state.randomValue = random[state.randomIndex];
            state.randomIndex = state.randomIndex + 1 < NOISE_RANDOM_SIZE ? state.randomIndex + 1 : 0;
            state.randomDifference = random[state.randomIndex] - state.randomValue;
        }
    }
}

} // namespace

// --- vorlPulse_Frequency --------------------------------------------------------------------------------

vorlPulse_Frequency::vorlPulse_Frequency(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek,
                                         vorlTellFunc tell) {
    SetIo(read, write, seek, tell);
}

double vorlPulse_Frequency::FindRoot(int n) {
    static const double places[17] = {1e0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7, 1e-8,
                                      1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16};
    double x = 1.0;
    for (double place : places) {
        for (int digit = 9; digit >= 1; --digit) {
            double candidate = x + digit * place;
            double power = 1.0;
            for (int i = 0; i < n; ++i) {
                power *= candidate;
            }
            if (power < 2.0) {
                x = candidate;
                break;
            }
        }
    }
    return x;
}

bool vorlPulse_Frequency::Build() {
    try {
        m_table.assign(NOISE_RATIO_STEPS, 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    double root = FindRoot(192);
    for (int octave = 0; octave < 16; ++octave) {
        // Octave 8 has base 1, which puts ratio 1 at entry 8 * 192 = 1536. The table runs from
        // 1/256 to just under 256.
        double base = std::ldexp(1.0, octave - 8);
        // Starting again at 1 confines the rounding of the repeated products to one octave and
        // makes the octave starts exact powers of two.
        double power = 1.0;
        for (int j = 0; j < 192; ++j) {
            m_table[(size_t)(octave * 192 + j)] = (float)(base * power);
            power *= root;
        }
    }
    return true;
}

float vorlPulse_Frequency::GetRatio(int32_t value) const {
    return m_table.empty() ? 1.0f : m_table[RatioIndex(value)];
}

float vorlPulse_Frequency::GetRatioByKey(int32_t key) const {
    // The key counts from the bottom of the table: 24576 / 16 = 1536 is ratio 1, where GetRatio
    // takes 0 for it. Without a table both answer 1, which leaves a pitch unchanged.
    return m_table.empty() ? 1.0f : m_table[(size_t)std::clamp(key / 16, 0, NOISE_RATIO_STEPS - 1)];
}

// Gives null until Build has filled the table, but sets count in either case.
const float* vorlPulse_Frequency::GetTable(int32_t* count) const {
    if (count) {
        *count = NOISE_RATIO_STEPS;
    }
    return m_table.empty() ? nullptr : m_table.data();
}

// --- vorlPulse_Oscillator -------------------------------------------------------------------------------

void vorlPulse_Oscillator::SetUp(const vorlPoint* points, int32_t count, int32_t volume, int32_t sampleCount,
                                 int32_t range) {
    // The points are copied, so the caller's array may go away. A null pointer or a count of 0 or
    // less gives an empty list, for which GetOvertone and GetPolyline return 0.
    m_points.assign(points, points + (points && count > 0 ? count : 0));
    m_volume = volume;
    // Kept at 1 or more because both getters divide by it.
    m_sampleCount = sampleCount > 0 ? sampleCount : 1;
    m_range = range;
}

double vorlPulse_Oscillator::GetOvertone(int32_t i) const {
    double sum = 0;
    for (const vorlPoint& p : m_points) {
        // Here x is the overtone's number and y its strength out of 128. Numbers of 0 or less are
        // skipped, since the sum divides by x.
        if (p.x > 0) {
            sum += std::sin(TWO_PI * p.x * i / m_sampleCount) * p.y / p.x / 128.0;
        }
    }
    return m_volume / 128.0 * sum;
}

double vorlPulse_Oscillator::GetPolyline(int32_t i) const {
    if (m_points.empty()) {
        return 0;
    }
    int32_t x = (int32_t)((int64_t)i * m_range / m_sampleCount);
    size_t next = 0;
    // Finds the first point to the right of x, which works only if the points are sorted by rising
    // x.
    while (next < m_points.size() && m_points[next].x <= x) {
        ++next;
    }
    vorlPoint from = m_points[next == 0 ? 0 : next - 1];
    // After the last point the line runs to the first point's height at m_range, which closes the
    // cycle. Before the first point both ends are the same point, and the height stays flat.
    vorlPoint to = next < m_points.size() ? m_points[next] : vorlPoint{m_range, m_points[0].y};
    double y = from.y;
    if (to.x != from.x) {
        // In the triangle that Init draws, sample 55 lies halfway between (0, 0) and (110, 128),
        // so y is 64 and the result 0.5.
        y = from.y + (double)(to.y - from.y) * (x - from.x) / (to.x - from.x);
    }
    return m_volume * y / 128.0 / 128.0;
}

// Adds `count` frames of one unit to the sums. The unit's switches are fixed for the whole render, so each
// combination gets a loop of its own.
template <bool BENDS, bool MODULATES>
void RenderUnit(vorlNoiseWorkUnit& u, double (*sums)[2], int32_t count, const float* ratios,
                const int16_t* random) {
    for (int32_t f = 0; f < count; ++f) {
        double m = OscValue(u.main);
        double v = MODULATES ? OscValue(u.volume) : 0.0;
        // Maps v from -32767..32767 to a factor of 0 to 1: a main value of 20000 becomes 0, 10000
        // or 20000 for v of -32767, 0 or 32767. A unit without a volume wave has v = 0 and so
        // plays at half level.
        m = (v + 32767) * m / 65534;
        double envelope = EnvelopeFactor(u);
        sums[f][0] += envelope * (m * u.pan[0]);
        sums[f][1] += envelope * (m * u.pan[1]);
        // The bend is read before the oscillators move, so it belongs to the same sample as the
        // output above; it scales the main oscillator's step to the next one.
        double ratio = BENDS ? (double)ratios[RatioIndex(BendValue(u.frequency))] : 1.0;
        vorlPulse_NoiseBuilder_AdvanceOsc(u.main, ratio * u.main.increment, random);
        if (BENDS) {
            vorlPulse_NoiseBuilder_AdvanceOsc(u.frequency, u.frequency.increment, random);
        }
        if (MODULATES) {
            vorlPulse_NoiseBuilder_AdvanceOsc(u.volume, u.volume.increment, random);
        }
        AdvanceEnvelope(u);
    }
}

// --- vorlPulse_NoiseBuilder -----------------------------------------------------------------------------

vorlPulse_NoiseBuilder::vorlPulse_NoiseBuilder(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek,
                                               vorlTellFunc tell) {
    SetIo(read, write, seek, tell);
}

vorlPulse_NoiseBuilder::~vorlPulse_NoiseBuilder() {
    delete m_frequency;
    for (int16_t*& table : m_tables) {
        // Init got the tables from vorlMem_Alloc, so they go back through its counterpart and not
        // through delete.
        vorlMem_Free(reinterpret_cast<void**>(&table));
    }
}

// The seeds are fixed, so Init draws the same random table in each run and a design with random
// waves renders the same way again.
void vorlPulse_NoiseBuilder::RandomReset() {
    m_random[0] = RANDOM16_SEED0;
    m_random[1] = RANDOM16_SEED1;
}

int16_t vorlPulse_NoiseBuilder::RandomNext() {
    return (int16_t)Random16_Step(m_random);
}

const int16_t* vorlPulse_NoiseBuilder::GetWaveTable(int32_t type) const {
    return type >= 0 && type < NOISE_WAVE_TYPES ? m_tables[(size_t)type] : nullptr;
}

// Can be called again after a failure: what was already made is kept and just the missing tables
// are allocated. m_initialised is set at the very end, when the waves have been drawn.
bool vorlPulse_NoiseBuilder::Init() {
    if (m_initialised) {
        return true;
    }
    if (!m_frequency) {
        m_frequency = new (std::nothrow) vorlPulse_Frequency(m_read, m_write, m_seek, m_tell);
    }
    if (!m_frequency || !m_frequency->Build()) {
        return false;
    }
    for (int type = 0; type < NOISE_WAVE_TYPES; ++type) {
        // The held random wave takes its values from the table of NOISE_WAVE_RANDOM, so it gets
        // none of its own.
        if (type == NOISE_WAVE_RANDOM_HOLD || m_tables[(size_t)type]) {
            continue;
        }
        size_t count = type == NOISE_WAVE_RANDOM ? NOISE_RANDOM_SIZE : NOISE_CYCLE;
        if (!vorlMem_Alloc(reinterpret_cast<void**>(&m_tables[(size_t)type]), count * sizeof(int16_t))) {
            return false;
        }
    }
    auto t = [this](int type) { return m_tables[(size_t)type]; };
    DrawOvertones(t(NOISE_WAVE_SINE), {1});
    for (int q = 0; q < NOISE_CYCLE; ++q) {
        t(NOISE_WAVE_SAW)[q] = (int16_t)(32767.0 - q * 65534.0 / NOISE_CYCLE);
    }
    DrawSteps(t(NOISE_WAVE_SQUARE), {{0, HIGH}, {220, LOW}});
    RandomReset();
    for (int i = 0; i < NOISE_RANDOM_SIZE; ++i) {
        t(NOISE_WAVE_RANDOM)[i] = RandomNext();
    }
    DrawOvertones(t(NOISE_WAVE_SAW_SOFT), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    DrawOvertones(t(NOISE_WAVE_SQUARE_SOFT), {1, 3, 5, 7, 9, 11, 13, 15});
    const vorlPoint triangle[4] = {{0, 0}, {110, 128}, {330, -128}, {441, 0}};
    vorlPulse_Oscillator polyline;
    polyline.SetUp(triangle, 4, 128, NOISE_CYCLE, NOISE_CYCLE);
    for (int q = 0; q < NOISE_CYCLE; ++q) {
        t(NOISE_WAVE_TRIANGLE)[q] = Scaled(polyline.GetPolyline(q));
    }
    DrawSteps(t(NOISE_WAVE_PULSE_3), {{0, HIGH}, {147, LOW}});
    DrawSteps(t(NOISE_WAVE_PULSE_4), {{0, HIGH}, {110, LOW}});
    DrawSteps(t(NOISE_WAVE_PULSE_8), {{0, HIGH}, {55, LOW}});
    DrawSteps(t(NOISE_WAVE_PULSE_16), {{0, HIGH}, {27, LOW}});
    DrawSteps(t(NOISE_WAVE_STEPS_3), {{0, HIGH}, {147, 0}, {294, LOW}});
    // The stepped waves divide the range evenly: four levels lie about 21845 apart, six about
    // 13107 and eight 9362.
    DrawSteps(t(NOISE_WAVE_STEPS_4), {{0, HIGH}, {110, 10922}, {220, -10922}, {330, LOW}});
    DrawSteps(t(NOISE_WAVE_STEPS_6),
              {{0, 32767}, {73, 19661}, {147, 6553}, {220, -6553}, {294, -19661}, {367, -32767}});
    DrawSteps(t(NOISE_WAVE_STEPS_8), {{0, 32767},
                                      {55, 23405},
                                      {110, 14043},
                                      {165, 4681},
                                      {220, -4681},
                                      {275, -14043},
                                      {330, -23405},
                                      {385, -32767}});
    m_initialised = 1;
    return true;
}

// The caller owns the returned sound and has to delete it. Null means that Init has not succeeded,
// an argument was refused, memory ran out or Create failed.
vorlPulse_PCM* vorlPulse_NoiseBuilder::Build(vorlPulse_Noise* design, int32_t channels, int32_t rate,
                                             int32_t bits) {
    if (!m_initialised || !design || rate <= 0 || (channels != 1 && channels != 2)) {
        return nullptr;
    }
    // Runs on the caller's own design, not on a copy, and before its units are read.
    design->Clamp();
    const int16_t* random = m_tables[NOISE_WAVE_RANDOM];
    std::vector<vorlNoiseWorkUnit> work;
    vorlPulse_PCM* pcm = nullptr;
    try {
        work.resize((size_t)design->GetUnitCount());
        for (int32_t i = 0; i < design->GetUnitCount(); ++i) {
            const vorlNoiseUnit& unit = *design->GetUnit(i);
            vorlNoiseWorkUnit& u = work[(size_t)i];
            u.enabled = unit.enabled;
            u.sounds = unit.main.waveType != NOISE_WAVE_NONE;
            u.bends = unit.frequency.waveType != NOISE_WAVE_NONE;
            u.modulates = unit.volume.waveType != NOISE_WAVE_NONE;
            // Pan lowers the far side and leaves the near one at 1: -40 gives 0.6 on the right,
            // 100 gives 0 on the left.
            if (unit.pan < 0) {
                u.pan[1] = (unit.pan + 100) / 100.0;
            } else if (unit.pan > 0) {
                u.pan[0] = (100 - unit.pan) / 100.0;
            }
            for (const vorlEnvPoint& p : unit.points) {
                // Milliseconds become output samples: 500 at a rate of 44100 gives 22050. The
                // product is taken in 64 bits because it can pass the 32-bit range.
                u.steps.push_back({(int32_t)((int64_t)rate * p.duration / 1000), p.volume / 100.0});
            }
            // Needs the finished step list; leading points without a length take effect here,
            // before the first sample.
            SettleEnvelope(u);
            vorlPulse_NoiseBuilder_SetUpOsc(u.main, unit.main, rate, m_tables.data());
            vorlPulse_NoiseBuilder_SetUpOsc(u.frequency, unit.frequency, rate, m_tables.data());
            vorlPulse_NoiseBuilder_SetUpOsc(u.volume, unit.volume, rate, m_tables.data());
        }
        pcm = new vorlPulse_PCM(m_read, m_write, m_seek, m_tell);
    } catch (const std::bad_alloc&) {
        // pcm is still null at this point, as its creation is the last thing in the block that can
        // fail, so there is nothing to free.
        return nullptr;
    }
    // The design counts its length in samples at 44100, so 88200 of them become 44100 frames at a
    // rate of 22050.
    int32_t frames = (int32_t)(design->GetSampleCount() / (44100.0 / rate));
    if (pcm->Create(channels, rate, bits, frames) != VORL_OK) {
        delete pcm;
        return nullptr;
    }
    uint8_t* out = static_cast<uint8_t*>(pcm->GetData());
    // A unit without a main wave adds nothing, and an oscillator without a wave reads 0 (a pitch ratio
    // of 1): neither is computed.
    std::erase_if(work, [](const vorlNoiseWorkUnit& u) { return !u.enabled || !u.sounds; });
    const float* ratios = m_frequency->GetTable(nullptr);
    // Rendered a block of frames at a time, unit by unit: every frame still sums its units in unit order.
    constexpr int32_t BLOCK = 512;
    // Two channels are summed whatever the output has; mono output takes channel 0 alone.
    double sums[BLOCK][2];
    for (int32_t start = 0; start < frames; start += BLOCK) {
        const int32_t count = std::min(BLOCK, frames - start);
        // RenderUnit adds to the sums, so the last block's values have to be cleared first.
        std::fill(&sums[0][0], &sums[0][0] + 2 * BLOCK, 0.0);
        for (vorlNoiseWorkUnit& u : work) {
            if (u.bends) {
                u.modulates ? RenderUnit<true, true>(u, sums, count, ratios, random)
                            : RenderUnit<true, false>(u, sums, count, ratios, random);
            } else {
                u.modulates ? RenderUnit<false, true>(u, sums, count, ratios, random)
                            : RenderUnit<false, false>(u, sums, count, ratios, random);
            }
        }
        for (int32_t f = 0; f < count; ++f) {
            for (int c = 0; c < channels; ++c) {
                // Units are added without scaling down, so a loud mix can pass the 16-bit range
                // and is cut off here.
                int32_t sample = std::clamp((int32_t)sums[f][c], (int32_t)-32767, (int32_t)32767);
                // 8-bit samples are unsigned with silence at 128: 32767 becomes 127 + 128 = 255
                // and -32767 becomes 0. Otherwise the sample is written as two bytes, low byte
                // first.
                if (bits == 8) {
                    *out++ = (uint8_t)((sample >> 8) + 128);
                } else {
                    *out++ = (uint8_t)(sample & 0xFF);
                    *out++ = (uint8_t)((sample >> 8) & 0xFF);
                }
            }
        }
    }
    return pcm;
}
