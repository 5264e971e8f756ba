// Text drawn from the font picture: Shift-JIS by fixed cells, UTF-8 through the glyph map of "font.txt".
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "engine/text_token.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

// Indexed by the decoded 16-bit code itself, so every uint16_t value is a valid index and the
// lookups in FontCell and AdvanceOf need no range check.
int16_t g_unicodeGlyph[65536];
// Next entry of SECTION_STARTS to use. Once it reaches 3 the table is used up, and a "-" is mapped
// like any other character.
int32_t g_glyphSection = 0;

namespace {

// Glyph 0 of the map lies at cell 96, right after cells 0 to 95, which codes 0x20 to 0x7F take
// directly.
constexpr int GLYPH_CELL_BASE = 96;
constexpr int FONT_LINE_SIZE = 4096;
// Glyph index at which each "-" line of "font.txt" continues.
constexpr int32_t SECTION_STARTS[3] = {64, 448, 704};

// One Shift-JIS code that lies outside the computed ranges of SjisCell, with the cell it is drawn
// from.
struct Kanji {
    uint16_t code;
    int16_t cell;
};
const Kanji SJIS_KANJI[7] = {
    {0x897E, 535}, {0x90D4, 536}, {0x90CE, 537}, {0x9791, 538}, {0x8D95, 539}, {0x91E5, 540}, {0x8E96, 541},
};

bool IsContinuation(uint8_t b) {
    return b >= 0x80 && b <= 0xBF;
}

// The cell of a Shift-JIS code (or of a half-width form), -1 when it has none; `full` tells the advance.
int32_t SjisCell(uint16_t code, bool* full) {
    *full = false;
    if (code >= 0x20 && code <= 0x7F) {
        return code - 32;
    }
    if (code >= 0xA0 && code <= 0xDF) {
        return code - 64;
    }
    // Here arrive the single bytes that DecodeSjis has widened: byte 0xB1 becomes 0xFF71 and gives
    // cell 113, the same cell as code 0xB1 in the range above.
    if (code >= 0xFF61 && code <= 0xFF9F) {
        return code - 0xFF00;
    }
    *full = true;
    // The two-byte ranges follow the half-width cells: 0x8140 starts at cell 160, 0x824F at cell
    // 272 and 0x8340 at cell 448.
    if (code >= 0x8140 && code <= 0x81AF) {
        return code - 0x80A0;
    }
    if (code >= 0x824F && code <= 0x82FF) {
        return code - 0x813F;
    }
    if (code >= 0x8340 && code <= 0x839F) {
        return code - 0x8180;
    }
    for (const Kanji& k : SJIS_KANJI) {
        if (k.code == code) {
            return k.cell;
        }
    }
    return -1;
}

// Tells the width from the glyph index alone. Glyphs 0 to 63 (cells 96 to 159) and 448 to 703
// (cells 544 to 799) are half-width, all others full. The limits match SECTION_STARTS, so both
// have to change together.
bool IsFullGlyph(int32_t g) {
    return !((g >= 0 && g <= 63) || (g >= 448 && g <= 703));
}

} // namespace

// Numbers the characters of the file in reading order, so a character's place in the file decides
// its glyph. A "/" skips the rest of its line. If the file does not open, the map stays as it was
// and only the error text is set.
void QvDraw::LoadUnicodeMap(int32_t) {
    InputFile file("img", "font.txt", "rb");
    if (!file.IsOpen()) {
        ErrorInfo_Set("unicode load");
        return;
    }
    std::vector<char> line(FONT_LINE_SIZE);
    int32_t next = 0;
    while (file.ReadLine(line.data(), FONT_LINE_SIZE)) {
        bool skipping = false;
        const char* p = line.data();
        while (*p) {
            const uint8_t c = (uint8_t)*p;
            if (c == '\r' || c == '\n') {
                skipping = false;
                ++p;
                continue;
            }
            if (skipping) {
                ++p;
                continue;
            }
            if (c == '/') {
                skipping = true;
                ++p;
                continue;
            }
            if (c == '-' && g_glyphSection < 3) {
                // The jump ignores how many glyphs were read before it: the first "-" continues at
                // 64 even if the section above it ended at 50.
                next = SECTION_STARTS[g_glyphSection++];
                skipping = true;
                ++p;
                continue;
            }
            uint16_t code = 0;
            // DecodeUtf8 returns at least 1, so a malformed byte cannot stall the loop. Such a
            // byte is stored under 0x7F, an entry that FontCell and AdvanceOf do not look up
            // because they handle that code earlier.
            p += DecodeUtf8(p, &code);
            if (next <= INT16_MAX) {
                g_unicodeGlyph[code] = (int16_t)next++;
            }
        }
    }
}

int32_t QvDraw::IsUtf8(const char* text, int32_t length) {
    return text && Text_IsUtf8(text, length) ? 1 : 0;
}

// Returns the bytes used, or 0 when p starts no character; GetTextWidth then skips one byte, while
// PrintText stops. A terminating zero after a lead byte fails the trail range, so it is not
// stepped over.
int32_t QvDraw::DecodeSjis(const char* p, uint16_t* code) {
    const uint8_t b = (uint8_t)p[0];
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    if (b >= 0xA1 && b <= 0xDF) {
        *code = (uint16_t)(b + 0xFEC0);
        return 1;
    }
    if (Text_IsSjisLead(b)) {
        const uint8_t t = (uint8_t)p[1];
        if (t >= 0x40 && t <= 0xFC && t != 0x7F) {
            *code = (uint16_t)(b << 8 | t);
            return 2;
        }
    }
    return 0;
}

// Never returns 0: a malformed byte yields code 0x7F and length 1. A valid four-byte character
// also yields 0x7F, as it does not fit 16 bits, but uses up all its 4 bytes. Example: C3 A9 gives
// 3 << 6 | 0x29 = 0xE9 with length 2.
int32_t QvDraw::DecodeUtf8(const char* p, uint16_t* code) {
    const uint8_t b = (uint8_t)p[0];
    *code = 0x7F;
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    // Continuation bytes are looked at one by one, so a terminating zero is never stepped over.
    if (b >= 0xC0 && b <= 0xDF && IsContinuation((uint8_t)p[1])) {
        const uint32_t v = (uint32_t)(b & 0x1F) << 6 | ((uint8_t)p[1] & 0x3F);
        if (v >= 0x80) {
            *code = (uint16_t)v;
            return 2;
        }
    } else if (b >= 0xE0 && b <= 0xEF && IsContinuation((uint8_t)p[1]) && IsContinuation((uint8_t)p[2])) {
        const uint32_t v =
            (uint32_t)(b & 0x0F) << 12 | (uint32_t)((uint8_t)p[1] & 0x3F) << 6 | ((uint8_t)p[2] & 0x3F);
        // Turns away overlong forms, which would encode a value below 0x800, and surrogates; both
        // fall through to the one-byte result.
        if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
            *code = (uint16_t)v;
            return 3;
        }
    } else if (b >= 0xF0 && b <= 0xF7 && IsContinuation((uint8_t)p[1]) && IsContinuation((uint8_t)p[2]) &&
               IsContinuation((uint8_t)p[3])) {
        const uint32_t v = (uint32_t)(b & 0x07) << 18 | (uint32_t)((uint8_t)p[1] & 0x3F) << 12 |
                           (uint32_t)((uint8_t)p[2] & 0x3F) << 6 | ((uint8_t)p[3] & 0x3F);
        if (v >= 0x10000 && v <= 0x10FFFF) {
            return 4;
        }
    }
    return 1;
}

// Returns the bare advance of the cell; callers add the one-unit gap between characters
// themselves.
int32_t QvDraw::PutFontCell(float x, float y, int32_t cell, bool full) {
    PutCell(m_fontSlot, x, y, cell % QVDRAW_FONT_COLUMNS, cell / QVDRAW_FONT_COLUMNS);
    return full ? m_fullAdvance : m_halfAdvance;
}

// Encoding 1 goes through the glyph map, any other value through the Shift-JIS ranges. Returns -1
// for a code without a cell, which the PutChar methods turn into an advance of 0.
int32_t QvDraw::FontCell(uint16_t code, int32_t encoding, bool* full) {
    *full = false;
    if (encoding != 1) {
        return SjisCell(code, full);
    }
    if (code >= 0x20 && code <= 0x7F) {
        return code - 32;
    }
    const int32_t g = g_unicodeGlyph[code];
    if (g < 0) {
        return -1;
    }
    *full = IsFullGlyph(g);
    return g + GLYPH_CELL_BASE;
}

int32_t QvDraw::PutCharSjis(float x, float y, uint16_t code) {
    bool full = false;
    const int32_t cell = FontCell(code, 0, &full);
    return cell < 0 ? 0 : PutFontCell(x, y, cell, full);
}

int32_t QvDraw::PutCharUnicode(float x, float y, uint16_t code) {
    bool full = false;
    const int32_t cell = FontCell(code, 1, &full);
    return cell < 0 ? 0 : PutFontCell(x, y, cell, full);
}

// Gets no encoding, so the order of the tests decides: the half-width ranges first, then
// full-width Shift-JIS codes, and the glyph map for what is left.
int32_t QvDraw::AdvanceOf(uint16_t code) const {
    if ((code >= 0x20 && code <= 0x7F) || (code >= 0xA0 && code <= 0xDF)) {
        return m_halfAdvance;
    }
    bool full = false;
    if (code >= 0x8140 && SjisCell(code, &full) >= 0 && full) {
        return m_fullAdvance;
    }
    return IsFullGlyph(g_unicodeGlyph[code]) ? m_fullAdvance : m_halfAdvance;
}

int32_t QvDraw::GetTextWidth(const char* text) const {
    if (!text) {
        return 0;
    }
    const bool utf8 = IsUtf8(text, (int32_t)std::strlen(text)) != 0;
    int32_t width = 0;
    const char* p = text;
    while (*p) {
        uint16_t code = 0;
        const int32_t n = utf8 ? DecodeUtf8(p, &code) : DecodeSjis(p, &code);
        if (n == 0) {
            ++p;
            continue;
        }
        // The gap is counted after the last character too: two half-width characters measure 2 *
        // (m_halfAdvance + 1).
        width += AdvanceOf(code) + 1;
        p += n;
    }
    return width;
}

// Draws while it decodes, so a false result can leave the characters before the failing one
// already on screen.
bool QvDraw::PrintText(float x, float y, int32_t encoding, const char* format, ...) {
    if (!format) {
        return false;
    }
    // A longer result is cut to the buffer; a character cut in two ends the printing.
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    const bool utf8 = encoding == 1;
    const char* p = buffer;
    while (*p) {
        uint16_t code = 0;
        const int32_t n = utf8 ? DecodeUtf8(p, &code) : DecodeSjis(p, &code);
        if (n == 0) {
            return false;
        }
        const int32_t advance = utf8 ? PutCharUnicode(x, y, code) : PutCharSjis(x, y, code);
        if (advance == 0) {
            return false;
        }
        x += (float)(advance + 1);
        p += n;
    }
    return true;
}

bool QvDraw::PutNumber(float x, float y, int32_t value, bool plus) {
    // Limits the value to four digits, and makes the negation below fit for even the lowest
    // int32_t.
    value = value < -9999 ? -9999 : (value > 9999 ? 9999 : value);
    char sign = 0;
    if (value < 0) {
        sign = '-';
        value = -value;
    } else if (plus) {
        sign = '+';
    }
    const int32_t digits[4] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    bool started = false;
    for (int i = 0; i < 4; ++i) {
        // Leading zeros are dropped without moving x, but the last digit is kept so that 0 still
        // shows. For -50 the digits are 0, 0, 5, 0 and the output is "-50".
        if (!started && digits[i] == 0 && i < 3) {
            continue;
        }
        if (!started && sign) {
            x += (float)(PutCharSjis(x, y, (uint16_t)sign) + 1);
        }
        started = true;
        x += (float)(PutCharSjis(x, y, (uint16_t)('0' + digits[i])) + 1);
    }
    return true;
}
