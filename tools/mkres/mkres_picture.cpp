// Pictures: a ".pic" text source becomes a 24-bit ".bmp" of the same name.
//
// The source is a list of drawing commands, one a line ("#" starts a comment). Coordinates are pixels,
// rectangles are left top right bottom with right and bottom exclusive, and a colour is a name given
// with `colour` or #rrggbb. The picture's key colour is whatever ends up in its top-left pixel.
//
//   size W H                        the canvas (first command), filled with black
//   colour NAME #rrggbb             names a colour
//   fill COLOUR                     the whole canvas
//   rect L T R B COLOUR             a filled rectangle
//   frame L T R B WIDTH COLOUR      an outline WIDTH pixels thick, inside the rectangle
//   disc CX CY R COLOUR             the pixels whose centres lie within R of (CX, CY)
//   ring CX CY R WIDTH COLOUR       a disc without its inner disc of radius R - WIDTH
//   tri X1 Y1 X2 Y2 X3 Y3 COLOUR    a filled triangle
//   include FILE                    the commands of FILE (a path from this file's folder), in the same
//                                   canvas, colours and inks; pieces of a large picture live in src/
//   mirror L T R B X Y              a copy of the rectangle, flipped left to right, placed at (X, Y)
//   tile L T R B W H                the rectangle filled with copies of its own top-left W x H block
//   text X Y SCALE COLOUR "TEXT"    the built-in 3 x 5 font, top-left corner at (X, Y)
//   ctext CX CY SCALE COLOUR "TEXT" the same, centred on (CX, CY)
//   cells X Y W H COLUMNS           a grid of W x H cells for `cell`, numbered row by row
//   cell INDEX COLOUR "TEXT"        text centred in a cell of the grid
//   ink C COLOUR                    the colour of character C in `pixels` blocks
//   pixels X Y SCALE                the lines up to `end` are rows of characters; "." leaves a pixel
//   glyphs X Y CW CH COLUMNS FIRST LAST COLOUR SHADOW
//                                   the characters FIRST to LAST (codes) of the project's 6 x 12 bitmap
//                                   font in cells of CW x CH, COLUMNS to a row, with a shadow one pixel
//                                   right and down
//
// In texts, {up} {down} {left} {right} are arrows.
#include "mkres/mkres.h"

#include "platform/common/plat_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Glyph {
    const char* name;
    const char* rows[5];
};

// Rows of '#' and '.'; a glyph is as wide as its rows.
const Glyph kGlyphs[] = {
    {"A", {".#.", "#.#", "###", "#.#", "#.#"}},
    {"B", {"##.", "#.#", "##.", "#.#", "##."}},
    {"C", {".##", "#..", "#..", "#..", ".##"}},
    {"D", {"##.", "#.#", "#.#", "#.#", "##."}},
    {"E", {"###", "#..", "##.", "#..", "###"}},
    {"F", {"###", "#..", "##.", "#..", "#.."}},
    {"G", {".##", "#..", "#.#", "#.#", ".##"}},
    {"H", {"#.#", "#.#", "###", "#.#", "#.#"}},
    {"I", {"###", ".#.", ".#.", ".#.", "###"}},
    {"J", {"..#", "..#", "..#", "#.#", ".#."}},
    {"K", {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {"L", {"#..", "#..", "#..", "#..", "###"}},
    {"M", {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {"N", {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {"O", {".#.", "#.#", "#.#", "#.#", ".#."}},
    {"P", {"##.", "#.#", "##.", "#..", "#.."}},
    {"Q", {".#.", "#.#", "#.#", "##.", ".##"}},
    {"R", {"##.", "#.#", "##.", "#.#", "#.#"}},
    {"S", {".##", "#..", ".#.", "..#", "##."}},
    {"T", {"###", ".#.", ".#.", ".#.", ".#."}},
    {"U", {"#.#", "#.#", "#.#", "#.#", "###"}},
    {"V", {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {"W", {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {"X", {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {"Y", {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {"Z", {"###", "..#", ".#.", "#..", "###"}},
    {"0", {"###", "#.#", "#.#", "#.#", "###"}},
    {"1", {".#", "##", ".#", ".#", ".#"}},
    {"2", {"##.", "..#", ".#.", "#..", "###"}},
    {"3", {"##.", "..#", ".#.", "..#", "##."}},
    {"4", {"#.#", "#.#", "###", "..#", "..#"}},
    {"5", {"###", "#..", "##.", "..#", "##."}},
    {"6", {".##", "#..", "###", "#.#", "###"}},
    {"7", {"###", "..#", ".#.", ".#.", ".#."}},
    {"8", {"###", "#.#", "###", "#.#", "###"}},
    {"9", {"###", "#.#", "###", "..#", "##."}},
    {" ", {"..", "..", "..", "..", ".."}},
    {"-", {"...", "...", "###", "...", "..."}},
    {"+", {"...", ".#.", "###", ".#.", "..."}},
    {"*", {"#.#", ".#.", "###", ".#.", "#.#"}},
    {"/", {"..#", "..#", ".#.", "#..", "#.."}},
    {".", {".", ".", ".", ".", "#"}},
    {",", {"..", "..", "..", ".#", "#."}},
    {";", {"..", ".#", "..", ".#", "#."}},
    {":", {".", "#", ".", "#", "."}},
    {"'", {"#", "#", ".", ".", "."}},
    {"=", {"...", "###", "...", "###", "..."}},
    {"[", {"##", "#.", "#.", "#.", "##"}},
    {"]", {"##", ".#", ".#", ".#", "##"}},
    {"\\", {"#..", "#..", ".#.", "..#", "..#"}},
    {"`", {"#.", ".#", "..", "..", ".."}},
    {"?", {"##.", "..#", ".#.", "...", ".#."}},
    {"!", {"#", "#", "#", ".", "#"}},
    {"<", {"..#", ".#.", "#..", ".#.", "..#"}},
    {">", {"#..", ".#.", "..#", ".#.", "#.."}},
    {"(", {".#", "#.", "#.", "#.", ".#"}},
    {")", {"#.", ".#", ".#", ".#", "#."}},
    {"_", {"...", "...", "...", "...", "###"}},
    {"{up}", {"..#..", ".###.", "#.#.#", "..#..", "..#.."}},
    {"{down}", {"..#..", "..#..", "#.#.#", ".###.", "..#.."}},
    {"{left}", {"..#..", ".#...", "#####", ".#...", "..#.."}},
    {"{right}", {"..#..", "...#.", "#####", "...#.", "..#.."}},
};

const Glyph* FindGlyph(const std::string& name) {
    for (const Glyph& g : kGlyphs) {
        if (name == g.name) {
            return &g;
        }
    }
    return nullptr;
}

class Canvas {
public:
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, top row first

    void Plot(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[(size_t)y * width + x] = c;
        }
    }
    void Rect(int l, int t, int r, int b, uint32_t c) {
        for (int y = t; y < b; ++y) {
            for (int x = l; x < r; ++x) {
                Plot(x, y, c);
            }
        }
    }
    // Repeats the top-left w x h block of the rectangle across it.
    void Tile(int l, int t, int r, int b, int w, int h) {
        l = std::max(l, 0);
        t = std::max(t, 0);
        r = std::min(r, width);
        b = std::min(b, height);
        for (int y = t; y < b; ++y) {
            for (int x = l; x < r; ++x) {
                pixels[(size_t)y * width + x] = pixels[(size_t)(t + (y - t) % h) * width + l + (x - l) % w];
            }
        }
    }
    // Copies the rectangle, flipped left to right, with its top-left corner at (x, y).
    void Mirror(int l, int t, int r, int b, int x, int y) {
        std::vector<uint32_t> block;
        for (int row = t; row < b; ++row) {
            for (int col = r - 1; col >= l; --col) {
                block.push_back(col >= 0 && col < width && row >= 0 && row < height
                                    ? pixels[(size_t)row * width + col]
                                    : 0);
            }
        }
        size_t i = 0;
        for (int row = 0; row < b - t; ++row) {
            for (int col = 0; col < r - l; ++col) {
                Plot(x + col, y + row, block[i++]);
            }
        }
    }
    void Disc(double cx, double cy, double radius, double inner, uint32_t c) {
        for (int y = (int)std::floor(cy - radius); y <= (int)std::ceil(cy + radius); ++y) {
            for (int x = (int)std::floor(cx - radius); x <= (int)std::ceil(cx + radius); ++x) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= radius && d > inner) {
                    Plot(x, y, c);
                }
            }
        }
    }
    void Triangle(const double* p, uint32_t c) {
        auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        };
        double minX = std::min({p[0], p[2], p[4]}), maxX = std::max({p[0], p[2], p[4]});
        double minY = std::min({p[1], p[3], p[5]}), maxY = std::max({p[1], p[3], p[5]});
        for (int y = (int)std::floor(minY); y <= (int)std::ceil(maxY); ++y) {
            for (int x = (int)std::floor(minX); x <= (int)std::ceil(maxX); ++x) {
                double px = x + 0.5, py = y + 0.5;
                double e0 = edge(p[0], p[1], p[2], p[3], px, py);
                double e1 = edge(p[2], p[3], p[4], p[5], px, py);
                double e2 = edge(p[4], p[5], p[0], p[1], px, py);
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) {
                    Plot(x, y, c);
                }
            }
        }
    }
};

// Splits a text into glyphs; false names the first character the font lacks.
bool TextGlyphs(const std::string& text, std::vector<const Glyph*>& out, std::string& bad) {
    for (size_t i = 0; i < text.size();) {
        std::string name(1, (char)std::toupper((unsigned char)text[i]));
        if (text[i] == '{') {
            size_t close = text.find('}', i);
            name = text.substr(i, close == std::string::npos ? std::string::npos : close - i + 1);
        }
        const Glyph* g = FindGlyph(name);
        if (!g) {
            bad = name;
            return false;
        }
        out.push_back(g);
        i += name.size();
    }
    return true;
}

int GlyphWidth(const Glyph* g) {
    return (int)std::string(g->rows[0]).size();
}

// Width of a text with one pixel between glyphs, or none when `tight`.
int TextWidth(const std::vector<const Glyph*>& glyphs, bool tight) {
    int w = 0;
    for (const Glyph* g : glyphs) {
        w += GlyphWidth(g) + (tight ? 0 : 1);
    }
    return glyphs.empty() ? 0 : w - (tight ? 0 : 1);
}

void DrawText(Canvas& canvas, int x, int y, int scale, uint32_t c, const std::vector<const Glyph*>& glyphs,
              bool tight) {
    for (const Glyph* g : glyphs) {
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; g->rows[row][col]; ++col) {
                if (g->rows[row][col] == '#') {
                    canvas.Rect(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                y + (row + 1) * scale, c);
                }
            }
        }
        x += (GlyphWidth(g) + (tight ? 0 : 1)) * scale;
    }
}

// Reads the tokens of one line; a double-quoted token may hold spaces.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace((unsigned char)line[i])) {
            ++i;
        } else if (line[i] == '#' && out.empty()) {
            break;
        } else if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            out.push_back(line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1));
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace((unsigned char)line[end])) {
                ++end;
            }
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

class PictureSource {
public:
    explicit PictureSource(const std::string& path) : m_path(path) {}

    bool Build(Canvas& canvas) { return BuildFile(canvas, 0) && (canvas.width > 0 || Fail("no size")); }

private:
    // Reads m_path; an `include` reads its file in the same state, then carries on here.
    bool BuildFile(Canvas& canvas, int depth) {
        std::ifstream in(m_path);
        if (!in) {
            return Fail("cannot open");
        }
        std::string line;
        while (std::getline(in, line)) {
            ++m_line;
            std::vector<std::string> t = Tokens(line);
            if (t.empty()) {
                continue;
            }
            if (t[0] == "pixels") {
                if (!Pixels(canvas, t, in)) {
                    return false;
                }
            } else if (t[0] == "include") {
                if (!Include(canvas, t, depth)) {
                    return false;
                }
            } else if (!Command(canvas, t)) {
                return false;
            }
        }
        return true;
    }

    bool Include(Canvas& canvas, const std::vector<std::string>& t, int depth) {
        if (t.size() != 2) {
            return Fail("wrong number of arguments to include");
        }
        if (depth >= 8) {
            return Fail("includes nested too deeply");
        }
        std::string folder = m_path.substr(0, m_path.find_last_of('/') + 1);
        std::string outerPath = m_path;
        int outerLine = m_line;
        m_path = folder + t[1];
        m_line = 0;
        bool ok = BuildFile(canvas, depth + 1);
        m_path = outerPath;
        m_line = outerLine;
        return ok;
    }

    bool Fail(const std::string& what) {
        std::fprintf(stderr, "%s:%d: %s\n", m_path.c_str(), m_line, what.c_str());
        return false;
    }

    bool Int(const std::string& s, int& out) {
        try {
            size_t used = 0;
            out = std::stoi(s, &used);
            return used == s.size() || Fail("not a number: " + s);
        } catch (...) {
            return Fail("not a number: " + s);
        }
    }

    bool Colour(const std::string& s, uint32_t& out) {
        if (s.size() == 7 && s[0] == '#') {
            try {
                out = (uint32_t)std::stoul(s.substr(1), nullptr, 16);
                return true;
            } catch (...) {
            }
        }
        auto it = m_colours.find(s);
        if (it == m_colours.end()) {
            return Fail("unknown colour: " + s);
        }
        out = it->second;
        return true;
    }

    // Reads `count` integers starting at token `first`, then a colour when `colour` is set.
    bool Args(const std::vector<std::string>& t, size_t count, std::vector<int>& n, uint32_t* colour) {
        if (t.size() != 1 + count + (colour ? 1 : 0)) {
            return Fail("wrong number of arguments to " + t[0]);
        }
        n.resize(count);
        for (size_t i = 0; i < count; ++i) {
            if (!Int(t[1 + i], n[i])) {
                return false;
            }
        }
        return !colour || Colour(t.back(), *colour);
    }

    bool Text(Canvas& canvas, const std::string& text, int x, int y, int scale, uint32_t c, bool centred,
              int fitWidth) {
        std::vector<const Glyph*> glyphs;
        std::string bad;
        if (!TextGlyphs(text, glyphs, bad)) {
            return Fail("no glyph for " + bad);
        }
        bool tight = fitWidth > 0 && TextWidth(glyphs, false) * scale > fitWidth;
        if (centred) {
            x -= TextWidth(glyphs, tight) * scale / 2;
            y -= 5 * scale / 2;
        }
        DrawText(canvas, x, y, scale, c, glyphs, tight);
        return true;
    }

    bool Command(Canvas& canvas, const std::vector<std::string>& t) {
        const std::string& cmd = t[0];
        std::vector<int> n;
        uint32_t c = 0;
        if (cmd != "size" && canvas.width == 0) {
            return Fail("size must come first");
        }
        if (cmd == "size") {
            if (!Args(t, 2, n, nullptr)) {
                return false;
            }
            if (n[0] < 1 || n[1] < 1 || n[0] > 8192 || n[1] > 8192) {
                return Fail("bad size");
            }
            canvas.width = n[0];
            canvas.height = n[1];
            canvas.pixels.assign((size_t)n[0] * n[1], 0);
        } else if (cmd == "colour") {
            if (t.size() != 3 || !Colour(t[2], c)) {
                return Fail("colour NAME #rrggbb");
            }
            m_colours[t[1]] = c;
        } else if (cmd == "fill") {
            if (!Args(t, 0, n, &c)) {
                return false;
            }
            canvas.Rect(0, 0, canvas.width, canvas.height, c);
        } else if (cmd == "rect") {
            if (!Args(t, 4, n, &c)) {
                return false;
            }
            canvas.Rect(n[0], n[1], n[2], n[3], c);
        } else if (cmd == "frame") {
            if (!Args(t, 5, n, &c)) {
                return false;
            }
            int w = n[4];
            canvas.Rect(n[0], n[1], n[2], n[1] + w, c);
            canvas.Rect(n[0], n[3] - w, n[2], n[3], c);
            canvas.Rect(n[0], n[1], n[0] + w, n[3], c);
            canvas.Rect(n[2] - w, n[1], n[2], n[3], c);
        } else if (cmd == "disc") {
            if (!Args(t, 3, n, &c)) {
                return false;
            }
            canvas.Disc(n[0], n[1], n[2], -1, c);
        } else if (cmd == "ring") {
            if (!Args(t, 4, n, &c)) {
                return false;
            }
            canvas.Disc(n[0], n[1], n[2], n[2] - n[3], c);
        } else if (cmd == "tri") {
            if (!Args(t, 6, n, &c)) {
                return false;
            }
            double p[6];
            for (int i = 0; i < 6; ++i) {
                p[i] = n[i];
            }
            canvas.Triangle(p, c);
        } else if (cmd == "tile") {
            if (!Args(t, 6, n, nullptr)) {
                return false;
            }
            if (n[4] < 1 || n[5] < 1) {
                return Fail("bad tile size");
            }
            canvas.Tile(n[0], n[1], n[2], n[3], n[4], n[5]);
        } else if (cmd == "mirror") {
            if (!Args(t, 6, n, nullptr)) {
                return false;
            }
            if (n[2] <= n[0] || n[3] <= n[1]) {
                return Fail("bad mirror rectangle");
            }
            canvas.Mirror(n[0], n[1], n[2], n[3], n[4], n[5]);
        } else if (cmd == "text" || cmd == "ctext") {
            int x = 0, y = 0, scale = 1;
            if (t.size() != 6 || !Int(t[1], x) || !Int(t[2], y) || !Int(t[3], scale) || !Colour(t[4], c)) {
                return Fail(cmd + " X Y SCALE COLOUR \"TEXT\"");
            }
            return Text(canvas, t[5], x, y, scale, c, cmd == "ctext", 0);
        } else if (cmd == "cells") {
            if (!Args(t, 5, n, nullptr)) {
                return false;
            }
            if (n[2] < 1 || n[3] < 1 || n[4] < 1) {
                return Fail("bad cell grid");
            }
            std::copy(n.begin(), n.end(), m_grid);
        } else if (cmd == "cell") {
            int index = 0;
            if (t.size() != 4 || !Int(t[1], index) || !Colour(t[2], c) || index < 0 || m_grid[2] == 0) {
                return Fail("cell INDEX COLOUR \"TEXT\" after cells");
            }
            int x = m_grid[0] + (index % m_grid[4]) * m_grid[2];
            int y = m_grid[1] + (index / m_grid[4]) * m_grid[3];
            return Text(canvas, t[3], x + m_grid[2] / 2, y + (m_grid[3] + 1) / 2, 1, c, true, m_grid[2]);
        } else if (cmd == "glyphs") {
            uint32_t shadow = 0;
            if (t.size() != 10 || !Args({t.begin(), t.end() - 2}, 7, n, nullptr) || !Colour(t[8], c) ||
                !Colour(t[9], shadow) || n[4] < 1) {
                return Fail("glyphs X Y CW CH COLUMNS FIRST LAST COLOUR SHADOW");
            }
            for (int code = n[5]; code <= n[6]; ++code) {
                const int cell = code - n[5];
                const int x0 = n[0] + cell % n[4] * n[2];
                const int y0 = n[1] + cell / n[4] * n[3];
                const uint8_t* rows = PlatFont_Glyph((unsigned char)code);
                for (int pass = 0; pass < 2; ++pass) {
                    for (int y = 0; y < PLAT_FONT_CELL_H; ++y) {
                        for (int x = 0; x < PLAT_FONT_CELL_W; ++x) {
                            if (rows[y] >> x & 1) {
                                canvas.Plot(x0 + x + (pass ? 0 : 1), y0 + y + (pass ? 0 : 1),
                                            pass ? c : shadow);
                            }
                        }
                    }
                }
            }
        } else if (cmd == "ink") {
            if (t.size() != 3 || t[1].size() != 1 || !Colour(t[2], c)) {
                return Fail("ink C COLOUR");
            }
            m_inks[t[1][0]] = c;
        } else {
            return Fail("unknown command " + cmd);
        }
        return true;
    }

    bool Pixels(Canvas& canvas, const std::vector<std::string>& t, std::ifstream& in) {
        std::vector<int> n;
        if (!Args(t, 3, n, nullptr)) {
            return false;
        }
        std::string row;
        for (int y = 0; std::getline(in, row); ++y) {
            ++m_line;
            if (Tokens(row) == std::vector<std::string>{"end"}) {
                return true;
            }
            for (int x = 0; x < (int)row.size(); ++x) {
                if (row[x] == '.' || row[x] == ' ') {
                    continue;
                }
                auto ink = m_inks.find(row[x]);
                if (ink == m_inks.end()) {
                    return Fail(std::string("no ink for ") + row[x]);
                }
                canvas.Rect(n[0] + x * n[2], n[1] + y * n[2], n[0] + (x + 1) * n[2], n[1] + (y + 1) * n[2],
                            ink->second);
            }
        }
        return Fail("pixels without end");
    }

    std::string m_path;
    int m_line = 0;
    std::map<std::string, uint32_t> m_colours;
    std::map<char, uint32_t> m_inks;
    int m_grid[5] = {0, 0, 0, 0, 0};
};

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A bottom-up 24-bit BMP with the 40-byte info header.
std::vector<uint8_t> EncodeBmp(const Canvas& canvas) {
    const uint32_t stride = ((uint32_t)canvas.width * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * (uint32_t)canvas.height;
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + dataSize);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, (uint32_t)canvas.width);
    PutU32(out, (uint32_t)canvas.height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0); // no compression
    PutU32(out, dataSize);
    PutU32(out, 2835); // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = canvas.height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int x = 0; x < canvas.width; ++x) {
            uint32_t c = canvas.pixels[(size_t)y * canvas.width + x];
            out.push_back((uint8_t)c);
            out.push_back((uint8_t)(c >> 8));
            out.push_back((uint8_t)(c >> 16));
        }
        out.resize(rowStart + stride, 0);
    }
    return out;
}

bool ConvertPicture(const std::string& sourcePath, const std::string& relative,
                    const std::string& outFolder) {
    Canvas canvas;
    PictureSource source(sourcePath);
    if (!source.Build(canvas)) {
        return false;
    }
    std::string name = relative.substr(relative.find_last_of('/') + 1);
    name = name.substr(0, name.size() - 4) + ".bmp";
    std::vector<uint8_t> bmp = EncodeBmp(canvas);
    return Mkres_WriteFile(outFolder + "/" + name, bmp.data(), bmp.size());
}

const MkresRegistration kPictureConverter(".pic", ConvertPicture);

} // namespace
