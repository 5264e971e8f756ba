// One layer of 16 x 16 tiles: the tile grid of a field or an area, the attribute table of its tileset
// ("<tileset>.qvattr" in the folder "field"), and the four animated current tiles.
//
// Tile (tx, ty) has its centre at field pixel (16 tx, 16 ty) and spans 8 pixels to each side. A tile byte
// is the tileset cell it shows: high four bits the row, low four bits the column; byte 0 is empty.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

class InputFile;

constexpr int32_t MAP_MAX_WIDTH = 5376;
constexpr int32_t MAP_MAX_HEIGHT = 4096;
constexpr int32_t MAP_ATTR_MAX = 16; // attribute tables are at most 16 x 16
constexpr int32_t MAP_ATTR_BYTES = 256;
constexpr int32_t MAP_TILE_SIZE = 16;
constexpr int MAP_PARTS_NAME_SIZE = 16;
// Texture slot of the tileset picture.
constexpr int32_t MAP_TEXTURE_SLOT = 4;

// Attribute values.
enum : int32_t {
    MAP_ATTR_EMPTY = 0,
    MAP_ATTR_SOLID = 1,    // solid for masks with 0x01 or 0x02
    MAP_ATTR_NPC_WALL = 2, // solid for masks with 0x02 (NPCs)
    MAP_ATTR_MPC_WALL = 3, // solid for masks with 0x01 (player, partner, shots)
    MAP_ATTR_AIR = 4,
    MAP_ATTR_DAMAGE = 5,
    MAP_ATTR_BREAKABLE = 6, // solid for masks with 0x01 or 0x02
    MAP_ATTR_ONE_WAY = 7,
    MAP_ATTR_CURRENT_LEFT = 33,
    MAP_ATTR_CURRENT_RIGHT = 34,
    MAP_ATTR_CURRENT_UP = 35,
    MAP_ATTR_CURRENT_DOWN = 36,
};

// A byte buffer with its end.
struct MapBuffer {
    uint8_t* data = nullptr;
    uint8_t* end = nullptr;
};

class Map {
public:
    // The tile buffer is made once for the largest map, zeroed ("map init map()" when it cannot be had).
    Map();
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Reads a map block (uint16 width <= 5376, uint16 height <= 4096, the tile bytes row by row) at the
    // file's position; then, when `tileset` is given and is not the loaded one, that tileset's attributes
    // and picture (texture slot 4, folder "field"). On failure the map is cleared and false returned; the
    // caller reports it.
    bool Load(InputFile& file, const char* tileset);
    // Loads an attribute file and names it the loaded tileset; the picture stays. False (and nothing
    // changed) for a null or empty name, a missing file, a size above 16 or a short read.
    bool LoadAttr(const char* name);
    // Loads the loaded tileset's picture into texture slot 4 again (after the textures were made anew).
    bool ReloadPartsImage();
    // No map and no tileset; the buffers stay.
    void Clear();

    // The attribute under a tile as the collision of a unit with that map mask sees it: 1 outside the map;
    // 1 and 2 and 3 become 1 or 0 by the mask, 6 stays 6 or becomes 0; other values are returned as they
    // are. Coordinates are taken as 16-bit signed numbers.
    int32_t Hit(int32_t tx, int32_t ty, int32_t mask) const;
    // The tile byte's attribute (the index is not clamped to the table's width).
    uint8_t AttrOf(uint8_t tile) const { return m_attrs[((tile >> 4) * m_attrWidth + (tile & 15)) & 255]; }
    // The tile byte at (tx, ty); 0 outside the map.
    uint8_t GetTile(int32_t tx, int32_t ty) const;
    // Ignored outside the map.
    void SetTile(int32_t tx, int32_t ty, int32_t tile);
    void DecTile(int32_t tx, int32_t ty);
    // The centre of the last tile: ((width - 1) * 16, (height - 1) * 16).
    void Extent(float* w, float* h) const;
    // Columns and rows drawn for a view of that size: w / 16 + 2 by h / 16 + 2.
    void SetView(float w, float h);
    // Moves the current tiles on by one field frame.
    void Animate();
    // Queues the visible tiles into texture slot 4.
    void Draw(float camX, float camY);

    const MapBuffer& TileBuffer() const { return m_tiles; }
    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    uint16_t GetAttrWidth() const { return m_attrWidth; }
    uint16_t GetAttrHeight() const { return m_attrHeight; }
    const char* GetPartsName() const { return m_partsName; }
    // Grid cells visited by the last draw.
    int32_t GetDrawnCount() const { return m_drawnCount; }
    int32_t GetScroll(int32_t i) const { return m_scroll[i & 3]; }
    int32_t GetAnimFrame(int32_t i) const { return m_animFrame[i & 3]; }

private:
    bool InMap(int32_t tx, int32_t ty) const { return tx >= 0 && ty >= 0 && tx < m_width && ty < m_height; }

    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> m_tileBlock;
    MapBuffer m_tiles;
    uint16_t m_width = 0, m_height = 0;
    uint8_t m_attrs[MAP_ATTR_BYTES] = {};
    uint16_t m_attrWidth = 0, m_attrHeight = 0;
    int32_t m_drawnCount = 0;
    uint16_t m_viewCols = 0, m_viewRows = 0;
    char m_partsName[MAP_PARTS_NAME_SIZE] = {};
    int32_t m_scroll[4] = {};
    int8_t m_animFrame[4] = {};
};

// Reads an attribute file (uint16 width <= 16, uint16 height <= 16, the values row by row) into a zeroed
// 256-byte table. False, with `table` untouched, when the file is missing, too large or short.
bool Map_ReadAttrFile(const char* name, uint8_t table[MAP_ATTR_BYTES], uint16_t* width, uint16_t* height);
