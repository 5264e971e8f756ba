/*
 * Holds a tile map and the attribute table of its tileset, answers collision queries and draws the
 * visible part. Load fills one fixed buffer with the tiles and fetches the tileset only when its
 * name changes; a failure leaves the map cleared. Tiles are bytes looked up through the attribute
 * table, which decides both what Hit reports and which tiles Draw animates. SetView sets how many
 * tiles Draw visits, and Animate advances the pictures of the current tiles.
 */
#include "field/map.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t TILE_BUFFER_BYTES = (size_t)MAP_MAX_WIDTH * (size_t)MAP_MAX_HEIGHT;

// Counts field frames for every map: the current tiles change their picture every sixth frame.
uint8_t g_animDivider = 0;

// "<name>.qvattr"; false when the name does not fit.
bool AttrFileName(const char* name, char out[32]) {
    // snprintf returns the length it needed, so 32 or more means the name was cut. With the
    // 7-character ending, names of up to 24 characters fit.
    const int n = std::snprintf(out, 32, "%s.qvattr", name);
    return n > 0 && n < 32;
}

bool ReadTileBlock(FILE* fp, uint8_t* tiles, uint16_t* width, uint16_t* height) {
    uint16_t w = 0, h = 0;
    // Both sizes are checked before any tile is read, so the block cannot outgrow the buffer. A
    // short read may leave the buffer partly overwritten, which Load answers by clearing the map.
    if (!File_ReadU16(fp, &w) || w > MAP_MAX_WIDTH || !File_ReadU16(fp, &h) || h > MAP_MAX_HEIGHT) {
        return false;
    }
    const size_t bytes = (size_t)w * (size_t)h;
    if (bytes && std::fread(tiles, 1, bytes, fp) != bytes) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

} // namespace

bool Map_ReadAttrFile(const char* name, uint8_t table[MAP_ATTR_BYTES], uint16_t* width, uint16_t* height) {
    char file[32];
    if (!name || !name[0] || !AttrFileName(name, file)) {
        return false;
    }
    BinaryFile in("field", file, "rb");
    FILE* fp = in.GetFp();
    uint16_t w = 0, h = 0;
    if (!fp || !File_ReadU16(fp, &w) || w > MAP_ATTR_MAX || !File_ReadU16(fp, &h) || h > MAP_ATTR_MAX) {
        return false;
    }
    // Read into a local table first, so a failed read leaves the caller's table and sizes as they
    // were. Bytes beyond the file's data become 0.
    uint8_t fresh[MAP_ATTR_BYTES] = {};
    const size_t bytes = (size_t)w * (size_t)h;
    if (bytes && std::fread(fresh, 1, bytes, fp) != bytes) {
        return false;
    }
    std::memcpy(table, fresh, sizeof fresh);
    *width = w;
    *height = h;
    return true;
}

Map::Map() {
    m_tileBlock.reset(static_cast<uint8_t*>(std::calloc(TILE_BUFFER_BYTES, 1)));
    if (!m_tileBlock) {
        ErrorInfo_Set("map init map()");
        return;
    }
    m_tiles.data = m_tileBlock.get();
    m_tiles.end = m_tiles.data + TILE_BUFFER_BYTES;
}

Map::~Map() = default;

bool Map::Load(InputFile& file, const char* tileset) {
    FILE* fp = file.GetFp();
    if (!fp || !m_tiles.data || !ReadTileBlock(fp, m_tiles.data, &m_width, &m_height)) {
        Clear();
        return false;
    }
    // Without a tileset name, or with the one already loaded, the attributes and texture stay as
    // they are.
    if (!tileset || std::strcmp(tileset, m_partsName) == 0) {
        return true;
    }
    if (std::strlen(tileset) >= sizeof m_partsName ||
        !Map_ReadAttrFile(tileset, m_attrs, &m_attrWidth, &m_attrHeight) || !g_draw ||
        !g_draw->LoadTexture(MAP_TEXTURE_SLOT, MAP_TEXTURE_SLOT, "field", tileset, false)) {
        // The attributes may already be replaced when the texture fails. Clearing the name too
        // makes the next Load fetch the tileset again.
        Clear();
        return false;
    }
    std::memcpy(m_partsName, tileset, std::strlen(tileset) + 1);
    return true;
}

// Takes the attributes without the texture; ReloadPartsImage can then load the picture under the
// name recorded here.
bool Map::LoadAttr(const char* name) {
    if (!name || std::strlen(name) >= sizeof m_partsName ||
        !Map_ReadAttrFile(name, m_attrs, &m_attrWidth, &m_attrHeight)) {
        return false;
    }
    std::memcpy(m_partsName, name, std::strlen(name) + 1);
    return true;
}

bool Map::ReloadPartsImage() {
    return m_partsName[0] && g_draw &&
           g_draw->LoadTexture(MAP_TEXTURE_SLOT, MAP_TEXTURE_SLOT, "field", m_partsName, true);
}

// Tile bytes stay in the buffer, but with a size of zero Draw visits none of them.
void Map::Clear() {
    m_width = m_height = 0;
    m_attrWidth = m_attrHeight = 0;
    m_partsName[0] = 0;
}

int32_t Map::Hit(int32_t tx, int32_t ty, int32_t mask) const {
    // Narrowing to 16 bits wraps, so callers must keep indices within that range, as FirstTile's
    // limit does.
    const int32_t x = (int16_t)tx;
    const int32_t y = (int16_t)ty;
    if (!InMap(x, y)) {
        // Outside the map is solid whatever the mask, even a mask of 0.
        return 1;
    }
    const int32_t a = AttrOf(m_tiles.data[(size_t)y * m_width + (size_t)x]);
    // Mask bit 1 selects MPC walls, bit 2 NPC walls, and either one solid and breakable tiles:
    // with mask 1 an NPC wall reads as 0 and an MPC wall as 1. Other attributes, 16 to 22 among
    // them, pass through unfiltered.
    switch (a) {
    case MAP_ATTR_SOLID:
        return (mask & 3) ? 1 : 0;
    case MAP_ATTR_NPC_WALL:
        return (mask & 2) ? 1 : 0;
    case MAP_ATTR_MPC_WALL:
        return (mask & 1) ? 1 : 0;
    case MAP_ATTR_BREAKABLE:
        return (mask & 3) ? MAP_ATTR_BREAKABLE : 0;
    default:
        return a;
    }
}

uint8_t Map::GetTile(int32_t tx, int32_t ty) const {
    // Outside the map this gives 0, the tile Draw leaves blank, whereas Hit reports solid there.
    return InMap(tx, ty) ? m_tiles.data[(size_t)ty * m_width + (size_t)tx] : 0;
}

void Map::SetTile(int32_t tx, int32_t ty, int32_t tile) {
    if (InMap(tx, ty)) {
        m_tiles.data[(size_t)ty * m_width + (size_t)tx] = (uint8_t)tile;
    }
}

void Map::DecTile(int32_t tx, int32_t ty) {
    if (InMap(tx, ty)) {
        // The tile shown after a break is thus the one numbered just below it in the set. The byte
        // wraps, so 0 becomes 255.
        --m_tiles.data[(size_t)ty * m_width + (size_t)tx];
    }
}

// Gives the centre of the last tile, not its outer edge: a width of 21 yields 320. A cleared map
// yields -16.
void Map::Extent(float* w, float* h) const {
    *w = (float)((m_width - 1) * MAP_TILE_SIZE);
    *h = (float)((m_height - 1) * MAP_TILE_SIZE);
}

void Map::SetView(float w, float h) {
    // The two extra columns cover the half-tile shift and a camera between tiles. A width of 320
    // gives 22: with the camera 15 into a tile, 21 columns would end at 313.
    m_viewCols = (uint16_t)((int32_t)(w / MAP_TILE_SIZE) + 2);
    m_viewRows = (uint16_t)((int32_t)(h / MAP_TILE_SIZE) + 2);
}

void Map::Animate() {
    if (++g_animDivider >= 6) {
        g_animDivider = 0;
    }
    // True on one call in six. The divider is shared, so animating several maps in one frame
    // splits those calls among them.
    if (g_animDivider == 1) {
        for (int8_t& frame : m_animFrame) {
            frame = (int8_t)((frame + 1) & 3);
        }
    }
    // Two single steps per call, each with its own wrap check, keep the offsets within -16 to 0:
    // an offset of -1 in slot 0 goes to 0 and then to -16.
    for (int step = 0; step < 2; ++step) {
        for (int i : {0, 2}) {
            if (++m_scroll[i] > 0) {
                m_scroll[i] = -16;
            }
        }
        for (int i : {1, 3}) {
            if (--m_scroll[i] < -16) {
                m_scroll[i] = 0;
            }
        }
    }
}

void Map::Draw(float camX, float camY) {
    m_drawnCount = 0;
    if (!g_draw) {
        return;
    }
    g_draw->SetOffset(MAP_TEXTURE_SLOT, 0.0f, 0.0f);
    // The cast and fmod both truncate toward zero, so they agree for negative cameras too. Camera
    // 100 gives column 6 and remainder 4, putting that tile's left edge at -4 - 8 = -12; its
    // centre, 96, lies 4 left of the view.
    const int32_t c0 = (int32_t)(camX / MAP_TILE_SIZE);
    const int32_t r0 = (int32_t)(camY / MAP_TILE_SIZE);
    const float fx = std::fmod(camX, (float)MAP_TILE_SIZE);
    const float fy = std::fmod(camY, (float)MAP_TILE_SIZE);
    for (int32_t i = 0; i < m_viewRows; ++i) {
        const int32_t row = r0 + i;
        if (row < 0 || row >= m_height) {
            continue;
        }
        const float y = (float)(MAP_TILE_SIZE * i) - fy - 8.0f;
        const uint8_t* line = m_tiles.data + (size_t)row * m_width;
        for (int32_t j = 0; j < m_viewCols; ++j) {
            const int32_t col = c0 + j;
            if (col < 0 || col >= m_width) {
                continue;
            }
            // Counts the tiles visited inside the map, blank ones included.
            ++m_drawnCount;
            const uint8_t t = line[col];
            if (t == 0) {
                continue;
            }
            const float x = (float)(MAP_TILE_SIZE * j) - fx - 8.0f;
            // Current tiles are drawn from columns 16 to 19 of the texture, which the default case
            // cannot reach. Left and right step through rows, up and down through columns.
            switch (AttrOf(t)) {
            case MAP_ATTR_CURRENT_LEFT:
                g_draw->PutCellPart(MAP_TEXTURE_SLOT, x, y, 17, m_animFrame[0], (float)m_scroll[0], 0.0f);
                break;
            case MAP_ATTR_CURRENT_RIGHT:
                g_draw->PutCellPart(MAP_TEXTURE_SLOT, x, y, 19, m_animFrame[1], (float)m_scroll[1], 0.0f);
                break;
            case MAP_ATTR_CURRENT_UP:
                g_draw->PutCellPart(MAP_TEXTURE_SLOT, x, y, 16 + m_animFrame[2], 5, 0.0f, (float)m_scroll[2]);
                break;
            case MAP_ATTR_CURRENT_DOWN:
                g_draw->PutCellPart(MAP_TEXTURE_SLOT, x, y, 16 + m_animFrame[3], 7, 0.0f, (float)m_scroll[3]);
                break;
            default:
                // Sixteen tiles per row: tile 53 is column 5, row 3.
                g_draw->PutCell(MAP_TEXTURE_SLOT, x, y, t & 15, t >> 4);
                break;
            }
        }
    }
}
