#include "field/field_bg.h"

#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "field/qvpack.h"

#include <cstring>

const char* const g_bgModeNames[BG_MODE_COUNT] = {
    "None",   "StreamL", "StreamR", "StreamLR", "StreamRL",   "Muddy",   "Sand",
    "Clouds", "Misty",   "Moon",    "FullFix",  "FullScroll", "32x32",   "32x48",
    "64x32",  "48x48",   "48x64",   "64x64",    "80x80",      "SouTest",
};
int32_t g_bgMode = 0;

bool FieldBg::ReadHeader(InputFile& file, uint8_t* area, uint16_t* gridX, uint16_t* gridY) {
    QvpackHeader header;
    if (!Qvpack_ReadHeader(file, &header)) {
        return false;
    }
    std::memcpy(m_names, header.title, 32);
    std::memcpy(m_names + 32, header.tileset, 16);
    for (int i = 0; i < 4; ++i) {
        std::memcpy(m_names + 48 + 16 * i, header.neighbours[i], 16);
    }
    for (int i = 0; i < 3; ++i) {
        m_colour[i] = (float)header.colour[i] / 255.0f;
    }
    *area = header.area;
    *gridX = header.gridX;
    *gridY = header.gridY;
    SetMode("None", 0);
    return true;
}

const char* FieldBg::GetNeighbour(char letter) const {
    const char* letters = "lrud";
    const char* at = letter ? std::strchr(letters, letter) : nullptr;
    return at ? m_names + 48 + 16 * (at - letters) : "?";
}

// Stand-in: the name lookup only; the modes' pieces come with the backgrounds.
int32_t FieldBg::SetMode(const char* name, int32_t code) {
    if (code > 0) {
        m_parallax = code;
    }
    int32_t mode = -1;
    for (int32_t i = 0; name && i < BG_MODE_COUNT; ++i) {
        if (std::strcmp(g_bgModeNames[i], name) == 0) {
            mode = i;
            break;
        }
    }
    if (mode < 0) {
        if (name) {
            ErrorInfo_Set("inv-bgmod:%s", name);
        }
        m_mode = 0;
        return 0;
    }
    m_mode = mode;
    g_bgMode = mode;
    return mode;
}

// Stand-in: no mode moves pieces yet.
void FieldBg::Update() {}

// Stand-in: no mode draws pieces yet.
void FieldBg::Draw(float, float) {}

void FieldBg::SetViewSize(float w, float h) {
    m_viewW = w;
    m_viewH = h;
}

void FieldBg::ClearToColor() {
    if (g_draw) {
        g_draw->ClearScreen(m_colour[0], m_colour[1], m_colour[2]);
    }
}
