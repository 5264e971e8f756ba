/*
 * Keeps keyed item texts apart from the glyphs on screen: edits change the texts and mark the
 * lines stale, and the next cursor call decodes the visible window again. A menu is first filled
 * from a file or sized by code, then takes one update per frame, which moves the cursor, shifts
 * the window and starts the slide. Drawing reads the decoded lines only, so an edit shows after an
 * update, a cursor call or an explicit refresh. Nothing but the frame is drawn until the cursor
 * has been set once.
 */
#include "game/list_menu.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/rand.h"
#include "engine/text_token.h"
#include "engine/touch_pad.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

float g_glyphWavePhase = 0.0f;

namespace {

constexpr int32_t FONT_SLOT = 5;
// Includes the terminator, so a menu line gives at most 63 bytes of text.
constexpr int MENU_LINE_CAPACITY = 64;
constexpr int MENU_COUNT_MAX = 999;
// LoadFile and Build write the same 20 as a plain number in their height formulas, so the two have
// to change together.
constexpr float ROW_HEIGHT = 20.0f;

// Each pair holds the two pictures between which the cursor blinks.
constexpr FRect CURSOR[2] = {{240, 96, 248, 108}, {248, 96, 256, 108}};
constexpr FRect GRID_CURSOR[2] = {{224, 108, 232, 120}, {232, 108, 240, 120}};
constexpr FRect ARROW_UP = {216, 96, 224, 100};
constexpr FRect ARROW_DOWN = {216, 104, 224, 108};

// The length of the longest start of `text` that fits `maximum` bytes without cutting a character:
// UTF-8 text by its characters, other text by Shift-JIS pairs.
size_t FitLength(const char* text, size_t maximum) {
    const size_t length = std::strlen(text);
    if (length <= maximum) {
        return length;
    }
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    if (Text_IsUtf8(text, (int)length)) {
        size_t n = maximum;
        // s[n] is the first byte left out. While it is a UTF-8 continuation byte the cut lies
        // inside a character, so it moves back. For a 1-byte and two 3-byte characters with
        // maximum 5, s[5] is a continuation byte and s[4] starts a character, so 4 bytes stay.
        while (n > 0 && (s[n] & 0xC0) == 0x80) {
            --n;
        }
        return n;
    }
    // Shift-JIS has to be walked from the start, because a second byte can have the same value as
    // a lead byte and a step backwards could not tell them apart.
    size_t n = 0;
    while (n < maximum) {
        const size_t step = Text_IsSjisLead(s[n]) ? 2 : 1;
        if (n + step > maximum) {
            break;
        }
        n += step;
    }
    return n;
}

// A count of 1 to 3 decimal digits, 1 to 999; 0 when it is anything else.
int ParseCount(const char* token) {
    int value = 0;
    for (const char* p = token; *p; ++p) {
        if (*p < '0' || *p > '9') {
            return 0;
        }
        value = value * 10 + (*p - '0');
    }
    return value >= 1 && value <= MENU_COUNT_MAX ? value : 0;
}

bool EndsToken(char c, char delimiter) {
    return c == 0 || c == delimiter || c == '\r' || c == '\n';
}

// The item text of a menu line, before the first ",": 1 to maximum bytes. A UTF-8 line is cut by whole
// characters; other lines by the Shift-JIS walk. A text longer than maximum is refused.
int CutItemText(const char* line, char* buffer, int maximum) {
    if (Text_IsUtf8(line, (int)std::strlen(line))) {
        const int n = Text_CopyTokenUtf8(line, buffer, maximum, ',');
        if (n > 0) {
            // The copy may stop at the maximum, so the byte behind it must end the token. If text
            // goes on there, the item is too long and the line is refused.
            return EndsToken(line[n], ',') ? n : 0;
        }
    }
    // Also reached when the UTF-8 copy took nothing. This call is given the buffer size with the
    // terminator, hence the + 1.
    return Text_CopyToken(line, buffer, maximum + 1, ',');
}

} // namespace

// --- Qvsl -------------------------------------------------------------------------------------------------

Qvsl::Qvsl(int count, int textSize) {
    // Both numbers are stored as int16_t, so larger ones are refused before the casts below.
    if (count <= 0 || count > INT16_MAX || textSize < 0 || textSize > INT16_MAX) {
        ErrorInfo_Set("qvsl(%d,%d", count, textSize);
        return;
    }
    m_entries.reset(new (std::nothrow) QvslEntry[(size_t)count]);
    if (m_entries && textSize > 0) {
        // The trailing () zeroes the block, so each owned text starts as an empty string.
        m_buffers.reset(new (std::nothrow) char[(size_t)count * (size_t)textSize]());
        if (!m_buffers) {
            // Without its buffers the list would pass for one that borrows pointers. Dropping the
            // entries makes IsValid false and leaves the count at 0.
            m_entries.reset();
        }
    }
    if (!m_entries) {
        ErrorInfo_Set("qvsl(%d,%d", count, textSize);
        return;
    }
    m_count = (int16_t)count;
    m_textSize = (int16_t)textSize;
    if (m_buffers) {
        for (int i = 0; i < count; ++i) {
            // Every entry gets its slice of the one block for life. Later operations copy text
            // between slices and never exchange the pointers.
            m_entries[(size_t)i].buffer = m_buffers.get() + (size_t)i * (size_t)textSize;
        }
    }
}

Qvsl::~Qvsl() = default;

// An entry without a buffer keeps the caller's pointer, so that text must outlive its use here.
// With a buffer, null text is stored as an empty string.
void Qvsl::Store(QvslEntry& entry, const char* text) {
    if (!entry.buffer) {
        entry.text = text;
        return;
    }
    const size_t n = text ? FitLength(text, (size_t)m_textSize - 1) : 0;
    if (n > 0) {
        // memmove, since the text may come from this same buffer, for example through TextAt.
        std::memmove(entry.buffer, text, n);
    }
    entry.buffer[n] = 0;
}

bool Qvsl::SetAt(int i, const char* text, int key) {
    if (!Has(i)) {
        return false;
    }
    Store(m_entries[(size_t)i], text);
    m_entries[(size_t)i].key = key;
    return true;
}

// An entry added with key 0 still counts as free, and the next Add overwrites it.
bool Qvsl::Add(const char* text, int key) {
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[(size_t)i].key == 0) {
            return SetAt(i, text, key);
        }
    }
    return false;
}

void Qvsl::SetAll(const char* text, int key) {
    for (int i = 0; i < Count(); ++i) {
        SetAt(i, text, key);
    }
}

// Works over the whole capacity, free entries included. Keys 5, 7, 9 with entry 0 removed become
// 7, 9, 0.
bool Qvsl::RemoveAt(int i, const char* fill) {
    if (!Has(i)) {
        return false;
    }
    for (int k = i; k + 1 < m_count; ++k) {
        QvslEntry& to = m_entries[(size_t)k];
        const QvslEntry& from = m_entries[(size_t)k + 1];
        to.key = from.key;
        if (to.buffer) {
            // The full buffer size is copied, which takes the terminator along wherever it is.
            std::memcpy(to.buffer, from.buffer, (size_t)m_textSize);
        } else {
            to.text = from.text;
        }
    }
    return SetAt(m_count - 1, fill, 0);
}

const char* Qvsl::TextAt(int i) const {
    if (!Has(i)) {
        return nullptr;
    }
    const QvslEntry& e = m_entries[(size_t)i];
    return e.buffer ? e.buffer : e.text;
}

char* Qvsl::OwnedTextAt(int i) {
    return Has(i) ? m_entries[(size_t)i].buffer : nullptr;
}

// An index outside the list gives 0, the same answer as for a free entry.
int Qvsl::KeyAt(int i) const {
    return Has(i) ? m_entries[(size_t)i].key : 0;
}

int Qvsl::Count() const {
    return m_entries ? m_count : 0;
}

int Qvsl::CountUsed() const {
    int used = 0;
    for (int i = 0; i < Count(); ++i) {
        used += m_entries[(size_t)i].key != 0 ? 1 : 0;
    }
    return used;
}

bool Qvsl::HasKey(int key) const {
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[(size_t)i].key == key) {
            return true;
        }
    }
    return false;
}

// A list that failed to allocate is not full, although it has no free entry either.
bool Qvsl::IsFull() const {
    return IsValid() && !HasKey(0);
}

// --- GlyphLine --------------------------------------------------------------------------------------------

bool GlyphLine::Alloc(int capacity, int row) {
    m_codes.reset();
    m_shake.reset();
    m_wave.reset();
    m_capacity = 0;
    m_length = 0;
    m_row = (uint16_t)row;
    if (capacity <= 0 || capacity > UINT16_MAX) {
        return false;
    }
    m_codes.reset(new (std::nothrow) uint16_t[(size_t)capacity]());
    m_shake.reset(new (std::nothrow) uint8_t[(size_t)capacity]());
    m_wave.reset(new (std::nothrow) uint8_t[(size_t)capacity]());
    if (!m_codes || !m_shake || !m_wave) {
        m_codes.reset();
        m_shake.reset();
        m_wave.reset();
        return false;
    }
    m_capacity = (uint16_t)capacity;
    return true;
}

void GlyphLine::Clear() {
    if (m_capacity > 0) {
        std::memset(m_codes.get(), 0, (size_t)m_capacity * sizeof(uint16_t));
        std::memset(m_shake.get(), 0, m_capacity);
        std::memset(m_wave.get(), 0, m_capacity);
    }
    m_length = 0;
}

// The row and the encoding of this line stay as they are; only the glyph arrays and the length are
// taken over.
bool GlyphLine::CopyFrom(const GlyphLine& other) {
    if (&other == this || other.m_capacity != m_capacity) {
        return false;
    }
    if (m_capacity > 0) {
        std::memcpy(m_codes.get(), other.m_codes.get(), (size_t)m_capacity * sizeof(uint16_t));
        std::memcpy(m_shake.get(), other.m_shake.get(), m_capacity);
        std::memcpy(m_wave.get(), other.m_wave.get(), m_capacity);
    }
    m_length = other.m_length;
    return true;
}

bool GlyphLine::PushGlyph(uint16_t code, uint8_t shake, uint8_t wave) {
    if (m_length >= m_capacity) {
        return false;
    }
    m_codes[(size_t)m_length] = code;
    m_shake[(size_t)m_length] = shake;
    m_wave[(size_t)m_length] = wave;
    ++m_length;
    return true;
}

// Decoding ends at the terminator, at a full line or at a character the decoder takes no bytes
// for. Null text gives an empty line.
void GlyphLine::SetText(const char* text, int encoding) {
    m_length = 0;
    m_encoding = encoding;
    const char* p = text;
    while (p && *p && m_length < m_capacity) {
        uint16_t code = 0;
        const int32_t n = encoding == 1 ? QvDraw::DecodeUtf8(p, &code) : QvDraw::DecodeSjis(p, &code);
        if (n == 0) {
            break;
        }
        m_codes[(size_t)m_length++] = code;
        p += n;
    }
    // Clears what a longer earlier text left behind the new length, since CopyFrom copies the
    // whole capacity.
    for (int i = m_length; i < m_capacity; ++i) {
        m_codes[(size_t)i] = 0;
    }
}

float GlyphLine::Draw(float x, float y, float scroll, float shakeAmount, float waveAmount, int encoding) {
    // Advances per line, not per frame: a menu drawing 8 lines moves the wave on by 0.4 each time.
    g_glyphWavePhase += 0.05f;
    // The line adds its own row offset, so callers pass the same y for every row. Row 2 at y 100
    // with scroll 20 lands on 160.
    const float baseline = y + scroll + (float)m_row * ROW_HEIGHT;
    for (int i = 0; i < m_length; ++i) {
        float dx = 0.0f;
        float dy = 0.0f;
        if (m_shake[(size_t)i]) {
            dx = (float)(Rand_Next() % 3 - 1) * shakeAmount;
            dy = (float)(Rand_Next() % 3 - 1) * shakeAmount;
        }
        if (m_wave[(size_t)i]) {
            // Each glyph is half a radian ahead of the one before, which makes the wave run along
            // the line.
            dy += std::sin((float)i * 0.5f + g_glyphWavePhase) * waveAmount;
        }
        int32_t advance = 0;
        if (g_draw) {
            const uint16_t code = m_codes[(size_t)i];
            advance = encoding == 1 ? g_draw->PutCharUnicode(x + dx, baseline + dy, code)
                                    : g_draw->PutCharSjis(x + dx, baseline + dy, code);
        }
        // The shake and wave offsets are left out of x, so they never push the following glyphs.
        // The 1 is the gap between glyphs, also added after the last.
        x += (float)(advance + 1);
    }
    return x;
}

// --- ListMenu ---------------------------------------------------------------------------------------------

ListMenu::~ListMenu() = default;

// Returns every field to its start value, so one menu object can be loaded or built again. m_valid
// stays 0 until the caller has finished, and the stale mark makes the first SetCursor decode.
void ListMenu::Reset(int mode, bool framed) {
    m_valid = 0;
    m_width = m_height = 0;
    m_scroll = 0;
    m_top = 0;
    m_leftPad = 0;
    m_cursor = m_cursorColumn = m_previousCursor = 0;
    m_rows = m_lineCount = 0;
    m_lines.reset();
    m_frameCounter = 0;
    m_repeat = 0;
    m_active = 0;
    m_framed = framed ? 1 : 0;
    m_cursorShown = 0;
    m_itemBytes = 0;
    m_items.reset();
    m_itemCount = 0;
    m_mode = mode;
    m_scrolling = 0;
    m_linesStale = true;
}

bool ListMenu::MakeLines(int rows, int capacity) {
    m_lines.reset(new (std::nothrow) GlyphLine[(size_t)rows]);
    if (!m_lines) {
        return false;
    }
    m_rows = m_lineCount = (uint16_t)rows;
    bool ok = true;
    for (int i = 0; i < rows; ++i) {
        // Alloc stands before ok, so the remaining lines are still set up after one has failed.
        ok = m_lines[(size_t)i].Alloc(capacity, i) && ok;
    }
    return ok;
}

// The first line holds the item count and the column count, then one line follows per item. There
// are as many rows as items, so a loaded menu has nothing to scroll.
bool ListMenu::LoadFile(const char* name, bool framed) {
    Reset(LIST_MENU_LIST, framed);
    char fileName[DATA_PATH_MAX];
    const int nameLength = std::snprintf(fileName, sizeof fileName, "%s.menu", name ? name : "");
    auto fail = [&] {
        ErrorInfo_Set("invalid(%s)", fileName);
        return false;
    };
    // A name that snprintf had to cut is refused, instead of opening a different file.
    if (!name || nameLength <= 0 || nameLength >= (int)sizeof fileName) {
        return fail();
    }
    InputFile file(g_langSetting ? g_langSetting->GetFolder() : "", fileName, "rt");
    char line[MENU_LINE_CAPACITY];
    if (!file.IsOpen() || !file.ReadLine(line, sizeof line)) {
        return fail();
    }
    char token[4];
    const int countBytes = Text_CopyToken(line, token, sizeof token, ',');
    const int items = countBytes > 0 ? ParseCount(token) : 0;
    // The count must end right at a comma. A longer number such as 1000 does not fit the 3 digits
    // of the token and is refused.
    if (items == 0 || line[countBytes] != ',' ||
        Text_CopyToken(line + countBytes + 1, token, sizeof token, ',') == 0) {
        return fail();
    }
    const int columns = ParseCount(token);
    if (columns == 0) {
        return fail();
    }
    const bool utf8 = Text_IsUtf8(line, (int)std::strlen(line));
    // The header line settles the bytes per column for the whole menu, plus one for the
    // terminator: 10 columns give 41 bytes for UTF-8 and 21 otherwise.
    m_itemBytes = (uint16_t)(columns * (utf8 ? 4 : 2) + 1);
    m_leftPad = 16;
    m_cursorShown = 1;
    if (!MakeLines(items, m_itemBytes)) {
        return fail();
    }
    // 9 pixels per column without the gap after the last, plus 16 at the left for the cursor. 10
    // columns are 105 wide, and 5 items are 92 high.
    m_width = columns * 9 - 1 + 16;
    m_height = items * 20 - 8;
    m_items.reset(new (std::nothrow) Qvsl(items, m_itemBytes));
    if (!m_items || !m_items->IsValid()) {
        return fail();
    }
    char text[MENU_LINE_CAPACITY];
    for (int i = 0; i < items; ++i) {
        if (!file.ReadLine(line, sizeof line)) {
            return fail();
        }
        // Limited by the item buffer and by the local text buffer, whichever is smaller, leaving
        // room for the terminator.
        const int maximum =
            m_itemBytes - 1 < MENU_LINE_CAPACITY - 1 ? m_itemBytes - 1 : MENU_LINE_CAPACITY - 1;
        if (CutItemText(line, text, maximum) == 0) {
            return fail();
        }
        // The key is the item's index, so SelectedKey gives the position of the chosen line.
        m_items->SetAt(i, text, i);
    }
    m_itemCount = (int16_t)items;
    m_valid = 1;
    return true;
}

// Shared by Create and CreateFixed. The menu stays invalid when a size is out of range or memory
// runs out; the range of itemCount is checked by Qvsl.
bool ListMenu::Build(int mode, bool borrowed, int columns, int rows, int itemCount, bool framed) {
    Reset(mode, framed);
    const bool list = mode == LIST_MENU_LIST;
    m_leftPad = list ? 16 : 0;
    m_cursorShown = list ? 1 : 0;
    if (columns < 1 || columns > MENU_COUNT_MAX || rows < 1 || rows > UINT16_MAX) {
        return false;
    }
    // Also sizes the glyph lines, so it is needed for borrowed texts too, which get no buffers.
    m_itemBytes = (uint16_t)(columns * 2 + 1);
    if (!MakeLines(rows, m_itemBytes)) {
        return false;
    }
    m_width = columns * 9 - 1 + m_leftPad;
    m_height = rows * 20 - 8;
    m_items.reset(new (std::nothrow) Qvsl(itemCount, borrowed ? 0 : m_itemBytes));
    if (m_items && m_items->IsValid()) {
        m_itemCount = (int16_t)itemCount;
        m_valid = 1;
    }
    return IsValid();
}

bool ListMenu::Create(int mode, bool borrowed, int columns, int rows, int itemCount, bool framed) {
    return Build(mode, borrowed, columns, rows, itemCount, framed);
}

bool ListMenu::CreateFixed(int mode, bool borrowed, int columns, int rows, bool framed) {
    // One item per row, so the window never has to move.
    return Build(mode, borrowed, columns, rows, rows, framed);
}

bool ListMenu::Update(const TouchPad* pad) {
    if (m_mode == LIST_MENU_LIST || m_mode == LIST_MENU_GRID) {
        return MoveCursor(pad);
    }
    // Without cursor movement this call still activates the menu and decodes the lines after an
    // edit.
    SetCursor(m_cursor);
    return false;
}

bool ListMenu::MoveCursor(const TouchPad* pad) {
    // No pad counts as no key held, so a running slide still goes on.
    const uint32_t held = pad ? pad->GetHeld() : 0;
    const uint32_t trigger = pad ? pad->GetTrigger() : 0;
    ++m_frameCounter;
    m_previousCursor = m_cursor;
    // During a slide the cursor stands still. The scroll shrinks by 4 pixels per update, so a row
    // of 20 takes five updates.
    if (m_scrolling) {
        m_scroll += m_scroll < 0 ? 4.0f : (m_scroll > 0 ? -4.0f : 0.0f);
        if (std::fabs(m_scroll) < 4.0f) {
            m_scroll = 0;
            m_scrolling = 0;
        }
        if (trigger & (KEY_UP | KEY_DOWN)) {
            m_repeat = 0;
        } else if (held & (KEY_UP | KEY_DOWN)) {
            // Up and down keep counting while the slide runs, so a held key goes on right after
            // it. A new press only restarts the count.
            ++m_repeat;
        } else {
            m_repeat = 0;
        }
        return false;
    }
    int cursor = m_cursor;
    bool moved = false;
    // A held direction repeats once `repeat` is 20 or more, so it goes on after a scroll.
    auto repeatStep = [&](int step) {
        ++m_repeat;
        if (m_repeat >= 20) {
            // The first repeat comes on the 20th held update, then one every 4. When the window
            // moves too, five slide updates raise the count to 21, so the test has to be >= and
            // the next step comes on the 6th update.
            m_repeat = 16;
            cursor += step;
            moved = true;
        }
    };
    if (trigger & (KEY_RIGHT | KEY_DOWN)) {
        m_repeat = 0;
        cursor += 1;
        moved = true;
    } else if (trigger & (KEY_LEFT | KEY_UP)) {
        m_repeat = 0;
        cursor -= 1;
        moved = true;
    } else if (held & (KEY_RIGHT | KEY_DOWN)) {
        repeatStep(1);
    } else if (held & (KEY_LEFT | KEY_UP)) {
        repeatStep(-1);
    } else {
        m_repeat = 0;
    }
    const int top = m_top;
    SetCursor(cursor);
    if (m_top != top) {
        m_scroll = m_top > top ? ROW_HEIGHT : -ROW_HEIGHT;
        m_scrolling = 1;
    }
    // Reports the step, not a new position: with a single item the cursor wraps onto itself and
    // this is still true.
    return moved;
}

int ListMenu::SetCursor(int i) {
    // Undoes SetActive(false), so an owner hiding the menu must not go on updating it.
    m_active = 1;
    const int top = m_top;
    // Past either end the cursor wraps to the other one. With 5 items, 5 or 7 becomes 0 and -1
    // becomes 4.
    if (i >= m_itemCount) {
        i = 0;
    } else if (i < 0) {
        i = m_itemCount - 1;
    }
    // Moves the window just far enough to show the cursor. With 4 rows and the top at 0, item 6
    // sets the top to 3 and rows 3 to 6 show.
    if (i < m_top) {
        m_top = i;
    } else if (m_rows > 0 && m_top < i - m_rows + 1) {
        m_top = i - m_rows + 1;
    }
    // Called on most frames, so the texts are decoded only when the cursor, the window or the
    // items have changed.
    if (i != m_cursor || m_top != top || m_linesStale) {
        m_cursor = (int16_t)i;
        RefreshLines();
    }
    return i;
}

int ListMenu::SelectItem(int i) {
    const int cursor = SetCursor(i);
    // Makes both positions equal, so a jump by code does not look like a step from the old item.
    m_previousCursor = (int16_t)cursor;
    return cursor;
}

int ListMenu::SelectedKey() const {
    return KeyAt(m_cursor);
}

void ListMenu::RefreshLines() {
    m_linesStale = false;
    for (int r = 0; r < m_lineCount; ++r) {
        // Clearing first empties the rows behind the last item and resets the shake and wave
        // flags, which SetText leaves alone.
        m_lines[(size_t)r].Clear();
    }
    for (int r = 0; r < m_itemCount && r < m_rows && r < m_lineCount; ++r) {
        const char* text = TextAt(m_top + r);
        if (!text) {
            // A null text ends the filling, and the rows below it stay empty.
            break;
        }
        // The encoding is judged for each text by itself, so one menu can mix both kinds.
        m_lines[(size_t)r].SetText(text, Text_IsUtf8(text, (int)std::strlen(text)) ? 1 : 0);
    }
}

void ListMenu::Draw(float x, float y) {
    if (!g_draw) {
        return;
    }
    // The frame comes before the check below, so an inactive or invalid menu still shows it.
    if (m_framed) {
        g_draw->PutFrame(FRect{x - 8, y - 4, x + (float)m_width + 8, y + (float)m_height + 4});
    }
    if (!m_active || !m_valid) {
        return;
    }
    // Cursor and arrows are hidden during a slide, while the rows are between their places.
    if (!m_scrolling && m_cursorShown && (m_mode == LIST_MENU_LIST || m_mode == LIST_MENU_GRID)) {
        // Changes the picture every 8 updates.
        const int blink = (m_frameCounter >> 3) & 1;
        const float cursorX = m_mode == LIST_MENU_LIST ? x : x + (float)m_cursorColumn * 9.0f;
        const float rowY = (float)(m_cursor - m_top) * ROW_HEIGHT + y;
        const FRect& picture = m_mode == LIST_MENU_LIST ? CURSOR[blink] : GRID_CURSOR[blink];
        g_draw->PutSprite(FONT_SLOT, cursorX + 4, rowY + 6, picture);
        if (m_top > 0) {
            g_draw->PutSprite(FONT_SLOT, cursorX + 4, y, ARROW_UP);
        }
        // With 10 items in 4 rows the arrow shows until the top reaches 6.
        if (m_top < m_itemCount - m_rows) {
            g_draw->PutSprite(FONT_SLOT, cursorX + 4, (float)m_rows * ROW_HEIGHT + y - 7, ARROW_DOWN);
        }
    }
    for (int r = 0; r < m_lineCount; ++r) {
        GlyphLine& line = m_lines[(size_t)r];
        line.Draw(x + (float)m_leftPad, y, m_scroll, 0.0f, 0.0f, line.GetEncoding());
    }
}

bool ListMenu::SetItem(int i, const char* text, int key) {
    // Needed because the decoded lines keep the old glyphs. A borrowed text changed in place sets
    // no mark, so it has to be set again or followed by RefreshLines.
    m_linesStale = true;
    return m_items && m_items->SetAt(i, text, key);
}

void ListMenu::SetAllItems(const char* text, int key) {
    m_linesStale = true;
    if (m_items) {
        m_items->SetAll(text, key);
    }
}

// The item count stays the same: the freed entry moves to the end of the capacity and shows the
// fill text if it is visible.
bool ListMenu::RemoveItem(int i, const char* fill) {
    m_linesStale = true;
    return m_items && m_items->RemoveAt(i, fill);
}

const char* ListMenu::TextAt(int i) const {
    return m_items ? m_items->TextAt(i) : nullptr;
}

char* ListMenu::OwnedTextAt(int i) {
    m_linesStale = true; // the caller may write into the text
    return m_items ? m_items->OwnedTextAt(i) : nullptr;
}

int ListMenu::KeyAt(int i) const {
    return m_items ? m_items->KeyAt(i) : 0;
}

int ListMenu::CountUsed() const {
    return m_items ? m_items->CountUsed() : 0;
}

bool ListMenu::ContainsKey(int key) const {
    return m_items && m_items->HasKey(key);
}

bool ListMenu::IsFull() const {
    return m_items && m_items->IsFull();
}

int ListMenu::Capacity() const {
    return m_items ? m_items->Count() : 0;
}

// The cursor is not touched here. If it now lies behind the last item, the next SetCursor wraps it
// to 0.
bool ListMenu::SetCount(int n) {
    m_linesStale = true;
    const int capacity = Capacity();
    if (n > capacity) {
        m_itemCount = (int16_t)capacity;
        return false;
    }
    m_itemCount = (int16_t)(n < 0 ? 0 : n);
    return true;
}

// m_scrolling is left alone; the next cursor update finds the scroll at 0 and ends the slide.
void ListMenu::ResetAnim() {
    m_scroll = 0;
    m_frameCounter = 0;
}

// Resets the view only. Items, keys and count remain, and the next SetCursor decodes them again.
void ListMenu::Clear() {
    m_scroll = 0;
    m_top = 0;
    m_cursor = 0;
    m_scrolling = 0;
    for (int r = 0; r < m_lineCount; ++r) {
        m_lines[(size_t)r].Clear();
    }
    m_linesStale = true;
}

bool ListMenu::FindGlyph(int code) {
    for (int i = 0; i < m_itemCount; ++i) {
        const char* text = TextAt(i);
        if (!text) {
            continue;
        }
        const auto* s = reinterpret_cast<const uint8_t*>(text);
        // The column counts characters, so a byte pair moves it by one.
        for (int p = 0, column = 0; s[p]; ++column) {
            // A lead byte right before the terminator is taken as a single byte, which keeps the
            // walk from stepping over the end.
            const bool pair = Text_IsSjisLead(s[p]) && s[p + 1] != 0;
            // The first byte goes low: the bytes 0x82 0xA0 compare as 0xA082.
            const int value = pair ? (s[p] | s[p + 1] << 8) : s[p];
            if (value == code) {
                SetCursor(i);
                m_cursorColumn = (int16_t)column;
                m_cursorShown = 1;
                return true;
            }
            p += pair ? 2 : 1;
        }
    }
    return false;
}
