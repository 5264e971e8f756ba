// Event-script files: markers, tag conversion, sections, the parameter readers and the sample scripts.
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "field/eve_reader.h"
#include "support/test_env.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives EveReader with small scripts that the tests write as raw bytes, then compares its return
// values, error text, section table, positions and loaded bytes. Most checks are tables: a row
// gives the script bytes and the state expected after a series of loads or reads. A resident
// script is loaded first and a field script goes behind it in the same buffer, so the order of
// loads decides the offsets. Many buffers are sized to the exact byte count, which puts the
// end-of-data rules under test. The last tests walk the command table and the sample scripts of
// both languages.
const std::string BOM = "\xEF\xBB\xBF";
// Two slashes and four 3-byte UTF-8 characters: 2 + 4 * 3 = 14 bytes, the length MarkerSize
// compares.
const std::string MARKER = "//\xEF\xBC\xB5\xEF\xBC\xB4\xEF\xBC\xA6\xEF\xBC\x98";

// A converted command: "<" and the command number as 4 little-endian bytes.
std::string Cmd(int32_t id) {
    // The braces build a string of exactly four bytes, zeros included; a C string would stop at
    // the first zero. Only the low byte of the number is filled in, so this works for numbers up
    // to 255. The result is 5 bytes, as long as "<" with its 4-letter tag, so a conversion moves
    // no offsets.
    return std::string("<") + std::string{(char)id, 0, 0, 0};
}

// Number of leading bytes that the reader drops on load: 3, 14 or 0. The tests subtract it from
// the file size to get the bytes that really reach the buffer.
size_t MarkerSize(const std::string& bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, BOM) == 0) {
        return 3;
    }
    return bytes.size() >= 14 && bytes.compare(0, 14, MARKER) == 0 ? 14 : 0;
}

class EveFileTest : public HeadlessLangTest {
protected:
    // Writes one script into the English folder. The name goes without its suffix, just as it is
    // later passed to Load.
    void Script(const std::string& name, const std::string& bytes) {
        folder->WriteResourceText("text_EN/" + name + ".qveve", bytes);
    }
    // Takes everything up to the data end, the resident script and the field script behind it. The
    // explicit length matters because converted commands contain zero bytes.
    std::string Loaded(const EveReader& reader) {
        return std::string((const char*)reader.GetData(), (size_t)reader.GetDataEnd());
    }
    // Gives an empty string when no error is set, so a table row with "" also demands that no
    // warning was raised.
    std::string Error() { return g_errorInfo->IsSet() ? g_errorInfo->GetText() : ""; }
};

// One Load call of a case and the result expected from it. The steps run in order on the same
// reader.
struct LoadStep {
    const char* name;
    // Left empty, no file is written, which is how the missing script case gets its open error.
    std::string bytes;
    bool resident;
    bool loads;
};

// A series of loads and the state expected after the last one, also when that load fails.
struct LoadCase {
    const char* title;
    std::vector<LoadStep> steps;
    int32_t capacity; // 0: exactly the bytes of the steps, so a read past the loaded bytes is caught
    const char* error;
    // 1 when the script starts with one of the two markers, 0 without.
    int32_t encoding;
    // In table order, duplicates included. The offset is that of the first byte behind the
    // header's line: "*'A'\n" at the start gives 5. A dropped marker does not count.
    std::vector<std::pair<std::string, int32_t>> sections;
    std::string data;
};

TEST_F(EveFileTest, LoadTable) {
    // Puts the header beyond what 16 bits can hold: 70000 + 7 header bytes = 70007, which would
    // come back as 4471 if the offset were cut to 16 bits.
    const std::string far = std::string(70000, 'x');
    // 15 bytes long, so as the resident script it shifts the field script's sections by 15: its
    // "Talk" is expected at 15 + 8 = 23 and "Own" at 15 + 16 = 31.
    const std::string fix = "*'Talk'\nr" + std::string("<exit") + "\n";
    // Laid out so that its old bytes would complete the shorter script loaded over it. Behind
    // "*'S'\n<face'Bo" would follow "bby'", and behind "*'S'\n<fa" would follow "ce'Bobby'". A
    // reader that looked past the new data end would then accept both.
    const std::string longField = "*'L'\n<face'Bobby'\n<face'Bob'\n";
    const LoadCase cases[] = {
        {"the byte-order mark makes UTF-8 and is not loaded",
         {{"fix", BOM + "*'A'\nhi<exit", true, true}},
         0,
         "",
         1,
         {{"A", 5}},
         "*'A'\nhi" + Cmd(EVE_CMD_EXIT)},
        {"the 14-byte marker makes UTF-8 and is not loaded",
         {{"fix", MARKER + "*'A'\nx", true, true}},
         0,
         "",
         1,
         {{"A", 5}},
         "*'A'\nx"},
        {"a 13-byte file is never taken for the long marker",
         {{"fix", MARKER.substr(0, 13), true, true}},
         0,
         "",
         0,
         {},
         MARKER.substr(0, 13)},
        {"a file of only the mark loads nothing", {{"fix", BOM, true, true}}, 16, "", 1, {}, ""},
        {"an unknown tag warns, stays in place and the load goes on",
         {{"fix", "*'A'\n<abcd'x'<exit", true, true}},
         0,
         "ever cvt(fix.qveve tag:abcd)",
         0,
         {{"A", 5}},
         "*'A'\n<abcd'x'" + Cmd(EVE_CMD_EXIT)},
        {"a string without its ending quote fails at the line end",
         {{"fix", "*'A'\n<face'Bob\nxx", true, false}},
         0,
         "ever cvt(fix.qveve tag:face prm)",
         0,
         {{"A", 5}},
         "*'A'\n" + Cmd(EVE_CMD_FACE) + "'Bob\nxx"},
        {"a parameter that ends on the last byte fails",
         {{"fix", "<face'Bob'", true, false}},
         0,
         "ever cvt(fix.qveve tag:face prm)",
         0,
         {},
         Cmd(EVE_CMD_FACE) + "'Bob'"},
        {"nothing behind the end mark is converted or registered",
         {{"fix", "<exit*=<exit*'B'\n", true, true}},
         0,
         "",
         0,
         {},
         Cmd(EVE_CMD_EXIT) + "*=<exit*'B'\n"},
        {"a long section name keeps its first 11 bytes",
         {{"fix", "*'ABCDEFGHIJKLMNO'\nx", true, true}},
         0,
         "",
         0,
         {{"ABCDEFGHIJK", 19}},
         "*'ABCDEFGHIJKLMNO'\nx"},
        {"jpMe checks two parameters: the third is scanned as text",
         {{"fix", "<jpMe'1,5,S<exit\nx", true, true}},
         0,
         "",
         0,
         {},
         Cmd(EVE_CMD_JPME) + "'1,5,S" + Cmd(EVE_CMD_EXIT) + "\nx"},
        {"the first header of a name comes first in the table",
         {{"fix", "*'A'\n1*'A'\n2", true, true}},
         0,
         "",
         0,
         {{"A", 5}, {"A", 11}},
         "*'A'\n1*'A'\n2"},
        {"a field script behind the resident one; its sections follow",
         {{"fix", fix, true, true}, {"fld", "*'Talk'\nf*'Own'\n", false, true}},
         0,
         "",
         0,
         {{"Talk", 8}, {"Talk", (int32_t)fix.size() + 8}, {"Own", (int32_t)fix.size() + 16}},
         "*'Talk'\nr" + Cmd(EVE_CMD_EXIT) + "\n*'Talk'\nf*'Own'\n"},
        {"an overflow leaves the buffer and the table as they were",
         {{"fix", "*'A'\nab", true, true},
          {"fld", "*'F'\n", false, true},
          {"big", "*'G'\n" + std::string(40, 'y'), false, false}},
         40,
         "eveLoad buffer overflow (big.qveve)",
         0,
         {{"A", 5}, {"F", 12}},
         "*'A'\nab*'F'\n"},
        {"a short field script after a long one does not read the old bytes",
         {{"fix", "*'A'\n", true, true},
          {"long", longField, false, true},
          {"short", "*'S'\n<face'Bo", false, false}},
         0,
         "ever cvt(short.qveve tag:face prm)",
         0,
         {{"A", 5}, {"S", 10}},
         "*'A'\n*'S'\n" + Cmd(EVE_CMD_FACE) + "'Bo"},
        {"fewer than 4 bytes after the < are an unknown tag",
         {{"fix", "*'A'\n", true, true},
          {"long", longField, false, true},
          {"short", "*'S'\n<fa", false, true}},
         0,
         "ever cvt(short.qveve tag:fa)",
         0,
         {{"A", 5}, {"S", 10}},
         "*'A'\n*'S'\n<fa"},
        {"a < on the last byte is an unknown tag",
         {{"fix", "ab<", true, true}},
         0,
         "ever cvt(fix.qveve tag:)",
         0,
         {},
         "ab<"},
        {"a section far into the buffer keeps its whole offset",
         {{"fix", far + "*'Far'\nhere", true, true}},
         0,
         "",
         0,
         {{"Far", 70007}},
         far + "*'Far'\nhere"},
        {"a header without a line end is a section error",
         {{"fix", "*'A'\nz*'B'xx", true, false}},
         0,
         "eveLoad section error (fix.qveve)",
         0,
         {{"A", 5}},
         "*'A'\nz*'B'xx"},
        {"a UTF-8 character cut by the end counts as one byte",
         {{"fix", BOM + "ab\xE3\x81", true, true}},
         0,
         "",
         1,
         {},
         "ab\xE3\x81"},
        {"a Shift-JIS lead byte at the end counts as one byte",
         {{"fix", "ab\x82", true, true}},
         0,
         "",
         0,
         {},
         "ab\x82"},
        {"a cut character inside a last parameter fails it",
         {{"fix", BOM + "<face'\xE3\x81", true, false}},
         0,
         "ever cvt(fix.qveve tag:face prm)",
         1,
         {},
         Cmd(EVE_CMD_FACE) + "'\xE3\x81"},
        {"a name of 18 bytes is refused",
         {{"fix", "*'A'\n", true, true}, {"abcdefghijklmnopqr", "*'B'\n", false, false}},
         0,
         "eveLoad open file (abcdefghijklmnopqr)",
         0,
         {{"A", 5}},
         "*'A'\n"},
        {"a name of 17 bytes loads",
         {{"fix", "*'A'\n", true, true}, {"abcdefghijklmnopq", "*'B'\n", false, true}},
         0,
         "",
         0,
         {{"A", 5}, {"B", 10}},
         "*'A'\n*'B'\n"},
        {"a missing script is an open error",
         {{"fix", "*'A'\n", true, true}, {"nofile", "", false, false}},
         0,
         "eveLoad open file (nofile)",
         0,
         {{"A", 5}},
         "*'A'\n"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The error state outlives the reader, so a warning from one case would otherwise show up
        // in the next.
        g_errorInfo->Reset();
        int32_t capacity = c.capacity;
        // All files are written before the first load, so the steps of one case need different
        // names.
        for (const LoadStep& step : c.steps) {
            if (!step.bytes.empty()) {
                Script(step.name, step.bytes);
            }
        }
        if (c.capacity == 0) {
            // Large enough for every step, and exactly the size of the last one that reaches the end.
            int32_t resident = 0;
            capacity = 0;
            for (const LoadStep& step : c.steps) {
                // Markers are not loaded and must not add room, or a read past the end would stay
                // inside the buffer.
                const int32_t n = (int32_t)(step.bytes.size() - MarkerSize(step.bytes));
                if (step.resident) {
                    resident = n;
                }
                // A field script needs room behind the resident one, and the largest need wins.
                // With a resident script of 5 bytes, a field script of 29 and then one of 13, this
                // gives max(5, 34, 18) = 34.
                capacity = std::max(capacity, step.resident ? n : resident + n);
            }
        }
        EveReader reader(24, 3, capacity);
        for (const LoadStep& step : c.steps) {
            // A wrong result does not end the case, so the remaining steps and the state checks
            // below still report.
            EXPECT_EQ(reader.Load(step.name, step.resident), step.loads) << step.name;
        }
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(reader.GetEncoding(), c.encoding);
        std::vector<std::pair<std::string, int32_t>> sections;
        for (int32_t i = 0; i < reader.GetSectionCount(); ++i) {
            sections.emplace_back(reader.GetSection(i)->name, reader.GetSection(i)->offset);
        }
        EXPECT_EQ(sections, c.sections);
        // Checked after failed loads too: a parameter error leaves the command before it already
        // converted in the buffer, while an overflow leaves the earlier scripts untouched.
        EXPECT_EQ(Loaded(reader), c.data);
    }
}

// Checks lookup across the two scripts and what each kind of reload discards.
TEST_F(EveFileTest, ResidentSectionsComeFirstAndHideTheFieldsOwn) {
    Script("fix", "*'Talk'\nr<exit\n");
    Script("fld", "*'Talk'\nf<exit\n*'Own'\n");
    EveReader reader(24, 3, 1024);
    ASSERT_TRUE(reader.Load("fix", true));
    ASSERT_TRUE(reader.Load("fld", false));
    EXPECT_EQ(reader.GetResidentSectionCount(), 1);
    EXPECT_EQ(reader.FindSection("Talk"), 0);
    // The field's own "Talk" still takes index 1, but lookup returns the first match, so it can't
    // be found by name.
    EXPECT_EQ(reader.FindSection("Own"), 2);
    EXPECT_EQ(reader.FindSection("None"), -1);
    EXPECT_EQ(reader.GetPos(), 0) << "a load leaves the position at 0";
    EXPECT_EQ(reader.GetFileName(), std::string("fld.qveve"));

    // A new field script replaces the old one's sections; a new resident load replaces everything.
    Script("fld2", "*'Two'\n");
    ASSERT_TRUE(reader.Load("fld2", false));
    // The resident "Talk" stays and "Two" takes the place of both sections of the old field
    // script.
    EXPECT_EQ(reader.GetSectionCount(), 2);
    EXPECT_EQ(reader.FindSection("Own"), -1);
    ASSERT_TRUE(reader.Load("fix", true));
    EXPECT_EQ(reader.GetSectionCount(), 1);
    // Equal ends mean that no field script is left behind the resident one.
    EXPECT_EQ(reader.GetDataEnd(), reader.GetResidentEnd());
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
}

// The resident script is the single byte "x", so field scripts start at position 1. The short one
// fills positions 1 and 2, and the longer one loaded before it had "23'" right behind them;
// reading on would give 123 instead of an error.
TEST_F(EveFileTest, ReadersStopAtTheEndOfTheLoadedBytes) {
    Script("fix", "x");
    Script("long", "'123',x\n");
    Script("short", "'1");
    EveReader reader(24, 3, 1024);
    ASSERT_TRUE(reader.Load("fix", true));
    ASSERT_TRUE(reader.Load("long", false));
    ASSERT_TRUE(reader.Load("short", false));
    int32_t value = -1;
    reader.SetPos(1);
    EXPECT_EQ(reader.ReadInt(&value), -4) << "the old script's digits are not read";
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(value, -1);
    char text[12];
    reader.SetPos(1);
    EXPECT_EQ(reader.ReadString(text, sizeof text), -7);
    // Unlike the integer reader, the string reader hands over what it collected before it failed.
    EXPECT_STREQ(text, "1");
    reader.SetPos(100);
    // A position behind the data is pulled back to the data end, here 3.
    EXPECT_EQ(reader.GetPos(), reader.GetDataEnd());
}

TEST_F(EveFileTest, EmptyFileAndTooManySections) {
    folder->WriteResource("text_EN/empty.qveve", {});
    // Roomy on purpose, so that the second load runs into the section limit and not into the
    // buffer overflow error.
    EveReader reader(24, 3, 1 << 20);
    EXPECT_FALSE(reader.Load("empty", true));
    // An empty file is reported with the same text as one that can't be opened.
    EXPECT_EQ(Error(), "eveLoad open file (empty)");

    g_errorInfo->Reset();
    std::string many;
    // The "<=" writes one header more than the table holds. They all share one name, which also
    // shows that duplicates take up entries of their own.
    for (int32_t i = 0; i <= EVE_SECTION_CAPACITY; ++i) {
        many += "*'s'\n";
    }
    Script("many", many);
    EXPECT_FALSE(reader.Load("many", true));
    EXPECT_EQ(Error(), "eve section over");
    // The sections registered before the error remain, so the table is full but not overrun.
    EXPECT_EQ(reader.GetSectionCount(), EVE_SECTION_CAPACITY);
}

// One read and what it must give; the reads of a case continue from where the previous one
// stopped.
struct ReadOp {
    char kind; // 's' string, 'i' integer
    // Used for strings only. It includes the ending zero, so 12 leaves room for 11 bytes.
    int32_t limit;
    int32_t result;
    // Integers are compared as decimal text and only when the read succeeds; strings are compared
    // after failures too.
    std::string value;
    int32_t posAfter;
};

struct ReadCase {
    const char* title;
    std::string bytes; // loaded as "fix" into a buffer of exactly its size
    std::vector<ReadOp> ops;
};

// A read takes one byte behind its value, normally the separator. When the value is cut at its
// limit, that byte belongs to the value and is lost: "ABCDEFGHIJKLMNO" with limit 12 gives
// "ABCDEFGHIJK", skips "L" and goes on with "MNO". The cut UTF-8 value loses the first byte of its
// second character the same way.
TEST_F(EveFileTest, ParameterReaders) {
    const ReadCase cases[] = {
        {"9 digits read as 8 and the ninth is consumed",
         "'123456789'x",
         {{'i', 0, 0, "12345678", 10}, {'i', 0, -5, "", 12}}},
        {"signs and commas", "'-12,-,8'x", {{'i', 0, 0, "-12", 5}, {'i', 0, 0, "0", 7}, {'i', 0, 0, "8", 9}}},
        {"an integer that ends on the last byte fails as a string does", "'5'", {{'i', 0, -5, "", 3}}},
        {"an integer that runs into the end fails", "'12", {{'i', 0, -4, "", 3}}},
        {"a lone separator at the end fails", "'", {{'i', 0, -3, "", 1}}},
        {"a string cut at its limit leaves the rest to the next read",
         "'ABCDEFGHIJKLMNO'x",
         {{'s', 12, 0, "ABCDEFGHIJK", 13}, {'s', 12, 0, "MNO", 17}}},
        {"a string at the line end fails", "'Bob\nx", {{'s', 12, -4, "Bob", 4}}},
        {"a string whose ending quote is the last byte fails", "'Bob'", {{'s', 12, -7, "Bob", 5}}},
        {"strings read at the end fail", "x", {{'s', 12, -7, "x", 2}, {'s', 12, -1, "", 2}}},
        {"whole Shift-JIS characters",
         "'\x82\xA0\x82\xA2'x",
         {{'s', 4, 0, "\x82\xA0", 4}, {'s', 4, 0, "\xA2", 6}}},
        {"a UTF-8 value cut between characters resumes inside the next one",
         BOM + "'\xE3\x81\x82\xE3\x81\x84'x",
         {{'s', 4, 0, "\xE3\x81\x82", 5}, {'s', 4, 0, "\x81\x84", 8}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.title);
        Script("fix", c.bytes);
        // With no spare room, and with the marker left out, the expected positions count from the
        // first loaded byte.
        EveReader reader(24, 3, (int32_t)(c.bytes.size() - MarkerSize(c.bytes)));
        ASSERT_TRUE(reader.Load("fix", true));
        for (const ReadOp& op : c.ops) {
            if (op.kind == 'i') {
                int32_t value = 0;
                EXPECT_EQ(reader.ReadInt(&value), op.result);
                if (op.result == 0) {
                    EXPECT_EQ(std::to_string(value), op.value);
                }
            } else {
                char text[64];
                // The limit of the row is passed, not the size of the array, so the cut happens
                // where the row expects it.
                EXPECT_EQ(reader.ReadString(text, op.limit), op.result);
                EXPECT_EQ(std::string(text), op.value);
            }
            EXPECT_EQ(reader.GetPos(), op.posAfter);
        }
    }
}

TEST_F(EveFileTest, CommandTableRowsAreTheirNumbers) {
    for (int32_t i = 0; i < EVE_COMMAND_COUNT; ++i) {
        // Each row sits at the index equal to its number, so a command number can be used directly
        // as an index into the table.
        EXPECT_EQ(g_eveCommands[i].id, i);
        for (int32_t j = 0; j < i; ++j) {
            // Tags are compared as 4 bytes with an explicit length. With two equal tags, the
            // script text could not tell the commands apart.
            EXPECT_NE(std::string(g_eveCommands[i].tag, 4), std::string(g_eveCommands[j].tag, 4));
        }
    }
    // Every tag converts, with its parameters checked.
    std::string script;
    // Writes every command once, in table order, with as many parameters as are checked: none
    // gives "<exit", two give "'1,1'" behind the tag.
    for (const EveCommand& command : g_eveCommands) {
        script += "<" + std::string(command.tag, 4);
        for (int32_t p = 0; p < command.paramCount; ++p) {
            script += p == 0 ? "'1" : ",1";
        }
        script += command.paramCount ? "'\n" : "\n";
    }
    Script("fix", script + "end");
    EveReader reader(24, 3, 1 << 16);
    ASSERT_TRUE(reader.Load("fix", true));
    EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
    int32_t converted = 0;
    const uint8_t* data = reader.GetData();
    for (int32_t at = 0; at + 4 < reader.GetDataEnd(); ++at) {
        if (data[at] == '<') {
            // The running count is also the number expected next, since the script lists the
            // commands in table order. A tag left unconverted would show its first letter here.
            EXPECT_EQ(data[at + 1], converted);
            ++converted;
            at += 4; // a number may hold a "<"
        }
    }
    EXPECT_EQ(converted, EVE_COMMAND_COUNT);
}

// The sample resident scripts load cleanly in both languages, and every section they jump to exists.
class EveSampleTest : public EveFileTest {
protected:
    bool WantsSampleResources() const override { return true; }
};

TEST_F(EveSampleTest, SampleResidentScriptsLoad) {
    // Commands with a section parameter: the parameter's place among the checked ones.
    const std::vector<std::pair<int32_t, int32_t>> jumps = {
        {EVE_CMD_JUMP, 0}, {EVE_CMD_JMPS, 2}, {EVE_CMD_JMPC, 2}, {EVE_CMD_JMPF, 1}, {EVE_CMD_JMPI, 1},
        {EVE_CMD_JMPM, 1}, {EVE_CMD_JMPE, 1}, {EVE_CMD_FLGO, 1}, {EVE_CMD_TMBJ, 1}, {EVE_CMD_FLDM, 2},
    };
    for (const auto& [language, encoding] : {std::pair<const char*, int32_t>{"text_EN", 0}, {"text_JP", 1}}) {
        SCOPED_TRACE(language);
        g_langSetting->SetFolder(language);
        EveReader reader(24, 3, EVE_BUFFER_BYTES);
        EXPECT_TRUE(reader.Load("fix", true));
        EXPECT_FALSE(g_errorInfo->IsSet()) << g_errorInfo->GetText();
        EXPECT_EQ(reader.GetEncoding(), encoding);
        // Needed in both languages, whether or not a command in the script jumps to them.
        for (const char* name : {"Dead", "Retry", "Empty"}) {
            EXPECT_GE(reader.FindSection(name), 0) << name;
        }
        const uint8_t* data = reader.GetData();
        int32_t checked = 0;
        // The bound lets through only positions where a whole 5-byte command fits, so the number
        // can be read.
        for (int32_t at = 0; at + 5 <= reader.GetDataEnd(); ++at) {
            if (data[at] != '<') {
                continue;
            }
            const int32_t tag = at;
            at += 4; // a number may hold a "<"
            for (const auto& [id, place] : jumps) {
                if (data[tag + 1] != id) {
                    continue;
                }
                // Parameters start right behind the 5 command bytes. Moving the reader does not
                // disturb the scan, which keeps its own index.
                reader.SetPos(tag + 5);
                char param[EVE_PARAM_CHECK_LIMIT] = {};
                // Earlier parameters are read only to get past them, and the last read leaves the
                // section name: place 2 takes three reads. An earlier parameter longer than the
                // limit would be split over two reads and shift the count.
                for (int32_t p = 0; p <= place; ++p) {
                    ASSERT_EQ(reader.ReadString(param, EVE_SECTION_NAME_SIZE), 0);
                }
                EXPECT_GE(reader.FindSection(param), 0) << param;
                ++checked;
            }
        }
        // Without this, a script in which no jump was recognised would pass with nothing checked.
        EXPECT_GT(checked, 0);
    }
}

} // namespace
