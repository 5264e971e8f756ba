// The option pages, the sound test, the languages, the shop and the debug overlay through WinMain on the
// headless back end, fed pad scripts with key messages and dropped files. Each run starts in a process of
// its own; two runs give the same back-buffer hashes at every checkpoint.
#include "app/app_shell.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/debug_overlay.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/settings.h"
#include "game/status_bar.h"
#include "platform/headless/headless.h"
#include "sound/bgm_player.h"
#include "sound/tune_player.h"
#include "support/game_env.h"
#include "support/replay_env.h"
#include "units/mpc.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Plays two pad scripts, one through the option pages and one through the shops, and checks the
// state recorded at each named checkpoint. The parent test first writes a saved game, then starts
// two runs of each script; a child picks its script from an environment variable and hands it to
// Replay_RunHere with OptionFields as the recorder. The parent gets the checkpoints back in its
// jobs, checks the first run of each script against the tables and numbers below, and compares the
// second with it by hash. The scripts, the scene tables and the checks share checkpoint names and
// must change together.
constexpr int32_t BUBBLE_SHOT = 1, STONE = 2, SMALL_WORM = 6;

// The options from the title: each page changed and left (volume, screen, colours), the buttons page with
// a key capture by key messages and the new Swim key, the sound test with a dropped piece, the overlay's
// pages by F1, then Japanese and back; the options are always entered with the cursor on the first page.
const std::string OPTIONS_SCRIPT = R"(
40 -                @title
tap Down 2
1 Swim              # Options
10 -                @options
1 Swim              # Volume
10 -                @volume
1 Left              # tunes 0.85 -> 0.84
3 -
tap Down
1 Right             # sequencer 113 -> 114
3 -                 @volume-changed
1 Shot
10 -                @volume-left
tap Down 2
1 Swim              # Screen
10 -                @screen
tap Left            # 2x -> 1x
1 Swim
10 -                @screen-changed
1 Shot
10 -                @screen-left
tap Down 5
1 Swim              # Colours
10 -                @colour
1 Right             # background red: step 0 -> 1, 8
3 -
tap Down 6
1 Right             # text speed 3 -> 4
3 -
tap Down
1 Swim              # 50 frames a second
3 -                 @colour-changed
1 Shot
10 -                @colour-left
tap Down
1 Swim              # Buttons
10 -                @buttons
tap Swim @capture   # redefine the nine keys
tap key 0x49        # I: Up
tap key 0x4B        # K: Down
tap key 0x4A        # J: Left
tap key 0x4C        # L: Right
tap key 0x51        # Q: Swim
tap key 0x45        # E: Shot
tap key 0x52        # R: Item
tap key 0x54        # T: Map
tap key 0x50 @captured  # P: Menu
70 -                @capture-closed
tap Down 3
3 key 0x51 down     # the new Swim key on the back row
3 key 0x51 up
10 -                @buttons-left
tap Down 4
1 Swim              # Sound test
10 -                @soundtest
1 Swim              # "A little ditty"
40 -                @ditty
tap Shot            # the panel too
tap Down 3
1 Swim              # "Opening"
30 -                @opening
200 -               @opening-later
1 drop drop/tune.zuk
30 -                @dropped
1 Menu
20 -                @soundtest-left
2 key 0x70 down     # F1: page 1
2 key 0x70 up       @page1
2 key 0x70 down
2 key 0x70 up       @page2
2 key 0x70 down
2 key 0x70 up       @page3
2 key 0x70 down
2 key 0x70 up       @page4
2 key 0x70 down
2 key 0x70 up       @page5
2 key 0x70 down
2 key 0x70 up       @page6
2 key 0x70 down
2 key 0x70 up       @page0
tap Down 3
1 Swim              # Language
10 -                @language
tap Down            # Japanese
1 Swim
6 -                 @language-asked
tap Left            # Yes
1 Swim
2 -                 @language-changed
60 -                @title-jp
tap Down 2
1 Swim              # Options
10 -
tap Down 3
1 Swim              # Language
10 -                @language-jp
1 Swim              # English
6 -
tap Left            # Yes
1 Swim
62 -                @title-en
tap Down 2
1 Swim              # Options
10 -                @options-en
)" + Replay_QuitScript(6, "menu", "question");

// A saved game in the keeper's pen, loaded from the title: the keeper's shop "reef" (a purchase, a
// refusal, a sale, leaving), then the field trigger the purchase arms opens "deep".
const std::string SHOP_SCRIPT = R"(
40 -                @title
1 Swim              # Load
10 -                @profiles
1 Swim              # the saved slot
60 -                @loaded
5 Right+Swim        # over the sleeper
5 Right
5 Right+Swim
5 Right
5 Right+Swim
5 Right
40 Right            # and down onto the keeper
240 -               @keeper     # "Care to trade?"
1 Swim              # Trade
60 -                @reef
1 Swim              # Buy
10 -                @buy
1 Swim              # the bubble shot, held already
30 -                @exist
tap Down
1 Swim              # the stone
100 -               @stone-asked
1 Swim              # Yes
60 -                @bought
1 Swim              # Buy, the cursor still on the stone
10 -
tap Down 2
1 Swim              # the small worm
100 -               @worm-asked
tap Down            # No
1 Swim
30 -                @refused
1 Shot
10 -                @entrance
tap Down
1 Swim              # Sell
30 -                @sell
1 Swim              # the stone
150 -               @sell-asked
1 Swim              # Yes
60 -                @sold
1 Shot              # leave
60 -                @left
1 Swim              # "Come again!"
150 -               @trigger
1 Swim              # the rest of the text
60 -
1 Swim
60 -                @deep
1 Shot              # leave
60 -                @deep-left
1 Swim
30 -                @free
)" + Replay_QuitScript(6, "", "question");

// The checkpoint fields of these replays.
std::string Hex(const std::string& path) {
    // A file that cannot be opened reads as no bytes, so the result is "". The checks use this to
    // tell that a page has not written its file yet.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    char hex[4];
    // The unsigned type matters: as a signed char, a byte such as 0x84 would be widened to
    // ffffff84 and cut short by the four-character buffer.
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out += hex;
    }
    return out;
}

// Tries both names with each of the three extensions in the bgm folder and stops at the first file
// found. The drop checkpoint expects none.
bool AnyTempCopy() {
    const std::filesystem::path bgm = std::filesystem::path(g_resourceFolder) / "bgm";
    for (const char* name : {"temp1", "temp2"}) {
        for (const char* ext : {"zuk", "vmtune", "vmgdp"}) {
            if (std::filesystem::exists(bgm / (std::string(name) + "." + ext))) {
                return true;
            }
        }
    }
    return false;
}

// The event section the reader is in while it is active.
std::string Running() {
    // The status bit is asked first, so a checkpoint taken when no event runs records "" and not a
    // section name.
    const bool active = g_eveReader && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
    return active ? GameEnv_RunningSection() : "";
}

// Called for the checkpoints of both scripts, including those around a language restart, so the
// global objects are tested before use and an absent one is recorded as "", 0 or -1. The two
// settings files are read from disk, not from memory, which lets the checks tell a changed value
// from a saved one.
void OptionFields(ReplayCheckpoint* c) {
    const std::string profile = std::string(g_resourceFolder) + "/profile/";
    c->Set("settings", Hex(profile + "settings.bin"));
    c->Set("buttons", Hex(profile + "buttons.bin"));
    c->Set("error", g_errorInfo && g_errorInfo->IsSet() ? g_errorInfo->GetText() : "");
    c->Set("lang", g_langSetting ? g_langSetting->GetFolder() : "");
    c->Set("tune", g_tunePlayer && !g_tunePlayer->IsStopped() ? g_tunePlayer->GetName() : "");
    c->Set("bgm", g_bgmPlayer && !g_bgmPlayer->IsStopped() ? g_bgmPlayer->GetName() : "");
    // The half rounds to the nearest hundredth: a product a hair below 84 still gives 84 and is
    // not cut to 83.
    c->Set("tuneVolume", g_tunePlayer ? (int64_t)(g_tunePlayer->GetVolume() * 100 + 0.5f) : -1);
    c->Set("bgmVolume", g_bgmPlayer ? (int64_t)g_bgmPlayer->GetVolume() : -1);
    c->Set("interval", g_frameInterval);
    c->Set("textSpeed", g_textSpeed);
    c->Set("debug", g_debugMode);
    c->Set("money", g_money);
    c->Set("shop", SceneShop_GetState());
    c->Set("bubble", g_itemPlayer && g_itemPlayer->HasItem(BUBBLE_SHOT) ? 1 : 0);
    c->Set("stone", g_itemPlayer && g_itemPlayer->HasItem(STONE) ? 1 : 0);
    c->Set("worm", g_itemPlayer && g_itemPlayer->HasItem(SMALL_WORM) ? 1 : 0);
    c->Set("header", g_statusBar && g_statusBar->GetHeader() ? g_statusBar->GetHeader() : "");
    c->Set("tempCopy", AnyTempCopy() ? 1 : 0);
    // These fields exist only at checkpoints inside the sound test, so a check must not expect
    // them elsewhere.
    if (g_scene == SCENE_SOUNDTEST) {
        int32_t beat = 0, tempo = 0, measure = 0;
        SceneSouTest_GetShown(&beat, &tempo, &measure);
        c->Set("beat", beat);
        c->Set("tempo", tempo);
        c->Set("measure", measure);
        c->Set("playing", SceneSouTest_GetPlaying());
        c->Set("mode", SceneSouTest_GetMode());
        c->Set("dropName", SceneSouTest_GetDropName());
    }
    c->Set("eveState", g_eveReader ? g_eveReader->GetState() : -1);
    c->Set("section", Running());
    if (g_scene == SCENE_BUTTONS) {
        c->Set("capturing", SceneButtons_IsCapturing() ? 1 : 0);
    }
    // Whether the last half second sounded.
    int64_t loud = 0;
    // Sums the sizes of the samples, so the result is 0 only when every one of them is 0. The
    // negation is done in int, where even -32768 has a positive counterpart.
    for (int16_t s : Replay_RecentAudio()) {
        loud += s < 0 ? -s : s;
    }
    c->Set("loud", loud);
}

using ReplayOptionsTest = ReplayEnv;

// This is the body of a child process, started by name from the parent test. In an ordinary run of
// the test program it skips itself.
TEST_F(ReplayOptionsTest, OneRunInAProcessOfItsOwn) {
    if (!Replay_InChild()) {
        GTEST_SKIP() << "run by the replay checks";
    }
    ReplaySetup setup;
    const std::string which = Replay_Env("BRINNOCK_REPLAY_SCRIPT");
    if (which == "options") {
        setup.script = OPTIONS_SCRIPT;
    } else if (which == "shop") {
        setup.script = SHOP_SCRIPT;
        // The saved game goes to the shop run alone, although the parent sets the variable for
        // every job. The options run has to begin without "settings.bin", as its first check
        // expects.
        setup.profilesIn = Replay_Env("BRINNOCK_REPLAY_PROFILES_IN");
    }
    // An unknown or missing script name leaves the script empty and stops here, with the name in
    // the message.
    ASSERT_FALSE(setup.script.empty()) << which;
    setup.fields = OptionFields;
    setup.pullAudio = true;
    // Provides the file that the options script drops. It is a copy of a piece from the bgm folder
    // under another name, so the sound test has to show "tune", the name of the dropped file.
    setup.prepare = [](const TestProgramFolder& folder) {
        std::filesystem::create_directories(folder.Path() + "/drop");
        std::filesystem::copy_file(folder.Resource("bgm/fanfare.zuk"), folder.Path() + "/drop/tune.zuk");
    };
    Replay_RunHere(setup);
}

// The save the shop replay loads: a player who has earned 500 coins and holds the bubble shot in slot 0,
// in the keeper's pen at its entry from the first pen. Written by the game itself in `program`, then
// copied to `folder`.
void MakeKeeperSave(const TestProgramFolder& program, const std::string& folder) {
    ASSERT_TRUE(GameEnv_Start());
    ASSERT_TRUE(Prof_SetSlot(0));
    Prof_NewGame();
    // The event reader is ended after the new game and again after the field is loaded, so no
    // event section is running when the game is saved.
    g_eveReader->End();
    ASSERT_TRUE(g_field->Load("dmPen1", "FromPen0", "FromPen0"));
    g_eveReader->End();
    // Enough for the stone at 300, which leaves 200; selling it back for 180 gives the 380 checked
    // at the end.
    g_money = 500;
    // Holding the bubble shot beforehand is what makes the shop answer "shopExist" when the script
    // tries to buy it.
    ASSERT_TRUE(g_itemPlayer->AddItem(BUBBLE_SHOT));
    ASSERT_TRUE(g_itemPlayer->Equip(0, BUBBLE_SHOT));
    // A failed save is reported without leaving the function, so GameEnv_End still runs.
    EXPECT_TRUE(Prof_Save());
    GameEnv_End();
    std::filesystem::create_directories(folder);
    std::filesystem::copy(program.Resource("profile"), folder, std::filesystem::copy_options::recursive);
}

// The bytes of a file field.
std::vector<uint8_t> Bytes(const ReplayCheckpoint& c, const char* key) {
    // Reverses Hex two digits at a time: "5472" becomes 0x54, 0x72. Empty text gives no bytes, and
    // the loop condition keeps a lone last digit from being read as a pair.
    const std::string hex = c.Text(key);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// "settings.bin": 22 bytes, the folder name's length, the name.
void ExpectSettings(const ReplayCheckpoint& c, std::initializer_list<std::pair<int, int>> bytes,
                    const char* folder) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = Bytes(c, "settings");
    // For "text_EN" this is 23 + 7 = 30 bytes. The check has to stop the function on a mismatch,
    // because the lines below index up to byte 22 and build a string from byte 23 on.
    ASSERT_EQ(file.size(), 23 + std::strlen(folder));
    // Each pair is an offset and its value, so a caller names just the bytes its page is about and
    // the others stay unchecked.
    for (const auto& [at, value] : bytes) {
        EXPECT_EQ(file[(size_t)at], value) << "byte " << at;
    }
    EXPECT_EQ(file[22], std::strlen(folder));
    EXPECT_EQ(std::string(file.begin() + 23, file.end()), folder);
}

struct Expect {
    const char* name;
    int32_t scene;
};

// Compares the checkpoints with a table, position by position, after checking how the run ended.
// The error field must be empty at every one of them, so a problem is reported at the checkpoint
// where it first shows.
void ExpectScenes(const ReplayRun& run, const Expect* expected, size_t count) {
    Replay_ExpectQuitFromMenu(run);
    // Without equal counts the loop could index past the recorded checkpoints. A failure leaves
    // only this function, which is why the callers test the count again.
    ASSERT_EQ(run.checkpoints.size(), count);
    for (size_t i = 0; i < count; ++i) {
        const ReplayCheckpoint& c = run.checkpoints[i];
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.scene, expected[i].scene) << c.name;
        EXPECT_EQ(c.Text("error"), "") << c.name << ": the error record stays clear";
    }
}

// The order is that of the @ marks in OPTIONS_SCRIPT. The last two names are the ones handed to
// Replay_QuitScript, and the game is still in the options scene when they are taken.
constexpr Expect OPTIONS_SCENES[] = {
    {"title", SCENE_TITLE},
    {"options", SCENE_OPTIONS},
    {"volume", SCENE_VOLUME},
    {"volume-changed", SCENE_VOLUME},
    {"volume-left", SCENE_OPTIONS},
    {"screen", SCENE_SCREEN},
    {"screen-changed", SCENE_SCREEN},
    {"screen-left", SCENE_OPTIONS},
    {"colour", SCENE_COLOR},
    {"colour-changed", SCENE_COLOR},
    {"colour-left", SCENE_OPTIONS},
    {"buttons", SCENE_BUTTONS},
    {"capture", SCENE_BUTTONS},
    {"captured", SCENE_BUTTONS},
    {"capture-closed", SCENE_BUTTONS},
    {"buttons-left", SCENE_OPTIONS},
    {"soundtest", SCENE_SOUNDTEST},
    {"ditty", SCENE_SOUNDTEST},
    {"opening", SCENE_SOUNDTEST},
    {"opening-later", SCENE_SOUNDTEST},
    {"dropped", SCENE_SOUNDTEST},
    {"soundtest-left", SCENE_OPTIONS},
    {"page1", SCENE_OPTIONS},
    {"page2", SCENE_OPTIONS},
    {"page3", SCENE_OPTIONS},
    {"page4", SCENE_OPTIONS},
    {"page5", SCENE_OPTIONS},
    {"page6", SCENE_OPTIONS},
    {"page0", SCENE_OPTIONS},
    {"language", SCENE_LANGUAGE},
    {"language-asked", SCENE_LANGUAGE},
    {"language-changed", SCENE_LANGUAGE},
    {"title-jp", SCENE_TITLE},
    {"language-jp", SCENE_LANGUAGE},
    {"title-en", SCENE_TITLE},
    {"options-en", SCENE_OPTIONS},
    {"menu", SCENE_OPTIONS},
    {"question", SCENE_OPTIONS},
};

// Follows the @ marks of SHOP_SCRIPT in the same way. That script passes an empty first name to
// Replay_QuitScript, so only "question" is added at the end.
constexpr Expect SHOP_SCENES[] = {
    {"title", SCENE_TITLE},     {"profiles", SCENE_PROFILE}, {"loaded", SCENE_FIELD},
    {"keeper", SCENE_FIELD},    {"reef", SCENE_SHOP},        {"buy", SCENE_SHOP},
    {"exist", SCENE_SHOP},      {"stone-asked", SCENE_SHOP}, {"bought", SCENE_SHOP},
    {"worm-asked", SCENE_SHOP}, {"refused", SCENE_SHOP},     {"entrance", SCENE_SHOP},
    {"sell", SCENE_SHOP},       {"sell-asked", SCENE_SHOP},  {"sold", SCENE_SHOP},
    {"left", SCENE_FIELD},      {"trigger", SCENE_FIELD},    {"deep", SCENE_SHOP},
    {"deep-left", SCENE_FIELD}, {"free", SCENE_FIELD},       {"question", SCENE_FIELD},
};

// Follows the options script from page to page. Values set on an early page are expected again on
// later ones and after both restarts, so a new step in the script can shift numbers in several
// checks.
void CheckOptions(const ReplayRun& run) {
    ExpectScenes(run, OPTIONS_SCENES, std::size(OPTIONS_SCENES));
    // ExpectScenes has already reported the difference. Going on would look up names that an
    // incomplete run may not have.
    if (run.checkpoints.size() != std::size(OPTIONS_SCENES)) {
        return;
    }
    // Each page's change is in "settings.bin" once the page is left.
    EXPECT_EQ(run.At("volume-changed").Text("settings"), "") << "written only when the page is left";
    // One step down from 0.85 gives 84 and one step up from 113 gives 114. Byte 8 is still 2 here
    // and becomes 1 only after the screen page.
    ExpectSettings(run.At("volume-left"), {{0, 84}, {2, 114}, {8, 2}}, "text_EN");
    EXPECT_EQ(run.At("volume-left").Int("tuneVolume"), 84);
    EXPECT_EQ(run.At("volume-left").Int("bgmVolume"), 114);
    ExpectSettings(run.At("screen-left"), {{0, 84}, {2, 114}, {8, 1}}, "text_EN");
    EXPECT_NE(run.At("screen-changed").hash, run.At("screen").hash) << "the magnification changed";
    ExpectSettings(run.At("colour-left"), {{8, 1}, {14, 8}, {15, 18}, {16, 56}, {20, 0}, {21, 4}}, "text_EN");
    // One frame at 50 a second lasts 1000 / 50 = 20 milliseconds.
    EXPECT_EQ(run.At("colour-left").Int("interval"), 20) << "50 frames a second";
    EXPECT_EQ(run.At("colour-left").Int("textSpeed"), 4);

    // The key capture: nine key messages, "buttons.bin" written once the ninth is taken.
    EXPECT_EQ(run.At("buttons").Int("capturing"), 0);
    EXPECT_EQ(run.At("capture").Int("capturing"), 1);
    EXPECT_EQ(run.At("capture").Text("buttons"), "") << "no file before the ninth key";
    // The first nine bytes are the key codes in the order the script presses them: Up, Down, Left,
    // Right, Swim, Shot, Item, Map, Menu. Comparing whole vectors also fixes the file's length at
    // 18 bytes.
    const std::vector<uint8_t> bound = {0x49, 0x4B, 0x4A, 0x4C, 0x51, 0x45, 0x52, 0x54, 0x50,
                                        0,    1,    2,    3,    4,    5,    6,    7,    8};
    EXPECT_EQ(Bytes(run.At("captured"), "buttons"), bound);
    EXPECT_EQ(run.At("captured").Int("capturing"), 1) << "the panel stays 60 frames";
    // The script waits 70 frames before this checkpoint, longer than the 60 the panel stays up.
    EXPECT_EQ(run.At("capture-closed").Int("capturing"), 0);
    // "buttons-left": the new Swim key (Q) on the back row left the page.
    EXPECT_EQ(Bytes(run.At("question"), "buttons"), bound);

    // The sound test: the piece sounds, the tune is silent with its numbers, the drop plays and leaves no
    // copy, and leaving brings back the title's tune.
    EXPECT_EQ(run.At("soundtest").Text("tune"), "") << "the title's tune stopped on entry";
    const ReplayCheckpoint& ditty = run.At("ditty");
    EXPECT_EQ(ditty.Text("bgm"), "ditty");
    EXPECT_EQ(ditty.Int("playing"), 0);
    EXPECT_GT(ditty.Int("loud"), 0) << "the piece sounds";
    const ReplayCheckpoint& opening = run.At("opening");
    const ReplayCheckpoint& later = run.At("opening-later");
    EXPECT_EQ(opening.Text("tune"), "opening");
    EXPECT_EQ(opening.Text("bgm"), "");
    EXPECT_EQ(opening.Int("mode"), 2);
    // The script moves three rows down from the ditty, which was 0.
    EXPECT_EQ(opening.Int("playing"), 3);
    // The script waits 30 frames after starting the tune, 600 milliseconds at the 20 set earlier.
    // The ditty has therefore left the half second that "loud" covers and cannot be mistaken for
    // the tune.
    EXPECT_EQ(opening.Int("loud"), 0) << "tunes play silently";
    EXPECT_EQ(opening.Int("beat"), 4);
    EXPECT_EQ(opening.Int("tempo"), 96);
    EXPECT_GE(opening.Int("measure"), 1);
    EXPECT_GT(later.Int("measure"), opening.Int("measure")) << "the measure advances";
    EXPECT_EQ(later.Int("tempo"), 96);
    EXPECT_NE(later.hash, opening.hash);
    const ReplayCheckpoint& dropped = run.At("dropped");
    EXPECT_EQ(dropped.Text("dropName"), "tune");
    EXPECT_NE(dropped.Text("bgm"), "") << "the dropped piece plays";
    EXPECT_EQ(dropped.Text("tune"), "");
    EXPECT_GT(dropped.Int("loud"), 0);
    // A dropped piece has no row in the list, so no index is shown as playing.
    EXPECT_EQ(dropped.Int("playing"), -1);
    // Taken while the piece is still playing: the temporary copy must be gone by then, not just
    // when the page is left.
    EXPECT_EQ(dropped.Int("tempCopy"), 0) << "no copy left in bgm";
    EXPECT_EQ(run.At("soundtest-left").Text("tune"), "opening") << "Menu brings back the tune of the entry";
    EXPECT_EQ(run.At("soundtest-left").Text("bgm"), "");
    // This is the 84 set on the volume page. It has to return although the sound test played its
    // tunes silently.
    EXPECT_EQ(run.At("soundtest-left").Int("tuneVolume"), 84) << "the volumes of the entry come back";

    // F1 cycles the overlay's pages 1 to 6, then 0 shows the page as before.
    const char* const pages[] = {"page1", "page2", "page3", "page4", "page5", "page6"};
    // Each press of F1 adds one to the mode. A page's picture must differ from the plain options
    // page and from all earlier overlay pages, which the inner loop covers: page 3 is compared
    // with pages 1 and 2.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(run.At(pages[i]).Int("debug"), i + 1);
        EXPECT_NE(run.At(pages[i]).hash, run.At("soundtest-left").hash) << pages[i];
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(run.At(pages[i]).hash, run.At(pages[j]).hash) << pages[i] << " " << pages[j];
        }
    }
    EXPECT_EQ(run.At("page0").Int("debug"), 0);
    // Equal hashes also show that the options page looks the same after the frames spent on F1, so
    // the differences above come from the overlay.
    EXPECT_EQ(run.At("page0").hash, run.At("soundtest-left").hash);

    // Japanese and back: each confirmation saves the settings and restarts the game in that language; the
    // restarted game keeps the values set on the pages.
    EXPECT_EQ(run.At("language-asked").Text("lang"), "text_EN");
    EXPECT_EQ(run.At("language-changed").Text("lang"), "text_JP");
    // Byte 13 is 1 with the Japanese folder and 0 after the return to English, while the bytes set
    // on the pages keep their values.
    ExpectSettings(run.At("language-changed"), {{8, 1}, {13, 1}, {20, 0}, {21, 4}}, "text_JP");
    const ReplayCheckpoint& japanese = run.At("title-jp");
    EXPECT_EQ(japanese.Text("lang"), "text_JP");
    EXPECT_EQ(japanese.Text("tune"), "opening");
    // The restarted game has to take these from the saved file, since the script touches no
    // volume, colour or speed page after the restart.
    EXPECT_EQ(japanese.Int("tuneVolume"), 84);
    EXPECT_EQ(japanese.Int("bgmVolume"), 114);
    EXPECT_EQ(japanese.Int("interval"), 20);
    EXPECT_EQ(japanese.Int("textSpeed"), 4);
    EXPECT_NE(japanese.hash, run.At("title-en").hash);
    EXPECT_EQ(run.At("title-en").Text("lang"), "text_EN");
    ExpectSettings(run.At("title-en"), {{0, 84}, {2, 114}, {8, 1}, {13, 0}, {14, 8}, {20, 0}, {21, 4}},
                   "text_EN");
    // The comparison works because both checkpoints show the options in English, at the same
    // magnification and colours, with the cursor on the first page.
    EXPECT_EQ(run.At("options-en").hash, run.At("colour-left").hash) << "the same page after two restarts";
}

// Follows one purchase, one refusal and one sale by money, held items and the running event
// section. The amounts build on each other from the 500 in the save, so a changed price moves each
// later sum.
void CheckShop(const ReplayRun& run) {
    ExpectScenes(run, SHOP_SCENES, std::size(SHOP_SCENES));
    if (run.checkpoints.size() != std::size(SHOP_SCENES)) {
        return;
    }
    EXPECT_EQ(run.At("loaded").field, "dmPen1");
    EXPECT_EQ(run.At("loaded").Int("money"), 500);
    EXPECT_EQ(run.At("keeper").Text("section"), "Keeper");
    EXPECT_EQ(run.At("reef").Text("header"), "Reef shop");
    EXPECT_EQ(run.At("reef").Text("section"), "shopStart");
    // The script picks the first row here and must be turned away without paying; the 200 left
    // after the stone confirms it.
    EXPECT_EQ(run.At("exist").Text("section"), "shopExist") << "the bubble shot is held already";
    EXPECT_EQ(run.At("stone-asked").Text("section"), "shopBCnfm");
    // The shop's state is 2 while it asks for confirmation, 1 when a refusal returns to the buying
    // list, and 3 in the selling list.
    EXPECT_EQ(run.At("stone-asked").Int("shop"), 2);
    // 500 - 300 for the stone.
    EXPECT_EQ(run.At("bought").Int("money"), 200);
    EXPECT_EQ(run.At("bought").Int("stone"), 1);
    EXPECT_EQ(run.At("worm-asked").Text("section"), "shopBCnfm");
    EXPECT_EQ(run.At("refused").Text("section"), "shopCancel") << "no to the small worm";
    EXPECT_EQ(run.At("refused").Int("shop"), 1);
    // The refusal must leave both the items and the money as they were after the stone.
    EXPECT_EQ(run.At("refused").Int("worm"), 0);
    EXPECT_EQ(run.At("refused").Int("money"), 200);
    EXPECT_EQ(run.At("sell").Text("section"), "shopSell");
    EXPECT_EQ(run.At("sell").Int("shop"), 3);
    EXPECT_EQ(run.At("sell-asked").Text("section"), "shopSPrice");
    // 300 x 6 / 10 = 180, added to the 200 left. The script takes the first row of the selling
    // list, which is the stone although the bubble shot was held earlier.
    EXPECT_EQ(run.At("sold").Int("money"), 380) << "300 x 6 / 10 for the stone";
    EXPECT_EQ(run.At("sold").Int("stone"), 0);
    EXPECT_EQ(run.At("sold").Int("bubble"), 1);
    EXPECT_EQ(run.At("left").Text("section"), "KeeperMore") << "the script goes on behind its shop command";
    EXPECT_EQ(run.At("trigger").Text("section"), "DeepShop") << "the purchase armed the field trigger";
    EXPECT_EQ(run.At("deep").Text("header"), "Deep shop");
    // The second shop starts with the same section name as the first, so the header is what tells
    // the two apart.
    EXPECT_EQ(run.At("deep").Text("section"), "shopStart");
    EXPECT_EQ(run.At("free").event, 0);
    // Looking into the second shop and leaving it costs nothing, and the event has released the
    // player.
    EXPECT_EQ(run.At("free").Int("money"), 380);
}

// Writes the save once, runs the four jobs and judges them in pairs. The children load this test
// program too, hence the skip at the top.
TEST_F(ReplayOptionsTest, OptionPagesSoundTestLanguagesShopAndOverlayMatchThemselves) {
    if (Replay_InChild()) {
        GTEST_SKIP();
    }
    const std::string save = folder->Path() + "/save";
    MakeKeeperSave(*folder, save);
    std::vector<ReplayJob> jobs;
    // The order of the loops fixes the job numbers: 0 is the first options run, 1 the first shop
    // run, 2 and 3 the second ones. The pairs compared below, 0 with 2 and 1 with 3, depend on it.
    for (const char* run : {"first", "second"}) {
        for (const char* script : {"options", "shop"}) {
            ReplayJob job;
            job.test = "ReplayOptionsTest.OneRunInAProcessOfItsOwn";
            // Each job needs an output file of its own, because they all write to the same folder.
            job.outPath = folder->Path() + "/" + run + "-" + script + ".txt";
            job.env = {std::string("BRINNOCK_REPLAY_SCRIPT=") + script,
                       "BRINNOCK_REPLAY_PROFILES_IN=" + save};
            jobs.push_back(job);
        }
    }
    Replay_RunApartAll(&jobs);
    // A job that failed has no run worth checking, so the test stops here and names its output
    // file.
    for (const ReplayJob& job : jobs) {
        ASSERT_TRUE(job.ok) << job.outPath;
    }
    {
        SCOPED_TRACE("options");
        CheckOptions(jobs[0].run);
        // The second run is not checked against the table. Matching hashes tie it to the first,
        // and a difference means that the game did not replay the same input the same way.
        Replay_ExpectSameHashes(jobs[0].run, jobs[2].run);
    }
    {
        SCOPED_TRACE("shop");
        CheckShop(jobs[1].run);
        Replay_ExpectSameHashes(jobs[1].run, jobs[3].run);
    }
}

} // namespace
