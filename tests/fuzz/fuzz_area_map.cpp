// The area map over arbitrary files. The input: uint16 pack size, uint16 names size, the field's area
// and origin (bytes), the cursor step (signed bytes), then the pack (written as areas 0 and 1), the names
// file and the rest as a profile's visited bits.
#include "engine/data_file.h"
#include "engine/qv_flag.h"
#include "field/area_map.h"
#include "harness.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t HEAD = 9;
    if (size < HEAD) {
        return 0;
    }
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    Fuzz_UseQueueDraw();
    size_t rest = size - HEAD;
    const size_t packSize = std::min<size_t>(data[0] | data[1] << 8, rest);
    rest -= packSize;
    const size_t namesSize = std::min<size_t>(data[2] | data[3] << 8, rest);
    rest -= namesSize;
    const uint8_t* pack = data + HEAD;
    const uint8_t* names = pack + packSize;
    const uint8_t* visits = names + namesSize;
    Fuzz_WriteResource("field", "Area00.qvpack", pack, packSize);
    Fuzz_WriteResource("field", "Area01.qvpack", pack, packSize);
    Fuzz_WriteResource("text_EN", "area_name.txt", names, namesSize);
    Fuzz_WriteResource("profile", "visits", visits, rest);

    AreaMap map;
    const bool loaded = map.Load();
    if (loaded &&
        (map.GetBitCount() >= AREA_BIT_LIMIT || map.GetAreaCount() < 1 || map.GetAreaCount() > AREA_MAX)) {
        __builtin_trap();
    }
    for (int32_t n = 0; n < map.GetAreaCount(); ++n) {
        const char* name = map.GetEntry(n)->name;
        if (!name || std::strlen(name) >= (size_t)AREA_NAME_LIMIT) {
            __builtin_trap();
        }
    }
    const bool set = map.SetField(data[4], data[5], data[6]);
    const bool moved = map.SetCursor((int8_t)data[7], (int8_t)data[8]);
    if (moved && (!set || !map.IsVisited(map.GetArea(), map.GetCursorX(), map.GetCursorY()))) {
        __builtin_trap();
    }
    map.Tick();
    map.DrawMap();
    map.DrawCaption();
    if (std::strlen(map.GetAreaName()) >= (size_t)AREA_NAME_LIMIT) {
        __builtin_trap();
    }
    {
        BinaryFile in("profile", "visits", "rb");
        map.ReadVisited(in);
    }
    BinaryFile out("profile", "visits.out", "wb");
    if (map.WriteVisited(out) != loaded) {
        __builtin_trap();
    }
    out.Close();
    return 0;
}
