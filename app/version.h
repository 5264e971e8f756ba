// The program's version and build date.
#pragma once

#include <cstddef>

// The program's file version, most significant part first. The one place it is defined.
constexpr int PROGRAM_VERSION[4] = {1, 0, 0, 0};
constexpr int SYSTEM_WORD_VERSION_FORMAT = 3;

// Sets each given part (nulls are skipped) and returns a * 1000 + b * 100 + c * 10 + d.
int Version_GetFileVersion(int* a, int* b, int* c, int* d);
// The first three parts printed with system word 3 as the format ("Ver %d.%d.%d"), cut to the buffer.
// A word that holds anything but at most three integer conversions is replaced by "%d.%d.%d".
void Version_FormatText(char* out, size_t capacity);
// The build date: month 1 to 12 (12 also when the month name is not known).
void Version_ParseBuildDate(int* year, int* month, int* day);
// The same from a date text in the form "Mmm dd yyyy".
void Version_ParseDateText(const char* text, int* year, int* month, int* day);
