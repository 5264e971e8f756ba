/*
 * Checks how key and joystick bindings are stored, polled and captured. A record holds nine key
 * codes and nine joystick codes and is saved in that order as 18 bytes. Capturing fills one row
 * per new input, and an input already taken starts the capture again from the saved file or,
 * without one, from the defaults. The row count and the joystick state live outside the record, so
 * they are reset before each test.
 */
#include "engine/error_info.h"
#include "game/buttons.h"
#include "platform/common/audio_mixer.h"
#include "sound/se_bank.h"
#include "support/input_env.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Flattens a record in file order, keys first, so that it can be compared with file contents in
// one step.
std::vector<uint8_t> Bytes(const ButtonsRecord& r) {
    std::vector<uint8_t> out(r.keys, r.keys + BUTTON_ROWS);
    out.insert(out.end(), r.pad, r.pad + BUTTON_ROWS);
    return out;
}

class ButtonsTest : public InputTest {
protected:
    // Only the two slots the capture plays are filled: 30 for an accepted input and 27 for a
    // repeated one. The audio calls are cleared after that, so Played() sees nothing from the
    // set-up.
    void SetUp() override {
        InputTest::SetUp();
        bank = std::make_unique<SeBank>(SE_SLOT_COUNT);
        bank->CreateWave(27, SE_WAVE_PULSE, 0.5f);
        bank->CreateWave(30, SE_WAVE_PULSE, 0.5f);
        Headless_ClearAudioCalls();
        g_seBank = bank.get();
        KeyCapture_ResetCount();
        KeyCapture_ClearPadState();
    }
    void TearDown() override {
        // The global pointer is cleared before the bank it points to is destroyed.
        g_seBank = nullptr;
        bank.reset();
        InputTest::TearDown();
    }

    // Keys going down in one frame of the capture; true when the capture finished.
    bool CaptureFrame(std::initializer_list<int> keys, ButtonsRecord* r) {
        for (int k : keys) {
            KeyDown(k);
        }
        // Turns the key-downs into triggers, which the capture reads. The update after the key-ups
        // makes the same key count as a new press in the next frame.
        WinInput_Update();
        bool done = KeyCapture_Key(r);
        for (int k : keys) {
            KeyUp(k);
        }
        WinInput_Update();
        return done;
    }

    // The sound effects played so far.
    static std::vector<int> Played() {
        std::vector<int> out;
        for (const HeadlessAudioCall& c : Headless_AudioCalls()) {
            if (c.kind == AUDIO_CALL_PLAY_ONCE) {
                out.push_back(c.slot);
            }
        }
        return out;
    }

    std::unique_ptr<SeBank> bank;
};

TEST_F(ButtonsTest, MissingOrShortFileGivesTheDefaults) {
    const std::vector<uint8_t> defaults = {38, 40, 37, 39, 90, 88, 65, 83, 27, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    Buttons_Load();
    EXPECT_EQ(Bytes(g_buttons), defaults);

    // One byte less than the 18 of a full record.
    folder->WriteResource("profile/buttons.bin", std::vector<uint8_t>(17, 9));
    ButtonsRecord r;
    std::memset(&r, 0x55, sizeof r);
    EXPECT_FALSE(Buttons_Read(&r));
    EXPECT_EQ(Bytes(r), std::vector<uint8_t>(18, 0x55)) << "a short read leaves the record";
    Buttons_Load();
    EXPECT_EQ(Bytes(g_buttons), defaults);
    EXPECT_FALSE(g_errorInfo->IsSet()) << "missing and short files are silent";
}

// The two number ranges do not overlap, so swapped halves would show up.
TEST_F(ButtonsTest, WriteThenReadKeepsTheKeysBeforeTheJoystickCodes) {
    ButtonsRecord r;
    for (int i = 0; i < BUTTON_ROWS; ++i) {
        r.keys[i] = (uint8_t)(100 + i);
        r.pad[i] = (uint8_t)(200 + i);
    }
    ASSERT_TRUE(Buttons_Write(&r));
    EXPECT_EQ(folder->ReadResource("profile/buttons.bin"), Bytes(r));
    Buttons_Load();
    EXPECT_EQ(Bytes(g_buttons), Bytes(r));
}

TEST_F(ButtonsTest, FailedWriteIsReported) {
    // A plain file takes the place of the folder, so the file below it cannot be created.
    std::filesystem::remove_all(folder->Resource("profile"));
    folder->WriteResourceText("profile", "a file where the folder should be");
    ButtonsRecord r;
    Buttons_Defaults(&r);
    EXPECT_FALSE(Buttons_Write(&r));
    EXPECT_STREQ(g_errorInfo->GetText(), "buttons save ()");
}

TEST_F(ButtonsTest, PollStoresTheBoundKeysThatAreDown) {
    Buttons_PollKeys();
    EXPECT_TRUE(Buttons_KeyboardIdle());
    KeyDown(88); // X: row 5
    KeyDown(70); // F: bound to nothing
    Buttons_PollKeys();
    EXPECT_FALSE(Buttons_KeyboardIdle());
    EXPECT_EQ(g_touchPad->GetButtonKey(5), 88);
    EXPECT_EQ(g_touchPad->GetButtonKey(4), 0);
    KeyUp(88);
    // Releasing the key makes the keyboard idle but leaves the last stored code in its row.
    Buttons_PollKeys();
    EXPECT_TRUE(Buttons_KeyboardIdle());
    EXPECT_EQ(g_touchPad->GetButtonKey(5), 88);
}

TEST_F(ButtonsTest, KeyCaptureTable) {
    ButtonsRecord stored;
    Buttons_Defaults(&stored);
    // Makes the file differ from the defaults, so that a restart from the file can be told from
    // one that takes the defaults.
    stored.keys[0] = 87;
    ASSERT_TRUE(Buttons_Write(&stored));

    ButtonsRecord r;
    Buttons_Defaults(&r);
    EXPECT_FALSE(CaptureFrame({}, &r)) << "no key: nothing taken";
    EXPECT_EQ(KeyCapture_GetCount(), 0);
    EXPECT_FALSE(CaptureFrame({90, 65}, &r)) << "two keys at once";
    EXPECT_EQ(r.keys[0], 65) << "the lower code is taken";
    EXPECT_EQ(KeyCapture_GetCount(), 1);
    EXPECT_FALSE(CaptureFrame({66}, &r));
    EXPECT_FALSE(CaptureFrame({67}, &r));
    EXPECT_EQ(Played(), (std::vector<int>{30, 30, 30}));
    EXPECT_FALSE(CaptureFrame({65}, &r)) << "row 0's key again at row 3";
    EXPECT_EQ(KeyCapture_GetCount(), 0);
    EXPECT_EQ(Bytes(r), Bytes(stored)) << "back to what the file holds";
    EXPECT_EQ(Played().back(), 27);

    // Nine different keys: the ninth finishes.
    const int keys[BUTTON_ROWS] = {49, 50, 51, 52, 53, 54, 55, 56, 57};
    for (int i = 0; i < BUTTON_ROWS; ++i) {
        EXPECT_EQ(CaptureFrame({keys[i]}, &r), i == BUTTON_ROWS - 1) << "input " << i;
    }
    for (int i = 0; i < BUTTON_ROWS; ++i) {
        EXPECT_EQ(r.keys[i], keys[i]);
    }
    EXPECT_EQ(Bytes(r).back(), stored.pad[8]) << "the joystick codes are untouched";

    // Without a file the restart takes the defaults.
    std::filesystem::remove(folder->Resource("profile/buttons.bin"));
    KeyCapture_ResetCount();
    CaptureFrame({49}, &r);
    // The second 49 repeats row 0 and so triggers the restart.
    CaptureFrame({49}, &r);
    ButtonsRecord defaults;
    Buttons_Defaults(&defaults);
    EXPECT_EQ(Bytes(r), Bytes(defaults));
}

// The baseline records what is held at the start, and only inputs that go down after that are
// taken. In the codes seen here down is 1 and button n is 4 + n, so button 31 gives 35.
TEST_F(ButtonsTest, JoystickCaptureTakesOnlyNewInputs) {
    ButtonsRecord r;
    Buttons_Defaults(&r);
    EXPECT_FALSE(KeyCapture_PadBaseline()) << "no joystick";
    EXPECT_FALSE(KeyCapture_Pad(&r));

    int device = Headless_AttachJoystick();
    ASSERT_TRUE(Joy_Init(nullptr, nullptr));
    ASSERT_TRUE(Joy_Calibrate());
    Headless_SetJoystickButtons(device, 1u << 2); // held from the start
    ASSERT_TRUE(KeyCapture_PadBaseline());
    EXPECT_FALSE(KeyCapture_Pad(&r));
    EXPECT_EQ(KeyCapture_GetCount(), 0);

    Headless_SetJoystickAxes(device, 0, 20000); // down
    EXPECT_FALSE(KeyCapture_Pad(&r));
    EXPECT_EQ(r.pad[0], 1);
    EXPECT_FALSE(KeyCapture_Pad(&r)) << "still held: not taken again";
    EXPECT_EQ(KeyCapture_GetCount(), 1);

    Headless_SetJoystickButtons(device, 1u << 2 | 1u << 31);
    EXPECT_FALSE(KeyCapture_Pad(&r));
    EXPECT_EQ(r.pad[1], 4 + 31);
    Headless_SetJoystickButtons(device, 0);
    // The capture has to see the released state once before the same button counts as new.
    EXPECT_FALSE(KeyCapture_Pad(&r));
    Headless_SetJoystickButtons(device, 1u << 2);
    EXPECT_FALSE(KeyCapture_Pad(&r)) << "released and pressed again: new";
    EXPECT_EQ(r.pad[2], 4 + 2);

    Headless_SetJoystickAxes(device, 0, 0);
    // Lets the capture see the stick centred. The next push down then yields code 1, which row 0
    // already holds, so the count goes back to 0 and the record to the defaults.
    KeyCapture_Pad(&r);
    Headless_SetJoystickAxes(device, 0, 20000); // down again: row 0 holds it
    EXPECT_FALSE(KeyCapture_Pad(&r));
    EXPECT_EQ(KeyCapture_GetCount(), 0);
    EXPECT_EQ(r.pad[0], 0) << "back to the defaults";
}

} // namespace
