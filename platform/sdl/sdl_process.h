// Starting other programs: always an argument vector, never a shell. Nothing here calls SDL.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The path of the program: a name with a "/" is taken as it is, any other name is looked up in the
// colon-separated search path (an empty entry meaning the current folder). Empty when there is no
// executable file of that name.
std::string SdlProcess_Find(const std::string& program, const char* searchPath);

// Starts argv[0], found on the search path, with the arguments; the process id, or -1 when it could not
// start.
pid_t SdlProcess_Spawn(const std::vector<std::string>& argv);

// Collects every started program that has ended, so none stays behind as a zombie; returns how many still
// run.
int SdlProcess_Reap();
