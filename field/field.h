// The field being played: the player and the partner, the three unit pools (NPCs, shots, effects) with a
// driver per slot, the background, the tile map, the spawn requests, the damage numbers, the trail and the
// services handed to act routines; its frame, its drawing, the methods of the event commands, the loading
// of field packs and the field section of a save profile.
//
// A pool is an array of units with a parallel array of drivers; a unit is free while bit UNIT_ACTIVE of
// its flags is clear. The game makes one, g_field, with pools of 65535, 24 and 32.
#pragma once

#include "field/fld_unit.h"
#include "field/fld_unit_driver.h"

#include <cstdint>
#include <memory>
#include <vector>

class BinaryFile;
class FieldBg;
class Gauge;
class InputFile;
class Map;
class ReqUnit;
class TouchPad;
class Trail;

enum FieldTrigger : int32_t {
    FIELD_TRIGGER_NONE = 0,
    FIELD_TRIGGER_CBN = 1,    // no counted active NPC of a kind is left
    FIELD_TRIGGER_FLAG = 2,   // a game flag is set
    FIELD_TRIGGER_BUTTON = 3, // a button is newly pressed
};

constexpr int32_t FIELD_BUTTON_COUNT = 15;
// Button names by number - 1 (the button trigger's numbers and the event command that holds a button).
extern const char* const g_buttonNames[FIELD_BUTTON_COUNT];
extern const uint32_t g_buttonMasks[FIELD_BUTTON_COUNT];

// The NPC searches by name: the index of the NPC last found, and the scan position.
extern int32_t g_npcFound;
extern int32_t g_npcCursor;

constexpr int FIELD_NAME_SIZE = 16;    // 15 characters
constexpr int FIELD_CAPTION_SIZE = 35; // 34 bytes
constexpr int FIELD_SECTION_SIZE = 15; // 14 bytes
constexpr uint8_t FIELD_CAPTION_FRAMES = 180;

class Field {
public:
    // Makes everything above with the given pool sizes; "field field()" when something cannot be had or
    // the status bar does not exist yet.
    Field(int32_t npcCount, int32_t shotCount, int32_t effectCount);
    ~Field();
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // --- Frame ------------------------------------------------------------------------------------------
    // One field frame under the event reader's lock level and key lock. `input` is the touch pad whose
    // masks the act routines read (null: no button). Always true.
    bool Update(const TouchPad* input);
    // The same frame under the given lock level and key lock.
    bool UpdateLocked(const TouchPad* input, int32_t lockMode, bool keyLock);
    // The same frame with the button masks given directly.
    bool UpdateWith(const FldInput& real, int32_t lockMode, bool keyLock);
    // Queues the field under the camera's view.
    void Draw();
    // View size from the screen (view width by 240) into the map, the camera and the background.
    void SetView(uint8_t rotated);
    // Player weapons 0, and the player and the partner made anew.
    void Reset();
    const char* Name() const { return name; }
    const char* Caption() const { return caption; }
    int32_t CountActiveNpcs() const;
    // The first active NPC with life > 0 within 8 pixels of the unit: true with its position in x, y;
    // false (x, y untouched) when none.
    bool NpcAtUnit(const FldUnit* unit, float* x, float* y) const;
    // The first active NPC of the kind of NPC row `row`; null when none ("nfound npc:%d" unless `report`
    // is false).
    FldUnit* FindNpcByKind(int32_t row, bool report = true);
    int32_t GetMapDrawnCount() const;
    bool ReloadPartsImage();

    // --- Event methods ------------------------------------------------------------------------------------
    // The first active NPC whose own or kind name is `name` (its index in g_npcFound); false with
    // "nfound npc:%s" when none.
    bool FindNpc(const char* name);
    // The unit FindNpc found last.
    FldUnit* FoundNpc();
    // Spawns an NPC of a kind at tile (x, y) (-1: the player's coordinate), facing 0 or 1.
    bool AddNpc(const char* kind, int32_t x, int32_t y, int32_t dir);
    void MoveNpc(const char* name, int32_t x, int32_t y);
    void RemoveNpc(const char* name);
    void RemoveNpcs(const char* name);
    void SwitchNpcs(const char* name, int32_t value);
    void ChangeNpcKind(const char* name, const char* kind);
    void SetNpcDir(const char* name, int32_t dir);
    int32_t NpcFlagNo(const char* name);
    void ToggleNpcFlag(const char* name);
    void ToggleNpcHold(const char* name);
    void NpcAnimFrame(const char* name, int32_t col, int32_t row);
    void NpcAnimSet(const char* name, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void NpcAnimVel(const char* name, int32_t frames, int32_t wait);
    bool NpcOffset(const char* name, float* dx, float* dy);
    void PlaceAtNpcOffset(const char* name, float dx, float dy);
    void FocusPlayer(uint8_t jump);
    void FocusNpc(const char* name, uint8_t jump);
    bool FocusNearestX(uint8_t jump);
    bool FocusNearestY(uint8_t jump);
    void ChangeTile(int32_t tx, int32_t ty, int32_t tile);
    void SetBgMode(const char* name, int32_t code);
    bool LoadAttr(const char* name);
    // The field trigger; a section of more than 14 bytes is refused (trigger off, false).
    bool SetTriggerKind(const char* kind, const char* section);
    bool SetTriggerFlag(int32_t flag, const char* section);
    bool SetTriggerButton(const char* button, const char* section);
    bool HoldButton(const char* button);
    void SetPartner(uint8_t on);
    void Equip(int32_t playerWeapon, int32_t partnerWeapon);
    bool IsWeapon(const char* name) const;
    void GiveMoney(int32_t amount);
    void AddLife(int32_t n);
    void AddLifeMax(int32_t n);
    void ZeroLife();
    void AddMeal(int32_t n);
    // Level + 1 (up to 255); the threshold of the new level, 0 past the table.
    void MealLevelUp();
    void ZeroMeal();
    void ShowHud(uint8_t on);
    void ShowBossGauge(const char* name);
    void SetPlayerDir(int32_t dir);
    void SetPlayerSpeed(float vx, float vy);
    void ShiftPlayer(int32_t dx, int32_t dy);
    void ShowPlayer(uint8_t on);
    void PlacePlayer(float x, float y);
    void PlayerPos(float* x, float* y) const;
    uint8_t Thumb(bool set, uint8_t value);
    // Cut to 34 bytes, centred on the 320-pixel view at y 104.
    void SetCaption(const char* text);
    void ShowCaption();

    // --- Packs and saves (field_load.cpp) ---------------------------------------------------------------
    // Loads a field by name, or its neighbour for "l", "r", "u" and "d"; places the player at the active
    // NPC whose own name is `startUnit` (else where it is) and starts `section` at priority 4. The whole
    // pack (and a new tileset's attribute file) is checked first: a failure leaves the field as it was
    // and reports "field load field(%s)-> %s" with `fieldName` as given and the failure text.
    bool Load(const char* fieldName, const char* startUnit, const char* section);
    // Reads the NPC list and places its entries, in list order, into the first free NPC slots.
    bool LoadNpcList(InputFile& file);
    static FldUnit* FindActiveByName(FldUnit* units, int32_t count, const char* unitName);
    bool WriteSave(BinaryFile& file) const;
    // False for a short record, a weapon outside 0 to 10, a name without its terminator, or a failed load.
    bool ReadSave(BinaryFile& file);
    // What a profile load must know before it changes anything: the record's checks of ReadSave, a
    // plain field name, finite positions, a meal level inside the table, and a pack that would load.
    bool CheckSave(const uint8_t* record) const;
    static void SetToggleFromBits(uint8_t bits, int32_t i);

    // --- Data ---------------------------------------------------------------------------------------------
    int32_t npcCount = 0, shotCount = 0, effectCount = 0;
    // One past the highest NPC slot spawned into since the NPC pool was last emptied: no NPC from there on
    // is active, and the NPC scans stop there (field/fld_unit_driver.h).
    int32_t npcEnd = 0;
    FldUnit player{};
    FldUnit partner{};
    std::unique_ptr<FldUnitDriver> playerDriver;
    std::unique_ptr<FldUnitDriver> partnerDriver;
    std::vector<FldUnit> shots, npcs, effects;
    std::vector<FldUnitDriver> shotDrivers, npcDrivers, effectDrivers;
    std::unique_ptr<FieldBg> bg;
    std::unique_ptr<ReqUnit> requests;
    std::unique_ptr<Gauge> numbers;
    std::unique_ptr<Trail> trail;
    std::unique_ptr<Map> map;
    FldUnitCtx ctx{};
    int32_t triggerMode = FIELD_TRIGGER_NONE;
    FldUnitAct triggerAct = nullptr;
    char triggerSection[FIELD_SECTION_SIZE] = {};
    int32_t triggerValue = 0;
    float viewW = 0, viewH = 0;
    uint8_t rotated = 0;
    char name[FIELD_NAME_SIZE] = {};
    char caption[FIELD_CAPTION_SIZE] = {};
    uint8_t captionTimer = 0;
    float captionX = 0, captionY = 0;

private:
    // The trigger's mode, routine, value and section; a section of more than 14 bytes turns it off.
    bool ArmTrigger(int32_t mode, FldUnitAct act, int32_t value, const char* section);
    void DrainRequests();
    void DetachShots(FldUnit* unit);
    // The failure text of a pack that would not load, or null.
    const char* CheckPack(InputFile& file) const;
    const char* RunLoad(InputFile& file, const char* target, const char* startUnit, const char* section);
};

extern Field* g_field;
