/*
 * Checks the folders beside the program, the daily log files, the warning box and the version
 * texts on a headless platform whose clock and message boxes the tests control. The fixtures build
 * on one another: the log fixture adds a log folder, and the warning fixture adds a language
 * setting and a system word table, because a warning is logged as well as shown. Log state and
 * word tables outlive a test, so tear-down undoes them in reverse order. The usual path is to set
 * the clock, make the call, then read back the log file or the recorded box.
 */
#include "app/debug_log.h"
#include "app/message_box.h"
#include "app/program_folders.h"
#include "app/version.h"
#include "engine/data_file.h"
#include "engine/lang_setting.h"
#include "engine/word_table.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Noon is the default hour, so a test that gives only a date sees log lines stamped 120000. The
// zeroed start leaves no field of the struct undefined.
PlatLocalTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    PlatLocalTime t{};
    t.year = (uint16_t)year;
    t.month = (uint16_t)month;
    t.day = (uint16_t)day;
    t.hour = (uint16_t)hour;
    t.minute = (uint16_t)minute;
    t.second = (uint16_t)second;
    return t;
}

std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class ProgramFoldersTest : public HeadlessTest {};

TEST_F(ProgramFoldersTest, FoldersBesideTheProgram) {
    char* data = nullptr;
    // Asking for a folder does not create it: a missing one gives false and leaves the holder
    // null.
    EXPECT_FALSE(Path_GetProgramFolder(&data, "data"));
    EXPECT_EQ(data, nullptr);
    char* resource = nullptr;
    ASSERT_TRUE(Path_GetProgramFolder(&resource, "Resource"));
    EXPECT_EQ(std::string(resource), folder->Path() + "/Resource");
    Path_Free(&resource);
    EXPECT_EQ(resource, nullptr);
    Path_Free(&resource); // freeing an empty holder is harmless

    char* made = nullptr;
    ASSERT_TRUE(Path_CreateProgramFolder(&made, "made"));
    EXPECT_EQ(std::string(made), folder->Path() + "/made");
    EXPECT_TRUE(fs::is_directory(made));
    ASSERT_TRUE(Path_CreateProgramFolder(&made, "made")); // an existing folder is fine
    Path_Free(&made);
    Path_Free(nullptr);
}

class DebugLogTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        logFolder = folder->Path() + "/temp";
    }
    // The log keeps its folder beyond the fixture's life, so it must be shut down here or the next
    // test would begin with logging switched on.
    void TearDown() override {
        DebugLog_Shutdown();
        HeadlessTest::TearDown();
    }
    std::string LogPath(const char* name) const { return logFolder + "/" + name; }
    // Must exist before a line is written, since the log does not create a missing folder.
    std::string logFolder;
};

// The age is the number of calendar days from the date in the name to today, and -1 stands for
// both "not a dated log" and "in the future". 20200229 gives 1412: four years to 29 February 2024
// are 1461 days, less the 49 from 11 January to that day.
TEST_F(DebugLogTest, AgeOfLogNames) {
    Headless_SetLocalTime(At(2024, 1, 11, 0, 0, 1));
    struct Case {
        const char* name;
        int age;
    } cases[] = {
        {"20240111.dbg", 0},   {"20240110.dbg", 1},    {"20240101.dbg", 10}, {"20231231.dbg", 11},
        {"20230111.dbg", 365}, {"20200229.dbg", 1412}, {"2024011.dbg", -1}, // seven digits
        {"2024a101.dbg", -1},                                               // letters
        {"20241301.dbg", -1},                                               // month 13
        {"20240001.dbg", -1},  {"20240100.dbg", -1},   {"20230229.dbg", -1}, {"20240431.dbg", -1},
        {"202401011.dbg", -1}, // other lengths
        {"20240101.dbgx", -1}, {"20240101.txt", -1},   {".dbg", -1},         {"", -1},
        {"20240112.dbg", -1}, // tomorrow
        {"29991231.dbg", -1}, // future dates are never deleted
        {"00010101.dbg", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DebugLog_AgeDays(c.name), c.age) << c.name;
    }
    EXPECT_EQ(DebugLog_AgeDays(nullptr), -1);
    // Yesterday is 1 at any time of day, and a change of daylight-saving time does not shift it.
    Headless_SetLocalTime(At(2024, 3, 31, 23, 59, 59));
    // Only the dates count, not the hours between: one second before midnight the day's own file
    // is still 0 days old.
    EXPECT_EQ(DebugLog_AgeDays("20240330.dbg"), 1);
    EXPECT_EQ(DebugLog_AgeDays("20240331.dbg"), 0);
    Headless_SetLocalTime(At(2024, 10, 27, 0, 0, 0));
    EXPECT_EQ(DebugLog_AgeDays("20241026.dbg"), 1);
    EXPECT_EQ(DebugLog_AgeDays("20241017.dbg"), 10);
}

// The limit is inclusive. On 11 January 2024 the file of 1 January is exactly 10 days old and
// goes, while that of 2 January is 9 days old and stays.
TEST_F(DebugLogTest, DeleteOldRemovesOnlyDatedLogsOfThatAge) {
    const char* kept[] = {"20240102.dbg", "20240111.dbg",  "2024011.dbg",  "2024a101.dbg",
                          "20241301.dbg", "202401010.dbg", "20991231.dbg", "20240101.txt"};
    const char* deleted[] = {"20240101.dbg", "20231120.dbg"};
    for (const char* n : kept) {
        WriteFileBytes(LogPath(n), {'x'});
    }
    for (const char* n : deleted) {
        WriteFileBytes(LogPath(n), {'x'});
    }
    // By its name this entry would be 375 days old, so only its being a folder keeps it.
    fs::create_directories(LogPath("20230101.dbg")); // a folder is never deleted
    DebugLog_Init(logFolder.c_str());
    // The clock is set after the log is opened, so ages follow the time of the delete call, not of
    // the initialisation.
    Headless_SetLocalTime(At(2024, 1, 11));
    EXPECT_EQ(DebugLog_DeleteOld(10), 2);
    for (const char* n : kept) {
        EXPECT_TRUE(fs::exists(LogPath(n))) << n;
    }
    for (const char* n : deleted) {
        EXPECT_FALSE(fs::exists(LogPath(n))) << n;
    }
    EXPECT_TRUE(fs::is_directory(LogPath("20230101.dbg")));
    EXPECT_EQ(DebugLog_DeleteOld(10), 0);
    // Of the files left, 20240102 and 20240111 have ages 9 and 0 and go. Undated and future names
    // have the age -1, which is not below the limit of -1, so they need their own exclusion and
    // must not rest on the comparison alone.
    EXPECT_EQ(DebugLog_DeleteOld(-1), 2)
        << "a negative age deletes every log dated up to today, nothing else";
    EXPECT_FALSE(fs::exists(LogPath("20240111.dbg")));
    EXPECT_TRUE(fs::exists(LogPath("2024011.dbg")));
    EXPECT_TRUE(fs::exists(LogPath("20991231.dbg")));
}

// The file name is worked out afresh for each line, so one second across midnight moves the output
// from 20240229.dbg to 20240301.dbg. Later lines of a day are appended, and they can be read back
// without shutting the log down first.
TEST_F(DebugLogTest, LinesGoToTheFileOfTheirDay) {
    DebugLog_Init(logFolder.c_str());
    Headless_SetLocalTime(At(2024, 2, 29, 23, 59, 59));
    DebugLog_Write(".start.");
    Headless_SetLocalTime(At(2024, 3, 1, 0, 0, 0));
    DebugLog_Write("value %d", 42);
    DebugLog_Write("%s", "End.");
    EXPECT_EQ(ReadText(LogPath("20240229.dbg")), "235959,.start.\n");
    EXPECT_EQ(ReadText(LogPath("20240301.dbg")), "000000,value 42\n000000,End.\n");
}

// The limit of 511 characters applies to the formatted message alone. The time stamp, comma and
// line end come on top, which makes 7 + 511 + 1 = 519 bytes here.
TEST_F(DebugLogTest, LongMessagesAreCut) {
    DebugLog_Init(logFolder.c_str());
    Headless_SetLocalTime(At(2024, 5, 6, 7, 8, 9));
    std::string longText(600, 'm');
    DebugLog_Write("%s", longText.c_str());
    EXPECT_EQ(ReadText(LogPath("20240506.dbg")), "070809," + std::string(511, 'm') + "\n");
}

TEST_F(DebugLogTest, NothingIsWrittenBeforeInitOrAfterShutdown) {
    Headless_SetLocalTime(At(2024, 5, 6));
    DebugLog_Write("before");
    DebugLog_Init(nullptr);
    DebugLog_Write("no folder");
    DebugLog_Init(logFolder.c_str());
    DebugLog_Write("during");
    DebugLog_Shutdown();
    DebugLog_Write("after");
    // Today's file exists and has age 0, so it would qualify for this call; the result 0 shows
    // that no folder is searched any more.
    EXPECT_EQ(DebugLog_DeleteOld(0), 0) << "the folder is forgotten at shut-down";
    EXPECT_EQ(ReadText(LogPath("20240506.dbg")), "120000,during\n");
    fs::remove_all(logFolder); // a log folder that is gone drops the line quietly
    DebugLog_Init(logFolder.c_str());
    DebugLog_Write("lost");
    EXPECT_FALSE(fs::exists(LogPath("20240506.dbg")));
}

class WarningBoxTest : public DebugLogTest {
protected:
    // Order matters: the language folder must be set and system.txt written before the word table
    // is built, because the table's constructor is given no path and takes its words from there.
    void SetUp() override {
        DebugLogTest::SetUp();
        g_langSetting = new LangSetting;
        g_langSetting->SetFolder("text_EN");
        std::string system;
        // One line is one word, so the line position is the index. Words 3 and 11 are the version
        // format and the box caption; the others carry their own number, which makes a wrong index
        // visible in a failure.
        for (int i = 0; i < WORD_COUNT_SYSTEM; ++i) {
            system += i == 11  ? "Caption eleven\n"
                      : i == 3 ? versionFormat + "\n"
                               : "s" + std::to_string(i) + "\n";
        }
        folder->WriteResourceText("text_EN/system.txt", system);
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
    }
    // Tests may already have deleted the word table and set it to null, which the delete here
    // allows.
    void TearDown() override {
        delete g_systemWords;
        g_systemWords = nullptr;
        delete g_langSetting;
        g_langSetting = nullptr;
        DebugLogTest::TearDown();
    }
    std::string versionFormat = "Ver %d.%d.%d";
};

// The message box hook captures nothing, so it hands over what it read through these two strings.
std::string g_logAtBox;
std::string g_logPathAtBox;

TEST_F(WarningBoxTest, LogsBeforeShowing) {
    DebugLog_Init(logFolder.c_str());
    Headless_SetLocalTime(At(2024, 6, 1, 10, 20, 30));
    // What the log holds while the box is open.
    g_logPathAtBox = LogPath("20240601.dbg");
    g_logAtBox.clear();
    // The hook runs while the box is open. A line found in the log at that moment must have been
    // written before the box appeared, which reading the log afterwards could not prove.
    Headless_SetMessageBoxHook([](const HeadlessMessageBox&) { g_logAtBox = ReadText(g_logPathAtBox); });
    const char* path = "/no/such/file";
    EXPECT_EQ(MessageBox_Warning(nullptr, "Cannot copy the file to %s.", path), PLAT_IDOK);
    std::string logAtBox = g_logAtBox;
    ASSERT_EQ(Headless_MessageBoxes().size(), 1u);
    const HeadlessMessageBox& box = Headless_MessageBoxes()[0];
    EXPECT_EQ(box.text, "Cannot copy the file to /no/such/file.");
    EXPECT_EQ(box.caption, "Caption eleven");
    EXPECT_EQ(box.flags, PLAT_MB_OK | PLAT_MB_ICONWARNING);
    EXPECT_EQ(logAtBox, "102030,mbox ERR( Cannot copy the file to /no/such/file. )\n");
}

// Two limits apply in turn. The box text is cut to 1023 characters, then the log line to 511; its
// 10-character opening "mbox ERR( " leaves room for 501 of the letters, and the closing bracket is
// lost.
TEST_F(WarningBoxTest, LongTextsAreCutForTheBoxAndTheLog) {
    DebugLog_Init(logFolder.c_str());
    Headless_SetLocalTime(At(2024, 6, 1, 10, 20, 30));
    std::string longText(2000, 't');
    MessageBox_Warning(nullptr, "%s", longText.c_str());
    ASSERT_EQ(Headless_MessageBoxes().size(), 1u);
    EXPECT_EQ(Headless_MessageBoxes()[0].text, std::string(1023, 't'));
    std::string expected = "mbox ERR( " + std::string(1023, 't');
    EXPECT_EQ(ReadText(LogPath("20240601.dbg")), "102030," + expected.substr(0, 511) + "\n");
}

// The log is not initialised here either, so the box appears without a caption source and without
// a log folder.
TEST_F(WarningBoxTest, WithoutSystemWordsTheCaptionIsEmpty) {
    delete g_systemWords;
    g_systemWords = nullptr;
    MessageBox_Warning(nullptr, "%s", "x");
    ASSERT_EQ(Headless_MessageBoxes().size(), 1u);
    EXPECT_EQ(Headless_MessageBoxes()[0].caption, "");
}

// The packed number gives each part one decimal place, so parts 1, 2, 3, 4 would make 1234. Null
// may be passed for parts the caller does not want.
TEST_F(WarningBoxTest, VersionText) {
    int a = -1, b = -1, c = -1, d = -1;
    int packed = Version_GetFileVersion(&a, &b, &c, &d);
    EXPECT_EQ(a, PROGRAM_VERSION[0]);
    EXPECT_EQ(d, PROGRAM_VERSION[3]);
    EXPECT_EQ(packed, a * 1000 + b * 100 + c * 10 + d);
    EXPECT_EQ(Version_GetFileVersion(nullptr, nullptr, nullptr, nullptr), packed);
    char text[20];
    Version_FormatText(text, sizeof text);
    EXPECT_EQ(std::string(text),
              "Ver " + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c));
    // Four bytes hold three characters and the terminator, so the text is cut to "Ver" and still
    // ends properly.
    char tiny[4];
    Version_FormatText(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "Ver");
}

TEST_F(WarningBoxTest, UnsafeVersionFormatFallsBack) {
    // The format comes from a text file but is filled with three ints. Each of these would make
    // printf read or write wrongly: as a pointer, through a pointer, with an extra argument, or
    // with another integer size. Such a format is dropped for the plain "1.2.3" form.
    for (const char* bad : {"Ver %s", "Ver %n%d", "%*d", "%d.%d.%d.%d", "%ld"}) {
        delete g_systemWords;
        std::string system;
        for (int i = 0; i < WORD_COUNT_SYSTEM; ++i) {
            system += (i == 3 ? std::string(bad) : "s") + "\n";
        }
        folder->WriteResourceText("text_EN/system.txt", system);
        g_systemWords = new WordTable(WORD_TABLE_SYSTEM);
        char text[20];
        Version_FormatText(text, sizeof text);
        int a, b, c;
        Version_GetFileVersion(&a, &b, &c, nullptr);
        EXPECT_EQ(std::string(text), std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c))
            << bad;
    }
    // With no word table at all there is no format to read, and the text must still contain a
    // dotted number.
    delete g_systemWords;
    g_systemWords = nullptr;
    char text[20];
    Version_FormatText(text, sizeof text);
    EXPECT_NE(std::string(text).find('.'), std::string::npos);
}

// One-digit days are padded with a second space, as the compiler's __DATE__ does. The last two
// rows record what unknown month names give: 12 for "Foo" and 0 for "XXX".
TEST(VersionTest, BuildDate) {
    struct Case {
        const char* text;
        int year, month, day;
    } cases[] = {
        {"Jan  1 2024", 2024, 1, 1},  {"Feb 29 2024", 2024, 2, 29}, {"Dec 31 1999", 1999, 12, 31},
        {"Sep 10 2030", 2030, 9, 10}, {"Foo  3 2024", 2024, 12, 3}, {"XXX 5 2000", 2000, 0, 5},
    };
    for (const Case& c : cases) {
        int y = 0, m = 0, d = 0;
        Version_ParseDateText(c.text, &y, &m, &d);
        EXPECT_EQ(y, c.year) << c.text;
        EXPECT_EQ(m, c.month) << c.text;
        EXPECT_EQ(d, c.day) << c.text;
    }
    int y = 0, m = 0, d = 0;
    // The real build date changes with each build, so only its ranges can be checked.
    Version_ParseBuildDate(&y, &m, &d);
    EXPECT_GE(y, 2024);
    EXPECT_GE(m, 1);
    EXPECT_LE(m, 12);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 31);
}

} // namespace
