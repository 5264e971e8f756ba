// Event-script files: loading, tag conversion, the section table and the parameter readers.
#include "field/eve_reader.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Loads event scripts into one shared buffer and prepares them for running. Load puts a resident
// file at the front and any other file right behind it, then walks the new bytes once: ConvertTag
// overwrites each known four-letter tag with its number from this table, and AddSection records
// where each section's text begins. The number takes exactly the tag's four bytes, so no later
// offset moves. ReadString and ReadInt work at the shared cursor m_pos, both for the checks during
// loading and for the commands at run time, so parameters must be read in the order they are
// written.
const EveCommand g_eveCommands[EVE_COMMAND_COUNT] = {
    {{'a', 'c', 't', 'R'}, 0, 0},   {{'a', 'd', 'd', 'N'}, 1, 4},   {{'a', 'n', 'i', 'F'}, 2, 3},
    {{'a', 'n', 'i', 'S'}, 3, 5},   {{'a', 'n', 'i', 'V'}, 4, 3},   {{'a', 'r', 'e', 'a'}, 5, 1},
    {{'b', 'g', 'F', 'd'}, 6, 1},   {{'b', 'g', 'm', 'B'}, 7, 1},   {{'b', 'g', 'm', 'C'}, 8, 1},
    {{'b', 'g', 'm', 'F'}, 9, 1},   {{'b', 'g', 'm', 'K'}, 10, 0},  {{'b', 'g', 'm', 'R'}, 11, 0},
    {{'b', 'g', 'm', 'S'}, 12, 0},  {{'b', 'g', 'm', 'W'}, 13, 0},  {{'b', 'g', 'r', 'M'}, 14, 1},
    {{'b', 'g', 'r', 'T'}, 15, 2},  {{'b', 'o', 's', 's'}, 16, 1},  {{'b', 't', 'n', 'S'}, 17, 1},
    {{'c', 'h', 'g', 'M'}, 18, 3},  {{'c', 'h', 'g', 'N'}, 19, 2},  {{'c', 'h', 's', 't'}, 20, 1},
    {{'c', 'l', 'e', 'r'}, 21, 0},  {{'d', 'e', 'l', 'y'}, 22, 1},  {{'d', 'i', 'r', 'N'}, 23, 2},
    {{'e', 'q', 'A', 'm'}, 24, 2},  {{'e', 'x', 'i', 't'}, 25, 0},  {{'f', 'a', 'c', 'e'}, 26, 1},
    {{'f', 'a', 'c', 'i'}, 27, 1},  {{'f', 'a', 'd', 'I'}, 28, 0},  {{'f', 'a', 'd', 'M'}, 29, 0},
    {{'f', 'a', 'd', 'O'}, 30, 0},  {{'f', 'c', 's', 'H'}, 31, 1},  {{'f', 'c', 's', 'L'}, 32, 0},
    {{'f', 'c', 's', 'M'}, 33, 1},  {{'f', 'c', 's', 'N'}, 34, 2},  {{'f', 'c', 's', 'S'}, 35, 1},
    {{'f', 'c', 's', 'V'}, 36, 1},  {{'f', 'l', 'd', 'M'}, 37, 3},  {{'f', 'l', 'd', 'Q'}, 38, 1},
    {{'f', 'l', 'g', 'M'}, 39, 1},  {{'f', 'l', 'g', 'O'}, 40, 2},  {{'f', 'l', 'g', 'P'}, 41, 1},
    {{'f', 'l', 'g', 'R'}, 42, 1},  {{'f', 'l', 'l', 'w'}, 43, 1},  {{'f', 'l', 's', 'h'}, 44, 0},
    {{'f', 'l', 's', 'C'}, 45, 3},  {{'f', 'l', 't', 'H'}, 46, 0},  {{'f', 'l', 't', 'M'}, 47, 4},
    {{'f', 'r', 'e', 'e'}, 48, 0},  {{'f', 'r', 'e', 'z'}, 49, 0},  {{'h', 'i', 'd', 'e'}, 50, 0},
    {{'h', 'u', 'd', 'S'}, 51, 1},  {{'i', 't', 'e', 'm'}, 52, 1},  {{'i', 't', 'm', 'I'}, 53, 1},
    {{'i', 't', 'm', 'M'}, 54, 1},  {{'i', 't', 'm', 'P'}, 55, 1},  {{'j', 'e', 'w', 'l'}, 56, 1},
    {{'j', 'm', 'p', 'C'}, 57, 3},  {{'j', 'm', 'p', 'E'}, 58, 2},  {{'j', 'm', 'p', 'F'}, 59, 2},
    {{'j', 'm', 'p', 'I'}, 60, 2},  {{'j', 'm', 'p', 'M'}, 61, 2},  {{'j', 'm', 'p', 'S'}, 62, 3},
    {{'j', 'p', 'M', 'e'}, 63, 2},  {{'j', 'u', 'm', 'p'}, 64, 1},  {{'l', 'd', 'I', 'm'}, 65, 1},
    {{'l', 'd', 'F', 'x'}, 66, 2},  {{'l', 'd', 'S', 't'}, 67, 1},  {{'l', 'i', 'f', 'e'}, 68, 1},
    {{'l', 'i', 'f', 'm'}, 69, 1},  {{'l', 'i', 'f', 'z'}, 70, 0},  {{'l', 'k', 'F', 'U'}, 71, 1},
    {{'l', 'k', 'K', 'y'}, 72, 0},  {{'l', 'o', 'a', 'd'}, 73, 0},  {{'l', 'u', 'm', 'p'}, 74, 0},
    {{'m', 'a', 'p', 'T'}, 75, 1},  {{'m', 'e', 'a', 'l'}, 76, 1},  {{'m', 'e', 'a', 'm'}, 77, 1},
    {{'m', 'e', 'a', 'z'}, 78, 0},  {{'m', 'o', 'n', 'y'}, 79, 1},  {{'m', 'v', 'U', 'n'}, 80, 3},
    {{'n', 'a', 'm', 'I'}, 81, 1},  {{'n', 'o', 'd', 'c'}, 82, 0},  {{'n', 'o', 'd', 'E'}, 83, 0},
    {{'n', 'x', 't', 'l'}, 84, 0},  {{'o', 'f', 's', 'G'}, 85, 1},  {{'o', 'f', 's', 'H'}, 86, 0},
    {{'o', 'f', 's', 'V'}, 87, 0},  {{'o', 'v', 'e', 'r'}, 88, 0},  {{'p', 'l', 'D', 'r'}, 89, 1},
    {{'p', 'l', 'M', 'v'}, 90, 2},  {{'p', 'l', 'S', 'f'}, 91, 2},  {{'p', 'l', 'S', 't'}, 92, 0},
    {{'p', 'r', 'c', 'N'}, 93, 1},  {{'z', 'u', 'k', 'B'}, 94, 1},  {{'z', 'u', 'k', 'C'}, 95, 1},
    {{'z', 'u', 'k', 'F'}, 96, 1},  {{'z', 'u', 'k', 'K'}, 97, 0},  {{'z', 'u', 'k', 'R'}, 98, 0},
    {{'z', 'u', 'k', 'S'}, 99, 0},  {{'z', 'u', 'k', 'W'}, 100, 0}, {{'p', 'u', 't', 'T'}, 101, 0},
    {{'q', 'u', 'i', 't'}, 102, 0}, {{'r', 'e', 'g', 'N'}, 103, 1}, {{'r', 'e', 'g', 'T'}, 104, 1},
    {{'r', 'e', 's', 't'}, 105, 0}, {{'r', 'm', 'v', 'A'}, 106, 1}, {{'r', 'm', 'v', 'N'}, 107, 1},
    {{'s', 'a', 'v', 'e'}, 108, 0}, {{'s', 'h', 'c', 'k'}, 109, 1}, {{'s', 'h', 'o', 'p'}, 110, 1},
    {{'s', 'h', 'w', 'M'}, 111, 1}, {{'s', 'o', 'u', 'v'}, 112, 1}, {{'s', 't', 'o', 'p'}, 113, 0},
    {{'s', 'w', 't', 'N'}, 114, 2}, {{'t', 'B', 'o', 'x'}, 115, 3}, {{'t', 'h', 'm', 'b'}, 116, 1},
    {{'t', 'm', 'b', 'J'}, 117, 2}, {{'t', 'r', 'n', 's'}, 118, 3}, {{'t', 'x', 't', 'W'}, 119, 1},
    {{'u', 'n', 'e', 'q'}, 120, 1}, {{'w', 'a', 'v', 'e'}, 121, 1}, {{'x', 'y', 'P', 'o'}, 122, 0},
    {{'x', 'y', 'P', 'u'}, 123, 0},
};

// ConvertTag writes the table's id into the script and EveCommand_Run switches on the EVE_CMD_
// names, so both lists must agree. This catches a row or name added on one side alone, but not two
// entries swapped; the order has to be kept by hand.
static_assert(EVE_CMD_XYPU == EVE_COMMAND_COUNT - 1, "one command number per row");

namespace {

constexpr uint8_t BOM[3] = {0xEF, 0xBB, 0xBF};
// "//" and the fullwidth letters U+FF35 U+FF34 U+FF26 U+FF18.
constexpr uint8_t UTF8_MARKER[14] = {0x2F, 0x2F, 0xEF, 0xBC, 0xB5, 0xEF, 0xBC,
                                     0xB4, 0xEF, 0xBC, 0xA6, 0xEF, 0xBC, 0x98};

// Either byte can stand before a parameter or end it.
bool IsParamSeparator(uint8_t b) {
    return b == '\'' || b == ',';
}

// Packs four tag bytes into one number with the first byte lowest, on every platform: "stop" gives
// 0x706F7473. The caller must have four readable bytes at p. Upper and lower case give different
// keys.
uint32_t TagKey(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// The command table's tags in key order, for a binary search; tags are unique, so the row found is
// the first one that matches.
struct TagIndex {
    uint32_t key;
    // Index into g_eveCommands, kept here because sorting by key loses the table's order.
    int32_t row;
};

// Built on the first call and shared by all later ones. The key's highest byte is the tag's last
// letter, so this order is not alphabetical and the command table could not be searched this way
// directly.
const std::array<TagIndex, EVE_COMMAND_COUNT>& SortedTags() {
    static const std::array<TagIndex, EVE_COMMAND_COUNT> sorted = [] {
        std::array<TagIndex, EVE_COMMAND_COUNT> a{};
        for (int32_t i = 0; i < EVE_COMMAND_COUNT; ++i) {
            a[(size_t)i] = {TagKey((const uint8_t*)g_eveCommands[i].tag), i};
        }
        std::sort(a.begin(), a.end(), [](const TagIndex& x, const TagIndex& y) { return x.key < y.key; });
        return a;
    }();
    return sorted;
}

int32_t FindCommandRow(const uint8_t* p) {
    const uint32_t key = TagKey(p);
    const auto& sorted = SortedTags();
    // lower_bound gives the first key not below the one sought, which may be a different tag or
    // the end, so both are tested before the row is used.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const TagIndex& t, uint32_t k) { return t.key < k; });
    return it != sorted.end() && it->key == key ? it->row : -1;
}

// An optional leading "-", then digits up to the first other character; an empty text gives 0.
int32_t ParseDecimal(const char* text) {
    const bool negative = text[0] == '-';
    int32_t value = 0;
    for (const char* p = text + (negative ? 1 : 0); *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

} // namespace

// Length in bytes of the character at p, by the encoding Load detected. The result is at least 1,
// even for null, an empty text or a failed decode, so loops that step by it always move on.
int32_t EveReader::CharLength(const char* p) const {
    if (!p || !*p) {
        return 1;
    }
    uint16_t code = 0;
    const int32_t n = m_encoding == 1 ? QvDraw::DecodeUtf8(p, &code) : QvDraw::DecodeSjis(p, &code);
    return n < 1 ? 1 : n;
}

// The caller must pass an offset inside the loaded bytes, as the first byte is read unchecked.
int32_t EveReader::CharLengthAt(int32_t at) const {
    const uint8_t b = m_data[(size_t)at];
    if (b < 0x80) {
        return 1;
    }
    // The decoder sees zeros behind the loaded bytes, so a cut character decodes as one byte.
    char bytes[5] = {};
    // At most four bytes are copied, which leaves the fifth as a closing zero for the decoder.
    std::memcpy(bytes, m_data.get() + at, (size_t)std::min<int32_t>(4, m_dataEnd - at));
    return CharLength(bytes);
}

// The end itself is allowed as a position; ReadString and ReadInt then return -1.
void EveReader::SetPos(int32_t pos) {
    m_pos = std::clamp(pos, 0, m_dataEnd);
}

// Names are compared exactly. The first match wins, so a resident section hides a section of the
// same name from a file loaded later.
int32_t EveReader::FindSection(const char* name) const {
    if (!name) {
        return -1;
    }
    for (int32_t i = 0; i < m_sectionCount; ++i) {
        if (std::strcmp(m_sections[(size_t)i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// The index is tested against the count in use, not the size of m_sections, which can still hold
// entries of an earlier file. A later Load may overwrite the entry pointed to.
const EveSection* EveReader::GetSection(int32_t index) const {
    return index >= 0 && index < m_sectionCount ? &m_sections[(size_t)index] : nullptr;
}

// The pointer belongs to the stored string, so it should not be kept across a change of that
// slot's name.
const char* EveReader::GetTextureName(int32_t slot) const {
    return slot >= 0 && slot < QVDRAW_TEXTURE_SLOTS ? m_textureNames[(size_t)slot].c_str() : "";
}

bool EveReader::Load(const char* name, bool resident) {
    if (!name || std::strlen(name) > (size_t)EVE_SCRIPT_NAME_MAX) {
        ErrorInfo_Set("eveLoad open file (%s)", name ? name : "");
        return false;
    }
    std::snprintf(m_fileName, sizeof m_fileName, "%s.%s", name, "qveve");
    const char* folder = g_langSetting ? g_langSetting->GetFolder() : "";
    InputFile file(folder, m_fileName, "rb");
    const int32_t size = file.IsOpen() ? file.GetSize() : 0;
    if (size <= 0) {
        ErrorInfo_Set("eveLoad open file (%s)", name);
        return false;
    }

    uint8_t head[sizeof UTF8_MARKER] = {};
    // A file shorter than the marker is read only as far as it goes; the size tests below keep it
    // from matching a marker it cannot hold.
    const int32_t headSize = std::min<int32_t>(size, (int32_t)sizeof head);
    if (!file.Read(head, 1, (size_t)headSize)) {
        ErrorInfo_Set("eveLoad read file data (%s)", m_fileName);
        return false;
    }
    int32_t markerSize = 0;
    // Without either marker the text is taken as Shift-JIS.
    m_encoding = 0;
    if (size >= 3 && std::memcmp(head, BOM, sizeof BOM) == 0) {
        m_encoding = 1;
        markerSize = 3;
    } else if (size >= 14 && std::memcmp(head, UTF8_MARKER, sizeof UTF8_MARKER) == 0) {
        m_encoding = 1;
        markerSize = 14;
    }
    ApplyBoxEncoding();

    // The marker is not loaded: a 100-byte file that starts with the byte order mark puts 97 bytes
    // into the buffer.
    const int32_t n = size - markerSize;
    const int32_t loadPos = resident ? 0 : m_residentEnd;
    // The sum is made in 64 bits so that it cannot wrap. The test comes before the counts are
    // reset, so a file that does not fit leaves the section table and the loaded bytes alone.
    if (!m_data || (int64_t)loadPos + n > (int64_t)m_capacity) {
        ErrorInfo_Set("eveLoad buffer overflow (%s)", m_fileName);
        return false;
    }

    // A resident load starts the buffer and the table afresh. Any other load drops just what
    // followed the resident part, and so replaces the previous non-resident file.
    if (resident) {
        m_sectionCount = 0;
        m_residentSectionCount = 0;
        m_residentEnd = 0;
        m_dataEnd = 0;
    } else {
        m_sectionCount = m_residentSectionCount;
        m_dataEnd = m_residentEnd;
    }
    if (!file.Seek(markerSize, SEEK_SET) || !file.Read(m_data.get() + m_dataEnd, 1, (size_t)n)) {
        ErrorInfo_Set("eveLoad read file data (%s)", m_fileName);
        return false;
    }
    m_dataEnd += n;
    // The walk begins at the new bytes; resident ones already hold command numbers in place of
    // tags and must not be converted again.
    m_pos = loadPos;
    if (resident) {
        m_residentEnd = m_dataEnd;
    }

    while (m_pos < m_dataEnd) {
        const uint8_t b = m_data[(size_t)m_pos];
        // Zero stands in behind the last byte, so a "*" at the very end counts as text.
        const uint8_t next = m_pos + 1 < m_dataEnd ? m_data[(size_t)m_pos + 1] : 0;
        if (b == '<') {
            // Only negative results stop the load. An unknown tag returns 6, is noted in the error
            // info and stays in the script as text.
            if (ConvertTag() < 0) {
                ErrorInfo_Set("eveLoad tag error (%s)", m_fileName);
                return false;
            }
        } else if (b == '*' && next == '\'') {
            if (AddSection(resident) < 0) {
                ErrorInfo_Set("eveLoad section error (%s)", m_fileName);
                return false;
            }
        } else if (b == '*' && next == '=') {
            // "*=" ends the walk: the bytes behind it stay in the buffer, but their tags are not
            // converted and their sections not recorded.
            break;
        } else {
            m_pos += CharLengthAt(m_pos);
        }
    }
    m_pos = 0;
    return true;
}

// Expects the cursor on "<" and leaves it behind the last parameter. For an unknown tag it stops
// right after the "<", and Load goes on through the letters as ordinary text.
int32_t EveReader::ConvertTag() {
    if (m_sectionCapacity == 0 || !m_data) {
        return -1;
    }
    if (m_pos < 0 || m_pos >= m_dataEnd || m_data[(size_t)m_pos] != '<') {
        return -2;
    }
    m_pos += 1;
    uint8_t* tag = m_data.get() + m_pos;
    // With fewer than four bytes left there can be no tag, and TagKey would read past the loaded
    // data.
    const int32_t row = m_dataEnd - m_pos >= 4 ? FindCommandRow(tag) : -1;
    char tagText[5] = {};
    std::memcpy(tagText, tag, (size_t)std::min<int32_t>(4, m_dataEnd - m_pos));
    if (row < 0) {
        ErrorInfo_Set("ever cvt(%s tag:%s)", m_fileName, tagText);
        return 6;
    }
    const EveCommand& command = g_eveCommands[row];
    const uint32_t id = (uint32_t)command.id;
    // Lowest byte first, so "stop", number 113, becomes 71 00 00 00 in hex.
    tag[0] = (uint8_t)id;
    tag[1] = (uint8_t)(id >> 8);
    tag[2] = (uint8_t)(id >> 16);
    tag[3] = (uint8_t)(id >> 24);
    // Stepping over the number matters: jmpI is number 60, whose low byte equals "<", and the walk
    // would take it for another tag.
    m_pos += 4;
    const int32_t count = (int8_t)(uint8_t)command.paramCount;
    char param[EVE_PARAM_CHECK_LIMIT];
    for (int32_t i = 0; i < count; ++i) {
        // The text is thrown away. Reading it proves that each parameter is there and not broken
        // by a line end, and moves the cursor past it.
        if (ReadString(param, EVE_PARAM_CHECK_LIMIT) < 0) {
            ErrorInfo_Set("ever cvt(%s tag:%s prm)", m_fileName, tagText);
            return -5;
        }
    }
    return 0;
}

// Expects the cursor on the "*" of a header such as *'abc' and records the start of the next line
// as the section's offset. Load calls it only when a quote follows the star; ReadString then skips
// that quote.
int32_t EveReader::AddSection(bool resident) {
    if (m_sectionCapacity == 0) {
        return -1;
    }
    if (!m_data || m_pos < 0 || m_pos >= m_dataEnd) {
        return -2;
    }
    if (m_data[(size_t)m_pos] != '*') {
        return -3;
    }
    m_pos += 1;
    if (m_pos >= m_dataEnd) {
        return -4;
    }
    char name[EVE_SECTION_NAME_SIZE];
    if (ReadString(name, EVE_SECTION_NAME_SIZE) < 0) {
        return -5;
    }
    // The rest of the header line is ignored; a header without a line end is refused.
    while (m_data[(size_t)m_pos] != '\n') {
        m_pos += 1;
        if (m_pos >= m_dataEnd) {
            return -6;
        }
    }
    m_pos += 1;
    if (m_sectionCount >= m_sectionCapacity) {
        ErrorInfo_Set("eve section over");
        return -8;
    }
    // The table grows only when no entry is left over from an earlier load; otherwise the old one
    // is overwritten.
    if ((size_t)m_sectionCount == m_sections.size()) {
        m_sections.emplace_back();
    }
    EveSection& section = m_sections[(size_t)m_sectionCount];
    std::memcpy(section.name, name, sizeof section.name);
    // May equal m_dataEnd when the header is the last line of the file.
    section.offset = m_pos;
    m_sectionCount += 1;
    if (resident) {
        m_residentSectionCount = m_sectionCount;
    }
    return 0;
}

// Copies one parameter into dst, at most limit - 1 bytes, and moves the cursor behind the byte
// that ended it. dst is cleared first, so it is zero-terminated and can be copied whole. Negative
// results mean bad arguments, a line end inside the parameter, or data that runs out.
int32_t EveReader::ReadString(char* dst, int32_t limit) {
    if (!dst || limit < 1) {
        return -1;
    }
    std::memset(dst, 0, (size_t)limit);
    if (!m_data || m_pos < 0 || m_pos >= m_dataEnd) {
        return -1;
    }
    if (IsParamSeparator(m_data[(size_t)m_pos])) {
        m_pos += 1;
        if (m_pos >= m_dataEnd) {
            return -3;
        }
    }
    int32_t count = 0;
    while (count < limit - 1 && m_pos < m_dataEnd) {
        const uint8_t b = m_data[(size_t)m_pos];
        if (IsParamSeparator(b)) {
            break;
        }
        if (b == '\r' || b == '\n') {
            return -4;
        }
        const int32_t n = CharLengthAt(m_pos);
        // Only whole characters are copied: with a limit of 12 and 10 bytes stored, a two-byte
        // character no longer fits, as the closing zero needs the last place.
        if (count + n >= limit) {
            break;
        }
        std::memcpy(dst + count, m_data.get() + m_pos, (size_t)n);
        count += n;
        m_pos += n;
    }
    // The ending byte, or the byte at the cut.
    m_pos += 1;
    // At least one byte must follow the ending byte, so a parameter that closes the data is
    // refused even though dst is filled.
    return m_pos >= m_dataEnd ? -7 : 0;
}

// Reads up to eight digits or minus signs. A parameter without any gives 0 and still succeeds. On
// failure *out keeps its old value, while the cursor may have moved.
int32_t EveReader::ReadInt(int32_t* out) {
    if (!out || !m_data || m_pos < 0 || m_pos >= m_dataEnd) {
        return -1;
    }
    if (IsParamSeparator(m_data[(size_t)m_pos])) {
        m_pos += 1;
        if (m_pos >= m_dataEnd) {
            return -3;
        }
    }
    char text[9] = {};
    for (int32_t count = 0; count < 8; ++count) {
        if (m_pos >= m_dataEnd) {
            return -4;
        }
        const uint8_t b = m_data[(size_t)m_pos];
        if ((b < '0' || b > '9') && b != '-') {
            break;
        }
        text[count] = (char)b;
        m_pos += 1;
    }
    // The byte that ended the number, or the ninth character of a longer run.
    m_pos += 1;
    if (m_pos >= m_dataEnd) {
        return -5;
    }
    *out = ParseDecimal(text);
    return 0;
}
