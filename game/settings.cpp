/*
 * Moves the player's options between the settings file, a small byte record and the running
 * program. Settings_Load fills a record without judging its values; the two apply functions check
 * them against a range table and fall back on defaults. Settings_Save goes the other way,
 * gathering the live values into a copy of g_settings and passing it to Settings_Write. The
 * language folder's name lies outside the record in one shared buffer, so loading, saving and
 * setting the language default all change it, and record and buffer have to be kept in step.
 */
#include "game/settings.h"

#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"

#include <cstring>

SettingsRecord g_settings;
SettingsRecord g_settingsRecord;
char g_langFolderName[SETTINGS_NAME_SIZE] = {};
int32_t g_textSpeed = 3;

namespace {

const char* const SETTINGS_FOLDER = "profile";
const char* const SETTINGS_FILE = "settings.bin";

constexpr uint8_t kBgColor[3] = {2, 18, 56};
constexpr uint8_t kFrameColor[3] = {18, 33, 85};

// The range of every byte that is applied (bytes 13 to 19 take any value).
struct ByteRange {
    uint8_t low, high;
};
// Indexed by the SETTINGS_ byte numbers, so the entries must keep the order of that enum. Byte 22,
// the name's length, has no entry and must not be passed to Checked.
constexpr ByteRange kRanges[SETTINGS_FILE_BYTES] = {
    {0, 100}, {0, 1}, {28, 128}, {0, 1},   {0, 100}, {0, 1},   {0, 3},   {0, 2},   {1, 4},   {0, 1}, {0, 1},
    {0, 1},   {0, 1}, {0, 255},  {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 255}, {0, 1}, {1, 9},
};

// The record's byte when it lies in its range, else the byte of `defaults`.
uint8_t Checked(const SettingsRecord& record, const SettingsRecord& defaults, int byte) {
    const uint8_t value = record.bytes[(size_t)byte];
    const ByteRange& r = kRanges[byte];
    // Both limits are allowed. A sequencer volume of 28 passes, while 20 is replaced by the
    // default of 113.
    return value >= r.low && value <= r.high ? value : defaults.bytes[(size_t)byte];
}

// A value of 0 to 255 kept as a float, truncated.
uint8_t ToByte(float value) {
    // Written as a negation so that NaN, which fails every comparison, gives 0 too instead of
    // reaching the conversion.
    if (!(value > 0.0f)) {
        return 0;
    }
    // The cap comes before the cast, because converting a float that does not fit the integer type
    // is undefined.
    return value >= 255.0f ? 255 : (uint8_t)(int32_t)value;
}

// Whether the name buffer holds a folder name of `length` bytes that the language setting can take.
bool IsUsableFolder(const char* name, uint8_t length) {
    // Comparing with strlen refuses a name with a zero byte inside: a length of 7 whose text ends
    // after 4 bytes does not match.
    return length >= 1 && length <= SETTINGS_FOLDER_MAX && std::strlen(name) == length &&
           Plat_IsPlainName(name);
}

void SetName(const char* name) {
    // strncpy writes no terminator when the source fills the space, hence the next line. At most
    // 255 characters are kept, so the length always fits its one byte.
    std::strncpy(g_langFolderName, name, sizeof g_langFolderName - 1);
    g_langFolderName[sizeof g_langFolderName - 1] = 0;
}

} // namespace

// Like the other part functions it writes only its own bytes, so an apply function can build just
// the defaults it needs.
void Settings_DefaultSound(SettingsRecord* record) {
    auto& b = record->bytes;
    b[SETTINGS_TUNE_VOLUME] = 85;
    b[SETTINGS_TUNE_OFF] = 0;
    // In the sequencer's units; the volume page shows it as 85, the same as the tune volume above.
    b[SETTINGS_SEQ_VOLUME] = 113;
    b[SETTINGS_SEQ_OFF] = 0;
    b[SETTINGS_SE_VOLUME] = 100;
    b[SETTINGS_SE_MUTE] = 0;
}

void Settings_DefaultInput(SettingsRecord* record) {
    record->bytes[SETTINGS_PAD_STYLE] = 0;
    record->bytes[SETTINGS_PAD_LAYOUT] = 0;
}

void Settings_DefaultScreen(SettingsRecord* record) {
    auto& b = record->bytes;
    // These defaults are the values now in force, not constants, so the result depends on when the
    // function is called.
    b[SETTINGS_MAGNIFICATION] = (uint8_t)g_magnification;
    b[SETTINGS_WIDESCREEN] = g_fullScreen ? 0 : (g_widescreen ? 1 : 0);
    b[SETTINGS_PIXEL_GRID] = g_pixelGrid ? 1 : 0;
    b[SETTINGS_MOBILE_UI] = g_mobileUi ? 1 : 0;
    b[SETTINGS_FULL_SCREEN] = g_fullScreen ? 1 : 0;
}

void Settings_DefaultLanguage(SettingsRecord* record) {
    record->bytes[SETTINGS_LANGUAGE] = 0;
    // Overwrites the shared name buffer, so a loaded name that is still needed must be used before
    // this. The length is then measured on the copy.
    SetName(g_defaultLangFolder);
    record->bytes[SETTINGS_NAME_LENGTH] = (uint8_t)std::strlen(g_langFolderName);
}

void Settings_DefaultColors(SettingsRecord* record) {
    for (int i = 0; i < 3; ++i) {
        record->bytes[(size_t)(SETTINGS_BG_COLOR + i)] = kBgColor[i];
        record->bytes[(size_t)(SETTINGS_FRAME_COLOR + i)] = kFrameColor[i];
    }
}

void Settings_DefaultTiming(SettingsRecord* record) {
    record->bytes[SETTINGS_FRAME_RATE] = 1;
    record->bytes[SETTINGS_TEXT_SPEED] = 3;
}

void Settings_Defaults(SettingsRecord* record) {
    Settings_DefaultSound(record);
    Settings_DefaultInput(record);
    Settings_DefaultScreen(record);
    Settings_DefaultLanguage(record);
    Settings_DefaultColors(record);
    Settings_DefaultTiming(record);
}

bool Settings_Load(SettingsRecord* record) {
    BinaryFile file(SETTINGS_FOLDER, SETTINGS_FILE, "rb");
    uint8_t length = 0;
    // Reads straight into the caller's record, so after a false return the record may be partly
    // overwritten and should not be used.
    if (!file.IsOpen() || !file.Read(record->bytes.data(), 1, SETTINGS_FILE_BYTES) ||
        !file.Read(&length, 1, 1)) {
        return false;
    }
    record->bytes[SETTINGS_NAME_LENGTH] = length;
    // Even a length of 255 leaves room for the terminator in the 256-byte buffer. A length of 0
    // reads nothing and counts as success; Settings_ApplyScreen later refuses the empty name.
    const bool named = length == 0 || file.Read(g_langFolderName, 1, length);
    g_langFolderName[length] = 0;
    return named;
}

bool Settings_Write(const SettingsRecord* record) {
    const uint8_t length = record->bytes[SETTINGS_NAME_LENGTH];
    char path[DATA_PATH_MAX];
    PlatSafeWriter writer;
    // Once a step fails, ok stays false and the remaining steps are skipped, so Commit is reached
    // only after a complete write.
    bool ok = DataFile_BuildPath(path, SETTINGS_FOLDER, SETTINGS_FILE) && writer.Open(path);
    ok =
        ok && std::fwrite(record->bytes.data(), 1, SETTINGS_RECORD_SIZE, writer.Fp()) == SETTINGS_RECORD_SIZE;
    // A record without a folder name is not a settings file: the old file stays.
    ok = ok && length > 0 && std::fwrite(g_langFolderName, 1, length, writer.Fp()) == length;
    ok = ok && writer.Commit();
    if (!ok) {
        ErrorInfo_Set("settings save ()");
    }
    return ok;
}

bool Settings_Save() {
    // What has no running owner keeps the value of the start-up record.
    SettingsRecord r = g_settings;
    auto& b = r.bytes;
    if (g_tunePlayer) {
        b[SETTINGS_TUNE_VOLUME] = ToByte(g_tunePlayer->GetVolume() * 100.0f);
        b[SETTINGS_TUNE_OFF] = g_tunePlayer->IsDisabled() ? 1 : 0;
    }
    if (g_bgmPlayer) {
        // Stored unscaled, since this player already counts in the record's units; the other two
        // volumes are fractions and are multiplied by 100.
        b[SETTINGS_SEQ_VOLUME] = ToByte(g_bgmPlayer->GetVolume());
        b[SETTINGS_SEQ_OFF] = g_bgmPlayer->IsDisabled() ? 1 : 0;
    }
    if (g_seBank) {
        b[SETTINGS_SE_VOLUME] = ToByte(g_seBank->GetEffectVolume() * 100.0f);
        b[SETTINGS_SE_MUTE] = g_seBank->IsMuted() ? 1 : 0;
    }
    if (g_touchPad) {
        b[SETTINGS_PAD_STYLE] = (uint8_t)g_touchPad->GetStyle();
        b[SETTINGS_PAD_LAYOUT] = (uint8_t)g_touchPad->GetLayout();
    }
    b[SETTINGS_MAGNIFICATION] = (uint8_t)g_magnification;
    b[SETTINGS_WIDESCREEN] = g_widescreen ? 1 : 0;
    b[SETTINGS_PIXEL_GRID] = g_pixelGrid ? 1 : 0;
    b[SETTINGS_MOBILE_UI] = g_mobileUi ? 1 : 0;
    b[SETTINGS_FULL_SCREEN] = (uint8_t)g_fullScreen;
    if (g_langSetting) {
        b[SETTINGS_LANGUAGE] = g_langSetting->GetIndex();
        SetName(g_langSetting->GetFolder());
    }
    // Measured after the folder may have been copied in. Without a language setting it is the
    // length of the name already in the buffer.
    b[SETTINGS_NAME_LENGTH] = (uint8_t)std::strlen(g_langFolderName);
    for (int i = 0; i < 3; ++i) {
        b[(size_t)(SETTINGS_BG_COLOR + i)] = ToByte(g_bgColor[i] * 255.0f);
        b[(size_t)(SETTINGS_FRAME_COLOR + i)] = g_frameColor[i];
    }
    // Only two intervals can be stored: 17 becomes 1 and anything else 0, which
    // Settings_ApplySound turns back into 20.
    b[SETTINGS_FRAME_RATE] = g_frameInterval == 17 ? 1 : 0;
    b[SETTINGS_TEXT_SPEED] = (uint8_t)g_textSpeed;
    // Both global records are set before the write, so the new values hold for the next game start
    // even if the file can't be written.
    g_settingsRecord = r;
    // A later game start (after a language change) applies these values, not those of program start.
    g_settings = r;
    return Settings_Write(&g_settingsRecord);
}

void Settings_ApplyScreen(const SettingsRecord* record) {
    SettingsRecord defaults;
    // Has to come before the assignments below, because it reads the same globals. A pixel-grid
    // byte out of range thus keeps the current setting.
    Settings_DefaultScreen(&defaults);
    const uint8_t mag = record->bytes[SETTINGS_MAGNIFICATION];
    // A byte of 0 or 5 lies outside 1 to 4 and leaves the magnification alone.
    if (mag >= kRanges[SETTINGS_MAGNIFICATION].low && mag <= kRanges[SETTINGS_MAGNIFICATION].high) {
        g_magnification = (int8_t)mag;
    }
    g_widescreen = Checked(*record, defaults, SETTINGS_WIDESCREEN) != 0 ? 1 : 0;
    g_pixelGrid = Checked(*record, defaults, SETTINGS_PIXEL_GRID) != 0 ? 1 : 0;
    g_mobileUi = Checked(*record, defaults, SETTINGS_MOBILE_UI) != 0 ? 1 : 0;
    g_fullScreen = Checked(*record, defaults, SETTINGS_FULL_SCREEN);
    if (g_langSetting) {
        // The folder becomes part of every text file's path.
        const bool usable = IsUsableFolder(g_langFolderName, record->bytes[SETTINGS_NAME_LENGTH]);
        // Index and folder fall back together, so a refused name can't leave one language's index
        // with another's folder.
        g_langSetting->SetIndexAndSave(usable ? record->bytes[SETTINGS_LANGUAGE] : 0);
        g_langSetting->SetFolder(usable ? g_langFolderName : g_defaultLangFolder);
    }
    for (int i = 0; i < 3; ++i) {
        // Every byte is a valid colour part, so there is no range check; 0 to 255 becomes 0 to 1.
        g_bgColor[i] = (float)record->bytes[(size_t)(SETTINGS_BG_COLOR + i)] / 255.0f;
        g_frameColor[i] = record->bytes[(size_t)(SETTINGS_FRAME_COLOR + i)];
    }
}

void Settings_ApplySound(const SettingsRecord* record) {
    SettingsRecord defaults;
    Settings_DefaultSound(&defaults);
    Settings_DefaultInput(&defaults);
    Settings_DefaultTiming(&defaults);
    auto value = [&](int byte) { return Checked(*record, defaults, byte); };
    // An absent owner is skipped; its bytes stay in the record, and Settings_Save keeps them.
    if (g_tunePlayer) {
        g_tunePlayer->SetVolume((float)value(SETTINGS_TUNE_VOLUME) / 100.0f);
        g_tunePlayer->SetDisabled(value(SETTINGS_TUNE_OFF) != 0);
    }
    if (g_bgmPlayer) {
        g_bgmPlayer->SetVolume((float)value(SETTINGS_SEQ_VOLUME));
        g_bgmPlayer->SetDisabled(value(SETTINGS_SEQ_OFF) != 0);
    }
    if (g_seBank) {
        const float volume = (float)value(SETTINGS_SE_VOLUME) / 100.0f;
        g_seBank->SetEffectVolume(volume);
        g_seBank->SetMute(value(SETTINGS_SE_MUTE) != 0);
        // The effects already loaded take the volume too, muted or not.
        for (int32_t slot = SE_FIRST_EFFECT; slot < (int32_t)g_seBank->GetSlotCount(); ++slot) {
            g_seBank->SetVolumeNow(slot, volume);
        }
    }
    if (g_touchPad) {
        g_touchPad->SetStyle(value(SETTINGS_PAD_STYLE), false);
        g_touchPad->SetLayout(value(SETTINGS_PAD_LAYOUT), false);
    }
    g_frameInterval = value(SETTINGS_FRAME_RATE) != 0 ? 17 : 20;
    // The range table lets only 1 to 9 through, so the speed never becomes 0 here.
    g_textSpeed = value(SETTINGS_TEXT_SPEED);
}
