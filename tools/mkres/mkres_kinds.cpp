// Unit-kind tables: a ".kinds" text source becomes the "tbl" file of the same name ("npc", "bllt" or
// "srt", with 78, 15 and 19 rows).
//
// One line per table row, in any order, every row exactly once ("#" starts a comment):
//   ROW NAME SURFACE SHEETX SHEETY CELLW CELLH SOUND EVENTACT TOUCHW TOUCHH HITW HITH LIFE VALUE
// NAME is the NPC kind's name (1 to 31 bytes; "-" keeps the row without one); shot and effect rows have
// no name and write "-". SURFACE is a texture slot (0 to 9), SOUND a row of the damage-sound table (0 to
// 9), EVENTACT the event-act value (0 to 255: the unit acts while the event lock level is below
// EVENTACT + 2, wrapping in 8 bits, so 255 acts only without a lock). Records: surface, sheet x and y
// (int16), cell width and height, sound, event-act, touch and map half sizes (bytes), life (int16),
// value, then the name's length and, in the npc file, its bytes.
#include "mkres/mkres_kinds.h"
#include "mkres/mkres.h"
#include "mkres/mkres_lines.h"

#include <cstdint>
#include <cstdio>

namespace {

struct TableKind {
    const char* stem;
    int rows;
    bool named;
};

constexpr TableKind kTables[] = {{"npc", 78, true}, {"bllt", 15, false}, {"srt", 19, false}};
constexpr size_t NAME_MAX_BYTES = 31;

struct Column {
    const char* what;
    long low, high;
    int bytes; // 1 or 2
};

// The numbers after ROW and NAME, in file order.
constexpr Column kColumns[] = {
    {"surface", 0, 9, 1},      {"sheet x", -32768, 32767, 2}, {"sheet y", -32768, 32767, 2},
    {"cell width", 0, 255, 1}, {"cell height", 0, 255, 1},    {"sound row", 0, 9, 1},
    {"event-act", 0, 255, 1},  {"touch width", 0, 255, 1},    {"touch height", 0, 255, 1},
    {"map width", 0, 255, 1},  {"map height", 0, 255, 1},     {"life", -32768, 32767, 2},
    {"value", 0, 255, 1},
};
constexpr size_t COLUMN_COUNT = sizeof kColumns / sizeof kColumns[0];

const TableKind* KindOf(const std::string& stem) {
    for (const TableKind& k : kTables) {
        if (stem == k.stem) {
            return &k;
        }
    }
    return nullptr;
}

// Parses a whole kinds file into records by row; false with a message.
bool ReadKinds(const std::string& path, const TableKind& kind, std::vector<std::vector<uint8_t>>& records,
               std::vector<std::string>& names) {
    std::vector<MkresStatement> lines;
    if (!Mkres_ReadStatements(path, lines)) {
        return false;
    }
    records.assign((size_t)kind.rows, {});
    names.assign((size_t)kind.rows, "");
    std::vector<bool> seen((size_t)kind.rows, false);
    for (const MkresStatement& s : lines) {
        if (s.words.size() != 2 + COLUMN_COUNT) {
            return Mkres_Fail(path, s, "ROW NAME and " + std::to_string(COLUMN_COUNT) + " numbers expected");
        }
        long row = 0;
        if (!Mkres_Number(path, s, 0, 0, kind.rows - 1, &row)) {
            return false;
        }
        if (seen[(size_t)row]) {
            return Mkres_Fail(path, s, "row " + std::to_string(row) + " is given twice");
        }
        seen[(size_t)row] = true;
        const std::string& name = s.words[1];
        if (!kind.named && name != "-") {
            return Mkres_Fail(path, s, "shot and effect rows have no name: write -");
        }
        if (name.size() > NAME_MAX_BYTES) {
            return Mkres_Fail(path, s, "a kind name has at most 31 bytes");
        }
        std::vector<uint8_t>& out = records[(size_t)row];
        for (size_t c = 0; c < COLUMN_COUNT; ++c) {
            long v = 0;
            if (!Mkres_Number(path, s, 2 + c, kColumns[c].low, kColumns[c].high, &v)) {
                return false;
            }
            out.push_back((uint8_t)v);
            if (kColumns[c].bytes == 2) {
                out.push_back((uint8_t)((uint16_t)v >> 8));
            }
        }
        const std::string written = name == "-" ? "" : name;
        names[(size_t)row] = written;
        out.push_back((uint8_t)written.size());
        out.insert(out.end(), written.begin(), written.end());
    }
    for (int row = 0; row < kind.rows; ++row) {
        if (!seen[(size_t)row]) {
            std::fprintf(stderr, "%s: row %d is missing (%d rows expected)\n", path.c_str(), row, kind.rows);
            return false;
        }
    }
    return true;
}

bool ConvertKinds(const std::string& sourcePath, const std::string& relative, const std::string& outFolder) {
    const TableKind* kind = KindOf(Mkres_Stem(relative));
    if (!kind) {
        std::fprintf(stderr, "%s: kinds files are npc, bllt and srt\n", sourcePath.c_str());
        return false;
    }
    std::vector<std::vector<uint8_t>> records;
    std::vector<std::string> names;
    if (!ReadKinds(sourcePath, *kind, records, names)) {
        return false;
    }
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& r : records) {
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return Mkres_WriteOutput(outFolder, relative, "tbl", bytes);
}

const MkresRegistration kKindsConverter(".kinds", ConvertKinds);

} // namespace

bool Mkres_ReadKindNames(const std::string& path, std::vector<std::string>& names) {
    std::vector<std::vector<uint8_t>> records;
    return ReadKinds(path, kTables[0], records, names);
}
