/*
 * Checks how the language index moves between memory and the file profile/lang, and which folder
 * names are accepted. A LangSetting reads the index when it is constructed and writes it on a save
 * and again when destroyed, so inner scopes decide when the file is touched.
 */
#include "engine/lang_setting.h"
#include "support/test_env.h"

#include <filesystem>
#include <string>

namespace {

class LangSettingTest : public HeadlessTest {};

TEST_F(LangSettingTest, IndexFromTheLangFile) {
    {
        LangSetting lang;
        EXPECT_EQ(lang.GetIndex(), 0) << "no lang file";
        EXPECT_STREQ(lang.GetFolder(), "");
    }
    folder->WriteResource("profile/lang", {});
    {
        LangSetting lang;
        EXPECT_EQ(lang.GetIndex(), 0) << "empty lang file";
    }
    // Only the first byte is the index; the 9 after it is ignored.
    folder->WriteResource("profile/lang", {7, 9});
    LangSetting lang;
    EXPECT_EQ(lang.GetIndex(), 7);
}

TEST_F(LangSettingTest, SaveWritesOneByte) {
    {
        LangSetting lang;
        EXPECT_TRUE(lang.SetIndexAndSave(3));
        EXPECT_EQ(lang.GetIndex(), 3);
        EXPECT_EQ(folder->ReadResource("profile/lang"), std::vector<uint8_t>{0x03});
        EXPECT_FALSE(folder->ResourceExists("profile/lang.tmp"));
        // Changed behind the object's back, so the 3 found after the scope can only come from the
        // destructor.
        folder->WriteResource("profile/lang", {0x09});
    }
    // The destructor writes the current index again.
    EXPECT_EQ(folder->ReadResource("profile/lang"), std::vector<uint8_t>{0x03});
}

TEST_F(LangSettingTest, FailedWriteReportsFalse) {
    LangSetting lang;
    // With the folder gone the write must fail, yet the index in memory still becomes 2.
    std::filesystem::remove_all(folder->Resource("profile"));
    EXPECT_FALSE(lang.SetIndexAndSave(2));
    EXPECT_EQ(lang.GetIndex(), 2);
    EXPECT_FALSE(lang.Save());
}

TEST_F(LangSettingTest, OnlyPlainShortFolderNames) {
    LangSetting lang;
    ASSERT_TRUE(lang.SetFolder("text_JP"));
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"text_EN", true},
        {"a", true},
        {"fifteen_chars15", true},
        {"sixteen_chars_16", false},
        {"", false},
        {nullptr, false},
        {"../profile", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"text..EN", false},
        {"text_EN_and_more_than_fifteen", false},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so a refused name can be seen to leave the earlier folder in
        // place.
        ASSERT_TRUE(lang.SetFolder("text_JP"));
        EXPECT_EQ(lang.SetFolder(c.name), c.ok) << (c.name ? c.name : "(null)");
        EXPECT_STREQ(lang.GetFolder(), c.ok ? c.name : "text_JP") << (c.name ? c.name : "(null)");
    }
}

} // namespace
