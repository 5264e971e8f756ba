/*
 * Checks a fixed-size set of numbered on/off flags, from single changes in memory to the form
 * stored in a file. Tests change flags through the set's own calls, then write the set or feed it
 * handmade bytes through a temporary file. A stored set is a four-byte count of flag bytes
 * followed by the bytes themselves, and loading depends on that count matching the set's own size.
 */
#include "engine/error_info.h"
#include "engine/qv_flag.h"
#include "support/test_env.h"

#include <cstdio>
#include <string>

namespace {

class QvFlagTest : public HeadlessTest {
protected:
    std::string Path(const char* name) const { return folder->Path() + "/temp/" + name; }
    bool ReadFrom(QvFlag& flags, const std::vector<uint8_t>& bytes) const {
        WriteFileBytes(Path("in"), bytes);
        FILE* fp = std::fopen(Path("in").c_str(), "rb");
        bool ok = flags.Read(fp);
        std::fclose(fp);
        return ok;
    }
};

TEST_F(QvFlagTest, Bounds) {
    QvFlag flags(GAME_FLAG_COUNT, 0);
    for (int n : {0, 1, 9, 3199}) {
        EXPECT_FALSE(flags.Test(n));
        flags.Set(n);
        EXPECT_TRUE(flags.Test(n)) << n;
    }
    // Numbers outside 0 to 3199 are ignored by the changing calls and read as not set.
    for (int n : {3200, -1, 100000, INT32_MIN}) {
        flags.Set(n);
        flags.Toggle(n);
        EXPECT_FALSE(flags.Test(n)) << n;
    }
    flags.Clear(9);
    EXPECT_FALSE(flags.Test(9));
    EXPECT_TRUE(flags.Test(3199));
    flags.Toggle(5);
    flags.Toggle(5);
    EXPECT_FALSE(flags.Test(5));
    flags.ClearAll();
    EXPECT_FALSE(flags.Test(3199));
}

// With the second argument 1, flag 0 stays off and flag 1 stays on whatever is called; flags from
// 2 up behave normally.
TEST_F(QvFlagTest, ReservedSwitchFixesFlagsZeroAndOne) {
    QvFlag flags(16, 1);
    EXPECT_FALSE(flags.Test(0));
    EXPECT_TRUE(flags.Test(1));
    flags.Set(0);
    flags.Clear(1);
    flags.Toggle(0);
    flags.Toggle(1);
    EXPECT_FALSE(flags.Test(0));
    EXPECT_TRUE(flags.Test(1));
    flags.Set(2);
    EXPECT_TRUE(flags.Test(2));
}

// 3200 flags take 400 bytes, and 400 is 0x190, stored low byte first as 90 01 00 00. Flags fill
// each byte from the lowest bit: flag 9 is bit 1 of byte 1, hence 0x02, and flag 3199 is the top
// bit of the last byte, 4 + 399 = 403.
TEST_F(QvFlagTest, StoredForm) {
    QvFlag flags(GAME_FLAG_COUNT, 0);
    flags.Set(0);
    flags.Set(9);
    flags.Set(3199);
    FILE* fp = std::fopen(Path("flags").c_str(), "wb");
    ASSERT_TRUE(flags.Write(fp));
    std::fclose(fp);
    std::vector<uint8_t> bytes = ReadFileBytes(Path("flags"));
    ASSERT_EQ(bytes.size(), 404u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)),
              (std::vector<uint8_t>{0x90, 0x01, 0x00, 0x00, 0x01, 0x02}));
    EXPECT_EQ(bytes[403], 0x80);

    QvFlag loaded(GAME_FLAG_COUNT, 0);
    EXPECT_TRUE(ReadFrom(loaded, bytes));
    for (int n = 0; n < GAME_FLAG_COUNT; ++n) {
        EXPECT_EQ(loaded.Test(n), flags.Test(n)) << n;
    }
}

TEST_F(QvFlagTest, WrongCountOrShortReads) {
    QvFlag flags(64, 0); // 8 bytes
    flags.Set(3);
    EXPECT_FALSE(ReadFrom(flags, {9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(flags.Test(3)) << "a wrong count leaves the set unchanged";
    EXPECT_FALSE(flags.Test(4));
    EXPECT_FALSE(ReadFrom(flags, {8, 0}));
    EXPECT_TRUE(flags.Test(3));
    // The count is right but only two of eight bytes follow. 0xF0 clears flags 0 to 3 and sets 4
    // to 7, and 0xFF sets 8 to 15, so a false result does not mean the set is unchanged.
    EXPECT_FALSE(ReadFrom(flags, {8, 0, 0, 0, 0xF0, 0xFF}));
    EXPECT_FALSE(flags.Test(3)) << "the bytes that arrived are kept";
    EXPECT_TRUE(flags.Test(4));
    EXPECT_TRUE(flags.Test(15));
    EXPECT_FALSE(flags.Read(nullptr));
    EXPECT_FALSE(flags.Write(nullptr));
}

// A size of zero or below holds no flags, so even the reserved flag 1 reads false. A stored count
// of 0 matches such a set and loads successfully.
TEST_F(QvFlagTest, EmptySetIsHarmless) {
    QvFlag none(0, 1);
    EXPECT_FALSE(none.Test(0));
    EXPECT_FALSE(none.Test(1));
    none.Set(0);
    QvFlag negative(-5, 0);
    negative.Set(0);
    EXPECT_FALSE(negative.Test(0));
    EXPECT_TRUE(ReadFrom(negative, {0, 0, 0, 0}));
    EXPECT_FALSE(g_errorInfo->IsSet());
}

} // namespace
