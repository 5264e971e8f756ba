// Save profiles: three slots "profile0" to "profile2" in the folder "profile", and "profidx", the slot in
// use. A profile holds the slot summary, the play time, the game flags, the inventory, the field record
// and the visited cells of the area map, each part written and read by its owner.
#pragma once

#include <cstdint>

constexpr int32_t PROF_SLOT_COUNT = 3;
constexpr int32_t PROF_MAGIC_BYTES = 8;
constexpr int32_t PROF_THUMB_BYTES = 52;
constexpr int32_t PROF_CAPTION_BYTES = 34;
extern const char PROF_MAGIC[PROF_MAGIC_BYTES]; // "111005a" and its NUL

// The slot summary, stored at offset 8 of a profile.
struct ProfThumb {
    uint8_t year = 0; // local year - 2000, low 8 bits
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint8_t reserved = 0xCC;
    uint8_t thumb = 0;
    int32_t playTime = 0;
    int32_t money = 0;
    uint8_t jewels = 0;
    uint8_t partner = 0;
    char caption[PROF_CAPTION_BYTES] = {}; // NUL-terminated when written; not trusted when read
};

void ProfThumb_Encode(const ProfThumb& thumb, uint8_t out[PROF_THUMB_BYTES]);
void ProfThumb_Decode(const uint8_t in[PROF_THUMB_BYTES], ProfThumb* thumb);

// One line of the slot list.
struct SlotSummary {
    uint8_t picture = 0; // 0: empty slot; else the thumb byte + 1
    char dateText[20] = {};
    char timeText[8] = {};
    char caption[32] = {};
};

extern int32_t g_profSlot;
extern SlotSummary g_slotSummaries[PROF_SLOT_COUNT];

const char* Prof_Folder();
const char* Prof_Prefix();
int32_t Prof_Slot();
// "profidx" into g_profSlot (a value outside 0 to 2 becomes 0; a missing file changes nothing).
void Prof_LoadIndex();
// Makes `slot` current and writes "profidx"; false for a slot outside 0 to 2 or when the file fails.
bool Prof_SetSlot(int32_t slot);
// Writes the current slot's profile. A failed save leaves the old file as it was ("profile save()").
bool Prof_Save();
// Loads a profile of the folder by name. The whole file is checked before the game is touched: a file
// that would not load changes nothing.
bool Prof_Load(const char* fileName);
bool Prof_LoadCurrent();
// Only the magic, into the current slot's file: the slot reads as used, with no summary.
bool Prof_WriteEmpty();
bool Prof_ReadSummary(int32_t slot, ProfThumb* out);
void Prof_ResetGame();
void Prof_NewGame();
void Prof_TestStart();
// The slot line of a summary (null: an empty slot, with the empty-slot word as caption).
void Prof_FillSummary(const ProfThumb* thumb, SlotSummary* out);
