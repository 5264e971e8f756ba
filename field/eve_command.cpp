// The 124 commands of the event language: each reads its parameters at the reader's position and calls
// the part of the game that does the work. False is an interpreter error; the reader reports it.
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/map.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/scene_profile.h"
#include "game/settings.h"
#include "game/text_box.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"
#include "units/float_msg.h"
#include "units/mpc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t SE_CHEST = 39;
constexpr int32_t SE_LOOP_SLOTS = 60; // over stops the loops of slots 0 to 59
constexpr int32_t TEXT_SPEED_NEUTRAL = 3;
constexpr int32_t TEXTURE_SLOT_PICTURE = 0;
constexpr int32_t SURFACE_PICTURE = 10;
constexpr int32_t TEXTURE_SLOT_PARTS = 4;
constexpr const char* SECTION_EMPTY = "Empty";

// Parameter buffers: a string of at most N - 1 bytes.
template <size_t N>
bool ReadText(EveReader& r, char (&dst)[N]) {
    // ReadString and ReadInt answer 0 for success. ReadText and ReadNumber turn that into true, so
    // that reads can be chained with && and stop at the first one that fails. The size comes from
    // the array itself and cannot differ from the buffer.
    return r.ReadString(dst, (int32_t)N) == 0;
}

bool ReadNumber(EveReader& r, int32_t* value) {
    return r.ReadInt(value) == 0;
}

// A tile coordinate of addN and mvUn: "*" is the player's (-1 to the field), else decimal digits, at most
// the tile whose pixel still fits.
bool ParseCoordinate(const char* text, int32_t* out) {
    constexpr int64_t LARGEST = INT32_MAX / MAP_TILE_SIZE;
    if (text[0] == '*') {
        *out = -1;
        return true;
    }
    // A sign is refused, so -1 can only come from "*". What follows the digits is ignored: "12ab"
    // is tile 12.
    if (text[0] < '0' || text[0] > '9') {
        return false;
    }
    int64_t value = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capped after each digit and not at the end, so that even a long row of digits cannot
        // overflow the 64-bit value.
        if (value > LARGEST) {
            value = LARGEST;
        }
    }
    *out = (int32_t)value;
    return true;
}

bool FlagSet(int32_t flag) {
    // Without game flags every flag reads as clear and SetFlag does nothing, so flag tests then
    // take their "not yet" branch.
    return g_gameFlags && g_gameFlags->Test(flag);
}

void SetFlag(int32_t flag) {
    if (g_gameFlags) {
        g_gameFlags->Set(flag);
    }
}

void EnableButtons(uint32_t mask) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(mask);
    }
}

void SetWaitCursor(EveReader& r, bool on) {
    if (TextBox* box = r.GetTextBox()) {
        box->SetWaitCursor(on);
    }
}

// A state that waits, with the wait cursor as given; the run ends for this frame.
bool Wait(EveReader& r, int32_t state, bool cursor) {
    SetWaitCursor(r, cursor);
    r.SetState(state);
    // Yield ends only this frame's run. The state set before it decides what the event waits for
    // in the frames that follow.
    r.Yield();
    return true;
}

// jmpF, jmpI, jmpM, jmpE and the like: the section is read, then jumped to when the test holds.
bool JumpIf(EveReader& r, bool condition, const char* section) {
    // A test that does not hold returns true, meaning that the event goes on with the next
    // command. Only a jump that fails is an error.
    return !condition || r.Jump(section);
}

// The meal comparisons of jpMe.
bool MealTest(int32_t mode, int32_t value) {
    // Modes 1 to 3 compare g_meal, with 1 and 3 strict; modes 4 and 5 compare g_mealLevel and
    // include equality. With g_meal at 5, mode 1 and value 5 do not jump, while mode 2 does.
    // Another mode never jumps and is not an error.
    switch (mode) {
    case 1:
        return g_meal < value;
    case 2:
        return g_meal == value;
    case 3:
        return g_meal > value;
    case 4:
        return g_mealLevel <= value;
    case 5:
        return g_mealLevel >= value;
    default:
        return false;
    }
}

bool ShowMessage(EveReader& r, const char* text) {
    // No text for the number is an interpreter error, which is how namI, regN and regT report a
    // number they cannot resolve.
    if (!text) {
        return false;
    }
    r.ShowText(text, false, false);
    r.Yield();
    return true;
}

void PlayTune(const char* name, int32_t mode) {
    if (g_tunePlayer) {
        g_tunePlayer->Play(name, mode);
    }
}

void PlayPiece(const char* name, int32_t mode) {
    if (g_bgmPlayer) {
        g_bgmPlayer->Play(name, mode);
    }
}

void LoadPicture(int32_t slot, int32_t surface, const char* folder, const char* name) {
    if (g_draw) {
        g_draw->LoadTexture(slot, surface, folder, name, true);
    }
}

// ldFx: the lowest texture slot whose fixed name is `name`; never a nameless slot. -1 when none.
int32_t FindTextureSlot(const char* name) {
    if (!g_draw || !name[0]) {
        return -1;
    }
    for (int32_t slot = 0; slot < QVDRAW_TEXTURE_SLOTS; ++slot) {
        const char* fixed = g_draw->GetSlotName(slot);
        if (fixed && std::strcmp(fixed, name) == 0) {
            return slot;
        }
    }
    return -1;
}

void CopyName(char* dst, size_t size, const char* src) {
    // The whole field is cleared first, so no tail of a longer earlier name remains, and at most
    // size - 1 bytes are copied, so a zero always ends it. A 12-byte field takes 11 bytes.
    std::memset(dst, 0, size);
    std::memcpy(dst, src, strnlen(src, size - 1));
}

// addN: kind, x, y, direction.
bool AddNpc(EveReader& r) {
    char kind[12], xText[16], yText[16];
    int32_t dir = 0, x = 0, y = 0;
    if (!ReadText(r, kind) || !ReadText(r, xText) || !ReadText(r, yText) || !ReadNumber(r, &dir)) {
        return false;
    }
    if (!ParseCoordinate(xText, &x) || !ParseCoordinate(yText, &y)) {
        return false;
    }
    // Without a field the command still succeeds, but only after its parameters were read and
    // checked. The reader then stands at the next command and the script runs on in step.
    if (g_field) {
        g_field->AddNpc(kind, x, y, dir);
    }
    return true;
}

// mvUn: name, x, y.
bool MoveNpc(EveReader& r) {
    char name[12], xText[16], yText[16];
    int32_t x = 0, y = 0;
    if (!ReadText(r, name) || !ReadText(r, xText) || !ReadText(r, yText)) {
        return false;
    }
    if (!ParseCoordinate(xText, &x) || !ParseCoordinate(yText, &y)) {
        return false;
    }
    if (g_field) {
        g_field->MoveNpc(name, x, y);
    }
    return true;
}

// chst: the first opening sets the chest's flag and goes on; later ones jump to "Empty".
bool OpenChest(EveReader& r) {
    char name[12];
    if (!ReadText(r, name)) {
        return false;
    }
    // The buttons and the lock mode change before the chest is looked up, so they apply on the
    // first opening, on later ones and when the name is unknown.
    EnableButtons(EVE_BUTTONS_OK);
    r.SetLockMode(2);
    const int32_t flag = g_field ? g_field->NpcFlagNo(name) : -1;
    // A missing field also gives -1 and leaves here, which is why g_field is used below without
    // another test.
    if (flag < 0) {
        return false;
    }
    // The flag is the chest's only memory. It is tested before it is set; the other way round, the
    // first opening would already jump to "Empty".
    if (FlagSet(flag)) {
        return r.Jump(SECTION_EMPTY);
    }
    SetFlag(flag);
    g_field->SetPlayerSpeed(0, 0);
    if (g_seBank) {
        g_seBank->Play(SE_CHEST);
    }
    return true;
}

// fldM: the field trigger by mode.
bool SetTrigger(EveReader& r) {
    int32_t mode = 0;
    char what[12], section[12];
    if (!ReadNumber(r, &mode) || !ReadText(r, what) || !ReadText(r, section)) {
        return false;
    }
    if (!g_field) {
        return true;
    }
    switch (mode) {
    case FIELD_TRIGGER_CBN:
        g_field->SetTriggerKind(what, section);
        break;
    case FIELD_TRIGGER_FLAG:
        // The text is a flag number in this mode only. atoi gives 0 for text that is no number,
        // which then means flag 0.
        g_field->SetTriggerFlag(std::atoi(what), section);
        break;
    case FIELD_TRIGGER_BUTTON:
        g_field->SetTriggerButton(what, section);
        break;
    default:
        // An unknown mode leaves the trigger as it was and is not an error.
        break;
    }
    return true;
}

// ofsH and ofsV: the player at the offset ofsG measured, from the arrival marker of the last trns.
bool PlaceAtMarker(EveReader& r, bool horizontal) {
    // The marker is the one Transfer left in the request, and the offset is the one EVE_CMD_OFSG
    // left in the reader. So ofsG has to run before this, and trns has to have named the marker.
    const char* marker = r.GetRequest()->marker;
    if (!g_field || !g_field->FindNpc(marker)) {
        ErrorInfo_Set(horizontal ? "ofsH" : "ofsV");
        return false;
    }
    // Only one axis of the measured offset is used. An offset of (24, -8) places the player at
    // (24, 0) from the marker for ofsH and at (0, -8) for ofsV.
    if (horizontal) {
        g_field->PlaceAtNpcOffset(marker, r.GetOffsetX(), 0);
    } else {
        g_field->PlaceAtNpcOffset(marker, 0, r.GetOffsetY());
    }
    g_field->FocusPlayer(1);
    return true;
}

// eqAm and uneq take slot 0 (player) or 1 (partner).
bool CheckSlot(int32_t slot) {
    if (slot != 0 && slot != 1) {
        ErrorInfo_Set("inv-mpc (%d)", slot);
        return false;
    }
    return true;
}

bool Equip(EveReader& r) {
    int32_t item = 0, slot = 0;
    if (!ReadNumber(r, &item) || !ReadNumber(r, &slot) || !CheckSlot(slot)) {
        return false;
    }
    // The inventory decides first: the units are given weapons only after the item was found
    // there. Without an inventory the command fails in the same way as for an unknown item.
    if (!g_itemPlayer || !g_itemPlayer->Equip(slot, item)) {
        ErrorInfo_Set("no item found:%d", item);
        return false;
    }
    if (g_field) {
        // The weapons of both slots are passed on, whichever one changed, so player and partner
        // are brought in line with the inventory together.
        g_field->Equip(g_itemPlayer->WeaponOf(0), g_itemPlayer->WeaponOf(1));
    }
    return true;
}

// ldFx: another picture into the slot of that fixed name.
bool LoadFixedPicture(EveReader& r) {
    char slotName[16], picture[16];
    if (!ReadText(r, slotName) || !ReadText(r, picture)) {
        return false;
    }
    // The search goes by the slot's fixed name and not by the picture now in it, so a script can
    // replace the same slot again and again under one name. Without g_draw the result is -1, which
    // is an error here.
    const int32_t slot = FindTextureSlot(slotName);
    if (slot < 0) {
        ErrorInfo_Set("inv-tex:%s", slotName);
        return false;
    }
    LoadPicture(slot, slot, "img", picture);
    r.SetTextureName(slot, picture);
    return true;
}

// ldSt: map parts and their attributes.
bool LoadParts(EveReader& r) {
    char parts[16];
    if (!ReadText(r, parts)) {
        return false;
    }
    // The picture is loaded before the attributes, so a failure below leaves the new picture in
    // its slot. The name is recorded in the reader only once the attributes are loaded too. Unlike
    // most field commands, this one fails without a field.
    LoadPicture(TEXTURE_SLOT_PARTS, TEXTURE_SLOT_PARTS, "field", parts);
    if (!g_field || !g_field->LoadAttr(parts)) {
        ErrorInfo_Set("attr load:%s", parts);
        return false;
    }
    r.SetTextureName(TEXTURE_SLOT_PARTS, parts);
    return true;
}

// trns: field, arrival marker, section; the field scene changes field.
bool Transfer(EveReader& r) {
    char field[12], marker[12], section[12];
    if (!ReadText(r, field) || !ReadText(r, marker) || !ReadText(r, section)) {
        return false;
    }
    // The request is touched only after all three names were read, so a bad parameter leaves the
    // earlier request, with the marker that ofsH and ofsV use, as it was.
    EveRequest* request = r.GetRequest();
    CopyName(request->name, sizeof request->name, field);
    CopyName(request->marker, sizeof request->marker, marker);
    CopyName(request->section, sizeof request->section, section);
    // The code is written last, when the names that belong to it are complete.
    request->code = EVE_REQ_TRANSFER;
    r.Yield();
    r.Halt();
    return true;
}

bool OpenShop(EveReader& r) {
    char shop[16];
    if (!ReadText(r, shop)) {
        return false;
    }
    if (TextBox* box = r.GetTextBox()) {
        box->Reset();
    }
    EveRequest* request = r.GetRequest();
    CopyName(request->name, sizeof request->name, shop);
    // Taken after the shop's name was read, so the saved position is that of the command behind
    // this one. Taken any earlier, it would point into this command again.
    r.SetResumePos(r.GetPos());
    request->code = EVE_REQ_SHOP;
    r.Yield();
    r.Halt();
    return true;
}

// load: the current profile slot again. When the profile fails once the field script was replaced, the
// position points into the new script and nothing was started there: the event ends.
bool LoadProfile(EveReader& r) {
    if (g_seBank) {
        g_seBank->StopAllLoops();
    }
    // SceneProfile_Continue can replace the script under this very reader, so the position from
    // before is the means to tell what happened.
    const int32_t before = r.GetPos();
    SceneProfile_Continue();
    const int32_t in = r.FindSection("IN");
    const EveSection* entry = in >= 0 ? r.GetSection(in) : nullptr;
    // Three outcomes are told apart, say from position 400. Still 400: the script goes on behind
    // this command. State EVE_RUN at the offset of section "IN": the new field's event was started
    // and runs from there. Any other position: it belongs to no started event, so the event ends.
    const bool started = r.GetState() == EVE_RUN && entry && r.GetPos() == entry->offset;
    if (r.GetPos() != before && !started) {
        r.End();
        r.Yield();
    }
    return true;
}

// fltM: position, then line 0, then line 1; a failed read leaves what was set before it.
bool ShowFloat(EveReader& r) {
    int32_t x = 0, y = 0;
    char line[64];
    if (!ReadNumber(r, &x) || !ReadNumber(r, &y)) {
        return false;
    }
    if (g_floatMsg) {
        g_floatMsg->SetPos((float)x, (float)y);
    }
    for (int32_t i = 0; i < 2; ++i) {
        if (!ReadText(r, line)) {
            return false;
        }
        if (g_floatMsg) {
            g_floatMsg->SetLine(i, line);
        }
    }
    return true;
}

} // namespace

// The parameters are read in script order, and mostly before the command looks whether the field,
// player or box it needs is there. True lets the script go on, also where such a part is missing;
// a command that must wait for a later frame calls Yield as well. A new command has to read all
// its parameters even when it uses none of them, or the reader would take the rest for the next
// command.
bool EveCommand_Run(EveReader& r, int32_t id) {
    char s[64] = {};
    // Used for more than section names: the names of units, faces, items and background modes are
    // read into it too, each of at most 11 bytes.
    char section[12] = {};
    int32_t a = 0, b = 0, c = 0, d = 0;
    TextBox* box = r.GetTextBox();
    Field* field = g_field;

    switch (id) {
    // --- Text and the boxes ---
    case EVE_CMD_CLER:
        if (box) {
            box->Reset();
        }
        return true;
    case EVE_CMD_HIDE:
        if (box) {
            // Closing the box is what sets this apart from EVE_CMD_CLER, which only resets it. The
            // face and item boxes are given a null name, and the row-text flag goes as well.
            box->SetOpen(false);
            box->Reset();
        }
        if (r.GetFaceBox()) {
            r.GetFaceBox()->SelectByName(nullptr);
        }
        if (r.GetItemBox()) {
            r.GetItemBox()->SelectByName(nullptr, false);
        }
        r.ClearFlagBits(EVE_FLAG_ROW_TEXT);
        return true;
    case EVE_CMD_NXTL:
        if (box) {
            box->NewLine();
        }
        return true;
    case EVE_CMD_SHCK:
    case EVE_CMD_WAVE:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        if (box) {
            if (id == EVE_CMD_SHCK) {
                box->SetShake(a != 0);
            } else {
                box->SetWave(a != 0);
            }
        }
        return true;
    case EVE_CMD_TBOX: {
        char horizontal[12], vertical[12];
        if (!ReadText(r, horizontal) || !ReadText(r, vertical) || !ReadNumber(r, &a)) {
            return false;
        }
        const int code = TextBox::PositionCode(horizontal, vertical, a != 0);
        // Tested while still an int: cast to 8 bits, a negative code would pass for a large
        // position. A valid code is only stored in the reader here; the box itself is not touched.
        if (code < 0) {
            ErrorInfo_Set("inv-pos:%s, %s", horizontal, vertical);
            return false;
        }
        r.SetPositionCode((uint8_t)code);
        return true;
    }
    case EVE_CMD_FACE:
        if (!ReadText(r, section)) {
            return false;
        }
        if (r.GetFaceBox()) {
            r.GetFaceBox()->SelectByName(section);
        }
        return true;
    case EVE_CMD_FACI:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        if (r.GetFaceBox()) {
            r.GetFaceBox()->SelectByNumber(a);
        }
        return true;
    case EVE_CMD_ITEM:
        if (!ReadText(r, section)) {
            return false;
        }
        if (r.GetItemBox()) {
            r.GetItemBox()->SelectByName(section, true);
        }
        return true;
    case EVE_CMD_ITMI:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        if (r.GetItemBox()) {
            r.GetItemBox()->SelectByNumber(a, true);
        }
        return true;
    case EVE_CMD_LUMP:
        r.SetFlagBits(EVE_FLAG_INSTANT);
        return true;
    case EVE_CMD_TXTW:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        // The player's setting shifts the script's value around the neutral 3. A script value of 2
        // with setting 5 gives 4; a value of 1 with setting 1 gives -1, which is raised to 0.
        a = a + g_textSpeed - TEXT_SPEED_NEUTRAL;
        r.SetTextSpeed(a < 0 ? 0 : a);
        return true;
    case EVE_CMD_NAMI:
        // The && puts the read before the lookup, so the name is that of the number just read.
        // Without an item master the text is null and the command fails.
        return ReadNumber(r, &a) && ShowMessage(r, g_itemMaster ? g_itemMaster->Name(a) : nullptr);
    case EVE_CMD_REGN:
        return ReadNumber(r, &a) && ShowMessage(r, r.GetRegN(a));
    case EVE_CMD_REGT:
        return ReadNumber(r, &a) && ShowMessage(r, r.GetRegT(a));

    // --- Waiting, holding and ending ---
    case EVE_CMD_ACTR:
        // Accepted without any effect; it has no parameters to read.
        return true;
    case EVE_CMD_NODC:
    case EVE_CMD_NODE:
        // Both commands wait with the cursor shown and a frame count starting at 0. They differ
        // only in the state, and so in what follows the key.
        r.SetWaitFrames(0);
        return Wait(r, id == EVE_CMD_NODC ? EVE_WAIT_KEY : EVE_WAIT_KEY_END, true);
    case EVE_CMD_DELY:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        r.SetDelay(a);
        return Wait(r, EVE_DELAY, false);
    case EVE_CMD_FREZ:
        // The lock mode is dropped before the hold, so the event stays in EVE_HOLD with lock mode
        // 0.
        r.SetLockMode(0);
        return Wait(r, EVE_HOLD, false);
    case EVE_CMD_EXIT:
        // Here the state itself becomes EVE_END, while EVE_CMD_STOP below halts the reader and
        // leaves the state as it is.
        r.SetState(EVE_END);
        r.Yield();
        return true;
    case EVE_CMD_STOP:
        r.Halt();
        r.Yield();
        return true;
    case EVE_CMD_FREE:
        // Takes back what EVE_CMD_LKFU and EVE_CMD_LKKY did: the field's buttons return, and the
        // lock mode and the key lock go. It does not yield, so commands after it still run in this
        // frame.
        EveReader::EnableFieldButtons();
        r.SetLockMode(0);
        r.SetKeyLock(false);
        return true;
    case EVE_CMD_LKFU:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        // The button mask is cut down whatever lock mode the script asks for; the number only
        // selects the mode.
        EnableButtons(EVE_BUTTONS_OK);
        r.SetLockMode(a);
        return true;
    case EVE_CMD_LKKY:
        r.SetKeyLock(true);
        return true;
    case EVE_CMD_BGMW:
        return Wait(r, EVE_TUNE_WAIT, false);
    case EVE_CMD_ZUKW:
        return Wait(r, EVE_SEQ_WAIT, false);

    // --- Jumps, tests and choices ---
    case EVE_CMD_JUMP:
        return ReadText(r, section) && r.Jump(section);
    case EVE_CMD_JMPF:
        // The order inside the && chain matters here and in the tests below: FlagSet(a) is
        // evaluated only after both reads, so it sees the number just read, and the section is
        // consumed even when there is no jump.
        return ReadNumber(r, &a) && ReadText(r, section) && JumpIf(r, FlagSet(a), section);
    case EVE_CMD_JMPI:
        return ReadNumber(r, &a) && ReadText(r, section) &&
               JumpIf(r, g_itemPlayer && g_itemPlayer->HasItem(a), section);
    case EVE_CMD_JMPM:
        // Having exactly the amount is enough: with 100 in hand, a test for 100 jumps.
        return ReadNumber(r, &a) && ReadText(r, section) && JumpIf(r, g_money >= a, section);
    case EVE_CMD_JMPE:
        return ReadText(r, s) && ReadText(r, section) && JumpIf(r, field && field->IsWeapon(s), section);
    case EVE_CMD_JPME:
        return ReadNumber(r, &a) && ReadNumber(r, &b) && ReadText(r, section) &&
               JumpIf(r, MealTest(a, b), section);
    case EVE_CMD_TMBJ:
        // The cast brings back the sign lost in storage. EVE_CMD_THMB stores -1 as 255, and read
        // as int8_t that is -1 again, so a script can test for the value it set.
        return ReadNumber(r, &a) && ReadText(r, section) && JumpIf(r, (int8_t)g_thumb == a, section);
    case EVE_CMD_FLGO:
        if (!ReadNumber(r, &a) || !ReadText(r, section)) {
            return false;
        }
        // Works once per flag: the first pass sets it and falls through to the next command, and
        // later passes jump to the section until something clears the flag.
        if (FlagSet(a)) {
            return r.Jump(section);
        }
        SetFlag(a);
        return true;
    case EVE_CMD_CHST:
        return OpenChest(r);
    case EVE_CMD_JMPC:
    case EVE_CMD_JMPS:
        // The two commands share one routine and differ in the argument alone. The run yields
        // after the choice was opened, so no command behind it is executed in this frame.
        if (!r.OpenChoice(id == EVE_CMD_JMPC)) {
            return false;
        }
        r.Yield();
        return true;

    // --- Game values and flags ---
    case EVE_CMD_FLGP:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        SetFlag(a);
        return true;
    case EVE_CMD_FLGM:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        if (g_gameFlags) {
            g_gameFlags->Clear(a);
        }
        return true;
    case EVE_CMD_FLGR:
        if (!ReadText(r, section)) {
            return false;
        }
        if (field) {
            field->ToggleNpcFlag(section);
        }
        return true;
    case EVE_CMD_THMB:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        // With a field the change goes through it; without one the value is stored directly, so a
        // later EVE_CMD_TMBJ works either way.
        if (field) {
            field->Thumb(true, (uint8_t)a);
        } else {
            g_thumb = (uint8_t)a;
        }
        return true;
    case EVE_CMD_JEWL:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        // Only the low 8 bits are kept: 257 is stored as 1.
        g_jewels = (uint8_t)a;
        return true;
    case EVE_CMD_LIFE:
    case EVE_CMD_LIFM:
    case EVE_CMD_MEAL:
    case EVE_CMD_MEAM:
    case EVE_CMD_MONY:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        // Tested after the read, so the value is consumed even when there is no field to give it
        // to.
        if (!field) {
            return true;
        }
        if (id == EVE_CMD_LIFE) {
            field->AddLife(a);
        } else if (id == EVE_CMD_LIFM) {
            field->AddLifeMax(a);
        } else if (id == EVE_CMD_MEAL) {
            field->AddMeal(a);
        } else if (id == EVE_CMD_MEAM) {
            field->MealLevelUp(); // the value is not used
        } else {
            field->GiveMoney(a);
        }
        return true;
    case EVE_CMD_LIFZ:
        if (field) {
            field->ZeroLife();
        }
        return true;
    case EVE_CMD_MEAZ:
        if (field) {
            field->ZeroMeal();
        }
        return true;

    // --- Units and the field ---
    case EVE_CMD_ADDN:
        return AddNpc(r);
    case EVE_CMD_MVUN:
        return MoveNpc(r);
    case EVE_CMD_RMVN:
    case EVE_CMD_RMVA:
    case EVE_CMD_PRCN:
    case EVE_CMD_BOSS:
    case EVE_CMD_BTNS:
        if (!ReadText(r, section)) {
            return false;
        }
        if (!field) {
            return true;
        }
        if (id == EVE_CMD_RMVN) {
            field->RemoveNpc(section);
        } else if (id == EVE_CMD_RMVA) {
            field->RemoveNpcs(section);
        } else if (id == EVE_CMD_PRCN) {
            field->ToggleNpcHold(section);
        } else if (id == EVE_CMD_BOSS) {
            field->ShowBossGauge(section);
        } else {
            field->HoldButton(section);
        }
        return true;
    case EVE_CMD_CHGN: {
        char kind[12];
        if (!ReadText(r, section) || !ReadText(r, kind)) {
            return false;
        }
        if (field) {
            field->ChangeNpcKind(section, kind);
        }
        return true;
    }
    case EVE_CMD_DIRN:
    case EVE_CMD_SWTN:
    case EVE_CMD_FCSN:
        if (!ReadText(r, section) || !ReadNumber(r, &a)) {
            return false;
        }
        if (!field) {
            return true;
        }
        if (id == EVE_CMD_DIRN) {
            field->SetNpcDir(section, a);
        } else if (id == EVE_CMD_SWTN) {
            field->SwitchNpcs(section, (int16_t)a);
        } else {
            field->FocusNpc(section, (uint8_t)a);
        }
        return true;
    case EVE_CMD_ANIF:
    case EVE_CMD_ANIV:
        if (!ReadText(r, section) || !ReadNumber(r, &a) || !ReadNumber(r, &b)) {
            return false;
        }
        if (field && id == EVE_CMD_ANIF) {
            field->NpcAnimFrame(section, a, b);
        } else if (field) {
            field->NpcAnimVel(section, a, b);
        }
        return true;
    case EVE_CMD_ANIS:
        if (!ReadText(r, section) || !ReadNumber(r, &a) || !ReadNumber(r, &b) || !ReadNumber(r, &c) ||
            !ReadNumber(r, &d)) {
            return false;
        }
        if (field) {
            field->NpcAnimSet(section, a, b, c, d);
        }
        return true;
    case EVE_CMD_CHGM:
        if (!ReadNumber(r, &a) || !ReadNumber(r, &b) || !ReadNumber(r, &c)) {
            return false;
        }
        if (field) {
            field->ChangeTile(a, b, c);
        }
        return true;
    case EVE_CMD_FLDM:
        return SetTrigger(r);
    case EVE_CMD_BGRM:
        if (!ReadText(r, section)) {
            return false;
        }
        if (field) {
            // The same call as for EVE_CMD_BGRT, with 0 in place of the number which that command
            // reads.
            field->SetBgMode(section, 0);
        }
        return true;
    case EVE_CMD_BGRT:
        if (!ReadText(r, section) || !ReadNumber(r, &a)) {
            return false;
        }
        if (field) {
            field->SetBgMode(section, a);
        }
        return true;
    case EVE_CMD_MAPT: {
        char caption[32];
        if (!ReadText(r, caption)) {
            return false;
        }
        // Only sets the text; EVE_CMD_PUTT is what shows it, so a script gives the caption first.
        if (field) {
            field->SetCaption(caption);
        }
        return true;
    }
    case EVE_CMD_PUTT:
        if (field) {
            field->ShowCaption();
        }
        return true;
    case EVE_CMD_HUDS:
    case EVE_CMD_FLLW:
    case EVE_CMD_SHWM:
    case EVE_CMD_PLDR:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        if (!field) {
            return true;
        }
        if (id == EVE_CMD_HUDS) {
            field->ShowHud(a != 0);
        } else if (id == EVE_CMD_FLLW) {
            field->SetPartner(a != 0);
        } else if (id == EVE_CMD_SHWM) {
            field->ShowPlayer(a != 0);
        } else {
            // The other three commands take the number as a yes or no, but here it is passed on
            // whole, as the direction.
            field->SetPlayerDir(a);
        }
        return true;
    case EVE_CMD_PLMV:
    case EVE_CMD_PLSF:
        if (!ReadNumber(r, &a) || !ReadNumber(r, &b)) {
            return false;
        }
        if (id == EVE_CMD_PLMV) {
            if (field) {
                field->SetPlayerSpeed((float)a, (float)b);
            }
            r.ClearFlagBits(EVE_FLAG_STOP_PLAYER); // the player keeps moving after the event
        } else if (field) {
            field->ShiftPlayer(a, b);
        }
        return true;
    case EVE_CMD_PLST:
        if (field) {
            field->SetPlayerSpeed(0, 0);
        }
        return true;
    case EVE_CMD_XYPU:
        if (field) {
            float x = 0, y = 0;
            field->PlayerPos(&x, &y);
            // The position is kept in the reader, from which EVE_CMD_XYPO places the player again.
            // The two work as a pair, this one first.
            r.SetSaved(x, y);
        }
        return true;
    case EVE_CMD_XYPO:
        if (field) {
            field->PlacePlayer(r.GetSavedX(), r.GetSavedY());
        }
        return true;
    case EVE_CMD_OFSG: {
        if (!ReadText(r, section)) {
            return false;
        }
        float dx = 0, dy = 0;
        // A missing unit is an error, unlike in most unit commands: going on would leave an older
        // offset in the reader for ofsH and ofsV to use.
        if (!field || !field->NpcOffset(section, &dx, &dy)) {
            ErrorInfo_Set("ofsG-npc:%s", section);
            return false;
        }
        r.SetOffset(dx, dy);
        return true;
    }
    case EVE_CMD_OFSH:
    case EVE_CMD_OFSV:
        return PlaceAtMarker(r, id == EVE_CMD_OFSH);

    // --- Camera and fade ---
    case EVE_CMD_FCSM:
    case EVE_CMD_FCSH:
    case EVE_CMD_FCSV:
    case EVE_CMD_FCSS:
    case EVE_CMD_FLDQ:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        // The first three choose a target through the field, the last two act on the camera
        // directly. Each tests the part it needs, so without that part the number is read and
        // nothing else happens.
        if (id == EVE_CMD_FCSM && field) {
            field->FocusPlayer((uint8_t)a);
        } else if (id == EVE_CMD_FCSH && field) {
            field->FocusNearestX((uint8_t)a);
        } else if (id == EVE_CMD_FCSV && field) {
            field->FocusNearestY((uint8_t)a);
        } else if (id == EVE_CMD_FCSS && g_camera) {
            g_camera->RestoreTarget((uint8_t)a);
        } else if (id == EVE_CMD_FLDQ && g_camera) {
            g_camera->SetShake(a);
        }
        return true;
    case EVE_CMD_FCSL:
        if (g_camera) {
            g_camera->DetachTarget();
        }
        return true;
    case EVE_CMD_FADI:
        if (g_fade) {
            g_fade->StartFadeIn();
        }
        // A fade-in gives up only the rest of this frame, as the state stays the same.
        // EVE_CMD_FADO also changes the state to EVE_FADE_WAIT, so what follows it is held back.
        // EVE_CMD_FADM does neither, and the script runs straight on.
        r.Yield();
        return true;
    case EVE_CMD_FADO:
        if (g_fade) {
            g_fade->StartFadeOut();
        }
        r.SetState(EVE_FADE_WAIT);
        r.Yield();
        return true;
    case EVE_CMD_FADM:
        if (g_fade) {
            g_fade->Cover();
        }
        return true;
    case EVE_CMD_FLSH:
        if (g_fade) {
            g_fade->StartFlash();
        }
        return true;
    case EVE_CMD_FLSC:
        if (!ReadNumber(r, &a) || !ReadNumber(r, &b) || !ReadNumber(r, &c)) {
            return false;
        }
        if (g_fade) {
            g_fade->StartColorFlash((uint8_t)a, (uint8_t)b, (uint8_t)c);
        }
        return true;

    // --- Music and sound ---
    case EVE_CMD_BGMB:
    case EVE_CMD_BGMF:
    case EVE_CMD_BGMC:
    case EVE_CMD_ZUKB:
    case EVE_CMD_ZUKF:
    case EVE_CMD_ZUKC:
    case EVE_CMD_SOUV: {
        char name[16];
        if (!ReadText(r, name)) {
            return false;
        }
        // The last letter of the command picks the mode: B is 1, F is 2 and C is 3. EVE_CMD_SOUV
        // ends up with 3 as well but never uses it.
        const int32_t mode = (id == EVE_CMD_BGMB || id == EVE_CMD_ZUKB)   ? 1
                             : (id == EVE_CMD_BGMF || id == EVE_CMD_ZUKF) ? 2
                                                                          : 3;
        if (id == EVE_CMD_SOUV) {
            if (g_seBank) {
                g_seBank->PlayByName(name);
            }
        } else if (id == EVE_CMD_BGMB || id == EVE_CMD_BGMF || id == EVE_CMD_BGMC) {
            PlayTune(name, mode);
        } else {
            PlayPiece(name, mode);
        }
        return true;
    }
    case EVE_CMD_BGMK:
        if (g_tunePlayer) {
            g_tunePlayer->Stop();
        }
        return true;
    case EVE_CMD_BGMR:
        if (g_tunePlayer) {
            g_tunePlayer->Start();
        }
        return true;
    case EVE_CMD_BGMS:
        if (g_tunePlayer) {
            // The last command of each group differs between the players: this one resumes
            // looping, while EVE_CMD_ZUKS restarts the previous piece.
            g_tunePlayer->ResumeLooping();
        }
        return true;
    case EVE_CMD_ZUKK:
        if (g_bgmPlayer) {
            g_bgmPlayer->Stop();
        }
        return true;
    case EVE_CMD_ZUKR:
        if (g_bgmPlayer) {
            g_bgmPlayer->Start();
        }
        return true;
    case EVE_CMD_ZUKS:
        if (g_bgmPlayer) {
            g_bgmPlayer->RestartPrevious();
        }
        return true;
    case EVE_CMD_BGFD:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        // The command does not choose a player: whichever is not stopped is faded, both if both
        // are running. The number is turned round on the way, so a script's 0 becomes true and
        // anything else false.
        if (g_tunePlayer && !g_tunePlayer->IsStopped()) {
            g_tunePlayer->Fade(a == 0);
        }
        if (g_bgmPlayer && !g_bgmPlayer->IsStopped()) {
            g_bgmPlayer->Fade(a == 0);
        }
        return true;

    // --- Inventory ---
    case EVE_CMD_ITMP:
    case EVE_CMD_ITMM:
        if (!ReadNumber(r, &a)) {
            return false;
        }
        if (g_itemPlayer && id == EVE_CMD_ITMP) {
            g_itemPlayer->AddItem(a);
        } else if (g_itemPlayer) {
            g_itemPlayer->RemoveItem(a);
        }
        return true;
    case EVE_CMD_EQAM:
        return Equip(r);
    case EVE_CMD_UNEQ:
        // The one number is the slot, checked by the same rule as in eqAm. Without an inventory
        // this succeeds quietly, whereas eqAm fails.
        if (!ReadNumber(r, &a) || !CheckSlot(a)) {
            return false;
        }
        if (g_itemPlayer) {
            g_itemPlayer->Unequip(a); // the units keep their weapons
        }
        return true;

    // --- Pictures ---
    case EVE_CMD_LDIM: {
        char picture[16];
        if (!ReadText(r, picture)) {
            return false;
        }
        // Slot and surface differ here, 0 and 10, while ldFx and ldSt use one number for both.
        LoadPicture(TEXTURE_SLOT_PICTURE, SURFACE_PICTURE, "img", picture);
        r.SetTextureName(TEXTURE_SLOT_PICTURE, picture);
        return true;
    }
    case EVE_CMD_LDFX:
        return LoadFixedPicture(r);
    case EVE_CMD_LDST:
        return LoadParts(r);

    // --- Requests and scenes ---
    case EVE_CMD_TRNS:
        return Transfer(r);
    case EVE_CMD_SHOP:
        return OpenShop(r);
    case EVE_CMD_AREA:
        if (!ReadNumber(r, &a)) { // the value is not used
            return false;
        }
        // Only the code is set; the names in the request keep their values, among them the marker
        // of the last trns. Unlike trns and shop, this yields without Halt.
        r.GetRequest()->code = EVE_REQ_AREA;
        r.Yield();
        return true;
    case EVE_CMD_SAVE:
        Prof_Save();
        return true;
    case EVE_CMD_LOAD:
        return LoadProfile(r);
    case EVE_CMD_OVER:
        if (g_seBank) {
            // The slots are stopped one by one up to 59, where load stops all loops with a single
            // call.
            for (int32_t slot = 0; slot < SE_LOOP_SLOTS; ++slot) {
                g_seBank->StopLoop(slot);
            }
        }
        Scene_Change(SCENE_RETRY, 0);
        return true;
    case EVE_CMD_REST:
        Scene_Change(SCENE_TITLE, 0);
        return true;
    case EVE_CMD_QUIT:
        // Only leaves a request for the window; nothing is closed at this point.
        g_windowRequest = WINDOW_REQUEST_CLOSE;
        return true;
    case EVE_CMD_FLTM:
        return ShowFloat(r);
    case EVE_CMD_FLTH:
        if (g_floatMsg) {
            g_floatMsg->Hide();
        }
        return true;

    default:
        // False makes an unknown number an interpreter error, so a command added to the
        // enumeration fails until it has a case here.
        return false; // not a command number
    }
}
