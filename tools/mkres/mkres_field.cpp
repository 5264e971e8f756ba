// Field and area packs: a ".field" text source becomes "<name>.qvpack".
//
// Statements, one a line ("#" starts a comment):
//   pack field | area          a field pack (the default) or an area pack, which has no NPC list
//   title WORDS                the field's title, at most 31 bytes
//   tileset NAME               the tileset's attributes and picture ("-": none)
//   left NAME, right NAME, up NAME, down NAME   the neighbour fields ("-": none)
//   grid X Y                   the field's origin in its area grid, in cells
//   area N                     its area, 0 to 255
//   colour R G B               the background colour, 0 to 255 each
//   tile C VALUE               the character C (not "#" or ";") stands for the tile byte VALUE (0 to
//                              255, or 0x00 to 0xff)
//   map W H                    the map's size in tiles (at most 5376 x 4096), then H statements
//   row CHARACTERS             of exactly W characters of the legend, from the top row
//   npc KIND X Y PARAM FLAG COND FACING EVENTS NAME
//                              an NPC: its kind (a name of content/field/npc.kinds or a row number), its
//                              tile, spawn parameter (0 to 255), game flag (0 to 3199), placing condition
//                              ("-", "set": only while the flag is set, "clear": only while it is clear),
//                              facing ("left" or "right"), events ("-", "touch", "death" or "touch+death")
//                              and own name (at most 11 bytes, "-": none)
// Names are 1 to 15 bytes without "/", "\" or "..". NPCs are listed in the order given.
#include "mkres/mkres.h"
#include "mkres/mkres_kinds.h"
#include "mkres/mkres_lines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

constexpr long MAP_WIDTH_MAX = 5376;
constexpr long MAP_HEIGHT_MAX = 4096;
constexpr long GAME_FLAGS = 3200;
constexpr long NPC_ROWS = 78;

struct FieldSource {
    bool area = false;
    std::string title;
    std::string names[5]; // tileset, left, right, up, down
    long gridX = 0, gridY = 0, areaNumber = 0;
    uint8_t colour[3] = {0, 0, 0};
    std::map<char, uint8_t> legend;
    long width = 0, height = 0;
    std::vector<uint8_t> tiles;
    std::vector<uint8_t> npcs; // the encoded entries
    long npcCount = 0;
};

void PutString(std::vector<uint8_t>& out, const std::string& s) {
    out.push_back((uint8_t)s.size());
    out.insert(out.end(), s.begin(), s.end());
}

void PutU16(std::vector<uint8_t>& out, long v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)((uint16_t)v >> 8));
}

bool PlainName(const std::string& s) {
    return !s.empty() && s.size() < 16 && s.find('/') == std::string::npos &&
           s.find('\\') == std::string::npos && s.find("..") == std::string::npos;
}

class FieldReader {
public:
    FieldReader(const std::string& path, FieldSource& out) : m_path(path), m_out(out) {}

    bool Read() {
        std::vector<MkresStatement> lines;
        if (!Mkres_ReadStatements(m_path, lines)) {
            return false;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            const MkresStatement& s = lines[i];
            if (s.words[0] == "map") {
                if (!Map(lines, i)) {
                    return false;
                }
                i += (size_t)m_out.height;
            } else if (!Statement(s)) {
                return false;
            }
        }
        if (m_out.width == 0) {
            std::fprintf(stderr, "%s: no map\n", m_path.c_str());
            return false;
        }
        return true;
    }

private:
    bool Fail(const MkresStatement& s, const std::string& what) { return Mkres_Fail(m_path, s, what); }

    bool Name(const MkresStatement& s, std::string* out) {
        if (s.words.size() != 2) {
            return Fail(s, s.words[0] + " NAME");
        }
        if (s.words[1] == "-") {
            out->clear();
            return true;
        }
        if (!PlainName(s.words[1])) {
            return Fail(s, "a name has 1 to 15 bytes and no / \\ or ..");
        }
        *out = s.words[1];
        return true;
    }

    bool Statement(const MkresStatement& s) {
        static const char* const kNames[5] = {"tileset", "left", "right", "up", "down"};
        const std::string& cmd = s.words[0];
        for (int i = 0; i < 5; ++i) {
            if (cmd == kNames[i]) {
                return Name(s, &m_out.names[i]);
            }
        }
        if (cmd == "pack") {
            if (s.words.size() != 2 || (s.words[1] != "field" && s.words[1] != "area")) {
                return Fail(s, "pack field | area");
            }
            m_out.area = s.words[1] == "area";
            return true;
        }
        if (cmd == "title") {
            m_out.title.clear();
            for (size_t i = 1; i < s.words.size(); ++i) {
                m_out.title += (i > 1 ? " " : "") + s.words[i];
            }
            return m_out.title.size() < 32 || Fail(s, "a title has at most 31 bytes");
        }
        if (cmd == "grid") {
            return Mkres_Number(m_path, s, 1, 0, 65535, &m_out.gridX) &&
                   Mkres_Number(m_path, s, 2, 0, 65535, &m_out.gridY);
        }
        if (cmd == "area") {
            return Mkres_Number(m_path, s, 1, 0, 255, &m_out.areaNumber);
        }
        if (cmd == "colour") {
            return Colour(s);
        }
        if (cmd == "tile") {
            return Tile(s);
        }
        if (cmd == "npc") {
            return Npc(s);
        }
        return Fail(s, "unknown statement " + cmd);
    }

    bool Colour(const MkresStatement& s) {
        for (int i = 0; i < 3; ++i) {
            long v = 0;
            if (!Mkres_Number(m_path, s, 1 + (size_t)i, 0, 255, &v)) {
                return false;
            }
            m_out.colour[i] = (uint8_t)v;
        }
        return s.words.size() == 4 || Fail(s, "colour R G B");
    }

    bool Tile(const MkresStatement& s) {
        if (s.words.size() != 3 || s.words[1].size() != 1) {
            return Fail(s, "tile C VALUE");
        }
        char* end = nullptr;
        const long v = std::strtol(s.words[2].c_str(), &end, 0);
        if (!end || *end || v < 0 || v > 255) {
            return Fail(s, "a tile byte is 0 to 255");
        }
        if (m_out.legend.count(s.words[1][0])) {
            return Fail(s, "the character " + s.words[1] + " is given twice");
        }
        m_out.legend[s.words[1][0]] = (uint8_t)v;
        return true;
    }

    bool Map(const std::vector<MkresStatement>& lines, size_t at) {
        const MkresStatement& s = lines[at];
        if (m_out.width) {
            return Fail(s, "a second map");
        }
        if (!Mkres_Number(m_path, s, 1, 1, MAP_WIDTH_MAX, &m_out.width) ||
            !Mkres_Number(m_path, s, 2, 1, MAP_HEIGHT_MAX, &m_out.height)) {
            return false;
        }
        for (long y = 0; y < m_out.height; ++y) {
            const size_t i = at + 1 + (size_t)y;
            if (i >= lines.size() || lines[i].words[0] != "row" || lines[i].words.size() != 2) {
                return Fail(i < lines.size() ? lines[i] : s,
                            "the map has " + std::to_string(m_out.height) + " rows: row CHARACTERS");
            }
            const std::string& row = lines[i].words[1];
            if ((long)row.size() != m_out.width) {
                return Fail(lines[i], "a row has " + std::to_string(m_out.width) + " characters");
            }
            for (char c : row) {
                auto it = m_out.legend.find(c);
                if (it == m_out.legend.end()) {
                    return Fail(lines[i], std::string("no tile for the character ") + c);
                }
                m_out.tiles.push_back(it->second);
            }
        }
        return true;
    }

    long KindRow(const MkresStatement& s) {
        const std::string& kind = s.words[1];
        char* end = nullptr;
        const long row = std::strtol(kind.c_str(), &end, 10);
        if (end && !*end && !kind.empty()) {
            return row >= 0 && row < NPC_ROWS ? row : -1;
        }
        if (m_kinds.empty()) {
            const std::string kinds = (std::filesystem::path(m_path).parent_path() / "npc.kinds").string();
            if (!Mkres_ReadKindNames(kinds, m_kinds)) {
                return -1;
            }
        }
        for (size_t r = 0; r < m_kinds.size(); ++r) {
            if (m_kinds[r] == kind) {
                return (long)r;
            }
        }
        return -1;
    }

    bool Npc(const MkresStatement& s) {
        if (m_out.area) {
            return Fail(s, "an area pack has no NPCs");
        }
        if (!m_out.width) {
            return Fail(s, "NPCs come after the map");
        }
        if (s.words.size() != 10) {
            return Fail(s, "npc KIND X Y PARAM FLAG COND FACING EVENTS NAME");
        }
        const long row = KindRow(s);
        if (row < 0) {
            return Fail(s, "no NPC kind " + s.words[1]);
        }
        long x = 0, y = 0, param = 0, flag = 0;
        if (!Mkres_Number(m_path, s, 2, 0, m_out.width - 1, &x) ||
            !Mkres_Number(m_path, s, 3, 0, m_out.height - 1, &y) ||
            !Mkres_Number(m_path, s, 4, 0, 255, &param) ||
            !Mkres_Number(m_path, s, 5, 0, GAME_FLAGS - 1, &flag)) {
            return false;
        }
        uint8_t spawn = 0;
        const std::string& cond = s.words[6];
        if (cond == "set") {
            spawn |= 0x80;
        } else if (cond == "clear") {
            spawn |= 0x40;
        } else if (cond != "-") {
            return Fail(s, "a condition is -, set or clear");
        }
        if ((spawn & 0xC0) && flag == 0) {
            return Fail(s, "a condition needs a game flag");
        }
        if (s.words[7] == "right") {
            spawn |= 0x10;
        } else if (s.words[7] != "left") {
            return Fail(s, "facing is left or right");
        }
        const std::string& events = s.words[8];
        if (events == "touch" || events == "touch+death") {
            spawn |= 0x04;
        }
        if (events == "death" || events == "touch+death") {
            spawn |= 0x08;
        }
        if (events != "-" && !(spawn & 0x0C)) {
            return Fail(s, "events are -, touch, death or touch+death");
        }
        const std::string name = s.words[9] == "-" ? "" : s.words[9];
        if (name.size() > 11) {
            return Fail(s, "an NPC's name has at most 11 bytes");
        }
        if (m_out.npcCount >= 32767) {
            return Fail(s, "more than 32767 NPCs");
        }
        std::vector<uint8_t>& out = m_out.npcs;
        out.push_back(spawn);
        out.push_back((uint8_t)row);
        out.push_back((uint8_t)param);
        PutU16(out, x);
        PutU16(out, y);
        PutU16(out, flag);
        PutString(out, name);
        ++m_out.npcCount;
        return true;
    }

    std::string m_path;
    FieldSource& m_out;
    std::vector<std::string> m_kinds;
};

bool ConvertField(const std::string& sourcePath, const std::string& relative, const std::string& outFolder) {
    FieldSource src;
    if (!FieldReader(sourcePath, src).Read()) {
        return false;
    }
    std::vector<uint8_t> bytes;
    PutString(bytes, src.title);
    for (const std::string& name : src.names) {
        PutString(bytes, name);
    }
    PutU16(bytes, src.gridX);
    PutU16(bytes, src.gridY);
    bytes.push_back((uint8_t)src.areaNumber);
    bytes.insert(bytes.end(), src.colour, src.colour + 3);
    PutU16(bytes, src.width);
    PutU16(bytes, src.height);
    bytes.insert(bytes.end(), src.tiles.begin(), src.tiles.end());
    if (!src.area) {
        PutU16(bytes, src.npcCount);
        bytes.insert(bytes.end(), src.npcs.begin(), src.npcs.end());
    }
    return Mkres_WriteOutput(outFolder, relative, "qvpack", bytes);
}

const MkresRegistration kFieldConverter(".field", ConvertField);

} // namespace
