/*
 * Checks the test that a format text must pass before it is used with a fixed set of arguments.
 * Each case gives the format, one letter per argument ("i" for an integer, "s" for a string) and
 * whether all arguments must be used. A conversion that would read more, or something else, than
 * was passed must be refused.
 */
#include "engine/format_check.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatCheckTest, ConversionsMustMatchTheArguments) {
    struct Case {
        const char* format;
        const char* arguments;
        // When false, the format may use fewer arguments than were passed, since the surplus is
        // ignored. When true, "Cannot copy the file." fails because its "s" is never used.
        bool exact;
        bool ok;
    } cases[] = {
        {"Ver %d.%d.%d", "iii", false, true},
        {"Ver %d.%d", "iii", false, true}, // fewer integers than passed
        {"no numbers", "iii", false, true},
        {"100%% %d", "iii", false, true}, // "%%" takes nothing
        {"%02d/%-3i/%x %u %o %X %c", "iiiiiii", false, true},
        {"%hd %hhd", "ii", false, true},
        {"%d.%d.%d.%d", "iii", false, false}, // one more than passed
        {"Ver %s", "iii", false, false},
        {"%n%d", "iii", false, false},
        {"%*d", "iii", false, false},
        {"%.*d", "iii", false, false},
        {"%1$d", "iii", false, false},
        {"%ld", "iii", false, false},
        {"%lld", "iii", false, false},
        {"%zd", "iii", false, false},
        {"%f", "iii", false, false},
        {"%p", "iii", false, false},
        {"%hhhd", "iii", false, false},
        {"%hc", "iii", false, false},
        {"ends in %", "iii", false, false},
        {"ends in %5", "iii", false, false},
        {"Cannot copy the file to %s.", "s", true, true},
        {"%-40.20s!", "s", true, true},
        {"Cannot copy the file.", "s", true, false}, // exactly one "%s" asked for
        {"%s %s", "s", true, false},
        {"%d", "s", true, false},
        {"%ls", "s", true, false},
        {"%hs", "s", true, false},
        {"Pos %d,%d", "ii", true, true},
        {"Playing:", "", true, true},
        {"Playing: %d", "", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format_Check(c.format, c.arguments, c.exact), c.ok) << c.format << " / " << c.arguments;
    }
}

TEST(FormatCheckTest, NullFormatIsRefused) {
    EXPECT_FALSE(Format_Check(nullptr, "iii"));
}

} // namespace
