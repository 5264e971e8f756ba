// The game's start-up makes the sound-effect bank once, from the sample resources, without a report.
#include "engine/error_info.h"
#include "engine/word_table.h"
#include "game/game_main.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "support/test_env.h"

namespace {

// The objects are made as the game start makes them: after the language and the word tables.
class GameSoundTest : public HeadlessLangTest {
protected:
    bool WantsSampleResources() const override { return true; }
    void SetUp() override {
        HeadlessLangTest::SetUp();
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
    }
    void TearDown() override {
        Game_FreeObjects();
        delete g_seBank;
        g_seBank = nullptr;
        delete g_systemWords;
        g_systemWords = nullptr;
        HeadlessLangTest::TearDown();
    }
};

TEST_F(GameSoundTest, ObjectCreationLoadsEveryEffectOnceWithAClearErrorRecord) {
    Game_CreateObjects();
    ASSERT_NE(g_seBank, nullptr);
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    EXPECT_EQ(g_seBank->GetSlotCount(), SE_SLOT_COUNT);
    for (int32_t slot = 1; slot < (int32_t)SE_SLOT_COUNT; ++slot) {
        EXPECT_TRUE(AudioMixer_GetVoice(slot).exists) << g_seSlotNames[slot];
    }

    // A restart keeps the bank: no effect is made again.
    SeBank* bank = g_seBank;
    Headless_ClearAudioCalls();
    Game_FreeObjects();
    Game_CreateObjects();
    EXPECT_EQ(g_seBank, bank);
    for (const HeadlessAudioCall& call : Headless_AudioCalls()) {
        EXPECT_NE(call.kind, AUDIO_CALL_CREATE);
    }
}

} // namespace
