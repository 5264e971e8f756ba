// The language page on the sample Resource folder: reading "languages.txt" (comments, lines without a
// comma, long lines in pieces, long folder names, a full table), the current row's mark from "lang", the
// question, and the restart in the chosen folder; a folder that is no plain name is never taken.
#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/touch_pad.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "platform/headless/headless.h"
#include "support/scene_game_env.h"

#include <string>
#include <vector>

namespace {

// Drives the language page through scene changes and key presses. A test writes languages.txt and,
// where it matters, the lang byte first, because Scene_Change is what reads them; rows are then
// checked through the SceneLanguage getters. Choosing a row opens the question (mode 1), and its
// answer shows in shared globals: g_langSetting, g_windowRequest and g_mainLoopState.
class LanguageSceneTest : public SceneGameEnv {
protected:
    std::string Item(int32_t row) const {
        // A row without an item gives a null pointer, which std::string must not be built from; as
        // "" it simply fails the comparison.
        const char* t = SceneLanguage_GetItem(row);
        return t ? t : "";
    }
    static int LastSound() {
        const std::vector<int> played = Played();
        return played.empty() ? -1 : played.back();
    }
};

TEST_F(LanguageSceneTest, TheListMarksTheCurrentRowAndSkipsWhatIsNoLanguage) {
    struct Case {
        const char* what;
        // In the split case the first 35 bytes, 30 letters, the comma and "fold", make one row;
        // the rest, "er1234Bb,text_JP", is read as a line of its own.
        std::string file;
        // The row to be marked "> ". The split case uses 5 with two rows, so neither is marked.
        int lang;
        std::vector<std::string> items;
        std::vector<std::string> folders;
        const char* error;
    } cases[] = {
        {"two, lang 1",
         "English,text_EN\nJapanese,text_JP\n",
         1,
         {"  English", "> Japanese"},
         {"text_EN", "text_JP"},
         nullptr},
        {"comment and no comma",
         "/ a, comment\nplain line\nEnglish,text_EN\n",
         0,
         {"> English"},
         {"text_EN"},
         nullptr},
        {"long folder", "Long,abcdefghijklmnopqrst\n", 0, {"> Long"}, {"abcdefghijklmno"}, nullptr},
        {"a long line in pieces",
         std::string(30, 'a') + ",folder1234" + "Bb,text_JP\n",
         5,
         {"  " + std::string(30, 'a'), "  er1234Bb"},
         {"fold", "text_JP"},
         nullptr},
        {"empty", "", 0, {}, {}, "languages read(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder->WriteResourceText("languages.txt", c.file);
        folder->WriteResource("profile/lang", {(uint8_t)c.lang});
        // An error stays set until it is reset, so one case's report would otherwise reach the
        // next.
        g_errorInfo->Reset();
        Scene_Change(SCENE_LANGUAGE, 0);
        EXPECT_EQ(SceneLanguage_GetCount(), (int32_t)c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(Item((int32_t)i), c.items[i]);
            EXPECT_STREQ(SceneLanguage_GetFolder((int32_t)i), c.folders[i].c_str());
        }
        if (c.error) {
            EXPECT_STREQ(g_errorInfo->GetText(), c.error);
        } else {
            EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
        }
    }
}

TEST_F(LanguageSceneTest, TheRowPastTheTableIsNeverStored) {
    std::string file;
    // Writes one line more than fits. Rows count from 0, so "f2047" is the last one kept and
    // "f2048" is the line that raises the error.
    for (int i = 0; i < LANGUAGE_ROWS + 1; ++i) {
        file += "L" + std::to_string(i) + ",f" + std::to_string(i) + "\n";
    }
    folder->WriteResourceText("languages.txt", file);
    Scene_Change(SCENE_LANGUAGE, 0);
    EXPECT_EQ(SceneLanguage_GetCount(), LANGUAGE_ROWS);
    EXPECT_STREQ(g_errorInfo->GetText(), "languages read(2048)");
    EXPECT_STREQ(SceneLanguage_GetFolder(LANGUAGE_ROWS - 1), "f2047");
}

TEST_F(LanguageSceneTest, AFolderThatIsNoPlainNameIsRefused) {
    folder->WriteResourceText("languages.txt", "Up,..\nSub,a\\b\n");
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        Scene_Change(SCENE_LANGUAGE, 0);
        Frame();
        // The cursor starts on row 0, so row 1, the folder "a\b", needs one step down.
        for (int i = 0; i < row; ++i) {
            Press(KEY_DOWN);
        }
        Press(KEY_SWIM);
        ASSERT_EQ(SceneLanguage_GetMode(), 1);
        Press(KEY_LEFT); // yes
        // Leaves just the sounds of the confirming press for LastSound.
        Headless_ClearAudioCalls();
        Press(KEY_SWIM);
        EXPECT_EQ(LastSound(), 29);
        EXPECT_EQ(g_scene, SCENE_LANGUAGE);
        EXPECT_EQ(g_windowRequest, 0);
        // A refusal keeps the old folder, asks nothing of the window and stays on the page.
        EXPECT_STREQ(g_langSetting->GetFolder(), "text_EN");
        Press(KEY_SHOT);
    }
}

TEST_F(LanguageSceneTest, NoKeepsTheCursorAndYesRestartsInTheChosenFolder) {
    Scene_Change(SCENE_LANGUAGE, 0);
    // The test moves to the second row, so the sample list must have one.
    ASSERT_GE(SceneLanguage_GetCount(), 2);
    Frame();
    Press(KEY_DOWN);
    Press(KEY_SWIM);
    ASSERT_EQ(SceneLanguage_GetMode(), 1);
    EXPECT_EQ(g_touchPad->GetEnabledButtons() & 0x3F, 0x3Fu);
    Press(KEY_SWIM); // the choice starts on no
    EXPECT_EQ(SceneLanguage_GetMode(), 0);
    // No KEY_DOWN comes before this press: the question opens for the row kept by the cursor,
    // which is why the folder below is text_JP, row 1.
    Press(KEY_SWIM);
    Press(KEY_RIGHT); // yes
    // A value other than 0, so that the change made by the restart can be seen.
    g_mainLoopState = 2;
    // Counts as the first of the four frames. The folder and the window request change in it at
    // once; the main loop state waits for the fourth.
    Frame(KEY_SWIM);
    EXPECT_STREQ(g_langSetting->GetFolder(), "text_JP");
    EXPECT_EQ(g_langSetting->GetIndex(), 1);
    EXPECT_EQ(g_windowRequest, WINDOW_REQUEST_LANGUAGE_CHECK);
    EXPECT_EQ(g_mainLoopState, 2);
    Frame();
    Frame();
    EXPECT_EQ(g_mainLoopState, 2);
    Frame();
    EXPECT_EQ(g_mainLoopState, 0) << "the fourth frame restarts";
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

} // namespace
