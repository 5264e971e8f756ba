// The scene machine and its scenes in the game's own frames, from the sample Resource folder: the buttons
// each scene enables, the system menu over a scene, scene changes and their memory, the title, options,
// retry, map, debug, item and empty scenes, and a start from a dropped profile.
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/screen.h"
#include "engine/timing.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/items.h"
#include "game/list_menu.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "platform/headless/headless.h"
#include "sound/bgm_player.h"
#include "sound/tune_player.h"
#include "support/game_env.h"
#include "support/pad_script.h"
#include "support/replay_env.h"
#include "support/sound_util.h"
#include "support/test_env.h"
#include "units/mpc.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t ALWAYS_ON = KEY_ROTATE | KEY_MENU;

// A music library that loads and plays anything and counts the questions whether a piece still plays.
int g_tuneStreaming = 0;
int g_tuneAsked = 0;
const TuneLibrary ASKING_LIBRARY = {
    [](int, int, const char*) { return 1; },
    [](int, int, float) { return 1; },
    [] { return 0; },
    [](int) { return 1; },
    [](int) { return 1; },
    [](float) { return 1; },
    [] {
        ++g_tuneAsked;
        return g_tuneStreaming;
    },
    [] { return 0; },
    []() -> const char* { return "Theme"; },
    []() -> const char* { return ""; },
};

class SceneTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessTest::SetUp();
        GameEnv_NarrowLayout();
        Headless_SetLocalTime(PlatLocalTime{2031, 5, 3, 14, 5, 0, 0, 0});
        ASSERT_TRUE(GameEnv_Start());
        PadScript_Reset();
        ASSERT_EQ(g_scene, SCENE_TITLE);
    }
    void TearDown() override {
        PadScript_Reset();
        WinInput_Reset();
        GameEnv_End();
        g_profSlot = 0;
        Headless_ClearLocalTime();
        GameEnv_DefaultLayout();
        HeadlessTest::TearDown();
    }
    // One frame with exactly these buttons held.
    static bool Frame(uint32_t held = 0) {
        PadScript_Hold(held);
        return Game_Frame();
    }
    // A press for one frame and the release in the next.
    static bool Press(uint32_t mask) {
        const bool on = Frame(mask);
        return Frame(0) && on;
    }
    static uint32_t Enabled() { return g_touchPad->GetEnabledButtons() & ~ALWAYS_ON; }
    // The sound-effect slots played since the last call.
    static std::vector<int> Played() { return SoundUtil_TakePlayed(); }
    static bool PlayedSlot(int slot) {
        for (int s : Played()) {
            if (s == slot) {
                return true;
            }
        }
        return false;
    }
    // A new game in the first field, as the profile scene starts it, with its opening event over.
    static void StartNewGame() {
        Prof_NewGame();
        Scene_Change(SCENE_FIELD, 0);
        Frame();
        g_eveReader->End();
    }
};

TEST_F(SceneTest, EveryScenesEnterSetsItsButtons) {
    struct Case {
        int32_t scene;
        intptr_t param;
        bool noMap; // game flag 10
        uint32_t buttons;
    } cases[] = {
        {SCENE_TITLE, 0, false, 0x1A},   {SCENE_FIELD, 0, false, 0x4075}, {SCENE_FIELD, 0, true, 0x75},
        {SCENE_ITEM, 0, false, 0x3A},    {SCENE_MAP, 0, false, 0x30},     {SCENE_RETRY, 0, false, 0x30},
        {SCENE_DEBUG, 0, false, 0x3A},   {SCENE_PROFILE, 0, false, 0x3A}, {SCENE_VOLUME, 0, false, 0x3F},
        {SCENE_BUTTONS, 0, false, 0x3F}, {SCENE_COLOR, 0, false, 0x3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        g_touchPad->SetEnabledButtons(0);
        if (c.noMap) {
            g_gameFlags->Set(GAME_FLAG_NO_MAP);
        } else {
            g_gameFlags->Clear(GAME_FLAG_NO_MAP);
        }
        Scene_Change(c.scene, c.param);
        EXPECT_EQ(Enabled(), c.buttons);
        EXPECT_EQ(g_scene, c.scene);
    }
    // The shop takes its name; the options set their buttons in every frame of their act.
    static const char shop[] = "Shell shop";
    Scene_Change(SCENE_SHOP, (intptr_t)shop);
    EXPECT_EQ(Enabled(), 0x3Au);
    Scene_Change(SCENE_OPTIONS, 1);
    g_touchPad->SetEnabledButtons(0);
    Frame();
    EXPECT_EQ(Enabled(), 0x3Au);
}

TEST_F(SceneTest, SceneChangesRememberMainScenesAndStoreAnyId) {
    Scene_Change(SCENE_FIELD, 0);
    Scene_Change(SCENE_OPTIONS, 0);
    EXPECT_EQ(Scene_GetMainScene(), SCENE_FIELD) << "the options are no main scene";
    static const char shop[] = "Reef";
    Scene_Change(SCENE_SHOP, (intptr_t)shop);
    EXPECT_EQ(Scene_GetMainScene(), SCENE_SHOP);
    EXPECT_EQ(Scene_GetMainParam(), (intptr_t)shop);

    // An id outside 1 to 15 enters nothing but is stored; it acts as nothing, and 0 ends the game.
    g_touchPad->SetEnabledButtons(0x1);
    Scene_Change(99, 0);
    EXPECT_EQ(g_scene, 99);
    EXPECT_EQ(Enabled(), 0x1u);
    EXPECT_TRUE(Frame());
    Scene_Change(SCENE_NONE, 0);
    EXPECT_FALSE(Frame());
}

TEST_F(SceneTest, MenuOpensTheOverlayInAFrameOfItsOwnAndCancelRestores) {
    StartNewGame();
    ASSERT_EQ(g_scene, SCENE_FIELD);
    for (int i = 0; i < 30; ++i) {
        Frame(); // the player settles
    }
    const float x = g_mpcX;
    // Menu together with Left: the overlay opens, the field does not see Left.
    EXPECT_TRUE(Frame(KEY_MENU | KEY_LEFT));
    EXPECT_EQ(g_sysMenuOpen, 1);
    EXPECT_EQ(g_sysMenuSavedMask, 0x4075u | ALWAYS_ON);
    EXPECT_EQ(Enabled(), 0x3Au);
    EXPECT_EQ(g_mpcX, x);
    Frame(KEY_LEFT);
    EXPECT_EQ(g_mpcX, x) << "the field is frozen under the overlay";
    Frame();
    Played();
    Press(KEY_SHOT); // cancel
    EXPECT_EQ(g_sysMenuOpen, 0);
    EXPECT_EQ(Enabled(), 0x4075u);
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_TRUE(PlayedSlot(27));

    // Under the lock the Menu button does nothing; a request opens the overlay all the same.
    Scene_SetSysMenuLock(true);
    Press(KEY_MENU);
    EXPECT_EQ(g_sysMenuOpen, 0);
    Scene_RequestSysMenu();
    Frame();
    EXPECT_EQ(g_sysMenuOpen, 1);
    EXPECT_EQ(g_sysMenuRequest, 0);
    Scene_SetSysMenuLock(false);
}

TEST_F(SceneTest, TheQuestionsOfTheOverlay) {
    StartNewGame();
    // Quit asked, then cancelled with Shot: back to the main list, the overlay stays.
    Press(KEY_MENU);
    for (int i = 0; i < 3; ++i) {
        Press(KEY_DOWN);
    }
    Press(KEY_SWIM);
    ASSERT_EQ(SysMenu_GetState(), 1);
    EXPECT_EQ(SysMenu_GetQuestion(), 1);
    Press(KEY_SHOT);
    EXPECT_EQ(SysMenu_GetState(), 0);
    EXPECT_EQ(g_sysMenuOpen, 1);
    // "No" (the answer the question starts on) also returns to the list.
    Press(KEY_SWIM);
    Press(KEY_SWIM);
    EXPECT_EQ(SysMenu_GetState(), 0);
    EXPECT_EQ(g_sysMenuOpen, 1);

    // Back to the title: the error record is cleared and the title's buttons stay.
    Press(KEY_UP); // the cursor was on Quit
    Press(KEY_SWIM);
    ASSERT_EQ(SysMenu_GetQuestion(), 0);
    Press(KEY_UP);
    ErrorInfo_Set("an old fault");
    Press(KEY_SWIM);
    EXPECT_EQ(g_sysMenuOpen, 0);
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_FALSE(g_errorInfo->IsSet());
    EXPECT_EQ(Enabled(), 0x1Au);

    // Quit: the frame ends at the scene step. Nothing after it runs: neither music player is stepped,
    // nothing queued is flushed into the back buffer, the touch pad is not drawn over it and the play
    // counter stands. The frame before it, with the question open, does every one of those steps. The
    // menu clears the game view itself, so a frame that draws nothing leaves just that clear over a
    // buffer painted beforehand.
    StartNewGame();
    g_tunePlayer->UseLibrary(&ASKING_LIBRARY);
    g_tuneStreaming = 0;
    ASSERT_TRUE(g_tunePlayer->Play("Theme", 3)); // once, then back: each step asks whether it still plays
    g_tuneStreaming = 1;
    ASSERT_TRUE(g_bgmPlayer->Play("ditty", 1));
    Press(KEY_MENU);
    for (int i = 0; i < 3; ++i) {
        Press(KEY_DOWN);
    }
    Press(KEY_SWIM);
    struct Steps {
        bool goesOn, tuneStepped, sequencerStepped, drawn, counted;
    };
    const auto run = [](uint32_t held) {
        BgmSequencer& sequencer = g_bgmPlayer->GetSequencer();
        sequencer.Stop();
        sequencer.Start();
        Headless_AdvanceTick(1000); // the sequencer's next tick is due
        g_tuneAsked = 0;
        const auto paint = [] {
            Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_PAD); // the whole buffer
            g_draw->ClearScreen(1.0f, 0.0f, 1.0f);
        };
        paint();
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_GAME);
        Scene_ClearBack();
        const uint64_t cleared = PadScript_BackBufferHash();
        paint();
        const int32_t played = g_playCounter->GetValue();
        Steps s;
        s.goesOn = Frame(held);
        s.tuneStepped = g_tuneAsked > 0;
        s.sequencerStepped = sequencer.GetPosition() > 0;
        s.drawn = PadScript_BackBufferHash() != cleared;
        s.counted = g_playCounter->GetValue() != played;
        return s;
    };
    const Steps asked = run(KEY_UP); // Yes
    EXPECT_TRUE(asked.goesOn);
    EXPECT_TRUE(asked.tuneStepped);
    EXPECT_TRUE(asked.sequencerStepped);
    EXPECT_TRUE(asked.drawn);
    EXPECT_TRUE(asked.counted);
    run(0);
    const Steps quit = run(KEY_SWIM);
    EXPECT_FALSE(quit.goesOn);
    EXPECT_FALSE(quit.tuneStepped) << "no music step";
    EXPECT_FALSE(quit.sequencerStepped) << "no music step";
    EXPECT_FALSE(quit.drawn) << "nothing flushed, no touch pad drawn";
    EXPECT_FALSE(quit.counted);
    g_tunePlayer->UseLibrary(nullptr);
}

TEST_F(SceneTest, OptionsGoBackWhereTheyCameFrom) {
    struct Case {
        const char* what;
        bool fromTitle;
        bool visitSubScene;
        int32_t back;
        bool overlayAgain;
    } cases[] = {
        {"from the title", true, false, SCENE_TITLE, false},
        {"from the system menu", false, false, SCENE_FIELD, true},
        {"from the system menu through a sub-scene", false, true, SCENE_FIELD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fromTitle) {
            Scene_Change(SCENE_TITLE, 0);
            Frame();
            Press(KEY_DOWN); // the cursor starts on New game: down to Load, then Options
            Press(KEY_DOWN);
            Press(KEY_SWIM);
        } else {
            StartNewGame();
            Press(KEY_MENU);
            Press(KEY_DOWN);
            Press(KEY_SWIM);
        }
        ASSERT_EQ(g_scene, SCENE_OPTIONS);
        EXPECT_EQ(g_eveReader->GetPositionCode(), EVE_POSITION_HIDDEN);
        if (c.visitSubScene) {
            // Swim and Shot in one frame: the sub-scene opens and the options do not leave as well.
            Press(KEY_SWIM | KEY_SHOT);
            ASSERT_EQ(g_scene, SCENE_VOLUME);
            Press(KEY_SHOT);
            ASSERT_EQ(g_scene, SCENE_OPTIONS);
        }
        Press(KEY_SHOT);
        EXPECT_EQ(g_scene, c.back);
        EXPECT_EQ(g_eveReader->GetPositionCode(), EVE_POSITION_DEFAULT);
        Frame();
        EXPECT_EQ(g_sysMenuOpen, c.overlayAgain ? 1 : 0);
        if (g_sysMenuOpen) {
            Press(KEY_SHOT);
        }
    }
}

TEST_F(SceneTest, TitleCursorAndTestStart) {
    struct Case {
        const char* what;
        int slotFiles; // 0 none, 1 a saved game, 2 only the magic
        int cursor;
    } cases[] = {{"no profile", 0, 0}, {"a saved game", 1, 1}, {"a profile of only the magic", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder->Resource("profile/profile0"));
        if (c.slotFiles) {
            StartNewGame();
            Prof_SetSlot(0);
            ASSERT_TRUE(c.slotFiles == 1 ? Prof_Save() : Prof_WriteEmpty());
        }
        Scene_Change(SCENE_TITLE, 0);
        Frame();
        // The menu's cursor: Swim on Load opens the profile scene in load mode, on New game in new mode.
        EXPECT_EQ(g_scene, SCENE_TITLE);
        Press(KEY_DOWN);
        Press(KEY_DOWN); // Options when the cursor started on New game, Test start from Load
        Played();
        Press(KEY_SWIM);
        if (c.cursor == 0) {
            EXPECT_EQ(g_scene, SCENE_OPTIONS);
        } else {
            EXPECT_EQ(g_scene, SCENE_TITLE) << "test start without Shift";
            EXPECT_TRUE(PlayedSlot(29));
        }
    }
    // Shift held: the test start goes to the field.
    Scene_Change(SCENE_TITLE, 0);
    Frame();
    Press(KEY_UP);
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYDOWN, 0x10);
    Press(KEY_SWIM);
    WinInput_OnMessage(nullptr, PLAT_MSG_KEYUP, 0x10);
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_EQ(std::strlen(SceneTitle_VersionText()) <= 19, true);
}

TEST_F(SceneTest, RetryWaitsForItsEventThenTakesTheAnswer) {
    // While the "Retry" event holds the lock, the scene waits.
    Scene_Change(SCENE_RETRY, 0);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(g_scene, SCENE_RETRY);
    ASSERT_NE(g_eveReader->GetLockMode(), 0);
    // Let go without a yes: back to the title.
    g_eveReader->End();
    Frame();
    EXPECT_EQ(g_scene, SCENE_TITLE);

    // A yes and no readable profile: a new game in the field.
    std::filesystem::remove_all(folder->Resource("profile/profile0"));
    Prof_SetSlot(0);
    Scene_Change(SCENE_RETRY, 0);
    Frame();
    g_eveReader->End();
    g_gameFlags->Set(2);
    Frame();
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_STREQ(g_field->Name(), "dmPen0");

    // The enter clears an old yes.
    g_gameFlags->Set(2);
    Scene_Change(SCENE_RETRY, 0);
    EXPECT_FALSE(g_gameFlags->Test(2));
}

TEST_F(SceneTest, FieldOpensItemScreenOrMapOnlyWithoutAnEvent) {
    StartNewGame();
    g_eveReader->End();
    // Item and Map together: both open, the area map last.
    Frame(KEY_ITEM | KEY_MAP);
    EXPECT_EQ(g_scene, SCENE_MAP);
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_FIELD);
    Frame();
    Played();
    Press(KEY_ITEM);
    EXPECT_EQ(g_scene, SCENE_ITEM);
    EXPECT_TRUE(PlayedSlot(28));
    // A row outside the catalogue shows nothing and cannot be used.
    Press(KEY_SWIM);
    EXPECT_TRUE(PlayedSlot(29));
    EXPECT_EQ(SceneItem_GetState(), 0);
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_FIELD);

    // While an event runs, Item and Map do nothing.
    ASSERT_TRUE(g_eveReader->StartSection("Empty", 1)); // waits for a key
    Press(KEY_ITEM);
    Press(KEY_MAP);
    EXPECT_EQ(g_scene, SCENE_FIELD);
}

TEST_F(SceneTest, DebugMenuAndEmptyScenesGoBack) {
    StartNewGame();
    Scene_Change(SCENE_DEBUG, 0);
    Frame();
    Press(KEY_DOWN);
    ErrorInfo_Set("fault");
    Press(KEY_SWIM);
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_FALSE(g_errorInfo->IsSet());

    StartNewGame();
    Scene_Change(SCENE_DEBUG, 0);
    Frame(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_FIELD) << "Shot held";

    static const char shop[] = "Shell shop";
    Scene_Change(SCENE_SHOP, (intptr_t)shop);
    Frame();
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_FIELD);
    Scene_Change(SCENE_SCREEN, 0);
    Frame();
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_OPTIONS);
}

TEST_F(SceneTest, AStartFromAFileClosesTheOverlayAndItsLock) {
    StartNewGame();
    Prof_SetSlot(1);
    ASSERT_TRUE(Prof_Save());
    Scene_Change(SCENE_TITLE, 0);
    Frame();
    Press(KEY_MENU);
    ASSERT_EQ(g_sysMenuOpen, 1);
    Scene_SetSysMenuLock(true);
    Scene_RequestSysMenu();

    // A file that is no profile changes nothing.
    folder->WriteResource("profile/junk", {1, 2, 3});
    EXPECT_FALSE(Game_StartFromFile("junk"));
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_EQ(g_sysMenuOpen, 1);

    ASSERT_TRUE(Game_StartFromFile("profile1"));
    EXPECT_EQ(g_scene, SCENE_FIELD);
    EXPECT_EQ(g_sysMenuOpen, 0);
    EXPECT_EQ(g_sysMenuRequest, 0);
    EXPECT_EQ(g_sysMenuLock, 0);
    EXPECT_EQ(Enabled(), 0x4075u);
    Frame();
    EXPECT_EQ(g_sysMenuOpen, 0);
    Press(KEY_MENU);
    EXPECT_EQ(g_sysMenuOpen, 1) << "the Menu button works again";
}

} // namespace

namespace {

// The item screen with the sample catalogue and the resident script's item sections.
class ItemSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        StartNewGame();
        for (int32_t item : ITEMS) {
            ASSERT_TRUE(g_itemPlayer->AddItem(item));
        }
        Frame();
        Press(KEY_ITEM);
        ASSERT_EQ(g_scene, SCENE_ITEM);
        Played();
    }
    // Rows: sea grapes (consumable), small worm (plain), bubble shot (weapon), magnet (toggle), old key.
    static constexpr int32_t ITEMS[] = {16, 6, 1, 8, 17};
    enum : int32_t { ROW_GRAPES, ROW_WORM, ROW_WEAPON, ROW_MAGNET, ROW_KEY };

    static void OnRow(int32_t row) {
        g_itemPlayer->SetCursor(row);
        Frame();
    }
    // Presses Swim (and Down first when `no`) through an item's question and text until the screen
    // browses again; false when it never does.
    static bool AnswerItemEvent(bool no, void (*during)() = nullptr) {
        for (int i = 0; i < 400 && SceneItem_GetState() != 0; ++i) {
            if (during) {
                during();
            }
            if (no && g_eveReader->GetState() == EVE_CHOICE) {
                Press(KEY_DOWN);
                no = false;
            }
            Press(i % 4 == 0 ? KEY_SWIM : 0);
        }
        return SceneItem_GetState() == 0;
    }
};

TEST_F(ItemSceneTest, AConsumableGoesOnlyWithTheEventsYes) {
    struct Case {
        const char* what;
        bool oldYes; // game flag 2 already set before the item is used
        bool no;
        bool usedUp;
    } cases[] = {
        {"yes", false, false, true},
        {"no", false, true, false},
        {"no, with a yes left over from an earlier question", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!g_itemPlayer->HasItem(16)) {
            g_itemPlayer->AddItem(16);
        }
        const int32_t row = [] {
            for (int32_t r = 0; r < 32; ++r) {
                if (g_itemPlayer->ItemAt(r) == 16) {
                    return r;
                }
            }
            return -1;
        }();
        ASSERT_GE(row, 0);
        OnRow(row);
        if (c.oldYes) {
            g_gameFlags->Set(2);
        }
        Press(KEY_SWIM);
        ASSERT_EQ(SceneItem_GetState(), 2) << "the item's event runs";
        ASSERT_TRUE(AnswerItemEvent(c.no));
        EXPECT_EQ(g_itemPlayer->HasItem(16), !c.usedUp);
        EXPECT_TRUE(g_itemPlayer->HasItem(6) && g_itemPlayer->HasItem(1) && g_itemPlayer->HasItem(17));
        EXPECT_EQ(Enabled(), 0x3Au);
    }
}

TEST_F(ItemSceneTest, TheUsedItemGoesWhereverTheCursorWent) {
    OnRow(ROW_GRAPES);
    Press(KEY_SWIM);
    ASSERT_EQ(SceneItem_GetState(), 2);
    // The event moves the cursor to another row (as an inventory command may).
    ASSERT_TRUE(AnswerItemEvent(false, [] { g_itemPlayer->SetCursor(ROW_KEY); }));
    EXPECT_FALSE(g_itemPlayer->HasItem(16));
    EXPECT_TRUE(g_itemPlayer->HasItem(17)) << "the row under the cursor stays";
}

TEST_F(ItemSceneTest, EachTypeOnSwim) {
    // Plain: the error sound, nothing else.
    OnRow(ROW_WORM);
    Played();
    Press(KEY_SWIM);
    EXPECT_TRUE(PlayedSlot(29));
    EXPECT_EQ(SceneItem_GetState(), 0);

    // Toggle: the mark switches.
    OnRow(ROW_MAGNET);
    Press(KEY_SWIM);
    EXPECT_TRUE(g_itemPlayer->IsCurrentMarked());
    Press(KEY_SWIM);
    EXPECT_FALSE(g_itemPlayer->IsCurrentMarked());

    // Key item: its event runs, and it is kept.
    OnRow(ROW_KEY);
    Press(KEY_SWIM);
    EXPECT_EQ(SceneItem_GetState(), 2);
    ASSERT_TRUE(AnswerItemEvent(false));
    EXPECT_TRUE(g_itemPlayer->HasItem(17));

    // Weapon without the partner: equipped at once.
    g_partner = 0;
    OnRow(ROW_WEAPON);
    Press(KEY_SWIM);
    EXPECT_EQ(g_itemPlayer->EquippedItem(0), 1);
    EXPECT_EQ(SceneItem_GetState(), 0);
}

TEST_F(ItemSceneTest, WithThePartnerTheScreenAsksWhoTakesTheWeapon) {
    g_partner = 1;
    Press(KEY_SHOT);
    Press(KEY_ITEM); // the screen again, now with two panels
    ASSERT_EQ(g_scene, SCENE_ITEM);
    // Shot cancels the question and keeps the screen.
    OnRow(ROW_WEAPON);
    Press(KEY_SWIM);
    ASSERT_EQ(SceneItem_GetState(), 1);
    EXPECT_EQ(g_itemPlayer->GetEquipMode(), 1);
    Press(KEY_SHOT);
    EXPECT_EQ(SceneItem_GetState(), 0);
    EXPECT_EQ(g_scene, SCENE_ITEM);
    EXPECT_EQ(g_itemPlayer->GetEquipMode(), 0);
    // Down names the partner, Swim hands it over.
    OnRow(ROW_WEAPON);
    Press(KEY_SWIM);
    Press(KEY_DOWN);
    EXPECT_EQ(g_itemPlayer->GetEquipMode(), 2);
    Press(KEY_SWIM);
    EXPECT_EQ(g_itemPlayer->EquippedItem(1), 1);
    EXPECT_EQ(g_itemPlayer->EquippedItem(0), 0);
    g_partner = 0;
}

// Without a catalogue every row is outside it: no text, and Swim plays the error sound.
TEST_F(SceneTest, AnItemScreenWithoutCatalogue) {
    std::filesystem::remove(folder->Resource("text_EN/item.master"));
    Game_Start();
    g_errorInfo->Reset();
    StartNewGame();
    Press(KEY_ITEM);
    ASSERT_EQ(g_scene, SCENE_ITEM);
    Played();
    Press(KEY_SWIM);
    EXPECT_TRUE(PlayedSlot(29));
    EXPECT_EQ(SceneItem_GetState(), 0);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_FIELD);
}

} // namespace

namespace {

// A consumable whose event asks nothing: a yes left over from an earlier question does not use it up.
TEST_F(SceneTest, AConsumableWithoutAQuestionIgnoresAnEarlierYes) {
    std::vector<uint8_t> master = folder->ReadResource("text_EN/item.master");
    std::string text(master.begin(), master.end());
    const std::string key = "17^u^0^Old key^";
    ASSERT_NE(text.find(key), std::string::npos);
    text.replace(text.find(key), key.size(), "17^m^0^Old key^");
    folder->WriteResourceText("text_EN/item.master", text);
    Game_Start();
    StartNewGame();
    ASSERT_TRUE(g_itemPlayer->AddItem(17));
    Press(KEY_ITEM);
    ASSERT_EQ(g_scene, SCENE_ITEM);
    g_gameFlags->Set(2);
    Press(KEY_SWIM);
    ASSERT_EQ(SceneItem_GetState(), 2);
    for (int i = 0; i < 400 && SceneItem_GetState() != 0; ++i) {
        Press(i % 4 == 0 ? KEY_SWIM : 0);
    }
    ASSERT_EQ(SceneItem_GetState(), 0);
    EXPECT_TRUE(g_itemPlayer->HasItem(17));
}

} // namespace

namespace {

// A request of a running event, as its command leaves it for the scenes.
void Request(int32_t code, const char* name, const char* marker = "", const char* section = "") {
    EveRequest* r = g_eveReader->GetRequest();
    std::snprintf(r->name, sizeof r->name, "%s", name);
    std::snprintf(r->marker, sizeof r->marker, "%s", marker);
    std::snprintf(r->section, sizeof r->section, "%s", section);
    r->code = code;
}

TEST_F(SceneTest, TheFieldActsOnRequestsInTheSameFrame) {
    StartNewGame();
    // A transfer: the new field is loaded in the frame of the request, and the request is done.
    ASSERT_TRUE(g_eveReader->StartSection("Empty", 1));
    Request(EVE_REQ_TRANSFER, "dmPen1", "FromPen0", "FromPen0");
    Frame();
    EXPECT_STREQ(g_field->Name(), "dmPen1");
    EXPECT_EQ(g_eveReader->GetRequest()->code, EVE_REQ_NONE);
    EXPECT_EQ(g_scene, SCENE_FIELD);

    // A shop: its scene opens, and Item or Map pressed in that frame do not replace it.
    g_eveReader->End();
    ASSERT_TRUE(g_eveReader->StartSection("Empty", 1));
    Request(EVE_REQ_SHOP, "reef");
    Frame(KEY_ITEM | KEY_MAP);
    EXPECT_EQ(g_scene, SCENE_SHOP);
    EXPECT_EQ(Scene_GetMainParam(), (intptr_t)g_eveReader->GetRequest()->name);
    Press(KEY_SHOT);
    EXPECT_EQ(g_scene, SCENE_FIELD) << "back to the field and its script";

    // The save request opens the profile slots in save mode.
    g_eveReader->End();
    ASSERT_TRUE(g_eveReader->StartSection("Empty", 1));
    Request(EVE_REQ_SAVE, "");
    Frame();
    EXPECT_EQ(g_scene, SCENE_PROFILE);
    EXPECT_EQ(Scene_GetMainParam(), 2);
}

TEST_F(SceneTest, TheItemScreenOpensTheAreaMapOnRequest) {
    StartNewGame();
    Press(KEY_ITEM);
    ASSERT_EQ(g_scene, SCENE_ITEM);
    Request(EVE_REQ_AREA, "");
    Frame();
    EXPECT_EQ(g_scene, SCENE_MAP);
    EXPECT_EQ(g_eveReader->GetStatus() & EVE_STATUS_ACTIVE, 0) << "the map ends the event";
}

} // namespace

namespace {

// The item screen's window boxes (list 0), left edges in order, after one frame.
std::vector<int32_t> ItemScreenBoxLefts() {
    Prof_NewGame();
    Scene_Change(SCENE_FIELD, 0);
    Game_Frame();
    g_eveReader->End();
    g_itemPlayer->AddItem(1);
    Scene_Change(SCENE_ITEM, 0);
    Game_Frame();
    std::vector<int32_t> lefts;
    const RectList* boxes = g_draw->GetRectList(0);
    for (int32_t i = 0; boxes && i < boxes->GetCount(); ++i) {
        lefts.push_back(boxes->GetItems()[i].left);
    }
    return lefts;
}

class ItemScreenLayoutTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void TearDown() override {
        g_widescreen = 1;
        g_mobileUi = 0;
        HeadlessTest::TearDown();
    }
};

TEST_F(ItemScreenLayoutTest, WidescreenMovesPanelsListAndCaptionsRightBy80) {
    std::vector<int32_t> lefts[2];
    for (int wide = 0; wide < 2; ++wide) {
        g_magnification = 1;
        g_widescreen = (uint8_t)wide;
        g_mobileUi = 0;
        ASSERT_TRUE(GameEnv_Start());
        lefts[wide] = ItemScreenBoxLefts();
        GameEnv_End();
    }
    ASSERT_FALSE(lefts[0].empty());
    ASSERT_EQ(lefts[0].size(), lefts[1].size());
    EXPECT_NE(std::find(lefts[0].begin(), lefts[0].end(), 18), lefts[0].end()) << "the equipment panel";
    for (size_t i = 0; i < lefts[0].size(); ++i) {
        EXPECT_EQ(lefts[1][i], lefts[0][i] + 80) << "box " << i;
    }
}

} // namespace

namespace {

TEST_F(SceneTest, ARestartInAnotherLanguageReloadsTheMenus) {
    ASSERT_TRUE(SceneTitle_GetMenu() && SysMenu_GetMenu() && SysMenu_GetYesNo());
    EXPECT_STREQ(SceneTitle_GetMenu()->TextAt(0), "New game");
    EXPECT_STREQ(SysMenu_GetMenu()->TextAt(3), "Quit");
    g_langSetting->SetFolder("text_JP");
    Game_ShowLoading();
    Game_Start();
    EXPECT_EQ(g_scene, SCENE_TITLE);
    EXPECT_STREQ(SceneTitle_GetMenu()->TextAt(0),
                 "\xE3\x81\xAF\xE3\x81\x98\xE3\x82\x81\xE3\x81\x8B\xE3\x82\x89");
    EXPECT_STREQ(SysMenu_GetMenu()->TextAt(0), "\xE3\x82\x82\xE3\x81\xA9\xE3\x82\x8B");
    EXPECT_STREQ(SysMenu_GetYesNo()->TextAt(0), "\xE3\x81\xAF\xE3\x81\x84");
    g_langSetting->SetFolder("text_EN");
}

// The whole program as a replay (support/replay_env.h): the system menu's Quit and Yes from the title.
// A checkpoint is taken in the pacer's wait after its step's frame, before that frame is presented; the
// count of presented frames at the end goes to the file BRINNOCK_REPLAY_PRESENTS names.
const std::string QUIT_SCRIPT = "40 -\n" + Replay_QuitScript(6, "", "", "asked"); // from the title

class QuitReplayTest : public ReplayEnv {};

TEST_F(QuitReplayTest, OneRunInAProcessOfItsOwn) {
    if (!Replay_InChild()) {
        GTEST_SKIP() << "run by the quit check";
    }
    ReplaySetup setup;
    setup.script = QUIT_SCRIPT;
    setup.fields = [](ReplayCheckpoint* c) { c->Set("presents", Headless_PresentCount()); };
    setup.finish = [](const TestProgramFolder&) {
        std::ofstream(Replay_Env("BRINNOCK_REPLAY_PRESENTS")) << Headless_PresentCount() << "\n";
    };
    Replay_RunHere(setup);
}

TEST_F(QuitReplayTest, TheFrameThatQuitsIsNotPresented) {
    if (Replay_InChild()) {
        GTEST_SKIP();
    }
    const std::string presentsFile = folder->Path() + "/presents.txt";
    ReplayRun run;
    ASSERT_TRUE(Replay_RunApart("QuitReplayTest.OneRunInAProcessOfItsOwn", folder->Path() + "/quit.txt",
                                {"BRINNOCK_REPLAY_PRESENTS=" + presentsFile}, &run));
    Replay_ExpectQuitFromMenu(run); // the frame ended the loop
    ASSERT_EQ(run.checkpoints.size(), 1u);
    EXPECT_EQ(run.checkpoints[0].overlay, 1);
    int presents = -1;
    std::ifstream(presentsFile) >> presents;
    // After the wait at "asked" its frame was presented, and the frame that quit was not.
    EXPECT_EQ(presents, run.checkpoints[0].Int("presents") + 1);
}

} // namespace
