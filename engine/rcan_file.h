// The loading picture: filled rectangles described in "rcLoading.rcan", drawn into a scratch surface and
// shown in the middle of the view at once; or, failing that, the "wallpaper" picture.
#pragma once

#include "platform/plat_window.h"

#include <array>
#include <cstdint>

constexpr int RCAN_MAX_RECORDS = 255;
constexpr int RCAN_MAX_WIDTH = 320;
constexpr int RCAN_MAX_HEIGHT = 240;

enum : uint8_t {
    RCAN_ERROR_NONE = 0,
    RCAN_ERROR_HEADER = 1,
    RCAN_ERROR_OVERSIZE = 2,
    RCAN_ERROR_DATA = 3,
};

class RcanFile {
public:
    RcanFile();
    void Reset();
    bool ShowLoading();
    bool ShowWallpaper();

    bool IsShown() const { return m_shown != 0; }
    uint8_t GetError() const { return m_error; }
    uint16_t GetRecordCount() const { return m_recordCount; }
    // Reads the file into the object without drawing; false on any error (kept in GetError).
    bool Read();

private:
    void Draw();

    uint8_t m_shown = 0;
    uint8_t m_error = 0;
    uint8_t m_endOfFile = 0;
    uint16_t m_recordCount = 0;
    uint8_t m_background[3] = {};
    uint8_t m_fill[3] = {};
    uint8_t m_outline[3] = {};
    uint16_t m_width = 0, m_height = 0;
    uint8_t m_widening[2] = {};
    uint8_t m_firstWideningCount = 0;
    uint8_t m_lastRecord[4] = {};
    PlatRect m_work;
    std::array<PlatRect, RCAN_MAX_RECORDS> m_records{};
};

extern RcanFile* g_rcanFile;
