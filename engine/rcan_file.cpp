#include "engine/rcan_file.h"

#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/surface.h"

#include <algorithm>

RcanFile* g_rcanFile = nullptr;

namespace {

const char* const RCAN_FILE_NAME = "rcLoading.rcan";
constexpr int32_t SCRATCH_SLOT = 0;
constexpr int32_t WALLPAPER_SLOT = 1;

// Packs red into the lowest byte, the order Surface_ColorToPixel takes: {1, 2, 3} becomes
// 0x030201.
uint32_t Rgb(const uint8_t c[3]) {
    return (uint32_t)c[0] | (uint32_t)c[1] << 8 | (uint32_t)c[2] << 16;
}

// A fill of the scratch surface, cut to it.
void FillScratch(PlatRect r, uint32_t pixel, int32_t width, int32_t height) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    Surface_FillSlot(&r, pixel, SCRATCH_SLOT);
}

// A fill of the back buffer, cut to it: in full screen the buffer holds only the 240 rows of the view.
void FillBackBuffer(const PlatRect& r, uint32_t pixel) {
    Surface_FillRectClipped(PlatRect{0, 0, g_screenSize[0], g_screenSize[1]}, r, pixel);
}

} // namespace

RcanFile::RcanFile() {
    Reset();
}

void RcanFile::Reset() {
    m_shown = 0;
    m_error = RCAN_ERROR_NONE;
    m_endOfFile = 0;
    m_recordCount = 0;
}

bool RcanFile::Read() {
    m_error = RCAN_ERROR_NONE;
    m_recordCount = 0;
    InputFile file("img", RCAN_FILE_NAME, "rb");
    // A file that does not open leaves RCAN_ERROR_NONE, so ShowLoading returns false without
    // setting a message.
    if (!file.IsOpen()) {
        return false;
    }
    FILE* fp = file.GetFp();
    // The && chain fixes the order of the header fields and stops at the first short read.
    bool ok = std::fread(m_background, 1, 3, fp) == 3 && std::fread(m_fill, 1, 3, fp) == 3 &&
              std::fread(m_outline, 1, 3, fp) == 3 && std::fread(m_widening, 1, 2, fp) == 2 &&
              File_ReadU8(fp, &m_firstWideningCount) && File_ReadU16(fp, &m_width) &&
              File_ReadU16(fp, &m_height);
    if (!ok || m_width == 0 || m_height == 0) {
        m_error = RCAN_ERROR_HEADER;
        return false;
    }
    if (m_width > RCAN_MAX_WIDTH || m_height > RCAN_MAX_HEIGHT) {
        m_error = RCAN_ERROR_OVERSIZE;
        return false;
    }
    // Records to the end of the file; the last one starts with 255 and only ends the list.
    bool any = false;
    int32_t kept = 0;
    uint8_t record[4];
    while (std::fread(record, 1, 4, fp) == 4) {
        // Storing runs one record behind reading, so the closing record is never kept: of three
        // records, the third starting with 255, two are stored. Records past RCAN_MAX_RECORDS are
        // read but dropped.
        if (any && kept < RCAN_MAX_RECORDS) {
            m_records[(size_t)kept++] =
                PlatRect{m_lastRecord[0], m_lastRecord[1], m_lastRecord[2], m_lastRecord[3]};
        }
        std::copy(record, record + 4, m_lastRecord);
        any = true;
    }
    m_endOfFile = 1;
    // Only the last complete record is tested, so a 255 earlier in the list is an ordinary left
    // edge. One to three stray bytes at the end are ignored.
    if (!any || m_lastRecord[0] != 255) {
        m_error = RCAN_ERROR_DATA;
        return false;
    }
    m_recordCount = (uint16_t)kept;
    return true;
}

void RcanFile::Draw() {
    const int32_t w = m_width;
    const int32_t h = m_height;
    Surface_ReleaseSlot(SCRATCH_SLOT);
    Surface_MakeSlot(w, h, SCRATCH_SLOT, false);
    const uint32_t background = (uint32_t)Surface_ColorToPixel(Rgb(m_background));
    const uint32_t fill = (uint32_t)Surface_ColorToPixel(Rgb(m_fill));
    const uint32_t outline = (uint32_t)Surface_ColorToPixel(Rgb(m_outline));

    FillBackBuffer(PlatRect{0, 0, g_screenWidths[1], 480}, background);
    Surface_FillSlot(nullptr, background, SCRATCH_SLOT);
    for (int32_t i = 0; i < m_recordCount; ++i) {
        const int32_t widen = m_widening[i < m_firstWideningCount ? 0 : 1];
        m_work = m_records[(size_t)i];
        m_work.left -= widen;
        m_work.right += widen;
        FillScratch(m_work, outline, w, h);
    }
    for (int32_t i = 0; i < m_recordCount; ++i) {
        FillScratch(m_records[(size_t)i], fill, w, h);
    }
    // Every pixel of the picture is shown, black ones too.
    const int32_t viewWidth = g_screenDims[2];
    Surface_BlitClippedOpaque(PlatRect{0, 0, viewWidth, 240}, (float)(viewWidth / 2 - w / 2),
                              (float)(120 - h / 2), PlatRect{0, 0, w, h}, SCRATCH_SLOT);
}

bool RcanFile::ShowLoading() {
    if (!Read()) {
        switch (m_error) {
        case RCAN_ERROR_HEADER:
            ErrorInfo_Set("rcan prm read(%s)", RCAN_FILE_NAME);
            break;
        case RCAN_ERROR_OVERSIZE:
            ErrorInfo_Set("rcan oversize(%s)", RCAN_FILE_NAME);
            break;
        case RCAN_ERROR_DATA:
            ErrorInfo_Set("rcan data read(%s)", RCAN_FILE_NAME);
            break;
        default:
            break;
        }
        return false;
    }
    Draw();
    Surface_Present();
    m_shown = 1;
    return true;
}

bool RcanFile::ShowWallpaper() {
    if (!g_draw) {
        return false;
    }
    const int32_t w1 = g_screenWidths[1];
    const int32_t a = (w1 - 320) / 2;
    g_draw->CreateTexture(WALLPAPER_SLOT, 1, (float)g_screenDims[2], 240.0f);
    if (!g_draw->LoadTexture(WALLPAPER_SLOT, WALLPAPER_SLOT, "img", "wallpaper", false)) {
        return false;
    }
    const int32_t pixel = Surface_ReadPixel(WALLPAPER_SLOT, 1);
    FillBackBuffer(PlatRect{0, 0, w1, 480}, (uint32_t)pixel);
    Surface_Blit(0, 0, PlatRect{80 - a, 0, 400 + a, 240}, WALLPAPER_SLOT);
    return true;
}
