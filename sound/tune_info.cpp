/*
 * Reads the head of a tune, a 16-byte magic and its first chunk, to get the tempo, the beats per
 * measure and, where the chunk has them, the clock values. A named file and a memory block are
 * each wrapped in a TuneHeadReader callback and then share ReadHead, which picks one of three
 * chunk readers by the 8-byte tag. Each chunk reader fills a local TuneTiming and copies it out
 * only after its last check, so a refused chunk leaves the caller's record as it was. isTune has
 * to be set before ReadHead runs, because it decides which clocks per beat are accepted.
 */
#include "sound/tune_info.h"

#include "engine/data_file.h"
#include "sound/vorl_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>

TuneInfo* g_tuneInfo = nullptr;

namespace {

constexpr uint16_t PROJECT_CLOCKS = 480;
constexpr float MAX_TEMPO = 999.0f;

struct MagicEntry {
    const char* magic;
    bool skipsTwoValues;
};

// Each magic is exactly 16 characters and is compared without its terminator. The flag marks those
// followed by two 16-bit values that stand before the tag.
const MagicEntry MAGICS[] = {
    {"VMGRANDEL-050227", false}, {"VMGRANDEL-050608", false}, {"VMGRANDEL-060115", true},
    {"VMGRANDEL-060930", true},  {"VMGRANDEL-071119", true},  {"VMTUNE--20050608", false},
    {"VMTUNE--20060115", true},  {"VMTUNE--20060930", true},  {"VMTUNE--20071119", true},
};

// The position sets the code: TuneInfo_TagCode returns the index plus one, so "evenMAST" at index
// 2 is TAG_OLD_EVENTS, 3. Reordering the table breaks the enum below.
const char* const TAGS[8] = {"MasterV5", "Event V5", "evenMAST", "evenUNIT",
                             "vormelND", "PROJECT=", "EVENT===", "END====="};

enum : int { TAG_MASTER_V5 = 1, TAG_OLD_EVENTS = 3, TAG_PROJECT = 6 };

bool U8(TuneHeadReader& in, uint8_t* v) {
    return in.read(in.context, v, 1);
}

// Low byte first whatever the machine's own order: the bytes E0 01 give 480.
bool U16(TuneHeadReader& in, uint16_t* v) {
    uint8_t b[2];
    if (!in.read(in.context, b, 2)) {
        return false;
    }
    *v = (uint16_t)(b[0] | b[1] << 8);
    return true;
}

bool U32(TuneHeadReader& in, uint32_t* v) {
    uint8_t b[4];
    if (!in.read(in.context, b, 4)) {
        return false;
    }
    *v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return true;
}

// Copies the bit pattern instead of converting the number: 0x42F00000 becomes 120.0.
float FloatOf(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

bool F32(TuneHeadReader& in, float* v) {
    uint32_t bits = 0;
    if (!U32(in, &bits)) {
        return false;
    }
    *v = FloatOf(bits);
    return true;
}

// Takes one byte at a time because the reader cannot step back; it stops at the first byte with a
// clear top bit, so the next field starts right after the number. Five bytes that all have the top
// bit set are refused.
bool VarInt(TuneHeadReader& in, uint32_t* v) {
    uint8_t bytes[VORL_VARINT_MAX];
    for (int i = 0; i < VORL_VARINT_MAX; ++i) {
        if (!U8(in, &bytes[i])) {
            return false;
        }
        if (!(bytes[i] & 0x80)) {
            return TuneInfo::DecodeVarInt(bytes, i + 1, v, nullptr);
        }
    }
    return false;
}

// The tempo comes from raw bits, so it can be NaN or infinite; both are refused, while 0 and 999
// themselves pass.
bool TempoFits(float tempo) {
    return std::isfinite(tempo) && tempo >= 0.0f && tempo <= MAX_TEMPO;
}

bool FileRead(void* context, void* buffer, size_t size) {
    return static_cast<BinaryFile*>(context)->Read(buffer, 1, size);
}

struct Block {
    const uint8_t* bytes;
    size_t size;
    size_t position;
};

bool BlockRead(void* context, void* buffer, size_t size) {
    auto* b = static_cast<Block*>(context);
    // position never passes size, so this subtraction cannot wrap, whereas position + size could.
    // A read that does not fit copies nothing and does not advance.
    if (b->size - b->position < size) {
        return false;
    }
    std::memcpy(buffer, b->bytes + b->position, size);
    b->position += size;
    return true;
}

} // namespace

int TuneInfo_TagCode(const uint8_t tag[8]) {
    for (int i = 0; i < 8; ++i) {
        if (std::memcmp(tag, TAGS[i], 8) == 0) {
            return i + 1;
        }
    }
    return 0;
}

bool TuneInfo::DecodeVarInt(const uint8_t* bytes, int count, uint32_t* value, int* used) {
    return vorlData_DecodeVarInt(bytes, count, value, used);
}

bool TuneInfo::Read(const char* name, const char* extension) {
    char file[DATA_PATH_MAX];
    int n = std::snprintf(file, sizeof file, "%s.%s", name ? name : "", extension ? extension : "");
    // snprintf returns the length it needed, so n at or above the buffer size means a cut name,
    // which could open a different file.
    if (!name || !extension || n <= 0 || n >= (int)sizeof file) {
        return false;
    }
    BinaryFile in("bgm", file, "rb");
    if (!in.IsOpen()) {
        return false;
    }
    // Changes even when the head is refused afterwards, unlike the beats and the tempo.
    isTune = std::strcmp(extension, "vmtune") == 0;
    TuneHeadReader reader;
    reader.read = FileRead;
    reader.context = &in;
    TuneTiming timing;
    return ReadHead(reader, &timing);
}

bool TuneInfo::ReadHead(TuneHeadReader& in, TuneTiming* timing) {
    uint8_t magic[16];
    if (!in.read(in.context, magic, sizeof magic)) {
        return false;
    }
    const MagicEntry* entry = nullptr;
    for (const MagicEntry& m : MAGICS) {
        if (std::memcmp(magic, m.magic, 16) == 0) {
            entry = &m;
        }
    }
    uint16_t skipped = 0;
    // Both reads go into the same variable because only the four-byte advance matters.
    if (!entry || (entry->skipsTwoValues && (!U16(in, &skipped) || !U16(in, &skipped)))) {
        return false;
    }
    uint8_t tag[8];
    if (!in.read(in.context, tag, sizeof tag)) {
        return false;
    }
    bool ok = false;
    switch (TuneInfo_TagCode(tag)) {
    case TAG_MASTER_V5:
        ok = ReadMasterV5(in, timing);
        break;
    case TAG_OLD_EVENTS:
        ok = ReadOldEvents(in, timing);
        break;
    case TAG_PROJECT:
        ok = ReadProject(in, timing);
        break;
    // The other five known tags end here too: the timing chunk has to come first.
    default:
        return false;
    }
    if (ok) {
        beatsPerMeasure = timing->beatsPerMeasure;
        tempo = timing->tempo;
    }
    return ok;
}

bool TuneInfo::ReadMasterV5(TuneHeadReader& in, TuneTiming* timing) {
    uint32_t size = 0;
    TuneTiming t;
    uint32_t repeat = 0;
    uint32_t last = 0;
    if (!U32(in, &size) || !U16(in, &t.clocksPerBeat) || !U8(in, &t.beatsPerMeasure) || !F32(in, &t.tempo) ||
        !U32(in, &repeat) || !U32(in, &last)) {
        return false;
    }
    // 15 is the sum of the fields after the size: 2 + 1 + 4 + 4 + 4. A project must use 480 clocks
    // per beat; a tune may use another number.
    if (size != 15 || (!isTune && t.clocksPerBeat != PROJECT_CLOCKS) || !TempoFits(t.tempo)) {
        return false;
    }
    t.repeatClock = (int32_t)repeat;
    t.lastClock = (int32_t)last;
    t.hasClocks = true;
    *timing = t;
    return true;
}

bool TuneInfo::ReadOldEvents(TuneHeadReader& in, TuneTiming* timing) {
    uint32_t size = 0;
    uint16_t three = 0;
    uint16_t zero = 0;
    uint32_t count = 0;
    if (!U32(in, &size) || !U16(in, &three) || !U16(in, &zero) || three != 3 || zero != 0 ||
        !U32(in, &count)) {
        return false;
    }
    TuneTiming t;
    uint32_t clock = 0;
    // Each event is three variable-length numbers: kind, step and value. A count larger than the
    // data ends at the first failed read.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t kind = 0;
        uint32_t step = 0;
        uint32_t value = 0;
        if (!VarInt(in, &kind) || !VarInt(in, &step) || !VarInt(in, &value)) {
            return false;
        }
        // Steps add up, so steps of 0, 0 and 1920 put the third event at clock 1920.
        clock += step;
        bool atStart = clock == 0;
        switch (kind) {
        case 7:
            t.clocksPerBeat = (uint16_t)value;
            break;
        case 8:
            t.tempo = FloatOf(value);
            break;
        case 9:
            t.beatsPerMeasure = (uint8_t)value;
            break;
        case 10:
            t.repeatClock = (int32_t)clock;
            break;
        case 11:
            t.lastClock = (int32_t)clock;
            break;
        default:
            return false;
        }
        // Kinds 10 and 11 carry their meaning in the clock, so their value must be 0; the other
        // kinds must sit at clock 0. The switch has already stored the value by now, but only in
        // the local record.
        bool setsClock = kind == 10 || kind == 11;
        if ((setsClock && value != 0) || (!setsClock && !atStart)) {
            return false;
        }
    }
    if ((!isTune && t.clocksPerBeat != PROJECT_CLOCKS) || !TempoFits(t.tempo)) {
        return false;
    }
    t.hasClocks = true;
    *timing = t;
    return true;
}

// Takes the tempo from bytes 16 to 19 of the record and the beats from byte 22. The clock fields
// stay 0 and hasClocks stays false.
bool TuneInfo::ReadProject(TuneHeadReader& in, TuneTiming* timing) {
    uint32_t size = 0;
    uint8_t record[36];
    if (!U32(in, &size) || !in.read(in.context, record, sizeof record)) {
        return false;
    }
    TuneTiming t;
    t.tempo = FloatOf((uint32_t)record[16] | (uint32_t)record[17] << 8 | (uint32_t)record[18] << 16 |
                      (uint32_t)record[19] << 24);
    t.beatsPerMeasure = record[22];
    if (!TempoFits(t.tempo)) {
        return false;
    }
    *timing = t;
    return true;
}

bool TuneInfo_ReadBlock(const uint8_t* bytes, size_t size, bool isTune, TuneTiming* timing) {
    if (!bytes || !timing) {
        return false;
    }
    Block block{bytes, size, 0};
    TuneHeadReader reader;
    reader.read = BlockRead;
    reader.context = &block;
    // A temporary object does the reading, so g_tuneInfo is not touched.
    TuneInfo info;
    info.isTune = isTune ? 1 : 0;
    return info.ReadHead(reader, timing);
}
