// The daily log: one text file per local calendar day, "YYYYMMDD.dbg" in the log folder, each line
// "hhmmss,message". Lines are only ever appended; the file is opened and closed for every line.
#pragma once

constexpr int LOG_MESSAGE_MAX = 511;

// Keeps the folder pointer (the caller's string, not a copy) and makes the log ready.
void DebugLog_Init(const char* folder);
// Appends one line (the message cut to 511 bytes). Nothing while the log is not ready or has no folder;
// a file that cannot be opened drops the line.
void DebugLog_Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Deletes the logs whose age is `days` or more; returns how many were deleted.
int DebugLog_DeleteOld(int days);
// Age in calendar days of a log file name dated today or earlier, or -1 for any other name.
int DebugLog_AgeDays(const char* fileName);
void DebugLog_Shutdown();
