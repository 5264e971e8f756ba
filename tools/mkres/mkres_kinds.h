// The unit-kind tables: "npc.kinds", "bllt.kinds" and "srt.kinds" become "npc.tbl", "bllt.tbl" and
// "srt.tbl" (see mkres_kinds.cpp for the source format).
#pragma once

#include <string>
#include <vector>

// The NPC kind names of an "npc.kinds" file by row ("" for a row without a name). False (with a message)
// when the file is not a valid kinds file.
bool Mkres_ReadKindNames(const std::string& path, std::vector<std::string>& names);
