/*
 * Writes the daily log and removes old ones, with the date in the file name as the only record of
 * a log's age. DebugLog_Init supplies the folder that writing and deleting depend on. Deletion
 * lists that folder and asks DebugLog_AgeDays about each file name, which turns the name's date
 * and today into day numbers and subtracts them. One mutex guards the folder pointer and the ready
 * flag, and writing holds it through the whole file access, so lines from several threads do not
 * mix.
 */
#include "app/debug_log.h"

#include "platform/plat_files.h"
#include "platform/plat_time.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* const LOG_EXTENSION = ".dbg";
constexpr size_t LOG_DATE_DIGITS = 8;

const char* g_logFolder = nullptr;
std::mutex g_logLock;
uint8_t g_logReady = 0;

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Day within the March-based year, from 0: 1 March gives 2 / 5 + 1 - 1 = 0, 1 April gives 155
    // / 5 + 1 - 1 = 31.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1 January 1970 gives 4 * 146097 + 135080 = 719468, hence day 0.
    return era * 146097 + doe - 719468;
}

int ParseDigits(const char* s, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

void DebugLog_Init(const char* folder) {
    std::lock_guard<std::mutex> hold(g_logLock);
    g_logFolder = folder;
    g_logReady = 1;
}

void DebugLog_Write(const char* format, ...) {
    std::lock_guard<std::mutex> hold(g_logLock);
    if (!g_logFolder || !g_logReady || !format) {
        return;
    }
    PlatLocalTime now{};
    Plat_GetLocalTime(&now);
    char name[32];
    std::snprintf(name, sizeof name, "/%04d%02d%02d%s", now.year, now.month, now.day, LOG_EXTENSION);
    std::string path = std::string(g_logFolder) + name;
    FILE* fp = std::fopen(path.c_str(), "a");
    if (!fp) {
        return;
    }
    char message[LOG_MESSAGE_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fprintf(fp, "%02d%02d%02d,%s\n", now.hour, now.minute, now.second, message);
    std::fclose(fp);
}

int DebugLog_DeleteOld(int days) {
    // The path is copied under the lock, which is released before the folder is listed, so slow
    // file work does not hold up writers.
    std::string folder;
    {
        std::lock_guard<std::mutex> hold(g_logLock);
        if (!g_logFolder) {
            return 0;
        }
        folder = g_logFolder;
    }
    std::vector<PlatFileEntry> entries;
    if (!Plat_ListFolder(folder, LOG_EXTENSION, entries)) {
        return 0;
    }
    int deleted = 0;
    for (const PlatFileEntry& e : entries) {
        if (e.isFolder) {
            continue;
        }
        int age = DebugLog_AgeDays(e.name.c_str());
        // Age -1 stands for a foreign name or a future date; the first test keeps such files even
        // when days is negative.
        if (age >= 0 && age >= days && Plat_DeleteFile(folder + "/" + e.name)) {
            ++deleted;
        }
    }
    return deleted;
}

int DebugLog_AgeDays(const char* fileName) {
    if (!fileName) {
        return -1;
    }
    size_t extension = std::strlen(LOG_EXTENSION);
    size_t length = std::strlen(fileName);
    if (length != LOG_DATE_DIGITS + extension ||
        std::strcmp(fileName + LOG_DATE_DIGITS, LOG_EXTENSION) != 0) {
        return -1;
    }
    for (size_t i = 0; i < LOG_DATE_DIGITS; ++i) {
        if (fileName[i] < '0' || fileName[i] > '9') {
            return -1;
        }
    }
    int year = ParseDigits(fileName, 4);
    int month = ParseDigits(fileName + 4, 2);
    int day = ParseDigits(fileName + 6, 2);
    // The calendar the system's dates start from.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return -1;
    }
    PlatLocalTime now{};
    Plat_GetLocalTime(&now);
    // Calendar days count, not hours: a log from 23:59 yesterday is one day old at 00:01.
    int64_t age = DaysFromCivil(now.year, now.month, now.day) - DaysFromCivil(year, month, day);
    if (age < 0) {
        return -1;
    }
    return (int)age;
}

void DebugLog_Shutdown() {
    std::lock_guard<std::mutex> hold(g_logLock);
    g_logReady = 0;
    g_logFolder = nullptr; // the caller frees its string after this
}
