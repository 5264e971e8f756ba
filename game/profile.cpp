/*
 * Saves the game to one of the profile slots, loads it back and builds the lines of the slot list.
 * g_profSlot picks the file for saving, for loading the current slot and for writing an empty
 * profile. A save writes the magic, a fixed-size summary and then each owner's part in one set
 * order. A load first walks the same layout over a copy in memory, then resets the game and lets
 * the owners read from the reopened file. The slot list needs only the summary, which is read,
 * decoded and turned into text without loading the rest.
 */
#include "game/profile.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "engine/timing.h"
#include "engine/word_table.h"
#include "field/area_map.h"
#include "field/field.h"
#include "field/qvpack.h"
#include "game/items.h"
#include "platform/plat_time.h"
#include "units/mpc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

const char PROF_MAGIC[PROF_MAGIC_BYTES] = {'1', '1', '1', '0', '0', '5', 'a', 0};

int32_t g_profSlot = 0;
SlotSummary g_slotSummaries[PROF_SLOT_COUNT];

namespace {

constexpr const char* PROF_INDEX_NAME = "profidx";
// No profile comes near this: the fixed part, 400 flag bytes, 32 rows and the visited cells.
constexpr int32_t PROF_FILE_MAX = 1 << 20;
constexpr int32_t PROF_FIRST_FLAG = 101;
constexpr int32_t PROF_LAST_FLAG = 105;
// Rounded up to whole bytes, so 9 flags would need 2.
constexpr int32_t FLAG_BYTES = (GAME_FLAG_COUNT + 7) / 8;
// Play time counts 60 frames a second: 60 x 60 x 60 an hour, 60 x 60 a minute.
constexpr int32_t FRAMES_PER_HOUR = 216000;
constexpr int32_t FRAMES_PER_MINUTE = 3600;

void SlotFileName(int32_t slot, char* out, size_t size) {
    std::snprintf(out, size, "%s%d", Prof_Prefix(), (int)slot);
}

// Little-endian whatever the machine. Each byte is widened to unsigned before its shift, as a top
// byte of 0x80 or more shifted by 24 would overflow a plain int. The bytes 10 27 00 00 (hex) give
// 10000.
int32_t ReadS32(const uint8_t* p) {
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

void PutS32(uint8_t* p, int32_t value) {
    const uint32_t v = (uint32_t)value;
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

// A reader over the bytes of a whole profile, for the check before a load.
class ProfCursor {
public:
    explicit ProfCursor(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    const uint8_t* Take(size_t n) {
        // m_at never passes the size, so the subtraction cannot wrap, whereas m_at + n could. A
        // failed take leaves the position where it was.
        if (m_bytes.size() - m_at < n) {
            return nullptr;
        }
        const uint8_t* p = m_bytes.data() + m_at;
        m_at += n;
        return p;
    }
    bool S32(int32_t* out) {
        const uint8_t* p = Take(4);
        // The comma expression assigns only when the bytes were there, so *out keeps its value on
        // failure.
        return p && (*out = ReadS32(p), true);
    }
    bool U16(uint16_t* out) {
        const uint8_t* p = Take(2);
        return p && (*out = (uint16_t)(p[0] | p[1] << 8), true);
    }

private:
    // Only a reference: the bytes must outlive the cursor and must not be resized while pointers
    // from Take are in use.
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// Without an item master no item counts as known, so a profile with any inventory row is refused.
bool IsCatalogueItem(int32_t item) {
    return g_itemMaster && g_itemMaster->Name(item) != nullptr;
}

// Everything the readers of a load trust, tested on the file's bytes: the magic, the flag count, the
// inventory's items, the field record and the pack it names.
bool CheckProfile(const std::vector<uint8_t>& bytes) {
    ProfCursor in(bytes);
    const uint8_t* magic = in.Take(PROF_MAGIC_BYTES);
    int32_t playTime = 0, flagBytes = 0;
    // The tests run in file order, since each Take moves the cursor. The summary and the play time
    // are stepped over with any content. The flags start at 8 + 52 + 4 + 4 = offset 68, and with
    // 400 flag bytes the row count is at 468. A file holding just the magic fails at the summary.
    if (!magic || std::memcmp(magic, PROF_MAGIC, PROF_MAGIC_BYTES) != 0 || !in.Take(PROF_THUMB_BYTES) ||
        !in.S32(&playTime) || !in.S32(&flagBytes) || flagBytes != FLAG_BYTES || !in.Take(FLAG_BYTES)) {
        return false;
    }
    uint16_t rows = 0;
    if (!in.U16(&rows)) {
        return false;
    }
    // With 3 rows, i = 0 to 2 are inventory rows and i = 3 and 4 the equipment, where item 0 is
    // also accepted. A row count larger than the file ends at the first failed read.
    for (int32_t i = 0; i < rows + 2; ++i) { // the rows, then the two equipment slots
        uint16_t item = 0;
        if (!in.U16(&item) || (i < rows ? !IsCatalogueItem(item) : (item != 0 && !IsCatalogueItem(item)))) {
            return false;
        }
    }
    // The visited cells after the record are not tested; Prof_Load does not let them decide its
    // result either.
    const uint8_t* record = in.Take(FIELD_SAVE_BYTES);
    return record && g_field && g_field->CheckSave(record);
}

// At most size - 1 bytes of a text that may lack its terminator within `available` bytes.
void CopyCut(char* out, size_t size, const char* text, size_t available) {
    // size must be at least 1, because size - 1 would wrap at 0.
    const size_t n = strnlen(text, std::min(available, size - 1));
    std::memcpy(out, text, n);
    out[n] = 0;
}

bool ReadWholeFile(const char* fileName, std::vector<uint8_t>* out) {
    InputFile file(Prof_Folder(), fileName, "rb");
    // The size is bounded before the buffer is allocated, so a huge file costs no memory.
    if (!file.IsOpen() || file.GetSize() < 0 || file.GetSize() > PROF_FILE_MAX) {
        return false;
    }
    out->resize((size_t)file.GetSize());
    // An empty file counts as read; CheckProfile then refuses it for want of a magic.
    return out->empty() || file.Read(out->data(), 1, out->size());
}

} // namespace

// Fixed offsets keep the stored form independent of struct padding and byte order: the caption
// starts at 18 and 18 + 34 gives the 52 bytes. ProfThumb_Decode mirrors these offsets, so the two
// must change together.
void ProfThumb_Encode(const ProfThumb& t, uint8_t out[PROF_THUMB_BYTES]) {
    out[0] = t.year;
    out[1] = t.month;
    out[2] = t.day;
    out[3] = t.hour;
    out[4] = t.minute;
    out[5] = t.second;
    out[6] = t.reserved;
    out[7] = t.thumb;
    PutS32(out + 8, t.playTime);
    PutS32(out + 12, t.money);
    out[16] = t.jewels;
    out[17] = t.partner;
    std::memcpy(out + 18, t.caption, PROF_CAPTION_BYTES);
}

// Nothing is validated here: the date may be impossible and the caption may lack its NUL.
// Prof_FillSummary copes with both.
void ProfThumb_Decode(const uint8_t in[PROF_THUMB_BYTES], ProfThumb* t) {
    t->year = in[0];
    t->month = in[1];
    t->day = in[2];
    t->hour = in[3];
    t->minute = in[4];
    t->second = in[5];
    t->reserved = in[6];
    t->thumb = in[7];
    t->playTime = ReadS32(in + 8);
    t->money = ReadS32(in + 12);
    t->jewels = in[16];
    t->partner = in[17];
    std::memcpy(t->caption, in + 18, PROF_CAPTION_BYTES);
}

const char* Prof_Folder() {
    return "profile";
}

const char* Prof_Prefix() {
    return "profile";
}

int32_t Prof_Slot() {
    return g_profSlot;
}

void Prof_LoadIndex() {
    BinaryFile file(Prof_Folder(), PROF_INDEX_NAME, "rb");
    int32_t slot = 0;
    if (file.IsOpen() && File_ReadS32(file.GetFp(), &slot)) {
        g_profSlot = slot >= 0 && slot < PROF_SLOT_COUNT ? slot : 0;
    }
}

bool Prof_SetSlot(int32_t slot) {
    if (slot < 0 || slot >= PROF_SLOT_COUNT) {
        return false;
    }
    // The slot changes in memory before the file is written, so it stays current even when the
    // write fails and false is returned.
    g_profSlot = slot;
    BinaryFile file(Prof_Folder(), PROF_INDEX_NAME, "wb");
    if (!file.IsOpen()) {
        ErrorInfo_Set("prof set idx:wb");
        return false;
    }
    const bool written = File_WriteS32(file.GetFp(), slot);
    if (!written) {
        file.Discard();
        return false;
    }
    return file.Close();
}

bool Prof_Save() {
    char name[32];
    SlotFileName(g_profSlot, name, sizeof name);
    BinaryFile file(Prof_Folder(), name, "wb");

    ProfThumb thumb;
    PlatLocalTime now{};
    Plat_GetLocalTime(&now);
    thumb.year = (uint8_t)(now.year - 2000);
    thumb.month = (uint8_t)now.month;
    thumb.day = (uint8_t)now.day;
    thumb.hour = (uint8_t)now.hour;
    thumb.minute = (uint8_t)now.minute;
    thumb.second = (uint8_t)now.second;
    thumb.thumb = g_thumb;
    // A copy for the summary. Prof_Load skips the summary and takes the play time from the
    // counter's own part.
    thumb.playTime = g_playCounter ? g_playCounter->GetValue() : 0;
    thumb.money = g_money;
    thumb.jewels = g_jewels;
    thumb.partner = g_partner;
    // All 34 caption bytes go to the file, so those behind the NUL need a set value. A caption of
    // 4 characters leaves its NUL at index 4 and 29 filler bytes.
    std::memset(thumb.caption, 0xCC, sizeof thumb.caption);
    const char* caption = g_field ? g_field->Caption() : "";
    const size_t length = strnlen(caption, PROF_CAPTION_BYTES - 1);
    std::memcpy(thumb.caption, caption, length);
    thumb.caption[length] = 0;
    uint8_t summary[PROF_THUMB_BYTES];
    ProfThumb_Encode(thumb, summary);

    FILE* fp = file.GetFp();
    // This order is the file format: CheckProfile and Prof_Load must follow it. A missing owner
    // fails the save instead of leaving a gap that would shift the later parts.
    bool ok = file.IsOpen() && file.Write(PROF_MAGIC, 1, PROF_MAGIC_BYTES) &&
              file.Write(summary, 1, sizeof summary) && g_playCounter && g_playCounter->Write(fp) &&
              g_gameFlags && g_gameFlags->Write(fp) && g_itemPlayer && g_itemPlayer->Save(file) && g_field &&
              g_field->WriteSave(file) && g_areaMap && g_areaMap->WriteVisited(file);
    if (ok) {
        ok = file.Close();
    } else {
        file.Discard(); // the old profile stays whole
    }
    if (!ok) {
        ErrorInfo_Set("profile save()");
    }
    return ok;
}

// The file is opened twice: once to check its bytes in memory, once as a stream for the owners'
// readers.
bool Prof_Load(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes) || !CheckProfile(bytes)) {
        return false;
    }
    BinaryFile file(Prof_Folder(), fileName, "rb");
    if (!file.IsOpen()) {
        return false;
    }
    // The reset wipes the running game, so it waits until the check and the reopening have
    // succeeded.
    Prof_ResetGame();
    FILE* fp = file.GetFp();
    // Steps over 8 + 52 = 60 bytes to the play counter's part, the first one an owner reads.
    uint8_t skip[PROF_MAGIC_BYTES + PROF_THUMB_BYTES];
    const bool ok = file.Read(skip, 1, sizeof skip) && g_playCounter && g_playCounter->Read(fp) &&
                    g_gameFlags && g_gameFlags->Read(fp) && g_itemPlayer && g_itemPlayer->Load(file) &&
                    g_field && g_field->ReadSave(file);
    if (ok && g_areaMap) {
        g_areaMap->ReadVisited(file); // a save made with other area packs keeps its visits unread
    }
    return ok;
}

bool Prof_LoadCurrent() {
    char name[32];
    SlotFileName(g_profSlot, name, sizeof name);
    return Prof_Load(name);
}

// The result is 8 bytes long. Prof_ReadSummary and Prof_Load both return false for it, because the
// summary bytes are absent.
bool Prof_WriteEmpty() {
    char name[32];
    SlotFileName(g_profSlot, name, sizeof name);
    BinaryFile file(Prof_Folder(), name, "wb");
    bool ok = file.IsOpen() && file.Write(PROF_MAGIC, 1, PROF_MAGIC_BYTES);
    if (ok) {
        ok = file.Close();
    } else {
        file.Discard();
    }
    if (!ok) {
        ErrorInfo_Set("profile save()");
    }
    return ok;
}

// Looks at the first 60 bytes only, so a summary can come from a profile that Prof_Load refuses.
// *out is written only on success.
bool Prof_ReadSummary(int32_t slot, ProfThumb* out) {
    if (slot < 0 || slot >= PROF_SLOT_COUNT) {
        return false;
    }
    char name[32];
    SlotFileName(slot, name, sizeof name);
    BinaryFile file(Prof_Folder(), name, "rb");
    uint8_t magic[PROF_MAGIC_BYTES];
    uint8_t summary[PROF_THUMB_BYTES];
    if (!file.IsOpen() || !file.Read(magic, 1, sizeof magic) ||
        std::memcmp(magic, PROF_MAGIC, sizeof magic) != 0 || !file.Read(summary, 1, sizeof summary)) {
        return false;
    }
    ProfThumb_Decode(summary, out);
    return true;
}

void Prof_ResetGame() {
    if (g_field) {
        g_field->Reset();
    }
    if (g_itemPlayer) {
        g_itemPlayer->Reset();
    }
    if (g_gameFlags) {
        g_gameFlags->ClearAll();
    }
    if (g_areaMap) {
        g_areaMap->ClearVisited();
    }
    if (g_playCounter) {
        g_playCounter->Reset();
    }
    // Has to follow ClearAll, which would wipe these flags again. Both ends are included: 101 to
    // 105. A load then replaces them with the saved flags.
    if (g_gameFlags) {
        for (int32_t n = PROF_FIRST_FLAG; n <= PROF_LAST_FLAG; ++n) {
            g_gameFlags->Set(n);
        }
    }
}

// The reset comes first and is not undone: if the field fails to load, the error is recorded and
// the game stays reset.
void Prof_NewGame() {
    Prof_ResetGame();
    if (!g_field || !g_field->Load("dmPen0", "Player", "Pen1")) {
        ErrorInfo_Set("prof def()");
    }
}

void Prof_TestStart() {
    Prof_ResetGame();
    if (!g_field || !g_field->Load("rmTest", "Start", "IN")) {
        ErrorInfo_Set("prof test()");
    }
}

void Prof_FillSummary(const ProfThumb* t, SlotSummary* out) {
    *out = SlotSummary{};
    // Only ranges are tested, so 31 February passes. Year 24, month 3, day 7, 9:05 gives
    // "2024/03/07 09:05"; a date out of range keeps the dashes, which have the same 16 characters.
    const bool dateOk = t && t->month >= 1 && t->month <= 12 && t->day >= 1 && t->day <= 31 &&
                        t->hour <= 23 && t->minute <= 59;
    char date[32] = "----/--/-- --:--";
    if (dateOk) {
        std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d", t->year + 2000, t->month, t->day,
                      t->hour, t->minute);
    }
    CopyCut(out->dateText, sizeof out->dateText, date, sizeof date);
    // An empty slot leaves here with the dashed date already copied and picture still 0.
    if (!t) {
        std::snprintf(out->timeText, sizeof out->timeText, "--:--");
        const char* word = g_systemWords ? g_systemWords->GetSystemWord(6) : nullptr;
        std::snprintf(out->caption, sizeof out->caption, "%s", word ? word : "");
        return;
    }
    // A thumb byte of 0xCC counts as 0. Adding 1 keeps 0 free for the empty slot, so thumb 3
    // becomes picture 4.
    out->picture = (uint8_t)((t->thumb == 0xCC ? 0 : t->thumb) + 1);
    char time[32];
    // 784800 frames give 3 hours and 218 % 60 = 38 minutes, "03:38". Hours are not wrapped: the
    // largest positive count gives "9942:03", which just fits timeText.
    std::snprintf(time, sizeof time, "%02d:%02d", (int)(t->playTime / FRAMES_PER_HOUR),
                  (int)(t->playTime / FRAMES_PER_MINUTE % 60));
    CopyCut(out->timeText, sizeof out->timeText, time, sizeof time); // 7 characters at most
    // The stored caption may fill all 34 bytes without a NUL; at most 31 characters reach the slot
    // line.
    CopyCut(out->caption, sizeof out->caption, t->caption, sizeof t->caption);
}
