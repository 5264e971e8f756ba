#include "engine/format_check.h"

#include <cstring>

namespace {

// The argument class a conversion letter takes, or 0 when it is not allowed.
char ConversionClass(char c) {
    if (c == 0) {
        return 0;
    }
    if (std::strchr("diouxXc", c)) {
        return 'i';
    }
    if (c == 's') {
        return 's';
    }
    return 0;
}

} // namespace

bool Format_Check(const char* format, const char* arguments, bool exact) {
    if (!format || !arguments) {
        return false;
    }
    size_t argumentCount = std::strlen(arguments);
    size_t used = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        while (*p && std::strchr("-+ #0", *p)) {
            ++p;
        }
        while (*p >= '0' && *p <= '9') {
            ++p;
        }
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') {
                ++p;
            }
        }
        // "h" and "hh" still take an int, which is what is passed; they are kept for integer conversions.
        int shortLength = 0;
        while (*p == 'h' && shortLength < 2) {
            ++shortLength;
            ++p;
        }
        char kind = ConversionClass(*p);
        if (kind == 0 || (shortLength && (kind != 'i' || *p == 'c')) || used >= argumentCount ||
            arguments[used] != kind) {
            return false;
        }
        ++used;
    }
    return !exact || used == argumentCount;
}
