/*
 * Gives the version as numbers and as text, and splits a compiler-style date into numbers. The
 * text paths fall back instead of failing: a rejected format word gives way to the built-in one,
 * and missing date numbers stay 0.
 */
#include "app/version.h"

#include "engine/format_check.h"
#include "engine/word_table.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const DEFAULT_VERSION_FORMAT = "%d.%d.%d";

void SetPart(int* out, int value) {
    if (out) {
        *out = value;
    }
}

} // namespace

int Version_GetFileVersion(int* a, int* b, int* c, int* d) {
    SetPart(a, PROGRAM_VERSION[0]);
    SetPart(b, PROGRAM_VERSION[1]);
    SetPart(c, PROGRAM_VERSION[2]);
    SetPart(d, PROGRAM_VERSION[3]);
    return PROGRAM_VERSION[0] * 1000 + PROGRAM_VERSION[1] * 100 + PROGRAM_VERSION[2] * 10 +
           PROGRAM_VERSION[3];
}

void Version_FormatText(char* out, size_t capacity) {
    if (!out || capacity == 0) {
        return;
    }
    int a = 0, b = 0, c = 0;
    Version_GetFileVersion(&a, &b, &c, nullptr);
    const char* format = g_systemWords ? g_systemWords->GetSystemWord(SYSTEM_WORD_VERSION_FORMAT) : nullptr;
    // The word is data used as a printf format, so its conversions must match the three ints
    // passed below.
    if (!Format_Check(format, "iii")) {
        format = DEFAULT_VERSION_FORMAT;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(out, capacity, format, a, b, c);
#pragma GCC diagnostic pop
}

void Version_ParseDateText(const char* text, int* year, int* month, int* day) {
    static const char* const MONTHS[13] = {"XXX", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char name[16] = "";
    int y = 0, d = 0;
    if (text) {
        // __DATE__ pads a one-digit day with a second space, which %d skips.
        std::sscanf(text, "%15s %d %d", name, &d, &y);
    }
    int m = 0;
    // The search stops at 12 without comparing, so "Dec", an unknown name and a null text all end
    // there.
    while (m < 12 && std::strncmp(name, MONTHS[m], 3) != 0) {
        ++m;
    }
    SetPart(year, y);
    SetPart(month, m);
    SetPart(day, d);
}

void Version_ParseBuildDate(int* year, int* month, int* day) {
    Version_ParseDateText(__DATE__, year, month, day);
}
