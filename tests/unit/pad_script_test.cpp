// The pad script's lines: held buttons, key messages and dropped files.
#include "support/pad_script.h"

#include "engine/touch_pad.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(steps[2].key, 0x41);
    EXPECT_TRUE(steps[2].keyDown);
    EXPECT_EQ(steps[2].mask, 0u);
    EXPECT_EQ(steps[3].key, 65);
    EXPECT_FALSE(steps[3].keyDown);
    EXPECT_EQ(steps[3].checkpoint, "released");
    EXPECT_EQ(steps[4].kind, PadStepKind::DROP);
    EXPECT_EQ(steps[4].drop, "Resource/bgm/x.zuk");
    EXPECT_EQ(steps[4].checkpoint, "dropped");
}

TEST(PadScriptTest, RefusesLinesThatDoNotRead) {
    const char* const bad[] = {
        "0 Left",         "x Left",       "1",
        "1 Jump",         "1 Left cp",    "1 key 65",
        "1 key 65 held",  "1 key 0 down", "1 key 256 down",
        "1 key 6x5 down", "1 drop",       "1 Left @",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<PadScriptStep> steps;
        std::string error;
        EXPECT_FALSE(PadScript_Parse(std::string("1 -\n") + line + "\n", &steps, &error));
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

} // namespace
