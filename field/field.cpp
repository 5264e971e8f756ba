/*
 * Runs a playing field: it owns the pools of NPC, shot and effect units beside the player and
 * partner, moves them in Update and paints them in Draw. Every unit driver shares one ctx, which
 * carries the request queue, map, trail and numbers. Requests wait in that queue until
 * DrainRequests places them into pool slots, after the units have acted. The lock mode and key
 * lock of the event reader decide how much of a frame runs. The event methods address NPCs by name
 * through FindNpc, which leaves its hit in g_npcFound for FoundNpc to read.
 */
#include "field/field.h"

#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field_bg.h"
#include "field/gauge.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "field/trail.h"
#include "game/status_bar.h"
#include "sound/se_bank.h"
#include "units/mpc.h"
#include "units/npc_act.h"
#include "units/shot.h"
#include "units/unit_msg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

Field* g_field = nullptr;
// Pool index of the last successful FindNpc. A failed search leaves the older index here, so the
// result of FindNpc has to be checked before FoundNpc is used.
int32_t g_npcFound = 0;
int32_t g_npcCursor = 0;

// The order is shared with g_buttonMasks and BUTTON_TOUCH_ROWS: one index must mean the same
// button in the three tables.
const char* const g_buttonNames[FIELD_BUTTON_COUNT] = {
    "Up",   "Down",   "Left",  "Right", "Swim",  "Shot", "Item",  "Map",
    "Menu", "Rotate", "Pause", "Con_L", "Con_R", "Conf", "Debug",
};
const uint32_t g_buttonMasks[FIELD_BUTTON_COUNT] = {
    KEY_UP,   KEY_DOWN,   KEY_LEFT,  KEY_RIGHT, KEY_SWIM,  KEY_SHOT, KEY_ITEM,  KEY_MAP,
    KEY_MENU, KEY_ROTATE, KEY_PAUSE, KEY_CON_L, KEY_CON_R, KEY_CONF, KEY_DEBUG,
};

namespace {

// The virtual-touch row at the place of each button (engine/pointer_list.h).
constexpr int32_t BUTTON_TOUCH_ROWS[FIELD_BUTTON_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 10, 13, 14, 12, 9};

// Sound effects stopped while an event locks the field.
constexpr int32_t SE_TAIL = 33;
// Game flags that Equip keeps in step with the weapons of the player and the partner.
constexpr int32_t GAME_FLAG_PLAYER_ARMED = 4;
constexpr int32_t GAME_FLAG_PARTNER_ARMED = 5;
constexpr int32_t CAMERA_ANCHORS_MAX = 4;

// The index of `button` in g_buttonNames; -1 when it is not there.
int32_t ButtonIndex(const char* button) {
    // A null name ends the loop before strcmp sees it and gives -1.
    for (int32_t i = 0; button && i < FIELD_BUTTON_COUNT; ++i) {
        if (std::strcmp(g_buttonNames[i], button) == 0) {
            return i;
        }
    }
    return -1;
}

bool IsWideView() {
    return g_screenWidths[0] == 480 && g_screenWidths[1] == 480 && g_screenWidths[2] == 480;
}

// An empty name names no unit: it would match every unit without an own name.
bool NameIs(const FldUnit& u, const char* name) {
    // The unit's own name is tried first, then its kind name, which may be null. One call can
    // therefore match a single named unit or a whole kind.
    return name && name[0] &&
           (std::strcmp(u.name, name) == 0 || (u.kindName && std::strcmp(u.kindName, name) == 0));
}

// Hands out indices rather than units because a unit and its driver share the same index, and
// callers need either one.
template <typename Visit>
void ForEachNamed(std::vector<FldUnit>& units, int32_t count, const char* name, Visit visit) {
    for (size_t i = 0; i < (size_t)count; ++i) {
        if ((units[i].flags & UNIT_ACTIVE) && NameIs(units[i], name)) {
            visit(i);
        }
    }
}

void SetGameFlag(int32_t flag, bool on) {
    if (g_gameFlags) {
        if (on) {
            g_gameFlags->Set(flag);
        } else {
            g_gameFlags->Clear(flag);
        }
    }
}

bool EventActive() {
    return g_eveReader && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE);
}

} // namespace

// Allocation does not throw. If a part is missing, the pools and drivers are not made and
// playerDriver stays null, which Update, Draw and Reset test for.
Field::Field(int32_t npcPool, int32_t shotPool, int32_t effectPool) {
    bg.reset(new (std::nothrow) FieldBg());
    requests.reset(new (std::nothrow) ReqUnit());
    numbers.reset(new (std::nothrow) Gauge());
    map.reset(new (std::nothrow) Map());
    trail.reset(new (std::nothrow) Trail(64, 24.0f, 24.0f, 5));
    // ctx borrows these pointers; the field's own members keep the ownership.
    ctx.requests = requests.get();
    ctx.numbers = numbers.get();
    ctx.map = map.get();
    ctx.trail = trail.get();
    bool made = bg && requests && numbers && map && trail && map->TileBuffer().data;
    if (made) {
        npcCount = npcPool > 0 ? npcPool : 0;
        shotCount = shotPool > 0 ? shotPool : 0;
        effectCount = effectPool > 0 ? effectPool : 0;
        // The unit vectors get their final size before the drivers are made, because each driver
        // keeps the address of its unit. Resizing a pool later would leave those pointers
        // dangling.
        npcs.resize((size_t)npcCount);
        shots.resize((size_t)shotCount);
        effects.resize((size_t)effectCount);
        const struct {
            std::vector<FldUnit>* units;
            std::vector<FldUnitDriver>* drivers;
            int32_t parts;
            int32_t* end;
        } pools[3] = {{&shots, &shotDrivers, 1, nullptr},
                      {&npcs, &npcDrivers, 2, &npcEnd},
                      {&effects, &effectDrivers, 1, nullptr}};
        // The NPC drivers alone receive the address of an end counter, npcEnd. Loops over NPCs
        // stop there, while the search for a free slot covers the full npcCount.
        for (const auto& pool : pools) {
            pool.drivers->reserve(pool.units->size());
            for (size_t i = 0; i < pool.units->size(); ++i) {
                pool.drivers->emplace_back(&(*pool.units)[i], pool.parts, &ctx, pool.end, (int32_t)i);
            }
        }
        playerDriver.reset(new FldUnitDriver(&player, 4, &ctx));
        partnerDriver.reset(new FldUnitDriver(&partner, 1, &ctx));
    }
    // A missing status bar reports the same error as a failed part, yet the field itself is still
    // usable.
    if (!made || !g_statusBar) {
        ErrorInfo_Set("field field()");
    }
    if (g_statusBar) {
        g_statusBar->Bind(&g_money, &g_mpcLifeMax, &g_mpcLife, &g_mealNext, &g_meal);
    }
}

Field::~Field() = default;

// Both locks are read once, before anything moves, so a section started by a trigger during this
// frame changes the lock from the next Update on.
bool Field::Update(const TouchPad* input) {
    const int32_t lockMode = g_eveReader ? g_eveReader->GetLockMode() : 0;
    const bool keyLock = g_eveReader && g_eveReader->IsKeyLocked();
    return UpdateLocked(input, lockMode, keyLock);
}

// A null input counts as no button held and none pressed.
bool Field::UpdateLocked(const TouchPad* input, int32_t lockMode, bool keyLock) {
    const FldInput real{input ? input->GetHeld() : 0u, input ? input->GetTrigger() : 0u};
    return UpdateWith(real, lockMode, keyLock);
}

// The lock mode L removes work in steps. At 0 or below everything runs; from 1 the player stands
// still and NPCs act by their lockLevel; from 3 just the request queue, the caption timer and the
// numbers go on.
bool Field::UpdateWith(const FldInput& real, int32_t lockMode, bool keyLock) {
    if (!playerDriver) {
        return true;
    }
    const int32_t L = lockMode;
    float extentW = 0, extentH = 0;
    map->Extent(&extentW, &extentH);
    // A field narrower than the 480 wide view gets a black bar of 80 on either side, which leaves
    // the middle 320 columns.
    if (IsWideView() && extentW < 480.0f && g_draw) {
        g_draw->PushRect(1, 0, 0, 80, 240, 0, 0, 0, 255);
        g_draw->PushRect(1, 400, 0, 80, 240, 0, 0, 0, 255);
    }
    // Under a key lock the player, partner and NPCs see "up" as held with nothing newly pressed.
    // Shots, effects and the button trigger still get the real input.
    const FldInput locked{KEY_UP, 0};
    const FldInput* unitInput = keyLock ? &locked : &real;

    if (L <= 0) {
        player.drawBits &= (uint8_t)~UNIT_DRAW_STEADY;
        playerDriver->Act(unitInput);
        // NPCs move later in the frame, so the player is tested against the places they took in
        // the previous update.
        playerDriver->HitUnits(npcs.data(), npcEnd);
        playerDriver->HitMap(map.get());
    } else {
        if (g_seBank) {
            g_seBank->StopLoop(SE_TAIL);
        }
        // Set again on each locked frame and cleared on the first unlocked one. The shooting bits
        // are dropped here because the player does not act during a lock and could not drop them
        // itself.
        player.drawBits |= UNIT_DRAW_STEADY;
        player.stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
        partner.stateBits &= (uint8_t)~UNIT_STATE_SHOOTING;
    }
    // A key lock ends dashes even at lock mode 0, when the player still acts.
    if (L >= 1 || keyLock) {
        for (FldUnit& shot : shots) {
            if ((shot.flags & UNIT_ACTIVE) && (shot.act == BlltAct_Dash || shot.act == BlltAct_ChargedDash)) {
                Shot_EndDash(&shot);
            }
        }
    }
    // Mode 1 silences a single loop above; from mode 2 on every loop stops.
    if (L > 1 && g_seBank) {
        g_seBank->StopAllLoops();
    }
    if (L < 3) {
        bg->Update();
        map->Animate();
        // The partner keeps acting in modes 1 and 2, although the player does not.
        partnerDriver->Act(unitInput);
        partnerDriver->HitMap(map.get());
        int32_t counted = 0;
        // npcEnd is read afresh on each pass because the NPC drivers hold its address.
        for (int32_t i = 0; i < npcEnd; ++i) {
            FldUnit& u = npcs[(size_t)i];
            if (!(u.flags & UNIT_ACTIVE)) {
                continue;
            }
            // An NPC acts while its lockLevel is above the lock mode: at mode 2, level 2 stands
            // still and level 3 moves.
            if (L < (int32_t)u.lockLevel) {
                FldUnitDriver& d = npcDrivers[(size_t)i];
                d.Act(unitInput);
                d.HitUnits(shots.data(), shotCount);
                d.HitMap(map.get());
            }
            // The active flag is tested again because the calls above may have ended the unit.
            // NPCs frozen by the lock are still counted, so a lock alone cannot make a kind look
            // wiped out.
            if ((u.flags & UNIT_ACTIVE) && !(u.stateBits & UNIT_STATE_NOT_COUNTED) && u.act == triggerAct) {
                ++counted;
            }
        }
        for (FldUnitDriver& d : shotDrivers) {
            d.Act(&real);
            d.HitMap(map.get());
        }
        for (FldUnitDriver& d : effectDrivers) {
            d.Act(&real);
        }
        bool fires = false;
        switch (triggerMode) {
        case FIELD_TRIGGER_CBN:
            // Fires when no NPC with the armed act is left, which includes the case that none was
            // there when the trigger was armed.
            fires = counted == 0;
            break;
        case FIELD_TRIGGER_FLAG:
            fires = g_gameFlags && g_gameFlags->Test(triggerValue);
            break;
        case FIELD_TRIGGER_BUTTON:
            // triggerValue is the button index plus one: "Swim" has index 4, is stored as 5 and
            // reads mask 4. A fresh press is needed; holding the button is not enough.
            fires = triggerValue >= 1 && triggerValue <= FIELD_BUTTON_COUNT &&
                    (real.trigger & g_buttonMasks[triggerValue - 1]);
            break;
        default:
            break;
        }
        // The trigger works once. It is disarmed only after the section has really started; while
        // an event is active or the start is refused it stays armed and its condition is tested
        // again next time.
        if (fires && !EventActive() && g_eveReader && g_eveReader->StartSection(triggerSection, 3)) {
            triggerMode = FIELD_TRIGGER_NONE;
        }
    }
    // Runs in every lock mode, so requests made by event methods are served even when the units
    // stand still. A unit made here gets its first turn in the loops above on the next Update.
    DrainRequests();
    if (captionTimer > 0) {
        --captionTimer;
    }
    numbers->Update();
    return true;
}

// Empties the queue completely. A request that finds no free slot, or names another pool, is
// dropped and not tried again.
void Field::DrainRequests() {
    UnitRequest r;
    while (requests->Pop(&r)) {
        bool made = false;
        switch (r.pool) {
        case UNIT_KIND_NPC:
            made = FldUnitDriver_SpawnFirstFree(npcDrivers.data(), npcCount, r);
            break;
        case UNIT_KIND_BLLT:
            made = FldUnitDriver_SpawnFirstFree(shotDrivers.data(), shotCount, r);
            break;
        case UNIT_KIND_SRT:
            made = FldUnitDriver_SpawnFirstFree(effectDrivers.data(), effectCount, r);
            break;
        default:
            break;
        }
        // A shot that is not made gives its owner's reservation back; the gun (row 2) and the blast
        // (row 5) reserve nothing.
        if (!made && r.pool == UNIT_KIND_BLLT && r.owner && r.row != 2 && r.row != 5) {
            // Reservations are counted on the root of the owner chain. The test for zero matters
            // when DetachShots has already reset the count while the request was still waiting.
            FldUnit* root = FldUnit_RootOwner(r.owner);
            if (root->liveShots > 0) {
                --root->liveShots;
            }
        }
    }
}

void Field::Draw() {
    if (!playerDriver || !g_draw) {
        return;
    }
    // Without a camera the view origin stays at 0, 0.
    float x = 0, y = 0;
    if (g_camera) {
        g_camera->GetViewOrigin(&x, &y);
    }
    // The background receives the view origin as arguments, so slot 0 has no offset while it
    // draws. The slots are moved to the view origin afterwards, for the units.
    g_draw->SetOffset(0, 0, 0);
    bg->Draw(x, y);
    g_draw->SetRectOffset(2, x, y);
    for (int32_t slot : {2, 3, 0}) {
        g_draw->SetOffset(slot, x, y);
    }
    for (int32_t i = 0; i < npcEnd; ++i) {
        npcDrivers[(size_t)i].Draw();
    }
    for (std::vector<FldUnitDriver>* pool : {&shotDrivers, &effectDrivers}) {
        for (FldUnitDriver& d : *pool) {
            d.Draw();
        }
    }
    partnerDriver->Draw();
    playerDriver->Draw();
    map->Draw(x, y);
    bg->ClearToColor();
    trail->Draw();
    // The casts drop the fraction, so an origin of 12.7 is passed as 12.
    numbers->Draw((float)(int32_t)x, (float)(int32_t)y);
    if (captionTimer) {
        // captionX is laid out for a width of 320 and shifted to the middle of the real one. A
        // text 100 wide has captionX 110 and lands at 190 on a 480 wide screen.
        const float left = (float)((g_screenWidths[2] - 320) / 2) + captionX;
        // The text goes through "%s" so that a percent sign in a caption is not read as a format.
        g_draw->PrintText(left, captionY, QvDraw::IsUtf8(caption, (int32_t)std::strlen(caption)), "%s",
                          caption);
    }
}

// Passes the view size on to the map, camera and background, which must agree on it. The layout
// flag kept here also picks the touch table in HoldButton.
void Field::SetView(uint8_t rotatedLayout) {
    if (!map) {
        return;
    }
    viewW = (float)g_screenWidths[2];
    viewH = 240.0f;
    rotated = rotatedLayout;
    map->SetView(viewW, viewH);
    float w = 0, h = 0;
    map->Extent(&w, &h);
    if (g_camera) {
        g_camera->SetField(viewW, viewH, rotated, w, h);
    }
    bg->SetViewSize(viewW, viewH);
}

void Field::Reset() {
    if (!playerDriver) {
        return;
    }
    // Equip comes first because it ends the dashes and clears the shot pool before the two units
    // are set up again.
    Equip(0, 0);
    playerDriver->InitPlayer();
    partnerDriver->InitPartner();
}

int32_t Field::CountActiveNpcs() const {
    int32_t n = 0;
    for (int32_t i = 0; i < npcEnd; ++i) {
        n += (npcs[(size_t)i].flags & UNIT_ACTIVE) ? 1 : 0;
    }
    return n;
}

// The first living NPC in pool order wins, not the nearest. When none is found, x and y are left
// untouched.
bool Field::NpcAtUnit(const FldUnit* unit, float* x, float* y) const {
    for (int32_t i = 0; i < npcEnd; ++i) {
        const FldUnit& npc = npcs[(size_t)i];
        if ((npc.flags & UNIT_ACTIVE) && npc.life > 0 && FldUnit_OtherInBox(&npc, unit, 8, 8, 8, 8)) {
            *x = npc.x;
            *y = npc.y;
            return true;
        }
    }
    return false;
}

// Compares kind names and leaves g_npcFound alone, so it does not disturb an event method that has
// just called FindNpc. With `report` false a miss is silent.
FldUnit* Field::FindNpcByKind(int32_t row, bool report) {
    const char* kind = FldUnitTable_NpcName(row);
    for (int32_t i = 0; i < npcEnd; ++i) {
        FldUnit& npc = npcs[(size_t)i];
        if ((npc.flags & UNIT_ACTIVE) && kind && npc.kindName && std::strcmp(npc.kindName, kind) == 0) {
            return &npc;
        }
    }
    if (report) {
        ErrorInfo_Set("nfound npc:%d", row);
    }
    return nullptr;
}

int32_t Field::GetMapDrawnCount() const {
    return map ? map->GetDrawnCount() : 0;
}

bool Field::ReloadPartsImage() {
    return map && map->ReloadPartsImage();
}

// --- Event methods ----------------------------------------------------------------------------------------

bool Field::FindNpc(const char* npcName) {
    // The first active match in pool order wins. A null or empty name finds nothing and is
    // reported like any other miss.
    g_npcCursor = 0;
    for (; npcName && g_npcCursor < npcEnd; ++g_npcCursor) {
        const FldUnit& u = npcs[(size_t)g_npcCursor];
        if ((u.flags & UNIT_ACTIVE) && NameIs(u, npcName)) {
            g_npcFound = g_npcCursor;
            return true;
        }
    }
    ErrorInfo_Set("nfound npc:%s", npcName ? npcName : "");
    return false;
}

FldUnit* Field::FoundNpc() {
    // Checks the index alone, not whether the unit is still active, so the pointer is meant for
    // use right after a successful FindNpc.
    return g_npcFound >= 0 && g_npcFound < npcCount ? &npcs[(size_t)g_npcFound] : nullptr;
}

// Places the NPC at once instead of queueing a request, so the caller learns whether a slot was
// free. Positions are in tiles, and -1 takes the player's position on that axis alone.
bool Field::AddNpc(const char* kind, int32_t x, int32_t y, int32_t dir) {
    const uint16_t row = FldUnitTable_FindNpc(kind);
    // Row 0 stands for an unknown kind.
    if (row == 0) {
        return false;
    }
    if (dir != 0 && dir != 1) {
        ErrorInfo_Set("inv-npc dir (%d)", dir);
        return false;
    }
    UnitRequest r{};
    r.pool = UNIT_KIND_NPC;
    r.row = row;
    r.x = x == -1 ? player.x : (float)(x * MAP_TILE_SIZE);
    r.y = y == -1 ? player.y : (float)(y * MAP_TILE_SIZE);
    r.dir = dir;
    return FldUnitDriver_SpawnFirstFree(npcDrivers.data(), npcCount, r);
}

// Moves the unit but not its home, from which NpcOffset measures.
void Field::MoveNpc(const char* npcName, int32_t x, int32_t y) {
    if (FindNpc(npcName)) {
        FldUnit* u = FoundNpc();
        u->x = x == -1 ? player.x : (float)(x * MAP_TILE_SIZE);
        u->y = y == -1 ? player.y : (float)(y * MAP_TILE_SIZE);
    }
}

// Cuts a removed or re-kinded NPC from its shots: a gun, a riding stone or a dash ends at once without
// touching it; other shots fly on, counted against nobody.
void Field::DetachShots(FldUnit* unit) {
    for (FldUnit& shot : shots) {
        if (!(shot.flags & UNIT_ACTIVE) || shot.owner != unit) {
            continue;
        }
        // The owner's slot may later hold another NPC, and a shot still pointing at it would take
        // that one for its owner.
        shot.owner = nullptr;
        if (shot.act == BlltAct_Gun || (shot.act == BlltAct_Stone && shot.mode == 0) ||
            shot.act == BlltAct_Dash || shot.act == BlltAct_ChargedDash) {
            shot.flags = 0;
        }
    }
    unit->liveShots = 0;
}

void Field::RemoveNpc(const char* npcName) {
    if (FindNpc(npcName)) {
        // The sound and the shots are dealt with while the unit is still active; clearing the
        // flags comes last because it frees the slot.
        SoundEmitter_StopLoop(FoundNpc());
        DetachShots(FoundNpc());
        FoundNpc()->flags = 0;
    }
}

void Field::RemoveNpcs(const char* npcName) {
    // FindNpc serves here to report a name that matches nothing; the loop then does its own
    // matching.
    if (FindNpc(npcName)) {
        ForEachNamed(npcs, npcEnd, npcName, [&](size_t i) {
            SoundEmitter_StopLoop(&npcs[i]);
            DetachShots(&npcs[i]);
            npcs[i].flags = 0;
        });
    }
}

void Field::SwitchNpcs(const char* npcName, int32_t value) {
    if (FindNpc(npcName)) {
        ForEachNamed(npcs, npcEnd, npcName, [&](size_t i) { npcDrivers[i].Switch(value); });
    }
}

void Field::ChangeNpcKind(const char* npcName, const char* kind) {
    if (!FindNpc(npcName)) {
        return;
    }
    FldUnit* unit = FoundNpc();
    // An unknown kind leaves the sound loop running, since the unit then stays what it is.
    if (FldUnitTable_NpcAct(kind)) {
        SoundEmitter_StopLoop(unit); // before the unit stops being an emitter
    }
    // The driver is reached by the same index as the unit. Shots are cut loose only when the
    // change succeeded.
    if (npcDrivers[(size_t)g_npcFound].ChangeKind(kind)) {
        DetachShots(unit);
    }
}

void Field::SetNpcDir(const char* npcName, int32_t dir) {
    if (FindNpc(npcName)) {
        FoundNpc()->dir = dir;
    }
}

// Returns -1 when no such NPC is found.
int32_t Field::NpcFlagNo(const char* npcName) {
    return FindNpc(npcName) ? FoundNpc()->flagNo : -1;
}

void Field::ToggleNpcFlag(const char* npcName) {
    if (FindNpc(npcName) && g_gameFlags) {
        g_gameFlags->Toggle(FoundNpc()->flagNo);
    }
}

void Field::ToggleNpcHold(const char* npcName) {
    if (FindNpc(npcName)) {
        FldUnit* u = FoundNpc();
        // 255 marks a held NPC. Releasing it starts again at mode 0, not at the mode it had
        // before: 3 becomes 255, then 0.
        u->mode = u->mode == 255 ? 0 : 255;
    }
}

namespace {

// The unit FindNpc found when it is of the actor kind.
FldUnit* FoundActor(Field& field, const char* name) {
    if (!field.FindNpc(name)) {
        return nullptr;
    }
    FldUnit* u = field.FoundNpc();
    // The animation methods reuse fields that mean something else on other kinds, so those kinds
    // must be turned away here.
    return u->act == NpcAct_Actor ? u : nullptr;
}

} // namespace

void Field::NpcAnimFrame(const char* npcName, int32_t col, int32_t row) {
    if (FldUnit* u = FoundActor(*this, npcName)) {
        // On an actor, liveShots and moneyPopAge hold the column and row of its frame. Both are
        // cut to 8 bits.
        u->liveShots = (uint8_t)col;
        u->moneyPopAge = (uint8_t)row;
    }
}

// Takes a rectangle on the sheet; the hit size is half the cell. Edges 16, 32, 48, 64 give sheet
// position 16, 32, a 32 by 32 cell and a hit size of 16 by 16.
void Field::NpcAnimSet(const char* npcName, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FldUnit* u = FoundActor(*this, npcName);
    if (!u) {
        return;
    }
    const int16_t l = (int16_t)left, t = (int16_t)top, r = (int16_t)right, b = (int16_t)bottom;
    u->sheetX = u->sheetY = 0;
    u->cellW = u->cellH = u->hitW = u->hitH = 0;
    if (l > 0) {
        u->sheetX = l;
    }
    if (t > 0) {
        u->sheetY = t;
    }
    // An empty or reversed span leaves the size at 0. Sizes are kept in 8 bits, so a span has to
    // stay below 256.
    if (r > l) {
        u->cellW = (uint8_t)(r - l);
        u->hitW = (uint8_t)(u->cellW / 2);
    }
    if (b > t) {
        u->cellH = (uint8_t)(b - t);
        u->hitH = (uint8_t)(u->cellH / 2);
    }
}

void Field::NpcAnimVel(const char* npcName, int32_t frames, int32_t wait) {
    if (FldUnit* u = FoundActor(*this, npcName)) {
        // On an actor, value holds the number of frames and aux the wait.
        u->value = (uint8_t)frames;
        u->aux = (float)wait;
    }
}

// Pairs with PlaceAtNpcOffset to carry the player's place relative to an NPC's home. With the home
// at 200 and the player at 180 dx is 20; an NPC with its home at 500 then puts the player at 480.
bool Field::NpcOffset(const char* npcName, float* dx, float* dy) {
    if (!FindNpc(npcName)) {
        return false;
    }
    const FldUnit* u = FoundNpc();
    *dx = u->homeX - player.x;
    *dy = u->homeY - player.y;
    return true;
}

void Field::PlaceAtNpcOffset(const char* npcName, float dx, float dy) {
    if (!FindNpc(npcName)) {
        return;
    }
    const FldUnit* u = FoundNpc();
    // The warp message takes its target from ctx, so x and y must be written before it is sent.
    // The partner lands on the same spot.
    ctx.x = u->homeX - dx;
    ctx.y = u->homeY - dy;
    FldUnit_Send(&player, UNIT_MSG_WARP, 0, &ctx);
    FldUnit_Send(&partner, UNIT_MSG_WARP, 0, &ctx);
}

void Field::FocusPlayer(uint8_t jump) {
    if (g_camera) {
        g_camera->SetTarget(&g_cameraFocusX, &g_cameraFocusY, jump);
    }
}

void Field::FocusNpc(const char* npcName, uint8_t jump) {
    // The name is looked up before the camera is tested, so a wrong name is reported even without
    // a camera.
    if (FindNpc(npcName) && g_camera) {
        FldUnit* u = FoundNpc();
        g_camera->SetTarget(&u->x, &u->y, jump);
    }
}

namespace {

// Among the first four active camera anchors, the one nearest to the player on one axis whose distance
// is below `limit` (the first of equally near ones); null when none.
FldUnit* NearestAnchor(std::vector<FldUnit>& npcs, int32_t count, float FldUnit::*axis, float playerAt,
                       float limit) {
    FldUnit* best = nullptr;
    int32_t seen = 0;
    for (int32_t i = 0; i < count; ++i) {
        FldUnit& u = npcs[(size_t)i];
        if (seen >= CAMERA_ANCHORS_MAX) {
            break;
        }
        if (!(u.flags & UNIT_ACTIVE) || u.act != NpcAct_CameraAnchor) {
            continue;
        }
        // Anchors out of range count towards the four as well, so a fifth one is ignored even when
        // it is nearest.
        ++seen;
        const float d = std::fabs(u.*axis - playerAt);
        // The limit shrinks to the best distance so far, and the strict comparison keeps the
        // earlier of two equal ones: distances 300, 120, 120 pick the second anchor.
        if (d < limit) {
            limit = d;
            best = &u;
        }
    }
    return best;
}

} // namespace

// Looks for an anchor within two view widths, 640 for a view of 320. The camera takes x from the
// anchor and y from the usual focus; without an anchor its target stays as it was.
bool Field::FocusNearestX(uint8_t jump) {
    FldUnit* anchor = NearestAnchor(npcs, npcEnd, &FldUnit::x, player.x, viewW * 2);
    if (!anchor) {
        return false;
    }
    if (g_camera) {
        g_camera->SetTarget(&anchor->x, &g_cameraFocusY, jump);
    }
    return true;
}

bool Field::FocusNearestY(uint8_t jump) {
    // 480 is twice the view height of 240, matching the two view widths used on the other axis.
    FldUnit* anchor = NearestAnchor(npcs, npcEnd, &FldUnit::y, player.y, 480.0f);
    if (!anchor) {
        return false;
    }
    if (g_camera) {
        g_camera->SetTarget(&g_cameraFocusX, &anchor->y, jump);
    }
    return true;
}

void Field::ChangeTile(int32_t tx, int32_t ty, int32_t tile) {
    // The tile changes at once, while the effect over it is queued and appears when DrainRequests
    // next runs.
    requests->Push(UNIT_KIND_SRT, 9, (float)(tx * MAP_TILE_SIZE), (float)(ty * MAP_TILE_SIZE));
    map->SetTile(tx, ty, tile);
}

void Field::SetBgMode(const char* modeName, int32_t code) {
    bg->SetMode(modeName, code);
}

bool Field::LoadAttr(const char* attrName) {
    return map->LoadAttr(attrName);
}

// There is one trigger, so arming replaces the one before. A section name that does not fit with
// its end mark disarms the trigger, because a shortened name could start a different section.
bool Field::ArmTrigger(int32_t mode, FldUnitAct act, int32_t value, const char* section) {
    const char* s = section ? section : "";
    if (std::strlen(s) >= sizeof triggerSection) {
        triggerMode = FIELD_TRIGGER_NONE;
        return false;
    }
    std::memcpy(triggerSection, s, std::strlen(s) + 1);
    triggerMode = mode;
    triggerAct = act;
    triggerValue = value;
    return true;
}

// Counting goes by act function, so kinds that share one are counted together. An unknown kind
// also disarms the trigger that was set before.
bool Field::SetTriggerKind(const char* kind, const char* section) {
    const FldUnitAct act = FldUnitTable_NpcAct(kind);
    if (!act) {
        ErrorInfo_Set("fld mod CBN:inv-npc %s", kind ? kind : "");
        triggerMode = FIELD_TRIGGER_NONE;
        return false;
    }
    return ArmTrigger(FIELD_TRIGGER_CBN, act, 0, section);
}

bool Field::SetTriggerFlag(int32_t flag, const char* section) {
    return ArmTrigger(FIELD_TRIGGER_FLAG, nullptr, flag, section);
}

bool Field::SetTriggerButton(const char* button, const char* section) {
    const int32_t index = ButtonIndex(button);
    if (index < 0) {
        ErrorInfo_Set("inv-btn:%s", button ? button : "");
        triggerMode = FIELD_TRIGGER_NONE;
        return false;
    }
    return ArmTrigger(FIELD_TRIGGER_BUTTON, nullptr, index + 1, section);
}

bool Field::HoldButton(const char* button) {
    // Releases the touches of both layouts first, so nothing stays pressed after the view has been
    // turned and at most one button is held this way.
    if (g_pointerList) {
        for (bool turned : {false, true}) {
            for (int32_t row = 0; row < VIRTUAL_TOUCH_ROWS; ++row) {
                const VirtualTouch* t = PointerList_GetVirtualTouch(turned, row);
                g_pointerList->Release(t->x, t->y);
            }
        }
    }
    // Null, an empty name and "0" ask for the release alone.
    if (!button || !button[0] || std::strcmp(button, "0") == 0) {
        return true;
    }
    const int32_t index = ButtonIndex(button);
    if (index < 0) {
        ErrorInfo_Set("inv-btn:%s", button);
        return false;
    }
    // Touch rows have their own order: "Rotate" has index 9 but row 11, "Debug" index 14 but row
    // 9.
    const VirtualTouch* t = PointerList_GetVirtualTouch(rotated != 0, BUTTON_TOUCH_ROWS[index]);
    return g_pointerList && g_pointerList->Press(t->x, t->y);
}

void Field::SetPartner(uint8_t on) {
    g_partner = on;
    if (on) {
        ctx.x = player.x;
        ctx.y = player.y;
        // The partner is initialised, then moved to the player through ctx, then reset. ctx must
        // hold the player's position before the warp is sent.
        FldUnit_Send(&partner, UNIT_MSG_INIT, 0, nullptr);
        FldUnit_Send(&partner, UNIT_MSG_WARP, 0, &ctx);
        FldUnit_Send(&partner, UNIT_MSG_RESET, 0, nullptr);
    } else {
        FldUnit_Send(&partner, UNIT_MSG_VANISH, 0, nullptr);
    }
}

void Field::Equip(int32_t playerWeapon, int32_t partnerWeapon) {
    // Dashes give their carried owners their own cells back before every shot goes.
    for (FldUnit& shot : shots) {
        if ((shot.flags & UNIT_ACTIVE) && (shot.act == BlltAct_Dash || shot.act == BlltAct_ChargedDash)) {
            Shot_EndDash(&shot);
        }
    }
    // Shots of the old weapons are gone before the units hear of the new ones.
    FldUnitDriver_DeactivateAll(shotDrivers.data(), shotCount);
    FldUnit_Send(&player, UNIT_MSG_EQUIP, playerWeapon, nullptr);
    FldUnit_Send(&partner, UNIT_MSG_EQUIP, partnerWeapon, nullptr);
    // The flag follows the result of Mpc_WeaponOf, not the number passed in, so a nonzero argument
    // that maps to 0 clears it.
    SetGameFlag(GAME_FLAG_PLAYER_ARMED, Mpc_WeaponOf(playerWeapon) != 0);
    SetGameFlag(GAME_FLAG_PARTNER_ARMED, Mpc_WeaponOf(partnerWeapon) != 0);
}

bool Field::IsWeapon(const char* weaponName) const {
    // player.value is the index into the weapon table and is checked against its size before the
    // read.
    return weaponName && player.value < WEAPON_COUNT &&
           std::strcmp(g_weaponTable[player.value].name, weaponName) == 0;
}

void Field::GiveMoney(int32_t amount) {
    // The amount travels as a 16 bit value, so it must lie between -32768 and 32767.
    FldUnit_Send(&player, UNIT_MSG_MONEY, (int16_t)amount, &ctx);
}

void Field::AddLife(int32_t n) {
    // The sum is stored first and then capped: life 8 of 10 plus 5 becomes 13, then 10.
    g_mpcLife = (int16_t)(g_mpcLife + n);
    if (g_mpcLife > g_mpcLifeMax) {
        g_mpcLife = g_mpcLifeMax;
    }
}

// Raises life together with its maximum, so the missing amount stays the same: 5 of 10 plus 2
// becomes 7 of 12.
void Field::AddLifeMax(int32_t n) {
    g_mpcLifeMax = (int16_t)(g_mpcLifeMax + n);
    g_mpcLife = (int16_t)(g_mpcLife + n);
}

void Field::ZeroLife() {
    g_mpcLife = 0;
}

void Field::AddMeal(int32_t n) {
    g_meal = (int16_t)(g_meal + n);
    // The threshold must be exceeded, not just reached: with 10 needed, 10 does nothing and 11
    // levels up. The meal count is not reset, and one call gives at most one level.
    if (g_meal > g_mealNext) {
        MealLevelUp();
    }
}

void Field::MealLevelUp() {
    // The level stops at 255 instead of wrapping to 0; the next threshold is looked up from it
    // either way.
    if (g_mealLevel < 255) {
        ++g_mealLevel;
    }
    g_mealNext = Mpc_MealThreshold(g_mealLevel);
}

void Field::ZeroMeal() {
    g_meal = 0;
}

void Field::ShowHud(uint8_t on) {
    if (!g_statusBar) {
        return;
    }
    if (on) {
        g_statusBar->Bind(&g_money, &g_mpcLifeMax, &g_mpcLife, &g_mealNext, &g_meal);
    } else {
        // Hiding keeps the money bound and takes away life and meal.
        g_statusBar->Bind(&g_money, nullptr, nullptr, nullptr, nullptr);
    }
}

void Field::ShowBossGauge(const char* npcName) {
    if (!g_statusBar) {
        return;
    }
    // Null, an empty name and "0" take the gauge away without a search, so they report no error.
    // An unknown name takes it away too, but FindNpc reports it.
    if (!npcName || !npcName[0] || std::strcmp(npcName, "0") == 0 || !FindNpc(npcName)) {
        g_statusBar->BindBoss(nullptr, nullptr);
        return;
    }
    FldUnit* u = FoundNpc();
    g_statusBar->BindBoss(&u->lifeMax, &u->life);
}

void Field::SetPlayerDir(int32_t dir) {
    player.dir = dir;
}

void Field::SetPlayerSpeed(float vx, float vy) {
    player.vx = vx;
    player.vy = vy;
}

// Moves both units by whole tiles directly, without the warp message, so speed and state stay as
// they are.
void Field::ShiftPlayer(int32_t dx, int32_t dy) {
    for (FldUnit* u : {&player, &partner}) {
        u->x += (float)(dx * MAP_TILE_SIZE);
        u->y += (float)(dy * MAP_TILE_SIZE);
    }
}

void Field::ShowPlayer(uint8_t on) {
    for (FldUnit* u : {&player, &partner}) {
        if (on) {
            u->drawBits &= (uint8_t)~UNIT_DRAW_HIDDEN;
        } else {
            u->drawBits |= UNIT_DRAW_HIDDEN;
        }
    }
}

// Warps the player alone; the partner stays where it is, unlike in PlaceAtNpcOffset.
void Field::PlacePlayer(float x, float y) {
    ctx.x = x;
    ctx.y = y;
    FldUnit_Send(&player, UNIT_MSG_WARP, 0, &ctx);
}

void Field::PlayerPos(float* x, float* y) const {
    *x = player.x;
    *y = player.y;
}

// Reads or writes through one call. A write returns 255, not the value stored.
uint8_t Field::Thumb(bool set, uint8_t value) {
    if (set) {
        g_thumb = value;
        return 255;
    }
    return g_thumb;
}

void Field::SetCaption(const char* text) {
    const char* s = text ? text : "";
    // Longer text is cut to leave room for the closing zero.
    const size_t n = std::min(std::strlen(s), sizeof caption - 1);
    std::memcpy(caption, s, n);
    caption[n] = 0;
    // The width is measured here once, so g_draw should exist by now; without it the width is 0
    // and the text would start at 160. Text wider than 320 gets a negative start: 400 gives -40.
    const int32_t width = g_draw ? g_draw->GetTextWidth(caption) : 0;
    captionX = (320.0f - (float)width) / 2;
    captionY = 104.0f;
}

void Field::ShowCaption() {
    // Starts the full time again, even when a caption is already showing. SetCaption changes the
    // text but does not start the timer.
    captionTimer = FIELD_CAPTION_FRAMES;
}
