/*
 * Holds a noise design as a list of units and moves it between memory and its file form. A file is
 * the magic, a version, the sample count, a unit count and the units; each unit opens with flags
 * that tell which blocks follow, in rising order of their flag bits. Read and Write go through the
 * same helpers' layout, so a change to the order or content of a block has to be made on both
 * sides. Read checks the structure and the wave types but leaves other values as they come, and
 * Clamp brings them into range afterwards. Copy and Compare work on the units in memory.
 */
#include "sound/vorl_noise.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

const char NOISE_MAGIC[8] = {'V', 'M', 'N', 'O', 'I', 'S', 'E', '-'};

// The file keeps oscillator values as whole tenths: 4405 is 440.5.
float Tenths(uint32_t value) {
    return (float)value / 10.0f;
}

// Tenths of a value as the file stores them (truncated).
uint32_t ToTenths(float value) {
    // Computed as double, then cut: 440.5 gives 4405 and 0.25 gives 2. Negative values and NaN
    // fail the test below and become 0; the upper limit is needed because converting a larger
    // double to uint32_t is undefined.
    double t = (double)value * 10.0;
    if (!(t > 0)) {
        return 0;
    }
    return t >= 4294967295.0 ? 0xFFFFFFFFu : (uint32_t)t;
}

// The negated test also turns NaN into 0, which a plain comparison with the lower limit would let
// through.
float ClampFloat(float v, float high) {
    if (!(v > 0)) {
        return 0;
    }
    return v > high ? high : v;
}

// Floats are compared exactly, so the smallest difference counts as a change.
bool SameOsc(const vorlNoiseOsc& a, const vorlNoiseOsc& b) {
    return a.waveType == b.waveType && a.frequency == b.frequency && a.volume == b.volume &&
           a.offset == b.offset && a.reverse == b.reverse;
}

} // namespace

vorlPulse_Noise::vorlPulse_Noise(vorlReadFunc read, vorlWriteFunc write, vorlSeekFunc seek,
                                 vorlTellFunc tell) {
    SetIo(read, write, seek, tell);
}

vorlPulse_Noise::~vorlPulse_Noise() {
    Release();
}

// Null when the index is out of range. The pointer goes stale once Release, Allocate, Read or Copy
// replaces the units.
vorlNoiseUnit* vorlPulse_Noise::GetUnit(int32_t i) {
    return i >= 0 && i < GetUnitCount() ? &m_units[(size_t)i] : nullptr;
}

const vorlNoiseUnit* vorlPulse_Noise::GetUnit(int32_t i) const {
    return i >= 0 && i < GetUnitCount() ? &m_units[(size_t)i] : nullptr;
}

// Drops the units but keeps m_sampleCount.
void vorlPulse_Noise::Release() {
    m_units.clear();
}

// The old units go first, so a false result leaves the design empty. New units start with enabled
// at 0; a caller that wants them written has to set it.
bool vorlPulse_Noise::Allocate(int32_t units, int32_t points) {
    Release();
    if (units < 0 || points < 0) {
        return false;
    }
    try {
        m_units.resize((size_t)units);
        for (vorlNoiseUnit& u : m_units) {
            u.points.resize((size_t)points);
        }
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    return true;
}

bool vorlPulse_Noise::Copy(const vorlPulse_Noise& other) {
    try {
        // The copy is made aside and then moved in, so running out of memory leaves this design as
        // it was.
        std::vector<vorlNoiseUnit> units = other.m_units;
        m_units = std::move(units);
    } catch (const std::bad_alloc&) {
        return false;
    }
    CopyIo(other);
    m_sampleCount = other.m_sampleCount;
    return true;
}

int vorlPulse_Noise::Compare(const vorlPulse_Noise* other) const {
    if (!other) {
        return -1;
    }
    if (m_sampleCount != other->m_sampleCount || m_units.size() != other->m_units.size()) {
        return 1;
    }
    for (size_t i = 0; i < m_units.size(); ++i) {
        const vorlNoiseUnit& a = m_units[i];
        const vorlNoiseUnit& b = other->m_units[i];
        // Disabled units count too. The point counts must match before the loop below may index
        // both lists with p.
        if (a.enabled != b.enabled || a.points.size() != b.points.size() || a.pan != b.pan ||
            !SameOsc(a.main, b.main) || !SameOsc(a.frequency, b.frequency) || !SameOsc(a.volume, b.volume)) {
            return 1;
        }
        for (size_t p = 0; p < a.points.size(); ++p) {
            if (a.points[p].duration != b.points[p].duration || a.points[p].volume != b.points[p].volume) {
                return 1;
            }
        }
    }
    return 0;
}

int vorlPulse_Noise::Read(void* descriptor) {
    Release();
    char magic[8];
    // The qualified name is needed: this class's own Read hides the callback wrapper of the base.
    if (!vorlData::Read(descriptor, magic, 1, 8)) {
        return VORL_ERR_IO;
    }
    if (std::memcmp(magic, NOISE_MAGIC, 8) != 0) {
        return VORL_ERR_MAGIC;
    }
    uint32_t version = 0;
    if (!ReadU32(descriptor, &version)) {
        return VORL_ERR_IO;
    }
    // Older versions are accepted and read with the same layout.
    if (version > NOISE_VERSION) {
        return VORL_ERR_VERSION;
    }
    uint32_t samples = 0;
    uint8_t unitCount = 0;
    if (!ReadVarInt(descriptor, &samples) || !vorlData::Read(descriptor, &unitCount, 1, 1)) {
        return VORL_ERR_IO;
    }
    // A count with the top bit set gets its own code: 0x80 returns VORL_ERR_UNITS, while 5 returns
    // VORL_ERR_RANGE.
    if (unitCount & 0x80) {
        return VORL_ERR_UNITS;
    }
    if (unitCount > NOISE_MAX_UNITS) {
        return VORL_ERR_RANGE;
    }
    m_sampleCount = (int32_t)samples;
    // No points yet; ReadUnit sizes each unit's list from the file.
    if (!Allocate(unitCount, 0)) {
        return VORL_ERR_MEMORY;
    }
    for (vorlNoiseUnit& unit : m_units) {
        int code = ReadUnit(descriptor, unit);
        if (code != VORL_OK) {
            // Units already read are dropped as well, so a caller never sees half a design.
            Release();
            return code;
        }
    }
    return VORL_OK;
}

// Fills a freshly allocated unit. A block missing from the flags leaves its defaults: no points,
// pan 0 or no wave.
int vorlPulse_Noise::ReadUnit(void* descriptor, vorlNoiseUnit& unit) {
    // The file has no enabled field, because Write leaves disabled units out.
    unit.enabled = 1;
    uint32_t flags = 0;
    if (!ReadVarInt(descriptor, &flags)) {
        return VORL_ERR_IO;
    }
    // An unknown block has no known length, so nothing after it could be read in step.
    if (flags & ~NOISE_BLOCK_ALL) {
        return VORL_ERR_RANGE;
    }
    if (flags & NOISE_BLOCK_ENVELOPE) {
        uint32_t count = 0;
        if (!ReadVarInt(descriptor, &count)) {
            return VORL_ERR_IO;
        }
        if (count > (uint32_t)NOISE_MAX_POINTS) {
            return VORL_ERR_RANGE;
        }
        unit.points.resize(count);
        for (vorlEnvPoint& p : unit.points) {
            uint32_t duration = 0;
            uint32_t volume = 0;
            if (!ReadVarInt(descriptor, &duration) || !ReadVarInt(descriptor, &volume)) {
                return VORL_ERR_IO;
            }
            p.duration = (int32_t)duration;
            p.volume = (int32_t)volume;
        }
    }
    if (flags & NOISE_BLOCK_PAN) {
        // Read as a signed byte: 0x9C is -100.
        int8_t pan = 0;
        if (!vorlData::Read(descriptor, &pan, 1, 1)) {
            return VORL_ERR_IO;
        }
        unit.pan = pan;
    }
    // The two arrays run in parallel, and their order is the order in which WriteUnit puts the
    // blocks.
    const uint32_t blocks[3] = {NOISE_BLOCK_MAIN, NOISE_BLOCK_FREQUENCY, NOISE_BLOCK_VOLUME};
    vorlNoiseOsc* oscs[3] = {&unit.main, &unit.frequency, &unit.volume};
    for (int i = 0; i < 3; ++i) {
        if (flags & blocks[i]) {
            int code = ReadOsc(descriptor, *oscs[i]);
            if (code != VORL_OK) {
                return code;
            }
        }
    }
    return VORL_OK;
}

int vorlPulse_Noise::ReadOsc(void* descriptor, vorlNoiseOsc& osc) {
    uint32_t type = 0;
    if (!ReadVarInt(descriptor, &type)) {
        return VORL_ERR_IO;
    }
    if (type >= (uint32_t)NOISE_WAVE_TYPES) {
        return VORL_ERR_RANGE;
    }
    uint32_t reverse = 0;
    uint32_t frequency = 0;
    uint32_t volume = 0;
    uint32_t offset = 0;
    // The fields have no tags, so their order alone tells them apart. The oscillator is filled
    // after all of them were read.
    if (!ReadVarInt(descriptor, &reverse) || !ReadVarInt(descriptor, &frequency) ||
        !ReadVarInt(descriptor, &volume) || !ReadVarInt(descriptor, &offset)) {
        return VORL_ERR_IO;
    }
    osc.waveType = (int32_t)type;
    osc.reverse = reverse != 0;
    osc.frequency = Tenths(frequency);
    osc.volume = Tenths(volume);
    osc.offset = Tenths(offset);
    return VORL_OK;
}

// The unit count is known only after the disabled units are skipped, so a placeholder byte is
// written and patched at the end. The descriptor therefore needs a working seek. On failure
// *runningSize keeps its value, though bytes may already be out.
bool vorlPulse_Noise::Write(void* descriptor, int32_t* runningSize) {
    int32_t size = runningSize ? *runningSize : 0;
    uint8_t placeholder = 0;
    if (!vorlData::Write(descriptor, NOISE_MAGIC, 1, 8) || !WriteU32(descriptor, NOISE_VERSION)) {
        return false;
    }
    // 8 bytes of magic and 4 of version.
    size += 12;
    if (!WriteVarInt(descriptor, (uint32_t)m_sampleCount, &size)) {
        return false;
    }
    int32_t countAt = size;
    if (!vorlData::Write(descriptor, &placeholder, 1, 1)) {
        return false;
    }
    size += 1;
    uint8_t written = 0;
    for (const vorlNoiseUnit& unit : m_units) {
        if (!unit.enabled) {
            continue;
        }
        if (!WriteUnit(descriptor, unit, &size)) {
            return false;
        }
        ++written;
    }
    // Distance from the end back to the count byte. With a start of 0, a 3-byte sample count and
    // 40 bytes of units, countAt is 15 and size is 56: seek back 41, write one byte, then go
    // forward 40 to the end again.
    int32_t back = size - countAt;
    if (!Seek(descriptor, 1, -back) || !vorlData::Write(descriptor, &written, 1, 1) ||
        !Seek(descriptor, 1, back - 1)) {
        return false;
    }
    if (runningSize) {
        *runningSize = size;
    }
    return true;
}

bool vorlPulse_Noise::WriteUnit(void* descriptor, const vorlNoiseUnit& unit, int32_t* size) {
    // The envelope block is written even without points, as a count of 0. The others are left out
    // when they hold the reader's defaults, so an oscillator without a wave loses its frequency,
    // volume and offset. A panned unit with a main wave alone has flags 0x1C.
    uint32_t flags = NOISE_BLOCK_ENVELOPE;
    if (unit.pan != 0) {
        flags |= NOISE_BLOCK_PAN;
    }
    if (unit.main.waveType != NOISE_WAVE_NONE) {
        flags |= NOISE_BLOCK_MAIN;
    }
    if (unit.frequency.waveType != NOISE_WAVE_NONE) {
        flags |= NOISE_BLOCK_FREQUENCY;
    }
    if (unit.volume.waveType != NOISE_WAVE_NONE) {
        flags |= NOISE_BLOCK_VOLUME;
    }
    if (!WriteVarInt(descriptor, flags, size) ||
        !WriteVarInt(descriptor, (uint32_t)unit.points.size(), size)) {
        return false;
    }
    for (const vorlEnvPoint& p : unit.points) {
        if (!WriteVarInt(descriptor, (uint32_t)p.duration, size) ||
            !WriteVarInt(descriptor, (uint32_t)p.volume, size)) {
            return false;
        }
    }
    if (flags & NOISE_BLOCK_PAN) {
        // The low byte keeps the sign in two's complement: -100 becomes 0x9C.
        uint8_t pan = (uint8_t)(unit.pan & 0xFF);
        if (!vorlData::Write(descriptor, &pan, 1, 1)) {
            return false;
        }
        *size += 1;
    }
    return (!(flags & NOISE_BLOCK_MAIN) || WriteOsc(descriptor, unit.main, size)) &&
           (!(flags & NOISE_BLOCK_FREQUENCY) || WriteOsc(descriptor, unit.frequency, size)) &&
           (!(flags & NOISE_BLOCK_VOLUME) || WriteOsc(descriptor, unit.volume, size));
}

bool vorlPulse_Noise::WriteOsc(void* descriptor, const vorlNoiseOsc& osc, int32_t* size) {
    return WriteVarInt(descriptor, (uint32_t)osc.waveType, size) &&
           WriteVarInt(descriptor, osc.reverse ? 1 : 0, size) &&
           WriteVarInt(descriptor, ToTenths(osc.frequency), size) &&
           WriteVarInt(descriptor, ToTenths(osc.volume), size) &&
           WriteVarInt(descriptor, ToTenths(osc.offset), size);
}

void vorlPulse_Noise::Clamp() {
    // The upper limit is about 10.9 seconds at the 44100 hertz GetSeconds assumes.
    m_sampleCount = std::clamp(m_sampleCount, (int32_t)0, NOISE_MAX_SAMPLES);
    // Every unit, enabled or not: the builder sets up a disabled unit's oscillators too.
    for (vorlNoiseUnit& unit : m_units) {
        for (vorlEnvPoint& p : unit.points) {
            p.duration = std::clamp(p.duration, (int32_t)0, (int32_t)10000);
            p.volume = std::clamp(p.volume, (int32_t)0, (int32_t)100);
        }
        unit.pan = std::clamp(unit.pan, (int32_t)-100, (int32_t)100);
        for (vorlNoiseOsc* osc : {&unit.main, &unit.frequency, &unit.volume}) {
            // An unknown wave type becomes no wave, not the nearest known one.
            if (osc->waveType < 0 || osc->waveType >= NOISE_WAVE_TYPES) {
                osc->waveType = NOISE_WAVE_NONE;
            }
            osc->frequency = ClampFloat(osc->frequency, 44100.0f);
            osc->volume = ClampFloat(osc->volume, 200.0f);
            osc->offset = ClampFloat(osc->offset, 100.0f);
        }
    }
}
