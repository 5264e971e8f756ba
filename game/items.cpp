/*
 * Reads the item catalogue and runs the player's inventory and the shop lists on top of it.
 * ItemMaster parses the catalogue once, and the other two look up names, types and prices there by
 * item number. Both lists pair a main ListMenu, which takes the input, with a second column that
 * copies its cursor and scroll. The key of a row is its item number, and key 0 means an empty row.
 * Equipped weapons leave the list and live in two slots, so a search for an item has to look in
 * both places.
 */
#include "game/items.h"

#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/text_token.h"
#include "engine/word_table.h"
#include "field/field.h"
#include "game/list_menu.h"
#include "sound/se_bank.h"
#include "units/mpc.h"

#include <cstdio>
#include <cstring>
#include <new>

ItemMaster* g_itemMaster = nullptr;
ItemPlayer* g_itemPlayer = nullptr;
ItemShop* g_itemShop = nullptr;
// What a row without the mark holds. The ItemPlayer constructor picks it to suit the mark's
// encoding, and ToggleMark compares rows with it.
const char* g_noMarkText = "";

// Pairs weapon numbers with item numbers, which part ways after 5: weapon 6 is item 10. The 0 pair
// lets an empty slot come out as weapon 0.
const ItemWeaponRow g_itemWeaponTable[ITEM_WEAPON_ROWS] = {
    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 10}, {7, 11}, {8, 12}, {9, 13}, {10, 14},
};

namespace {

constexpr int32_t FONT_SLOT = 5;
// Lines of at most 257 and 39 bytes: room for the line end too, so that a full line is seen to end.
constexpr int MASTER_LINE_CAPACITY = 257 + 2;
constexpr int SHOP_LINE_CAPACITY = 39 + 2;
constexpr int SYSTEM_WORD_MARK = 17;
constexpr int JEWEL_PICTURES = 12;
constexpr int SOUND_SELECT = 30;
// A new selection starts the icon 10 pixels off. Update adds 1 in that same call, so the first
// draw after it uses -9 and the tenth Update brings the icon to rest at 0.
constexpr float ICON_SLIDE_START = -10.0f;

constexpr FRect EQUIP_LABEL[2] = {{992, 24, 1016, 48}, {992, 48, 1016, 72}};
constexpr FRect EQUIP_ARROW[2] = {{240, 96, 248, 108}, {248, 96, 256, 108}};

// Decimal as atoi reads it (spaces, a sign, digits), saturating instead of overflowing.
int32_t ParseInt(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value at INT32_MAX + 1 keeps the int64_t from overflowing on long digit
        // runs, and still lets "-2147483648" come out exactly as INT32_MIN. "99999999999" gives
        // INT32_MAX.
        if (value > INT32_MAX) {
            value = (int64_t)INT32_MAX + 1;
        }
    }
    value = negative ? -value : value;
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : (int32_t)value);
}

// An unknown letter, or the end of the line, gives -1, and ParseItemLine then refuses the line.
int ItemTypeOfLetter(char letter) {
    switch (letter) {
    case 'v':
        return ITEM_TYPE_INERT;
    case 'a':
        return ITEM_TYPE_WEAPON;
    case 'u':
        return ITEM_TYPE_KEY;
    case 'n':
        return ITEM_TYPE_PLAIN;
    case 'm':
        return ITEM_TYPE_CONSUMABLE;
    case 'e':
        return ITEM_TYPE_TOGGLE;
    default:
        return -1;
    }
}

// A short token into buf: whole UTF-8 characters of a UTF-8 line, else (or when that finds nothing) the
// Shift-JIS reader; shorter than `limit` bytes either way. Returns the bytes taken, 0 on failure.
int CopyShortToken(const char* p, bool utf8, char* buf, int limit) {
    int n = utf8 ? Text_CopyTokenUtf8(p, buf, limit - 1, '^') : 0;
    if (n == 0) {
        n = Text_CopyToken(p, buf, limit, '^');
    }
    return n;
}

// A text field: without a limit in a UTF-8 line, shorter than `sjisLimit` bytes otherwise.
int AllocTextToken(const char* p, bool utf8, char** out, int sjisLimit) {
    int n = utf8 ? Text_AllocTokenUtf8(p, out, '^') : 0;
    if (n == 0) {
        n = Text_AllocToken(p, out, sjisLimit, '^');
    }
    return n;
}

// Resetting the record leaves no pointer to freed text behind, so the same record can be filled or
// freed again.
void FreeRecord(ItemRecord& record) {
    Text_Free(&record.name);
    Text_Free(&record.description);
    Text_Free(&record.event);
    record = ItemRecord{};
}

// One catalogue line: number ^ type ^ price ^ name ^ description [^ event].
bool ParseItemLine(const char* line, ItemRecord* out) {
    const bool utf8 = QvDraw::IsUtf8(line, (int32_t)std::strlen(line)) != 0;
    ItemRecord record;
    // The texts belong to the local record until the whole line has parsed, so each early exit
    // must go through here. On success the plain copy into *out hands the pointers over, and
    // ItemMaster::Free releases them later.
    auto fail = [&] {
        FreeRecord(record);
        return false;
    };
    const char* p = line;
    char token[8];
    int n = CopyShortToken(p, utf8, token, 4);
    // A token cut at its limit is not followed by '^', so an overlong field fails here. For
    // "12^m^50^..." n is 2, p[2] is '^', and p moves on by 3 to the type letter.
    if (n == 0 || p[n] != '^') {
        return fail();
    }
    record.id = (int16_t)ParseInt(token);
    p += n + 1;
    const int type = ItemTypeOfLetter(*p);
    if (type < 0 || p[1] != '^') {
        return fail();
    }
    record.type = (uint8_t)type;
    p += 2;
    n = CopyShortToken(p, utf8, token, 6);
    if (n == 0 || p[n] != '^') {
        return fail();
    }
    record.price = (int16_t)ParseInt(token);
    p += n + 1;
    n = AllocTextToken(p, utf8, &record.name, 40);
    if (n == 0 || p[n] != '^') {
        return fail();
    }
    p += n + 1;
    n = AllocTextToken(p, utf8, &record.description, 192);
    if (n == 0) {
        return fail();
    }
    p += n;
    // The event field is optional: without a further '^' the record keeps no event text. Once the
    // '^' is there, an empty event makes the line fail.
    if (*p == '^') {
        ++p;
        n = AllocTextToken(p, utf8, &record.event, 12);
        if (n == 0) {
            return fail();
        }
    }
    *out = record;
    return true;
}

// The name becomes part of a file name, so path separators and ".." are refused. A null name
// counts as length 0 and fails before strchr could see it.
bool IsPlainName(const char* name, size_t maximum) {
    const size_t length = name ? std::strlen(name) : 0;
    return length > 0 && length <= maximum && !std::strchr(name, '/') && !std::strchr(name, '\\') &&
           !std::strstr(name, "..");
}

void PlaySelect() {
    if (g_seBank) {
        g_seBank->Play(SOUND_SELECT);
    }
}

void PrintName(float x, float y, const char* name) {
    if (g_draw && name) {
        // The name goes through "%s", so a percent sign in it is printed and not read as a format.
        g_draw->PrintText(x, y, QvDraw::IsUtf8(name, (int32_t)std::strlen(name)), "%s", name);
    }
}

} // namespace

// --- ItemMaster -------------------------------------------------------------------------------------------

ItemMaster::ItemMaster() {
    // A failed load is only reported. The object stays, and lookups outside the loaded range give
    // null or 0.
    if (!Load()) {
        ErrorInfo_Set("item(ld mas)");
    }
}

ItemMaster::~ItemMaster() {
    Free();
}

void ItemMaster::Free() {
    for (int32_t i = 0; m_records && i < m_count; ++i) {
        FreeRecord(m_records[(size_t)i]);
    }
    m_records.reset();
    m_count = 0;
}

bool ItemMaster::Load() {
    Free();
    InputFile file(g_langSetting ? g_langSetting->GetFolder() : "", "item.master", "rt");
    char line[MASTER_LINE_CAPACITY];
    bool ended = false;
    // The first line holds the item count and must fit the buffer whole, unlike the header line
    // after it, whose contents are ignored.
    if (!file.IsOpen() || !file.ReadLine(line, sizeof line, &ended) || !ended) {
        return false;
    }
    const int32_t count = ParseInt(line);
    if (count < 1 || count > ITEM_COUNT_MAX) {
        return false;
    }
    m_records.reset(new (std::nothrow) ItemRecord[(size_t)count]());
    if (!m_records) {
        return false;
    }
    // Set before the lines are parsed, so that Free also releases the texts of a load that stops
    // halfway. The records not reached by then stay empty.
    m_count = count;
    if (!file.ReadLine(line, sizeof line, &ended)) {
        return false;
    }
    // A header longer than a line: skip the rest of it.
    while (!ended && file.ReadLine(line, sizeof line, &ended)) {
    }
    for (int32_t i = 0; i < count; ++i) {
        // A line cut at the limit would leave its rest to the next item: the catalogue is broken.
        if (!file.ReadLine(line, sizeof line, &ended) || !ended ||
            !ParseItemLine(line, &m_records[(size_t)i])) {
            return false;
        }
    }
    return true;
}

// An item number is the line's position in the catalogue, counted from 0. The id read from the
// line plays no part in the lookup. Name, Type and Price rely on the range check here.
const ItemRecord* ItemMaster::Record(int32_t item) const {
    return m_records && item >= 0 && item < m_count ? &m_records[(size_t)item] : nullptr;
}

const char* ItemMaster::Name(int32_t item) const {
    const ItemRecord* record = Record(item);
    return record ? record->name : nullptr;
}

int32_t ItemMaster::Type(int32_t item) const {
    const ItemRecord* record = Record(item);
    return record ? record->type : 0;
}

int32_t ItemMaster::Price(int32_t item) const {
    const ItemRecord* record = Record(item);
    return record ? record->price : 0;
}

namespace {

// The text of an empty row: the empty item's name.
const char* EmptyName(const ItemMaster* master) {
    const char* name = master ? master->Name(0) : nullptr;
    return name ? name : "";
}

bool IsKnownItem(const ItemMaster* master, int32_t id) {
    return master && master->IsKnown(id);
}

} // namespace

// --- ItemPlayer -------------------------------------------------------------------------------------------

ItemPlayer::ItemPlayer(const ItemMaster* master) : m_master(master) {
    bool ok = true;
    const char* mark = g_systemWords ? g_systemWords->GetSystemWord(SYSTEM_WORD_MARK) : nullptr;
    if (mark) {
        const int32_t length = (int32_t)std::strlen(mark);
        const bool utf8 = QvDraw::IsUtf8(mark, length) != 0;
        // The length limit depends on the encoding and has to be checked before the copy into the
        // fixed buffer. A missing or overlong mark is replaced by "*" and reported as an error,
        // but the inventory still works.
        ok = length <= (utf8 ? ITEM_MARK_MAX_UTF8 : ITEM_MARK_MAX_SJIS);
    }
    if (mark && ok) {
        std::memcpy(m_markBuffer, mark, std::strlen(mark) + 1);
        m_markText = m_markBuffer;
    } else {
        ok = false;
        m_markText = "*";
    }
    // Has to be settled before the Reset below, which writes this text into each row of the mark
    // column.
    g_noMarkText = QvDraw::IsUtf8(m_markText, (int32_t)std::strlen(m_markText)) ? "" : "\x80";
    m_list.reset(new (std::nothrow) ListMenu);
    m_marks.reset(new (std::nothrow) ListMenu);
    if (!m_list || !m_list->Create(LIST_MENU_LIST, true, 20, 5, ITEM_ROWS, true)) {
        ok = false;
    }
    // The mark column shows 3 columns, but its texts hold a whole mark of up to 12 bytes.
    if (!m_marks || !m_marks->Create(LIST_MENU_GRID, false, ITEM_MARK_MAX_UTF8 / 2, 5, ITEM_ROWS, false)) {
        ok = false;
    }
    if (m_list) {
        m_list->SetWidth(163);
    }
    if (m_marks) {
        m_marks->SetWidth(3 * 9 - 1);
    }
    if (!ok) {
        ErrorInfo_Set("item player()");
    }
    Reset();
}

ItemPlayer::~ItemPlayer() = default;

// Brings the mark column back to the list's cursor and scroll. Methods that change rows call it at
// the end, since the two menus are separate objects and would otherwise drift apart.
void ItemPlayer::Refresh() {
    if (m_list && m_marks) {
        m_list->SetCursor(m_list->GetCursor());
        m_marks->SetCursor(m_list->GetCursor());
        m_marks->CopyScroll(*m_list);
    }
}

void ItemPlayer::Reset() {
    if (m_list) {
        m_list->SetAllItems(EmptyName(m_master), 0);
        m_list->SetCursor(0);
    }
    if (m_marks) {
        m_marks->SetAllItems(g_noMarkText, 0);
        m_marks->SetCursor(0);
    }
    // Only the slots and their animation are cleared along with the rows; the global toggle flags
    // keep their values.
    m_equip[0] = m_equip[1] = 0;
    m_slotBlink[0] = m_slotBlink[1] = 0;
}

void ItemPlayer::Update(const TouchPad* pad) {
    if (!m_list || !m_marks) {
        return;
    }
    for (uint8_t& blink : m_slotBlink) {
        if (blink > 0) {
            --blink;
        }
    }
    // While a slot is being chosen the list gets no input, so the cursor stays on the item to
    // equip. Only the arrow's counter runs.
    if (m_equipMode != 0) {
        ++m_equipBlink;
    } else if (m_list->Update(pad)) {
        PlaySelect();
        m_iconSlide = ICON_SLIDE_START;
    }
    // The marks follow the list in the same frame, so they never stand beside another row's item.
    m_marks->CopyScroll(*m_list);
    m_marks->SetCursor(m_list->GetCursor());
    if (m_iconSlide < 0) {
        m_iconSlide += 1.0f;
    }
}

int32_t ItemPlayer::ItemAt(int32_t row) const {
    return m_list ? m_list->KeyAt(row) : 0;
}

const char* ItemPlayer::MarkAt(int32_t row) const {
    return m_marks ? m_marks->TextAt(row) : nullptr;
}

// Puts the item into the first empty row and leaves that row's mark alone. False means an unknown
// number, which is also reported, or no free row.
bool ItemPlayer::AddItem(int32_t id) {
    if (!IsKnownItem(m_master, id)) {
        ErrorInfo_Set("inv-item:%d", id);
        return false;
    }
    if (!m_list) {
        return false;
    }
    for (int32_t row = 0; row < ITEM_ROWS; ++row) {
        if (m_list->KeyAt(row) == 0) {
            m_list->SetItem(row, m_master->Name(id), id);
            Refresh();
            return true;
        }
    }
    return false;
}

// Both columns must drop the same row, or the marks below it would stand beside the wrong items.
// The cursor and scroll are left to the caller, which has to call Refresh.
void ItemPlayer::RemoveRowKeepCursor(int32_t row) {
    if (m_list && m_marks) {
        m_list->RemoveItem(row, EmptyName(m_master));
        m_marks->RemoveItem(row, g_noMarkText);
    }
}

// Removes the first row with this item and leaves the cursor on that row, whereas RemoveRow sends
// it back to the top.
bool ItemPlayer::RemoveItem(int32_t id) {
    for (int32_t row = 0; m_list && row < ITEM_ROWS; ++row) {
        if (m_list->KeyAt(row) == id) {
            m_list->SetCursor(row);
            RemoveRowKeepCursor(row);
            Refresh();
            return true;
        }
    }
    return false;
}

void ItemPlayer::RemoveRow(int32_t row) {
    if (!m_list || !m_marks) {
        return;
    }
    RemoveRowKeepCursor(row);
    m_list->SetCursor(0);
    Refresh();
}

void ItemPlayer::RemoveCurrent() {
    RemoveRow(CursorRow());
}

// Takes the weapon from the first row that holds it. An item that is not in the list cannot be
// equipped this way.
bool ItemPlayer::Equip(int32_t slot, int32_t id) {
    if (!m_master || m_master->Type(id) != ITEM_TYPE_WEAPON || !m_list) {
        return false;
    }
    for (int32_t row = 0; row < ITEM_ROWS; ++row) {
        if (m_list->KeyAt(row) == id) {
            return EquipFromRow(slot, row);
        }
    }
    return false;
}

bool ItemPlayer::EquipFromRow(int32_t slot, int32_t row) {
    if ((slot != 0 && slot != 1) || !m_list || !m_marks || row < 0 || row >= ITEM_ROWS) {
        return false;
    }
    const int32_t item = m_list->KeyAt(row);
    if (!m_master || m_master->Type(item) != ITEM_TYPE_WEAPON) {
        return false;
    }
    const int32_t old = m_equip[slot];
    m_equip[slot] = (uint16_t)item;
    // The old weapon takes over the row of the new one, so a swap works even with a full list.
    // With item 2 in the slot and 11 in row 3, the slot ends with 11 and row 3 with 2, unmarked.
    // From an empty slot the row is removed instead.
    if (old != 0 && IsKnownItem(m_master, old)) {
        m_list->SetItem(row, m_master->Name(old), old);
        m_marks->SetItem(row, g_noMarkText, 0);
    } else {
        RemoveRowKeepCursor(row);
    }
    // DrawEquip adds this to the icon's x, so the icon starts 8 pixels to the right and moves back
    // by 1 with each Update.
    m_slotBlink[slot] = 8;
    Refresh();
    return true;
}

// Goes by WeaponOf, so an equipped item that g_itemWeaponTable does not list stays where it is.
bool ItemPlayer::Unequip(int32_t slot) {
    // With every row taken the item stays in its slot rather than being lost.
    if (WeaponOf(slot) == 0 || IsFull()) {
        return false;
    }
    const int32_t item = m_equip[slot];
    m_equip[slot] = 0;
    AddItem(item);
    m_slotBlink[slot] = 8;
    return true;
}

// Gives 0 for a wrong slot, an empty slot and an item without a table row alike; callers cannot
// tell these apart.
int32_t ItemPlayer::WeaponOf(int32_t slot) const {
    if (slot != 0 && slot != 1) {
        return 0;
    }
    for (const ItemWeaponRow& row : g_itemWeaponTable) {
        if (row.item == m_equip[slot]) {
            return row.weapon;
        }
    }
    return 0;
}

bool ItemPlayer::IsEquipped(int32_t slot) const {
    return EquippedItem(slot) != 0;
}

int32_t ItemPlayer::EquippedItem(int32_t slot) const {
    return slot == 0 || slot == 1 ? m_equip[slot] : 0;
}

// Looks in the slots too, because EquipFromRow takes a weapon out of the list.
bool ItemPlayer::HasItem(int32_t id) const {
    return m_equip[0] == id || m_equip[1] == id || (m_list && m_list->ContainsKey(id));
}

bool ItemPlayer::IsFull() const {
    return m_list && m_list->IsFull();
}

// The row's text is the only record of its mark, so the text's content is compared with the mark.
bool ItemPlayer::RowMarked(int32_t row) const {
    const char* text = MarkAt(row);
    return text && std::strcmp(text, m_markText) == 0;
}

void ItemPlayer::SetRowMark(int32_t row, bool on) {
    if (m_marks) {
        m_marks->SetItem(row, on ? m_markText : g_noMarkText, 0);
    }
}

bool ItemPlayer::ToggleMark() {
    const int32_t row = CursorRow();
    const int32_t item = ItemAt(row);
    const char* text = MarkAt(row);
    if (!text || (item != ITEM_MAGNET && item != ITEM_SHIELD)) {
        return false;
    }
    // Flag 0 belongs to the magnet and flag 1 to the shield, the same numbering SetToggleMarks
    // takes. The mark shown decides the new state and the flag follows it, so marks and flags must
    // agree beforehand.
    uint8_t& flag = g_toggleFlags[item == ITEM_MAGNET ? 0 : 1];
    if (std::strcmp(text, g_noMarkText) == 0) {
        flag = 1;
        SetRowMark(row, true);
    } else if (std::strcmp(text, m_markText) == 0) {
        flag = 0;
        SetRowMark(row, false);
    } else {
        return false;
    }
    Refresh();
    return true;
}

bool ItemPlayer::IsCurrentMarked() const {
    return RowMarked(CursorRow());
}

// Changes only what the rows show. The caller has to keep g_toggleFlags in step, which ToggleMark
// does by itself.
void ItemPlayer::SetToggleMarks(int32_t which, bool on) {
    if (which != 0 && which != 1) {
        return;
    }
    const int32_t item = which == 0 ? ITEM_MAGNET : ITEM_SHIELD;
    for (int32_t row = 0; row < ITEM_ROWS; ++row) {
        if (ItemAt(row) == item) {
            SetRowMark(row, on);
        }
    }
    Refresh();
}

void ItemPlayer::CancelEquipMode() {
    m_equipMode = 0;
    m_slotBlink[0] = m_slotBlink[1] = 0;
}

void ItemPlayer::SetCursor(int32_t row) {
    if (m_list && m_marks) {
        m_list->SetCursor(row);
        m_marks->SetCursor(row);
    }
    // A cursor set by code shows its icon at rest; the slide is for selections made on the pad.
    m_iconSlide = 0;
}

int32_t ItemPlayer::CursorRow() const {
    return m_list ? m_list->GetCursor() : 0;
}

// An empty row has key 0 and so yields the catalogue's first record, not null. Null means no list,
// no catalogue or a key outside it.
const ItemRecord* ItemPlayer::CurrentRecord() const {
    return m_master && m_list ? m_master->Record(m_list->SelectedKey()) : nullptr;
}

void ItemPlayer::ResetCursorAnim() {
    if (m_list) {
        m_list->ResetAnim();
    }
}

// Reads what Save writes: a row count, that many item numbers, then the two slots. Marks are not
// in the file and Reset clears them, so SetToggleMarks is needed to show them again. A short file
// returns false but keeps the rows read so far.
bool ItemPlayer::Load(BinaryFile& file) {
    Reset();
    FILE* fp = file.GetFp();
    uint16_t rows = 0;
    if (!fp || !File_ReadU16(fp, &rows)) {
        return false;
    }
    // The loop runs through the whole stored count even when items are dropped, because the two
    // slots are read from right behind them.
    for (uint32_t i = 0; i < rows; ++i) {
        uint16_t item = 0;
        if (!File_ReadU16(fp, &item)) {
            return false;
        }
        AddItem(item); // past 32 rows the item is dropped; an unknown number is refused
    }
    for (uint16_t& slot : m_equip) {
        uint16_t item = 0;
        if (!File_ReadU16(fp, &item)) {
            return false;
        }
        if (!IsKnownItem(m_master, item)) {
            ErrorInfo_Set("inv-item:%d", item);
            item = 0;
        }
        slot = item;
    }
    return true;
}

bool ItemPlayer::Save(BinaryFile& file) const {
    FILE* fp = file.GetFp();
    if (!fp) {
        return false;
    }
    uint16_t rows = 0;
    // Counting stops at the first empty row, so items must stand without gaps or those below a gap
    // would not be saved. Three items make six 16-bit values: the count, three numbers and two
    // slots.
    while (rows < ITEM_ROWS && ItemAt(rows) != 0) {
        ++rows;
    }
    if (!File_WriteU16(fp, rows)) {
        return false;
    }
    for (int32_t row = 0; row < rows; ++row) {
        if (!File_WriteU16(fp, (uint16_t)ItemAt(row))) {
            return false;
        }
    }
    return File_WriteU16(fp, m_equip[0]) && File_WriteU16(fp, m_equip[1]);
}

void ItemPlayer::DrawList(float x, float y) {
    if (!g_draw || !m_list || !m_marks) {
        return;
    }
    m_list->Draw(x + 8, y + 4);
    // Moving the column left by the mark's width makes the mark end at x + 24, whatever its
    // length.
    m_marks->Draw(x + 24 - (float)g_draw->GetTextWidth(m_markText), y + 4);
    const int32_t id = m_list->SelectedKey();
    if (id == 0) {
        return;
    }
    const float px = x + 144 + m_iconSlide;
    if (id == ITEM_JEWEL) {
        // The sheet holds twelve jewel pictures.
        const int32_t jewels = g_jewels < JEWEL_PICTURES ? g_jewels : JEWEL_PICTURES - 1;
        // The pictures stand side by side, 40 pixels each: 3 jewels give 992 + 120 = 1112, and 11
        // or more give 1432, the last one.
        const float left = (float)(992 + 40 * jewels);
        g_draw->PutSprite(FONT_SLOT, px, y + 50, FRect{left, 72, left + 40, 144});
    } else {
        g_draw->PutIcon40(id, px, y + 50);
    }
}

void ItemPlayer::DrawEquip(float x, float y) {
    if (!g_draw) {
        return;
    }
    // The panels move with widescreen by themselves: the caller gives the upright place.
    const float o = (float)((g_screenWidths[1] - 320) / 2);
    const int32_t panels = m_panels ? 2 : 1;
    for (int32_t i = 0; i < panels; ++i) {
        const float left = o + x;
        // Panels are 59 high and 63 apart, which leaves a gap of 4.
        const float top = y + 63.0f * (float)i;
        g_draw->PutFrame(FRect{left, top, left + 102, top + 59});
        // Mode 0 matches no panel, 1 picks the first and 2 the second. The picked panel shifts its
        // label by 8 to make room for the arrow.
        if (m_equipMode - 1 == i) {
            g_draw->PutSprite(FONT_SLOT, left + 34, top + 22, EQUIP_LABEL[i]);
            // Bit 3 of the counter picks the picture, so the arrow changes every 8 Updates.
            g_draw->PutSprite(FONT_SLOT, left + 18, top + 22, EQUIP_ARROW[(m_equipBlink >> 3) & 1]);
        } else {
            g_draw->PutSprite(FONT_SLOT, left + 26, top + 22, EQUIP_LABEL[i]);
        }
        const int32_t item = m_equip[i];
        if (item != 0) {
            g_draw->PutIcon40(item, left + 74 + (float)m_slotBlink[i], top + 22);
            PrintName(left + 8, top + 42, m_master ? m_master->Name(item) : nullptr);
        }
    }
}

// Answers false when the item under the cursor is 1, 4, 10 or 13, when the field reports one of
// the listed weapons, or when another row holds one of the listed items. Otherwise it is true.
bool ItemPlayer::IsLastWeapon() const {
    const int32_t cursor = CursorRow();
    const int32_t item = ItemAt(cursor);
    if (item == 1 || item == 4 || item == 10 || item == 13) {
        return false;
    }
    if (g_field) {
        // These are weapon numbers, while the rows below hold item numbers. By g_itemWeaponTable
        // 7, 8 and 10 correspond to items 11, 12 and 14, and 2, 3 and 5 are the same in both, so
        // the two lists must be changed together.
        for (int32_t weapon : {2, 3, 5, 7, 8, 10}) {
            if (g_field->IsWeapon(g_weaponTable[weapon].name)) {
                return false;
            }
        }
    }
    for (int32_t row = 0; row < ITEM_ROWS; ++row) {
        const int32_t other = ItemAt(row);
        if (row != cursor &&
            (other == 2 || other == 3 || other == 5 || other == 11 || other == 12 || other == 14)) {
            return false;
        }
    }
    return true;
}

// --- ItemShop ---------------------------------------------------------------------------------------------

ItemShop::ItemShop(const ItemMaster* master) : m_master(master) {
    m_names.reset(new (std::nothrow) ListMenu);
    m_prices.reset(new (std::nothrow) ListMenu);
    bool ok = m_names && m_names->Create(LIST_MENU_LIST, true, 20, 5, ITEM_ROWS, true);
    // With ok at the end, the price column is created even if the name column failed.
    ok = m_prices && m_prices->Create(LIST_MENU_GRID, false, 3, 5, ITEM_ROWS, false) && ok;
    if (m_names) {
        m_names->SetWidth(196);
    }
    if (!ok) {
        ErrorInfo_Set("item shop(mem)");
    }
    Clear();
}

ItemShop::~ItemShop() = default;

void ItemShop::Clear() {
    if (m_names) {
        m_names->SetAllItems(EmptyName(m_master), 0);
    }
    if (m_prices) {
        m_prices->SetAllItems("", 0);
    }
    std::memset(m_title, 0, sizeof m_title);
}

// The first line is the title and each further line starts with an item number. Clear runs first,
// so a refused name leaves an empty shop and not the previous one.
bool ItemShop::Load(const char* name) {
    Clear();
    auto fail = [&] {
        ErrorInfo_Set("invalid shop:%s", name ? name : "");
        return false;
    };
    if (!IsPlainName(name, ITEM_SHOP_NAME_MAX) || !m_names || !m_prices) {
        return fail();
    }
    char fileName[ITEM_SHOP_NAME_MAX + 8];
    std::snprintf(fileName, sizeof fileName, "%s.shop", name);
    InputFile file(g_langSetting ? g_langSetting->GetFolder() : "", fileName, "rt");
    char line[SHOP_LINE_CAPACITY];
    bool ended = false;
    if (!file.IsOpen() || !file.ReadLine(line, sizeof line, &ended) || !ended) {
        return fail();
    }
    const size_t titleLength = std::strcspn(line, "\r\n");
    if (titleLength < 1 || titleLength >= sizeof m_title) {
        return fail();
    }
    // No terminator is copied. It comes from the zeros Clear wrote, and the check above keeps at
    // least one of them.
    std::memcpy(m_title, line, titleLength);
    int32_t k = 0;
    while (file.ReadLine(line, sizeof line, &ended)) {
        if (!ended) {
            return fail();
        }
        const int32_t id = ParseInt(line);
        // A skipped line does not advance k, so the shown rows stay without gaps and unknown
        // numbers do not use up the row limit.
        if (!IsKnownItem(m_master, id)) {
            ErrorInfo_Set("inv-item:%d", id); // the line is skipped
            continue;
        }
        if (k >= ITEM_ROWS) {
            return fail();
        }
        const int32_t price = m_master->Price(id);
        char priceText[16];
        // Padding to five characters lines the prices up on the right: 50 becomes three spaces and
        // "50". The price is also the row's key in this column, while the name column has the item
        // number.
        std::snprintf(priceText, sizeof priceText, "%5d", price);
        m_names->SetItem(k, m_master->Name(id), id);
        m_prices->SetItem(k, priceText, price);
        ++k;
    }
    // Both columns get the same count, so the menus end at the last item on sale and not at
    // ITEM_ROWS.
    m_names->SetCount(k);
    m_prices->SetCount(k);
    m_names->SetCursor(0);
    m_prices->SetCursor(0);
    return true;
}

void ItemShop::Update(const TouchPad* pad) {
    if (!m_names || !m_prices) {
        return;
    }
    if (m_names->Update(pad)) {
        PlaySelect();
        m_iconSlide = ICON_SLIDE_START;
    }
    // Copied after the names have taken the input, so a price never lags a frame behind its item.
    m_prices->CopyScroll(*m_names);
    m_prices->SetCursor(m_names->GetCursor());
    if (m_iconSlide < 0) {
        m_iconSlide += 1.0f;
    }
}

void ItemShop::Draw(float x, float y) {
    if (!g_draw || !m_names || !m_prices) {
        return;
    }
    m_names->Draw(x, y);
    m_prices->Draw(x + 104, y);
    const int32_t id = m_names->SelectedKey();
    if (id != 0) {
        // The slide is added to y here, so the shop's icon drops into place, while the inventory's
        // comes in from the left.
        g_draw->PutIcon40(id, x + 172, y + 72 + m_iconSlide);
    }
}

const ItemRecord* ItemShop::CurrentRecord() const {
    return m_master && m_names ? m_master->Record(m_names->SelectedKey()) : nullptr;
}

void ItemShop::ResetCursorAnim() {
    if (m_names) {
        m_names->ResetAnim();
    }
}

void ItemShop::SetCursor(int32_t row) {
    if (m_names && m_prices) {
        m_names->SetCursor(row);
        m_prices->SetCursor(row);
    }
    m_iconSlide = 0;
}
