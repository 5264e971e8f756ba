// The folders beside the program file: "data", "Resource" and "temp" (see engine/data_file.h).
#pragma once

// The program's folder + "/" + name. When that is an existing folder, stores a heap copy in *out
// (freeing what it held) and returns true; otherwise returns false and leaves `out` untouched.
bool Path_GetProgramFolder(char** out, const char* name);
// The same path; the folder is created when missing (a failure is not reported). True unless the copy
// cannot be made.
bool Path_CreateProgramFolder(char** out, const char* name);
// Frees a path of the two functions above and clears it.
void Path_Free(char** holder);
