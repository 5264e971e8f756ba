// "settings.bin": defaults, the file's form, both applies and the values that are refused.
#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "game/game_main.h"
#include "game/settings.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"
#include "support/test_env.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A good record: every byte different from its default, the folder "text_JP".
const std::vector<uint8_t> kGoodBytes = {40, 1, 100, 1,  60, 1,  2,  1,  3, 0, 1, 1,
                                         0,  1, 10,  20, 30, 40, 50, 60, 0, 7, 7};
// `FileOf` puts this name's length into the file by itself, so the closing 7 in the bytes above is
// dropped and written again.
const std::string kGoodName = "text_JP";

// Builds the image of a settings file: 22 setting bytes, one byte with the name's length, then the
// name without a closing zero. With the good record and "text_JP" that is 22 + 1 + 7 = 30 bytes.
// The length is one byte, so a name may have at most 255 characters here.
std::vector<uint8_t> FileOf(std::vector<uint8_t> bytes, const std::string& name) {
    // The records above have 23 entries, the last being the name's length. Cutting to 22 removes
    // it, so the length pushed next always matches the name that follows, even when a test passes
    // another name.
    bytes.resize(SETTINGS_FILE_BYTES);
    bytes.push_back((uint8_t)name.size());
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

// Runs the settings code without starting the game. The fixture builds the players, the effect
// bank, the pad and the language object itself and hangs them on the globals, through which the
// tests' loads, saves and applies reach them. A test that replaces one of these objects must also
// set its global again.
class SettingsTest : public HeadlessTest {
protected:
    // The globals outlive a test, so everything the settings can change is first put to a known
    // value. The tests rely on these numbers: magnification 2, widescreen on and 17 ms all differ
    // from what the good file holds, which makes an applied file visible.
    void SetUp() override {
        HeadlessTest::SetUp();
        g_magnification = 2;
        g_widescreen = 1;
        g_fullScreen = 0;
        g_mobileUi = 0;
        g_pixelGrid = 0;
        g_frameInterval = 17;
        g_textSpeed = 3;
        g_settings = SettingsRecord();
        // Emptied so that a folder name found later must come from a load or from the defaults and
        // not from the test before.
        g_langFolderName[0] = 0;
        g_langSetting = new LangSetting;
        tune = std::make_unique<TunePlayer>();
        bgm = std::make_unique<BgmPlayer>();
        bank = std::make_unique<SeBank>(SE_SLOT_COUNT);
        pad = std::make_unique<TouchPad>(320.0f, 480.0f, 0);
        g_tunePlayer = tune.get();
        g_bgmPlayer = bgm.get();
        g_seBank = bank.get();
        g_touchPad = pad.get();
        g_errorInfo->Reset(); // the pad's picture is not in this folder
    }
    // The globals are cleared before the objects they point to are destroyed, so nothing that runs
    // during the destruction or in the base class can follow a dangling pointer. The objects go in
    // the reverse order of their creation.
    void TearDown() override {
        g_tunePlayer = nullptr;
        g_bgmPlayer = nullptr;
        g_seBank = nullptr;
        g_touchPad = nullptr;
        pad.reset();
        bank.reset();
        bgm.reset();
        tune.reset();
        // Unlike the four objects above, this one has no smart pointer in the fixture: the global
        // itself is the owner.
        delete g_langSetting;
        g_langSetting = nullptr;
        // Put back for the tests of other fixtures that run later in the same process and read
        // these globals.
        g_widescreen = 1;
        g_magnification = 2;
        g_frameInterval = 17;
        HeadlessTest::TearDown();
    }

    // The start-up's reading, then both applies.
    void LoadAndApply() {
        // A failed load can leave bytes of a broken file behind, so its result decides whether the
        // whole record is replaced by the defaults. Both applies then work from one complete
        // record, whichever way it was filled.
        if (!Settings_Load(&g_settings)) {
            Settings_Defaults(&g_settings);
        }
        Settings_ApplyScreen(&g_settings);
        Settings_ApplySound(&g_settings);
    }

    // These own the objects; the globals only borrow them, so each must stay alive as long as its
    // global is set.
    std::unique_ptr<TunePlayer> tune;
    std::unique_ptr<BgmPlayer> bgm;
    std::unique_ptr<SeBank> bank;
    std::unique_ptr<TouchPad> pad;
};

// Checks the defaults twice: as raw bytes in the record and as values in the running objects. No
// error may be set, since a missing file is the normal state of a first run.
TEST_F(SettingsTest, WithoutAFileTheDefaultsAreAppliedSilently) {
    // Differs from the 2 of the set-up, to show that the default magnification is copied from the
    // running value and is no constant: the 3 comes back in the record and again after the apply.
    g_magnification = 3;
    EXPECT_FALSE(Settings_Load(&g_settings));
    Settings_Defaults(&g_settings);
    const std::vector<uint8_t> expected = {85, 0, 113, 0,  100, 0,  0,  0,  3, 1, 0, 0,
                                           0,  0, 2,   18, 56,  18, 33, 85, 1, 3, 7};
    EXPECT_EQ(std::vector<uint8_t>(g_settings.bytes.begin(), g_settings.bytes.end()), expected);
    // The folder name is kept beside the record, which holds just its length: the last byte above
    // is 7, for "text_EN".
    EXPECT_STREQ(g_langFolderName, "text_EN");

    // Moved away from 17 so that the 17 expected below must have been written by an apply.
    g_frameInterval = 20;
    Settings_ApplyScreen(&g_settings);
    Settings_ApplySound(&g_settings);
    // The tune and effect volumes are stored as percent and applied as fractions: 85 becomes 0.85
    // and 100 becomes 1.0. The sequencer volume goes over unscaled, 113 as 113.0.
    EXPECT_FLOAT_EQ(tune->GetVolume(), 0.85f);
    EXPECT_FALSE(tune->IsDisabled());
    EXPECT_FLOAT_EQ(bgm->GetVolume(), 113.0f);
    EXPECT_FALSE(bgm->IsDisabled());
    EXPECT_FLOAT_EQ(bank->GetEffectVolume(), 1.0f);
    EXPECT_FALSE(bank->IsMuted());
    EXPECT_EQ(pad->GetStyle(), 0);
    EXPECT_EQ(pad->GetLayout(), 0);
    EXPECT_EQ(g_magnification, 3) << "the screen defaults are the running values";
    EXPECT_EQ(g_widescreen, 1);
    EXPECT_EQ(g_langSetting->GetIndex(), 0);
    EXPECT_STREQ(g_langSetting->GetFolder(), "text_EN");
    // The background colour is applied as fractions of 255, while the frame colour stays in bytes.
    // A change to one must not copy the scaling of the other.
    EXPECT_FLOAT_EQ(g_bgColor[0], 2 / 255.0f);
    EXPECT_FLOAT_EQ(g_bgColor[2], 56 / 255.0f);
    EXPECT_EQ(std::vector<uint8_t>(g_frameColor, g_frameColor + 3), (std::vector<uint8_t>{18, 33, 85}));
    EXPECT_EQ(g_frameInterval, 17);
    EXPECT_EQ(g_textSpeed, 3);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// The counterpart of the defaults test: nearly every value here differs both from the set-up and
// from the defaults, so a setting that is skipped or applied from the wrong byte shows up.
TEST_F(SettingsTest, AGoodFileIsAppliedWhole) {
    folder->WriteResource("profile/settings.bin", FileOf(kGoodBytes, kGoodName));
    LoadAndApply();
    EXPECT_FLOAT_EQ(tune->GetVolume(), 0.40f);
    EXPECT_TRUE(tune->IsDisabled());
    EXPECT_FLOAT_EQ(bgm->GetVolume(), 100.0f);
    EXPECT_TRUE(bgm->IsDisabled());
    EXPECT_FLOAT_EQ(bank->GetEffectVolume(), 0.60f);
    EXPECT_TRUE(bank->IsMuted());
    // Setting the bank's volume is not enough: it must also reach the slots. Slots 6 and 7 lie on
    // the two sides of the border between instruments and effects, so a shifted start of the loop
    // fails one of the two checks.
    EXPECT_FLOAT_EQ(bank->GetSlot(7)->lastVolume, 0.60f) << "the loaded effects take the volume";
    EXPECT_FLOAT_EQ(bank->GetSlot(59)->lastVolume, 0.60f);
    EXPECT_FLOAT_EQ(bank->GetSlot(6)->lastVolume, 0.0f) << "the sequencer's instruments keep theirs";
    EXPECT_EQ(pad->GetStyle(), 2);
    EXPECT_EQ(pad->GetLayout(), 1);
    EXPECT_EQ(g_magnification, 3);
    EXPECT_EQ(g_widescreen, 0);
    EXPECT_EQ(g_pixelGrid, 1);
    EXPECT_EQ(g_mobileUi, 1);
    EXPECT_EQ(g_langSetting->GetIndex(), 1);
    EXPECT_STREQ(g_langSetting->GetFolder(), "text_JP");
    // The language index is also kept in a file of its own, one byte long, and taking over the
    // settings brings that file into line.
    EXPECT_EQ(folder->ReadResource("profile/lang"), std::vector<uint8_t>{1});
    EXPECT_FLOAT_EQ(g_bgColor[1], 20 / 255.0f);
    EXPECT_EQ(g_frameColor[2], 60);
    // The record stores a choice and not milliseconds: byte 0 stands for 20 ms, byte 1 for 17 ms.
    EXPECT_EQ(g_frameInterval, 20);
    EXPECT_EQ(g_textSpeed, 7);
}

// The values are changed on the running objects and globals and not in the record, so this shows
// that a save collects the current state first and then writes it.
TEST_F(SettingsTest, SaveWritesTwentyTwoBytesTheLengthAndTheName) {
    bgm->SetVolume(128.0f);
    tune->SetVolume(0.5f);
    bank->SetEffectVolume(0.25f);
    pad->SetStyle(3, false);
    // Index and folder are separate values of the language object, and the file carries both, so
    // both are set.
    g_langSetting->SetIndexAndSave(1);
    g_langSetting->SetFolder("text_JP");
    g_bgColor[0] = 1.0f;
    g_frameColor[1] = 200;
    g_frameInterval = 20;
    g_textSpeed = 9;
    ASSERT_TRUE(Settings_Save());
    const std::vector<uint8_t> file = folder->ReadResource("profile/settings.bin");
    // 22 setting bytes and the length byte make 23, and "text_JP" adds 7. The name has no closing
    // zero, so a reader must rely on the length byte.
    ASSERT_EQ(file.size(), 23u + 7u);
    // The volume 128 fills the top bit of its byte. Read as a signed byte it would become -128,
    // which is why the way back is tested below as well.
    EXPECT_EQ(file[SETTINGS_SEQ_VOLUME], 0x80);
    // Fractions turn into percent on the way out: 0.5 gives 50 and 0.25 gives 25.
    EXPECT_EQ(file[SETTINGS_TUNE_VOLUME], 50);
    EXPECT_EQ(file[SETTINGS_SE_VOLUME], 25);
    EXPECT_EQ(file[SETTINGS_PAD_STYLE], 3);
    EXPECT_EQ(file[SETTINGS_MAGNIFICATION], 2);
    EXPECT_EQ(file[SETTINGS_WIDESCREEN], 1);
    EXPECT_EQ(file[SETTINGS_LANGUAGE], 1);
    // The reverse of the apply: 1.0 times 255 is 255.
    EXPECT_EQ(file[SETTINGS_BG_COLOR], 255);
    EXPECT_EQ(file[SETTINGS_FRAME_COLOR + 1], 200);
    EXPECT_EQ(file[SETTINGS_FRAME_RATE], 0);
    EXPECT_EQ(file[SETTINGS_TEXT_SPEED], 9);
    EXPECT_EQ(file[22], 7);
    EXPECT_EQ(std::string(file.begin() + 23, file.end()), "text_JP");

    // Read back in a later run: 0x80 is the sequencer volume 128 again.
    g_settings = SettingsRecord();
    // The record is empty and the player stands at 50, so the 128 expected below can come from
    // nowhere but the file.
    bgm->SetVolume(50.0f);
    ASSERT_TRUE(Settings_Load(&g_settings));
    EXPECT_STREQ(g_langFolderName, "text_JP");
    Settings_ApplySound(&g_settings);
    EXPECT_FLOAT_EQ(bgm->GetVolume(), 128.0f);
    EXPECT_EQ(g_textSpeed, 9);
}

// The start of a game applies the record in memory and does not read the file again. A save must
// therefore refresh that record too, or a restart would bring back the volume 100 from the file
// read at start-up.
TEST_F(SettingsTest, AGameStartAfterASaveAppliesTheSavedValues) {
    folder->WriteResource("profile/settings.bin", FileOf(kGoodBytes, kGoodName));
    LoadAndApply();
    // An option page changes the volume and saves; the language change that follows restarts the game.
    bgm->SetVolume(64.0f);
    ASSERT_TRUE(Settings_Save());
    // Stands for the restart, which makes a new player that knows nothing of the 64 set on the old
    // one.
    bgm = std::make_unique<BgmPlayer>();
    // The old player was destroyed by the assignment above, so the global has to be moved before
    // any settings call uses it.
    g_bgmPlayer = bgm.get();
    Settings_ApplySound(&g_settings);
    EXPECT_FLOAT_EQ(bgm->GetVolume(), 64.0f);
    // A save leaves both records in memory with the same bytes, so it makes no difference which of
    // them is read afterwards.
    EXPECT_EQ(g_settingsRecord.bytes, g_settings.bytes);
}

// A file counts only when it is complete. One cut short by a single byte is treated like none at
// all, and no part of what was read reaches the game.
TEST_F(SettingsTest, ShortFilesAreFailedLoadsAndGiveTheDefaultsEverywhere) {
    const std::vector<uint8_t> whole = FileOf(kGoodBytes, kGoodName);
    // The sizes are an empty file, one byte short of the settings, settings without the length, a
    // length without a name, and 29 of 30 bytes, where the name lacks its last letter.
    for (size_t size : {size_t(0), size_t(21), size_t(22), size_t(23), whole.size() - 1}) {
        SCOPED_TRACE(size);
        folder->WriteResource("profile/settings.bin",
                              std::vector<uint8_t>(whole.begin(), whole.begin() + size));
        // The default magnification is the running one, so it is set again in each round; a 3
        // afterwards would have come from the broken file.
        g_magnification = 2;
        // Asked directly for the result, because `LoadAndApply` loads once more but hides whether
        // that succeeded.
        EXPECT_FALSE(Settings_Load(&g_settings));
        LoadAndApply();
        EXPECT_FLOAT_EQ(tune->GetVolume(), 0.85f) << "the bytes that were read are not used";
        EXPECT_EQ(g_textSpeed, 3);
        EXPECT_EQ(g_magnification, 2);
        EXPECT_STREQ(g_langSetting->GetFolder(), "text_EN");
        EXPECT_EQ(g_langSetting->GetIndex(), 0);
        EXPECT_FALSE(g_errorInfo->IsSet());
    }
}

// A bad byte costs just its own setting. Each case spoils one byte of the good file; that setting
// must fall back while the others still take the file's values. The fallback is the default, which
// for magnification and widescreen is the running value.
TEST_F(SettingsTest, OutOfRangeBytesAreNotApplied) {
    struct Case {
        // Index into the record, also used below to choose between the fallback and the file's
        // value.
        int byte;
        uint8_t value;
        const char* what;
    } cases[] = {
        {SETTINGS_TUNE_VOLUME, 101, "tune volume"},
        {SETTINGS_TUNE_OFF, 2, "tune off"},
        {SETTINGS_SEQ_VOLUME, 27, "sequencer volume"},
        {SETTINGS_SEQ_VOLUME, 129, "sequencer volume"},
        {SETTINGS_SEQ_OFF, 255, "sequencer off"},
        {SETTINGS_SE_VOLUME, 200, "effect volume"},
        {SETTINGS_SE_MUTE, 3, "effects muted"},
        {SETTINGS_PAD_STYLE, 4, "style"},
        {SETTINGS_PAD_LAYOUT, 3, "layout"},
        {SETTINGS_MAGNIFICATION, 0, "magnification"},
        {SETTINGS_MAGNIFICATION, 200, "magnification"},
        {SETTINGS_WIDESCREEN, 2, "widescreen"},
        {SETTINGS_PIXEL_GRID, 9, "pixel grid"},
        {SETTINGS_MOBILE_UI, 128, "Mobile UI"},
        {SETTINGS_FULL_SCREEN, 2, "full screen"},
        {SETTINGS_FRAME_RATE, 2, "frame rate"},
        {SETTINGS_TEXT_SPEED, 0, "text speed"},
        {SETTINGS_TEXT_SPEED, 10, "text speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << (int)c.value);
        // A fresh copy for each case, so that the bad bytes do not add up.
        std::vector<uint8_t> bytes = kGoodBytes;
        bytes[(size_t)c.byte] = c.value;
        folder->WriteResource("profile/settings.bin", FileOf(bytes, kGoodName));
        // Set against the good file in each round, since the round before has applied it. With
        // magnification 1, a result of 1 means refused and 3 means applied; a leftover 3 would
        // hide a refusal.
        g_magnification = 1;
        g_widescreen = 1;
        g_pixelGrid = 0;
        g_mobileUi = 0;
        g_fullScreen = 0;
        LoadAndApply();
        const float volumes[3] = {tune->GetVolume(), bgm->GetVolume(), bank->GetEffectVolume()};
        const bool switches[3] = {tune->IsDisabled(), bgm->IsDisabled(), bank->IsMuted()};
        // For the byte 101, the tune volume must be the default 0.85, neither 1.01 nor a clamped
        // 1.0. In the other cases the file's 40 arrives as 0.40.
        EXPECT_FLOAT_EQ(volumes[0], c.byte == SETTINGS_TUNE_VOLUME ? 0.85f : 0.40f);
        // The good file has this switch on and the default is off. A byte of 2 must not pass as
        // "not zero, so on", hence the expected value is false exactly in the switch's own case.
        EXPECT_EQ(switches[0], c.byte != SETTINGS_TUNE_OFF);
        // Both limits are tried: 27 and 129 are refused and give 113, while the file's 100 is
        // taken.
        EXPECT_FLOAT_EQ(volumes[1], c.byte == SETTINGS_SEQ_VOLUME ? 113.0f : 100.0f);
        EXPECT_EQ(switches[1], c.byte != SETTINGS_SEQ_OFF);
        EXPECT_FLOAT_EQ(volumes[2], c.byte == SETTINGS_SE_VOLUME ? 1.0f : 0.60f);
        EXPECT_EQ(switches[2], c.byte != SETTINGS_SE_MUTE);
        EXPECT_EQ(pad->GetStyle(), c.byte == SETTINGS_PAD_STYLE ? 0 : 2);
        EXPECT_EQ(pad->GetLayout(), c.byte == SETTINGS_PAD_LAYOUT ? 0 : 1);
        EXPECT_EQ(g_magnification, c.byte == SETTINGS_MAGNIFICATION ? 1 : 3) << "a bad one stays";
        EXPECT_EQ(g_widescreen, c.byte == SETTINGS_WIDESCREEN ? 1 : 0) << "the default: the running flag";
        EXPECT_EQ(g_pixelGrid, c.byte == SETTINGS_PIXEL_GRID ? 0 : 1);
        EXPECT_EQ(g_mobileUi, c.byte == SETTINGS_MOBILE_UI ? 0 : 1);
        // The good byte and the fallback are both 0 here, so what this catches is a byte of 2
        // being taken for on.
        EXPECT_EQ(g_fullScreen, 0);
        EXPECT_EQ(g_frameInterval, c.byte == SETTINGS_FRAME_RATE ? 17 : 20)
            << "a frame-rate byte of 2 is 17 ms";
        // 0 and 10 are refused and leave 3; the good file gives 7.
        EXPECT_EQ(g_textSpeed, c.byte == SETTINGS_TEXT_SPEED ? 3 : 7);
        // The folder name is judged apart from the setting bytes, so a bad byte elsewhere does not
        // cost the language.
        EXPECT_STREQ(g_langSetting->GetFolder(), "text_JP");
    }
}

// The name picks a folder, so separators and the parent folder are refused along with wrong
// lengths. The length byte always fits the name here, which means that a refusal comes from the
// name itself and not from a file that ends too early.
TEST_F(SettingsTest, OnlyAPlainFolderNameOfOneToFifteenBytesIsTaken) {
    struct Case {
        // A `std::string` and not a C string, because one of the names contains a zero byte: as a
        // C string "te\0t" would shrink to the acceptable "te".
        std::string name;
        bool taken;
    } cases[] = {
        {"text_JP", true},
        {"x", true},
        {"fifteen_chars15", true},
        {"sixteen_chars_16", false},
        {"", false},
        {"..", false},
        {"../profile", false},
        {"a/b", false},
        {"a\\b", false},
        {std::string(255, 'n'), false},
        {std::string("te\0t", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder->WriteResource("profile/settings.bin", FileOf(kGoodBytes, c.name));
        // A folder that neither outcome produces, so the check below cannot pass on a leftover.
        g_langSetting->SetFolder("text_XX");
        LoadAndApply();
        EXPECT_STREQ(g_langSetting->GetFolder(), c.taken ? c.name.c_str() : "text_EN");
        // The good bytes ask for language 1, yet with a refused name the index falls back to 0 as
        // well. Folder and index have to change together, or the index would speak of one language
        // and the folder of another.
        EXPECT_EQ(g_langSetting->GetIndex(), c.taken ? 1 : 0);
        EXPECT_EQ(folder->ReadResource("profile/lang"), std::vector<uint8_t>{(uint8_t)(c.taken ? 1 : 0)});
    }
}

// Two ways to fail, a record that may not be written and a profile folder that is gone. Both must
// return false and set the same error text.
TEST_F(SettingsTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const std::vector<uint8_t> old = FileOf(kGoodBytes, kGoodName);
    folder->WriteResource("profile/settings.bin", old);
    // Without a folder name the record is no settings file.
    SettingsRecord record = g_settings;
    // A length of 0 would make a file that the load refuses, so it is turned down when writing and
    // the good file stays.
    record.bytes[SETTINGS_NAME_LENGTH] = 0;
    EXPECT_FALSE(Settings_Write(&record));
    EXPECT_STREQ(g_errorInfo->GetText(), "settings save ()");
    EXPECT_EQ(folder->ReadResource("profile/settings.bin"), old);
    // The refusal may not leave a temporary file beside the old one either.
    EXPECT_FALSE(folder->ResourceExists("profile/settings.bin.tmp"));

    // Clears the first error, so the text checked at the end must come from the second failure.
    g_errorInfo->Reset();
    std::filesystem::remove_all(folder->Resource("profile"));
    EXPECT_FALSE(Settings_Save());
    EXPECT_STREQ(g_errorInfo->GetText(), "settings save ()");
}

// The settings in the game's own steps: read and applied at system initialisation, applied at each start.
class SettingsGameTest : public HeadlessTest {
protected:
    // This fixture starts the real game, which needs its data files; the fixture above gets by
    // without them.
    bool WantsSampleResources() const override { return true; }
    // Sets just the globals, because the players, the pad and the language object are made by the
    // game here. The main window must exist before a test calls `Game_InitSystem`.
    void SetUp() override {
        HeadlessTest::SetUp();
        g_magnification = 2;
        g_widescreen = 1;
        g_mobileUi = 0;
        g_pixelGrid = 0;
        g_fullScreen = 0;
        ASSERT_TRUE(MakeMainWindow());
        delete g_errorInfo; // the game makes its own
        // Set to null after the delete, so that no freed object stays behind the global until the
        // game has made its own.
        g_errorInfo = nullptr;
    }
    // The game is ended while its window still exists, and the base class comes last. The globals
    // are put back because the file applied here leaves 3, 0, 20 ms and speed 7 behind.
    void TearDown() override {
        Game_End();
        FreeMainWindow();
        g_magnification = 2;
        g_widescreen = 1;
        g_mobileUi = 0;
        g_pixelGrid = 0;
        g_frameInterval = 17;
        g_textSpeed = 3;
        HeadlessTest::TearDown();
    }
};

// Follows the settings through the real order of calls: system initialisation reads the file and
// already applies screen and language, while the sound and pad values are looked at after the
// start.
TEST_F(SettingsGameTest, StartUpAppliesTheFileAndEveryGameStartTheLatestSave) {
    std::vector<uint8_t> bytes = kGoodBytes;
    bytes[SETTINGS_MOBILE_UI] = 0;
    folder->WriteResource("profile/settings.bin", FileOf(bytes, kGoodName));
    ASSERT_TRUE(Game_InitSystem());
    EXPECT_EQ(g_magnification, 3);
    EXPECT_EQ(g_widescreen, 0);
    EXPECT_STREQ(g_langSetting->GetFolder(), "text_JP");
    EXPECT_EQ(g_frameColor[1], 50);
    Game_ShowLoading();
    Game_Start();
    EXPECT_FLOAT_EQ(g_bgmPlayer->GetVolume(), 100.0f);
    EXPECT_TRUE(g_tunePlayer->IsDisabled());
    EXPECT_EQ(g_touchPad->GetStyle(), 2);
    EXPECT_FLOAT_EQ(g_seBank->GetSlot(30)->lastVolume, 0.60f);
    EXPECT_EQ(g_frameInterval, 20);
    EXPECT_EQ(g_textSpeed, 7);

    // An option page saves a new volume; the restart of a language change keeps it.
    g_bgmPlayer->SetVolume(64.0f);
    // Also refreshes the record in memory, from which the second start below takes its values.
    ASSERT_TRUE(Settings_Save());
    Game_ShowLoading();
    Game_Start();
    EXPECT_FLOAT_EQ(g_bgmPlayer->GetVolume(), 64.0f);
    // The pad style was not changed by hand. It survives because the save wrote down the running
    // style, which was still the file's 2.
    EXPECT_EQ(g_touchPad->GetStyle(), 2);
}

} // namespace
