// The head of a tune file: its magic and first chunk, which holds the tune's timing.
#pragma once

#include <cstddef>
#include <cstdint>

// The timing a tune's first chunk gives; clocks are the tune's own time unit.
struct TuneTiming {
    uint16_t clocksPerBeat = 0;
    uint8_t beatsPerMeasure = 0;
    float tempo = 0; // beats per minute
    int32_t repeatClock = 0;
    int32_t lastClock = 0;
    bool hasClocks = false; // the chunk gives the clock values (a project record does not)
};

// Where the head is read from: true only when all `size` bytes were read.
struct TuneHeadReader {
    bool (*read)(void* context, void* buffer, size_t size) = nullptr;
    void* context = nullptr;
};

// The chunk tag's code 1 to 8, 0 for a tag not in the table.
int TuneInfo_TagCode(const uint8_t tag[8]);

class TuneInfo {
public:
    // Reads "name.extension" from "bgm"; on false the beats and the tempo keep their values.
    bool Read(const char* name, const char* extension);
    // The magic and the first chunk from any source; the record is updated on success.
    bool ReadHead(TuneHeadReader& in, TuneTiming* timing);
    bool ReadMasterV5(TuneHeadReader& in, TuneTiming* timing);
    bool ReadOldEvents(TuneHeadReader& in, TuneTiming* timing);
    bool ReadProject(TuneHeadReader& in, TuneTiming* timing);
    static bool DecodeVarInt(const uint8_t* bytes, int count, uint32_t* value, int* used);

    uint8_t isTune = 0; // 1 for "vmtune", 0 for an editor project ("vmgdp")
    uint8_t beatsPerMeasure = 0;
    float tempo = 0;
};

// The timing of a whole tune file held in memory (the music library reads its tunes this way).
bool TuneInfo_ReadBlock(const uint8_t* bytes, size_t size, bool isTune, TuneTiming* timing);

extern TuneInfo* g_tuneInfo;
