/*
 * Keeps the moving or still picture behind a field as an array of pieces, each a source rectangle
 * with a centre and a velocity. SetMode turns a mode name into a number and lays the pieces out,
 * Update moves those of the animated modes once per call, and Draw shifts them by the camera,
 * scaled per mode, and queues them. Stored positions run on without being wrapped; DrawPiece folds
 * a copy into the view, so the view size must be set before drawing. Layout, movement and drawing
 * share the same index ranges within the array, so a change to one mode's pieces has to be made in
 * all three and in GetPieceCount.
 */
#include "field/field_bg.h"

#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "field/qvpack.h"
#include "sound/se_bank.h"

#include <cmath>
#include <cstring>

int32_t g_bgMode = 0;

// The index of a name is its mode number. The eight names from "32x32" on must stay together and
// in the order of PATTERNS, because the pattern is found by subtracting the first grid mode.
const char* const g_bgModeNames[BG_MODE_COUNT] = {
    "None",   "StreamL", "StreamR", "StreamLR", "StreamRL",   "Muddy",   "Sand",
    "Clouds", "Misty",   "Moon",    "FullFix",  "FullScroll", "32x32",   "32x48",
    "64x32",  "48x48",   "48x64",   "64x64",    "80x80",      "SouTest",
};

namespace {

constexpr int32_t SE_STREAM = 40;
constexpr int32_t STREAM_PARTICLES = 24;
constexpr int32_t STREAM_RAMP_FRAMES = 300;
// Stream particles turn back vertically when their centre passes these two heights.
constexpr float STREAM_TURN_TOP = 78;
constexpr float STREAM_TURN_BOTTOM = 168;
constexpr float STREAM_RAMP = 0.05f;
constexpr float WIDE_SHIFT = 320;
// A start far left of the map works because drawing wraps it. A 160-wide piece at -10000 in a
// 320-wide view has a period of 480 and lands on centre 80, covering 0 to 160.
constexpr float FAR_LEFT = -10000;
// Must equal the piece count of both sets of the last pattern, 9 + 6, or part of the picture would
// stand still while the rest moves.
constexpr int32_t SOUTEST_MOVING = 15;

// Moon: two sky pieces, 8 narrow and 8 wide wave strips, then the stars.
constexpr int32_t MOON_SKY = 0;
constexpr int32_t MOON_NARROW_WAVES = 2;
constexpr int32_t MOON_WIDE_WAVES = 10;
constexpr int32_t MOON_WAVES = 8;
// Follows the 2 sky pieces and the two groups of 8 waves: 2 + 8 + 8 = 18.
constexpr int32_t MOON_STARS = 18;
constexpr int32_t MOON_NARROW_STARS = 16;
constexpr int32_t MOON_STAR_COUNT = 22;

// FullFix and FullScroll: four narrow panels, then four wide ones.
constexpr int32_t PANEL_COUNT = 4;

const FRect STREAM_CELLS[2] = {{416, 256, 432, 272}, {432, 256, 448, 272}};

const FRect MUDDY_ROWS[3] = {{256, 256, 416, 288}, {256, 288, 416, 304}, {256, 288, 416, 304}};
const float MUDDY_YS[3] = {120, 80, 160};
const float MUDDY_FACTORS[3] = {0.5f, 0.68f, 0.68f};

const FRect SAND_ROWS[3] = {{256, 304, 416, 312}, {256, 312, 416, 328}, {256, 328, 416, 376}};
// With heights of 8, 16 and 48 these centres stack the rows edge to edge: 408 to 416, 416 to 432
// and 432 to 480.
const float SAND_YS[3] = {412, 424, 456};
const float SAND_FACTORS[3] = {0.5f, 0.68f, 0.9f};

struct FixedPiece {
    float x, y, vx;
    FRect src;
};

const FixedPiece CLOUDS[2] = {{FAR_LEFT, 64, -0.25f, {416, 272, 472, 296}},
                              {FAR_LEFT, 96, -0.15f, {472, 272, 496, 288}}};
const float CLOUD_FACTORS[2] = {0.25f, 0.15f};

const FRect MIST_CELL = {416, 304, 496, 316};
const float MIST_PLACES[6][2] = {{-9968, 14},  {-9864, 54},  {-9792, 94},
                                 {-9852, 181}, {-9972, 211}, {-9732, 226}};
constexpr float MIST_FACTOR = 0.68f;

const FRect MOON_SKY_CELL = {320, 388, 480, 512};
const float MOON_WAVE_TOPS[5] = {360, 395, 418, 448, 512};
// The strips are 35, 23, 30 and 64 high, so the first starts at 87.5, over the sky that ends at
// 124, and the last ends at 240.
const float MOON_WAVE_YS[4] = {105, 134, 161, 208};
const float MOON_WAVE_SPEEDS[4] = {-0.5f, -1, -2, -4};

// Stars: the first 16 lie over the narrow view, the last 6 over the widescreen rest.
const FRect STAR_MOON = {416, 320, 448, 352};
const FRect STAR_BIG = {448, 320, 455, 327};
const FRect STAR_MID = {456, 320, 461, 325};
const FRect STAR_SMALL = {464, 320, 467, 323};
const FRect STAR_DOT = {472, 320, 474, 322};
const FixedPiece MOON_STAR_PIECES[MOON_STAR_COUNT] = {
    {252, 36, 0, STAR_MOON},  {40, 20, 0, STAR_BIG},    {92, 48, 0, STAR_MID},    {130, 14, 0, STAR_SMALL},
    {168, 60, 0, STAR_DOT},   {196, 26, 0, STAR_BIG},   {214, 70, 0, STAR_SMALL}, {300, 18, 0, STAR_MID},
    {18, 66, 0, STAR_DOT},    {64, 76, 0, STAR_SMALL},  {112, 32, 0, STAR_DOT},   {150, 78, 0, STAR_MID},
    {230, 10, 0, STAR_DOT},   {286, 64, 0, STAR_SMALL}, {310, 44, 0, STAR_DOT},   {8, 40, 0, STAR_BIG},
    {340, 30, 0, STAR_BIG},   {372, 60, 0, STAR_SMALL}, {402, 14, 0, STAR_MID},   {428, 48, 0, STAR_DOT},
    {452, 24, 0, STAR_SMALL}, {470, 72, 0, STAR_MID},
};

const FRect PANEL_NARROW = {592, 0, 912, 240};
const FRect PANEL_WIDE = {512, 0, 992, 240};
constexpr float PANEL_SPEED = -8;

const FRect GRID_CELLS[BG_PATTERN_COUNT] = {
    {128, 416, 160, 448}, {288, 464, 320, 512}, {240, 432, 304, 464}, {240, 464, 288, 512},
    {192, 448, 240, 512}, {128, 448, 192, 512}, {48, 432, 128, 512},  {0, 0, 160, 120},
};

// Each set gives its start, the index of its first row break, its piece count, the step back at a
// break and the pieces per row. In "32x32" the first set has 11 columns, 352 pixels, which is one
// wrap period of a 320-wide view (320 + 32). The second adds 5 columns for the 480-wide view,
// whose period is 512, or 16 columns.
const BgPattern PATTERNS[BG_PATTERN_COUNT] = {
    {0, 32, 32, {{-10192, 0, 10, 99, 352, 11}, {-10544, 0, 4, 45, 160, 5}}},
    {1, 32, 48, {{-10192, 24, 10, 66, 352, 11}, {-10544, 24, 4, 30, 160, 5}}},
    {2, 64, 32, {{-10336, 0, 5, 54, 384, 6}, {-10720, 0, 2, 28, 192, 3}}},
    {3, 48, 48, {{-9912, 24, 7, 48, 384, 8}, {-10264, 24, 2, 18, 144, 3}}},
    {4, 48, 64, {{-9912, 32, 7, 40, 384, 8}, {-10264, 32, 2, 15, 144, 3}}},
    {5, 64, 64, {{-10336, 32, 5, 30, 384, 6}, {-10720, 32, 2, 15, 192, 3}}},
    {6, 80, 80, {{-9960, 40, 4, 20, 400, 5}, {-9800, 40, 1, 8, 160, 2}}},
    {7, 160, 120, {{-10000, 60, 2, 9, 0, 3}, {-10000, 60, 1, 6, 480, 2}}},
};

// Share of the camera's movement that a piece follows: 0 stays fixed on the screen, 1 moves with
// the map.
const float PARALLAX_DIGITS[6] = {0, 0.11f, 0.22f, 0.35f, 0.68f, 1.0f};

float DigitFactor(int32_t digit) {
    return digit >= 0 && digit <= 5 ? PARALLAX_DIGITS[digit] : 0;
}

bool IsWidescreen() {
    // All three widths must be 480; a mixture counts as the narrow view.
    return g_screenWidths[0] == 480 && g_screenWidths[1] == 480 && g_screenWidths[2] == 480;
}

int32_t FindMode(const char* name) {
    if (!name) {
        return -1;
    }
    for (int32_t i = 0; i < BG_MODE_COUNT; ++i) {
        if (std::strcmp(name, g_bgModeNames[i]) == 0) {
            return i;
        }
    }
    return -1;
}

void SetPiece(BgPiece& piece, float x, float y, float vx, float vy, const FRect& src) {
    piece.x = x;
    piece.y = y;
    piece.vx = vx;
    piece.vy = vy;
    piece.src = src;
}

// The number `rand` gives modulo m, as a float over 32.
float RandOver32(int32_t m) {
    return (float)(Rand_Next() % m) / 32.0f;
}

// The centre of a piece of size `size` put back into [-size / 2, view + size / 2) by whole periods.
double Wrap(double centre, double size, double view) {
    // The piece's own size is part of the period, so it has left the view completely on one side
    // before it comes in on the other.
    const double period = view + size;
    if (!(period > 0)) {
        return centre;
    }
    double m = std::fmod(centre + size / 2, period);
    // fmod keeps the sign of its first argument, so positions left of the view need one period
    // added.
    if (m < 0) {
        m += period;
    }
    return m - size / 2;
}

// At most size - 1 characters, the rest of the buffer zero.
void CopyName(char* out, const char* in, size_t size) {
    std::memset(out, 0, size);
    // strnlen stops after size - 1 characters, so a header name that fills its field without a
    // terminator is still copied correctly.
    std::memcpy(out, in, strnlen(in, size - 1));
}

} // namespace

void FieldBg_ParallaxFactors(int32_t code, float* factorX, float* factorY) {
    const bool valid = code >= 0 && code < 60;
    *factorX = valid ? DigitFactor(code / 10) : 0;
    *factorY = valid ? DigitFactor(code % 10) : 0;
}

FieldBg::FieldBg() {
    for (int32_t i = 0; i < BG_PATTERN_COUNT; ++i) {
        m_patterns[i] = PATTERNS[i];
    }
}

// The header is read into a local first, so a failed read leaves the background as it was. The
// three output pointers may be null.
bool FieldBg::ReadHeader(InputFile& file, uint8_t* area, uint16_t* gridX, uint16_t* gridY) {
    QvpackHeader header{};
    if (!Qvpack_ReadHeader(file, &header)) {
        return false;
    }
    for (int32_t i = 0; i < 3; ++i) {
        m_colour[i] = (float)header.colour[i] / 255.0f;
    }
    CopyName(m_title, header.title, sizeof m_title);
    CopyName(m_tileset, header.tileset, sizeof m_tileset);
    for (int32_t i = 0; i < 4; ++i) {
        CopyName(m_neighbours[i], header.neighbours[i], sizeof m_neighbours[i]);
    }
    if (area) {
        *area = header.area;
    }
    if (gridX) {
        *gridX = header.gridX;
    }
    if (gridY) {
        *gridY = header.gridY;
    }
    // A new field starts without a background; code 0 leaves the earlier parallax code in force.
    SetMode("None", 0);
    return true;
}

// The letters follow the order of the header's neighbour names. The result points into this object
// and the next ReadHeader overwrites it, so copy the name before loading the neighbour.
const char* FieldBg::GetNeighbour(char letter) const {
    switch (letter) {
    case 'l':
        return m_neighbours[0];
    case 'r':
        return m_neighbours[1];
    case 'u':
        return m_neighbours[2];
    case 'd':
        return m_neighbours[3];
    default:
        return "?";
    }
}

int32_t FieldBg::SetMode(const char* name, int32_t code) {
    // A code of 0 or less keeps the current parallax. The code is stored before the name is looked
    // up, so it takes effect even when the name is unknown.
    if (code > 0) {
        m_parallax = code;
    }
    const int32_t mode = FindMode(name);
    // Restarts the stream's speed ramp, also when the same mode is chosen again.
    m_counter = 0;
    if (mode < 0) {
        if (g_seBank) {
            g_seBank->StopLoop(SE_STREAM);
        }
        // A null or empty name switches the background off without setting an error text.
        if (name && name[0]) {
            ErrorInfo_Set("inv-bgmod:%s", name);
        }
        m_mode = BG_MODE_NONE;
        return m_mode;
    }
    LayOut(mode);
    m_mode = mode;
    g_bgMode = mode;
    return mode;
}

// Counts the pieces laid out for both view widths, not those drawn. Moon has 40, while the narrow
// view draws 2 + 8 + 16 = 26 of them.
int32_t FieldBg::GetPieceCount() const {
    switch (m_mode) {
    case BG_MODE_STREAM_L:
    case BG_MODE_STREAM_R:
    case BG_MODE_STREAM_LR:
    case BG_MODE_STREAM_RL:
        return STREAM_PARTICLES;
    case BG_MODE_MUDDY:
    case BG_MODE_SAND:
        return 9;
    case BG_MODE_CLOUDS:
        return 2;
    case BG_MODE_MISTY:
        return 6;
    case BG_MODE_MOON:
        return MOON_STARS + MOON_STAR_COUNT;
    case BG_MODE_FULL_FIX:
    case BG_MODE_FULL_SCROLL:
        return 2 * PANEL_COUNT;
    default:
        if (m_mode >= BG_MODE_GRID_FIRST && m_mode <= BG_MODE_SOUTEST) {
            const BgPattern& p = m_patterns[m_mode - BG_MODE_GRID_FIRST];
            return p.sets[0].count + p.sets[1].count;
        }
        return 0;
    }
}

// Fills the array from its start and leaves whatever an earlier mode put behind its own pieces, so
// loops elsewhere must stay within the mode's count.
void FieldBg::LayOut(int32_t mode) {
    BgPiece* p = m_pieces.data();
    switch (mode) {
    case BG_MODE_STREAM_L:
    case BG_MODE_STREAM_LR:
        LayOutStream(false);
        break;
    case BG_MODE_STREAM_R:
    case BG_MODE_STREAM_RL:
        LayOutStream(true);
        break;
    case BG_MODE_MUDDY:
        LayOutRows(MUDDY_ROWS, MUDDY_YS);
        break;
    case BG_MODE_SAND:
        LayOutRows(SAND_ROWS, SAND_YS);
        break;
    case BG_MODE_CLOUDS:
        for (int32_t i = 0; i < 2; ++i) {
            SetPiece(p[i], CLOUDS[i].x, CLOUDS[i].y, CLOUDS[i].vx, 0, CLOUDS[i].src);
        }
        break;
    case BG_MODE_MISTY:
        for (int32_t i = 0; i < 6; ++i) {
            SetPiece(p[i], MIST_PLACES[i][0], MIST_PLACES[i][1], 0, 0, MIST_CELL);
        }
        break;
    case BG_MODE_MOON:
        SetPiece(p[MOON_SKY], FAR_LEFT, 62, 0, 0, MOON_SKY_CELL);
        SetPiece(p[MOON_SKY + 1], FAR_LEFT + 160, 62, 0, 0, MOON_SKY_CELL);
        for (int32_t row = 0; row < 4; ++row) {
            const float top = MOON_WAVE_TOPS[row], bottom = MOON_WAVE_TOPS[row + 1];
            const float y = MOON_WAVE_YS[row], vx = MOON_WAVE_SPEEDS[row];
            // Each row has two 320-wide strips for the narrow view and two 480-wide ones for
            // widescreen. The pair's centres lie one strip width apart, half the wrap period, so
            // together they cover the view at any scroll position.
            BgPiece* narrow = p + MOON_NARROW_WAVES + 2 * row;
            BgPiece* wide = p + MOON_WIDE_WAVES + 2 * row;
            SetPiece(narrow[0], -10080, y, vx, 0, FRect{592, top, 912, bottom});
            SetPiece(narrow[1], -9760, y, vx, 0, FRect{592, top, 912, bottom});
            SetPiece(wide[0], FAR_LEFT, y, vx, 0, FRect{512, top, 992, bottom});
            SetPiece(wide[1], -9520, y, vx, 0, FRect{512, top, 992, bottom});
        }
        for (int32_t i = 0; i < MOON_STAR_COUNT; ++i) {
            const FixedPiece& s = MOON_STAR_PIECES[i];
            SetPiece(p[MOON_STARS + i], s.x, s.y, 0, 0, s.src);
        }
        break;
    case BG_MODE_FULL_FIX:
    case BG_MODE_FULL_SCROLL: {
        // Two by two panels, one panel size apart in both directions, cover the view wherever the
        // camera stands. Wrapped, the first panel of either group is centred: -10080 becomes 160
        // in a 320-wide view and -10320 becomes 240 in a 480-wide one.
        const float narrowXs[2] = {-10080, -9760}, wideXs[2] = {-10320, -9840}, ys[2] = {120, 360};
        for (int32_t i = 0; i < PANEL_COUNT; ++i) {
            // Both modes store the speed, but Update applies it in FullScroll and not in FullFix.
            SetPiece(p[i], narrowXs[i % 2], ys[i / 2], PANEL_SPEED, 0, PANEL_NARROW);
            SetPiece(p[PANEL_COUNT + i], wideXs[i % 2], ys[i / 2], PANEL_SPEED, 0, PANEL_WIDE);
        }
        break;
    }
    default:
        if (mode >= BG_MODE_GRID_FIRST && mode <= BG_MODE_SOUTEST) {
            LayOutGrid(m_patterns[mode - BG_MODE_GRID_FIRST]);
        }
        break;
    }
}

void FieldBg::LayOutStream(bool rightward) {
    for (int32_t i = 0; i < STREAM_PARTICLES; ++i) {
        // One random number after another, in this order.
        const float x = (float)(Rand_Next() % 320);
        const float y = (float)(Rand_Next() % 88 + 68);
        const float speed = RandOver32(64) + 7;
        const float vy = RandOver32(64) - 1;
        const int32_t cell = Rand_Next() % 2;
        // Horizontal speed is 7 plus up to 63/32, about 8.97; the vertical one runs from -1 to
        // about 0.97.
        SetPiece(m_pieces[i], x, y, rightward ? speed : -speed, vy, STREAM_CELLS[cell]);
    }
}

// Three 160-wide pieces per row make 480 pixels, one wrap period of a 320-wide view. Draw relies
// on the row being index / 3.
void FieldBg::LayOutRows(const FRect* sources, const float* ys) {
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t i = 0; i < 3; ++i) {
            SetPiece(m_pieces[3 * row + i], FAR_LEFT + 160 * (float)i, ys[row], 0, 0, sources[row]);
        }
    }
}

void FieldBg::LayOutGrid(const BgPattern& pattern) {
    // The mask keeps the index inside the table because the number of patterns is a power of two.
    const FRect& cell = GRID_CELLS[pattern.cell & (BG_PATTERN_COUNT - 1)];
    int32_t n = 0;
    // The index runs on from the first set into the second; Draw finds the second set by the first
    // one's count.
    for (const BgPatternSet& set : pattern.sets) {
        int32_t x = set.x0, y = set.y0, nextBreak = set.firstBreak;
        for (int32_t j = 0; j < set.count && n < BG_PIECE_CAPACITY; ++j, ++n) {
            SetPiece(m_pieces[n], (float)x, (float)y, 0, 0, cell);
            x += pattern.stepX;
            // In "32x32" the first break comes at j = 10, after 11 steps of 32. Stepping back 352
            // returns x to the row's start, y goes down 32 and the next break is at 21.
            if (j == nextBreak) {
                x -= set.back;
                y += pattern.stepY;
                nextBreak += set.interval;
            }
        }
    }
}

void FieldBg::Update() {
    BgPiece* p = m_pieces.data();
    switch (m_mode) {
    case BG_MODE_STREAM_L:
    case BG_MODE_STREAM_R:
    case BG_MODE_STREAM_LR:
    case BG_MODE_STREAM_RL:
        UpdateStream();
        break;
    case BG_MODE_CLOUDS:
        for (int32_t i = 0; i < 2; ++i) {
            p[i].x += p[i].vx;
            p[i].y += p[i].vy;
        }
        break;
    case BG_MODE_MOON:
        // Moves the narrow and the wide strips alike, although one group is drawn at a time; sky
        // and stars stand still.
        for (int32_t i = MOON_NARROW_WAVES; i < MOON_STARS; ++i) {
            p[i].x += p[i].vx;
        }
        break;
    case BG_MODE_FULL_SCROLL:
        for (int32_t i = 0; i < 2 * PANEL_COUNT; ++i) {
            p[i].x += p[i].vx;
        }
        break;
    case BG_MODE_SOUTEST:
        for (int32_t i = 0; i < SOUTEST_MOVING; ++i) {
            p[i].x += 0.4f;
            p[i].y += 0.3f;
        }
        break;
    default:
        break;
    }
}

void FieldBg::UpdateStream() {
    // The counter goes up before the test, so 299 calls change the speed, by about 14.95 in all. A
    // StreamLR particle that starts at -7 ends near +7.95, which is how the stream reverses.
    if (m_counter < STREAM_RAMP_FRAMES) {
        ++m_counter;
    }
    const bool ramping = m_counter < STREAM_RAMP_FRAMES;
    for (int32_t i = 0; i < STREAM_PARTICLES; ++i) {
        BgPiece& p = m_pieces[i];
        if (ramping && m_mode == BG_MODE_STREAM_LR) {
            p.vx += STREAM_RAMP;
        } else if (ramping && m_mode == BG_MODE_STREAM_RL) {
            p.vx -= STREAM_RAMP;
        }
        // The direction of travel is tested too, so a particle already outside the band but
        // heading back is not turned round again on every call.
        if ((p.vy < 0 && p.y < STREAM_TURN_TOP) || (p.vy > 0 && p.y > STREAM_TURN_BOTTOM)) {
            p.vy = -p.vy;
        }
        p.x += p.vx;
        p.y += p.vy;
    }
    if (g_seBank) {
        g_seBank->Loop(SE_STREAM);
    }
}

void FieldBg::DrawPiece(const BgPiece& piece, float offsetX, float offsetY) {
    if (!g_draw) {
        return;
    }
    const float dx = piece.x - offsetX, dy = piece.y - offsetY;
    // A position that is not finite would come out of the wrap as NaN, so such a piece is dropped
    // here.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    const double w = piece.src.right - piece.src.left;
    const double h = piece.src.bottom - piece.src.top;
    // Made whole by rounding down, not toward zero: pieces on both sides of 0 stay whole steps apart, so
    // a fractional offset never opens a one-pixel gap between rows or columns.
    const double x = Wrap(std::floor((double)dx), w, m_viewW);
    const double y = Wrap(std::floor((double)dy), h, m_viewH);
    g_draw->PutSprite(m_altSlot ? 1 : 0, (float)x, (float)y, piece.src);
}

// The second copy lies 320 pixels to the left and is wrapped like the first, which lets pieces
// laid out for the narrow view fill the wide one. Three 160-wide pieces cover 480 of the 640-pixel
// period and the copies cover the remaining 160.
void FieldBg::DrawTwice(const BgPiece& piece, float offsetX, float offsetY, bool wide) {
    DrawPiece(piece, offsetX, offsetY);
    if (wide) {
        DrawPiece(piece, offsetX + WIDE_SHIFT, offsetY);
    }
}

void FieldBg::DrawRange(int32_t first, int32_t count, float offsetX, float offsetY) {
    for (int32_t i = first; i < first + count && i < BG_PIECE_CAPACITY; ++i) {
        DrawPiece(m_pieces[i], offsetX, offsetY);
    }
}

void FieldBg::Draw(float camX, float camY) {
    const bool wide = IsWidescreen();
    const BgPiece* p = m_pieces.data();
    float fx = 0, fy = 0;
    // These factors serve FullFix and the grid modes; the other modes use their own constants or
    // no camera at all.
    FieldBg_ParallaxFactors(m_parallax, &fx, &fy);
    switch (m_mode) {
    case BG_MODE_STREAM_L:
    case BG_MODE_STREAM_R:
    case BG_MODE_STREAM_LR:
    case BG_MODE_STREAM_RL:
        for (int32_t i = 0; i < STREAM_PARTICLES; ++i) {
            DrawTwice(p[i], camX, camY, wide);
        }
        break;
    case BG_MODE_MUDDY:
    case BG_MODE_SAND: {
        const float* factors = m_mode == BG_MODE_MUDDY ? MUDDY_FACTORS : SAND_FACTORS;
        for (int32_t i = 0; i < 9; ++i) {
            // The factor applies to the horizontal camera alone, so the rows keep their height on
            // the map while scrolling sideways at different speeds.
            DrawTwice(p[i], camX * factors[i / 3], camY, wide);
        }
        break;
    }
    case BG_MODE_CLOUDS:
        for (int32_t i = 0; i < 2; ++i) {
            DrawTwice(p[i], camX * CLOUD_FACTORS[i], camY, wide);
        }
        break;
    case BG_MODE_MISTY:
        for (int32_t i = 0; i < 6; ++i) {
            DrawTwice(p[i], camX * MIST_FACTOR, camY * MIST_FACTOR, wide);
        }
        break;
    case BG_MODE_MOON:
        DrawTwice(p[MOON_SKY], 0, 0, wide);
        DrawTwice(p[MOON_SKY + 1], 0, 0, wide);
        if (wide) {
            // The shift sets the starting phase: the first wide strip, at -10000, comes out
            // centred at 240 in a 480-wide view.
            DrawRange(MOON_WIDE_WAVES, MOON_WAVES, WIDE_SHIFT, 0);
        } else {
            DrawRange(MOON_NARROW_WAVES, MOON_WAVES, 0, 0);
        }
        DrawRange(MOON_STARS, wide ? MOON_STAR_COUNT : MOON_NARROW_STARS, 0, 0);
        break;
    case BG_MODE_FULL_FIX:
        DrawRange(wide ? PANEL_COUNT : 0, PANEL_COUNT, camX * fx, camY * fy);
        break;
    case BG_MODE_FULL_SCROLL:
        // The camera is left out, so the panels move by their own speed of 8 pixels to the left
        // per Update.
        DrawRange(wide ? PANEL_COUNT : 0, PANEL_COUNT, 0, 0);
        break;
    default:
        if (m_mode >= BG_MODE_GRID_FIRST && m_mode <= BG_MODE_SOUTEST) {
            const BgPattern& pattern = m_patterns[m_mode - BG_MODE_GRID_FIRST];
            const int32_t first = pattern.sets[0].count;
            DrawRange(0, first, camX * fx, camY * fy);
            if (wide) {
                // The shift joins the second set to the first. For "32x32" in a 480-wide view the
                // first set's centres wrap to 48 through 368 and the second's go on from 400,
                // together 16 columns without a gap.
                DrawRange(first, pattern.sets[1].count, camX * fx + WIDE_SHIFT, camY * fy);
            }
        }
        break;
    }
}

// Stored positions do not depend on the view, so a new size takes effect at the next Draw without
// laying the pieces out again.
void FieldBg::SetViewSize(float width, float height) {
    m_viewW = width;
    m_viewH = height;
}

void FieldBg::ClearToColor() {
    if (g_draw) {
        g_draw->ClearScreen(m_colour[0], m_colour[1], m_colour[2]);
    }
}
