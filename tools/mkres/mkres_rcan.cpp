// The loading picture: a ".rects" text source becomes "<name>.rcan", a list of filled rectangles.
//
// One command a line ("#" starts a comment). Colours are #rrggbb; coordinates are picture pixels.
//   background COLOUR | fill COLOUR | outline COLOUR
//   widening FIRST SECOND     outline widening on the left and right, in pixels
//   size W H                  at most 320 x 240
//   rect L T R B              one rectangle (right and bottom exclusive)
//   grid X Y UNIT             the lines up to `end` are rows of UNIT x UNIT squares: every run of "#"
//                             becomes a rectangle, and runs that repeat on the next rows grow downwards
//   second                    the rectangles after this use the second widening
#include "mkres/mkres.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rect {
    int l, t, r, b;
};

struct RcanSource {
    uint8_t colours[3][3] = {};
    int widening[2] = {0, 0};
    int width = 0, height = 0;
    std::vector<Rect> rects;
    int firstCount = -1;
};

bool ParseColour(const std::string& s, uint8_t out[3]) {
    if (s.size() != 7 || s[0] != '#') {
        return false;
    }
    unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    out[0] = (uint8_t)(v >> 16);
    out[1] = (uint8_t)(v >> 8);
    out[2] = (uint8_t)v;
    return true;
}

// Runs of '#' per row; a run equal to one still open in the row above extends it.
void AddGrid(RcanSource& src, int x0, int y0, int unit, const std::vector<std::string>& rows) {
    std::vector<size_t> open;
    for (size_t y = 0; y < rows.size(); ++y) {
        std::vector<size_t> next;
        const std::string& row = rows[y];
        for (size_t x = 0; x < row.size();) {
            if (row[x] != '#') {
                ++x;
                continue;
            }
            size_t end = x;
            while (end < row.size() && row[end] == '#') {
                ++end;
            }
            Rect r{x0 + (int)x * unit, y0 + (int)y * unit, x0 + (int)end * unit, y0 + (int)(y + 1) * unit};
            bool grown = false;
            for (size_t i : open) {
                Rect& o = src.rects[i];
                if (o.l == r.l && o.r == r.r && o.b == r.t) {
                    o.b = r.b;
                    next.push_back(i);
                    grown = true;
                    break;
                }
            }
            if (!grown) {
                next.push_back(src.rects.size());
                src.rects.push_back(r);
            }
            x = end;
        }
        open = next;
    }
}

bool Fail(const std::string& path, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, what.c_str());
    return false;
}

bool Convert(const std::string& sourcePath, const std::string& relative, const std::string& outFolder) {
    std::ifstream in(sourcePath);
    if (!in) {
        return Fail(sourcePath, 0, "cannot read");
    }
    RcanSource src;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        text = text.substr(0, text.find('#') == 0 ? 0 : text.size());
        std::istringstream ss(text);
        std::string cmd;
        if (!(ss >> cmd)) {
            continue;
        }
        std::string a;
        if (cmd == "background" || cmd == "fill" || cmd == "outline") {
            const int which = cmd == "background" ? 0 : cmd == "fill" ? 1 : 2;
            if (!(ss >> a) || !ParseColour(a, src.colours[which])) {
                return Fail(sourcePath, line, cmd + " #rrggbb");
            }
        } else if (cmd == "widening") {
            if (!(ss >> src.widening[0] >> src.widening[1])) {
                return Fail(sourcePath, line, "widening FIRST SECOND");
            }
        } else if (cmd == "size") {
            if (!(ss >> src.width >> src.height) || src.width < 1 || src.height < 1 || src.width > 320 ||
                src.height > 240) {
                return Fail(sourcePath, line, "size W H, at most 320 x 240");
            }
        } else if (cmd == "rect") {
            Rect r;
            if (!(ss >> r.l >> r.t >> r.r >> r.b)) {
                return Fail(sourcePath, line, "rect L T R B");
            }
            src.rects.push_back(r);
        } else if (cmd == "second") {
            src.firstCount = (int)src.rects.size();
        } else if (cmd == "grid") {
            int x = 0, y = 0, unit = 0;
            if (!(ss >> x >> y >> unit) || unit < 1) {
                return Fail(sourcePath, line, "grid X Y UNIT");
            }
            std::vector<std::string> rows;
            std::string row;
            while (std::getline(in, row) && row != "end") {
                ++line;
                rows.push_back(row);
            }
            ++line;
            AddGrid(src, x, y, unit, rows);
        } else {
            return Fail(sourcePath, line, "unknown command " + cmd);
        }
    }
    if (src.width == 0) {
        return Fail(sourcePath, line, "no size");
    }
    if (src.rects.size() > 254) {
        return Fail(sourcePath, line, "more than 254 rectangles");
    }
    std::vector<uint8_t> out;
    for (auto& c : src.colours) {
        out.insert(out.end(), c, c + 3);
    }
    out.push_back((uint8_t)src.widening[0]);
    out.push_back((uint8_t)src.widening[1]);
    out.push_back((uint8_t)(src.firstCount < 0 ? src.rects.size() : (size_t)src.firstCount));
    out.push_back((uint8_t)src.width);
    out.push_back((uint8_t)(src.width >> 8));
    out.push_back((uint8_t)src.height);
    out.push_back((uint8_t)(src.height >> 8));
    for (const Rect& r : src.rects) {
        for (int v : {r.l, r.t, r.r, r.b}) {
            if (v < 0 || v > 255) {
                return Fail(sourcePath, line, "a rectangle edge outside 0 to 255");
            }
            out.push_back((uint8_t)v);
        }
    }
    out.insert(out.end(), {255, 0, 0, 0});
    std::string name = relative.substr(relative.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.')) + ".rcan";
    return Mkres_WriteFile(outFolder + "/" + name, out.data(), out.size());
}

const MkresRegistration registration(".rects", Convert);

} // namespace
