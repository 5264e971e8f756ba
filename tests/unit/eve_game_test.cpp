// The event reader in the game: made at start with "fix" loaded, the texture names it gives, and the
// window commands that open the last loaded script.
#include "app/main_window.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "field/eve_reader.h"
#include "game/game_main.h"
#include "platform/headless/headless.h"
#include "support/game_env.h"
#include "support/test_env.h"

#include <string>
#include <vector>

namespace {

class EveGameTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void TearDown() override {
        GameEnv_End();
        HeadlessTest::TearDown();
    }
    // The first error of the start, unless it belongs to another part of the game: "fix" is loaded
    // before anything else reads a file, so an error of its load would come first.
    static std::string EventError() {
        const std::string text = g_errorInfo->IsSet() ? g_errorInfo->GetText() : "";
        return text.rfind("eve", 0) == 0 || text.rfind("inv-section", 0) == 0 ? text : "";
    }
};

TEST_F(EveGameTest, StartLoadsTheResidentScriptOfEachLanguage) {
    ASSERT_TRUE(GameEnv_Start());
    for (const auto& [language, encoding] : {std::pair<const char*, int32_t>{"text_EN", 0}, {"text_JP", 1}}) {
        SCOPED_TRACE(language);
        if (std::string(language) != g_langSetting->GetFolder()) {
            // A language change restarts the game: the loading step, then the start step.
            g_errorInfo->Reset();
            g_langSetting->SetFolder(language);
            Game_ShowLoading();
            Game_Start();
        }
        ASSERT_NE(g_eveReader, nullptr);
        EXPECT_EQ(EventError(), "");
        EXPECT_STREQ(g_eveReader->GetFileName(), "fix.qveve");
        EXPECT_EQ(g_eveReader->GetEncoding(), encoding);
        EXPECT_GE(g_eveReader->FindSection("Dead"), 0);
        EXPECT_EQ(g_eveReader->GetResidentEnd(), g_eveReader->GetDataEnd());
        EXPECT_EQ(g_eveReader->GetCapacity(), EVE_BUFFER_BYTES);
        EXPECT_EQ(g_eveReader->GetStatus(), 0);
        EXPECT_EQ(g_eveReader->GetRegNCount(), 4);
        EXPECT_EQ(g_eveReader->GetRegTCount(), 4);
        EXPECT_TRUE(g_eveReader->SetRegN(3, 123456789));
        EXPECT_STREQ(g_eveReader->GetRegN(3), "1234567") << "registers of 8 bytes";
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Game_Frame());
        }
    }
}

TEST_F(EveGameTest, TexturesAreLoadedByTheReadersNames) {
    ASSERT_TRUE(GameEnv_Start());
    for (int32_t slot : {2, 3, 5, 6, 7, 8}) {
        EXPECT_STREQ(g_eveReader->GetTextureName(slot), g_draw->GetSlotName(slot)) << slot;
    }
    EXPECT_STREQ(g_draw->GetLoadedName(6), g_eveReader->GetTextureName(6));
    EXPECT_STREQ(g_eveReader->GetTextureName(10), "");
}

TEST_F(EveGameTest, WindowCommandsOpenTheLastLoadedScript) {
    ASSERT_TRUE(GameEnv_Start());
    Headless_SetAvailablePrograms({"xdg-open"});
    Plat_SendMessage(g_hwnd, PLAT_MSG_COMMAND, COMMAND_OPEN_SCRIPT_EN, 0);
    Plat_SendMessage(g_hwnd, PLAT_MSG_COMMAND, COMMAND_OPEN_SCRIPT_JP, 0);
    // A load attempt with a name that is not plain opens nothing.
    g_eveReader->Load("../fix", false);
    Plat_SendMessage(g_hwnd, PLAT_MSG_COMMAND, COMMAND_OPEN_SCRIPT_EN, 0);
    const std::vector<std::vector<std::string>> expected = {
        {"xdg-open", folder->Resource("text_EN/fix.qveve")},
        {"xdg-open", folder->Resource("text_JP/fix.qveve")},
    };
    EXPECT_EQ(Headless_Launches(), expected);
}

} // namespace
