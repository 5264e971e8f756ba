// The picture behind a field: one of 20 background modes, each a set of pieces of texture slot 0 laid out
// when the mode is chosen, moved in some modes, drawn at a parallax fraction of the camera and wrapped
// around the view. It also keeps the names and colour of the field pack's header.
#pragma once

#include "engine/sprite_queue.h"

#include <array>
#include <cstdint>

class InputFile;

constexpr int32_t BG_MODE_COUNT = 20;
constexpr int32_t BG_PIECE_CAPACITY = 256;
constexpr int32_t BG_PATTERN_COUNT = 8;
constexpr int32_t BG_TITLE_SIZE = 32;
constexpr int32_t BG_NAME_SIZE = 16;

enum : int32_t {
    BG_MODE_NONE = 0,
    BG_MODE_STREAM_L = 1,
    BG_MODE_STREAM_R = 2,
    BG_MODE_STREAM_LR = 3,
    BG_MODE_STREAM_RL = 4,
    BG_MODE_MUDDY = 5,
    BG_MODE_SAND = 6,
    BG_MODE_CLOUDS = 7,
    BG_MODE_MISTY = 8,
    BG_MODE_MOON = 9,
    BG_MODE_FULL_FIX = 10,
    BG_MODE_FULL_SCROLL = 11,
    BG_MODE_GRID_FIRST = 12, // "32x32" to "80x80", then "SouTest"
    BG_MODE_SOUTEST = 19,
};

// The mode last chosen by name, for the act routines (the player drifts in the stream modes).
extern int32_t g_bgMode;
// The mode names, matched case-sensitively.
extern const char* const g_bgModeNames[BG_MODE_COUNT];

struct BgPiece {
    int32_t reserved;
    float x, y;   // centre
    float vx, vy; // motion per frame
    FRect src;    // rectangle in the background picture
};

// One grid layout: a cell, the steps, then two sets of (start, first break, count, step back, interval).
struct BgPatternSet {
    int32_t x0, y0;
    int32_t firstBreak;
    int32_t count;
    int32_t back;
    int32_t interval;
};

struct BgPattern {
    int32_t cell;
    int32_t stepX, stepY;
    BgPatternSet sets[2];
};

// The x and y factors of a two-digit parallax code: tens for x, units for y.
void FieldBg_ParallaxFactors(int32_t code, float* factorX, float* factorY);

class FieldBg {
public:
    FieldBg();

    // Reads the field pack's header; keeps its colour and names, gives the area and the grid origin, and
    // sets the mode "None". False on a short header or a name too long.
    bool ReadHeader(InputFile& file, uint8_t* area, uint16_t* gridX, uint16_t* gridY);
    // The neighbour for 'l', 'r', 'u' or 'd'; "?" for any other letter.
    const char* GetNeighbour(char letter) const;
    const char* GetTilesetName() const { return m_tileset; }
    const char* GetTitle() const { return m_title; }

    // A code above 0 becomes the parallax code. A name in the table lays out that mode and returns it; no
    // name or an unknown one stops the stream sound and gives mode 0, leaving g_bgMode as it was.
    int32_t SetMode(const char* name, int32_t code);
    void Update();
    // Queues the current mode's pieces for a camera at (camX, camY).
    void Draw(float camX, float camY);
    // Queues one piece at its position less the offset, wrapped around the view.
    void DrawPiece(const BgPiece& piece, float offsetX, float offsetY);
    void SetViewSize(float width, float height);
    // Fills the back buffer with the header's colour.
    void ClearToColor();
    // Draw into texture slot 1 instead of 0 (the sound test's picture).
    void SetAltSlot(bool on) { m_altSlot = on ? 1 : 0; }

    int32_t GetMode() const { return m_mode; }
    int32_t GetParallax() const { return m_parallax; }
    int32_t GetCounter() const { return m_counter; }
    // The number of pieces the current mode lays out.
    int32_t GetPieceCount() const;
    const float* GetColour() const { return m_colour; }
    BgPiece* GetPieces() { return m_pieces.data(); }

private:
    void LayOut(int32_t mode);
    void LayOutStream(bool rightward);
    void LayOutRows(const FRect* sources, const float* ys);
    void LayOutGrid(const BgPattern& pattern);
    void UpdateStream();
    // A piece at the offset and, in widescreen, again 320 further on.
    void DrawTwice(const BgPiece& piece, float offsetX, float offsetY, bool wide);
    void DrawRange(int32_t first, int32_t count, float offsetX, float offsetY);

    int32_t m_mode = 0;
    float m_colour[3] = {0, 0, 0};
    char m_title[BG_TITLE_SIZE] = {};
    char m_tileset[BG_NAME_SIZE] = {};
    char m_neighbours[4][BG_NAME_SIZE] = {}; // left, right, up, down
    std::array<BgPiece, BG_PIECE_CAPACITY> m_pieces{};
    std::array<BgPattern, BG_PATTERN_COUNT> m_patterns{};
    int32_t m_counter = 0;
    float m_viewW = 0, m_viewH = 0;
    int32_t m_parallax = 0;
    uint8_t m_altSlot = 0;
};
