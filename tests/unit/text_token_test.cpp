#include "engine/text_token.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TokenCase {
    std::string source; // may hold zero bytes; a terminating zero is always added
    int maximum;
    char delimiter;
    int result;
    std::string token;
};

// Sources are copied into an exact-size buffer so that a read past the terminator is caught.
std::vector<char> Exact(const std::string& s) {
    std::vector<char> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

TEST(TextTokenTest, SjisLeadBytes) {
    for (int b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(Text_IsSjisLead((uint8_t)b), lead) << b;
    }
}

TEST(TextTokenTest, CopyAndAllocTokenCutShiftJis) {
    const TokenCase cases[] = {
        {"abc,def", 4, ',', 3, "abc"},
        {"abc,def", 3, ',', 0, ""}, // the token must be shorter than the maximum
        {",abc", 8, ',', 0, ""},    // empty
        {"", 8, ',', 0, ""},
        {"ab\r\ncd", 8, ',', 2, "ab"},
        {"ab\ncd", 8, ',', 2, "ab"},
        {"Start^comment", 128, '^', 5, "Start"},
        {"\x82\x5E"
         "a^b",
         8, '^', 3,
         "\x82\x5E"
         "a"},                     // a lead byte takes the "^" after it along
        {"a\x82", 8, ',', 1, "a"}, // a lead byte before the terminator stays out
        {std::string("a\x82\0zz", 5), 8, ',', 1, "a"},
        {"\x82", 8, ',', 0, ""},
        {"ab\x82\xA0", 3, ',', 0, ""}, // the character would pass the maximum
        {"ab\x82\xA0", 5, ',', 4, "ab\x82\xA0"},
        {"\xB1\xB2,", 8, ',', 2, "\xB1\xB2"}, // half-width katakana are single bytes
    };
    for (const TokenCase& c : cases) {
        std::vector<char> src = Exact(c.source);
        char buf[16];
        std::memset(buf, 'Z', sizeof buf);
        EXPECT_EQ(Text_CopyToken(src.data(), buf, c.maximum, c.delimiter), c.result) << c.source;
        if (c.result > 0) {
            EXPECT_EQ(std::string(buf), c.token) << c.source;
        } else {
            EXPECT_EQ(buf[0], 'Z') << "nothing copied: " << c.source;
        }
        char* heap = nullptr;
        EXPECT_EQ(Text_AllocToken(src.data(), &heap, c.maximum, c.delimiter), c.result) << c.source;
        if (c.result > 0) {
            ASSERT_NE(heap, nullptr);
            EXPECT_EQ(std::string(heap), c.token);
        } else {
            EXPECT_EQ(heap, nullptr);
        }
        Text_Free(&heap);
        EXPECT_EQ(heap, nullptr);
    }
}

TEST(TextTokenTest, Utf8TokensTakeWholeCharacters) {
    const std::string e = "\xC3\xA9";       // é
    const std::string kan = "\xE6\xBC\xA2"; // 漢
    const std::string emoji = "\xF0\x9F\x90\x9F";
    const TokenCase cases[] = {
        {"abc,def", 8, ',', 3, "abc"},
        {"abc,def", 3, ',', 3, "abc"}, // the buffer holds maximum + 1 bytes
        {"abcdef", 3, ',', 3, "abc"},  // stops at the maximum
        {",x", 8, ',', 0, ""},
        {"", 8, ',', 0, ""},
        {kan + "^c", 8, '^', 3, kan},
        {"a" + kan + "b", 3, ',', 1, "a"}, // the next character would pass 3 bytes
        {"a" + kan + "b", 4, ',', 4, "a" + kan},
        {e + emoji + "\n", 16, ',', 6, e + emoji},
        {"a\x80"
         "b",
         8, ',', 0, ""}, // a continuation byte cannot start a character
        {"a\xF8"
         "b",
         8, ',', 0, ""},
        {"a\xE6\xBC", 8, ',', 1, "a"}, // cut short by the terminator
        {std::string("a\xE6\0\xA2zz", 6), 8, ',', 1, "a"},
    };
    for (const TokenCase& c : cases) {
        std::vector<char> src = Exact(c.source);
        char buf[17];
        EXPECT_EQ(Text_CopyTokenUtf8(src.data(), buf, c.maximum, c.delimiter), c.result) << c.source;
        if (c.result > 0) {
            EXPECT_EQ(std::string(buf), c.token) << c.source;
        }
    }
}

TEST(TextTokenTest, AllocTokenUtf8HasNoLimit) {
    std::string line = std::string(200, 'a') + "\xE6\xBC\xA2^rest";
    char* heap = nullptr;
    EXPECT_EQ(Text_AllocTokenUtf8(line.c_str(), &heap, '^'), 203);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(std::string(heap), line.substr(0, 203));
    Text_Free(&heap);
    EXPECT_EQ(Text_AllocTokenUtf8("\x80", &heap, '^'), 0);
    EXPECT_EQ(heap, nullptr);
    EXPECT_EQ(Text_AllocTokenUtf8("^", &heap, '^'), 0);
    std::vector<char> cut = Exact("ab\xF0\x9F");
    EXPECT_EQ(Text_AllocTokenUtf8(cut.data(), &heap, '^'), 2);
    EXPECT_STREQ(heap, "ab");
    Text_Free(&heap);
}

TEST(TextTokenTest, IsUtf8) {
    struct Case {
        std::string text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xC3\x28", false},
        {"\xC3\xA9", true},
        {"\xEF\xBB\xBF\xFF\xFF", true}, // a byte-order mark decides alone
        {"\xEF\xBB", false},
        {"\xE6\xBC\xA2", true},
        {"\xE6\xBC", false}, // missing continuation inside the length
        {"\xF0\x9F\x90\x9F", true},
        {"\xF8\x80\x80\x80", false},
        {"\x80", false},
        {"\xC0\x80", true},          // overlong forms are not rejected
        {"\x82\xA0\x82\xA2", false}, // Shift-JIS
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text_IsUtf8(c.text.data(), (int)c.text.size()), c.utf8) << c.text;
    }
    // Only the given length is looked at.
    EXPECT_TRUE(Text_IsUtf8("ab\xC3", 2));
    EXPECT_FALSE(Text_IsUtf8("ab\xC3\xA9", 3));
}

} // namespace
