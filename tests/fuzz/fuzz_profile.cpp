// Save profiles from arbitrary bytes: the slot summary, "profidx", and a load, which either succeeds or
// leaves the game as it was.
#include "engine/data_file.h"
#include "engine/qv_flag.h"
#include "engine/timing.h"
#include "field/area_map.h"
#include "field/field.h"
#include "field_fixture.h"
#include "game/items.h"
#include "game/profile.h"
#include "harness.h"
#include "units/mpc.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns the field, the money, the play counter and every game flag into one string, so that a
// refused load can be checked by comparing text. The same input serves as the profile and, cut to
// four bytes, as the index, whose slot must come out in range.
std::string GameState(const Field& field) {
    std::string s = FuzzField_State(field) + " " + std::to_string(g_money) + " " +
                    std::to_string(g_playCounter->GetValue());
    for (int n = 0; n < GAME_FLAG_COUNT; ++n) {
        s += g_gameFlags->Test(n) ? '1' : '0';
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Field* field = FuzzField_Get();
    if (!g_playCounter) {
        g_playCounter = new PlayCounter(1);
        g_itemPlayer = new ItemPlayer(g_itemMaster);
        g_areaMap = new AreaMap;
    }
    Fuzz_WriteResource("profile", "profile0", data, size);
    Fuzz_WriteResource("profile", "profidx", data, size < 4 ? size : 4);
    Prof_LoadIndex();
    if (g_profSlot < 0 || g_profSlot >= PROF_SLOT_COUNT) {
        std::abort();
    }
    ProfThumb thumb;
    SlotSummary line;
    // An unreadable summary is passed on as null, and the texts filled in for it must be
    // terminated too.
    Prof_FillSummary(Prof_ReadSummary(0, &thumb) ? &thumb : nullptr, &line);
    if (!std::memchr(line.dateText, 0, sizeof line.dateText) ||
        !std::memchr(line.caption, 0, sizeof line.caption)) {
        std::abort();
    }
    const std::string before = GameState(*field);
    // The second state is built only after a refusal; a successful load may change anything.
    if (!Prof_Load("profile0") && GameState(*field) != before) {
        std::abort(); // a refused file changed the game
    }
    return 0;
}
