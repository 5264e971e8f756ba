/*
 * Checks the small engine objects that read and write data: line and string reading, name checks,
 * replacement of files on close, variable-length integers, memory sources, the random generator
 * and the error record. Most cases put known bytes in the test folder, open them by folder and
 * name, and compare what comes back; the write cases go the other way and read the finished file
 * from the folder. The generator and the error record need no file.
 */
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/rand.h"
#include "support/test_env.h"

#include <cstring>

namespace {

class FileObjectsTest : public HeadlessTest {};

TEST(RandTest, SequenceStartsAsTheGeneratorDefines) {
    // A state step of state * 214013 + 2531011 explains the first value: from 1 it gives 2745024,
    // and 2745024 >> 16 is 41.
    Rand_Seed(1);
    EXPECT_EQ(Rand_Next(), 41);
    EXPECT_EQ(Rand_Next(), 18467);
    EXPECT_EQ(Rand_Next(), 6334);
    // The generator's state outlives this test, so it is put back to the start of the same
    // sequence.
    Rand_Seed(1);
}

TEST_F(FileObjectsTest, ReadLineStripsLineEndsAndSplitsLongLines) {
    // The size checked below counts the raw bytes: 1 for the empty line, 4 for "ab\r\n", 11 for
    // the digits with their line feed and 4 for "last", which makes 20.
    folder->WriteResourceText("img/lines.txt", "\nab\r\n0123456789\nlast");
    InputFile f("img", "lines.txt", "rb");
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.GetSize(), 20);
    char buf[8];
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "\n"); // the first byte is never stripped
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "ab");
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    // Eight bytes hold seven characters and the terminator. The rest of the line is not dropped:
    // the next call returns "789".
    EXPECT_STREQ(buf, "0123456");
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "789");
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "last");
    // A last line without a line end still counts as a line, so only the call after it fails.
    EXPECT_FALSE(f.ReadLine(buf, sizeof buf));
}

TEST_F(FileObjectsTest, TextModeDropsCarriageReturnBeforeLineFeed) {
    // Three cases in one text: a normal line end, an empty line whose line feed is the first byte
    // and therefore stays, and a lone "\r" before "c", which is kept because no line feed follows
    // it.
    folder->WriteResourceText("img/t.txt", "a\r\n\r\nb\rc\n");
    InputFile f("img", "t.txt", "rt");
    char buf[16];
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "a");
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "\n");
    ASSERT_TRUE(f.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "b\rc");
}

TEST_F(FileObjectsTest, ReadStringHonoursCapacity) {
    // The string's length is its first byte, and the buffer needs one more place for the
    // terminator: length 3 fits in 4, length 4 does not, and length 0 still needs 1. Length 5 has
    // room in 8 but fails because only four letters follow.
    struct Case {
        uint8_t length;
        int capacity;
        bool ok;
    } cases[] = {{3, 4, true}, {4, 4, false}, {0, 1, true}, {5, 8, false /* short */}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes{c.length, 'a', 'b', 'c', 'd'};
        folder->WriteResource("img/s.bin", bytes);
        InputFile f("img", "s.bin", "rb");
        char buf[16];
        EXPECT_EQ(f.ReadString(buf, c.capacity), c.ok) << (int)c.length << " in " << c.capacity;
    }
}

TEST_F(FileObjectsTest, MissingFileIsClosedWithSizeZero) {
    InputFile f("img", "none.txt", "rb");
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetSize(), 0);
    char buf[4];
    EXPECT_FALSE(f.ReadLine(buf, sizeof buf));
}

TEST_F(FileObjectsTest, NamesFromDataMustBePlain) {
    folder->WriteResourceText("img/a.txt", "x");
    // "../img/a.txt" leads to a file that exists, so a refusal there comes from the name and not
    // from a missing file.
    for (const char* name : {"../img/a.txt", "a/b", "a\\b", "..", ""}) {
        BinaryFile f("img", name, "rb");
        EXPECT_FALSE(f.IsOpen()) << name;
    }
    BinaryFile bad("../Resource", "a.txt", "rb");
    EXPECT_FALSE(bad.IsOpen());
    folder->WriteResourceText("root.txt", "r");
    // The folder argument is judged less strictly than the name: "./" is accepted and reaches the
    // resource root.
    BinaryFile root("./", "root.txt", "rb");
    EXPECT_TRUE(root.IsOpen());
}

TEST_F(FileObjectsTest, WritesReplaceTheOldFileOnlyWhenClosed) {
    folder->WriteResourceText("profile/data", "old");
    {
        BinaryFile f("profile", "data", "wb");
        ASSERT_TRUE(f.IsOpen());
        ASSERT_TRUE(f.Write("new!", 1, 4));
        // Until the close the old file is intact.
        auto before = folder->ReadResource("profile/data");
        EXPECT_EQ(std::string(before.begin(), before.end()), "old");
        // The close is what puts the new bytes in place. A second close has nothing left to finish
        // and returns false.
        EXPECT_TRUE(f.Close());
        EXPECT_FALSE(f.Close());
    }
    auto after = folder->ReadResource("profile/data");
    EXPECT_EQ(std::string(after.begin(), after.end()), "new!");
    EXPECT_FALSE(folder->ResourceExists("profile/data.tmp"));
}

// Seven bits go in each byte, lowest first, and the top bit says that another byte follows. So 127
// fits in one byte, 128 becomes 0x80 0x01, and a full 32-bit value takes five bytes, the last
// holding the remaining four bits (0x0F).
TEST_F(FileObjectsTest, VarIntRoundTripsAndSizes) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0x10000000, {0x80, 0x80, 0x80, 0x80, 0x01}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataSource_VarIntSize(c.value), (int)c.bytes.size()) << c.value;
        {
            // The writer lives in its own block so that it is closed before the file is read back;
            // until then the new bytes would not be visible under this name.
            BinaryFile w("profile", "v", "wb");
            int32_t counter = 0;
            ASSERT_TRUE(DataSource_WriteVarInt(c.value, w.GetFp(), &counter));
            EXPECT_EQ(counter, (int32_t)c.bytes.size());
        }
        EXPECT_EQ(folder->ReadResource("profile/v"), c.bytes) << c.value;
        MemReader r(c.bytes.data(), (int32_t)c.bytes.size());
        // Starting from 1 makes the case of value 0 show that the reader really stored its result.
        uint32_t v = 1;
        ASSERT_TRUE(r.ReadVarInt(&v));
        EXPECT_EQ(v, c.value);
    }
    // Five bytes are enough for 32 bits, so a fifth byte that still announces another one is
    // refused.
    const uint8_t tooLong[] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
    MemReader r(tooLong, sizeof tooLong);
    uint32_t v;
    EXPECT_FALSE(r.ReadVarInt(&v));
    // The only byte announces a second one that the data does not have.
    const uint8_t cut[] = {0x80};
    MemReader r2(cut, sizeof cut);
    EXPECT_FALSE(r2.ReadVarInt(&v));
}

TEST_F(FileObjectsTest, MemorySourceSeeksAndReads) {
    static const uint8_t block[] = {1, 2, 3, 4, 5, 6};
    DataSource_AddProgramResource("blk", "BIN", block, sizeof block);
    DataSource s;
    ASSERT_TRUE(DataSource_Open(nullptr, "blk", "BIN", &s));
    uint8_t two[2];
    // This leaves the position at 2, which is why a relative move of -3 further down would land at
    // -1.
    EXPECT_TRUE(DataSource_Read(two, 2, 1, &s));
    EXPECT_FALSE(DataSource_Seek(&s, 6, 0));  // exactly the size is refused
    EXPECT_FALSE(DataSource_Seek(&s, -3, 1)); // before the start
    EXPECT_FALSE(DataSource_Seek(&s, 0, 2));  // from the end
    EXPECT_TRUE(DataSource_Seek(&s, 5, 0));
    uint8_t items[2] = {0, 0};
    EXPECT_FALSE(DataSource_Read(items, 1, 2, &s)); // the first item is copied, the second does not fit
    EXPECT_EQ(items[0], 6);
    DataSource_Close(&s);
    EXPECT_FALSE(DataSource_Open(nullptr, "none", "BIN", &s));
}

TEST_F(FileObjectsTest, ErrorRecordKeepsTheFirstUntilReset) {
    ErrorInfo e;
    EXPECT_FALSE(e.IsSet());
    EXPECT_STREQ(e.GetText(), "no error.");
    e.Set("first %d", 1);
    // A set record ignores later errors, so the text keeps naming the first failure until Reset.
    e.Set("second");
    EXPECT_STREQ(e.GetText(), "first 1");
    EXPECT_EQ(std::strlen(e.GetTimeText()), 19u);
    e.Reset();
    EXPECT_STREQ(e.GetText(), "no error.");
    std::string longText(2000, 'x');
    e.Set("%s", longText.c_str());
    // A long message is cut to 1023 characters and not refused.
    EXPECT_EQ(std::strlen(e.GetText()), 1023u);
}

} // namespace
