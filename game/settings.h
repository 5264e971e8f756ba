// The player's options ("settings.bin" of the folder "profile"): volumes and switches of the music and the
// sound effects, touch-pad style and layout, screen options, language, colours, frame rate and text speed.
// Read once at program start into g_settings; the screen, language and colour values are applied before the
// main loop, the sound, input and timing values at every game start. The option scenes save a record
// gathered from the running game.
#pragma once

#include <array>
#include <cstdint>

constexpr int SETTINGS_RECORD_SIZE = 23;
constexpr int SETTINGS_FILE_BYTES = 22; // the record's bytes written before the name's length
constexpr int SETTINGS_NAME_SIZE = 256; // the name buffer takes any length byte and the terminator
constexpr int SETTINGS_FOLDER_MAX = 15; // the longest folder name the language setting holds

// Byte numbers of the record.
enum : int {
    SETTINGS_TUNE_VOLUME = 0, // volume x 100
    SETTINGS_TUNE_OFF = 1,
    SETTINGS_SEQ_VOLUME = 2,
    SETTINGS_SEQ_OFF = 3,
    SETTINGS_SE_VOLUME = 4, // volume x 100
    SETTINGS_SE_MUTE = 5,
    SETTINGS_PAD_STYLE = 6,
    SETTINGS_PAD_LAYOUT = 7,
    SETTINGS_MAGNIFICATION = 8,
    SETTINGS_WIDESCREEN = 9,
    SETTINGS_PIXEL_GRID = 10,
    SETTINGS_MOBILE_UI = 11,
    SETTINGS_FULL_SCREEN = 12,
    SETTINGS_LANGUAGE = 13,
    SETTINGS_BG_COLOR = 14,    // 14, 15, 16: red, green, blue
    SETTINGS_FRAME_COLOR = 17, // 17, 18, 19: red, green, blue
    SETTINGS_FRAME_RATE = 20,  // 1: 17 ms, 0: 20 ms
    SETTINGS_TEXT_SPEED = 21,
    SETTINGS_NAME_LENGTH = 22,
};

struct SettingsRecord {
    std::array<uint8_t, SETTINGS_RECORD_SIZE> bytes{};
};

extern SettingsRecord g_settings;                 // read at program start (and what every game start applies)
extern SettingsRecord g_settingsRecord;           // gathered for saving
extern char g_langFolderName[SETTINGS_NAME_SIZE]; // the language folder's name, shared by both records
// Frames per glyph of event text, 1 to 9 (3 by default); the event reader starts every event with it.
extern int32_t g_textSpeed;

// All 23 bytes and the name buffer ("text_EN"), by the six parts below in this order.
void Settings_Defaults(SettingsRecord* record);
void Settings_DefaultSound(SettingsRecord* record);    // bytes 0 to 5
void Settings_DefaultInput(SettingsRecord* record);    // bytes 6, 7
void Settings_DefaultScreen(SettingsRecord* record);   // bytes 8 to 12, from the running screen
void Settings_DefaultLanguage(SettingsRecord* record); // bytes 13, 22 and the name buffer
void Settings_DefaultColors(SettingsRecord* record);   // bytes 14 to 19
void Settings_DefaultTiming(SettingsRecord* record);   // bytes 20, 21

// Reads "settings.bin": 22 bytes, the name's length, the name into the name buffer. True only when every
// read was complete.
bool Settings_Load(SettingsRecord* record);
// Gathers the running values into g_settingsRecord (and g_settings, so that a later game start applies
// them) and writes the file.
bool Settings_Save();
// Writes the record and the name; a failure is reported as "settings save ()" and leaves the file as it
// was.
bool Settings_Write(const SettingsRecord* record);

// Screen flags, language index and folder, background and frame colours. A byte out of its range is not
// applied (the magnification stays, the others take their defaults); only a plain folder name of 1 to 15
// bytes is taken, otherwise language 0 and "text_EN".
void Settings_ApplyScreen(const SettingsRecord* record);
// Volumes and switches, touch-pad style and layout, frame interval and text speed, in the table's order;
// out-of-range bytes take their defaults. The effect volume also goes to every effect slot.
void Settings_ApplySound(const SettingsRecord* record);
