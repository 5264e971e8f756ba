// The pad script's lines: held buttons, key messages, dropped files and taps.
#include "support/pad_script.h"

#include "engine/touch_pad.h"

#include <gtest/gtest.h>

namespace {

// The script text starts with an empty line and a comment, neither of which makes a step, so five
// steps remain. A checkpoint name after @ belongs to the step of its own line.
TEST(PadScriptTest, ReadsButtonKeyAndDropLines) {
    std::vector<PadScriptStep> steps;
    std::string error;
    ASSERT_TRUE(PadScript_Parse(R"(
# a comment
3 Left+Swim  @both
1 -
2 key 0x41 down   # hex
1 key 65 up @released
4 drop Resource/bgm/x.zuk @dropped
)",
                                &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, PadStepKind::BUTTONS);
    EXPECT_EQ(steps[0].frames, 3);
    EXPECT_EQ(steps[0].mask, (uint32_t)(KEY_LEFT | KEY_SWIM));
    EXPECT_EQ(steps[0].checkpoint, "both");
    EXPECT_EQ(steps[1].mask, 0u);
    EXPECT_EQ(steps[2].kind, PadStepKind::KEY);
    EXPECT_EQ(steps[2].frames, 2);
    // Key codes are read as hex or decimal: 0x41 here and 65 in the next step are the same key.
    EXPECT_EQ(steps[2].key, 0x41);
    EXPECT_TRUE(steps[2].keyDown);
    // A key step holds no buttons, so its mask stays 0.
    EXPECT_EQ(steps[2].mask, 0u);
    EXPECT_EQ(steps[3].key, 65);
    EXPECT_FALSE(steps[3].keyDown);
    EXPECT_EQ(steps[3].checkpoint, "released");
    EXPECT_EQ(steps[4].kind, PadStepKind::DROP);
    EXPECT_EQ(steps[4].drop, "Resource/bgm/x.zuk");
    EXPECT_EQ(steps[4].checkpoint, "dropped");
}

// Parses a script that must be valid. A failure is reported with the parser's message, and
// whatever was read is still returned, so callers compare sizes before they index.
std::vector<PadScriptStep> Steps(const std::string& text) {
    std::vector<PadScriptStep> steps;
    std::string error;
    EXPECT_TRUE(PadScript_Parse(text, &steps, &error)) << error;
    return steps;
}

// A tap line reads as the lines it stands for, step for step.
TEST(PadScriptTest, TapsReadAsTheirPressAndReleaseLines) {
    const struct {
        const char* tap;
        const char* lines;
    } cases[] = {
        {"tap Down", "1 Down\n1 -"},
        {"tap Down 3 @third   # a comment", "1 Down\n1 -\n1 Down\n1 -\n1 Down\n1 - @third"},
        {"tap Left+Swim @both", "1 Left+Swim\n1 - @both"},
        {"tap key 0x49", "1 key 0x49 down\n1 key 0x49 up"},
        {"tap key 73 @let-go", "1 key 73 down\n1 key 0x49 up @let-go"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        // The lines around the tap show that it leaves its neighbours alone. "tap Down 3 @third"
        // becomes six steps, eight with the neighbours, and just the last release carries the
        // checkpoint.
        const std::vector<PadScriptStep> tap = Steps(std::string("2 Up\n") + c.tap + "\n5 -\n");
        const std::vector<PadScriptStep> lines = Steps(std::string("2 Up\n") + c.lines + "\n5 -\n");
        ASSERT_EQ(tap.size(), lines.size());
        for (size_t i = 0; i < tap.size(); ++i) {
            EXPECT_EQ(tap[i].frames, lines[i].frames) << i;
            EXPECT_EQ(tap[i].mask, lines[i].mask) << i;
            EXPECT_EQ(tap[i].checkpoint, lines[i].checkpoint) << i;
            EXPECT_EQ(tap[i].kind, lines[i].kind) << i;
            EXPECT_EQ(tap[i].key, lines[i].key) << i;
            EXPECT_EQ(tap[i].keyDown, lines[i].keyDown) << i;
        }
    }
}

// Covers the limits as well as the spelling: key codes 0 and 256 are refused, a tap needs a count
// above 0, and a key tap takes no count at all.
TEST(PadScriptTest, RefusesLinesThatDoNotRead) {
    const char* const bad[] = {
        "0 Left",
        "x Left",
        "1",
        "1 Jump",
        "1 Left cp",
        "1 key 65",
        "1 key 65 held",
        "1 key 0 down",
        "1 key 256 down",
        "1 key 6x5 down",
        "1 drop",
        "1 Left @",
        "tap",
        "tap -",
        "tap Jump",
        "tap Down 0",
        "tap Down 2x",
        "tap Down 2 3",
        "tap Down @",
        "tap key",
        "tap key 0 @x",
        "tap key 65 2",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<PadScriptStep> steps;
        std::string error;
        EXPECT_FALSE(PadScript_Parse(std::string("1 -\n") + line + "\n", &steps, &error));
        // rfind with position 0 finds the text just at the start, so this means "begins with".
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

} // namespace
