// The item catalogue ("item.master"), the player's inventory with its two equipment slots, and the stock
// of the shop being visited ("<name>.shop"). Lists are list menus whose keys are item numbers.
#pragma once

#include <cstdint>
#include <memory>

class BinaryFile;
class ListMenu;
class TouchPad;

enum ItemType : uint8_t {
    ITEM_TYPE_INERT = 0,      // v
    ITEM_TYPE_WEAPON = 1,     // a
    ITEM_TYPE_KEY = 2,        // u
    ITEM_TYPE_PLAIN = 3,      // n
    ITEM_TYPE_CONSUMABLE = 4, // m
    ITEM_TYPE_TOGGLE = 5,     // e
};

constexpr int32_t ITEM_COUNT_MAX = 1000;   // catalogue ids have at most 3 digits and equal their index
constexpr int32_t ITEM_ROWS = 32;          // inventory rows, shop lines
constexpr int32_t ITEM_MARK_MAX_UTF8 = 12; // bytes of the mark text
constexpr int32_t ITEM_MARK_MAX_SJIS = 6;
constexpr int32_t ITEM_SHOP_NAME_MAX = 15;
constexpr int32_t ITEM_SHOP_TITLE_SIZE = 32;
constexpr int32_t ITEM_JEWEL = 7;
constexpr int32_t ITEM_MAGNET = 8;
constexpr int32_t ITEM_SHIELD = 15;

struct ItemRecord {
    int16_t id = 0; // also its picture number; 0 is the empty item
    int16_t price = 0;
    uint8_t type = 0;
    char* name = nullptr;
    char* description = nullptr;
    char* event = nullptr; // the section that using it starts, or null
};

struct ItemWeaponRow {
    int32_t weapon;
    int32_t item;
};
constexpr int32_t ITEM_WEAPON_ROWS = 11;
extern const ItemWeaponRow g_itemWeaponTable[ITEM_WEAPON_ROWS];

class ItemMaster {
public:
    // Reads "item.master" of the language folder; a failure is reported ("item(ld mas)").
    ItemMaster();
    ~ItemMaster();
    ItemMaster(const ItemMaster&) = delete;
    ItemMaster& operator=(const ItemMaster&) = delete;

    bool Load();
    // Lookups by item number (the record's index): null, 0 outside the catalogue.
    const char* Name(int32_t item) const;
    const ItemRecord* Record(int32_t item) const;
    int32_t Type(int32_t item) const;
    int32_t Price(int32_t item) const;
    // The number has a record with a name.
    bool IsKnown(int32_t item) const { return Name(item) != nullptr; }
    int32_t Count() const { return m_count; }

private:
    void Free();

    int32_t m_count = 0;
    std::unique_ptr<ItemRecord[]> m_records;
};

// The text of a row without a mark: empty for a UTF-8 mark, the byte 0x80 for a Shift-JIS one.
extern const char* g_noMarkText;

class ItemPlayer {
public:
    explicit ItemPlayer(const ItemMaster* master);
    ~ItemPlayer();
    ItemPlayer(const ItemPlayer&) = delete;
    ItemPlayer& operator=(const ItemPlayer&) = delete;

    void Update(const TouchPad* pad);
    // The first empty row; false when the list is full or the number is not in the catalogue.
    bool AddItem(int32_t id);
    bool RemoveItem(int32_t id);
    void RemoveRow(int32_t row);
    void RemoveCurrent();
    bool Equip(int32_t slot, int32_t id);
    bool EquipFromRow(int32_t slot, int32_t row);
    // Back into the first empty row; false for an empty slot or a full list (the item stays).
    bool Unequip(int32_t slot);
    int32_t WeaponOf(int32_t slot) const;
    bool IsEquipped(int32_t slot) const;
    int32_t EquippedItem(int32_t slot) const;
    bool HasItem(int32_t id) const;
    bool IsFull() const;
    bool ToggleMark();
    bool IsCurrentMarked() const;
    // which 0: item 8, 1: item 15.
    void SetToggleMarks(int32_t which, bool on);
    void Reset();
    void SetEquipMode(int32_t slot) { m_equipMode = slot + 1; }
    void CancelEquipMode();
    int32_t GetEquipMode() const { return m_equipMode; }
    void SetPartner(int32_t n) { m_panels = (uint8_t)n; }
    void SetCursor(int32_t row);
    int32_t CursorRow() const;
    const ItemRecord* CurrentRecord() const;
    void ResetCursorAnim();
    // The profile bytes: the occupied rows' count and items, then the two slots.
    bool Load(BinaryFile& file);
    bool Save(BinaryFile& file) const;
    void DrawList(float x, float y);
    void DrawEquip(float x, float y);
    // The shop's guard before a sale: the cursor row's item is the last way to a weapon that passes.
    bool IsLastWeapon() const;

    // For drawing and tests.
    int32_t ItemAt(int32_t row) const;
    const char* MarkAt(int32_t row) const;
    const char* MarkText() const { return m_markText; }
    const ListMenu* List() const { return m_list.get(); }
    const ListMenu* Marks() const { return m_marks.get(); }
    float IconSlide() const { return m_iconSlide; }
    uint8_t SlotBlink(int32_t slot) const { return slot == 0 || slot == 1 ? m_slotBlink[slot] : 0; }

private:
    bool RowMarked(int32_t row) const;
    void SetRowMark(int32_t row, bool on);
    void RemoveRowKeepCursor(int32_t row);
    // Decodes the changed rows of both columns again.
    void Refresh();

    const ItemMaster* m_master;
    std::unique_ptr<ListMenu> m_marks;
    std::unique_ptr<ListMenu> m_list;
    uint16_t m_equip[2] = {};
    int32_t m_equipMode = 0;
    uint8_t m_equipBlink = 0;
    uint8_t m_panels = 0;
    uint8_t m_slotBlink[2] = {};
    const char* m_markText = "*";
    char m_markBuffer[ITEM_MARK_MAX_UTF8 + 1] = {};
    float m_iconSlide = 0;
};

class ItemShop {
public:
    explicit ItemShop(const ItemMaster* master);
    ~ItemShop();
    ItemShop(const ItemShop&) = delete;
    ItemShop& operator=(const ItemShop&) = delete;

    // "<name>.shop" of the language folder; failures are reported ("invalid shop:%s").
    bool Load(const char* name);
    void Update(const TouchPad* pad);
    void Draw(float x, float y);
    const ItemRecord* CurrentRecord() const;
    void ResetCursorAnim();
    const char* Title() const { return m_title; }
    void SetCursor(int32_t row);
    void Clear();

    const ListMenu* Names() const { return m_names.get(); }
    const ListMenu* Prices() const { return m_prices.get(); }
    float IconSlide() const { return m_iconSlide; }

private:
    const ItemMaster* m_master;
    char m_title[ITEM_SHOP_TITLE_SIZE] = {};
    std::unique_ptr<ListMenu> m_names;
    std::unique_ptr<ListMenu> m_prices;
    float m_iconSlide = 0;
};

extern ItemMaster* g_itemMaster;
extern ItemPlayer* g_itemPlayer;
extern ItemShop* g_itemShop;
