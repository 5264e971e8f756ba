/*
 * Checks how a WordTable loads the word file of its kind and hands out the entries by number. Most
 * cases write a text into the folder text_EN, build a table, which reads the file in its
 * constructor, and then compare the words and the message left in the shared g_errorInfo. That
 * record outlives a table, so cases that need a fresh verdict reset it first. The last fixture
 * runs the same reader over the sample resources in two languages.
 */
#include "engine/error_info.h"
#include "engine/format_check.h"
#include "engine/lang_setting.h"
#include "engine/word_table.h"
#include "support/test_env.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class WordTableTest : public HeadlessLangTest {
protected:
    // Each line carries its own index, so Lines(3) gives "w0", "w1" and "w2", and an entry stored
    // one place off shows up as a wrong word.
    static std::string Lines(int count, const std::string& stem = "w") {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += stem + std::to_string(i) + "\n";
        }
        return text;
    }
};

// The counts are the full sizes of the three kinds: a file with exactly that many lines must load
// without a report.
TEST_F(WordTableTest, FullFilesOfEachKind) {
    struct Kind {
        int kind;
        const char* file;
        int count;
    } kinds[] = {{WORD_TABLE_WORDS, "words.txt", 17},
                 {WORD_TABLE_SYSTEM, "system.txt", 18},
                 {WORD_TABLE_OPTIONS, "option_list.txt", 56}};
    for (const Kind& k : kinds) {
        folder->WriteResourceText(std::string("text_EN/") + k.file, Lines(k.count));
        g_errorInfo->Reset();
        WordTable table(k.kind);
        EXPECT_FALSE(g_errorInfo->IsSet()) << k.file;
        for (int i = 0; i < k.count; ++i) {
            // The bare 0 and 1 have to agree with the WORD_TABLE_ constants above, or a table
            // would be asked through another kind's getter.
            const char* word = k.kind == 0   ? table.GetWord(i)
                               : k.kind == 1 ? table.GetSystemWord(i)
                                             : table.GetOptionWord(i);
            // Stops the test on null, because building a std::string from a null pointer is
            // undefined.
            ASSERT_NE(word, nullptr) << k.file << " " << i;
            EXPECT_EQ(std::string(word), "w" + std::to_string(i));
        }
        EXPECT_FALSE(g_errorInfo->IsSet());
    }
}

TEST_F(WordTableTest, ShortFileKeepsWhatWasRead) {
    // One line short of the 18 a system table wants: numbers 0 to 16 are filled and 17 stays null.
    folder->WriteResourceText("text_EN/system.txt", Lines(17));
    WordTable table(WORD_TABLE_SYSTEM);
    EXPECT_STREQ(g_errorInfo->GetText(), "words mem.(system.txt)");
    EXPECT_STREQ(table.GetSystemWord(16), "w16");
    // Clears the loading message, so that the check below sees just what the lookup of 17 does.
    g_errorInfo->Reset();
    EXPECT_EQ(table.GetSystemWord(17), nullptr);
    EXPECT_FALSE(g_errorInfo->IsSet()) << "17 is a valid number";
}

TEST_F(WordTableTest, EmptyLineEndsTheReading) {
    folder->WriteResourceText("text_EN/words.txt", "a\nb\n\nc\n");
    WordTable table(WORD_TABLE_WORDS);
    EXPECT_STREQ(table.GetWord(1), "b");
    // The blank third line stops the reading, so "c" does not slide into number 2.
    EXPECT_EQ(table.GetWord(2), nullptr);
    EXPECT_STREQ(g_errorInfo->GetText(), "words mem.(words.txt)");
}

TEST_F(WordTableTest, MissingFileOrFolder) {
    {
        WordTable table(WORD_TABLE_OPTIONS);
        EXPECT_STREQ(g_errorInfo->GetText(), "words mem.(option_list.txt)");
        EXPECT_EQ(table.GetOptionWord(0), nullptr);
    }
    delete g_langSetting;
    g_langSetting = nullptr;
    // The file is complete this time, so the null word can come only from the missing language
    // setting.
    folder->WriteResourceText("text_EN/words.txt", Lines(17));
    WordTable table(WORD_TABLE_WORDS);
    EXPECT_EQ(table.GetWord(0), nullptr);
}

TEST_F(WordTableTest, BadNumbersAreReported) {
    folder->WriteResourceText("text_EN/words.txt", Lines(17));
    // The range belongs to the getter and not to the table's kind: this table holds words, yet 18
    // and 56 are the first numbers refused as system and option words.
    WordTable table(WORD_TABLE_WORDS);
    struct Case {
        int number;
        int kind;
        const char* message;
    } cases[] = {
        {-1, 0, "inv-word:-1"},        {17, 0, "inv-word:17"},        {18, 1, "inv-system_word:18"},
        {-5, 1, "inv-system_word:-5"}, {56, 2, "inv-option_word:56"}, {-1, 2, "inv-option_word:-1"},
    };
    for (const Case& c : cases) {
        g_errorInfo->Reset();
        const char* word = c.kind == 0   ? table.GetWord(c.number)
                           : c.kind == 1 ? table.GetSystemWord(c.number)
                                         : table.GetOptionWord(c.number);
        EXPECT_EQ(word, nullptr);
        EXPECT_STREQ(g_errorInfo->GetText(), c.message);
    }
    // A valid option number on a shorter table gives null without a report and without reading past it.
    g_errorInfo->Reset();
    // 40 lies below the option limit of 56 but beyond the 17 entries loaded here.
    EXPECT_EQ(table.GetOptionWord(40), nullptr);
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(WordTableTest, EntriesEndAtTheCaretOrTheLineEnd) {
    std::string sjisStart = "\x83\x5E\x81\x5E"; // two Shift-JIS characters whose second bytes are "^"
    std::string text = "Start^comment\n"
                       "caf\xC3\xA9 \xE6\xBC\xA2^note\n" // UTF-8 with multibyte characters before "^"
                       + sjisStart +
                       "^x\n"
                       "^\n" // an empty entry ends the reading
                       "late\n";
    folder->WriteResourceText("text_EN/words.txt", text);
    WordTable table(WORD_TABLE_WORDS);
    EXPECT_STREQ(table.GetWord(0), "Start");
    EXPECT_STREQ(table.GetWord(1), "caf\xC3\xA9 \xE6\xBC\xA2");
    // A search for the caret byte by byte would cut this entry after its first byte, \x83.
    EXPECT_EQ(std::string(table.GetWord(2)), sjisStart);
    EXPECT_EQ(table.GetWord(3), nullptr);
    EXPECT_EQ(table.GetWord(4), nullptr);
}

// The longest entry accepted has 127 bytes. A longer one ends the reading, while text after the
// caret does not count towards the limit.
TEST_F(WordTableTest, LongEntriesAreRefusedAndLongCommentsSkipped) {
    std::string sjis128;
    // 64 characters of two bytes each make 128 bytes, one more than fits.
    for (int i = 0; i < 64; ++i) {
        sjis128 += "\x82\xA0";
    }
    const std::string utf8Of127 = std::string(124, 'a') + "\xE6\xBC\xA2"; // whole characters, 127 bytes
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> words; // the entries read, in order
    } cases[] = {
        {"a UTF-8 entry of 127 bytes", utf8Of127 + "\nok\n", {utf8Of127, "ok"}},
        {"a UTF-8 entry of 128 bytes", std::string(125, 'a') + "\xE6\xBC\xA2\nok\n", {}},
        {"a UTF-8 line longer than a read piece", std::string(300, 'b') + "\nok\n", {}},
        {"a Shift-JIS entry of 128 bytes", sjis128 + "\nok\n", {}},
        {"a comment longer than a read piece",
         "Start^" + std::string(400, 'c') + "\nNext^x\n",
         {"Start", "Next"}},
        {"a line of exactly one read piece",
         "Start^" + std::string(124, 'c') + "\nNext\n",
         {"Start", "Next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder->WriteResourceText("text_EN/words.txt", c.text);
        g_errorInfo->Reset();
        WordTable table(WORD_TABLE_WORDS);
        for (size_t i = 0; i < c.words.size(); ++i) {
            ASSERT_NE(table.GetWord((int)i), nullptr) << i;
            EXPECT_EQ(std::string(table.GetWord((int)i)), c.words[i]);
        }
        // For a refused first entry the list is empty, so this asks for number 0 and proves that
        // "ok" did not take its place.
        EXPECT_EQ(table.GetWord((int)c.words.size()), nullptr) << "no later word moves up";
        // No case supplies 17 words, so the message is expected even where the entries are
        // accepted; the word checks above tell the cases apart.
        EXPECT_STREQ(g_errorInfo->GetText(), "words mem.(words.txt)");
    }
}

class SampleWordsTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }
};

TEST_F(SampleWordsTest, SampleTablesAreCompleteAndTheirFormatsSafe) {
    for (const char* language : {"text_EN", "text_JP"}) {
        LangSetting lang;
        ASSERT_TRUE(lang.SetFolder(language));
        LangSetting* saved = g_langSetting;
        // The tables below find their folder through this global, so it must point to the pass's
        // language before they are built.
        g_langSetting = &lang;
        g_errorInfo->Reset();
        {
            WordTable words(WORD_TABLE_WORDS), system(WORD_TABLE_SYSTEM), options(WORD_TABLE_OPTIONS);
            EXPECT_FALSE(g_errorInfo->IsSet()) << language << ": " << g_errorInfo->GetText();
            // Reading stops at the first bad entry, so a last number that is present (16, 55 and
            // 17) shows that the whole table was read.
            EXPECT_NE(words.GetWord(16), nullptr);
            EXPECT_NE(options.GetOptionWord(55), nullptr);
            ASSERT_NE(system.GetSystemWord(17), nullptr);
            EXPECT_LE(std::strlen(system.GetSystemWord(17)), 12u) << "the item mark";
            // The words used as formats hold only what their callers pass.
            EXPECT_TRUE(Format_Check(system.GetSystemWord(3), "iii")) << language;
            EXPECT_TRUE(Format_Check(system.GetSystemWord(7), "ii", true)) << language;
            EXPECT_TRUE(Format_Check(system.GetSystemWord(12), "s", true)) << language;
            EXPECT_TRUE(Format_Check(options.GetOptionWord(48), "", true)) << language;
        }
        g_langSetting = saved;
    }
}

} // namespace
