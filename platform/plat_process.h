// Running another program and reading what it prints. Shared by both back ends.
#pragma once

#include <string>
#include <vector>

// Starts the program (found on the search path) with the argument vector, no shell, and waits for it.
// `output` receives its standard output (at most `limit` bytes are kept). True when it ran and exited
// with status 0.
bool Plat_RunForOutput(const std::vector<std::string>& argv, std::string* output, size_t limit = 65536);
