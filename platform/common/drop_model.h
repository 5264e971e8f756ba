// The files of one drop, shared by both back ends.
#pragma once

#include <string>
#include <vector>

struct PlatDrop {
    std::vector<std::string> paths;
};
