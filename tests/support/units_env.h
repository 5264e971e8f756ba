// Unit fixtures: a small field with the real player and partner routines, a sound bank whose every slot
// plays, and a frame step that acts the units in the field's order and makes the requested units.
#pragma once

#include "field/field.h"
#include "field/req_unit.h"
#include "support/field_env.h"

#include <cstdint>
#include <string>
#include <vector>

class UnitsTest : public FieldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame with these buttons: the player (unless `playerActs` is false), the partner when active,
    // the NPCs, the shots and the effects act, then the requests are made into units.
    void Frame(uint32_t held = 0, uint32_t trigger = 0, bool playerActs = true);
    // The requests pushed since the last frame, removed (last pushed first).
    std::vector<UnitRequest> TakeRequests();
    // Makes the pushed requests into units as the field's drain does (without its reservation refund).
    void MakeRequested();
    // A unit spawned into the first free slot of a pool, or null.
    FldUnit* Spawn(int32_t pool, int32_t row, float x, float y, int32_t dir = 0, int32_t param = 0,
                   FldUnit* owner = nullptr);
    // The active shots (or effects) of a row, in slot order.
    std::vector<FldUnit*> Active(int32_t pool, int32_t row);
    // Slots of the sounds played once since the last clear.
    std::vector<int32_t> Played() const;
    int32_t PlayedCount(int32_t slot) const;
    void ClearSounds();
    // An open map of that many tiles (all 0, water) in the field.
    void LoadOpenMap(uint16_t w, uint16_t h);
    // Loads a script with the given sections into the event reader.
    void LoadScript(const std::vector<std::string>& sections);

    FldUnit& player() { return field->player; }

    // Which messages a routine handles: INIT and ACT always, HIT, MODE (sent with `modeValue`) and PLACE
    // as the case says, DRAWPOS, WARP, RESET and VANISH never.
    struct HandledCase {
        FldUnitAct act;
        bool hit, mode, place;
    };
    void ExpectHandled(const HandledCase& c, int16_t modeValue);

    // Every NPC row: 16-pixel cells, hit and touch boxes of half size `box`, `life`.
    static void SizeNpcRows(uint8_t box, int16_t life);
    // The player at (x, y), for the NPCs' routines and the field's context.
    void PlayerAt(float x, float y);
    // An NPC of `row` spawned into the first free slot (a test failure when there is none).
    FldUnit* Npc(int32_t row, int32_t param = 0, int32_t dir = 0, float x = 100, float y = 100);
    // NPC frames without the player acting, with `held` buttons; `hit` are the collision bits each frame
    // of the live unit starts with.
    void Frames(int32_t count, FldUnit* unit, uint8_t hit = 0, uint32_t held = 0);
    // Frames (as above) until the unit is gone, up to `limit`; the count, or -1.
    int32_t FramesToGo(FldUnit* unit, int32_t limit, uint8_t hit = 0);

    // The requests made into units by MakeRequested (refused ones too), with the frame they came in.
    struct Made {
        UnitRequest request;
        int32_t frame;
        bool made;
    };
    std::vector<Made> made;
    // The requests of that pool and row among `made`.
    std::vector<Made> MadeOf(int32_t pool, int32_t row) const;
    int32_t frameNo = 0;
    FldUnit& partner() { return field->partner; }
};
