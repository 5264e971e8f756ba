// Tileset attributes: an ".attr" text source becomes "<name>.qvattr".
//
//   size W H        the table's columns and rows, each 1 to 16 (first statement)
//   then H lines of W numbers, 0 to 255: the attribute of each tileset cell, row by row
// ("#" starts a comment). Output: uint16 width, uint16 height, the values.
#include "mkres/mkres.h"
#include "mkres/mkres_lines.h"

#include <cstdint>
#include <cstdio>

namespace {

bool ConvertAttr(const std::string& sourcePath, const std::string& relative, const std::string& outFolder) {
    std::vector<MkresStatement> lines;
    if (!Mkres_ReadStatements(sourcePath, lines)) {
        return false;
    }
    if (lines.empty() || lines[0].words[0] != "size" || lines[0].words.size() != 3) {
        std::fprintf(stderr, "%s: the first statement is size W H\n", sourcePath.c_str());
        return false;
    }
    long w = 0, h = 0;
    if (!Mkres_Number(sourcePath, lines[0], 1, 1, 16, &w) ||
        !Mkres_Number(sourcePath, lines[0], 2, 1, 16, &h)) {
        return false;
    }
    if ((long)lines.size() != h + 1) {
        return Mkres_Fail(sourcePath, lines.back(), "size says " + std::to_string(h) + " rows");
    }
    std::vector<uint8_t> bytes = {(uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)(h >> 8)};
    for (size_t r = 1; r < lines.size(); ++r) {
        if ((long)lines[r].words.size() != w) {
            return Mkres_Fail(sourcePath, lines[r], "a row has " + std::to_string(w) + " numbers");
        }
        for (size_t c = 0; c < lines[r].words.size(); ++c) {
            long v = 0;
            if (!Mkres_Number(sourcePath, lines[r], c, 0, 255, &v)) {
                return false;
            }
            bytes.push_back((uint8_t)v);
        }
    }
    return Mkres_WriteOutput(outFolder, relative, "qvattr", bytes);
}

const MkresRegistration kAttrConverter(".attr", ConvertAttr);

} // namespace
