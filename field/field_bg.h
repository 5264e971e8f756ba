// The picture behind a field and what the field pack's header says besides the map: title, tileset,
// the four neighbours and the background colour.
//
// Stand-in: the header part is whole; of the background modes only the name lookup is here, and no mode
// lays out, moves or draws pieces yet.
#pragma once

#include <cstdint>

class InputFile;

constexpr int32_t BG_MODE_COUNT = 20;
extern const char* const g_bgModeNames[BG_MODE_COUNT];
// The current background mode, read by act routines (1 and 2 are the streams).
extern int32_t g_bgMode;

class FieldBg {
public:
    FieldBg() = default;

    // Reads the field pack's header; keeps the names and the colour (bytes / 255), gives the area and the
    // grid origin, and sets the mode "None". False on a short header or a name too long.
    bool ReadHeader(InputFile& file, uint8_t* area, uint16_t* gridX, uint16_t* gridY);
    // The neighbour for 'l', 'r', 'u' and 'd'; "?" for any other letter.
    const char* GetNeighbour(char letter) const;
    const char* GetTilesetName() const { return m_names + 32; }
    const char* GetTitle() const { return m_names; }
    // Chooses a mode by name; a code above 0 becomes the parallax code. No or an unknown name: mode 0
    // ("inv-bgmod:%s" for an unknown one).
    int32_t SetMode(const char* name, int32_t code);
    int32_t GetMode() const { return m_mode; }
    void Update();
    void Draw(float camX, float camY);
    void SetViewSize(float w, float h);
    // Fills the back buffer with the header's colour.
    void ClearToColor();
    const float* GetColour() const { return m_colour; }

private:
    int32_t m_mode = 0;
    float m_colour[3] = {};
    char m_names[112] = {}; // title 32, tileset 16, left, right, up, down 16 each
    float m_viewW = 0, m_viewH = 0;
    int32_t m_parallax = 0;
};
